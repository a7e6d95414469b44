// The delay action: its countdown over explicit frame times, looping and
// its intervals, finishing, saving while counting, and its probe budget.
#include "core/random.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "scripting/delay_action.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Drives a delay action by hand: a test builds it with MakeDelay, starts it with Run and passes
// frame lengths to its parent's Update through RunTimes. The recording action under "Actions" adds
// a line to ScriptCallLog when it is executed or probed, so the length of the log serves as the
// run counter. The delays of a test share that log, so a case that counts from zero clears it
// first.
class DelayActionTest : public ScriptingFixture {
protected:
    // A delay under a parent whose update drives it, with a recording action.
    std::shared_ptr<CDelayAction> MakeDelay(float delay, bool looped, std::int32_t replays, float intervalConst,
                                            float intervalVar = 0.0f) {
        // A new room is made per call and parent moves to it, so RunTimes from then on drives the
        // newest delay. A test that still needs an earlier room has to copy parent before calling
        // again.
        parent = Make("Room");
        auto action = MakeOf<CDelayAction>("Wait", parent);
        action->delay = delay;
        action->SetLooped(looped);
        action->replayNumber = replays;
        action->intervalConst = intervalConst;
        action->intervalVar = intervalVar;
        MakeOf<CLoggingAction>("Recorder", Make("Actions", action));
        return action;
    }
    // Counts the lines of the whole log, probes included, so it equals the number of runs only
    // while probe mode is off.
    static std::size_t Runs() { return ScriptCallLog().size(); }

    // The times of the runs over frames of the given length.
    std::vector<float> RunTimes(float frame, int frames) {
        std::vector<float> times;
        double now = 0.0;
        for (int i = 0; i < frames; ++i) {
            const std::size_t before = Runs();
            now += frame;
            parent->Update(frame);
            // A run is stamped with the end of the frame it fell in. Two runs in one update would
            // give two equal entries, so a frame that runs too much shows up as well.
            for (std::size_t run = before; run < Runs(); ++run)
                times.push_back(static_cast<float>(now));
        }
        return times;
    }

    std::shared_ptr<CHierarchyObject> parent;
};

TEST_F(DelayActionTest, CountsDownOverFrameUpdatesAndLoops) {
    struct Case {
        const char* label;
        float frame;
        std::vector<float> times;
    };
    // A time left below zero is not carried into the next interval.
    const Case cases[] = {
        {"quarter-second frames", 0.25f, {1.0f, 1.5f, 2.0f}},
        {"frames of 0.3 s", 0.3f, {1.2f, 1.8f, 2.4f}},
        {"one long frame at a time", 1.0f, {1.0f, 2.0f, 3.0f}},
    };
    // The run after the delay plus two replays makes three. With 0.3 s frames the delay of 1.0 is
    // passed at 1.2 with -0.2 left over; the next interval is again a full 0.5, which takes two
    // frames, so 1.8 and then 2.4 follow. A frame of 1.0 s spans two intervals and still gives one
    // run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptCallLog().clear();
        const auto delay = MakeDelay(1.0f, true, 2, 0.5f);
        EXPECT_TRUE(delay->Run());
        EXPECT_TRUE(ScriptCallLog().empty()) << "nothing runs before the delay";
        EXPECT_TRUE(delay->IsCounting());
        const std::vector<float> times = RunTimes(c.frame, 20);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 1e-4) << i;
        EXPECT_FALSE(delay->IsCounting());
    }
}

TEST_F(DelayActionTest, ZeroDelaysAndEndlessLoops) {
    // "Delay" 0 runs inside Run.
    auto delay = MakeDelay(0.0f, false, 0, 0.0f);
    EXPECT_TRUE(delay->Run());
    EXPECT_EQ(ScriptCallLog(), (Log{"execute Recorder"}));
    EXPECT_FALSE(delay->IsCounting());
    RunTimes(0.25f, 8);
    EXPECT_EQ(Runs(), 1u);

    // "Replay number" 0 loops without end: runs at 1.0, 1.5, ... 25.0.
    ScriptCallLog().clear();
    delay = MakeDelay(1.0f, true, 0, 0.5f);
    delay->Run();
    // 100 frames of 0.25 s make 25 s: the first run at 1.0 and (25 - 1) / 0.5 = 48 more give 49.
    // Quarter seconds are exact in floating point, so the run at 25.0 still falls into the last
    // frame.
    EXPECT_EQ(RunTimes(0.25f, 100).size(), 49u);
    EXPECT_TRUE(delay->IsCounting());

    // Both intervals 0: once per frame, from the run inside Run on.
    ScriptCallLog().clear();
    delay = MakeDelay(0.0f, true, 0, 0.0f);
    delay->Run();
    EXPECT_EQ(Runs(), 1u);
    // An interval of 0 waits for the next update instead of repeating within the same call, which
    // with endless replays would never return.
    EXPECT_EQ(RunTimes(0.1f, 10).size(), 10u);

    // A negative delay counts and runs at the next update.
    ScriptCallLog().clear();
    delay = MakeDelay(-1.0f, false, 0, 0.0f);
    delay->Run();
    EXPECT_TRUE(ScriptCallLog().empty());
    EXPECT_EQ(RunTimes(0.01f, 1).size(), 1u);
}

TEST_F(DelayActionTest, RunningAgainWhileCountingRunsThePendingGroupFirst) {
    const auto delay = MakeDelay(1.0f, false, 0, 0.0f);
    delay->Run();
    // Half the delay passes, so the second Run meets a countdown with 0.5 s left. It runs the
    // group at once for that countdown, then starts a new one from the full 1.0.
    RunTimes(0.25f, 2);
    EXPECT_TRUE(ScriptCallLog().empty());
    EXPECT_TRUE(delay->Run());
    EXPECT_EQ(Runs(), 1u);
    EXPECT_TRUE(delay->IsCounting());
    EXPECT_FLOAT_EQ(delay->timeLeftToFire, 1.0f);
    // A value that no countdown here reports, so the 1.0 checked below must have been written by
    // IsAnimating.
    float remaining = -1.0f;
    EXPECT_TRUE(delay->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(remaining, 1.0f);
    const std::vector<float> times = RunTimes(0.25f, 8);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 1.0f, 1e-4);
    remaining = -1.0f;
    EXPECT_FALSE(delay->IsAnimating(remaining));
}

TEST_F(DelayActionTest, FinishingRunsWhatTheReplaysLeftAllow) {
    struct Case {
        const char* label;
        std::int32_t replayNumber;
        std::int32_t replaysLeft;
        std::size_t runs;
    };
    const Case cases[] = {
        {"three replays left", 5, 3, 3},
        {"one replay left", 5, 1, 1},
        {"none left", 5, 0, 1},
        {"endless loop", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptCallLog().clear();
        const auto delay = MakeDelay(2.0f, true, c.replayNumber, 0.5f);
        delay->Run();
        // Written after Run, so that StopAnimations meets the case's value whatever Run put there.
        // The delay of 2.0 s has not passed, so the log is still empty.
        delay->replaysLeft = c.replaysLeft;
        // The replays left bound the runs made on finishing: 3 left gives 3 runs. With 0 left the
        // pending run is still made, and an endless loop, which has no number to play out, is cut
        // to a single run.
        delay->StopAnimations();
        EXPECT_EQ(Runs(), c.runs);
        EXPECT_FALSE(delay->IsCounting());
        EXPECT_FALSE(delay->IsAnimating());
        // An idle delay has nothing to finish.
        delay->StopAnimations();
        EXPECT_EQ(Runs(), c.runs);
    }
}

TEST_F(DelayActionTest, FinishingTheHierarchysAnimationsRunsCountingDelays) {
    // Played out frame by frame, this loop would run three times, once for the delay and twice for
    // the replays; finished early it runs twice.
    const auto looped = MakeDelay(3.0f, true, 2, 0.5f);
    const auto loopedRoom = parent;
    const auto once = MakeDelay(1.0f, false, 0, 0.0f);
    looped->Run();
    once->Run();
    hierarchy->FinishAllAnimations(nullptr);
    // The looped delay's replays left (2) bound its runs; the other runs once.
    EXPECT_EQ(Runs(), 3u);
    EXPECT_FALSE(looped->IsCounting());
    EXPECT_FALSE(once->IsCounting());
    loopedRoom->Update(5.0f);
    EXPECT_EQ(Runs(), 3u) << "nothing is left pending";
}

TEST_F(DelayActionTest, IntervalDrawsFollowTheEnginesGenerator) {
    const float intervalConst = 0.5f;
    const float intervalVar = 0.3f;
    for (const unsigned seed : {1u, 2u, 77u, 4096u, 31337u}) {
        SCOPED_TRACE(seed);
        EngineSeedRand(seed);
        // One of 10000 steps, 0 to 9999, is scaled onto the range above the constant. A draw of
        // 5000 gives 0.5 + 0.5 * 0.3 = 0.65, and the highest step, a factor of 0.9999, stays below
        // the upper end, hence the strict comparison at the bottom.
        const int draw = EngineRand() % 10000;
        // The sum is rounded to float before it is widened to double. The result is compared for
        // exact equality, and another order of rounding could differ in the last bit.
        const double high = static_cast<float>(intervalConst + intervalVar);
        const float expected =
            static_cast<float>(intervalConst + (draw / 10000.0) * (high - static_cast<double>(intervalConst)));

        const auto delay = MakeDelay(0.0f, true, 0, intervalConst, intervalVar);
        // Seeded again so that Run draws from the same state as above, whatever was drawn while
        // the objects were made. With delay 0 and looping, the first interval is drawn inside Run.
        EngineSeedRand(seed);
        delay->Run();
        EXPECT_EQ(delay->timeLeftToFire, expected);
        EXPECT_GE(delay->timeLeftToFire, intervalConst);
        EXPECT_LT(delay->timeLeftToFire, intervalConst + intervalVar);
    }
}

TEST_F(DelayActionTest, CountingDelayKeepsCountingAfterSaveAndLoad) {
    const auto delay = MakeDelay(1.0f, true, 3, 0.5f);
    delay->Run();
    // After 1.25 s the run at 1.0 has used one of three replays, and 0.25 of the next 0.5 s
    // interval has passed. The asserts pin this state before it is saved.
    RunTimes(0.25f, 5);
    ASSERT_EQ(Runs(), 1u);
    ASSERT_TRUE(delay->IsCounting());
    ASSERT_FLOAT_EQ(delay->timeLeftToFire, 0.25f);
    ASSERT_EQ(delay->replaysLeft, 2);

    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const auto target = MakeHierarchy("target");
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(target->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CDelayAction>(target->FindObjectByPath("Room.Wait"));
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->IsCounting());
        EXPECT_TRUE(copy->IsLooped());
        EXPECT_FLOAT_EQ(copy->timeLeftToFire, 0.25f);
        EXPECT_EQ(copy->replaysLeft, 2);
        EXPECT_EQ(copy->replayNumber, 3);
        EXPECT_FLOAT_EQ(copy->intervalConst, 0.5f);

        // The copy's recorder runs a quarter second later, then three more times.
        ScriptCallLog().clear();
        const auto room = target->FindObjectByPath("Room");
        int runs = 0;
        for (int frame = 1; frame <= 12; ++frame) {
            room->Update(0.25f);
            if (frame == 1) {
                EXPECT_EQ(Runs(), 1u);
            }
        }
        runs = static_cast<int>(Runs());
        // Three runs in all: the pending one at 0.25 s, then two for the replays left at 0.75 and
        // 1.25 s. The frames after that, up to 3 s, show that the loop has ended.
        EXPECT_EQ(runs, 3);
        EXPECT_FALSE(copy->IsCounting());
    }
}

TEST_F(DelayActionTest, ProbeVisitsAreBoundedPerDelay) {
    const auto first = MakeDelay(5.0f, false, 0, 0.0f);
    const auto firstRoom = parent;
    const auto second = MakeOf<CDelayAction>("Other", firstRoom);
    MakeOf<CLoggingAction>("Second recorder", Make("Actions", second));
    const auto probes = [](const std::string& name) {
        return std::count(ScriptCallLog().begin(), ScriptCallLog().end(), "probe " + name);
    };

    ResetActionProbe();
    SetActionProbeMode(true);
    for (int visit = 1; visit <= 12; ++visit) {
        SCOPED_TRACE(visit);
        // The two delays are visited in turn, so a count shared between them would run out too
        // early. Visits 1 to 11 reach the recorder and return true; the twelfth returns false
        // without reaching it.
        EXPECT_EQ(first->Run(), visit <= 11);
        EXPECT_EQ(second->Run(), visit <= 11);
    }
    EXPECT_EQ(probes("Recorder"), 11);
    EXPECT_EQ(probes("Second recorder"), 11);
    EXPECT_FALSE(first->IsCounting()) << "a probe does not touch the countdown";
    EXPECT_FLOAT_EQ(first->timeLeftToFire, 0.0f);

    ResetActionProbe();
    ScriptCallLog().clear();
    EXPECT_TRUE(first->Run());
    EXPECT_EQ(probes("Recorder"), 1);
    SetActionProbeMode(false);
}

TEST_F(DelayActionTest, MembersAreRegisteredInOrderWithTheirFlags) {
    struct Row {
        const char* name;
        std::uint32_t flags;
    };
    const Row rows[] = {
        {"Delay", 0},
        {"Interval const", kFieldFlagReported},
        {"Interval var", kFieldFlagReported},
        {"Replay number", kFieldFlagReported},
        {"Looped", kFieldFlagReported},
        {"Actions", kFieldFlagEditorKind1},
        {"m_TimeLeftToFire", kFieldFlagReported},
        {"m_Counting", kFieldFlagReported},
        {"m_ReplaysLeft", kFieldFlagReported},
    };
    const auto& classInfo = CDelayAction::StaticClassInfo();
    // The comparison is strict, so the first row needs an index above 0. Other fields may lie
    // between the rows, as only the relative order is checked.
    std::size_t previous = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto field = classInfo->FindField(row.name);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlagEditorKind1), row.flags);
        EXPECT_GT(field->GetIndex(), previous);
        previous = field->GetIndex();
    }
    EXPECT_EQ(classInfo->FindField("Looped")->GetBitMask(), CDelayAction::kLooped);
    EXPECT_EQ(classInfo->FindField("m_Counting")->GetBitMask(), CDelayAction::kCounting);
}

} // namespace
} // namespace Velto::Test
