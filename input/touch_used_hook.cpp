/*
 * Keeps one unowned hook pointer for the process; release and acquire let a reading thread see the
 * hook fully built.
 */
#include "input/touch_used_hook.h"

#include <atomic>

namespace Velto {

namespace {
std::atomic<ITouchUsedHook*> installedTouchUsedHook{nullptr};
} // namespace

void SetTouchUsedHook(ITouchUsedHook* hook) { installedTouchUsedHook.store(hook, std::memory_order_release); }
ITouchUsedHook* GetTouchUsedHook() { return installedTouchUsedHook.load(std::memory_order_acquire); }

} // namespace Velto
