/*
 * Shares one set of conditions among several checks. CCheckCustomCondition::Check locks its target
 * and returns the set's Evaluate, which tests the group; the inherited Evaluate then applies the
 * check's own reverse bit to that answer. The member evaluating_ is true while the group is
 * tested, and Check reads it to break a loop of sets that refer to each other.
 */
#include "scripting/custom_condition.h"

#include "core/log.h"
#include "core/string_utils.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/group_condition.h"

namespace Velto {

VELTO_RTTI_CLASS(CCustomCondition, CHierarchyObject, "CCustomCondition", 0);
VELTO_RTTI_CLASS(CCheckCustomCondition, CCondition, "CCheckCustomCondition", 0);

namespace {

class EvaluationScope {
public:
    explicit EvaluationScope(bool& running) : running_(running) { running_ = true; }
    ~EvaluationScope() { running_ = false; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    bool& running_;
};

} // namespace

bool CCustomCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool flagAdded = classInfo->AddField(CreateFlagField("", kAllConditionsMustBeTrueName,
                                                               VELTO_FIELD_OFFSET(CCustomCondition, objectFlags_),
                                                               kAllConditionsMustBeTrue)) != nullptr;
    return AddConditionGroupField(classInfo, kConditionsName) != nullptr && flagAdded;
}

void CCustomCondition::SetAllConditionsRequired(bool on) {
    if (on)
        objectFlags_ |= kAllConditionsMustBeTrue;
    else
        objectFlags_ &= ~kAllConditionsMustBeTrue;
}

bool CCustomCondition::Evaluate() {
    // Declared before the scope and so released after it: the scope's destructor still writes
    // evaluating_ through a reference into this object.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    EvaluationScope scope(evaluating_);
    return CheckConditionGroup(kConditionsName, AreAllConditionsRequired() ? 1 : 0);
}

bool CCheckCustomCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CCustomCondition>(
                                   "", kTargetName, VELTO_FIELD_OFFSET(CCheckCustomCondition, target))),
                               "Custom Condition to be checked") != nullptr;
}

bool CCheckCustomCondition::Check() {
    const std::shared_ptr<CCustomCondition> custom = target.Lock();
    if (!custom)
        return IsReversed();
    // Tested before the set is entered. If set A checks set B and B checks A, the second check of
    // A finds the mark, fails, and lets B and then A finish.
    if (custom->IsEvaluating()) {
        VELTO_LOG(LogWarning, "Custom condition %s is reached again while it is evaluated; the check fails",
                  Quoted(custom->GetFullPath()).c_str());
        return IsReversed();
    }
    return custom->Evaluate();
}

} // namespace Velto
