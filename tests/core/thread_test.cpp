/*
 * Exercises the threading layer: starting and reusing Thread, stack sizes, recursive locking,
 * events and the GUID registry lock. Thread entries report back through a struct or captured
 * variables, which the test reads after a join or an atomic flag. Tests that expect a thread to be
 * blocked wait a short while and check that its flag is still unset, then release the lock and
 * join it. The critical section is tested both through its wrapper and through the Win32 calls.
 */
#include "core/thread.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Velto {
namespace {

struct BlockingEntryState {
    SyncEvent release;
    std::atomic<bool> entered{false};
    std::atomic<std::uint32_t> seenThreadId{0};
    // A plain pointer, so it has to be written before entered is set; a reader that has seen
    // entered as true then sees this value too.
    Thread* seenThread = nullptr;
};

// Publishes what it was given, then blocks until the test sets release. Setting entered last, just
// before the wait, tells the test that the other fields are filled.
std::uint32_t BlockingEntry(void* argument, Thread* thread) {
    auto* state = static_cast<BlockingEntryState*>(argument);
    state->seenThread = thread;
    state->seenThreadId = Thread::CurrentId();
    state->entered = true;
    state->release.Wait();
    return 7;
}

TEST(ThreadTest, StartReturnsAfterEntryTookArgumentsEvenWhenEntryBlocks) {
    BlockingEntryState state;
    // Manual reset, initially unset: once set it stays set until the Reset at the start of the
    // next round. Without that Reset, later rounds would not block in the entry.
    ASSERT_TRUE(state.release.Create(true, false));
    Thread thread;
    for (int round = 0; round < 3; ++round) {
        state.entered = false;
        state.release.Reset();
        ASSERT_TRUE(thread.Start(&BlockingEntry, 0, &state));
        EXPECT_TRUE(thread.IsStarted());
        // The entry runs even though nobody released it yet.
        for (int i = 0; i < 2000 && !state.entered; ++i)
            ThreadSleep(1);
        // The wait before this is bounded to 2000 short sleeps, so an entry that does not run
        // fails here instead of hanging the test.
        EXPECT_TRUE(state.entered);
        EXPECT_EQ(state.seenThread, &thread);
        EXPECT_EQ(state.seenThreadId.load(), thread.Id());
        EXPECT_NE(thread.Id(), Thread::CurrentId());
        // Must come before Join, since the entry is still waiting on this event.
        state.release.Set();
        thread.Join();
        EXPECT_TRUE(thread.Close());
        EXPECT_FALSE(thread.IsStarted());
        // Close clears the id and the started state, which lets the next round start the same
        // object again.
        EXPECT_EQ(thread.Id(), 0u);
    }
    state.release.Close();
}

struct StackProbe {
    std::uint64_t size = 0;
};

// Measures the stack from inside the thread: the distance between the limits is the address range
// reserved for it.
std::uint32_t ReadStack(void* argument, Thread*) {
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    static_cast<StackProbe*>(argument)->size = high - low;
    return 0;
}

// A request of 65536 bytes is raised to 256 KiB, and one megabyte is kept; both may come out up to
// 64 KiB larger. A request of 0 takes the process default, so it has only the lower bound.
TEST(ThreadTest, StackSizeIsTheRequestWithA256KiBFloor) {
    struct Case {
        const char* name;
        std::uint32_t requested;
        std::uint64_t atLeast;
        std::uint64_t atMost;
    } cases[] = {
        {"async task size is raised to the floor", 65536, 256 * 1024, 256 * 1024 + 64 * 1024},
        {"one megabyte", 1024 * 1024, 1024 * 1024, 1024 * 1024 + 64 * 1024},
        {"process default", 0, 256 * 1024, ~0ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackProbe probe;
        Thread thread;
        ASSERT_TRUE(thread.Start(&ReadStack, c.requested, &probe));
        thread.Join();
        thread.Close();
        EXPECT_GE(probe.size, c.atLeast);
#ifndef __SANITIZE_THREAD__ // the thread sanitizer enlarges stacks
        EXPECT_LE(probe.size, c.atMost);
#endif
    }
}

TEST(CriticalSectionTest, ReentrantForOwnerAndExclusiveAcrossThreads) {
    CriticalSection section;
    std::atomic<bool> otherGotIn{false};
    std::thread other;
    // Taken before the other thread exists, so that thread cannot get in first.
    section.Enter();
    {
        ScopedLock again(section); // the holder does not block on itself
        other = std::thread([&] {
            ScopedLock lock(section);
            otherGotIn = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(otherGotIn);
    }
    // Entered twice, left once: still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(otherGotIn);
    // Balances the first Enter; only now can the other thread proceed, so joining it earlier would
    // deadlock.
    section.Leave();
    other.join();
    EXPECT_TRUE(otherGotIn);
}

// Nested entries on several threads at once: a hole in the exclusion loses counts (and
// shows as a race under the thread sanitizer); a depth kept wrong deadlocks or unlocks early.
TEST(CriticalSectionTest, NestedEntriesStayExclusiveAcrossThreads) {
    CriticalSection section;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // Deliberately not atomic: the section alone protects it. Each round adds two, one inside the
    // nested entry and one after it, so the total is 2 * 4 * 2000 = 16000.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                ScopedLock outer(section);
                {
                    ScopedLock inner(section);
                    ++counter;
                }
                ++counter;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 2L * kThreads * kRounds);
}

TEST(CriticalSectionTest, TryEnterTakesAFreeOrOwnSectionOnly) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    ASSERT_TRUE(TryEnterCriticalSection(&section));
    EXPECT_TRUE(TryEnterCriticalSection(&section)) << "the holder enters again";
    // Starts as true, so the false below must come from the failed attempt. The attempts run on
    // other threads because the holder itself would succeed, and each thread is joined at once,
    // before the flag is read.
    bool otherGotIn = true;
    std::thread([&] { otherGotIn = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIn);
    LeaveCriticalSection(&section);
    std::thread([&] { otherGotIn = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIn) << "entered twice, left once";
    LeaveCriticalSection(&section);
    std::thread([&] {
        otherGotIn = TryEnterCriticalSection(&section) != FALSE;
        if (otherGotIn)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGotIn);
    DeleteCriticalSection(&section);
}

TEST(SyncEventTest, ResetModesAndTimeouts) {
    struct Case {
        const char* name;
        bool manualReset;
        bool initiallySet;
        WaitResult first;
        WaitResult second;
    } cases[] = {
        {"auto-reset set: signalled once, then reset", false, true, WaitResult::Signaled, WaitResult::TimedOut},
        {"auto-reset unset: times out at once", false, false, WaitResult::TimedOut, WaitResult::TimedOut},
        {"manual-reset set: stays set", true, true, WaitResult::Signaled, WaitResult::Signaled},
        {"manual-reset unset", true, false, WaitResult::TimedOut, WaitResult::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncEvent event;
        ASSERT_TRUE(event.Create(c.manualReset, c.initiallySet));
        auto before = std::chrono::steady_clock::now();
        // A zero timeout polls without waiting. The second poll shows whether the first used up
        // the signal: auto-reset gives Signaled then TimedOut, manual-reset gives Signaled twice.
        EXPECT_EQ(event.WaitFor(0), c.first);
        EXPECT_EQ(event.WaitFor(0), c.second);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
        EXPECT_TRUE(event.Close());
    }
}

TEST(SyncEventTest, WaitWakesOnSetFromAnotherThreadAndTimeoutElapses) {
    SyncEvent event;
    ASSERT_TRUE(event.Create(false, false));
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(event.WaitFor(20), WaitResult::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));

    std::thread setter([&] {
        ThreadSleep(10);
        event.Set();
    });
    // The order of Set and Wait does not matter here: an auto-reset event stays signalled until a
    // wait takes it. The poll after the join then times out because this wait took the signal.
    EXPECT_EQ(event.Wait(), WaitResult::Signaled);
    setter.join();
    EXPECT_EQ(event.WaitFor(0), WaitResult::TimedOut);
    event.Close();
}

TEST(SyncEventTest, UncreatedEventReportsFailure) {
    SyncEvent event;
    // Waiting on an event that was not created gives the same result as a timeout, so callers
    // cannot tell the two apart from it; Set and Close return false.
    EXPECT_EQ(event.WaitFor(0), WaitResult::TimedOut);
    EXPECT_FALSE(event.Set());
    EXPECT_FALSE(event.Close());
}

TEST(GuidRegistryLockTest, ReentrantAndExclusive) {
    LockGuidRegistry();
    LockGuidRegistry();
    std::atomic<bool> otherGotIn{false};
    std::thread other([&] {
        LockGuidRegistry();
        otherGotIn = true;
        UnlockGuidRegistry();
    });
    // One of the two locks remains held, so the other thread must still be waiting until the
    // second unlock.
    UnlockGuidRegistry();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherGotIn);
    UnlockGuidRegistry();
    other.join();
    EXPECT_TRUE(otherGotIn);
}

} // namespace
} // namespace Velto
