#include "hierarchy/optimize_hooks.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IOptimizeHooks*> installedOptimizeHooks{nullptr};

} // namespace

void SetOptimizeHooks(IOptimizeHooks* hooks) { installedOptimizeHooks.store(hooks, std::memory_order_release); }
IOptimizeHooks* GetOptimizeHooks() { return installedOptimizeHooks.load(std::memory_order_acquire); }

} // namespace Velto
