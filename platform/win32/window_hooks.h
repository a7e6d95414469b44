#pragma once
// Seams of the window layer for tests and tools: scripted key states, a stand-in screen
// size, a capture of message boxes, a stand-in touch device and SDL input events pushed as
// if a device made them. Messages themselves are scripted with PostMessageW and SendMessageW.
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_input.h"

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
// Message boxes with buttons of their own (the message-box kit) go to this capture while it is
// set: the text, the caption, the button captions in order and the default button's index.
// It answers the pressed button's index, or -1 for a box closed without a button.
using ButtonBoxCapture = std::function<int(const std::string& text, const std::string& caption,
                                           const std::vector<std::string>& buttons, int defaultButton)>;
void SetButtonBoxCapture(ButtonBoxCapture capture);

// SM_DIGITIZER reports a ready touch device while set, whatever SDL finds.
void SetTouchDeviceOverride(bool present);

// SDL events for the window, taken like a device's on the next pump. Finger positions are
// fractions of the client area, as SDL gives them. False when SDL's queue refused them.
enum class FingerEventKind { Down, Move, Up };
bool PushFingerEvent(HWND window, FingerEventKind kind, long long fingerId, float x, float y);
bool PushTextInputEvent(HWND window, const char* utf8);
// fromTouch: made up by SDL from a finger, as SDL marks such events.
bool PushMouseMotionEvent(HWND window, int x, int y, bool fromTouch);
// button: 1 left, 2 middle, 3 right; clicks: the press's place in a quick series.
bool PushMouseButtonEvent(HWND window, int button, bool down, int clicks, int x, int y);
// Letters, digits, the left and right Shift, Control and Alt keys, Enter, and the line-editing
// keys: Left, Right, Backspace, Delete and Escape.
bool PushKeyEvent(HWND window, int virtualKey, bool down);

// Any key by its SDL name ("Return", "Escape", "F6", "a", ...), with its scancode.
bool PushNamedKeyEvent(HWND window, const char* sdlKeyName, bool down);
// The name is an SDL key name that becomes a virtual key in the window's messages.
bool IsKnownKeyName(const char* sdlKeyName);
// steps: wheel notches, positive away from the user.
bool PushMouseWheelEvent(HWND window, int steps);
// The window's close button, as the window manager reports it.
bool PushWindowCloseEvent(HWND window);

// A WM_TOUCH handle holding these records, as the touch translation would make it; it stays
// open until CloseTouchInputHandle.
HTOUCHINPUT MakeTouchInputHandle(const TOUCHINPUT* records, UINT count);

// True when windows live on SDL's "offscreen" or "dummy" driver (no one can see them).
bool IsHeadlessVideo();

} // namespace Velto
