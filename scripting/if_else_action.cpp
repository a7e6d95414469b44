/*
 * Turns a condition group into a branch: Execute evaluates the conditions itself and runs one of
 * two event groups, while the usual gate is held open.
 */
#include "scripting/if_else_action.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CIfElseAction, CActionLogic, "CIfElseAction", 0);

bool CIfElseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool onTrue = AddActionGroupField(classInfo, "Events", kOnTrueActionsName) != nullptr;
    return AddActionGroupField(classInfo, "Events", kOnFalseActionsName) != nullptr && onTrue;
}

bool CIfElseAction::IsGameProgress() { return false; }

bool CIfElseAction::Execute() {
    const bool holds = CheckConditionGroup(kConditionsName, AreAllConditionsRequired() ? 1 : 0);
    RunEventActions(holds ? kOnTrueActionsName : kOnFalseActionsName);
    return true;
}

// A probe takes the same path as a run, so both choose the same branch.
bool CIfElseAction::ProbeProgress() { return Execute(); }

// Were this to fail on unmet conditions, the false branch could not be reached.
bool CIfElseAction::CheckConditions() { return true; }

} // namespace Velto
