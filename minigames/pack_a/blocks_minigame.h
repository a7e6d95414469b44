#pragma once
// Blocks: blocks stand on path points linked into a network. The player drags a block along
// the links to a free neighbour that takes input; rotators are turntables with up to four
// connected path points that, clicked, turn by quarter turns to their next stop and carry
// the blocks standing on them round their centre. The puzzle is solved when every block
// stands on its correct path point with its correct rotation, tested when a drag ends.
#include "minigames/framework/base_minigame.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBlocksMinigame;

class CBlock : public CPanel {
public:
    static constexpr std::int32_t kCursorLayer = 8;
    // Farther than this from the pointer, or from the block, a projected move is refused.
    static constexpr float kMaxDragDistance = 60.0f;
    // Moves this long or shorter play no sound.
    static constexpr float kSilentMove = 1.0f;

    CBlock();
    ~CBlock() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Whole degrees in 0..359, rounded half up.
    static std::int32_t GetRotationDegrees(float radians);
    std::int32_t GetRotationDegrees() const { return GetRotationDegrees(GetRotation()); }
    std::int32_t GetCorrectRotation() const { return correctRotation_; }
    bool IsInPlace() const;
    bool IsDragging() const { return dragging_; }
    bool IsTurning() const { return angleToRotate_ > 0.0f; }
    // The current path point, for the search of the block standing on a point.
    std::shared_ptr<CPathpoint> GetPathpoint() const { return currentPathpoint_.Lock(); }
    const reference_ptr<CPathpoint>& GetPathpointReference() const { return currentPathpoint_; }
    std::shared_ptr<CPathpoint> GetNextPathpoint() const { return nextPathpoint_.Lock(); }
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return startPathpoint_.Lock(); }
    std::shared_ptr<CPathpoint> GetCorrectPathpoint() const { return correctPathpoint_.Lock(); }
    float GetAngleToRotate() const { return angleToRotate_; }
    std::int32_t GetStartRotation() const { return startRotation_; }
    float GetMoveSoundTimer() const { return moveSoundTimer_; }

    // The current point or a neighbour taking input, whichever is strictly nearest to p.
    std::shared_ptr<CPathpoint> FindNearestReachablePathpoint(const vec2& p) const;
    // The point nearest to p on the links from the current point to its neighbours taking
    // input; the current point's own position when none is nearer.
    vec2 ProjectOntoPath(const vec2& p) const;
    void CheckCorrectPathpoint(const std::shared_ptr<CPathpoint>& previous, std::int32_t rotationDegrees);
    void StartTurn(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next, bool counterclockwise);
    void CompleteTurn();
    void MoveToSolution();
    void MoveToStart();

    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { minigame_ = minigame; }
    // At the minigame's first start.
    void TakeStart();

private:
    void EndTurn();
    void PlaceOn(const std::shared_ptr<CPathpoint>& point, std::int32_t rotationDegrees);

    reference_ptr<CPathpoint> startPathpoint_;
    reference_ptr<CPathpoint> correctPathpoint_;
    std::int32_t correctRotation_ = 0;
    reference_ptr<CPathpoint> nextPathpoint_;
    float angleToRotate_ = 0.0f;
    reference_ptr<CPathpoint> currentPathpoint_;
    std::int32_t startRotation_ = 0;
    std::int32_t cursor_ = 0;

    std::weak_ptr<CBlocksMinigame> minigame_;
    bool counterclockwise_ = false;
    bool dragging_ = false;
    float moveSoundTimer_ = 1.0f;
};

class CBlocksRotator : public CPanel {
public:
    // Stops in the order of the angles 0, 90, 180 and 270.
    enum Stop : std::int32_t { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

    CBlocksRotator();
    ~CBlocksRotator() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Degrees to the next usable stop from the angle in the turning direction; 360 without one.
    std::int32_t GetAngleToNextStop(std::int32_t angle) const;
    // The path point of that stop; empty without one.
    std::shared_ptr<CPathpoint> FindNextStop(std::int32_t angle) const;
    // Only the path point of the active stop takes input.
    void UpdateStopInput();
    void CompleteTurn();

    // The connected path point at an angle that is a multiple of 90 (any sign); empty otherwise.
    std::shared_ptr<CPathpoint> GetStopAt(std::int32_t angle) const;
    bool IsTurning() const { return angleToRotate_ > 0.0f; }
    float GetAngleToRotate() const { return angleToRotate_; }
    std::int32_t GetRotatorAngle() const { return rotatorAngle_; }
    bool IsCounterclockwise() const { return counterclockwise_; }
    std::int32_t GetRemainingTurns() const { return remainingTurns_; }
    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { minigame_ = minigame; }
    // At the minigame's first start.
    void TakeStart();
    void ResetToStart();

private:
    void EndTurn();
    // In the order Top, Right, Bottom, Left.
    std::array<std::shared_ptr<CPathpoint>, 4> ConnectedPathpoints() const;

    reference_ptr<CPathpoint> top_;
    reference_ptr<CPathpoint> bottom_;
    reference_ptr<CPathpoint> left_;
    reference_ptr<CPathpoint> right_;
    bool counterclockwise_ = false;
    std::uint32_t stepsToChangeRotation_ = 0;
    std::int32_t startAngle_ = 0;
    float angleToRotate_ = 0.0f;
    std::int32_t rotatorAngle_ = 0;
    std::int32_t cursor_ = 0;

    std::weak_ptr<CBlocksMinigame> minigame_;
    std::int32_t remainingTurns_ = 0;
};

class CBlocksMinigame : public CBaseMinigame {
public:
    CBlocksMinigame();
    ~CBlocksMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void Finish() override;
    // Collects the path points, blocks and rotators of the whole hierarchy.
    void InitMinigame() override;
    void Solve() override;
    void Reset() override;

    bool IsAnyRotatorTurning() const;
    void CheckSolved();
    // The block's rectangle meets another block's in an area of positive width and height.
    bool OverlapsAnotherBlock(const CBlock& block) const;
    // The first listed block whose current point is the point; null for none.
    const CBlock* FindBlockStandingOn(const CPathpoint* point) const;
    // Plays the move sound unless its name is empty.
    void PlayMoveSound();
    float GetSoundDuration() const { return soundDuration_; }

    const std::vector<std::weak_ptr<CBlock>>& GetBlockList() const { return blocks_; }
    std::vector<std::shared_ptr<CBlock>> GetBlocks() const;
    std::vector<std::shared_ptr<CBlocksRotator>> GetRotators() const;
    std::vector<std::shared_ptr<CPathpoint>> GetPathpoints() const;

private:
    std::string moveSound_;
    float soundDuration_ = 0.0f;

    std::vector<std::weak_ptr<CPathpoint>> pathpoints_;
    std::vector<std::weak_ptr<CBlock>> blocks_;
    std::vector<std::weak_ptr<CBlocksRotator>> rotators_;

    // The listed blocks alive, by address, each with what its current point's reference
    // answered: read by every drag update, rebuilt once an object has died or been relinked.
    struct SLiveBlock {
        CBlock* block = nullptr;
        CLiveReference<CPathpoint> on;
    };
    std::vector<SLiveBlock>& LiveBlocks() const;
    mutable std::vector<SLiveBlock> liveBlocks_;
    mutable std::uint64_t liveEpoch_ = 0;
    mutable bool liveBuilt_ = false;
};

// The rectangle spanned by two corners, as left, top, right, bottom.
struct SBlockRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
SBlockRect BlockRectFromCorners(const vec2& a, const vec2& b);
// An intersection of positive width and height.
bool BlockRectsOverlap(const SBlockRect& a, const SBlockRect& b);

} // namespace Velto
