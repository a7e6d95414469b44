#pragma once
// CGroupCondition: holds when all ("All conditions must be true") or any one
// of the conditions of its own "Conditions" group hold. Nested, group
// conditions combine conditions both ways to any depth.
#include "scripting/condition.h"

#include <cstdint>
#include <string>

namespace Velto {

class CGroupCondition : public CCondition {
public:
    static constexpr const char* kAllConditionsMustBeTrueName = "All conditions must be true";
    static constexpr const char* kConditionsName = "Conditions";
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // An empty group holds.
    bool Check() override;

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on);
};

// A condition group entry: valueless, flag 0x80, the editor's list of
// condition classes.
std::shared_ptr<CClassField> AddConditionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                    const std::string& name);
// The "Conditions" entry of the holders outside the condition catalogue.
std::shared_ptr<CClassField> AddConditionGroupField(const std::shared_ptr<CClassTypeInfo>& classInfo);

} // namespace Velto
