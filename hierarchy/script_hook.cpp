#include "hierarchy/script_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IScriptHook*> installedHook{nullptr};

} // namespace

void SetScriptHook(IScriptHook* hook) { installedHook.store(hook, std::memory_order_release); }
IScriptHook* GetScriptHook() { return installedHook.load(std::memory_order_acquire); }

} // namespace Velto
