#include "reflection/trigger.h"

#include "event_test_classes.h"
#include "reflection/function_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class TriggerTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        ClearGuidRegistry();
        source = MakeRegistered<CEventSource>();
        first = MakeRegistered<CEventTarget>();
        second = MakeRegistered<CEventTarget>();
    }
    void TearDown() override { ClearGuidRegistry(); }

    int FireWith(const std::string& name, void* argument) {
        const std::shared_ptr<CTrigger> trigger = source->FindTrigger(name);
        if (!trigger)
            return kFireNoTrigger;
        SEventCallInfo info{source};
        void* elements[] = {&info, argument};
        return trigger->Fire(2, elements);
    }

    std::shared_ptr<CEventSource> source;
    std::shared_ptr<CEventTarget> first;
    std::shared_ptr<CEventTarget> second;
};

TEST_F(TriggerTest, FireResults) {
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireNoTrigger) << "the class has the event, nothing was connected";
    EXPECT_EQ(source->FireTrigger("NoSuchEvent"), kFireNoTrigger);

    ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(first->pingCalls, 1);

    const auto trigger = source->FindTrigger("OnClick");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->Fire(0, nullptr), kFireTooFewArguments);
    EXPECT_EQ(first->pingCalls, 1);

    // An event with an argument needs two elements.
    ASSERT_TRUE(source->ConnectTrigger("OnPoint", first, "SetPoint", false));
    EXPECT_EQ(source->FireTrigger("OnPoint"), kFireTooFewArguments);
    EXPECT_EQ(first->lastCall, "Ping");
    vec2 point{1.5f, 2.0f};
    EXPECT_EQ(FireWith("OnPoint", &point), kFireCalled);
    EXPECT_EQ(first->lastPoint.x, 1.5f);

    bool flag = true;
    ASSERT_TRUE(source->ConnectTrigger("OnToggled", second, "Toggle", false));
    EXPECT_EQ(FireWith("OnToggled", &flag), kFireCalled);
    EXPECT_EQ(second->lastCall, "ToggleFlag");
    EXPECT_TRUE(second->lastFlag);

    // Only empty or unresolvable connections: nothing callable.
    trigger->ClearConnections();
    trigger->AddEmptyConnection();
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireNothingCallable);
}

TEST_F(TriggerTest, DestroyedTargetIsSkippedAndKept) {
    const KYVE_GUID guid = first->GetGuid();
    ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
    ASSERT_TRUE(source->ConnectTrigger("OnClick", second, "Ping", false));
    first.reset();
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(second->pingCalls, 1);
    EXPECT_EQ(source->FindTrigger("OnClick")->GetConnectionCount(), 2);

    second.reset();
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireNothingCallable);

    const auto revived = MakeRegistered<CEventTarget>(guid);
    EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
    EXPECT_EQ(revived->pingCalls, 1);
}

TEST_F(TriggerTest, ConnectOnceAndConnectTwice) {
    ASSERT_TRUE(source->ConnectTriggerOnce("OnClick", first, "Ping", false));
    ASSERT_TRUE(source->LinkTriggerOnce("OnClick", first, "Ping"));
    EXPECT_EQ(source->FindTrigger("OnClick")->GetConnectionCount(), 1);

    ASSERT_TRUE(source->ConnectTrigger("OnOther", second, "Ping", true));
    ASSERT_TRUE(source->LinkTrigger("OnOther", second, "Ping"));
    const auto other = source->FindTrigger("OnOther");
    EXPECT_EQ(other->GetConnectionCount(), 2);
    EXPECT_EQ(other->FindConnection(second, "Ping"), 0);
    EXPECT_EQ(other->FindConnection(second, "ping"), -1) << "names are case-sensitive";
    EXPECT_EQ(other->FindConnection(first, "Ping"), -1);
    EXPECT_TRUE(other->HasConnection(second, "Ping"));
    source->FireTrigger("OnOther");
    EXPECT_EQ(second->pingCalls, 2);
}

TEST_F(TriggerTest, ConnectRefusals) {
    const struct {
        const char* name;
        const char* trigger;
        std::shared_ptr<CRttiClass> target;
        const char* function;
    } rows[] = {
        {"unknown function", "OnClick", first, "Missing"},
        {"signature differs from the event's", "OnClick", first, "UseOnObject"},
        {"unknown event", "OnNothing", first, "Ping"},
        {"no target", "OnClick", nullptr, "Ping"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(source->ConnectTrigger(row.trigger, row.target, row.function, false));
        EXPECT_FALSE(source->ConnectTriggerOnce(row.trigger, row.target, row.function, false));
    }
    EXPECT_EQ(source->GetTriggerCount(), 0u) << "a failed connection makes no trigger";

    // Definition forms refuse an event of another class.
    const auto foreign = CreateVoidTriggerDef("OnClick");
    foreign->SetOwner(CEventTarget::StaticClassInfo());
    EXPECT_FALSE(source->ConnectTriggerByDef(foreign, first, "Ping", false));
    EXPECT_EQ(source->GetOrCreateTriggerByDef(foreign), nullptr);
    EXPECT_FALSE(source->RemoveTriggerByDef(nullptr));
    EXPECT_EQ(source->FireTriggerByDef(foreign), kFireNoTrigger);
}

TEST_F(TriggerTest, TriggerListNewestFirstAndRemoval) {
    for (const char* name : {"OnClick", "OnOther", "OnLast"})
        ASSERT_TRUE(source->ConnectTrigger(name, first, "Ping", false));
    ASSERT_EQ(source->GetTriggerCount(), 3u);
    EXPECT_EQ(source->GetTrigger(0)->GetName(), "OnLast");
    EXPECT_EQ(source->GetTrigger(1)->GetName(), "OnOther");
    EXPECT_EQ(source->GetTrigger(2)->GetName(), "OnClick");
    EXPECT_EQ(source->GetTrigger(3), nullptr);

    // Disconnecting the last connection removes the trigger itself.
    EXPECT_FALSE(source->DisconnectTrigger("OnOther", second, "Ping"));
    EXPECT_TRUE(source->DisconnectTrigger("OnOther", first, "Ping"));
    EXPECT_EQ(source->GetTriggerCount(), 2u);
    EXPECT_EQ(source->FindTrigger("OnOther"), nullptr);

    EXPECT_TRUE(source->RemoveTrigger("OnLast"));
    EXPECT_FALSE(source->RemoveTrigger("OnLast"));
    EXPECT_EQ(source->GetTrigger(0)->GetName(), "OnClick");

    const auto created = source->GetOrCreateTrigger("OnToggled");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(source->GetOrCreateTrigger("OnToggled"), created);
    EXPECT_EQ(source->GetTrigger(0), created);
    EXPECT_EQ(source->GetOrCreateTriggerOfType("OnToggled", Function<void()>::StaticFunctionType().get()), nullptr);
    EXPECT_EQ(source->FindTriggerOfType("OnToggled", Function<void(bool)>::StaticFunctionType().get()), created);
}

TEST_F(TriggerTest, CopyCallableAndLists) {
    ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
    ASSERT_TRUE(source->ConnectTrigger("OnClick", second, "Ping", false));
    const auto click = source->FindTrigger("OnClick");
    const auto other = source->GetOrCreateTrigger("OnOther");
    const auto point = source->GetOrCreateTrigger("OnPoint");

    EXPECT_FALSE(point->CopyConnectionsFrom(click.get(), false)) << "another signature";
    EXPECT_EQ(point->GetConnectionCount(), 0);
    ASSERT_TRUE(other->AddConnection(first, "Toggle"));
    EXPECT_TRUE(other->CopyConnectionsFrom(click.get(), true));
    ASSERT_EQ(other->GetConnectionCount(), 2);
    EXPECT_EQ(other->GetConnection(0)->GetCaller(false), click->GetConnection(0)->GetCaller(false));
    EXPECT_EQ(other->GetConnection(2), nullptr);
    const auto empty = source->GetOrCreateTrigger("OnLast");
    EXPECT_FALSE(other->CopyConnectionsFrom(empty.get(), true));
    EXPECT_EQ(other->GetConnectionCount(), 0) << "replace cleared before finding nothing to copy";

    Function<void(bool)> longer;
    ASSERT_TRUE(first->BindFunction("Toggle", longer));
    EXPECT_FALSE(point->AddCallable(longer)) << "(bool) does not start with (vec2)";
    Function<void()> unbound;
    EXPECT_FALSE(click->AddCallable(unbound));
    EXPECT_TRUE(source->FindTrigger("OnToggled") == nullptr);
    const auto toggled = source->GetOrCreateTrigger("OnToggled");
    EXPECT_TRUE(toggled->AddCallable(longer));

    std::vector<std::string> names;
    EXPECT_TRUE(click->ListCompatibleFunctions(first, names));
    EXPECT_EQ(names, (std::vector<std::string>{"log", "Ping", "PingWithInfo", "Toggle", "Info"}));
    names.clear();
    EXPECT_TRUE(first->ListTriggersForFunction(first->FindFunction("Ping"), names) == false);
    EXPECT_TRUE(source->ListTriggersForFunction(first->FindFunction("Ping"), names));
    EXPECT_EQ(names, (std::vector<std::string>{"OnClick", "OnOther", "OnLast"}));
    names = {"kept"};
    EXPECT_TRUE(first->ListFunctionsOfType(Function<void(int)>::StaticFunctionType().get(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "UseOnObject", "SetInt"}));
    EXPECT_FALSE(first->ListFunctionsOfType(nullptr, names));
}

// The connected function changes the very trigger being fired.
TEST_F(TriggerTest, ReentrantFiringKeepsWhatFireUses) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> action;
        int expectedResult;
        int secondCalls;
    };
    const Case cases[] = {
        {"removes its own connection, the last one",
         [](TriggerTest& t) { t.source->DisconnectTrigger("OnClick", t.first, "Ping"); }, kFireCalled, -1},
        {"clears the list", [](TriggerTest& t) { t.source->FindTrigger("OnClick")->ClearConnections(); },
         kFireCalled, -1},
        {"removes the trigger", [](TriggerTest& t) { t.source->RemoveTrigger("OnClick"); }, kFireCalled, -1},
        {"replaces the list",
         [](TriggerTest& t) {
             const auto other = t.source->GetOrCreateTrigger("OnOther");
             t.source->FindTrigger("OnClick")->CopyConnectionsFrom(other.get(), true);
         },
         kFireCalled, -1},
        {"frees the sender's last other holder", [](TriggerTest& t) { t.source.reset(); }, kFireCalled, -1},
        {"frees itself", [](TriggerTest& t) { t.first.reset(); }, kFireCalled, -1},
        {"connects another, called in the same pass",
         [](TriggerTest& t) { t.source->ConnectTrigger("OnClick", t.second, "Ping", false); }, kFireCalled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(source->ConnectTrigger("OnClick", first, "Ping", false));
        ASSERT_TRUE(source->ConnectTrigger("OnOther", second, "Ping", false));
        second->pingCalls = 0;
        first->onPing = [this, &c, done = false]() mutable {
            if (!done) {
                done = true;
                c.action(*this);
            }
        };
        // Fired through plain pointers: only Fire itself holds the trigger,
        // and only the call info holds the sender.
        CTrigger* trigger = source->FindTrigger("OnClick").get();
        SEventCallInfo info{source};
        void* elements[] = {&info};
        EXPECT_EQ(trigger->Fire(1, elements), c.expectedResult);
        if (c.secondCalls >= 0) {
            EXPECT_EQ(second->pingCalls, c.secondCalls);
        }
        if (first)
            first->onPing = nullptr;
    }
}

// Three listeners on one event; the first one's handler changes the list as the firing runs.
// Every connection present at the start and not removed before its turn is called once, in
// order; one added meanwhile is called too.
TEST_F(TriggerTest, ChangesDuringAFiringMissNoListener) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&, const std::vector<std::shared_ptr<CEventTarget>>&)> action;
        // Calls of the three listeners in the first firing, then in the second.
        std::vector<int> firstCalls;
        std::vector<int> secondCalls;
    };
    const Case cases[] = {
        {"disconnects itself",
         [](TriggerTest& t, const auto& l) { t.source->DisconnectTrigger("OnClick", l[0], "Ping"); },
         {1, 1, 1},
         {1, 2, 2}},
        {"disconnects a later one",
         [](TriggerTest& t, const auto& l) { t.source->DisconnectTrigger("OnClick", l[1], "Ping"); },
         {1, 0, 1},
         {2, 0, 2}},
        {"disconnects itself and the next",
         [](TriggerTest& t, const auto& l) {
             t.source->DisconnectTrigger("OnClick", l[0], "Ping");
             t.source->DisconnectTrigger("OnClick", l[1], "Ping");
         },
         {1, 0, 1},
         {1, 0, 2}},
        {"connects the first again at the end",
         [](TriggerTest& t, const auto& l) { t.source->ConnectTrigger("OnClick", l[0], "Ping", true); },
         {2, 1, 1},
         {4, 2, 2}},
        {"fires the event again, disconnecting itself",
         [](TriggerTest& t, const auto& l) {
             t.source->DisconnectTrigger("OnClick", l[0], "Ping");
             t.source->FireTrigger("OnClick");
         },
         {1, 2, 2},
         {1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::vector<std::shared_ptr<CEventTarget>> listeners = {first, second, MakeRegistered<CEventTarget>()};
        for (const auto& listener : listeners)
            ASSERT_TRUE(source->ConnectTrigger("OnClick", listener, "Ping", true));
        first->onPing = [this, &c, &listeners, done = false]() mutable {
            if (!done) {
                done = true;
                c.action(*this, listeners);
            }
        };
        const auto calls = [&listeners] {
            std::vector<int> made;
            for (const auto& listener : listeners)
                made.push_back(listener->pingCalls);
            return made;
        };
        EXPECT_EQ(source->FireTrigger("OnClick"), kFireCalled);
        EXPECT_EQ(calls(), c.firstCalls);
        source->FireTrigger("OnClick");
        EXPECT_EQ(calls(), c.secondCalls);
        first->onPing = nullptr;
    }
}

} // namespace
} // namespace Velto::Test
