/*
 * Passes reflection callbacks on to hierarchy objects, telling them by a kind test; for other
 * objects a notification is dropped and the tag is 0.
 */
#include "hierarchy/field_notification_hook.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto {

// Every property write passes here: the class forest's kind test, then a plain cast.
void CFieldNotificationHook::OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) {
    if (object.IsKindOf(CHierarchyObject::StaticClassInfo().get()))
        static_cast<CHierarchyObject&>(object).OnNotification(field);
}

std::uint32_t CFieldNotificationHook::GetGuidTag(const CRttiClass& object) {
    const auto* hierarchyObject = object.IsKindOf(CHierarchyObject::StaticClassInfo().get())
                                      ? static_cast<const CHierarchyObject*>(&object)
                                      : nullptr;
    // An object that belongs to no hierarchy falls through to tag 0 as well.
    const CHierarchy* hierarchy = hierarchyObject ? hierarchyObject->GetOwningHierarchy() : nullptr;
    return hierarchy ? hierarchy->GetGuidTag() : 0;
}

CFieldNotificationHook& GetFieldNotificationHook() {
    // Built on the first call, so code running during static initialisation can already use it.
    static CFieldNotificationHook hook;
    return hook;
}

} // namespace Velto
