/*
 * Runs a plug that the player moves between slots, by drag or by grab. Both starts go through
 * Take, which marks the plug carried, raises it and its cord to the carried group and tells the
 * puzzle. Both ends restore the groups, find the target with DropSlot, let the current slot make
 * the move and report the drop. A plug displaced by the move flies home after a drag, but after a
 * grab it can pass into the player's hand. The cancels leave the slot unchanged and put the plug
 * back at (0, 0).
 */
#include "minigames/cables/cables2_connector.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "hierarchy/object_2d_flight.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "minigames/cables/cable_services.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables2_slot.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCables2MGConnector, CPanel, "CCables2MGConnector", 0);

namespace {

// A grab with this button highlights the plug, and a swap made with it puts the displaced plug
// straight into its slot instead of into the hand.
constexpr std::int32_t kSlotTouchButton = 3;
// Letting go with this button cancels the grab, whatever lies under the plug.
constexpr std::int32_t kSlotRightButton = 1;

} // namespace

bool CCables2MGConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCables2MGConnector;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    ok = SetFieldDescription(classInfo->AddField(CreateVec2Field("", "Cord Attach Offset", VELTO_FIELD_OFFSET(C, attachOffset_))),
                             "Position of cord attach point in local coordinates") != nullptr &&
         ok;
    add(CreateReferenceField<CCables2MGLink>("", "Link", VELTO_FIELD_OFFSET(C, link_)), kFieldFlagReported);
    add(CreateBoolField("", "Locked", VELTO_FIELD_OFFSET(C, locked_)), kFieldFlagReported);
    add(CreateReferenceField<CCables2Minigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported);
    add(CreateReferenceField<CCables2MGSlot>("", "Cur Slot", VELTO_FIELD_OFFSET(C, curSlot_)), kFieldFlagReported);
    return ok;
}

CCables2MGConnector::CCables2MGConnector() = default;
CCables2MGConnector::~CCables2MGConnector() = default;

void CCables2MGConnector::SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame) { minigame_ = minigame; }
void CCables2MGConnector::SetCurSlot(const std::shared_ptr<CCables2MGSlot>& slot) { curSlot_ = slot; }

// The drawable isn't touched here; it takes the new colour at the next UpdateGfxObjects.
void CCables2MGConnector::SetLink(const color& value, const std::shared_ptr<CCables2MGLink>& link) {
    cableColor_ = value;
    link_ = link;
}

// The offset is converted as a vector, so the plug's position is added just once: a plug at (100,
// 50) whose offset comes out as (0, 20) attaches at (100, 70).
vec2 CCables2MGConnector::GetAttachPoint() const {
    const vec2 position = GetPositionAbsolute();
    const vec2 offset = LocalVectorToWorld(attachOffset_);
    return {position.x + offset.x, position.y + offset.y};
}

void CCables2MGConnector::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // These defaults are for a newly made plug; one created while loading doesn't get them.
    if (!createdWhileLoading) {
        SetPivotInCenter(true);
        SetTexture("_whitetex.png");
    }
    if (drawable_)
        return;
    drawable_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    if (!drawable_)
        return;
    drawable_->SetImage("pm_cord.png");
    drawable_->SetVisible(true);
    drawable_->SetTextured(true);
    drawable_->SetSecondTextureEnabled(false);
    drawable_->SetColor(cableColor_);
}

void CCables2MGConnector::OnLoaded() {
    CPanel::OnLoaded();
    if (drawable_)
        drawable_->SetColor(cableColor_);
}

void CCables2MGConnector::UpdateGfxObjects() {
    CPanel::UpdateGfxObjects();
    if (drawable_)
        drawable_->SetColor(cableColor_);
}

void CCables2MGConnector::Render() {
    CPanel::Render();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode() && IsVisible())
        if (const std::shared_ptr<IGfxRenderer> renderer = CablesRenderer()) {
            const vec2 p = GetAttachPoint();
            const color blue{0.0f, 0.0f, 1.0f, 1.0f};
            renderer->AddDebugLine({p.x - 5.0f, p.y - 5.0f}, {p.x + 5.0f, p.y + 5.0f}, blue);
            renderer->AddDebugLine({p.x - 5.0f, p.y + 5.0f}, {p.x + 5.0f, p.y - 5.0f}, blue);
        }
    if (drawable_)
        drawable_->SetMatrix(Matrix4::Identity());
}

void CCables2MGConnector::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock();
    if (!minigame)
        return;
    // A locked plug or a puzzle that isn't interactive offers the tap alone, so no carry is on
    // offer. MouseEnter uses the same condition for its cursor, and the two should stay in step.
    if (!minigame->IsInteractive() || locked_) {
        kinds.insert(kGestureTap);
        return;
    }
    // The drag is on offer for any free plug; on touch input the grab needs the puzzle's consent.
    if (!CablesTouchInput() || minigame->GetAllowTouchGrab())
        kinds.insert(kGestureGrab);
    kinds.insert(kGestureDrag);
}

void CCables2MGConnector::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock();
    const std::shared_ptr<ICursor> cursor = CablesCursor();
    if (!minigame || !cursor)
        return;
    const bool blocked = !minigame->IsInteractive() || locked_;
    cursor->SetCursorType(kCableCursorLayer, blocked ? minigame->GetLockedConnectorCursor() : kCableHandCursor);
}

void CCables2MGConnector::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    RemoveCarryCursor();
}

void CCables2MGConnector::MouseClick(std::int32_t, const vec2&) {
    const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock();
    // Answers just for a locked plug in an interactive puzzle; without a cable the puzzle's own
    // event still runs.
    if (!minigame || !minigame->IsInteractive() || !locked_)
        return;
    if (const std::shared_ptr<CCables2MGLink> link = link_.Lock())
        link->RunEventActions("OnBlockedPick");
    minigame->RunEventActions("OnBlockedPick");
}

void CCables2MGConnector::SetCarryCursorFlag(bool on) const {
    if (const std::shared_ptr<ICursor> cursor = CablesCursor())
        cursor->SetLayerVisible(kCableCursorLayer, on);
}

void CCables2MGConnector::RemoveCarryCursor() const {
    if (const std::shared_ptr<ICursor> cursor = CablesCursor())
        cursor->RemoveLayer(kCableCursorLayer);
}

// Without a slot nothing is written and the plug isn't taken. A plug already carried still reports
// its offset and group, but returns false so that the puzzle isn't told of a second pick. A grab
// starts with a zero offset, a drag with the device's.
bool CCables2MGConnector::Take(vec2& offset, std::int32_t& renderGroup, bool grab) {
    if (!curSlot_.Lock())
        return false;
    offset = grab ? vec2{} : CablesDragOffset();
    renderGroup = GetGfxParam();
    if (carried_)
        return false;
    const std::shared_ptr<CCables2MGLink> link = link_.Lock();
    if (const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr) {
        cord->SetGfxParamInSubtree(kCarriedGroup);
        cord->SetAdditiveVisible(false);
    }
    // Set before the puzzle is told, so a start coming back from those calls stops at the test
    // above.
    carried_ = true;
    SetCarryCursorFlag(false);
    if (const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock()) {
        const std::shared_ptr<CCables2MGConnector> self = DynamicCast<CCables2MGConnector>(GetSelf());
        minigame->HandleCablePick(self);
        minigame->OnConnectorPicked(self);
    }
    SetGfxParamInSubtree(kCarriedGroup);
    renderGroup = -1;
    return true;
}

void CCables2MGConnector::DragStart(SDragGestureEventInfo& info) { Take(info.offset, info.renderGroup, false); }

void CCables2MGConnector::GrabStart(SGrabGestureEventInfo& info) {
    if (Take(info.offset, info.renderGroup, true) && info.button == kSlotTouchButton)
        SetHighlight(true);
}

void CCables2MGConnector::SetRestGroups() {
    SetGfxParamInSubtree(kRestGroup);
    const std::shared_ptr<CCables2MGLink> link = link_.Lock();
    if (const std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr)
        cord->SetGfxParamInSubtree(kRestGroup);
}

void CCables2MGConnector::FlyHome() {
    // (0, 0) is the rest position in the parent's frame, the same one the cancels set at once.
    FlyTo(GetPosition(), {0.0f, 0.0f}, kFlightSeconds, false, CObject2DFlight::kFixedTime);
}

// Resolves what lies under the plug to a slot, with null meaning that the plug stays. From slot A,
// a drop on slot B or on the plug in B gives B; a drop on A, on the plug itself or on anything
// else gives null.
std::shared_ptr<CCables2MGSlot> CCables2MGConnector::DropSlot(const std::shared_ptr<CHierarchyObject>& target) const {
    std::shared_ptr<CCables2MGSlot> slot = DynamicCast<CCables2MGSlot>(target);
    if (!slot) {
        const std::shared_ptr<CCables2MGConnector> other = DynamicCast<CCables2MGConnector>(target);
        if (other && other.get() != this)
            slot = other->GetCurSlot();
    }
    return slot == curSlot_.Lock() ? nullptr : slot;
}

void CCables2MGConnector::DragEnd(SDragGestureEventInfo& info) {
    // Holds a reference to the plug until the method ends, so that the calls into the puzzle can't
    // destroy it halfway.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetRestGroups();
    const std::shared_ptr<CCables2MGSlot> source = curSlot_.Lock();
    if (!source)
        return;
    std::shared_ptr<CCables2MGConnector> swapped;
    // The source slot is asked after the move, when it holds the displaced plug or nothing: with
    // plug 1 in A and plug 2 in B, dropping 1 on B makes swapped plug 2.
    if (const std::shared_ptr<CCables2MGSlot> target = DropSlot(info.dropTarget))
        if (source->MoveConnectorTo(target, true, false))
            swapped = source->GetConnector();
    FlyHome();
    if (swapped)
        swapped->FlyHome();
    carried_ = false;
    if (const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock()) {
        minigame->HandleCableDrop(DynamicCast<CCables2MGConnector>(GetSelf()));
        minigame->CheckSolved();
    }
    SetCarryCursorFlag(true);
    // The displaced plug was not picked up by this drag, but its slot changed too, so its drop is
    // reported as well.
    if (swapped)
        swapped->EndCarry();
}

void CCables2MGConnector::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetRestGroups();
    StopHighlighter(false);
    const std::shared_ptr<CCables2MGSlot> source = curSlot_.Lock();
    // Read before the move, the flight or a cancel can change it; it is where the plug was let go.
    const vec2 p0 = GetPosition();
    if (!source)
        return;
    if (info.button == kSlotRightButton) {
        GrabCancel(info);
        // GrabCancel has just put the plug at (0, 0); setting p0 again lets it fly home from where
        // it was let go instead of jumping.
        SetPosition(p0);
        FlyHome();
        return;
    }
    std::shared_ptr<CCables2MGConnector> swapped;
    if (const std::shared_ptr<CCables2MGSlot> target = DropSlot(info.dropTarget))
        if (source->MoveConnectorTo(target, true, false))
            swapped = source->GetConnector();
    FlyHome();
    carried_ = false;
    const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock();
    if (minigame) {
        minigame->HandleCableDrop(DynamicCast<CCables2MGConnector>(GetSelf()));
        // When a swap is about to hand the other plug to the player, the board isn't settled, so
        // the check waits until that plug is put down or its grab is cancelled.
        if (info.button == kSlotTouchButton || !swapped)
            minigame->CheckSolved();
    }
    SetCarryCursorFlag(true);
    if (!swapped)
        return;
    if ((minigame && minigame->IsFinished()) || info.button == kSlotTouchButton) {
        // No further carry follows here, so the displaced plug is set on its new slot without a
        // flight.
        if (const std::shared_ptr<CCables2MGSlot> home = swapped->GetCurSlot())
            swapped->SetPositionAbsolute(home->GetPositionAbsolute());
        if (minigame)
            minigame->HandleCableDrop(swapped);
        return;
    }
    // Shown where this plug was let go; its own grab start, at the frame's end, marks it carried.
    swapped->SetPosition(p0);
    if (const std::shared_ptr<IWidgetsInputManager> input = CablesInputManager())
        input->GrabWidget(swapped);
}

// curSlot_ is not touched, so the plug returns to the slot it was taken from. carried_ is cleared
// before EndCarry reports the drop.
void CCables2MGConnector::DragCancel(SDragGestureEventInfo&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetRestGroups();
    carried_ = false;
    EndCarry();
    RemoveCarryCursor();
    SetPosition({0.0f, 0.0f});
}

void CCables2MGConnector::GrabCancel(SGrabGestureEventInfo&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetRestGroups();
    StopHighlighter(false);
    carried_ = false;
    EndCarry();
    RemoveCarryCursor();
    SetPosition({0.0f, 0.0f});
    // The grabbed plug may have come from a swap whose GrabEnd left out the check, so the cancel
    // makes up for it; a drag has no such handover.
    if (const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock())
        minigame->CheckSolved();
}

// Moves the plug backward among its siblings until no step is left, then reports its drop. It
// doesn't clear carried_, so a caller ending a carry does that first.
void CCables2MGConnector::EndCarry() {
    while (MoveBackward()) {
    }
    if (const std::shared_ptr<CCables2Minigame> minigame = minigame_.Lock())
        minigame->HandleCableDrop(DynamicCast<CCables2MGConnector>(GetSelf()));
}

} // namespace Velto
