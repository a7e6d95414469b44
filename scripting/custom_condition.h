#pragma once
// CCustomCondition: a named set of conditions placed once and shared by the
// CCheckCustomCondition conditions that refer to it. The set itself is no
// condition, so a condition group skips it where it stands.
#include "scripting/condition.h"
#include "reflection/reference_ptr.h"

#include <cstdint>

namespace Velto {

class CCustomCondition : public CHierarchyObject {
public:
    static constexpr const char* kAllConditionsMustBeTrueName = "All conditions must be true";
    static constexpr const char* kConditionsName = "Conditions";
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Its "Conditions" group, all or any; an empty group holds.
    virtual bool Evaluate();
    // While Evaluate runs: a check that reaches the set again is a cycle.
    bool IsEvaluating() const { return evaluating_; }

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on);

private:
    bool evaluating_ = false;
};

class CCheckCustomCondition : public CCondition {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The set's answer. Without a set, or when the set is being evaluated
    // already (a cycle), the check fails in both senses.
    bool Check() override;

    reference_ptr<CCustomCondition> target;
};

} // namespace Velto
