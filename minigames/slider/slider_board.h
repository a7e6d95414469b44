#pragma once
// CSliderBoard: the playing field of the sliding-block puzzle. Its rectangle is cut into the
// grid its "Board Layout" draws (origin at the top-left corner, y down); the CSliderBlock
// children register with it, and the board places them, records which block covers which
// cell, works out how far a block may slide, moves blocks by click and by single-axis drag,
// shows arrows and a cursor over movable blocks and tests whether the puzzle is solved.
// "Skip" and "Reset" are its script functions.
#include "game/objects/game_object.h"
#include "minigames/slider/slider_layouts.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CDebugShapes;
class CSliderBlock;
class CSliderMinigame;

class CSliderBoard : public CGameObject {
public:
    using Cell = SSliderCell;

    // Direction bits.
    static constexpr std::int32_t kLeft = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kUp = 4;
    static constexpr std::int32_t kDown = 8;
    static constexpr std::int32_t kHorizontalBits = kLeft | kRight;
    static constexpr std::int32_t kVerticalBits = kUp | kDown;
    static constexpr std::int32_t kAllDirections = kHorizontalBits | kVerticalBits;
    static constexpr std::int32_t kCursorLayer = 6;
    // An axis is chosen only this close to a cell centre, in cells, and when one component of
    // the motion exceeds the other by this ratio.
    static constexpr float kAxisRadius = 0.3615f;
    static constexpr double kAxisDominance = 1.2720196247100830;

    struct SSlideRange {
        vec2 minimum;
        vec2 maximum;
        std::int32_t open = 0;
    };
    struct SGridPoint {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool valid = false;
    };

    CSliderBoard();
    ~CSliderBoard() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // A block's target off the board: ignored by the solved test, or never reached.
    void WarnOfDataMistakes() const override;

    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    // Every block's arrows, hidden.
    void HideAllArrows();
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Script functions.
    void Skip();
    // Nothing while a block flies.
    void Reset();

    // Grid queries, in board coordinates. No cell for a point when the cell size is 0.
    SGridPoint PointToGrid(const vec2& point) const;
    std::shared_ptr<Cell> GetCell(std::int32_t column, std::int32_t row) const;
    std::shared_ptr<Cell> GetNeighbourCell(const Cell& cell, std::int32_t dx, std::int32_t dy) const;
    std::shared_ptr<Cell> GetCellAtPoint(const vec2& point) const;
    std::shared_ptr<CSliderBlock> GetBlockAtPoint(const vec2& point) const;
    // A world point in board coordinates.
    vec2 ToBoard(const vec2& worldPoint) const { return WorldToLocal(worldPoint, true); }
    // The centre of a cell, whether or not it lies in the grid.
    vec2 CentreOf(std::int32_t column, std::int32_t row) const;

    // The cell without a share of it, for the board's own walks; null off the grid.
    Cell* CellAt(std::int32_t column, std::int32_t row) const {
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
            return nullptr;
        const std::size_t index =
            static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        return index < cells_.size() ? cells_[index].get() : nullptr;
    }

    // Rules.
    std::int32_t GetOpenDirections(std::int32_t column, std::int32_t row, const CSliderBlock& block) const;
    bool CanLeaveCell(const Cell* cell, const CSliderBlock& block, std::int32_t directions) const;
    SSlideRange ComputeSlideRange(const CSliderBlock& block) const { return ComputeSlideRange(block, kAllDirections); }
    // Only the directions of the mask are walked; the others reach nowhere and are not open.
    SSlideRange ComputeSlideRange(const CSliderBlock& block, std::int32_t directions) const;
    std::int32_t GetSideAtPoint(const CSliderBlock& block, const vec2& worldPoint) const;
    void CheckSolved();

    // Placement and upkeep.
    void UpdateGeometry();
    void LayoutBlocks();
    // A block whose stored position puts a piece off the board covers no cell; it is refused
    // with a warning.
    void PlaceBlocks(bool resetToInitial);
    bool FitsBoard(const CSliderBlock& block) const;
    void RebuildBoard();
    void AddBlock(const std::shared_ptr<CSliderBlock>& block);
    void RemoveBlock(const CSliderBlock* block);
    void ReplaceBlocks();
    // Initial positions until the minigame above has been started, and without one.
    bool PlacementFlag() const;
    std::shared_ptr<CSliderMinigame> FindMinigame() const;
    // Trigger, then event actions.
    void FireEvent(const char* name);

    std::int32_t GetRows() const { return rows_; }
    std::int32_t GetColumns() const { return columns_; }
    const std::vector<std::shared_ptr<Cell>>& GetCells() const { return cells_; }
    // The registered blocks, alive ones in order.
    std::vector<std::shared_ptr<CSliderBlock>> GetBlocks() const;
    std::size_t GetBlockCount() const { return blocks_.size(); }
    const vec2& GetCellSize() const { return cellSize_; }
    const std::string& GetLayout() const { return layout_; }
    std::shared_ptr<CSliderBlock> GetDraggedBlock() const { return dragged_; }
    std::int32_t GetAxisLock() const { return axisLock_; }
    bool IsInputLocked() const { return inputLock_; }
    void SetInputLocked(bool locked) { inputLock_ = locked; }
    bool IsSolved() const { return solved_; }
    float GetBlockSpeed() const { return blockSpeed_; }
    std::int32_t GetBlockUseCursor() const { return blockUseCursor_; }
    const std::shared_ptr<CDebugShapes>& GetDebugOutline() const { return debugOutline_; }

private:
    // Completes a running flight at its end, with its end events: no block is left between cells.
    static void SettleFlight(CSliderBlock& block);
    void FlyBlock(CSliderBlock& block, const vec2& target);
    void PutBlock(CSliderBlock& block, const vec2& position);
    void MoveCover(CSliderBlock& block, const Cell* from, const Cell* to);
    void SetBoardCursor(bool over);

    std::string layout_;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::vector<std::shared_ptr<Cell>> cells_;
    std::vector<std::weak_ptr<CSliderBlock>> blocks_;
    std::shared_ptr<CSliderBlock> dragged_;
    std::int32_t axisLock_ = 0;
    vec2 grabOffset_{};
    bool slideBegan_ = false;
    vec2 gridOrigin_{};
    vec2 cellSize_{};
    bool inputLock_ = false;
    bool solved_ = false;
    float blockSpeed_ = 400.0f;
    std::int32_t blockUseCursor_ = 9;
    std::shared_ptr<CDebugShapes> debugOutline_;
};

} // namespace Velto
