/*
 * Carries the Win32 window, message, input and screen calls on SDL2. PeekMessageW and GetMessageW
 * pump SDL's events through TranslateEvent, which turns them into entries of one process-wide
 * queue; posted messages join the same queue, and DispatchMessageW hands a taken message to its
 * window's procedure. Timers live in a table of their own, asked when the queue has nothing to
 * give. A window handle points to a heap object and is looked up in the set of live windows before
 * it is read. The Push functions send made-up SDL events down the same path, and overrides and
 * captures replace some answers.
 */
#include "platform/win32/win32_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/cursor_handles.h"
#include "platform/win32/native_text.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/win32_cursor.h"
#include "platform/win32/window_hooks.h"

// A window is an SDL window with the procedure of its class; a handle is valid while the
// window lives.
struct Velto::HWND__ {
    SDL_Window* window = nullptr;
    // Null for windows made by CreateSdlWindow, so it is tested before a message is sent or
    // dispatched.
    Velto::WNDPROC procedure = nullptr;
    // A copy of the registered name, by which SetClassLongA finds the class and UnregisterClassW
    // finds the windows still using it.
    std::u16string className;
    Velto::DWORD style = 0;
    // Set before the last messages go out, so a procedure that calls DestroyWindow while handling
    // them does not start a second release.
    bool destroying = false;
    // Copied from the class at creation; TranslateMouseButton reads CS_DBLCLKS from it.
    Velto::UINT classStyle = 0;
    // Without this mark TranslateFingerEvent follows the fingers but sends the window no WM_TOUCH.
    bool touchRegistered = false;
    // Windows of no class keep their class cursor here.
    Velto::HCURSOR classCursor = nullptr;
};

namespace Velto {
namespace {

// The description's class name points into the name beside it, so an entry must stay where it is:
// a copy would still point into the old one. The map's nodes do not move when others are added.
struct WindowClass {
    WNDCLASSEXW description{};
    std::u16string name;
};

// The windows, classes and focus belong to the windows' thread; the queue is shared.
std::map<std::u16string, WindowClass>& Classes() {
    static std::map<std::u16string, WindowClass> classes;
    return classes;
}

// Guards the live set, focusedWindow and captureWindow, but neither the classes nor the fields of
// a window. The mutex is not recursive: code holding it must not call IsLive, Lookup or FromSdlId,
// nor a window procedure, which may reach them.
std::mutex& WindowsLock() {
    static std::mutex lock;
    return lock;
}

// Where the last mouse event put the pointer, in screen coordinates: headless drivers keep no
// pointer of their own, so there GetCursorPos answers this.
std::atomic<int> eventPointerX{0};
std::atomic<int> eventPointerY{0};

// Events carry window coordinates, so the window's position is added: (10, 20) in a window at
// (100, 50) is kept as (110, 70). An unknown window leaves the numbers as they came.
void NoteEventPointer(Uint32 windowId, int x, int y) {
    int left = 0;
    int top = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowPosition(window, &left, &top);
    eventPointerX.store(left + x);
    eventPointerY.store(top + y);
}

std::set<HWND>& LiveWindows() {
    static std::set<HWND> windows;
    return windows;
}

// The last window given to SetFocus, under WindowsLock. SDL's own focus events do not change it.
HWND focusedWindow = nullptr;

// An input message remembers what GetMessageExtraInfo and the key states answer once it is
// taken: SDL's own key state already reflects every event pumped, not the one being handled.
struct QueuedMessage {
    MSG message;
    LPARAM extraInfo = 0;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    bool keyDown = false;
};

// The lock guards everything below it. Quitting is a flag and not an entry, so WM_QUIT comes after
// the messages already queued, and later ones too as long as they arrive before it is taken.
struct MessageQueue {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<QueuedMessage> messages;
    bool quitPosted = false;
    int quitCode = 0;
};

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

// Indexed by virtual key, not by scancode like messageKeys. GetAsyncKeyState asks this table
// first, so a scripted key counts as down whatever the real one does.
std::array<std::atomic<bool>, 256> scriptedKeys{};
// Keys down as the key messages taken so far left them, by SDL scancode.
std::array<std::atomic<bool>, SDL_NUM_SCANCODES> messageKeys{};
// Kept per thread, so a thread reads what belongs to the message it took itself.
thread_local LPARAM currentExtraInfo = 0;
// Guarded by WindowsLock. It serves as the answer of GetCapture; the translation of mouse events
// goes by SDL's window id and does not consult it.
HWND captureWindow = nullptr;
// Can add a touch device but not hide one: false leaves the answer to SDL.
std::atomic<bool> touchDeviceOverride{false};

// The records of WM_TOUCH messages not yet closed, by handle number; a window that never
// closes them cannot make the table grow without bound.
constexpr std::size_t kMaxOpenTouchInputs = 256;
struct TouchInputs {
    std::mutex lock;
    std::map<std::uintptr_t, std::vector<TOUCHINPUT>> open;
    // Counts upward from 1, so zero names no record and the first key of the ordered map is the
    // oldest.
    std::uintptr_t nextHandle = 1;
    // SDL's finger ids become the smallest free small number while the finger is down.
    std::map<SDL_FingerID, DWORD> fingers;
    // The first finger down while there is no primary one becomes it. When it lifts with others
    // still down, none of those takes over; the next new finger does.
    bool primaryDown = false;
    SDL_FingerID primaryFinger = 0;
};

TouchInputs& Touches() {
    static TouchInputs touches;
    return touches;
}
// Both sizes are above zero or both are zero, as SetScreenSizeOverride stores them; zero leaves
// the answer to SDL.
std::atomic<int> screenWidthOverride{0};
std::atomic<int> screenHeightOverride{0};

// Guards both captures. They are copied out under it and called after it is released, so a capture
// may itself set another.
std::mutex& CaptureLock() {
    static std::mutex lock;
    return lock;
}

MessageBoxCapture& Capture() {
    static MessageBoxCapture capture;
    return capture;
}

ButtonBoxCapture& ButtonCapture() {
    static ButtonBoxCapture capture;
    return capture;
}

// Compares the pointer's value with the live set and does not read through it, so the handle of a
// window already deleted can be asked about. Takes WindowsLock itself.
bool IsLive(HWND window) {
    std::lock_guard<std::mutex> guard(WindowsLock());
    return window && LiveWindows().count(window) != 0;
}

// The lock is released before the field is read. That relies on windows being destroyed on the
// thread that uses them.
SDL_Window* Lookup(HWND window) { return IsLive(window) ? window->window : nullptr; }

// Null when no live window has the id, as for an event still waiting in SDL after its window is
// gone; most translators then drop the event.
HWND FromSdlId(Uint32 id) {
    std::lock_guard<std::mutex> guard(WindowsLock());
    for (HWND window : LiveWindows())
        if (SDL_GetWindowID(window->window) == id)
            return window;
    return nullptr;
}

// Starts SDL's video once for the process and keeps it: screens are asked for outside any
// window's life, and reopening the display for each window would cost more than it saves.
// A display that cannot be opened falls back to the offscreen driver, so a program started
// without one still runs.
bool InitVideo() {
    // Lets two threads that ask at the same moment start the video once.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // By default SDL sends SDL_QUIT when its last window closes, which TranslateEvent would read
    // as a wish to close every live window. With the hint off, the program ends by
    // PostQuitMessage.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The fallback is for users who named no driver; one asked for by name that fails stays a
    // failure.
    if (!started && !(asked && asked[0])) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // One extra reference keeps the GL driver loaded while windows come and go.
    if (started)
        SDL_GL_LoadLibrary(nullptr);
    return started;
}

// Each half keeps its low 16 bits: (800, 600) gives 0x02580320, and a coordinate of -1 becomes
// 0xFFFF, which a reader gets back by taking the half as signed. The shift is done unsigned, so a
// high half from 0x8000 up does not overflow an int.
LPARAM MakeLParam(int low, int high) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(low & 0xFFFF));
}

// May be called from any thread. The extra information and the key's state travel with the entry
// and take effect when TakeMessage removes it. The lock is released before the notice, so the
// thread woken by it can take the lock at once.
void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LPARAM extraInfo = 0,
             SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool keyDown = false) {
    QueuedMessage entry{MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}}, extraInfo, scancode,
                        keyDown};
    MessageQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.messages.push_back(entry);
    }
    queue.posted.notify_all();
}

// Goes by the key code, which follows the keyboard layout, and not by the key's place. Zero means
// no counterpart, and TranslateKeyEvent drops the key. A letter keeps its distance from the start:
// 'd' is 3 past 'a' and gives 'D'.
int VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    // SDL keeps F13 to F24 in a row apart from F1 to F12; adding 12 joins them again, so F13
    // becomes VK_F1 + 12.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VK_F1 + 12 + (key - SDLK_F13);
    // SDL puts the keypad's zero after its nine, so zero is left to the switch.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Both sides become the general code, as key messages carry it. The side survives in the
    // scancode, from which GetAsyncKeyState answers VK_LSHIFT and its like.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_COMMA: return VK_SEPARATOR;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    default: return 0;
    }
}

// Lists the keys whose real state GetAsyncKeyState can answer; another key reads as up unless it
// is scripted. The general VK_SHIFT, VK_CONTROL and VK_MENU are missing because the caller splits
// them into left and right first.
SDL_Scancode ScancodeOfVirtualKey(int virtualKey) {
    switch (virtualKey) {
    case VK_LSHIFT: return SDL_SCANCODE_LSHIFT;
    case VK_LWIN: return SDL_SCANCODE_LGUI;
    case VK_RWIN: return SDL_SCANCODE_RGUI;
    case VK_RSHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_LCONTROL: return SDL_SCANCODE_LCTRL;
    case VK_RCONTROL: return SDL_SCANCODE_RCTRL;
    case VK_LMENU: return SDL_SCANCODE_LALT;
    case VK_RMENU: return SDL_SCANCODE_RALT;
    case VK_RETURN: return SDL_SCANCODE_RETURN;
    case VK_F4: return SDL_SCANCODE_F4;
    default:
        // The function keys F1 to F12 lie in a row in both tables.
        if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12)
            return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - VK_F1));
        return SDL_SCANCODE_UNKNOWN;
    }
}

// The buttons come from the caller, but Shift and Control are SDL's state at the time of pumping,
// not at the time the message is handled.
WPARAM MouseKeyFlags(Uint32 buttons) {
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    HWND window = FromSdlId(event.windowID);
    if (!window)
        return;
    int width = 0;
    int height = 0;
    // The size is asked of SDL now and not read from the event, so after several quick changes the
    // messages may carry the latest size more than once.
    SDL_GetWindowSize(window->window, &width, &height);
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: Enqueue(window, WM_PAINT, 0, 0); break;
    // SDL reports a change by the user as SIZE_CHANGED and RESIZED together. The second falls to
    // the default, so one change does not give two WM_SIZE messages.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: Enqueue(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height)); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Enqueue(window, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(width, height)); break;
    case SDL_WINDOWEVENT_MINIMIZED: Enqueue(window, WM_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Enqueue(window, WM_NCACTIVATE, TRUE, 0);
        Enqueue(window, WM_ACTIVATEAPP, TRUE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Enqueue(window, WM_NCACTIVATE, FALSE, 0);
        Enqueue(window, WM_ACTIVATEAPP, FALSE, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE: Enqueue(window, WM_MOUSELEAVE, 0, 0); break;
    // A request and not yet the end: the procedure may ignore WM_CLOSE, and the window goes once
    // it is passed to DefWindowProcW.
    case SDL_WINDOWEVENT_CLOSE: Enqueue(window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
    HWND window = FromSdlId(event.windowID);
    int virtualKey = VirtualKeyOf(event.keysym.sym);
    if (!window || virtualKey == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Keys with Alt held, and F10 (the menu key), are system keys.
    bool system = alt || virtualKey == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The key data in the Win32 layout: a repeat count of 1, SDL's scancode from bit 16, Alt in
    // bit 29, "was down before" in bit 30 and "being released" in bit 31. For scancode 4 the first
    // press gives 0x00040001, a repeat 0x40040001 and the release 0xC0040001.
    std::uint64_t bits = 1 | (static_cast<std::uint64_t>(event.keysym.scancode & 0xFF) << 16);
    if (alt)
        bits |= 1ull << 29;
    if (!down)
        bits |= (1ull << 30) | (1ull << 31);
    else if (event.repeat)
        bits |= 1ull << 30;
    Enqueue(window, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(bits), 0, event.keysym.scancode,
            down);
}

void TranslateTextEvent(const SDL_TextInputEvent& event) {
    HWND window = FromSdlId(event.windowID);
    if (!window)
        return;
    // One message per UTF-16 unit: a character beyond the basic plane arrives as two, high
    // surrogate first, and the receiver has to join them.
    for (char16_t unit : WideFromNative(event.text))
        Enqueue(window, WM_CHAR, unit, 1);
}

// Mouse events SDL makes up from touch carry the touch signature (pen and touch bits set).
LPARAM MouseExtraInfo(Uint32 which) { return which == SDL_TOUCH_MOUSEID ? MI_WP_SIGNATURE | 0x80 : 0; }

void TranslateMouseButton(const SDL_MouseButtonEvent& event) {
    HWND window = FromSdlId(event.windowID);
    if (!window)
        return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Every second press of a quick series is the double click, as the system counts them.
    bool doubleClick = down && (window->classStyle & CS_DBLCLKS) && event.clicks >= 2 && event.clicks % 2 == 0;
    UINT message = 0;
    WPARAM extra = 0;
    // A quick pair reads as down, up, double click, up: the second press replaces its down
    // message, and both releases stay plain.
    switch (event.button) {
    case SDL_BUTTON_LEFT: message = doubleClick ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = doubleClick ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = doubleClick ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case SDL_BUTTON_X1:
        message = doubleClick ? WM_XBUTTONDBLCLK : down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        // The high half of wParam tells which of the two extra buttons it was, since they share
        // their messages.
        extra = XBUTTON1 << 16;
        break;
    case SDL_BUTTON_X2:
        message = doubleClick ? WM_XBUTTONDBLCLK : down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        extra = XBUTTON2 << 16;
        break;
    default: return;
    }
    // The buttons are read from SDL's present state, so they include what later events already
    // pumped have changed.
    Enqueue(window, message, extra | MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
            MakeLParam(event.x, event.y), MouseExtraInfo(event.which));
}

// A finger event may name no window, as one from PushFingerEvent with a null handle does; the
// window under the mouse then stands in. Null when there is none either.
HWND TouchWindowOf(Uint32 windowId) {
    HWND window = windowId ? FromSdlId(windowId) : nullptr;
    if (!window)
        if (SDL_Window* focus = SDL_GetMouseFocus())
            window = FromSdlId(SDL_GetWindowID(focus));
    return window;
}

// One WM_TOUCH per finger event, for windows that asked for touch. SDL gives positions as
// fractions of the window; the records hold hundredths of a screen pixel.
void TranslateFingerEvent(const SDL_TouchFingerEvent& event) {
    TouchInputs& touches = Touches();
    HWND window = TouchWindowOf(event.windowID);
    DWORD flags = event.type == SDL_FINGERDOWN ? TOUCHEVENTF_DOWN
                  : event.type == SDL_FINGERUP ? TOUCHEVENTF_UP
                                               : TOUCHEVENTF_MOVE;
    TOUCHINPUT record{};
    std::uintptr_t handle = 0;
    {
        std::lock_guard<std::mutex> guard(touches.lock);
        // The fingers are followed before the window is looked at, so a finger keeps its number,
        // and frees it again, even while no window wants touch.
        auto found = touches.fingers.find(event.fingerId);
        if (found == touches.fingers.end()) {
            // A move or lift whose press was not seen has no number to report, so it is dropped.
            if (flags != TOUCHEVENTF_DOWN)
                return;
            // With numbers 0 and 2 in use, the next finger gets 1.
            std::set<DWORD> used;
            for (const auto& entry : touches.fingers)
                used.insert(entry.second);
            DWORD id = 0;
            while (used.count(id))
                ++id;
            found = touches.fingers.emplace(event.fingerId, id).first;
            if (!touches.primaryDown) {
                touches.primaryDown = true;
                touches.primaryFinger = event.fingerId;
            }
        }
        record.dwID = found->second;
        // Read before the lift clears it, so the primary finger's last record still carries the
        // primary flag.
        bool primary = touches.primaryDown && touches.primaryFinger == event.fingerId;
        if (flags == TOUCHEVENTF_UP) {
            touches.fingers.erase(found);
            if (primary)
                touches.primaryDown = false;
        }
        // IsLive takes WindowsLock while the touch lock is held. The order is touch first, then
        // windows; taking them the other way round elsewhere could block both threads.
        if (!window || !IsLive(window) || !window->touchRegistered)
            return;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        SDL_GetWindowPosition(window->window, &left, &top);
        SDL_GetWindowSize(window->window, &width, &height);
        // Example: in a window at 100 and 800 wide, a fraction of 0.5 is pixel 500 and is stored
        // as 50000.
        record.x = static_cast<LONG>(std::lround((left + event.x * width) * 100.0));
        record.y = static_cast<LONG>(std::lround((top + event.y * height) * 100.0));
        record.dwFlags = flags | (primary ? TOUCHEVENTF_PRIMARY : 0);
        record.dwTime = GetTickCount();
        handle = touches.nextHandle++;
        // Handles grow, so the first entry is the oldest. Once dropped, its message may still be
        // queued, and GetTouchInputInfo answers that handle with ERROR_INVALID_HANDLE.
        if (touches.open.size() >= kMaxOpenTouchInputs)
            touches.open.erase(touches.open.begin());
        touches.open[handle] = {record};
    }
    // wParam is the number of records, lParam the handle to them. Whoever handles the message
    // closes the handle; DefWindowProcW does it for a message passed on.
    Enqueue(window, WM_TOUCH, 1, static_cast<LPARAM>(handle));
}

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKeyEvent(event.key); break;
    case SDL_TEXTINPUT: TranslateTextEvent(event.text); break;
    case SDL_MOUSEMOTION:
        // The position is noted while pumping, ahead of the message, and even when the event's
        // window is not one of the live set.
        NoteEventPointer(event.motion.windowID, event.motion.x, event.motion.y);
        if (HWND window = FromSdlId(event.motion.windowID))
            Enqueue(window, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state),
                    MakeLParam(event.motion.x, event.motion.y), MouseExtraInfo(event.motion.which));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: TranslateFingerEvent(event.tfinger); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        NoteEventPointer(event.button.windowID, event.button.x, event.button.y);
        TranslateMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        if (HWND window = FromSdlId(event.wheel.windowID)) {
            int x = 0;
            int y = 0;
            // The wheel message holds screen coordinates, unlike the other mouse messages here.
            // The event's own x and y are scroll amounts, so the pointer is asked for.
            SDL_GetGlobalMouseState(&x, &y);
            int delta = event.wheel.y * WHEEL_DELTA;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            // The delta goes through 16 bits so that a negative one does not spread over the
            // flags: with a WHEEL_DELTA of 120, one step back is 0xFF88 in the high half.
            WPARAM wParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) |
                            MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr));
            Enqueue(window, WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
        }
        break;
    case SDL_QUIT: {
        // A signal (or the session ending) closes every window as its close button would.
        std::set<HWND> windows;
        {
            std::lock_guard<std::mutex> guard(WindowsLock());
            windows = LiveWindows();
        }
        // Works on a copy of the set, so WindowsLock is not held while the queue's lock is taken.
        // Windows without a procedure are passed over, as nothing would answer their WM_CLOSE.
        for (HWND window : windows)
            if (window->procedure)
                Enqueue(window, WM_CLOSE, 0, 0);
        break;
    }
    default: break;
    }
}

bool AnyWindow() {
    std::lock_guard<std::mutex> guard(WindowsLock());
    return !LiveWindows().empty();
}

// Takes in all that SDL has waiting before a single message is handed out. With no live window
// nothing is polled, so events pushed in that state wait inside SDL.
void PumpSdl() {
    if (!AnyWindow())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event);
}

// A look without removal changes nothing, so the next call sees the same message again.
bool TakeMessage(MSG* outMessage, bool remove) {
    MessageQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    if (!queue.messages.empty()) {
        const QueuedMessage& entry = queue.messages.front();
        *outMessage = entry.message;
        if (remove) {
            // The key table and the extra information change here and not when the event was
            // pumped. A handler thus sees the keys as its own message left them, even with later
            // key events already queued.
            currentExtraInfo = entry.extraInfo;
            if (entry.scancode != SDL_SCANCODE_UNKNOWN)
                messageKeys[entry.scancode].store(entry.keyDown);
            queue.messages.pop_front();
        }
        return true;
    }
    // Reached with an empty queue, so quitting waits its turn; clearing the flag delivers it once.
    if (queue.quitPosted) {
        *outMessage = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), POINT{0, 0}};
        if (remove)
            queue.quitPosted = false;
        return true;
    }
    return false;
}

// Timers without a window, by id. Each fires on the thread that set it.
struct WindowlessTimer {
    std::thread::id thread;
    std::chrono::milliseconds elapse{0};
    std::chrono::steady_clock::time_point due;
    // Breaks ties between timers due at the same moment: the earlier armed goes first.
    std::uint64_t sequence = 0;
    // Not null in a stored timer, as SetTimer refuses one without a procedure.
    TIMERPROC procedure = nullptr;
};

// The lock guards the timers and both counters. It must not be held while a timer's procedure
// runs, which may call SetTimer or KillTimer.
struct TimerTable {
    std::mutex lock;
    std::map<UINT_PTR, WindowlessTimer> timers;
    UINT_PTR nextId = 1;
    std::uint64_t nextSequence = 0;
};

TimerTable& Timers() {
    static TimerTable table;
    return table;
}

// The calling thread's due timer that was armed first, as WM_TIMER; removing it re-arms it.
bool TakeTimer(MSG* outMessage, bool remove) {
    TimerTable& table = Timers();
    const auto now = std::chrono::steady_clock::now();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(table.lock);
    auto chosen = table.timers.end();
    for (auto it = table.timers.begin(); it != table.timers.end(); ++it) {
        const WindowlessTimer& timer = it->second;
        if (timer.thread != self || timer.due > now)
            continue;
        // The earliest due moment wins, then the lower sequence; the id plays no part.
        if (chosen == table.timers.end() || timer.due < chosen->second.due ||
            (timer.due == chosen->second.due && timer.sequence < chosen->second.sequence))
            chosen = it;
    }
    if (chosen == table.timers.end())
        return false;
    *outMessage = MSG{nullptr, WM_TIMER, chosen->first, reinterpret_cast<LPARAM>(chosen->second.procedure),
                      GetTickCount(), POINT{0, 0}};
    if (remove) {
        // Counted from now and not from the missed moment, so lost periods are not made up: a 10
        // ms timer first looked at after 35 ms fires once and is next due 10 ms later.
        chosen->second.due = now + chosen->second.elapse;
        // A new number puts the timer behind others due at the same moment, so one with a zero
        // period does not keep the rest from their turn.
        chosen->second.sequence = table.nextSequence++;
    }
    return true;
}

// How long the calling thread may wait before its next timer is due, at most the slice.
std::chrono::milliseconds TimerWait(std::chrono::milliseconds slice) {
    TimerTable& table = Timers();
    const auto now = std::chrono::steady_clock::now();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(table.lock);
    std::chrono::milliseconds wait = slice;
    for (const auto& [id, timer] : table.timers) {
        if (timer.thread != self)
            continue;
        // Zero tells GetMessageW to look at the timers again instead of sleeping.
        if (timer.due <= now)
            return std::chrono::milliseconds(0);
        // Rounded up, so the wait never ends just before the timer is due.
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(timer.due - now));
    }
    return wait;
}

// The window's memory is about to be freed. Entries left behind would hand out a dead handle, or
// reach a new window that got the same address.
void DropQueuedMessages(HWND window) {
    MessageQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    std::erase_if(queue.messages, [window](const QueuedMessage& entry) { return entry.message.hwnd == window; });
}

// From here on the handle owns the SDL window; ReleaseWindow destroys both. The class style is not
// set here, so CreateWindowExW adds it before the first message.
HWND MakeWindow(SDL_Window* sdlWindow, WNDPROC procedure, std::u16string className, DWORD style) {
    HWND window = new HWND__{sdlWindow, procedure, std::move(className), style, false};
    std::lock_guard<std::mutex> guard(WindowsLock());
    LiveWindows().insert(window);
    return window;
}

// Removes the window from the live set and closes it; the caller has sent what is due.
void ReleaseWindow(HWND window) {
    {
        // Out of the set first: from here IsLive says no and PostMessageW refuses the handle, so
        // the sweep of the queue comes after it and the memory goes last.
        std::lock_guard<std::mutex> guard(WindowsLock());
        LiveWindows().erase(window);
        if (focusedWindow == window)
            focusedWindow = nullptr;
        if (captureWindow == window)
            captureWindow = nullptr;
    }
    DropQueuedMessages(window);
    SDL_DestroyWindow(window->window);
    delete window;
}

// True for an exact match with the full bounds of the display the window stands on at present. One
// pixel less, or a display SDL cannot describe, gives false.
bool CoversScreen(SDL_Window* sdlWindow, int x, int y, int width, int height) {
    int display = SDL_GetWindowDisplayIndex(sdlWindow);
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return false;
    return x == bounds.x && y == bounds.y && width == bounds.w && height == bounds.h;
}

void StderrMessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace

SDL_Window* GetSdlWindow(HWND window) { return Lookup(window); }

// Makes a window with no class and no procedure: no creation messages are sent, SendMessageW
// answers 0 for it, and DestroyWindow closes it without a word.
HWND CreateSdlWindow(const char* title, int clientWidth, int clientHeight, bool visible) {
    if (clientWidth <= 0 || clientHeight <= 0 || !InitVideo()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* sdlWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             clientWidth, clientHeight, flags);
    if (!sdlWindow) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return MakeWindow(sdlWindow, nullptr, {}, WS_OVERLAPPED | WS_CAPTION);
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(windowClass->lpszClassName);
    auto& classes = Classes();
    if (classes.count(name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The text is copied into the entry and the description's pointer turned to that copy, since
    // the caller's string may be gone after the call. The menu name is dropped for the same
    // reason.
    WindowClass& entry = classes[name];
    entry.description = *windowClass;
    entry.name = name;
    entry.description.lpszClassName = entry.name.c_str();
    entry.description.lpszMenuName = nullptr;
    // Atoms are small non-zero numbers; which one is never looked at.
    return static_cast<ATOM>(0xC000 + classes.size());
}

ULONG_PTR SetClassLongA(HWND window, int index, LONG_PTR value) {
    if (!IsLive(window) || index != GCL_HCURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto cursor = reinterpret_cast<HCURSOR>(value);
    HCURSOR previous = window->classCursor;
    // For a registered class the answer is the class's cursor, and the new one is stored there for
    // it. The window's own copy matters for windows of no class.
    auto found = Classes().find(window->className);
    if (found != Classes().end()) {
        previous = found->second.description.hCursor;
        found->second.description.hCursor = cursor;
    }
    window->classCursor = cursor;
    // SDL has one cursor for all its windows, as the game has one window.
    ApplyClassCursor(cursor);
    return reinterpret_cast<ULONG_PTR>(previous);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name(className);
    auto& classes = Classes();
    if (!classes.count(name)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(WindowsLock());
        // A window on its way out does not count, so a procedure may unregister its class while
        // handling WM_DESTROY.
        for (HWND window : LiveWindows())
            if (window->className == name && !window->destroying) {
                SetLastError(ERROR_ACCESS_DENIED);
                return FALSE;
            }
    }
    classes.erase(name);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    // The class is found by its exact text, case included; a null name is treated like an unknown
    // class.
    auto found = className ? Classes().find(className) : Classes().end();
    if (found == Classes().end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent || menu) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // One default replaces both sizes: CW_USEDEFAULT by 300 gives 800 by 600. This comes before
    // the range check, which would refuse CW_USEDEFAULT as a negative number.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        width = 800;
        height = 600;
    }
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT)
        x = y = SDL_WINDOWPOS_CENTERED;
    if (!InitVideo()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "No display for a window: %s", SDL_GetError());
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // WS_CAPTION is made of two bits, so it is compared as a whole; a style with just one of them
    // gets no frame.
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    std::string titleText = title ? NativeFromWide(title) : std::string();
    SDL_Window* sdlWindow = SDL_CreateWindow(titleText.c_str(), x, y, width, height, flags);
    if (!sdlWindow) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "No window: %s", SDL_GetError());
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const WindowClass& windowClass = found->second;
    HWND window = MakeWindow(sdlWindow, windowClass.description.lpfnWndProc, windowClass.name, style);
    // Set before the first message is sent.
    window->classStyle = windowClass.description.style;
    int createdX = 0;
    int createdY = 0;
    // Asked back from SDL, because x and y may hold its marker for a centred window and not a
    // place.
    SDL_GetWindowPosition(sdlWindow, &createdX, &createdY);
    // The structure's order puts height before width and y before x. It lives on the stack, so the
    // procedure may read it during the two creation messages but must not keep the pointer.
    CREATESTRUCTW creation{parameter, instance, menu,        parent, height, width, createdY, createdX,
                           static_cast<LONG>(style), title, className, exStyle};
    LPARAM creationParam = reinterpret_cast<LPARAM>(&creation);
    // Zero refuses the window. WM_CREATE has not been sent, so WM_DESTROY is left out and
    // WM_NCDESTROY alone tells the procedure to free what it holds.
    if (!window->procedure(window, WM_NCCREATE, 0, creationParam)) {
        window->destroying = true;
        window->procedure(window, WM_NCDESTROY, 0, 0);
        ReleaseWindow(window);
        return nullptr;
    }
    // By now the window counts as created, so a refusal takes the full way through DestroyWindow
    // with both closing messages.
    if (window->procedure(window, WM_CREATE, 0, creationParam) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The window is destroyed before this returns, so a procedure that passes WM_CLOSE on must not
    // touch the handle afterwards.
    case WM_CLOSE: DestroyWindow(window); return 0;
    // TRUE matters here: a zero for WM_NCCREATE would make CreateWindowExW give up.
    case WM_NCCREATE:
    case WM_NCACTIVATE: return TRUE;
    // Frees the records of a touch message the procedure did not handle, so they do not stay in
    // the table.
    case WM_TOUCH: CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(lParam)); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are for the system's own use and are masked off:
        // 0xF060 and 0xF063 both mean close.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

// Calls the procedure directly on the calling thread, ahead of everything still queued.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->procedure ? window->procedure(window, message, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and makes a message for no window, which the message loop sees but
    // DispatchMessageW gives to no window procedure.
    if (window && !IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Enqueue(window, message, wParam, lParam);
    return TRUE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    MessageQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        // A second call before the flag is taken replaces the code; it does not make a second
        // WM_QUIT.
        queue.quitPosted = true;
        queue.quitCode = exitCode;
    }
    queue.posted.notify_all();
}

BOOL PeekMessageW(MSG* outMessage, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Filters are refused and not ignored, since the caller would otherwise get messages it did
    // not ask for.
    if (!outMessage || window || filterMin || filterMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    PumpSdl();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    return TakeMessage(outMessage, remove) || TakeTimer(outMessage, remove) ? TRUE : FALSE;
}

// Returns TRUE for a message, FALSE for WM_QUIT and -1 for bad arguments. As -1 is not zero, a
// loop should test for a result above zero.
BOOL GetMessageW(MSG* outMessage, HWND window, UINT filterMin, UINT filterMax) {
    if (!outMessage || window || filterMin || filterMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        PumpSdl();
        if (TakeMessage(outMessage, true))
            return outMessage->message == WM_QUIT ? FALSE : TRUE;
        if (TakeTimer(outMessage, true))
            return TRUE;
        // SDL has no wait that also wakes for another thread's post: wait in short slices,
        // cut short by the next timer.
        const std::chrono::milliseconds wait = TimerWait(std::chrono::milliseconds(10));
        // A timer came due between TakeTimer and here, so it is fetched without sleeping.
        if (wait.count() == 0)
            continue;
        // With a window the thread sleeps inside SDL: input wakes it at once, and another thread's
        // post is seen when the slice of at most 10 ms ends. Without one it sleeps on the queue's
        // own condition, which a post wakes directly.
        if (AnyWindow()) {
            SDL_Event event;
            // The wait takes the event out of SDL's queue, so it has to be translated here or it
            // would be lost.
            if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())))
                TranslateEvent(event);
        } else {
            MessageQueue& queue = Queue();
            std::unique_lock<std::mutex> guard(queue.lock);
            // The condition is tested before sleeping, so a post made after TakeMessage found
            // nothing is not slept through.
            queue.posted.wait_for(guard, wait, [&queue] { return !queue.messages.empty() || queue.quitPosted; });
        }
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (!message)
        return FALSE;
    // System keys are left out as well, so Return pressed with Alt makes no character.
    if (message->message != WM_KEYDOWN)
        return TRUE;
    // SDL's text input gives no control characters; these four come from their keys.
    switch (message->wParam) {
    // The codes of these four keys equal those of their control characters (8, 9, 13 and 27), so
    // wParam serves for both messages.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: {
        // Ahead of everything queued, so the character follows its key-down as on Windows.
        MessageQueue& queue = Queue();
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            queue.messages.push_front(QueuedMessage{
                MSG{message->hwnd, WM_CHAR, message->wParam, message->lParam, GetTickCount(), POINT{0, 0}}});
        }
        queue.posted.notify_all();
        return TRUE;
    }
    default: return TRUE;
    }
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message && !message->hwnd && message->message == WM_TIMER && message->lParam) {
        // Only a live timer's own procedure is called: a posted WM_TIMER names no code to run.
        TIMERPROC procedure = nullptr;
        {
            TimerTable& table = Timers();
            // The procedure is copied out and called after the lock is released, because it may
            // set or kill timers. A timer killed after its message was taken is no longer found,
            // and nothing runs.
            std::lock_guard<std::mutex> guard(table.lock);
            auto found = table.timers.find(message->wParam);
            if (found != table.timers.end() &&
                reinterpret_cast<LPARAM>(found->second.procedure) == message->lParam)
                procedure = found->second.procedure;
        }
        if (procedure)
            procedure(nullptr, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    // Asked again because the window may have been destroyed since the message was taken.
    if (!message || !message->hwnd || !IsLive(message->hwnd) || !message->hwnd->procedure)
        return 0;
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// Handles timers without a window. The id passed in is ignored and a new one returned, so the
// caller must keep the result for KillTimer.
UINT_PTR SetTimer(HWND window, UINT_PTR, UINT elapse, TIMERPROC procedure) {
    if (window || !procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    TimerTable& table = Timers();
    std::lock_guard<std::mutex> guard(table.lock);
    UINT_PTR id = table.nextId;
    // Skips zero, which stands for failure, and ids still in use should the counter ever come
    // round.
    while (id == 0 || table.timers.count(id))
        ++id;
    table.nextId = id + 1;
    WindowlessTimer& timer = table.timers[id];
    timer.thread = std::this_thread::get_id();
    timer.elapse = std::chrono::milliseconds(elapse);
    timer.due = std::chrono::steady_clock::now() + timer.elapse;
    timer.sequence = table.nextSequence++;
    timer.procedure = procedure;
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    TimerTable& table = Timers();
    std::lock_guard<std::mutex> guard(table.lock);
    // With a window given, the erase is not reached and the table stays as it was. The timer's
    // thread is not compared, so another thread may stop it.
    if (window || table.timers.erase(id) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL IsWindow(HWND window) { return IsLive(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    if (!IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A call from within WM_DESTROY or WM_NCDESTROY ends here, and the outer call finishes the
    // work.
    if (window->destroying)
        return TRUE;
    window->destroying = true;
    if (window->procedure) {
        window->procedure(window, WM_DESTROY, 0, 0);
        window->procedure(window, WM_NCDESTROY, 0, 0);
    }
    // Frees the object behind the handle; nothing may read it from here on.
    ReleaseWindow(window);
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR title) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SDL_SetWindowTitle(sdlWindow, title ? NativeFromWide(title).c_str() : "");
    return TRUE;
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || index != GWL_STYLE) {
        SetLastError(sdlWindow ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    DWORD previous = window->style;
    window->style = static_cast<DWORD>(value);
    bool framed = (window->style & WS_CAPTION) == WS_CAPTION;
    // SDL does not change the border of a full-screen window, so full screen is left before the
    // frame is set.
    if (framed && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowBordered(sdlWindow, framed ? SDL_TRUE : SDL_FALSE);
    // The previous style may itself be zero; the cleared error lets the caller tell that from a
    // failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<LONG>(previous);
}

LONG GetWindowLongW(HWND window, int index) {
    if (!IsLive(window) || index != GWL_STYLE) {
        SetLastError(IsLive(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<LONG>(window->style);
}

BOOL GetClientRect(HWND window, RECT* outRect) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !outRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    *outRect = RECT{0, 0, width, height};
    return TRUE;
}

// SDL's size leaves the frame out, so this is the drawing area in screen coordinates, with right
// and bottom just past it.
BOOL GetWindowRect(HWND window, RECT* outRect) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !outRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &width, &height);
    *outRect = RECT{x, y, x + width, y + height};
    return TRUE;
}

BOOL GetWindowInfo(HWND window, WINDOWINFO* outInfo) {
    RECT rect;
    // GetWindowRect also checks the handle, so the window's style can be read below.
    if (!outInfo || !GetWindowRect(window, &rect)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WINDOWINFO info{};
    info.cbSize = sizeof(WINDOWINFO);
    info.rcClient = rect;
    info.rcWindow = rect;
    info.dwStyle = window->style;
    *outInfo = info;
    return TRUE;
}

// Leaves the rectangle as it is: window and client sizes are the same here, as GetWindowInfo
// reports too.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

// Gives neither SWP_NOMOVE nor SWP_NOSIZE, so both apply, and a popup that covers its screen turns
// full screen this way as well.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

// The second handle is ignored, as windows are not reordered here.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!(flags & SWP_NOSIZE) && (width <= 0 || height <= 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool popup = (window->style & WS_POPUP) && (window->style & WS_CAPTION) != WS_CAPTION;
    // Covering the display stands for full screen: on one of 1920 by 1080 at the origin, a popup
    // of that size and place switches over, while one 1919 wide stays an ordinary window.
    if (popup && !(flags & (SWP_NOMOVE | SWP_NOSIZE)) && CoversScreen(sdlWindow, x, y, width, height)) {
        // Without a window manager the desktop full screen only takes the display's size where
        // the window stands: it goes to the display's origin first.
        SDL_SetWindowPosition(sdlWindow, x, y);
        SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Size and position belong to the windowed state, so full screen is left before they are
        // set.
        if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(sdlWindow, 0);
        if (!(flags & SWP_NOSIZE))
            SDL_SetWindowSize(sdlWindow, width, height);
        if (!(flags & SWP_NOMOVE))
            SDL_SetWindowPosition(sdlWindow, x, y);
    }
    if (flags & SWP_SHOWWINDOW)
        SDL_ShowWindow(sdlWindow);
    return TRUE;
}

// Null means either a failure or that no window had the focus; a failure also sets the last error.
// No focus message is sent to either window.
HWND SetFocus(HWND window) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    SDL_RaiseWindow(sdlWindow);
    std::lock_guard<std::mutex> guard(WindowsLock());
    HWND previous = focusedWindow;
    focusedWindow = window;
    return previous;
}

// Checks the request and stores nothing: TranslateWindowEvent queues WM_MOUSELEAVE when SDL says
// the pointer left, asked for or not.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || !IsLive(request->hwndTrack)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

short GetAsyncKeyState(int virtualKey) {
    // The top bit says the key is down. As a short it makes the value negative, so a test for
    // below zero works like a test of the bit.
    constexpr short kDown = static_cast<short>(0x8000);
    if (virtualKey >= 0 && virtualKey < 256 && scriptedKeys[virtualKey].load())
        return kDown;
    // The general codes have no scancode of their own, so either side being down answers for them.
    // Each side is asked through this function again and so respects scripted keys.
    if (virtualKey == VK_CONTROL)
        return (GetAsyncKeyState(VK_LCONTROL) | GetAsyncKeyState(VK_RCONTROL)) & kDown;
    if (virtualKey == VK_SHIFT)
        return (GetAsyncKeyState(VK_LSHIFT) | GetAsyncKeyState(VK_RSHIFT)) & kDown;
    if (virtualKey == VK_MENU)
        return (GetAsyncKeyState(VK_LMENU) | GetAsyncKeyState(VK_RMENU)) & kDown;
    SDL_Scancode scancode = ScancodeOfVirtualKey(virtualKey);
    // Without a window no key-up can arrive, so the table's last state is not reported.
    if (scancode == SDL_SCANCODE_UNKNOWN || !AnyWindow())
        return 0;
    return messageKeys[scancode].load() ? kDown : 0;
}

BOOL ShowWindow(HWND window, int showCommand) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow)
        return FALSE;
    // The result tells whether the window was visible before, not whether the call worked.
    bool wasVisible = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    switch (showCommand) {
    case SW_HIDE: SDL_HideWindow(sdlWindow); break;
    case SW_MINIMIZE: SDL_MinimizeWindow(sdlWindow); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        SDL_ShowWindow(sdlWindow);
        SDL_RestoreWindow(sdlWindow);
        break;
    default: SDL_ShowWindow(sdlWindow); break;
    }
    return wasVisible ? TRUE : FALSE;
}

namespace {

// The screen of a display: its bounds and its usable bounds (no panels).
bool DisplayRects(int display, RECT& outBounds, RECT& outWork) {
    // With an override SDL is not started and the display's number is not looked at: each display
    // reports the same screen at the origin, without panels.
    int width = screenWidthOverride.load();
    int height = screenHeightOverride.load();
    if (width > 0 && height > 0) {
        outBounds = outWork = RECT{0, 0, width, height};
        return true;
    }
    SDL_Rect bounds;
    SDL_Rect usable;
    if (!InitVideo() || SDL_GetDisplayBounds(display, &bounds) != 0)
        return false;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        usable = bounds;
    // SDL gives a size where RECT wants the far edge: a display at 1920 that is 1280 wide ends at
    // 3200.
    outBounds = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    outWork = RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    return true;
}

} // namespace

int GetSystemMetrics(int index) {
    if (index == SM_MOUSEPRESENT)
        return 1;
    // SDL cannot tell the largest cursor; the desktop's usual size keeps larger pictures drawn.
    if (index == SM_CXCURSOR || index == SM_CYCURSOR)
        return 32;
    if (index == SM_DIGITIZER) {
        // The override is asked first, so with it set the answer does not start SDL's video.
        bool touch = touchDeviceOverride.load() || (InitVideo() && SDL_GetNumTouchDevices() > 0);
        return touch ? NID_READY | NID_INTEGRATED_TOUCH : 0;
    }
    RECT bounds;
    RECT work;
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !DisplayRects(0, bounds, work))
        return 0;
    return index == SM_CXSCREEN ? bounds.right - bounds.left : bounds.bottom - bounds.top;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* pvParam, UINT) {
    RECT bounds;
    RECT work;
    if (action != SPI_GETWORKAREA || !pvParam || !DisplayRects(0, bounds, work)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = work;
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    SDL_Window* sdlWindow = Lookup(window);
    int display = sdlWindow ? SDL_GetWindowDisplayIndex(sdlWindow) : -1;
    // Without a window on a display, MONITOR_DEFAULTTONULL gets null and the other flags get
    // display 0, the one marked as primary.
    if (display < 0) {
        if (flags == MONITOR_DEFAULTTONULL)
            return nullptr;
        display = 0;
    }
    // The handle is the display index plus one.
    return reinterpret_cast<HMONITOR>(static_cast<std::intptr_t>(display + 1));
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* outInfo) {
    // Takes back the one that MonitorFromWindow added; a null handle becomes -1 and is refused
    // below.
    int display = static_cast<int>(reinterpret_cast<std::intptr_t>(monitor)) - 1;
    RECT bounds;
    RECT work;
    if (!outInfo || outInfo->cbSize < sizeof(MONITORINFO) || display < 0 || !DisplayRects(display, bounds, work)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    outInfo->rcMonitor = bounds;
    outInfo->rcWork = work;
    outInfo->dwFlags = display == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

bool IsHeadlessVideo() {
    // Once the video runs, the driver in use decides. Before that the question is answered from
    // the environment, without starting SDL.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Neither an X nor a Wayland display is named, so there is no screen to show anything on.
    return !(display && display[0]) && !(wayland && wayland[0]);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    std::string textUtf8 = text ? text : "";
    std::string captionUtf8 = caption ? caption : "Error";
    MessageBoxCapture capture;
    {
        std::lock_guard<std::mutex> guard(CaptureLock());
        capture = Capture();
    }
    // A capture comes first and its answer is returned as it is. Then a headless run writes to
    // stderr instead of waiting for a click nobody can make, and a real box comes last.
    if (capture)
        return capture(textUtf8, captionUtf8, type);
    if (IsHeadlessVideo()) {
        StderrMessageBox(textUtf8, captionUtf8);
        return IDOK;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The icon is a number in bits 4 to 7, not a set of flags, so the whole field is compared.
    if ((type & 0xF0) == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if ((type & 0xF0) == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    if (SDL_ShowSimpleMessageBox(flags, captionUtf8.c_str(), textUtf8.c_str(), Lookup(owner)) != 0)
        StderrMessageBox(textUtf8, captionUtf8);
    return IDOK;
}

// Goes through MessageBoxA, so a capture sees boxes of both kinds as UTF-8 text.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::string textUtf8 = text ? NativeFromWide(text) : std::string();
    std::string captionUtf8 = caption ? NativeFromWide(caption) : std::string("Error");
    return MessageBoxA(owner, textUtf8.c_str(), captionUtf8.c_str(), type);
}

void SetScriptedKeyState(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256)
        scriptedKeys[virtualKey].store(down);
}

void ClearScriptedKeyStates() {
    for (auto& key : scriptedKeys)
        key.store(false);
}

void SetScreenSizeOverride(int width, int height) {
    // One size of zero or less clears both: (1280, 0) stores 0 and 0.
    screenWidthOverride.store(width > 0 && height > 0 ? width : 0);
    screenHeightOverride.store(width > 0 && height > 0 ? height : 0);
}

void SetMessageBoxCapture(MessageBoxCapture capture) {
    std::lock_guard<std::mutex> guard(CaptureLock());
    Capture() = std::move(capture);
}

void SetButtonBoxCapture(ButtonBoxCapture capture) {
    std::lock_guard<std::mutex> guard(CaptureLock());
    ButtonCapture() = std::move(capture);
}

bool AnswerFromButtonBoxCapture(const std::string& text, const std::string& caption,
                                const std::vector<std::string>& buttons, int defaultButton, int& outAnswer) {
    ButtonBoxCapture capture;
    {
        std::lock_guard<std::mutex> guard(CaptureLock());
        capture = ButtonCapture();
    }
    // Without a capture outAnswer is left untouched, and the caller has to ask in its own way.
    if (!capture)
        return false;
    outAnswer = capture(text, caption, buttons, defaultButton);
    return true;
}

HWND SetCapture(HWND window) {
    if (!IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Drivers without capture (offscreen) still keep the flag; SDL holds a pressed pointer anyway.
    SDL_CaptureMouse(SDL_TRUE);
    std::lock_guard<std::mutex> guard(WindowsLock());
    HWND previous = captureWindow;
    captureWindow = window;
    return previous;
}

BOOL ReleaseCapture() {
    {
        std::lock_guard<std::mutex> guard(WindowsLock());
        captureWindow = nullptr;
    }
    // SDL's mouse must not be asked before the video has been started; the flag above is cleared
    // regardless.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_CaptureMouse(SDL_FALSE);
    return TRUE;
}

HWND GetCapture() {
    std::lock_guard<std::mutex> guard(WindowsLock());
    return captureWindow;
}

BOOL GetCursorPos(POINT* outPoint) {
    if (!outPoint || !SDL_WasInit(SDL_INIT_VIDEO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (IsHeadlessVideo()) {
        *outPoint = POINT{eventPointerX.load(), eventPointerY.load()};
        return TRUE;
    }
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *outPoint = POINT{x, y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return FALSE;
    // SDL answers zero for success here.
    if (SDL_WarpMouseGlobal(x, y) == 0)
        return TRUE;
    // Drivers that cannot move the pointer on the screen may still move it within a window.
    SDL_Window* focus = SDL_GetMouseFocus();
    if (!focus)
        return FALSE;
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(focus, &left, &top);
    // The window wants its own coordinates: (300, 200) on the screen is (200, 150) in a window at
    // (100, 50).
    SDL_WarpMouseInWindow(focus, x - left, y - top);
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !point) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(sdlWindow, &left, &top);
    // The window's position is that of its drawing area, so no frame has to be allowed for;
    // ClientToScreen adds back what is taken off here.
    point->x -= left;
    point->y -= top;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !point) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(sdlWindow, &left, &top);
    point->x += left;
    point->y += top;
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    // A copy in the set's order, kept per thread: input asks on every frame.
    thread_local std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> guard(WindowsLock());
        // Assigning reuses the vector's memory. The copy is needed because GetWindowRect below
        // takes WindowsLock through IsLive, which would block if the lock were still held.
        windows.assign(LiveWindows().begin(), LiveWindows().end());
    }
    auto holds = [&point](HWND window) {
        if (window->destroying || !(SDL_GetWindowFlags(window->window) & SDL_WINDOW_SHOWN) ||
            (SDL_GetWindowFlags(window->window) & SDL_WINDOW_MINIMIZED))
            return false;
        RECT rect;
        return GetWindowRect(window, &rect) && PtInRect(&rect, point);
    };
    // The window under the pointer is the one on top where windows overlap.
    if (SDL_Window* focus = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseFocus() : nullptr)
        for (HWND window : windows)
            if (window->window == focus && holds(window))
                return window;
    // SDL named no suitable window, so the first in the set's order that holds the point is taken.
    // That order follows the handles' addresses and not which window is on top.
    for (HWND window : windows)
        if (holds(window))
            return window;
    return nullptr;
}

// Right and bottom lie outside, so two rectangles side by side do not both hold a point: from 0 to
// 100, x = 99 is in and 100 is not.
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
               ? TRUE
               : FALSE;
}

LPARAM GetMessageExtraInfo() { return currentExtraInfo; }

// The value lasts until this thread takes its next message, which brings its own.
LPARAM SetMessageExtraInfo(LPARAM value) {
    LPARAM previous = currentExtraInfo;
    currentExtraInfo = value;
    return previous;
}

BOOL RegisterTouchWindow(HWND window, ULONG) {
    if (!IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->touchRegistered = true;
    return TRUE;
}

BOOL UnregisterTouchWindow(HWND window) {
    if (!IsLive(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->touchRegistered = false;
    return TRUE;
}

BOOL IsTouchWindow(HWND window, ULONG* outFlags) {
    if (outFlags)
        *outFlags = 0;
    return IsLive(window) && window->touchRegistered ? TRUE : FALSE;
}

BOOL GetTouchInputInfo(HTOUCHINPUT touchInput, UINT count, TOUCHINPUT* outInputs, int size) {
    // The size tells whether the caller's record has the same layout as the one copied below.
    if (!outInputs || count == 0 || size != static_cast<int>(sizeof(TOUCHINPUT))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TouchInputs& touches = Touches();
    std::lock_guard<std::mutex> guard(touches.lock);
    auto found = touches.open.find(reinterpret_cast<std::uintptr_t>(touchInput));
    if (found == touches.open.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // No more than the message holds is written: a count of 10 for one finger fills one record and
    // leaves the rest as they were. The handle stays open.
    std::size_t copied = std::min<std::size_t>(count, found->second.size());
    std::copy_n(found->second.begin(), copied, outInputs);
    return TRUE;
}

BOOL CloseTouchInputHandle(HTOUCHINPUT touchInput) {
    TouchInputs& touches = Touches();
    std::lock_guard<std::mutex> guard(touches.lock);
    if (touches.open.erase(reinterpret_cast<std::uintptr_t>(touchInput)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void SetTouchDeviceOverride(bool present) { touchDeviceOverride.store(present); }

HTOUCHINPUT MakeTouchInputHandle(const TOUCHINPUT* records, UINT count) {
    TouchInputs& touches = Touches();
    std::lock_guard<std::mutex> guard(touches.lock);
    // Shares the counter with real finger events, so the two cannot meet on a handle.
    std::uintptr_t handle = touches.nextHandle++;
    touches.open[handle] = std::vector<TOUCHINPUT>(records, records + (records ? count : 0));
    return reinterpret_cast<HTOUCHINPUT>(handle);
}

namespace {

// SDL_PushEvent answers 1 for an event taken in, 0 for one filtered out and a negative number for
// an error. Success means it waits in SDL; its message appears at the next pump.
bool PushSdlEvent(SDL_Event& event) { return InitVideo() && SDL_PushEvent(&event) == 1; }

// Zero for a dead handle, an id no SDL window has, so the event later finds no window by it.
Uint32 SdlIdOf(HWND window) {
    SDL_Window* sdlWindow = Lookup(window);
    return sdlWindow ? SDL_GetWindowID(sdlWindow) : 0;
}

} // namespace

// The position is a fraction of the window, from 0 to 1, which TranslateFingerEvent multiplies by
// the window's size. Use the same fingerId from Down to Up: a move or lift with an unknown one is
// dropped.
bool PushFingerEvent(HWND window, FingerEventKind kind, long long fingerId, float x, float y) {
    SDL_Event event{};
    event.type = kind == FingerEventKind::Down ? SDL_FINGERDOWN : kind == FingerEventKind::Up ? SDL_FINGERUP
                                                                                                 : SDL_FINGERMOTION;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    event.tfinger.windowID = SdlIdOf(window);
    return PushSdlEvent(event);
}

bool PushTextInputEvent(HWND window, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = SdlIdOf(window);
    // Text beyond the event's small buffer is cut. The event starts zeroed and the copy stops one
    // byte short, so a terminator remains.
    std::strncpy(event.text.text, utf8 ? utf8 : "", sizeof(event.text.text) - 1);
    return PushSdlEvent(event);
}

// A press with clicks of 2 becomes a double click where the class has CS_DBLCLKS. Pushing an event
// does not change SDL's own button state, so the button flags of the message still come from the
// real mouse.
bool PushMouseButtonEvent(HWND window, int button, bool down, int clicks, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = SdlIdOf(window);
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    return PushSdlEvent(event);
}

namespace {
// The keys that edit a line of text, which the key-state table leaves out.
SDL_Scancode EditingScancodeOf(int virtualKey) {
    switch (virtualKey) {
    case VK_LEFT: return SDL_SCANCODE_LEFT;
    case VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case VK_BACK: return SDL_SCANCODE_BACKSPACE;
    case VK_DELETE: return SDL_SCANCODE_DELETE;
    case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}
} // namespace

bool PushKeyEvent(HWND window, int virtualKey, bool down) {
    // Letters and digits are not in that table, so the branches below replace its answer; the
    // editing keys are tried last.
    SDL_Scancode scancode = ScancodeOfVirtualKey(virtualKey);
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A'));
    else if (virtualKey >= '1' && virtualKey <= '9')
        scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
    else if (virtualKey == '0')
        scancode = SDL_SCANCODE_0;
    else if (scancode == SDL_SCANCODE_UNKNOWN)
        scancode = EditingScancodeOf(virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN || !InitVideo())
        return false;
    // The modifiers stay zero, so pushed keys arrive as plain key messages even after a pushed
    // Alt; F10 alone is still a system key.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = SdlIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return PushSdlEvent(event);
}

bool IsKnownKeyName(const char* sdlKeyName) {
    if (!sdlKeyName || !*sdlKeyName)
        return false;
    const SDL_Keycode key = SDL_GetKeyFromName(sdlKeyName);
    // A name SDL knows but VirtualKeyOf does not is refused, since TranslateKeyEvent would drop
    // its event.
    return key != SDLK_UNKNOWN && VirtualKeyOf(key) != 0;
}

// Reaches keys that PushKeyEvent has no scancode for, such as "Space" or "Tab".
bool PushNamedKeyEvent(HWND window, const char* sdlKeyName, bool down) {
    if (!IsKnownKeyName(sdlKeyName) || !InitVideo())
        return false;
    const SDL_Keycode key = SDL_GetKeyFromName(sdlKeyName);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = SdlIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.sym = key;
    return PushSdlEvent(event);
}

bool PushMouseWheelEvent(HWND window, int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.windowID = SdlIdOf(window);
    event.wheel.y = steps;
    // Keeps the sign of the steps; the flipped direction would have TranslateEvent turn it round.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return PushSdlEvent(event);
}

// Takes the way of the close button: the window gets WM_CLOSE and its procedure decides.
bool PushWindowCloseEvent(HWND window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.windowID = SdlIdOf(window);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return PushSdlEvent(event);
}

bool PushMouseMotionEvent(HWND window, int x, int y, bool fromTouch) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = SdlIdOf(window);
    // The touch id makes GetMessageExtraInfo answer with the touch signature once the message is
    // taken. The button state stays zero, so the move is reported with no button held.
    event.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.motion.x = x;
    event.motion.y = y;
    return PushSdlEvent(event);
}

} // namespace Velto
