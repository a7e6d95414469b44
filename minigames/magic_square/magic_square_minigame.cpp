/*
 * Runs the number board: it deals pieces into the layout's free cells, shuffles them, and finishes
 * when every line state is true. Three vectors must stay in step: state_ holds each cell's value,
 * positions_ the piece that belongs there, and lineStates_ the last result of CheckLines. Lifting
 * a piece empties its state_ cell but keeps its positions_ slot, which is how a drop or a return
 * finds the way home. Each move therefore updates state_ and positions_ first and calls CheckLines
 * afterwards; Update reads the result.
 */
#include "minigames/magic_square/magic_square_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/framework/shuffle_steps.h"
#include "minigames/magic_square/magic_square_element.h"
#include "minigames/magic_square/magic_square_layout.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/custom_action.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMagicSquareMinigame, CBaseMinigame, "CMagicSquareMinigame", 0);

namespace {

// An unchecked line counts as correct. With no check selected every line state would be true, and
// the first Update of an active board would finish it.
constexpr const char* kChecksDescription = "At least one of checks must be selected";
constexpr const char* kInsertedEvent = "Element Inserted";
constexpr const char* kRemovedEvent = "Element Removed";

// Walks depth first and lists a piece before the pieces below it. ParseBoardLayout deals in this
// order, so the order of the children decides which piece gets which free cell.
void CollectMagicElements(const CHierarchyObject& object, std::vector<std::shared_ptr<CMagicSquareMGElement>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CMagicSquareMGElement> piece = DynamicCast<CMagicSquareMGElement>(child->GetSelf()))
            out.push_back(std::move(piece));
        CollectMagicElements(*child, out);
    }
}

std::shared_ptr<IGfxRenderer> MagicSquareRenderer() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

} // namespace

bool CMagicSquareMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMagicSquareMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags,
                         const std::string& description = std::string()) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        if (added && !description.empty())
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateUIntField("", "Size", VELTO_FIELD_OFFSET(C, size_)), 0);
    add(CreateIntField("", "Magic Number", VELTO_FIELD_OFFSET(C, magicNumber_)), 0);
    CClassTypeInfo::BeginGroup("Solution checks");
    add(CreateBoolField("", "Check Rows", VELTO_FIELD_OFFSET(C, checkRows_)), 0, kChecksDescription);
    add(CreateBoolField("", "Check Columns", VELTO_FIELD_OFFSET(C, checkColumns_)), 0,
        kChecksDescription);
    add(CreateBoolField("", "Check Diagonals", VELTO_FIELD_OFFSET(C, checkDiagonals_)), 0, kChecksDescription);
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Flight Time", VELTO_FIELD_OFFSET(C, flightTime_)), 0);
    add(CreateUIntField("", "Shuffle Steps", VELTO_FIELD_OFFSET(C, shuffleSteps_)), 0, kShuffleStepsDescription);
    add(CreateStringField("", "Board Layout", VELTO_FIELD_OFFSET(C, boardLayout_)), 0,
        "Comma separated cell values, row by row; x marks a cell for a number piece, eg. x,5,x,10,x,x,2,x,8");
    CClassTypeInfo::BeginGroup("Actions");
    add(CreateReferenceVectorField<CCustomAction>("", "Correct Line Created", VELTO_FIELD_OFFSET(C, lineCreated_)),
        0);
    add(CreateReferenceVectorField<CCustomAction>("", "Correct Line Broken", VELTO_FIELD_OFFSET(C, lineBroken_)), 0);
    CClassTypeInfo::BeginGroup("");
    add(MarkSoundNameField(CreateStringField("", "Insert Sound", VELTO_FIELD_OFFSET(C, insertSound_))), 0);
    add(MarkSoundNameField(CreateStringField("", "Remove Sound", VELTO_FIELD_OFFSET(C, removeSound_))), 0);
    add(CreateBoolField("", "Allow Fast Grab", VELTO_FIELD_OFFSET(C, allowFastGrab_)), 0,
        "Is set true dragged object will automically be grabbed (instead of being dropped) if drag only lasted for "
        "a while. This can happen if player moved mouse while trying to grab object");
    add(CreateReferenceVectorField<CMagicSquareMGElement>("", "Solution Vector", VELTO_FIELD_OFFSET(C, solution_)),
        kFieldFlagReported);
    // The space at the end is part of the field's name, so removing it would rename the field.
    add(CreateIntVectorField("", "Current state ", VELTO_FIELD_OFFSET(C, state_)), kFieldFlagReported);
    add(CreateReferenceVectorField<CMagicSquareMGElement>("", "Elements positions", VELTO_FIELD_OFFSET(C, positions_)),
        kFieldFlagReported);
    add(CreateBoolField("", "Randomized", VELTO_FIELD_OFFSET(C, randomized_)), kFieldFlagReported);
    // ParseBoardLayout connects this function to the pieces by its name, so the two strings must
    // match.
    ok = classInfo->AddFunction(MakeFunctionDef("PlayInsertSound", &C::PlayInsertSound)) != nullptr && ok;
    for (const char* event : {kInsertedEvent, kRemovedEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMagicSquareMinigame::CMagicSquareMinigame() = default;
CMagicSquareMinigame::~CMagicSquareMinigame() = default;

// False without a hierarchy as well, so a false result alone does not mean the board is in play;
// ParseBoardLayout tests for the hierarchy too.
bool CMagicSquareMinigame::IsEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

std::vector<std::shared_ptr<CMagicSquareMGElement>> CMagicSquareMinigame::CollectElements() const {
    std::vector<std::shared_ptr<CMagicSquareMGElement>> pieces;
    CollectMagicElements(*this, pieces);
    return pieces;
}

// Cells count row by row. With size 3 on a 300 by 300 board, cell 5 is column 2, row 1, and its
// centre is (250, 150). Size 0 returns early because the remainder and the division need a
// divisor.
vec2 CMagicSquareMinigame::GetCellCenter(std::int32_t cell) const {
    const std::int32_t n = static_cast<std::int32_t>(GetSize());
    if (n == 0)
        return {};
    const float column = static_cast<float>(cell % n);
    const float row = static_cast<float>(cell / n);
    return {(column + 0.5f) * GetWidth() / static_cast<float>(n), (row + 0.5f) * GetHeight() / static_cast<float>(n)};
}

// Gives -1 before the board and the size itself past its end, both of which GetElementAt rejects.
// With size 3 and extent 300, 250 gives 2, while 300 gives 3 and is outside. A coordinate of
// exactly 0 is outside too, and the negated comparisons also catch NaN.
std::int32_t CMagicSquareMinigame::CellAlong(float coordinate, float extent) const {
    const std::uint32_t n = GetSize();
    if (!(coordinate > 0.0f) || n == 0 || !(extent > 0.0f))
        return -1;
    const float cell = std::floor(coordinate / (extent / static_cast<float>(n)));
    // Far points stay off the board without overflowing the conversion.
    return cell < static_cast<float>(n) ? static_cast<std::int32_t>(cell) : static_cast<std::int32_t>(n);
}

std::int32_t CMagicSquareMinigame::IndexOfElement(const std::shared_ptr<CMagicSquareMGElement>& piece) const {
    // Without this test a null piece would match the first slot that holds no piece.
    if (!piece)
        return -1;
    for (std::size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i].Lock() == piece)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool CMagicSquareMinigame::HasElementAt(std::int32_t column, std::int32_t row) const {
    return GetElementAt(column, row) != nullptr;
}

// Finds a lifted piece in its home cell too, because lifting leaves positions_ alone. Fixed
// numbers and empty cells give null. Column and row are tested separately, since column 3 of row 0
// on a size 3 board would otherwise read as cell 3, the start of the next row.
std::shared_ptr<CMagicSquareMGElement> CMagicSquareMinigame::GetElementAt(std::int32_t column, std::int32_t row) const {
    const std::int32_t n = static_cast<std::int32_t>(GetSize());
    if (column < 0 || row < 0 || column >= n || row >= n)
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(column + row * n);
    return index < positions_.size() ? positions_[index].Lock() : nullptr;
}

bool CMagicSquareMinigame::IsOverElementCell(const std::shared_ptr<CMagicSquareMGElement>& piece) const {
    if (!piece)
        return false;
    const vec2 at = piece->GetPosition();
    return HasElementAt(CellAlong(at.x, GetWidth()), CellAlong(at.y, GetHeight()));
}

void CMagicSquareMinigame::PlacePiece(const std::shared_ptr<CMagicSquareMGElement>& piece, std::int32_t cell) {
    if (piece)
        piece->SetPosition(GetCellCenter(cell));
}

void CMagicSquareMinigame::FlyPiece(const std::shared_ptr<CMagicSquareMGElement>& piece, std::int32_t cell) {
    piece->FlyTo(piece->GetPosition(), GetCellCenter(cell), flightTime_, false, CObject2DFlight::kFixedTime);
    // Raised only when a flight is really under way, because it is the end of the flight that sets
    // the rest group again.
    if (piece->IsFlightActive())
        piece->SetGfxParamInSubtree(CMagicSquareMGElement::kFlyingGroup);
}

// The lists follow the order of the line states: for size 3, 0 to 2 are rows, 3 to 5 columns, 6
// and 7 the diagonals. A list may be shorter than that, and its missing or empty entries do
// nothing.
void CMagicSquareMinigame::TriggerLineAction(const std::vector<reference_ptr<CCustomAction>>& actions,
                                             std::size_t line) {
    if (line >= actions.size())
        return;
    if (const std::shared_ptr<CCustomAction> action = actions[line].Lock())
        action->Trigger(false);
}

// Compares each line with its last known state and triggers an action only where it changed. With
// force, every line reports its present state, which brings the scripted scene into line after a
// load, a shuffle or a solve. A line that goes from false to true runs its created action once,
// however many moves then leave it correct.
void CMagicSquareMinigame::CheckLines(bool force) {
    const std::uint32_t n = GetSize();
    const std::vector<bool> now =
        MagicSquareLineStates(state_, n, SMagicSquareChecks{magicNumber_, checkRows_, checkColumns_, checkDiagonals_});
    if (lineStates_.size() != now.size())
        lineStates_.assign(now.size(), false);
    for (std::size_t line = 0; line < now.size(); ++line) {
        const bool was = lineStates_[line];
        if (now[line]) {
            if (!was || force)
                TriggerLineAction(lineCreated_, line);
        } else if (was || force) {
            TriggerLineAction(lineBroken_, line);
        }
        lineStates_[line] = now[line];
    }
}

// Prepares the pieces for play, then either builds the board from its layout or keeps the one it
// has. A rebuild happens in the editor, and in play only while the board is inactive, not yet
// shuffled and has a layout text. The editor shows the parsed values but never moves or assigns
// pieces.
void CMagicSquareMinigame::ParseBoardLayout() {
    const bool editor = IsEditor();
    const bool inPlay = GetOwningHierarchy() != nullptr && !editor;
    const std::vector<std::shared_ptr<CMagicSquareMGElement>> pieces = CollectElements();
    if (inPlay) {
        for (const std::shared_ptr<CMagicSquareMGElement>& piece : pieces) {
            piece->SetExpectDrag(true);
            piece->SetExpectGrab(true);
            piece->SetPivotInCenter(true);
            piece->SetHideCursorOnGrab(true);
            if (!insertSound_.empty())
                piece->ConnectTriggerOnce("OnFlightFinished", GetSelf(), "PlayInsertSound", false);
        }
    }
    // Stays false when a board is kept, since the layout is then not read; Shuffle refuses to work
    // in that case.
    layoutValid_ = false;
    freeCount_ = 0;
    const std::uint32_t n = GetSize();
    const std::size_t cellCount = static_cast<std::size_t>(n) * n;
    // A saved board whose vectors do not fit the size (a save from before a "Size" change, or a
    // damaged file) cannot be kept.
    if (inPlay && randomized_ && (state_.size() != cellCount || positions_.size() != cellCount))
        randomized_ = false;
    const bool rebuild = editor || (!IsActive() && !randomized_ && !boardLayout_.empty());
    if (rebuild) {
        state_.assign(cellCount, kMagicSquareEmptyCell);
        positions_.assign(cellCount, reference_ptr<CMagicSquareMGElement>());
    }
    // All lines start as broken, so the next CheckLines sees each correct line as newly created.
    lineStates_.assign(2 * static_cast<std::size_t>(n) + 2, false);
    if (!IsActive() && !randomized_ && !boardLayout_.empty()) {
        const SMagicSquareLayout layout = ParseMagicSquareLayout(boardLayout_, n);
        layoutValid_ = layout.valid;
        freeCount_ = layout.freeCount;
        for (std::size_t i = 0; i < cellCount && i < state_.size(); ++i)
            if (!layout.freeCells[i])
                state_[i] = layout.cells[i];
    }
    if (!inPlay)
        return;
    if (rebuild) {
        // Deals the pieces to the empty cells in order: for a row "x,5,x" the first piece goes to
        // cell 0 and the second to cell 2. Surplus pieces stay where they are, and surplus cells
        // stay empty.
        std::size_t j = 0;
        for (std::size_t i = 0; i < state_.size() && j < pieces.size(); ++i) {
            if (state_[i] != kMagicSquareEmptyCell)
                continue;
            const std::shared_ptr<CMagicSquareMGElement>& piece = pieces[j++];
            PlacePiece(piece, static_cast<std::int32_t>(i));
            positions_[i] = piece;
            state_[i] = piece->GetValue();
        }
        return;
    }
    // A kept board taken while a piece was lifted: the piece goes back with its value, so it is
    // never handed to a second cell.
    for (std::size_t i = 0; i < state_.size() && i < positions_.size(); ++i) {
        if (state_[i] != kMagicSquareEmptyCell)
            continue;
        if (const std::shared_ptr<CMagicSquareMGElement> piece = positions_[i].Lock()) {
            PlacePiece(piece, static_cast<std::int32_t>(i));
            state_[i] = piece->GetValue();
        }
    }
}

void CMagicSquareMinigame::Shuffle() {
    if (!layoutValid_)
        return;
    // Taken before any swap, so Solve can restore the board as dealt. OnEnter calls again only
    // when all lines still hold after a shuffle, so the arrangement saved by a repeat is a
    // solution as well.
    solution_ = positions_;
    const std::int32_t count = static_cast<std::int32_t>(positions_.size());
    const std::uint32_t steps = BoundShuffleSteps(shuffleSteps_, positions_.size());
    // The count test protects the remainders below from a board with no cells.
    for (std::uint32_t step = 0; step < steps && count > 0; ++step) {
        const std::int32_t a = EngineRand() % count;
        const std::int32_t b = EngineRand() % count;
        // A pick of the same cell twice, or of a cell without a piece, still uses up a step, so
        // fewer swaps than steps may happen. Fixed numbers have no piece and so never move.
        if (a == b)
            continue;
        const std::shared_ptr<CMagicSquareMGElement> first = positions_[a].Lock();
        const std::shared_ptr<CMagicSquareMGElement> second = positions_[b].Lock();
        if (!first || !second)
            continue;
        // The slots, the values and the places on screen change together; the values are crossed
        // because first and second were read before the swap.
        std::swap(positions_[a], positions_[b]);
        state_[a] = second->GetValue();
        state_[b] = first->GetValue();
        PlacePiece(second, a);
        PlacePiece(first, b);
    }
    CheckLines(true);
}

void CMagicSquareMinigame::OnEnter() {
    // Shuffled before the inherited entry: a board that starts on entry is active after it,
    // and an active board is never rebuilt from its layout, so it would stay solved.
    if (!randomized_) {
        ParseBoardLayout();
        // A shuffle can end on a correct board, which Update would finish at once, so it is
        // repeated until a line is broken, up to kMaxShuffles times. An invalid layout leaves all
        // lines false and ends the loop on its first pass.
        for (int shuffle = 0; shuffle < kMaxShuffles; ++shuffle) {
            Shuffle();
            if (std::find(lineStates_.begin(), lineStates_.end(), false) != lineStates_.end())
                break;
        }
        // From now on ParseBoardLayout keeps this arrangement in play as long as its vectors fit
        // the size, and a second entry does not shuffle again.
        randomized_ = true;
    }
    CBaseMinigame::OnEnter();
}

void CMagicSquareMinigame::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    // When the object is being loaded, OnLoaded does the parsing instead.
    if (!createdWhileLoading)
        ParseBoardLayout();
}

void CMagicSquareMinigame::OnLoaded() {
    // The framework's after-load runs for every minigame.
    CBaseMinigame::OnLoaded();
    // Must come before CheckLines, because it fills the cells and clears the line states the check
    // compares with.
    ParseBoardLayout();
    if (!IsEditor())
        CheckLines(true);
}

void CMagicSquareMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!IsEditor() || !field)
        return;
    const std::string& name = field->GetName();
    // These two fields decide the number and the contents of the cells, so the editor's view is
    // rebuilt when either changes.
    if (name == "Board Layout" || name == "Size")
        ParseBoardLayout();
}

void CMagicSquareMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // The search for a false entry also finds nothing in an empty vector, so without the empty
    // test a board whose lines were never set up would finish.
    if (IsActive() && !IsFinished() && !lineStates_.empty() &&
        std::find(lineStates_.begin(), lineStates_.end(), false) == lineStates_.end())
        Finish();
}

void CMagicSquareMinigame::Finish() {
    // Pieces stop taking input before the inherited finish runs, so none can be lifted from the
    // finished board.
    for (const reference_ptr<CMagicSquareMGElement>& entry : positions_)
        if (const std::shared_ptr<CMagicSquareMGElement> piece = entry.Lock())
            piece->SetNoInput(true);
    CBaseMinigame::Finish();
}

// Puts the pieces back as Shuffle saved them and finishes without waiting for Update. Cells
// without a piece keep their fixed numbers. If nothing was ever shuffled, solution_ is empty and
// the pieces stay where they are.
void CMagicSquareMinigame::Solve() {
    for (std::size_t i = 0; i < solution_.size(); ++i) {
        if (i >= positions_.size())
            break;
        positions_[i] = solution_[i];
        if (const std::shared_ptr<CMagicSquareMGElement> piece = solution_[i].Lock()) {
            if (i < state_.size())
                state_[i] = piece->GetValue();
            PlacePiece(piece, static_cast<std::int32_t>(i));
        }
    }
    CheckLines(true);
    Finish();
}

// Reached by name when a piece's flight finishes, so it marks the landing and not the moment of
// the drop.
void CMagicSquareMinigame::PlayInsertSound() {
    if (!insertSound_.empty())
        PlaySound(insertSound_);
    RunEventActions(kInsertedEvent);
}

// Empties the cell's value but not its positions_ slot, which stays reserved for the piece. The
// lines through the cell lose its number, so a checked line that was correct reports as broken.
void CMagicSquareMinigame::RemoveElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool playSound) {
    const std::int32_t i = IndexOfElement(piece);
    if (i == -1)
        return;
    if (static_cast<std::size_t>(i) < state_.size())
        state_[i] = kMagicSquareEmptyCell;
    CheckLines(false);
    if (playSound && !removeSound_.empty())
        PlaySound(removeSound_);
    RunEventActions(kRemovedEvent);
}

void CMagicSquareMinigame::DropElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool keepCarrying) {
    if (!piece)
        return;
    const vec2 at = piece->GetPosition();
    const std::int32_t column = CellAlong(at.x, GetWidth());
    const std::int32_t row = CellAlong(at.y, GetHeight());
    const std::shared_ptr<CMagicSquareMGElement> other = GetElementAt(column, row);
    // Pieces only trade places. Off the board, on a fixed number, on an empty cell or on its own
    // cell, the piece flies home.
    if (!other || other == piece) {
        ReturnElement(piece, false);
        return;
    }
    // Both cell indexes are looked up before the slots change below, while they still name the old
    // places.
    const std::int32_t t = IndexOfElement(other);
    FlyPiece(piece, t);
    // Values change at take-off and not on landing, so the board can be complete while pieces are
    // still in the air.
    if (t >= 0 && static_cast<std::size_t>(t) < state_.size())
        state_[t] = piece->GetValue();
    // Say a piece of value 4 from cell 0 lands on a 7 in cell 5. Cell 5 becomes 4, and without
    // carrying cell 0 becomes 7. With carrying cell 0 stays empty, because the 7 goes into the
    // hand.
    if (!keepCarrying) {
        const std::int32_t s = IndexOfElement(piece);
        if (s != -1) {
            FlyPiece(other, s);
            if (static_cast<std::size_t>(s) < state_.size())
                state_[s] = other->GetValue();
        }
    }
    // One pass exchanges both slots, so each piece keeps exactly one home. A carried piece now
    // belongs to the cell the dropped one left, and a later cancel returns it there.
    for (reference_ptr<CMagicSquareMGElement>& entry : positions_) {
        const std::shared_ptr<CMagicSquareMGElement> held = entry.Lock();
        if (held == piece)
            entry = other;
        else if (held == other)
            entry = piece;
    }
    CheckLines(false);
    if (keepCarrying)
        if (const std::shared_ptr<IWidgetsInputManager> input = GetEngineWidgetsInputManager())
            input->GrabWidget(other);
}

// Puts a lifted piece back into the slot positions_ kept for it and restores its value, so lines
// broken by the lift can report as created again. A null or unknown piece has no slot and is left
// alone. A cancelled gesture places the piece at once; a missed drop lets it fly.
void CMagicSquareMinigame::ReturnElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool immediate) {
    SetGfxParamInSubtree(CMagicSquareMGElement::kRestGroup);
    const std::int32_t s = IndexOfElement(piece);
    if (s == -1)
        return;
    if (immediate)
        PlacePiece(piece, s);
    else
        FlyPiece(piece, s);
    if (static_cast<std::size_t>(s) < state_.size())
        state_[s] = piece->GetValue();
    CheckLines(false);
}

void CMagicSquareMinigame::Render() {
    CBaseMinigame::Render();
    if (!IsEditor())
        return;
    const std::shared_ptr<IGfxRenderer> renderer = MagicSquareRenderer();
    if (!renderer)
        return;
    const std::uint32_t n = GetSize();
    const float w = GetWidth();
    const float h = GetHeight();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Two opposite corners are converted once and the grid is spaced between them.
    const vec2 origin = LocalToWorld({0.0f, 0.0f}, true);
    const vec2 corner = LocalToWorld({w, h}, true);
    const float width = corner.x - origin.x;
    const float height = corner.y - origin.y;
    // Runs to n inclusive, as n cells need n + 1 lines each way; size 0 draws none.
    for (std::uint32_t k = 0; k <= n && n > 0; ++k) {
        const float x = origin.x + width * static_cast<float>(k) / static_cast<float>(n);
        const float y = origin.y + height * static_cast<float>(k) / static_cast<float>(n);
        renderer->AddDebugLine({x, origin.y}, {x, origin.y + height}, blue);
        renderer->AddDebugLine({origin.x, y}, {origin.x + width, y}, blue);
    }
    for (std::size_t i = 0; i < state_.size(); ++i) {
        const std::string text = state_[i] == kMagicSquareEmptyCell ? std::string("x") : std::to_string(state_[i]);
        renderer->AddDebugTextCentered(LocalToWorld(GetCellCenter(static_cast<std::int32_t>(i)), true), text, green);
    }
    if (!layoutValid_)
        renderer->AddDebugText("Incorrect board layout", red);
    const std::size_t have = CollectElements().size();
    // Compares the pieces found below the board with the "x" fields of the layout, since each free
    // cell needs one piece.
    if (have != static_cast<std::size_t>(freeCount_))
        renderer->AddDebugText("Wrong number of elements connected. Need:" + std::to_string(freeCount_) +
                                   " Have:" + std::to_string(have),
                               red);
}

} // namespace Velto
