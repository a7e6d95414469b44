#pragma once
// The Win32 input calls the engine's input source makes, over SDL2 (win32_window.cpp): mouse
// capture, the cursor position and client/screen conversions, the extra information of the
// message being handled, and touch input. SDL's finger events become WM_TOUCH messages for
// windows registered with RegisterTouchWindow, one record per finger event, with a small id per
// finger and positions in hundredths of a screen pixel. Mouse events SDL makes up from touch
// arrive as mouse messages whose extra information carries the touch signature.
#include "platform/win32/win32_window.h"

namespace Velto {

using ULONG = std::uint32_t;

constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_TOUCH = 0x0240;

constexpr WPARAM UNICODE_NOCHAR = 0xFFFF;

// A class with this style gets a second press in quick succession as WM_*BUTTONDBLCLK.
constexpr UINT CS_DBLCLKS = 0x0008;

// GetMessageExtraInfo of mouse messages made up from touch or pen input, under this mask.
constexpr LPARAM MI_WP_SIGNATURE = 0xFF515700;
constexpr LPARAM SIGNATURE_MASK = 0xFFFFFF00;

constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_DIGITIZER = 94;
constexpr int NID_INTEGRATED_TOUCH = 0x01;
constexpr int NID_EXTERNAL_TOUCH = 0x02;
constexpr int NID_READY = 0x80;

// Virtual keys beyond those of win32_window.h.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F24 = 0x87;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_3 = 0xC0;

struct HTOUCHINPUT__;
using HTOUCHINPUT = HTOUCHINPUT__*;

struct TOUCHINPUT {
    LONG x;
    LONG y;
    HANDLE hSource;
    DWORD dwID;
    DWORD dwFlags;
    DWORD dwMask;
    DWORD dwTime;
    ULONG_PTR dwExtraInfo;
    DWORD cxContact;
    DWORD cyContact;
};

constexpr DWORD TOUCHEVENTF_MOVE = 0x0001;
constexpr DWORD TOUCHEVENTF_DOWN = 0x0002;
constexpr DWORD TOUCHEVENTF_UP = 0x0004;
constexpr DWORD TOUCHEVENTF_PRIMARY = 0x0010;
constexpr ULONG TWF_WANTPALM = 0x00000002;

// The window that gets every mouse message until released; SDL keeps the pointer while a
// button is held. Answers the previous capture window.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
// Null when no window of ours holds the mouse.
HWND GetCapture();

// Screen pixels.
BOOL GetCursorPos(POINT* outPoint);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// The visible window of ours whose client area holds the screen point; null when none.
HWND WindowFromPoint(POINT point);
BOOL PtInRect(const RECT* rect, POINT point);

// The extra information of the input message last taken from the queue; 0 for others.
LPARAM GetMessageExtraInfo();
// Answers the previous value.
LPARAM SetMessageExtraInfo(LPARAM value);

// Touch messages reach only registered windows. The records of one WM_TOUCH are read with
// the size of this layer's TOUCHINPUT; any other size fails with ERROR_INVALID_PARAMETER.
BOOL RegisterTouchWindow(HWND window, ULONG flags);
BOOL UnregisterTouchWindow(HWND window);
BOOL IsTouchWindow(HWND window, ULONG* outFlags);
BOOL GetTouchInputInfo(HTOUCHINPUT touchInput, UINT count, TOUCHINPUT* outInputs, int size);
BOOL CloseTouchInputHandle(HTOUCHINPUT touchInput);

} // namespace Velto
