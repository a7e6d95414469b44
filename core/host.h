#pragma once
// The application host as the engine sees it: its window and client size. The application
// implements it and hands it to the engine core.
#include "platform/win32/win32_window.h"

namespace Velto {

class IHost {
public:
    virtual ~IHost() = default;
    virtual HWND GetWindowHandle() = 0;
    virtual int GetClientWidth() = 0;
    virtual int GetClientHeight() = 0;
};

} // namespace Velto
