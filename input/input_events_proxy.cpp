#include "input/input_events_proxy.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/widget_input.h"

namespace Velto {

CInputEventsProxy::CInputEventsProxy(const std::shared_ptr<CHierarchyObject>& widget) : widget_(widget) {
    if (auto* input = dynamic_cast<IWidgetInput*>(widget.get())) {
        input->GetExpectedGestures(expected_);
        options_ = input->GetGestureOptions();
    }
}

CInputEventsProxy::~CInputEventsProxy() { CancelAll(); }

IWidgetInput* CInputEventsProxy::GetInput() const {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    return dynamic_cast<IWidgetInput*>(widget.get());
}

bool CInputEventsProxy::BelongsTo(const CHierarchyObject* widget) const {
    return widget != nullptr && widget_.lock().get() == widget;
}

bool CInputEventsProxy::IsIdle() const {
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
        if (mouseOver) {
            mouseOver = false;
            input->MouseLeave(nullptr);
        }
        for (std::int32_t button = 0; button < 3; ++button) {
            if (buttonDown[button]) {
                buttonDown[button] = false;
                input->MouseButtonUp(button + 1);
            }
        }
        for (std::int32_t kind = 0; kind < kGestureKindCount; ++kind) {
            if (!active[kind])
                continue;
            switch (kind) {
            case kGestureDrag: {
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
                event.kind = kind;
                event.state = kGestureCancelled;
                DispatchGeneric(*input, event);
                break;
            }
            }
            active[kind] = false;
        }
    }
    dropHover = false;
    std::shared_ptr<CInputEventsProxy> inner = std::move(nested);
    if (inner)
        inner->CancelAll();
}

// The drag and second drag records carry kind 1; the records' types follow their kinds.
void CInputEventsProxy::Dispatch(SGestureEventInfo& event) {
    const std::shared_ptr<CHierarchyObject> widget = widget_.lock();
    auto* input = dynamic_cast<IWidgetInput*>(widget.get());
    if (input == nullptr || event.kind < 0 || event.kind >= kGestureKindCount)
        return;
    if (event.state == kGestureFailed) {
        failed[event.kind] = true;
        return;
    }
    if (event.state == kGestureRecognized) {
        input->HandleFirstTouch(event);
        return;
    }
    switch (event.kind) {
    case kGestureDrag: DispatchDrag(*input, static_cast<SDragGestureEventInfo&>(event)); break;
    case kGestureGrab: DispatchGrab(*input, static_cast<SGrabGestureEventInfo&>(event)); break;
    case kGesturePinch: DispatchPinch(*input, static_cast<SPinchGestureEventInfo&>(event)); break;
    case kGestureRotation: DispatchRotation(*input, static_cast<SRotationGestureEventInfo&>(event)); break;
    default: DispatchGeneric(*input, event); break;
    }
}

void CInputEventsProxy::DispatchDrag(IWidgetInput& input, SDragGestureEventInfo& event) {
    constexpr std::int32_t kind = kGestureDrag;
    switch (event.state) {
    case kGestureBegan:
        input.HandleDragStart(event);
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind])
            input.HandleDragUpdate(event);
        break;
    case kGestureEnded:
        if (active[kind]) {
            input.HandleDragEnd(event);
            active[kind] = false;
        }
        break;
    case kGestureCancelled:
        if (active[kind]) {
            event.dropTarget.reset();
            input.HandleDragCancel(event);
            active[kind] = false;
        }
        break;
    default: break;
    }
    drag = event;
}

void CInputEventsProxy::DispatchGrab(IWidgetInput& input, SGrabGestureEventInfo& event) {
    constexpr std::int32_t kind = kGestureGrab;
    switch (event.state) {
    case kGestureBegan:
        input.HandleGrabStart(event);
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind])
            input.HandleGrabUpdate(event);
        break;
    case kGestureEnded:
        if (active[kind]) {
            input.HandleGrabEnd(event);
            if (!event.keepGrabbing)
                active[kind] = false;
        }
        break;
    case kGestureCancelled:
        if (active[kind]) {
            event.dropTarget.reset();
            input.HandleGrabCancel(event);
            active[kind] = false;
        }
        break;
    default: break;
    }
    grab = event;
}

void CInputEventsProxy::DispatchPinch(IWidgetInput& input, SPinchGestureEventInfo& event) {
    constexpr std::int32_t kind = kGesturePinch;
    switch (event.state) {
    case kGestureBegan:
        input.HandleZoomStart(event);
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind])
            input.HandleZoomUpdate(event);
        break;
    case kGestureEnded:
    case kGestureCancelled:
        if (active[kind]) {
            if (event.state == kGestureEnded)
                input.HandleZoomEnd(event);
            else
                input.HandleZoomCancel(event);
            active[kind] = false;
        }
        break;
    default: break;
    }
    pinch = event;
}

void CInputEventsProxy::DispatchRotation(IWidgetInput& input, SRotationGestureEventInfo& event) {
    constexpr std::int32_t kind = kGestureRotation;
    switch (event.state) {
    case kGestureBegan:
        input.HandleRotateStart(event);
        active[kind] = began[kind] = true;
        break;
    case kGestureChanged:
        if (active[kind])
            input.HandleRotateUpdate(event);
        break;
    case kGestureEnded:
    case kGestureCancelled:
        if (active[kind]) {
            if (event.state == kGestureEnded)
                input.HandleRotateEnd(event);
            else
                input.HandleRotateCancel(event);
            active[kind] = false;
        }
        break;
    default: break;
    }
    rotation = event;
}

void CInputEventsProxy::DispatchGeneric(IWidgetInput& input, SGestureEventInfo& event) {
    const std::int32_t kind = event.kind;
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
