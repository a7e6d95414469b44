#pragma once
// IInput: the engine's input service, reached through the engine core's GetInput. It takes
// the queued low-level events each frame, keeps key, button and pointer state, maps window
// positions to game positions and hands every event to the widgets input manager.
#include <cstdint>
#include <memory>
#include <string>

#include "core/math_types.h"

namespace Velto {

class IHierarchy;
class ILowLevelInputSource;
class IWidgetsInputManager;

// Window pixels to game (design) coordinates: (p - offset) * scale, clamped to the clamp
// range; whether the unclamped result lay in the active rectangle is kept.
class IInputPositionsTransformer {
public:
    virtual ~IInputPositionsTransformer() = default;
    virtual void SetOffset(const vec2& offset) = 0;
    virtual void SetScale(const vec2& scale) = 0;
    virtual vec2 GetOffset() = 0;
    virtual vec2 GetScale() = 0;
    virtual void SetClampRange(const vec2& minimum, const vec2& maximum) = 0;
    virtual void SetActiveRect(const vec2& minimum, const vec2& maximum) = 0;
    virtual vec2 GetClampMin() = 0;
    virtual vec2 GetClampMax() = 0;
    virtual vec2 GetActiveRectMin() = 0;
    virtual vec2 GetActiveRectMax() = 0;
    // The result of the last Transform: minimum inclusive, maximum exclusive.
    virtual bool WasInsideActiveRect() = 0;
    virtual vec2 Transform(const vec2& position) = 0;
};

class IInput {
public:
    virtual ~IInput() = default;
    virtual void SetSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    virtual std::shared_ptr<ILowLevelInputSource> GetSource() = 0;
    virtual std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() = 0;
    virtual void Reset() = 0;
    virtual void ConnectSource() = 0;
    virtual std::int32_t GetCapabilities() = 0;
    virtual bool HasMouse() = 0;
    virtual bool HasCapability2() = 0;
    virtual bool HasCapability4() = 0;
    virtual bool HasCapability2Or4() = 0;
    virtual bool HasTouch() = 0;
    virtual bool HasCapability16() = 0;
    // One bit in each nibble, or 0; anything else is ignored.
    virtual void SetSimulationMode(std::int32_t mode) = 0;
    virtual std::int32_t GetSimulationMode() = 0;
    virtual bool ShowVirtualKeyboard(std::int32_t kind) = 0;
    virtual void HideVirtualKeyboard() = 0;
    virtual bool IsVirtualKeyboardShown() = 0;
    virtual bool IsPointerOverWindow() = 0;
    virtual bool IsKeyDown(std::int32_t code) = 0;
    virtual IInputPositionsTransformer* GetPositionsTransformer() = 0;
    // Always "Unknown input key code".
    virtual std::string GetKeyName(std::int32_t code) = 0;
    virtual std::uint8_t KeyCodeToChar(std::int32_t code) = 0;
    virtual std::int32_t CharToKeyCode(std::int32_t character) = 0;
    virtual std::int32_t MouseButtonToKeyCode(std::int32_t button) = 0;
    virtual bool KeyCodeToMouseButton(std::int32_t code, std::int32_t& outButton) = 0;
    // Keep leaves the Alt, Control and Shift entries as they are.
    virtual void ResetState(bool keepModifiers) = 0;
    // The frame step, with the current root.
    virtual void ProcessInput(const std::shared_ptr<IHierarchy>& root) = 0;
    virtual std::int32_t GetModifiers() = 0;
    virtual bool IsAltDown() = 0;
    virtual bool IsControlDown() = 0;
    virtual bool IsShiftDown() = 0;
    virtual bool WasKeyPressed(std::int32_t code) = 0;
    virtual bool WasKeyReleased(std::int32_t code) = 0;
    // Game coordinates.
    virtual vec2 GetPointerPosition() = 0;
    virtual vec2 GetLastInputPosition() = 0;
    virtual bool HasActiveTouches() = 0;
    // Hands the value to the low-level source; the source's answer, false without one.
    virtual bool SetSourceFlag(bool) { return false; }
};

// The source's DPI over 2.54, computed at the first call that finds a source and kept; 96 DPI
// without one.
float GetPixelsPerCentimetre();

} // namespace Velto
