// The window layer's input calls on SDL's offscreen driver: capture, points and rectangles,
// touch messages and their records, extra information, double clicks and key states as the
// messages taken so far left them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/win32/win32_input.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace win32_input {
namespace {

// One message as the window procedure got it. The extra information belongs to the message being
// handled, so it is stored with it and not asked for later.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LPARAM extraInfo;
};

// Global because the window procedure is a plain function with no place for test state. Each SetUp
// clears it.
std::vector<Seen> g_seen;

// Records first and then lets the default procedure act, so closing a window and freeing touch
// records work as in a window with no handler of its own.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({message, wParam, lParam, GetMessageExtraInfo()});
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"Win32InputTest";

// Gives each case a visible window with its client area at 200, 100 and 400 by 300 in size, the
// numbers the coordinate checks are worked out from.
class Win32InputTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be set before the first window is made, since SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        g_seen.clear();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // Without this style the class gets plain presses and no double-click messages.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"input", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 200, 100, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Takes the messages of the window's creation out of the queue; the record is then cleared
        // so that cases see only what they cause.
        Pump();
        g_seen.clear();
    }
    void TearDown() override {
        ReleaseCapture();
        // Some cases destroy the window themselves. Otherwise it goes here, before its class is
        // unregistered, and the queue is emptied so that nothing reaches the next case.
        if (IsWindow(window_))
            DestroyWindow(window_);
        Pump();
        UnregisterClassW(kClass, nullptr);
        // The touch override and the extra information do not belong to the window and would
        // outlive it, so both are put back.
        SetTouchDeviceOverride(false);
        SetMessageExtraInfo(0);
    }
    // Handles what is waiting and returns when the queue is empty; unlike GetMessageW it does not
    // block.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // Both ends of the range count, and the order of arrival is kept.
    std::vector<UINT> SeenMessages(UINT first, UINT last) {
        std::vector<UINT> messages;
        for (const Seen& seen : g_seen)
            if (seen.message >= first && seen.message <= last)
                messages.push_back(seen.message);
        return messages;
    }

    HWND window_ = nullptr;
};

TEST_F(Win32InputTest, CaptureIsOneWindowUntilReleased) {
    EXPECT_EQ(GetCapture(), nullptr);
    // Returns the window that held the capture before, so the second call returns the window
    // itself.
    EXPECT_EQ(SetCapture(window_), nullptr);
    EXPECT_EQ(GetCapture(), window_);
    EXPECT_EQ(SetCapture(window_), window_);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(window_);
    // Destroying the window gives up its capture, and its old handle cannot take it again.
    DestroyWindow(window_);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(window_), nullptr);
}

TEST_F(Win32InputTest, ClientAndScreenPointsAndRectangles) {
    POINT point{10, 20};
    // The client area starts at the position given on creation, with no offset for the caption:
    // 200 + 10 and 100 + 20.
    ASSERT_TRUE(ClientToScreen(window_, &point));
    EXPECT_EQ(point.x, 210);
    EXPECT_EQ(point.y, 120);
    ASSERT_TRUE(ScreenToClient(window_, &point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    const RECT rect{0, 0, 400, 300};
    struct Case {
        POINT point;
        BOOL inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so 399,
    // 299 is the last point inside.
    for (const Case& test : {Case{{0, 0}, TRUE}, {{399, 299}, TRUE}, {{400, 10}, FALSE}, {{10, 300}, FALSE},
                             {{-1, 5}, FALSE}})
        EXPECT_EQ(PtInRect(&rect, test.point), test.inside) << test.point.x << "," << test.point.y;
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
    EXPECT_EQ(WindowFromPoint(POINT{250, 150}), window_);
    // 199 is one column left of the window, and 600 = 200 + 400 is the first column past its right
    // edge.
    EXPECT_EQ(WindowFromPoint(POINT{199, 150}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{600, 150}), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
}

TEST_F(Win32InputTest, TouchRecordsAreReadWithTheLayersRecordSize) {
    EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), 0);
    SetTouchDeviceOverride(true);
    EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), NID_READY | NID_INTEGRATED_TOUCH);

    // Only registered windows get touch messages.
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Down, 1, 0.5f, 0.5f));
    Pump();
    EXPECT_TRUE(SeenMessages(WM_TOUCH, WM_TOUCH).empty());
    // Lifts the finger again, so that the next Down with the same id starts a new touch. It is
    // pumped before that Down, so the message peeked below is the new one.
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Up, 1, 0.5f, 0.5f));
    ASSERT_TRUE(RegisterTouchWindow(window_, TWF_WANTPALM));
    EXPECT_TRUE(IsTouchWindow(window_, nullptr));
    Pump();
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Down, 1, 0.5f, 0.25f));
    // Peeked, not yet handled: the records wait for the procedure.
    MSG message;
    // The message is taken but not dispatched, because dispatching it unhandled would close the
    // handle that the test still needs.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(message.message, WM_TOUCH);
    // The low word of wParam is the number of contacts, here one finger.
    ASSERT_EQ(message.wParam & 0xFFFF, 1u);
    HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(message.lParam);
    TOUCHINPUT record{};
    // The size of a 32-bit system's record is refused.
    EXPECT_FALSE(GetTouchInputInfo(handle, 1, &record, 40));
    ASSERT_TRUE(GetTouchInputInfo(handle, 1, &record, sizeof(TOUCHINPUT)));
    // Touch positions are screen coordinates in hundredths of a pixel. Half of 400 is 200, plus
    // the window's 200; a quarter of 300 is 75, plus its 100, which makes 40000 and 17500.
    EXPECT_EQ(record.x, (200 + 200) * 100);
    EXPECT_EQ(record.y, (100 + 75) * 100);
    // The finger was pushed with id 1, but the record carries a number of the layer's own,
    // starting from 0.
    EXPECT_EQ(record.dwID, 0u);
    EXPECT_EQ(record.dwFlags, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY);
    // The default procedure closes what nobody handled.
    DispatchMessageW(&message);
    // The default procedure has closed the handle, so neither reading nor closing it again
    // succeeds. A procedure that handles the message has to close it itself.
    EXPECT_FALSE(GetTouchInputInfo(handle, 1, &record, sizeof(TOUCHINPUT)));
    EXPECT_FALSE(CloseTouchInputHandle(handle));
    ASSERT_TRUE(UnregisterTouchWindow(window_));
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Up, 1, 0.5f, 0.25f));
    Pump();
}

TEST_F(Win32InputTest, MouseEventsMadeFromTouchCarryTheTouchSignature) {
    // The last argument marks the motion as coming from touch; the second motion is the same kind
    // of event from a real mouse.
    ASSERT_TRUE(PushMouseMotionEvent(window_, 5, 6, true));
    ASSERT_TRUE(PushMouseMotionEvent(window_, 7, 8, false));
    Pump();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    // Compared under the mask because the bits outside it are not part of the signature. The plain
    // mouse event must carry 0, so the mark does not stick to later messages.
    EXPECT_EQ(g_seen[0].extraInfo & SIGNATURE_MASK, MI_WP_SIGNATURE);
    EXPECT_EQ(g_seen[1].extraInfo, 0);
    // Returns the value it replaces, like SetCapture.
    EXPECT_EQ(SetMessageExtraInfo(3), 0);
    EXPECT_EQ(GetMessageExtraInfo(), 3);
}

// Headless there is no pointer of the system's: the window's last mouse event places it, so
// a scene that reads the pointer as it starts finds it where the last click left it.
TEST_F(Win32InputTest, HeadlessTheCursorStandsWhereTheLastMouseEventPutIt) {
    // Reads the pointer on the screen and converts it to the window's client area, the coordinates
    // in which the events were pushed.
    const auto client = [this] {
        POINT point{};
        EXPECT_TRUE(GetCursorPos(&point));
        EXPECT_TRUE(ScreenToClient(window_, &point));
        return std::pair{static_cast<int>(point.x), static_cast<int>(point.y)};
    };
    ASSERT_TRUE(PushMouseMotionEvent(window_, 120, 80, false));
    Pump();
    EXPECT_EQ(client(), (std::pair{120, 80}));
    // No motion comes before this press, so the button event itself has to move the pointer.
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, 300, 250));
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, 300, 250));
    Pump();
    EXPECT_EQ(client(), (std::pair{300, 250}));
}

TEST_F(Win32InputTest, EverySecondPressOfASeriesIsADoubleClickForClassesThatAskForIt) {
    // SDL counts the presses of a series upwards. Odd counts become a plain press and even ones a
    // double click, so 1, 2, 3, 4 give down, double, down, double, each followed by its release.
    for (int clicks : {1, 2, 3, 4}) {
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, clicks, 5, 5));
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, clicks, 5, 5));
    }
    // A count of 2 is enough for the right button too, with no first press needed in the queue.
    ASSERT_TRUE(PushMouseButtonEvent(window_, 3, true, 2, 5, 5));
    Pump();
    EXPECT_EQ(SeenMessages(WM_LBUTTONDOWN, WM_MBUTTONDBLCLK),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONDBLCLK}));
}

TEST_F(Win32InputTest, KeyStatesFollowTheKeyMessagesTaken) {
    ASSERT_TRUE(PushKeyEvent(window_, VK_LSHIFT, true));
    ASSERT_TRUE(PushKeyEvent(window_, 'A', true));
    ASSERT_TRUE(PushKeyEvent(window_, 'A', false));
    ASSERT_TRUE(PushKeyEvent(window_, VK_LSHIFT, false));
    // All four events are queued before the first is taken. If the state followed the pushes and
    // not the messages, shift would already read as up each time; instead it is down for the first
    // three and up at its own release. The left key's event also has to set the general VK_SHIFT.
    std::vector<bool> shiftAtMessage;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_KEYDOWN || message.message == WM_KEYUP)
            shiftAtMessage.push_back((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0);
    EXPECT_EQ(shiftAtMessage, (std::vector<bool>{true, true, true, false}));
}

// Replays name their keys as SDL does: each becomes its virtual key's down and up messages;
// an unknown name, or a key without a virtual key, is refused. Wheel notches become the
// wheel message's signed multiple of WHEEL_DELTA.
TEST_F(Win32InputTest, NamedKeysAndWheelNotchesBecomeTheirMessages) {
    // The names are SDL's and the codes those of Windows: a lower case a gives the code of the
    // capital letter, and F6 lies five after F1.
    const struct {
        const char* name;
        int virtualKey;
    } keys[] = {{"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"F6", VK_F1 + 5}, {"a", 'A'}, {"Space", VK_SPACE}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        g_seen.clear();
        EXPECT_TRUE(IsKnownKeyName(key.name));
        ASSERT_TRUE(PushNamedKeyEvent(window_, key.name, true));
        ASSERT_TRUE(PushNamedKeyEvent(window_, key.name, false));
        Pump();
        std::vector<std::pair<UINT, WPARAM>> messages;
        // WM_SYSKEYDOWN is collected as well, so a key that wrongly arrived as a system key would
        // show up as an extra entry.
        for (const Seen& seen : g_seen)
            if (seen.message == WM_KEYDOWN || seen.message == WM_KEYUP || seen.message == WM_SYSKEYDOWN)
                messages.emplace_back(seen.message, seen.wParam);
        EXPECT_EQ(messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, static_cast<WPARAM>(key.virtualKey)},
                                                                  {WM_KEYUP, static_cast<WPARAM>(key.virtualKey)}}));
    }
    // A refused name must fail both in the query and in the push, so a replay can check its names
    // before it starts.
    for (const char* name : {"", "NoSuchKey", "Return2"}) {
        EXPECT_FALSE(IsKnownKeyName(name)) << name;
        EXPECT_FALSE(PushNamedKeyEvent(window_, name, true)) << name;
    }
    EXPECT_FALSE(IsKnownKeyName(nullptr));

    g_seen.clear();
    ASSERT_TRUE(PushMouseWheelEvent(window_, 2));
    ASSERT_TRUE(PushMouseWheelEvent(window_, -1));
    Pump();
    std::vector<int> deltas;
    // The distance is the signed high word of wParam. Without the cast to 16 bits, one notch back,
    // -120, would read as 65416.
    for (const Seen& seen : g_seen)
        if (seen.message == WM_MOUSEWHEEL)
            deltas.push_back(static_cast<std::int16_t>(seen.wParam >> 16));
    EXPECT_EQ(deltas, (std::vector<int>{2 * WHEEL_DELTA, -WHEEL_DELTA}));
}

// The close button's SDL event reaches the window as WM_CLOSE, whose default answer destroys it.
TEST_F(Win32InputTest, TheWindowsCloseEventBecomesWmCloseAndDestroysIt) {
    ASSERT_TRUE(PushWindowCloseEvent(window_));
    Pump();
    std::vector<UINT> messages;
    for (const Seen& seen : g_seen)
        if (seen.message == WM_CLOSE || seen.message == WM_DESTROY)
            messages.push_back(seen.message);
    // The order matters: the window is asked first and destroyed by the default answer, so a
    // procedure that handles WM_CLOSE itself can keep it open.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window_));
}

} // namespace
} // namespace win32_input
} // namespace Velto
