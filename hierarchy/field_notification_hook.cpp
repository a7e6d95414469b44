#include "hierarchy/field_notification_hook.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {

void CFieldNotificationHook::OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) {
    if (auto* hierarchyObject = dynamic_cast<CHierarchyObject*>(&object))
        hierarchyObject->OnNotification(field);
}

std::uint32_t CFieldNotificationHook::GetGuidTag(const CRttiClass& object) {
    const auto* hierarchyObject = dynamic_cast<const CHierarchyObject*>(&object);
    const CHierarchy* hierarchy = hierarchyObject ? hierarchyObject->GetOwningHierarchy() : nullptr;
    return hierarchy ? hierarchy->GetGuidTag() : 0;
}

CFieldNotificationHook& GetFieldNotificationHook() {
    static CFieldNotificationHook hook;
    return hook;
}

} // namespace Velto
