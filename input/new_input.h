/*
 * Declares the service that keeps the key, mouse button, pointer and touch state and stands
 * between a platform source and the widgets input manager. The inline getters answer from the
 * stored state without asking the source, so they are as fresh as the last update of the members.
 * Manager and queue are shared, while the source is held weakly and may vanish between two calls.
 * Two nested hook objects refer back to the service, which lets the hierarchy and the hit test
 * question it through small interfaces.
 */
#pragma once
// CNewInput: the input service. It owns the low-level queue and the widgets input manager and
// knows the platform source weakly.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "hierarchy/input_service_hook.h"
#include "hierarchy/input_target_hook.h"
#include "input/input.h"
#include "input/input_positions_transformer.h"
#include "input/input_types.h"

namespace Velto {

// Forward declarations are enough here because the header holds these types through shared
// pointers; code that dereferences them must include their headers.
class CGestureSequence;
class CLowLevelInput;

class CNewInput final : public IInput {
public:
    // Creates the queue and the manager; a test passes the manager it records with.
    bool Init(const std::weak_ptr<CNewInput>& self, std::shared_ptr<IWidgetsInputManager> manager = nullptr);

    void SetSource(const std::shared_ptr<ILowLevelInputSource>& source) override;
    // Null once the last owner of the source has let go, so callers must test the result each
    // time.
    std::shared_ptr<ILowLevelInputSource> GetSource() override { return source_.lock(); }
    bool SetSourceFlag(bool flag) override;
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() override { return manager_; }
    void Reset() override;
    void ConnectSource() override;
    std::int32_t GetCapabilities() override { return static_cast<std::int32_t>(capabilities_); }
    bool HasMouse() override;
    bool HasCapability2() override { return (capabilities_ & 2) != 0; }
    bool HasCapability4() override { return (capabilities_ & 4) != 0; }
    // One bit of the two is enough: a mask of 4 gives true, a mask of 17 gives false.
    bool HasCapability2Or4() override { return (capabilities_ & 6) != 0; }
    bool HasTouch() override;
    bool HasCapability16() override { return (capabilities_ & 16) != 0; }
    void SetSimulationMode(std::int32_t mode) override;
    std::int32_t GetSimulationMode() override { return simulationMode_; }
    bool ShowVirtualKeyboard(std::int32_t kind) override;
    void HideVirtualKeyboard() override;
    bool IsVirtualKeyboardShown() override { return virtualKeyboardShown_; }
    bool IsPointerOverWindow() override;
    bool IsKeyDown(std::int32_t code) override;
    // Points into this object, so the caller must not delete it or keep it longer than the
    // service.
    IInputPositionsTransformer* GetPositionsTransformer() override { return &transformer_; }
    std::string GetKeyName(std::int32_t code) override;
    std::uint8_t KeyCodeToChar(std::int32_t code) override;
    std::int32_t CharToKeyCode(std::int32_t character) override;
    std::int32_t MouseButtonToKeyCode(std::int32_t button) override;
    bool KeyCodeToMouseButton(std::int32_t code, std::int32_t& outButton) override;
    void ResetState(bool keepModifiers) override;
    void ProcessInput(const std::shared_ptr<IHierarchy>& root) override;
    std::int32_t GetModifiers() override;
    // The modifier getters read the held flag, not the pressed or released one.
    bool IsAltDown() override { return keys_[kKeyAlt].down; }
    bool IsControlDown() override { return keys_[kKeyControl].down; }
    bool IsShiftDown() override { return keys_[kKeyShift].down; }
    bool WasKeyPressed(std::int32_t code) override;
    bool WasKeyReleased(std::int32_t code) override;
    vec2 GetPointerPosition() override { return pointerPosition_; }
    vec2 GetLastInputPosition() override { return lastInputPosition_; }
    bool HasActiveTouches() override { return !touches_.empty(); }

    // The queue the source's listener is; for the owner and tests.
    std::shared_ptr<CLowLevelInput> GetLowLevelInput() { return lowLevelInput_; }
    // The touches the gesture stage keeps, by id.
    const std::map<std::int32_t, STouchInfo>& GetTouches() const { return touches_; }
    // The map itself is handed out, not a copy, so iterators must not be kept across calls that
    // may change it.
    const std::map<std::int32_t, std::shared_ptr<CGestureSequence>>& GetSequences() const { return sequences_; }
    const std::map<std::int32_t, std::int32_t>& GetTouchSequences() const { return touchSequences_; }
    // The hierarchy's questions for the input service, answered by this one.
    IInputServiceHook& GetHierarchyHook() { return hierarchyHook_; }
    // The hit test's question for the manager's active-widgets filter.
    IInputTargetHook& GetTargetHook() { return targetHook_; }

private:
    // The flags are independent: a key can be marked as pressed and released while it is no longer
    // down.
    struct SKeyState {
        bool down = false;
        bool pressed = false;
        bool released = false;
    };

    // Holds a plain reference to the service, so no one may use the hook after the service is
    // gone.
    class HierarchyHook final : public IInputServiceHook {
    public:
        explicit HierarchyHook(CNewInput& input) : input_(input) {}
        void ForgetObject(const CHierarchyObject& object) override;
        void ClearKeyStates(bool keep) override { input_.ResetState(keep); }
        bool WasLastPointerInside() override { return input_.transformer_.WasInsideActiveRect(); }
        // The core's cursor service: true unless the current cursor is drawn.
        bool IsCurrentCursorTypeNotTwo() override;

    private:
        CNewInput& input_;
    };

    class TargetHook final : public IInputTargetHook {
    public:
        explicit TargetHook(CNewInput& input) : input_(input) {}
        bool IsWidgetAllowed(const CHierarchyObject& widget) override;

    private:
        CNewInput& input_;
    };

    void ResetInputState(bool keepModifiers);
    void RereadPointer();
    void SetPointerInside(bool inside);
    void DispatchEvents(std::vector<SLowLevelEvent>& events, IWidgetsInputManager& manager);
    void DispatchKey(const SLowLevelEvent& event, IWidgetsInputManager& manager);
    void KeyDown(std::int32_t code, IWidgetsInputManager& manager);
    void KeyUp(std::int32_t code, IWidgetsInputManager& manager);
    void BringModifiersInLine(std::int32_t modifiers, IWidgetsInputManager& manager);
    void MouseAsTouch(SLowLevelEvent& event, std::int32_t phase);
    // Touch bookkeeping, then the touch's gesture sequence.
    void HandleTouch(STouchInfo touch);
    void CheckGestureTimeouts(std::uint32_t now);
    // Drops the sequences that are finished or that the manager no longer tracks.
    void CleanUpSequences();

    // Weak on purpose: a strong pointer to itself would keep the service alive forever.
    std::weak_ptr<CNewInput> self_;
    std::weak_ptr<ILowLevelInputSource> source_;
    std::shared_ptr<CLowLevelInput> lowLevelInput_;
    std::vector<SLowLevelEvent> spareEvents_;
    std::uint32_t capabilities_ = 0;
    std::int32_t simulationMode_ = 0;
    vec2 pointerPosition_;
    vec2 previousPointerPosition_;
    // One slot for each of the buttons 0 to 2; other numbers must be turned away before they are
    // used as an index.
    std::array<bool, 3> buttonDown_{};
    std::array<bool, 3> buttonPressed_{};
    std::array<bool, 3> buttonReleased_{};
    bool pointerInside_ = false;
    // What the source answered to the last SetSourceFlag.
    bool sourceFlagAnswer_ = false;
    std::map<std::int32_t, STouchInfo> touches_;
    std::map<std::int32_t, std::int32_t> touchSequences_;
    std::map<std::int32_t, std::shared_ptr<CGestureSequence>> sequences_;
    // Indexed by key code without a range check of its own, so a code from outside must first be
    // tested against kKeyTableSize.
    std::array<SKeyState, kKeyTableSize> keys_{};
    vec2 lastInputPosition_;
    bool touchUsedReported_ = false;
    // Shared with whoever calls GetWidgetsInputManager, so the manager can outlive the service.
    std::shared_ptr<IWidgetsInputManager> manager_;
    bool virtualKeyboardShown_ = false;
    CInputPositionsTransformer transformer_;
    // Bound to this very object: a copied service would carry hooks that still refer to the first
    // one.
    HierarchyHook hierarchyHook_{*this};
    TargetHook targetHook_{*this};
};

} // namespace Velto
