/*
 * Keeps a gesture listener registered with the input manager while the widget is shown, and turns
 * matching flicks into "OnFlick" actions. Two flags carry the state: registrationWanted_ says that
 * listening is asked for, registered_ that the manager has been told. The show, enter and
 * visibility hooks only set the wish; Update carries it out, and StopListening undoes both. Each
 * recognised gesture then passes the filters in OnGestureRecognized before its direction is
 * compared.
 */
#include "game/objects/flick_listener.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>
#include <set>

namespace Velto {

VELTO_RTTI_CLASS(CFlickListener, CWidget, "CFlickListener", 0);

bool CFlickListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFlickListener;
    bool ok = classInfo->AddField(CreateIntField("", "Direction", VELTO_FIELD_OFFSET(C, direction))) != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Input Active", VELTO_FIELD_OFFSET(C, inputActive))),
                             "When this option is enabled, object gets input and can be activated or deactivated by "
                             "changing NoInput flag. Otherwise object should have NoInput flag selected.") != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Blocked By Dialogs", VELTO_FIELD_OFFSET(C, blockedByDialogs))) !=
             nullptr &&
         ok;
    return AddActionGroupField(classInfo, "Events", "OnFlick") != nullptr && ok;
}

CFlickListener::CFlickListener() = default;

CFlickListener::~CFlickListener() = default;

// The larger axis wins, and strictly so: (300, -400) gives kUp because 300 < 400, while (200, 200)
// passes none of the tests and gives kAny.
std::int32_t CFlickListener::DirectionOf(const vec2& v) {
    if (v.x == 0.0f && v.y == 0.0f)
        return kAny;
    if (v.y > 0.0f && v.y > std::fabs(v.x))
        return kDown;
    if (v.y < 0.0f && std::fabs(v.x) < -v.y)
        return kUp;
    if (v.x > 0.0f && v.x > std::fabs(v.y))
        return kRight;
    if (v.x < 0.0f && std::fabs(v.y) < -v.x)
        return kLeft;
    return kAny;
}

bool CFlickListener::TakesFlicks(const std::shared_ptr<CHierarchyObject>& widget) {
    if (!widget)
        return false;
    const std::shared_ptr<CWidget> target = DynamicCast<CWidget>(widget);
    if (!target)
        return true;
    std::set<std::int32_t> kinds;
    target->GetExpectedGestures(kinds);
    return kinds.count(kGestureFlick) != 0;
}

bool CFlickListener::InEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CFlickListener::RequestListening(bool deferred) {
    // The wish is recorded before any early return, so when no manager exists yet, Update tries
    // again each frame. The registered_ test below prevents a second registration.
    registrationWanted_ = true;
    if (deferred || registered_ || InEditor())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager)
        return;
    manager->AddInputListener(GetSelf(), {kGestureFlick});
    registered_ = true;
}

void CFlickListener::StopListening() {
    // Dropped even when nothing is registered, or the next Update would carry out a deferred
    // request after the widget was hidden.
    registrationWanted_ = false;
    if (!registered_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    registered_ = false;
}

void CFlickListener::Update(float seconds) {
    CWidget::Update(seconds);
    if (!InEditor() && registrationWanted_ && !registered_)
        RequestListening(false);
}

void CFlickListener::OnEnter() {
    CWidget::OnEnter();
    if (IsVisible())
        RequestListening(true);
}

void CFlickListener::OnLeave() {
    CWidget::OnLeave();
    StopListening();
}

void CFlickListener::Destroy() {
    // Unregisters before the base class takes the widget down.
    StopListening();
    CWidget::Destroy();
}

void CFlickListener::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    if (IsVisible())
        RequestListening(true);
    else
        StopListening();
}

void CFlickListener::Show(const SEventCallInfo& info) {
    CWidget::Show(info);
    RequestListening(true);
}

void CFlickListener::ShowNow() {
    CWidget::ShowNow();
    RequestListening(true);
}

void CFlickListener::Hide() {
    CWidget::Hide();
    StopListening();
}

void CFlickListener::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget,
                                         const SGestureEventInfo& event) {
    if (blockedByDialogs) {
        const CHierarchy* hierarchy = GetOwningHierarchy();
        if (hierarchy != nullptr && hierarchy->GetTopDialog())
            return;
    }
    // NoInput matters only with "Input Active" on; with it off, a listener marked NoInput still
    // reacts to flicks.
    if (inputActive && IsNoInput())
        return;
    // A widget under the pointer that expects flicks takes them itself. The input manager
    // passes its sequence's target whatever that expects, so the expectation is asked here.
    if (!IsVisible() || !IsEnabled() || TakesFlicks(widget) || event.kind != kGestureFlick ||
        !HitTest(event.position.x, event.position.y))
        return;
    // The cast relies on the kind test above, which has let only flick events through.
    const vec2& velocity = static_cast<const SFlickGestureEventInfo&>(event).velocity;
    // A listener set to one direction ignores a diagonal flick, since DirectionOf returns kAny for
    // it; a listener set to kAny runs for every velocity.
    if (direction == kAny || DirectionOf(velocity) == direction)
        RunEventActions("OnFlick");
}

} // namespace Velto
