/*
 * Opens a real Win32 window for input tests and routes its messages through one process-wide
 * source pointer. Open registers a class and creates the window from it, and Close undoes both in
 * reverse. The source is set apart from the window, so it can change while the window is open.
 */
#include "support/source_first_window.h"

#include <gtest/gtest.h>

#include "input/win32_low_level_input_source.h"

namespace Velto::Test {
namespace {

// The window procedure has no other way to reach the source.
Win32LowLevelInputSource* g_source = nullptr;

// A message the source reports as handled ends here with 0; otherwise the system's default
// handling runs.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::u16string SuiteName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? test->test_suite_name() : "SourceFirstWindow";
    return {name.begin(), name.end()};
}

} // namespace

HWND SourceFirstWindow::Open(const char16_t* title, DWORD style, int width, int height) {
    // A second Open starts over: the old class must go before class_, which holds its name, is
    // overwritten.
    Close();
    class_ = SuiteName();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = SourceFirstProc;
    windowClass.lpszClassName = class_.c_str();
    registered_ = RegisterClassExW(&windowClass) != 0;
    if (!registered_)
        return nullptr;
    window_ = CreateWindowExW(0, class_.c_str(), title ? title : class_.c_str(), style, 0, 0, width, height, nullptr, nullptr, nullptr,
                              nullptr);
    return window_;
}

void SourceFirstWindow::SetSource(Win32LowLevelInputSource* source) { g_source = source; }

Win32LowLevelInputSource* SourceFirstWindow::GetSource() { return g_source; }

void SourceFirstWindow::Close() {
    // The window may already be gone, since default handling of WM_CLOSE destroys it. It has to go
    // before the class, which cannot be unregistered while a window uses it.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    if (registered_)
        UnregisterClassW(class_.c_str(), nullptr);
    registered_ = false;
}

} // namespace Velto::Test
