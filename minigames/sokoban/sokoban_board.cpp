/*
 * Builds a grid of cells from the layout text, sizes the squares to the board's rectangle, and
 * keeps track of which piece stands on which cell. A build runs in a fixed order, parse, geometry,
 * reset, and registering or unregistering a piece ends in the same reset to initial places. Cells
 * are held three ways that must agree: the owning list, a map from square to the cells on it, and
 * a flat grid with the first cell of each square for quick lookup. Occupants are stored in the
 * cells, so a move has to vacate the old squares before it changes a piece's coordinates. Events
 * can run actions that change the lists, hence the copies and the self references held during
 * loops.
 */
#include "minigames/sokoban/sokoban_board.h"

#include "core/log.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/debug_shapes.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_layouts.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/group.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSokobanBoard, CGameObject, "CSokobanBoard", 0);

namespace {

// The same constants register the events and fire them, so the two cannot drift apart.
constexpr const char* kReset = "OnReset";
constexpr const char* kSolved = "OnSolved";

// Compares raw pointers, so a list of blocks or traps can be searched with a pointer to their base
// class and no cast. Duplicates go as well.
template <class List, class T>
void RemoveAll(List& list, const std::shared_ptr<T>& piece) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& held) { return held.get() == piece.get(); }),
               list.end());
}

// A speed of 0 or below would leave a walk running for ever.
void KeepSpeedPositive(float& speed) {
    // Written as a negated test so that NaN, for which "greater than 0" is false, is caught too:
    // 0, -2 and NaN all become 1.
    if (!(speed > 0.0f))
        speed = 1.0f;
}

} // namespace

bool CSokobanBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSokobanBoard;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Board Layout", VELTO_FIELD_OFFSET(C, boardLayout_)), "Layout of the board.");
    add(CreateFloatField("", "Walk Speed", VELTO_FIELD_OFFSET(C, walkSpeed_)), "Speed of walking (blocks per second).");
    add(CreateFloatField("", "Rotation Speed", VELTO_FIELD_OFFSET(C, rotationSpeed_)),
        "Speed of rotating (full rotations per second).");
    // These calls stand to the left of "&& ok" so that they run even after an earlier failure; the
    // other way round, one refused field would leave the events and functions unregistered.
    ok = AddSokobanEvents(classInfo, {kReset, kSolved}) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Skip", &C::Skip)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Reset", &C::Reset)) != nullptr && ok;
    return ok;
}

CSokobanBoard::CSokobanBoard() : boardLayout_(kDefaultBoardLayout) {}
CSokobanBoard::~CSokobanBoard() = default;

// Fires the trigger first, then the event's actions. Either may drop the last outside reference to
// the board, so a local one holds it until both are done.
void CSokobanBoard::FireEvent(const char* name) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(name);
    RunEventActions(name);
}

void CSokobanBoard::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    debugShapes_ = make_debug_shapes(GetSelf());
    // While loading, the set-up waits for OnLoaded, where the speeds are corrected first.
    if (!createdWhileLoading)
        SetUpBoard();
}

void CSokobanBoard::OnLoaded() {
    CGameObject::OnLoaded();
    KeepSpeedPositive(walkSpeed_);
    KeepSpeedPositive(rotationSpeed_);
    SetUpBoard();
}

void CSokobanBoard::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // A new size keeps the cells and only moves and resizes them; a new layout text needs a full
    // build.
    if (name == "Width" || name == "Height")
        UpdateGeometry();
    else if (name == "Board Layout")
        RebuildBoard();
    else if (name == "Walk Speed")
        KeepSpeedPositive(walkSpeed_);
    else if (name == "Rotation Speed")
        KeepSpeedPositive(rotationSpeed_);
}

// The steps depend on each other: the geometry divides by the rows and columns the parse sets, and
// the reset places pieces with the resulting cell size. While parsing_ is set, ResetBoard returns
// at once, so cells that register during the parse do not each set off a reset of a half-built
// board.
void CSokobanBoard::BuildNow() {
    parsing_ = true;
    ParseBoardLayout(boardLayout_);
    parsing_ = false;
    UpdateGeometry();
    ResetBoard();
}

void CSokobanBoard::Update(float seconds) {
    if (buildPending_) {
        // Cleared before the build, because ResetBoard does nothing while it is set and the
        // build's last step would be lost. Building ahead of UpdateWalk lets the walk run on the
        // finished grid.
        buildPending_ = false;
        if (!parsing_)
            BuildNow();
    }
    CGameObject::Update(seconds);
    UpdateWalk(seconds);
}

// A request during a parse is dropped, and one before a pending build needs no work: that build
// reads boardLayout_ when it runs.
void CSokobanBoard::RebuildBoard() {
    if (parsing_ || buildPending_)
        return;
    BuildNow();
}

void CSokobanBoard::Destroy() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Each cell holds a shared reference to its occupant, so these are released before the lists
    // let go of the pieces.
    for (const std::shared_ptr<CSokobanCell>& cell : cells_)
        cell->SetOccupant(nullptr);
    cells_.clear();
    traps_.clear();
    blocks_.clear();
    player_.reset();
    pieces_.clear();
    listed_.clear();
    walkPath_.clear();
    pushedBlock_.reset();
    cellIndex_.clear();
    // The grid and the map hold raw pointers and must be emptied together with cells_. The grid
    // keeps its length, since rows_ and columns_ stay as they are and FindCellAt still indexes by
    // them; it then finds null.
    cellGrid_.assign(cellGrid_.size(), nullptr);
    CGameObject::Destroy();
}

// With squares of 40 by 30 and the origin at 0, column 2 and row 0 give (100, 15). Coordinates
// outside the grid are computed the same way.
vec2 CSokobanBoard::SquareCentre(std::int32_t column, std::int32_t row) const {
    return vec2{(static_cast<float>(column) + 0.5f) * cellSize_.x + gridOrigin_.x,
                (static_cast<float>(row) + 0.5f) * cellSize_.y + gridOrigin_.y};
}

// Sets the resting and the shown position together, takes the rotation from the piece's stored
// angle and returns the scale to 1. Coordinates and occupancy are not touched; callers see to
// those.
void CSokobanBoard::PlacePiece(CSokobanObject& piece, const vec2& position) {
    piece.SetRestingPosition(position);
    piece.SetPosition(position);
    piece.SetRotation(piece.GetRotationAngle());
    piece.SetScale(vec2{1.0f, 1.0f});
}

// Problems in the text are logged as warnings and do not stop the parse, which works with what
// ReadBoardText made of it. Existing cells on squares that still count are reused, missing ones
// are created under the "Cells" group, and leftovers are deleted at the end.
bool CSokobanBoard::ParseBoardLayout(const std::string& layout) {
    SLayoutReport report;
    const SBoardText text = ReadBoardText(layout, &report);
    for (const SLayoutIssue& issue : report)
        VELTO_LOG(LogWarning, "%s: \"Board Layout\" %s", GetFullPath().c_str(), issue.Text().c_str());
    if (!text.hasRows) {
        rows_ = 0;
        columns_ = 0;
        RebuildCellGrid();
        return true;
    }
    rows_ = text.rows;
    columns_ = text.columns;
    // Must follow directly on the new counts: FindCellAt checks against rows_ and columns_ and
    // then indexes the grid, which has to match them in size and row length.
    RebuildCellGrid();
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    std::shared_ptr<CHierarchyObject> group = FindChild("Cells");
    if (!group && hierarchy != nullptr && self)
        group = hierarchy->NewObjectOfClass("Cells", CGroup::StaticClassInfo(), self);
    // Taken before the loop, so it lists the old cells without those created below, and it stays
    // whole while the deletions at the end shorten cells_.
    const std::vector<std::shared_ptr<CSokobanCell>> stale = cells_;
    // Squares of the five board characters keep the cells found there.
    // One flag per square of the grid: a tree of squares allocated a node per cell per parse.
    std::vector<char> kept(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
    const auto keptAt = [&](std::int32_t column, std::int32_t row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    };
    for (std::int32_t row = 0; row < rows_; ++row) {
        for (std::int32_t column = 0; column < columns_; ++column) {
            const char square = text.At(column, row);
            std::shared_ptr<CSokobanCell> cell = GetCellAt(column, row);
            // A cell that no longer belongs to a hierarchy counts as missing and is replaced.
            if (cell && !cell->GetHierarchy())
                cell.reset();
            if (!cell && hierarchy != nullptr && group) {
                cell = DynamicCast<CSokobanCell>(
                    hierarchy->NewObjectOfClass("Cell", CSokobanCell::StaticClassInfo(), group));
                if (cell) {
                    cell->SetNoInput(true);
                    // ResetBoard returns each listed piece to its initial coordinates, cells
                    // included, so a new cell needs its square stored there as well as in its
                    // current ones.
                    cell->SetInitialCoordinates(column, row);
                }
            }
            if (!cell)
                continue;
            cell->SetCoordinates(column, row);
            PlacePiece(*cell, SquareCentre(column, row));
            switch (square) {
            case ' ': cell->SetWalkable(true); break;
            case '#': cell->SetWalkable(false); break;
            case '.':
                cell->SetWalkable(true);
                cell->SetBlockTarget(true);
                break;
            case '@':
                cell->SetWalkable(true);
                cell->SetPlayerTarget(true);
                break;
            case '$':
                cell->SetWalkable(true);
                cell->SetFinal(true);
                break;
            default: break;
            }
            // A square with any other character is not flagged, so an old cell standing there is
            // deleted below.
            if (IsBoardSquareCharacter(square))
                kept[keptAt(column, row)] = 1;
        }
    }
    if (hierarchy != nullptr)
        for (const std::shared_ptr<CSokobanCell>& cell : stale)
            if (cell->GetColumn() < 0 || cell->GetRow() < 0 || cell->GetColumn() >= columns_ ||
                cell->GetRow() >= rows_ || kept[keptAt(cell->GetColumn(), cell->GetRow())] == 0)
                hierarchy->DeleteObject(cell);
    return true;
}

// Squares fill the rectangle evenly: 500 by 300 with 5 columns and 3 rows gives 100 by 100.
// Without rows, columns or a positive size the squares become 0, which avoids a division by zero
// and makes PointToGrid find no square.
void CSokobanBoard::UpdateGeometry() {
    const float width = GetWidth();
    const float height = GetHeight();
    vec2 size{0.0f, 0.0f};
    if (rows_ > 0 && columns_ > 0 && width > 0.0f && height > 0.0f)
        size = vec2{width / static_cast<float>(columns_), height / static_cast<float>(rows_)};
    if (gridOrigin_.x != 0.0f || gridOrigin_.y != 0.0f || size.x != cellSize_.x || size.y != cellSize_.y) {
        gridOrigin_ = vec2{0.0f, 0.0f};
        // Stored before the loop, since SquareCentre and PointToGrid both read it. A cell's centre
        // then leads back to its own square: column 2 of width 100 has its centre at 250, and 250
        // / 100 rounds down to 2.
        cellSize_ = size;
        // A copy, because moving a cell can trigger traps, whose actions may change cells_.
        const std::vector<std::shared_ptr<CSokobanCell>> cells = cells_;
        for (const std::shared_ptr<CSokobanCell>& cell : cells)
            MoveObjectToPoint(cell, SquareCentre(cell->GetColumn(), cell->GetRow()));
    }
    PlaceObjects();
}

// Keeps the cells of one square sorted by their sequence and shows the first in the grid. With 3
// and 7 present, a cell numbered 5 goes between them and the grid still shows 3. The sequence has
// to be set before this call.
void CSokobanBoard::IndexCell(const CSokobanCell& cell) {
    std::vector<const CSokobanCell*>& here = cellIndex_[{cell.GetColumn(), cell.GetRow()}];
    // The list is in registration order, so the lower sequence is the one a scan meets first.
    const auto at = std::upper_bound(here.begin(), here.end(), cell.boardSequence,
                                     [](std::uint64_t sequence, const CSokobanCell* held) {
                                         return sequence < held->boardSequence;
                                     });
    here.insert(at, &cell);
    RefreshGridSquare(cell.GetColumn(), cell.GetRow());
}

// The square is passed in because, after a move, the cell already reports its new coordinates. If
// the grid showed this cell, the refresh puts the next one in line there, or null.
void CSokobanBoard::UnindexCell(const CSokobanCell& cell, std::int32_t column, std::int32_t row) {
    const auto found = cellIndex_.find({column, row});
    if (found == cellIndex_.end())
        return;
    std::vector<const CSokobanCell*>& here = found->second;
    here.erase(std::remove(here.begin(), here.end(), &cell), here.end());
    if (here.empty())
        cellIndex_.erase(found);
    RefreshGridSquare(column, row);
}

void CSokobanBoard::RefreshGridSquare(std::int32_t column, std::int32_t row) {
    // A cell off the grid stays in the map alone; RebuildCellGrid enters it once the grid grows to
    // reach it.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    const auto found = cellIndex_.find({column, row});
    cellGrid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] =
        found == cellIndex_.end() || found->second.empty() ? nullptr : found->second.front();
}

void CSokobanBoard::RebuildCellGrid() {
    const std::size_t squares = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
    // The same shape keeps the grid: every change of the index since has refreshed its square.
    if (cellGrid_.size() == squares && gridColumns_ == columns_)
        return;
    gridColumns_ = columns_;
    cellGrid_.assign(squares, nullptr);
    for (const auto& [square, here] : cellIndex_)
        if (square.first >= 0 && square.second >= 0 && square.first < columns_ && square.second < rows_ &&
            !here.empty())
            cellGrid_[static_cast<std::size_t>(square.second) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(square.first)] = here.front();
}

// Call it after the cell has taken its new coordinates, with the old ones as arguments. A sequence
// of 0 marks a cell the board does not list, and such a cell must not enter the map.
void CSokobanBoard::NoteCellMoved(const CSokobanObject& cell, std::int32_t oldColumn, std::int32_t oldRow) {
    const auto* listed = dynamic_cast<const CSokobanCell*>(&cell);
    if (listed == nullptr || listed->boardSequence == 0)
        return;
    UnindexCell(*listed, oldColumn, oldRow);
    IndexCell(*listed);
}

// Files the piece in the general list and in the one for its kind, then resets the board, so
// adding a piece also ends a walk and returns the others to their initial places.
void CSokobanBoard::RegisterObject(const std::shared_ptr<CSokobanObject>& piece) {
    if (!piece)
        return;
    // A piece listed twice would be placed, counted and attacked twice.
    if (!listed_.insert(piece.get()).second)
        return;
    pieces_.push_back(piece);
    switch (piece->GetKind()) {
    case CSokobanObject::kBlock:
        if (auto block = DynamicCast<CSokobanBlock>(piece))
            blocks_.push_back(block);
        break;
    case CSokobanObject::kTrap:
        if (auto trap = DynamicCast<CSokobanTrap>(piece)) {
            traps_.push_back(trap);
            // The walk's end visits a copy of the list: its room is made here, not in play.
            trapSnapshot_.reserve(traps_.capacity());
        }
        break;
    case CSokobanObject::kPlayer:
        // The first player piece stays the player; a later one is listed and placed like other
        // pieces without replacing it.
        if (!player_)
            player_ = DynamicCast<CSokobanPlayer>(piece);
        break;
    case CSokobanObject::kCell:
        if (auto cell = DynamicCast<CSokobanCell>(piece)) {
            // Numbers are handed out in the order of cells_, which is what lets the sorted lists
            // of the map agree with a scan. IndexCell sorts by this number, so it is set first.
            cell->boardSequence = nextCellSequence_++;
            cells_.push_back(cell);
            IndexCell(*cell);
        }
        break;
    default: break;
    }
    ResetBoard();
}

void CSokobanBoard::UnregisterObject(const std::shared_ptr<CSokobanObject>& piece) {
    if (!piece)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Comes first, while the piece's coordinates and the grid still lead to the squares it covers.
    VacateCells(piece);
    switch (piece->GetKind()) {
    case CSokobanObject::kBlock: RemoveAll(blocks_, piece); break;
    case CSokobanObject::kTrap: RemoveAll(traps_, piece); break;
    case CSokobanObject::kCell: {
        const auto before = cells_.size();
        RemoveAll(cells_, piece);
        // Only a cell that was really listed is taken out of the map. Its sequence returns to 0,
        // so that later moves of it are ignored by NoteCellMoved.
        if (cells_.size() != before) {
            piece->boardSequence = 0;
            if (const auto* cell = dynamic_cast<const CSokobanCell*>(piece.get()))
                UnindexCell(*cell, piece->GetColumn(), piece->GetRow());
        }
        break;
    }
    case CSokobanObject::kPlayer:
        if (player_.get() == piece.get()) {
            // The walk is ended while player_ is still set.
            FinishWalk();
            walking_ = false;
            player_.reset();
        }
        break;
    default: break;
    }
    if (listed_.erase(piece.get()) != 0)
        RemoveAll(pieces_, piece);
    ResetBoard();
}

// Searches the list from the front, so the cell registered first wins when two share a square.
// This is the answer the grid lookup has to match.
std::shared_ptr<CSokobanCell> CSokobanBoard::FindCellByScan(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return nullptr;
    for (const std::shared_ptr<CSokobanCell>& cell : cells_)
        if (cell->GetColumn() == column && cell->GetRow() == row)
            return cell;
    return nullptr;
}

// Reads the grid without a search or a shared reference. The bounds test keeps column -1 or one
// past the end from landing in a neighbouring row.
const CSokobanCell* CSokobanBoard::FindCellAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return nullptr;
    return cellGrid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
}

CSokobanCell* CSokobanBoard::ListedCellAt(std::int32_t column, std::int32_t row) {
    // Every cell of the grid is one of cells_, which the board holds as changeable.
    return const_cast<CSokobanCell*>(FindCellAt(column, row));
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetCellAt(std::int32_t column, std::int32_t row) const {
    const CSokobanCell* cell = FindCellAt(column, row);
    // The grid holds raw pointers to cells alone, so the shared reference from GetSelf can be cast
    // without a check.
    return cell != nullptr ? std::static_pointer_cast<CSokobanCell>(cell->GetSelf()) : nullptr;
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetCellNextTo(const CSokobanObject& piece, std::int32_t columnStep,
                                                           std::int32_t rowStep) const {
    return GetCellAt(piece.GetColumn() + columnStep, piece.GetRow() + rowStep);
}

// Rounds down rather than towards zero: a point 10 left of the board with squares of 40 gives
// -0.25 and so column -1, not column 0.
std::pair<std::int32_t, std::int32_t> CSokobanBoard::PointToGrid(const vec2& point) const {
    const auto toGrid = [](float offset, float size) {
        const float value = std::floor(offset / size);
        // An empty grid (size 0) or a point far away: no square.
        if (!(value >= -2147483648.0f && value < 2147483648.0f))
            return std::int32_t{-1};
        return static_cast<std::int32_t>(value);
    };
    return {toGrid(point.x - gridOrigin_.x, cellSize_.x), toGrid(point.y - gridOrigin_.y, cellSize_.y)};
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetCellAtPoint(const vec2& point) const {
    const auto [column, row] = PointToGrid(point);
    return GetCellAt(column, row);
}

// Returns the listed pieces to their initial coordinates, rebuilds the occupancy from nothing and
// closes a walk or push that was under way. It does nothing during a parse or before a pending
// build, as the build ends with a reset of its own.
void CSokobanBoard::ResetBoard() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // A hierarchy being cleared unlists every piece in turn; placing the rest each time is waste.
    if (parsing_ || buildPending_ || (hierarchy != nullptr && hierarchy->IsClearing()))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    playerAngle_ = 0.0f;
    facing_ = {0, -1};
    // All occupants go first; otherwise a square a piece has left would go on naming it.
    for (const std::shared_ptr<CSokobanCell>& cell : cells_)
        cell->SetOccupant(nullptr);
    const std::vector<std::shared_ptr<CSokobanObject>> pieces = pieces_;
    for (const std::shared_ptr<CSokobanObject>& piece : pieces) {
        piece->SetCoordinates(piece->GetInitialColumn(), piece->GetInitialRow());
        PlacePiece(*piece, SquareCentre(piece->GetColumn(), piece->GetRow()));
        const bool active = piece->IsInitiallyActive();
        piece->SetActiveFlag(active);
        // An active piece that shows while activating appears at once, and an inactive one that
        // does not disappears at once. In the other two combinations the fade is left as it is.
        if (active && piece->ShowsWhileActivating()) {
            piece->StopFade();
            piece->FadeIn(0.0f);
        } else if (!active && !piece->ShowsWhileActivating()) {
            piece->StopFade();
            piece->FadeOut(0.0f);
        }
        if (piece == player_) {
            piece->SetRotationAngle(playerAngle_);
            piece->SetRotation(playerAngle_);
        }
        piece->SetWidth(cellSize_.x);
        piece->SetHeight(cellSize_.y);
        // Entered whether active or not; PlaceObjects below takes the pieces that are not active
        // on the board off their squares again.
        OccupyCells(piece);
    }
    for (const std::shared_ptr<CSokobanTrap>& trap : std::vector<std::shared_ptr<CSokobanTrap>>(traps_))
        trap->SetActive(trap->IsInitiallyActive());
    PlaceObjects();
    walkPath_.clear();
    // The member is emptied before the events fire, so a reset started by their actions does not
    // report the end of the same push twice.
    if (const std::shared_ptr<CSokobanObject> pushed = std::move(pushedBlock_)) {
        pushed->FireEvent("OnPushEnd");
        if (player_)
            player_->FireEvent("OnPushEnd");
    }
    if (walking_) {
        if (player_)
            player_->FireEvent("OnMoveEnd");
        walking_ = false;
    }
    turning_ = false;
    escapePlanned_ = false;
    solved_ = false;
}

// Without a target cell nothing changes, so a move off the board leaves the piece where it was. A
// quiet move skips the traps.
void CSokobanBoard::MoveObjectToCell(const std::shared_ptr<CSokobanObject>& piece,
                                     const std::shared_ptr<CSokobanCell>& cell, bool quiet) {
    if (!piece || !cell)
        return;
    // Has to precede the new coordinates, from which the covered squares are worked out. A piece
    // covering (2,1) and (3,1) that moves one to the right would otherwise stay entered at (2,1).
    VacateCells(piece);
    piece->SetCoordinates(cell->GetColumn(), cell->GetRow());
    PlacePiece(*piece, cell->GetRestingPosition());
    // The player's angle is kept by the board, so it is applied after PlacePiece has used the
    // piece's own.
    if (piece == player_) {
        piece->SetRotationAngle(playerAngle_);
        piece->SetRotation(playerAngle_);
    }
    if (piece->IsActiveOnBoard())
        OccupyCells(piece);
    if (!quiet)
        TriggerTrapsAt(cell);
}

void CSokobanBoard::MoveObjectToCoords(const std::shared_ptr<CSokobanObject>& piece, std::int32_t column,
                                       std::int32_t row) {
    MoveObjectToCell(piece, GetCellAt(column, row), false);
}

// Enters the cell under the point, then puts the piece on the exact point instead of the cell's
// resting position. Where there is no cell, the coordinates and occupancy stay and only the
// position changes.
void CSokobanBoard::MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& piece, const vec2& point) {
    if (!piece)
        return;
    MoveObjectToCell(piece, GetCellAtPoint(point), false);
    PlacePiece(*piece, point);
}

// Moves the piece to the square it already has, which renews its occupancy and tests the traps
// there.
void CSokobanBoard::RefreshObjectCell(const std::shared_ptr<CSokobanObject>& piece) {
    if (piece)
        MoveObjectToCell(piece, GetCellAt(piece->GetColumn(), piece->GetRow()), false);
}

// Enters the piece at its own square plus each offset of its shape, replacing whoever was there;
// parts off the grid are skipped. Cells are the ground and do not occupy each other.
void CSokobanBoard::OccupyCells(const std::shared_ptr<CSokobanObject>& piece) {
    if (!piece || piece->GetKind() == CSokobanObject::kCell)
        return;
    for (const SokobanOffset& offset : piece->GetLayoutCells())
        if (CSokobanCell* cell = ListedCellAt(piece->GetColumn() + offset.first, piece->GetRow() + offset.second))
            cell->SetOccupant(piece);
}

void CSokobanBoard::VacateCells(const std::shared_ptr<CSokobanObject>& piece) {
    if (!piece)
        return;
    for (const SokobanOffset& offset : piece->GetLayoutCells())
        if (CSokobanCell* cell = ListedCellAt(piece->GetColumn() + offset.first, piece->GetRow() + offset.second))
            if (cell->GetOccupant() == piece)
                cell->SetOccupant(nullptr);
}

// Unlike ResetBoard this keeps the current coordinates: it fits size, pivot and position to the
// present cell size and renews the occupancy. The pivot in the middle makes pieces turn and scale
// about their centre.
void CSokobanBoard::PlaceObjects() {
    const std::vector<std::shared_ptr<CSokobanObject>> pieces = pieces_;
    for (const std::shared_ptr<CSokobanObject>& piece : pieces) {
        piece->SetWidth(cellSize_.x);
        piece->SetHeight(cellSize_.y);
        piece->SetPivot(vec2{cellSize_.x * 0.5f, cellSize_.y * 0.5f});
        const vec2 centre = SquareCentre(piece->GetColumn(), piece->GetRow());
        piece->SetRestingPosition(centre);
        piece->SetPosition(centre);
        piece->SetRotation(piece->GetRotationAngle());
        piece->SetScale(vec2{1.0f, 1.0f});
        if (piece->IsActiveOnBoard())
            OccupyCells(piece);
        else
            VacateCells(piece);
    }
}

bool CSokobanBoard::IsCellThreatened(const CSokobanObject& piece) const {
    // A trap counts when it is active and both its box and its exact cover include the square; one
    // such trap is enough.
    for (const std::shared_ptr<CSokobanTrap>& trap : traps_)
        if (trap->IsActiveOnBoard() && trap->FieldBoxHolds(piece.GetColumn(), piece.GetRow()) &&
            trap->CoversCell(piece.GetColumn(), piece.GetRow()))
            return true;
    return false;
}

bool CSokobanBoard::IsCellThreatened(const std::shared_ptr<CSokobanCell>& cell) const {
    return cell && IsCellThreatened(static_cast<const CSokobanObject&>(*cell));
}

void CSokobanBoard::TriggerTrapsAt(const std::shared_ptr<CSokobanCell>& cell) {
    if (!cell || traps_.empty())
        return;
    // By index, not over a copy: this runs in every walk frame, and a trigger's actions may
    // change the list.
    for (std::size_t k = 0; k < traps_.size(); ++k) {
        const CSokobanTrap& candidate = *traps_[k];
        // Read anew for each trap, since the actions of an earlier one may have moved or removed
        // the occupant. Only a movable piece or the player sets a trap off.
        const std::shared_ptr<CSokobanObject>& occupant = cell->GetOccupant();
        if (candidate.IsActiveOnBoard() && candidate.FieldBoxHolds(cell->GetColumn(), cell->GetRow()) &&
            candidate.CoversCell(cell->GetColumn(), cell->GetRow()) && occupant &&
            (occupant->IsMovable() || occupant->GetKind() == CSokobanObject::kPlayer)) {
            // Held while it triggers: its actions may take it off the list.
            const std::shared_ptr<CSokobanTrap> trap = traps_[k];
            trap->Trigger(cell);
        }
    }
}

bool CSokobanBoard::CanPush(const std::shared_ptr<CSokobanCell>& pusher, const std::shared_ptr<CSokobanCell>& block) {
    if (!pusher || !block)
        return false;
    // An empty square within reach of an active trap is refused outright.
    if (!block->GetOccupant() && IsCellThreatened(block))
        return false;
    // Widened to 64 bits so that the subtraction cannot overflow. A pusher at (2,3) and a block at
    // (2,2) give 0 and -1, one step, and (2,1) as the square beyond.
    const std::int64_t dc = static_cast<std::int64_t>(block->GetColumn()) - pusher->GetColumn();
    const std::int64_t dr = static_cast<std::int64_t>(block->GetRow()) - pusher->GetRow();
    const std::int64_t steps = std::llabs(dc) + std::llabs(dr);
    if (steps == 0)
        return true;
    const auto stepColumn = static_cast<std::int32_t>(dc / steps);
    const auto stepRow = static_cast<std::int32_t>(dr / steps);
    for (std::int64_t k = 0; k < steps; ++k) {
        const std::shared_ptr<CSokobanCell> beyond = GetCellNextTo(*block, stepColumn, stepRow);
        if (!beyond)
            return false;
        // A square holding the player counts as free.
        if (!beyond->IsFree() && !beyond->HoldsObjectOfKind(CSokobanObject::kPlayer))
            return false;
        if (block->GetOccupant() && block->IsMovable() && IsCellThreatened(block)) {
            const std::shared_ptr<CSokobanObject> blockHeld = block->GetOccupant();
            const std::shared_ptr<CSokobanObject> beyondHeld = beyond->GetOccupant();
            // The trap test reads the occupants from the cells, so they are changed for one
            // question and put back before the answer is used: the method must leave the board as
            // it found it.
            block->SetOccupant(nullptr);
            beyond->SetOccupant(blockHeld);
            const bool threatened = IsCellThreatened(block);
            block->SetOccupant(blockHeld);
            beyond->SetOccupant(beyondHeld);
            if (!threatened)
                return false;
        }
    }
    return true;
}

// Each block target needs a block. If there are player targets, the player on one of them is
// enough: with two, the second may stay empty. A board without targets counts as solved.
bool CSokobanBoard::IsBoardSolved() const {
    bool hasPlayerTarget = false;
    bool playerOnTarget = false;
    for (const std::shared_ptr<CSokobanCell>& cell : cells_) {
        if (cell->IsBlockTarget() && !cell->HoldsObjectOfKind(CSokobanObject::kBlock))
            return false;
        if (cell->IsPlayerTarget()) {
            hasPlayerTarget = true;
            playerOnTarget = playerOnTarget || cell->HoldsObjectOfKind(CSokobanObject::kPlayer);
        }
    }
    return !hasPlayerTarget || playerOnTarget;
}

void CSokobanBoard::Skip() {
    skipped_ = true;
    if (!solved_) {
        // An empty board is not tested, because IsBoardSolved would find nothing against it and
        // answer true.
        if (!pieces_.empty() && !cells_.empty())
            solved_ = IsBoardSolved();
        if (!solved_)
            return;
    }
    if (!solvedReported_) {
        // Set before the event fires, so that an action calling Skip again does not report the
        // solution twice.
        solvedReported_ = true;
        FireEvent(kSolved);
    }
}

void CSokobanBoard::Reset() {
    skipped_ = false;
    solved_ = false;
    ResetBoard();
    // Fired last, so the actions of "OnReset" find the pieces back in their places.
    FireEvent(kReset);
}

} // namespace Velto
