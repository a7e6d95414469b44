#pragma once
// CTreeReliefMGLabyrinth: the tilt labyrinth's board, concentric ring corridors about its
// pivot that the player turns by dragging. It keeps its wall and gap children in lists, makes
// or deletes them when their counts change, answers the balls' angle, ring, wall and gap
// queries, and carries the balls a turn must move. Angles of points are atan2(dx, dy) about
// the centre in the minigame's frame: 0 straight below, growing toward +x.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CTreeReliefMGBall;
class CTreeReliefMGGap;
class CTreeReliefMGWall;
class CTreeReliefMinigame;

// Into [0, 2pi) by whole turns; the ball's variant also keeps exactly 2pi.
float NormalizeAngle(float angle);
float NormalizeAngleForBall(float angle);

class CTreeReliefMGLabyrinth : public CPanel {
public:
    static constexpr const char* kWallClass = "CTreeReliefMGWall";
    static constexpr const char* kGapClass = "CTreeReliefMGGap";
    static constexpr const char* kWallNamePrefix = "TreeReliefWall_";
    static constexpr const char* kGapNamePrefix = "TreeReliefGap_";
    static constexpr float kNewWallWidth = 10.0f;

    CTreeReliefMGLabyrinth();
    ~CTreeReliefMGLabyrinth() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Replaces the panel's update: no fades and no children's updates.
    void Update(float seconds) override;
    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Turns by x radians with the balls that must move along; |x| >= pi is a step across
    // the seam of the pointer's angle and is dropped. Not the 2D object's RotateBy, which
    // SetRotationAbsolute goes through and which must carry no ball.
    void TurnBy(float x);

    float GetRingCenterRadius(std::uint32_t ring) const;
    // The point is absolute. 0 without the minigame link.
    float GetAngleOfPoint(const vec2& point) const;
    std::uint32_t GetRingOfPoint(const vec2& point) const;
    // The first listed wall (gap) of the ring met sweeping from a to b, both ends included.
    std::shared_ptr<CTreeReliefMGWall> FindBlockingWall(float a, float b, std::uint32_t ring) const;
    std::shared_ptr<CTreeReliefMGGap> FindGap(float a, float b, std::uint32_t ring) const;
    // The centre point in the minigame's frame.
    vec2 GetCentreLocal() const;

    void SetMinigame(const std::shared_ptr<CTreeReliefMinigame>& minigame);
    std::shared_ptr<CTreeReliefMinigame> GetMinigame() const { return minigame_.lock(); }
    void SetBalls(const std::vector<reference_ptr<CTreeReliefMGBall>>& balls) { balls_ = balls; }
    void SyncWalls();
    void SyncGaps();
    // The rotation the minigame's reset restores: taken from the editor, at load and at
    // activation, never from a player's turn.
    void RecordInitialRotation() { initialRotation_ = GetRotation(); }
    float GetInitialRotation() const { return initialRotation_; }

    float GetInnerRadius() const { return innerRadius_; }
    float GetCorridorWidth() const { return corridorWidth_; }
    float GetBallRadius() const { return ballRadius_; }
    float GetDamping() const { return damping_; }
    std::int32_t GetCircleCount() const { return circles_; }
    float GetGapTolerance() const { return gapTolerance_; }
    float GetHomeTolerance() const { return homeTolerance_; }
    const std::vector<std::shared_ptr<CTreeReliefMGWall>>& GetWalls() const { return walls_; }
    const std::vector<std::shared_ptr<CTreeReliefMGGap>>& GetGaps() const { return gaps_; }
    float GetSoundCountdown() const { return soundCountdown_; }
    bool IsTurned() const { return turned_; }

private:
    bool InEditor() const;
    template <class Piece>
    void Sync(std::vector<std::shared_ptr<Piece>>& list, std::uint32_t& made, std::uint32_t wanted,
              const char* className, const char* prefix, bool gap);

    float innerRadius_ = 100.0f;
    float corridorWidth_ = 20.0f;
    float ballRadius_ = 10.0f;
    float damping_ = 0.99f;
    std::int32_t circles_ = 4;
    std::uint32_t gapCount_ = 0;
    std::uint32_t wallCount_ = 0;
    float gapTolerance_ = 0.0f;
    float homeTolerance_ = 5.0f;

    std::weak_ptr<CTreeReliefMinigame> minigame_;
    vec2 lastDrag_{};
    std::uint32_t wallsMade_ = 0;
    std::uint32_t gapsMade_ = 0;
    std::vector<std::shared_ptr<CTreeReliefMGWall>> walls_;
    std::vector<std::shared_ptr<CTreeReliefMGGap>> gaps_;
    std::vector<reference_ptr<CTreeReliefMGBall>> balls_;
    float initialRotation_ = 0.0f;
    float soundCountdown_ = 0.0f;
    bool turned_ = false;
};

} // namespace Velto
