#pragma once
// Win32LowLevelInputSource: the input source of one game window. The window procedure hands
// it every message first; mouse, keyboard, character and touch messages become calls on its
// listener. It answers the service's platform questions: pointer, window size, DPI.
#include <cstdint>
#include <memory>

#include "input/host_input_source.h"
#include "input/low_level_input_source.h"
#include "platform/win32/win32_input.h"

namespace Velto {

class Win32LowLevelInputSource final : public ILowLevelInputSource, public IHostInputSource {
public:
    // Empty only when Init fails, which it does not.
    static std::shared_ptr<Win32LowLevelInputSource> Create(HWND window);
    Win32LowLevelInputSource() = default;
    ~Win32LowLevelInputSource() override;
    Win32LowLevelInputSource(const Win32LowLevelInputSource&) = delete;
    Win32LowLevelInputSource& operator=(const Win32LowLevelInputSource&) = delete;

    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override;
    std::uint32_t GetCapabilities() override { return capabilities_; }
    void UpdatePointerInside() override;
    void SetPointerPosition(const vec2& position) override;
    vec2 GetPointerPosition() override;
    // No on-screen keyboard here.
    bool ShowVirtualKeyboard(std::int32_t) override { return false; }
    void HideVirtualKeyboard() override {}
    bool IsPointInWindow(const vec2& point) override;
    bool IsPointerOverWindow() override;
    vec2 GetWindowSize() override;
    float GetDpi() override { return 96.0f; }

    bool HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetWindowSize(int width, int height) override;
    void NotifyActivated() override;
    void NotifyDeactivated() override;

    // Alt 1, Shift 2, Control 4, from the asynchronous key states.
    std::int32_t GetModifiers();
    void ReleaseCaptureIfOwned();

private:
    struct STouchFunctions {
        BOOL (*closeTouchInputHandle)(HTOUCHINPUT);
        BOOL (*getTouchInputInfo)(HTOUCHINPUT, UINT, TOUCHINPUT*, int);
        BOOL (*isTouchWindow)(HWND, ULONG*);
        BOOL (*registerTouchWindow)(HWND, ULONG);
        BOOL (*unregisterTouchWindow)(HWND);
    };

    bool Init(const std::weak_ptr<Win32LowLevelInputSource>& self, HWND window);
    void LoadTouchFunctions();
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleKey(WPARAM virtualKey, bool down);
    bool HandleCharacter(WPARAM unit);
    bool HandleTouch(WPARAM wParam, LPARAM lParam);

    std::weak_ptr<Win32LowLevelInputSource> self_;
    HWND window_ = nullptr;
    std::uint32_t capabilities_ = 0;
    std::shared_ptr<ILowLevelInput> listener_;
    std::unique_ptr<STouchFunctions> touch_;
    bool pointerInside_ = false;
    int widthOverride_ = 0;
    int heightOverride_ = 0;
    // The first half of a UTF-16 surrogate pair, waiting for the second.
    std::uint32_t pendingHighSurrogate_ = 0;
};

} // namespace Velto
