#pragma once
// The vocabulary of the input road: modifier bits, mouse buttons, key codes, low-level event
// kinds, touch phases and the low-level event record.
#include <cstdint>

#include "core/math_types.h"

namespace Velto {

// Modifier bits.
constexpr std::int32_t kModifierAlt = 1;
constexpr std::int32_t kModifierShift = 2;
constexpr std::int32_t kModifierControl = 4;

// Mouse buttons.
constexpr std::int32_t kMouseButtonLeft = 0;
constexpr std::int32_t kMouseButtonRight = 1;
constexpr std::int32_t kMouseButtonMiddle = 2;

// Key codes (the full table is in key_codes.h); the key state table holds codes 0 to 134.
constexpr std::int32_t kKeyMouseLeft = 1;
constexpr std::int32_t kKeyMouseRight = 2;
constexpr std::int32_t kKeyMouseMiddle = 3;
constexpr std::int32_t kKeyAlt = 12;
constexpr std::int32_t kKeyControl = 13;
constexpr std::int32_t kKeyShift = 14;
constexpr std::int32_t kKeyTableSize = 135;
constexpr std::int32_t kNoKey = 136;

enum ELowLevelEventKind : std::int32_t {
    kEventTouch = 0,
    kEventPointerMove = 1,
    kEventButtonDown = 2,
    kEventButtonUp = 3,
    kEventWheel = 4,
    kEventPointerEnter = 5,
    kEventPointerLeave = 6,
    kEventKeyDown = 7,
    kEventKeyUp = 8,
    kEventChar = 9,
    kEventNone = 10,
};

enum ETouchPhase : std::int32_t {
    kTouchCancel = 0,
    kTouchBegin = 1,
    kTouchMove = 2,
    kTouchEnd = 3,
};

// Touch id of the mouse acting as a touch.
constexpr std::int32_t kMouseTouchId = -2;

struct STouchInfo {
    std::int32_t id = 0;
    vec2 position;
    vec2 previousPosition;
    // Pixels per second since the previous event.
    vec2 velocity;
    std::int32_t phase = kTouchCancel;
    // Milliseconds of the engine clock.
    std::uint32_t time = 0;
};

// Fields a kind does not fill stay zero; key is kNoKey for every event but keys.
struct SLowLevelEvent {
    std::int32_t kind = kEventNone;
    // Window client pixels until the input service maps them.
    vec2 position;
    std::int32_t key = kNoKey;
    std::int32_t button = 0;
    std::int32_t character = 0;
    // 72 per wheel notch.
    float wheel = 0.0f;
    // Mouse events use only its time.
    STouchInfo touch;
    std::int32_t modifiers = 0;
};

} // namespace Velto
