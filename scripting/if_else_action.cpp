#include "scripting/if_else_action.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CIfElseAction, CActionLogic, "CIfElseAction", 0);

namespace {
const std::string kOnTrueActions = "On True Actions";
const std::string kOnFalseActions = "On False Actions";
const std::string kConditions = "Conditions";
} // namespace

bool CIfElseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool onTrue = AddActionGroupField(classInfo, "Events", kOnTrueActions) != nullptr;
    return AddActionGroupField(classInfo, "Events", kOnFalseActions) != nullptr && onTrue;
}

bool CIfElseAction::IsGameProgress() { return false; }

bool CIfElseAction::Execute() {
    const bool holds = CheckConditionGroup(kConditions, AreAllConditionsRequired() ? 1 : 0);
    RunEventActions(holds ? kOnTrueActions : kOnFalseActions);
    return true;
}

bool CIfElseAction::ProbeProgress() { return Execute(); }

bool CIfElseAction::CheckConditions() { return true; }

} // namespace Velto
