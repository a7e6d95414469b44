#pragma once
// ILowLevelInputSource: the platform end of the input road as the input service sees it.
// The source calls its listener for every raw input and answers the platform questions.
#include <cstdint>
#include <memory>

#include "core/math_types.h"

namespace Velto {

class ILowLevelInput;

// Capability bits; the Win32 source sets only mouse and touch.
constexpr std::uint32_t kCapabilityMouse = 1;
constexpr std::uint32_t kCapability2 = 2;
constexpr std::uint32_t kCapability4 = 4;
constexpr std::uint32_t kCapabilityTouch = 8;
constexpr std::uint32_t kCapability16 = 16;

class ILowLevelInputSource {
public:
    virtual ~ILowLevelInputSource() = default;
    // An empty pointer detaches the listener.
    virtual void SetListener(const std::shared_ptr<ILowLevelInput>& listener) = 0;
    virtual std::uint32_t GetCapabilities() = 0;
    // Once per frame: reports the pointer entering or leaving the window.
    virtual void UpdatePointerInside() = 0;
    // Window client pixels.
    virtual void SetPointerPosition(const vec2& position) = 0;
    virtual vec2 GetPointerPosition() = 0;
    virtual bool ShowVirtualKeyboard(std::int32_t kind) = 0;
    virtual void HideVirtualKeyboard() = 0;
    virtual bool IsPointInWindow(const vec2& point) = 0;
    virtual bool IsPointerOverWindow() = 0;
    virtual vec2 GetWindowSize() = 0;
    virtual float GetDpi() = 0;
    // A platform switch the game may flip (a tester gesture); the desktop source ignores
    // it and answers false.
    virtual bool SetFlag(bool) { return false; }
};

} // namespace Velto
