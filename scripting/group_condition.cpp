/*
 * Combines the conditions of a named group into one answer, with a single flag bit choosing
 * between all and any. It also provides the helpers that register such a group on other classes.
 */
#include "scripting/group_condition.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CGroupCondition, CCondition, "CGroupCondition", 0);

namespace {
const std::string kHolderConditions = "Conditions";
} // namespace

std::shared_ptr<CClassField> AddConditionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                    const std::string& name) {
    // The calls are nested so that the added entry itself comes back, which lets callers test the
    // registration for null.
    return SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", name)), kFieldFlagEditorKind1),
                         FindClassListProvider("CCondition"));
}

std::shared_ptr<CClassField> AddConditionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddConditionGroupField(classInfo, kHolderConditions);
}

bool CGroupCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool flagAdded =
        SetFieldDescription(classInfo->AddField(CreateFlagField("", kAllConditionsMustBeTrueName,
                                                                VELTO_FIELD_OFFSET(CGroupCondition, objectFlags_),
                                                                kAllConditionsMustBeTrue)),
                            "If set to true all of the sub conditions must be true in order for this condition to be "
                            "true. In other case it is enough for one of subconditions to be true.") != nullptr;
    // The group is added before flagAdded is looked at, so a failed flag does not keep it from
    // being registered.
    return AddConditionGroupField(classInfo, kConditionsName) != nullptr && flagAdded;
}

void CGroupCondition::SetAllConditionsRequired(bool on) {
    // Only this bit changes; the inherited word holds other flags too. Clearing 0x20000005 leaves
    // 0x5.
    if (on)
        objectFlags_ |= kAllConditionsMustBeTrue;
    else
        objectFlags_ &= ~kAllConditionsMustBeTrue;
}

bool CGroupCondition::Check() { return CheckConditionGroup(kConditionsName, AreAllConditionsRequired() ? 1 : 0); }

} // namespace Velto
