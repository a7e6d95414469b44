/*
 * Lays the pipe pieces out in a grid, floods them from the origin and finishes the minigame when
 * water reaches the outflow without a leak. RebuildGrid sorts the pieces into rows and columns,
 * copies the grid into flat arrays of cell indices and finds the endpoints; it must run before a
 * flood, which reads those arrays. CheckFlow floods, writes the marks to the pieces, tints them
 * and, when solved, starts the delay that Update or StopAnimations ends with Finish. The recursive
 * FloodPipes works on a grid alone and marks the pieces directly.
 */
#include "minigames/flow/pipes_minigame.h"

#include "minigames/flow/flow_turn.h"
#include "minigames/flow/pipes_element.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CPipesMinigame, CBaseMinigame, "CPipesMinigame", 0);

namespace {

constexpr const char* kSolvedEvent = "OnSolved";
constexpr const char* kChangedEvent = "OnPipeChanged";

// Appends the value unless the list holds one within the tolerance.
void AddLine(std::vector<float>& lines, float value, float tolerance) {
    // The first value seen stands for its whole line, with no averaging: at a tolerance of 5, 100
    // then 103 leaves only 100.
    for (const float line : lines)
        if (std::fabs(line - value) < tolerance)
            return;
    lines.push_back(value);
}

float SmallestSpacing(const std::vector<float>& lines) {
    // With fewer than two lines the result stays at the largest float, and FillGaps then has no
    // gap to test it on.
    float smallest = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < lines.size(); ++i)
        smallest = std::min(smallest, lines[i] - lines[i - 1]);
    return smallest;
}

// One line into each gap wider than the bound, at the left line plus the spacing.
void FillGaps(std::vector<float>& lines, float spacing, float bound) {
    const std::size_t count = lines.size();
    for (std::size_t i = 1; i < count; ++i)
        if (lines[i] - lines[i - 1] > bound)
            lines.push_back(lines[i - 1] + spacing);
    std::sort(lines.begin(), lines.end());
}

int FirstLineNear(const std::vector<float>& lines, float value, float tolerance) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::fabs(lines[i] - value) < tolerance)
            return static_cast<int>(i);
    return -1;
}

// Past the edges and in an empty cell the answer is null alike. The cast is unchecked, so the grid
// must hold pipe pieces and nothing else.
std::shared_ptr<CPipesElement> PieceAt(const ObjectGrid& grid, int column, int row) {
    if (row < 0 || row >= static_cast<int>(grid.size()))
        return nullptr;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return nullptr;
    return std::static_pointer_cast<CPipesElement>(cells[static_cast<std::size_t>(column)]);
}

// Whether a piece of these open sides, its neighbours' cells by FlowSide beside it (-1 past
// the edges), opens onto a side that meets no opening back.
[[gnu::always_inline]] inline bool OpensOntoNothing(unsigned open, const std::array<std::int32_t, 4>& beside,
                                                    const std::uint8_t* opens) {
    for (std::size_t side = 0; side < 4; ++side) {
        if ((open & (1u << side)) == 0)
            continue;
        const std::int32_t next = beside[side];
        // The facing side is two steps on: right (1) meets left (3). An empty cell has no open
        // bits and so counts as no opening.
        if (next < 0 || (opens[next] & (1u << ((side + 2) % 4))) == 0)
            return true;
    }
    return false;
}

} // namespace

void BuildElementGrid(ObjectGrid& grid, CHierarchyObject2D& root, const std::shared_ptr<CClassTypeInfo>& classInfo,
                      float tolerance) {
    grid.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> collected;
    CollectChildrenOfType(root.GetSelf(), classInfo, collected);
    std::vector<std::pair<std::shared_ptr<CHierarchyObject>, vec2>> pieces;
    // WorldToLocal brings the positions into the root's space, where rows and columns are
    // compared.
    for (const std::shared_ptr<CHierarchyObject>& object : collected)
        if (const std::shared_ptr<CHierarchyObject2D> piece = DynamicCast<CHierarchyObject2D>(object))
            pieces.emplace_back(object, root.WorldToLocal(piece->GetPositionAbsolute(), true));
    std::vector<float> columns;
    std::vector<float> rows;
    for (const auto& [piece, at] : pieces) {
        AddLine(columns, at.x, tolerance);
        AddLine(rows, at.y, tolerance);
    }
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    const float columnSpacing = SmallestSpacing(columns);
    const float rowSpacing = SmallestSpacing(rows);
    // The two bounds differ in the sign of the tolerance; boards are laid out to this.
    FillGaps(columns, columnSpacing, 2.0f * columnSpacing - 2.0f * tolerance);
    // With a spacing of 100 and a tolerance of 10 the bounds are 180 for columns and 220 for rows,
    // so a gap of 200 gains a column but no row.
    FillGaps(rows, rowSpacing, 2.0f * rowSpacing + 2.0f * tolerance);
    grid.assign(rows.size(), std::vector<std::shared_ptr<CHierarchyObject>>(columns.size()));
    // When two pieces fall in one cell, the later one in collection order takes it.
    for (const auto& [piece, at] : pieces) {
        const int row = FirstLineNear(rows, at.y, tolerance);
        const int column = FirstLineNear(columns, at.x, tolerance);
        if (row >= 0 && column >= 0)
            grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = piece;
    }
}

void FloodPipesFrom(const ObjectGrid& grid, const std::shared_ptr<CPipesElement>& piece) {
    // Pipes can form a loop, and without the visited test the recursion would go round it without
    // end.
    if (!piece || piece->visited)
        return;
    piece->filled = true;
    piece->visited = true;
    const vec2 cell = FindObjectCellInGrid(piece, grid);
    // A piece with no cell stays marked as filled but leads the water nowhere.
    if (cell.x < 0.0f)
        return;
    const int column = static_cast<int>(cell.x);
    const int row = static_cast<int>(cell.y);
    const std::shared_ptr<CPipesElement> left = PieceAt(grid, column - 1, row);
    const std::shared_ptr<CPipesElement> right = PieceAt(grid, column + 1, row);
    const std::shared_ptr<CPipesElement> up = PieceAt(grid, column, row - 1);
    const std::shared_ptr<CPipesElement> down = PieceAt(grid, column, row + 1);
    // An open side leaks unless the neighbour there is open back towards this piece.
    const bool leaks = (piece->IsOpenLeft() && !(left && left->IsOpenRight())) ||
                       (piece->IsOpenRight() && !(right && right->IsOpenLeft())) ||
                       (piece->IsOpenUp() && !(up && up->IsOpenDown())) ||
                       (piece->IsOpenDown() && !(down && down->IsOpenUp()));
    // One leaking side stops the spread through the piece's other sides as well. Past this test
    // each open side has a neighbour, so the calls below get no null.
    if (leaks) {
        piece->leaking = true;
        return;
    }
    if (piece->IsOpenLeft())
        FloodPipesFrom(grid, left);
    if (piece->IsOpenRight())
        FloodPipesFrom(grid, right);
    if (piece->IsOpenUp())
        FloodPipesFrom(grid, up);
    if (piece->IsOpenDown())
        FloodPipesFrom(grid, down);
}

bool FloodPipes(const ObjectGrid& grid, const std::shared_ptr<CPipesElement>& origin,
                const std::shared_ptr<CPipesElement>& outflow) {
    // Marks from the last flood would stop this one at once, so they are cleared before it starts.
    for (const auto& cells : grid)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (cell) {
                auto& piece = static_cast<CPipesElement&>(*cell);
                piece.filled = piece.leaking = piece.visited = false;
            }
    FloodPipesFrom(grid, origin);
    bool clean = true;
    for (const auto& cells : grid)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (cell && static_cast<const CPipesElement&>(*cell).filled && static_cast<const CPipesElement&>(*cell).leaking)
                clean = false;
    // One leak anywhere in the reached network spoils the result, even when the outflow got water.
    return outflow && outflow->visited && clean;
}

bool CPipesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPipesMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateColorField("", "Bad pipe color", VELTO_FIELD_OFFSET(C, badColor_)));
    add(CreateColorField("", "Good pipes color", VELTO_FIELD_OFFSET(C, goodColor_)));
    add(SetFieldDescription(CreateFloatField("", "Rotation time", VELTO_FIELD_OFFSET(C, rotationTime_)),
                            "Time of pipe rotation animation"));
    add(CreateBoolField("", "Keep colors on finish", VELTO_FIELD_OFFSET(C, keepColors_)));
    for (const char* event : {kSolvedEvent, kChangedEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CPipesMinigame::CPipesMinigame() = default;
CPipesMinigame::~CPipesMinigame() = default;

// Visits row by row and skips empty cells; the visitor gets a counted pointer that holds the piece
// during its call.
template <class Visit>
void CPipesMinigame::ForEachPiece(Visit visit) const {
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (cell)
                visit(std::static_pointer_cast<CPipesElement>(cell));
}

void CPipesMinigame::RebuildGrid() {
    BuildElementGrid(grid_, *this, CPipesElement::StaticClassInfo(), kGridTolerance);
    FlattenGrid();
    FindEndpoints();
}

void CPipesMinigame::FlattenGrid() {
    floodCells_.clear();
    // Cell indices are about to change, so the cached origin is dropped to make FindOriginCells
    // search again.
    floodOrigin_ = nullptr;
    std::vector<std::int32_t> rowStarts;
    for (const auto& cells : grid_) {
        // Holds the index of each row's first cell: with rows of 4, column 2 of row 1 is 4 + 2 =
        // 6.
        rowStarts.push_back(static_cast<std::int32_t>(floodCells_.size()));
        for (const std::shared_ptr<CHierarchyObject>& cell : cells) {
            SFloodCell flat;
            // A plain pointer that stays good because grid_ holds the counted one, so both must be
            // rebuilt together.
            flat.piece = static_cast<CPipesElement*>(cell.get());
            floodCells_.push_back(flat);
        }
    }
    const auto indexAt = [this, &rowStarts](int column, int row) -> std::int32_t {
        if (row < 0 || row >= static_cast<int>(grid_.size()) || column < 0 ||
            column >= static_cast<int>(grid_[static_cast<std::size_t>(row)].size()))
            return -1;
        return rowStarts[static_cast<std::size_t>(row)] + column;
    };
    for (std::size_t row = 0; row < grid_.size(); ++row)
        for (std::size_t column = 0; column < grid_[row].size(); ++column) {
            const int c = static_cast<int>(column);
            const int r = static_cast<int>(row);
            SFloodCell& flat = floodCells_[static_cast<std::size_t>(indexAt(c, r))];
            if (flat.piece == nullptr)
                continue;
            // The home is the cell the grid search gives for the piece, and the flood spreads from
            // there; a failed search becomes -1.
            const vec2 home = FindObjectCellInGrid(grid_[row][column], grid_);
            flat.home = indexAt(static_cast<int>(home.x), static_cast<int>(home.y));
            flat.beside[kFlowUp] = indexAt(c, r - 1);
            flat.beside[kFlowRight] = indexAt(c + 1, r);
            flat.beside[kFlowDown] = indexAt(c, r + 1);
            flat.beside[kFlowLeft] = indexAt(c - 1, r);
        }
    floodOpen_.assign(floodCells_.size(), 0);
    floodMarks_.assign(floodCells_.size(), 0);
    // Sized for one entry per cell, which lets FloodOnFrom push without a bounds check.
    floodStack_.assign(floodCells_.size(), -1);
}

void CPipesMinigame::FindOriginCells(const CPipesElement& origin) {
    // An address can be reused by a new object, so the guid is compared too before the cached
    // cells are kept.
    if (floodOrigin_ == &origin && GuidEquals(floodOriginGuid_, origin.GetGuid()))
        return;
    floodOrigin_ = &origin;
    floodOriginGuid_ = origin.GetGuid();
    floodOriginHome_ = floodOriginCell_ = -1;
    for (std::size_t i = 0; i < floodCells_.size(); ++i) {
        const CPipesElement* piece = floodCells_[i].piece;
        if (piece == nullptr)
            continue;
        // The home is the first cell whose piece carries the guid, while the cell below is where
        // this very object sits.
        if (floodOriginHome_ < 0 && GuidEquals(piece->GetGuid(), floodOriginGuid_))
            floodOriginHome_ = static_cast<std::int32_t>(i);
        if (piece == &origin)
            floodOriginCell_ = static_cast<std::int32_t>(i);
    }
}

// The caller must have marked the starting piece and found it free of leaks, because the
// neighbours' facing openings are not tested here.
void CPipesMinigame::FloodOnFrom(unsigned open, std::int32_t home) {
    // A piece is stacked once, when it is reached, so the stack never holds more than the
    // cells; which order the reached pieces are taken in leaves the same marks.
    std::int32_t* const stack = floodStack_.data();
    std::size_t top = 0;
    for (;;) {
        const std::array<std::int32_t, 4>& beside = floodCells_[static_cast<std::size_t>(home)].beside;
        for (std::size_t side = 0; side < 4; ++side) {
            const std::int32_t at = beside[side];
            if ((open & (1u << side)) == 0 || at < 0 || floodCells_[static_cast<std::size_t>(at)].piece == nullptr ||
                (floodMarks_[static_cast<std::size_t>(at)] & kMarkVisited) != 0)
                continue;
            // Marked before it is stacked, so a second neighbour that reaches it does not stack it
            // again.
            floodMarks_[static_cast<std::size_t>(at)] = kMarkFilled | kMarkVisited;
            stack[top++] = at;
        }
        // The next reached piece that leads on: one with a home and no leak.
        for (;;) {
            if (top == 0)
                return;
            const auto at = static_cast<std::size_t>(stack[--top]);
            home = floodCells_[at].home;
            if (home < 0)
                continue;
            open = floodOpen_[at];
            if (!OpensOntoNothing(open, floodCells_[static_cast<std::size_t>(home)].beside, floodOpen_.data()))
                break;
            // A leaking piece is filled, yet nothing flows on through it.
            floodMarks_[at] |= kMarkLeaking;
        }
    }
}

void CPipesMinigame::Flood() {
    // Open sides are read for the whole grid before the flood, since the leak test also looks at
    // pieces not yet reached.
    for (std::size_t i = 0; i < floodCells_.size(); ++i) {
        const CPipesElement* piece = floodCells_[i].piece;
        floodOpen_[i] = piece != nullptr ? static_cast<std::uint8_t>(piece->OpenSides()) : 0;
        floodMarks_[i] = 0;
    }
    const std::shared_ptr<CPipesElement> origin = origin_.lock();
    if (!origin)
        return;
    FindOriginCells(*origin);
    const unsigned open = origin->OpenSides();
    if (floodOriginCell_ < 0) {
        // Not in the grid: its marks are its own, never cleared by a check.
        if (origin->visited)
            return;
        origin->filled = origin->visited = true;
        if (floodOriginHome_ < 0)
            return;
        if (OpensOntoNothing(open, floodCells_[static_cast<std::size_t>(floodOriginHome_)].beside, floodOpen_.data())) {
            origin->leaking = true;
            return;
        }
        FloodOnFrom(open, floodOriginHome_);
        return;
    }
    // For an origin in the grid the marks go to the array; CheckFlow copies them to the piece
    // afterwards.
    floodMarks_[static_cast<std::size_t>(floodOriginCell_)] = kMarkFilled | kMarkVisited;
    if (floodOriginHome_ < 0)
        return;
    if (OpensOntoNothing(open, floodCells_[static_cast<std::size_t>(floodOriginHome_)].beside, floodOpen_.data())) {
        floodMarks_[static_cast<std::size_t>(floodOriginCell_)] |= kMarkLeaking;
        return;
    }
    FloodOnFrom(open, floodOriginHome_);
}

void CPipesMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    RebuildGrid();
    if (!IsFirstTimeStarted())
        CheckFlow();
}

void CPipesMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    RebuildGrid();
    CheckFlow();
}

void CPipesMinigame::FindEndpoints() {
    // The last piece with each flag in grid order is kept, and a piece flagged as both counts as
    // the origin only.
    ForEachPiece([this](const std::shared_ptr<CPipesElement>& piece) {
        if (piece->IsOrigin())
            origin_ = piece;
        else if (piece->IsOutflow())
            outflow_ = piece;
    });
}

void CPipesMinigame::CheckFlow() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Flood();
    // The marks go to the pieces as each is tinted, and FloodPipes' clean test rides along.
    bool clean = true;
    for (std::size_t i = 0; i < floodCells_.size(); ++i)
        if (CPipesElement* piece = floodCells_[i].piece) {
            const std::uint8_t marks = floodMarks_[i];
            // UpdateColor reads filled and leaking, so the marks must be written before the tint.
            piece->filled = (marks & kMarkFilled) != 0;
            piece->leaking = (marks & kMarkLeaking) != 0;
            piece->visited = (marks & kMarkVisited) != 0;
            clean = clean && (marks & (kMarkFilled | kMarkLeaking)) != (kMarkFilled | kMarkLeaking);
            piece->UpdateColor();
        }
    const std::shared_ptr<CPipesElement> outflow = outflow_.lock();
    // The outflow's own visited mark is read, so this must follow the copying loop above.
    const bool solved = outflow && outflow->visited && clean;
    if (!solved)
        return;
    // The grid holds every piece, so no counted hold of each is needed (ForEachPiece's order).
    for (const SFloodCell& cell : floodCells_) {
        CPipesElement* piece = cell.piece;
        if (piece == nullptr)
            continue;
        // The animation test needs the filled mark, which the next step may clear.
        if (piece->filled && !piece->GetFloodAnimation().empty()) {
            piece->SetTexture(piece->GetFloodAnimation());
            piece->Play();
        }
        if (!keepColors_) {
            piece->filled = piece->leaking = piece->visited = false;
            piece->UpdateColor();
        }
    }
    RunEventActions(kSolvedEvent);
    solvedPending_ = true;
    finishTimer_ = 0.0f;
}

void CPipesMinigame::NotifyPipeChanged() {
    if (!IsInteractive())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The check comes first, so the actions of the change event run on the new flow, and on a
    // solving turn OnSolved runs before OnPipeChanged.
    CheckFlow();
    RunEventActions(kChangedEvent);
}

void CPipesMinigame::Solve() {
    // Nothing is checked here: each piece reports through NotifyPipeChanged when its turn ends,
    // and the flow is checked then.
    ForEachPiece([](const std::shared_ptr<CPipesElement>& piece) { piece->ApplySolution(); });
}

void CPipesMinigame::Reset() {
    ForEachPiece([](const std::shared_ptr<CPipesElement>& piece) {
        if (piece->IsFixed())
            return;
        // A running turn must stop first, or its next update would overwrite the angle set below.
        piece->CancelRotation();
        piece->SetRotationState(CPipesElement::DrawRotationState());
        piece->SetRotation(piece->GetInitialRotation() +
                           static_cast<float>(piece->GetRotationState()) * kFlowQuarterTurn);
    });
    if (!IsInteractive())
        return;
    CheckFlow();
    RunEventActions(kChangedEvent);
}

void CPipesMinigame::Update(float seconds) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CBaseMinigame::Update(seconds);
    if (!solvedPending_)
        return;
    finishTimer_ += seconds;
    if (finishTimer_ > kFinishDelay) {
        // The pending flag is cleared first, so a nested update during Finish does not call it a
        // second time.
        solvedPending_ = false;
        Finish();
    }
}

void CPipesMinigame::StopAnimations() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CBaseMinigame::StopAnimations();
    if (solvedPending_) {
        Finish();
        solvedPending_ = false;
    }
}

bool CPipesMinigame::IsAnimating(float& remainingSeconds) const {
    if (solvedPending_) {
        remainingSeconds = std::max(0.0f, kFinishDelay - finishTimer_);
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CPipesMinigame::Destroy() {
    CBaseMinigame::Destroy();
    grid_.clear();
    // These cells point to pieces without owning them, so they go together with the grid.
    floodCells_.clear();
    floodOpen_.clear();
    floodMarks_.clear();
    // Forgets the origin, so its old cell indices are not used against a new layout.
    floodOrigin_ = nullptr;
}

} // namespace Velto
