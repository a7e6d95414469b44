/*
 * A test sets the public fields and the code under test reads them back through the input
 * interface; the other answers are fixed. Source and event calls do nothing, so pointer and key
 * state change only when the test changes them. The widgets manager is shared with its users, but
 * the transformer is a member handed out as a raw pointer, so the input must outlive whoever holds
 * it.
 */
#pragma once
// An input service whose pointer, touch capability and last-point-inside answer a test sets,
// over a real widgets input manager (or one the test gives).
#include "input/input.h"
#include "input/widgets_input_manager.h"

#include <memory>
#include <set>
#include <string>

namespace Velto::Test {

// The setters drop their arguments, and Transform returns the position unchanged, in keeping with
// the zero offset and unit scale it reports.
class FakePositionsTransformer final : public IInputPositionsTransformer {
public:
    void SetOffset(const vec2&) override {}
    void SetScale(const vec2&) override {}
    vec2 GetOffset() override { return {}; }
    vec2 GetScale() override { return {1.0f, 1.0f}; }
    void SetClampRange(const vec2&, const vec2&) override {}
    void SetActiveRect(const vec2&, const vec2&) override {}
    vec2 GetClampMin() override { return {}; }
    vec2 GetClampMax() override { return {}; }
    vec2 GetActiveRectMin() override { return {}; }
    vec2 GetActiveRectMax() override { return {}; }
    bool WasInsideActiveRect() override { return inside; }
    vec2 Transform(const vec2& position) override { return position; }

    bool inside = true;
};

class FakeInput final : public IInput {
public:
    // The default argument is evaluated at each call, so every input made without a manager gets
    // one of its own.
    explicit FakeInput(std::shared_ptr<IWidgetsInputManager> widgetsManager = std::make_shared<CWidgetsInputManager>())
        : manager(std::move(widgetsManager)) {}

    void SetSource(const std::shared_ptr<ILowLevelInputSource>&) override {}
    std::shared_ptr<ILowLevelInputSource> GetSource() override { return nullptr; }
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() override { return manager; }
    void Reset() override {}
    void ConnectSource() override {}
    // Agrees with HasMouse and HasTouch: `touch` switches between the two, so exactly one of them
    // is true.
    std::int32_t GetCapabilities() override { return touch ? 8 : 1; }
    bool HasMouse() override { return !touch; }
    bool HasCapability2() override { return false; }
    bool HasCapability4() override { return false; }
    bool HasCapability2Or4() override { return false; }
    bool HasTouch() override { return touch; }
    bool HasCapability16() override { return false; }
    void SetSimulationMode(std::int32_t) override {}
    std::int32_t GetSimulationMode() override { return 0; }
    bool ShowVirtualKeyboard(std::int32_t) override { return false; }
    void HideVirtualKeyboard() override {}
    bool IsVirtualKeyboardShown() override { return false; }
    // Reads the same flag as WasInsideActiveRect, so the two cannot disagree.
    bool IsPointerOverWindow() override { return transformer.inside; }
    bool IsKeyDown(std::int32_t) override { return false; }
    IInputPositionsTransformer* GetPositionsTransformer() override { return &transformer; }
    std::string GetKeyName(std::int32_t) override { return "Unknown input key code"; }
    std::uint8_t KeyCodeToChar(std::int32_t) override { return 0; }
    std::int32_t CharToKeyCode(std::int32_t) override { return 136; }
    // Button 0 gives code 1 and button 2 gives 3. There is no way back: KeyCodeToMouseButton
    // refuses every code and leaves its output alone.
    std::int32_t MouseButtonToKeyCode(std::int32_t button) override { return button + 1; }
    bool KeyCodeToMouseButton(std::int32_t, std::int32_t&) override { return false; }
    void ResetState(bool) override {}
    void ProcessInput(const std::shared_ptr<IHierarchy>&) override {}
    std::int32_t GetModifiers() override { return 0; }
    bool IsAltDown() override { return false; }
    bool IsControlDown() override { return false; }
    bool IsShiftDown() override { return false; }
    // Asking does not use up the press: the code keeps answering true until the test removes it
    // from the set. IsKeyDown ignores the set and stays false.
    bool WasKeyPressed(std::int32_t code) override { return pressed.count(code) != 0; }
    bool WasKeyReleased(std::int32_t code) override { return released.count(code) != 0; }
    vec2 GetPointerPosition() override { return pointer; }
    vec2 GetLastInputPosition() override { return pointer; }
    bool HasActiveTouches() override { return false; }

    std::shared_ptr<IWidgetsInputManager> manager;
    FakePositionsTransformer transformer;
    vec2 pointer{};
    bool touch = false;
    // Engine key codes that WasKeyPressed answers true for.
    std::set<std::int32_t> pressed;
    // Independent of `pressed`: a code may be in both sets, and then both queries answer true.
    std::set<std::int32_t> released;
};

} // namespace Velto::Test
