#pragma once
// The hierarchy's answers to the reflection layer: field changes made through
// property views reach the object's OnNotification, and the GUIDs an object's
// hierarchy makes carry that hierarchy's tag.
#include "reflection/hierarchy_hook.h"

namespace Velto {

class CFieldNotificationHook final : public IHierarchyHook {
public:
    void OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) override;
    std::uint32_t GetGuidTag(const CRttiClass& object) override;
};

// The one instance, installed by RegisterHierarchyClasses.
CFieldNotificationHook& GetFieldNotificationHook();

} // namespace Velto
