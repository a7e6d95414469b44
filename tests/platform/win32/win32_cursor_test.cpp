// The cursor and GDI calls over SDL: a DIB section written with SetPixel and its alpha bytes
// becomes a colour cursor with the picture the right way up, and a window's class cursor is
// recorded and made SDL's cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/win32_cursor.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace {

// A positive height means a bottom-up picture: the last row comes first in memory. The masks put
// alpha in the top byte, then red, green and blue, so a pixel read as a 32-bit number is
// 0xAARRGGBB.
BITMAPV4HEADER SectionHeader(LONG width, LONG height) {
    BITMAPV4HEADER header{};
    header.bV4Size = sizeof(header);
    header.bV4Width = width;
    header.bV4Height = height;
    header.bV4Planes = 1;
    header.bV4BitCount = 32;
    header.bV4V4Compression = BI_BITFIELDS;
    header.bV4RedMask = 0x00FF0000u;
    header.bV4GreenMask = 0x0000FF00u;
    header.bV4BlueMask = 0x000000FFu;
    header.bV4AlphaMask = 0xFF000000u;
    return header;
}

TEST(Win32Cursor, ASectionBecomesAColourCursorTheRightWayUp) {
    HDC screen = GetDC(nullptr);
    const BITMAPV4HEADER header = SectionHeader(3, 2);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The call returns the mode it replaces, and a new device context starts as OPAQUE.
    EXPECT_EQ(SetBkMode(memory, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SelectObject(memory, section), nullptr);
    // COLORREFs: red in the lowest byte.
    const COLORREF top[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    // The three bytes of each colour differ, so a swap of red and blue shows: 0x102030 has red
    // 0x30, green 0x20 and blue 0x10.
    const COLORREF bottom[3] = {0x102030, 0x405060, 0x708090};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(SetPixel(memory, x, 0, top[x]), top[x]);
        EXPECT_EQ(SetPixel(memory, x, 1, bottom[x]), bottom[x]);
    }
    // Valid columns are 0 to 2; column 3 is refused and does not wrap into the next row.
    EXPECT_EQ(SetPixel(memory, 3, 0, 0), CLR_INVALID);
    // Bottom-up: the memory's first row is the picture's bottom row.
    auto* rows = static_cast<std::uint32_t*>(bits);
    // bottom[0] is stored as 0x00302010 with alpha still 0. The rows are three pixels wide, so
    // index 3 starts the top row with its red pixel, 0x00FF0000.
    EXPECT_EQ(rows[0], 0x00302010u);
    EXPECT_EQ(rows[3], 0x00FF0000u);
    // SetPixel leaves alpha at 0, so it is written through the memory pointer: byte 3 of a
    // little-endian pixel. The columns get 0x3F, 0x7F and 0xBF, which makes each of them
    // recognisable later.
    for (int i = 0; i < 6; ++i)
        reinterpret_cast<std::uint8_t*>(&rows[i])[3] = static_cast<std::uint8_t>(0x40 * (i % 3) + 0x3F);

    HBITMAP mask = CreateBitmap(3, 2, 1, 1, nullptr);
    ASSERT_NE(mask, nullptr);
    // FALSE asks for a cursor, where the hot spot counts. 2, 1 is the last column and row of a 3
    // by 2 picture, the furthest point still allowed.
    ICONINFO info{FALSE, 2, 1, mask, section};
    HICON cursor = CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    // Both bitmaps go before the cursor is shown, so the cursor must hold its own copy of the
    // picture. A handle can be deleted only once.
    EXPECT_TRUE(DeleteObject(mask));
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_FALSE(DeleteObject(section));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    HWND window = CreateSdlWindow("cursor", 32, 32, false);
    if (!window)
        GTEST_SKIP() << "no video driver";
    // The count runs on for the whole process, so the test compares with the value before its own
    // change.
    const int changes = GetLastClassCursor().changes;
    // Returns the previous class cursor, which is 0 for a window that had none.
    EXPECT_EQ(SetClassLongA(window, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(cursor)), 0u);
    const SClassCursorRecord shown = GetLastClassCursor();
    EXPECT_EQ(shown.changes, changes + 1);
    EXPECT_EQ(shown.handle, cursor);
    EXPECT_EQ(shown.kind, ECursorKind::Colour);
    EXPECT_EQ(shown.hotX, 2);
    EXPECT_EQ(shown.hotY, 1);
    // Top row first and with the alpha bytes merged in: red with 0x3F gives 0x3FFF0000, and the
    // last pixel, 0x708090 with 0xBF, gives 0xBF908070.
    const std::vector<std::uint32_t> want = {0x3FFF0000u, 0x7F00FF00u, 0xBF0000FFu,
                                             0x3F302010u, 0x7F605040u, 0xBF908070u};
    EXPECT_EQ(shown.pixels, want);
    // Headless SDL makes no cursors; the record is all there is.
    if (!IsHeadlessVideo()) {
        EXPECT_TRUE(IsShownBySdl(cursor));
    }

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(SetClassLongA(window, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(arrow)),
              reinterpret_cast<ULONG_PTR>(cursor));
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    // A made cursor can be destroyed once the arrow has taken its place; the arrow comes from
    // LoadCursorA, is shared and stays.
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_FALSE(DestroyCursor(arrow));
    EXPECT_EQ(SetClassLongA(window, 0, 0), 0u);
    DestroyWindow(window);
}

TEST(Win32Cursor, WhatCannotBeACursorIsRefused) {
    EXPECT_EQ(GetSystemMetrics(SM_CXCURSOR), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYCURSOR), 32);
    // Numeric ids travel as string pointers, as the IDC_ constants do. This one yields no cursor.
    EXPECT_EQ(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(std::uintptr_t{32513})), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_HAND), LoadCursorA(nullptr, IDC_ARROW));

    // Each header differs from a working one in one field: first the bit depth, then a width of
    // zero.
    BITMAPV4HEADER header = SectionHeader(4, 4);
    header.bV4BitCount = 24;
    EXPECT_EQ(CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    header = SectionHeader(0, 4);
    EXPECT_EQ(CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);

    header = SectionHeader(4, 4);
    // The pointer for the pixel memory may be null when the caller does not need it.
    HBITMAP section = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HBITMAP small = CreateBitmap(2, 2, 1, 1, nullptr);
    struct Case {
        const char* name;
        ICONINFO info;
    };
    // Each entry spoils one thing about a valid 4 by 4 cursor. Hot spots run from 0 to 3, so 4 is
    // just outside, and -1 turns into the largest DWORD, which must not be read as a small number.
    const Case cases[] = {{"an icon", {TRUE, 0, 0, mask, section}},
                          {"a hot spot outside", {FALSE, 4, 0, mask, section}},
                          {"a negative hot spot", {FALSE, static_cast<DWORD>(-1), 0, mask, section}},
                          {"a mask of another size", {FALSE, 0, 0, small, section}},
                          {"a mask as the colour", {FALSE, 0, 0, mask, mask}},
                          {"no mask", {FALSE, 0, 0, nullptr, section}}};
    for (const Case& c : cases)
        EXPECT_EQ(CreateIconIndirect(&c.info), nullptr) << c.name;
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
    DeleteObject(section);
    DeleteObject(mask);
    DeleteObject(small);
}

} // namespace
} // namespace Velto
