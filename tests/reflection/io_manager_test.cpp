/*
 * Drives the process-wide CIOManager through loads, saves and activation, and checks when, where
 * and in what order they run. Requests end up in a recording hook; the hook and the listeners
 * write into a shared ThreadLog, so the log's order shows how they interleave. A test starts a
 * request, waits with WaitFor for a log entry or with WaitUntilIdle for the end, and then reads
 * what was recorded. Hold keeps an operation open until Release, which makes the states in the
 * middle of a request observable.
 */
#include "reflection/io_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/async_task.h"
#include "support/hierarchy_io_hook_double.h"

namespace Velto {
namespace {

using Test::OpaqueHandle;
using Test::RecordingHierarchyIOHook;
using Test::ThreadLog;

// Logs "<name> started|failed|finished" with the thread and the manager it was told about.
class RecordingListener final : public IIOManagerListener {
public:
    // The log is kept by reference, so it must outlive the listener. The name becomes the first
    // word of each log entry.
    RecordingListener(ThreadLog& log, std::string name) : log_(log), name_(std::move(name)) {}

    void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) override { Record("started", manager); }
    void OnLoadFailed(const std::shared_ptr<IIOManager>& manager) override { Record("failed", manager); }
    void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) override { Record("finished", manager); }

    struct Heard {
        std::string what;
        std::thread::id thread;
        // Not held: the listener must not keep the manager alive.
        const IIOManager* manager;
    };
    // Returns a copy made under the lock, so the caller can walk it while a worker thread still
    // appends.
    std::vector<Heard> Heards() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }

private:
    // Stores the record first and logs second: a test that has seen the log entry can rely on the
    // matching Heard being there.
    void Record(const std::string& what, const std::shared_ptr<IIOManager>& manager) {
        {
            // The inner scope ends the lock before the call into the log, so mutex_ is not held
            // while other code runs.
            std::lock_guard lock(mutex_);
            heard_.push_back({what, std::this_thread::get_id(), manager.get()});
        }
        log_.Add(name_ + " " + what);
    }

    ThreadLog& log_;
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<Heard> heard_;
};

// Members are built from top to bottom and destroyed in reverse. The hook takes log_, so the log
// comes first and goes last, and the manager is let go before both.
class IOManagerTest : public ::testing::Test {
protected:
    ThreadLog log_;
    RecordingHierarchyIOHook hook_{log_};
    // The instance lives only as long as someone owns it, so the fixture's pointer is what keeps
    // one manager in place through a test.
    std::shared_ptr<CIOManager> manager_ = GetIOManagerInstance();
    // The tests use the hierarchy for its identity alone: it is handed to a request and compared
    // by pointer in the hook's record.
    std::shared_ptr<IHierarchy> hierarchy_ = OpaqueHandle<IHierarchy>();

    // A worker may still be inside the hook when the test body ends. Waiting here keeps the hook
    // and the log alive until it has left them. manager_ must not be null at this point, so a test
    // that drops it has to fetch it again.
    void TearDown() override { manager_->WaitUntilIdle(); }
};

TEST_F(IOManagerTest, EachRequestCallsItsHierarchyOperationOnAWorkerThread) {
    auto node = OpaqueHandle<IXMLNode>();
    auto parent = OpaqueHandle<CHierarchyObject>();
    auto writer = OpaqueHandle<IStreamWriter>();
    // One request and the arguments the hook must receive from it. The three uses flags choose
    // between the handle above and null; path is empty and flag false where the request takes no
    // such argument.
    struct Case {
        const char* operation;
        std::function<bool(IIOManager&)> start;
        std::string path;
        bool usesNode;
        bool flag;
        bool usesParent;
        bool usesWriter;
    };
    const Case cases[] = {
        {"LoadFile", [&](IIOManager& m) { return m.LoadFile(hierarchy_, "scenes/a.kyve", true); }, "scenes/a.kyve",
         false, true, false, false},
        {"LoadFile", [&](IIOManager& m) { return m.LoadFile(hierarchy_, "scenes/b.kyve", false); }, "scenes/b.kyve",
         false, false, false, false},
        {"LoadXml", [&](IIOManager& m) { return m.LoadXml(hierarchy_, node, true); }, "", true, true, false, false},
        {"LoadXml", [&](IIOManager& m) { return m.LoadXml(hierarchy_, node, false); }, "", true, false, false,
         false},
        {"LoadFileInto", [&](IIOManager& m) { return m.LoadFileInto(hierarchy_, "parts/c.kyve", parent); },
         "parts/c.kyve", false, false, true, false},
        {"LoadXmlInto", [&](IIOManager& m) { return m.LoadXmlInto(hierarchy_, node, parent); }, "", true, false,
         true, false},
        {"Activate", [&](IIOManager& m) { return m.ActivateHierarchy(hierarchy_); }, "", false, false, false, false},
        {"SaveCompressed", [&](IIOManager& m) { return m.SaveHierarchy(hierarchy_, writer); }, "", false, false,
         false, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The path is added because the two LoadFile rows share an operation name.
        SCOPED_TRACE(c.operation + std::string(" ") + c.path);
        ASSERT_TRUE(c.start(*manager_));
        // The call is recorded on a worker thread, so the record is complete only after this wait.
        manager_->WaitUntilIdle();
        const std::vector<RecordingHierarchyIOHook::Call> calls = hook_.Calls();
        // The hook keeps the calls of earlier rows, so row i must bring the total to i + 1:
        // exactly one operation per request. The assert also keeps back() off an empty list.
        ASSERT_EQ(calls.size(), i + 1);
        const RecordingHierarchyIOHook::Call& call = calls.back();
        EXPECT_EQ(call.operation, c.operation);
        EXPECT_EQ(call.hierarchy, hierarchy_);
        EXPECT_EQ(call.path, c.path);
        EXPECT_EQ(call.node, c.usesNode ? node : nullptr);
        EXPECT_EQ(call.flag, c.flag);
        EXPECT_EQ(call.parent, c.usesParent ? parent : nullptr);
        EXPECT_EQ(call.writer, c.usesWriter ? writer : nullptr);
        EXPECT_NE(call.thread, std::this_thread::get_id());
    }
}

// A second request, load or save, waits until the first has finished: the first is held open
// while the main thread asks for the second, and must still end before the second begins. The
// order is the proof; the releaser's bounded wait only gives a manager that does not wait the
// chance to begin the second early, and costs a waiting one that time.
TEST_F(IOManagerTest, ASecondRequestWaitsUntilTheFirstHasFinished) {
    // The three requests below are used in several rows and capture locals by reference, so they
    // must stay in scope for the whole loop.
    auto writer = OpaqueHandle<IStreamWriter>();
    struct Request {
        std::function<bool()> start;
        std::string entry; // what the hook logs when it begins
    };
    const Request loadA{[&] { return manager_->LoadFile(hierarchy_, "a.kyve", true); }, "LoadFile a.kyve"};
    const Request loadB{[&] { return manager_->LoadFile(hierarchy_, "b.kyve", true); }, "LoadFile b.kyve"};
    // The hook logs the operation and its path, with "-" standing where there is no path, and adds
    // " done" at the end.
    const Request save{[&] { return manager_->SaveHierarchy(hierarchy_, writer); }, "SaveCompressed -"};
    const struct {
        const char* name;
        const Request& first;
        const Request& second;
    } cases[] = {
        {"two loads in a row", loadA, loadB},
        {"a save after a load", loadA, save},
        {"a load after a save", save, loadB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A log and a hook of its own for each row: the same entries occur in several rows, and
        // IndexOf must find those of this row.
        ThreadLog log;
        RecordingHierarchyIOHook hook(log);
        // Must come before the start, or the first request could be over before the second is
        // asked for.
        hook.Hold();
        ASSERT_TRUE(c.first.start());
        log.WaitFor(c.first.entry);
        // The release needs its own thread. The second start may block the main thread until the
        // first request has ended, so a release placed after it on the main thread would never be
        // reached.
        std::thread releaser([&] {
            log.WaitFor("asking for the second");
            log.WaitFor(c.second.entry, std::chrono::milliseconds(100));
            hook.Release();
        });
        // Logged right before the call, so the releaser does not let the first request go before
        // the main thread is about to ask.
        log.Add("asking for the second");
        // An expectation and not an assert: returning here would destroy a joinable std::thread,
        // which terminates the program.
        EXPECT_TRUE(c.second.start());
        manager_->WaitUntilIdle();
        // The releaser uses the row's log and hook by reference, so it must have ended before they
        // leave scope.
        releaser.join();
        const std::size_t firstDone = log.IndexOf(c.first.entry + " done");
        const std::size_t secondBegun = log.IndexOf(c.second.entry);
        // Both positions must exist before they are compared, since a position of kMissing says
        // nothing about order.
        ASSERT_NE(firstDone, ThreadLog::kMissing);
        ASSERT_NE(secondBegun, ThreadLog::kMissing);
        EXPECT_LT(firstDone, secondBegun);
        EXPECT_NE(log.IndexOf(c.second.entry + " done"), ThreadLog::kMissing);
    }
}

TEST_F(IOManagerTest, BusyWhileARequestRunsAndIdleForGoodOnceItEnds) {
    auto writer = OpaqueHandle<IStreamWriter>();
    const struct {
        const char* name;
        std::function<bool()> start;
        std::string entry;
    } cases[] = {
        {"load", [&] { return manager_->LoadFile(hierarchy_, "a.kyve", false); }, "LoadFile a.kyve"},
        {"save", [&] { return manager_->SaveHierarchy(hierarchy_, writer); }, "SaveCompressed -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(manager_->IsBusy());
        hook_.Hold();
        ASSERT_TRUE(c.start());
        // Asked before the worker is known to have begun: the manager has to be busy from the
        // moment the start returns.
        EXPECT_TRUE(manager_->IsBusy());
        log_.WaitFor(c.entry);
        EXPECT_TRUE(manager_->IsBusy());
        EXPECT_TRUE(manager_->IsBusy()) << "asking does not make it idle";
        hook_.Release();
        manager_->WaitUntilIdle();
        // Repeated because a query that used up the idle signal would answer correctly once and
        // wrongly after that.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(manager_->IsBusy()) << "ask " << i;
    }
    // Asking left the event in place: another request starts and ends.
    ASSERT_TRUE(manager_->ActivateHierarchy(hierarchy_));
    manager_->WaitUntilIdle();
    EXPECT_FALSE(manager_->IsBusy());
    // One load, one save and the activation.
    EXPECT_EQ(hook_.Calls().size(), 3u);
}

TEST_F(IOManagerTest, WaitUntilIdleOnAnIdleManagerReturnsAtOnceAndLeavesItIdle) {
    // The second of the two waits matters: if a wait consumed the idle state, the next one would
    // block.
    manager_->WaitUntilIdle();
    manager_->WaitUntilIdle();
    EXPECT_FALSE(manager_->IsBusy());
    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "a.kyve", false));
    manager_->WaitUntilIdle();
    manager_->WaitUntilIdle();
    EXPECT_FALSE(manager_->IsBusy());
    EXPECT_EQ(hook_.Calls().size(), 1u);
}

TEST_F(IOManagerTest, AListenerAddedTwiceHearsEachLoadOnceAndNoSave) {
    auto listener = std::make_shared<RecordingListener>(log_, "first");
    auto other = std::make_shared<RecordingListener>(log_, "second");
    manager_->AddListener(listener);
    manager_->AddListener(other);
    manager_->AddListener(listener);
    // Null must be accepted and leave no trace; the expected log below has entries from the two
    // real listeners alone.
    manager_->AddListener(nullptr);

    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "a.kyve", true));
    manager_->WaitUntilIdle();
    ASSERT_TRUE(manager_->SaveHierarchy(hierarchy_, OpaqueHandle<IStreamWriter>()));
    manager_->WaitUntilIdle();
    ASSERT_TRUE(manager_->LoadXml(hierarchy_, OpaqueHandle<IXMLNode>(), false));
    manager_->WaitUntilIdle();

    // Listeners are told in the order they were added, "started" before the operation begins and
    // "finished" after its "done". The save in the middle stands without listener entries.
    const std::vector<std::string> expected = {
        "first started", "second started", "LoadFile a.kyve", "LoadFile a.kyve done", "first finished",
        "second finished", "SaveCompressed -", "SaveCompressed - done", "first started", "second started",
        "LoadXml -", "LoadXml - done", "first finished", "second finished"};
    EXPECT_EQ(log_.Entries(), expected);
    for (const auto& heard : listener->Heards()) {
        SCOPED_TRACE(heard.what);
        EXPECT_EQ(heard.manager, manager_.get());
        // Started on the asking thread, finished on the loader thread.
        EXPECT_EQ(heard.thread == std::this_thread::get_id(), heard.what == "started");
    }

    // Removed, or gone without being removed: nothing more is heard.
    manager_->RemoveListener(listener);
    // The manager does not own its listeners, so this ends the second one while it is still added.
    other.reset();
    ASSERT_TRUE(manager_->ActivateHierarchy(hierarchy_));
    manager_->WaitUntilIdle();
    EXPECT_EQ(listener->Heards().size(), 4u);
    // The activation adds its begin and its end and nothing else: 14 + 2 = 16 entries.
    EXPECT_EQ(log_.Entries().size(), expected.size() + 2);

    auto late = std::make_shared<RecordingListener>(log_, "late");
    manager_->AddListener(late);
    // Added again so that RemoveAllListeners has two live listeners to drop.
    manager_->AddListener(listener);
    manager_->RemoveAllListeners();
    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "b.kyve", false));
    manager_->WaitUntilIdle();
    EXPECT_TRUE(late->Heards().empty());
    EXPECT_EQ(listener->Heards().size(), 4u);
}

// A refused start gives the idle state back: the manager answers idle at once, and the next
// request starts and ends.
TEST_F(IOManagerTest, RefusedStartsLeaveTheManagerIdle) {
    auto listener = std::make_shared<RecordingListener>(log_, "listener");
    manager_->AddListener(listener);
    auto node = OpaqueHandle<IXMLNode>();
    auto parent = OpaqueHandle<CHierarchyObject>();
    // An empty pointer; six rows use it, and the last row has a hierarchy but no writer.
    const std::shared_ptr<IHierarchy> none;
    const struct {
        const char* name;
        std::function<bool()> start;
    } cases[] = {
        {"file load without hierarchy", [&] { return manager_->LoadFile(none, "a.kyve", true); }},
        {"xml load without hierarchy", [&] { return manager_->LoadXml(none, node, true); }},
        {"file load into without hierarchy", [&] { return manager_->LoadFileInto(none, "a.kyve", parent); }},
        {"xml load into without hierarchy", [&] { return manager_->LoadXmlInto(none, node, parent); }},
        {"activation without hierarchy", [&] { return manager_->ActivateHierarchy(none); }},
        {"save without hierarchy", [&] { return manager_->SaveHierarchy(none, OpaqueHandle<IStreamWriter>()); }},
        {"save without writer", [&] { return manager_->SaveHierarchy(hierarchy_, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.start());
        // An assert, because going on with a manager stuck in the busy state would hang the next
        // wait.
        ASSERT_FALSE(manager_->IsBusy()) << "a later request would wait for ever";
        EXPECT_TRUE(log_.Entries().empty()) << "nothing started, so nothing is heard";
    }
    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "a.kyve", true));
    manager_->WaitUntilIdle();
    EXPECT_EQ(log_.Entries(), (std::vector<std::string>{"listener started", "LoadFile a.kyve",
                                                        "LoadFile a.kyve done", "listener finished"}));
}

// The worker keeps the manager alive: dropped by its last owner during a load, it ends when
// the load has, and the load still reports its end.
TEST_F(IOManagerTest, AManagerDroppedDuringALoadLivesUntilTheLoadEnds) {
    auto listener = std::make_shared<RecordingListener>(log_, "listener");
    manager_->AddListener(listener);
    hook_.Hold();
    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "a.kyve", true));
    // The worker must be inside the load before the last owner lets go, or the test would not show
    // who keeps the manager alive.
    log_.WaitFor("LoadFile a.kyve");
    std::weak_ptr<CIOManager> watched = manager_;
    manager_.reset();
    EXPECT_FALSE(watched.expired());
    // Both pointers are temporaries that end with this statement, so the comparison does not
    // prolong the manager's life.
    EXPECT_EQ(GetIOManagerInstance(), watched.lock()) << "still the process-wide manager";
    hook_.Release();
    log_.WaitFor("listener finished");
    // "finished" is logged while the worker still holds its reference, so the manager may outlive
    // that entry for a moment.
    while (!watched.expired())
        std::this_thread::yield();
    // The fixture's and the hook's record: the worker let go of its own before it finished.
    EXPECT_EQ(hierarchy_.use_count(), 2);
    // The old manager is gone, so this makes a new one, which TearDown needs too.
    manager_ = GetIOManagerInstance();
    EXPECT_FALSE(manager_->IsBusy());
}

// With background work inline (replays), every request has run to its end on the asking
// thread when the start call returns, the listeners hear it there, and no task starts, so its
// owner runs the job itself.
TEST_F(IOManagerTest, InlineBackgroundWorkRunsEachRequestOnTheAskingThread) {
    auto listener = std::make_shared<RecordingListener>(log_, "listener");
    manager_->AddListener(listener);
    // The switch is global. Results are therefore stored in locals and asserted after it is turned
    // off again, so a failed assert cannot leave it on for later tests.
    SetBackgroundWorkInline(true);
    const bool loaded = manager_->LoadFile(hierarchy_, "a.kyve", true);
    // Copied before the save adds its own entries. No wait is needed, as the load has already
    // ended.
    const std::vector<std::string> afterLoad = log_.Entries();
    const bool saved = manager_->SaveHierarchy(hierarchy_, OpaqueHandle<IStreamWriter>());
    const bool busy = manager_->IsBusy();
    std::shared_ptr<IAsyncTask> task = manager_->CreateAsyncTask();
    bool ran = false;
    task->SetJob([&](const std::shared_ptr<IAsyncTask>&) { ran = true; }, false);
    const bool started = task->Start(0);
    SetBackgroundWorkInline(false);

    EXPECT_TRUE(loaded);
    EXPECT_EQ(afterLoad, (std::vector<std::string>{"listener started", "LoadFile a.kyve", "LoadFile a.kyve done",
                                                   "listener finished"}));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(busy);
    const std::vector<RecordingHierarchyIOHook::Call> calls = hook_.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].operation, "SaveCompressed");
    for (const auto& call : calls)
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.operation;
    for (const auto& heard : listener->Heards())
        EXPECT_EQ(heard.thread, std::this_thread::get_id()) << heard.what;
    EXPECT_FALSE(started);
    EXPECT_FALSE(ran);
    // Back to the worker threads.
    ASSERT_TRUE(manager_->LoadFile(hierarchy_, "b.kyve", false));
    manager_->WaitUntilIdle();
    EXPECT_NE(hook_.Calls().back().thread, std::this_thread::get_id());
    // The task that was refused while work ran inline keeps its job and can be started now.
    ASSERT_TRUE(task->Start(0));
    task->WaitUntilFinished();
    EXPECT_TRUE(ran);
}

// Uses no fixture, because the fixture's own pointer would keep the manager alive and the expiry
// below could not be seen.
TEST(IOManagerInstanceTest, OneManagerWhileHeldAndTasksOfTheirOwn) {
    std::shared_ptr<CIOManager> manager = GetIOManagerInstance();
    EXPECT_EQ(GetIOManagerInstance(), manager);
    std::weak_ptr<CIOManager> watched = manager;

    std::shared_ptr<IAsyncTask> first = manager->CreateAsyncTask();
    std::shared_ptr<IAsyncTask> second = manager->CreateAsyncTask();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    bool ran = false;
    first->SetJob([&](const std::shared_ptr<IAsyncTask>&) { ran = true; }, false);
    ASSERT_TRUE(first->Start(7));
    EXPECT_EQ(first->WaitUntilFinished(), WaitResult::Signaled);
    EXPECT_TRUE(ran);

    // Both tasks are still alive here, so an expired pointer proves that they hold no reference to
    // the manager.
    manager.reset();
    EXPECT_TRUE(watched.expired()) << "the tasks do not hold the manager";
    manager = GetIOManagerInstance();
    EXPECT_FALSE(manager->IsBusy());
}

} // namespace
} // namespace Velto
