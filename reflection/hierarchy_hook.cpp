#include "reflection/hierarchy_hook.h"

#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<IHierarchyHook*> g_hierarchyHook{nullptr};

} // namespace

void SetHierarchyHook(IHierarchyHook* hook) { g_hierarchyHook.store(hook, std::memory_order_release); }

IHierarchyHook* GetHierarchyHook() { return g_hierarchyHook.load(std::memory_order_acquire); }

void NotifyFieldChanged(CRttiClass& object, const std::shared_ptr<CClassField>& field) {
    IHierarchyHook* hook = GetHierarchyHook();
    if (hook == nullptr || !field)
        return;
    // By name: the hierarchy object's class is a layer above this one.
    const std::shared_ptr<CClassTypeInfo> hierarchyObject = FindClass("CHierarchyObject");
    if (hierarchyObject && object.IsKindOf(hierarchyObject.get()))
        hook->OnNotification(object, field);
}

std::uint32_t GuidTagOf(const CRttiClass& object) {
    IHierarchyHook* hook = GetHierarchyHook();
    return hook == nullptr ? 0 : hook->GetGuidTag(object);
}

} // namespace Velto
