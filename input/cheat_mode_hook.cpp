/*
 * Shares one hook pointer without owning it; release and acquire let readers see the hook's state
 * as it was installed.
 */
#include "input/cheat_mode_hook.h"

#include <atomic>

namespace Velto {

namespace {
std::atomic<const ICheatModeHook*> installedHook{nullptr};
} // namespace

void SetCheatModeHook(const ICheatModeHook* hook) { installedHook.store(hook, std::memory_order_release); }
const ICheatModeHook* GetCheatModeHook() { return installedHook.load(std::memory_order_acquire); }

} // namespace Velto
