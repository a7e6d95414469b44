// The hint system over the hint kit's project: the recharge time by cheat flag and playing
// mode, which hints recharge the button and which only start the cooldown, what a shown hint
// does and in which order, the "usehint" report, the recharge with and without its scenario
// (hidden, loaded half-way, and under a finish-all pass), the search scene, and the glimmer
// timer.
#include "game/hud/hint_system.h"

#include "support/event_reporter_double.h"
#include "game/items2/item_v2_owner.h"
#include "game/objects/active_element.h"
#include "core/random.h"
#include "game/hud/hud.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/mechanics_sound.h"
#include "game/project/project_achievements.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/key.h"
#include "scene/typed_keys.h"
#include "widgets/panel.h"
#include "support/game_audio_doubles.h"
#include "support/hint_scene_kit.h"
#include "support/zoom_doubles.h"
#include "widgets/widget.h"
#include "widgets/widgets_hint_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// "CTestHintInvokedListener": its "Heard" logs that the trigger fired.
class CHintInvokedListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The name given here is the one ConnectTrigger looks up, so the string in the test and
        // this one must stay the same.
        return classInfo->AddFunction(MakeFunctionDef("Heard", &CHintInvokedListener::Heard)) != nullptr;
    }
    // Writes to whichever kit log is active at the time of the call, and does nothing when there
    // is none.
    void Heard() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("trigger Hint invoked");
    }
};
VELTO_RTTI_CLASS(CHintInvokedListener, CHierarchyObject, "CTestHintInvokedListener", 0);

namespace {

// Keeps each report as one line of text, such as "usehint 'path' true", so that a test can compare
// path and flag together.
class RecordingUseHints final : public Test::NullEventReporter {
public:
    void ReportUseHint(const char* path, bool counts) override {
        reports.push_back("usehint '" + Test::PathText(path) + "' " + (counts ? "true" : "false"));
    }
    std::vector<std::string> reports;
};

// Builds a hall scene with one hint button and one hint system. Tests move the clock with At,
// click through ShowHint or ForceShowHint, and count the shown hints with Messages.
class HintSystemTest : public HintSceneKit {
protected:
    void SetUp() override {
        CHintInvokedListener::StaticClassInfo();
        HintSceneKit::SetUp();
        // The doubles go into the shared core before the system is made, and TearDown takes them
        // out again so that they don't reach the next test.
        core.soundManager = sound;
        core.eventReporter = reporter;
        core.profiles = manager;
        hall = Location("Hall");
        project->SetSceneHierarchy(scenes.at("Hall"));
        project->SetCurrentGameContent(content);
        achievements = DynamicCast<CProject_Achievements>(
            projectHierarchy->NewObjectOfClass("Achievements", CProject_Achievements::StaticClassInfo(), project));
        ASSERT_TRUE(achievements);
        achievements->FindProperty("Enable in Standard Content", "")->SetBool(true);
        // The project hierarchy has no owner of its own here.
        project->RegisterAchievements(achievements);
        sounds = Make<CProject_MechanicsSounds>("Mechanics", hall);
        auto group = Make<CHierarchyObject>("Mechanics Sounds", sounds);
        // This file name comes back in the log as "play file hint.wav", which is how the tests see
        // that the hint sound was played.
        Make<CMechanicsSound>("Hint_Invoking", group)->soundFile = "hint.wav";
        button = Make<CWidget>("Hint button", hall);
        system = Make<CHintSystem>("Hints", hall);
        SetRef("Hint button", button);
        // A cooldown of one second: after an uncharged hint at second 10, clicks are silent until
        // second 11. The click tests depend on this value.
        SetFloat("Min Hint Cooldown", 1.0f);
    }
    void TearDown() override {
        // The system goes first, while the sound manager, reporter and profiles it may use are
        // still in place.
        system.reset();
        core.soundManager.reset();
        core.eventReporter.reset();
        core.profiles.reset();
        // Leaves an ordinary profile active, so a cheat flag set by a test doesn't last. It uses
        // the fixture's own manager pointer and so works after core.profiles is reset.
        SetCheat(false);
        HintSceneKit::TearDown();
    }
    void SetRef(const char* name, const std::shared_ptr<CHierarchyObject>& target) {
        // A null target stores the zero GUID, which clears the reference. The assertion only
        // leaves this helper: the failure is recorded, but the calling test runs on.
        ASSERT_TRUE(system->FindProperty(name, "")->SetGuid(target ? target->GetGuid() : KYVE_GUID{})) << name;
    }
    void SetFloat(const char* name, float value) { ASSERT_TRUE(system->FindProperty(name, "")->SetFloat(value)); }
    // The flag follows the active profile's name, so it is switched by making a new profile
    // active. That also replaces the profile, and with it the difficulty, set by an earlier
    // SetMode.
    void SetCheat(bool on) {
        const auto profile = CreateProfileObject(manager);
        profile->SetName(on ? "r8vdnw" : "Ann");
        manager->SetActiveProfile(profile);
    }
    void SetMode(int mode) {
        // Makes a new profile for each call instead of changing the active one; the ordinary name
        // keeps the cheat flag off.
        const auto profile = CreateProfileObject(manager);
        profile->SetName("Ann");
        profile->SetDifficulty(mode);
        manager->SetActiveProfile(profile);
    }
    // The game clock in seconds.
    void At(float seconds) { content->SetPlayTime(static_cast<std::uint32_t>(seconds * 1000.0f)); }
    // A one-second scenario animating the button's width.
    std::shared_ptr<CScenario> RechargeScenario() {
        auto scenario = Make<CScenario>("Recharge", hall);
        auto track = Make<CTrack>("Ring", scenario);
        track->SetTargetObject(button);
        track->FindProperty("Property", "")->SetString("Width");
        // The keys at 0 and 1 give the scenario a length of one second, which differs from the
        // load times used with it, so fitting it to the recharge time can be seen.
        for (const float time : {0.0f, 1.0f}) {
            auto key = DynamicCast<CKey>(New("CKeyFloat", "Key", track));
            key->SetTimeOffset(time);
        }
        SetRef("Recharge hint scenario", scenario);
        return scenario;
    }
    // What a shown hint leaves: the message queue, the sound and the event, in the log's order.
    std::vector<std::string> Shown() {
        // Messages are listed ahead of the log lines because they come from a separate queue. The
        // queue is only read, while TakeLog empties the log, so a second call repeats the messages
        // but not the lines.
        std::vector<std::string> seen;
        for (const AchievementEvent& event : achievements->GetQueue())
            seen.push_back("message " + std::to_string(event.eventId) + "," + std::to_string(event.eventKind));
        for (const std::string& line : TakeLog())
            seen.push_back(line);
        return seen;
    }
    // The queue isn't emptied between hints, so its size is the running count of hints shown in
    // the test. Checks compare totals, not single steps.
    std::size_t Messages() const { return achievements->GetQueue().size(); }

    std::shared_ptr<RecordingSoundManager> sound = std::make_shared<RecordingSoundManager>(log);
    std::shared_ptr<RecordingUseHints> reporter = std::make_shared<RecordingUseHints>();
    std::shared_ptr<CProfileManager> manager = std::make_shared<CProfileManager>();
    std::shared_ptr<CHierarchyObject> hall;
    std::shared_ptr<CProject_Achievements> achievements;
    std::shared_ptr<CProject_MechanicsSounds> sounds;
    std::shared_ptr<CWidget> button;
    std::shared_ptr<CHintSystem> system;
};

TEST_F(HintSystemTest, TheRechargeTimeFollowsTheCheatFlagAndThePlayingMode) {
    SetFloat("Hint load time", 3.0f);
    SetFloat("Hint advanced load time", 4.0f);
    SetFloat("Hint expert load time", 6.0f);
    EXPECT_FLOAT_EQ(system->GetRechargeTime(), 3.0f) << "no profile";
    const struct {
        int mode;
        // Mode 0 uses the plain load time, 1 the advanced and 2 the expert one; 3 has no property
        // of its own here and shares the expert time.
        float seconds;
    } modes[] = {{0, 3.0f}, {1, 4.0f}, {2, 6.0f}, {3, 6.0f}};
    for (const auto& row : modes) {
        SetMode(row.mode);
        EXPECT_FLOAT_EQ(system->GetRechargeTime(), row.seconds) << row.mode;
    }
    SetCheat(true);
    ASSERT_TRUE(IsCheatFlagSet());
    // The cheat time replaces all three stored load times, whatever the profile's mode.
    EXPECT_FLOAT_EQ(system->GetRechargeTime(), 0.05f);
    SetCheat(false);
    // Zero and negative load times are raised to 0.001, so a caller gets a positive time in each
    // case.
    for (const float stored : {0.0f, -2.0f}) {
        SetFloat("Hint load time", stored);
        SetMode(0);
        EXPECT_FLOAT_EQ(system->GetRechargeTime(), 0.001f) << stored;
    }
}

// Charged hints start the recharge, the others only stamp the cooldown. For the activate kind the
// object decides: an active element is charged, a plain object or none isn't, while a pick-up is
// charged even without an object.
TEST_F(HintSystemTest, OnlySwitcherCloseZoomAndNonCountingHintsAreUncharged) {
    const auto object = Add<CActiveElement>("Chest", hall);
    const auto minigame = Add<CTestHintMinigame>("Puzzle", hall);
    const auto plain = Make<CHierarchyObject>("Plain", hall);
    const struct {
        const char* label;
        int kind;
        std::shared_ptr<CHierarchyObject> object;
        std::shared_ptr<CHierarchyObject> minigame;
        bool charged;
    } cases[] = {
        {"hierarchy switcher", SHintData::kHierarchySwitcher, nullptr, nullptr, false},
        {"close zoom", SHintData::kCloseZoom, nullptr, nullptr, false},
        {"minigame", SHintData::kMinigame, nullptr, minigame, false},
        {"minigame missing", SHintData::kMinigame, nullptr, nullptr, false},
        {"activate a game object", SHintData::kActivate, object, nullptr, true},
        {"activate a plain object", SHintData::kActivate, plain, nullptr, false},
        {"activate nothing", SHintData::kActivate, nullptr, nullptr, false},
        {"pick up", SHintData::kPickUp, nullptr, nullptr, true},
        {"item on object", SHintData::kItemOnObject, object, nullptr, true},
        {"zoom switcher", SHintData::kZoomSwitcher, nullptr, nullptr, true},
        {"minigame switcher", SHintData::kMinigameSwitcher, nullptr, nullptr, true},
        {"map", SHintData::kMap, nullptr, nullptr, true},
        {"hook", SHintData::kHook, nullptr, nullptr, true},
    };
    // IsChargedHint is static and looks only at the step it is given, so no hint has to be shown
    // first.
    for (const auto& row : cases) {
        SHintData step(row.kind);
        step.object = row.object;
        step.minigame = row.minigame;
        EXPECT_EQ(CHintSystem::IsChargedHint(step), row.charged) << row.label;
    }
}

TEST_F(HintSystemTest, AShownHintPostsTheMessageThenPlaysTheSoundThenRaisesTheEvent) {
    Useful("Chest", hall);
    // Zero becomes a recharge time of 0.001, too short to run, so the hint leaves the button
    // usable at once.
    SetFloat("Hint load time", 0.0f);
    const auto listener = Make<CHintInvokedListener>("Listener", hall);
    ASSERT_TRUE(system->ConnectTrigger("Hint invoked", listener, "Heard", false));
    // Hooked up after the listener, and the expected log has the two lines in that same order.
    LogEvent(system, "Hint invoked");
    At(10.0f);
    system->ShowHint();
    ASSERT_EQ(system->GetHintPath().size(), 1u);
    EXPECT_EQ(system->GetHintPath().back()->kind, SHintData::kActivate);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message 6,6", "play file hint.wav", "trigger Hint invoked",
                                                 "Hint invoked"}));
    // The default load time recharges nothing and stamps no cooldown: the next click shows again.
    EXPECT_TRUE(button->IsInputEnabled());
    EXPECT_FLOAT_EQ(system->GetLastHintTime(), 0.0f);
    // The clock still stands at 10. A stamped cooldown of one second would silence this click, so
    // the second message proves that a charged hint left no stamp.
    system->ShowHint();
    EXPECT_EQ(Messages(), 2u);
}

TEST_F(HintSystemTest, AfterAnUnchargedHintTheCooldownSilencesTheNextClick) {
    const auto garden = Location("Garden");
    // The only useful thing lies in the garden, so from the hall the hint has to point at the
    // door, and that makes it an uncharged hint.
    Useful("Rake", garden);
    const auto door = Switcher<CHierarchySwitcher>("To garden", hall, "Garden");
    At(10.0f);
    system->ShowHint();
    ASSERT_FALSE(system->GetHintPath().empty());
    EXPECT_EQ(system->GetHintPath().back()->kind, SHintData::kHierarchySwitcher);
    EXPECT_FLOAT_EQ(system->GetLastHintTime(), 10.0f);
    EXPECT_EQ(Messages(), 1u);
    // Empties the log of the first hint; otherwise its lines would make the first silent click
    // look as if it had played something.
    TakeLog();
    // The limit itself counts as over: 10.99 - 10 is still below one second, while 11.0 - 10
    // equals it and shows.
    const struct {
        float at;
        bool shows;
    } clicks[] = {{10.5f, false}, {10.99f, false}, {11.0f, true}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.at);
        const std::size_t before = Messages();
        At(click.at);
        system->ShowHint();
        EXPECT_EQ(Messages(), before + (click.shows ? 1u : 0u));
        EXPECT_EQ(TakeLog().empty(), !click.shows) << "silent within the cooldown";
    }
    // ForceShowHint keeps the cooldown too.
    At(11.5f);
    // The hint at 11.0 stamped the cooldown anew, so 11.5 is only half a second in. Being forced
    // doesn't lift the cooldown, and the count stays at two.
    system->ForceShowHint();
    EXPECT_EQ(Messages(), 2u);
    EXPECT_TRUE(TakeLog().empty());
    (void)door;
}

// The hall holds nothing to point at, so the path stays empty. With no hint there is no sound,
// message or report, and no cooldown stamp: a click soon afterwards may search again.
TEST_F(HintSystemTest, AFailedSearchChangesNothing) {
    At(10.0f);
    system->ShowHint();
    EXPECT_TRUE(system->GetHintPath().empty());
    EXPECT_EQ(Messages(), 0u);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(reporter->reports.empty());
    EXPECT_FLOAT_EQ(system->GetLastHintTime(), 0.0f);
    EXPECT_TRUE(button->IsInputEnabled());
}

TEST_F(HintSystemTest, ShowHintWaitsForEnableAndRechargeWhileForceShowHintDoesNot) {
    Useful("Chest", hall);
    const auto scenario = RechargeScenario();
    SetFloat("Hint load time", 2.0f);
    At(10.0f);
    system->Disable();
    system->ShowHint();
    EXPECT_EQ(Messages(), 0u) << "disabled";
    // The forced hint also starts the recharge although the system is disabled, which is why the
    // scenario is already playing once it is enabled.
    system->ForceShowHint();
    EXPECT_EQ(Messages(), 1u) << "forced while disabled";
    system->Enable();
    ASSERT_TRUE(scenario->IsPlaying());
    system->ShowHint();
    EXPECT_EQ(Messages(), 1u) << "recharging";
    // Still at second 10: the first forced hint was a charged one and stamped no cooldown, so
    // neither the recharge nor the cooldown holds this one back.
    system->ForceShowHint();
    EXPECT_EQ(Messages(), 2u) << "forced while recharging";
}

TEST_F(HintSystemTest, TheUseHintReportNamesWhatEachKindPointsAt) {
    const auto object = Add<CActiveElement>("Chest", hall);
    const auto minigame = Add<CTestHintMinigame>("Puzzle", hall);
    const auto plain = Make<CHierarchyObject>("Plain", hall);
    const auto zoom = Zoom("Drawer", hall);
    FakeZoomSceneList zooms;
    // A close-zoom step carries no target of its own, so its report takes the path from the zoom
    // that is open at the time of the call.
    zooms.openContent = zoom;
    const std::string chest = object->GetFullPath();
    const struct {
        const char* label;
        int kind;
        // A pointer to member lets each row say which field of the step to fill. A row whose field
        // is null leaves the step as constructed and so tests a missing target.
        std::shared_ptr<CHierarchyObject> SHintData::*member;
        std::shared_ptr<CHierarchyObject> target;
        std::string expected;
    } cases[] = {
        {"pick up", SHintData::kPickUp, &SHintData::pickupObject, object, "usehint '" + chest + "' false"},
        {"activate", SHintData::kActivate, &SHintData::object, object, "usehint '" + chest + "' true"},
        {"item on object", SHintData::kItemOnObject, &SHintData::object, plain,
         "usehint '" + plain->GetFullPath() + "' false"},
        {"minigame", SHintData::kMinigame, &SHintData::minigame, minigame,
         "usehint '" + minigame->GetFullPath() + "' false"},
        {"hierarchy switcher", SHintData::kHierarchySwitcher, &SHintData::hierarchySwitcher, plain,
         "usehint '" + plain->GetFullPath() + "' false"},
        {"zoom switcher", SHintData::kZoomSwitcher, &SHintData::zoomSwitcher, plain,
         "usehint '" + plain->GetFullPath() + "' false"},
        {"minigame switcher", SHintData::kMinigameSwitcher, &SHintData::hierarchySwitcher, plain,
         "usehint '" + plain->GetFullPath() + "' false"},
        {"close zoom", SHintData::kCloseZoom, nullptr, nullptr, "usehint '" + zoom->GetFullPath() + "' false"},
        {"map", SHintData::kMap, &SHintData::mapLocation, plain, "usehint '" + plain->GetFullPath() + "' false"},
        {"missing object", SHintData::kPickUp, nullptr, nullptr, "usehint '' false"},
        {"item v2", SHintData::kItemV2OnObject, &SHintData::object, object, "usehint '' true"},
        {"hook", SHintData::kHook, &SHintData::hook, plain, "usehint '' false"},
        {"item v2 pick up", SHintData::kPickUpItemV2, nullptr, nullptr, "usehint '' false"},
    };
    for (const auto& row : cases) {
        SHintData step(row.kind);
        if (row.member != nullptr)
            step.*row.member = row.target;
        system->ReportUseHint(step);
        EXPECT_EQ(reporter->reports, std::vector<std::string>{row.expected}) << row.label;
        // Cleared after each row, because the check compares the whole list and would otherwise
        // meet the earlier reports too.
        reporter->reports.clear();
    }
    // A hint shown through the button is reported, a hidden-object one is not.
    Useful("Shelf", hall);
    At(10.0f);
    system->ShowHint();
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(reporter->reports.size(), 1u);
    reporter->reports.clear();
    const auto ho = Add<CTestHOInstance>("Search", hall);
    // The listed search takes precedence over the other hints in the hall, so the next click gives
    // a hidden-objects hint.
    hiddenObjects.hoInstances.push_back(ho);
    // Ten seconds on, well past the one-second cooldown in case the previous hint stamped it.
    At(20.0f);
    system->ShowHint();
    ASSERT_EQ(Messages(), 2u);
    EXPECT_EQ(system->GetHintPath().back()->kind, SHintData::kHiddenObjects);
    EXPECT_TRUE(reporter->reports.empty());
    // Without a reporter nothing is sent.
    core.eventReporter.reset();
    // There is nothing to compare: the check is that the call returns with no reporter set and
    // with a step that has no object.
    system->ReportUseHint(SHintData(SHintData::kActivate));
}

TEST_F(HintSystemTest, TheRechargeScenarioIsFittedAndItsEndGivesTheButtonBack) {
    Useful("Chest", hall);
    const auto scenario = RechargeScenario();
    SetFloat("Hint load time", 2.0f);
    system->OnLoaded();
    At(10.0f);
    system->ShowHint();
    ASSERT_EQ(Messages(), 1u);
    EXPECT_TRUE(scenario->IsPlaying());
    // The scenario is one second long as built, so a duration of 2 shows that it was stretched to
    // the load time.
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.0f) << "fitted to the recharge time";
    EXPECT_TRUE(button->IsNoInput());
    EXPECT_FLOAT_EQ(system->GetLastHintTime(), 0.0f) << "a charged hint stamps no cooldown";

    // Hidden, the button fades out and the recharge stands still; shown, it goes on.
    system->SetHintButtonShown(false);
    EXPECT_TRUE(button->IsFading());
    EXPECT_TRUE(scenario->IsPaused());
    const float time = scenario->GetTime();
    // 64 frames are about one second. That is time enough for the fade to end, and a scenario
    // still running would have moved on clearly.
    RunFrames(64);
    EXPECT_FLOAT_EQ(scenario->GetTime(), time);
    EXPECT_FALSE(button->IsVisible()) << "faded out";
    system->SetHintButtonShown(true);
    EXPECT_FALSE(scenario->IsPaused());
    // 160 frames are about two and a half seconds, longer than the whole recharge of two, so the
    // end is reached wherever the pause began.
    RunFrames(160);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FALSE(button->IsNoInput()) << "\"OnEnd\" ran LoadHintScenarioFinished";
    EXPECT_TRUE(button->IsVisible());
}

// With no scenario set, the system counts the recharge time itself, and the button must behave
// just as it does with one: no input until the time is up, and no progress while hidden.
TEST_F(HintSystemTest, WithoutARechargeScenarioTheButtonComesBackAfterTheRechargeTime) {
    Useful("Chest", hall);
    SetFloat("Hint load time", 0.5f);
    At(10.0f);
    system->ShowHint();
    ASSERT_EQ(Messages(), 1u);
    EXPECT_TRUE(button->IsNoInput());
    EXPECT_TRUE(system->IsRecharging());
    system->ShowHint();
    EXPECT_EQ(Messages(), 1u) << "recharging";
    // Hidden, the timer stands still too.
    system->SetHintButtonShown(false);
    // About one second, twice the recharge time: had the timer run on while hidden, the button
    // would be free by now.
    RunFrames(64);
    EXPECT_TRUE(button->IsNoInput());
    system->SetHintButtonShown(true);
    // Half a second takes 32 frames, so 31 fall just short and the two after them pass the limit.
    // If the kit's frame length changes, these counts must change too.
    RunFrames(31);
    EXPECT_TRUE(button->IsNoInput());
    RunFrames(2);
    EXPECT_FALSE(button->IsNoInput());
    EXPECT_FALSE(system->IsRecharging());
}

TEST_F(HintSystemTest, ALoadedHalfRechargedButtonIsUsableAtOnceAndAFinishPassSparesARecharge) {
    Useful("Chest", hall);
    const auto scenario = RechargeScenario();
    SetFloat("Hint load time", 2.0f);
    // Stands for a scene saved in the middle of a recharge: the button is disabled but no scenario
    // is running, so nothing would ever free it if OnLoaded didn't.
    button->SetNoInput(true);
    system->OnLoaded();
    EXPECT_FALSE(button->IsNoInput());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_TRUE(scenario->HasFinishGuard());
    // The casts turn the system into the same interface type that the getter returns, so the two
    // pointers can be compared.
    EXPECT_EQ(GetHintService(), static_cast<IHintService*>(system.get()));
    EXPECT_EQ(GetWidgetsHintHook(), static_cast<IWidgetsHintHook*>(system.get()));

    // The button's click reaches ShowHint; a general finish pass leaves the recharge running.
    At(10.0f);
    button->FireTriggerWithArg("OnClick", vec2{});
    ASSERT_EQ(Messages(), 1u);
    ASSERT_TRUE(scenario->IsPlaying());
    // This pass skips the scenario because of its finish guard. If it didn't, ending all
    // animations in the scene would hand the player a full button at once.
    scenes.at("Hall")->FinishAllAnimations(nullptr);
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_TRUE(button->IsNoInput());
    // With the last argument true the guard is overruled; the scenario ends and its end gives the
    // button back as usual.
    scenes.at("Hall")->FinishAllAnimations(nullptr, 0, true);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FALSE(button->IsNoInput());

    // A recharge time now too short to run still frees a loaded disabled button.
    SetCheat(true);
    button->SetNoInput(true);
    system->OnLoaded();
    EXPECT_FALSE(button->IsNoInput());

}

TEST_F(HintSystemTest, TheSearchSceneIsTheOpenZoomElseTheCurrentSceneElseItsOwnRoot) {
    const auto zoom = Zoom("Drawer", hall);
    FakeZoomSceneList zooms;
    zooms.openContent = zoom;
    EXPECT_EQ(system->GetSearchScene(), zoom);
    // The three sources are removed one at a time: first the open zoom, then the project's current
    // scene, until only the hierarchy that holds the system is left.
    zooms.openContent.reset();
    const auto garden = Location("Garden");
    project->SetSceneHierarchy(scenes.at("Garden"));
    EXPECT_EQ(system->GetSearchScene(), garden);
    project->SetSceneHierarchy(nullptr);
    EXPECT_EQ(system->GetSearchScene(), hall);

    EXPECT_FALSE(system->HasHintIn(nullptr));
    EXPECT_FALSE(system->HasHintIn(MakeSecondHierarchy())) << "an empty hierarchy";
    Useful("Rake", garden);
    EXPECT_TRUE(system->HasHintIn(scenes.at("Garden")));
    // The search tries actions under a process-wide probe mode. It has to be off again after
    // HasHintIn, or later real actions would count as probes.
    EXPECT_FALSE(IsActionProbeMode());

    // Loaded, it is the hint service and the widgets' hook; destroyed, neither.
    system->OnLoaded();
    EXPECT_EQ(CHintSystem::GetInstance(), system);
    EXPECT_EQ(GetHintService(), static_cast<IHintService*>(system.get()));
    // The hierarchy and the fixture both hold the system, so both must let go before it is
    // destroyed and gives up its registrations. TearDown then resets a pointer that is already
    // null.
    hierarchy->DeleteObject(system);
    system.reset();
    EXPECT_EQ(GetHintService(), nullptr);
    EXPECT_EQ(GetWidgetsHintHook(), nullptr);
    EXPECT_EQ(CHintSystem::GetInstance(), nullptr);
}

TEST_F(HintSystemTest, GlimmerPassesFollowTheDeltaAndStandStillWhileEitherFlagIsOff) {
    // With a delta of zero the timer has nothing to wait for, so five frames make five passes.
    SetFloat("Glimmering delta time", 0.0f);
    RunFrames(5);
    EXPECT_EQ(system->GetGlimmerPassCount(), 5u) << "a pass every frame";
    SetFloat("Glimmering delta time", 0.5f);
    // At half a second the 32nd frame makes the pass, and the timer then restarts from zero,
    // without carrying over the rest.
    RunFrames(31);
    EXPECT_EQ(system->GetGlimmerPassCount(), 5u);
    RunFrames(1);
    EXPECT_EQ(system->GetGlimmerPassCount(), 6u);
    EXPECT_FLOAT_EQ(system->GetGlimmerTimer(), 0.0f);
    // The first round switches off the system, the second only the glimmering. Both flags are set
    // again at the end of each round so that one is tested at a time.
    for (const bool hintsOn : {false, true}) {
        if (hintsOn)
            system->SetGlimmeringEnabled(false);
        else
            system->Disable();
        // 40 frames are more than the 32 a pass needs, so a timer that ran on would show up in the
        // pass count as well.
        RunFrames(40);
        EXPECT_FLOAT_EQ(system->GetGlimmerTimer(), 0.0f) << "the timer stands still";
        EXPECT_EQ(system->GetGlimmerPassCount(), 6u);
        system->Enable();
        system->SetGlimmeringEnabled(true);
    }
}

TEST_F(HintSystemTest, AShownHintPlaysItsEffectThroughTheServiceAndTheCancelStopsIt) {
    const auto hud = Make<CHUD>("HUD", hall);
    hud->OnLoaded();
    const auto chest = Useful("Chest", hall);
    // Gives the chest a place away from the origin for the floating effect to aim at.
    chest->SetPosition({300, 200});
    // "AE hint scenario": a ring moved by track 0 through two vec2 keys.
    const auto ring = Make<CScenario>("Ring scenario", hall);
    const auto panel = Make<CPanel>("Ring", ring);
    const auto track = Make<CTrack>("Move", ring);
    // The effect works through track 0 of this scenario, so the track that moves the ring has to
    // be the first one made.
    track->SetTargetObject(panel);
    track->FindProperty("Property", "")->SetString("Position");
    for (const float time : {0.0f, 1.0f})
        DynamicCast<CKey>(New("CKeyVec2", "Key", track))->SetTimeOffset(time);
    SetRef("AE hint scenario", ring);
    ASSERT_TRUE(system->FindProperty("Floating Hint Effect", "")->SetBool(true));
    system->OnLoaded();
    At(10.0f);
    system->ShowHint();
    const auto parent = hall->FindChild("HintTempObjectsParent");
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent->GetChildCount(), 1u);
    EXPECT_EQ(system->GetHintTargetWidget(), chest);
    // A hint on a single object has nothing left waiting, so it doesn't count as animating even
    // while its effect plays. The chain below does.
    EXPECT_FALSE(system->IsAnimating());

    // The service's chain through two objects: the second waits for the first.
    IHintService* service = GetHintService();
    ASSERT_EQ(service, system.get());
    service->ShowHintOnObjects({chest, button});
    EXPECT_TRUE(system->IsAnimating());
    // New copies are added at the end of the parent, so the last child belongs to the second
    // object of the chain.
    const auto waiting = DynamicCast<CScenario>(parent->GetChild(parent->GetChildCount() - 1));
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->IsPlaying());
    // Stopping doesn't drop the chain: it ends the wait, and the second object's scenario starts
    // at once. CancelHint below is the call that drops what is still waiting.
    system->StopAnimations();
    EXPECT_FALSE(system->IsAnimating());
    EXPECT_TRUE(waiting->IsPlaying());

    service->ShowHintAtPoints({{0, 0}, {100, 0}}, {});
    EXPECT_TRUE(system->IsAnimating());
    service->CancelHint();
    EXPECT_FALSE(system->IsAnimating());
    // Gives a start left over from the cancelled chain a few frames in which to show itself.
    RunFrames(8);
    EXPECT_FALSE(system->IsAnimating()) << "nothing cancelled starts later";
}

// Glimmering: one candidate a pass, drawn with the engine's seeded rand(), plays the
// "Glimmering scenario" beside itself.
class GlimmerTest : public HintSystemTest {
protected:
    void SetUp() override {
        HintSystemTest::SetUp();
        sparkle = Make<CScenario>("Sparkle", hall);
        const auto star = Make<CPanel>("Star", sparkle);
        const auto track = Make<CTrack>("Move", sparkle);
        track->SetTargetObject(star);
        track->FindProperty("Property", "")->SetString("Transformation.Position");
        // Half a second long, so the tests that play a sparkle to its end need a little more than
        // ten updates of 0.05.
        for (const float time : {0.0f, 0.5f}) {
            auto key = DynamicCast<CKeyVec2>(New("CKeyVec2", "Key", track));
            key->SetTimeOffset(time);
        }
        SetRef("Glimmering scenario", sparkle);
    }
    // The playing copies of the sparkle under the parent.
    std::vector<std::shared_ptr<CScenario>> Sparkles(const std::shared_ptr<CHierarchyObject>& parent) const {
        // Looks at direct children only and skips scenarios that aren't playing, so the template
        // in the hall isn't counted, nor is a copy that has reached its end.
        std::vector<std::shared_ptr<CScenario>> found;
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
            if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)); scenario && scenario->IsPlaying())
                found.push_back(scenario);
        return found;
    }
    std::vector<std::string> CandidateNames() const {
        std::vector<std::string> names;
        // A candidate doesn't keep its object alive, so a deleted one gives no object and is
        // listed as "(gone)".
        for (const auto& candidate : system->GetGlimmerCandidates())
            names.push_back(candidate.GetObject() ? candidate.GetObject()->GetName() : "(gone)");
        return names;
    }
    // The name of the candidate each pass took off the list.
    std::string PassTakes() {
        // Compares the list before and after one pass and returns the name that is missing, so
        // candidate names must differ. A list that was empty before has been rebuilt by the pass
        // and gives "(rebuilt)".
        const std::vector<std::string> before = CandidateNames();
        system->GlimmerPass();
        const std::vector<std::string> after = CandidateNames();
        for (const std::string& name : before.empty() ? std::vector<std::string>{} : before)
            if (std::find(after.begin(), after.end(), name) == after.end())
                return name;
        return after.size() + 1 == before.size() ? "" : "(rebuilt)";
    }
    std::shared_ptr<CScenario> sparkle;
};

TEST_F(GlimmerTest, OnlyTheFirstPlayingModeOrNoProfileSeesAGlimmer) {
    const auto chest = Add<CActiveElement>("Chest", hall);
    const struct {
        int mode;
        bool glimmers;
    } rows[] = {{-1, true}, {0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        // A mode of -1 sets no profile at all, and its row has to come first because later rows
        // leave their profile active.
        if (row.mode >= 0)
            SetMode(row.mode);
        // No frames run between the rows, so earlier sparkles are still playing. A glimmer in the
        // second row therefore has to add another copy: one before, two after.
        const std::size_t before = Sparkles(hall).size();
        system->GlimmerPass();
        EXPECT_EQ(Sparkles(hall).size(), before + (row.glimmers ? 1 : 0));
    }
}

TEST_F(GlimmerTest, CandidatesTakeTurnsInTheSeededOrderAndOnlyARebuildWalksTheScene) {
    const auto shelf = Make<CWidget>("Shelf", hall);
    for (const char* name : {"Chest", "Door", "Lamp"})
        Add<CActiveElement>(name, shelf);
    Add<CPanel>("Picture", shelf);
    ASSERT_TRUE(Add<CItemV2Owner>("Item owner", shelf));
    system->RefreshGlimmerCandidates();
    // Built from the last widget to the first; a plain panel is no candidate, nor an item
    // owner of the second item system (its own glimmer test says no).
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Lamp", "Door", "Chest"}));
    // The order the seed gives: index = (rand() % 10000) / 10000 x the count left.
    EngineSeedRand(9);
    std::vector<std::string> left = CandidateNames();
    std::vector<std::string> expected;
    while (!left.empty()) {
        // The quotient lies in [0, 1), so the index stays below the count. With three left, a draw
        // of 7000 gives 0.7 x 3 = 2.1 and so index 2, the chest. The arithmetic is kept in float
        // to round as the system does.
        const auto index = static_cast<std::size_t>(static_cast<float>(EngineRand() % 10000) / 10000.0f *
                                                    static_cast<float>(left.size()));
        expected.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Seeded again so that the passes draw the same numbers as the loop above. Another draw from
    // the engine's source before or between the passes would shift the order.
    EngineSeedRand(9);
    // One added after the build is not met by the pruning passes.
    Add<CActiveElement>("Late", shelf);
    std::vector<std::string> taken;
    for (int pass = 0; pass < 3; ++pass)
        taken.push_back(PassTakes());
    EXPECT_EQ(taken, expected);
    // All three are still playing, so none could be used again and each pass made its own copy.
    EXPECT_EQ(Sparkles(shelf).size(), 3u) << "each glimmers beside itself";
    // The fourth pass finds the list empty and walks the scene again: four found, one taken.
    EXPECT_TRUE(CandidateNames().empty());
    system->GlimmerPass();
    EXPECT_EQ(CandidateNames().size(), 3u) << "the late one is met now";
    EXPECT_EQ(Sparkles(shelf).size(), 4u);
}

TEST_F(GlimmerTest, AForbiddenObjectIsDroppedAndAnEmptyScenarioStillTakesItsCandidate) {
    const auto chest = Add<CActiveElement>("Chest", hall);
    const auto door = Add<CActiveElement>("Door", hall);
    system->RefreshGlimmerCandidates();
    ASSERT_EQ(CandidateNames(), (std::vector<std::string>{"Door", "Chest"}));
    door->SetGlimmerEnabled(false);
    // The list isn't empty, so this call only prunes it: the door is dropped and nothing is added.
    system->RefreshGlimmerCandidates();
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Chest"}));
    // Allowed again, the door still isn't a candidate until the list runs empty and is rebuilt.
    // That is why the next pass can take only the chest.
    door->SetGlimmerEnabled(true);
    SetRef("Glimmering scenario", nullptr);
    system->GlimmerPass();
    EXPECT_TRUE(Sparkles(hall).empty()) << "nothing to play";
    EXPECT_TRUE(CandidateNames().empty()) << "the chest was still taken";
    // The list is empty by now, so this call walks the scene and finds both objects again.
    system->RefreshGlimmerCandidates();
    EXPECT_EQ(CandidateNames().size(), 2u);
    system->OnLeave();
    EXPECT_TRUE(CandidateNames().empty()) << "leaving clears the list";
}

TEST_F(GlimmerTest, WithAZoomOpenNothingBehindItGlimmers) {
    FakeZoomSceneList zoomList;
    Add<CActiveElement>("Chest", hall);
    Add<CActiveElement>("Door", hall);
    const auto drawer = Zoom("Drawer", hall);
    Add<CActiveElement>("Key box", drawer);
    system->RefreshGlimmerCandidates();
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Door", "Chest"})) << "a closed zoom's objects are inactive";
    // The zoom must be visible as well as listed as open, since the objects in a closed zoom are
    // inactive and no candidates.
    drawer->SetVisible(true);
    zoomList.openContent = drawer;
    // Pruned for the open zoom, then built with its objects alone.
    system->RefreshGlimmerCandidates();
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Key box"}));
    system->GlimmerPass();
    EXPECT_EQ(Sparkles(drawer).size(), 1u);
    EXPECT_TRUE(Sparkles(hall).empty());
}

TEST_F(GlimmerTest, TheSparkleLivesBesideItsObjectOutlivesACancelAndStaysStoppedAtItsEnd) {
    const auto hud = Make<CHUD>("HUD", hall);
    hud->OnLoaded();
    const auto shelf = Make<CWidget>("Shelf", hall);
    const auto chest = Add<CActiveElement>("Chest", shelf);
    system->GlimmerPass();
    const std::vector<std::shared_ptr<CScenario>> sparkles = Sparkles(shelf);
    ASSERT_EQ(sparkles.size(), 1u);
    // Cancelling stops the effects of a hint. The sparkle belongs to the glimmering and has to
    // play on.
    system->CancelHint();
    EXPECT_TRUE(sparkles[0]->IsPlaying()) << "no cancel of the hint's";
    EXPECT_TRUE(sparkles[0]->IsKeptOutOfSaves());
    // Twelve updates of 0.05 make 0.6 seconds, just over the sparkle's length of 0.5; the loop
    // stops as soon as it has ended.
    for (int frame = 0; frame < 12 && sparkles[0]->IsPlaying(); ++frame)
        sparkles[0]->Update(0.05f);
    EXPECT_FALSE(sparkles[0]->IsPlaying());
    EXPECT_EQ(sparkles[0]->GetParent(), shelf) << "kept for the next glimmer";
    EXPECT_EQ(system->GetPresenter().GetKeptGlimmer(), sparkles[0]);
}

// The kept sparkle plays again beside each next object, under its parent and following it;
// no save holds it, so saving and loading again piles nothing up. Another template is
// copied afresh and the old copy goes.
TEST_F(GlimmerTest, TheKeptSparklePlaysBesideEachNextObjectAndNoSaveHoldsIt) {
    const auto shelf = Make<CWidget>("Shelf", hall);
    const auto chest = Add<CActiveElement>("Chest", shelf);
    const auto table = Make<CWidget>("Table", hall);
    // The table and the vase are both off the origin, so a star placed by the vase's own (30, 40),
    // without its parent's offset, would miss it.
    table->SetPosition({200.0f, 100.0f});
    const auto vase = Add<CActiveElement>("Vase", table);
    vase->SetPosition({30.0f, 40.0f});
    CHierarchy& scene = *scenes.at("Hall");
    // The plain form is for reading the object count from the header, the compressed one for
    // loading the scene again.
    const auto save = [&](bool compressed) {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(compressed ? scene.SaveCompressed(writer) : scene.Save(writer));
        return writer->GetBytes();
    };
    // Reads the object count, four bytes at offset 18 of a plain save, hence the minimum of 22
    // bytes. A shorter save gives 0. It copies the bytes because the offset isn't aligned for a
    // 32-bit read.
    const auto savedObjects = [](const std::vector<std::uint8_t>& bytes) {
        std::uint32_t count = 0;
        if (bytes.size() >= 22)
            std::memcpy(&count, bytes.data() + 18, sizeof count);
        return count;
    };
    // Taken before the first glimmer, so it is the size of the scene without a copy, and each
    // later save has to match it.
    const std::uint32_t before = savedObjects(save(false));
    CHintPresenter& presenter = system->GetPresenter();
    std::shared_ptr<CScenario> copy;
    std::vector<std::string> beside;
    // Two candidates and four passes: the list is used up, rebuilt and used up again, so each
    // object has its turn twice.
    for (int pass = 0; pass < 4; ++pass) {
        system->GlimmerPass();
        const auto kept = presenter.GetKeptGlimmer();
        ASSERT_TRUE(kept) << pass;
        if (!copy)
            copy = kept;
        EXPECT_EQ(kept, copy) << "made once, pass " << pass;
        ASSERT_TRUE(kept->IsPlaying()) << pass;
        const auto parent = kept->GetParent();
        beside.push_back(parent ? parent->GetName() : "(none)");
        const auto object = DynamicCast<CHierarchyObject2D>(parent == table ? vase : chest);
        // In the copy the track has to point at the copy's own star, not at the one in the
        // template, or the sparkle beside the object wouldn't move.
        const auto star = DynamicCast<CHierarchyObject2D>(kept->GetTrack(0)->GetTargetObject());
        ASSERT_TRUE(star);
        // Places the star on its object now, as no frame runs here before the positions are
        // compared.
        presenter.UpdateFollow();
        EXPECT_EQ(star->GetPositionAbsolute().x, object->GetPositionAbsolute().x) << pass;
        EXPECT_EQ(star->GetPositionAbsolute().y, object->GetPositionAbsolute().y) << pass;
        EXPECT_EQ(savedObjects(save(false)), before) << "pass " << pass;
        // Loaded again, the saved scene holds no copy either.
        const std::shared_ptr<CHierarchy> loaded = CreateHierarchy(false, false);
        const std::vector<std::uint8_t> bytes = save(true);
        CMemoryStreamReader reader(bytes);
        EXPECT_TRUE(loaded->LoadFromMemory(reader, true)) << pass;
        EXPECT_EQ(loaded->GetObjectCount(), before) << pass;
        loaded->Clear();
        // Plays the copy to its end, because only a stopped one is used again. Still playing, it
        // would make the next pass create a second copy.
        for (int frame = 0; frame < 12 && kept->IsPlaying(); ++frame)
            kept->Update(0.05f);
        EXPECT_FALSE(kept->IsPlaying()) << pass;
    }
    // The order of the turns depends on the random draw, so the names are sorted before the check.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"Shelf", "Shelf", "Table", "Table"}));
    EXPECT_EQ(shelf->GetChildCount() + table->GetChildCount(), 3u) << "the two objects and one copy";

    // Another template: a new copy, the old one gone.
    const auto other = DynamicCast<CScenario>(hierarchy->CloneObject(sparkle, hall));
    ASSERT_TRUE(other);
    SetRef("Glimmering scenario", other);
    system->GlimmerPass();
    const auto fresh = presenter.GetKeptGlimmer();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, copy);
    // The test still holds a pointer to the old copy, so it can be asked for its parent after it
    // was deleted from the scene.
    EXPECT_EQ(copy->GetParent(), nullptr) << "the stopped copy was deleted";
    // Still three: the new copy came in as the old one went out.
    EXPECT_EQ(shelf->GetChildCount() + table->GetChildCount(), 3u);
}

} // namespace
} // namespace Velto::Test
