#pragma once
// CCondition: the base of every condition. A condition answers one yes-or-no
// question through Evaluate (its own Check, inverted once by "Reverse") and
// may give a verdict on whether the action it guards counts as progress.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCondition : public CHierarchyObject {
public:
    static constexpr const char* kReverseName = "Reverse";
    static constexpr std::uint32_t kReverse = 0x00800000;
    static constexpr std::uint32_t kClassFlags = 64;
    // GetProgressOverride's verdicts.
    static constexpr std::int32_t kNoOpinion = 0;
    static constexpr std::int32_t kIsProgress = 1;
    static constexpr std::int32_t kIsNoProgress = 2;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Check, inverted when "Reverse" is set. No condition class overrides it.
    virtual bool Evaluate();
    virtual std::int32_t GetProgressOverride();
    // The class's own test. A Check that cannot find what it is about answers
    // IsReversed, so that Evaluate fails in both senses; the base does so always.
    virtual bool Check();

    bool IsReversed() const { return (objectFlags_ & kReverse) != 0; }
    void SetReversed(bool on);

    // A condition draws nothing, nor do its children.
    void Render() override;
};

} // namespace Velto
