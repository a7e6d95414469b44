#pragma once
// The window's input source as the application host drives it: it sees every window
// message first and hears of size and activation changes.
#include "platform/win32/win32_window.h"

namespace Velto {

class IHostInputSource {
public:
    virtual ~IHostInputSource() = default;
    // True when the message became input and is consumed: the window procedure answers 0.
    virtual bool HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The client size, on WM_SIZE with both non-zero.
    virtual void SetWindowSize(int width, int height) = 0;
    // The window gained or lost activation.
    virtual void NotifyActivated() = 0;
    virtual void NotifyDeactivated() = 0;
};

} // namespace Velto
