/*
 * Draws one object from the action's event group and runs it, passing its result back.
 */
#include "scripting/random_action.h"

#include "core/random.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"

namespace Velto {

VELTO_RTTI_CLASS(CRandomAction, CActionLogic, "CRandomAction", 0);

bool CRandomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddActionGroupField(classInfo, "Events", kActionsName) != nullptr;
}

bool CRandomAction::Execute() {
    // The path joins the group and field names given in RegisterMembers, so renaming either there
    // must be matched here.
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField("Events.Actions"));
    const std::size_t count = group->GetCount();
    if (count == 0)
        return false;
    // With 3 members, a draw of 7 picks index 1; the count is known to be nonzero here.
    const std::size_t chosen = static_cast<std::size_t>(EngineRand()) % count;
    const std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(group->GetObjects()[chosen]);
    return action && action->Run();
}

} // namespace Velto
