/*
 * Turns the messages of one Win32 window into calls on a single listener, and answers questions
 * about the pointer and window size by asking the system. HandleMessage sorts each message into a
 * key, character, mouse or touch path, and each path reads the modifiers or positions it needs
 * before calling the listener. With no listener set, input is dropped, though mouse capture is
 * still taken and released and touch handles are still closed. The touch function table exists
 * only where a ready touch digitizer was found, so a non-null table also serves as the test for
 * touch support.
 */
#include "input/win32_low_level_input_source.h"

#include <vector>

#include "input/key_codes.h"
#include "input/low_level_input.h"

namespace Velto {

namespace {

// The 16-bit cast keeps the sign: 0xFFFF becomes -1, not 65535. Captured drags need this, since
// they can go left of or above the client area.
std::int32_t SignedLow(std::uintptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
std::int32_t SignedHigh(std::uintptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

bool IsModifierKey(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
    }
}

// The high bit means down now, so a held key gives at least 0x8000. The low bit alone, a press
// since an earlier query, gives 1 and stays under 256.
bool KeyIsDown(int virtualKey) { return static_cast<std::uint16_t>(GetAsyncKeyState(virtualKey)) >= 256; }

} // namespace

// Init runs after make_shared because the object needs a handle to itself, which its constructor
// could not supply. It is kept weak, so the source does not keep itself alive.
std::shared_ptr<Win32LowLevelInputSource> Win32LowLevelInputSource::Create(HWND window) {
    auto source = std::make_shared<Win32LowLevelInputSource>();
    if (!source->Init(source, window))
        return nullptr;
    return source;
}

bool Win32LowLevelInputSource::Init(const std::weak_ptr<Win32LowLevelInputSource>& self, HWND window) {
    self_ = self;
    window_ = window;
    LoadTouchFunctions();
    capabilities_ = touch_ ? (kCapabilityMouse | kCapabilityTouch) : kCapabilityMouse;
    pointerInside_ = false;
    if (touch_)
        touch_->registerTouchWindow(window_, TWF_WANTPALM);
    widthOverride_ = 0;
    heightOverride_ = 0;
    return true;
}

// The touch functions belong to this layer; they are taken only with a ready touch device.
void Win32LowLevelInputSource::LoadTouchFunctions() {
    // Read as the system would be asked; a mouse is assumed either way.
    (void)GetSystemMetrics(SM_MOUSEPRESENT);
    // A bit mask: the device must be ready and also be an integrated or external touch digitizer.
    // A pen-only digitizer leaves touch_ null and the capabilities at mouse only.
    const int digitizer = GetSystemMetrics(SM_DIGITIZER);
    if (!(digitizer & NID_READY) || !(digitizer & (NID_INTEGRATED_TOUCH | NID_EXTERNAL_TOUCH)))
        return;
    touch_ = std::make_unique<STouchFunctions>(STouchFunctions{&CloseTouchInputHandle, &GetTouchInputInfo,
                                                               &IsTouchWindow, &RegisterTouchWindow,
                                                               &UnregisterTouchWindow});
}

Win32LowLevelInputSource::~Win32LowLevelInputSource() {
    if (touch_) {
        touch_->unregisterTouchWindow(window_);
        touch_.reset();
    }
    listener_.reset();
}

void Win32LowLevelInputSource::SetListener(const std::shared_ptr<ILowLevelInput>& listener) { listener_ = listener; }

// Reports only changes. Holding the capture counts as inside, so a drag that leaves the window
// causes no leave call until the capture ends. Without a listener the stored state stays as it
// was, so the change is still reported once one is set.
void Win32LowLevelInputSource::UpdatePointerInside() {
    const bool inside = IsPointerOverWindow() || (window_ && GetCapture() == window_);
    if (inside == pointerInside_ || !listener_)
        return;
    if (inside)
        listener_->OnPointerEnter();
    else
        listener_->OnPointerLeave();
    pointerInside_ = inside;
}

void Win32LowLevelInputSource::SetPointerPosition(const vec2& position) {
    POINT point{static_cast<LONG>(position.x), static_cast<LONG>(position.y)};
    ClientToScreen(window_, &point);
    SetCursorPos(point.x, point.y);
}

vec2 Win32LowLevelInputSource::GetPointerPosition() {
    POINT point{};
    if (!GetCursorPos(&point) || !ScreenToClient(window_, &point))
        return {};
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

bool Win32LowLevelInputSource::IsPointInWindow(const vec2& point) {
    RECT client{};
    if (!GetClientRect(window_, &client))
        return false;
    // The right and bottom edges are outside: in a client area 800 wide, x 799 is in and 800 is
    // not.
    return PtInRect(&client, POINT{static_cast<LONG>(point.x), static_cast<LONG>(point.y)});
}

bool Win32LowLevelInputSource::IsPointerOverWindow() {
    POINT point{};
    // A window lying on top at this point makes the answer false. The client test below then rules
    // out the title bar and borders.
    if (!window_ || !GetCursorPos(&point) || WindowFromPoint(point) != window_)
        return false;
    RECT client{};
    return ScreenToClient(window_, &point) && GetClientRect(window_, &client) && PtInRect(&client, point);
}

vec2 Win32LowLevelInputSource::GetWindowSize() {
    // The override counts only when both sides are non-zero; setting either to 0 brings back the
    // real client size.
    if (widthOverride_ != 0 && heightOverride_ != 0)
        return {static_cast<float>(widthOverride_), static_cast<float>(heightOverride_)};
    RECT client{};
    if (!GetClientRect(window_, &client))
        return {100.0f, 100.0f};
    return {static_cast<float>(client.right), static_cast<float>(client.bottom)};
}

void Win32LowLevelInputSource::SetWindowSize(int width, int height) {
    widthOverride_ = width;
    heightOverride_ = height;
}

void Win32LowLevelInputSource::NotifyActivated() {
    if (listener_)
        listener_->OnActivated();
}

void Win32LowLevelInputSource::NotifyDeactivated() {
    if (listener_)
        listener_->OnDeactivated();
}

// The bits add up: Alt with Control gives 5. This is the key state at the time of the call, not
// when the message was queued.
std::int32_t Win32LowLevelInputSource::GetModifiers() {
    std::int32_t modifiers = 0;
    if (KeyIsDown(VK_MENU))
        modifiers |= 1;
    if (KeyIsDown(VK_SHIFT))
        modifiers |= 2;
    if (KeyIsDown(VK_CONTROL))
        modifiers |= 4;
    return modifiers;
}

void Win32LowLevelInputSource::ReleaseCaptureIfOwned() {
    if (window_ && GetCapture() == window_)
        ReleaseCapture();
}

bool Win32LowLevelInputSource::HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Keys pressed with Alt held arrive as the SYS messages, so both forms are reported alike. The
    // result is false even after a report.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: HandleKey(wParam, true); return false;
    case WM_KEYUP:
    case WM_SYSKEYUP: HandleKey(wParam, false); return false;
    case WM_CHAR: return HandleCharacter(wParam);
    case WM_UNICHAR:
        // A code point already; the surrogate range names none.
        if (wParam != UNICODE_NOCHAR && listener_ && !(wParam >= 0xD800 && wParam <= 0xDFFF))
            listener_->OnChar(static_cast<std::int32_t>(wParam));
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL: return HandleMouse(message, wParam, lParam);
    case WM_TOUCH: return HandleTouch(wParam, lParam);
    default: return false;
    }
}

void Win32LowLevelInputSource::HandleKey(WPARAM virtualKey, bool down) {
    if (!listener_)
        return;
    auto report = [this, down](std::int32_t key, std::int32_t modifiers) {
        if (down)
            listener_->OnKeyDown(key, modifiers);
        else
            listener_->OnKeyUp(key, modifiers);
    };
    if (IsModifierKey(virtualKey)) {
        // The asynchronous state decides down or up; the message only asks for the report.
        const std::int32_t modifiers = GetModifiers();
        // All three keys are reported whichever one changed. Pressing Shift with Control held
        // gives modifiers 6: Shift down, Control down, Alt up. A listener must therefore accept
        // repeated downs, and ups without a down.
        const std::pair<std::int32_t, std::int32_t> keys[] = {{kKeyShift, 2}, {kKeyControl, 4}, {kKeyAlt, 1}};
        for (const auto& [key, bit] : keys) {
            if (modifiers & bit)
                listener_->OnKeyDown(key, modifiers);
            else
                listener_->OnKeyUp(key, modifiers);
        }
        return;
    }
    const std::int32_t key = VirtualKeyToKeyCode(static_cast<std::int32_t>(virtualKey));
    if (key != kNoKey)
        report(key, GetModifiers());
}

// WM_CHAR carries UTF-16 units: a surrogate pair becomes one code point, a lone half is
// dropped.
bool Win32LowLevelInputSource::HandleCharacter(WPARAM unit) {
    const std::uint32_t value = static_cast<std::uint32_t>(unit & 0xFFFF);
    std::uint32_t character = value;
    if (value >= 0xD800 && value <= 0xDBFF) {
        // A second high half in a row replaces the first.
        pendingHighSurrogate_ = value;
        return true;
    }
    if (value >= 0xDC00 && value <= 0xDFFF) {
        if (!pendingHighSurrogate_)
            return true;
        // Each half carries 10 bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        character = 0x10000 + ((pendingHighSurrogate_ - 0xD800) << 10) + (value - 0xDC00);
    }
    // Cleared after ordinary characters too, so an old high half cannot join a later low one.
    pendingHighSurrogate_ = 0;
    if (listener_)
        listener_->OnChar(static_cast<std::int32_t>(character));
    return true;
}

bool Win32LowLevelInputSource::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    // Made up by the system from touch or pen input: the touch path reports that contact.
    if ((GetMessageExtraInfo() & MI_WP_SIGNATURE) == MI_WP_SIGNATURE)
        return false;
    // Client coordinates for moves and buttons. Wheel messages carry screen coordinates, but that
    // case does not use the position.
    const vec2 position{static_cast<float>(SignedLow(static_cast<std::uintptr_t>(lParam))),
                        static_cast<float>(SignedHigh(static_cast<std::uintptr_t>(lParam)))};
    const std::int32_t modifiers = GetModifiers();
    switch (message) {
    case WM_MOUSEMOVE:
        if (listener_)
            listener_->OnPointerMove(position, modifiers);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const std::int32_t button = message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : 2;
        // Capture keeps moves and the button's release coming to this window when the pointer is
        // dragged outside it.
        SetCapture(window_);
        if (listener_)
            listener_->OnPointerDown(position, button, modifiers);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const std::int32_t button = message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : 2;
        if (listener_)
            listener_->OnPointerUp(position, button, modifiers);
        // Comes after the listener's call; a capture that another window holds by then is left
        // alone.
        ReleaseCaptureIfOwned();
        break;
    }
    case WM_MOUSEWHEEL: {
        // One notch is 120 units and becomes 72: a half notch of 60 gives 36, and a notch towards
        // the user gives -72.
        float delta = static_cast<float>(SignedHigh(wParam)) / 120.0f;
        delta = delta * 72.0f;
        if (listener_)
            listener_->OnWheel(delta, modifiers);
        break;
    }
    default: break;
    }
    return true;
}

bool Win32LowLevelInputSource::HandleTouch(WPARAM wParam, LPARAM lParam) {
    if (!touch_)
        return false;
    HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    const UINT count = static_cast<UINT>(wParam & 0xFFFF);
    std::vector<TOUCHINPUT> records(count);
    // Read with this layer's record size: a fixed 32-bit size fails on 64-bit systems.
    if (count == 0 ||
        !touch_->getTouchInputInfo(handle, count, records.data(), static_cast<int>(sizeof(TOUCHINPUT)))) {
        touch_->closeTouchInputHandle(handle);
        return true;
    }
    // Touch records use screen coordinates, so the client area's screen origin is subtracted from
    // each one.
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    for (const TOUCHINPUT& record : records) {
        // Leaves the loop rather than the function, so the handle is still closed below.
        if (!listener_)
            break;
        // Records count in hundredths of a pixel: x 50050 with the origin at 200 gives 500.5 - 200
        // = 300.5, keeping the fraction.
        const vec2 position{static_cast<float>(record.x) / 100.0f - static_cast<float>(origin.x),
                            static_cast<float>(record.y) / 100.0f - static_cast<float>(origin.y)};
        const bool primary = (record.dwFlags & TOUCHEVENTF_PRIMARY) != 0;
        const std::int32_t id = static_cast<std::int32_t>(record.dwID);
        // One call at most per record: down wins over up, and up over move. A record with none of
        // these flags is not reported.
        if (record.dwFlags & TOUCHEVENTF_DOWN)
            listener_->OnTouchBegin(id, position, primary);
        else if (record.dwFlags & TOUCHEVENTF_UP)
            listener_->OnTouchEnd(id, position, primary);
        else if (record.dwFlags & TOUCHEVENTF_MOVE)
            listener_->OnTouchMove(id, position, primary);
    }
    touch_->closeTouchInputHandle(handle);
    return true;
}

} // namespace Velto
