/*
 * Runs a drag-and-drop puzzle whose state lives in lists that share one index per block: the block
 * pointers, their shape grids and their board cells. InitMinigame fills these lists, records the
 * authored places and moves the blocks to their homes. From then on a pick-up unsets the block's
 * cell and a drop tries to write a new one. Both then call UpdateSetStates, which compares sets
 * with the authored places and fires events on changes. Update polls IsComplete and calls Finish,
 * while Solve moves the blocks to their authored places itself.
 */
#include "minigames/shapes_fit/shapes_fit_minigame.h"

#include "minigames/shapes_fit/shapes_fit_support.h"

#include "core/log.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CShapesFitMinigame, CBaseMinigame, "CShapesFitMinigame", 0);

namespace {

// These two names are used both to register the handlers and to connect the blocks' triggers, so
// the two uses must stay equal.
constexpr const char* kPickUpFunction = "OnBlockPickUp";
constexpr const char* kDropFunction = "OnBlockDrop";
constexpr const char* kHomeDummyName = "dummyObject";
// Absolute point returned when no home can be worked out for a block.
const vec2 kNoHomePoint{512.0f, 384.0f};

} // namespace

// Registration and firing both build their names here, which keeps them matching: (true, 3) gives
// "OnValidSet_3" and (false, 3) gives "OnInvalidSet_3". Numbers start at 1.
std::string CShapesFitMinigame::MakeSetEventName(bool valid, std::int32_t number) {
    return (valid ? "OnValidSet_" : "OnInvalidSet_") + std::to_string(number);
}

bool CShapesFitMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShapesFitMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // ok is tested last so that the field is still added after an earlier failure; one failure
        // makes the final result false.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Blocks", VELTO_FIELD_OFFSET(C, blocksContainer_)), 0);
    add(CreateReferenceField<CScenario>("", "Hold block scenario", VELTO_FIELD_OFFSET(C, holdScenario_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Blocks home parent", VELTO_FIELD_OFFSET(C, homeParent_)), 0);
    add(CreateIntField("", "Bottom border", VELTO_FIELD_OFFSET(C, bottomBorder_)), 0);
    add(CreateStringField("", "Board Desc", VELTO_FIELD_OFFSET(C, boardDesc_)), 0);
    add(CreateStringListField("", "Blocks Desc", VELTO_FIELD_OFFSET(C, blocksDesc_)), 0);
    add(CreateReferenceField<CWidget>("", "Board Rect", VELTO_FIELD_OFFSET(C, boardRect_)), 0);
    add(CreateReferenceField<CWidget>("", "Unmatched Pieces Board Rect", VELTO_FIELD_OFFSET(C, unmatchedRect_)), 0);
    add(MarkSoundNameField(CreateStringField("", "Sound on block pick up", VELTO_FIELD_OFFSET(C, pickUpSound_))), 0);
    add(MarkSoundNameField(CreateStringField("", "Sound on block drop", VELTO_FIELD_OFFSET(C, dropSound_))), 0);
    add(CreateStringField("", "Sets of blocks with events", VELTO_FIELD_OFFSET(C, setsText_)), 0);
    // The references form a plain array, so each field's offset is the array's offset plus i
    // elements; the titles run from "Closed area 1" to "Closed area 4".
    for (std::int32_t i = 0; i < kClosedAreaCount; ++i)
        add(CreateReferenceField<CWidget>("", "Closed area " + std::to_string(i + 1),
                                          static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, closedAreas_) +
                                                                     i * sizeof(reference_ptr<CWidget>))),
            0);
    // Entry i of "Block objects" and entry i of "Block positions" describe the same block.
    add(CreateReferenceVectorField<CMinigameObject>("", "Block objects", VELTO_FIELD_OFFSET(C, blockObjects_)),
        kFieldFlagReported);
    add(CreateVectorField<vec2>("", "Block positions", VELTO_FIELD_OFFSET(C, blockPositions_)), kFieldFlagReported);
    // Registers 2 x 8 = 16 event groups. UpdateSetStates stops at the same kMaxFiringSets, so it
    // fires no event without a group here.
    for (const bool valid : {true, false})
        for (std::int32_t n = 1; n <= kMaxFiringSets; ++n)
            ok = AddActionGroupField(classInfo, "Events", MakeSetEventName(valid, n)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kPickUpFunction, &C::OnBlockPickUp)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kDropFunction, &C::OnBlockDrop)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CShapesFitMinigame::CShapesFitMinigame() = default;
CShapesFitMinigame::~CShapesFitMinigame() = default;

// An object without an owning hierarchy counts as not being in the editor.
bool CShapesFitMinigame::IsEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

vec2 CShapesFitMinigame::ToLocal(const vec2& world) const { return WorldToLocal(world, false); }
vec2 CShapesFitMinigame::ToWorld(const vec2& local) const { return LocalToWorld(local, false); }

// Drops the shared pointers to blocks, homes and the held block before the base class is
// destroyed, so this object no longer keeps them alive.
void CShapesFitMinigame::Destroy() {
    blocks_.clear();
    hand_.reset();
    homes_.clear();
    sets_.clear();
    CBaseMinigame::Destroy();
}

// Set-up.

void CShapesFitMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // Holds a strong reference to this object for the whole set-up, since the event actions run by
    // UpdateSetStates at the end could otherwise release it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    homes_.clear();
    CollectShapesFitObjects(homeParent_.Lock(), homes_);
    const bool fresh = IsFirstTimeInitialized();
    if (fresh) {
        // Blocks are gathered on the first initialization only, those below the container before
        // those below the unmatched rect. This order fixes the index that "Blocks Desc", "Block
        // positions" and the sets refer to. Later initializations reuse blockObjects_.
        for (const std::shared_ptr<CHierarchyObject>& container :
             {blocksContainer_.Lock(), std::shared_ptr<CHierarchyObject>(unmatchedRect_.Lock())}) {
            std::vector<std::shared_ptr<CMinigameObject>> found;
            CollectShapesFitObjects(container, found);
            for (const std::shared_ptr<CMinigameObject>& block : found)
                blockObjects_.emplace_back(block);
        }
    }
    blocks_.clear();
    // A reference that no longer resolves is kept as null. Skipping it would shift the later
    // blocks away from their texts and positions, which is why the loops over blocks_ test for
    // null.
    for (const reference_ptr<CMinigameObject>& entry : blockObjects_)
        blocks_.push_back(entry.Lock());
    if (fresh && !blocks_.empty()) {
        const bool desktop = ShapesFitOnDesktop();
        const std::shared_ptr<CRttiClass> self = LockSelf();
        for (const std::shared_ptr<CMinigameObject>& block : blocks_) {
            if (!block)
                continue;
            // Drag and, on desktop, grab events lead to the same two handlers, and a cancelled
            // move is handled as a drop.
            block->ConnectTriggerOnce("OnDragStart", self, kPickUpFunction, false);
            block->ConnectTriggerOnce("OnDragEnd", self, kDropFunction, false);
            block->ConnectTriggerOnce("OnDragCancel", self, kDropFunction, false);
            if (desktop) {
                block->ConnectTriggerOnce("OnGrabStart", self, kPickUpFunction, false);
                block->ConnectTriggerOnce("OnGrabEnd", self, kDropFunction, false);
                block->ConnectTriggerOnce("OnGrabCancel", self, kDropFunction, false);
            }
            // Records the authored place, in the minigame's own frame, as the block's target. This
            // must come before PlaceBlocksAtHome, which overwrites the position.
            block->SetSavedPosition(ToLocal(block->GetPositionAbsolute()));
        }
        SetBlocksDraggable(true);
        PlaceBlocksAtHome();
    }
    // One grid and one entry of "Block positions" per block, whatever "Blocks Desc" holds:
    // a block without a text would otherwise be read past the list, or never be looked at.
    blockGrids_.assign(blocks_.size(), ShapeGrid());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (i < blocksDesc_.size())
            ParseShape(blocksDesc_[i], blockGrids_[i]);
        else
            LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: block %zu has no text in \"Blocks Desc\"",
                       GetName().c_str(), i + 1);
    }
    boardGrid_ = ShapeGrid();
    ParseShape(boardDesc_, boardGrid_);
    // resize keeps the entries that already exist and marks only added ones as unset, so cells
    // held before a repeated initialization survive it.
    blockPositions_.resize(blocks_.size(), ShapeGrid::UnsetPosition);
    sets_.clear();
    // The parser receives the block count, and its indices are used directly on blocks_.
    for (const std::vector<std::int32_t>& indices :
         ParseBlockSets(setsText_, static_cast<std::int32_t>(blocks_.size()))) {
        SBlockSet& set = sets_.emplace_back();
        for (const std::int32_t index : indices)
            set.blocks.push_back(blocks_[static_cast<std::size_t>(index)]);
    }
    // The rebuilt sets start as not valid, so a set that already lies in place fires its
    // "OnValidSet_N" event here.
    UpdateSetStates();
}

void CShapesFitMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    for (const std::shared_ptr<CMinigameObject>& block : blocks_)
        if (block)
            block->EnableOverCursor();
}

// Switches dragging and, on desktop, grabbing for the existing blocks. Taps are turned off
// whichever way the switch goes.
void CShapesFitMinigame::SetBlocksDraggable(bool on) {
    const bool desktop = ShapesFitOnDesktop();
    for (const std::shared_ptr<CMinigameObject>& block : blocks_) {
        if (!block)
            continue;
        block->SetExpectTap(false);
        block->SetExpectDrag(on);
        block->SetMoveWithDrag(on);
        if (desktop) {
            block->SetExpectGrab(on);
            block->SetMoveWithGrab(on);
            block->SetHideCursorOnGrab(on);
        }
    }
}

// Blocks and sets.

std::int32_t CShapesFitMinigame::IndexOfBlock(const std::shared_ptr<CHierarchyObject>& block) const {
    // Callers compare the result with a list size, so the largest int fails their range test and a
    // null or foreign block is turned away without a separate check.
    if (!block)
        return std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i] == block)
            return static_cast<std::int32_t>(i);
    return std::numeric_limits<std::int32_t>::max();
}

bool CShapesFitMinigame::IsBlockOnTarget(const std::shared_ptr<CMinigameObject>& block) const {
    const std::int32_t index = IndexOfBlock(block);
    if (index < 0 || static_cast<std::size_t>(index) >= blockPositions_.size())
        return false;
    // Distance alone is not enough: a block lying near its target but holding no cell does not
    // count.
    if (ShapeGrid::IsUnset(blockPositions_[static_cast<std::size_t>(index)]))
        return false;
    // Both points are in the minigame's frame, so the result does not depend on whether the
    // block's parent is the board or the unmatched rect.
    const vec2 local = ToLocal(block->GetPositionAbsolute());
    const vec2& saved = block->GetSavedPosition();
    const float dx = local.x - saved.x, dy = local.y - saved.y;
    // The limit is inclusive. An offset of (3, 2) gives about 3.6 and passes; (3, 3) gives about
    // 4.2 and fails.
    return std::sqrt(dx * dx + dy * dy) <= kOnTargetDistance;
}

bool CShapesFitMinigame::IsSetOnTarget(const SBlockSet& set) const {
    // A null block is never on target, so a set containing one cannot become valid. A set with no
    // blocks would count as on target.
    return std::all_of(set.blocks.begin(), set.blocks.end(),
                       [&](const std::shared_ptr<CMinigameObject>& block) { return IsBlockOnTarget(block); });
}

void CShapesFitMinigame::UpdateSetStates() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::size_t count = std::min<std::size_t>(sets_.size(), kMaxFiringSets);
    // The size is tested again on each pass because the event actions run inside the loop may
    // change sets_.
    for (std::size_t i = 0; i < count && i < sets_.size(); ++i) {
        const bool onTarget = IsSetOnTarget(sets_[i]);
        const bool wasValid = sets_[i].valid;
        // The new state is stored before the actions run, so a nested call from an action sees it
        // and does not fire the same event again.
        sets_[i].valid = onTarget;
        if (onTarget && !wasValid)
            RunEventActions(MakeSetEventName(true, static_cast<std::int32_t>(i + 1)));
        else if (!onTarget && wasValid)
            RunEventActions(MakeSetEventName(false, static_cast<std::int32_t>(i + 1)));
    }
}

// Winning needs a cell for every block, not the authored one, so another arrangement that fits
// also counts. A held block blocks completion. While skipping, idle forwarders are enough, because
// Solve does not write blockPositions_.
bool CShapesFitMinigame::IsComplete() const {
    if (hand_)
        return false;
    if (IsSkipping() && AreForwardersIdle())
        return true;
    // A placed block may stand on a negative column when its grid starts with empty columns;
    // only the unset marker means off the board.
    return std::none_of(blockPositions_.begin(), blockPositions_.end(), ShapeGrid::IsUnset);
}

// Play.

void CShapesFitMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // IsInteractive turns false once the game is finished, so Finish is not called again from
    // here.
    if (IsInteractive() && !IsEditor() && IsComplete())
        Finish();
}

void CShapesFitMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    // With an empty hand only the base class acts, so the drop sound plays once for each held
    // block.
    if (!hand_)
        return;
    SetHoldScenarioPlaying(false);
    hand_.reset();
    if (!dropSound_.empty())
        PlaySound(dropSound_);
}

void CShapesFitMinigame::SetHoldScenarioPlaying(bool play) {
    const std::shared_ptr<CScenario> scenario = holdScenario_.Lock();
    if (!scenario)
        return;
    // All tracks are pointed at the held block before playing, so one scenario serves every block.
    // A request to play with an empty hand falls through to the stop path.
    if (play && hand_) {
        for (std::uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
            if (const std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTargetObject(hand_);
        scenario->Play();
        return;
    }
    scenario->SetTime(0.0f);
    // Applies the tracks at time zero before stopping, so the block is left with the scenario's
    // starting values and not those of a half-played frame.
    scenario->ApplyTracksAt(0.0f);
    scenario->Stop();
}

void CShapesFitMinigame::HideWidgetChildren(const std::shared_ptr<CMinigameObject>& block) {
    if (!block)
        return;
    // Only direct children that are widgets are hidden; deeper ones are not visited.
    for (CHierarchyObject* child : block->GetChildren())
        if (CWidget* widget = child != nullptr ? dynamic_cast<CWidget*>(child) : nullptr)
            widget->Hide();
}

vec2 CShapesFitMinigame::GetHomePosition(std::int32_t index) {
    if (blocks_.empty() || homes_.empty())
        return kNoHomePoint;
    // Spreads the blocks evenly over the homes laid end to end, each in the middle of its share.
    // With 6 blocks and 2 homes, block 4 gives 4.5 / 6 * 2 = 1.5: k = 1 picks the second home and
    // f = 0.5 its middle.
    const float t = (static_cast<float>(index) + 0.5f) / static_cast<float>(blocks_.size()) *
                    static_cast<float>(homes_.size());
    const auto k = static_cast<std::int32_t>(t);
    const float f = t - static_cast<float>(k);
    if (k < 0 || static_cast<std::size_t>(k) >= homes_.size() || !homes_[static_cast<std::size_t>(k)])
        return kNoHomePoint;
    const std::shared_ptr<CWidget>& home = homes_[static_cast<std::size_t>(k)];
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    // A temporary widget below the home lets the hierarchy turn a point inside the home into an
    // absolute one.
    const std::shared_ptr<CHierarchyObject2D> dummy =
        hierarchy ? DynamicCast<CHierarchyObject2D>(hierarchy->NewObject(kHomeDummyName, "CWidget", home)) : nullptr;
    if (!dummy)
        return kNoHomePoint;
    // Blocks are spread along the home's longer side; a square home uses its width.
    if (home->GetWidth() < home->GetHeight())
        dummy->SetPosition({0.0f, f * home->GetHeight()});
    else
        dummy->SetPosition({f * home->GetWidth(), 0.0f});
    // The point must be read before the temporary widget is deleted.
    const vec2 point = dummy->GetPositionAbsolute();
    if (CHierarchy* owning = dummy->GetOwningHierarchy())
        owning->DeleteObject(dummy);
    return point;
}

void CShapesFitMinigame::PlaceBlocksAtHome() {
    // A null block still uses up its index, so the others keep their places along the homes.
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i])
            blocks_[i]->SetPositionAbsolute(GetHomePosition(static_cast<std::int32_t>(i)));
}

void CShapesFitMinigame::OnBlockPickUp(const SEventCallInfo& info) {
    if (!IsInteractive() || IsSkipping())
        return;
    const std::shared_ptr<CMinigameObject> block = DynamicCast<CMinigameObject>(info.sender);
    // Only the minigame's own blocks have an entry to unset.
    const std::int32_t index = IndexOfBlock(block);
    if (!block || static_cast<std::size_t>(index) >= blocks_.size())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Remembers where the drag began, in the minigame's frame; FindDropPoint pulls the block back
    // towards this point.
    grabPoint_ = ToLocal(block->GetPositionAbsolute());
    if (hand_) {
        // A second start event for the block already held refreshes the grab point but repeats
        // nothing else.
        if (hand_ == block)
            return;
        // Another block still in the hand is let go first. Its cell stays unset, so the puzzle
        // cannot be won by placement until it is put down on the board.
        ReleaseCursorObject();
    }
    hand_ = block;
    // Repeats until MoveForward reports that the block can go no further.
    while (block->MoveForward()) {
    }
    // hand_ must be set by now, because the scenario's tracks are aimed at it.
    SetHoldScenarioPlaying(true);
    // Frees the cell before UpdateSetStates runs; that is what makes a set containing this block
    // lose its valid state and fire "OnInvalidSet_N".
    if (static_cast<std::size_t>(index) < blockPositions_.size())
        blockPositions_[static_cast<std::size_t>(index)] = ShapeGrid::UnsetPosition;
    HideWidgetChildren(block);
    UpdateSetStates();
    if (!pickUpSound_.empty())
        PlaySound(pickUpSound_);
}

// An area that is missing or has no width or height closes nothing off.
bool CShapesFitMinigame::IsFreePoint(const vec2& point) const {
    for (const reference_ptr<CWidget>& area : closedAreas_) {
        const std::shared_ptr<CWidget> widget = area.Lock();
        if (widget && widget->GetWidth() > 0.0f && widget->GetHeight() > 0.0f && IsPointInWidget(point, area))
            return false;
    }
    return true;
}

vec2 CShapesFitMinigame::FindDropPoint(const std::shared_ptr<CMinigameObject>& block) const {
    const vec2 resolution = ShapesFitResolution();
    const float w = resolution.x, h = resolution.y;
    const vec2 s = ToWorld(grabPoint_);
    const vec2 d = block->GetPositionAbsolute();
    const vec2 m{d.x - s.x, d.y - s.y};
    // A fifth of the drag, used for side steps back along one axis. Dragging from (100, 100) to
    // (300, 200) gives bx = 40 and by = 20, so the first candidates are (300, 200), (300, 180) and
    // (260, 200).
    const float bx = 0.2f * m.x, by = 0.2f * m.y;
    // The border is given in 1024ths of the height: 100 on a height of 768 takes off 75 and leaves
    // 693 as the lowest y.
    const float lowest = h - h * static_cast<float>(bottomBorder_) / 1024.0f;
    // Walks back from the drop (share 1) to the grab point (share 0) in 21 positions, each 5% of
    // the drag apart.
    for (std::int32_t i = 0; i <= 20; ++i) {
        const float share = static_cast<float>(20 - i) / 20.0f;
        const vec2 p{s.x + m.x * share, s.y + m.y * share};
        for (const vec2& candidate : {p, vec2{p.x, p.y - by}, vec2{p.x - bx, p.y}}) {
            if (!IsFreePoint(candidate))
                continue;
            return {std::max(0.0f, std::min(candidate.x, w)), std::max(0.0f, std::min(candidate.y, lowest))};
        }
    }
    // With no free candidate, the block returns to where it was picked up.
    return s;
}

// Returns true only when the block has been given a cell. On failure the block's entry is left as
// it was, which after a pick-up means unset.
bool CShapesFitMinigame::TryPlaceOnBoard(const std::shared_ptr<CMinigameObject>& block) {
    const std::shared_ptr<CWidget> board = boardRect_.Lock();
    const std::int32_t index = IndexOfBlock(block);
    if (!board || static_cast<std::size_t>(index) >= blocks_.size())
        return false;
    std::shared_ptr<CWidget> parent = unmatchedRect_.Lock();
    if (!parent)
        parent = board;
    std::vector<SPlacedShape> others;
    // The block's own shape is left out, so it cannot collide with itself.
    for (std::size_t i = 0; i < blocks_.size() && i < blockPositions_.size(); ++i)
        if (static_cast<std::int32_t>(i) != index)
            others.push_back({&blockGrids_[i], blockPositions_[i]});
    // The position refers to the pivot, so subtracting the pivot gives the corner that is matched
    // against the cells.
    const vec2 corner{block->GetPosition().x - block->GetPivot().x, block->GetPosition().y - block->GetPivot().y};
    std::int32_t column = 0, row = 0;
    if (!FindBoardCell(corner, board->GetWidth(), board->GetHeight(), boardGrid_,
                       blockGrids_[static_cast<std::size_t>(index)], others, true, column, row)) {
        if (block->GetParent() != parent)
            block->Reparent(parent, true);
        return false;
    }
    const float cellW = board->GetWidth() / static_cast<float>(boardGrid_.GetWidth());
    const float cellH = board->GetHeight() / static_cast<float>(boardGrid_.GetHeight());
    // The entry and the snapped position must both be written before IsBlockOnTarget is asked,
    // since it reads both.
    blockPositions_[static_cast<std::size_t>(index)] = {static_cast<float>(column), static_cast<float>(row)};
    // Puts the block's corner on the cell's corner. On a board 400 wide with 8 columns a cell is
    // 50 wide, so column 3 with a pivot x of 25 gives x = 175.
    block->SetPosition({static_cast<float>(column) * cellW + block->GetPivot().x,
                        static_cast<float>(row) * cellH + block->GetPivot().y});
    // Only a block at its authored place goes below the board widget; one that merely fits stays
    // below the unmatched rect, when there is one.
    if (IsBlockOnTarget(block))
        parent = board;
    if (block->GetParent() != parent)
        block->Reparent(parent, true);
    return true;
}

void CShapesFitMinigame::OnBlockDrop(const SEventCallInfo& info) {
    // A drop after the finish, or of an object that is not one of the blocks, moves nothing.
    if (!IsInteractive())
        return;
    const std::shared_ptr<CMinigameObject> block = DynamicCast<CMinigameObject>(info.sender);
    if (!block || static_cast<std::size_t>(IndexOfBlock(block)) >= blocks_.size())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The block is moved to its resting point first, because TryPlaceOnBoard looks for a cell from
    // the block's current position.
    block->SetPositionAbsolute(FindDropPoint(block));
    // Without a cell the drop ends here: hand_ stays set and the hold scenario is not stopped
    // until a later placement, another block's pick-up or a release.
    if (!TryPlaceOnBoard(block))
        return;
    HideWidgetChildren(block);
    ReleaseCursorObject();
    UpdateSetStates();
}

// The end.

void CShapesFitMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Letting go first stops the hold scenario, so it no longer drives a block that is about to be
    // moved.
    ReleaseCursorObject();
    SetBlocksDraggable(false);
    const std::shared_ptr<CWidget> board = boardRect_.Lock();
    for (const std::shared_ptr<CMinigameObject>& block : blocks_) {
        if (!block)
            continue;
        // Each block joins the board before its move starts, whichever parent it had during play.
        if (board && block->GetParent() != board)
            block->Reparent(board, true);
        const vec2 target = ToWorld(block->GetSavedPosition());
        HideWidgetChildren(block);
        MoveObjectTo(block, target, kSolveSeconds);
    }
}

void CShapesFitMinigame::Finish() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::Finish();
    SetBlocksDraggable(false);
    for (const std::shared_ptr<CMinigameObject>& block : blocks_)
        if (block)
            block->DisableOverCursor();
    // Gives every block a set entry, so the check below judges by distance alone. After Solve the
    // entries may still be unset, and sets moved into place would otherwise not fire
    // "OnValidSet_N".
    std::fill(blockPositions_.begin(), blockPositions_.end(), vec2{0.0f, 0.0f});
    UpdateSetStates();
}

} // namespace Velto
