#pragma once
// The handle of the gears labyrinth. It never leaves the path-point graph: while dragged it
// glides at the minigame's screen speed, point by point along the planned route or along its
// segment towards the pointer. On a segment that drives a gear its progress sets the gear's
// turn; reaching its skip point asks the minigame for the win.
#include "minigames/framework/minigame_object.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CGearsLabyrinthMinigameM2;
struct SSegmentM2;

class CGearsLabyrinthHandleM2 : public CMinigameObject {
public:
    // Closer than this to its current point, the handle counts as standing on it.
    static constexpr float kAtPointDistance = 0.1f;

    CGearsLabyrinthHandleM2();
    ~CGearsLabyrinthHandleM2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void SetCurrentPathpoint(const std::shared_ptr<CGLPathpointM2>& point);
    // Ends the old segment's gear turn and begins the new one's.
    void SetCurrentSegment(const std::shared_ptr<SSegmentM2>& segment);
    std::shared_ptr<SSegmentM2> GetCurrentSegment() const { return segment_.lock(); }
    // The drag position while dragged, else the absolute position.
    vec2 GetEffectivePosition() const;
    void SetMinigame(const std::shared_ptr<CGearsLabyrinthMinigameM2>& minigame) { minigame_ = minigame; }
    void SnapToSkipPathpoint();

    std::shared_ptr<CGLPathpointM2> GetStartPathpoint() const { return start_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetSkipPathpoint() const { return skip_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetCurrentPathpoint() const { return current_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetPrevPathpoint() const { return prev_.Lock(); }
    void SetPrevPathpoint(const std::shared_ptr<CGLPathpointM2>& point) { prev_ = point; }
    bool IsDragging() const { return dragging_; }

private:
    bool FinishingAll() const;
    // The progress on the segment for its gear: counted from the gear's start.
    float GearProgress(const SSegmentM2& segment);

    reference_ptr<CGLPathpointM2> start_;
    reference_ptr<CGLPathpointM2> skip_;
    reference_ptr<CGLPathpointM2> current_;
    reference_ptr<CGLPathpointM2> prev_;
    bool dragging_ = false;
    std::weak_ptr<SSegmentM2> segment_;
    std::weak_ptr<CGearsLabyrinthMinigameM2> minigame_;
};

} // namespace Velto
