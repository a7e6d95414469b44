// The timer: its countdown, repeats, pause, the frozen hierarchy, finishing
// all animations, changes through the property system, the random spread,
// self-deletion, named timers through the installed script hook, and the
// three timer actions.
#include "core/random.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/scene_classes.h"
#include "scene/timer.h"
#include "scripting/timer_actions.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Logs the timer's triggers into the script log, and is the function a named timer calls.
class CTimerListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void HeardStart() { ScriptCallLog().push_back("trigger OnStart"); }
    void HeardStop() { ScriptCallLog().push_back("trigger OnStop"); }
    void HeardTimer() { ScriptCallLog().push_back("trigger OnTimer"); }
    void Ring() { ScriptCallLog().push_back("ring"); }
    // A two-step cycle on kept timers, and one timer that starts itself again.
    void Tick() {
        ScriptCallLog().push_back("tick");
        // Runs while the Tick timer is firing, so each half of the cycle starts the other from
        // inside a callback.
        StartKeptTimer("Tock", "Tock", 0.5f, false);
    }
    void Tock() {
        ScriptCallLog().push_back("tock");
        StartKeptTimer("Tick", "Tick", 0.5f, false);
    }
    void Again() {
        ScriptCallLog().push_back("again");
        // Asks for the very timer whose firing led here, so a kept timer must accept a new start
        // from inside its own callback.
        StartKeptTimer("Again", "Again", 0.5f, false);
    }
};

} // namespace

VELTO_RTTI_CLASS(CTimerListener, CHierarchyObject, "CTestTimerListener", 0);

bool CTimerListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The strings are the names by which the functions are found later: ConnectTrigger is given
    // the Heard names and StartTimer or StartKeptTimer the others. Renaming one here means
    // changing the strings in the tests as well.
    classInfo->AddFunction(MakeFunctionDef("HeardStart", &CTimerListener::HeardStart));
    classInfo->AddFunction(MakeFunctionDef("HeardStop", &CTimerListener::HeardStop));
    classInfo->AddFunction(MakeFunctionDef("HeardTimer", &CTimerListener::HeardTimer));
    classInfo->AddFunction(MakeFunctionDef("Ring", &CTimerListener::Ring));
    classInfo->AddFunction(MakeFunctionDef("Tick", &CTimerListener::Tick));
    classInfo->AddFunction(MakeFunctionDef("Tock", &CTimerListener::Tock));
    classInfo->AddFunction(MakeFunctionDef("Again", &CTimerListener::Again));
    // A field without a value, named with the word that begins the child names of named timers:
    // the timer Blink is looked up as Timers_Blink.
    classInfo->AddField(CreateValuelessField("", "Timers"));
    return true;
}

namespace {

// The tests drive time in two ways. Calling Update on the timer moves that one alone, which suits
// the countdown; calling it on the hierarchy is needed where removal or the order among several
// timers matters.
class TimerTest : public ScriptingFixture {
protected:
    void SetUp() override {
        RegisterSceneClasses();
        CTimerListener::StaticClassInfo();
        ScriptingFixture::SetUp();
        // Seeded anew for each test, and last, so the random runs depend neither on the tests
        // before nor on draws made during the set-up.
        EngineSeedRand(7);
    }

    // A timer whose three events are heard (trigger) and answered (an action each).
    std::shared_ptr<CTimer> MakeTimer(float seconds, bool looped = false, std::int32_t repeats = 0) {
        // Each call makes a new listener and the member then holds the newest one, so a test that
        // makes several timers has a separate listener for each.
        listener = MakeOf<CTimerListener>("Listener");
        auto timer = MakeOf<CTimer>("Clock");
        timer->timer = seconds;
        timer->looped = looped;
        timer->repeatCount = repeats;
        for (const char* event : {"OnStart", "OnStop", "OnTimer"}) {
            // Skipping the first two letters turns the event into the name of its function:
            // OnStart becomes HeardStart.
            EXPECT_TRUE(timer->ConnectTrigger(event, listener, std::string("Heard") + (event + 2), false));
            // Nothing connects this action explicitly. It is a child of the timer whose name
            // begins with the event, and the expected logs show it executing after that event's
            // trigger.
            MakeOf<CLoggingAction>(std::string(event) + "_Act", timer);
        }
        return timer;
    }
    // Counts over the whole log, so the number runs from the last time the log was cleared and
    // takes in every timer that logged since then.
    static int Fired() {
        int count = 0;
        for (const auto& entry : ScriptCallLog())
            count += entry == "trigger OnTimer" ? 1 : 0;
        return count;
    }

    std::shared_ptr<CTimerListener> listener;
};

TEST_F(TimerTest, EventsRaiseTheTriggerThenTheActions) {
    const auto timer = MakeTimer(1.0f);
    ASSERT_TRUE(timer->StartTimer(true));
    EXPECT_EQ(timer->timeLeft, 1.0f);
    timer->Update(0.5f);
    EXPECT_EQ(Fired(), 0);
    // The second half second brings the time left to exactly zero, and that is enough to fire. One
    // second splits into halves without rounding, so the test needs no tolerance.
    timer->Update(0.5f);
    EXPECT_TRUE(timer->StopTimer());
    EXPECT_EQ(ScriptCallLog(), (Log{"trigger OnStart", "execute OnStart_Act", "trigger OnTimer", "execute OnTimer_Act",
                                    "trigger OnStop", "execute OnStop_Act"}));
    EXPECT_FALSE(timer->active);
}

TEST_F(TimerTest, LoopedTimersFireAsTheirRepeatCountAllows) {
    struct Case {
        const char* label;
        float seconds;
        std::int32_t repeats;
        float frame;
        int frames;
        int fired;
        bool activeAfter;
    };
    // The repeat count tells how many runs follow the first: three repeats of one second fire at
    // 1, 2, 3 and 4 seconds. The 40 frames of 0.5 cover 20 seconds, so the surplus shows that
    // nothing fires afterwards. A count of 0 sets no limit.
    const Case cases[] = {
        {"zero time, endless: every update", 0.0f, 0, 0.1f, 25, 25, true},
        {"three repeats: four runs", 1.0f, 3, 0.5f, 40, 4, false},
        {"one repeat: two runs", 1.0f, 1, 0.25f, 40, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptCallLog().clear();
        const auto timer = MakeTimer(c.seconds, true, c.repeats);
        ASSERT_TRUE(timer->StartTimer(true));
        for (int i = 0; i < c.frames; ++i)
            timer->Update(c.frame);
        EXPECT_EQ(Fired(), c.fired);
        EXPECT_EQ(timer->active, c.activeAfter);
    }
}

TEST_F(TimerTest, PausingKeepsTheTimeLeftAndOnlyAPausedTimerResumes) {
    const auto timer = MakeTimer(2.0f);
    const auto pause = MakeOf<CPauseTimerAction>("Pause");
    const auto resume = MakeOf<CStartTimerAction>("Resume");
    pause->targetTimer = reference_ptr<CTimer>(timer);
    resume->targetTimer = reference_ptr<CTimer>(timer);

    EXPECT_FALSE(pause->Run()) << "an inactive timer does not pause";
    ASSERT_TRUE(timer->StartTimer(true));
    EXPECT_FALSE(resume->Run()) << "a timer that is not paused is not resumed";
    timer->Update(0.5f);
    EXPECT_TRUE(pause->Run());
    EXPECT_FALSE(pause->Run()) << "already paused";
    timer->Update(5.0f);
    // Of the 2 seconds, 0.5 passed before the pause. The 5 seconds during it do not count, though
    // they are more than the whole run, so 1.5 remain.
    EXPECT_EQ(timer->timeLeft, 1.5f);
    EXPECT_FALSE(timer->IsAnimating());
    ScriptCallLog().clear();
    EXPECT_TRUE(resume->Run());
    EXPECT_EQ(timer->timeLeft, 1.5f);
    EXPECT_EQ(ScriptCallLog(), Log{}) << "resuming raises no event";
    timer->Update(1.5f);
    EXPECT_EQ(Fired(), 1);

    // Forced: a new run with "OnStart".
    resume->forceReset = true;
    ScriptCallLog().clear();
    EXPECT_TRUE(resume->Run());
    // The forced start takes the full 2 seconds from the timer's setting instead of going on from
    // what was left.
    EXPECT_EQ(timer->timeLeft, 2.0f);
    EXPECT_EQ(ScriptCallLog(), (Log{"trigger OnStart", "execute OnStart_Act"}));
}

TEST_F(TimerTest, AFrozenHierarchyChangesTheStateSilentlyAndDoesNotCount) {
    const auto timer = MakeTimer(1.0f);
    hierarchy->SetFrozen(true);
    EXPECT_TRUE(timer->StartTimer(true));
    EXPECT_TRUE(timer->active);
    // Five times the run length, so a countdown that ignored the freeze would show at once.
    timer->Update(5.0f);
    EXPECT_EQ(timer->timeLeft, 1.0f);
    EXPECT_TRUE(timer->StopTimer());
    EXPECT_FALSE(timer->active);
    EXPECT_EQ(ScriptCallLog(), Log{});

    hierarchy->SetFrozen(false);
    // The stop above left the timer inactive, so it is started again; the log is still empty and
    // the single firing belongs to this run.
    timer->StartTimer(true);
    timer->Update(1.0f);
    EXPECT_EQ(Fired(), 1);
}

TEST_F(TimerTest, OnlyACountingOneShotTimerKeepsTheHierarchyBusy) {
    struct Case {
        const char* label;
        bool looped;
        bool paused;
        bool fastForward;
        bool animating;
    };
    // The first row is the one that animates, and each of the others differs from it in a single
    // flag, so a failing row names the flag that was misread.
    const Case cases[] = {
        {"counting", false, false, true, true},
        {"looped", true, false, true, false},
        {"paused", false, true, true, false},
        {"without fast forward", false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto timer = MakeTimer(3.0f, c.looped);
        timer->useFastForward = c.fastForward;
        timer->StartTimer(true);
        // Written to the field after the start, without a pause action, so the row tests only how
        // IsAnimating reads the flag.
        timer->paused = c.paused;
        EXPECT_EQ(timer->IsAnimating(), c.animating) << c.label;
    }
    EXPECT_FALSE(MakeTimer(3.0f)->IsAnimating()) << "inactive";
}

TEST_F(TimerTest, FinishingAllAnimationsFiresARepeatingTimerTwice) {
    const auto timer = MakeTimer(30.0f, false, 5);
    ASSERT_TRUE(timer->StartTimer(true));
    // No Update is called in this test, so both firings come from this call and not from the 30
    // seconds passing. Afterwards the timer must be inactive, or it would still count as busy.
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_EQ(Fired(), 2);
    EXPECT_FALSE(timer->active);
    EXPECT_FALSE(timer->IsAnimating());
}

TEST_F(TimerTest, PropertyChangesStartStopAndReset) {
    const auto timer = MakeTimer(4.0f);
    const auto property = [&](const char* name) {
        std::shared_ptr<IProperty> found = timer->FindProperty(name, "");
        EXPECT_TRUE(found) << name;
        return found;
    };
    // Writing the property has the effect of StartTimer, events included, and does not merely set
    // the flag.
    property("Active")->SetBool(true);
    EXPECT_EQ(ScriptCallLog(), (Log{"trigger OnStart", "execute OnStart_Act"}));
    EXPECT_EQ(timer->timeLeft, 4.0f);
    timer->Update(1.0f);
    property("Timer")->SetFloat(9.0f);
    // One of the 4 seconds had passed, leaving 3. The change starts the countdown over at 9; the
    // second already spent is not taken off, which would give 8.
    EXPECT_EQ(timer->timeLeft, 9.0f);
    ScriptCallLog().clear();
    property("Active")->SetBool(false);
    EXPECT_EQ(ScriptCallLog(), (Log{"trigger OnStop", "execute OnStop_Act"}));
    EXPECT_FALSE(timer->active);
}

TEST_F(TimerTest, IntervalVarSpreadsTheRunsOnTheSeededRand) {
    const auto timer = MakeTimer(1.0f, true);
    timer->intervalVar = 0.5f;
    timer->StartTimer(true);
    // Both start outside the possible range of 1.0 to 1.5, so the first run replaces them.
    float low = 10.0f;
    float high = 0.0f;
    for (int run = 0; run < 200; ++run) {
        // The length is drawn when a run starts, so the time left before any update is the whole
        // run. Updating by just that much ends it and draws the next, which gives one firing for
        // each pass of the loop.
        const float length = timer->timeLeft;
        low = std::min(low, length);
        high = std::max(high, length);
        EXPECT_GE(length, 1.0f);
        EXPECT_LT(length, 1.5f);
        timer->Update(length);
    }
    EXPECT_EQ(Fired(), 200);
    // The outer 0.05 at either end is a tenth of the 0.5 spread. With even draws, 200 runs would
    // all miss one such end with a chance of 0.9 to the power of 200, less than one in a billion,
    // and the fixed seed makes the outcome the same each time.
    EXPECT_LT(low, 1.05f) << "the spread reaches its start";
    EXPECT_GT(high, 1.45f) << "and nearly its end";

    // The same seed gives the same runs.
    EngineSeedRand(7);
    // The forced start comes right after the seeding, so its length is the first draw of the
    // sequence both times.
    timer->StartTimer(true);
    const float first = timer->timeLeft;
    EngineSeedRand(7);
    timer->StartTimer(true);
    EXPECT_EQ(timer->timeLeft, first);
}

TEST_F(TimerTest, AutoDeleteRemovesAFiredTimerAtTheEndOfTheUpdate) {
    const auto timer = MakeTimer(1.0f);
    timer->autoDelete = true;
    timer->StartTimer(true);
    // Updated through the hierarchy, because the removal happens at the end of its update and not
    // inside the timer's own.
    hierarchy->Update(0.5f);
    EXPECT_EQ(timer->GetOwningHierarchy(), hierarchy.get());
    hierarchy->Update(0.5f);
    EXPECT_EQ(Fired(), 1);
    // The test's pointer keeps the removed timer alive, so its GUID can still be read for the
    // lookup.
    EXPECT_EQ(hierarchy->FindObjectByGuid(timer->GetGuid()), nullptr);
    EXPECT_EQ(hierarchy->GetRoot()->FindChild("Clock"), nullptr);

    // A looped timer is kept.
    const auto looped = MakeTimer(1.0f, true);
    looped->autoDelete = true;
    looped->StartTimer(true);
    hierarchy->Update(1.0f);
    EXPECT_NE(hierarchy->FindObjectByGuid(looped->GetGuid()), nullptr);
}

TEST_F(TimerTest, NamedTimerCallsItsFunctionOnceAndDeletesItself) {
    const auto owner = MakeOf<CTimerListener>("Lamp");
    ASSERT_TRUE(owner->StartTimer("Blink", "Ring", 0.5f, true));
    const auto timer = DynamicCast<CTimer>(owner->FindChild("Timers_Blink"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->active) << "started through the installed hook";
    EXPECT_TRUE(timer->autoDelete);
    EXPECT_EQ(timer->timeLeft, 0.5f);
    hierarchy->Update(0.25f);
    EXPECT_EQ(ScriptCallLog(), Log{});
    hierarchy->Update(0.25f);
    // Twice the timer's length again: a timer that had looped or stayed behind would add another
    // ring to the log.
    hierarchy->Update(1.0f);
    EXPECT_EQ(ScriptCallLog(), Log{"ring"});
    EXPECT_EQ(owner->FindChild("Timers_Blink"), nullptr);
}

// Each step of a cycle starts the next on a kept timer: the timers are made once, and a
// timer started again counts from the next update whether it comes before or after the one
// that fired, as a new timer would.
TEST_F(TimerTest, KeptTimersRunACycleOnTheSameTimersAndTheirExactTimes) {
    const auto owner = MakeOf<CTimerListener>("Lamp");
    ASSERT_TRUE(owner->StartKeptTimer("Tick", "Tick", 0.5f, false));
    ASSERT_TRUE(owner->StartKeptTimer("Again", "Again", 0.5f, false));
    const auto tick = DynamicCast<CTimer>(owner->FindChild("Timers_Tick"));
    ASSERT_TRUE(tick);
    EXPECT_FALSE(tick->autoDelete);
    // Without fast forward a timer does not count as animating, so a cycle that goes on for ever
    // does not keep the hierarchy busy.
    EXPECT_FALSE(tick->useFastForward);
    std::vector<std::pair<int, std::string>> heard;
    std::shared_ptr<CTimer> tock;
    for (int pass = 1; pass <= 12; ++pass) {
        // Entries from this index on were logged during this pass, which ties each of them to its
        // pass number.
        const std::size_t before = ScriptCallLog().size();
        hierarchy->Update(0.25f);
        for (std::size_t i = before; i < ScriptCallLog().size(); ++i)
            heard.emplace_back(pass, ScriptCallLog()[i]);
        // Tock is made only when Tick first fires, in pass 2, so it is looked for until it is
        // there. The first one found is kept, to be compared with the child of that name after the
        // cycle.
        if (!tock)
            tock = DynamicCast<CTimer>(owner->FindChild("Timers_Tock"));
    }
    // Half a second is two passes of 0.25. Tick fires in pass 6 and starts Tock, which comes after
    // it among the children; if Tock counted that same pass, it would fire in pass 7 instead of 8.
    // Within a pass the order is that of creation: Tick, Again, Tock.
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "tick"}, {2, "again"}, {4, "again"}, {4, "tock"}, {6, "tick"}, {6, "again"},
        {8, "again"}, {8, "tock"}, {10, "tick"}, {10, "again"}, {12, "again"}, {12, "tock"}};
    EXPECT_EQ(heard, expected);
    ASSERT_TRUE(tock);
    EXPECT_EQ(owner->GetChildCount(), 3u) << "Tick, Again and Tock, each made once";
    EXPECT_EQ(DynamicCast<CTimer>(owner->FindChild("Timers_Tick")), tick);
    EXPECT_EQ(DynamicCast<CTimer>(owner->FindChild("Timers_Tock")), tock);

    // A kept timer that is running is stopped first and runs its whole time again.
    hierarchy->Update(0.25f);
    ASSERT_TRUE(tick->active);
    // Tock fired in pass 12 and started Tick with 0.5; the one update since then leaves 0.25.
    ASSERT_EQ(tick->timeLeft, 0.25f);
    ScriptCallLog().clear();
    ASSERT_TRUE(owner->StartKeptTimer("Tick", "Tick", 0.5f, false));
    EXPECT_EQ(tick->timeLeft, 0.5f);
    EXPECT_TRUE(tick->active);
    EXPECT_EQ(DynamicCast<CTimer>(owner->FindChild("Timers_Tick")), tick);
    EXPECT_EQ(owner->GetChildCount(), 3u);

    // Another function for the name, or a timer of that name that deletes itself, is not
    // reused: a new timer takes its place.
    const auto newest = [&] { return owner->GetChild(owner->GetChildCount() - 1); };
    // Looks at the last child instead of searching by name, so the answer does not depend on
    // whether the old timer can still be found under that name. The new one must be another
    // object, running and not deleting itself.
    const auto newRun = [&](const std::shared_ptr<CHierarchyObject>& old) {
        const auto timer = DynamicCast<CTimer>(newest());
        return timer && timer != old && timer->active && !timer->autoDelete;
    };
    ASSERT_TRUE(owner->StartKeptTimer("Tock", "Ring", 0.5f, false));
    EXPECT_TRUE(newRun(tock));
    ASSERT_TRUE(owner->StartTimer("Blink", "Ring", 0.5f, false));
    const auto blink = DynamicCast<CTimer>(newest());
    ASSERT_TRUE(blink && blink->autoDelete);
    ASSERT_TRUE(owner->StartKeptTimer("Blink", "Ring", 0.5f, false));
    EXPECT_TRUE(newRun(blink));
    EXPECT_FALSE(blink->active) << "stopped by the new start";

    // Stopped by name, a kept timer is given away to the hierarchy's owner: the next kept
    // start makes a new one.
    owner->StopTimer("Tick");
    EXPECT_FALSE(tick->active);
    ASSERT_TRUE(owner->StartKeptTimer("Tick", "Tick", 0.5f, false));
    EXPECT_TRUE(newRun(tick));
    EXPECT_FALSE(tick->active);
}

TEST_F(TimerTest, NamedTimerStopsThroughTheHook) {
    const auto owner = MakeOf<CTimerListener>("Lamp");
    ASSERT_TRUE(owner->StartTimer("Blink", "Ring", 0.5f, true));
    const auto timer = DynamicCast<CTimer>(owner->FindChild("Timers_Blink"));
    ASSERT_TRUE(timer);
    owner->StopTimer("Blink");
    EXPECT_FALSE(timer->active);
    // Twice the timer's length, so a stop that only cleared the flag for a moment would still let
    // the ring through.
    hierarchy->Update(1.0f);
    EXPECT_EQ(ScriptCallLog(), Log{});
}

TEST_F(TimerTest, ActionsWithoutATimerAnswerFalse) {
    // Held by their base class, since all three are run through the same Run and must refuse in
    // the same way.
    const std::shared_ptr<CActionLogic> actions[] = {MakeOf<CStartTimerAction>("Start"),
                                                     MakeOf<CStopTimerAction>("Stop"),
                                                     MakeOf<CPauseTimerAction>("Pause")};
    for (const auto& action : actions)
        EXPECT_FALSE(action->Run()) << action->GetName();

    const auto timer = MakeTimer(1.0f);
    // This timer was never started. Pausing in that state answers false, so the two actions differ
    // here.
    const auto stop = MakeOf<CStopTimerAction>("StopIt");
    stop->targetTimer = reference_ptr<CTimer>(timer);
    EXPECT_TRUE(stop->Run()) << "stopping answers true, also for an inactive timer";
}

TEST_F(TimerTest, AnActionWhoseConditionsFailDoesNotExecute) {
    const auto timer = MakeTimer(1.0f);
    const auto start = MakeOf<CStartTimerAction>("Start");
    start->targetTimer = reference_ptr<CTimer>(timer);
    // Needed for the test to prove anything: without the forced reset the action answers false for
    // a timer that is not paused, whatever its conditions say.
    start->forceReset = true;
    MakeCondition("Conditions_No", start, false);
    EXPECT_FALSE(start->Run());
    EXPECT_FALSE(timer->active);
}

TEST_F(TimerTest, RegistersItsPropertiesAndEventGroups) {
    const auto& info = CTimer::StaticClassInfo();
    const char* names[] = {"Active",       "Timer",       "Interval Var", "Repeat Count",     "Looped",
                           "TimeLeft",     "Repeat Left", "TimerPaused",  "Use Fast Forward", "Auto Delete"};
    // These are the exact strings FindProperty is given, so their spacing counts: "Repeat Left"
    // has a space and "TimeLeft" has none.
    for (const char* name : names)
        EXPECT_TRUE(info->FindField(name)) << name;
    for (const char* event : {"OnStart", "OnStop", "OnTimer"})
        EXPECT_TRUE(info->FindOwnFieldQualified("Events", event)) << event;
    const auto timer = MakeOf<CTimer>("Defaults");
    EXPECT_EQ(timer->timer, 10.0f);
    EXPECT_TRUE(timer->useFastForward);
    EXPECT_FALSE(timer->active);
}

} // namespace
} // namespace Velto::Test
