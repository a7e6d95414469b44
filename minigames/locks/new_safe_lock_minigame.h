#pragma once
// CNewSafeLockMinigame: a combination dial of ten notches turned by a drag about its centre or
// a two-finger rotation. When a gesture ends the dial settles into its nearest notch, and a
// turn of at least one whole step becomes an entry: its direction and the digit it ends on.
// Five entries lock the dial and end the sequence, completed or wrong. Scripts reset the dial
// (it spins back to zero) or force the solution.
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CLabel;

class CNewSafeLockMinigame : public CMinigameObject {
public:
    static constexpr std::int32_t kEntries = 5;
    static constexpr std::int32_t kDigits = 10;
    static constexpr std::int32_t kRight = 1;
    static constexpr std::int32_t kLeft = 2;

    CNewSafeLockMinigame();
    ~CNewSafeLockMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // One tenth of a turn, in single precision.
    static float StepAngle();

    // Settling counts; the reset spin does not.
    bool IsAnimating() const override;
    using CMinigameObject::IsAnimating;
    // The spin ends at 0, and a settle stops where it stands and is committed.
    void StopAnimations() override;
    void Update(float seconds) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void RotateStart(SRotationGestureEventInfo& info) override;
    void RotateUpdate(SRotationGestureEventInfo& info) override;
    void RotateEnd(SRotationGestureEventInfo& info) override;
    void RotateCancel(SRotationGestureEventInfo& info) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual bool IsSettling() const { return settling_; }
    virtual void ForceSolve();
    void Reset();
    // Entry 0 to 4's label; another index is ignored.
    void SetLabel(std::size_t entry, const std::shared_ptr<CLabel>& label);

    void ApplyTurn(float angle);
    void StartSettle();
    void CommitTurn();
    void SetSymbol(std::int32_t digit, std::int32_t direction);

    bool IsLocked() const { return locked_; }
    bool IsResetting() const { return resetting_; }
    bool IsSolvedDial() const { return solved_; }
    std::int32_t GetEnteredLength() const { return enteredLength_; }
    std::int32_t GetCurrentStep() const { return currentStep_; }
    std::int32_t GetLastSymbol() const { return lastSymbol_; }
    std::int32_t GetExpectedChange(std::size_t entry) const { return expected_.at(entry); }
    float GetResetAngle() const { return resetAngle_; }

private:
    // Saved state from outside: bring it back onto the dial's fields.
    void ClampState();
    const std::string& ReplacementText(std::int32_t digit, std::int32_t direction) const;

    std::array<reference_ptr<CLabel>, kEntries> labels_;
    std::array<std::string, kEntries> solutions_;
    std::array<std::string, kDigits> leftTexts_;
    std::array<std::string, kDigits> rightTexts_;
    std::string stepSound_;
    std::string resetSound_;
    bool locked_ = false;
    std::array<std::int32_t, kEntries> expected_{};
    std::int32_t lastSymbol_ = 0;
    std::int32_t enteredLength_ = 0;
    bool corrupted_ = false;
    std::int32_t currentStep_ = 0;

    bool dragging_ = false;
    bool rotating_ = false;
    bool settling_ = false;
    bool resetting_ = false;
    bool solved_ = false;
    bool atZero_ = true;
    vec2 lastPointer_{};
    float gestureStart_ = 0.0f;
    float turned_ = 0.0f;
    std::int32_t turnDirection_ = 0;
    float settleAngle_ = 0.0f;
    float lastSettleAngle_ = 0.0f;
    float resetAngle_ = 0.0f;
    float soundMark_ = 0.0f;
    float soundCooldown_ = 0.0f;
};

} // namespace Velto
