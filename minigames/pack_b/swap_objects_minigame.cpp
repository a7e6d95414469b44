/*
 * Moves objects between slots and decides when the board is done. Slot and object are linked both
 * ways, through a weak occupant on the slot and the start slot on the object; InsertObject sets
 * both sides, ClearOccupant drops just the slot's. The drag and grab handlers lift an object, ask
 * PlanExchange what a drop would do, then clear the target, insert the carried object, clear the
 * old slot and insert the displaced one. A carried object stays the occupant of its old slot until
 * a drop succeeds, so a cancelled move needs no relinking. Moves report to CheckSolved, which
 * leads to Finish.
 */
#include "minigames/pack_b/swap_objects_minigame.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSwapObjectSlot, CMinigameObject, "CSwapObjectSlot", 0);
VELTO_RTTI_CLASS(CSwapObject, CMinigameObject, "CSwapObject", 0);
VELTO_RTTI_CLASS(CSwapObjectsMinigame, CBaseMinigame, "CSwapObjectsMinigame", 0);

namespace {

constexpr const char* kSwapObjectsSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr float kSwapObjectsHighlightSlack = 0.01f;

// Walks the subtree depth first, parents before their children. The starting object itself is not
// tested, and the walk goes on below a match, so nested matches are collected too.
template <class T> void CollectSwapObjectsOf(CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<T> found = DynamicCast<T>(child->GetSelf()))
            out.push_back(std::move(found));
        CollectSwapObjectsOf(*child, out);
    }
}

// The slot or object the hit belongs to: the hit itself or its nearest such ancestor.
template <class T> std::shared_ptr<T> SwapObjectsOwnerOf(const std::shared_ptr<CHierarchyObject>& hit) {
    // A null hit skips the loop and gives null, so callers can pass on a hit test result or drop
    // target unchecked.
    for (std::shared_ptr<CHierarchyObject> at = hit; at; at = at->GetParent())
        if (std::shared_ptr<T> found = DynamicCast<T>(at))
            return found;
    return nullptr;
}

} // namespace

// CSwapObjectSlot

bool CSwapObjectSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapObjectSlot;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(SetFieldDescription(
               CreateReferenceVectorField<CSwapObject>("", "Valid objects", VELTO_FIELD_OFFSET(C, validObjects_)),
               "References to objects that can be inserted to the slot. If this is empty then all objects can be "
               "inserted.")) != nullptr;
}

CSwapObjectSlot::CSwapObjectSlot() = default;
CSwapObjectSlot::~CSwapObjectSlot() = default;

void CSwapObjectSlot::OnLoaded() { CMinigameObject::OnLoaded(); }

// Links slot and object, then places the object at once or sends it flying. A filled slot makes
// the call do nothing, so a caller that wants to replace the occupant must call ClearOccupant
// first. The slot the object came from is not touched here; the caller clears that one as well.
void CSwapObjectSlot::InsertObject(const std::shared_ptr<CSwapObject>& object, bool immediate) {
    if (!object || GetOccupant())
        return;
    occupant_ = object;
    // Under easy mode this can also lock the object, since SetStartSlot compares the new slot with
    // the proper one.
    object->SetStartSlot(DynamicCast<CSwapObjectSlot>(GetSelf()));
    // Dropped where it stands, not completed: a completed flight would run a stale arrival.
    if (object->IsFlightActive())
        object->FlyTo(object->GetPositionAbsolute(), object->GetPositionAbsolute(), 0.0f, true,
                      CObject2DFlight::kFixedTime);
    if (immediate) {
        object->SetPositionAbsolute(GetPositionAbsolute());
        return;
    }
    object->FlyToSlot(*this);
}

// Tells whether the object may go into this slot, whether or not the slot is filled now. An empty
// list accepts every object. With a list, a reference that no longer resolves matches nothing, so
// a list of such references alone refuses everything.
bool CSwapObjectSlot::CanAccept(const std::shared_ptr<CSwapObject>& object) const {
    // An occupant locked by the easy mode stays.
    if (const std::shared_ptr<CSwapObject> occupant = GetOccupant(); occupant && occupant->IsNoInput())
        return false;
    if (validObjects_.empty())
        return true;
    return std::any_of(validObjects_.begin(), validObjects_.end(), [&](const reference_ptr<CSwapObject>& entry) {
        const std::shared_ptr<CSwapObject> valid = entry.Lock();
        return valid && valid == object;
    });
}

// CSwapObject

bool CSwapObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapObject;
    // Each AddField call stands before "&& ok", so a failed field does not keep the later ones
    // from being registered, while the failure still reaches the result.
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CSwapObjectSlot>("Slot settings", "Proper slot",
                                                                   VELTO_FIELD_OFFSET(C, properSlot_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CSwapObjectSlot>("Slot settings", "Start slot",
                                                                   VELTO_FIELD_OFFSET(C, startSlot_))) != nullptr &&
         ok;
    for (const char* event : {kPickedEvent, kDroppedEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CSwapObject::CSwapObject() = default;
CSwapObject::~CSwapObject() = default;

std::shared_ptr<CSwapObjectsMinigame> CSwapObject::GetOwner() const {
    // Gives null when there is no owning minigame or it is of another type; the callers test for
    // that.
    return DynamicCast<CSwapObjectsMinigame>(FindOwnerMinigame());
}

// A start slot set in the data is so far a one-way link. InsertObject adds the occupant side and
// puts the object on the slot without a flight.
void CSwapObject::OnLoaded() {
    CMinigameObject::OnLoaded();
    SetExpectDrag(true);
    SetExpectGrab(true);
    if (const std::shared_ptr<CSwapObjectSlot> slot = GetStartSlot())
        slot->InsertObject(DynamicCast<CSwapObject>(GetSelf()), true);
}

// Easy mode locks or unlocks the object for its new slot. A held object is skipped, so the end
// handlers clear held_ before they insert; otherwise an object dropped in its proper slot would
// stay open to input.
void CSwapObject::SetStartSlot(const std::shared_ptr<CSwapObjectSlot>& slot) {
    startSlot_ = slot;
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    if (owner && owner->GetEasyMode() && !held_)
        SetNoInput(IsInProperSlot());
}

// False without a start slot, and also for an object that has no proper slot, because a null
// proper slot never equals a current one.
bool CSwapObject::IsInProperSlot() const {
    const std::shared_ptr<CSwapObjectSlot> current = GetStartSlot();
    return current && current == GetProperSlot();
}

// Relinks the object straight to its proper slot, with no flight, sound or dropped event. Say A
// rests in slot 1 and belongs in 2, while B rests in 2 and belongs in 1. A's call empties both
// slots and enters 2; B still names 2 as its start slot. B's call then finds A as the occupant of
// 2, leaves that link alone and enters 1. Without the occupant test, B would wipe A's new link.
void CSwapObject::MoveToProperSlot() {
    CancelFlight();
    if (IsInProperSlot())
        return;
    const std::shared_ptr<CSwapObjectSlot> proper = GetProperSlot();
    if (!proper)
        return;
    // The slot left behind forgets this object; the proper slot's occupant is displaced.
    if (const std::shared_ptr<CSwapObjectSlot> current = GetStartSlot(); current && current->GetOccupant().get() == this)
        current->ClearOccupant();
    proper->ClearOccupant();
    proper->InsertObject(DynamicCast<CSwapObject>(GetSelf()), true);
}

// Starts the flight from the present position, so it serves a dropped object as well as one
// displaced from a slot. It changes no links; these must already be right when the flight ends.
void CSwapObject::FlyToSlot(const CSwapObjectSlot& slot) {
    SetRenderGroupTree(kFlyingGroup);
    if (FlyTo(GetPositionAbsolute(), slot.GetPositionAbsolute(), kFlightSeconds, true, CObject2DFlight::kFixedTime))
        return;
    // No flight to wait for: the object arrives now.
    SetPositionAbsolute(slot.GetPositionAbsolute());
    // The hook brings the object back to the resting group and runs the dropped event, sound and
    // solved check, so a flight that could not start ends like a finished one.
    OnFlightFinishedHook();
}

// Without an interactive owner the set is left as it came, so the object asks for no gestures of
// its own.
void CSwapObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    if (owner && owner->IsInteractive())
        CMinigameObject::GetExpectedGestures(kinds);
}

// An object without an owner does not refuse.
bool CSwapObject::RefusesFastGrab() const {
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    return owner && !owner->GetAllowFastGrab();
}

void CSwapObject::PlayEffect(bool inserted) {
    if (const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner())
        owner->PlayEffectAt(inserted, GetPositionAbsolute());
}

void CSwapObject::PickedUp() {
    PlayEffect(false);
    // Drawn above its siblings from now on.
    while (MoveForward()) {
    }
}

void CSwapObject::DragStart(SDragGestureEventInfo& info) {
    // Keeps the object alive until the handler returns, whatever the event actions release.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A flight still under way would go on moving the object against the pointer, so it is stopped
    // before the object counts as held.
    CancelFlight();
    held_ = true;
    CMinigameObject::DragStart(info);
    info.renderGroup = -1;
    SetRenderGroupTree(kHeldGroup);
    RunEventActions(kPickedEvent);
    if (const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner())
        owner->PlayObjectPickedSound();
    PickedUp();
}

void CSwapObject::GrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CancelFlight();
    held_ = true;
    RunEventActions(kPickedEvent);
    CMinigameObject::GrabStart(info);
    info.renderGroup = -1;
    info.offset = {};
    SetRenderGroupTree(kHeldGroup);
    if (info.button == kReleaseEnd)
        SetHighlight(true);
    // By the description of "Allow Fast Grab", such a grab grows out of a drag, and DragStart has
    // already played the sound.
    if (const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner())
        if (!info.fast)
            owner->PlayObjectPickedSound();
    PickedUp();
}

// Hides the panel first and shows it again on a match, so it disappears as soon as the carried
// point leaves every slot and object. A slot is looked for before an object, so a hit on an object
// nested inside a slot marks the slot. The object's own slot is marked too, but not the carried
// object itself.
void CSwapObject::FollowHighlight(const vec2& carriedPoint) {
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    if (!owner)
        return;
    owner->HideHighlight();
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> hit = hierarchy != nullptr ? hierarchy->HitTest(carriedPoint, false) : nullptr;
    if (const std::shared_ptr<CSwapObjectSlot> slot = SwapObjectsOwnerOf<CSwapObjectSlot>(hit))
        owner->ShowHighlightAt(slot->GetPositionAbsolute());
    else if (const std::shared_ptr<CSwapObject> object = SwapObjectsOwnerOf<CSwapObject>(hit); object && object.get() != this)
        owner->ShowHighlightAt(object->GetPositionAbsolute());
}

void CSwapObject::DragUpdate(SDragGestureEventInfo& info) {
    // Updates can matter only between a start and its end; once held_ is cleared, a late one must
    // not move the object or bring the highlight back.
    if (!held_)
        return;
    CMinigameObject::DragUpdate(info);
    FollowHighlight({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

void CSwapObject::GrabUpdate(SGrabGestureEventInfo& info) {
    if (!held_)
        return;
    CMinigameObject::GrabUpdate(info);
    FollowHighlight({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

// Works out a drop without changing any link. With A from slot 1 dropped on B in slot 2, current
// is 1, target is 2 and other is B; success needs slot 2 to accept A and slot 1 to accept B. If
// slot 2 is empty, other stays null and only slot 2 is asked. The handlers must call this before
// InsertObject, which overwrites the start slot that current is read from.
CSwapObject::SExchange CSwapObject::PlanExchange(const std::shared_ptr<CHierarchyObject>& dropTarget) {
    SExchange exchange;
    exchange.current = GetStartSlot();
    // An object without a start slot has nothing to give in exchange, so its drop never succeeds
    // and the handlers have no slot to send it back to.
    if (!exchange.current)
        return exchange;
    const std::shared_ptr<CSwapObject> self = DynamicCast<CSwapObject>(GetSelf());
    if (const std::shared_ptr<CSwapObjectSlot> slot = SwapObjectsOwnerOf<CSwapObjectSlot>(dropTarget)) {
        if (slot == exchange.current) {
            exchange.onOwnSlot = true;
            return exchange;
        }
        exchange.target = slot;
        exchange.other = slot->GetOccupant();
        exchange.success = slot->CanAccept(self) && (!exchange.other || exchange.current->CanAccept(exchange.other));
        return exchange;
    }
    const std::shared_ptr<CSwapObject> object = SwapObjectsOwnerOf<CSwapObject>(dropTarget);
    // An object in flight is no target, as it is not yet resting in the slot it is bound for.
    if (!object || object == self || object->IsFlightActive())
        return exchange;
    const std::shared_ptr<CSwapObjectSlot> slot = object->GetStartSlot();
    if (!slot)
        return exchange;
    // An object that names the same start slot leaves nothing to exchange, so this counts as a
    // drop on the own slot.
    if (slot == exchange.current) {
        exchange.onOwnSlot = true;
        return exchange;
    }
    exchange.target = slot;
    exchange.other = object;
    exchange.success = slot->CanAccept(self) && exchange.current->CanAccept(object);
    return exchange;
}

void CSwapObject::DragEnd(SDragGestureEventInfo& info) {
    if (!held_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CSwapObject> self = DynamicCast<CSwapObject>(GetSelf());
    // Cleared before anything is inserted or checked: SetStartSlot skips the easy mode lock for a
    // held object, and CheckSolved treats a held object as unsolved.
    held_ = false;
    CMinigameObject::DragEnd(info);
    SetRenderGroupTree(kRestGroup);
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    const SExchange exchange = PlanExchange(info.dropTarget);
    if (exchange.success) {
        // InsertObject does nothing on a filled slot, so the target must be emptied before the
        // carried object enters it.
        exchange.target->ClearOccupant();
        RunEventActions(kDroppedEvent);
        exchange.target->InsertObject(self, true);
        // The old slot still lists the carried object as its occupant. Until that is cleared, the
        // displaced object could not be inserted there.
        exchange.current->ClearOccupant();
        if (exchange.other)
            exchange.current->InsertObject(exchange.other, false);
        if (owner)
            owner->PlayObjectInsertedSound();
        PlayEffect(true);
    } else if (exchange.current) {
        // Nothing was relinked, so the object flies back to the slot it still belongs to.
        FlyToSlot(*exchange.current);
    }
    if (owner) {
        owner->HideHighlight();
        // While a displaced or returning object is in flight this check does not finish the board;
        // the arrival hook checks again.
        owner->CheckSolved();
    }
}

// Ends a grab in one of two ways. If the press that made the grab is released, the displaced
// object goes straight to the old slot. After a click, the player takes the displaced object onto
// the cursor and carries on, and a refused drop leaves the first object in hand. The right button
// gives up the carry instead.
void CSwapObject::GrabEnd(SGrabGestureEventInfo& info) {
    if (!held_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (info.button == kRightButton) {
        // ReturnToSlot ignores an object that is not held, so this must come before held_ is
        // cleared.
        ReturnToSlot(true);
        return;
    }
    const std::shared_ptr<CSwapObject> self = DynamicCast<CSwapObject>(GetSelf());
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    const bool released = info.button == kReleaseEnd;
    const bool easy = owner && owner->GetEasyMode();
    StopHighlighter(false);
    held_ = false;
    CMinigameObject::GrabEnd(info);
    SetRenderGroupTree(kRestGroup);
    if (owner)
        owner->HideHighlight();
    const SExchange exchange = PlanExchange(info.dropTarget);
    const std::shared_ptr<CSwapObjectSlot>& current = exchange.current;
    if (current && exchange.success) {
        exchange.target->ClearOccupant();
        RunEventActions(kDroppedEvent);
        if (owner)
            owner->PlayObjectInsertedSound();
        exchange.target->InsertObject(self, true);
        current->ClearOccupant();
        const std::shared_ptr<CSwapObject>& other = exchange.other;
        if (released) {
            if (other) {
                // The displaced object is placed without a flight, so no arrival hook will run its
                // dropped event and sound; both are done here.
                other->RunEventActions(kDroppedEvent);
                if (owner)
                    owner->PlayObjectInsertedSound();
                current->InsertObject(other, true);
            }
            if (owner)
                owner->CheckSolved();
        } else if (other) {
            // A click-carry: the displaced object goes on the cursor from where it stood.
            const vec2 stood = other->GetPositionAbsolute();
            other->SetStartSlot(current);
            // The old slot becomes the displaced object's home although it goes on the cursor. If
            // A from slot 1 is clicked onto B in slot 2, B now belongs to slot 1, so cancelling
            // B's carry sends it there and its next drop exchanges from there.
            current->InsertObject(other, true);
            // In easy mode an object whose proper slot is the old one is already home and locked,
            // so it stays there. Any other is put back where it stood, undoing the jump made by
            // InsertObject, before it is grabbed.
            if (!(easy && other->IsInProperSlot())) {
                other->SetPositionAbsolute(stood);
                if (const std::shared_ptr<IWidgetsInputManager> input = GetEngineWidgetsInputManager())
                    input->GrabWidget(other);
            }
        } else if (owner) {
            owner->CheckSolved();
        }
        PlayEffect(true);
    } else if (current && exchange.onOwnSlot) {
        // Releasing over the own slot snaps the object into place; a click there sends it back by
        // a flight, whose arrival hook plays the sound and checks the board.
        if (released) {
            SetRenderGroupTree(kRestGroup);
            SetPositionAbsolute(current->GetPositionAbsolute());
            if (owner)
                owner->PlayObjectInsertedSound();
        } else {
            FlyToSlot(*current);
        }
    } else if (current) {
        if (released) {
            SetRenderGroupTree(kRestGroup);
            SetPositionAbsolute(current->GetPositionAbsolute());
            if (owner)
                owner->PlayObjectInsertedSound();
        } else {
            // A refused click-carry drop: the player keeps carrying.
            info.keepGrabbing = true;
            SetRenderGroupTree(kHeldGroup);
            // Held state and group were reset above for a finished grab. Without held_ set again,
            // GrabUpdate and GrabEnd would ignore the rest of this carry.
            held_ = true;
        }
    }
    // Easy mode needs this check after a click too, as the displaced object may have gone straight
    // into its proper slot and completed the board. Without easy mode, a displaced object is
    // handed to the cursor, a drop on an empty slot has been checked above, and a return flight
    // checks on arrival.
    if (owner && (released || easy))
        owner->CheckSolved();
}

// Gives up a carry without touching the links. The guard makes it harmless for an object that is
// not held, which GrabCancel relies on as it calls this without a test of its own.
void CSwapObject::ReturnToSlot(bool animated) {
    if (!held_)
        return;
    SetRenderGroupTree(kRestGroup);
    held_ = false;
    StopHighlighter(false);
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    if (owner)
        owner->HideHighlight();
    if (const std::shared_ptr<CSwapObjectSlot> current = GetStartSlot()) {
        if (animated)
            FlyToSlot(*current);
        else
            SetPositionAbsolute(current->GetPositionAbsolute());
    }
    // After an animated return the object is still flying, so the check that counts is the one
    // made on arrival.
    if (owner)
        owner->CheckSolved();
}

void CSwapObject::DragCancel(SDragGestureEventInfo& info) {
    if (!held_)
        return;
    held_ = false;
    CMinigameObject::DragCancel(info);
    SetRenderGroupTree(kRestGroup);
    if (const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner())
        owner->HideHighlight();
    // The start slot has not changed during the drag, so putting the object back there restores
    // the state before the pick-up.
    if (const std::shared_ptr<CSwapObjectSlot> current = GetStartSlot())
        SetPositionAbsolute(current->GetPositionAbsolute());
}

void CSwapObject::GrabCancel(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabCancel(info);
    ReturnToSlot(false);
}

// Common end of the flights to a slot, whether the object was displaced or came back from a
// refused drop; the dropped event runs in both cases. Without an owning minigame just the base
// part runs.
void CSwapObject::OnFlightFinishedHook() {
    CMinigameObject::OnFlightFinishedHook();
    const std::shared_ptr<CSwapObjectsMinigame> owner = GetOwner();
    if (!owner)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetRenderGroupTree(kRestGroup);
    RunEventActions(kDroppedEvent);
    owner->CheckSolved();
    owner->PlayObjectInsertedSound();
    PlayEffect(true);
}

// CSwapObjectsMinigame

bool CSwapObjectsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapObjectsMinigame;
    bool ok = true;
    // Each field is added and flagged before the earlier result is combined in, so one failure is
    // remembered but does not stop the others.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateReferenceField<CPanel>("", "Highlight Panel", VELTO_FIELD_OFFSET(C, highlightPanel_)),
                            "Reference to panel that will be displayed on top of the slot when object is moving over "
                            "it"),
        0);
    add(CreateReferenceField<CParticleEffect2D>("", "Object picked particle effect", VELTO_FIELD_OFFSET(C, pickedEffect_)),
        0);
    add(CreateReferenceField<CParticleEffect2D>("", "Object inserted particle effect",
                                                VELTO_FIELD_OFFSET(C, insertedEffect_)),
        0);
    add(SetFieldSecondText(CreateStringField("Sounds", "Object Picked Up", VELTO_FIELD_OFFSET(C, pickedSound_)),
                           kSwapObjectsSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("Sounds", "Object Inserted", VELTO_FIELD_OFFSET(C, insertedSound_)),
                           kSwapObjectsSoundFilter),
        kFieldFlagFileName);
    add(SetFieldDescription(CreateBoolField("", "Easy mode", VELTO_FIELD_OFFSET(C, easyMode_)),
                            "If easy mode is enabled then player can't pickup an object which is already in the "
                            "correct slot"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Randomize start positions", VELTO_FIELD_OFFSET(C, randomizeStart_)),
                            "If set to true elements without start slot will be assigned to random slot"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Allow Fast Grab", VELTO_FIELD_OFFSET(C, allowFastGrab_)),
                            "Is set true dragged object will automically be grabbed (instead of being dropped) if "
                            "drag only lasted for a while. This can happen if player moved mouse while trying to grab "
                            "object"),
        0);
    return ok;
}

CSwapObjectsMinigame::CSwapObjectsMinigame() = default;
CSwapObjectsMinigame::~CSwapObjectsMinigame() = default;

void CSwapObjectsMinigame::Destroy() {
    // The list holds weak pointers, so clearing it destroys no object.
    objects_.clear();
    CBaseMinigame::Destroy();
}

std::shared_ptr<CPanel> CSwapObjectsMinigame::GetHighlightPanel() const { return highlightPanel_.Lock(); }

std::vector<std::shared_ptr<CSwapObjectSlot>> CSwapObjectsMinigame::CollectSlots() const {
    std::vector<std::shared_ptr<CSwapObjectSlot>> slots;
    // The collector takes a non-const object, hence the cast; the walk itself changes nothing. The
    // tree is searched anew on each call, so slots added or removed in between are taken into
    // account.
    CollectSwapObjectsOf(const_cast<CSwapObjectsMinigame&>(*this), slots);
    return slots;
}

// Refills the object list, then, if start positions are random, gives each object without a start
// slot a free one. Objects that already have a start slot keep it.
void CSwapObjectsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    std::vector<std::shared_ptr<CSwapObject>> found;
    CollectSwapObjectsOf(*this, found);
    objects_.assign(found.begin(), found.end());
    if (!randomizeStart_)
        return;
    std::vector<std::shared_ptr<CSwapObjectSlot>> free = CollectSlots();
    // Filled slots are left out because InsertObject would do nothing on them.
    std::erase_if(free, [](const std::shared_ptr<CSwapObjectSlot>& slot) { return slot->GetOccupant() != nullptr; });
    for (const std::weak_ptr<CSwapObject>& entry : objects_) {
        const std::shared_ptr<CSwapObject> object = entry.lock();
        if (!object || object->GetStartSlot())
            continue;
        // With more objects than free slots, the remaining objects keep no start slot.
        if (free.empty())
            break;
        std::size_t index = 0;
        // Draws again when the slot is the object's proper one, so that it does not start solved.
        // With 3 free slots and the proper one at index 1, a draw of 7 gives 7 % 3 = 1 and is
        // repeated, while 5 gives 2 and is taken. When a single slot is left it is accepted even
        // if it is the proper one, as the loop could not end otherwise.
        do
            index = static_cast<std::size_t>(EngineRand()) % free.size();
        while (free[index] == object->GetProperSlot() && free.size() >= 2);
        const std::shared_ptr<CSwapObjectSlot> slot = free[index];
        object->SetStartSlot(slot);
        slot->InsertObject(object, true);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Sets the input locks for play: objects already in their proper slots are locked under easy mode,
// all others are opened, and so are the slots. This also undoes the locks that Finish sets.
void CSwapObjectsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    for (const std::weak_ptr<CSwapObject>& entry : objects_)
        if (const std::shared_ptr<CSwapObject> object = entry.lock())
            object->SetNoInput(easyMode_ && object->IsInProperSlot());
    for (const std::shared_ptr<CSwapObjectSlot>& slot : CollectSlots())
        slot->SetNoInput(false);
}

// Finishes the board once no listed object is flying, held or outside its proper slot. Objects
// that no longer exist are skipped, so an empty list counts as solved, whereas one object without
// a proper slot keeps the board open.
void CSwapObjectsMinigame::CheckSolved() {
    if (!IsInteractive())
        return;
    for (const std::weak_ptr<CSwapObject>& entry : objects_) {
        const std::shared_ptr<CSwapObject> object = entry.lock();
        if (!object)
            continue;
        if (object->IsFlightActive() || !object->IsInProperSlot() || object->IsHeld())
            return;
    }
    Finish();
}

void CSwapObjectsMinigame::ShowHighlightAt(const vec2& absolutePosition) {
    const std::shared_ptr<CPanel> panel = highlightPanel_.Lock();
    if (!panel)
        return;
    const vec2& at = panel->GetPositionAbsolute();
    // Small differences do not move the panel. If it stands at (100, 50), a target of (100.005,
    // 50) is 0.005 away and ignored, while (100, 50.02) is 0.02 away and moves it.
    if (std::hypot(at.x - absolutePosition.x, at.y - absolutePosition.y) > kSwapObjectsHighlightSlack)
        panel->SetPositionAbsolute(absolutePosition);
    if (!panel->IsVisible())
        panel->ShowNow();
}

void CSwapObjectsMinigame::HideHighlight() {
    if (const std::shared_ptr<CPanel> panel = highlightPanel_.Lock())
        panel->Hide();
}

void CSwapObjectsMinigame::PlayObjectPickedSound() {
    if (!pickedSound_.empty())
        PlaySound(pickedSound_);
}

void CSwapObjectsMinigame::PlayObjectInsertedSound() {
    if (!insertedSound_.empty())
        PlaySound(insertedSound_);
}

void CSwapObjectsMinigame::PlayEffectAt(bool inserted, const vec2& absolutePosition) {
    const std::shared_ptr<CParticleEffect2D> effectTemplate = (inserted ? insertedEffect_ : pickedEffect_).Lock();
    if (!effectTemplate)
        return;
    // Each call plays its own copy under the template's parent, so effects can overlap and the
    // template stays as it was.
    const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(effectTemplate->GetParent(), effectTemplate);
    if (!clone)
        return;
    clone->SetPositionAbsolute(absolutePosition);
    clone->SetAutoDelete(true);
    clone->Play();
}

// Moves each object to its proper slot in turn; an occupant displaced on the way is put right by
// its own call. Finish is called directly, not through CheckSolved, so an object without a proper
// slot does not hold it up.
void CSwapObjectsMinigame::Solve() {
    for (const std::weak_ptr<CSwapObject>& entry : objects_)
        if (const std::shared_ptr<CSwapObject> object = entry.lock())
            object->MoveToProperSlot();
    Finish();
}

// Reached both from CheckSolved and from Solve. Objects and slots are closed to input and the
// input manager is asked to reset before the base class finishes the game.
void CSwapObjectsMinigame::Finish() {
    for (const std::weak_ptr<CSwapObject>& entry : objects_)
        if (const std::shared_ptr<CSwapObject> object = entry.lock())
            object->SetNoInput(true);
    for (const std::shared_ptr<CSwapObjectSlot>& slot : CollectSlots())
        slot->SetNoInput(true);
    if (const std::shared_ptr<IWidgetsInputManager> input = GetEngineWidgetsInputManager())
        input->RequestReset();
    CBaseMinigame::Finish();
}

} // namespace Velto
