/*
 * Registers one event group and runs it under that same name; a probe goes through Execute(), so
 * both reach the members alike and both answer true.
 */
#include "scripting/group_action.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CGroupAction, CActionLogic, "CGroupAction", 0);

bool CGroupAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddActionGroupField(classInfo, "Events", kActionsName) != nullptr;
}

bool CGroupAction::Execute() {
    RunEventActions(kActionsName);
    return true;
}

bool CGroupAction::ProbeProgress() { return Execute(); }

} // namespace Velto
