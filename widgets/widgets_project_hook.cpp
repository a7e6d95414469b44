/*
 * Holds the project hook in an atomic pointer and answers resolution queries through it or from
 * defaults.
 */
#include "widgets/widgets_project_hook.h"

#include <atomic>

namespace Velto {
namespace {

// Not owned: replacing the pointer deletes nothing.
std::atomic<IWidgetsProjectHook*> installedHook{nullptr};

} // namespace

void SetWidgetsProjectHook(IWidgetsProjectHook* hook) { installedHook.store(hook, std::memory_order_release); }
IWidgetsProjectHook* GetWidgetsProjectHook() { return installedHook.load(std::memory_order_acquire); }

SGameResolution GetWidgetsGameResolution() {
    IWidgetsProjectHook* hook = GetWidgetsProjectHook();
    return hook ? hook->GetGameResolution() : SGameResolution{};
}

} // namespace Velto
