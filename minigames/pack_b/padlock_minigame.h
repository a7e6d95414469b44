#pragma once
// The padlock: a dial carrying a ring of two-state pieces, and buttons that turn it left or
// right by a number of positions. The dial turns smoothly; when it comes to rest, the piece
// at its new position switches state. When every piece is in state 1 the minigame turns the
// dial back to its base angle and finishes.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CRotator;
struct SEventCallInfo;

class CPadlockPiece : public CPanel {
public:
    CPadlockPiece();
    ~CPadlockPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    // The state goes to 1 minus itself, so a stray value stays unsolved.
    void Toggle();
    void SetOn();
    std::int32_t GetNumber() const { return number_; }
    std::int32_t GetState() const { return state_; }
    std::int32_t GetInitialState() const { return initialState_; }

private:
    void ShowState();

    std::string offTexture_;
    std::string onTexture_;
    std::int32_t initialState_ = 0;
    std::int32_t number_ = 0;
    std::int32_t state_ = 0;
};

class CPadlockObject : public CPanel {
public:
    static constexpr float kDefaultStepTime = 0.2f;

    CPadlockObject();
    ~CPadlockObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

    // Ignored while turning, when solved, and on a dial of no positions.
    void Rotate(bool left, std::int32_t count);
    void CollectPieces();
    void SetAllPiecesOn();
    // No pieces, or every piece exactly in state 1.
    bool IsSolved() const;
    bool IsTurning() const { return currentPiece_ != targetPiece_; }

    const std::vector<std::shared_ptr<CPadlockPiece>>& GetPieces() const { return pieces_; }
    std::int32_t GetPiecesCount() const { return piecesCount_; }
    std::int32_t GetCurrentPiece() const { return currentPiece_; }
    std::int32_t GetTargetPiece() const { return targetPiece_; }
    float GetBaseRotation() const { return baseRotation_; }
    float GetStartRotation() const { return startRotation_; }
    float GetEndRotation() const { return endRotation_; }
    float GetAnimationTime() const { return animationTime_; }
    float GetStepTime() const { return stepTime_; }

private:
    std::vector<std::shared_ptr<CPadlockPiece>> pieces_;
    std::int32_t piecesCount_ = 0;
    std::int32_t currentPiece_ = 0;
    std::int32_t targetPiece_ = 0;
    float baseRotation_ = 0.0f;
    float startRotation_ = 0.0f;
    float endRotation_ = 0.0f;
    float stepTime_ = kDefaultStepTime;
    float animationTime_ = 0.0f;
    bool loaded_ = false;
};

class CPadlockButton : public CButton {
public:
    CPadlockButton();
    ~CPadlockButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsLeftRotation() const { return leftRotation_; }
    std::int32_t GetElementCount() const { return elementCount_; }

private:
    bool leftRotation_ = false;
    std::int32_t elementCount_ = 1;
};

class CPadlockMinigame : public CBaseMinigame {
public:
    // Beyond this the final turn takes a second, within it a tenth.
    static constexpr float kSlowTurnAngle = 0.0872665f;

    CPadlockMinigame();
    ~CPadlockMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void BuildBoard() override;
    void Solve() override;

    void PadlockButtonPressed(const SEventCallInfo& info);
    void RotateToBase();
    std::shared_ptr<CPadlockObject> GetPadlock() const { return padlock_.Lock(); }
    const std::shared_ptr<CRotator>& GetFinalRotation() const { return finalRotation_; }

private:
    reference_ptr<CPadlockObject> padlock_;
    // Held from the moment the solution is reached; not saved.
    std::shared_ptr<CRotator> finalRotation_;
};

} // namespace Velto
