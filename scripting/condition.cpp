/*
 * Holds the yes-or-no step that conditions share: Evaluate compares the virtual Check with the
 * reverse bit, which is registered as a flag field.
 */
#include "scripting/condition.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCondition, CHierarchyObject, "CCondition", CCondition::kClassFlags);

bool CCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateFlagField("", kReverseName, VELTO_FIELD_OFFSET(CCondition, objectFlags_), kReverse)) != nullptr;
}

// Comparing two bools for inequality flips Check while the flag is set: a true Check gives false
// with it, true without.
bool CCondition::Evaluate() { return Check() != IsReversed(); }
std::int32_t CCondition::GetProgressOverride() { return kNoOpinion; }
bool CCondition::Check() { return IsReversed(); }

void CCondition::SetReversed(bool on) {
    if (on)
        objectFlags_ |= kReverse;
    else
        objectFlags_ &= ~kReverse;
}

void CCondition::Render() {}

} // namespace Velto
