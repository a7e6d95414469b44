#pragma once
// A modal message box with buttons of its own, over SDL's message box. The buttons are the
// lines of the parameters' custom-button text, left to right; the style picks the default one.
#include "platform/win32/win32_window.h"

namespace Velto {

// The custom-button text holds at most this many bytes, its terminating zero included.
constexpr int kXMessageBoxButtonTextSize = 260;
// The first custom button answers this; the others follow in order.
constexpr int IDCUSTOM1 = 23;
constexpr int IDCANCEL = 2;
// The default button's index sits in the style's second byte (MB_DEFBUTTON2 is 0x100).
constexpr UINT kXMessageBoxDefaultButtonShift = 8;

struct XMSGBOXPARAMS {
    // Neither time-outs nor disabled seconds are offered: a player closes the box.
    UINT nTimeoutSeconds = 0;
    UINT nDisabledSeconds = 0;
    // -1, -1: centred on the owner (the only placement offered).
    int x = -1;
    int y = -1;
    // Layout options of the caller's choice; the buttons' order and size are SDL's.
    DWORD dwOptions = 0;
    // UTF-8 captions separated by '\n'; empty for one "OK" button.
    char szCustomButtons[kXMessageBoxButtonTextSize] = {};
};

// IDCUSTOM1 plus the pressed custom button's index (IDOK for the plain "OK" box), or IDCANCEL
// when the box was closed without a button or could not be shown. Text and caption are UTF-8.
// Without a display (and without a test's capture) the box goes to stderr and answers its
// default button, as MessageBoxW answers IDOK there.
int XMessageBox(HWND owner, const char* text, const char* caption, UINT style, const XMSGBOXPARAMS* params);

} // namespace Velto
