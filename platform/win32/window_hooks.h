#pragma once
// Seams of the window layer for tests and tools: scripted key states, a stand-in screen
// size and a capture of message boxes. Messages themselves are scripted with PostMessageW
// and SendMessageW.
#include <functional>
#include <string>

#include "platform/win32/win32_window.h"

namespace Velto {

// GetAsyncKeyState reports the key down while it is scripted down.
void SetScriptedKeyState(int virtualKey, bool down);
void ClearScriptedKeyStates();

// GetSystemMetrics, SPI_GETWORKAREA and the monitor answer this screen (width and height
// both above 0) in place of SDL's primary display; 0, 0 restores the real one.
void SetScreenSizeOverride(int width, int height);

// Message boxes go to the capture (UTF-8 text and caption, the MB_* type) and nowhere
// else while it is set; an empty function removes it. The capture's answer is returned.
using MessageBoxCapture = std::function<int(const std::string& text, const std::string& caption, UINT type)>;
void SetMessageBoxCapture(MessageBoxCapture capture);

// True when windows live on SDL's "offscreen" or "dummy" driver (no one can see them).
bool IsHeadlessVideo();

} // namespace Velto
