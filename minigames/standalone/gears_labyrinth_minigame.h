#pragma once
// The gears labyrinth: two handles slide along a graph of path points. Every frame a dragged
// handle accelerates along its segment towards the projection of the drag position, slowing
// as it nears the pointer and coasting for two seconds after the release. Running off a
// segment's end passes a path point: the next segment is the allowed one nearest the
// pointer, every gear may turn and carry the handle across, and the point's
// "OnPathpointPassed" fires. Blocked points stop a handle; special points hold it while its
// segment has a blocked end. There is no win test: a scene finishes it, or the skip does.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/segment_links.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "scene/screen_mapping.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Velto {

class CBaseScene2D;
class CGLPathpoint;
class CGearsLabyrinthGear;
class CGearsLabyrinthHandle;

class CGearsLabyrinthMinigame : public CBaseMinigame {
public:
    static constexpr int kHandles = 2;
    static constexpr float kIdleSeconds = 2.0f;
    static constexpr float kAcceleration = 800.0f;
    static constexpr float kSpeedLimit = 200.0f;
    static constexpr float kSlowDistance = 20.0f;
    static constexpr float kCarrySeconds = 0.5f;

    CGearsLabyrinthMinigame();
    ~CGearsLabyrinthMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void InitMinigame() override;
    void Solve() override;

    void CollectPathpoints();
    void BuildSegments();
    // One frame of motion of handle i (0 or 1); the time left over when it ran off an end.
    float AdvanceHandle(const std::shared_ptr<SSegment>& segment, float seconds, int i);
    void PassPathpoint(int i);
    void PlaceHandleOnSegment(const std::shared_ptr<SSegment>& segment, float t, int i);
    vec2 ToScreen(const vec2& point) { return screenMapped_ ? screenMap_.ToScreen(point) : ToScreenUnmapped(point); }
    vec2 FromScreen(const vec2& point) { return screenMapped_ ? screenMap_.ToLocal(point) : FromScreenUnmapped(point); }
    // Unclamped; 0 for a segment shorter than a pixel on the screen.
    float SegmentParameter(const SSegment& segment, const vec2& point);

    const SegmentList& GetSegments() const { return segments_; }
    std::shared_ptr<SSegment> GetCurrentSegment(int i) const { return currentSegment_[Slot(i)].lock(); }
    void SetCurrentSegment(int i, const std::shared_ptr<SSegment>& segment) { currentSegment_[Slot(i)] = segment; }
    float GetVelocity(int i) const { return velocity_[Slot(i)]; }
    void SetVelocity(int i, float velocity) { velocity_[Slot(i)] = velocity; }
    float GetIdleTime(int i) const { return idle_[Slot(i)]; }
    void SetIdleTime(int i, float seconds) { idle_[Slot(i)] = seconds; }
    std::shared_ptr<CGearsLabyrinthHandle> GetHandle(int i) const;
    std::shared_ptr<CGLPathpoint> GetCurrentPathpoint(int i) const;
    std::shared_ptr<CGLPathpoint> GetPreviousPathpoint(int i) const;
    bool IsInitializedMg() const { return initializedMg_; }

private:
    // Handle i's pieces for a frame by address: the handle, its segment and the segment's ends
    // (each null when missing).
    struct SHandleView {
        CGearsLabyrinthHandle* handle = nullptr;
        SSegment* segment = nullptr;
        CGLPathpoint* a = nullptr;
        CGLPathpoint* b = nullptr;
    };
    // The view answered last for a slot, with what it was read from: it holds while no object
    // died or was relinked (the link epoch stayed) and the slot's segment and its ends are the
    // same ones.
    struct SKeptView {
        std::uint64_t epoch = 0;
        std::weak_ptr<SSegment> segment;
        std::weak_ptr<CHierarchyObject> first;
        std::weak_ptr<CHierarchyObject> second;
        SHandleView view;
    };

    static std::size_t Slot(int i) { return i == 1 ? 1u : 0u; }
    // Valid until the next View of the slot.
    const SHandleView& View(int i);
    float Advance(const SHandleView& view, float seconds, int i);
    void Hold(const SHandleView& view);
    std::shared_ptr<CBaseScene2D> Scene();
    vec2 ToScreenUnmapped(const vec2& point);
    vec2 FromScreenUnmapped(const vec2& point);
    vec2 TargetOf(const CGearsLabyrinthHandle& handle);
    vec2 ScreenPositionOf(const CHierarchyObject& object);
    void PlaceHandleBetween(CGearsLabyrinthHandle& handle, const vec2& from, const vec2& to, float t);
    // A segment of the map by its ends: the address is good while the entry is not expired.
    struct SLinkEntry {
        std::weak_ptr<SSegment> link;
        SSegment* raw = nullptr;
    };
    // The segment joining the two points, from the map BuildSegments fills; empty when none.
    std::shared_ptr<SSegment> LinkBetween(const std::shared_ptr<CGLPathpoint>& a, const std::shared_ptr<CGLPathpoint>& b) const;
    // LinkBetween's map entry, alive; null when none.
    const SLinkEntry* FindLink(const std::shared_ptr<CGLPathpoint>& a, const std::shared_ptr<CGLPathpoint>& b) const;
    // PassPathpoint for the slot's current view.
    void Pass(const SHandleView& view, int i);

    struct SEndsHash {
        std::size_t operator()(const std::pair<const void*, const void*>& ends) const noexcept {
            return std::hash<const void*>()(ends.first) * 31u ^ std::hash<const void*>()(ends.second);
        }
    };

    std::array<reference_ptr<CGearsLabyrinthHandle>, kHandles> handles_;
    std::array<reference_ptr<CGLPathpoint>, kHandles> startPathpoints_;
    std::array<reference_ptr<CGLPathpoint>, kHandles> currentPathpoints_;
    std::array<reference_ptr<CGLPathpoint>, kHandles> previousPathpoints_;
    bool initializedMg_ = false;
    std::vector<std::weak_ptr<CGLPathpoint>> pathpoints_;
    SegmentList segments_;
    // The same segments by their ends (the lower address first), so a passage finds a link
    // without scanning the list.
    std::unordered_map<std::pair<const void*, const void*>, SLinkEntry, SEndsHash> segmentsByEnds_;
    std::vector<std::weak_ptr<CGearsLabyrinthGear>> gears_;
    std::array<std::weak_ptr<SSegment>, kHandles> currentSegment_;
    std::array<SKeptView, kHandles> kept_;
    std::array<CLiveReference<CGearsLabyrinthHandle>, kHandles> liveHandles_;
    std::array<float, kHandles> velocity_{};
    std::array<float, kHandles> idle_{kIdleSeconds, kIdleSeconds};
    std::weak_ptr<CBaseScene2D> scene_;
    // What Scene answered at the link epoch beside it, read by address while the epoch stays.
    CBaseScene2D* sceneSeen_ = nullptr;
    std::uint64_t sceneEpoch_ = 0;
    // The scene's mapping, taken once an update: the conversions of a frame give the scene's
    // own results without asking the project for its screen each time.
    SScreenMapping screenMap_{};
    bool screenMapped_ = false;
};

} // namespace Velto
