#pragma once
// The bookcase: books (the minigame's pieces) stand on shelves; the shelves are the grid's
// rows, columns line up with the longest shelf and gaps are empty cells. A book slides one
// cell into an empty neighbour; the designer's layout is the solution. The first start
// scrambles the board; a key book slides into line on every activation. With a mouse the
// book under the pointer shows an arrow and moves on a press; with touch it moves by a drag.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CCustomAction;
class CMinigameObject;
class CPathWalker;
class CScenario;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;

class CBookBlock : public CBaseMinigameElement {
public:
    // restore: the home cell comes from the piece's saved grid index.
    CBookBlock(const std::shared_ptr<CMinigameObject>& piece, bool restore);
    ~CBookBlock() override;

    // An empty cell answers its stored position; a moving book where its slide ends; a book
    // at rest its position. Always in the book's parent frame.
    vec2 GetPosition() const override;
    void SetPosition(const vec2& position) override;
    // The cells first: the solved test asks every block every frame, and a book's own lifetime
    // is the dearer read.
    bool IsInPlace() const { return (row == homeRow && column == homeColumn && !IsMoving()) || IsEmpty(); }
    bool IsEmpty() const { return IsObjectGone(); }
    bool IsMoving() const { return !move_.expired(); }
    void SetMove(const std::weak_ptr<CPathWalker>& move) { move_ = move; }
    std::shared_ptr<CMinigameObject> GetPiece() const { return piece_.lock(); }

    std::int32_t homeRow = -1;
    std::int32_t homeColumn = -1;
    std::int32_t row = -1;
    std::int32_t column = -1;
    bool fixed = false;

private:
    friend class CBookCaseMinigame;

    std::weak_ptr<CMinigameObject> piece_;
    std::weak_ptr<CPathWalker> move_;
    vec2 storedPosition_{};
};

class CBookCaseMinigame : public CBaseMinigame {
public:
    using BlockRow = std::vector<std::shared_ptr<CBookBlock>>;
    using BlockGrid = std::vector<BlockRow>;

    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kKeySeconds = 2.0f;
    static constexpr float kSolveSeconds = 1.0f;
    static constexpr int kScrambleMoves = 100;
    static constexpr int kScrambleAttempts = 1000;
    static constexpr int kScrambleRounds = 10;

    CBookCaseMinigame();
    ~CBookCaseMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    // The grid from the pieces, padded, with current and home cells.
    void BuildGrid();
    void AssignCells();
    void FillShortRow(const BlockRow& longest, BlockRow& shortRow);
    std::shared_ptr<CBookBlock> GetBlock(std::size_t row, std::size_t column) const { return grid_[row][column]; }
    std::shared_ptr<CBookBlock> FindBlock(const std::shared_ptr<CHierarchyObject>& object, std::int32_t& outRow,
                                          std::int32_t& outColumn) const;
    bool SwapCells(std::int32_t row, std::int32_t column, std::int32_t targetRow, std::int32_t targetColumn);
    bool TryMoveRight(float dx, float dy);
    bool TryMoveLeft(float dx, float dy);
    bool TryMoveUp(float dx, float dy);
    bool TryMoveDown(float dx, float dy);
    bool TryMoveBlock(const std::shared_ptr<CBookBlock>& block, std::int32_t dx, std::int32_t dy);
    bool TryAnyDirection(const std::shared_ptr<CBookBlock>& block, std::int32_t& outDx, std::int32_t& outDy);
    bool CanMoveBlock(const std::shared_ptr<CBookBlock>& block, std::int32_t& dx, std::int32_t& dy, bool tryOthers);
    void Shuffle();
    void GetPointerDirection(const std::shared_ptr<CBookBlock>& block, std::int32_t& outDx, std::int32_t& outDy) const;
    static void GetPointerOffset(const CHierarchyObject2D& object, const vec2& point, std::int32_t& outX,
                                 std::int32_t& outY);
    std::shared_ptr<CWidget> GetArrowObject() const;
    void UpdateArrow(const std::shared_ptr<CBookBlock>& block);
    void HideArrow();
    bool AllBooksInPlace() const;
    bool CheckSolved();

    void CursorOverBlock(const SEventCallInfo& info);
    void CursorLeaveBlock();
    void BlockPressed(const SEventCallInfo& info);
    void BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* gesture);
    void BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* gesture);

    const BlockGrid& GetGrid() const { return grid_; }
    bool IsTouchMode() const { return touchMode_; }
    void SetAnimateMoves(bool on) { animateMoves_ = on; }
    std::shared_ptr<CBookBlock> GetHoveredBlock() const { return hovered_; }
    void SetProbe(bool on) { probe_ = on; }

private:
    bool TryMoveSelected(std::int32_t rowStep, std::int32_t columnStep);
    // The grid holds the block, with its book, at that cell.
    bool HoldsAt(const CBookBlock& block, std::int32_t row, std::int32_t column) const;
    static std::shared_ptr<CWidget> ArrowOf(const std::shared_ptr<CScenario>& scenario);
    void Slide(CBookBlock& block, const vec2& to, float seconds);
    std::shared_ptr<CBookBlock> PlayableBlock(const SEventCallInfo& info) const;
    void RunMoveAction();

    reference_ptr<CMinigameObject> keyObject_;
    reference_ptr<CScenario> arrowScenario_;
    reference_ptr<CCustomAction> moveAction_;

    std::shared_ptr<CBookBlock> selected_;
    bool animateMoves_ = true;
    std::shared_ptr<CBookBlock> hovered_;
    bool probe_ = false;
    std::shared_ptr<CMinigameObject> dragged_;
    vec2 dragStart_{};
    BlockGrid grid_;
    bool touchMode_ = false;
};

} // namespace Velto
