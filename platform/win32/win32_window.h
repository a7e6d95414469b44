#pragma once
// The Win32 window calls the engine makes, over SDL2 windows (win32_window.cpp). The host's
// window procedure and messages come with the application host; until then a window is
// made with CreateSdlWindow, and handles that no such call made are unknown.
#include "platform/win32/win32.h"

namespace Velto {

struct HWND__;
using HWND = HWND__*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct WINDOWINFO {
    DWORD cbSize;
    RECT rcWindow;
    RECT rcClient;
    DWORD dwStyle;
    DWORD dwExStyle;
    DWORD dwWindowStatus;
    UINT cxWindowBorders;
    UINT cyWindowBorders;
    WORD atomWindowType;
    WORD wCreatorVersion;
};

constexpr UINT WM_CLOSE = 0x0010;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, int showCommand);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);
BOOL GetWindowInfo(HWND window, WINDOWINFO* outInfo);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);
BOOL IsWindow(HWND window);
BOOL DestroyWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* outRect);
// Answers the window that had the focus before (null when none of ours).
HWND SetFocus(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// Our stand-in for registering a window class and creating its window: an SDL window
// (able to hold an OpenGL context) with a client area of the given size, centred.
// Null when no video driver starts.
HWND CreateSdlWindow(const char* title, int clientWidth, int clientHeight, bool visible);

} // namespace Velto
