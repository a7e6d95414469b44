#include "reflection/hierarchy_hook.h"

#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IHierarchyHook*> g_hierarchyHook{nullptr};

// Every property write asks: the description is looked up again only once the class map
// changed (per thread, as background loads write too).
const CClassTypeInfo* HierarchyObjectClass() {
    thread_local std::uint64_t generation = 0;
    thread_local const CClassTypeInfo* found = nullptr;
    const std::uint64_t now = GetClassMapGeneration();
    if (now != generation) {
        found = FindClass("CHierarchyObject").get();
        generation = now;
    }
    return found;
}

} // namespace

void SetHierarchyHook(IHierarchyHook* hook) { g_hierarchyHook.store(hook, std::memory_order_release); }

IHierarchyHook* GetHierarchyHook() { return g_hierarchyHook.load(std::memory_order_acquire); }

void NotifyFieldChanged(CRttiClass& object, const std::shared_ptr<CClassField>& field) {
    IHierarchyHook* hook = GetHierarchyHook();
    if (hook == nullptr || !field)
        return;
    // By name: the hierarchy object's class is a layer above this one.
    const CClassTypeInfo* hierarchyObject = HierarchyObjectClass();
    if (hierarchyObject != nullptr && object.IsKindOf(hierarchyObject))
        hook->OnNotification(object, field);
}

std::uint32_t GuidTagOf(const CRttiClass& object) {
    IHierarchyHook* hook = GetHierarchyHook();
    return hook == nullptr ? 0 : hook->GetGuidTag(object);
}

} // namespace Velto
