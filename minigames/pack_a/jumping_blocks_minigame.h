#pragma once
// Jumping blocks: a board of square cells holding two groups of blocks and one empty cell. A
// clicked block in the empty cell's row or column, one or two cells away, moves into it,
// stepping or jumping over whatever lies between. The puzzle is solved when the two groups
// have swapped their starting cells. The designer generates the blocks from the board's
// layout; they are saved with the scene, and play only indexes them.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CJumpingBlock;
class CJumpingBlocksBoard;

class CJumpingBlocksMinigame : public CBaseMinigame {
public:
    CJumpingBlocksMinigame();
    ~CJumpingBlocksMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Indexes every board's saved blocks.
    void InitMinigame() override;
    // Finishes, then shows each board's groups on their target cells.
    void Solve() override;

    void CollectBoards(std::vector<std::shared_ptr<CJumpingBlocksBoard>>& out);
};

class CJumpingBlocksBoard : public CWidget {
public:
    CJumpingBlocksBoard();
    ~CJumpingBlocksBoard() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Destroy() override;

    void TryMoveBlock(const std::shared_ptr<CJumpingBlock>& block);
    bool IsSolved() const;
    std::shared_ptr<CJumpingBlock> GetEmptyBlock();
    std::shared_ptr<CJumpingBlocksMinigame> GetMinigame();
    void IndexBlocks();
    void GenerateBoard();
    void ShowSolution();
    void CollectBlocks(std::vector<std::shared_ptr<CJumpingBlock>>& out);

    // "Board Size" rounded; a negative side counts as none.
    std::uint32_t GetColumns() const;
    std::uint32_t GetRows() const;
    // The block indexed at the cell; empty outside the board or for a cell without one.
    std::shared_ptr<CJumpingBlock> GetBlock(std::uint32_t column, std::uint32_t row) const;

private:
    bool Inside(std::int32_t column, std::int32_t row) const;
    vec2 Pitch(float column, float row) const;
    void ResizeGrid();
    std::shared_ptr<CJumpingBlock> MakeBlock(std::uint32_t& number, std::int32_t column, std::int32_t row,
                                             std::int32_t type, const std::string& texture);

    vec2 boardSize_{};
    float blockSize_ = 50.0f;
    std::vector<vec2> firstGroup_;
    std::vector<vec2> secondGroup_;
    vec2 emptyField_{};
    float padding_ = 0.0f;
    std::string firstTexture_;
    std::string secondTexture_;
    bool generate_ = false;

    std::vector<std::vector<std::weak_ptr<CJumpingBlock>>> grid_;
    std::weak_ptr<CJumpingBlock> emptyBlock_;
    std::weak_ptr<CJumpingBlocksMinigame> minigame_;
};

class CJumpingBlock : public CPanel {
public:
    static constexpr std::int32_t kEmpty = 0;
    static constexpr std::int32_t kFirstGroup = 1;
    static constexpr std::int32_t kSecondGroup = 2;

    CJumpingBlock();
    ~CJumpingBlock() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The widget's click first; then a left click or a touch tries the move.
    void MouseClick(std::int32_t button, const vec2& position) override;

    std::shared_ptr<CJumpingBlocksBoard> GetBoard();
    std::int32_t GetBlockType() const { return blockType_; }
    void SetBlockType(std::int32_t type) { blockType_ = type; }
    std::uint32_t GetColumn() const { return column_; }
    std::uint32_t GetRow() const { return row_; }
    void SetCell(std::uint32_t column, std::uint32_t row) {
        column_ = column;
        row_ = row;
    }

private:
    std::int32_t blockType_ = kEmpty;
    std::uint32_t column_ = 0;
    std::uint32_t row_ = 0;
    std::weak_ptr<CJumpingBlocksBoard> board_;
};

// A stored position's cell: each component rounded half up.
std::int32_t JumpingBlocksCell(float value);

} // namespace Velto
