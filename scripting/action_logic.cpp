#include "scripting/action_logic.h"

#include "hierarchy/group_snapshot.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"
#include "scripting/condition.h"
#include "scripting/named_class.h"
#include "scripting/script_runner.h"

namespace Velto {

VELTO_RTTI_CLASS(CActionLogic, CHierarchyObject, "CActionLogic", CActionLogic::kClassFlags);

namespace {

// Kept at registration so that the probe reaches the group without a look-up by name;
// the group is named after it while it exists.
std::weak_ptr<CClassField>& ConditionsField() {
    static std::weak_ptr<CClassField> field;
    return field;
}

const std::string& ConditionsGroupName() {
    static const std::string name = CActionLogic::kConditionsName;
    return name;
}

} // namespace

bool CActionLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(classInfo->AddField(CreateFlagField("", "All conditions must be true",
                                                            VELTO_FIELD_OFFSET(CActionLogic, objectFlags_),
                                                            kAllConditionsMustBeTrue)),
                        "Indicates that all of the conditions must be true to fire the action.");
    const std::shared_ptr<CClassField> conditions = SetFieldExtra(
        ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kConditionsName)), kFieldFlagEditorKind1),
        FindClassListProvider("CCondition"));
    ConditionsField() = conditions;
    return conditions != nullptr;
}

CActionLogic::CActionLogic() { objectFlags_ |= kAllConditionsMustBeTrue; }

void CActionLogic::SetAllConditionsRequired(bool on) {
    if (on)
        objectFlags_ |= kAllConditionsMustBeTrue;
    else
        objectFlags_ &= ~kAllConditionsMustBeTrue;
}

bool CActionLogic::Run() {
    // An effect may remove the action from its tree; it lives to the end of the run.
    const CObjectKeepAlive keepAlive(*this);
    return RunHeld();
}

bool CActionLogic::RunHeld() {
    if (!CheckConditions())
        return false;
    if (!IsActionProbeMode())
        return Execute();
    if (WasProgressFoundInProbe())
        return true;
    if (IsProgressInProbe()) {
        MarkProgressFoundInProbe();
        return true;
    }
    // A probe nested in the decision may have found progress meanwhile.
    if (WasProgressFoundInProbe())
        return true;
    return ProbeProgress();
}

bool CActionLogic::IsGameProgress() { return false; }
bool CActionLogic::Execute() { return false; }
bool CActionLogic::ProbeProgress() { return true; }

bool CActionLogic::CheckConditions() {
    const bool all = AreAllConditionsRequired();
    // Every class of actions registers the group: its field is this class's own.
    if (ConditionsField().expired())
        return CheckConditionGroup(kConditionsName, all ? 1 : 0);
    // This layer's own hook answers a member of a group kept to the class with Evaluate: the
    // loop runs here, without the hook's call and class test for each condition.
    const CClassTypeInfo* conditionClass = RegisteredConditionClass();
    if (GetScriptHook() != &GetScriptRunner() || conditionClass == nullptr ||
        conditionClass != ClassInfoOf<CCondition>().get())
        return CheckRegisteredConditionGroup(*this, ConditionsGroupName(), all ? 1 : 0, &conditionsCache_);
    // Members of other classes count towards an empty group, and are skipped.
    const CGroupSnapshot group(*this, ConditionsGroupName(), conditionClass, &conditionsCache_);
    if (group.GetGroupSize() == 0)
        return true;
    for (CHierarchyObject* member : group.GetMembers()) {
        // All: the first failure decides; any: the first that holds.
        if (member != nullptr && static_cast<CCondition&>(*member).Evaluate() != all)
            return !all;
    }
    return all;
}

std::shared_ptr<CHierarchyObject> CActionLogic::FindOwnerLogicObject() {
    for (std::shared_ptr<CHierarchyObject> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (kLogicObjectClass.IsClassOf(*ancestor))
            return ancestor;
        if (kWidgetClass.IsClassOf(*ancestor))
            return nullptr;
    }
    return nullptr;
}

bool CActionLogic::IsProgressInProbe() {
    const bool own = IsGameProgress();
    std::int32_t opinions = 0;
    if (!ConditionsField().expired()) {
        const CGroupSnapshot group(*this, ConditionsGroupName(), ClassInfoOf<CCondition>().get(), &conditionsCache_);
        for (CHierarchyObject* member : group.GetMembers()) {
            if (member != nullptr)
                opinions |= static_cast<CCondition&>(*member).GetProgressOverride();
        }
    }
    if (opinions == CCondition::kNoOpinion)
        return own;
    return opinions == CCondition::kIsProgress;
}

std::shared_ptr<CHierarchyObject> CActionLogic::ResolveTargetOrOwner(const reference_ptr<CHierarchyObject>& target) {
    if (target.IsNull())
        return FindOwnerLogicObject();
    return ResolveNamedClass(target, kWidgetClass);
}

std::shared_ptr<CClassField> AddActionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                 const std::string& registrationGroup, const std::string& name) {
    return SetFieldExtra(
        ApplyFieldFlags(classInfo->AddField(CreateValuelessField(registrationGroup, name)), kFieldFlagEditorKind1),
        FindClassListProvider("CActionLogic"));
}

void RunActionsOfGroup(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CClassField>& field) {
    if (!object || !field)
        return;
    const CGroupSnapshot group(*object, field->GetName(), ClassInfoOf<CActionLogic>().get());
    for (CHierarchyObject* member : group.GetMembers()) {
        if (member != nullptr)
            static_cast<CActionLogic&>(*member).RunHeld();
    }
}

void CActionLogic::Render() {}

std::shared_ptr<CHierarchyObject> CActionLogic::FindInputTarget(const vec2&, bool, bool& outFound) {
    outFound = false;
    return nullptr;
}

} // namespace Velto
