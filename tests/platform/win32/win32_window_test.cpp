// The window layer on SDL's offscreen driver: classes, creation messages, the queue,
// placement, screens, scripted keys and message boxes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/native_text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace {

struct SeenMessage {
    UINT message;
    WPARAM wParam;
};

// These globals link the window procedure with the tests, because it is handed no fixture. SetUp
// resets them, and a test may change g_ncCreateAnswer before it calls Create.
std::vector<SeenMessage> g_seen;
void* g_createParam = nullptr;
LRESULT g_ncCreateAnswer = TRUE;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({message, wParam});
    // WM_NCCREATE is answered here rather than by DefWindowProcW, so that a test can refuse the
    // window with FALSE. It is also where the last argument of CreateWindowExW can be picked up.
    if (message == WM_NCCREATE) {
        g_createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        return g_ncCreateAnswer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"WindowTestClass";

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be set before the first call that starts SDL's video, as SDL reads the variable at
        // that point.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        g_seen.clear();
        g_createParam = nullptr;
        g_ncCreateAnswer = TRUE;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    void TearDown() override {
        // The order matters: a class cannot be unregistered while a window of it exists, so the
        // window goes first. Some tests have destroyed it already, which is why the handle is
        // checked.
        if (IsWindow(window_))
            DestroyWindow(window_);
        // Leftover messages, a quit message among them, would otherwise be met by the next test on
        // this thread.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        UnregisterClassW(kClass, nullptr);
        // A size of 0 by 0 takes the override away and brings back the driver's own screen.
        SetScreenSizeOverride(0, 0);
        ClearScriptedKeyStates();
        // The capture set by a test refers to that test's local variables, so it must not stay in
        // place after it.
        SetMessageBoxCapture({});
    }

    HWND Create(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, int width = 320, int height = 200) {
        // The address of marker_ is the creation parameter; RecordingProc stores what arrives, and
        // a test compares the two.
        window_ = CreateWindowExW(0, kClass, u"title", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr,
                                  nullptr, nullptr, &marker_);
        return window_;
    }

    std::vector<UINT> SeenIds() const {
        std::vector<UINT> ids;
        for (const SeenMessage& seen : g_seen)
            ids.push_back(seen.message);
        return ids;
    }

    HWND window_ = nullptr;
    int marker_ = 0;
};

TEST_F(WindowTest, ClassesAreUniqueAndHeldByTheirWindows) {
    WNDCLASSEXW again{};
    again.cbSize = sizeof(again);
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = kClass;
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    ASSERT_NE(Create(), nullptr);
    // The window still holds the class, so this is refused. After DestroyWindow the same call
    // succeeds, and repeating it fails because the name is gone.
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
    DestroyWindow(window_);
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder) {
    ASSERT_NE(Create(), nullptr);
    EXPECT_EQ(g_createParam, &marker_);
    EXPECT_EQ(SeenIds(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    RECT client;
    ASSERT_TRUE(GetClientRect(window_, &client));
    // The size asked for is the client size as well: no caption or border is taken off the 320 by
    // 200.
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);

    g_seen.clear();
    // The default answer to WM_CLOSE destroys the window.
    SendMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(SeenIds(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_FALSE(DestroyWindow(window_));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, RefusedNcCreateGivesNoWindow) {
    g_ncCreateAnswer = FALSE;
    EXPECT_EQ(Create(), nullptr);
    // The refusal comes before WM_CREATE, so neither that nor its counterpart WM_DESTROY is sent.
    // WM_NCDESTROY still is, which lets a procedure free what it set up in WM_NCCREATE.
    EXPECT_EQ(SeenIds(), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
}

TEST_F(WindowTest, PostedMessagesArriveInOrderThenQuit) {
    ASSERT_NE(Create(), nullptr);
    g_seen.clear();
    PostMessageW(window_, WM_USER + 1, 1, 0);
    // Posted between two ordinary messages on purpose: were it queued in its place, the loop below
    // would end after WM_USER + 1 and leave the other behind.
    PostQuitMessage(7);
    PostMessageW(window_, WM_USER + 2, 2, 0);

    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 1u);
    // The quit message waits until the queue has nothing else.
    std::vector<UINT> taken;
    // GetMessageW answers 0 for WM_QUIT, which ends the loop, but still fills in the message, so
    // the exit code 7 can be read from wParam afterwards.
    while (GetMessageW(&message, nullptr, 0, 0)) {
        taken.push_back(message.message);
        DispatchMessageW(&message);
    }
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    // Dispatching brought the same messages to the window procedure, in the same order and with
    // nothing in between.
    EXPECT_EQ(SeenIds(), taken);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(&marker_), WM_USER, 0, 0));
}

TEST_F(WindowTest, MessagesOfADestroyedWindowAreDropped) {
    ASSERT_NE(Create(), nullptr);
    PostMessageW(window_, WM_USER, 0, 0);
    DestroyWindow(window_);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, PlacementStyleAndTitle) {
    ASSERT_NE(Create(), nullptr);
    EXPECT_TRUE(MoveWindow(window_, 40, 30, 640, 480, TRUE));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window_, &rect));
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);

    RECT adjusted{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&adjusted, WS_OVERLAPPED | WS_CAPTION, FALSE));
    // The width stays at 640 although the style has a caption: window and client rectangles are
    // the same in this layer.
    EXPECT_EQ(adjusted.right, 640);

    // The return value is the style before the change. WS_POPUP is the top bit of the word, so the
    // value goes in as a signed LONG and the answer is cast back before comparing.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_SYSMENU))),
              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetWindowInfo(window_, &info));
    EXPECT_EQ(info.dwStyle, WS_POPUP | WS_SYSMENU);
    EXPECT_EQ(info.rcWindow.right - info.rcWindow.left, 640);

    EXPECT_TRUE(SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 300, 100, SWP_SHOWWINDOW));
    RECT client;
    ASSERT_TRUE(GetClientRect(window_, &client));
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 100);
    // A width of 0 is refused.
    EXPECT_FALSE(SetWindowPos(window_, nullptr, 0, 0, 0, 100, 0));
    EXPECT_TRUE(SetWindowTextW(window_, u"Caf\u00e9"));
    EXPECT_FALSE(SetWindowTextW(nullptr, u"x"));
}

TEST_F(WindowTest, ScreenMetricsFollowTheOverride) {
    SetScreenSizeOverride(1600, 899);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 899);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // The work area reaches the bottom of the screen; no room is kept for a task bar.
    EXPECT_EQ(work.bottom, 899);

    ASSERT_NE(Create(), nullptr);
    HMONITOR monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(info.rcWork.right, 1600);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

    SetScreenSizeOverride(0, 0);
    // The offscreen driver has a screen of its own.
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(42), 0);
}

TEST_F(WindowTest, ScriptedKeysReadAsDown) {
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL), 0);
    SetScriptedKeyState(VK_RCONTROL, true);
    // The top bit of the 16-bit answer means the key is down. Pressing the right control key also
    // shows under the side-neutral VK_CONTROL, but not under the left key.
    EXPECT_NE(GetAsyncKeyState(VK_RCONTROL) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL), 0);
    ClearScriptedKeyStates();
    EXPECT_EQ(GetAsyncKeyState(VK_RCONTROL), 0);
}

TEST_F(WindowTest, MessageBoxesGoToTheCaptureOrToStderrWhenHeadless) {
    std::vector<std::string> shown;
    SetMessageBoxCapture([&](const std::string& text, const std::string& caption, UINT type) {
        // The three parts are joined into one string so that a single comparison covers them:
        // MB_ICONINFORMATION is 64, MB_ICONERROR is 16, and U+00E9 arrives as the UTF-8 bytes C3
        // A9.
        shown.push_back(caption + "|" + text + "|" + std::to_string(type));
        return IDOK;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Caf\u00e9 ouvert", u"Titre", MB_ICONINFORMATION), IDOK);
    MessageBoxA(nullptr, "Data corrupted.", "Error", MB_ICONERROR);
    EXPECT_EQ(shown, (std::vector<std::string>{"Titre|Caf\xC3\xA9 ouvert|64", "Error|Data corrupted.|16"}));

    SetMessageBoxCapture({});
    // With the capture gone, a video driver with a display would open a real box and wait for
    // someone to close it.
    ASSERT_TRUE(IsHeadlessVideo());
    testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "no display here", "Error", MB_ICONERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no display here\n");
}

// A stop signal ends a test run that has a window open: the suites start SDL without its
// signal handlers, which would turn the signal into a quit that closes the windows while the
// run goes on.
TEST_F(WindowTest, AStopSignalEndsARunWithAWindowOpen) {
    // The block runs in a child process, so the signal does not end the test program itself. Both
    // exits count as failures: 2 says there was no window, 0 that the signal was survived. The
    // loop takes messages after the signal so that a handler's quit would have its chance to be
    // processed.
    EXPECT_EXIT(
        {
            if (Create() == nullptr)
                std::exit(2);
            std::raise(SIGTERM);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

} // namespace
} // namespace Velto
