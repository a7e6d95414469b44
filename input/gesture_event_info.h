#pragma once
// The gesture kinds and states, and the event records the recognizers fill and the widgets
// input manager completes and hands to widgets and listeners.
#include <cstdint>
#include <memory>

#include "core/math_types.h"

namespace Velto {

class CHierarchyObject;

enum GestureKind : std::int32_t {
    kGestureTap = 0,
    kGestureDrag = 1,
    kGestureGrab = 2,
    kGesturePinch = 3,
    kGestureRotation = 4,
    kGestureFirstTouch = 5,
    kGestureFlick = 6,
    kGestureLongPress = 7,
    kGesturePress = 8,
    kGestureSimpleTouch = 9,
    kGestureFourTap = 10,
    kGestureFirstUser = 11,
    kGestureLastUser = 20,
    kGestureSecondDrag = 21,
    kGestureOneTwoThree = 22,
};
constexpr std::int32_t kGestureKindCount = 23;

enum GestureState : std::int32_t {
    kGesturePossible = 0,
    kGesturePending = 1,
    kGestureRecognized = 2,
    kGestureBegan = 3,
    kGestureChanged = 4,
    kGestureEnded = 5,
    kGestureCancelled = 6,
    kGestureFailed = 7,
};

struct SGestureEventInfo {
    // 1 for the mouse sequence, 8 for touch; the listener fills it.
    std::int32_t source = 0;
    std::int32_t kind = 0;
    std::int32_t state = 0;
    vec2 position;
    std::int32_t reserved = 0;
    // Stamped by the listener on Began and Recognized.
    std::uint32_t time = 0;
};
static_assert(sizeof(SGestureEventInfo) == 28);

struct SDragGestureEventInfo : SGestureEventInfo {
    // What the drag handler adds to the position.
    vec2 offset;
    vec2 localPosition;
    // Movement since the previous report.
    vec2 translation;
    vec2 startPosition;
    // Pixels per second.
    vec2 velocity;
    std::int32_t renderGroup = 7;
    // What the drop target answered.
    bool accepted = false;
    // The object the drag ended on, and a second one the listener keeps.
    std::shared_ptr<CHierarchyObject> dropTarget;
    std::shared_ptr<CHierarchyObject> secondObject;
};

struct SGrabGestureEventInfo : SGestureEventInfo {
    // 0 left, 1 right, 2 middle, 3 touch.
    std::int32_t button = 3;
    std::int32_t modifiers = 0;
    vec2 offset;
    vec2 localPosition;
    // Cleared when the grab becomes pending and when it ends.
    vec2 translation;
    // Where the tap that grabbed went down.
    vec2 grabPoint;
    std::int32_t renderGroup = 7;
    // A listener that sets it in the Ended report keeps the grab alive.
    bool keepGrabbing = false;
    bool fast = false;
    std::int32_t endMarker = 0;
    std::shared_ptr<CHierarchyObject> dropTarget;
};

struct SPinchGestureEventInfo : SGestureEventInfo {
    // Current finger distance over the distance at the start.
    float scale = 1.0f;
    // Scale over the previous scale.
    float scaleChange = 1.0f;
    vec2 startScale{1.0f, 1.0f};
};

struct SRotationGestureEventInfo : SGestureEventInfo {
    // Radians since the start, not wrapped.
    float rotation = 0.0f;
    float rotationChange = 0.0f;
    float startRotation = 0.0f;
};

struct SFlickGestureEventInfo : SGestureEventInfo {
    // Pixels per second.
    vec2 velocity;
};

} // namespace Velto
