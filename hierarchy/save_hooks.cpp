#include "hierarchy/save_hooks.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<ISaveHooks*> installedHooks{nullptr};

} // namespace

void SetSaveHooks(ISaveHooks* hooks) { installedHooks.store(hooks, std::memory_order_release); }
ISaveHooks* GetSaveHooks() { return installedHooks.load(std::memory_order_acquire); }

} // namespace Velto
