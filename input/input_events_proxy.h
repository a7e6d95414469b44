#pragma once
// CInputEventsProxy: what a widget under or held by the pointer (or the target of a gesture
// sequence) has already been told. Releasing the last reference cancels everything it had
// going, so a widget never keeps a pressed state or a running gesture after its proxy is gone.
#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "input/gesture_event_info.h"

namespace Velto {

class CHierarchyObject;
class IActiveWidgetsFilter;
class IWidgetInput;

class CInputEventsProxy {
public:
    explicit CInputEventsProxy(const std::shared_ptr<CHierarchyObject>& widget);
    ~CInputEventsProxy();
    CInputEventsProxy(const CInputEventsProxy&) = delete;
    CInputEventsProxy& operator=(const CInputEventsProxy&) = delete;

    std::shared_ptr<CHierarchyObject> GetWidget() const { return widget_.lock(); }
    // The widget's input operations; null when it is gone or is no widget.
    IWidgetInput* GetInput() const;
    bool BelongsTo(const CHierarchyObject* widget) const;
    // The widget is gone, or nothing is active, hovered or pressed.
    bool IsIdle() const;
    bool Expects(std::int32_t kind) const { return expected_.count(kind) != 0; }
    const std::set<std::int32_t>& GetExpectedGestures() const { return expected_; }
    // Asks the widget again, unless a gesture runs: what it expects may have changed since the
    // pointer came over it (a piece that could not move while it travelled under the pointer).
    void RefreshExpectedGestures();
    std::int32_t GetGestureMode() const { return options_; }

    // The filter a dragged or grabbed widget is kept out of the hit test in; the owner
    // outlives the proxy.
    void SetFilter(IActiveWidgetsFilter* filter) { filter_ = filter; }

    // Hands a gesture report to the widget's handlers and keeps the record.
    void Dispatch(SGestureEventInfo& event);
    // MouseLeave, button ups, cancelled reports of running gestures, then the nested proxy's.
    void CancelAll();

    std::array<bool, kGestureKindCount> active{};
    std::array<bool, kGestureKindCount> began{};
    std::array<bool, kGestureKindCount> failed{};
    bool mouseOver = false;
    bool dropHover = false;
    // 1 for a dragged object, 2 for a grabbed one.
    std::int32_t dropHoverKind = 1;
    std::array<bool, 3> buttonDown{};
    std::array<vec2, 3> pressPosition{};
    SDragGestureEventInfo drag;
    SGrabGestureEventInfo grab;
    SPinchGestureEventInfo pinch;
    SRotationGestureEventInfo rotation;
    std::array<SGestureEventInfo, kGestureKindCount> generic{};
    std::int32_t savedRenderGroup = 7;
    std::int32_t secondLayer = 7;
    std::shared_ptr<CInputEventsProxy> nested;

private:
    void DispatchDrag(IWidgetInput& input, SDragGestureEventInfo& event);
    void DispatchGrab(IWidgetInput& input, SGrabGestureEventInfo& event);
    // Starts a drag or a grab: offset, remembered group, exclusion, render group 13.
    template <class Event, class Start>
    void BeginCarry(Event& event, Start&& start);
    std::shared_ptr<CHierarchyObject> HitUnder(const vec2& position) const;
    void UpdateDropTarget(const std::shared_ptr<CHierarchyObject>& hit, SDragGestureEventInfo* drag,
                          SGrabGestureEventInfo* grab);
    void LeaveDropTarget(SDragGestureEventInfo* drag, SGrabGestureEventInfo* grab);
    void Include();
    void RestoreRenderGroup();
    void DispatchPinch(IWidgetInput& input, SPinchGestureEventInfo& event);
    void DispatchRotation(IWidgetInput& input, SRotationGestureEventInfo& event);
    void DispatchGeneric(IWidgetInput& input, SGestureEventInfo& event);

    std::weak_ptr<CHierarchyObject> widget_;
    std::set<std::int32_t> expected_;
    std::int32_t options_ = 0;
    IActiveWidgetsFilter* filter_ = nullptr;
};

} // namespace Velto
