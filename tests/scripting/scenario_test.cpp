// The scenario timeline: the order of its events at the ends of the clock,
// forced time, looping and self-deletion, seeking, replay, rewind and pause,
// autostart, restarting after a load, the older field name, and how long it
// keeps its hierarchy busy.
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scene_classes.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// The animated object, and the listener that logs the scenario's triggers.
class CScenarioTarget : public CHierarchyObject {
public:
    // SetUp calls this and drops the result: the call itself is what it is after, so that the
    // class is known before the target object is made.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The strings registered here are the names the fixture reaches the members by: tracks are
    // pointed at "Alpha", and ConnectTrigger is given "HeardEnd" and "HeardLoop". A rename has to
    // be made in both places.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The listeners write "trigger ..." into the same log that receives the actions' "execute ..."
    // entries, so one comparison of the log checks the order between triggers and actions.
    void HeardEnd() { ScriptCallLog().push_back("trigger OnEnd"); }
    void HeardLoop() { ScriptCallLog().push_back("trigger OnLoop"); }

    // Starts at a value that no key of AddTrack holds, since those run from 0 upwards.
    float alpha = -1.0f;
};

} // namespace

VELTO_RTTI_CLASS(CScenarioTarget, CHierarchyObject, "CTestScenarioTarget", 0);

bool CScenarioTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CScenarioTarget, alpha)));
    classInfo->AddFunction(MakeFunctionDef("HeardEnd", &CScenarioTarget::HeardEnd));
    classInfo->AddFunction(MakeFunctionDef("HeardLoop", &CScenarioTarget::HeardLoop));
    return true;
}

namespace {

class ScenarioTest : public ScriptingFixture {
protected:
    // The classes are registered before the base fixture sets itself up, and the target is made
    // last, once the fixture is ready to make objects.
    void SetUp() override {
        RegisterSceneClasses();
        CScenarioTarget::StaticClassInfo();
        ScriptingFixture::SetUp();
        target = MakeOf<CScenarioTarget>("Target");
    }

    // A scenario whose triggers are heard and whose four events each run one logging action.
    std::shared_ptr<CScenario> MakeScenario() {
        // The checks below are EXPECT and not ASSERT because gtest's ASSERT macros return without
        // a value and so do not compile in a function that returns one.
        auto scenario = MakeOf<CScenario>("Scenario");
        EXPECT_TRUE(scenario->ConnectTrigger("OnEnd", target, "HeardEnd", false));
        EXPECT_TRUE(scenario->ConnectTrigger("OnLoop", target, "HeardLoop", false));
        // An action is tied to its event here by nothing but its name and its parent: "OnEnd_Act"
        // made under the scenario is logged as "execute OnEnd_Act" when OnEnd comes. The suffix
        // therefore belongs to the expected log texts as well.
        for (const char* event : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
            MakeOf<CLoggingAction>(std::string(event) + "_Act", scenario);
        return scenario;
    }

    // A linear float track on the target's "Alpha" from 0 at time 0 to `last` at `seconds`.
    std::shared_ptr<CTrack> AddTrack(const std::shared_ptr<CScenario>& scenario, float seconds, float last = 10.0f) {
        // The keys set both the length and the slope. AddTrack(scenario, 2.0f) puts 0 at time 0
        // and 10 at time 2, so the scenario lasts 2 seconds and alpha rises by 5 a second; with 3
        // seconds and a last value of 30 it rises by 10 a second.
        auto track = MakeOf<CTrack>("Track", scenario);
        track->SetTargetObject(target);
        track->FindProperty("Property", "")->SetString("Alpha");
        for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{seconds, last}}) {
            auto key = MakeOf<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            key->SetBlendMode(kBlendLinear);
            key->FindProperty("Position", "")->SetFloat(value);
        }
        return track;
    }

    // Copies the shared log and empties it, so a comparison sees just the entries written since
    // the previous call. The tests also call it for the clearing alone, mostly to drop the OnPlay
    // entry of a start that is not under test.
    static Log TakeLog() {
        Log log = ScriptCallLog();
        ScriptCallLog().clear();
        return log;
    }

    // Shared by the scenarios of a test: where a loop builds several of them, they animate and
    // notify this same object.
    std::shared_ptr<CScenarioTarget> target;
};

TEST_F(ScenarioTest, ConstructionDefaultsAndRegisteredNames) {
    const auto scenario = MakeScenario();
    // A new scenario runs forward and has the once bit set, which is why the autostart test sets
    // that bit explicitly in both of its cases.
    EXPECT_TRUE(scenario->HasBit(CScenario::kForward));
    EXPECT_TRUE(scenario->HasBit(CScenario::kAutostartOnce));
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(scenario->GetForcedTime(), 10.0f);
    EXPECT_TRUE(scenario->GetForwardDirectionProperty());
    // Others reach the operations by name: one scenario's end plays the next.
    const auto first = MakeOf<CScenario>("First");
    ASSERT_TRUE(first->ConnectTrigger("OnEnd", scenario, "Play", false));
    // The first scenario has no tracks, so a single update ends it, and its OnEnd trigger then
    // calls "Play" on the other one.
    first->Play();
    first->Update(0.1f);
    EXPECT_TRUE(scenario->IsPlaying());
}

TEST_F(ScenarioTest, WithoutTracksTheFirstUpdateEndsTriggerBeforeActions) {
    const auto scenario = MakeScenario();
    // Play does not end the scenario even when there is nothing to play: it sets the time to 0,
    // runs the OnPlay action and leaves the decision about the end to the next Update.
    scenario->Play();
    EXPECT_EQ(scenario->GetTime(), 0.0f);
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(TakeLog(), (Log{"execute OnPlay_Act"}));
    scenario->Update(0.016f);
    EXPECT_FALSE(scenario->IsPlaying());
    // The order in the log is the point: connected listeners hear OnEnd before the scenario's own
    // OnEnd actions run.
    EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
}

TEST_F(ScenarioTest, PlaybackEndsPastTheEndForwardAndAtZeroBackward) {
    // The start time and the start event both follow from the direction: forward begins at 0 with
    // OnPlay, backward at the duration of 2 with OnPlayBackward.
    struct Case {
        const char* label;
        bool forward;
        float start;
        const char* startEvent;
    };
    const Case cases[] = {
        {"forward", true, 0.0f, "execute OnPlay_Act"},
        {"backward", false, 2.0f, "execute OnPlayBackward_Act"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario();
        AddTrack(scenario, 2.0f);
        // Has to come before Play, which picks the start time and the event by this flag.
        scenario->SetForwardFlag(c.forward);
        scenario->Play();
        EXPECT_EQ(scenario->GetTime(), c.start);
        EXPECT_EQ(scenario->GetDuration(), 2.0f);
        EXPECT_EQ(TakeLog(), (Log{c.startEvent}));
        // Steps of 0.5 are exact in binary floating point, so the equality checks on the time
        // hold. After three of them the time is 1.5 forward or 0.5 backward, both short of the
        // end.
        for (int step = 0; step < 3; ++step)
            scenario->Update(0.5f);
        EXPECT_TRUE(scenario->IsPlaying());
        // The fourth step lands exactly on the boundary: 2.0 forward, 0.0 backward.
        scenario->Update(0.5f);
        // Forward, a time of exactly 2 does not end; backward, exactly 0 does.
        EXPECT_EQ(scenario->IsPlaying(), c.forward);
        if (c.forward) {
            EXPECT_EQ(scenario->GetTime(), 2.0f);
            EXPECT_TRUE(TakeLog().empty());
            // One more millisecond takes the time beyond 2, which is what ends a forward run.
            scenario->Update(0.001f);
            EXPECT_FALSE(scenario->IsPlaying());
        }
        // Both directions finish with the same OnEnd pair; a backward run has no end event of its
        // own.
        EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
    }
}

TEST_F(ScenarioTest, ForcedTimeDecidesTheEndButNotTheSpeed) {
    {
        SCOPED_TRACE("forced 1 over 3-second tracks");
        const auto scenario = MakeScenario();
        const auto track = AddTrack(scenario, 3.0f, 30.0f);
        // The forced time counts only with this bit set; the value alone is there by default, as
        // 10.
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(1.0f);
        scenario->Play();
        scenario->Update(0.5f);
        // The time is now exactly 1, equal to the forced time, and the scenario still plays: the
        // end has to be passed here too, as with a duration taken from the tracks.
        scenario->Update(0.5f);
        EXPECT_TRUE(scenario->IsPlaying());
        TakeLog();
        // At 1.5 the scenario ends, although its track would go on to 3. Had the 3 seconds been
        // squeezed into the forced 1, alpha would have reached 30 by now; at the track's own speed
        // of 10 a second it is no higher than 15.
        scenario->Update(0.5f);
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
        // The track stays where it was, short of its last key.
        EXPECT_LT(target->alpha, 30.0f);
        const float left = target->alpha;
        // An update after the end must not carry the track on towards its last key.
        scenario->Update(1.0f);
        EXPECT_EQ(target->alpha, left);
    }
    {
        SCOPED_TRACE("forced 5 over 3-second tracks");
        const auto scenario = MakeScenario();
        AddTrack(scenario, 3.0f, 30.0f);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(5.0f);
        scenario->Play();
        TakeLog();
        // Ten steps reach exactly 5. The track has been at its last key since second 3, yet the
        // scenario goes on playing and raises no event: the tracks running out is not the end when
        // a longer time is forced.
        for (int step = 0; step < 10; ++step)
            scenario->Update(0.5f);
        EXPECT_EQ(target->alpha, 30.0f);
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_TRUE(TakeLog().empty());
        // The eleventh step, to 5.5, passes the forced time.
        scenario->Update(0.5f);
        EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
    }
    {
        SCOPED_TRACE("backward starts: Play at the duration, PlayBackward at the forced time");
        const auto scenario = MakeScenario();
        AddTrack(scenario, 3.0f);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(1.0f);
        scenario->SetForwardFlag(false);
        scenario->Play();
        // The two ways to start backward differ: Play with the forward flag cleared begins at the
        // tracks' duration of 3 and disregards the forced 1, while PlayBackward below begins at
        // the forced 1.
        EXPECT_EQ(scenario->GetTime(), 3.0f);
        // Stopped in between so that PlayBackward is seen making a start of its own and not
        // turning a running scenario round.
        scenario->Stop();
        scenario->PlayBackward();
        EXPECT_EQ(scenario->GetTime(), 1.0f);
    }
}

TEST_F(ScenarioTest, AutoLoopRestartsBeforeOnLoopAndDropsTheOvershoot) {
    const auto scenario = MakeScenario();
    const auto track = AddTrack(scenario, 1.0f);
    scenario->SetAutoLoop(true);
    scenario->Play();
    // Drops the entry of the first start, so the OnPlay_Act found below can come from the restart
    // alone.
    TakeLog();
    scenario->Update(0.75f);
    // The time would be 1.5 on a track of 1 second. The surplus of 0.5 is not carried into the
    // next round: scenario and track both stand at 0 afterwards.
    scenario->Update(0.75f);
    // The restart runs the OnPlay action first and OnLoop is raised after it, so an OnLoop
    // listener finds the scenario already playing again. OnEnd does not appear at all.
    EXPECT_EQ(TakeLog(), (Log{"execute OnPlay_Act", "trigger OnLoop", "execute OnLoop_Act"}));
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(scenario->GetTime(), 0.0f);
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_EQ(track->GetTime(), 0.0f);
}

TEST_F(ScenarioTest, AutoDeleteWinsOverAutoLoop) {
    const auto scenario = MakeScenario();
    AddTrack(scenario, 1.0f);
    scenario->SetAutoLoop(true);
    scenario->SetAutoDelete(true);
    // Taken before the end because the lookup below is by guid. The local pointer still keeps the
    // object itself alive, which lets IsPlaying be asked after the hierarchy has let it go.
    const KYVE_GUID guid = scenario->GetGuid();
    scenario->Play();
    TakeLog();
    scenario->Update(1.5f);
    // With both flags set the scenario ends for good: OnEnd comes in place of OnLoop and there is
    // no second OnPlay.
    EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(hierarchy->FindObjectByGuid(guid), nullptr);
}

TEST_F(ScenarioTest, SeekClampsAndStopsAtTheEndWithoutRestartOrDelete) {
    struct Case {
        const char* label;
        bool loop;
        const char* trigger;
        const char* actions;
    };
    const Case cases[] = {
        {"plain", false, "trigger OnEnd", "execute OnEnd_Act"},
        {"looping", true, "trigger OnLoop", "execute OnLoop_Act"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario();
        AddTrack(scenario, 2.0f);
        scenario->SetAutoLoop(c.loop);
        // Set in both cases to show that an end reached by Seek does not delete; the lookup after
        // the last Seek must still find the scenario.
        scenario->SetAutoDelete(true);
        const KYVE_GUID guid = scenario->GetGuid();
        scenario->Play();
        scenario->Update(0.5f);
        TakeLog();
        // A time below 0 is clamped to 0, and in a forward run reaching that side is no end: it
        // keeps playing and nothing is logged.
        scenario->Seek(-1.0f);
        EXPECT_EQ(scenario->GetTime(), 0.0f);
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_TRUE(TakeLog().empty());
        // Seeking to exactly 2 does stop the scenario, whereas an Update that lands on exactly 2
        // lets it play on. In the looping case OnLoop is raised but no restart follows, so the
        // time stays at 2 and there is no OnPlay_Act.
        scenario->Seek(2.0f);
        EXPECT_EQ(scenario->GetTime(), 2.0f);
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_EQ(TakeLog(), (Log{c.trigger, c.actions}));
        EXPECT_EQ(hierarchy->FindObjectByGuid(guid), scenario);
    }
}

TEST_F(ScenarioTest, ReplayRewindAndPause) {
    // One scenario goes through the blocks below in turn, and each block takes over the state the
    // one before has left, so they cannot be reordered freely.
    const auto scenario = MakeScenario();
    AddTrack(scenario, 2.0f, 20.0f);
    {
        SCOPED_TRACE("replay");
        // On a scenario that is not playing, Replay does nothing; it is no substitute for Play.
        scenario->Replay();
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_TRUE(TakeLog().empty());
        scenario->Play();
        scenario->Update(1.0f);
        TakeLog();
        // While playing it starts over from 0 and runs the OnPlay action again, without an OnEnd
        // for the run it cuts short.
        scenario->Replay();
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_EQ(scenario->GetTime(), 0.0f);
        EXPECT_EQ(TakeLog(), (Log{"execute OnPlay_Act"}));
    }
    {
        SCOPED_TRACE("rewind");
        // Continues the replayed run from 0, so alpha is on its way to 20 at 10 a second.
        scenario->Update(0.5f);
        EXPECT_LT(target->alpha, 20.0f);
        // Despite its name, Rewind puts the track at its last value, 20, stops the scenario and
        // raises OnEnd. The scenario's own time is left at 0.5, so time and animated value no
        // longer agree afterwards.
        scenario->Rewind();
        EXPECT_EQ(target->alpha, 20.0f);
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_EQ(scenario->GetTime(), 0.5f);
        EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "execute OnEnd_Act"}));
    }
    {
        SCOPED_TRACE("rewind of a looping scenario");
        scenario->SetAutoLoop(true);
        scenario->Play();
        scenario->Update(0.5f);
        TakeLog();
        // With auto loop on, Rewind neither stops the scenario nor raises an event. That also
        // leaves it playing for the pause block, which needs a running scenario.
        scenario->Rewind();
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_TRUE(TakeLog().empty());
        // Switched off again so that the updates of the pause block cannot run into a loop.
        scenario->SetAutoLoop(false);
    }
    {
        SCOPED_TRACE("pause");
        scenario->Pause();
        EXPECT_TRUE(scenario->IsPaused());
        const float time = scenario->GetTime();
        scenario->Update(0.5f);
        EXPECT_EQ(scenario->GetTime(), time);
        // Stop does not clear the pause; the next Play does.
        scenario->Stop();
        EXPECT_TRUE(scenario->IsPaused());
        scenario->Play();
        EXPECT_FALSE(scenario->IsPaused());
        scenario->Stop();
        scenario->Unpause();
        // The scenario is stopped and not paused at this point, and Pause leaves it that way: only
        // a playing scenario can be paused.
        scenario->Pause();
        EXPECT_FALSE(scenario->IsPaused());
    }
}

TEST_F(ScenarioTest, AutostartOnceIsConsumedByTheFirstEntry) {
    struct Case {
        const char* label;
        bool once;
        bool playsAgain;
    };
    const Case cases[] = {{"once", true, false}, {"every entry", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario();
        scenario->SetBit(CScenario::kAutostart, true);
        scenario->SetBit(CScenario::kAutostartOnce, c.once);
        // Entering is called directly, in place of a real entry into a scene. When the once bit is
        // set, this first entry also clears kAutostart, so the check on that bit expects the
        // opposite of c.once.
        scenario->OnEnter();
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_EQ(scenario->HasBit(CScenario::kAutostart), !c.once);
        // Without this stop the scenario would still be playing from the first entry, and the last
        // check could not tell a new start from the old one.
        scenario->Stop();
        scenario->OnEnter();
        EXPECT_EQ(scenario->IsPlaying(), c.playsAgain);
    }
}

TEST_F(ScenarioTest, LoadedWhilePlayingRestartsFromTheBeginning) {
    const auto scenario = MakeScenario();
    AddTrack(scenario, 2.0f);
    scenario->Play();
    scenario->Update(1.0f);
    TakeLog();
    scenario->OnLoaded();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(scenario->GetTime(), 0.0f);
    EXPECT_EQ(TakeLog(), (Log{"execute OnPlay_Act"}));
}

TEST_F(ScenarioTest, OlderFieldNameAuoLoopIsAutoLoop) {
    const auto scenario = MakeScenario();
    // Starts as true so that the false expected below must have been written by the lookup.
    bool whole = true;
    // The misspelt name is an accepted alias and must stay as it is. It leads to the field now
    // named "Auto loop"; the two misses at the end show that the group has to match as well and
    // that a merely similar name is not accepted.
    const auto field = scenario->FindLegacyField("Auo loop", "", whole);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetName(), "Auto loop");
    EXPECT_FALSE(whole);
    EXPECT_FALSE(scenario->FindLegacyField("Auo loop", "Events", whole));
    EXPECT_FALSE(scenario->FindLegacyField("Auto loo", "", whole));
}

TEST_F(ScenarioTest, IsAnimatingReportsTheTimeLeft) {
    struct Case {
        const char* label;
        bool forward;
        bool loop;
        float advance;
        bool animating;
        float remaining;
    };
    // The time left is counted in the direction of play. Forward, 2 - 0.5 leaves 1.5; backward,
    // the run starts at 2 and 1.5 seconds later has 0.5 to go until 0. A looping scenario has no
    // end to wait for, so it answers false with 0.
    const Case cases[] = {
        {"forward", true, false, 0.5f, true, 1.5f},
        {"backward", false, false, 1.5f, true, 0.5f},
        {"looping", true, true, 0.5f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario();
        AddTrack(scenario, 2.0f);
        scenario->SetForwardFlag(c.forward);
        scenario->SetAutoLoop(c.loop);
        scenario->Play();
        scenario->Update(c.advance);
        float remaining = 0.0f;
        EXPECT_EQ(scenario->IsAnimating(remaining), c.animating);
        EXPECT_FLOAT_EQ(remaining, c.remaining);
    }
    const auto stopped = MakeScenario();
    float remaining = 0.0f;
    // A scenario that was not started answers false; the value left in `remaining` is not looked
    // at here.
    EXPECT_FALSE(stopped->IsAnimating(remaining));
}

TEST_F(ScenarioTest, CloneForTargetPointsTheCopiesTracksAtTheTarget) {
    const auto scenario = MakeScenario();
    const auto track = AddTrack(scenario, 2.0f, 20.0f);
    const auto holder = MakeOf<CHierarchyObject>("Holder");
    const auto other = MakeOf<CScenarioTarget>("Other");
    // Without a parent to put it under, no copy is made and the answer is null, even though a
    // target is given.
    EXPECT_EQ(scenario->CloneForTarget(nullptr, other), nullptr);
    struct Case {
        const char* label;
        std::shared_ptr<CHierarchyObject> target;
        CHierarchyObject* expected;
    };
    // A null target is allowed: the copy's track then stays on the object the template's track
    // animates, which is the fixture's target.
    const Case cases[] = {{"with a target", other, other.get()}, {"without", nullptr, target.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto clone = scenario->CloneForTarget(holder, c.target);
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->GetParentObject(), holder.get());
        ASSERT_EQ(clone->GetTrackCount(), 1u);
        const auto copy = clone->GetTrack(0);
        // The copy has to own a track of its own, or pointing it at another target would change
        // the template too.
        EXPECT_NE(copy, track);
        EXPECT_EQ(copy->GetTargetObject().get(), c.expected);
        // An index past the last track answers null.
        EXPECT_EQ(clone->GetTrack(1), nullptr);
    }
    // The template keeps its own target.
    EXPECT_EQ(track->GetTargetObject(), target);
}

} // namespace
} // namespace Velto::Test
