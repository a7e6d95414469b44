// The hidden-object-style minigame base on a test subclass, with an item list and an
// instance that record what the minigame asks of them: the first load in a running game,
// pausing and resuming with and without own scenarios, the frozen elapsed time, the win
// that waits for its scenario, the hint screen, and the stored fields.
#include "minigames/framework/minigame_fixture.h"

#include "game/zoom/hidden_object_service.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/ho_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/object_round_trip.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Stands in for a concrete minigame and adds only the logging of triggers, which still go on to
// the base. It registers no fields of its own, so what it stores comes from its base classes.
class CTestHOMinigame : public CHOMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    int FireTrigger(const std::string& name) override {
        KitLine("trigger " + name);
        return CHOMinigame::FireTrigger(name);
    }
};

VELTO_RTTI_CLASS_INLINE(CTestHOMinigame, CHOMinigame, "CTestHOMinigame", 0);

// The item list and its service, writing the minigame's requests into the kit's log.
class RecordingItemList final : public IHiddenObjectService, public IHOInventory {
public:
    // Installs itself as the service for its lifetime and puts the earlier one back at the end.
    // Copying is ruled out because a copy's destructor would change the installed service a second
    // time.
    RecordingItemList() : previous_(GetHiddenObjectService()) { SetHiddenObjectService(this); }
    ~RecordingItemList() override { SetHiddenObjectService(previous_); }
    RecordingItemList(const RecordingItemList&) = delete;
    RecordingItemList& operator=(const RecordingItemList&) = delete;

    // With active set to false the service still answers but has no item list to offer, which is
    // how a test plays a scene without one.
    IHOInventory* GetActiveHOInventory() override { return active ? this : nullptr; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    // The period events are posted on this object, so its name appears in log lines such as "event
    // 1 on Instance".
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override { return instance; }
    void ShowPanel() override { KitLine("show panel"); }
    void HidePanel() override { KitLine("hide panel"); }
    void SetHOVisualsEnabled(bool enabled) override { KitLine(enabled ? "visuals on" : "visuals off"); }
    void FinishInstanceAnimated() override { KitLine("finish instance"); }

    bool active = true;
    std::shared_ptr<CHierarchyObject> instance;

private:
    // Not owned: the earlier service has to outlive this object, because the destructor installs
    // it again.
    IHiddenObjectService* previous_;
};

// The owner names the target of each period call.
class InstanceEventsOwner final : public MinigameHostOwner {
public:
    // Logs the kind as a bare number with the name of its target. In these tests 1 and 3 come at
    // activation and on resuming, 4 and 2 on pausing and at a win.
    void PostAchievementEvent(const AchievementEvent& event) override {
        KitLine("event " + std::to_string(event.eventKind) + " on " + NameOf(event.argument));
    }
};

// Joins the recording list, the recording owner and the test minigame, so that one log shows panel
// requests, period events, triggers and the minigame's own events in the order they happen.
class HOMinigameTest : public MinigameKit {
protected:
    void SetUp() override {
        CHOMinigame::StaticClassInfo();
        CTestHOMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        host = std::make_shared<InstanceEventsOwner>();
        host->AttachSelf(host, KYVE_GUID{{0x0E0E0E0Fu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
        // The base set-up runs first, then its owner is replaced. The kit, the hierarchy and the
        // host must all refer to the same pair, or events and clock readings would go through
        // another owner than the one the tests look at.
        owner = host;
        hierarchy->SetOwner(host);
        host->current = hierarchy;
        list.instance = Make<CWidget>("Instance");
        game = Make<CTestHOMinigame>("HO game");
        for (const char* event : {"OnStart", "OnFinished", "OnShowHint"})
            LogEvent(game, event);
    }
    std::shared_ptr<CScenario> Scenario(const std::string& name, const char* property) {
        auto scenario = Make<CScenario>(name);
        // Ten seconds long, so it plays until a test stops it.
        scenario->SetForcedTime(10.0f);
        scenario->SetBit(CScenario::kForceTime, true);
        // The minigame finds its scenario by GUID, written as text into the named property. The
        // scenario is only linked here and not started.
        EXPECT_TRUE(game->FindProperty(property, "")->SetText(FormatGuid(scenario->GetGuid())));
        return scenario;
    }
    // A failed assertion leaves only this helper, so the test goes on after it and is still
    // reported as failed.
    void Set(const char* property, const char* text) { ASSERT_TRUE(game->FindProperty(property, "")->SetText(text)); }

    // Declared before the game, so it is built first and destroyed last: the service remains
    // installed while the game is released.
    RecordingItemList list;
    std::shared_ptr<CTestHOMinigame> game;
};

TEST_F(HOMinigameTest, ANewObjectKeepsAwayFromTheHudAndALoadedOneKeepsItsStoredValue) {
    EXPECT_TRUE(game->GetDontTouchHud());
    EXPECT_EQ(game->GetHud(), nullptr);
    // Set to the opposite of what a new object has. The copy is constructed with true, so reading
    // false from it proves that the stored value replaced the default.
    game->SetDontTouchHud(false);
    const auto copy = MakeSecondHierarchy();
    CMemoryStreamWriter xml;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xml));
    CMemoryStreamReader reader(xml.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    // The copy is loaded from the XML alone, and loading is also what triggers the first-load
    // pause checked below; no separate OnLoaded call is made.
    ASSERT_TRUE(node && copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CHOMinigame>(copy->FindObjectByPath("HO game"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->GetDontTouchHud());
    // Loaded into a running game for the first time: it waits paused for its instance.
    EXPECT_TRUE(loaded->IsLoadedFromSave());
    EXPECT_TRUE(loaded->IsPaused());
}

TEST_F(HOMinigameTest, OnlyTheFirstLoadInARunningGamePausesTheMinigame) {
    game->OnLoaded();
    EXPECT_TRUE(game->IsLoadedFromSave());
    EXPECT_TRUE(game->IsPaused());
    // Clears the pause but leaves loaded_from_save set. The second OnLoaded sees that flag and
    // does not pause again, so a game saved while playing is not stopped by later loads.
    Set("is_paused", "0");
    game->OnLoaded();
    EXPECT_FALSE(game->IsPaused()) << "loaded_from_save was set";

    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(host);
    const auto edited =
        DynamicCast<CHOMinigame>(editor->NewObjectOfClass("Edited", CTestHOMinigame::StaticClassInfo(), nullptr));
    ASSERT_TRUE(edited);
    // In an editor hierarchy the load sets neither flag, so an object being edited is not stored
    // as paused or as already loaded.
    edited->OnLoaded();
    EXPECT_FALSE(edited->IsLoadedFromSave());
    EXPECT_FALSE(edited->IsPaused());
    editor->Clear();
}

TEST_F(HOMinigameTest, ActivationHidesTheListAndStartsTheTimerOnTheInstance) {
    game->Activate();
    EXPECT_TRUE(game->IsActive());
    EXPECT_TRUE(game->IsStartScenarioPlayed()) << "there is no start scenario";
    EXPECT_TRUE(game->IsPlayTimerRunning());
    // The order is part of the check: the list is put away first, then the two period events are
    // posted, and only then do the trigger and the start event go out.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hide panel", "event 1 on Instance", "event 3 on Instance",
                                                  "trigger Minigame started", "OnStart",
                                                  "startmg root.HO game"}));
    game->OnEnter();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hide panel"}));
    // Without an item list the steps that use it are left out.
    list.active = false;
    // Pausing still stops the timer, but with no active list the period events are left out along
    // with the panel requests, although the instance is still there.
    game->SetPaused(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{}));
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(game->IsPlayTimerRunning());
    list.active = true;
    // Entering chooses by the paused state: it hid the panel while the game was being played and
    // shows it now.
    game->OnEnter();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel"})) << "paused: the list shows";
}

TEST_F(HOMinigameTest, PausingTwiceSuspendsOnceAndAPauseHidesWithoutBothOwnScenarios) {
    // Only one of the pair is linked. The minigame plays its own scenarios on pausing and resuming
    // when both are set; otherwise it simply hides and shows itself.
    Scenario("Activate", "Activate scenario");
    game->Activate();
    TakeLog();
    game->SetPaused(true);
    EXPECT_FALSE(game->IsVisibleLocal()) << "only one of the two scenarios is set";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel", "visuals on", "event 4 on Instance",
                                                  "event 2 on Instance"}));
    // A second pause repeats the requests to the list but posts no period events, since the timer
    // is already stopped. Otherwise one period would be closed twice.
    game->Pause();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel", "visuals on"}));
    game->SetPaused(false);
    EXPECT_TRUE(game->IsVisibleLocal());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hide panel", "visuals off", "event 1 on Instance",
                                                  "event 3 on Instance"}));
    // "Show HO visuals" leaves the list's visuals alone.
    Set("Show HO visuals", "1");
    game->SetPaused(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel", "event 4 on Instance", "event 2 on Instance"}));
}

// What the hidden-object instance calls on the minigame loaded into its scene: the view hook
// with true while the scene shows (the minigame pauses and hides), false when the minigame's
// view opens (it plays on).
TEST_F(HOMinigameTest, TheInstancesViewHookPausesAndResumesTheMinigame) {
    game->Activate();
    TakeLog();
    // Called through the interface, because that is the side of the minigame the instance knows.
    // The argument speaks of the scene's view, so true pauses the minigame and false resumes it.
    IMinigameTarget& target = *game;
    target.SetHOVisuals(true);
    EXPECT_TRUE(game->IsPaused());
    // The clock stands still through the pause alone; no scenario is linked in this test.
    EXPECT_TRUE(game->IsTimeFrozen());
    EXPECT_FALSE(game->IsVisibleLocal());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel", "visuals on", "event 4 on Instance",
                                                  "event 2 on Instance"}));
    target.SetHOVisuals(false);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(game->IsVisibleLocal());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hide panel", "visuals off", "event 1 on Instance",
                                                  "event 3 on Instance"}));
}

TEST_F(HOMinigameTest, BothOwnScenariosPlayOnPauseAndResumeAndTheStartOnePlaysAtEveryResume) {
    const auto activate = Scenario("Activate", "Activate scenario");
    const auto deactivate = Scenario("Deactivate", "Deactivate scenario");
    game->Activate();
    game->SetPaused(true);
    EXPECT_TRUE(deactivate->IsPlaying());
    // With both scenarios set the minigame stays visible on pausing and leaves the change of view
    // to the scenario.
    EXPECT_TRUE(game->IsVisibleLocal());
    // Scenarios made by the helper last ten seconds, so they are stopped by hand before the next
    // step; one still playing would blur what the next call started.
    deactivate->Stop();
    game->SetPaused(false);
    EXPECT_TRUE(activate->IsPlaying());
    activate->Stop();

    const auto start = Scenario("Start", "Start game scenario");
    // Activation without a start scenario counted it as played, so the flag is reset now that
    // there is one.
    Set("start_scenario_played", "0");
    // The second round is the point: the start scenario plays again in place of the activate
    // scenario, although it has already played once.
    for (int resume = 0; resume < 2; ++resume) {
        game->SetPaused(true);
        deactivate->Stop();
        game->SetPaused(false);
        EXPECT_TRUE(start->IsPlaying()) << "resume " << resume;
        EXPECT_FALSE(activate->IsPlaying());
        start->Stop();
    }
}

TEST_F(HOMinigameTest, ElapsedTimeStandsStillWhilePausedOrWhileAScenarioPlays) {
    game->Activate();
    host->clock = 1000;
    EXPECT_EQ(game->GetElapsedTime(), 1000);
    game->SetPaused(true);
    host->clock = 5000;
    EXPECT_EQ(game->GetElapsedTime(), 1000);
    RunFrames(2);
    // The pause lasted from 1000 to 5000 on the clock, and those 4000 are left out from here on.
    // At 5500 the elapsed time is therefore 1500.
    game->SetPaused(false);
    host->clock = 5500;
    std::int32_t expected = 1500;
    EXPECT_EQ(game->GetElapsedTime(), expected);
    for (const char* property : {"Activate scenario", "Deactivate scenario", "Win game scenario", "Start game scenario"}) {
        SCOPED_TRACE(property);
        const auto scenario = Scenario(std::string("Frozen by ") + property, property);
        scenario->Play();
        ASSERT_TRUE(game->IsTimeFrozen());
        // The scenario spans 700 + 300 = 1000 on the clock, with a frame after each step so the
        // minigame sees both as frozen time. Only the 100 after the stop count, so the four rounds
        // end at 1600, 1700, 1800 and 1900.
        host->clock += 700;
        RunFrames(1);
        EXPECT_EQ(game->GetElapsedTime(), expected);
        host->clock += 300;
        RunFrames(1);
        scenario->Stop();
        EXPECT_FALSE(game->IsTimeFrozen());
        host->clock += 100;
        expected += 100;
        EXPECT_EQ(game->GetElapsedTime(), expected) << "the frozen span is not counted afterwards";
    }
}

TEST_F(HOMinigameTest, AWinWaitsForItsScenarioAndFinishesTheInstanceOnce) {
    const auto win = Scenario("Win", "Win game scenario");
    game->Activate();
    TakeLog();
    // The win posts the closing period events at once, but the minigame is not halted and may not
    // finish until its scenario is over.
    game->OnHOWin();
    EXPECT_TRUE(win->IsPlaying());
    EXPECT_FALSE(game->IsHalted());
    EXPECT_FALSE(game->MayFinish());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"event 4 on Instance", "event 2 on Instance"}));
    RunFrames(3);
    EXPECT_TRUE(TakeLog().empty()) << "the scenario still plays";
    win->Stop();
    // The end of the scenario is noticed in Update, not at the moment of Stop. One call is enough
    // to ask the instance to finish and to halt the minigame, and that halt keeps later frames
    // from asking again.
    game->Update(kFrameTime);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"finish instance"}));
    EXPECT_TRUE(game->IsHalted());
    RunFrames(3);
    EXPECT_TRUE(TakeLog().empty());
    // The minigame does not mark itself as finished; it hands the ending to the instance.
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(HOMinigameTest, AWinWithoutScenarioHaltsAtOnceAndLeavesTheInstanceToFinishItself) {
    game->Activate();
    TakeLog();
    game->BeginWin();
    EXPECT_TRUE(game->IsHalted());
    RunFrames(3);
    // The log covers both the win and the three frames after it, and "finish instance" is absent.
    // That request belongs to the path through a win scenario.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"event 4 on Instance", "event 2 on Instance"}));
}

TEST_F(HOMinigameTest, SolveAndFinishGiveTheListBackWithoutFinishingAndTheHintTogglesItsScreen) {
    game->Activate();
    TakeLog();
    game->Solve();
    // Solving only brings the panel back and leaves the minigame active. Finish below also makes
    // it inactive, yet the stored "Finished" value stays at 0.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel"}));
    EXPECT_TRUE(game->IsActive());
    game->Finish();
    EXPECT_FALSE(game->IsActive());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->FindProperty("Finished", "")->GetText(), "0");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show panel"}));

    game->ShowOwnHint();
    // SetUp logs OnShowHint for this game, so an empty log shows that the hint event did not fire.
    EXPECT_TRUE(TakeLog().empty()) << "no hint screen, no hint event";
    const auto screen = Make<CWidget>("Hint screen");
    // Starts hidden, so the first call has to show the screen and the second has to hide it again.
    screen->SetVisible(false);
    Set("Hint screen", FormatGuid(screen->GetGuid()).c_str());
    game->ShowOwnHint();
    EXPECT_TRUE(screen->IsVisibleLocal());
    EXPECT_TRUE(game->IsHintScreenVisible());
    game->ShowOwnHint();
    EXPECT_FALSE(screen->IsVisibleLocal());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(HOMinigameTest, TheTenFieldsRoundTripUnderTheirNames) {
    const auto screen = Make<CWidget>("Screen");
    Scenario("A", "Activate scenario");
    Scenario("D", "Deactivate scenario");
    Scenario("W", "Win game scenario");
    Scenario("S", "Start game scenario");
    Set("Hint screen", FormatGuid(screen->GetGuid()).c_str());
    // The flags are set by their stored names, which are the ones saved games use. A renamed field
    // already fails in Set, before the round trip starts.
    for (const char* flag : {"loaded_from_save", "is_paused", "start_scenario_played", "Show HO visuals", "is_mg_active"})
        Set(flag, "1");
    // A fresh hierarchy is made for each form the helper tries, so no value can be left over from
    // an earlier load.
    ExpectObjectFormsRoundTrip(*hierarchy, "HO game",
                               {"Activate scenario", "Deactivate scenario", "Win game scenario",
                                "Start game scenario", "loaded_from_save", "is_paused", "start_scenario_played",
                                "Hint screen", "Show HO visuals", "is_mg_active"},
                               [&] { return MakeSecondHierarchy(); });
}

} // namespace
} // namespace Velto::Test
