#include "hierarchy/script_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IScriptHook*> installedScriptHook{nullptr};

} // namespace

void SetScriptHook(IScriptHook* hook) { installedScriptHook.store(hook, std::memory_order_release); }
IScriptHook* GetScriptHook() { return installedScriptHook.load(std::memory_order_acquire); }

} // namespace Velto
