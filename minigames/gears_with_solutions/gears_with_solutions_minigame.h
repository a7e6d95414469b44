#pragma once
// CGearsMinigame: the ball-and-gears puzzle. The ball (any widget) rolls along the segments
// that the hierarchy's path points make through their "Next pathpoints" lists, pulled
// toward the pointer; at a path point it turns into the segment that points most toward the
// pointer, and a blocked path point holds it. The gears (CGear) act on the network only by
// blocking path points and through their own events. The ball within 5 % of a segment's
// length of an end path point finishes the puzzle; the skip snaps every gear to its first
// solution and puts the ball on the end path point.
#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/segment_links.h"
#include "reflection/reference_ptr.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Velto {

class CPathpoint;
class CWidget;

class CGearsMinigame : public CBaseMinigame {
public:
    static constexpr float kAcceleration = 400.0f;
    static constexpr float kSpeedLimit = 150.0f;
    static constexpr float kSlowDistance = 20.0f;
    // Of a segment's length: how near an end path point finishes, and which end a passage is at.
    static constexpr float kFinishReach = 0.05f;
    static constexpr float kEndReach = 0.01f;

    CGearsMinigame();
    ~CGearsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // At every activation: the network collected and its segments built afresh, the ball on
    // the start path point.
    void BuildBoard() override;
    void Solve() override;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }

    // Every path point of the hierarchy, in its order; the last one flagged start (end) is
    // the start (end) path point.
    void CollectPathpoints();
    // One segment per pair of neighbours, the earlier path point its first end. Entries that
    // do not resolve, and pairs of two path points on one spot, make none.
    void BuildSegments();
    // One frame of the ball on the segment; the part of the time left over when it reached
    // an end, 0 otherwise.
    float MoveBallAlongSegment(const std::shared_ptr<SSegment>& segment, float seconds);
    void PlaceBallOnSegment(const std::shared_ptr<SSegment>& segment, float t);
    // At the end t of the current segment (the first below 0.01): the next segment.
    void ChooseNextSegment(float t);

    const SegmentList& GetSegments() const { return segments_; }
    const std::vector<std::weak_ptr<CPathpoint>>& GetPathpoints() const { return pathpoints_; }
    std::shared_ptr<SSegment> GetCurrentSegment() const { return currentSegment_.lock(); }
    void SetCurrentSegment(const std::shared_ptr<SSegment>& segment) { currentSegment_ = segment; }
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return startPathpoint_.lock(); }
    std::shared_ptr<CPathpoint> GetEndPathpoint() const { return endPathpoint_.lock(); }
    std::shared_ptr<CWidget> GetBall() const { return ball_.Lock(); }
    float GetBallSpeed() const { return speed_; }
    void SetBallSpeed(float speed) { speed_ = speed; }
    bool IsBoardBuilt() const { return boardBuilt_; }

private:
    using SEnds = std::pair<const void*, const void*>;
    struct SEndsHash {
        std::size_t operator()(const SEnds& ends) const noexcept {
            return std::hash<const void*>()(ends.first) * 31u ^ std::hash<const void*>()(ends.second);
        }
    };

    static vec2 PointerPosition();

    std::vector<std::weak_ptr<CPathpoint>> pathpoints_;
    SegmentList segments_;
    std::weak_ptr<CPathpoint> startPathpoint_;
    std::weak_ptr<CPathpoint> endPathpoint_;
    reference_ptr<CWidget> ball_;
    std::weak_ptr<SSegment> currentSegment_;
    float speed_ = 0.0f;
    bool boardBuilt_ = false;
    // The pairs joined so far while building (the lower address first): it answers what a
    // search of the list by both ends would, without making the build quadratic.
    std::unordered_set<SEnds, SEndsHash> joined_;
};

} // namespace Velto
