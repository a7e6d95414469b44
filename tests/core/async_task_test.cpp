/*
 * Runs real worker threads through the asynchronous task to pin down its life cycle: configure,
 * start once, run the job, run the completion, then stop counting as running. Callbacks receive
 * the task itself and share atomics or events with the test thread, mostly captured by reference.
 * A test therefore has to wait for the task, or for an event set by its completion, before those
 * locals go out of scope.
 */
#include "core/async_task.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Velto {
namespace {

TEST(AsyncTaskTest, RunsJobThenCompletionAndStaysRunningUntilCompletionReturned) {
    auto task = CreateAsyncTask();
    std::atomic<int> step{0};
    std::atomic<bool> runningSeenInCompletion{false};
    std::atomic<std::uint32_t> jobThread{0};
    task->SetJob(
        [&](const std::shared_ptr<IAsyncTask>& self) {
            jobThread = GetCurrentThreadId();
            EXPECT_TRUE(self->IsRunning());
            step = 1;
        },
        false);
    task->SetCompletion([&](const std::shared_ptr<IAsyncTask>& self) {
        EXPECT_EQ(step.load(), 1);
        runningSeenInCompletion = self->IsRunning();
        Sleep(20); // a poller must not see the task stopped yet
        step = 2;
    });
    ASSERT_TRUE(task->Start(42));
    EXPECT_EQ(task->GetUserValue(), 42u);
    while (task->IsRunning())
        Sleep(1);
    EXPECT_EQ(step.load(), 2);
    EXPECT_TRUE(runningSeenInCompletion);
    EXPECT_EQ(task->WaitUntilFinished(), WaitResult::Signaled);
    EXPECT_NE(jobThread.load(), GetCurrentThreadId());
}

TEST(AsyncTaskTest, StateRules) {
    struct Case {
        const char* name;
        bool cancellable;
    } cases[] = {{"not cancellable", false}, {"cancellable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = CreateAsyncTask();
        EXPECT_FALSE(task->Start(1)) << "no job set";
        task->RequestCancel();
        EXPECT_FALSE(task->IsCancelRequested()) << "cancel before the start does nothing";

        // Holds the job inside its body until Set, so the checks in between meet a task that is
        // certainly running.
        SyncEvent release;
        ASSERT_TRUE(release.Create(true, false));
        std::atomic<int> jobRuns{0};
        std::atomic<int> completionRuns{0};
        task->SetJob(
            [&](const std::shared_ptr<IAsyncTask>&) {
                ++jobRuns;
                release.Wait();
            },
            c.cancellable);
        task->SetCompletion([&](const std::shared_ptr<IAsyncTask>&) { ++completionRuns; });
        ASSERT_TRUE(task->Start(5));
        EXPECT_TRUE(task->IsRunning());
        EXPECT_EQ(task->IsCancellable(), c.cancellable);

        // Configuration after the start changes nothing.
        task->SetJob([&](const std::shared_ptr<IAsyncTask>&) { jobRuns += 100; }, !c.cancellable);
        // The replacements add 100 rather than 1, so the final counts of 1 would show if either of
        // them had run.
        task->SetCompletion([&](const std::shared_ptr<IAsyncTask>&) { completionRuns += 100; });
        EXPECT_EQ(task->IsCancellable(), c.cancellable);
        EXPECT_FALSE(task->Start(6)) << "second start";
        EXPECT_EQ(task->GetUserValue(), 5u);

        task->RequestCancel();
        // The request is recorded just for a task started as cancellable; the job is not
        // interrupted and still ends through the event.
        EXPECT_EQ(task->IsCancelRequested(), c.cancellable);

        release.Set();
        EXPECT_EQ(task->WaitUntilFinished(), WaitResult::Signaled);
        EXPECT_FALSE(task->IsRunning());
        EXPECT_EQ(jobRuns.load(), 1);
        EXPECT_EQ(completionRuns.load(), 1);
        // Closed after the wait, as the job uses the event until it returns.
        release.Close();
    }
}

TEST(AsyncTaskTest, OwnerMayDropTheTaskWhileItRuns) {
    SyncEvent done;
    ASSERT_TRUE(done.Create(true, false));
    {
        // The only reference held here goes at the end of the block, normally while the job still
        // sleeps; the event set by the completion shows that the task lived on.
        auto task = CreateAsyncTask();
        task->SetJob([](const std::shared_ptr<IAsyncTask>&) { Sleep(10); }, false);
        task->SetCompletion([&](const std::shared_ptr<IAsyncTask>&) { done.Set(); });
        ASSERT_TRUE(task->Start(0));
    }
    EXPECT_EQ(done.WaitFor(5000), WaitResult::Signaled);
    Sleep(20); // let the worker release the last reference
    done.Close();
}

} // namespace
} // namespace Velto
