#pragma once
// The ball drop: rows of wall and empty cells stacked one above the other, with balls on the
// empty cells. The player shifts a row a block left or right by its arrow buttons or by
// dragging it, at most "Max Row Shift" blocks from home; the row's balls go with it. Whenever
// nothing moves, every ball falls down its column through the empty cells below. The puzzle is
// solved when every proper ball stands in the bottom row and no improper one does. The board
// is typed as text; every change of the text builds the rows, balls and buttons afresh as
// ordinary saved children, and a load only collects them.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBallDropMinigame;
class CObject2DFlight;
class IGfxImage2D;

// A listed piece: the weak reference that tells whether it lives, and its address for reads
// that hold no counted reference because nothing they call can delete a piece.
template <class T>
class CBallDropEntry {
public:
    CBallDropEntry() = default;
    CBallDropEntry(const std::shared_ptr<T>& object) : weak_(object), object_(object.get()) {}
    std::shared_ptr<T> lock() const { return weak_.lock(); }
    T* Peek() const { return weak_.expired() ? nullptr : object_; }
    const std::weak_ptr<T>& Weak() const { return weak_; }

private:
    std::weak_ptr<T> weak_;
    T* object_ = nullptr;
};

class CBDBlocksRow : public CPanel {
public:
    static constexpr std::int32_t kDragRenderGroup = 7;

    CBDBlocksRow();
    ~CBDBlocksRow() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnLoaded() override;
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void ShiftOneBlock(bool left);
    // One image per wall cell, the edge texture on the first and last cell.
    void BuildBlocks();
    void ClearBlocks();

    std::shared_ptr<CBallDropMinigame> GetMinigame() const { return minigame_.Lock(); }
    void SetMinigame(const std::shared_ptr<CBallDropMinigame>& minigame) { minigame_ = minigame; }
    const std::vector<std::int32_t>& GetBlocks() const { return blocks_; }
    void SetBlocks(std::vector<std::int32_t> blocks) { blocks_ = std::move(blocks); }
    std::int32_t GetCurrentShift() const { return currentShift_; }
    void SetCurrentShift(std::int32_t shift) { currentShift_ = shift; }
    std::int32_t GetRowNumber() const { return rowNumber_; }
    void SetRowNumber(std::int32_t number) { rowNumber_ = number; }
    void SetBlockTextures(const std::string& block, const std::string& edge) {
        blockTexture_ = block;
        edgeBlockTexture_ = edge;
    }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetBlockImages() const { return blockImages_; }
    // Whether this row's own drag start was accepted and its drag has not ended.
    bool IsDragged() const { return dragged_; }

private:
    std::string blockTexture_;
    std::string edgeBlockTexture_;
    std::vector<std::int32_t> blocks_;
    std::int32_t currentShift_ = 0;
    std::int32_t rowNumber_ = 0;
    reference_ptr<CBallDropMinigame> minigame_;
    std::int32_t targetShift_ = 0;
    std::vector<std::shared_ptr<IGfxImage2D>> blockImages_;
    vec2 lastDrag_{};
    bool dragged_ = false;

    friend class CBallDropMinigame;
    // The minigame that lists the row, and whether its busy count holds the row's flight.
    CBallDropEntry<CBallDropMinigame> lister_;
    bool flightCounted_ = false;
};

class CBDBall : public CPanel {
public:
    CBDBall();
    ~CBDBall() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnFlightFinishedHook() override;

    void ShiftWithRow(bool left);
    bool IsInBottomRow(bool& proper) const;
    void TryFall();
    // Flies down to the cell given (its row's own index), as a fall the board worked out.
    void FallTo(std::int32_t row, std::int32_t cell);

    std::shared_ptr<CBallDropMinigame> GetMinigame() const { return minigame_.Lock(); }
    void SetMinigame(const std::shared_ptr<CBallDropMinigame>& minigame) { minigame_ = minigame; }
    bool IsProper() const { return proper_; }
    void SetProper(bool proper) { proper_ = proper; }
    std::int32_t GetPositionInRow() const { return positionInRow_; }
    std::int32_t GetCurrentRow() const { return currentRow_; }
    void SetCell(std::int32_t row, std::int32_t position) {
        currentRow_ = row;
        positionInRow_ = position;
    }
    // The cell and position a reset puts it back on.
    void SetStart(std::int32_t row, std::int32_t position, const vec2& at) {
        startRow_ = row;
        startPositionInRow_ = position;
        startPosition_ = at;
    }
    std::int32_t GetStartCurrentRow() const { return startRow_; }
    std::int32_t GetStartPositionInRow() const { return startPositionInRow_; }
    const vec2& GetStartPosition() const { return startPosition_; }

private:
    bool proper_ = true;
    std::int32_t positionInRow_ = 0;
    std::int32_t currentRow_ = 0;
    reference_ptr<CBallDropMinigame> minigame_;
    std::int32_t startPositionInRow_ = 0;
    std::int32_t startRow_ = 0;
    vec2 startPosition_{};
    std::int32_t pendingRow_ = 0;
    std::int32_t pendingCell_ = 0;
    // Every move of the ball flies with this one flight, started again for each move.
    std::shared_ptr<CObject2DFlight> moveFlight_;
    void Fly(const vec2& to);

    friend class CBallDropMinigame;
    // As the row's.
    CBallDropEntry<CBallDropMinigame> lister_;
    bool flightCounted_ = false;
};

class CBDControllButton : public CButton {
public:
    CBDControllButton();
    ~CBDControllButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Left button and touch only.
    void MouseClick(std::int32_t button, const vec2& position) override;

    void Init(const std::shared_ptr<CBDBlocksRow>& row, const std::shared_ptr<CBallDropMinigame>& minigame, bool left);
    // One name for the three state textures.
    void SetButtonTexture(const std::string& name);
    std::shared_ptr<CBDBlocksRow> GetRow() const { return row_.Lock(); }
    bool IsLeft() const { return left_; }

private:
    reference_ptr<CBDBlocksRow> row_;
    reference_ptr<CBallDropMinigame> minigame_;
    bool left_ = true;
};

class CBallDropMinigame : public CBaseMinigame {
public:
    CBallDropMinigame();
    ~CBallDropMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnEnter() override;
    // The start hook: the lists are filled from the objects below the minigame.
    void InitMinigame() override;
    void Solve() override;

    void GenerateBoard();
    void CollectBoard();
    std::shared_ptr<CBDBlocksRow> FindRow(std::int32_t number) const;
    bool IsCellFree(std::int32_t row, std::int32_t column, bool& ballThere) const;
    // A drag, or a listed piece in a flight the board started.
    bool IsBusy() const { return dragging_ || flying_ > 0; }
    void ShiftRow(const std::shared_ptr<CBDBlocksRow>& row, bool left);
    void MoveBallsOfRow(float dx, std::int32_t row);
    void DropBalls();
    void CheckResult();
    // The registered "Reset": rows home, balls on their start cells; no fall follows.
    void ResetBoard();

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool IsDragging() const { return dragging_; }
    void SetDragging(bool dragging) { dragging_ = dragging; }
    float GetBlockSize() const { return blockSize_; }
    std::int32_t GetMaxRowShift() const { return maxRowShift_; }
    bool AllowsDrag() const { return allowDrag_; }
    std::size_t GetRowCount() const { return rows_.size(); }
    std::vector<std::shared_ptr<CBDBlocksRow>> GetRows() const;
    std::vector<std::shared_ptr<CBDBall>> GetBalls() const;

private:
    float blockSize_ = 40.0f;
    std::string boardDescription_;
    std::string blockTexture_;
    std::string edgeBlockTexture_;
    std::string ballTexture_;
    std::string buttonTexture_;
    std::int32_t maxRowShift_ = 2;
    bool allowDrag_ = true;

    bool dragging_ = false;
    std::vector<CBallDropEntry<CBDBlocksRow>> rows_;
    std::vector<CBallDropEntry<CBDBall>> balls_;

    // The falls of one DropBalls, worked out over a grid of the cells (rows by their numbers,
    // cells by their index in the row): 0 free, 1 wall or off the row, 2 a ball. Kept between
    // calls so that a fall allocates nothing once the board's size was seen.
    bool BuildFallGrid();
    std::int32_t FallTarget(const CBDBall& ball) const;
    // By address: nothing between the grid's build and its reads can delete a row.
    std::vector<CBDBlocksRow*> fallRows_;
    std::vector<std::int64_t> fallShifts_;
    std::vector<std::uint8_t> fallGrid_;
    std::size_t fallWidth_ = 0;
    bool dropping_ = false;

    // The listed pieces flying: each piece's flight counts once, from the move the board
    // starts to its landing or the piece's end.
    std::int32_t flying_ = 0;
    friend class CBDBall;
    friend class CBDBlocksRow;
    void CountFlight(bool& counted, bool flying);
    // The pieces of the lists learn who lists them, and the count starts from their flights;
    // Unlist forgets both.
    void ListPieces();
    void UnlistPieces();
    // Out of the count that held the piece's flight, and of its lister.
    static void Unlist(CBallDropEntry<CBallDropMinigame>& lister, bool& counted);
    template <class Visit>
    void ForEachListedPiece(const Visit& visit) const;
};

} // namespace Velto
