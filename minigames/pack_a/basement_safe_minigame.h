#pragma once
// The basement safe: a dial turned left or right by letter steps. Each accepted turn slides
// every symbol strip not yet fixed by the same number of symbols once the dial stops, and
// reveals the strip of the next digit, which stays fixed. With every digit fixed and nothing
// moving, the code is checked once: "OnGoodCode" or "OnBadCode". Turns are undone one at a
// time from the history. The safe never finishes itself: the project binds "OnGoodCode".
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCipherSlideField;
class CRotator;
class CWidget;

class CBasementSafeMinigame : public CBaseMinigame {
public:
    CBasementSafeMinigame();
    ~CBasementSafeMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    void BuildBoard() override;
    void Update(float seconds) override;
    void Solve() override;
    void Reset() override;
    void Destroy() override;

    // True when the turn was accepted.
    bool RequestRotation(std::int32_t steps, bool right, bool undo);
    void Undo();
    bool IsBusy() const;
    bool AreAllWheelsCorrect() const;
    void CollectWheels();
    // "minigame_BasementSafe_RotateWheel_" + n + ".snd".
    static std::string RotateSoundName(std::int32_t steps);
    // The sounds of the turn functions and of the reset.
    void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& textKeys) const override;

    const std::vector<std::shared_ptr<CCipherSlideField>>& GetStrips() const { return strips_; }
    std::uint32_t GetCurrentDigitIndex() const { return currentDigit_; }
    bool IsCodeChecked() const { return lastDigitCheck_; }
    const std::vector<std::uint8_t>& GetRotations() const { return rotations_; }
    const std::vector<std::uint32_t>& GetAmounts() const { return amounts_; }
    std::shared_ptr<CRotator> GetPendingRotation() const { return pending_; }

private:
    template <int Steps, bool Right>
    bool Turn() {
        return RequestRotation(Steps, Right, false);
    }
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    void RotateDial(float angle);
    void PlayRotateSound(std::int32_t steps);
    void ApplyFinishedRotation();
    void StepWheels(std::int32_t steps, bool right, bool undo);
    void CheckCode();
    // Completes the dial's turn and every slide at once.
    void CompleteMotion();
    std::shared_ptr<CWidget> GetWheel() const;

    reference_ptr<CWidget> wheel_;
    std::uint32_t letterCount_ = 12;
    float wheelSpeed_ = 90.0f;
    reference_ptr<CHierarchyObject> cipherParent_;
    std::uint32_t currentDigit_ = 0;
    bool lastDigitCheck_ = false;
    std::vector<std::uint8_t> rotations_;
    std::vector<std::uint32_t> amounts_;

    std::vector<std::shared_ptr<CCipherSlideField>> strips_;
    std::shared_ptr<CRotator> pending_;
    std::int32_t pendingSteps_ = 0;
    bool pendingRight_ = false;
    bool pendingUndo_ = false;
};

class CBasementSafeMGRotateAction : public CActionLogic {
public:
    CBasementSafeMGRotateAction();
    ~CBasementSafeMGRotateAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    // The sound of its turn.
    void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& textKeys) const override;

private:
    reference_ptr<CBasementSafeMinigame> minigame_;
    std::uint32_t amount_ = 1;
    bool right_ = true;
};

class CBasementSafeMGUndoAction : public CActionLogic {
public:
    CBasementSafeMGUndoAction();
    ~CBasementSafeMGUndoAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

private:
    reference_ptr<CBasementSafeMinigame> minigame_;
};

} // namespace Velto
