#pragma once
// CRotateTwoPartsMinigame: a board of two colour layers, yellow and blue, each with a left and
// a right group of CRotatingPart panels that turn together by an eighth of a turn per request.
// A colour whose parts all stand at their correct angles locks and fires its event; both
// solved finish the board. The first start turns each group to a random wrong angle.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CRotateTwoPartsMinigame;

class CRotatingPart : public CPanel {
public:
    static constexpr float kEighthTurn = 0.7853982f;

    CRotatingPart();
    ~CRotatingPart() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // Completes a running turn at once.
    void StopAnimations() override;
    void Update(float seconds) override;

    // Starts an eighth of a turn; a part still turning keeps its turn.
    void StartTurn(bool positive);
    // Turns by at most the step of what remains; the end of the turn checks the board.
    void Advance(float step);
    void OnRotationFinished();
    // The nearest ancestor board; looked up again while there is none.
    std::shared_ptr<CRotateTwoPartsMinigame> GetMinigame();

    bool IsTurning() const { return remaining_ > 0.0f; }
    float GetRemaining() const { return remaining_; }
    void StopTurn() { remaining_ = 0.0f; }
    std::int32_t currentAngle = 180;
    std::int32_t correctAngle = 0;

private:
    bool positive_ = true;
    float remaining_ = 0.0f;
    std::weak_ptr<CRotateTwoPartsMinigame> minigame_;
};

class CRotateTwoPartsMinigame : public CBaseMinigame {
public:
    enum EState : std::int32_t { kYellow = 0, kBlue = 1, kBoth = 2 };

    CRotateTwoPartsMinigame();
    ~CRotateTwoPartsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Deals the start angles once per game.
    void InitMinigame() override;
    void Solve() override;

    void RotateLeftPart() { RotateSide(true); }
    void RotateRightPart() { RotateSide(false); }
    void SetStateYellow() { SetState(kYellow); }
    void SetStateBlue() { SetState(kBlue); }
    void SetStateBoth() { SetState(kBoth); }
    void SetState(std::int32_t state);
    void ApplyState();
    void CheckSolved();

    std::vector<reference_ptr<CRotatingPart>> leftYellow, rightYellow, leftBlue, rightBlue;
    std::uint32_t leftYellowCorrect = 0, rightYellowCorrect = 0, leftBlueCorrect = 0, rightBlueCorrect = 0;
    bool rotateLeftClockwise = true;
    bool rotateRightClockwise = true;
    bool yellowCorrect = false;
    bool blueCorrect = false;
    std::int32_t currentState = kBoth;
    bool loaded = false;

private:
    void RotateSide(bool left);
    static bool GroupRight(const std::vector<reference_ptr<CRotatingPart>>& parts);
};

} // namespace Velto
