/*
 * Holds one hook in an atomic pointer; release on store and acquire on load show readers a hook
 * built before installation.
 */
#include "hierarchy/input_target_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IInputTargetHook*> installedInputTargetHook{nullptr};

} // namespace

void SetInputTargetHook(IInputTargetHook* hook) { installedInputTargetHook.store(hook, std::memory_order_release); }
IInputTargetHook* GetInputTargetHook() { return installedInputTargetHook.load(std::memory_order_acquire); }

} // namespace Velto
