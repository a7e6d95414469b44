#pragma once
// CBlocks2Rotator: a turntable of the block-rotation puzzle with up to four connected path
// points. It turns in quarter turns, stops only where its facing point is set, and only that
// point takes input. Dragged about its centre it follows the pointer and snaps to a stop when
// released; clicked it turns to its next stop. It carries one block standing on its points.
#include "minigames/path_points/pathpoint.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>

namespace Velto {

class CBlocks2Minigame;

class CBlocks2Rotator : public CPanel {
public:
    CBlocks2Rotator();
    ~CBlocks2Rotator() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // One step of the turn; with complete, or while dragged, the whole angle left at once.
    void StepRotation(float seconds, bool complete);
    // The turn in degrees (90..360) to the first stop after the angle, growing.
    std::int32_t GetStepsToNextStop(std::int32_t angle) const;
    // Only the facing point takes input; it is returned, empty when unset.
    std::shared_ptr<CPathpoint> ActivateFacingPathpoint();
    void ResetToStart();

    bool IsDragging() const { return dragging_; }
    bool IsBusy() const { return dragging_ || angleToRotate_ != 0.0f; }
    float GetAngleToRotate() const { return angleToRotate_; }
    std::int32_t GetRotatorAngle() const { return rotatorAngle_; }
    void SetBoard(const std::shared_ptr<CBlocks2Minigame>& board) { board_ = board; }
    // At the board's very first start: the start angle, without turning.
    void TakeStart() { rotatorAngle_ = startAngle_; }

private:
    // In the order top, right, bottom, left.
    std::array<std::shared_ptr<CPathpoint>, 4> ConnectedPathpoints() const;

    reference_ptr<CPathpoint> top_;
    reference_ptr<CPathpoint> bottom_;
    reference_ptr<CPathpoint> left_;
    reference_ptr<CPathpoint> right_;
    std::int32_t startAngle_ = 0;
    float angleToRotate_ = 0.0f;
    std::int32_t rotatorAngle_ = 0;
    std::int32_t cursor_ = 0;

    std::weak_ptr<CBlocks2Minigame> board_;
    bool dragging_ = false;
    vec2 lastDragPoint_;
    float soundTimer_ = 1.0f;
};

} // namespace Velto
