/*
 * Exercises the dispatcher that passes editor reports on to its registered listeners. Logging
 * listeners write into one log shared by the fixture, so a comparison of the log checks who was
 * called, how often and in what order. The dispatcher holds listeners weakly, which means that
 * each test has to keep its own shared pointers for as long as a listener is to be called. Later
 * tests change the listener list from inside a report, through an action the listener runs, and
 * fix what the running pass does then.
 */
#include "core/editor_mode_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

using Strings = std::vector<std::string>;

// Logs "<name> <report>" into a shared log; an optional action runs inside every report.
class LoggingListener final : public IEditorModeListner {
public:
    // Keeps a reference to the log, which has to outlive the listener.
    LoggingListener(Strings& log, std::string name) : log_(log), name_(std::move(name)) {}

    void OnObjectDeleted(const Object&) override { Record("deleted"); }
    void OnObjectCreated(const Object&) override { Record("created"); }
    void OnPropertyChanged(const Object&, const std::shared_ptr<IProperty>&) override { Record("property"); }
    void OnObjectReparented(const Object&, const Object&, const std::shared_ptr<IHierarchy>&) override { Record("reparented"); }
    void OnObjectMovedBackward(const Object&) override { Record("backward"); }
    void OnObjectMovedForward(const Object&) override { Record("forward"); }
    void OnObjectRenamed(const Object&) override { Record("renamed"); }
    void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) override {
        Record("message " + std::to_string(kind) + " " + title + ": " + text);
    }

    // Runs once, at the next report, and is empty afterwards; set it again for another run.
    std::function<void()> action;

private:
    void Record(const std::string& report) {
        log_.push_back(name_ + " " + report);
        if (action) {
            // Moved out and cleared before the call, so a report that reaches this listener from
            // inside the action does not start it again.
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }

    Strings& log_;
    std::string name_;
};

class DispatcherTest : public testing::Test {
protected:
    std::shared_ptr<LoggingListener> Make(const std::string& name) {
        return std::make_shared<LoggingListener>(log_, name);
    }

    Strings log_;
    CEditorModeDispatcher dispatcher_;
};

TEST_F(DispatcherTest, EveryReportReachesEveryListenerInOrder) {
    auto a = Make("a");
    auto b = Make("b");
    dispatcher_.AddListener(a);
    dispatcher_.AddListener(b);
    // The objects are null because the listeners never look at them; the message entry shows that
    // its arguments arrive.
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"deleted", [&] { dispatcher_.OnObjectDeleted(nullptr); }},
        {"created", [&] { dispatcher_.OnObjectCreated(nullptr); }},
        {"property", [&] { dispatcher_.OnPropertyChanged(nullptr, nullptr); }},
        {"reparented", [&] { dispatcher_.OnObjectReparented(nullptr, nullptr, nullptr); }},
        {"backward", [&] { dispatcher_.OnObjectMovedBackward(nullptr); }},
        {"forward", [&] { dispatcher_.OnObjectMovedForward(nullptr); }},
        {"renamed", [&] { dispatcher_.OnObjectRenamed(nullptr); }},
        {"message 1 t: x", [&] { dispatcher_.ShowMessage(1, "t", "x"); }},
    };
    for (const auto& [name, report] : reports) {
        log_.clear();
        report();
        EXPECT_EQ(log_, (Strings{std::string("a ") + name, std::string("b ") + name})) << name;
    }
}

TEST_F(DispatcherTest, SuppressionStopsChangeReportsButNotMessages) {
    auto a = Make("a");
    dispatcher_.AddListener(a);
    dispatcher_.SetSuppressed(true);
    dispatcher_.OnObjectRenamed(nullptr);
    dispatcher_.OnObjectCreated(nullptr);
    dispatcher_.OnObjectReparented(nullptr, nullptr, nullptr);
    dispatcher_.ShowMessage(1, "t", "x");
    // Of the four calls only the message gets through.
    EXPECT_EQ(log_, (Strings{"a message 1 t: x"}));
    dispatcher_.SetSuppressed(false);
    dispatcher_.OnObjectRenamed(nullptr);
    EXPECT_EQ(log_.back(), "a renamed");
}

TEST_F(DispatcherTest, AddingTwiceKeepsOneEntryAndOneRemovalClearsIt) {
    auto a = Make("a");
    dispatcher_.AddListener(a);
    dispatcher_.AddListener(a);
    EXPECT_EQ(dispatcher_.GetEntryCount(), 1u);
    dispatcher_.OnObjectCreated(nullptr);
    EXPECT_EQ(log_, (Strings{"a created"}));
    dispatcher_.RemoveListener(a);
    EXPECT_EQ(dispatcher_.GetEntryCount(), 0u);
    dispatcher_.OnObjectCreated(nullptr);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(DispatcherTest, ListenersAreHeldWeaklyAndExpiredEntriesGoOnTheNextChange) {
    auto a = Make("a");
    auto b = Make("b");
    dispatcher_.AddListener(a);
    dispatcher_.AddListener(b);
    a.reset();
    dispatcher_.OnObjectCreated(nullptr);
    EXPECT_EQ(log_, (Strings{"b created"}));
    // The dead entry waits for the next add or remove.
    EXPECT_EQ(dispatcher_.GetEntryCount(), 2u);
    auto c = Make("c");
    dispatcher_.AddListener(c);
    // Still 2, but not the same two: adding c swept out the dead a, leaving b and c.
    EXPECT_EQ(dispatcher_.GetEntryCount(), 2u);
    b.reset();
    // One call empties the list: c goes by request, b because it has expired.
    dispatcher_.RemoveListener(c);
    EXPECT_EQ(dispatcher_.GetEntryCount(), 0u);
}

TEST_F(DispatcherTest, AListenerAddedDuringAPassIsCalledInThatPass) {
    auto a = Make("a");
    auto b = Make("b");
    auto late = Make("late");
    dispatcher_.AddListener(a);
    dispatcher_.AddListener(b);
    a->action = [&] { dispatcher_.AddListener(late); };
    dispatcher_.ShowMessage(1, "t", "x");
    // The late listener comes last, within the pass that was under way when it was added.
    EXPECT_EQ(log_, (Strings{"a message 1 t: x", "b message 1 t: x", "late message 1 t: x"}));
}

TEST_F(DispatcherTest, RemovingAListenerDuringAPassSkipsNoOtherListener) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    dispatcher_.AddListener(a);
    dispatcher_.AddListener(b);
    dispatcher_.AddListener(c);
    // a removes itself: the list shifts under the pass, and b must still be called.
    a->action = [&] { dispatcher_.RemoveListener(a); };
    dispatcher_.OnObjectRenamed(nullptr);
    EXPECT_EQ(log_, (Strings{"a renamed", "b renamed", "c renamed"}));

    // b removes c, which has not had its turn yet: c is not called, and nobody twice.
    log_.clear();
    b->action = [&] { dispatcher_.RemoveListener(c); };
    dispatcher_.OnObjectRenamed(nullptr);
    // a left in the first pass, and c was removed before its turn.
    EXPECT_EQ(log_, (Strings{"b renamed"}));
}

TEST(MissingClassTextTest, PiecesRunOnExactly) {
    // Compared character by character: the class name and "doesn't" stand together without a
    // blank, as do the full stop and "Object".
    EXPECT_EQ(MissingClassText("CDoor", "Door_1"),
              "Class: CDoordoesn't exist.Object: Door_1 would be deleted from map.\n"
              "Probably you have old program build.");
}

} // namespace
} // namespace Velto
