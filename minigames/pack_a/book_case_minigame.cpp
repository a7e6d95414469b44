/*
 * Runs a sliding puzzle on a grid of blocks, from building the grid out of scene pieces to
 * noticing that the books are home. InitMinigame fills grid_ and scrambles it on a first start, so
 * it has to run before BuildBoard, Solve or an input handler can find a block. Press and drag
 * handlers reduce the pointer to a unit step, which TryMoveBlock carries through selected_ to
 * SwapCells, where a book trades places with a gap. The same path is a dry run while probe_ is
 * set, and animateMoves_ chooses between a slide and a jump. Update polls the result and ends the
 * game.
 */
#include "minigames/pack_a/book_case_minigame.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/saturating_cast.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"
#include "scene/track.h"
#include "scripting/custom_action.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CBookCaseMinigame, CBaseMinigame, "CBookCaseMinigame", 0);

namespace {

// Share of a book's width within which a book still counts as standing in a column; FillShortRow
// puts a gap where none is that near.
constexpr float kGapShare = 0.75f;
// Events of both input modes, so BuildGrid also clears the handlers of the mode not in use.
constexpr const char* kBookEvents[] = {"OnMouseLeftButtonDown", "OnMouseEnter", "OnMouseLeave",
                                       "OnDragStart",           "OnDragUpdate", "OnDragEnd"};
// Right, up, left, down: the order every search for a free direction takes.
constexpr std::int32_t kSearchOrder[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};

std::int32_t SignOf(std::int32_t value) { return (value > 0) - (value < 0); }

// Null without an engine core: InitMinigame then settles on mouse mode and GetPointerDirection on
// no direction.
std::shared_ptr<IInput> BookCaseInput() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

} // namespace

// CBookBlock

CBookBlock::CBookBlock(const std::shared_ptr<CMinigameObject>& piece, bool restore)
    : CBaseMinigameElement(piece), piece_(piece) {
    // Without a restore the home stays at -1, which AssignCells takes as not yet set and fills
    // from the layout.
    if (restore && piece)
        piece->GetSavedIndex(homeRow, homeColumn);
}

CBookBlock::~CBookBlock() = default;

// Answering with a slide's end keeps swaps and further slides working on cell positions, not on
// points the book merely passes.
vec2 CBookBlock::GetPosition() const {
    const std::shared_ptr<CMinigameObject> piece = piece_.lock();
    if (!piece)
        return storedPosition_;
    // The walker's end point in the book's parent frame, as a book at rest answers.
    if (const std::shared_ptr<CPathWalker> move = move_.lock())
        return move->GetEndPosition();
    return piece->GetPosition();
}

// Takes effect at once and leaves move_ alone. SwapCells uses it for a jump and to hand a gap its
// new place.
void CBookBlock::SetPosition(const vec2& position) {
    if (const std::shared_ptr<CMinigameObject> piece = piece_.lock())
        piece->SetPosition(position);
    else
        storedPosition_ = position;
}

// CBookCaseMinigame

bool CBookCaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBookCaseMinigame;
    bool ok = true;
    // AddField stands left of the && so that one failure doesn't keep later fields from being
    // added; ok stays false after it.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateReferenceField<CMinigameObject>("", "Key object", VELTO_FIELD_OFFSET(C, keyObject_)),
                            "Key object"));
    add(SetFieldDescription(CreateReferenceField<CScenario>("", "Arrow scenario", VELTO_FIELD_OFFSET(C, arrowScenario_)),
                            "Select a scenario to be shown over the arrow on mouse over."));
    add(SetFieldDescription(
        CreateReferenceField<CCustomAction>("", "Action on move block", VELTO_FIELD_OFFSET(C, moveAction_)),
        "Select a custom action to be fired when a block is moved."));
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // These names are the strings BuildGrid hands to ConnectTriggerOnce, so a rename has to be
    // made in both places.
    function(MakeFunctionDef("CursorOverBlock", &C::CursorOverBlock));
    function(MakeFunctionDef("CursorLeaveBlock", &C::CursorLeaveBlock));
    function(MakeFunctionDef("BlockPressed", &C::BlockPressed));
    function(MakeFunctionDef("BlockDragStart", &C::BlockDragStart));
    function(MakeFunctionDef("BlockDragged", &C::BlockDragged));
    return ok;
}

CBookCaseMinigame::CBookCaseMinigame() = default;
CBookCaseMinigame::~CBookCaseMinigame() = default;

// The blocks refer to their pieces weakly, but dragged_ shares ownership of one and would keep it
// alive if left set.
void CBookCaseMinigame::Destroy() {
    grid_.clear();
    selected_.reset();
    hovered_.reset();
    dragged_.reset();
    CBaseMinigame::Destroy();
}

// touchMode_ has to be known before BuildGrid, which picks drag or mouse handlers by it, and
// Shuffle needs the finished grid. Later starts skip the shuffle and keep the arrangement the
// pieces come with.
void CBookCaseMinigame::InitMinigame() {
    const std::shared_ptr<IInput> input = BookCaseInput();
    touchMode_ = input && input->HasTouch();
    BuildGrid();
    if (IsFirstTimeInitialized())
        Shuffle();
}

void CBookCaseMinigame::BuildGrid() {
    grid_.clear();
    GridRows rows;
    GroupObjectsIntoRows(rows, GetSelf(), false);
    const bool restore = !IsFirstTimeInitialized();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const GridRow& row : rows) {
        BlockRow& blocks = grid_.emplace_back();
        for (const std::shared_ptr<CHierarchyObject2D>& object : row) {
            const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(object);
            if (!piece)
                continue;
            const auto block = std::make_shared<CBookBlock>(piece, restore);
            blocks.push_back(block);
            // Old handlers go before new ones are connected, and also from pieces that turn out to
            // be fixed below.
            for (const char* event : kBookEvents)
                piece->RemoveTrigger(event);
            // A piece with input switched off still has a block, so it fills its cell and keeps
            // other books out, but it gets no handlers and Shuffle passes it over.
            if (piece->IsNoInput()) {
                block->fixed = true;
                continue;
            }
            if (touchMode_) {
                piece->SetExpectDrag(true);
                // The piece must not follow the finger: BlockDragged moves it by whole cells, and
                // SwapCells starts from its resting position.
                piece->SetMoveWithDrag(false);
                piece->SetDragDefaultRenderGroup(true);
                piece->ConnectTriggerOnce("OnDragStart", self, "BlockDragStart", false);
                piece->ConnectTriggerOnce("OnDragUpdate", self, "BlockDragged", false);
                // The end of a drag goes to the same handler as an update, so the release gets one
                // last test of the distance.
                piece->ConnectTriggerOnce("OnDragEnd", self, "BlockDragged", false);
            } else {
                piece->ConnectTriggerOnce("OnMouseLeftButtonDown", self, "BlockPressed", false);
                piece->ConnectTriggerOnce("OnMouseEnter", self, "CursorOverBlock", false);
                piece->ConnectTriggerOnce("OnMouseLeave", self, "CursorLeaveBlock", false);
            }
        }
    }
    HideArrow();
    // Comes after the loop because padding compares complete rows.
    AssignCells();
}

// Walks the columns of the longest row and inserts a gap where the short row has no book near.
// With books 50 wide the threshold is 37: for columns at x 0, 50 and 100 and books at 0 and 100,
// the second book is 50 away from the second column, so a gap goes in at 50 and the row is full.
// An empty row stays empty, having no book to take y from.
void CBookCaseMinigame::FillShortRow(const BlockRow& longest, BlockRow& shortRow) {
    if (longest.empty() || shortRow.empty())
        return;
    // Truncated as a whole number of units; a stored width far off or not a number saturates.
    const auto threshold = static_cast<float>(SaturatingFloatToInt(kGapShare * longest.front()->GetWidth()));
    const float y = shortRow.front()->GetPosition().y;
    for (std::size_t i = 0; i < longest.size() && shortRow.size() < longest.size(); ++i) {
        const float x = longest[i]->GetPosition().x;
        if (i < shortRow.size() && std::fabs(shortRow[i]->GetPosition().x - x) < threshold)
            continue;
        auto gap = std::make_shared<CBookBlock>(nullptr, false);
        gap->SetPosition({x, y});
        shortRow.insert(shortRow.begin() + static_cast<std::ptrdiff_t>(i), std::move(gap));
    }
}

// Pads the rows, then numbers the cells. Among rows of equal length the first sets the columns.
// The pointer to it stays valid because padding grows inner rows and not grid_ itself.
void CBookCaseMinigame::AssignCells() {
    const BlockRow* longest = nullptr;
    for (const BlockRow& row : grid_)
        if (longest == nullptr || row.size() > longest->size())
            longest = &row;
    if (longest != nullptr)
        for (BlockRow& row : grid_)
            if (&row != longest)
                FillShortRow(*longest, row);
    for (std::size_t r = 0; r < grid_.size(); ++r) {
        for (std::size_t c = 0; c < grid_[r].size(); ++c) {
            CBookBlock& block = *grid_[r][c];
            block.row = static_cast<std::int32_t>(r);
            block.column = static_cast<std::int32_t>(c);
            const std::shared_ptr<CMinigameObject> piece = block.GetPiece();
            // A restored home is kept even though the book now stands elsewhere. A new one is the
            // cell the book was laid out in, saved here before Shuffle moves anything.
            if (piece && block.homeRow < 0) {
                block.homeRow = block.row;
                block.homeColumn = block.column;
                piece->SetSavedIndex(block.homeRow, block.homeColumn);
            }
        }
    }
}

// Searches by object identity. outRow and outColumn are written on a hit and left untouched
// otherwise.
std::shared_ptr<CBookBlock> CBookCaseMinigame::FindBlock(const std::shared_ptr<CHierarchyObject>& object,
                                                         std::int32_t& outRow, std::int32_t& outColumn) const {
    if (!object)
        return nullptr;
    for (std::size_t r = 0; r < grid_.size(); ++r)
        for (std::size_t c = 0; c < grid_[r].size(); ++c) {
            const std::shared_ptr<CBookBlock>& block = grid_[r][c];
            // A cell whose book has another owner is passed over without taking a reference:
            // the pointed book is looked for every frame.
            if (block->piece_.owner_before(object) || object.owner_before(block->piece_) || block->IsEmpty())
                continue;
            const std::shared_ptr<CMinigameObject> piece = block->GetPiece();
            if (piece.get() == object.get()) {
                outRow = static_cast<std::int32_t>(r);
                outColumn = static_cast<std::int32_t>(c);
                return block;
            }
        }
    return nullptr;
}

// The range tests come before the lookup, so a block still at cell -1 gets false and not a read
// outside the grid.
bool CBookCaseMinigame::HoldsAt(const CBookBlock& block, std::int32_t row, std::int32_t column) const {
    if (row < 0 || row >= static_cast<std::int32_t>(grid_.size()))
        return false;
    const BlockRow& cells = grid_[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<std::int32_t>(cells.size()) &&
           cells[static_cast<std::size_t>(column)].get() == &block && !block.IsEmpty();
}

// Uses the indices unchecked, so the caller must have tested both cells against the grid. A target
// that holds a book refuses the move; a probe gets its answer before anything changes.
bool CBookCaseMinigame::SwapCells(std::int32_t row, std::int32_t column, std::int32_t targetRow,
                                  std::int32_t targetColumn) {
    std::shared_ptr<CBookBlock>& moving = grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    std::shared_ptr<CBookBlock>& target =
        grid_[static_cast<std::size_t>(targetRow)][static_cast<std::size_t>(targetColumn)];
    if (!target->IsEmpty())
        return false;
    if (probe_)
        return true;
    // Both points are read before either is changed, since the gap takes over the book's old
    // place: a book at x 100 and a gap at x 150 end up at 150 and 100.
    const vec2 from = moving->GetPosition();
    const vec2 to = target->GetPosition();
    if (!animateMoves_)
        moving->SetPosition(to);
    else
        Slide(*moving, to, kMoveSeconds);
    target->SetPosition(from);
    // Only the pointers trade places here. TryMoveSelected updates the book's row and column; a
    // gap's may go stale, as IsInPlace accepts an empty cell whatever they say.
    std::swap(moving, target);
    return true;
}

void CBookCaseMinigame::Slide(CBookBlock& block, const vec2& to, float seconds) {
    const std::shared_ptr<CMinigameObject> piece = block.GetPiece();
    if (!piece)
        return;
    // From where the book comes to rest: a slide still running adds its own rest, so the
    // book ends at the point either way.
    const vec2 from = block.GetPosition();
    // The path is an offset and not a destination: from x 120 to x 180 it is 60. The stored walker
    // is what makes IsMoving answer true until that walker is gone.
    block.SetMove(AddPathWalker(piece, CLinePath(seconds, {to.x - from.x, to.y - from.y}), 0.0f));
}

bool CBookCaseMinigame::TryMoveSelected(std::int32_t rowStep, std::int32_t columnStep) {
    if (!selected_)
        return false;
    std::int32_t row = selected_->row;
    std::int32_t column = selected_->column;
    // A book is in one cell only: where the grid holds the block at its own cell, that is the
    // cell the search would find. A solve leaves the cells behind, and a gap has no book.
    if (!HoldsAt(*selected_, row, column) && !FindBlock(selected_->GetPiece(), row, column))
        return false;
    const std::int32_t targetRow = row + rowStep;
    const std::int32_t targetColumn = column + columnStep;
    if (targetRow < 0 || targetRow >= static_cast<std::int32_t>(grid_.size()))
        return false;
    // Measured against the target row's own length, because a row without books has no cells at
    // all.
    if (targetColumn < 0 || targetColumn >= static_cast<std::int32_t>(grid_[static_cast<std::size_t>(targetRow)].size()))
        return false;
    if (!SwapCells(row, column, targetRow, targetColumn))
        return false;
    // A probe must leave the cell numbers alone, or the real move after it would start from the
    // wrong cell.
    if (!probe_) {
        selected_->row += rowStep;
        selected_->column += columnStep;
    }
    return true;
}

// Each of these four accepts one unit step and refuses the rest, so at most one link of
// TryMoveBlock's chain reaches the grid. dx counts columns and dy counts rows downwards: (0, -1)
// leads to the row before. The exact comparisons hold because TryMoveBlock converts small
// integers.
bool CBookCaseMinigame::TryMoveRight(float dx, float dy) { return dx == 1.0f && dy == 0.0f && TryMoveSelected(0, 1); }
bool CBookCaseMinigame::TryMoveLeft(float dx, float dy) { return dx == -1.0f && dy == 0.0f && TryMoveSelected(0, -1); }
bool CBookCaseMinigame::TryMoveUp(float dx, float dy) { return dx == 0.0f && dy == -1.0f && TryMoveSelected(-1, 0); }
bool CBookCaseMinigame::TryMoveDown(float dx, float dy) { return dx == 0.0f && dy == 1.0f && TryMoveSelected(1, 0); }

// Leaves the block in selected_ even after a probe or a refusal. A step of (0, 0) or a diagonal
// matches no direction and gives false.
bool CBookCaseMinigame::TryMoveBlock(const std::shared_ptr<CBookBlock>& block, std::int32_t dx, std::int32_t dy) {
    if (!block)
        return false;
    selected_ = block;
    const auto x = static_cast<float>(dx);
    const auto y = static_cast<float>(dy);
    return TryMoveRight(x, y) || TryMoveLeft(x, y) || TryMoveUp(x, y) || TryMoveDown(x, y);
}

// Takes the first free direction and, unless probe_ is set, makes that move. When none is free the
// outputs hold the last one tried, (0, 1).
bool CBookCaseMinigame::TryAnyDirection(const std::shared_ptr<CBookBlock>& block, std::int32_t& outDx,
                                        std::int32_t& outDy) {
    if (!block)
        return false;
    selected_ = block;
    for (const auto& direction : kSearchOrder) {
        outDx = direction[0];
        outDy = direction[1];
        if (TryMoveBlock(block, outDx, outDy))
            return true;
    }
    return false;
}

// Tests a move without making it. dx and dy go in as the wish and come out as the step to take:
// with tryOthers, a wish of (-1, 0) against a neighbouring book becomes (1, 0) if the right is
// free.
bool CBookCaseMinigame::CanMoveBlock(const std::shared_ptr<CBookBlock>& block, std::int32_t& dx, std::int32_t& dy,
                                     bool tryOthers) {
    // A pointer on the exact middle of a book gives no direction, so right stands in, the first of
    // the search order.
    if (dx == 0 && dy == 0)
        dx = 1;
    probe_ = true;
    bool possible = TryMoveBlock(block, dx, dy);
    if (!possible && tryOthers)
        possible = TryAnyDirection(block, dx, dy);
    // Left set, this would make the next TryMoveBlock report success and move nothing.
    probe_ = false;
    return possible;
}

// Scrambles by ordinary moves from the layout, each of which can be undone, so the way back to the
// solution stays open.
void CBookCaseMinigame::Shuffle() {
    const bool animate = animateMoves_;
    // Jumps instead of slides: a sliding book counts as out of place, so AllBooksInPlace below
    // could not judge the cells right away.
    animateMoves_ = false;
    probe_ = false;
    // A grid without rows has no cell to draw.
    if (!grid_.empty()) {
        const std::shared_ptr<CMinigameObject> key = keyObject_.Lock();
        // Random moves can walk back onto the solution: a new game must not start solved.
        for (int round = 0; round < kScrambleRounds; ++round) {
            int moves = 0;
            for (int attempt = 0; attempt < kScrambleAttempts && moves < kScrambleMoves; ++attempt) {
                const auto row = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(grid_.size()));
                const BlockRow& cells = grid_[row];
                const auto column = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(cells.size()));
                // Also covers a row without cells, where the column is 0 and so is the size.
                if (column >= cells.size())
                    continue;
                // A copy and not a reference into the row, because a successful swap puts the gap
                // into this very cell.
                const std::shared_ptr<CBookBlock> block = cells[column];
                if (block->IsEmpty() || block->fixed || (key && block->GetPiece() == key))
                    continue;
                std::int32_t dx = 0;
                std::int32_t dy = 0;
                if (TryAnyDirection(block, dx, dy))
                    ++moves;
            }
            // A round without a single move ends the loop too: a board with nothing to move would
            // stay solved through all the rounds.
            if (moves == 0 || !AllBooksInPlace())
                break;
        }
    }
    selected_.reset();
    animateMoves_ = animate;
    probe_ = false;
}

void CBookCaseMinigame::GetPointerOffset(const CHierarchyObject2D& object, const vec2& point, std::int32_t& outX,
                                         std::int32_t& outY) {
    // Kept off the int minimum: the caller takes std::abs of each.
    const auto offset = [](float at, float size) {
        // Measured from the middle: a local x of 70.6 on a width of 101 gives 70 - 50 = 20. The
        // subtraction is done in double because two saturated integers can differ by more than an
        // int holds.
        const double offset = static_cast<double>(SaturatingFloatToInt(at)) - SaturatingFloatToInt(size * 0.5f);
        return std::max(SaturatingFloatToInt(offset), -std::numeric_limits<std::int32_t>::max());
    };
    const vec2 local = object.WorldToLocal(point, true);
    outX = offset(local.x, object.GetWidth());
    outY = offset(local.y, object.GetHeight());
}

// Keeps the axis with the larger offset and reduces it to a unit step: (-30, 12) becomes (-1, 0).
// Equal offsets go to the horizontal. Without a book or an input the result is (0, 0).
void CBookCaseMinigame::GetPointerDirection(const std::shared_ptr<CBookBlock>& block, std::int32_t& outDx,
                                            std::int32_t& outDy) const {
    outDx = 0;
    outDy = 0;
    const std::shared_ptr<CMinigameObject> piece = block ? block->GetPiece() : nullptr;
    const std::shared_ptr<IInput> input = BookCaseInput();
    if (!piece || !input)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetPointerOffset(*piece, input->GetPointerPosition(), x, y);
    if (std::abs(x) < std::abs(y))
        x = 0;
    else
        y = 0;
    outDx = SignOf(x);
    outDy = SignOf(y);
}

std::shared_ptr<CWidget> CBookCaseMinigame::GetArrowObject() const {
    return ArrowOf(ResolveScenarioRef(arrowScenario_));
}

// The arrow has no field of its own: it is whatever widget the scenario's first track animates,
// and null if that target is of another type.
std::shared_ptr<CWidget> CBookCaseMinigame::ArrowOf(const std::shared_ptr<CScenario>& scenario) {
    if (!scenario || scenario->GetTrackCount() == 0)
        return nullptr;
    const std::shared_ptr<CTrack> track = scenario->GetTrack(0);
    return track ? DynamicCast<CWidget>(track->GetTargetObject()) : nullptr;
}

void CBookCaseMinigame::UpdateArrow(const std::shared_ptr<CBookBlock>& block) {
    if (!block || block->IsEmpty() || block->IsMoving())
        return;
    const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(arrowScenario_);
    const std::shared_ptr<CWidget> arrow = ArrowOf(scenario);
    const std::shared_ptr<CMinigameObject> piece = block->GetPiece();
    if (!scenario || !arrow || !piece)
        return;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    GetPointerDirection(block, dx, dy);
    // The same choice BlockPressed makes, so the arrow shows the step a press would take, even
    // when the pointer is on a blocked side.
    if (!CanMoveBlock(block, dx, dy, true))
        return;
    const float w = piece->GetWidth();
    const float h = piece->GetHeight();
    // A quarter of the size off the middle: on a width of 80 a step to the right gives 40 + 20 =
    // 60.
    const vec2 local{w * 0.5f + static_cast<float>(dx) * w * 0.25f, h * 0.5f + static_cast<float>(dy) * h * 0.25f};
    arrow->SetPositionAbsolute(piece->LocalToWorld(local, true));
    // Right is angle 0 and down is half pi. The book's own rotation is added so that the arrow
    // turns with it.
    arrow->SetRotation(std::atan2(static_cast<float>(dy), static_cast<float>(dx)) + piece->GetRotationAbsolute());
    arrow->ShowNow();
    // Update comes here every frame while a book is hovered, so a scenario already playing is left
    // to run on.
    if (!scenario->IsPlaying())
        scenario->Play();
}

void CBookCaseMinigame::HideArrow() {
    if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(arrowScenario_))
        scenario->Stop();
    if (const std::shared_ptr<CWidget> arrow = GetArrowObject())
        arrow->Hide();
}

bool CBookCaseMinigame::AllBooksInPlace() const {
    for (const BlockRow& row : grid_)
        for (const std::shared_ptr<CBookBlock>& block : row)
            if (!block->IsInPlace())
                return false;
    return true;
}

// Gaps count as in place and a sliding book doesn't, so the game ends after the last slide and not
// at the press that started it.
bool CBookCaseMinigame::CheckSolved() {
    if (!AllBooksInPlace())
        return false;
    Finish();
    return true;
}

void CBookCaseMinigame::RunMoveAction() {
    if (const std::shared_ptr<CCustomAction> action = moveAction_.Lock())
        action->Trigger(false);
}

// Refusing a book in motion keeps a press from starting a second step before the first has ended.
std::shared_ptr<CBookBlock> CBookCaseMinigame::PlayableBlock(const SEventCallInfo& info) const {
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    std::int32_t row = -1;
    std::int32_t column = -1;
    const std::shared_ptr<CBookBlock> block = FindBlock(piece, row, column);
    if (!block || block->IsEmpty() || block->IsMoving())
        return nullptr;
    return block;
}

void CBookCaseMinigame::CursorOverBlock(const SEventCallInfo& info) {
    if (!IsActive())
        return;
    if (const std::shared_ptr<CBookBlock> block = PlayableBlock(info)) {
        hovered_ = block;
        UpdateArrow(block);
    }
}

// Doesn't ask IsActive, so the arrow also goes away when the pointer leaves after the game has
// stopped being active.
void CBookCaseMinigame::CursorLeaveBlock() {
    HideArrow();
    hovered_.reset();
}

void CBookCaseMinigame::BlockPressed(const SEventCallInfo& info) {
    if (!IsActive())
        return;
    const std::shared_ptr<CBookBlock> block = PlayableBlock(info);
    if (!block)
        return;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    GetPointerDirection(block, dx, dy);
    // The result isn't needed: dx and dy now hold either a free step or one that the real attempt
    // below refuses as well.
    CanMoveBlock(block, dx, dy, true);
    if (TryMoveBlock(block, dx, dy))
        RunMoveAction();
}

void CBookCaseMinigame::BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* gesture) {
    // A sender of another type leaves dragged_ null, and BlockDragged then ignores the gesture.
    dragged_ = DynamicCast<CMinigameObject>(info.sender);
    if (gesture != nullptr)
        dragStart_ = gesture->position;
}

// Acts once the finger is more than a third of the book's width from its start. On a width of 90,
// a drag of (24, 18) is 30 long and does nothing, while (32, 10) is about 33.5 and steps right.
void CBookCaseMinigame::BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* gesture) {
    if (!dragged_ || gesture == nullptr || info.sender.get() != static_cast<CRttiClass*>(dragged_.get()))
        return;
    const auto dx = static_cast<std::int32_t>(gesture->position.x - dragStart_.x);
    const auto dy = static_cast<std::int32_t>(gesture->position.y - dragStart_.y);
    if (!(std::sqrt(static_cast<float>(dx * dx + dy * dy)) > dragged_->GetWidth() / 3.0f))
        return;
    std::int32_t row = -1;
    std::int32_t column = -1;
    const std::shared_ptr<CBookBlock> block = FindBlock(dragged_, row, column);
    if (!block || block->IsMoving())
        return;
    std::int32_t mx = 0;
    std::int32_t my = 0;
    if (std::abs(dx) > std::abs(dy))
        mx = SignOf(dx);
    else
        my = SignOf(dy);
    // The drag names its own direction, so no other is tried. Clearing dragged_ limits one drag to
    // one cell; after a refusal it stays set, and a later update can try again.
    if (CanMoveBlock(block, mx, my, false) && TryMoveBlock(block, mx, my)) {
        dragged_.reset();
        RunMoveAction();
    }
}

// Lines the key book up with its neighbours: x comes from the cell above, or below in the first
// row, and y from the cell to the left, or to the right in the first column. With x 200 above and
// y 340 to the left it slides to (200, 340).
void CBookCaseMinigame::BuildBoard() {
    const std::shared_ptr<CMinigameObject> key = keyObject_.Lock();
    if (!key)
        return;
    key->ShowNow();
    std::int32_t r = -1;
    std::int32_t c = -1;
    const std::shared_ptr<CBookBlock> block = FindBlock(key, r, c);
    if (!block)
        return;
    const auto rows = static_cast<std::int32_t>(grid_.size());
    const auto length = static_cast<std::int32_t>(grid_[static_cast<std::size_t>(r)].size());
    const auto cell = [&](std::int32_t row, std::int32_t column) {
        return grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]->GetPosition();
    };
    vec2 target{};
    if (r >= 1)
        target.x = cell(r - 1, c).x;
    else if (r < rows - 1)
        target.x = cell(r + 1, c).x;
    if (c >= 1)
        target.y = cell(r, c - 1).y;
    else if (c < length - 1)
        target.y = cell(r, c + 1).y;
    // Until this slide ends the key counts as moving, so it can't be played and the board isn't
    // taken for solved.
    Slide(*block, target, kKeySeconds);
}

void CBookCaseMinigame::Finish() {
    for (const BlockRow& row : grid_)
        for (const std::shared_ptr<CBookBlock>& block : row)
            if (const std::shared_ptr<CMinigameObject> piece = block->GetPiece())
                piece->SetNoInput(true);
    CBaseMinigame::Finish();
}

// Gives the books their home cell numbers and slides them there, but leaves grid_ as it was.
// Finish isn't called here: the blocks count as in place once their slides are over, which the
// test in Update picks up.
void CBookCaseMinigame::Solve() {
    for (const BlockRow& row : grid_) {
        for (const std::shared_ptr<CBookBlock>& block : row) {
            if (block->IsInPlace())
                continue;
            block->row = block->homeRow;
            block->column = block->homeColumn;
            // A home outside the grid has no occupant to take a position from, so that book gets
            // no slide.
            if (block->homeRow < 0 || block->homeRow >= static_cast<std::int32_t>(grid_.size()))
                continue;
            const BlockRow& homeRow = grid_[static_cast<std::size_t>(block->homeRow)];
            if (block->homeColumn < 0 || block->homeColumn >= static_cast<std::int32_t>(homeRow.size()))
                continue;
            // Where the occupant of the home cell stands now, its own slide ignored.
            const std::shared_ptr<CBookBlock>& occupant = homeRow[static_cast<std::size_t>(block->homeColumn)];
            // The occupant may have been sent home earlier in this loop, and GetPosition would
            // then give the end of that slide. With A at x 100 and B at x 200 in each other's
            // cells, A is sent to 200; B would read 200 as well and stay put. Putting the walker
            // back keeps the occupant counted as moving.
            const std::weak_ptr<CPathWalker> move = occupant->move_;
            occupant->move_.reset();
            const vec2 to = occupant->GetPosition();
            occupant->move_ = move;
            Slide(*block, to, kSolveSeconds);
        }
    }
}

void CBookCaseMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsActive() || IsFinished())
        return;
    // Refreshed each frame because the pointer can cross to another side of the same book, and the
    // book's free directions change as it moves.
    if (hovered_)
        UpdateArrow(hovered_);
    CheckSolved();
}

} // namespace Velto
