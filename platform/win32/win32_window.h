#pragma once
// The Win32 window calls the engine's platform helpers make. The window layer over SDL2
// comes with the application host; until then no window exists (win32_window.cpp).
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

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, int showCommand);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);
BOOL GetWindowInfo(HWND window, WINDOWINFO* outInfo);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);

} // namespace Velto
