#pragma once
// CMazeMinigame: a board of walls, keys, a start and finishes written as text ("Board").
// The player clicks cells to place arrows and turn them, then presses GO: the character walks
// from the start, first to the right, taking the direction and the arrow of every arrow cell
// and the key of every key cell it leaves. A finish reached with every key solves the puzzle;
// a wall, the board's edge or a finish without all keys sends the character back along its
// way at double speed, after which the arrows are gone and the keys are shown again. The walls
// are drawn by one image per 2 x 2 group of cells, picked from "Texture files" by its pattern.
#include "minigames/framework/base_minigame.h"
#include "minigames/maze/maze_board_text.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CForwarder;
class CParticleEffect2D;
class CWidget;
class IGfxImage2D;

class CMazeMinigame : public CBaseMinigame {
public:
    enum class MazeState : std::int32_t { Idle = 0, Walking = 1, Returning = 2 };
    static constexpr float kKeyFadeSeconds = 0.2f;
    static constexpr float kQuarterTurn = 1.5707964f;

    CMazeMinigame();
    ~CMazeMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Builds the board unless an entry built it already.
    void InitMinigame() override;
    // Arrows and keys go, the walk stops and the character stands on the start again.
    void Reset() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Reset, the board and its wall images, the keys and, in a game hierarchy, the GO button's
    // and the board's clicks.
    void StartBoard();
    void ParseBoard();
    void BuildPieces();
    void ClearPieces();

    void GoButtonPressed();
    // The point in scene coordinates.
    void BoardPressed(vec2 point);

    std::string GetPieceTexture(std::int32_t column, std::int32_t row) const;
    std::shared_ptr<CMazeBlock> GetBlock(std::uint32_t column, std::uint32_t row) const {
        return MazeBlockAt(blocks_, column, row);
    }
    vec2 GetCellPosition(std::int32_t column, std::int32_t row) const;
    vec2 GetCellCenter(std::int32_t column, std::int32_t row) const;
    std::int32_t CountKeys() const;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    const MazeRows& GetBlocks() const { return blocks_; }
    const std::shared_ptr<CMazeBlock>& GetCurrentBlock() const { return currentBlock_; }
    std::vector<std::shared_ptr<IGfxImage2D>> GetPieces() const;
    MazeState GetState() const { return state_; }
    const std::vector<vec2>& GetMoveHistory() const { return moveHistory_; }
    std::int32_t GetKeysCollected() const { return keysCollected_; }
    const vec2& GetDirection() const { return direction_; }

    void ShowKeys();
    void CollectKey(CMazeBlock& cell);
    void RemoveArrow(CMazeBlock& cell, bool withSound);
    void RemoveAllArrows();
    void RemoveAllKeys();
    void PlaceOrRotateArrow(const std::shared_ptr<CMazeBlock>& cell);

private:
    // GetPieceTexture's name without a copy; empty past the texture list.
    const std::string& PieceTextureName(std::int32_t column, std::int32_t row) const;
    void StepForward();
    void StepBack();
    void EndWalk();
    void EndReturn();
    void ApplyArrow(const CMazeBlock* cell, vec2& direction) const;
    std::shared_ptr<CMazeBlock> GetNextBlock() const;
    // The cell a step from (column, row) leads to, or empty off the board.
    std::shared_ptr<CMazeBlock> StepFrom(std::int32_t column, std::int32_t row, const vec2& step) const;
    void FireMoveEvent();
    std::shared_ptr<CWidget> SpawnPatternAt(const std::shared_ptr<CWidget>& pattern, const CMazeBlock& cell);
    void SpawnParticleAt(const reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& cell);
    void DeleteFromHierarchy(const std::shared_ptr<CWidget>& object);
    void StopMove();
    void PlaceCharacter(const CMazeBlock& cell);

    std::string board_;
    reference_ptr<CWidget> keyPattern_;
    reference_ptr<CWidget> arrowPattern_;
    reference_ptr<CWidget> character_;
    reference_ptr<CWidget> goButton_;
    float moveTime_ = 0.25f;
    std::string keyCollectedSound_;
    reference_ptr<CParticleEffect2D> keyCollectedParticle_;
    reference_ptr<CParticleEffect2D> arrowCollectedParticle_;
    reference_ptr<CParticleEffect2D> keySpawnParticle_;
    std::vector<std::string> textureFiles_;
    std::string arrowCollectedSound_;
    std::string arrowPlacedSound_;
    std::string arrowRotatedSound_;
    std::string badMoveSound_;
    std::string keySpawnSound_;

    MazeRows blocks_;
    std::vector<std::weak_ptr<IGfxImage2D>> pieces_;
    std::shared_ptr<CMazeBlock> currentBlock_;
    std::shared_ptr<CMazeBlock> startBlock_;
    MazeState state_ = MazeState::Idle;
    vec2 direction_;
    std::weak_ptr<CForwarder> moveForwarder_;
    std::vector<vec2> moveHistory_;
    std::int32_t keysCollected_ = 0;
};

} // namespace Velto
