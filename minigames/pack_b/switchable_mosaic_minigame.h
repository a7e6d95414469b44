#pragma once
// The switchable mosaic: a cross of picture pieces, a main part of big pieces with four arms
// of small ones. Every row and column crossing the main part is a ring; sliding it one cell
// (by a drag on the board or by a scripted value) moves each piece along, the last wrapping
// to the first, so pieces change between the arms and the main part. Solved when every
// required cell holds its picture, or with "One Type" when the main part shows one picture.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

// Final: the board's per-frame placement reads its pieces without virtual calls.
class CMosaicMGPiece final : public CPanel {
public:
    static constexpr float kBaseSpeed = 200.0f;

    CMosaicMGPiece();
    ~CMosaicMGPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoaded() override;
    // An unchanged name is only compared: the per-frame placement rebuilds nothing.
    void SetTexture(const std::string& name) override;
    // Side 0 the left half of a two-sided texture, side 1 the right; the whole texture
    // without "Gfx Changes".
    virtual void SetSide(std::uint8_t side);
    // Toward the target at the move speed.
    void StepMove(float seconds);

    bool IsFake() const { return fake_; }
    void SetFake(bool on) { fake_ = on; }
    std::int32_t GetGridX() const { return gridX_; }
    std::int32_t GetGridY() const { return gridY_; }
    void SetGridX(std::int32_t x) { gridX_ = x; }
    void SetGridY(std::int32_t y) { gridY_ = y; }
    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    void SetGridSize(float w, float h) {
        gridW_ = w;
        gridH_ = h;
    }
    bool GetGfxChanges() const { return gfxChanges_; }
    void SetGfxChanges(bool on) { gfxChanges_ = on; }
    std::uint8_t GetSide() const { return side_; }
    bool IsSettled() const { return settled_; }
    bool IsMoving() const { return moving_; }
    void SetSettled(bool on) { settled_ = on; }
    void SetMoving(bool on) {
        moving_ = on;
        if (on)
            WakeUpdate();
    }
    const vec2& GetTarget() const { return target_; }
    void SetTarget(const vec2& target) { target_ = target; }
    float GetMoveSpeed() const { return moveSpeed_; }
    void SetMoveSpeed(float speed) { moveSpeed_ = speed; }
    // Target and position on the point, at rest.
    void PlaceAt(const vec2& point);

private:
    bool fake_ = false;
    std::int32_t gridX_ = 0;
    std::int32_t gridY_ = 0;
    std::int32_t type_ = 0;
    float gridW_ = 0.0f;
    float gridH_ = 0.0f;
    bool gfxChanges_ = true;

    bool settled_ = true;
    bool moving_ = false;
    std::uint8_t side_ = 0;
    vec2 target_{};
    float moveSpeed_ = kBaseSpeed;
};

// One "Required Positions" entry.
struct SMosaicRequired {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t type = 0;
};

// One scripted line move.
struct SMosaicMove {
    std::int32_t index = 0;
    float amount = 0.0f;
    bool vertical = false;
};

// Entries of exactly three ':' fields, each an integer ("0x" hexadecimal, no number and
// overflow read 0); other entries are skipped.
std::vector<SMosaicRequired> ParseMosaicRequiredPositions(const std::vector<std::string>& entries);
// "v:i:a" or "h:i:a" (more fields ignored) gives the move and the same move on the other
// axis; any other text gives none. False when nothing is to be queued.
bool ParseMosaicCustomValue(std::string_view text, SMosaicMove& first, SMosaicMove& second);

class CSwitchableMosaicMinigame : public CBaseMinigame {
public:
    using Piece = std::shared_ptr<CMosaicMGPiece>;
    static constexpr std::size_t kGhostCount = 6;
    // Pieces in a row or a column of the grid, at most.
    static constexpr std::int32_t kMaxPiecesInLine = 32;
    static constexpr float kRotateThreshold = 0.6f;
    static constexpr float kDirectionDistance = 5.0f;
    static constexpr float kInstantSpeed = 1.0e7f;

    CSwitchableMosaicMinigame();
    ~CSwitchableMosaicMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    // Line moves.
    void MoveRow(float amount);
    void MoveColumn(float amount);
    static void RotateLine(std::vector<Piece>& line, std::int32_t step);
    void ReceiveCustomValue(const std::string& text);
    // False when the line is refused: no pieces, or fewer than its cells (off the main part).
    bool BeginLineMove(std::int32_t index, bool vertical);
    void PlaceLinePieces();
    void PrepareGhostPieces(const std::vector<Piece>& sources, bool vertical);
    void ShowGhostPieces(float direction);
    void RunQueuedMove();
    bool HasPendingMoves() const;

    // The board.
    void LayoutPieces();
    void MarkFinishedAndFinish();
    void FinishUnlessMarked();
    void ParseRequiredPositions();
    bool CheckRequiredPositions();
    bool CheckOneType() const;
    void GenerateBoard();
    void CollectBoardPieces();
    std::int32_t RandomPieceType() const;
    std::int32_t PieceTypeOfTexture(const std::string& name) const;
    const std::string& GetPieceTexture(std::int32_t type, bool big) const;
    void ClearBoard();
    bool IsBoardCell(std::int32_t x, std::int32_t y) const;
    bool IsMainCell(std::int32_t x, std::int32_t y) const;
    Piece FindPieceAtCell(std::int32_t x, std::int32_t y) const;
    Piece FindPieceAtPoint(float px, float py) const;
    bool GatherPieces(std::int32_t x, std::int32_t y, std::vector<Piece>& list) const;
    Piece FindPieceByGrid(std::int32_t x, std::int32_t y) const;
    vec2 GetCellPosition(std::int32_t x, std::int32_t y) const;
    Piece CreatePiece(std::int32_t x, std::int32_t y, bool big, std::int32_t type);
    // R·PR + (PC − R)·C: the cells of the cross.
    std::size_t GetBoardCellCount() const;

    const std::vector<Piece>& GetBoardPieces() const { return board_; }
    const std::vector<Piece>& GetGhostPieces() const { return ghosts_; }
    const std::vector<Piece>& GetLineList() const { return line_; }
    const std::vector<SMosaicRequired>& GetRequiredPositions() const { return required_; }
    const std::deque<SMosaicMove>& GetMoveQueue() const { return queue_; }
    const std::vector<std::int32_t>& GetInitialTypes() const { return initialTypes_; }
    float GetLineOffset() const { return lineOffset_; }
    bool IsDragging() const { return dragging_; }
    bool IsAnyPieceMoving() const { return anyPieceMoving_; }
    bool IsMarkedFinished() const { return markedFinished_; }
    bool IsInteractive() const { return CanInteract(); }
    std::int32_t GetPiecesInRow() const { return piecesInRow_; }
    std::int32_t GetPiecesInColumn() const { return piecesInColumn_; }
    const vec2& GetBigSize() const { return bigSize_; }
    const vec2& GetSmallSize() const { return smallSize_; }

private:
    void MoveLine(float amount, bool vertical);
    void PlaceSettled(CMosaicMGPiece& piece) const;
    void ApplySize();
    // With "One Type" the main part must be fillable by one picture: lines only move pieces.
    void EnsureOnePictureFillsMainPart(std::vector<std::int32_t>& types) const;
    // The required cells hold their pictures, or "One Type" sees one picture in the main part.
    bool IsSolved();
    // A fresh deal that is already solved has two of its pieces trade pictures.
    void AvoidSolvedDeal();
    // Reset of a cross: a new board, the drag and the queue dropped.
    void DealNewBoard();
    // GetCellPosition and IsMainCell of a cell within the rows and columns, from a table made
    // again whenever the layout's fields differ from those it was made with.
    struct SCellPlace {
        vec2 at{};
        bool main = false;
    };
    struct SCellLayout {
        // The big and small sizes and the first active cell.
        float sizes[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        // Rows, columns, pieces in a row and in a column, the space and the four margins.
        std::int32_t counts[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        bool operator==(const SCellLayout&) const = default;
    };
    void RefreshCellPlaces() const;
    // None outside the rows and columns, or before the table is made.
    const SCellPlace* FindCellPlace(std::int32_t x, std::int32_t y) const;
    // The first active cell, within the grid.
    std::int32_t FirstX() const;
    std::int32_t FirstY() const;
    void BoundLayout();

    vec2 bigSize_{60.0f, 60.0f};
    vec2 smallSize_{40.0f, 40.0f};
    std::vector<std::string> pieceTextures_;
    std::vector<std::string> smallPieceTextures_;
    std::vector<std::string> requiredText_;
    bool oneType_ = true;
    std::int32_t rows_ = 3;
    std::int32_t columns_ = 3;
    std::int32_t piecesInRow_ = 9;
    std::int32_t piecesInColumn_ = 9;
    vec2 firstActive_{3.0f, 3.0f};
    std::int32_t space_ = 0;
    std::int32_t marginTop_ = 60;
    std::int32_t marginLeft_ = 60;
    std::int32_t marginBottom_ = 60;
    std::int32_t marginRight_ = 60;
    std::string saveString_;

    // Its own finished mark: not stored (the framework's "Finished" is), cleared on load.
    bool markedFinished_ = false;
    std::vector<Piece> board_;
    // The first board piece on each cell, by index into board_ (-1 for none), made afresh by
    // each required test; empty when the cells spread too far for a table.
    std::vector<std::int32_t> cellPieces_;
    std::int32_t cellColumns_ = 0;
    bool IndexBoardCells();
    mutable SCellLayout cellLayout_;
    mutable std::vector<SCellPlace> cellPlaces_;
    std::vector<Piece> ghosts_;
    std::vector<SMosaicRequired> required_;
    std::vector<std::int32_t> initialTypes_;
    bool anyPieceMoving_ = false;

    bool dragging_ = false;
    bool directionChosen_ = false;
    bool vertical_ = false;
    vec2 lastPoint_{};
    float lineOffset_ = 0.0f;
    std::vector<Piece> line_;
    // Scratch of the line moves, kept for its room.
    std::vector<Piece> gathered_;
    std::deque<SMosaicMove> queue_;
};

} // namespace Velto
