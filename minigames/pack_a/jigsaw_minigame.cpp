/*
 * Runs a jigsaw board by passing pieces through one shared slot, held_. InitMinigame fills pieces_
 * and connects each piece's triggers by name to the handlers here; a press fills held_, and a drag
 * end or a board click goes through LayDown, which tests the spot, fires an event and empties
 * held_ through ReleaseCursorObject. Update asks on each active tick whether the real pieces all
 * lie home, so no handler has to report the win. The order of pieces_ matters throughout: the
 * index decides whether a piece is real, which home slot it gets and where it sorts among its
 * siblings. The piece class adds a gliding grab offset and an editor copy of the saved pose.
 */
#include "minigames/pack_a/jigsaw_minigame.h"

#include "core/random.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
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
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CJigsawMGPiece, CMinigameObject, "CJigsawMGPiece", 0);
VELTO_RTTI_CLASS(CJigsawMinigame, CBaseMinigame, "CJigsawMinigame", 0);

namespace {

constexpr float kJigsawPi = 3.1415927f;
constexpr float kJigsawTwoPi = 6.2831855f;
// Half a quarter turn, added before truncation in SnapToQuarterTurn so that the cut rounds to the
// nearest quarter.
constexpr float kEighthTurn = 0.7853982f;
constexpr float kExactTolerance = 1.0f;
constexpr float kSolveSeconds = 1.0f;
// Where shuffled pieces go without home strips.
constexpr float kNoHomeX = 512.0f, kNoHomeY = 384.0f;
// The drop's walk back: 21 points from the drop to the anchor.
constexpr int kDropSteps = 20;
// Share of the whole drag by which the two side candidates in FindDropPosition run ahead on one
// axis; 0.2 equals four of the twenty steps.
constexpr float kDropStepShare = 0.2f;
constexpr std::uint32_t kEditorCommandFlag = 0x80000;
constexpr std::uint32_t kStateFieldFlag = 1;

constexpr const char* kRotatedEvent = "OnBlockRotated";
constexpr const char* kRightEvent = "OnBlockLaidDownRight";
constexpr const char* kWrongEvent = "OnBlockLaidDownWrong";
constexpr const char* kCorrectPlacementEvent = "OnCorrectPlacement";

// Filled once the fields are registered and shared by all pieces; OnNotification compares against
// them to tell which field changed.
CFieldHandle saveStateField;
CFieldHandle statePositionField;
CFieldHandle stateRotationField;

vec2 JigsawAdd(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 JigsawSub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 JigsawScale(const vec2& a, float f) { return {a.x * f, a.y * f}; }
float JigsawDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The inner fmod keeps the sign of its input, so one turn is added and the remainder taken again
// to land in 0 to two pi: -0.5 becomes 5.783 and 7.0 becomes 0.717.
float NormaliseTurn(float angle) { return std::fmod(std::fmod(angle, kJigsawTwoPi) + kJigsawTwoPi, kJigsawTwoPi); }

// A position in the object's parent space taken to the screen, as its own position would be.
vec2 PositionSpaceToScreen(const CHierarchyObject2D& object, const vec2& position) {
    // Only the difference from the object's current position is converted and then added to its
    // absolute position, so the parent's own origin is not needed. For the current position the
    // difference is zero and the result is the absolute position itself.
    return JigsawAdd(object.GetPositionAbsolute(), object.ParentVectorToWorld(JigsawSub(position, object.GetPosition())));
}

// Null when the sender is not a minigame object, which is why the handlers test the result before
// using it.
std::shared_ptr<CMinigameObject> SenderPiece(const SEventCallInfo& info) {
    return DynamicCast<CMinigameObject>(info.sender);
}

} // namespace

// CJigsawMGPiece

bool CJigsawMGPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CJigsawMGPiece;
    bool ok = true;
    // Collects failures in ok without stopping, so one refused field does not keep the later ones
    // from being registered. Flags go on the field AddField returned, which may be null, and that
    // same field is what the handles below store.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateBoolField("", "Allow grab in any point", VELTO_FIELD_OFFSET(C, allowGrabAnyPoint_)),
                            "Grab point will not be moved to pivot in DragStart"),
        0);
    CClassTypeInfo::BeginGroup("Saved State");
    saveStateField.Assign(add(SetFieldDescription(CreateValuelessField("Saved State", "Save State"),
                                                  "Saves current position and rotation"),
                              kEditorCommandFlag));
    statePositionField.Assign(add(SetFieldStep(SetFieldPrecision(CreateVec2Field("Saved State", "Position",
                                                                                 VELTO_FIELD_OFFSET(C, statePosition_)),
                                                                 0),
                                               1.0f),
                                  0));
    stateRotationField.Assign(add(SetFieldStep(SetFieldPrecision(CreateFloatField("Saved State", "Rotation",
                                                                                  VELTO_FIELD_OFFSET(C, stateRotation_)),
                                                                 0),
                                               1.0f),
                                  kFieldFlagAngle));
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateFloatField("", "DragOffset Animation Length",
                                             VELTO_FIELD_OFFSET(C, offsetAnimationLength_)),
                            ""),
        0);
    // The call stands to the left of && so that the event is registered even after an earlier
    // failure.
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", kCorrectPlacementEvent),
                             "Invoked when piece is placed on its final position") != nullptr &&
         ok;
    return ok;
}

CJigsawMGPiece::CJigsawMGPiece() = default;
CJigsawMGPiece::~CJigsawMGPiece() = default;

// Slides the grab offset linearly from startOffset_ to targetOffset_ and moves the piece by the
// change alone, so it glides even while the pointer rests. With a length of 0.2 s, a 0.05 s tick
// takes an offset of 10 with target 0 to 7.5 and moves the piece by -2.5. Before the first drag
// the offsets are all zero and the move is zero too.
void CJigsawMGPiece::Update(float seconds) {
    CMinigameObject::Update(seconds);
    if (!(offsetAnimationLength_ > 0.0f) || !(offsetElapsed_ < offsetAnimationLength_))
        return;
    // Capped at the length so that the last step lands on the target, and the test above then ends
    // the slide.
    offsetElapsed_ = std::min(offsetElapsed_ + seconds, offsetAnimationLength_);
    const vec2 previous = currentOffset_;
    currentOffset_ = JigsawAdd(startOffset_, JigsawScale(JigsawSub(targetOffset_, startOffset_),
                                                         offsetElapsed_ / offsetAnimationLength_));
    SetPositionAbsolute(JigsawAdd(GetPositionAbsolute(), JigsawSub(currentOffset_, previous)));
}

// The state fields only mirror the saved pose, so they are refilled from it after loading.
void CJigsawMGPiece::OnLoaded() {
    CMinigameObject::OnLoaded();
    statePosition_ = GetSavedPosition();
    stateRotation_ = GetSavedRotation();
}

// Keeps the mirror fields and the saved pose equal in both directions: the save command copies the
// current pose into both, while an edit of one field is pushed into its saved value. A new way of
// changing either side has to update the other as well.
void CJigsawMGPiece::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMinigameObject::OnNotification(field);
    if (saveStateField.Matches(field)) {
        statePosition_ = GetPosition();
        stateRotation_ = GetRotation();
        SetSavedPosition(statePosition_);
        SetSavedRotation(stateRotation_);
        // The two values were changed by code and not through their fields, so the change is
        // announced for them here.
        PostNotification(statePositionField.Get());
        PostNotification(stateRotationField.Get());
    } else if (statePositionField.Matches(field)) {
        SetSavedPosition(statePosition_);
    } else if (stateRotationField.Matches(field)) {
        SetSavedRotation(stateRotation_);
    }
}

// Works out where the grab offset starts and where it should end. The base sees a zero offset, so
// what it leaves in info.offset is its own choice; that is the target, with the original offset
// added back if any grab point is allowed. The caller gets the starting offset, so the piece does
// not jump, unless there is no animation and the target applies at once.
void CJigsawMGPiece::DragStart(SDragGestureEventInfo& info) {
    startOffset_ = info.offset;
    info.offset = {0.0f, 0.0f};
    CMinigameObject::DragStart(info);
    targetOffset_ = allowGrabAnyPoint_ ? JigsawAdd(info.offset, startOffset_) : info.offset;
    currentOffset_ = startOffset_;
    offsetElapsed_ = 0.0f;
    info.offset = startOffset_;
    if (!(offsetAnimationLength_ > 0.0f)) {
        info.offset = targetOffset_;
        currentOffset_ = targetOffset_;
    }
}

void CJigsawMGPiece::DragUpdate(SDragGestureEventInfo& info) {
    // Replaces the incoming offset with the animated one, so the base's drag and the slide in
    // Update work from the same value.
    info.offset = currentOffset_;
    CMinigameObject::DragUpdate(info);
}

void CJigsawMGPiece::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    // Marks the slide as finished; otherwise Update would go on moving the piece after it was
    // dropped.
    offsetElapsed_ = offsetAnimationLength_;
}

// CJigsawMinigame

bool CJigsawMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CJigsawMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Blocks", VELTO_FIELD_OFFSET(C, blocks_)), 0);
    add(CreateFloatField("", "Final position tolerance", VELTO_FIELD_OFFSET(C, tolerance_)), 0);
    add(CreateReferenceField<CScenario>("", "Hold block scenario", VELTO_FIELD_OFFSET(C, holdScenario_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Blocks home parent", VELTO_FIELD_OFFSET(C, homeParent_)), 0);
    add(CreateIntField("", "Bottom border", VELTO_FIELD_OFFSET(C, bottomBorder_)), 0);
    // The array is registered as separate fields, each at the array's offset plus i elements, with
    // labels counting from 1 to 4.
    for (std::size_t i = 0; i < kClosedAreaCount; ++i) {
        const auto offset = static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, closedAreas_) + i * sizeof(reference_ptr<CWidget>));
        add(CreateReferenceField<CWidget>("", "Closed area " + std::to_string(i + 1), offset), 0);
    }
    add(CreateIntField("", "Not fake blocks count", VELTO_FIELD_OFFSET(C, realCount_)), 0);
    add(SetFieldDescription(CreateBoolField("", "Ignore clicks", VELTO_FIELD_OFFSET(C, ignoreClicks_)),
                            "If set to true, objects will not react on clicking"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Correct Piece To Bottom", VELTO_FIELD_OFFSET(C, correctToBottom_)),
                            "If set to true, correctly placed pieces will be moved below pieces which still aren't "
                            "placed on their final position"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Hide Blocks Children", VELTO_FIELD_OFFSET(C, hideChildren_)),
                            "If set to true, block child objects will be hidden when block is placed on correct "
                            "position"),
        0);
    add(CreateBoolField("", "Randomize pieces", VELTO_FIELD_OFFSET(C, randomize_)), 0);
    add(CreateReferenceVectorField<CMinigameObject>("", "blocksVec", VELTO_FIELD_OFFSET(C, blocksVec_)),
        kStateFieldFlag);
    add(CreateBoolField("", "Blocks rotation enabled", VELTO_FIELD_OFFSET(C, rotationEnabled_)), 0);
    add(SetFieldDescription(CreateBoolField("", "Use Widget Highlighter", VELTO_FIELD_OFFSET(C, useHighlighter_)),
                            "Use Automatic highlight generated by WidgetHighlighter."),
        0);
    for (const char* event : {kRotatedEvent, kRightEvent, kWrongEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // InitMinigame connects triggers by some of these strings, so a handler's name must be changed
    // in both places.
    function(MakeFunctionDef("BlockPressed", &C::BlockPressed));
    function(MakeFunctionDef("BlockClicked", &C::BlockClicked));
    function(MakeFunctionDef("OnBlockDragEnd", &C::OnBlockDragEnd));
    function(MakeFunctionDef("DropHoldObject", &C::DropHoldObject));
    function(MakeFunctionDef("RotateBlockRight", &C::RotateBlockRight));
    function(MakeFunctionDef("RotateBlockLeft", &C::RotateBlockLeft));
    function(MakeFunctionDef("OnMGRotationEnded", &C::OnMGRotationEnded));
    return ok;
}

CJigsawMinigame::CJigsawMinigame() = default;
CJigsawMinigame::~CJigsawMinigame() = default;

void CJigsawMinigame::FireEvent(const char* name) { RunEventActions(name); }

// The strong references to pieces and home strips are let go before the base tears down, so this
// object does not keep them alive any longer.
void CJigsawMinigame::Destroy() {
    pieces_.clear();
    blocksVec_.clear();
    held_.reset();
    homes_.clear();
    CBaseMinigame::Destroy();
}

// The first start takes the pieces from the children of the blocks root, in child order, and
// records them in blocksVec_. Later starts rebuild pieces_ from that list, skipping entries that
// no longer resolve, and return early: they connect no triggers and do not shuffle, so the saved
// poses and the layout stay as they are.
void CJigsawMinigame::InitMinigame() {
    homes_.clear();
    CollectChildrenOfType(homes_, homeParent_.Lock());
    pieces_.clear();
    if (!IsFirstTimeInitialized()) {
        for (const reference_ptr<CMinigameObject>& entry : blocksVec_)
            if (std::shared_ptr<CMinigameObject> piece = entry.Lock())
                pieces_.push_back(std::move(piece));
        return;
    }
    blocksVec_.clear();
    if (const std::shared_ptr<CHierarchyObject> root = blocks_.Lock())
        for (CHierarchyObject* child : root->GetChildren())
            if (child != nullptr)
                if (std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(child->GetSelf()))
                    pieces_.push_back(std::move(piece));
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CMinigameObject>& piece : pieces_) {
        blocksVec_.emplace_back(piece);
        piece->SetExpectDrag(true);
        if (rotationEnabled_)
            piece->SetExpectRotation(true);
        piece->SetMoveWithDrag(true);
        piece->ConnectTriggerOnce("OnDragStart", self, "BlockPressed", false);
        if (!ignoreClicks_)
            piece->ConnectTriggerOnce("OnClick", self, "BlockClicked", false);
        piece->ConnectTriggerOnce("OnDragEnd", self, "OnBlockDragEnd", false);
        piece->ConnectTriggerOnce("OnDragCancel", self, "OnBlockDragEnd", false);
        // The authored pose becomes the solution and has to be stored before ShufflePieces
        // overwrites it. Without shuffling, the saved pose each piece already carries is used.
        if (randomize_) {
            piece->SetSavedPosition(piece->GetPosition());
            piece->SetSavedRotation(piece->GetRotation());
        }
        if (rotationEnabled_) {
            piece->ConnectTriggerOnce("OnRotateStart", self, "BlockPressed", false);
            piece->ConnectTriggerOnce("OnRotateEnd", self, "OnMGRotationEnded", false);
        }
    }
    // Runs after the loop because slot positions depend on the final number of pieces, and because
    // every solution pose must be stored by then.
    if (randomize_)
        ShufflePieces();
}

void CJigsawMinigame::BuildBoard() {
    for (const std::shared_ptr<CMinigameObject>& piece : pieces_) {
        piece->SetNoInput(false);
        piece->EnableOverCursor();
    }
}

void CJigsawMinigame::Finish() {
    CBaseMinigame::Finish();
    for (const std::shared_ptr<CMinigameObject>& piece : pieces_)
        piece->DisableOverCursor();
}

// Only the rotation is drawn at random, in whole quarter turns that the player's own quarter turns
// can undo; the place follows from the piece's index.
void CJigsawMinigame::ShufflePieces() {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const std::shared_ptr<CMinigameObject>& piece = pieces_[i];
        if (rotationEnabled_)
            piece->SetRotation(static_cast<float>(EngineRand() % 4) * kQuarterTurn);
        piece->SetPositionAbsolute(GetHomeSlotPosition(i));
    }
}

// Spreads the pieces evenly over the strips laid end to end. With 8 pieces and 2 strips, index 3
// gives t = 0.875, strip 0 at 87.5% of its length, and index 4 gives t = 1.125, strip 1 at 12.5%.
// The half added to the index keeps pieces off the strip ends.
vec2 CJigsawMinigame::GetHomeSlotPosition(std::size_t index) const {
    const std::size_t n = pieces_.size();
    const std::size_t m = homes_.size();
    if (n == 0 || m == 0)
        return {kNoHomeX, kNoHomeY};
    const float t = (static_cast<float>(index) + 0.5f) / static_cast<float>(n) * static_cast<float>(m);
    // The cap keeps the index inside homes_ should rounding push t up to m.
    const auto slot = std::min(static_cast<std::size_t>(t), m - 1);
    const float f = t - static_cast<float>(static_cast<std::size_t>(t));
    const CWidget& home = *homes_[slot];
    // The point runs along the strip's longer side and stays at 0 on the other; a square strip is
    // treated as horizontal.
    const vec2 local = home.GetWidth() < home.GetHeight() ? vec2{0.0f, f * home.GetHeight()}
                                                          : vec2{f * home.GetWidth(), 0.0f};
    return home.LocalToWorld(local, true);
}

// Needs both the position within the tolerance and the rotation within one degree of the saved
// one. A null piece is not in place.
bool CJigsawMinigame::IsPieceInPlace(const std::shared_ptr<CMinigameObject>& piece, bool exact, bool occupied) const {
    if (!piece)
        return false;
    const float tolerance = exact ? kExactTolerance : tolerance_;
    const vec2 home = PositionSpaceToScreen(*piece, piece->GetSavedPosition());
    // The spot counts as taken when another piece lies near it and is also correctly placed by its
    // own saved pose, as with two pieces that share a home. The inner call passes false for
    // occupied; with true, two such pieces would ask about each other without end.
    if (occupied)
        for (const std::shared_ptr<CMinigameObject>& other : pieces_)
            if (other != piece && JigsawDistance(other->GetPositionAbsolute(), home) < tolerance &&
                IsPieceInPlace(other, false, false))
                return false;
    if (!(JigsawDistance(home, piece->GetPositionAbsolute()) <= tolerance))
        return false;
    // Angles are compared the short way round: 0.5 and 359.8 degrees differ by 359.3, which folds
    // to 0.7 and passes.
    float d = std::fabs(NormaliseTurn(piece->GetSavedRotation()) - NormaliseTurn(piece->GetRotation()));
    if (d > kJigsawPi)
        d = kJigsawTwoPi - d;
    return d <= kJigsawPi / 180.0f;
}

// A held piece blocks the win even if it hovers exactly over its home. With no real pieces both
// loops are skipped and the answer is true.
bool CJigsawMinigame::AreAllPiecesPlaced() const {
    if (held_)
        return false;
    // A count of zero or less is caught before the cast, which would turn a negative number into a
    // huge one. With 12 pieces, a setting of 10 tests the first ten and the default of 1000 tests
    // all twelve.
    const std::size_t count = realCount_ <= 0 ? 0 : std::min(pieces_.size(), static_cast<std::size_t>(realCount_));
    // Each piece on its own spot first, a pass over the pieces; only a board where every one
    // is pays for the scans of who else holds each spot.
    for (std::size_t i = 0; i < count; ++i)
        if (!IsPieceInPlace(pieces_[i], true, false))
            return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!CheckPieceInPlace(pieces_[i], true))
            return false;
    return true;
}

std::int32_t CJigsawMinigame::IndexOfPiece(const std::shared_ptr<CMinigameObject>& piece) const {
    const auto found = std::find(pieces_.begin(), pieces_.end(), piece);
    return found == pieces_.end() ? -1 : static_cast<std::int32_t>(found - pieces_.begin());
}

// Fixes a piece at its home. With snap it jumps to the saved pose; Solve passes false because it
// flies the piece there itself. Only real pieces are locked and fire the placement event, so a
// decoy laid on its own saved spot can still be picked up.
void CJigsawMinigame::PlacePiece(const std::shared_ptr<CMinigameObject>& piece, bool snap) {
    if (!piece)
        return;
    if (snap) {
        piece->SetRotation(piece->GetSavedRotation());
        piece->SetPosition(piece->GetSavedPosition());
    }
    if (IndexOfPiece(piece) < realCount_) {
        piece->SetExpectDrag(false);
        piece->SetNoInput(true);
        piece->DisableOverCursor();
        piece->SetExpectRotation(false);
        if (dynamic_cast<CJigsawMGPiece*>(piece.get()) != nullptr)
            piece->RunEventActions(kCorrectPlacementEvent);
    }
    if (hideChildren_)
        for (CHierarchyObject* child : piece->GetChildren())
            if (auto* widget = dynamic_cast<CWidget*>(child))
                widget->Hide();
    // MoveBackward is repeated until it reports that it can go no further, which puts the piece
    // beneath its siblings. The other branch undoes the raising done in BlockPressed.
    if (correctToBottom_) {
        while (piece->MoveBackward()) {
        }
    } else {
        RestorePieceOrder();
    }
}

// Moves the pieces that can still be dragged back to the sibling index equal to their place in
// pieces_. Locked pieces are skipped and shift only as others pass them.
void CJigsawMinigame::RestorePieceOrder() {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const std::shared_ptr<CMinigameObject>& piece = pieces_[i];
        if (!piece->GetExpectDrag())
            continue;
        const std::shared_ptr<CHierarchyObject> parent = piece->GetParent();
        if (!parent)
            continue;
        const auto target = static_cast<std::int32_t>(i);
        // Bounded by the sibling count: a move that reports success without changing the
        // index must not spin.
        for (std::size_t guard = parent->GetChildCount(); guard > 0; --guard) {
            // Read again after each move, since the index changes with it; a negative index ends
            // the search for this piece.
            const std::int32_t index = piece->GetIndexInParent(piece.get());
            if (index == target || index < 0)
                break;
            if (!(index > target ? piece->MoveBackward() : piece->MoveForward()))
                break;
        }
    }
}

void CJigsawMinigame::PlayHoldScenario(bool start) {
    const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(holdScenario_);
    if (!scenario)
        return;
    // Every track is pointed at the held piece before playing, so one scenario serves whichever
    // piece is picked up. Stopping, or starting with nothing held, rewinds the scenario and its
    // tracks to zero first.
    if (start && held_) {
        for (std::uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
            if (const std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTargetObject(held_);
        scenario->Play();
        return;
    }
    scenario->SetTime(0.0f);
    for (std::uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        if (const std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->Seek(0.0f);
    scenario->Stop();
}

// Picks a piece up, first letting go of any other held one. Both drag and rotate gestures start
// here, as does a click through BlockClicked.
void CJigsawMinigame::BlockPressed(const SEventCallInfo& info) {
    const std::shared_ptr<CMinigameObject> piece = SenderPiece(info);
    if (!piece)
        return;
    // Remembered in board space on every press, even of the piece already held, because
    // FindDropPosition walks back to this point.
    anchor_ = WorldToLocal(piece->GetPositionAbsolute(), false);
    if (held_) {
        if (held_ == piece) {
            piece->StopHighlighter(true);
            return;
        }
        held_->SetExpectRotation(false);
        // Has to come before held_ is set to the new piece, since the release stops the old
        // piece's scenario and clears held_.
        ReleaseCursorObject();
    }
    // A piece lying exactly home is not picked up, unless another correctly placed piece already
    // occupies that spot.
    if (CheckPieceInPlace(piece, true))
        return;
    if (rotationEnabled_)
        piece->SetExpectRotation(true);
    held_ = piece;
    while (piece->MoveForward()) {
    }
    PlayHoldScenario(true);
}

// The first click on a piece only picks it up; a second click on the same piece turns it and then
// tests the spot. The holder is noted before BlockPressed runs, because afterwards both cases look
// alike.
void CJigsawMinigame::BlockClicked(const SEventCallInfo& info) {
    const std::shared_ptr<CMinigameObject> before = held_;
    BlockPressed(info);
    if (useHighlighter_ && held_)
        held_->SetHighlight(false);
    const std::shared_ptr<CMinigameObject> piece = SenderPiece(info);
    if (!piece || piece != before)
        return;
    if (held_ && rotationEnabled_) {
        held_->Rotate(kQuarterTurn);
        FireEvent(kRotatedEvent);
    }
    if (CheckPieceInPlace(piece, false)) {
        PlacePiece(piece, true);
        ReleaseCursorObject();
        FireEvent(kRightEvent);
    }
}

// The two outcomes differ in order: the right event fires after the release, with held_ already
// empty, while the wrong event fires first, so its actions can still find the held piece.
void CJigsawMinigame::LayDown(const std::shared_ptr<CMinigameObject>& piece) {
    if (CheckPieceInPlace(piece, false)) {
        PlacePiece(piece, true);
        ReleaseCursorObject();
        FireEvent(kRightEvent);
    } else {
        FireEvent(kWrongEvent);
        ReleaseCursorObject();
    }
}

void CJigsawMinigame::MouseClick(std::int32_t button, const vec2& position) {
    CBaseMinigame::MouseClick(button, position);
    if (ignoreClicks_ || !held_)
        return;
    // A separate reference, because LayDown empties held_ on the way.
    const std::shared_ptr<CMinigameObject> piece = held_;
    piece->SetPositionAbsolute(position);
    LayDown(piece);
}

bool CJigsawMinigame::IsPointFree(const vec2& point) const {
    for (const reference_ptr<CWidget>& area : closedAreas_)
        if (IsPointInWidget(point, area))
            return false;
    return true;
}

// Tries 21 points from the drop back to the anchor, each also with its y or its x alone taken a
// fifth of the drag further. For a drag of (100, 50) from the anchor, the first tries are (100,
// 50), (100, 40) and (80, 50) relative to it. This lets a piece slide off a closed area along one
// axis before giving up more of the drag.
vec2 CJigsawMinigame::FindDropPosition(const vec2& dropped) const {
    const SIntSize resolution = CProject::GetGameResolution();
    const auto width = static_cast<float>(resolution.width);
    // The border is given in 1024ths of the screen height: a value of 100 on a height of 768 takes
    // off 75 and leaves a lower limit of 693.
    const float bottom = static_cast<float>(resolution.height) * (1.0f - static_cast<float>(bottomBorder_) / 1024.0f);
    const vec2 origin = LocalToWorld(anchor_, false);
    const vec2 delta = JigsawSub(dropped, origin);
    const vec2 step = JigsawScale(delta, kDropStepShare);
    vec2 c = origin;
    for (int i = 0; i <= kDropSteps; ++i) {
        const float f = static_cast<float>(kDropSteps - i) / static_cast<float>(kDropSteps);
        c = JigsawAdd(origin, JigsawScale(delta, f));
        const vec2 candidates[] = {c, {c.x, c.y - step.y}, {c.x - step.x, c.y}};
        for (const vec2& point : candidates)
            if (IsPointFree(point))
                return {std::clamp(point.x, 0.0f, width), std::clamp(point.y, 0.0f, std::max(bottom, 0.0f))};
    }
    // Reached when no candidate was free; the last step had f = 0, so c is the anchor.
    return c;
}

// Also connected to the cancelled drag, so an interrupted drag lays the piece down in the same
// way. It works on the sender, not on held_, which may be empty if the press did not pick the
// piece up.
void CJigsawMinigame::OnBlockDragEnd(const SEventCallInfo& info) {
    const std::shared_ptr<CMinigameObject> piece = SenderPiece(info);
    if (!piece)
        return;
    piece->SetPositionAbsolute(FindDropPosition(piece->GetPositionAbsolute()));
    LayDown(piece);
}

void CJigsawMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    if (!held_)
        return;
    // Must run before held_ is cleared, and only when a piece was held, so that a repeated release
    // does not rewind the scenario again.
    PlayHoldScenario(false);
    if (useHighlighter_)
        held_->StopHighlighter(true);
    held_.reset();
}

void CJigsawMinigame::RotateHeld(float angle) {
    if (!held_ || !rotationEnabled_)
        return;
    held_->Rotate(angle);
    FireEvent(kRotatedEvent);
}

void CJigsawMinigame::RotateBlockRight() { RotateHeld(kQuarterTurn); }
void CJigsawMinigame::RotateBlockLeft() { RotateHeld(-kQuarterTurn); }

float CJigsawMinigame::SnapToQuarterTurn(float rotation) {
    const float shifted = rotation <= 0.0f ? rotation - kEighthTurn : rotation + kEighthTurn;
    const float turns = shifted / kQuarterTurn;
    // An angle past the int range (or not a number) has no nearest quarter to speak of.
    if (!(std::fabs(turns) < 2.0e9f))
        return 0.0f;
    // The range test above must come first, as converting a float outside the int range is
    // undefined.
    const auto k = static_cast<std::int32_t>(turns);
    return static_cast<float>(k % 4) * kQuarterTurn;
}

// Only straightens the held piece; whether it now fits is decided at the next click or when it is
// laid down.
void CJigsawMinigame::OnMGRotationEnded(const SEventCallInfo& info) {
    const std::shared_ptr<CMinigameObject> piece = SenderPiece(info);
    if (!piece || piece != held_)
        return;
    piece->SetRotation(SnapToQuarterTurn(piece->GetRotation()));
}

// The win is checked only in play on an active, unfinished board; in editor mode, arranging the
// pieces at home must not end the game.
void CJigsawMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (!IsActive() || IsFinished() || (hierarchy != nullptr && hierarchy->IsEditorMode()))
        return;
    if (AreAllPiecesPlaced())
        CBaseMinigame::Finish();
}

// Sends misplaced real pieces home and moves decoys off their own spots. The held piece is
// released first, since AreAllPiecesPlaced stays false while anything is held. The finish is left
// to Update, which sees the board complete once the flights have arrived.
void CJigsawMinigame::Solve() {
    ReleaseCursorObject();
    for (std::size_t i = pieces_.size(); i-- > 0;) {
        const std::shared_ptr<CMinigameObject> piece = pieces_[i];
        const bool real = static_cast<std::int64_t>(i) < realCount_;
        if (real && !CheckPieceInPlace(piece, true)) {
            // Locks the piece where it lies, without snapping, so the player cannot grab it in
            // flight and the flight starts from its present position. If the flight is refused,
            // the piece is put home directly.
            PlacePiece(piece, false);
            if (!piece->FlyTo(piece->GetPosition(), piece->GetSavedPosition(), kSolveSeconds, false,
                              CObject2DFlight::kFixedTime))
                piece->SetPosition(piece->GetSavedPosition());
            // The rotation is set at once; only the position is animated.
            piece->SetRotation(piece->GetSavedRotation());
        } else if (!real && IsPieceInPlace(piece, true, false)) {
            // Without the occupancy test: a decoy sharing its spot with a real piece lying
            // there too would otherwise stay and keep the real one from ever counting.
            MoveObjectTo(piece, LocalToWorld(JigsawAdd(piece->GetPositionAbsolute(), {100.0f, 100.0f}), true),
                         kSolveSeconds);
        }
    }
}

} // namespace Velto
