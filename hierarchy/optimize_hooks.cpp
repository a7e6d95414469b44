#include "hierarchy/optimize_hooks.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IOptimizeHooks*> installedHooks{nullptr};

} // namespace

void SetOptimizeHooks(IOptimizeHooks* hooks) { installedHooks.store(hooks, std::memory_order_release); }
IOptimizeHooks* GetOptimizeHooks() { return installedHooks.load(std::memory_order_acquire); }

} // namespace Velto
