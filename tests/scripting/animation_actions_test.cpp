// The animation and scenario actions over a real scenario with keyed tracks and a real
// panel over a logging image whose frames last 0.1 s: playing turned and stretched,
// stopping at the end, jumping a panel's frame, moving a scenario's clock, the probe that
// changes nothing, and the editor's preload of "Time".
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
#include "reflection/rtti_system.h"
#include "scripting/animation_actions.h"
#include "scripting_test_support.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;
using Times = std::vector<float>;

// The animated value and the listener of the panel's triggers.
class CAnimationListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Connected by name to the panel's triggers. Writing to the same log as the logging actions
    // makes the order between triggers and event groups visible.
    void HeardEnd() { ScriptCallLog().push_back("trigger OnEnd"); }
    void HeardStop() { ScriptCallLog().push_back("trigger OnStop"); }

    // Driven by the scenario's track. The keys store their own time as their value, so while the
    // keys are unstretched this number shows the scenario time last applied.
    float alpha = 0.0f;
};

} // namespace

VELTO_RTTI_CLASS(CAnimationListener, CHierarchyObject, "CTestAnimationListener", 0);

// The strings here are the names that MakeScenario and MakePanel look up, so renaming one means
// changing it there as well.
bool CAnimationListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CAnimationListener, alpha)));
    classInfo->AddFunction(MakeFunctionDef("HeardEnd", &CAnimationListener::HeardEnd));
    classInfo->AddFunction(MakeFunctionDef("HeardStop", &CAnimationListener::HeardStop));
    return true;
}

namespace {

// Builds a fresh listener for each test and offers small factories for scenarios, panels and play
// actions that are all wired to it.
class AnimationActionsTest : public ScriptingFixture {
protected:
    void SetUp() override {
        RegisterSceneClasses();
        // Called for its side effect: the class has to be registered before objects of it can be
        // created, and the returned info is not needed.
        CAnimationListener::StaticClassInfo();
        ScriptingFixture::SetUp();
        // Must follow the base SetUp, which prepares the hierarchy that objects are created in.
        listener = MakeOf<CAnimationListener>("Listener");
    }

    // A scenario of one linear track with keys at 0, half the length and the length; each
    // of its four event groups runs one logging action.
    std::shared_ptr<CScenario> MakeScenario(float seconds) {
        auto scenario = MakeOf<CScenario>("Scenario");
        // Names such as "OnPlay_Act" put each action into its event group by prefix, so no holder
        // object is needed.
        for (const char* event : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
            MakeOf<CLoggingAction>(std::string(event) + "_Act", scenario);
        auto track = MakeOf<CTrack>("Track", scenario);
        track->SetTargetObject(listener);
        track->FindProperty("Property", "")->SetString("Alpha");
        // With a length of 4 the keys lie at 0, 2 and 4 and carry the values 0, 2 and 4. Linear
        // blending then makes "Alpha" equal to the scenario time at every point between them.
        for (const float time : {0.0f, seconds / 2.0f, seconds}) {
            auto key = MakeOf<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            key->SetBlendMode(kBlendLinear);
            key->FindProperty("Position", "")->SetFloat(time);
        }
        return scenario;
    }
    // Lists the key times track by track in index order. The start value of -1 stays visible in
    // the result if a key's time could not be read.
    static Times KeyTimes(const CScenario& scenario) {
        Times times;
        for (std::uint32_t i = 0; i < scenario.GetTrackCount(); ++i) {
            const std::shared_ptr<CTrack> track = scenario.GetTrack(i);
            for (std::uint32_t j = 0; track && j < track->GetKeyCount(); ++j) {
                float time = -1.0f;
                track->GetKeyTime(j, time);
                times.push_back(time);
            }
        }
        return times;
    }
    // A panel over a picture of that many frames (none: no picture at all), its triggers
    // heard and its "OnEnd" group logged.
    std::shared_ptr<CPanel> MakePanel(int frames) {
        auto panel = MakeOf<CPanel>("Panel");
        MakeOf<CLoggingAction>("OnEnd_Act", panel);
        EXPECT_TRUE(panel->ConnectTrigger("OnEnd", listener, "HeardEnd", false));
        EXPECT_TRUE(panel->ConnectTrigger("OnStop", listener, "HeardStop", false));
        if (frames > 0) {
            const std::string name = "anim" + std::to_string(frames) + ".kyveimage";
            // The renderer has to know the picture before SetTexture asks for it by name. The
            // entry gives its size, the number of frames and 0.1 s per frame.
            renderer->textures[name] = {64.0f, 32.0f, static_cast<std::uint32_t>(frames), 0.1f};
            panel->SetTexture(name);
        }
        return panel;
    }
    // Without a picture the cast gives null and the result is 0, the same number as for the first
    // frame, so callers cannot tell the two apart.
    static std::uint32_t FrameOf(const CPanel& panel) {
        auto* image = dynamic_cast<LoggingImage*>(panel.GetImage().get());
        return image != nullptr ? image->GetCurrentFrame() : 0;
    }
    std::shared_ptr<CPlayAnimationAction> MakePlay(const std::shared_ptr<CHierarchyObject>& target) {
        auto action = MakeOf<CPlayAnimationAction>("Play");
        action->target = target;
        return action;
    }
    // Hands over the entries and leaves the log empty. Tests call it without using the result to
    // drop what their preparation logged, and later to compare what the tested call logged.
    static Log TakeLog() { return std::exchange(ScriptCallLog(), {}); }

    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    // Declared after the renderer because members are initialised in order of declaration and this
    // one takes the renderer. It is also destroyed first.
    RendererInstallation installation{renderer};
    std::shared_ptr<CAnimationListener> listener;
};

// Direction and length are applied before playing starts, so the start event already matches the
// new direction: a scenario turned backward fires "OnPlayBackward" and not "OnPlay".
TEST_F(AnimationActionsTest, PlayTurnsAndStretchesTheScenarioBeforePlaying) {
    struct Case {
        const char* label;
        bool setDirection;
        bool backward;
        bool startForward;
        bool setTime;
        float time;
        bool forwardAfter;
        Times keys;
        Log events;
    };
    // Stretching scales every key by the new length over the old one. From 4 s to 2 s the factor
    // is 0.5, so 0, 2, 4 become 0, 1, 2; 8 s doubles them and 0 s moves them all to 0. A NaN time
    // leaves the keys alone, yet the scenario still plays.
    const Case cases[] = {
        {"plain play", false, false, true, false, 0.0f, true, {0, 2, 4}, {"execute OnPlay_Act"}},
        {"set backward", true, true, true, false, 0.0f, false, {0, 2, 4}, {"execute OnPlayBackward_Act"}},
        {"set forward on a backward scenario", true, false, false, false, 0.0f, true, {0, 2, 4},
         {"execute OnPlay_Act"}},
        {"\"Backward\" alone changes nothing", false, true, true, false, 0.0f, true, {0, 2, 4}, {"execute OnPlay_Act"}},
        {"stretched to 2 s", false, false, true, true, 2.0f, true, {0, 1, 2}, {"execute OnPlay_Act"}},
        {"stretched to 8 s", false, false, true, true, 8.0f, true, {0, 4, 8}, {"execute OnPlay_Act"}},
        {"squeezed to 0 s", false, false, true, true, 0.0f, true, {0, 0, 0}, {"execute OnPlay_Act"}},
        {"a time that is no number is not applied", false, false, true, true, std::nanf(""), true, {0, 2, 4},
         {"execute OnPlay_Act"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario(4.0f);
        scenario->SetForwardFlag(c.startForward);
        const auto action = MakePlay(scenario);
        // The three flags are independent. "Backward" has an effect only together with "Set
        // direction", and the time is used only with "Set time".
        action->SetFlag(CPlayAnimationAction::kSetDirection, c.setDirection);
        action->SetFlag(CPlayAnimationAction::kBackward, c.backward);
        action->SetFlag(CPlayAnimationAction::kSetTime, c.setTime);
        action->time = c.time;
        TakeLog();
        EXPECT_TRUE(action->Run());
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_EQ(scenario->HasBit(CScenario::kForward), c.forwardAfter);
        EXPECT_EQ(KeyTimes(*scenario), c.keys);
        EXPECT_EQ(TakeLog(), c.events);
        // Each case builds its own scenario, so the old one is removed before the next is created
        // under the same name.
        scenario->Destroy();
    }
}

TEST_F(AnimationActionsTest, StretchingIsRelativeToTheCurrentLengthAndNeverMakesBadTimes) {
    const auto scenario = MakeScenario(4.0f);
    const auto action = MakePlay(scenario);
    action->SetFlag(CPlayAnimationAction::kSetTime, true);
    action->time = 2.0f;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(KeyTimes(*scenario), (Times{0, 1, 2}));
    scenario->Stop();
    // The length is now 2 s and the wanted time is 2 s, so the factor is 1. Scaling by a factor
    // remembered from the first run would have halved the keys again.
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(KeyTimes(*scenario), (Times{0, 1, 2})) << "the same length again changes nothing";

    // Squeezed to nothing, a later stretch has no length to scale from.
    action->time = 0.0f;
    scenario->Stop();
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(KeyTimes(*scenario), (Times{0, 0, 0}));
    // The current length is 0, so a factor of 3 / 0 would not be finite. The keys have to stay
    // where they are.
    action->time = 3.0f;
    scenario->Stop();
    EXPECT_TRUE(action->Run());
    // Comparing with 0 also catches NaN, which is equal to nothing, so a 0 / 0 that slipped into
    // the key times would fail here.
    for (const float time : KeyTimes(*scenario))
        EXPECT_EQ(time, 0.0f);
}

TEST_F(AnimationActionsTest, PlayOnAPlayingScenarioTurnsAndStretchesItWithoutARestart) {
    const auto scenario = MakeScenario(4.0f);
    scenario->Play();
    // Moves the clock away from 0, so that a restart from the beginning could be noticed at the
    // end of the test.
    scenario->Update(1.0f);
    TakeLog();
    const auto action = MakePlay(scenario);
    action->SetFlag(CPlayAnimationAction::kSetDirection, true);
    action->SetFlag(CPlayAnimationAction::kBackward, true);
    action->SetFlag(CPlayAnimationAction::kSetTime, true);
    action->time = 8.0f;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(scenario->IsPlaying());
    // The turn and the new length both take effect on the running scenario, even though no start
    // event is fired.
    EXPECT_FALSE(scenario->HasBit(CScenario::kForward));
    EXPECT_EQ(KeyTimes(*scenario), (Times{0, 4, 8}));
    EXPECT_EQ(TakeLog(), Log{}) << "no start event: the scenario was not restarted";
    // Pins no more than that the clock was not put back to 0. The exact time after the stretch is
    // left open.
    EXPECT_NE(scenario->GetTime(), 0.0f);
}

TEST_F(AnimationActionsTest, PlayAndStopPanelsAndTargetsOfOtherClasses) {
    const auto panel = MakePanel(3);
    const auto play = MakePlay(panel);
    EXPECT_TRUE(play->Run());
    EXPECT_TRUE(panel->IsPlaying());

    const auto other = MakeOf<CAnimationListener>("Other");
    // The listener is neither a scenario nor a panel. A target of another class makes the run
    // fail, as does an empty reference.
    play->target = other;
    EXPECT_FALSE(play->Run());
    play->target = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(play->Run());

    const auto stop = MakeOf<CStopAnimAction>("Stop");
    EXPECT_FALSE(stop->Run()) << "no target";
    stop->scenario = other;
    EXPECT_FALSE(stop->Run());
    // With the jump switched off, the panel halts without ending: the listener hears no trigger
    // and the "OnEnd" group does not run.
    stop->jumpToEnd = false;
    stop->scenario = panel;
    TakeLog();
    EXPECT_TRUE(stop->Run());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(TakeLog(), Log{}) << "a plain stop fires nothing";
}

TEST_F(AnimationActionsTest, StopAtTheEndOfAPanelShowsItsLastFrameAndEndsIt) {
    struct Case {
        int frames;
        std::uint32_t shown;
    };
    // The last frame index is the count minus one, so three frames show 2 and one frame shows 0.
    // The panel without a picture also reads as 0, and it must still go through its end.
    for (const Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.frames);
        const auto panel = MakePanel(c.frames);
        panel->Play();
        const auto stop = MakeOf<CStopAnimAction>("Stop");
        stop->scenario = panel;
        stop->jumpToEnd = true;
        TakeLog();
        EXPECT_TRUE(stop->Run());
        EXPECT_FALSE(panel->IsPlaying());
        EXPECT_EQ(FrameOf(*panel), c.shown);
        // The order is part of the rule: both triggers reach the listener before the actions of
        // the "OnEnd" group run.
        EXPECT_EQ(TakeLog(), (Log{"trigger OnEnd", "trigger OnStop", "execute OnEnd_Act"}));
        panel->Destroy();
    }
}

TEST_F(AnimationActionsTest, StopAtTheEndFinishesALoopedScenarioWithItsEnd) {
    const auto scenario = MakeScenario(4.0f);
    // A looped scenario would normally start over at its end. Jumping to the end has to finish it
    // instead, so the log shows "OnEnd" and no "OnLoop".
    scenario->SetAutoLoop(true);
    scenario->Play();
    scenario->Update(1.0f);
    const auto stop = MakeOf<CStopAnimAction>("Stop");
    stop->scenario = scenario;
    stop->jumpToEnd = true;
    TakeLog();
    EXPECT_TRUE(stop->Run());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(listener->alpha, 4.0f) << "the tracks reached their end";
    EXPECT_EQ(TakeLog(), (Log{"execute OnEnd_Act"}));
    // The loop setting must survive the jump, so that the next Play loops as before.
    EXPECT_TRUE(scenario->IsAutoLoop());

    // On a stopped scenario there is nothing to finish.
    listener->alpha = -1.0f;
    EXPECT_TRUE(stop->Run());
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(listener->alpha, -1.0f);
    EXPECT_TRUE(scenario->IsAutoLoop());

    // Without "Jump To End" a playing scenario only stops where it is.
    scenario->Play();
    scenario->Update(1.0f);
    stop->jumpToEnd = false;
    TakeLog();
    EXPECT_TRUE(stop->Run());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(TakeLog(), Log{});
    // One second into the 4 s scenario lies halfway between the keys at 0 and 2, which blends to
    // 1. The tolerance allows for rounding in the blend.
    EXPECT_NEAR(listener->alpha, 1.0f, 1e-4f);
}

// A scenario accepts any time and clamps it, while a panel ignores a time beyond its frames. Both
// actions report success in these cases and fail without a target.
TEST_F(AnimationActionsTest, ScenarioTimeAndPanelTimeJumps) {
    const auto scenario = MakeScenario(4.0f);
    const auto seek = MakeOf<CSetScenarioTimeAction>("Seek");
    EXPECT_FALSE(seek->Run()) << "no target";
    scenario->Play();
    seek->target = scenario;
    seek->time = -3.0f;
    // Drops the "OnPlay" entry, so the log checked after the three seeks holds nothing but what
    // seeking caused.
    TakeLog();
    EXPECT_TRUE(seek->Run());
    EXPECT_EQ(scenario->GetTime(), 0.0f);
    EXPECT_TRUE(scenario->IsPlaying());
    seek->time = 2.0f;
    EXPECT_TRUE(seek->Run());
    EXPECT_EQ(scenario->GetTime(), 2.0f);
    EXPECT_TRUE(scenario->IsPlaying());
    // Beyond the length of 4 s the scenario finishes: it stops and runs its "OnEnd" group once.
    // The seeks to -3 and 2 left it playing and fired nothing.
    seek->time = 9.0f;
    EXPECT_TRUE(seek->Run());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_EQ(TakeLog(), (Log{"execute OnEnd_Act"}));

    const auto panel = MakePanel(3);
    const auto jump = MakeOf<CJumpToAnimationTimeAction>("Jump");
    EXPECT_FALSE(jump->Run()) << "no target";
    jump->target = panel;
    // Frames last 0.1 s, so 0.15 s falls into the second one, index 1.
    jump->timeToSet = 0.15f;
    EXPECT_TRUE(jump->Run());
    EXPECT_EQ(FrameOf(*panel), 1u);
    // Three frames cover 0.3 s. The time of 5 s lies outside them, so the frame stays at 1 and is
    // not moved to the last one.
    jump->timeToSet = 5.0f;
    EXPECT_TRUE(jump->Run()) << "true whatever the panel answers";
    EXPECT_EQ(FrameOf(*panel), 1u) << "past the last frame the frame stays";
    jump->target = MakePanel(0);
    EXPECT_TRUE(jump->Run()) << "a panel without a picture";
}

// A probe asks the start group for the direction the run would use, then "OnLoop" for a looped
// scenario or "OnEnd" for one that ends.
TEST_F(AnimationActionsTest, TheProbeAsksTheGroupsARunWouldReachAndChangesNothing) {
    struct Case {
        const char* label;
        bool looped;
        bool setDirection;
        bool backward;
        Log probed;
    };
    const Case cases[] = {
        {"looped", true, false, false,
         {"progress? OnPlay_Act", "probe OnPlay_Act", "progress? OnLoop_Act", "probe OnLoop_Act"}},
        {"not looped", false, false, false,
         {"progress? OnPlay_Act", "probe OnPlay_Act", "progress? OnEnd_Act", "probe OnEnd_Act"}},
        {"turned backward by the run", false, true, true,
         {"progress? OnPlayBackward_Act", "probe OnPlayBackward_Act", "progress? OnEnd_Act", "probe OnEnd_Act"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scenario = MakeScenario(4.0f);
        scenario->SetAutoLoop(c.looped);
        const auto action = MakePlay(scenario);
        action->SetFlag(CPlayAnimationAction::kSetDirection, c.setDirection);
        action->SetFlag(CPlayAnimationAction::kBackward, c.backward);
        // Asks for a new length in every case, so a probe that really applied it would move the
        // keys from 0, 2, 4 to 0, 0.5, 1.
        action->SetFlag(CPlayAnimationAction::kSetTime, true);
        action->time = 1.0f;
        SetActionProbeMode(true);
        // Clears the progress mark and the visits left by the previous case, either of which could
        // keep groups from being asked again.
        ResetActionProbe();
        TakeLog();
        EXPECT_TRUE(action->Run());
        SetActionProbeMode(false);
        EXPECT_EQ(TakeLog(), c.probed);
        // Holds even in the row that asks for "Backward": the probe works out the turned direction
        // for choosing the group without turning the scenario.
        EXPECT_TRUE(scenario->HasBit(CScenario::kForward));
        EXPECT_EQ(KeyTimes(*scenario), (Times{0, 2, 4}));
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_EQ(scenario->GetTime(), 0.0f);
        scenario->Destroy();
    }

    const auto action = MakePlay(MakeOf<CAnimationListener>("Neither"));
    SetActionProbeMode(true);
    ResetActionProbe();
    // Differs from a normal run, which fails on a target of another class. In a probe just the
    // empty reference further down gives false.
    EXPECT_TRUE(action->ProbeProgress()) << "neither a scenario nor a panel";
    action->target = MakePanel(3);
    EXPECT_TRUE(action->ProbeProgress());
    action->target = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(action->ProbeProgress());
    SetActionProbeMode(false);
}

TEST_F(AnimationActionsTest, ChoosingAScenarioOrSwitchingSetTimePreloadsItsLength) {
    const auto scenario = MakeScenario(4.0f);
    const auto action = MakeOf<CPlayAnimationAction>("Play");
    // Set through the property and not through the member, because the preload reacts to property
    // changes. Assigning the member directly would leave the time as it is.
    ASSERT_TRUE(action->FindProperty("Target", "")->SetGuid(scenario->GetGuid()));
    EXPECT_EQ(action->time, 4.0f);
    // A value different from the scenario's length, so the next check can tell a fresh preload
    // from a number left over from the previous one.
    action->time = 1.0f;
    ASSERT_TRUE(action->FindProperty("Set time", "")->SetBool(true));
    EXPECT_EQ(action->time, 4.0f);
    action->time = 1.0f;
    ASSERT_TRUE(action->FindProperty("Backward", "")->SetBool(true));
    EXPECT_EQ(action->time, 1.0f) << "other properties leave it";
    // The property accepts the panel as a target, and the time keeps its old value instead of
    // being reset to 0.
    ASSERT_TRUE(action->FindProperty("Target", "")->SetGuid(MakePanel(3)->GetGuid()));
    EXPECT_EQ(action->time, 1.0f) << "a panel has no length to preload";
}

// The names are what properties are looked up by, so this test fails if a field is renamed or an
// action class gets another base.
TEST_F(AnimationActionsTest, RegisteredNamesAndDefaults) {
    struct Case {
        const char* className;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"CPlayAnimationAction", {"Target", "Set direction", "Backward", "Set time", "Time"}},
        {"CStopAnimAction", {"Scenario", "Jump To End"}},
        {"CJumpToAnimationTimeAction", {"Target", "Time to set"}},
        {"CSetScenarioTimeAction", {"Target", "Time"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.className);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetBaseClass(), CActionLogic::StaticClassInfo());
        for (const std::string& name : c.fields)
            EXPECT_TRUE(info->FindField(name)) << name;
    }
    const auto play = MakeOf<CPlayAnimationAction>("Play");
    EXPECT_FALSE(play->HasFlag(CPlayAnimationAction::kSetDirection | CPlayAnimationAction::kBackward |
                               CPlayAnimationAction::kSetTime));
    EXPECT_TRUE(play->AreAllConditionsRequired());
    EXPECT_EQ(FindClass("CStopAnimAction")->FindField("Scenario")->GetDescription(),
              "Select a Scenario to be stopped by this action.");
}

} // namespace
} // namespace Velto::Test
