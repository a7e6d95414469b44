#pragma once
// The operating-system window data the graphics layer hands to a low-level
// renderer's Init and CreateRenderWindow (as the void pointer they take).
#include "platform/win32/win32_window.h"

namespace Velto {

struct OsData {
    virtual ~OsData() = default;
};

struct OsWinData : OsData {
    explicit OsWinData(HWND handle = nullptr) : window(handle) {}
    HWND window;
};

} // namespace Velto
