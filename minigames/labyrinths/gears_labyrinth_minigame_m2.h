#pragma once
// The gears labyrinth: handles dragged along a graph of path points to their skip points,
// while gears turned by the handles cut and re-join their spokes. The minigame wires its
// pieces at the first start, owns the graph's segments and finds the dragged handle's way:
// the candidate segments within "Search Path Distance" of the handle's segment, the one
// nearest the pointer, and the shortest route of path points to it, all measured on screen.
// It has no reset of its own.
#include "minigames/framework/base_minigame.h"
#include "minigames/labyrinths/segment_m2.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velto {

class CBaseScene2D;
class CGLPathpointM2;
class CGearsLabyrinthGearM2;
class CGearsLabyrinthHandleM2;

class CGearsLabyrinthMinigameM2 : public CBaseMinigame {
public:
    static constexpr float kSpokeFlightSeconds = 0.1f;

    CGearsLabyrinthMinigameM2();
    ~CGearsLabyrinthMinigameM2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Finish() override;
    // The start step the base runs once per object life (again after a load).
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void CheckWin();

    // The navigation.
    std::shared_ptr<SSegmentM2> FindLinkByEnds(const CGLPathpointM2* a, const CGLPathpointM2* b) const;
    // FindLinkByEnds' segment without a counted copy: the graph's own pointer, null for none;
    // good until the graph changes.
    const std::shared_ptr<SSegmentM2>* FindLinkEntry(const CGLPathpointM2* a, const CGLPathpointM2* b) const;
    std::shared_ptr<SSegmentM2> FindLinkWithEnd(const CGLPathpointM2* p) const;
    void AddSegment(const std::shared_ptr<CGLPathpointM2>& a, const std::shared_ptr<CGLPathpointM2>& b);
    // A handle standing on the segment flies to b and stands there with no segment.
    void RemoveSegment(const std::shared_ptr<CGLPathpointM2>& a, const std::shared_ptr<CGLPathpointM2>& b);
    void CollectPathpoints();
    void BuildSegments();
    vec2 LocalToScreen(const vec2& point);
    vec2 ScreenToLocal(const vec2& point);
    // The progress of the screen point along the segment, within [0, 1]; 0 for a segment
    // whose ends meet on screen.
    float ProjectOnSegment(const vec2& screenPoint, const SSegmentM2& segment);
    void ClearSearch();
    void ClearVisited();
    void UpdateTarget(CGearsLabyrinthHandleM2& handle);
    bool FindPath(const std::shared_ptr<CGLPathpointM2>& from, const std::shared_ptr<CGLPathpointM2>& to,
                  const SSegmentM2* avoid);
    std::shared_ptr<CGLPathpointM2> GetNextPathpoint(CGearsLabyrinthHandleM2& handle);
    std::shared_ptr<SSegmentM2> GetTargetSegment() const { return target_.lock(); }

    std::vector<std::shared_ptr<CGearsLabyrinthHandleM2>> GetHandles() const;
    const std::vector<std::shared_ptr<SSegmentM2>>& GetSegments() const { return segments_; }
    const std::vector<std::shared_ptr<SSegmentM2>>& GetCandidates() const { return candidates_; }
    const std::vector<std::shared_ptr<CGLPathpointM2>>& GetPlannedRoute() const { return route_; }
    const std::vector<std::weak_ptr<CGLPathpointM2>>& GetPathpoints() const { return pathpoints_; }
    float GetVelocity() const { return velocity_; }
    bool IsInitialized() const { return isInitialized_; }

private:
    std::shared_ptr<CBaseScene2D> Scene();
    // The scene's mapping taken once for a search: it holds still while one runs.
    void TakeScreenMap();
    vec2 ScreenOf(const CGLPathpointM2& point) const;
    void SearchCandidates(const CGLPathpointM2* point, const SSegmentM2* excluded, float distance, float limit);
    bool IsCandidate(const SSegmentM2& segment) const;
    void InsertCandidate(const std::shared_ptr<SSegmentM2>& segment);
    std::int32_t IndexOf(const CGLPathpointM2* point) const;
    void QueuePoint(std::int32_t distance, std::int32_t point);

    std::vector<reference_ptr<CGearsLabyrinthHandleM2>> handles_;
    bool isInitialized_ = false;
    float velocity_ = 400.0f;
    float searchPathDistance_ = 150.0f;
    bool requireManualFinish_ = false;

    // Run-time navigation state, not saved.
    std::vector<std::weak_ptr<CGLPathpointM2>> pathpoints_;
    std::vector<std::shared_ptr<SSegmentM2>> segments_;
    std::vector<std::weak_ptr<CGearsLabyrinthGearM2>> gears_;
    // Ordered by the segments' serials.
    std::vector<std::shared_ptr<SSegmentM2>> candidates_;
    std::vector<std::shared_ptr<CGLPathpointM2>> route_;
    std::weak_ptr<SSegmentM2> target_;
    std::weak_ptr<CBaseScene2D> scene_;
    std::uint32_t nextSerial_ = 0;
    vec2 screenOrigin_{};
    vec2 screenScale_{};
    // The route search's scratch, kept between searches so that a move event allocates
    // nothing: a path point's index, its distance (-1 none) and predecessor, and the queue
    // of (key, point) with unique keys, the smallest key last.
    std::unordered_map<const CGLPathpointM2*, std::int32_t> pointIndex_;
    // The segment of each pair of ends, the lower address first: the searches look a link up
    // at every step.
    struct SEndsHash {
        std::size_t operator()(const std::pair<const CGLPathpointM2*, const CGLPathpointM2*>& ends) const {
            const auto a = reinterpret_cast<std::uintptr_t>(ends.first);
            const auto b = reinterpret_cast<std::uintptr_t>(ends.second);
            return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
        }
    };
    std::unordered_map<std::pair<const CGLPathpointM2*, const CGLPathpointM2*>, std::shared_ptr<SSegmentM2>, SEndsHash>
        segmentsByEnds_;
    std::vector<std::int32_t> distances_;
    std::vector<std::int32_t> predecessors_;
    std::vector<std::pair<std::int32_t, std::int32_t>> queue_;
    // A win check made before the minigame was active waits for its first frame of play.
    bool winCheckDue_ = false;
};

} // namespace Velto
