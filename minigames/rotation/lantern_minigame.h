#pragma once
// The lantern: parts anywhere below the minigame, each drawn so that rotation 0 is its solved
// orientation, with a number of states spread evenly over a whole turn. A click turns a part
// one state on at its own speed; a drag turns it about its position and the release snaps it
// to the nearest state. The first start turns every part to a random state other than 0;
// the puzzle finishes when every part stands in state 0.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CLanternMinigame;
class CRotator;

class CLanternPart : public CPanel {
public:
    static constexpr std::int32_t kOverCursorLayer = 6;

    CLanternPart();
    ~CLanternPart() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Only the click turn; the panel's own per-frame work does not run.
    void Update(float seconds) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // A click turn still running ends at once, one state on.
    void FinishTurn();
    // Fewer than 2 states have no state but the solved one: such a part takes no turns.
    bool IsTurnable() const { return statesCount_ >= 2; }
    bool IsPartSolved() const { return !IsTurnable() || position_ == 0; }
    bool IsTurning() const { return currentRotate_ > 0.0f; }
    float StepAngle() const;

    std::int32_t GetStatesCount() const { return statesCount_; }
    std::int32_t GetState() const { return position_; }
    void SetState(std::int32_t state) { position_ = state; }
    float GetCurrentRotate() const { return currentRotate_; }
    void SetCurrentRotate(float radians) { currentRotate_ = radians; }
    void SetInitialPos(float radians) { initialPos_ = radians; }
    float GetInitialPos() const { return initialPos_; }
    std::shared_ptr<CLanternMinigame> GetMinigame();

private:
    bool TakesInput();

    std::int32_t statesCount_ = 6;
    float rotateSpeed_ = 180.0f;
    std::int32_t position_ = 0;
    float currentRotate_ = 0.0f;
    float initialPos_ = 0.0f;
    std::int32_t overCursor_ = 0;

    float dragStartAngle_ = 0.0f;
    vec2 dragStartPoint_{};
    std::weak_ptr<CRotator> snap_;
    std::weak_ptr<CLanternMinigame> minigame_;
};

class CLanternMinigame : public CBaseMinigame {
public:
    static constexpr float kSnapSeconds = 0.5f;

    CLanternMinigame();
    ~CLanternMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    // The parts still listed take no input afterwards.
    void Finish() override;
    // The random start, once per minigame.
    void InitMinigame() override;
    // Turning parts end their turns; the others turn on to state 0; the minigame finishes at once.
    void Solve() override;

    virtual bool IsSolved() const;
    virtual bool IsAnyPartTurning() const;
    void PlayRotationSound();
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool PlaysSoundOnClick() const { return playOnClick_; }
    const std::vector<std::shared_ptr<CLanternPart>>& GetParts() const { return parts_; }

private:
    void CollectParts(CHierarchyObject& object);

    std::string rotationSound_;
    float soundLength_ = 1.0f;
    bool playOnClick_ = false;
    bool isLoaded_ = false;

    std::vector<std::shared_ptr<CLanternPart>> parts_;
    float soundTimer_ = 1.0f;
};

} // namespace Velto
