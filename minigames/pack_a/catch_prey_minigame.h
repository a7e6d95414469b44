#pragma once
// Catch the prey: a hexagonal board of blocks in offset rows, odd rows shifted right. Each
// turn the player locks a free block, then the prey steps along a shortest way of free
// blocks towards the border. A prey without a free neighbour is caught and the minigame
// finishes; a prey on the border escapes, and after the game-over scenario a new board is
// dealt.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCatchPreyMinigame;
class CScenario;
class CWidget;

class CCatchPreyBlock : public CPanel {
public:
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kLocked = 1;
    static constexpr std::int32_t kPrey = 2;

    CCatchPreyBlock();
    ~CCatchPreyBlock() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A left click or a touch on a free block of an active minigame selects it.
    void MouseClick(std::int32_t button, const vec2& position) override;

    // The nearest ancestor that is the minigame, cached.
    std::shared_ptr<CCatchPreyMinigame> GetMinigame();

    std::uint32_t GetColumn() const { return column_; }
    std::uint32_t GetRow() const { return row_; }
    std::int32_t GetBlockType() const { return blockType_; }
    void SetBoardPosition(std::uint32_t column, std::uint32_t row) {
        column_ = column;
        row_ = row;
    }
    void SetBlockType(std::int32_t type) { blockType_ = type; }

private:
    friend class CCatchPreyMinigame;

    std::uint32_t column_ = 0;
    std::uint32_t row_ = 0;
    std::int32_t blockType_ = kFree;
    std::weak_ptr<CCatchPreyMinigame> minigame_;
    // The search's marks: visited in the search whose number this holds.
    std::uint32_t visitedIn_ = 0;
    CCatchPreyBlock* from_ = nullptr;
};

class CCatchPreyMinigame : public CBaseMinigame {
public:
    // A larger board is taken as this size, so stored data cannot ask for millions of blocks.
    static constexpr std::uint32_t kMaxBoardSide = 64;
    static constexpr const char* kElementsGroup = "CatchElements";

    CCatchPreyMinigame();
    ~CCatchPreyMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Connects the scenarios' ends and collects the stored board.
    void InitMinigame() override;
    // Completes a pending turn, shows the prey's neighbours locked and finishes.
    void Solve() override;

    // Directions 0 to 5: up left, up right, right, down right, down left, left.
    std::shared_ptr<CCatchPreyBlock> GetNeighbour(const std::shared_ptr<CCatchPreyBlock>& block,
                                                  std::int32_t direction) const;
    bool IsOnBorder(const std::shared_ptr<CCatchPreyBlock>& block) const;
    bool IsOnBorder(const CCatchPreyBlock& block) const;
    std::shared_ptr<CCatchPreyBlock> NeighbourOf(const CCatchPreyBlock& block, std::int32_t direction) const;
    // Indexes the blocks that exist and finds the prey; creates and re-textures nothing.
    void CollectBoard();
    // Deals a new board: missing blocks made, stray ones deleted, random locks, the prey in
    // the middle.
    void GenerateBoard();
    void SelectBlock(const std::shared_ptr<CCatchPreyBlock>& block);
    void OnSelectObjectScenarioEnd();
    void OnGameOverScenarioEnd() { GenerateBoard(); }
    // The prey's next block: a step on a shortest way to the border, else a random free
    // neighbour, else the prey itself (caught); empty without a prey.
    std::shared_ptr<CCatchPreyBlock> FindEscapePath(const std::shared_ptr<CCatchPreyBlock>& prey);

    std::shared_ptr<CCatchPreyBlock> GetBlock(std::uint32_t column, std::uint32_t row) const;
    std::shared_ptr<CCatchPreyBlock> GetPrey() const { return prey_.lock(); }
    std::shared_ptr<CCatchPreyBlock> GetSelection() const { return selection_.lock(); }
    std::uint32_t GetBoardWidth() const { return boardWidth_; }
    std::uint32_t GetBoardHeight() const { return boardHeight_; }

private:
    void ClampBoardSize();
    void IndexBlocks(bool deleteStray);
    std::shared_ptr<CHierarchyObject> ElementsGroup();
    void Show(CCatchPreyBlock& block, std::int32_t type);

    vec2 blockSize_{50.0f, 50.0f};
    float rowShiftX_ = 25.0f;
    float rowShiftY_ = 5.0f;
    std::uint32_t boardWidth_ = 10;
    std::uint32_t boardHeight_ = 10;
    std::string normalTexture_;
    std::string lockedTexture_;
    std::string preyTexture_;
    std::uint32_t lockedAtStart_ = 10;
    reference_ptr<CScenario> selectScenario_;
    reference_ptr<CWidget> selectGroup_;
    reference_ptr<CScenario> gameOverScenario_;

    std::vector<std::vector<std::weak_ptr<CCatchPreyBlock>>> grid_;
    std::weak_ptr<CCatchPreyBlock> prey_;
    std::weak_ptr<CCatchPreyBlock> selection_;
    // The search's queue, kept between turns so a turn allocates nothing.
    std::vector<CCatchPreyBlock*> queue_;
    // The grid's blocks by plain address for the search: good while no object has been
    // destroyed or relinked since they were read (the link epoch) and the grid is as it was.
    std::vector<std::vector<CCatchPreyBlock*>> cells_;
    std::uint64_t cellsEpoch_ = 0;
    bool cellsValid_ = false;
    const std::vector<std::vector<CCatchPreyBlock*>>& Cells();
    // The grid cell one step from the block in a direction, false off the grid's low edges
    // or for no direction; the high edges are the grid's to check.
    static bool NeighbourCell(const CCatchPreyBlock& block, std::int32_t direction, std::size_t& column,
                              std::size_t& row);
    // Numbers the searches, so that a search need not clear every block's mark first.
    std::uint32_t search_ = 0;
};

} // namespace Velto
