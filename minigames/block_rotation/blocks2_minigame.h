#pragma once
// CBlocks2Minigame: the board of the block-rotation puzzle. It gathers the path points,
// blocks and rotators of its hierarchy at its first start, answers the pieces' questions
// (is the board idle, which way leads a block toward a point, does a block overlap another),
// keeps the last way found for the block that asked, and finishes, solves and resets.
#include "minigames/block_rotation/block_paths.h"
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBlock2;
class CBlocks2Rotator;
class CPathpoint;

class CBlocks2Minigame : public CBaseMinigame {
public:
    CBlocks2Minigame();
    ~CBlocks2Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void Solve() override;
    void Reset() override;

    // No block dragged or moving and no rotator dragged or turning.
    bool IsIdle() const;
    bool IsAnyRotatorBusy() const;
    // The nearest point taking input (parent space); the first of equally near ones.
    std::shared_ptr<CPathpoint> FindNearestPathpoint(float x, float y) const;
    // The cached way describes the block's way to the point nearest the target.
    void UpdatePath(const vec2& target, const std::shared_ptr<CBlock2>& block);
    vec2 GetWaypoint(const vec2& target, const std::shared_ptr<CBlock2>& block);
    // The point the block stands on when it reaches its waypoint; empty when that is no point.
    std::shared_ptr<CPathpoint> GetNextPathpoint(const vec2& target, const std::shared_ptr<CBlock2>& block);
    // Drops the way's first step when it belongs to the block and is that point.
    void ConsumePathStep(const std::shared_ptr<CPathpoint>& point, const std::shared_ptr<CBlock2>& block);
    // Forgets the cached way, so the next question searches afresh.
    void ClearPathCache();
    bool BlockOverlapsAnother(const CBlock2& block) const;
    std::shared_ptr<CBlock2> FindBlockOn(const std::shared_ptr<CPathpoint>& point) const;
    void CheckSolved();

    float GetBlockSpeed() const { return blockSpeed_; }
    bool GetUseBlockSpeedDuringDrag() const { return useSpeedDuringDrag_; }
    float GetSoundDuration() const { return soundDuration_; }
    // Saved with the board; the rotation sound is paced by the move sound's duration.
    float GetRotationSoundDuration() const { return rotationSoundDuration_; }
    void PlayMoveSound();
    void PlayRotationSound();

    const std::vector<std::shared_ptr<CPathpoint>>& GetPath() const { return path_; }
    // Searches run since the board was made, for the benchmark and the tests.
    std::uint64_t GetPathSearches() const { return searches_; }
    std::vector<std::shared_ptr<CBlock2>> GetBlocks() const;
    std::vector<std::shared_ptr<CBlocks2Rotator>> GetRotators() const;

private:
    float blockSpeed_ = 300.0f;
    bool useSpeedDuringDrag_ = false;
    std::string moveSound_;
    float soundDuration_ = 0.0f;
    std::string rotationSound_;
    float rotationSoundDuration_ = 0.0f;

    std::vector<std::weak_ptr<CPathpoint>> pathpoints_;
    std::vector<std::weak_ptr<CBlock2>> blocks_;
    std::vector<std::weak_ptr<CBlocks2Rotator>> rotators_;
    std::shared_ptr<CBlock2> cachedBlock_;
    std::shared_ptr<CPathpoint> cachedTarget_;
    std::vector<std::shared_ptr<CPathpoint>> path_;
    std::vector<const CPathpoint*> held_;
    CBlockPathNetwork network_;
    std::uint64_t searches_ = 0;
};

} // namespace Velto
