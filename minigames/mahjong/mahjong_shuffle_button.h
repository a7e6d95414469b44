#pragma once
// CMahjongShuffleButton: a button that reshuffles the mahjong board of its hierarchy and then
// recharges: its input stays off while its use scenario and then its recharge scenario play.
#include "reflection/reference_ptr.h"
#include "widgets/button.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMahjongMinigame;
class CScenario;

class CMahjongShuffleButton : public CButton {
public:
    CMahjongShuffleButton();
    ~CMahjongShuffleButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    // The one mahjong minigame of the hierarchy; empty when there is none or more than one.
    std::shared_ptr<CMahjongMinigame> FindMinigame() const;
    float GetRechargeTime() const { return rechargeTime_; }

private:
    float rechargeTime_ = 15.0f;
    reference_ptr<CScenario> rechargeScenario_;
    reference_ptr<CScenario> useScenario_;
};

} // namespace Velto
