/*
 * Keeps one process-wide hook pointer, stored with release and loaded with acquire, and puts hint
 * queries to it.
 */
#include "widgets/widgets_hint_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IWidgetsHintHook*> installedHook{nullptr};

} // namespace

void SetWidgetsHintHook(IWidgetsHintHook* hook) { installedHook.store(hook, std::memory_order_release); }
IWidgetsHintHook* GetWidgetsHintHook() { return installedHook.load(std::memory_order_acquire); }

bool WidgetsHasHintInside(const std::shared_ptr<CHierarchyObject>& object) {
    // One load serves both the null test and the call.
    IWidgetsHintHook* hook = GetWidgetsHintHook();
    return hook != nullptr && object != nullptr && hook->HasHintInside(object);
}

} // namespace Velto
