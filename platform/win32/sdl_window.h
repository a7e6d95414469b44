#pragma once
// For the other platform layers only: the SDL window behind a window handle.
#include <string>
#include <vector>

#include "platform/win32/win32_window.h"

struct SDL_Window;

namespace Velto {

// Null for handles CreateSdlWindow did not make (or already destroyed).
SDL_Window* GetSdlWindow(HWND window);

// True when a test's button-box capture (window_hooks.h) took the box; outAnswer is its answer.
bool AnswerFromButtonBoxCapture(const std::string& text, const std::string& caption,
                                const std::vector<std::string>& buttons, int defaultButton, int& outAnswer);

} // namespace Velto
