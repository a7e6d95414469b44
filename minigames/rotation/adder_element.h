#pragma once
// CAdderElement: a tile of the adder with a number on each side. A click turns it a quarter
// turn, animated by its minigame; the rotation state picks the side whose number counts.
#include "minigames/framework/forwarder.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CBaseMinigame;

class CAdderElement : public CPanel {
public:
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr float kTurnSeconds = 0.5f;

    CAdderElement();
    ~CAdderElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The widget's click events first; the turn only for a left or touch click on an idle tile
    // of a minigame taking input, with the cursor shown.
    void MouseClick(std::int32_t button, const vec2& position) override;
    // A panel's update and no more: a tile at rest is passed by until something wakes it.
    void Update(float seconds) override;

    // Up in state 0, right in 1, down in 2, left in 3; up for any other state. Inline, as the
    // turn test: a connector adds its tiles every frame.
    std::int32_t GetActiveNumber() const {
        switch (rotationState_) {
        case 1:
            return right_;
        case 2:
            return down_;
        case 3:
            return left_;
        default:
            return up_;
        }
    }
    // The last quarter turn runs.
    bool IsTurning() const { return lastTurn_ && !lastTurn_->IsDone(); }
    // At once, no animation.
    void ApplySolutionState();
    std::shared_ptr<CBaseMinigame> GetMinigame();

    std::int32_t GetRotationState() const { return rotationState_; }
    void SetRotationState(std::int32_t state) { rotationState_ = state; }
    void SetNumbers(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left) {
        up_ = up;
        right_ = right;
        down_ = down;
        left_ = left;
    }
    std::int32_t GetSolution() const { return solution_; }
    // Saved, and read by nothing of the puzzle.
    bool GetLoadedFromSave() const { return loadedFromSave_; }
    void SetSolution(std::int32_t state) { solution_ = state; }

private:
    std::int32_t up_ = 0;
    std::int32_t down_ = 0;
    std::int32_t left_ = 0;
    std::int32_t right_ = 0;
    bool loadedFromSave_ = false;
    std::int32_t rotationState_ = 0;
    std::int32_t solution_ = 0;
    std::weak_ptr<CBaseMinigame> minigame_;
    std::shared_ptr<CForwarder> lastTurn_;
};

} // namespace Velto
