#include "input/touch_used_hook.h"

#include <atomic>

namespace Velto {

namespace {
std::atomic<ITouchUsedHook*> installedHook{nullptr};
} // namespace

void SetTouchUsedHook(ITouchUsedHook* hook) { installedHook.store(hook, std::memory_order_release); }
ITouchUsedHook* GetTouchUsedHook() { return installedHook.load(std::memory_order_acquire); }

} // namespace Velto
