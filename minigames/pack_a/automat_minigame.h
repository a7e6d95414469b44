#pragma once
// The claw machine: the minigame's rectangle is the machine's floor, seen in perspective, with
// a grid of claw cells whose left and right borders lean by two skew angles. The claw moves
// from cell to cell, driven by the on-screen joystick or by "ReceiveCustomValue" commands, and
// is scaled towards "Far Scale" at the far (top) edge. "release" lowers it: over "Target Pos"
// it grabs the prize, and holding the prize a release over "Drop Pos" solves the puzzle.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CScenario;
class IGfxImage2D;

// The joystick's knob, dragged within its travel circle and springing back to the centre when
// let go; its position gives at most one of four direction flags.
class CAutomatJoystick : public CWidget {
public:
    static constexpr float kReturnSpeed = 200.0f;
    static constexpr float kFlagThreshold = 0.43f;
    static constexpr float kStickLength = 64.0f;

    CAutomatJoystick();
    ~CAutomatJoystick() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Each component -1, 0 or 1; up and left are negative.
    virtual vec2 GetDirection() const;

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Update(float seconds) override;
    void Render() override;
    void UpdateGfxLayer(bool changed) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;

    // In the widget's rectangle, origin at its upper-left corner.
    const vec2& GetKnobPosition() const { return knob_; }
    void SetKnobPosition(const vec2& position) { knob_ = position; }
    bool IsDragging() const { return dragging_; }
    bool IsUp() const { return up_; }
    bool IsDown() const { return down_; }
    bool IsLeft() const { return left_; }
    bool IsRight() const { return right_; }
    vec2 GetCentre() const;
    // The knob's centre keeps this far from the widget's centre; never below 0.
    float GetTravelRadius() const;
    // The stick picture's transform for the knob where it is.
    Matrix4 GetStickMatrix() const;
    const std::shared_ptr<IGfxImage2D>& GetStickImage() const { return stick_; }
    const std::shared_ptr<IGfxImage2D>& GetKnobImage() const { return knobImage_; }

private:
    vec2 ToRectangle(const vec2& point) const;
    void ApplyPictures();
    void KeepKnobInside();
    void UpdateFlags();
    void LetGo();

    std::string stickTexture_ = "pm_drazek.png";
    std::string knobTexture_ = "pm_galka.png";
    float stickWidth_ = 16.0f;
    float knobRadius_ = 20.0f;

    std::int32_t layerBase_ = 0;
    bool dragging_ = false;
    bool up_ = false;
    bool down_ = false;
    bool left_ = false;
    bool right_ = false;
    vec2 knob_{};
    std::shared_ptr<IGfxImage2D> stick_;
    std::shared_ptr<IGfxImage2D> knobImage_;
};

class CAutomatMinigame : public CBaseMinigame {
public:
    static constexpr float kClawSpeed = 100.0f;
    static constexpr float kBusySeconds = 10000.0f;
    static constexpr std::int32_t kMaxLines = 1000;

    CAutomatMinigame();
    ~CAutomatMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ReceiveCustomValue(const std::string& text);

    void BuildBoard() override;
    void Update(float seconds) override;
    void Render() override;
    using CBaseMinigame::IsAnimating;
    bool IsAnimating(float& remainingSeconds) const override;
    // The framework's finishing, then a travelling claw is put on its cell.
    void StopAnimations() override;
    void Reset() override;
    void Solve() override;
    void Finish() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The point of cell (column, row), relative to the minigame's absolute position.
    vec2 GridPoint(std::int32_t column, std::int32_t row) const;
    // Each component -1, 0 or 1; true when the cell changed.
    bool MoveClaw(std::int32_t dx, std::int32_t dy);
    void ReleaseClaw();
    void OnClawDown();
    void OnClawAnimEnd();

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool IsMoving() const { return moving_; }
    bool IsClawAnimating() const { return animating_; }
    bool IsPicked() const { return picked_; }
    std::int32_t GetClawColumn() const { return clawX_; }
    std::int32_t GetClawRow() const { return clawY_; }
    const vec2& GetClawTargetOffset() const { return targetOffset_; }

private:
    bool ClawOn(const vec2& cell) const;
    void PlaceClaw();
    void PlayMoveSound();

    reference_ptr<CWidget> claw_;
    reference_ptr<CAutomatJoystick> joystick_;
    std::int32_t horizontalLines_ = 2;
    std::int32_t verticalLines_ = 2;
    vec2 dropPos_{1.0f, 1.0f};
    vec2 targetPos_{0.0f, 0.0f};
    vec2 farScale_{1.0f, 1.0f};
    float skew1_ = 0.5235988f;
    float skew2_ = 0.5235988f;
    reference_ptr<CScenario> releaseScenario_;
    reference_ptr<CScenario> grabScenario_;
    reference_ptr<CScenario> dropScenario_;
    std::string moveSound_;
    bool moving_ = false;
    bool animating_ = false;
    bool picked_ = false;
    std::int32_t clawX_ = 0;
    std::int32_t clawY_ = 0;

    vec2 targetOffset_{};
};

} // namespace Velto
