/*
 * Runs a sliding-block puzzle: it keeps a grid of cells, moves blocks by click or drag, and
 * decides when the puzzle is solved. A block's place is held three ways that must agree once a
 * move is over: its current column and row, its logical position in board units, and the block
 * pointer in the cells it covers. Input finds a block through the cells, asks ComputeSlideRange
 * how far it may go, then shifts the cover and the positions. The end of a slide leads to
 * CheckSolved, which fires the solved event and asks the minigame for the next board. Event
 * handlers can change the board, so state is read again after some calls.
 */
#include "minigames/slider/slider_board.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "hierarchy/object_2d_flight.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/debug_shapes.h"
#include "minigames/framework/minigames_objects_library.h"
#include "hierarchy/hierarchy.h"
#include "minigames/slider/slider_block.h"
#include "minigames/slider/slider_layouts.h"
#include "minigames/slider/slider_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSliderBoard, CGameObject, "CSliderBoard", 0);

namespace {

constexpr const char* kBoardSlideBegin = "OnSlideBegin";
constexpr const char* kBoardSlideEnd = "OnSlideEnd";
constexpr const char* kBoardReset = "OnReset";
constexpr const char* kBoardSolved = "OnSolved";
// Grid coordinates beyond this are no cell: the float is never converted out of range.
constexpr double kBoardFarthestIndex = 1 << 30;

// One step on the grid: the side bit and the column and row offset that go with it. Rows grow
// downwards, so up is -1.
struct SBoardDirection {
    std::int32_t bit;
    std::int32_t dx;
    std::int32_t dy;
};
// The order left, right, up, down is relied on: ComputeSlideRange stores its step counts under
// these indices and reads them back as reach[0] to reach[3].
constexpr SBoardDirection kBoardDirections[] = {{CSliderBoard::kLeft, -1, 0},
                                      {CSliderBoard::kRight, 1, 0},
                                      {CSliderBoard::kUp, 0, -1},
                                      {CSliderBoard::kDown, 0, 1}};

std::shared_ptr<ICursor> BoardCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// floor(coordinate / size), or false when that is no whole number in range.
bool GridIndex(float coordinate, float size, std::int32_t& out) {
    // A zero size means the grid has no geometry yet, so no point lies in a cell.
    if (size == 0.0f)
        return false;
    // Floor, not a cast: with cells 50 wide, -10 gives floor(-0.2) = -1, which is off the board,
    // while truncation would give column 0.
    const double index = std::floor(static_cast<double>(coordinate) / static_cast<double>(size));
    // Written as a negated range test so that NaN, for which both comparisons are false, is turned
    // away along with infinities.
    if (!(index > -kBoardFarthestIndex && index < kBoardFarthestIndex))
        return false;
    out = static_cast<std::int32_t>(index);
    return true;
}

} // namespace

bool CSliderBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSliderBoard;
    bool ok = true;
    // Remembers a refusal in ok and carries on, so one bad field does not keep the others from
    // being registered.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(add(CreateStringField("", "Board Layout", VELTO_FIELD_OFFSET(C, layout_))),
                        "Layout of the board.");
    add(CreateFloatField("", "Block speed", VELTO_FIELD_OFFSET(C, blockSpeed_)));
    add(CreateIntField("", "Block Use Cursor", VELTO_FIELD_OFFSET(C, blockUseCursor_)), kFieldFlag40);
    for (const char* event : {kBoardSlideBegin, kBoardSlideEnd, kBoardReset, kBoardSolved})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // FireEvent passes one name to both the trigger and the event actions, so each name in the
    // action group list above needs a trigger here.
    for (const char* event : {kBoardSlideBegin, kBoardSlideEnd, kBoardReset, kBoardSolved})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(event)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Skip", &C::Skip)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Reset", &C::Reset)) != nullptr && ok;
    return ok;
}

CSliderBoard::CSliderBoard() : layout_(kDefaultSliderBoardLayout) {}
CSliderBoard::~CSliderBoard() = default;

void CSliderBoard::FireEvent(const char* name) {
    // A trigger handler may release the board; the lock keeps it alive for the event actions that
    // follow.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(name);
    RunEventActions(name);
}

// Hands out strong references, so the caller's blocks stay alive even if the list changes
// meanwhile. Expired entries are skipped, and the result may be shorter than the list.
std::vector<std::shared_ptr<CSliderBlock>> CSliderBoard::GetBlocks() const {
    std::vector<std::shared_ptr<CSliderBlock>> alive;
    alive.reserve(blocks_.size());
    for (const std::weak_ptr<CSliderBlock>& entry : blocks_)
        if (std::shared_ptr<CSliderBlock> block = entry.lock())
            alive.push_back(std::move(block));
    return alive;
}

// Grid queries.

CSliderBoard::SGridPoint CSliderBoard::PointToGrid(const vec2& point) const {
    SGridPoint grid;
    // The second test does not run when the first fails, so x and y count only when valid is set.
    // Valid does not mean on the board: with cells 50 wide, x = 520 gives column 10 even on a
    // board of 8, and the cell lookup has to reject it.
    grid.valid = GridIndex(point.x - gridOrigin_.x, cellSize_.x, grid.x) &&
                 GridIndex(point.y - gridOrigin_.y, cellSize_.y, grid.y);
    return grid;
}

std::shared_ptr<CSliderBoard::Cell> CSliderBoard::GetCell(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return nullptr;
    // Cells lie row after row: with 4 columns, column 1 of row 2 is 1 + 2 * 4 = 9.
    const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) *
                                                                      static_cast<std::size_t>(columns_);
    return index < cells_.size() ? cells_[index] : nullptr;
}

// Past the edge of the board the answer is null, as from GetCell.
std::shared_ptr<CSliderBoard::Cell> CSliderBoard::GetNeighbourCell(const Cell& cell, std::int32_t dx,
                                                                   std::int32_t dy) const {
    return GetCell(cell.x + dx, cell.y + dy);
}

std::shared_ptr<CSliderBoard::Cell> CSliderBoard::GetCellAtPoint(const vec2& point) const {
    const SGridPoint grid = PointToGrid(point);
    return grid.valid ? GetCell(grid.x, grid.y) : nullptr;
}

// Goes by the covered cells, not by what is drawn: a block flying after a click is already found
// at its destination.
std::shared_ptr<CSliderBlock> CSliderBoard::GetBlockAtPoint(const vec2& point) const {
    const std::shared_ptr<Cell> cell = GetCellAtPoint(point);
    return cell ? cell->block : nullptr;
}

// Does no range check and so works for positions off the board too. With an origin of 0 and cells
// 50 wide, column 2 has its centre at (2 + 0.5) * 50 = 125.
vec2 CSliderBoard::CentreOf(std::int32_t column, std::int32_t row) const {
    return {(static_cast<float>(column) + 0.5f) * cellSize_.x + gridOrigin_.x,
            (static_cast<float>(row) + 0.5f) * cellSize_.y + gridOrigin_.y};
}

// Rules.

std::int32_t CSliderBoard::GetOpenDirections(std::int32_t column, std::int32_t row, const CSliderBlock& block) const {
    const Cell* cell = CellAt(column, row);
    if (cell == nullptr)
        return 0;
    // A step needs a neighbour that allows the same axis and is free. A cell covered by the block
    // itself counts as free, or a block of several pieces would stand in its own way.
    const auto passes = [&](std::int32_t dx, std::int32_t dy, std::int32_t moveBit) {
        const Cell* next = CellAt(column + dx, row + dy);
        return next != nullptr && (next->moves & moveBit) != 0 && (!next->block || next->block.get() == &block);
    };
    std::int32_t open = 0;
    if ((cell->moves & Cell::kHorizontal) != 0) {
        if (passes(-1, 0, Cell::kHorizontal))
            open |= kLeft;
        if (passes(1, 0, Cell::kHorizontal))
            open |= kRight;
    }
    if ((cell->moves & Cell::kVertical) != 0) {
        if (passes(0, -1, Cell::kVertical))
            open |= kUp;
        if (passes(0, 1, Cell::kVertical))
            open |= kDown;
    }
    // Bit 1 of the block type allows left and right, bit 2 allows up and down. Type 1 therefore
    // keeps only the horizontal sides, type 3 keeps both axes and type 0 keeps none.
    if ((block.GetBlockType() & 1) == 0)
        open &= ~kHorizontalBits;
    if ((block.GetBlockType() & 2) == 0)
        open &= ~kVerticalBits;
    return open;
}

bool CSliderBoard::CanLeaveCell(const Cell* cell, const CSliderBlock& block, std::int32_t directions) const {
    return cell != nullptr && (GetOpenDirections(cell->x, cell->y, block) & directions) != 0;
}

// Each piece walks on its own until it is stopped, and the shortest walk limits the whole block.
// Take a block on columns 0 and 1 with column 4 occupied: going right, the left piece makes 3
// steps and the right piece 2, so the pivot can reach column 2. The two axes are measured
// separately, so the result holds for a move along one axis, not for both at once.
CSliderBoard::SSlideRange CSliderBoard::ComputeSlideRange(const CSliderBlock& block, std::int32_t directions) const {
    SSlideRange range;
    const SGridPoint g = PointToGrid(block.GetLogicalPosition());
    // Without a grid position the range shrinks to the point where the block is, which leaves it
    // no room to move.
    if (!g.valid) {
        range.minimum = block.GetLogicalPosition();
        range.maximum = range.minimum;
        return range;
    }
    // Directions that are not asked for keep 0 steps, so on that side the range ends at the centre
    // of the pivot's own cell.
    std::int32_t reach[4] = {0, 0, 0, 0};
    const SliderPieces& pieces = block.GetPieces();
    for (std::size_t d = 0; d < 4; ++d) {
        const SBoardDirection& direction = kBoardDirections[d];
        if ((direction.bit & directions) == 0)
            continue;
        // What CanLeaveCell answers for this one direction, without the other three.
        const std::int32_t axis = direction.dx != 0 ? Cell::kHorizontal : Cell::kVertical;
        const bool blockMoves = (block.GetBlockType() & (direction.dx != 0 ? 1 : 2)) != 0;
        const auto leaves = [&](const Cell* cell) {
            if (cell == nullptr || !blockMoves || (cell->moves & axis) == 0)
                return false;
            const Cell* next = CellAt(cell->x + direction.dx, cell->y + direction.dy);
            return next != nullptr && (next->moves & axis) != 0 && (!next->block || next->block.get() == &block);
        };
        bool anyMoves = false;
        std::int32_t smallest = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            std::int32_t steps = 0;
            // A piece that stands off the board has no cell and makes 0 steps, which holds the
            // whole block in place.
            const Cell* cell = CellAt(g.x + pieces[p].first, g.y + pieces[p].second);
            // Each pass goes one cell further in a fixed direction and the lookup gives null past
            // the edge, so the walk ends.
            while (leaves(cell)) {
                cell = CellAt(cell->x + direction.dx, cell->y + direction.dy);
                ++steps;
            }
            smallest = p == 0 ? steps : std::min(smallest, steps);
            anyMoves = anyMoves || steps > 0;
        }
        reach[d] = smallest;
        // The bit is set as soon as one piece can move, even if another holds the block at 0
        // steps. The range then ends at the block's own cell, and a click on that side leads
        // nowhere.
        if (anyMoves)
            range.open |= direction.bit;
    }
    range.minimum = CentreOf(g.x - reach[0], g.y - reach[2]);
    range.maximum = CentreOf(g.x + reach[1], g.y + reach[3]);
    return range;
}

std::int32_t CSliderBoard::GetSideAtPoint(const CSliderBlock& block, const vec2& worldPoint) const {
    return block.SideAt(worldPoint);
}

void CSliderBoard::CheckSolved() {
    // A board without blocks or without cells is not tested, so it cannot become solved by having
    // nothing to check.
    if (blocks_.empty() || cells_.empty())
        return;
    bool ok = true;
    // The cells' own demands come first: some must be covered, some must be empty, and it does not
    // matter by which block.
    for (const std::shared_ptr<Cell>& cell : cells_) {
        if ((cell->target == Cell::kMustBeCovered && !cell->block) ||
            (cell->target == Cell::kMustBeEmpty && cell->block)) {
            ok = false;
            break;
        }
    }
    for (std::size_t k = 0; ok && k < blocks_.size(); ++k) {
        const std::shared_ptr<CSliderBlock> block = blocks_[k].lock();
        if (!block)
            continue;
        const SGridPoint at = PointToGrid(block->GetLogicalPosition());
        const bool onTarget = at.valid && at.x == block->GetTargetX() && at.y == block->GetTargetY();
        // A target that is no cell, such as -1:-1, asks nothing of its block. Otherwise the pivot
        // must stand exactly in the target cell.
        if (!onTarget && GetCell(block->GetTargetX(), block->GetTargetY())) {
            ok = false;
            break;
        }
    }
    // The event belongs to the change from unsolved to solved. A second test of a solved board
    // stops here, and a failed test opens the board again.
    if (solved_ || !ok) {
        solved_ = ok;
        return;
    }
    // Set before any handler runs, so a CheckSolved called from within the event returns early
    // instead of firing again.
    solved_ = true;
    // A solved board takes no more moves, so no arrow offers one.
    HideAllArrows();
    // The event or the switch to the next board may release this one while the method is still
    // running.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireEvent(kBoardSolved);
    if (const std::shared_ptr<CSliderMinigame> minigame = FindMinigame())
        minigame->NextBoard();
}

void CSliderBoard::Skip() {
    // Shuts out clicks and new drags until Reset clears the lock. The blocks stay where they are.
    inputLock_ = true;
    CheckSolved();
}

// Does nothing while a block is in flight, since the flight would go on carrying the block away
// from the place it was reset to.
void CSliderBoard::Reset() {
    for (const std::weak_ptr<CSliderBlock>& entry : blocks_)
        if (const std::shared_ptr<CSliderBlock> block = entry.lock(); block && block->IsFlightActive())
            return;
    inputLock_ = false;
    solved_ = false;
    PlaceBlocks(true);
    FireEvent(kBoardReset);
}

// Placement and upkeep.

void CSliderBoard::UpdateGeometry() {
    const float width = GetWidth();
    const float height = GetHeight();
    // Stays zero without rows, columns or a positive size; GridIndex then rejects every point, so
    // no block can be picked. A board of 400 x 300 with 8 columns and 6 rows gets cells of 50 x
    // 50.
    vec2 size{};
    if (rows_ > 0 && columns_ > 0 && width > 0.0f && height > 0.0f)
        size = {width / static_cast<float>(columns_), height / static_cast<float>(rows_)};
    // The stored cell centres are computed again only when the origin or cell size differs, but
    // the blocks are laid out either way.
    if (gridOrigin_.x != 0.0f || gridOrigin_.y != 0.0f || size.x != cellSize_.x || size.y != cellSize_.y) {
        gridOrigin_ = {};
        cellSize_ = size;
        for (const std::shared_ptr<Cell>& cell : cells_)
            cell->centre = CentreOf(cell->x, cell->y);
    }
    LayoutBlocks();
}

// Sets the logical and the visible position together. Whoever wants a flight must start it before
// this call, because the flight begins at the visible position.
void CSliderBoard::PutBlock(CSliderBlock& block, const vec2& position) {
    block.SetLogicalPosition(position);
    block.SetPosition(position);
    block.SetRotation(0.0f);
    block.SetScale({1.0f, 1.0f});
}

void CSliderBoard::LayoutBlocks() {
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        const std::shared_ptr<CSliderBlock> block = blocks_[k].lock();
        if (!block)
            continue;
        // Starting from 0 keeps the pivot cell inside the bounds, and a block without pieces still
        // gets the size of one cell.
        std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const auto& [dx, dy] : block->GetPieces()) {
            minX = std::min(minX, dx);
            minY = std::min(minY, dy);
            maxX = std::max(maxX, dx);
            maxY = std::max(maxY, dy);
        }
        block->SetWidth(static_cast<float>(maxX - minX + 1) * cellSize_.x);
        block->SetHeight(static_cast<float>(maxY - minY + 1) * cellSize_.y);
        // Puts the pivot at the centre of piece 0:0, so that setting the position to a cell centre
        // lines the block up with the grid. For pieces at -1, 0 and 1 in a row of cells 50 wide,
        // the width is 150 and the pivot x is (0.5 + 1) * 50 = 75.
        block->SetPivot({(0.5f - static_cast<float>(minX)) * cellSize_.x, (0.5f - static_cast<float>(minY)) * cellSize_.y});
        PutBlock(*block, CentreOf(block->GetCurrentX(), block->GetCurrentY()));
    }
}

// Tests the current grid position, piece by piece; a block without pieces passes wherever it is.
bool CSliderBoard::FitsBoard(const CSliderBlock& block) const {
    // Wide sums: a stored position near the int range must not overflow with the piece's offset.
    for (const auto& [dx, dy] : block.GetPieces()) {
        const std::int64_t x = std::int64_t{block.GetCurrentX()} + dx;
        const std::int64_t y = std::int64_t{block.GetCurrentY()} + dy;
        if (x < 0 || y < 0 || x >= columns_ || y >= rows_)
            return false;
    }
    return true;
}

void CSliderBoard::WarnOfDataMistakes() const {
    CGameObject::WarnOfDataMistakes();
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    // Parses into locals, so the check leaves the live cells and the blocks on them alone.
    std::vector<std::shared_ptr<Cell>> cells;
    if (!ParseSliderBoard(layout_, rows, columns, cells))
        return;
    const auto onBoard = [&](std::int64_t x, std::int64_t y) { return x >= 0 && y >= 0 && x < columns && y < rows; };
    for (CHierarchyTreeWalk walk(GetSelf()); const std::shared_ptr<CHierarchyObject> object = walk.Current();
         walk.Next()) {
        const auto block = DynamicCast<CSliderBlock>(object);
        // -1:-1 is a block without a target.
        if (!block || block->GetDataLine() == 0 || (block->GetTargetX() == -1 && block->GetTargetY() == -1))
            continue;
        SliderPieces pieces;
        if (!ParseSliderBlock(block->GetLayout(), pieces))
            continue;
        const std::int32_t x = block->GetTargetX();
        const std::int32_t y = block->GetTargetY();
        // The pivot is tested first, then the pieces. On a board 8 columns wide, target 7:0 is a
        // cell, but a piece at offset 1:0 would need column 8, which brings the second warning.
        if (!onBoard(x, y))
            VELTO_LOG(LogWarning,
                      "%s: the target grid position %d:%d lies off its board of %d x %d cells: the board never asks "
                      "for it, and the block counts as placed wherever it stands; -1:-1 is no target",
                      DataPlaceOf(*block).c_str(), x, y, columns, rows);
        else if (std::any_of(pieces.begin(), pieces.end(), [&](const auto& piece) {
                     return !onBoard(std::int64_t{x} + piece.first, std::int64_t{y} + piece.second);
                 }))
            VELTO_LOG(LogWarning,
                      "%s: at its target grid position %d:%d the block reaches off its board of %d x %d cells: it "
                      "never stands there, and the board is never solved",
                      DataPlaceOf(*block).c_str(), x, y, columns, rows);
    }
}

void CSliderBoard::PlaceBlocks(bool resetToInitial) {
    // All cover is wiped before any block is placed; otherwise a removed or moved block would
    // still occupy its old cells.
    for (const std::shared_ptr<Cell>& cell : cells_)
        cell->block.reset();
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        const std::shared_ptr<CSliderBlock> block = blocks_[k].lock();
        if (!block)
            continue;
        // Without the reset, blocks keep the column and row they last had.
        if (resetToInitial)
            block->SetCurrent(block->GetInitialX(), block->GetInitialY());
        PutBlock(*block, CentreOf(block->GetCurrentX(), block->GetCurrentY()));
        if (cells_.empty())
            continue;
        // A block that does not fit still has its position set but gets no cells, so it cannot be
        // picked and does not block others.
        if (!FitsBoard(*block)) {
            VELTO_LOG(LogWarning, "%s: grid position %d:%d puts the block off the board of %d x %d cells; it is left off",
                      block->GetFullPath().c_str(), block->GetCurrentX(), block->GetCurrentY(), columns_, rows_);
            continue;
        }
        // If two blocks claim the same cell, the one later in the list gets it.
        for (const auto& [dx, dy] : block->GetPieces())
            if (const std::shared_ptr<Cell> cell = GetCell(block->GetCurrentX() + dx, block->GetCurrentY() + dy))
                cell->block = block;
    }
    LayoutBlocks();
    // Any new placement reopens the board, and the next successful test fires the solved event
    // again.
    solved_ = false;
}

void CSliderBoard::RebuildBoard() {
    if (ParseSliderBoard(layout_, rows_, columns_, cells_, cellSize_)) {
        // Cover is filled from whole columns and rows, so it does not depend on the cell size.
        // UpdateGeometry follows because it derives that size from the new row and column counts
        // and then moves the blocks to the new centres.
        PlaceBlocks(PlacementFlag());
        UpdateGeometry();
        return;
    }
    // A layout that cannot be parsed leaves an empty board. The blocks stay registered and are
    // placed again once a valid layout arrives.
    rows_ = 0;
    columns_ = 0;
    cells_.clear();
    slideBegan_ = false;
}

// Does not look for a duplicate: a block must be removed before it is added again. Adding one
// block places all of them anew.
void CSliderBoard::AddBlock(const std::shared_ptr<CSliderBlock>& block) {
    blocks_.push_back(block);
    PlaceBlocks(PlacementFlag());
}

void CSliderBoard::RemoveBlock(const CSliderBlock* block) {
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                 [block](const std::weak_ptr<CSliderBlock>& entry) {
                                     // Expired entries go out together with the block that was
                                     // asked for.
                                     const std::shared_ptr<CSliderBlock> held = entry.lock();
                                     return !held || held.get() == block;
                                 }),
                  blocks_.end());
    // Ends a drag of this block, since a later drag update would write it back into the cells.
    if (dragged_.get() == block)
        dragged_.reset();
    PlaceBlocks(PlacementFlag());
}

void CSliderBoard::ReplaceBlocks() { PlaceBlocks(PlacementFlag()); }

// Decides whether a new placement starts from the initial positions (true) or keeps the current
// ones (false). A board with no minigame above it starts from the initial ones each time.
bool CSliderBoard::PlacementFlag() const {
    const std::shared_ptr<CSliderMinigame> minigame = FindMinigame();
    return minigame ? minigame->IsFirstTimeInitialized() : true;
}

std::shared_ptr<CSliderMinigame> CSliderBoard::FindMinigame() const {
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
        if (std::shared_ptr<CSliderMinigame> minigame = DynamicCast<CSliderMinigame>(up))
            return minigame;
    return nullptr;
}

// Life cycle.

void CSliderBoard::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    debugOutline_ = make_debug_shapes(GetSelf());
    // While loading, the build is left to OnLoaded.
    if (!createdWhileLoading)
        RebuildBoard();
}

void CSliderBoard::OnLoaded() {
    CGameObject::OnLoaded();
    RebuildBoard();
    // The arrows follow the pointer; none is shown before it moves over a block.
    HideAllArrows();
}

void CSliderBoard::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // A new size changes only the geometry, while a new layout replaces the cells and needs the
    // full rebuild.
    if (name == "Width" || name == "Height")
        UpdateGeometry();
    else if (name == "Board Layout")
        RebuildBoard();
}

void CSliderBoard::Destroy() {
    // The cells and the drag hold shared pointers that would keep blocks alive past the board's
    // end. With the list emptied first, a block that detaches later finds nothing left to place.
    blocks_.clear();
    dragged_.reset();
    for (const std::shared_ptr<Cell>& cell : cells_)
        cell->block.reset();
    CGameObject::Destroy();
}

// Input.

void CSliderBoard::SettleFlight(CSliderBlock& block) {
    if (block.IsFlightActive())
        block.CancelFlight();
}

// Starts from the visible position and touches neither the logical position nor the cells; the
// caller updates both.
void CSliderBoard::FlyBlock(CSliderBlock& block, const vec2& target) {
    block.FlyTo(block.GetPosition(), target, blockSpeed_, false, CObject2DFlight::kFixedSpeed);
}

// Clears the whole old cover before writing the new one because the two may overlap. When a block
// on columns 0 and 1 moves one step right, clearing afterwards would empty column 1, which it
// still covers. A null end skips its half.
void CSliderBoard::MoveCover(CSliderBlock& block, const Cell* from, const Cell* to) {
    // Holds the block while its cells let go of it.
    const std::shared_ptr<CSliderBlock> self = std::static_pointer_cast<CSliderBlock>(block.GetSelf());
    if (from != nullptr)
        for (const auto& [dx, dy] : block.GetPieces())
            if (Cell* cell = CellAt(from->x + dx, from->y + dy))
                cell->block.reset();
    if (to != nullptr)
        for (const auto& [dx, dy] : block.GetPieces())
            if (Cell* cell = CellAt(to->x + dx, to->y + dy))
                cell->block = self;
}

void CSliderBoard::MouseClick(std::int32_t button, const vec2& position) {
    CGameObject::MouseClick(button, position);
    if (inputLock_ || solved_)
        return;
    const std::shared_ptr<CSliderBlock> block = GetBlockAtPoint(ToBoard(position));
    if (!block)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A block still flying lands first, with its end events and the solved test.
    SettleFlight(*block);
    // The handlers run by the landing may have solved the board or taken the block away from under
    // the pointer.
    if (inputLock_ || solved_ || GetBlockAtPoint(ToBoard(position)) != block)
        return;
    const std::int32_t side = GetSideAtPoint(*block, position);
    const SSlideRange range = ComputeSlideRange(*block);
    vec2 target = block->GetPosition();
    // The side is a single bit, so the masked value is that side or 0. With 0, the target stays at
    // the block's own position and the click moves nothing.
    switch (side & range.open) {
    case kLeft: target.x = range.minimum.x; break;
    case kRight: target.x = range.maximum.x; break;
    case kUp: target.y = range.minimum.y; break;
    case kDown: target.y = range.maximum.y; break;
    default: break;
    }
    // Must come before the position is set below, because the flight takes its start from the
    // visible position.
    FlyBlock(*block, target);
    // Read before the logical position changes, so this is still the cell the block is leaving.
    const std::shared_ptr<Cell> from = GetCellAtPoint(block->GetLogicalPosition());
    const std::shared_ptr<Cell> to = GetCellAtPoint(target);
    if (to == from)
        return;
    block->FireEvent(kBoardSlideBegin);
    FireEvent(kBoardSlideBegin);
    // The cells change hands at the start of the flight, so other blocks can neither enter the
    // destination nor be held up by the old place.
    MoveCover(*block, from.get(), to.get());
    if (to)
        block->SetCurrent(to->x, to->y);
    block->SetLogicalPosition(target);
    // The flight carries the visible block from where it stood on every update until it ends.
    block->SetPosition(target);
    block->SetRotation(0.0f);
    block->SetScale({1.0f, 1.0f});
}

void CSliderBoard::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = -1;
    if (inputLock_ || solved_)
        return;
    const vec2 p = ToBoard(info.position);
    dragged_ = GetBlockAtPoint(p);
    axisLock_ = 0;
    grabOffset_ = {};
    slideBegan_ = false;
    if (!dragged_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSliderBlock> block = dragged_;
    SettleFlight(*block);
    // Settling the flight may have removed the block, in which case RemoveBlock has already
    // dropped the drag.
    if (inputLock_ || solved_ || dragged_ != block) {
        dragged_.reset();
        return;
    }
    // Remembers where the block was gripped so that it does not jump to the pointer. Gripped at x
    // 130 with its centre at 125, the offset is 5, and a pointer at 150 later asks for 145.
    grabOffset_ = {p.x - block->GetLogicalPosition().x, p.y - block->GetLogicalPosition().y};
    block->SetHighlight(true);
    block->HideArrows();
    // Steps the block forward until it can go no further, so that it is drawn over its siblings
    // while dragged.
    while (block->MoveForward()) {
    }
}

void CSliderBoard::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragged_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSliderBlock> block = dragged_;
    const vec2 p = ToBoard(info.position);
    const vec2 t = WorldVectorToLocal(info.translation);
    // Once the drag keeps to an axis, the other axis's reach is overwritten below: not walked.
    const std::int32_t walked = (axisLock_ & kHorizontalBits) != 0 ? kHorizontalBits
                                : (axisLock_ & kVerticalBits) != 0 ? kVerticalBits
                                                                   : kAllDirections;
    const SSlideRange range = ComputeSlideRange(*block, walked);
    const vec2 logical = block->GetLogicalPosition();
    // The cells are read only before the block is put down: no share of them is needed.
    const SGridPoint at = PointToGrid(logical);
    const Cell* c = at.valid ? CellAt(at.x, at.y) : nullptr;
    if (c == nullptr)
        return;
    // The shift that would bring the gripped spot back under the pointer, before the axis and
    // range limits.
    vec2 d{p.x - logical.x - grabOffset_.x, p.y - logical.y - grabOffset_.y};
    std::int32_t axis = axisLock_;
    // No axis is chosen yet. That happens only near a cell centre, once the pointer has moved and
    // one direction clearly outweighs the other; until then the block stays put. The chosen axis
    // holds for the rest of the drag.
    if (axis == 0) {
        // Distance from the centre as a share of the cell: 130 against a centre of 125 with cells
        // 50 wide is 0.1.
        const float ex = (logical.x - c->centre.x) / cellSize_.x;
        const float ey = (logical.y - c->centre.y) / cellSize_.y;
        if (std::sqrt(ex * ex + ey * ey) < kAxisRadius && t.Length() > 0.0f) {
            const double ax = std::fabs(static_cast<double>(d.x));
            const double ay = std::fabs(static_cast<double>(d.y));
            if (ax > kAxisDominance * ay)
                axis = range.open & kHorizontalBits;
            else if (ay > kAxisDominance * ax)
                axis = range.open & kVerticalBits;
        }
    }
    if ((axis & kHorizontalBits) != 0)
        d.y = 0.0f;
    else if ((axis & kVerticalBits) != 0)
        d.x = 0.0f;
    else
        d = {};
    vec2 target{logical.x + d.x, logical.y + d.y};
    // The range ends at cell centres, so the block stops squarely in the last free cell however
    // far the pointer runs.
    target.x = std::max(std::min(target.x, range.maximum.x), range.minimum.x);
    target.y = std::max(std::min(target.y, range.maximum.y), range.minimum.y);
    // Pins the other coordinate to the cell centre, which removes the small offset allowed when
    // the axis was chosen.
    if ((axis & kHorizontalBits) != 0)
        target.y = c->centre.y;
    if ((axis & kVerticalBits) != 0)
        target.x = c->centre.x;
    const SGridPoint to = PointToGrid(target);
    const Cell* n = to.valid ? CellAt(to.x, to.y) : nullptr;
    // The cover moves when the pivot crosses a cell edge: with cells 50 wide, going from x 95 to
    // 105 leaves column 1 for column 2. The current column and row are not written until the drag
    // ends.
    if (n != c)
        MoveCover(*block, c, n);
    PutBlock(*block, target);
    axisLock_ = axis;
    // Fires once per drag; the flag also keeps arrows hidden while the block is being moved.
    if (!slideBegan_) {
        slideBegan_ = true;
        FireEvent(kBoardSlideBegin);
        block->FireEvent(kBoardSlideBegin);
    }
}

void CSliderBoard::DragEnd(SDragGestureEventInfo&) {
    if (!dragged_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Takes the block out of the drag before any handler runs, so the board no longer counts it as
    // held.
    const std::shared_ptr<CSliderBlock> block = std::move(dragged_);
    dragged_.reset();
    block->StopHighlighter(false);
    if (const std::shared_ptr<Cell> c = GetCellAtPoint(block->GetLogicalPosition())) {
        // Flies from the place of release, then sets the final position; in the other order the
        // flight would have no distance to cover. The cells need no change, as DragUpdate has kept
        // them in step with the pivot.
        FlyBlock(*block, c->centre);
        PutBlock(*block, c->centre);
        block->SetCurrent(c->x, c->y);
    }
    slideBegan_ = false;
    // A running flight sends the end events and the solved test through the block's OnFlightEnded.
    // Only when there is none are they sent from here, which keeps them from going out twice.
    if (block->IsFlightActive())
        return;
    block->FireEvent(kBoardSlideEnd);
    FireEvent(kBoardSlideEnd);
    CheckSolved();
}

void CSliderBoard::DragCancel(SDragGestureEventInfo&) {
    if (!dragged_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSliderBlock> block = std::move(dragged_);
    dragged_.reset();
    block->StopHighlighter(false);
    // No flight follows a cancelled drag, so what OnFlightEnded would do is done here: the rest
    // layer, the end events and the solved test.
    block->SetGfxParam(CSliderBlock::kRestLayer);
    if (const std::shared_ptr<Cell> c = GetCellAtPoint(block->GetLogicalPosition())) {
        PutBlock(*block, c->centre);
        block->SetCurrent(c->x, c->y);
    }
    slideBegan_ = false;
    block->FireEvent(kBoardSlideEnd);
    FireEvent(kBoardSlideEnd);
    CheckSolved();
}

void CSliderBoard::SetBoardCursor(bool over) {
    // 0 turns the cursor change off; any other value is passed on as the cursor type.
    if (blockUseCursor_ == 0)
        return;
    const std::shared_ptr<ICursor> cursor = BoardCursor();
    if (!cursor)
        return;
    if (over)
        cursor->SetCursorType(kCursorLayer, blockUseCursor_);
    else
        cursor->SetCursor(kCursorLayer, "");
}

void CSliderBoard::HideAllArrows() {
    for (const std::weak_ptr<CSliderBlock>& entry : blocks_)
        if (const std::shared_ptr<CSliderBlock> listed = entry.lock())
            listed->HideArrows();
}

void CSliderBoard::MouseMoveOver(const vec2& position) {
    CGameObject::MouseMoveOver(position);
    // Hidden first because the pointer may have crossed to another side or block since the last
    // move, and ShowArrowAt hides nothing.
    HideAllArrows();
    const std::shared_ptr<CSliderBlock> block = GetBlockAtPoint(ToBoard(position));
    const bool live = block && IsActive() && !inputLock_ && !solved_;
    if (live && !slideBegan_)
        block->ShowArrowAt(position);
    // A block of type 0 cannot slide, so it does not get the special cursor.
    SetBoardCursor(live && block->GetBlockType() != 0);
}

void CSliderBoard::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    // An arrow points at the side under the pointer; with the pointer gone it would stay
    // shown, and be saved so.
    HideAllArrows();
    SetBoardCursor(false);
}

void CSliderBoard::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
}

// The drag, and the tap through which the input path delivers a click to a widget that drags.
void CSliderBoard::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

} // namespace Velto
