/*
 * Runs the second shapes-fit puzzle: it gathers the blocks, sets, home widgets and closed areas,
 * records the authored positions as targets and scatters the blocks over the homes. During play a
 * dropped block asks it for free points and for a board cell, then flags the move. The next Update
 * tests that flag once and either finishes the game or refreshes the block sets. The board grid
 * decides where a block may snap, while the solution is judged by distance to the saved positions.
 */
#include "minigames/shapes_fit/shapes_fit2_minigame.h"

#include "core/random.h"
#include "input/widgets_input_manager.h"
#include "minigames/shapes_fit/shapes_fit2_block.h"
#include "minigames/shapes_fit/shapes_fit2_block_set.h"
#include "minigames/shapes_fit/shapes_fit_support.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CShapesFit2Minigame, CBaseMinigame, "CShapesFit2Minigame", 0);

namespace {

constexpr const char* kShapesSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

} // namespace

bool CShapesFit2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShapesFit2Minigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Board Descriptor", VELTO_FIELD_OFFSET(C, boardDesc_)), 0);
    add(CreateReferenceField<CWidget>("", "Board Rect Widget", VELTO_FIELD_OFFSET(C, boardRect_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Blocks home parent", VELTO_FIELD_OFFSET(C, homeParent_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Closed area parent", VELTO_FIELD_OFFSET(C, closedParent_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Sound on block pick up", VELTO_FIELD_OFFSET(C, pickUpSound_)),
                           kShapesSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Sound on block drop", VELTO_FIELD_OFFSET(C, dropSound_)),
                           kShapesSoundFilter),
        kFieldFlagFileName);
    return ok;
}

CShapesFit2Minigame::CShapesFit2Minigame() = default;
CShapesFit2Minigame::~CShapesFit2Minigame() = default;

void CShapesFit2Minigame::Destroy() {
    // The lists hold shared pointers, so they are emptied to let go of the blocks and widgets
    // before the base class is torn down.
    blocks_.clear();
    sets_.clear();
    homes_.clear();
    closedAreas_.clear();
    CBaseMinigame::Destroy();
}

void CShapesFit2Minigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CHierarchyObject> self = DynamicCast<CHierarchyObject>(GetSelf());
    blocks_.clear();
    sets_.clear();
    CollectShapesFitObjects(self, blocks_);
    CollectShapesFitObjects(self, sets_);
    homes_.clear();
    closedAreas_.clear();
    CollectShapesFitObjects(homeParent_.Lock(), homes_);
    CollectShapesFitObjects(closedParent_.Lock(), closedAreas_);
    // Targets and scattering belong to the first initialization alone; repeating this later would
    // record the blocks' current places as their targets.
    if (IsFirstTimeInitialized()) {
        SetBlocksDraggable(true);
        const std::shared_ptr<CShapesFit2Minigame> game = DynamicCast<CShapesFit2Minigame>(GetSelf());
        for (const std::shared_ptr<CShapesFit2Block>& block : blocks_) {
            // Must come before ScatterBlocks, which overwrites the authored position. It is stored
            // in the game's local frame, the one IsOnTarget compares in.
            block->SetSavedPosition(ToLocal(block->GetPositionAbsolute()));
            block->SetGame(game);
        }
        ScatterBlocks();
    }
    ParseShapeRows(boardGrid_, boardDesc_);
    // Comes last because the sets ask the blocks for their positions and their game, which are set
    // above.
    UpdateSetStates();
}

void CShapesFit2Minigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    for (const std::shared_ptr<CShapesFit2Block>& block : blocks_)
        block->EnableOverCursor();
}

void CShapesFit2Minigame::SetBlocksDraggable(bool on) {
    for (const std::shared_ptr<CShapesFit2Block>& block : blocks_) {
        block->SetExpectTap(false);
        block->SetExpectDrag(on);
        block->SetExpectGrab(on);
        block->SetMoveWithDrag(on);
        block->SetMoveWithGrab(on);
        block->SetHideCursorOnGrab(on);
    }
}

void CShapesFit2Minigame::ScatterBlocks() {
    // Without homes the blocks stay at their authored places.
    if (homes_.empty())
        return;
    for (const std::shared_ptr<CShapesFit2Block>& block : blocks_) {
        std::size_t index = 0;
        if (homes_.size() > 1) {
            const float r = static_cast<float>(EngineRand() % 10000);
            // Rounding to the nearest index gives the first and last home half the share of an
            // inner one. With three homes, r below 2500 picks 0, below 7500 picks 1, and the rest
            // pick 2.
            index = static_cast<std::size_t>(
                std::floor(r / 10000.0f * static_cast<float>(homes_.size() - 1) + 0.5f));
            index = std::min(index, homes_.size() - 1);
        }
        const std::shared_ptr<CWidget>& home = homes_[index];
        if (!home)
            continue;
        const float r2 = static_cast<float>(EngineRand() % 10000);
        // The block goes to a point along the home's longer side, starting from its local origin:
        // in a home 300 by 40, an r2 of 5000 gives (150, 0). A square home uses its height.
        const vec2 along = home->GetWidth() > home->GetHeight() ? vec2{home->GetWidth() * r2 / 10000.0f, 0.0f}
                                                                : vec2{0.0f, home->GetHeight() * r2 / 10000.0f};
        block->SetPositionAbsolute(home->LocalToWorld(along, false));
    }
}

void CShapesFit2Minigame::UpdateSetStates() {
    // The sets run event actions, so the game is held until the loop is done.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const std::shared_ptr<CShapesFit2BlockSet>& set : sets_)
        set->UpdateState();
}

bool CShapesFit2Minigame::IsPointFree(const vec2& point) const {
    // The point is in absolute coordinates, as FindRestingPoint supplies it. An area without width
    // or height closes nothing.
    for (const std::shared_ptr<CWidget>& area : closedAreas_)
        if (area && area->GetWidth() > 0.0f && area->GetHeight() > 0.0f &&
            IsPointInWidget(point, reference_ptr<CWidget>(area)))
            return false;
    return true;
}

void CShapesFit2Minigame::PlayBlockSound(bool pickUp) {
    const std::string& name = pickUp ? pickUpSound_ : dropSound_;
    if (!name.empty())
        PlaySound(name);
}

bool CShapesFit2Minigame::TryPlaceOnBoard(const std::shared_ptr<CShapesFit2Block>& block) {
    const std::shared_ptr<CWidget> board = boardRect_.Lock();
    if (!board || !block)
        return false;
    std::vector<SPlacedShape> others;
    // Blocks off the board are listed too; FindBoardCell skips them by their unset coordinates.
    // The grid pointers point into the blocks, which blocks_ keeps alive during the call.
    for (const std::shared_ptr<CShapesFit2Block>& other : blocks_)
        if (other != block)
            others.push_back({&other->GetGrid(), other->GetBoardCoordinates()});
    // FindBoardCell measures this corner from the board's own corner, so the block's parent frame
    // needs its origin there. The pivot is taken off here and added back after snapping.
    const vec2 corner{block->GetPosition().x - block->GetPivot().x, block->GetPosition().y - block->GetPivot().y};
    std::int32_t column = 0, row = 0;
    if (!FindBoardCell(corner, board->GetWidth(), board->GetHeight(), boardGrid_, block->GetGrid(), others, false,
                       column, row))
        return false;
    // The divisions are sound because FindBoardCell has already returned false for a board grid
    // without cells.
    const float cellW = board->GetWidth() / static_cast<float>(boardGrid_.GetWidth());
    const float cellH = board->GetHeight() / static_cast<float>(boardGrid_.GetHeight());
    block->SetBoardCoordinates({static_cast<float>(column), static_cast<float>(row)});
    // With cells 50 wide and a pivot of 20, a block at 148 has its corner at 128, which is 2.56
    // cells; it snaps to column 3 and moves to 170.
    block->SetPosition({static_cast<float>(column) * cellW + block->GetPivot().x,
                        static_cast<float>(row) * cellH + block->GetPivot().y});
    return true;
}

void CShapesFit2Minigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!blockMoved_)
        return;
    // Cleared before the work below, so a move reported while events run is kept for the next
    // update. Several drops within one frame cost a single check.
    blockMoved_ = false;
    const bool solved = std::all_of(blocks_.begin(), blocks_.end(),
                                    [](const std::shared_ptr<CShapesFit2Block>& block) { return block->IsOnTarget(); });
    // Finish refreshes the sets itself, so they are updated once on either path.
    if (solved)
        Finish();
    else
        UpdateSetStates();
}

void CShapesFit2Minigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetBlocksDraggable(false);
    for (const std::shared_ptr<CShapesFit2Block>& block : blocks_) {
        MoveObjectTo(block, ToWorld(block->GetSavedPosition()), kSolveSeconds);
        // These are not the block's real cells. Any value other than the unset one will do, since
        // IsOnTarget refuses an unset block however near it is.
        block->SetBoardCoordinates({0.0f, 0.0f});
    }
    CBaseMinigame::Solve();
}

void CShapesFit2Minigame::Finish() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::Finish();
    if (const std::shared_ptr<IWidgetsInputManager> input = ShapesFitInputManager())
        input->RequestReset();
    // Dragging stops once the game is finished, so a solved block cannot be taken up again and
    // lose its coordinates.
    SetBlocksDraggable(false);
    for (const std::shared_ptr<CShapesFit2Block>& block : blocks_)
        block->DisableOverCursor();
    // Update skips its own refresh when the puzzle is solved, so without this call the sets
    // completed by the last drop would not run their events.
    UpdateSetStates();
}

} // namespace Velto
