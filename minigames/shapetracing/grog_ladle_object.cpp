/*
 * Turns clicks, gestures and the right button into the ladle's state and passes what lies under
 * the pointer on to the triggers of the focus objects. Two flags steer it: taken_, changed by
 * TakeUp and PutDown, and grabbing_, which blocks PutDown from the start of a grab to its end. The
 * start of a gesture records home_, its updates hit-test the pointer and feed UpdateFocus, and its
 * end or cancel flies the ladle back to home_. Progress is dropped through the minigame's
 * OnMaskLeave, which PutDown and OnOutOfBounds call.
 */
#include "minigames/shapetracing/grog_ladle_object.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/shapetracing/grog_focus_object.h"
#include "minigames/shapetracing/grog_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CGrogLadleObject, CMinigameObject, "CGrogLadleObject", 0);

namespace {

constexpr std::int32_t kLeftButton = 0;
constexpr std::int32_t kTouchButton = 3;

std::shared_ptr<ICursor> LadleCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// What lies under the pointer, wherever on the ladle the gesture took hold of it; while the
// ladle is carried the hit test looks past it.
template <class Event>
std::shared_ptr<CHierarchyObject> ObjectUnder(const CHierarchyObject& ladle, const Event& event) {
    // Without a hierarchy the result is null, which UpdateFocus handles like a pointer that is
    // over no piece.
    CHierarchy* hierarchy = ladle.GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->HitTest(event.position, false) : nullptr;
}

} // namespace

bool CGrogLadleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGrogLadleObject;
    bool ok = true;
    // Each registration is evaluated before ok, so one failure makes the final result false while
    // the remaining members are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags, const char* text) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        if (added && text != nullptr)
            added = SetFieldDescription(added, text);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Cursor texture", VELTO_FIELD_OFFSET(C, cursorTexture_)), 0, nullptr);
    add(CreateVec2Field("", "Cursor hotspot", VELTO_FIELD_OFFSET(C, cursorHotspot_)), 0, nullptr);
    add(CreateFloatField("", "Flight animation time", VELTO_FIELD_OFFSET(C, flightTime_)), 0, nullptr);
    add(CreateBoolField("", "Cancel when out of bounds", VELTO_FIELD_OFFSET(C, cancelOutOfBounds_)), 0,
        "When selected, the pattern will reset if the pointer moves out of the designated path.");
    add(CreateBoolField("", "Use drag", VELTO_FIELD_OFFSET(C, useDrag_)), 0,
        "When selected, the ladle will be controlled by the drag gesture instead of grab.");
    add(CreateStringField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), kFieldFlag40, nullptr);
    add(CreateBoolField("", "Override OnClick behavior", VELTO_FIELD_OFFSET(C, overrideClick_)), 0,
        "When selected, the ladle will not respond to click or tap.");
    for (const char* event : {"OnLadleTaken", "OnLadlePutDown", "OnGrabStart", "OnGrabEnd", "OnDragStart", "OnDragEnd"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PutDown", &C::PutDown)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("TakeUp", &C::TakeUp)) != nullptr && ok;
    return ok;
}

CGrogLadleObject::CGrogLadleObject() = default;
CGrogLadleObject::~CGrogLadleObject() = default;

// The parent is cached weakly, so the ladle does not keep its minigame alive. While the parent is
// missing or of another class the cache stays empty and the next call looks again.
std::shared_ptr<CGrogMinigame> CGrogLadleObject::GetOwnerMinigame() const {
    std::shared_ptr<CGrogMinigame> owner = owner_.lock();
    if (!owner) {
        owner = DynamicCast<CGrogMinigame>(GetParent());
        owner_ = owner;
    }
    return owner;
}

// A lying ladle takes gestures only when clicks are overridden, because a click cannot take it up
// then. With useDrag_ on and overrideClick_ off both expectations are off; with both on, only the
// drag is expected.
void CGrogLadleObject::SetLyingExpectations() {
    SetExpectGrab(!useDrag_ && overrideClick_);
    SetExpectDrag(useDrag_ && overrideClick_);
}

void CGrogLadleObject::OnLoaded() {
    CMinigameObject::OnLoaded();
    SetLyingExpectations();
}

// Taking up and putting down.

void CGrogLadleObject::TakeUp() {
    // This toggle lets MouseClick call TakeUp for both directions. During a grab PutDown refuses,
    // so the ladle stays taken.
    if (taken_) {
        PutDown();
        return;
    }
    // The local reference keeps this object alive until the method returns, even if an action run
    // below drops the last other one.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    taken_ = true;
    if (const std::shared_ptr<CGrogMinigame> owner = GetOwnerMinigame())
        owner->SetCursorTextAt(cursorTexture_, cursorHotspot_);
    if (const std::shared_ptr<ICursor> cursor = LadleCursor())
        cursor->SetLayerVisible(kTakenCursorLayer, true);
    SetHideCursorOnGrab(true);
    // A taken ladle accepts its gesture whatever overrideClick_ says; PutDown goes back to the
    // rule for lying.
    SetExpectGrab(!useDrag_);
    SetExpectDrag(useDrag_);
    RunEventActions("OnLadleTaken");
}

void CGrogLadleObject::PutDown() {
    if (!taken_ || grabbing_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (const std::shared_ptr<ICursor> cursor = LadleCursor())
        cursor->RemoveLayer(kTakenCursorLayer);
    // taken_ is cleared before OnLadlePutDown runs, so an action that calls TakeUp there picks the
    // ladle up again instead of coming back into PutDown.
    taken_ = false;
    const std::shared_ptr<CGrogMinigame> owner = GetOwnerMinigame();
    if (owner)
        owner->SetCursorText(std::string());
    SetLyingExpectations();
    // Putting the ladle down abandons the current trace, whatever cancelOutOfBounds_ says. The
    // minigame ignores the call while a completed symbol waits or fades out.
    if (owner)
        owner->OnMaskLeave();
    RunEventActions("OnLadlePutDown");
}

void CGrogLadleObject::MouseClick(std::int32_t button, const vec2& position) {
    CMinigameObject::MouseClick(button, position);
    if (overrideClick_)
        return;
    const std::shared_ptr<CGrogMinigame> owner = GetOwnerMinigame();
    if (owner && owner->IsActive() && (button == kLeftButton || button == kTouchButton))
        TakeUp();
}

void CGrogLadleObject::Update(float seconds) {
    CMinigameObject::Update(seconds);
    // With clicks overridden the right button is ignored as well, so putting the ladle down is
    // left to calls of PutDown or TakeUp.
    if (overrideClick_ || !taken_)
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (input && input->WasKeyReleased(CBaseMinigame::kRightButtonKey))
        PutDown();
}

void CGrogLadleObject::OnLeave() {
    if (const std::shared_ptr<ICursor> cursor = LadleCursor())
        cursor->RemoveLayer(kTakenCursorLayer);
    // Passing true forces the reset even when cancelOutOfBounds_ is off.
    OnOutOfBounds(true);
    CMinigameObject::OnLeave();
}

// Gestures.

void CGrogLadleObject::FlyHome() {
    FlyTo(GetPosition(), home_, flightTime_, false, CObject2DFlight::kFixedTime);
}

void CGrogLadleObject::GrabStart(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabStart(info);
    grabbing_ = true;
    // Taken afresh at each start, so the return flight ends where this gesture began. Updates must
    // leave it alone.
    home_ = GetPosition();
    RunEventActions("OnGrabStart");
}

void CGrogLadleObject::GrabUpdate(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabUpdate(info);
    UpdateFocus(ObjectUnder(*this, info));
}

void CGrogLadleObject::GrabEnd(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabEnd(info);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FlyHome();
    // Cleared before OnGrabEnd runs, so an action may call PutDown there without being refused.
    grabbing_ = false;
    OnOutOfBounds(cancelOutOfBounds_);
    RunEventActions("OnGrabEnd");
}

// A cancelled grab ends just like a completed one, OnGrabEnd included, so scripts need no separate
// case and grabbing_ does not stay set.
void CGrogLadleObject::GrabCancel(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabCancel(info);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FlyHome();
    grabbing_ = false;
    OnOutOfBounds(cancelOutOfBounds_);
    RunEventActions("OnGrabEnd");
}

// Unlike a grab, a drag leaves grabbing_ alone, so PutDown still works in the middle of one.
void CGrogLadleObject::DragStart(SDragGestureEventInfo& info) {
    CMinigameObject::DragStart(info);
    home_ = GetPosition();
    RunEventActions("OnDragStart");
}

void CGrogLadleObject::DragUpdate(SDragGestureEventInfo& info) {
    CMinigameObject::DragUpdate(info);
    UpdateFocus(ObjectUnder(*this, info));
}

void CGrogLadleObject::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FlyHome();
    OnOutOfBounds(cancelOutOfBounds_);
    RunEventActions("OnDragEnd");
}

void CGrogLadleObject::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FlyHome();
    OnOutOfBounds(cancelOutOfBounds_);
    RunEventActions("OnDragEnd");
}

void CGrogLadleObject::OnOutOfBounds(bool cancel) {
    if (!cancel)
        return;
    if (const std::shared_ptr<CGrogMinigame> owner = GetOwnerMinigame())
        owner->OnMaskLeave();
}

void CGrogLadleObject::UpdateFocus(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(object);
    // An empty spot and an object of another class both land here. The leave fires once, since the
    // exchange empties currentFocus_, while OnOutOfBounds runs on each update spent off the
    // pieces.
    if (!piece) {
        if (const std::shared_ptr<CGrogFocusObject> old = std::exchange(currentFocus_, nullptr))
            old->FireFocusLeave();
        OnOutOfBounds(cancelOutOfBounds_);
        return;
    }
    if (piece == currentFocus_)
        return;
    // currentFocus_ changes before either trigger fires, so a handler that comes back here with
    // the same piece returns at the check above. The new piece gets its enter before the old one
    // gets its leave.
    const std::shared_ptr<CGrogFocusObject> old = std::exchange(currentFocus_, piece);
    piece->FireFocusEnter();
    if (old)
        old->FireFocusLeave();
}

// Hover.

void CGrogLadleObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CMinigameObject::MouseEnter(previous, position);
    if (cursor_ == kDefaultCursor)
        return;
    if (const std::shared_ptr<ICursor> cursor = LadleCursor())
        cursor->SetCursor(kHoverCursorLayer, cursor_);
}

void CGrogLadleObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CMinigameObject::MouseLeave(next);
    // This test must match the one in MouseEnter, so that the hover layer is cleared only by a
    // ladle that sets it.
    if (cursor_ == kDefaultCursor)
        return;
    if (const std::shared_ptr<ICursor> cursor = LadleCursor())
        cursor->SetCursor(kHoverCursorLayer, std::string());
}

} // namespace Velto
