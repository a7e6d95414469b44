// Timers without a window: they come out of the queue as WM_TIMER on the thread that set them,
// and only DispatchMessageW runs their procedure.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/win32/win32_window.h"

namespace Velto {
namespace {

// Ids in the order their procedures ran. It is a global because a timer procedure receives no
// pointer to the fixture; SetUp empties it for each test.
std::vector<UINT_PTR> g_fired;

void RecordingTimer(HWND window, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    g_fired.push_back(id);
}

// The timer is killed before its id is recorded. With an elapse of 0 it would otherwise be due
// again at once, and Drain would not come to an end.
void OneShotTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_fired.push_back(id);
}

class WindowlessTimerTest : public testing::Test {
protected:
    void SetUp() override { g_fired.clear(); }
    void TearDown() override {
        // Ids of timers that already killed themselves are still listed; killing those again just
        // answers FALSE. The kills must come before Drain, since a live timer with elapse 0 keeps
        // the queue from running dry.
        for (UINT_PTR id : set_)
            KillTimer(nullptr, id);
        Drain();
    }
    UINT_PTR Set(UINT elapse, TIMERPROC procedure) {
        // Without a window the requested id 0 is not used: SetTimer picks an id and returns it, or
        // 0 when it refuses.
        const UINT_PTR id = SetTimer(nullptr, 0, elapse, procedure);
        set_.push_back(id);
        return id;
    }
    // Takes and dispatches what the queue has now; the number taken.
    int Drain() {
        int taken = 0;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
            ++taken;
        }
        return taken;
    }

    std::vector<UINT_PTR> set_;
};

TEST_F(WindowlessTimerTest, DueTimersComeAfterPostsAndRunOnlyWhenDispatched) {
    const UINT_PTR first = Set(0, OneShotTimer);
    const UINT_PTR second = Set(0, OneShotTimer);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Posted after both timers were already due, yet it is the first message taken below.
    PostMessageW(nullptr, WM_USER, 7, 0);
    EXPECT_TRUE(g_fired.empty());

    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER);
    // Looking without taking leaves the timer due.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, first);
    EXPECT_TRUE(g_fired.empty());
    DispatchMessageW(&message);
    EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{first}));

    // One message is left, the second timer's, because the first timer killed itself when
    // dispatched.
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{first, second}));
    // Both killed themselves: nothing more comes.
    EXPECT_EQ(Drain(), 0);
}

TEST_F(WindowlessTimerTest, ATimerRepeatsUntilKilled) {
    const UINT_PTR id = Set(0, RecordingTimer);
    MSG message;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        DispatchMessageW(&message);
    }
    EXPECT_EQ(g_fired.size(), 3u);
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_FALSE(KillTimer(nullptr, id));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowlessTimerTest, GetMessageWaitsForTheNextDueTimer) {
    // The clock is read before the timer is set, so the measured time covers the full 40 ms and
    // cannot come out short.
    const auto start = std::chrono::steady_clock::now();
    const UINT_PTR id = Set(40, OneShotTimer);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wParam, id);
    DispatchMessageW(&message);
    EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{id}));
}

TEST_F(WindowlessTimerTest, BadRequestsAndForgedMessagesRunNothing) {
    EXPECT_EQ(SetTimer(nullptr, 0, 0, nullptr), 0u);
    int dummy = 0;
    // The address of a local variable is a handle that is not null but belongs to no window.
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(&dummy), 0, 0, RecordingTimer), 0u);
    EXPECT_FALSE(KillTimer(nullptr, 12345));

    // A posted WM_TIMER names a procedure, but only a live timer's own one is called.
    PostMessageW(nullptr, WM_TIMER, 12345, reinterpret_cast<LPARAM>(&RecordingTimer));
    // The posted message is taken and counted like others, but its procedure must not run: it
    // would have put 12345 into g_fired.
    EXPECT_EQ(Drain(), 1);
    // A second is long enough that the timer does not come due during the test, so an entry in
    // g_fired could only come from the forged message, which pairs this live id with another
    // procedure.
    const UINT_PTR id = Set(1000, RecordingTimer);
    MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(&OneShotTimer), 0, POINT{0, 0}};
    DispatchMessageW(&forged);
    EXPECT_TRUE(g_fired.empty());
}

} // namespace
} // namespace Velto
