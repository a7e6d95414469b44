#pragma once
// Find path: the player drags the pointer over a map to trace a hidden route through a graph
// of path points, from the start point to the end point. The route advances to a neighbour
// once the pointer is near the link and nearer the neighbour than the current point; each
// walked link is drawn as a trail of stamps. Checkpoints fix the route so far; a release, or
// straying from the links, drops what was traced since the last one.
#include "minigames/framework/base_minigame.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPanel;
class CScenario;
class IGfxCustom2D;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One walked link: from the first point to the second.
struct SPathSegment {
    std::weak_ptr<CPathpoint> first;
    std::weak_ptr<CPathpoint> second;
};

// The distance from p to the segment a-b, truncated toward zero through a 64-bit integer of
// which the low 32 bits are kept.
std::int32_t DistanceToSegment(const vec2& p, const vec2& a, const vec2& b);

class CFindPathMinigame : public CBaseMinigame {
public:
    // Four 16-bit-indexed vertices a stamp: a drawable holds at most this many.
    static constexpr std::uint32_t kMaxStampsPerDrawable = 16384;
    static constexpr std::uint32_t kMaxStampsPerSegment = 4 * kMaxStampsPerDrawable;

    CFindPathMinigame();
    ~CFindPathMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnEnter() override;
    void InitMinigame() override;
    void Solve() override;
    void Destroy() override;

    void OnMapDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMapGetExpectedGestures(const SEventCallInfo& info);

    void CollectPathpoints();
    std::shared_ptr<SPathSegment> FindSegment(const std::shared_ptr<CPathpoint>& a, const std::shared_ptr<CPathpoint>& b) const;
    void ShowSolution();
    void CreateDrawables();
    void ApplyTextures();
    void RebuildPathGeometry(bool full);

    bool IsDragging() const { return dragging_; }
    std::shared_ptr<CPathpoint> GetCurrentPoint() const { return current_.lock(); }
    std::shared_ptr<CPathpoint> GetLastCheckpoint() const { return lastCheckpoint_.lock(); }
    std::shared_ptr<CPathpoint> GetStartPoint() const { return start_.lock(); }
    std::shared_ptr<CPathpoint> GetEndPoint() const { return end_.lock(); }
    const std::vector<std::shared_ptr<SPathSegment>>& GetCommittedSegments() const { return committed_; }
    const std::vector<std::shared_ptr<SPathSegment>>& GetTentativeSegments() const { return tentative_; }
    std::size_t GetReachedCheckpointCount() const { return reached_.size(); }
    // The trail's drawables: each holds the next 16,384 stamps, the later ones made as the
    // route needs them with the first one's texture and set-up.
    const std::vector<std::shared_ptr<IGfxCustom2D>>& GetPathDrawables() const { return pathDrawables_; }
    const std::shared_ptr<IGfxCustom2D>& GetCheckpointDrawable() const { return checkpointDrawable_; }
    // Stamps along the route as last laid.
    std::uint32_t GetStampCount() const { return stamps_; }
    // Stamps per link of that length: ceil(length / step), 0 for a point.
    std::uint32_t StampsFor(float length) const;
    float GetStampStep() const;

private:
    vec2 ToLocal(const vec2& position) const;
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    void SetUpDrawable(IGfxCustom2D& drawable, const std::string& texture);
    // Each quad at (x0, y0) of size (w, h), first vertex v.
    static void EmitQuad(IGfxCustom2D& drawable, float x0, float y0, float w, float h, std::uint32_t v);
    void EnsurePathDrawables(std::size_t count);
    void StoreRoute();
    void RestoreRoute();

    reference_ptr<CPanel> mapPanel_;
    reference_ptr<CPanel> pathTexture_;
    float density_ = 1.0f;
    reference_ptr<CPanel> checkpointTexture_;
    std::uint32_t maxDistance_ = 40;
    reference_ptr<CScenario> strayScenario_;
    std::string moveSound_;
    std::vector<reference_ptr<CPathpoint>> savedRoute_;
    std::vector<reference_ptr<CPathpoint>> savedReached_;

    bool dragging_ = false;
    vec2 dragPoint_{};
    std::vector<std::weak_ptr<CPathpoint>> pathpoints_;
    std::weak_ptr<CPathpoint> start_;
    std::weak_ptr<CPathpoint> end_;
    std::weak_ptr<CPathpoint> current_;
    std::weak_ptr<CPathpoint> previous_;
    std::weak_ptr<CPathpoint> lastCheckpoint_;
    std::vector<std::shared_ptr<IGfxCustom2D>> pathDrawables_;
    // Whether each path drawable has had its first full build; the update path needs one.
    std::vector<bool> pathBuilt_;
    std::shared_ptr<IGfxCustom2D> checkpointDrawable_;
    bool checkpointBuilt_ = false;
    std::string pathTextureName_;
    bool texturesApplied_ = false;
    std::vector<std::shared_ptr<SPathSegment>> committed_;
    std::vector<std::shared_ptr<SPathSegment>> tentative_;
    std::vector<std::weak_ptr<CPathpoint>> reached_;
    std::uint32_t stamps_ = 0;
};

} // namespace Velto
