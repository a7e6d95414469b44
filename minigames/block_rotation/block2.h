#pragma once
// CBlock2: a block of the block-rotation puzzle. It stands on a path point; dragged, it slides
// along the links toward the pointer by the board's shortest way, never into another block,
// and released it slides at the board's speed onto the nearest free point. A rotator turns a
// block standing on its facing point and sets it down where the turn ends.
#include "minigames/path_points/pathpoint.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Velto {

class CBlocks2Minigame;

class CBlock2 : public CPanel {
public:
    static constexpr std::int32_t kCursorLayer = 8;

    CBlock2();
    ~CBlock2() override;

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
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // The routines shared with the other blocks puzzle read these.
    std::shared_ptr<CPathpoint> GetPathpoint() const { return currentPathpoint_.Lock(); }
    std::shared_ptr<CPathpoint> GetCurrentPathpoint() const { return GetPathpoint(); }
    std::shared_ptr<CPathpoint> GetCorrectPathpoint() const { return correctPathpoint_.Lock(); }
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return startPathpoint_.Lock(); }
    std::int32_t GetCorrectRotation() const { return correctRotation_; }
    std::int32_t GetStartRotation() const { return startRotation_; }
    std::int32_t GetRotationDegrees() const;
    bool IsDragging() const { return dragging_; }
    bool IsMoving() const { return moving_; }
    // On its correct point with its correct rotation, not dragged, and standing exactly on
    // the point: a block still sliding is not in place yet.
    bool IsInPlace() const;
    bool IsOnPathpoint(const std::shared_ptr<CPathpoint>& point) const { return GetPathpoint() == point; }

    // Turns by angle about the centre (parent space); with a point, the turn ends there and
    // the point becomes the current one. Runs no event and no win check.
    void TurnAround(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& point);
    void PlaceCorrectly();
    void PlaceAtStart();

    void SetBoard(const std::shared_ptr<CBlocks2Minigame>& board) { board_ = board; }
    // At the board's very first start.
    void TakeStart();

private:
    void StepMovement(float seconds);
    void PlaceOn(const std::shared_ptr<CPathpoint>& point, std::int32_t rotationDegrees);
    void SetCurrent(const std::shared_ptr<CPathpoint>& point);

    reference_ptr<CPathpoint> startPathpoint_;
    reference_ptr<CPathpoint> correctPathpoint_;
    std::int32_t correctRotation_ = 0;
    reference_ptr<CPathpoint> nextPathpoint_;
    float angleToRotate_ = 0.0f;
    reference_ptr<CPathpoint> currentPathpoint_;
    std::int32_t startRotation_ = 0;
    std::int32_t cursor_ = 0;

    std::weak_ptr<CBlocks2Minigame> board_;
    bool dragging_ = false;
    bool moving_ = false;
    vec2 dragPoint_;
    float soundTimer_ = 1.0f;
};

} // namespace Velto
