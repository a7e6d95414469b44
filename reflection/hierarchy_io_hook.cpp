#include "reflection/hierarchy_io_hook.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IHierarchyIOHook*> g_hierarchyIOHook{nullptr};

} // namespace

void SetHierarchyIOHook(IHierarchyIOHook* hook) { g_hierarchyIOHook.store(hook, std::memory_order_release); }

IHierarchyIOHook* GetHierarchyIOHook() { return g_hierarchyIOHook.load(std::memory_order_acquire); }

} // namespace Velto
