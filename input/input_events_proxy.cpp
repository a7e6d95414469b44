/*
 * Turns gesture reports into calls on one widget's input handlers and remembers which of them are
 * still open, so that a started gesture can later be ended or cancelled. Dispatch chooses a branch
 * by state and then by kind; the branch checks the active flag, calls the handler and keeps the
 * record. A drag or grab also looks for the object under the carried widget and holds a second
 * proxy for it in nested, through which the enter, move, leave and drop calls go. CancelAll builds
 * its cancels from the kept records, and the destructor runs it. The widget is held weakly, so it
 * may vanish between calls.
 */
#include "input/input_events_proxy.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/widget_input.h"
#include "input/active_widgets_filter.h"

namespace Velto {

// For a null widget, or one without input operations, the cast gives null: the expected set stays
// empty, the mode stays 0 and Expects answers false for every kind.
CInputEventsProxy::CInputEventsProxy(const std::shared_ptr<CHierarchyObject>& widget) : widget_(widget) {
    if (auto* input = dynamic_cast<IWidgetInput*>(widget.get())) {
        input->GetExpectedGestures(expected_);
        options_ = input->GetGestureMode();
    }
}

// Widget handlers can therefore run wherever the last reference to the proxy is dropped.
CInputEventsProxy::~CInputEventsProxy() { CancelAll(); }

void CInputEventsProxy::RefreshExpectedGestures() {
    for (bool each : active)
        if (each)
            return;
    // Emptied before asking, so kinds the widget no longer expects do not linger. The gesture mode
    // is not asked again and stays as the constructor read it.
    if (IWidgetInput* input = GetInput()) {
        expected_.clear();
        input->GetExpectedGestures(expected_);
    }
}

// The local reference ends at the return, so the pointer does not keep the widget alive; the
// callers that run handlers hold the widget themselves.
IWidgetInput* CInputEventsProxy::GetInput() const {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    return dynamic_cast<IWidgetInput*>(widget.get());
}

// The null test matters: without it a proxy whose widget is gone would match a null argument.
bool CInputEventsProxy::BelongsTo(const CHierarchyObject* widget) const {
    return widget != nullptr && widget_.lock().get() == widget;
}

bool CInputEventsProxy::IsIdle() const {
    // With the widget gone the flags no longer count, since nobody is left to be told.
    if (widget_.expired())
        return true;
    for (bool each : active)
        if (each)
            return false;
    return !mouseOver && !dropHover && !buttonDown[0] && !buttonDown[1] && !buttonDown[2];
}

void CInputEventsProxy::CancelAll() {
    // The widget is held for the whole step: a handler may drop the last other reference.
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    if (auto* input = dynamic_cast<IWidgetInput*>(widget.get())) {
        // This flag and the button flags are cleared before their handler runs, so a handler that
        // leads back here does not get the same call twice.
        if (mouseOver) {
            mouseOver = false;
            input->MouseLeave(nullptr);
        }
        for (std::int32_t button = 0; button < 3; ++button) {
            if (buttonDown[button]) {
                buttonDown[button] = false;
                // Handlers count buttons from 1: index 0 is reported as button 1, index 2 as
                // button 3.
                input->MouseButtonUp(button + 1);
            }
        }
        // Here the active flag must still be set during the call, unlike the flags above: the
        // Dispatch methods drop a cancel for a kind that is not active.
        for (std::int32_t kind = 0; kind < kGestureKindCount; ++kind) {
            if (!active[kind])
                continue;
            switch (kind) {
            case kGestureDrag: {
                // A copy of the last report, so the cancel carries the last known position and
                // offset. DispatchDrag writes it back to drag when it is done.
                SDragGestureEventInfo event = drag;
                event.state = kGestureCancelled;
                DispatchDrag(*input, event);
                break;
            }
            case kGestureGrab: {
                SGrabGestureEventInfo event = grab;
                event.state = kGestureCancelled;
                DispatchGrab(*input, event);
                break;
            }
            case kGesturePinch: {
                SPinchGestureEventInfo event = pinch;
                event.state = kGestureCancelled;
                DispatchPinch(*input, event);
                break;
            }
            case kGestureRotation: {
                SRotationGestureEventInfo event = rotation;
                event.state = kGestureCancelled;
                DispatchRotation(*input, event);
                break;
            }
            default: {
                SGestureEventInfo event = generic[kind];
                // DispatchGeneric picks its record and flags by the kind in the event, so it is
                // set here and not left to what the record holds.
                event.kind = kind;
                event.state = kGestureCancelled;
                DispatchGeneric(*input, event);
                break;
            }
            }
            active[kind] = false;
        }
    }
    // No leave call belongs to this flag here: the proxy that carries the object makes the hover
    // calls, in LeaveDropTarget.
    dropHover = false;
    // Cancelling a drag or grab above has already emptied nested through LeaveDropTarget; this
    // covers a proxy that is still there. It is moved out first, so handlers run by the inner
    // cancel no longer find it here.
    std::shared_ptr<CInputEventsProxy> inner = std::move(nested);
    if (inner)
        inner->CancelAll();
}

// The drag and second drag records carry kind 1; the records' types follow their kinds.
void CInputEventsProxy::Dispatch(SGestureEventInfo& event) {
    // Holds the widget until the handlers have returned, even if one of them drops the last other
    // reference.
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    auto* input = dynamic_cast<IWidgetInput*>(widget.get());
    // The kind indexes the flag arrays below, so a value outside 0 to kGestureKindCount - 1 must
    // stop here.
    if (input == nullptr || event.kind < 0 || event.kind >= kGestureKindCount)
        return;
    // A failure is only noted; the widget hears nothing and the active flag does not change.
    if (event.state == kGestureFailed) {
        failed[event.kind] = true;
        return;
    }
    // Goes to the same handler whatever the kind, and neither the record nor the flags are
    // touched.
    if (event.state == kGestureRecognized) {
        input->HandleFirstTouch(event);
        return;
    }
    // The casts are unchecked: a report with one of these four kinds must really be the matching
    // record type.
    switch (event.kind) {
    case kGestureDrag: DispatchDrag(*input, static_cast<SDragGestureEventInfo&>(event)); break;
    case kGestureGrab: DispatchGrab(*input, static_cast<SGrabGestureEventInfo&>(event)); break;
    case kGesturePinch: DispatchPinch(*input, static_cast<SPinchGestureEventInfo&>(event)); break;
    case kGestureRotation: DispatchRotation(*input, static_cast<SRotationGestureEventInfo&>(event)); break;
    default: DispatchGeneric(*input, event); break;
    }
}

namespace {

// The group a carried widget gets unless its start handler writes another into the event.
constexpr std::int32_t kCarriedRenderGroup = 13;

CHierarchyObject2D* Object2DOf(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? object->AsObject2D() : nullptr;
}

} // namespace

// Offset is the widget's position minus the pointer's: a widget at (300, 200) taken at (310, 215)
// gives (-10, -15), and with the pointer at (400, 300) the carried point is (390, 285). The old
// group must be read before the new one is set at the end. The widget leaves the hit test before
// the start handler runs, so that it does not hide what lies beneath it.
template <class Event, class Start>
void CInputEventsProxy::BeginCarry(Event& event, Start&& start) {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    CHierarchyObject2D* object2D = Object2DOf(widget);
    if (object2D) {
        const vec2& absolute = object2D->GetPositionAbsolute();
        event.offset = {absolute.x - event.position.x, absolute.y - event.position.y};
        savedRenderGroup = object2D->GetGfxParam();
    }
    if (filter_ && widget)
        filter_->ExcludeWidget(widget);
    event.renderGroup = kCarriedRenderGroup;
    start(event);
    // A handler that sets a negative group keeps the object's own.
    if (object2D && event.renderGroup >= 0)
        object2D->SetGfxParamInSubtree(event.renderGroup);
}

// Null also when the widget is gone or its hierarchy is not a CHierarchy; callers treat that like
// empty ground.
std::shared_ptr<CHierarchyObject> CInputEventsProxy::HitUnder(const vec2& position) const {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    const std::shared_ptr<CHierarchy> hierarchy =
        widget ? std::dynamic_pointer_cast<CHierarchy>(widget->GetHierarchy()) : nullptr;
    return hierarchy ? hierarchy->HitTest(position, false) : nullptr;
}

// Callers pass exactly one of the two records, which selects the drag or the grab call. Nested is
// emptied before the handler runs, so a nested call to this method finds nothing and the leave is
// sent once.
void CInputEventsProxy::LeaveDropTarget(SDragGestureEventInfo* drag, SGrabGestureEventInfo* grab) {
    std::shared_ptr<CInputEventsProxy> old = std::move(nested);
    if (!old)
        return;
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    if (IWidgetInput* target = old->GetInput()) {
        if (drag)
            target->ObjectDragLeave(widget, *drag);
        else if (grab)
            target->ObjectGrabLeave(widget, *grab);
    }
    old->dropHover = false;
}

// Compares the new hit with the current target. Hits A, A, B and then none give: enter A, move A,
// leave A and enter B, leave B. A hit without input operations still gets a proxy, but no calls.
void CInputEventsProxy::UpdateDropTarget(const std::shared_ptr<CHierarchyObject>& hit, SDragGestureEventInfo* drag,
                                         SGrabGestureEventInfo* grab) {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    if (nested && hit && nested->BelongsTo(hit.get())) {
        if (IWidgetInput* target = nested->GetInput()) {
            if (drag)
                target->ObjectDragMove(widget, *drag);
            else if (grab)
                target->ObjectGrabMove(widget, *grab);
        }
        return;
    }
    LeaveDropTarget(drag, grab);
    if (!hit)
        return;
    // Held until the enter call is over: the handler may replace the nested proxy.
    const auto entered = std::make_shared<CInputEventsProxy>(hit);
    nested = entered;
    if (IWidgetInput* target = entered->GetInput()) {
        if (drag)
            target->ObjectDragEnter(widget, *drag);
        else if (grab)
            target->ObjectGrabEnter(widget, *grab);
    }
    // Set through the local reference, because nested may already hold another proxy, or none,
    // after the enter call.
    entered->dropHover = true;
    entered->dropHoverKind = drag ? 1 : 2;
}

// Undoes the exclusion made by BeginCarry.
void CInputEventsProxy::Include() {
    if (filter_)
        filter_->IncludeWidget(widget_.lock().get());
}

// Relies on BeginCarry having stored the group of a 2D widget; before that the value is just the
// field's initial 7.
void CInputEventsProxy::RestoreRenderGroup() {
    if (CHierarchyObject2D* object2D = Object2DOf(widget_.lock()))
        object2D->SetGfxParamInSubtree(savedRenderGroup);
}

void CInputEventsProxy::DispatchDrag(IWidgetInput& input, SDragGestureEventInfo& event) {
    constexpr std::int32_t kind = kGestureDrag;
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    if (CHierarchyObject2D* object2D = Object2DOf(widget))
        event.localPosition = object2D->WorldToLocal(event.position, true);
    // Drop targets are looked for at the widget's own carried position, not under the pointer.
    // This needs the offset that BeginCarry wrote into the record to come back in the later
    // reports.
    const vec2 carried{event.position.x + event.offset.x, event.position.y + event.offset.y};
    switch (event.state) {
    case kGestureBegan:
        BeginCarry(event, [&input](SDragGestureEventInfo& e) { input.HandleDragStart(e); });
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        // Reports without a start before them, or after the end, are not passed on.
        if (active[kind]) {
            UpdateDropTarget(HitUnder(carried), &event, nullptr);
            input.HandleDragUpdate(event);
        }
        break;
    case kGestureEnded:
        if (active[kind]) {
            // The order counts: the target is brought up to date first, so the object dropped on
            // has been entered; then the widget hears of the end and can be hit again; the drop
            // comes last. The end handler thus runs before accepted is set.
            const std::shared_ptr<CHierarchyObject> hit = HitUnder(carried);
            event.dropTarget = hit;
            UpdateDropTarget(hit, &event, nullptr);
            input.HandleDragEnd(event);
            Include();
            if (std::shared_ptr<CInputEventsProxy> target = std::move(nested)) {
                IWidgetInput* drop = target->GetInput();
                event.accepted = drop != nullptr && drop->ObjectDragDrop(widget, event);
                target->dropHover = false;
            }
            active[kind] = false;
        }
        break;
    case kGestureCancelled:
        if (active[kind]) {
            // The target hears the leave before the widget hears the cancel, and the record no
            // longer names a drop target.
            LeaveDropTarget(&event, nullptr);
            event.dropTarget.reset();
            input.HandleDragCancel(event);
            Include();
            active[kind] = false;
        }
        break;
    default: break;
    }
    // Kept in every state, after the handlers, so that their changes to the event and the accepted
    // answer are in it.
    drag = event;
}

void CInputEventsProxy::DispatchGrab(IWidgetInput& input, SGrabGestureEventInfo& event) {
    constexpr std::int32_t kind = kGestureGrab;
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    if (CHierarchyObject2D* object2D = Object2DOf(widget))
        event.localPosition = object2D->WorldToLocal(event.position, true);
    const vec2 carried{event.position.x + event.offset.x, event.position.y + event.offset.y};
    switch (event.state) {
    case kGestureBegan:
        BeginCarry(event, [&input](SGrabGestureEventInfo& e) { input.HandleGrabStart(e); });
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind]) {
            UpdateDropTarget(HitUnder(carried), nullptr, &event);
            input.HandleGrabUpdate(event);
        }
        break;
    case kGestureEnded:
        if (active[kind]) {
            const std::shared_ptr<CHierarchyObject> hit = HitUnder(carried);
            event.dropTarget = hit;
            UpdateDropTarget(hit, nullptr, &event);
            input.HandleGrabEnd(event);
            // Nested is emptied even when the grab goes on, so the next change enters the object
            // under the widget afresh.
            if (std::shared_ptr<CInputEventsProxy> target = std::move(nested)) {
                if (IWidgetInput* drop = target->GetInput())
                    drop->ObjectGrabDrop(widget, event);
                target->dropHover = false;
            }
            // Read only after the end and drop calls. When set, the grab stays active: the widget
            // keeps its carried group, stays out of the hit test and goes on receiving updates.
            if (!event.keepGrabbing) {
                // Put down, the widget goes back to its own group and can be hit (and grabbed)
                // again, as after a cancel.
                if (widget) {
                    // A negative group means the start handler left the object's own in place, so
                    // there is nothing to put back.
                    if (event.renderGroup >= 0)
                        RestoreRenderGroup();
                    Include();
                }
                active[kind] = false;
            }
        }
        break;
    case kGestureCancelled:
        if (active[kind]) {
            LeaveDropTarget(nullptr, &event);
            event.dropTarget.reset();
            input.HandleGrabCancel(event);
            RestoreRenderGroup();
            Include();
            active[kind] = false;
        }
        break;
    default: break;
    }
    grab = event;
}

namespace {

// The four handlers of one continuous two-finger gesture (pinch or rotation).
template <class Event>
struct SContinuousHandlers {
    // Pointers to members let pinch and rotation share one state switch, though their handlers and
    // record types differ.
    void (IWidgetInput::*start)(Event&);
    void (IWidgetInput::*update)(Event&);
    void (IWidgetInput::*end)(Event&);
    void (IWidgetInput::*cancel)(Event&);
};

// Began starts the gesture; changes, the end and a cancel reach the widget only while it runs.
template <class Event>
void DispatchContinuous(IWidgetInput& input, Event& event, bool& active, bool& began,
                        const SContinuousHandlers<Event>& handlers) {
    // Both flags are references into the proxy's arrays. The end clears active but leaves began
    // set, so began tells that the gesture has started at some time, not that it runs.
    switch (event.state) {
    case kGestureBegan:
        (input.*handlers.start)(event);
        active = began = true;
        break;
    case kGestureChanged:
        if (active)
            (input.*handlers.update)(event);
        break;
    case kGestureEnded:
    case kGestureCancelled:
        if (active) {
            (input.*(event.state == kGestureEnded ? handlers.end : handlers.cancel))(event);
            active = false;
        }
        break;
    default: break;
    }
}

} // namespace

void CInputEventsProxy::DispatchPinch(IWidgetInput& input, SPinchGestureEventInfo& event) {
    // The scale at the start is written before the start handler runs, so the handler already
    // finds it in the event.
    if (event.state == kGestureBegan)
        if (CHierarchyObject2D* object2D = Object2DOf(widget_.lock()))
            event.startScale = object2D->GetScale();
    DispatchContinuous(input, event, active[kGesturePinch], began[kGesturePinch],
                       SContinuousHandlers<SPinchGestureEventInfo>{&IWidgetInput::HandleZoomStart,
                                                                   &IWidgetInput::HandleZoomUpdate,
                                                                   &IWidgetInput::HandleZoomEnd,
                                                                   &IWidgetInput::HandleZoomCancel});
    pinch = event;
}

void CInputEventsProxy::DispatchRotation(IWidgetInput& input, SRotationGestureEventInfo& event) {
    // As with the pinch, taken only at the start, here from the absolute rotation.
    if (event.state == kGestureBegan)
        if (CHierarchyObject2D* object2D = Object2DOf(widget_.lock()))
            event.startRotation = object2D->GetRotationAbsolute();
    DispatchContinuous(input, event, active[kGestureRotation], began[kGestureRotation],
                       SContinuousHandlers<SRotationGestureEventInfo>{&IWidgetInput::HandleRotateStart,
                                                                      &IWidgetInput::HandleRotateUpdate,
                                                                      &IWidgetInput::HandleRotateEnd,
                                                                      &IWidgetInput::HandleRotateCancel});
    rotation = event;
}

void CInputEventsProxy::DispatchGeneric(IWidgetInput& input, SGestureEventInfo& event) {
    // Copied first, so the flags below are those of the reported kind even if a handler changes
    // the event.
    const std::int32_t kind = event.kind;
    // Kept before the handlers run, whereas the four other kinds keep their record afterwards;
    // what a handler writes into the event is not in this copy.
    generic[kind] = event;
    switch (event.state) {
    case kGestureBegan:
        input.HandleSimpleTouchStart(event);
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind])
            input.HandleSimpleTouchUpdate(event);
        break;
    case kGestureEnded:
    case kGestureCancelled:
        // Clearing the flag after either call makes a second end or cancel do nothing.
        if (active[kind]) {
            if (event.state == kGestureEnded)
                input.HandleSimpleTouchEnd(event);
            else
                input.HandleSimpleTouchCancel(event);
            active[kind] = false;
        }
        break;
    default: break;
    }
}

} // namespace Velto
