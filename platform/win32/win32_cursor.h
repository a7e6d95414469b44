#pragma once
// The Win32 cursor and GDI calls the cursor back end makes, over SDL2 (win32_cursor.cpp): a
// 32-bit DIB section is an ARGB8888 surface, an icon made from it an SDL colour cursor with
// its hot spot, the standard arrow and hand SDL's system cursors, and a window's class cursor
// SDL's cursor while that window lives. Handles stay valid until they are deleted; the
// cursors LoadCursorA gives are shared and never go. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/win32/win32_window.h"

namespace Velto {

using HDC = void*;
using HBITMAP = void*;
using HGDIOBJ = void*;
using COLORREF = DWORD;
using LONG_PTR = std::intptr_t;
using LPCSTR = const char*;

struct BITMAPV4HEADER {
    DWORD bV4Size;
    LONG bV4Width;
    // Positive: rows run bottom-up in memory; negative: top-down.
    LONG bV4Height;
    WORD bV4Planes;
    WORD bV4BitCount;
    DWORD bV4V4Compression;
    DWORD bV4SizeImage;
    LONG bV4XPelsPerMeter;
    LONG bV4YPelsPerMeter;
    DWORD bV4ClrUsed;
    DWORD bV4ClrImportant;
    DWORD bV4RedMask;
    DWORD bV4GreenMask;
    DWORD bV4BlueMask;
    DWORD bV4AlphaMask;
    DWORD bV4CSType;
    LONG bV4Endpoints[9];
    DWORD bV4GammaRed;
    DWORD bV4GammaGreen;
    DWORD bV4GammaBlue;
};

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

constexpr int GCL_HCURSOR = -12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
// MAKEINTRESOURCE of the standard cursors.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(std::uintptr_t{32512});
inline const LPCSTR IDC_HAND = reinterpret_cast<LPCSTR>(std::uintptr_t{32649});

// The window's class cursor (GCL_HCURSOR only); the previous one, 0 on failure. While the
// window lives its cursor is SDL's cursor. Defined with the windows (win32_window.cpp).
ULONG_PTR SetClassLongA(HWND window, int index, LONG_PTR value);
// GetSystemMetrics answers SM_CXCURSOR and SM_CYCURSOR with 32: SDL has no size query.

// IDC_ARROW or IDC_HAND with no module; null for anything else.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// A cursor CreateIconIndirect made; shared cursors stay.
BOOL DestroyCursor(HCURSOR cursor);

// Null stands for the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
HDC CreateCompatibleDC(HDC context);
BOOL DeleteDC(HDC context);
// The previous mode, 0 for an unknown context.
int SetBkMode(HDC context, int mode);
// Bitmaps only; the one selected before (null the first time), null for unknown handles.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
// On the bitmap selected into the context, y from the top; the colour's alpha byte becomes 0.
// The colour set, CLR_INVALID outside the bitmap or without one.
COLORREF SetPixel(HDC context, int x, int y, COLORREF colour);

// 32-bit BI_BITFIELDS sections with the A8R8G8B8 masks only. *outBits gets the rows, stride
// width * 4, in the order the header's height gives.
HBITMAP CreateDIBSection(HDC context, const BITMAPV4HEADER* header, UINT usage, void** outBits, HANDLE section,
                         DWORD offset);
// A monochrome (1 plane, 1 bit) bitmap; the bits are not kept.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
BOOL DeleteObject(HGDIOBJ object);
// Cursors (fIcon false) from a 32-bit DIB section; the mask is checked but not used: the
// picture's alpha says what shows.
HICON CreateIconIndirect(const ICONINFO* info);

// What the last class cursor set on a window was, for tests. Pixels are 0xAARRGGBB, top row
// first; arrow and hand have no pixels.
enum class ECursorKind { None, Arrow, Hand, Colour };
struct SClassCursorRecord {
    HCURSOR handle = nullptr;
    ECursorKind kind = ECursorKind::None;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> pixels;
    // Class cursors set so far in the process.
    int changes = 0;
};
SClassCursorRecord GetLastClassCursor();
// SDL's current cursor is the one made for this handle (false when SDL made none).
bool IsShownBySdl(HCURSOR cursor);

} // namespace Velto
