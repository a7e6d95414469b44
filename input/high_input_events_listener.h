#pragma once
// What the input service hands its events to, and what the gesture recognizers report to.
#include <cstdint>

#include "core/math_types.h"

namespace Velto {

struct SGestureEventInfo;

// Positions are game coordinates.
class IHighInputEventsListener {
public:
    virtual ~IHighInputEventsListener() = default;
    virtual void OnKeyDown(std::int32_t key, std::int32_t modifiers) = 0;
    virtual void OnKeyUp(std::int32_t key, std::int32_t modifiers) = 0;
    virtual void OnChar(std::int32_t character) = 0;
    virtual void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerMove(const vec2& position, std::int32_t modifiers) = 0;
    virtual void OnWheel(const vec2& position, float delta, std::int32_t modifiers) = 0;
    // The recognizers' reports, each with the sequence it belongs to; the record is the
    // recognizer's own and stays valid only during the call.
    virtual void OnGestureTap(std::int32_t sequence, const vec2& position) = 0;
    virtual void OnGestureBegan(std::int32_t sequence, SGestureEventInfo* event) = 0;
    virtual void OnGestureChanged(std::int32_t sequence, SGestureEventInfo* event) = 0;
    virtual void OnGestureEnded(std::int32_t sequence, SGestureEventInfo* event) = 0;
    virtual void OnGestureCancelled(std::int32_t sequence, SGestureEventInfo* event) = 0;
    virtual void OnGestureRecognized(std::int32_t sequence, SGestureEventInfo* event) = 0;
    // A failed drag hands its record to the target alone.
    virtual void DispatchToTarget(std::int32_t sequence, SGestureEventInfo* event) = 0;
    // A frame without events while the pointer is inside: the object under it is found again.
    virtual void RefreshPointerOver(std::uint32_t time) = 0;
};

} // namespace Velto
