/*
 * Lets the player move statue pieces between masked slots until each slot that requires a piece
 * holds it. Slots insert their start objects on their first Update outside the editor; after that,
 * gestures on a piece go through Lift, which empties its slot, and Drop, which finds it a new one.
 * Each successful Insert or PullOut calls CStatueObject::SetCurrentSlot, which asks the owning
 * minigame to test the board, so Finish can run in the middle of a move. The slot's curObject_ and
 * the piece's currentSlot_ mirror each other and must change together.
 */
#include "minigames/pack_b/statue_minigame.h"

#include "core/device_type_info_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CStatueObjectSlot, CWidget, "CStatueObjectSlot", 0);
VELTO_RTTI_CLASS(CStatueObject, CPanel, "CStatueObject", 0);
VELTO_RTTI_CLASS(CStatueMinigame, CBaseMinigame, "CStatueMinigame", 0);

namespace {

// Insert and PullOut run these groups by literal text, so the spellings there must match this
// list.
constexpr const char* kStatueSlotEvents[] = {"OnInserted",  "OnGoodInserted",  "OnBadInserted",
                                             "OnPulledOut", "OnGoodPulledOut", "OnBadPulledOut"};

// Null without a core; callers test the result, so the cursor is then simply left alone.
std::shared_ptr<ICursor> StatueCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

vec2 StatueDragOffset() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{};
}

bool StatueOnMobile() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr && IsMobilePlatform(core->GetPlatformIndex());
}

// An object outside any hierarchy counts as being in the game, not in the editor.
bool StatueInEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Depth first, the object before its children.
template <class T> void CollectStatueSubtree(CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out) {
    if (std::shared_ptr<T> found = DynamicCast<T>(object.GetSelf()))
        out.push_back(std::move(found));
    // The whole subtree is walked, so slots and pieces may be nested under other objects. The list
    // is only appended to, so a caller that wants a fresh one must clear it first.
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectStatueSubtree(*child, out);
}

} // namespace

// CStatueObjectSlot

bool CStatueObjectSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStatueObjectSlot;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Allowed Mask", VELTO_FIELD_OFFSET(C, allowedMask_)), 0);
    add(CreateBoolField("", "Allowed Only Start Object", VELTO_FIELD_OFFSET(C, allowedOnlyStartObject_)), 0);
    add(CreateReferenceField<CStatueObject>("", "Start Object", VELTO_FIELD_OFFSET(C, startObject_)), 0);
    add(CreateReferenceField<CStatueObject>("", "Required Object", VELTO_FIELD_OFFSET(C, requiredObject_)), 0);
    add(CreateReferenceField<CStatueObject>("", "Cur Object", VELTO_FIELD_OFFSET(C, curObject_)), kFieldFlagReported);
    add(CreateBoolField("", "First Load", VELTO_FIELD_OFFSET(C, firstLoad_)), kFieldFlagReported);
    for (const char* event : kStatueSlotEvents)
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CStatueObjectSlot::CStatueObjectSlot() = default;
CStatueObjectSlot::~CStatueObjectSlot() = default;

void CStatueObjectSlot::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (createdWhileLoading)
        return;
    // Insert copies the slot's absolute position to the piece, so with both pivots centred their
    // centres meet.
    SetPivotInCenter(true);
    // Slots are only ever drop targets.
    SetNoInput(true);
}

void CStatueObjectSlot::Update(float seconds) {
    CWidget::Update(seconds);
    ProcessFirstLoad();
}

// One shared bit is enough: an allowed mask of 6 takes a piece with mask 4 (6 & 4 = 4) but refuses
// one with mask 1 (6 & 1 = 0). A zero mask on either side never matches. An occupied slot refuses
// every piece, even the one it already holds.
bool CStatueObjectSlot::CanAccept(const std::shared_ptr<CStatueObject>& piece) const {
    return !GetCurObject() && piece && (piece->GetObjectMask() & allowedMask_) != 0;
}

// A slot with no required object is correct whether it is empty or filled, so it never holds up
// the solution.
bool CStatueObjectSlot::IsCorrect() const {
    const std::shared_ptr<CStatueObject> required = GetRequiredObject();
    return !required || GetCurObject() == required;
}

// Does not clear a slot the piece may still sit in; callers pull it out first, or two slots would
// name the same piece. A refusal changes nothing.
bool CStatueObjectSlot::Insert(const std::shared_ptr<CStatueObject>& piece) {
    if (!CanAccept(piece))
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CStatueObjectSlot> self = DynamicCast<CStatueObjectSlot>(GetSelf());
    // Filled before SetCurrentSlot, because the solved test started there reads the slots; the
    // other way round, the last right piece would not be seen.
    curObject_ = piece;
    piece->SetWidth(GetWidth());
    piece->SetHeight(GetHeight());
    // The minigame may finish inside this call, before the position, texture and insertion events
    // below.
    piece->SetCurrentSlot(self);
    piece->SetPositionAbsolute(GetPositionAbsolute());
    // The slot's own start object keeps the texture it has; other pieces change to their inserted
    // look.
    if (GetStartObject() != piece)
        piece->SetTexture(piece->GetInsertedTexture());
    RunEventActions("OnInserted");
    // With no required object in the slot, any piece takes the "OnBadInserted" path, although
    // IsCorrect still accepts the slot.
    RunEventActions(GetRequiredObject() == piece ? "OnGoodInserted" : "OnBadInserted");
    return true;
}

std::shared_ptr<CStatueObject> CStatueObjectSlot::PullOut() {
    const std::shared_ptr<CStatueObject> piece = GetCurObject();
    if (!piece)
        return nullptr;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Both events run while the slot still holds the piece, so their actions can find it through
    // GetCurObject.
    RunEventActions("OnPulledOut");
    RunEventActions(GetRequiredObject() == piece ? "OnGoodPulledOut" : "OnBadPulledOut");
    // Emptied before the solved test, so a removal never completes the board.
    curObject_ = std::shared_ptr<CStatueObject>();
    piece->SetCurrentSlot(nullptr);
    // Only the texture goes back here; the slot's size stays on the piece until Lift or another
    // Insert changes it.
    piece->SetTexture(piece->GetDefaultTexture());
    return piece;
}

// An empty slot counts as success. An occupant leaves only if its start slot is free and accepts
// it; one that is already at home cannot leave, because CanAccept finds that slot filled by the
// piece itself.
bool CStatueObjectSlot::MakeRoom() {
    const std::shared_ptr<CStatueObject> occupant = GetCurObject();
    return !occupant || occupant->ReturnToStartSlot();
}

bool CStatueObjectSlot::PlaceRequiredObject() {
    const std::shared_ptr<CStatueObject> required = GetRequiredObject();
    if (!required || GetCurObject())
        return false;
    // Asked before the pull-out, so a piece is not taken from its present slot for one whose mask
    // refuses it.
    if (!CanAccept(required))
        return false;
    // Out of the slot it sits in first, so that no two slots name it.
    if (const std::shared_ptr<CStatueObjectSlot> from = required->GetCurrentSlot(); from && from->GetCurObject() == required)
        from->PullOut();
    return Insert(required);
}

// Insert gives the piece the slot's size, so this must come after CStatueObject::OnLoaded has
// recorded the default size. In the editor the flag stays set and nothing moves.
void CStatueObjectSlot::ProcessFirstLoad() {
    if (!firstLoad_ || StatueInEditor(*this))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The start slot is recorded only after a successful insertion; a piece without one cannot be
    // sent home by ReturnToStartSlot or Reset.
    if (const std::shared_ptr<CStatueObject> piece = GetStartObject(); piece && Insert(piece))
        piece->SetStartSlot(DynamicCast<CStatueObjectSlot>(GetSelf()));
    // Cleared even when the insertion failed, so it is tried only once.
    firstLoad_ = false;
}

// CStatueObject

bool CStatueObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStatueObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Object Mask", VELTO_FIELD_OFFSET(C, objectMask_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Inserted Texture", VELTO_FIELD_OFFSET(C, insertedTexture_)),
                           "Texture Name"),
        kFieldFlagFileName);
    add(CreateReferenceField<CStatueObjectSlot>("", "Start Slot", VELTO_FIELD_OFFSET(C, startSlot_)), kFieldFlagReported);
    add(CreateStringField("", "Default Texture", VELTO_FIELD_OFFSET(C, defaultTexture_)), kFieldFlagReported);
    add(CreateReferenceField<CStatueObjectSlot>("", "Current Slot", VELTO_FIELD_OFFSET(C, currentSlot_)),
        kFieldFlagReported);
    add(CreateBoolField("", "Correct Pos", VELTO_FIELD_OFFSET(C, correctPos_)), kFieldFlagReported);
    add(CreateVec2Field("", "Default Size", VELTO_FIELD_OFFSET(C, defaultSize_)), kFieldFlagReported);
    add(CreateBoolField("", "Post Load Init", VELTO_FIELD_OFFSET(C, postLoadInit_)), kFieldFlagReported);
    add(CreateReferenceField<CParticleEffect2D>("", "Particle Effect", VELTO_FIELD_OFFSET(C, particleEffect_)), 0);
    return ok;
}

CStatueObject::CStatueObject() = default;
CStatueObject::~CStatueObject() = default;

void CStatueObject::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CStatueObject::OnLoaded() {
    CPanel::OnLoaded();
    // postLoadInit_ lets the defaults be taken once only. A later pass could find the piece in a
    // slot and record the slot's size as its own.
    if (StatueInEditor(*this) || postLoadInit_)
        return;
    if (defaultTexture_.empty())
        defaultTexture_ = GetTextureName();
    // Without an inserted texture the piece looks the same in and out of a slot.
    if (insertedTexture_.empty())
        insertedTexture_ = defaultTexture_;
    defaultSize_ = {GetWidth(), GetHeight()};
    postLoadInit_ = true;
}

void CStatueObject::SetParticleEffect(const std::shared_ptr<CParticleEffect2D>& effect) { particleEffect_ = effect; }

bool CStatueObject::OwnerInteractive() const {
    const std::shared_ptr<CStatueMinigame> owner = GetOwner();
    return owner && owner->IsInteractive();
}

// Accepts null for a piece that has left its slot. The owner is asked to test the board on each
// change, and CheckSolved judges by the slots, not by correctPos_.
void CStatueObject::SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot) {
    currentSlot_ = slot;
    correctPos_ = slot && slot->GetRequiredObject().get() == this;
    if (const std::shared_ptr<CStatueMinigame> owner = GetOwner())
        owner->CheckSolved();
}

// The start slot is asked first, so a piece that cannot go home keeps its present place. Only then
// is the old slot emptied, which leaves a single slot naming the piece after Insert.
bool CStatueObject::ReturnToStartSlot() {
    const std::shared_ptr<CStatueObjectSlot> start = GetStartSlot();
    const std::shared_ptr<CStatueObject> self = DynamicCast<CStatueObject>(GetSelf());
    if (!start || !start->CanAccept(self))
        return false;
    if (const std::shared_ptr<CStatueObjectSlot> current = GetCurrentSlot(); current && current != start)
        current->PullOut();
    return start->Insert(self);
}

// The slot is read before ReturnToStartSlot, which changes currentSlot_. The mask is checked first
// so that this piece is not sent home for a dragged one that would not fit.
bool CStatueObject::TakePlaceOf(const std::shared_ptr<CStatueObject>& dragged) {
    const std::shared_ptr<CStatueObjectSlot> slot = GetCurrentSlot();
    if (!slot || !dragged || (slot->GetAllowedMask() & dragged->GetObjectMask()) == 0)
        return false;
    if (!ReturnToStartSlot())
        return false;
    return slot->Insert(dragged);
}

// Offers the gestures only while the owning minigame is interactive; a piece without an owner
// offers none.
void CStatueObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!OwnerInteractive())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureGrab);
}

void CStatueObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (!OwnerInteractive())
        return;
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetCursor(kCursorLayer, "Hand");
}

void CStatueObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    // Not tied to OwnerInteractive, so a hand set earlier is removed even if the minigame has
    // finished in the meantime.
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

void CStatueObject::Lift(const vec2& offset) {
    (void)offset;
    // Undoes the texture and size that Insert gave the piece, so it is carried with its own look.
    SetTexture(defaultTexture_);
    SetWidth(defaultSize_.x);
    SetHeight(defaultSize_.y);
    if (const std::shared_ptr<CStatueObjectSlot> slot = GetCurrentSlot()) {
        // Stored before PullOut clears currentSlot_, so Drop still knows where to return the
        // piece.
        originSlot_ = slot;
        if (slot->GetCurObject().get() == this)
            slot->PullOut();
        currentSlot_ = std::shared_ptr<CStatueObjectSlot>();
    }
    // Drop shows this layer again, so each Lift must be followed by a Drop; cancelled gestures get
    // theirs through DragEnd or GrabEnd.
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetLayerVisible(kCursorLayer, false);
}

void CStatueObject::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::DragStart(info);
    // info is passed by reference, so the offset reaches the caller. A grab sets its offset to
    // zero instead.
    info.offset = StatueDragOffset();
    Lift(info.offset);
}

void CStatueObject::GrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::GrabStart(info);
    info.offset = {};
    Lift(info.offset);
    if (!StatueOnMobile())
        return;
    const std::shared_ptr<CParticleEffect2D> effectTemplate = particleEffect_.Lock();
    if (!effectTemplate)
        return;
    // A copy is played under the template's parent, and the template itself is left untouched.
    // GrabEnd stops the copy.
    grabEffect_ = CloneParticleEffect2D(effectTemplate->GetParent(), effectTemplate);
    if (!grabEffect_)
        return;
    grabEffect_->SetAutoDelete(true);
    grabEffect_->SetPositionAbsolute(GetPositionAbsolute());
    grabEffect_->Play();
}

// Tries the target as a slot, then as a piece, then the slot the piece came from. Say B is lifted
// from slot 1 and dropped on slot 2, which holds A, and A's start slot is 1. Lift has already
// emptied slot 1, so if the masks allow it A goes home there and B takes slot 2. Had slot 2 been
// A's start slot, A could not move and B would go back to slot 1.
void CStatueObject::Drop(const std::shared_ptr<CHierarchyObject>& target) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CStatueObject> self = DynamicCast<CStatueObject>(GetSelf());
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetLayerVisible(kCursorLayer, true);
    bool placed = false;
    // The mask is tested before MakeRoom, so an occupant is not sent home for a piece this slot
    // would refuse.
    if (const std::shared_ptr<CStatueObjectSlot> slot = DynamicCast<CStatueObjectSlot>(target))
        if ((slot->GetAllowedMask() & objectMask_) != 0 && slot->MakeRoom())
            placed = slot->Insert(self);
    if (!placed)
        if (const std::shared_ptr<CStatueObject> other = DynamicCast<CStatueObject>(target); other && other != self)
            placed = other->TakePlaceOf(self);
    // If the origin slot no longer exists or refuses the piece, it is left without a slot.
    if (!placed)
        if (const std::shared_ptr<CStatueObjectSlot> origin = originSlot_.lock())
            origin->Insert(self);
}

void CStatueObject::DragEnd(SDragGestureEventInfo& info) {
    CPanel::DragEnd(info);
    Drop(info.dropTarget);
}

void CStatueObject::GrabEnd(SGrabGestureEventInfo& info) {
    CPanel::GrabEnd(info);
    Drop(info.dropTarget);
    if (StatueOnMobile() && grabEffect_)
        grabEffect_->Stop();
}

// A cancelled drag places the piece by the same rules as a finished one, and then also clears the
// cursor.
void CStatueObject::DragCancel(SDragGestureEventInfo& info) {
    DragEnd(info);
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

void CStatueObject::GrabCancel(SGrabGestureEventInfo& info) {
    GrabEnd(info);
    if (const std::shared_ptr<ICursor> cursor = StatueCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

// CStatueMinigame

bool CStatueMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CStatueMinigame::CStatueMinigame() = default;
CStatueMinigame::~CStatueMinigame() = default;

void CStatueMinigame::Destroy() {
    CBaseMinigame::Destroy();
    // The list holds shared references, which would otherwise keep the pieces alive for as long as
    // the minigame object exists.
    objects_.clear();
}

void CStatueMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    if (StatueInEditor(*this))
        return;
    // CollectObjects appends, so without this a second load would list each piece twice.
    objects_.clear();
    CollectObjects(objects_);
    const std::shared_ptr<CStatueMinigame> self = DynamicCast<CStatueMinigame>(GetSelf());
    // Without an owner a piece offers no gestures and its moves do not trigger the solved test.
    for (const std::shared_ptr<CStatueObject>& piece : objects_)
        piece->SetOwner(self);
}

void CStatueMinigame::CollectObjects(std::vector<std::shared_ptr<CStatueObject>>& out) {
    CollectStatueSubtree(*this, out);
}

void CStatueMinigame::CollectSlots(std::vector<std::shared_ptr<CStatueObjectSlot>>& out) {
    CollectStatueSubtree(*this, out);
}

// Slots are gathered anew on each call, so there is no cached list to keep up to date. If none are
// found, nothing objects and the minigame finishes.
void CStatueMinigame::CheckSolved() {
    if (!IsInteractive())
        return;
    std::vector<std::shared_ptr<CStatueObjectSlot>> slots;
    CollectSlots(slots);
    for (const std::shared_ptr<CStatueObjectSlot>& slot : slots)
        if (!slot->IsCorrect())
            return;
    Finish();
}

void CStatueMinigame::Reset() {
    if (!IsInteractive())
        return;
    // A copy: an insertion may complete the board and finish, which empties the list.
    const std::vector<std::shared_ptr<CStatueObject>> pieces = objects_;
    for (const std::shared_ptr<CStatueObject>& piece : pieces) {
        // A piece already at home is skipped too, because its start slot counts as occupied.
        const std::shared_ptr<CStatueObjectSlot> start = piece->GetStartSlot();
        if (!start || !start->CanAccept(piece))
            continue;
        if (const std::shared_ptr<CStatueObjectSlot> current = piece->GetCurrentSlot(); current && current != start)
            current->PullOut();
        start->Insert(piece);
    }
}

// Reset runs first to clear pieces from slots that other pieces require, since PlaceRequiredObject
// does not push an occupant out.
void CStatueMinigame::Solve() {
    if (!IsInteractive())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    Reset();
    std::vector<std::shared_ptr<CStatueObjectSlot>> slots;
    CollectSlots(slots);
    for (const std::shared_ptr<CStatueObjectSlot>& slot : slots) {
        // Placing a piece can solve the board and finish the minigame through CheckSolved, so this
        // is asked again before each slot.
        if (!IsInteractive())
            return;
        slot->PlaceRequiredObject();
    }
    // Ends the minigame whatever the slots hold; if a placement has already ended it, the test in
    // Finish returns at once.
    Finish();
}

void CStatueMinigame::Finish() {
    if (!IsInteractive())
        return;
    CBaseMinigame::Finish();
    objects_.clear();
}

} // namespace Velto
