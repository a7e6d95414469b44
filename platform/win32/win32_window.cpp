#include "platform/win32/win32_window.h"

// No window exists before the window layer: every handle is unknown, the screen measures
// nothing and frames add nothing.
namespace Velto {

BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL ShowWindow(HWND, int) { return FALSE; }

int GetSystemMetrics(int) { return 0; }

BOOL SystemParametersInfoA(UINT, UINT, void*, UINT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL GetWindowInfo(HWND, WINDOWINFO*) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

} // namespace Velto
