#pragma once
// The input operations of a widget that the hierarchy and the input layer call; the widget
// class ("CWidget", in the widgets layer) implements this beside its hierarchy-object base.
// The gesture records are the input layer's; here they only pass by reference.
#include <cstdint>
#include <memory>
#include <set>

#include "core/math_types.h"

namespace Velto {

class CHierarchyObject;
struct SGestureEventInfo;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;
struct SPinchGestureEventInfo;
struct SRotationGestureEventInfo;

class IWidgetInput {
public:
    virtual ~IWidgetInput() = default;
    // A widget whose input is off neither takes input nor blocks it.
    virtual bool IsInputEnabled() const = 0;
    // Broadcast input; each answers whether the widget handled it.
    virtual bool KeyDown(std::int32_t key) = 0;
    virtual bool KeyUp(std::int32_t key) = 0;
    virtual bool Char(std::uint32_t character) = 0;

    // The pointer: previous is the object it came from, next the one it goes to (either may be
    // empty).
    virtual void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) = 0;
    virtual void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) = 0;
    virtual void MouseMoveOver(const vec2& position) = 0;
    // Key codes of the buttons (1 left, 2 right, 3 middle).
    virtual void MouseButtonDown(std::int32_t key) = 0;
    virtual void MouseButtonUp(std::int32_t key) = 0;
    // Button 0 left, 1 right, 2 middle, 3 touch.
    virtual void MouseClick(std::int32_t button, const vec2& position) = 0;
    virtual void MouseWheel(float delta, std::int32_t modifiers) = 0;
    // The gesture kinds the widget takes part in.
    virtual void GetExpectedGestures(std::set<std::int32_t>& kinds) const = 0;
    // Bit 0 switches the fast grab off.
    virtual std::int32_t GetGestureMode() const = 0;

    // The gesture handlers; a handler may change the render group of a drag or grab record and
    // the keep-grabbing flag of a grab record.
    virtual void HandleDragStart(SDragGestureEventInfo&) {}
    virtual void HandleDragUpdate(SDragGestureEventInfo&) {}
    virtual void HandleDragEnd(SDragGestureEventInfo&) {}
    virtual void HandleDragCancel(SDragGestureEventInfo&) {}
    virtual void HandleGrabStart(SGrabGestureEventInfo&) {}
    virtual void HandleGrabUpdate(SGrabGestureEventInfo&) {}
    virtual void HandleGrabEnd(SGrabGestureEventInfo&) {}
    virtual void HandleGrabCancel(SGrabGestureEventInfo&) {}
    virtual void HandleRotateStart(SRotationGestureEventInfo&) {}
    virtual void HandleRotateUpdate(SRotationGestureEventInfo&) {}
    virtual void HandleRotateEnd(SRotationGestureEventInfo&) {}
    virtual void HandleRotateCancel(SRotationGestureEventInfo&) {}
    virtual void HandleZoomStart(SPinchGestureEventInfo&) {}
    virtual void HandleZoomUpdate(SPinchGestureEventInfo&) {}
    virtual void HandleZoomEnd(SPinchGestureEventInfo&) {}
    virtual void HandleZoomCancel(SPinchGestureEventInfo&) {}
    // Every kind but Drag, Grab, Pinch and Rotation; the record's kind tells which.
    virtual void HandleSimpleTouchStart(SGestureEventInfo&) {}
    virtual void HandleSimpleTouchUpdate(SGestureEventInfo&) {}
    virtual void HandleSimpleTouchEnd(SGestureEventInfo&) {}
    virtual void HandleSimpleTouchCancel(SGestureEventInfo&) {}
    // Any gesture reported as recognized.
    virtual void HandleFirstTouch(SGestureEventInfo&) {}

    // A dragged or grabbed object over this widget; the leaves and drops answer whether it was taken.
    virtual void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {}
    virtual void ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {}
    virtual bool ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) { return false; }
    virtual bool ObjectDragDrop(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) { return false; }
    virtual void ObjectGrabEnter(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {}
    virtual void ObjectGrabMove(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {}
    virtual bool ObjectGrabLeave(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) { return false; }
    virtual bool ObjectGrabDrop(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) { return false; }
};

} // namespace Velto
