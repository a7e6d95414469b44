#pragma once
// CCheckConditionsMinigame: a minigame whose win test is the designer's "Conditions" group,
// tested every frame while it plays; it finishes as soon as the group holds. Its skip only
// runs the framework's skip reactions, whose actions the same test then judges.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCheckConditionsMinigame : public CBaseMinigame {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;
    static constexpr const char* kConditionsName = "Conditions";

    CCheckConditionsMinigame();
    ~CCheckConditionsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // Only while the minigame plays.
    void Finish() override;
    void BuildBoard() override {}
    void Solve() override {}
    // Nothing to restore, and nothing to report.
    void Reset() override {}

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on);
    bool ConditionsHold();
};

} // namespace Velto
