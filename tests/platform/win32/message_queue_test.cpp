// The message queue across threads: a post from another thread wakes GetMessageW.
#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/win32_window.h"

namespace Velto {
namespace {

// The waiter blocks in GetMessageW on the test's own thread, so posts made with a null window must
// reach it from the poster thread.
TEST(MessageQueueTest, PostsFromOtherThreadsWakeTheWaiter) {
    std::thread poster([] {
        for (UINT i = 0; i < 50; ++i)
            PostMessageW(nullptr, WM_USER + i, i, 0);
        PostQuitMessage(3);
    });
    MSG message;
    UINT expected = 0;
    // GetMessageW returns 0 for the quit message, which ends the loop. The quit is posted after
    // the 50 numbered posts, so expected must have reached 50 by then.
    while (GetMessageW(&message, nullptr, 0, 0)) {
        EXPECT_EQ(message.message, WM_USER + expected);
        ++expected;
    }
    poster.join();
    EXPECT_EQ(expected, 50u);
    EXPECT_EQ(message.wParam, 3u);
}

} // namespace
} // namespace Velto

namespace Velto {
namespace {

void NotForThisThread(HWND, UINT, UINT_PTR, DWORD) { ADD_FAILURE() << "another thread's timer ran here"; }

TEST(MessageQueueTest, ATimerComesOnlyToTheThreadThatSetIt) {
    UINT_PTR id = 0;
    // The join orders the write to id before the read.
    std::thread setter([&id] { id = SetTimer(nullptr, 0, 0, NotForThisThread); });
    setter.join();
    ASSERT_NE(id, 0u);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

} // namespace
} // namespace Velto
