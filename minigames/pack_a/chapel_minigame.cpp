/*
 * Runs a puzzle of swapped heads, each a CHeadElement wrapped around a board piece with a weak
 * reference to the move that carries it. InitMinigame builds the list and binds the pieces' events
 * by name to functions registered in RegisterMembers. Presses and drags share held_, the one head
 * in the player's hand, and clickHold_ tells whether a press owns it. Moves go through MoveHeadTo,
 * and a head on a path answers with the end of that path, so its new place counts before the slide
 * is over. Update polls IsSolved and finishes the game when it holds.
 */
#include "minigames/pack_a/chapel_minigame.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/custom_action.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CChapelMinigame, CBaseMinigame, "CChapelMinigame", 0);

namespace {

constexpr const char* kChapelHeadPick = "OnHeadPick";
constexpr const char* kChapelHeadInsert = "OnHeadInsert";
constexpr const char* kChapelPress = "OnMouseLeftButtonDown";
constexpr const char* kMissingEffectName = "Missing Head Inserted Particle Effect";
// Differs from the current field "Head Inserted Particle Effect" only in letter case, yet
// FindLegacyField sends it to the missing head's effect. The comparison there must stay
// case-sensitive.
constexpr const char* kOldMissingEffectName = "head inserted Particle Effect";

float ChapelDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Every connection of the event dropped, then the one to the function.
void RewireEvent(const std::shared_ptr<CHierarchyObject>& object, const char* event,
                 const std::shared_ptr<CHierarchyObject>& target, const char* function) {
    // Dropping the old connections first keeps a repeated InitMinigame from stacking them. With
    // two connections one press would reach the handler twice, first picking the head and then
    // putting it straight back.
    object->RemoveTrigger(event);
    object->ConnectTrigger(event, target, function, false);
}

} // namespace

// CHeadElement

CHeadElement::CHeadElement(const std::shared_ptr<CMinigameObject>& object, bool recordHome)
    : CBaseMinigameElement(object) {
    // Homes are recorded on the first start only. On a later one the piece may stand in a shuffled
    // place, and recording that would turn the shuffled layout into the solution.
    if (recordHome && object)
        object->SetSavedPosition(object->GetPosition());
}

// The static cast holds because the constructor accepts nothing but a CMinigameObject. A null
// object stays null, so callers have to check the result.
std::shared_ptr<CMinigameObject> CHeadElement::GetPiece() const {
    return std::static_pointer_cast<CMinigameObject>(GetObject());
}

// While a path walker is alive its end is the answer, not the place on screen. A head sliding from
// x 100 to x 300 reports 300 from the start, so swaps and home checks use the slot it is bound
// for. Once the weak mover has expired, the object's own local position counts.
vec2 CHeadElement::GetPosition() const {
    if (const std::shared_ptr<CPathWalker> walker = std::dynamic_pointer_cast<CPathWalker>(mover_.lock()))
        return walker->GetEndPosition();
    const std::shared_ptr<CHierarchyObject2D> object = GetObject();
    return object ? object->GetPosition() : vec2{};
}

void CHeadElement::SetPosition(const vec2& position) {
    if (const std::shared_ptr<CHierarchyObject2D> object = GetObject())
        object->SetPosition(position);
}

bool CHeadElement::IsObjectMissing() const {
    const std::shared_ptr<CMinigameObject> piece = GetPiece();
    return !piece || piece->GetTextureName().empty();
}

// A head whose piece is gone counts as correct and so cannot block the solution, whereas one
// without a picture never does, which covers empty sockets and the head on the cursor. The
// distance limit is exclusive: an offset of (3, 4) is exactly 5 and not home, while (3, 3) is
// about 4.24 and is.
bool CHeadElement::IsCorrect() const {
    const std::shared_ptr<CMinigameObject> piece = GetPiece();
    if (!piece)
        return true;
    if (piece->GetTextureName().empty())
        return false;
    return ChapelDistance(GetPosition(), piece->GetSavedPosition()) < kHomeDistance;
}

void CHeadElement::ClearTexture() {
    if (const std::shared_ptr<CMinigameObject> piece = GetPiece())
        piece->SetTexture(std::string());
}

void CHeadElement::RestoreTexture() {
    if (const std::shared_ptr<CMinigameObject> piece = GetPiece())
        piece->RestoreTextureCopy();
}

// An inactive key object is ignored and the head keeps its picture, so a board started after the
// key was used shows the head as present.
void CHeadElement::SetKeyObject(const std::shared_ptr<CGameObject>& keyObject) {
    if (!keyObject || !keyObject->IsActive())
        return;
    keyObject_ = keyObject;
    ClearTexture();
}

// Gives true at most once for each stored key, because the reference is dropped before the picture
// returns. HeadInserted relies on this to play its effect a single time, however often the scripts
// call it.
bool CHeadElement::ReleaseKeyObject() {
    const std::shared_ptr<CGameObject> keyObject = keyObject_.lock();
    if (!keyObject || keyObject->IsActive())
        return false;
    keyObject_.reset();
    RestoreTexture();
    keyObject->SetNoInput(true);
    return true;
}

vec2 CHeadElement::GetSavedPosition() const {
    const std::shared_ptr<CMinigameObject> piece = GetPiece();
    return piece ? piece->GetSavedPosition() : vec2{};
}

bool CHeadElement::IsMoving() const {
    const std::shared_ptr<CForwarder> mover = mover_.lock();
    return mover && !mover->IsDone();
}

// CChapelMinigame

bool CChapelMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChapelMinigame;
    // Collects the result of the whole registration. In each step the add call stands before "&&
    // ok", so one failure does not short-circuit the rest and the later members are still
    // registered.
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(
        CreateReferenceField<CParticleEffect2D>("", kMissingEffectName, VELTO_FIELD_OFFSET(C, missingInsertedEffect_)),
        "Select a Particle Effect to be played when a head is placed correctly."));
    add(CreateReferenceField<CParticleEffect2D>("", "Head Inserted Particle Effect",
                                                VELTO_FIELD_OFFSET(C, insertedEffect_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Head Picked Particle Effect", VELTO_FIELD_OFFSET(C, pickedEffect_)));
    add(SetFieldDescription(
        CreateBoolField("", "Can Shuffle Key Element", VELTO_FIELD_OFFSET(C, canShuffleKeyElement_)),
        "When this flag is set, the inital layout can be randomized."));
    add(SetFieldDescription(CreateReferenceField<CCustomAction>("", "Insert head action", VELTO_FIELD_OFFSET(C, insertAction_)),
                            "Select a custom action to be fired when a head is inserted."));
    add(CreateBoolField("", "Idiot mode", VELTO_FIELD_OFFSET(C, idiotMode_)));
    ok = AddActionGroupField(classInfo, "Events", kChapelHeadPick) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kChapelHeadInsert) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // The names given here are the ones InitMinigame passes to RewireEvent as plain strings, so a
    // rename has to be made in both places.
    ok = classInfo->AddFunction(MakeFunctionDef("HeadInserted", &C::HeadInserted)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadPressed", &C::HeadPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadGameObjectPressed", &C::HeadGameObjectPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnMGGetExpectedGestures", &C::OnMGGetExpectedGestures)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadDragStart", &C::HeadDragStart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadDragUpdate", &C::HeadDragUpdate)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadDragEnd", &C::HeadDragEnd)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HeadDragCancel", &C::HeadDragCancel)) != nullptr && ok;
    return ok;
}

CChapelMinigame::CChapelMinigame() = default;
CChapelMinigame::~CChapelMinigame() = default;

std::shared_ptr<CClassField> CChapelMinigame::FindLegacyField(const std::string& name, const std::string& group,
                                                              bool& outWhole) const {
    // Stored data under the old name is led to the field's present name. Any other name or a
    // non-empty group goes to the base class.
    if (group.empty() && name == kOldMissingEffectName) {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField(kMissingEffectName);
    }
    return CBaseMinigame::FindLegacyField(name, group, outWhole);
}

// Can run on a new board or on one that was started before. The list and the event connections are
// rebuilt each time, while recording homes, shuffling and the first disabling of the heads belong
// to the first start alone.
void CChapelMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    touchMode_ = CoreInputHasTouch();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    heads_.clear();
    const std::shared_ptr<CHierarchyObjectCollection> pieces =
        CollectDescendantsOfClass(CMinigameObject::StaticClassInfo());
    for (std::size_t i = 0; pieces && i < pieces->GetCount(); ++i) {
        const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(pieces->GetItem(i));
        if (!piece)
            continue;
        auto head = std::make_shared<CHeadElement>(piece, IsFirstTimeInitialized());
        const std::shared_ptr<CHierarchyObjectCollection> keys =
            piece->CollectDescendantsOfClass(CGameObject::StaticClassInfo());
        // Only the first game object found under a piece can be its key. SetKeyObject has to run
        // before the shuffle, since it empties the socket's picture that IsEligible and
        // AnyHeadInPlace take into account.
        if (keys && keys->GetCount() > 0)
            if (const std::shared_ptr<CGameObject> key = DynamicCast<CGameObject>(keys->GetItem(0))) {
                head->SetKeyObject(key);
                RewireEvent(key, kChapelPress, self, "HeadGameObjectPressed");
            }
        heads_.push_back(head);
        RewireEvent(piece, kChapelPress, self, "HeadPressed");
        if (!touchMode_)
            continue;
        // The piece must not follow the finger by itself: HeadDragUpdate places it, with the
        // offset that HeadDragStart has chosen.
        piece->SetMoveWithDrag(false);
        piece->SetDragWithOffset(false);
        RewireEvent(piece, "OnDragStart", self, "HeadDragStart");
        RewireEvent(piece, "OnDragUpdate", self, "HeadDragUpdate");
        RewireEvent(piece, "OnDragEnd", self, "HeadDragEnd");
        RewireEvent(piece, "OnDragCancel", self, "HeadDragCancel");
        RewireEvent(piece, "OnGetExpectedGestures", self, "OnMGGetExpectedGestures");
    }
    if (!IsFirstTimeInitialized())
        return;
    ShuffleHeads();
    for (const std::shared_ptr<CHeadElement>& head : heads_)
        head->Disable();
}

bool CChapelMinigame::IsKeyElement(const CHeadElement& head) const {
    const std::shared_ptr<CGameObject> key = head.GetKeyObject();
    return key && key->IsActive();
}

// With the flag on, every head takes part, the empty socket included. With it off, the socket and
// hidden pieces keep their places and only visible heads with a picture are exchanged.
bool CChapelMinigame::IsEligible(const CHeadElement& head) const {
    if (canShuffleKeyElement_)
        return true;
    const std::shared_ptr<CMinigameObject> piece = head.GetPiece();
    return !head.IsObjectMissing() && !IsKeyElement(head) && piece && piece->IsVisibleLocal();
}

void CChapelMinigame::ShuffleHeads() {
    shuffleSwaps_ = 0;
    // The eligible heads are listed first: drawing until a head is eligible never ends on a
    // board with fewer than two of them.
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < heads_.size(); ++i)
        if (IsEligible(*heads_[i]))
            eligible.push_back(i);
    if (heads_.size() < 2 || eligible.size() < 2)
        return;
    const auto draw = [&] {
        return static_cast<std::size_t>(EngineRand() % static_cast<int>(eligible.size()));
    };
    // Each round swaps the positions of two different eligible heads. With the flag on it stops as
    // soon as no head is at home: two heads on distant homes are both away after the first swap,
    // so shuffleSwaps_ ends at 1. With the flag off that test is skipped and the loop runs to
    // kMaxSwaps, which also bounds layouts where some head stays at home.
    for (;;) {
        const std::size_t a = draw();
        std::size_t b = draw();
        while (b == a)
            b = draw();
        CHeadElement& first = *heads_[eligible[a]];
        CHeadElement& second = *heads_[eligible[b]];
        const vec2 p = first.GetPosition();
        first.SetPosition(second.GetPosition());
        second.SetPosition(p);
        ++shuffleSwaps_;
        if (canShuffleKeyElement_ && !AnyHeadInPlace())
            return;
        if (shuffleSwaps_ >= kMaxSwaps)
            return;
    }
}

bool CChapelMinigame::AnyHeadInPlace() const {
    for (const std::shared_ptr<CHeadElement>& head : heads_) {
        // The missing head is measured as if it had its picture.
        const bool key = IsKeyElement(*head);
        // IsCorrect gives false for any head without a picture, so the key head gets its own back
        // for the measurement. It must be cleared again before the early return below, or the
        // socket would appear filled.
        if (key)
            head->RestoreTexture();
        const bool correct = head->IsCorrect();
        if (key)
            head->ClearTexture();
        if (correct)
            return true;
    }
    return false;
}

void CChapelMinigame::EnableHeads(bool on) {
    for (const std::shared_ptr<CHeadElement>& head : heads_) {
        if (!on) {
            head->Disable();
            continue;
        }
        // A piece may still be hidden when the board is built, so it is shown before its element
        // is enabled.
        if (const std::shared_ptr<CMinigameObject> piece = head->GetPiece())
            piece->ShowNow();
        head->Enable();
    }
}

void CChapelMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    EnableHeads(true);
}

bool CChapelMinigame::IsSolved() const {
    // A head still on its way counts as unsolved although GetPosition already reports its goal, so
    // the game does not end in the middle of a slide. With an empty list the result is true.
    for (const std::shared_ptr<CHeadElement>& head : heads_)
        if (head->IsMoving() || !head->IsCorrect())
            return false;
    return true;
}

void CChapelMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Polled on each update rather than after a move, because the last head comes to rest some
    // time after the click or drop that sent it. The heads are disabled before Finish so that no
    // further press changes the solved board.
    if (!IsActive() || !IsSolved())
        return;
    EnableHeads(false);
    Finish();
}

std::shared_ptr<CHeadElement> CChapelMinigame::FindHead(const std::shared_ptr<CHierarchyObject>& object) const {
    // Without this test a null sender would match the first head whose own object is gone, as both
    // sides would compare as null.
    if (!object)
        return nullptr;
    for (const std::shared_ptr<CHeadElement>& head : heads_)
        if (head->GetObject() == object)
            return head;
    return nullptr;
}

void CChapelMinigame::MoveHeadTo(const std::shared_ptr<CHeadElement>& head, const vec2& point, float seconds) {
    // Replaces the head's former mover, and from here on GetPosition answers for the new move.
    // Callers that exchange two heads must therefore read a position before they send that head
    // away.
    head->SetMover(MoveObjectRelative(head->GetObject(), point, seconds));
}

bool CChapelMinigame::HoldsInventoryItem() const {
    IInventoryService* inventory = GetInventoryService();
    return inventory != nullptr && inventory->HasSelectedItem();
}

void CChapelMinigame::HeadPressed(const SEventCallInfo& info) {
    if (!IsActive() || HoldsInventoryItem())
        return;
    if (const std::shared_ptr<CHeadElement> head = FindHead(DynamicCast<CMinigameObject>(info.sender)))
        OnHeadClicked(head);
}

void CChapelMinigame::HeadGameObjectPressed(const SEventCallInfo& info) {
    if (!IsActive())
        return;
    const std::shared_ptr<CGameObject> key = DynamicCast<CGameObject>(info.sender);
    if (!key)
        return;
    // A press on the game object in an empty socket is treated as a press on the piece that is its
    // direct parent, which lets a held head be placed there.
    if (const std::shared_ptr<CHeadElement> head = FindHead(DynamicCast<CMinigameObject>(key->GetParent())))
        OnHeadClicked(head);
}

void CChapelMinigame::OnHeadClicked(const std::shared_ptr<CHeadElement>& head) {
    // While this is set, the start, update and end of a drag are ignored, so a head taken by a
    // press is not moved by a drag as well. PlaceHeldHead clears it when the hand becomes empty,
    // and ReleaseCursorObject when the held head is let go.
    clickHold_ = true;
    if (head->IsMoving())
        return;
    if (held_)
        PlaceHeldHead(head);
    else
        PickHead(head);
}

void CChapelMinigame::PickHead(const std::shared_ptr<CHeadElement>& head) {
    if (head->IsObjectMissing())
        return;
    // The texture name has to be read before ClearTexture empties it. The piece stays in its slot
    // without a picture, so it reads as an empty socket, and pressing it again puts the head back.
    SetCursorText(head->GetPiece()->GetTextureName());
    held_ = head;
    head->ClearTexture();
    RunEventActions(kChapelHeadPick);
    RestrictInputToPieces(true);
    if (pickedEffectOn_)
        PlayEffectAt(pickedEffect_, *head);
}

void CChapelMinigame::PlaceHeldHead(const std::shared_ptr<CHeadElement>& clicked) {
    // The event actions below run scripts, so the minigame holds a reference to itself until the
    // end. The head is copied too, because held_ is reset or replaced before LockIfHome needs it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CHeadElement> held = held_;
    // Read before the clicked head is sent to the held head's slot, since afterwards GetPosition
    // would report that slot instead.
    const vec2 clickedPosition = clicked->GetPosition();
    // Played before the move, because PlayEffectAt uses the place where the clicked object stands
    // now, which is the slot being filled.
    PlayEffectAt(insertedEffect_, *clicked);
    MoveHeadTo(clicked, held->GetPosition(), 0.0f);
    // True for an empty socket and also for the held head's own slot, whose picture was cleared on
    // picking. In that second case both moves lead to the same place and the head is simply put
    // back.
    if (clicked->IsObjectMissing()) {
        MoveHeadTo(held, clickedPosition, 0.0f);
        held->RestoreTexture();
        if (const std::shared_ptr<CMinigameObject> piece = held->GetPiece())
            piece->MouseEnter(nullptr, vec2{0.0f, 0.0f});
        held_.reset();
        SetCursorText(std::string());
        RunEventActions(kChapelHeadInsert);
        RestrictInputToPieces(false);
        clickHold_ = false;
    } else {
        if (const std::shared_ptr<CMinigameObject> piece = held->GetPiece()) {
            IKyve* core = GetEngineCore();
            const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
            // The held piece is first put under the pointer, converted to its parent's
            // coordinates, so that the slide into the slot starts from the cursor.
            if (input)
                held->SetPosition(piece->WorldToParent(input->GetPointerPosition(), false));
        }
        MoveHeadTo(held, clickedPosition, kReturnSeconds);
        held->RestoreTexture();
        held_.reset();
        // The clicked head goes straight to the hand. Its pick effect is switched off for this one
        // call, as the insert effect has just been played for the same click, and clickHold_ stays
        // set because a head is still held.
        pickedEffectOn_ = false;
        PickHead(clicked);
        pickedEffectOn_ = true;
    }
    TriggerInsertAction();
    LockIfHome(held);
}

void CChapelMinigame::TriggerInsertAction() {
    if (const std::shared_ptr<CCustomAction> action = insertAction_.Lock())
        action->Trigger(false);
}

void CChapelMinigame::LockIfHome(const std::shared_ptr<CHeadElement>& head) {
    // In idiot mode a head that reaches its home takes no more input. The check works during the
    // slide, as IsCorrect measures the goal, but the picture must have been restored before the
    // call.
    if (!idiotMode_ || !head || !head->IsCorrect())
        return;
    if (const std::shared_ptr<CMinigameObject> piece = head->GetPiece())
        piece->SetNoInput(true);
}

void CChapelMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    const std::shared_ptr<CHeadElement> held = held_;
    if (!held)
        return;
    const std::shared_ptr<CMinigameObject> piece = held->GetPiece();
    // Tells a drag from a press. A dragged piece has left its slot and slides back to dragStart_;
    // a head taken by a press never moved, so restoring its picture and emptying the cursor is
    // enough.
    if (piece && piece->GetExpectDrag() && !clickHold_) {
        MoveHeadTo(held, dragStart_, kReturnSeconds);
        held_.reset();
    } else {
        PlayEffectAt(insertedEffect_, *held);
        held->RestoreTexture();
        held_.reset();
        SetCursorText(std::string());
    }
    RunEventActions(kChapelHeadInsert);
    RestrictInputToPieces(false);
    clickHold_ = false;
}

void CChapelMinigame::HeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag) {
    if (!IsActive() || HoldsInventoryItem() || clickHold_)
        return;
    const std::shared_ptr<CHeadElement> head = FindHead(DynamicCast<CMinigameObject>(info.sender));
    if (!head)
        return;
    held_ = head;
    // The slot the head came from. A failed or cancelled drag returns it there, and a successful
    // one sends the other head there.
    dragStart_ = head->GetPosition();
    // MoveForward is repeated until it reports false, which brings the dragged piece in front of
    // its siblings.
    if (const std::shared_ptr<CMinigameObject> piece = head->GetPiece())
        while (piece->MoveForward()) {
        }
    RunEventActions(kChapelHeadPick);
    if (drag != nullptr) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
        drag->offset = porting ? porting->GetDragOffset() : vec2{};
    }
}

void CChapelMinigame::HeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag) {
    if (!held_ || clickHold_ || drag == nullptr)
        return;
    if (const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender))
        piece->SetPositionAbsolute({drag->position.x + drag->offset.x, drag->position.y + drag->offset.y});
}

void CChapelMinigame::HeadDragEnd(const SEventCallInfo&, SDragGestureEventInfo*) {
    const std::shared_ptr<CHeadElement> held = held_;
    if (!held || clickHold_)
        return;
    const std::shared_ptr<CMinigameObject> piece = held->GetPiece();
    const std::shared_ptr<CHeadElement> target =
        piece ? FindHead(DynamicCast<CMinigameObject>(piece->GetDropTarget())) : nullptr;
    // Dropped on nothing that is a head: the piece returns to its slot, and neither the insert
    // event nor the insert action is run.
    if (!target) {
        MoveHeadTo(held, dragStart_, kReturnSeconds);
        held_.reset();
        return;
    }
    // The dropped head takes the target's slot at once, while the target slides into the vacated
    // one. Dragged from (100, 50) onto a head at (300, 50), it lands at (300, 50) and the other
    // needs 0.4 seconds to reach (100, 50). The target's position has to be read before its own
    // move starts.
    MoveHeadTo(held, target->GetPosition(), 0.0f);
    if (const std::shared_ptr<CMinigameObject> other = target->GetPiece())
        while (other->MoveForward()) {
        }
    MoveHeadTo(target, dragStart_, kSwapSeconds);
    RunEventActions(kChapelHeadInsert);
    TriggerInsertAction();
    LockIfHome(held);
    held_.reset();
}

void CChapelMinigame::HeadDragCancel(const SEventCallInfo&, SDragGestureEventInfo*) {
    if (!held_)
        return;
    MoveHeadTo(held_, dragStart_, kReturnSeconds);
    held_.reset();
}

void CChapelMinigame::OnMGGetExpectedGestures(const SEventCallInfo& info) {
    if (!CoreInputHasTouch() || clickHold_)
        return;
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    if (!piece)
        return;
    // One moving head is enough to refuse drags for the whole board, so a new exchange cannot
    // begin while an earlier one is still sliding.
    bool moving = false;
    for (const std::shared_ptr<CHeadElement>& head : heads_)
        moving = moving || head->IsMoving();
    piece->SetExpectDrag(!moving);
}

void CChapelMinigame::HeadInserted() {
    // Expects the scripts to have deactivated the key object already; heads whose key is still
    // active are left as they are. The held head is skipped before ReleaseKeyObject runs, so its
    // key stays stored for a later call.
    for (const std::shared_ptr<CHeadElement>& head : heads_)
        if (head != held_ && head->ReleaseKeyObject())
            PlayEffectAt(missingInsertedEffect_, *head);
}

void CChapelMinigame::PlayEffectAt(const reference_ptr<CParticleEffect2D>& effect, const CHeadElement& head) {
    IParticleEffectService* particles = GetParticleEffectService();
    const std::shared_ptr<CParticleEffect2D> effectTemplate = effect.Lock();
    const std::shared_ptr<CHierarchyObject2D> object = head.GetObject();
    if (particles == nullptr || !effectTemplate || !object)
        return;
    // Each play uses a clone, so the effect chosen in the editor stays unchanged and several can
    // run at once. The clone deletes itself, and it is placed by absolute position because its
    // parent need not be the head's.
    const std::shared_ptr<CHierarchyObject> clone = particles->CloneEffect(effectTemplate, effectTemplate->GetParent());
    if (!clone)
        return;
    particles->SetAutoDelete(clone, true);
    if (const std::shared_ptr<CHierarchyObject2D> placed = DynamicCast<CHierarchyObject2D>(clone))
        placed->SetPositionAbsolute(object->GetPositionAbsolute());
    particles->Play(clone);
}

void CChapelMinigame::Solve() {
    for (const std::shared_ptr<CHeadElement>& head : heads_) {
        // A running move is completed first, so that the slide home starts from a settled place
        // and does not compete with the old mover.
        if (const std::shared_ptr<CForwarder> mover = head->GetMover(); mover && !mover->IsDone())
            mover->Complete();
        if (!head->IsCorrect())
            MoveHeadTo(head, head->GetSavedPosition(), kSolveSeconds);
        if (const std::shared_ptr<CMinigameObject> piece = head->GetPiece())
            piece->SetEnabled(false);
    }
}

void CChapelMinigame::Destroy() {
    // The heads and the held one are released before the base class tears down the objects they
    // wrap.
    heads_.clear();
    held_.reset();
    CBaseMinigame::Destroy();
}

} // namespace Velto
