#include "hierarchy/input_target_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IInputTargetHook*> installedHook{nullptr};

} // namespace

void SetInputTargetHook(IInputTargetHook* hook) { installedHook.store(hook, std::memory_order_release); }
IInputTargetHook* GetInputTargetHook() { return installedHook.load(std::memory_order_acquire); }

} // namespace Velto
