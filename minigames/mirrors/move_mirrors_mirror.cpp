/*
 * Lets the player carry a mirror between boxes by drag or grab, and tells which of its sides take
 * in and send out a laser. An accepted start notes returnPosition_ and sets carried_; the end puts
 * the mirror in a box, swaps it with another, sends it back or keeps it on the pointer. The
 * update, end and cancel handlers do nothing unless carried_ is set, so a refused start has no
 * effect later. carried_ has to change before the owner minigame traces its lasers, because
 * carried mirrors are left out of the trace.
 */
#include "minigames/mirrors/move_mirrors_mirror.h"

#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "minigames/mirrors/mirrors_services.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoveMirrorsMGMirror, CMinigameObject, "CMoveMirrorsMGMirror", 0);

namespace {

// GrabEnd accepts a drop from these two buttons; a release with another button sends the mirror
// back to returnPosition_.
constexpr std::int32_t kMirrorLeftButton = 0;
constexpr std::int32_t kMirrorTouchButton = 3;

} // namespace

bool CMoveMirrorsMGMirror::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveMirrorsMGMirror;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    const auto side = [&](const char* name, const char* where, std::size_t offset) {
        const std::string text = std::string("Defines if mirror can reflect laser to/from ") + where + " position";
        // ok stands last in the test, so one failed field does not stop the later ones from being
        // added.
        ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", name, offset)), text) != nullptr && ok;
    };
    side("Reflect top laser", "top", VELTO_FIELD_OFFSET(C, top_));
    side("Reflect bottom laser", "bottom", VELTO_FIELD_OFFSET(C, bottom_));
    side("Reflect left laser", "left", VELTO_FIELD_OFFSET(C, left_));
    side("Reflect right laser", "right", VELTO_FIELD_OFFSET(C, right_));
    for (const char* event : {"OnPicked", "OnDropped"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMoveMirrorsMGMirror::CMoveMirrorsMGMirror() = default;
CMoveMirrorsMGMirror::~CMoveMirrorsMGMirror() = default;

// The direction is the way the laser travels, so it comes in through the opposite side: one going
// Up strikes the bottom.
bool CMoveMirrorsMGMirror::CanReflectFrom(LaserDirection direction) const {
    switch (direction) {
    case LaserDirection::Up:
        return bottom_;
    case LaserDirection::Down:
        return top_;
    case LaserDirection::Left:
        return right_;
    case LaserDirection::Right:
        return left_;
    case LaserDirection::None:
        break;
    }
    return false;
}

// The direction tests skip the side the laser came in by. With top and right reflecting, a laser
// going Left enters at the right and leaves Up; one going Down enters at the top, skips it and
// leaves Right. With top and bottom set, one going Down passes straight on. Whether the entry side
// reflects at all is not checked here; that is CanReflectFrom's part.
LaserDirection CMoveMirrorsMGMirror::GetExitDirection(LaserDirection direction) const {
    if (top_ && direction != LaserDirection::Down)
        return LaserDirection::Up;
    if (bottom_ && direction != LaserDirection::Up)
        return LaserDirection::Down;
    if (left_ && direction != LaserDirection::Right)
        return LaserDirection::Left;
    if (right_ && direction != LaserDirection::Left)
        return LaserDirection::Right;
    return LaserDirection::None;
}

// Looked up at each use and not stored, so moving the mirror within the tree cannot leave a stale
// owner. Null when no ancestor is a minigame of this type.
std::shared_ptr<CMoveMirrorsMinigame> CMoveMirrorsMGMirror::GetOwner() const {
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
        if (auto minigame = DynamicCast<CMoveMirrorsMinigame>(node))
            return minigame;
    return nullptr;
}

bool CMoveMirrorsMGMirror::IsOwnerInteractive() const {
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    return owner && owner->IsActive();
}

std::shared_ptr<CMoveMirrorsMGMirror> CMoveMirrorsMGMirror::Self() {
    return DynamicCast<CMoveMirrorsMGMirror>(GetSelf());
}

void CMoveMirrorsMGMirror::OnLoaded() {
    CMinigameObject::OnLoaded();
    SetDragWithOffset(true);
}

// Adding nothing while the puzzle is inactive keeps the mirror from asking for gestures that the
// start handlers would refuse anyway.
void CMoveMirrorsMGMirror::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!IsOwnerInteractive())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureGrab);
}

void CMoveMirrorsMGMirror::FlyBack() {
    FlyTo(GetPosition(), returnPosition_, kReturnSeconds, false, CObject2DFlight::kFixedTime);
}

void CMoveMirrorsMGMirror::CarryOn() {
    if (const std::shared_ptr<IWidgetsInputManager> input = MirrorsInputManager())
        input->GrabWidget(GetSelf());
}

// Shared end of drags and grabs, also when the mirror was sent back or stays on the pointer.
// carried_ is cleared before the trace so that this mirror counts again, and the actions run last,
// once the lasers are redrawn.
void CMoveMirrorsMGMirror::EndMove() {
    carried_ = false;
    if (const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner())
        owner->UpdateLasers();
    RunEventActions("OnDropped");
}

void CMoveMirrorsMGMirror::DragStart(SDragGestureEventInfo& info) {
    // Cleared before the activity test, so a refused drag has a zero offset too.
    info.offset = {};
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive())
        return;
    owner->SelectMirror(nullptr);
    // Taken before the base class handles the start, so it is the place where the mirror rested.
    returnPosition_ = GetPosition();
    CMinigameObject::DragStart(info);
    carried_ = true;
    owner->UpdateLasers();
    RunEventActions("OnPicked");
}

void CMoveMirrorsMGMirror::DragUpdate(SDragGestureEventInfo& info) {
    if (carried_)
        CMinigameObject::DragUpdate(info);
}

void CMoveMirrorsMGMirror::DragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive() || !carried_)
        return;
    // The actions run by EndMove may remove this mirror from the hierarchy; the held reference
    // keeps the object alive until the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::DragEnd(info);
    const std::shared_ptr<CMoveMirrorsMGMirror> self = Self();
    const std::shared_ptr<CMoveMirrorsMGBox> dropBox = DynamicCast<CMoveMirrorsMGBox>(info.dropTarget);
    const std::shared_ptr<CMoveMirrorsMGMirror> dropMirror = DynamicCast<CMoveMirrorsMGMirror>(info.dropTarget);
    const std::shared_ptr<CMoveMirrorsMGBox> source = owner->FindBoxOfMirror(self);
    if (source && dropBox && source != dropBox) {
        // The old box is emptied after the new one has accepted, so a refused mirror still belongs
        // to its source box while it flies back.
        if (dropBox->PutMirror(self))
            source->ClearMirror();
        else
            FlyBack();
    } else if (dropMirror) {
        const std::shared_ptr<CMoveMirrorsMGBox> other = owner->FindBoxOfMirror(dropMirror);
        if (source && other) {
            // Both boxes are emptied before either is filled, so neither PutMirror meets a box
            // that still holds its old mirror.
            source->ClearMirror();
            other->ClearMirror();
            source->PutMirror(dropMirror);
            other->PutMirror(self);
        }
    } else {
        // Covers a drop on something else, a drop on the mirror's own box, and a mirror that no
        // box holds.
        FlyBack();
    }
    EndMove();
}

void CMoveMirrorsMGMirror::DragCancel(SDragGestureEventInfo& info) {
    // Activity is not required here, so a mirror in hand still goes home if the puzzle stops being
    // active in mid drag. It is set there at once, without a flight.
    if (!carried_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::DragCancel(info);
    SetPosition(returnPosition_);
    carried_ = false;
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (owner && owner->IsActive())
        owner->UpdateLasers();
    RunEventActions("OnDropped");
}

void CMoveMirrorsMGMirror::GrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive())
        return;
    info.offset = {};
    SetHideCursorOnGrab(true);
    const std::shared_ptr<CMoveMirrorsMGMirror> self = Self();
    const std::shared_ptr<CMoveMirrorsMGBox> home = owner->FindBoxOfMirror(self);
    // A mirror kept on the pointer by CarryOn, or handed over by a swap, is away from its box when
    // this runs, so home is the box's position. Its own position serves when no box holds it.
    returnPosition_ = home ? home->GetPosition() : GetPosition();
    CMinigameObject::GrabStart(info);
    carried_ = true;
    // carried_ is already set when the pending mark goes, so there is no moment at which a swapped
    // mirror would block lasers.
    pendingCarry_ = false;
    // A touch selects the mirror and leaves the lasers as drawn until the move ends; other buttons
    // trace them at once.
    if (info.button == kMirrorTouchButton)
        owner->SelectMirror(self);
    else
        owner->UpdateLasers();
    RunEventActions("OnPicked");
}

void CMoveMirrorsMGMirror::GrabUpdate(SGrabGestureEventInfo& info) {
    if (carried_)
        CMinigameObject::GrabUpdate(info);
}

void CMoveMirrorsMGMirror::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    if (!owner || !owner->IsActive() || !carried_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Brings the mirror to the point of release, from which a flight back then starts.
    SetPositionAbsolute(info.position);
    CMinigameObject::GrabEnd(info);
    // The flight reads its start from GetPosition, so it must begin before the position is set
    // home; in reverse order both ends would be the same point.
    const auto goBack = [this] {
        FlyBack();
        SetPosition(returnPosition_);
    };
    if (info.button != kMirrorLeftButton && info.button != kMirrorTouchButton) {
        FlyBack();
        EndMove();
        return;
    }
    const bool touch = info.button == kMirrorTouchButton;
    if (touch)
        owner->SelectMirror(nullptr);
    const std::shared_ptr<CMoveMirrorsMGMirror> self = Self();
    const std::shared_ptr<CMoveMirrorsMGBox> dropBox = DynamicCast<CMoveMirrorsMGBox>(info.dropTarget);
    const std::shared_ptr<CMoveMirrorsMGMirror> dropMirror = DynamicCast<CMoveMirrorsMGMirror>(info.dropTarget);
    const std::shared_ptr<CMoveMirrorsMGBox> source = owner->FindBoxOfMirror(self);
    if (dropMirror) {
        const std::shared_ptr<CMoveMirrorsMGBox> other = owner->FindBoxOfMirror(dropMirror);
        if (source && other) {
            other->ClearMirror();
            other->PutMirror(self);
            source->ClearMirror();
            // Read before PutMirror, so this spot can be restored whatever position the box gives
            // the mirror.
            const vec2 resting = dropMirror->GetPosition();
            source->PutMirror(dropMirror);
            if (!touch) {
                // The other mirror stays where it was and goes onto the pointer; its own grab
                // start, at the frame's end, marks it carried.
                dropMirror->SetPosition(resting);
                if (const std::shared_ptr<IWidgetsInputManager> input = MirrorsInputManager())
                    input->GrabWidget(dropMirror);
                // Set before EndMove traces the lasers: dropMirror is not carried yet, and without
                // the mark it would block them from its new box.
                dropMirror->SetPendingCarry(true);
            }
        }
    } else if (source && dropBox && source != dropBox) {
        if (dropBox->PutMirror(self))
            source->ClearMirror();
        else if (touch)
            goBack();
        else
            CarryOn();
    } else if (touch || source == dropBox) {
        goBack();
    } else {
        CarryOn();
    }
    EndMove();
}

void CMoveMirrorsMGMirror::GrabCancel(SGrabGestureEventInfo& info) {
    if (!carried_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::GrabCancel(info);
    SetPosition(returnPosition_);
    carried_ = false;
    const std::shared_ptr<CMoveMirrorsMinigame> owner = GetOwner();
    // Of the grabs, touch is the one that selects the mirror at its start, so the selection is
    // undone for touch alone.
    if (owner && info.button == kMirrorTouchButton)
        owner->SelectMirror(nullptr);
    if (owner && owner->IsActive())
        owner->UpdateLasers();
    RunEventActions("OnDropped");
}

} // namespace Velto
