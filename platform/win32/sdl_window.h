#pragma once
// For the other platform layers only: the SDL window behind a window handle.
#include "platform/win32/win32_window.h"

struct SDL_Window;

namespace Velto {

// Null for handles CreateSdlWindow did not make (or already destroyed).
SDL_Window* GetSdlWindow(HWND window);

} // namespace Velto
