// Fast-forward auto-play over the switching project, with a scripted hint system, a HUD
// double and recording hint targets in scene A. The project notes the notifications its
// scene hears, and the renderer over a recording device shows which frames are drawn.
#include "game/project/project_switch_fixture.h"

#include "core/service_creators.h"
#include "engine/default_services.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "scripting/condition.h"
#include "scripting/game_flow_actions.h"
#include "support/game_kit.h"
#include "minigames/framework/base_minigame.h"
#include "scene/timer.h"
#include "support/recording_renderer.h"
#include "support/zoom_doubles.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace Velto::Test {

namespace {

std::vector<std::string>& HintLog() {
    static std::vector<std::string> log;
    return log;
}

} // namespace

// Records what auto-play asks of a game object. "CTestHintTarget".
class CTestHintTarget : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override {
        HintLog().push_back(GetName() + (object ? " applies " + object->GetName() : std::string(" clicked")));
    }
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& instance) override {
        HintLog().push_back(GetName() + " uses " + NameOf(instance));
        return true;
    }
};
VELTO_RTTI_CLASS(CTestHintTarget, CGameObject, "CTestHintTarget", 0);

// A hidden-object instance, a game map and a hint hook in one. "CTestHintPeers".
class CTestHintPeers : public CHierarchyObject,
                       public ICheatSolvePeer,
                       public IGameMapAutoPlayPeer,
                       public IHintLogicObjectHookPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void CheatSolve() override { HintLog().push_back(GetName() + " solves"); }
    void AutoPlayStep() override { HintLog().push_back(GetName() + " steps"); }
    bool ApplyHintItem(const std::shared_ptr<CHierarchyObject>& item) override {
        HintLog().push_back(GetName() + " takes item " + NameOf(item));
        return false;
    }
    bool ApplyHintObject(const std::shared_ptr<CHierarchyObject>& object) override {
        HintLog().push_back(GetName() + " takes object " + NameOf(object));
        return false;
    }
    bool PerformHint() override {
        HintLog().push_back(GetName() + " performs");
        return true;
    }
};
VELTO_RTTI_CLASS(CTestHintPeers, CHierarchyObject, "CTestHintPeers", 0);

// Counts the frames in which its scene renders it. "CTestRenderProbe".
class CTestRenderProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void Render() override {
        CHierarchyObject::Render();
        ++renders;
    }
    int renders = 0;
};
VELTO_RTTI_CLASS(CTestRenderProbe, CHierarchyObject, "CTestRenderProbe", 0);

// The project with the codes its scene hierarchy is notified of. "CTestNotedProject".
class CTestNotedProject : public CProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    int Count(int code) const { return static_cast<int>(std::count(notified.begin(), notified.end(), code)); }
    std::vector<int> notified;

protected:
    void NotifySceneHierarchy(int code) override {
        notified.push_back(code);
        CProject::NotifySceneHierarchy(code);
    }
};
VELTO_RTTI_CLASS(CTestNotedProject, CProject, "CTestNotedProject", 0);

class CTestNeverCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return false; }
};
VELTO_RTTI_CLASS(CTestNeverCondition, CCondition, "CTestNeverCondition", 0);

// What auto-play reads of the fast-forward action: its "Stop Conditions" group.
class CTestFastForward : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddField(CreateValuelessField("", "Stop Conditions")) != nullptr;
    }
};
VELTO_RTTI_CLASS(CTestFastForward, CHierarchyObject, "CTestFastForward", 0);

namespace {

// Hands out the scripted answers in order; an exhausted script finds nothing.
class ScriptedHints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    bool SearchForAutoPlay(std::vector<SHintData>& hints) override {
        ++searches;
        hints.clear();
        if (script.empty())
            return false;
        hints = script.front();
        script.pop_front();
        return !hints.empty();
    }
    std::deque<std::vector<SHintData>> script;
    int searches = 0;
};

class HudOnly final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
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
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return hud; }
    std::shared_ptr<CHierarchyObject> hud;
};

class ProjectAutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTestHintTarget::StaticClassInfo();
        CTestHintPeers::StaticClassInfo();
        CZoomSceneStandIn::StaticClassInfo();
        CTestNeverCondition::StaticClassInfo();
        CTestFastForward::StaticClassInfo();
        CTestRenderProbe::StaticClassInfo();
        CTestNotedProject::StaticClassInfo();
        CBaseMinigame::StaticClassInfo();
        HintLog().clear();
        game = std::make_unique<SwitchProject>();
        std::string text = switch_fixture::ProjectText();
        const std::string plain = "CLASSNAME=\"CProject\"";
        ASSERT_NE(text.find(plain), std::string::npos);
        text.replace(text.find(plain), plain.size(), "CLASSNAME=\"CTestNotedProject\"");
        game->Put(StartProject::kProjectFile, text);
        // The engine's renderer, over the recording device.
        SServiceCreators defaults;
        InstallDefaultServiceCreators(defaults);
        game->Start_().Mini().Creators().renderer = defaults.renderer;
        ASSERT_TRUE(game->Start());
        noted = DynamicCast<CTestNotedProject>(game->project);
        ASSERT_TRUE(noted);
        const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
        ASSERT_TRUE(scene);
        sceneRoot = game->InScene("Scene");
        ASSERT_TRUE(sceneRoot);
        hud.hud = scene->NewObject("HUD", "CWidget", sceneRoot);
        ASSERT_TRUE(hud.hud);
        for (const char* name : {"A", "B", "C", "D", "E", "Second", "Item"})
            objects[name] = scene->NewObject(name, "CTestHintTarget", sceneRoot);
        objects["Peers"] = scene->NewObject("Peers", "CTestHintPeers", sceneRoot);
    }
    void TearDown() override {
        HintLog().clear();
        noted.reset();
        game.reset();
    }

    SHintData Hint(int kind, bool withItem = true) {
        SHintData hint;
        hint.kind = kind;
        if (withItem)
            hint.item = objects["Item"];
        hint.itemV2 = objects["Second"];
        hint.pickupObject = objects["A"];
        hint.object = objects["B"];
        hint.minigame = objects["C"];
        hint.zoomSwitcher = objects["D"];
        hint.hierarchySwitcher = objects["E"];
        hint.hoInstance = objects["Peers"];
        hint.mapLocation = objects["Peers"];
        hint.hook = objects["Peers"];
        return hint;
    }
    // A fast-forward action whose "Stop Conditions" group is empty.
    std::shared_ptr<CHierarchyObject> FastForwardAction() {
        const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
        action = scene->NewObject("FastForward", "CTestFastForward", sceneRoot);
        return action;
    }
    // One whose "Stop Conditions" never hold; the fixture holds it as the action's owner does.
    std::shared_ptr<CHierarchyObject> StoppableAction() {
        const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
        const std::shared_ptr<CHierarchyObject> stop = scene->NewObject("Stop Conditions", "CHierarchyObject", FastForwardAction());
        scene->NewObject("Never", "CTestNeverCondition", stop);
        return action;
    }

    // Before the project's services: its renderer draws onto a recording device.
    RecordingRendererInstallation renderers;
    GameKitLog kitLog;
    ScriptedHints hints{kitLog};
    HudOnly hud{kitLog};
    std::unique_ptr<SwitchProject> game;
    std::shared_ptr<CTestNotedProject> noted;
    std::shared_ptr<CHierarchyObject> sceneRoot;
    std::map<std::string, std::shared_ptr<CHierarchyObject>> objects;
    std::shared_ptr<CHierarchyObject> action;
};

TEST_F(ProjectAutoPlayTest, EachHintKindIsCarriedOutAsThePlayerWould) {
    const struct {
        int kind;
        bool withItem;
        std::vector<std::string> expected;
    } cases[] = {
        {0, true, {"A applies Item"}},      {0, false, {"A clicked"}},      {1, true, {"B applies Item"}},
        {2, true, {"B applies Item"}},      {3, true, {"C applies Item"}},  {4, true, {}},
        {5, true, {"E applies Item"}},      {6, true, {"D applies Item"}},  {7, true, {"E applies Item"}},
        {9, true, {"Peers steps"}},         {10, true, {"B uses Second"}},  {13, true, {"Peers performs"}},
        {14, true, {}},
        // The hook's item and second object, as the record holds them.
        {11, true, {"Peers takes item Item"}}, {11, false, {"Peers takes item (none)"}},
        {12, true, {"Peers takes object Second"}},
    };
    for (const auto& c : cases) {
        HintLog().clear();
        hints.script.push_back({Hint(c.kind, c.withItem)});
        game->project->StartAutoPlay();
        game->Updates(1);
        EXPECT_EQ(HintLog(), c.expected) << "kind " << c.kind;
        // Started for one step: the carried-out hint ends it.
        EXPECT_FALSE(game->project->IsAutoPlaying()) << "kind " << c.kind;
    }
}

TEST_F(ProjectAutoPlayTest, TheCheatSolveNeedsTheCheatProfileAndAnUnknownKindStops) {
    const std::shared_ptr<CProfile> cheat = game->profiles->CreateProfile("r8vdnw");
    ASSERT_TRUE(cheat);
    game->profiles->SetActiveProfile(cheat);
    ASSERT_TRUE(IsCheatFlagSet());
    hints.script.push_back({Hint(4)});
    game->project->StartAutoPlay();
    game->Updates(1);
    EXPECT_EQ(HintLog(), (std::vector<std::string>{"Peers solves"}));
    game->profiles->SetActiveProfile(game->profiles->CreateProfile("Bea"));
    EXPECT_FALSE(IsCheatFlagSet());

    // Kind 15 is no hint: auto-play stops although it was not started for one step.
    ASSERT_TRUE(game->project->StartFastForward(StoppableAction(), true));
    hints.script.push_back({Hint(15)});
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
}

TEST_F(ProjectAutoPlayTest, AHintAtAMinigameSkipsItInsteadOfPlayingIt) {
    // With an item (target A) and without one (target E): neither a use nor a click, and the
    // running minigame is skipped to its end.
    for (const bool withItem : {true, false}) {
        SCOPED_TRACE(withItem ? "with an item" : "without an item");
        const auto minigame = DynamicCast<CBaseMinigame>(
            game->project->GetCurrentScene()->NewObject("Minigame", "CBaseMinigame", sceneRoot));
        ASSERT_TRUE(minigame);
        minigame->Start();
        ASSERT_TRUE(minigame->IsActive());
        SHintData hint = withItem ? Hint(0) : Hint(5, false);
        (withItem ? hint.pickupObject : hint.hierarchySwitcher) = minigame;
        hints.script.push_back({hint});
        game->project->StartAutoPlay();
        game->Updates(1);
        EXPECT_TRUE(minigame->IsFinished());
        EXPECT_TRUE(HintLog().empty());
        EXPECT_FALSE(game->project->IsAutoPlaying());
    }
}

TEST_F(ProjectAutoPlayTest, OfSeveralHintsOnlyTheLastIsCarriedOut) {
    hints.script.push_back({Hint(0), Hint(3), Hint(6)});
    game->project->StartAutoPlay();
    game->Updates(1);
    EXPECT_EQ(HintLog(), (std::vector<std::string>{"D applies Item"}));
}

TEST_F(ProjectAutoPlayTest, TheOpenZoomIsClosed) {
    FakeZoomSceneList zoomList;
    const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
    const auto zoom = DynamicCast<CZoomSceneStandIn>(scene->NewObject("Zoom", "CTestRecordingZoomScene", sceneRoot));
    ASSERT_TRUE(zoom);
    const std::shared_ptr<CHierarchyObject> content = scene->NewObject("Drawer", "CHierarchyObject", zoom);
    zoomList.openContent = content;
    hints.script.push_back({Hint(8)});
    game->project->StartAutoPlay();
    game->Updates(1);
    EXPECT_EQ(zoom->calls, (std::vector<std::string>{"hide"}));
}

TEST_F(ProjectAutoPlayTest, AFastForwardWithoutStopConditionsEndsAtItsFirstStep) {
    ASSERT_TRUE(game->project->StartFastForward(FastForwardAction(), false));
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_FALSE(game->project->IsRenderingWhileAutoPlaying());
    hints.script.push_back({Hint(0)});
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    // Ended before the search.
    EXPECT_EQ(hints.searches, 0);
    EXPECT_TRUE(HintLog().empty());
}

// The real fast-forward action, run in the scene, hands itself to the project; the project's
// check reads its "Stop Conditions" group every frame.
TEST_F(ProjectAutoPlayTest, TheFastForwardActionsEmptyGroupEndsItAtTheProjectsFirstCheck) {
    const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
    const auto forward = DynamicCast<CFastForwardAction>(scene->NewObject("Forward", "CFastForwardAction", sceneRoot));
    ASSERT_TRUE(forward);
    ASSERT_TRUE(forward->Run());
    ASSERT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(game->project->GetFastForwardAction(), forward);
    hints.script.push_back({Hint(0)});
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 0) << "ended before the search";
    EXPECT_TRUE(HintLog().empty());
    EXPECT_FALSE(game->project->GetFastForwardAction());

    // A condition that never holds keeps it going (the queued hint is carried out); once it is
    // gone the next check ends it.
    const std::shared_ptr<CHierarchyObject> never = scene->NewObject("Stop Conditions_Never", "CTestNeverCondition", forward);
    ASSERT_TRUE(never);
    ASSERT_TRUE(forward->Run());
    game->Updates(1);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 1);
    EXPECT_EQ(HintLog(), (std::vector<std::string>{"A applies Item"}));
    scene->DeleteObject(never);
    hints.script.push_back({Hint(3)});
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 1);
}

TEST_F(ProjectAutoPlayTest, WithoutAHudOrOutsideTheContentsItWaits) {
    const std::shared_ptr<CHierarchyObject> hudObject = hud.hud;
    hud.hud.reset();
    game->project->StartAutoPlay();
    game->Updates(3);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 0);
    hud.hud = hudObject;

    // The main menu lies outside the game contents.
    game->project->RequestMainMenu();
    game->Updates(3);
    ASSERT_EQ(game->CurrentName(), "Menu");
    const int searches = hints.searches;
    game->Updates(3);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, searches);
}

TEST_F(ProjectAutoPlayTest, TheEleventhFailedStepEndsItAndTheCountCarriesOver) {
    // A HUD that takes no input fails every search without asking the hint system.
    DynamicCast<CWidget>(hud.hud)->SetNoInput(true);
    StoppableAction();
    // What the scene is busy with (a timer of 30 s here) is played to its end by the first
    // failed step, not waited for.
    const std::shared_ptr<CHierarchy> scene = game->project->GetCurrentScene();
    const auto timer = DynamicCast<CTimer>(scene->NewObject("Busy", "CTimer", scene->GetRoot()));
    ASSERT_TRUE(timer);
    timer->SetTimer(30.0f);
    timer->SetUseFastForward(true);
    ASSERT_TRUE(timer->StartTimer(true));
    ASSERT_TRUE(game->project->StartFastForward(action, true));
    game->Updates(1);
    EXPECT_FALSE(timer->IsCounting()) << "the first failed step finished the timer";
    game->Updates(9);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(game->project->GetAutoPlayFailureCount(), 10);
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 0);

    // The next run starts at eleven failures: its first failed search ends it.
    DynamicCast<CWidget>(hud.hud)->SetNoInput(false);
    ASSERT_TRUE(game->project->StartFastForward(action, true));
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(hints.searches, 1);

    // A search that finds something resets the count.
    ASSERT_TRUE(game->project->StartFastForward(action, true));
    hints.script.push_back({Hint(0)});
    game->Updates(1);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(game->project->GetAutoPlayFailureCount(), 0);

    // Destroying the action meanwhile ends nothing.
    const std::weak_ptr<CHierarchyObject> gone = action;
    game->project->GetCurrentScene()->DeleteObject(action);
    action.reset();
    ASSERT_TRUE(gone.expired());
    game->Updates(1);
    EXPECT_TRUE(game->project->IsAutoPlaying());
    EXPECT_EQ(game->project->GetAutoPlayFailureCount(), 1);
}

TEST_F(ProjectAutoPlayTest, WhileItRunsNoSaveIsTakenAndTheEnteredSceneWaitsForItsEnd) {
    StoppableAction();
    ASSERT_FALSE(game->SaveExists());
    ASSERT_TRUE(game->project->StartFastForward(action, false));
    game->project->RequestSave();
    game->Activate("NoFadeToB");
    game->Updates(1);
    ASSERT_EQ(game->CurrentName(), "B");
    EXPECT_FALSE(game->SaveExists());
    EXPECT_FALSE(game->project->GetCurrentScene()->IsActive());
    ASSERT_TRUE(game->Probe());
    EXPECT_EQ(game->Probe()->activated, 0);
    // The scripted hint system finds nothing: the run ends by failures.
    game->Updates(11);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_TRUE(game->project->GetCurrentScene()->IsActive());
    EXPECT_EQ(game->Probe()->activated, 1);
    // Later ends find the scene active and activate nothing again.
    ASSERT_TRUE(game->project->StartFastForward(action, false));
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    hints.script.push_back({Hint(0)});
    game->project->StartAutoPlay();
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(game->Probe()->activated, 1);
}

TEST_F(ProjectAutoPlayTest, AStepThatAnswersTrueNotifiesTheScene) {
    StoppableAction();
    ASSERT_TRUE(game->project->StartFastForward(action, true));
    // Without a HUD the step answers false: no notification.
    const std::shared_ptr<CHierarchyObject> hudObject = hud.hud;
    hud.hud.reset();
    noted->notified.clear();
    game->Updates(2);
    EXPECT_EQ(noted->Count(8), 0);
    hud.hud = hudObject;

    // A carried-out hint: the step answers true.
    hints.script.push_back({Hint(0)});
    game->Updates(1);
    ASSERT_EQ(HintLog(), (std::vector<std::string>{"A applies Item"}));
    EXPECT_EQ(noted->notified, (std::vector<int>{8}));

    // A failed search notifies the scene itself and answers true, so the frame notifies again.
    noted->notified.clear();
    game->Updates(1);
    EXPECT_EQ(noted->notified, (std::vector<int>{8, 8}));

    // The eleventh failure in a row notifies, then ends auto-play with false.
    game->Updates(9);
    ASSERT_TRUE(game->project->IsAutoPlaying());
    noted->notified.clear();
    game->Updates(1);
    EXPECT_FALSE(game->project->IsAutoPlaying());
    EXPECT_EQ(noted->notified, (std::vector<int>{8}));
    noted->notified.clear();
    game->Updates(1);
    EXPECT_TRUE(noted->notified.empty());
}

TEST_F(ProjectAutoPlayTest, WithoutWithResourcesNothingIsDrawnUntilItEnds) {
    const std::shared_ptr<RecordingRenderer> device = renderers.Latest();
    ASSERT_TRUE(device);
    const auto painted = DynamicCast<CTestRenderProbe>(
        game->project->GetCurrentScene()->NewObject("Painted", "CTestRenderProbe", sceneRoot));
    ASSERT_TRUE(painted);
    // What the device did since the last look: the passes it ended and the draws it made.
    const auto take = [&] {
        const auto passes = std::count(device->calls.begin(), device->calls.end(), "EndScene");
        const std::size_t draws = device->draws.size() + device->indexedDraws.size();
        const std::size_t calls = device->calls.size();
        device->calls.clear();
        device->draws.clear();
        device->indexedDraws.clear();
        return std::tuple{static_cast<int>(passes), draws, calls};
    };
    // The host's frame: the scene's objects render and the device draws the frame.
    take();
    game->project->Render();
    ASSERT_EQ(painted->renders, 1);
    const auto [passes, draws, calls] = take();
    ASSERT_GT(passes, 0);
    ASSERT_GT(draws, 0u);

    StoppableAction();
    ASSERT_TRUE(game->project->StartFastForward(action, false));
    for (int frame = 0; frame < 3; ++frame) {
        game->Updates(1);
        game->project->Render();
    }
    EXPECT_EQ(painted->renders, 1) << "no object of the scene renders";
    EXPECT_EQ(take(), std::tuple(0, std::size_t{0}, std::size_t{0})) << "the device is not asked for anything";

    // "With Resources" set: the frames are drawn while it runs.
    ASSERT_TRUE(game->project->StartFastForward(action, true));
    game->Updates(1);
    take();
    game->project->Render();
    EXPECT_EQ(painted->renders, 2);
    EXPECT_EQ(take(), std::tuple(passes, draws, calls));

    // Without it again, until the run ends by failures; then the frames come back.
    ASSERT_TRUE(game->project->StartFastForward(action, false));
    game->Updates(1);
    game->project->Render();
    EXPECT_EQ(painted->renders, 2);
    EXPECT_EQ(std::get<0>(take()), 0);
    game->Updates(11);
    ASSERT_FALSE(game->project->IsAutoPlaying());
    take();
    game->project->Render();
    EXPECT_EQ(painted->renders, 3);
    EXPECT_EQ(take(), std::tuple(passes, draws, calls));
}

} // namespace

} // namespace Velto::Test
