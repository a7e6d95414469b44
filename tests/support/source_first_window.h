#pragma once
// A window whose procedure hands every message to a low-level input source first, as the
// program's does, its class named after the running test's suite. One is open at a time.
#include <string>

#include "platform/win32/window_hooks.h"

namespace Velto {
class Win32LowLevelInputSource;
}

namespace Velto::Test {

class SourceFirstWindow {
public:
    SourceFirstWindow() = default;
    SourceFirstWindow(const SourceFirstWindow&) = delete;
    SourceFirstWindow& operator=(const SourceFirstWindow&) = delete;
    ~SourceFirstWindow() { Close(); }

    // Null when the class or the window cannot be made; without a title, the class name is one.
    HWND Open(const char16_t* title, DWORD style, int width, int height);
    // The source the procedure hands messages to; null for none.
    static void SetSource(Win32LowLevelInputSource* source);
    static Win32LowLevelInputSource* GetSource();
    // Destroys the window and unregisters its class; safe when nothing is open.
    void Close();
    HWND window() const { return window_; }

private:
    std::u16string class_;
    bool registered_ = false;
    HWND window_ = nullptr;
};

} // namespace Velto::Test
