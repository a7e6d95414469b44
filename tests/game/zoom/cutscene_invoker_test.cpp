// The cut-scene invoker: its steps played on their ends or on clicks, the delayed start on
// the HUD's bars, the skip and its event order, the black bars at the end, the zoom block,
// the skip button and the input filter, the full-screen key, the achievement events, the
// reports, the save, the looped variant and a start while it plays.
#include "game/zoom/cutscene_invoker.h"

#include "core/clock.h"
#include "game/hud/hud.h"
#include "game/objects/game_services.h"
#include "support/event_reporter_double.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "hierarchy/achievement_event.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scripting/cutscene_actions.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Writes the achievement events it is handed into the kit's log ("achievement 11/1").
class CAchievementProject : public CProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The value is appended only when it is not zero, so a skip with value 512 gives "achievement
    // 11/4/512" and a played end gives "achievement 11/4", and the tests can search for either.
    // Without an active log the event is dropped.
    void PostAchievementEvent(const AchievementEvent& event) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("achievement " + std::to_string(event.eventId) + "/" + std::to_string(event.eventKind) +
                           (event.value != 0 ? "/" + std::to_string(event.value) : std::string()));
    }
};
VELTO_RTTI_CLASS(CAchievementProject, CProject, "CTestAchievementProject", 0);

// Stands in for the game's HUD: the calls about the black bars become log lines, in one order with
// the invoker's events, while the text calls do nothing. The three widget references are null
// until a test sets them, and an invoker has to play without them too.
class CutsceneHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string&, const color&, const std::string&) override {}
    void HideCursorText() override {}
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    void ShowBlackbars() override { log.push_back("show bars"); }
    // Writes down whom to call back and does not call. True tells the invoker that the bars are on
    // their way, so it waits until the test calls the named function in the HUD's place.
    bool ShowBlackbarsEx(const std::shared_ptr<CHierarchyObject>& object, const std::string& function) override {
        log.push_back("show bars then " + object->GetName() + " " + function);
        return true;
    }
    void HideBlackbars() override { log.push_back("hide bars"); }
    void SetHideBlackbarsOnEnterLocation(bool hide) override {
        log.push_back(hide ? "hide bars on enter" : "keep bars on enter");
    }
    std::shared_ptr<CHierarchyObject> GetCutsceneParent() override { return parent; }
    std::shared_ptr<CHierarchyObject> GetCutsceneSkipButton() override { return skip; }
    std::shared_ptr<CHierarchyObject> GetCutsceneButtonRef() override { return buttonRef; }

    std::shared_ptr<CHierarchyObject> parent;
    std::shared_ptr<CHierarchyObject> skip;
    std::shared_ptr<CHierarchyObject> buttonRef;
};

class GlimmerHints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override { log.push_back("cancel hint"); }
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    void SetGlimmeringEnabled(bool enabled) override { log.push_back(enabled ? "glimmer on" : "glimmer off"); }
};

// Keeps the reports apart from the event log, so the tests compare the exact order of events
// without these lines in between.
class RecordingReporter final : public InstalledEventReporter {
public:
    using InstalledEventReporter::InstalledEventReporter;
    void ReportStartCutscene(const char* path) override { reports.push_back("startcutscene " + PathText(path)); }
    void ReportSkipCutscene(const char* path, std::int32_t milliseconds) override {
        reports.push_back("skipcutscene " + PathText(path) + " " + std::to_string(milliseconds));
    }
    std::vector<std::string> reports;
};

class KeyRenderer final : public StubGfxRenderer {
public:
    // Records each raised key as "group:order" and accepts it. A test empties the list before an
    // update and then sees exactly what that update raised.
    bool RaiseDrawFloor(std::uint32_t group, std::uint32_t order) override {
        keys.push_back(std::to_string(group) + ":" + std::to_string(order));
        return true;
    }
    std::vector<std::string> keys;
};

class CutsceneInvokerTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        CAchievementProject::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        // The real input and not a fake, because the tests check its widget filter while a
        // cut-scene plays. Init is handed the shared pointer to the object itself.
        input = std::make_shared<CNewInput>();
        ASSERT_TRUE(input->Init(input));
        core.input = input;
        // The project lives in a hierarchy of its own, so it is still there while the scene's
        // objects are being destroyed.
        projectHierarchy = CreateHierarchy(false, false);
        project = DynamicCast<CProject>(
            projectHierarchy->NewObjectOfClass("project", CAchievementProject::StaticClassInfo(), nullptr));
        ASSERT_TRUE(project);
        content = DynamicCast<CProject_GameContent>(
            projectHierarchy->NewObjectOfClass("Main game", CProject_GameContent::StaticClassInfo(), project));
        project->SetCurrentGameContent(content);
        // The tests look for a save request at the end of a cut-scene, so saving must not be
        // switched off.
        project->SetSavingDisabled(false);
        // Ties the objects of the scene to this project, where the achievement events and the save
        // request are observed.
        hierarchy->SetOwner(project);
        scene = Make<CBaseScene2D>("Scene");
        ASSERT_TRUE(scene);
    }
    void TearDown() override {
        // Comes first and without a condition, so a clock fixed by one test does not reach the
        // next, even if that test stopped halfway.
        ClearMillisecondsOverride();
        // The scene's hierarchy is cleared while the input and the project still exist, as an
        // invoker deleted in the middle of a cut-scene may still hold both. The project's
        // hierarchy follows, then the fixture's own references to it.
        if (hierarchy)
            hierarchy->Clear();
        if (projectHierarchy)
            projectHierarchy->Clear();
        project.reset();
        content.reset();
        projectHierarchy.reset();
        core.input.reset();
        input.reset();
        // Set by the full-screen test alone; for the other tests there is nothing to drop.
        core.renderer.reset();
        GameKit::TearDown();
    }

    // The forced time gives an empty scenario a length, so the number of frames until its end is
    // known.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds) {
        auto scenario = Make<CScenario>(name);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(seconds);
        return scenario;
    }

    // An invoker in the scene whose steps play the targets in order; its events log.
    std::shared_ptr<CCutsceneInvoker> MakeInvoker(const std::vector<std::shared_ptr<CHierarchyObject>>& targets,
                                                  const char* className = "CCutsceneInvoker") {
        // Step i plays targets[i], and the steps are collected from the child "Scenarios", so the
        // whole tree has to stand before OnLoaded. The class name is a parameter because the
        // looped variant is built in the same way.
        auto invoker = DynamicCast<CCutsceneInvoker>(hierarchy->NewObject("Intro", className, scene));
        EXPECT_TRUE(invoker);
        auto holder = hierarchy->NewObject("Scenarios", "CHierarchyObject", invoker);
        for (std::size_t index = 0; index < targets.size(); ++index) {
            auto step = DynamicCast<CInvokeCutsceneAction>(
                hierarchy->NewObject("Step" + std::to_string(index), "CInvokeCutsceneAction", holder));
            step->target = targets[index];
            // The steps are appended, so steps[0] belongs to the newest invoker only if the list
            // was empty. Tests that build several invokers in a loop clear it after each one.
            steps.push_back(step);
        }
        invoker->OnLoaded();
        for (const char* event :
             {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"})
            LogEvent(invoker, event);
        return invoker;
    }
    // The default of 2/64 of a second is over after a few frames. A test that has to catch a
    // scenario in the middle passes a longer time.
    std::vector<std::shared_ptr<CHierarchyObject>> Scenarios(int count, float seconds = 2.0f / 64.0f) {
        std::vector<std::shared_ptr<CHierarchyObject>> made;
        for (int index = 0; index < count; ++index)
            made.push_back(MakeScenario("Part" + std::to_string(index), seconds));
        return made;
    }
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* property, bool value) {
        // A failed assertion leaves this helper only, not the test that called it; the printed
        // property name tells which setting was missing.
        ASSERT_TRUE(object->FindProperty(property, "")->SetBool(value)) << property;
    }
    // The log without the lines of the start.
    GameKitLog TakeEvents() {
        // TakeLog empties the log, so lines that do not begin with "On", such as those of the bars
        // and the achievements, are gone afterwards. A test that needs them calls TakeLog itself.
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }
    IActiveWidgetsFilter& Filter() { return input->GetWidgetsInputManager()->GetFilter(); }

    std::shared_ptr<CNewInput> input;
    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
    std::shared_ptr<CBaseScene2D> scene;
    std::vector<std::shared_ptr<CInvokeCutsceneAction>> steps;
};

TEST_F(CutsceneInvokerTest, StepsPlayOnTheirEndsAndStepsBeyondTheListWaitForAClick) {
    // A count below the number of scenarios is raised to it: 1 asked, 3 played. A larger one is
    // kept: with 5 asked, steps 3 and 4 have no scenario to end them, so two clicks are needed.
    const struct {
        std::uint32_t stepsCount;
        std::uint32_t playedCount;
        int clicksToFinish;
    } cases[] = {{1, 3, 0}, {5, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsCount);
        auto invoker = MakeInvoker(Scenarios(3));
        ASSERT_TRUE(invoker->FindProperty("Steps count", "")->SetUInt(c.stepsCount));
        invoker->Start();
        EXPECT_EQ(invoker->GetStepsCount(), c.playedCount);
        // Three scenarios of 2/64 of a second in a row take 6/64, so twelve frames leave room for
        // the changes between them.
        RunFrames(12);
        EXPECT_EQ(invoker->IsPlaying(), c.clicksToFinish > 0);
        for (int click = 0; click < c.clicksToFinish; ++click) {
            // Steps are counted from zero, so after three scenarios the invoker waits at 3. The
            // first click takes it to 4 and the second one finishes.
            EXPECT_EQ(invoker->GetCurrentStep(), 3u + static_cast<std::uint32_t>(click));
            invoker->MouseClick(0, vec2{});
        }
        EXPECT_FALSE(invoker->IsPlaying());
        const GameKitLog events = TakeEvents();
        const auto count = [&](const char* name) { return std::count(events.begin(), events.end(), name); };
        // A step without a scenario announces its play as well, hence 5 and not 3 in the second
        // case. Moving on happens between two steps, which makes one less.
        EXPECT_EQ(count("OnScenarioPlay"), c.playedCount);
        EXPECT_EQ(count("OnStepForward"), c.playedCount - 1);
        EXPECT_EQ(count("OnScenarioEnd"), 3) << "only the steps that played a scenario end";
        EXPECT_EQ(count("OnFinished"), 1);
        // When the last scenario ends by itself, the finish runs inside the handling of that end,
        // so "OnScenarioEnd" is logged after "OnFinished". A click has no such end around it.
        EXPECT_EQ(events.back(), c.clicksToFinish > 0 ? "OnFinished" : "OnScenarioEnd");
        EXPECT_TRUE(invoker->IsAlreadyPlayed());
        hierarchy->DeleteObject(invoker);
        steps.clear();
    }
}

TEST_F(CutsceneInvokerTest, WithoutStepForwardOnEndOnlyALeftClickOrATapMovesOn) {
    auto invoker = MakeInvoker(Scenarios(3));
    Set(invoker, "Step Forward On Scenario End", false);
    invoker->Start();
    // Well beyond the 2/64 of a second of the first scenario, so its end has come and been
    // ignored.
    RunFrames(6);
    EXPECT_EQ(invoker->GetCurrentStep(), 0u) << "the scenario ended, the step stays";
    invoker->MouseClick(1, vec2{});
    EXPECT_EQ(invoker->GetCurrentStep(), 0u) << "a right click does nothing";
    invoker->MouseClick(0, vec2{});
    EXPECT_EQ(invoker->GetCurrentStep(), 1u);
    // Button 3 is the tap and has to count like the left button, 0.
    invoker->MouseClick(3, vec2{});
    EXPECT_EQ(invoker->GetCurrentStep(), 2u);
    // The third move, from the last step 2, has nowhere to go and ends the cut-scene.
    invoker->MouseClick(0, vec2{});
    EXPECT_FALSE(invoker->IsPlaying());

    // Without "Step Forward On Click" a click does nothing either.
    auto idle = MakeInvoker(Scenarios(1));
    // With both ways forward switched off neither the end nor a click moves the step, so the
    // invoker goes on playing until something else stops it.
    Set(idle, "Step Forward On Click", false);
    Set(idle, "Step Forward On Scenario End", false);
    idle->Start();
    idle->MouseClick(0, vec2{});
    EXPECT_TRUE(idle->IsPlaying());
}

TEST_F(CutsceneInvokerTest, ADelayedStartWaitsForTheHudsBars) {
    CutsceneHud hud(log);
    auto delayed = MakeInvoker(Scenarios(1));
    Set(delayed, "Delayed Start", true);
    delayed->Start();
    GameKitLog started = TakeLog();
    // The HUD was given the invoker and the name of the function to call once the bars are in. No
    // scenario has been played up to then.
    EXPECT_NE(std::find(started.begin(), started.end(), "show bars then Intro DoStart"), started.end());
    EXPECT_EQ(std::find(started.begin(), started.end(), "OnScenarioPlay"), started.end());
    // The test takes the HUD's part here. The exact comparison below shows that this call plays
    // the first scenario and does not announce the cut-scene again.
    delayed->DoStart();
    EXPECT_EQ(TakeEvents(), GameKitLog{"OnScenarioPlay"});
    hierarchy->DeleteObject(delayed);

    // Without the bars it starts at once.
    auto plain = MakeInvoker(Scenarios(1));
    Set(plain, "Delayed Start", true);
    // Nothing comes in that the start could wait for, so the delay has no effect although it is
    // set.
    Set(plain, "Show blackbars", false);
    plain->Start();
    started = TakeLog();
    EXPECT_EQ(std::count(started.begin(), started.end(), "OnScenarioPlay"), 1);
    EXPECT_EQ(std::count_if(started.begin(), started.end(),
                            [](const std::string& line) { return line.rfind("show bars", 0) == 0; }),
              0);
}

TEST_F(CutsceneInvokerTest, UnderTheGamesHudTheStartWaitsForTheBarsToComeInAndTheStopTakesThemOut) {
    // The second pass gives the HUD no bars, so a delayed start has nothing to wait for and must
    // not hang.
    for (const bool withBars : {true, false}) {
        SCOPED_TRACE(withBars ? "the HUD's bars" : "a HUD without bars");
        const auto hud = Make<CHUD>("HUD");
        std::shared_ptr<CScenario> showBars;
        std::shared_ptr<CScenario> hideBars;
        if (withBars) {
            const auto bars = Make<CWidget>("Bars", hud);
            // Makes both scenarios under the bars in one loop; the address of the variable being
            // filled decides the name. Each lasts 4/64 of a second, so three frames fall short of
            // the end and six go past it.
            for (auto* made : {&showBars, &hideBars}) {
                *made = Make<CScenario>(made == &showBars ? "ShowScenario" : "HideScenario", bars);
                (*made)->SetBit(CScenario::kForceTime, true);
                (*made)->SetForcedTime(4.0f / 64.0f);
            }
            ASSERT_TRUE(hud->FindProperty("Blackbars widget", "")->SetGuid(bars->GetGuid()));
        }
        // Called once the bars and their scenarios exist, so the HUD can find them.
        hud->OnLoaded();
        ASSERT_EQ(GetGameHud(), static_cast<IGameHud*>(hud.get()));
        // A whole second, so the cut-scene is still playing when it is skipped below, after six
        // frames at most.
        auto invoker = MakeInvoker(Scenarios(1, 1.0f));
        Set(invoker, "Delayed Start", true);
        invoker->Start();
        // Each call empties the log, so it counts the plays since the call before: 0 while the
        // bars come in, then 1.
        const auto started = [&] {
            const GameKitLog events = TakeEvents();
            return std::count(events.begin(), events.end(), "OnScenarioPlay");
        };
        EXPECT_EQ(hud->IsActive(), !withBars) << "the HUD takes no input while the bars come in";
        if (withBars) {
            EXPECT_TRUE(showBars->IsPlaying());
            RunFrames(3);
            EXPECT_EQ(started(), 0) << "the bars are still coming in";
            RunFrames(3);
        }
        EXPECT_EQ(started(), 1);
        EXPECT_TRUE(invoker->IsPlaying());
        // The skip has to start the hiding scenario and give the HUD its input back at once,
        // without waiting for the bars to be gone.
        invoker->SkipCutscene();
        EXPECT_TRUE(hud->AreBlackbarsHidden());
        EXPECT_TRUE(hud->IsActive());
        EXPECT_TRUE(!withBars || hideBars->IsPlaying());
        hierarchy->DeleteObject(invoker);
        // The next pass makes a HUD of its own and expects that one to be the game's HUD.
        hierarchy->DeleteObject(hud);
        steps.clear();
    }
}

TEST_F(CutsceneInvokerTest, ASkipRunsTheRemainingStepsInOrderAndReportsIt) {
    RecordingReporter reporter(core);
    // The clock is fixed, so the time in the skip report is exact: started at 1000 and skipped at
    // 1250 gives 250.
    SetMillisecondsOverride(1000);
    auto invoker = MakeInvoker(Scenarios(3));
    invoker->Start();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnScenarioPlay", "OnCutscenePlay", "achievement 11/1", "achievement 11/3"}));
    SetMillisecondsOverride(1250);
    invoker->SkipCutscene();
    // The closing achievement events come before the remaining steps. Step 0 was already playing,
    // so two pairs follow for steps 1 and 2, and "OnSkip" comes last, after "OnFinished". No
    // "OnScenarioEnd" appears, because no scenario reached its end.
    EXPECT_EQ(TakeLog(), (GameKitLog{"achievement 11/4/512", "achievement 11/2", "OnStepForward", "OnScenarioPlay",
                                     "OnStepForward", "OnScenarioPlay", "OnFinished", "OnSkip"}));
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_TRUE(invoker->IsAlreadyPlayed());
    EXPECT_EQ(reporter.reports,
              (std::vector<std::string>{"startcutscene " + invoker->GetFullPath(),
                                        "skipcutscene " + invoker->GetFullPath() + " 250"}));
    // The scenarios' ends no longer reach it.
    RunFrames(8);
    EXPECT_EQ(TakeEvents(), GameKitLog{});

    // The played end posts its own closing events; the game's finishing pass reports no skip.
    reporter.reports.clear();
    // A cut-scene that has already been played can be started again and runs through all its
    // steps.
    invoker->Start();
    RunFrames(12);
    GameKitLog ended = TakeLog();
    // The whole line is compared, so the event of a skip, which carries the value 512, would not
    // be found here.
    const auto finished = std::find(ended.begin(), ended.end(), "achievement 11/4");
    ASSERT_NE(finished, ended.end());
    EXPECT_EQ(*(finished + 1), "achievement 11/2");
    invoker->Start();
    // This ends the cut-scene from outside in the same way for the player as a skip, but it must
    // not be counted as one: the two entries left are the starts.
    hierarchy->FinishAllAnimations(scene);
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_EQ(reporter.reports.size(), 2u) << "two starts, no skip";
}

TEST_F(CutsceneInvokerTest, TheBarsGoAtTheEndOnTheNextLocationOrStay) {
    const struct {
        std::int32_t hide;
        const char* expected;
    } cases[] = {{0, "hide bars"}, {1, "hide bars on enter"}, {2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hide);
        // Made anew in each pass and before the invoker, which talks to the HUD both at its start
        // and at its end.
        CutsceneHud hud(log);
        auto invoker = MakeInvoker(Scenarios(1));
        ASSERT_TRUE(invoker->FindProperty("Hide blackbars", "")->SetInt(c.hide));
        invoker->Start();
        // Throws away the lines of the start, so what is found below comes from the end of the
        // cut-scene.
        TakeLog();
        invoker->SkipCutscene();
        GameKitLog lines = TakeLog();
        const bool hid = std::find(lines.begin(), lines.end(), "hide bars") != lines.end();
        const bool later = std::find(lines.begin(), lines.end(), "hide bars on enter") != lines.end();
        // With 2 both searches have to fail: the bars stay and nobody is told to hide them later.
        EXPECT_EQ(hid, c.hide == 0);
        EXPECT_EQ(later, c.hide == 1);
        hierarchy->DeleteObject(invoker);
        steps.clear();
    }
}

TEST_F(CutsceneInvokerTest, TheZoomBlockComesBackButTheUnzoomStays) {
    for (const bool blockedBefore : {false, true}) {
        SCOPED_TRACE(blockedBefore);
        auto invoker = MakeInvoker(Scenarios(1));
        // The block is forced on during the cut-scene. Both earlier values are tried, because an
        // end that simply cleared it would pass with false and fail with true.
        scene->SetZoomBlocked(blockedBefore);
        scene->ZoomAtPoint(vec2{100.0f, 100.0f}, 0.0f, vec2{2.0f, 2.0f}, false);
        // Read back from the scene rather than assumed, so the checks compare what the scene
        // really had before and after the start.
        const vec2 zoomed = scene->GetZoom();
        invoker->Start();
        EXPECT_TRUE(scene->IsZoomBlocked());
        const vec2 unzoomed = scene->GetZoom();
        EXPECT_NE(unzoomed.x, zoomed.x) << "the start unzoomed";
        // A second start changes nothing, so the block it would save is not the forced one.
        invoker->Start();
        RunFrames(6);
        EXPECT_FALSE(invoker->IsPlaying());
        EXPECT_EQ(scene->IsZoomBlocked(), blockedBefore);
        // The scene keeps the zoom the start left it with; only the block is put back.
        EXPECT_EQ(scene->GetZoom().x, unzoomed.x);
        hierarchy->DeleteObject(invoker);
        steps.clear();
    }
}

TEST_F(CutsceneInvokerTest, WhilePlayingOnlyTheInvokerAndItsSkipButtonTakeInput) {
    CutsceneHud hud(log);
    auto skip = Make<CWidget>("Skip");
    auto other = Make<CPanel>("Other", scene);
    auto layer = Make<CWidget>("Cutscene layer");
    auto buttonRef = Make<CWidget>("Step button");
    hud.skip = skip;
    hud.parent = layer;
    hud.buttonRef = buttonRef;
    // Hidden at first, so finding it visible below is the work of the start.
    skip->SetVisible(false);
    auto invoker = MakeInvoker(Scenarios(2));
    invoker->Start();
    // Started twice on purpose. A second run through the start would take the HUD's layer for the
    // original parent, and the invoker would not find its way back to the scene.
    invoker->Start();
    EXPECT_EQ(Filter().GetActiveFilterName(), "6");
    EXPECT_FALSE(Filter().IsWidgetAllowed(other.get()));
    EXPECT_TRUE(Filter().IsWidgetAllowed(invoker.get()));
    EXPECT_TRUE(Filter().IsWidgetAllowed(skip.get()));
    EXPECT_TRUE(skip->IsVisible());
    EXPECT_TRUE(buttonRef->IsVisible());
    EXPECT_EQ(invoker->GetParent(), layer) << "moved under the HUD's cut-scene parent";
    EXPECT_FALSE(invoker->IsSkipButtonVisible()) << "only a custom skip button counts";

    // The skip button's click skips.
    skip->MouseClick(0, vec2{});
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_EQ(invoker->GetParent(), scene) << "back where it came from, also after two starts";
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    EXPECT_TRUE(Filter().IsWidgetAllowed(other.get()));
    EXPECT_FALSE(skip->IsVisible());
    EXPECT_FALSE(buttonRef->IsVisible());
    EXPECT_FALSE(invoker->IsVisible());
    // Empties the log, so the last count of this test covers the third start alone.
    const GameKitLog lines = TakeEvents();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnCutscenePlay"), 1) << "the second start did nothing";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnSkip"), 1);
    invoker->Start();
    skip->MouseClick(0, vec2{});
    // The first click has already stopped the cut-scene, so this one must do nothing. A connection
    // left over from the earlier starts would show up as another "OnSkip".
    skip->MouseClick(0, vec2{});
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnSkip"), 1) << "one connection at a time";
}

TEST_F(CutsceneInvokerTest, AFullScreenStepRaisesItsKeyOnlyOnceOpaque) {
    auto renderer = std::make_shared<KeyRenderer>();
    core.renderer = renderer;
    auto movie = Make<CPanel>("Movie", scene);
    movie->SetVisible(true);
    // The panel's gfx parameter becomes the first half of the raised key, which is why the text
    // expected below begins with 5.
    movie->SetGfxParam(5);
    auto invoker = MakeInvoker({movie});
    steps[0]->treatAsFullScreen = true;
    // Keeps the invoker on this step, as the key comes from the step being played.
    Set(invoker, "Step Forward On Scenario End", false);
    invoker->Start();
    // The key is raised from 0.99 on: 0.5 and 0.98 let something behind the movie show through, so
    // what lies there still has to be drawn.
    for (const float alpha : {0.5f, 0.98f, 0.99f}) {
        SCOPED_TRACE(alpha);
        movie->SetColor(color{1.0f, 1.0f, 1.0f, alpha});
        renderer->keys.clear();
        invoker->UpdateGfxLayer(false);
        EXPECT_EQ(renderer->keys.size(), alpha >= 0.99f ? 1u : 0u);
    }
    // The list still holds the key of the last pass, the one with 0.99.
    EXPECT_EQ(renderer->keys[0], "5:" + std::to_string(movie->GetLayer()));
    // The movie is as opaque as before, so the missing key is due to the flag alone.
    steps[0]->treatAsFullScreen = false;
    renderer->keys.clear();
    invoker->UpdateGfxLayer(false);
    EXPECT_TRUE(renderer->keys.empty());
}

TEST_F(CutsceneInvokerTest, TheEndAsksForASaveUnlessSkipAutoSave) {
    // The request stays once made: the case without a save goes first.
    for (const bool skipSave : {true, false}) {
        SCOPED_TRACE(skipSave);
        auto invoker = MakeInvoker(Scenarios(1));
        Set(invoker, "Skip Auto Save", skipSave);
        invoker->Start();
        // The start must not ask for a save; the request belongs to the end.
        EXPECT_FALSE(project->IsSaveRequested());
        invoker->SkipCutscene();
        EXPECT_EQ(project->IsSaveRequested(), !skipSave);
        hierarchy->DeleteObject(invoker);
        steps.clear();
    }
}

TEST_F(CutsceneInvokerTest, ALoopedStepOfTheLoopedVariantEndsOnlyOnAClick) {
    auto parts = Scenarios(2);
    DynamicCast<CScenario>(parts[0])->SetAutoLoop(true);
    auto invoker = MakeInvoker(parts, "CCutsceneInvokerLooped");
    invoker->Start();
    // Several times the 2/64 of a second of the first part, so it has come round again and again
    // without moving the step on.
    RunFrames(20);
    EXPECT_EQ(invoker->GetCurrentStep(), 0u) << "looped";
    invoker->MouseClick(1, vec2{});
    EXPECT_EQ(invoker->GetCurrentStep(), 0u);
    // The left click both takes the loop off the scenario and moves to the next step at once, with
    // no wait for the round to finish.
    invoker->MouseClick(0, vec2{});
    EXPECT_EQ(invoker->GetCurrentStep(), 1u);
    EXPECT_FALSE(DynamicCast<CScenario>(parts[0])->IsAutoLoop()) << "unlooped by the click";
    // The second part is not looped, so it ends by itself and finishes the cut-scene without a
    // click.
    RunFrames(6);
    EXPECT_FALSE(invoker->IsPlaying());

    // Its skip unloops every step and runs through them without a report.
    RecordingReporter reporter(core);
    // The loop is put on the second part while the restart plays the first, so finding it gone
    // shows that the skip reaches steps that were not yet being played.
    DynamicCast<CScenario>(parts[1])->SetAutoLoop(true);
    invoker->Start();
    // Drops the report of the start, so an empty list at the end speaks of the skip alone.
    reporter.reports.clear();
    invoker->SkipCutscene();
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_FALSE(DynamicCast<CScenario>(parts[1])->IsAutoLoop());
    EXPECT_TRUE(reporter.reports.empty());
}

} // namespace
} // namespace Velto::Test
