// Scene switching on a small project of its own: the switcher scan, the fade-out and the
// switch at the next update's "SwitchMap" step, the special switches (no fade, exit, extras
// and back), the requests, the faders, the save with its walk to a resumable node and the
// shutdown with its saves.
#include "game/project/project_switch_fixture.h"

#include "core/kyve_interface.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "scene/fader_scenario.h"
#include "scripting/condition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<CFaderScenario> Fader(const SwitchProject& game, const char* name) {
    return DynamicCast<CFaderScenario>(game.InScene(std::string("HUDScene.") + name));
}

TEST(ProjectSwitchTest, AFadedSwitchRunsAtTheNextUpdateAfterTheFadeAndEntersWithTheBackNode) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.CurrentName(), "A");
    CTestSwitchProbe* a = game.Probe();
    ASSERT_TRUE(a);
    game.Activate("ToB");
    const std::shared_ptr<CFaderScenario> fadeOut = Fader(game, "FadeOut");
    ASSERT_TRUE(fadeOut);

    game.Updates(1);
    EXPECT_TRUE(game.project->IsFadeOutPending());
    EXPECT_TRUE(fadeOut->IsPlaying());
    EXPECT_TRUE(game.project->IsSwitchPending());
    EXPECT_EQ(game.CurrentName(), "A");
    // The fade (0.15 s) ends in the second update's scene step.
    game.Updates(1);
    EXPECT_FALSE(game.project->IsFadeOutPending());
    EXPECT_EQ(game.CurrentName(), "A");
    EXPECT_EQ(a->left, 0);
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(a->left, 1);
    CTestSwitchProbe* b = game.Probe();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->entered, 1);
    // The switch ran before the scene step of the same update.
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(game.project->GetBackNode(), game.Node("Main game.A"));
    EXPECT_FALSE(game.project->IsSwitchPending());
    // The HUD came along, and its fade-in plays in B.
    const std::shared_ptr<CFaderScenario> fadeIn = Fader(game, "FadeIn");
    ASSERT_TRUE(fadeIn);
    EXPECT_TRUE(fadeIn->IsPlaying());
    // The first scene's entry, then the switch's leave before its entry.
    EXPECT_EQ(game.container->events, (std::vector<std::string>{"8/1 A", "8/2 A", "8/1 B"}));
}

// A window on SDL's offscreen driver whose procedure hands every message to the input source
// first, as the game's window does; the source feeds the core's input service.
Win32LowLevelInputSource* g_clickSource = nullptr;

LRESULT ClickSourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_clickSource && g_clickSource->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

class ClickWindow {
public:
    static constexpr const char16_t* kClass = u"ProjectSwitchClickWindow";
    ClickWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = ClickSourceFirstProc;
        windowClass.lpszClassName = kClass;
        registered_ = RegisterClassExW(&windowClass) != 0;
        window = CreateWindowExW(0, kClass, u"switch", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        IKyve* core = GetEngineCore();
        input_ = core != nullptr ? core->GetInput() : nullptr;
        if (window && input_) {
            source_ = Win32LowLevelInputSource::Create(window);
            input_->SetSource(source_);
            g_clickSource = source_.get();
        }
        Pump();
    }
    ~ClickWindow() {
        g_clickSource = nullptr;
        if (input_)
            input_->SetSource(nullptr);
        source_.reset();
        if (IsWindow(window))
            DestroyWindow(window);
        if (registered_)
            UnregisterClassW(kClass, nullptr);
    }
    bool Ready() const { return source_ != nullptr; }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Motion, press and release as SDL events, taken through the window's messages.
    bool Click(int x, int y) const {
        const bool pushed = PushMouseMotionEvent(window, x, y, false) &&
                            PushMouseButtonEvent(window, 1, true, 1, x, y) &&
                            PushMouseButtonEvent(window, 1, false, 1, x, y);
        Pump();
        return pushed;
    }

    HWND window = nullptr;

private:
    bool registered_ = false;
    std::shared_ptr<IInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

// The real road: SDL mouse events, the window procedure, the input source, the core's input
// service dispatching into the scene at the project's update, the switcher's own click.
TEST(ProjectSwitchTest, AClickThroughTheWindowOnASwitcherFadesOutAndSwitches) {
    SwitchProject game;
    using namespace switch_fixture;
    const std::vector<std::pair<std::string, std::string>> placed{
        {"Transformation.Position", "100:100"}, {"Width", "80"}, {"Height", "60"}};
    game.Put("a.kyvemap", Scene("a", 4, {Switcher("ToB", 5, placed)}));
    ASSERT_TRUE(game.Start());
    ClickWindow window;
    ASSERT_TRUE(window.Ready());
    game.Updates(1);
    // Beside the switcher nothing happens.
    ASSERT_TRUE(window.Click(300, 300));
    game.Updates(3);
    EXPECT_FALSE(game.project->IsSwitchPending());
    EXPECT_EQ(game.CurrentName(), "A");

    ASSERT_TRUE(window.Click(140, 130));
    game.Updates(1);
    EXPECT_TRUE(game.project->IsFadeOutPending());
    EXPECT_TRUE(game.project->IsSwitchPending());
    EXPECT_EQ(game.CurrentName(), "A");
    game.Updates(2);
    ASSERT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(game.project->GetBackNode(), game.Node("Main game.A"));
    EXPECT_TRUE(Fader(game, "FadeIn")->IsPlaying());
}

TEST(ProjectSwitchTest, ANoFadeSwitcherSwitchesWithinOneUpdateWithoutAFadeIn) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("NoFadeToB");
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(game.Probe()->updates, 1);
    EXPECT_FALSE(Fader(game, "FadeIn")->IsPlaying());
    EXPECT_FALSE(game.project->IsFadeOutPending());
}

TEST(ProjectSwitchTest, TheFadeOutEndTwiceStillRunsOneSwitch) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.project->RequestStartNode(game.Node("Main game.B"));
    game.Updates(1);
    ASSERT_TRUE(game.project->IsFadeOutPending());
    game.project->NotifyOnFadeOutEnd(SEventCallInfo{});
    game.project->NotifyOnFadeOutEnd(SEventCallInfo{});
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(game.Probe()->entered, 1);
    // The fader's own end, later, switches nothing more.
    game.Updates(3);
    EXPECT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(game.Probe()->entered, 1);
}

TEST(ProjectSwitchTest, ARequestTakenDuringTheFadeOutRetargetsTheSwitchWithoutASecondFade) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("ToB");
    game.Updates(1);
    ASSERT_TRUE(game.project->IsFadeOutPending());
    game.project->RequestMainMenu();
    game.Updates(1);
    EXPECT_EQ(game.project->GetSwitchTarget(), game.Node("Menu"));
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "Menu");
    EXPECT_EQ(game.Probe()->entered, 1);
    EXPECT_TRUE(game.project->IsInMainMenu());
    EXPECT_FALSE(game.project->IsMainMenuRequested());
    // Back to the menu by its request: the content is left without a save.
    EXPECT_FALSE(game.project->GetGameContent());
    EXPECT_FALSE(game.SaveExists());
    game.Updates(3);
    EXPECT_EQ(game.Probe()->entered, 1);
}

TEST(ProjectSwitchTest, ADeadRequestedNodeCancelsTheSwitchSilently) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    ASSERT_EQ(game.CurrentName(), "Menu");
    {
        const std::shared_ptr<CHierarchy> tree = std::static_pointer_cast<CHierarchy>(game.project->GetHierarchy());
        std::shared_ptr<CHierarchyObject> gone = tree->NewObject("Gone", "CProject_Location", tree->GetRoot());
        ASSERT_TRUE(gone);
        game.project->RequestPlay(gone);
        EXPECT_TRUE(game.project->IsPlayRequested());
        tree->DeleteObject(gone);
    }
    game.Updates(2);
    EXPECT_EQ(game.CurrentName(), "Menu");
    EXPECT_FALSE(game.project->IsPlayRequested());
    EXPECT_FALSE(game.project->IsSwitchPending());
    EXPECT_EQ(game.Probe()->left, 0);
}

TEST(ProjectSwitchTest, PlayIsRequestedOnlyOutsideTheGameContents) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.project->RequestPlay(game.Node("Main game.B"));
    EXPECT_FALSE(game.project->IsPlayRequested());
}

TEST(ProjectSwitchTest, AnExitSwitcherClosesTheGameWithoutLeavingTheScene) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("Exit");
    game.Updates(3);
    EXPECT_EQ(game.project->GetCloseRequestCount(), 1);
    EXPECT_EQ(game.CurrentName(), "A");
    EXPECT_EQ(game.Probe()->left, 0);
    EXPECT_FALSE(game.project->IsSwitchPending());
}

// The game's own exit switcher: a click whose conditions hold closes the game through the
// host instead of switching; with a false condition the click does nothing.
class CNeverSwitchCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return false; }
};
VELTO_RTTI_CLASS(CNeverSwitchCondition, CCondition, "CTestNeverSwitchCondition", 0);

TEST(ProjectSwitchTest, TheExitGameSwitcherClosesTheGameOnAClickWhoseConditionsHold) {
    SwitchProject game;
    CNeverSwitchCondition::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    using namespace switch_fixture;
    const SObject never{"Conditions", "CHierarchyObject", {}, {{"Never", "CTestNeverSwitchCondition", {}, {}}}};
    game.Put("a.kyvemap", Scene("a", 4,
                                {{"Quit", "CExitGameSwitcher", {}, {}}, {"Stuck", "CExitGameSwitcher", {}, {never}}}));
    ASSERT_TRUE(game.Start());
    const auto click = [&](const char* name) {
        const auto switcher = DynamicCast<CHierarchySwitcher>(game.InScene(std::string("Scene.") + name));
        ASSERT_TRUE(switcher) << name;
        switcher->MouseClick(0, vec2{});
    };
    click("Stuck");
    game.Updates(3);
    EXPECT_EQ(game.project->GetCloseRequestCount(), 0);
    EXPECT_FALSE(game.project->IsSwitchPending());
    click("Quit");
    game.Updates(3);
    EXPECT_EQ(game.project->GetCloseRequestCount(), 1);
    EXPECT_EQ(game.CurrentName(), "A");
    EXPECT_EQ(game.Probe()->left, 0);
}

TEST(ProjectSwitchTest, ExtrasEnteredFromALocationReturnToItAndIgnoreNoSwitch) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("ToExtras");
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "E");
    EXPECT_EQ(game.project->GetExtrasBackNode(), game.Node("Main game.A"));
    EXPECT_EQ(game.project->GetMainGameReturnNode(), game.Node("Main game.A"));
    // The extras' back switcher points at the location left.
    const auto back = DynamicCast<CHierarchySwitcher>(game.InScene("Scene.Back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTargetHierarchy(), game.Node("Main game.A"));
    game.Activate("Back");
    game.Updates(4);
    EXPECT_EQ(game.CurrentName(), "A");
}

TEST(ProjectSwitchTest, ASaveRequestedInTheExtrasContentIsIgnored) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    game.project->RequestPlay(game.Node("Bonus.X"));
    game.Updates(3);
    ASSERT_EQ(game.CurrentName(), "X");
    ASSERT_EQ(game.project->GetGameContentType(), 2);
    game.project->RequestSave();
    EXPECT_FALSE(game.project->IsSaveRequested());
}

TEST(ProjectSwitchTest, TheFaderOfTheNodesKindIsTakenAndItsDurationAnswered) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    struct Row {
        const char* node;
        int type;
    };
    for (const Row& row : {Row{"Menu", 0}, Row{"Main game.A", 0}, Row{"Main game.Cut1", 1}, Row{"Loader", 1}})
        EXPECT_EQ(CProject::GetFaderTypeOf(game.Node(row.node).get()), row.type) << row.node;
    const std::shared_ptr<CHierarchy> tree = std::static_pointer_cast<CHierarchy>(game.project->GetHierarchy());
    const auto menu = tree->NewObject("MainMenu", "CProject_Location", tree->GetRoot());
    EXPECT_EQ(CProject::GetFaderTypeOf(menu.get()), 2);
    // No fader of type 1: the default length; the HUD's faders are filed under type 0.
    EXPECT_FLOAT_EQ(game.project->GetFadeDuration(1, 1), 0.5f);
    // A filed fader answers the length of its tracks, which the HUD's lack (the forced time
    // does not count), and not the default.
    EXPECT_FLOAT_EQ(game.project->GetFadeDuration(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(game.project->GetFadeDuration(0, 0), 0.0f);
    EXPECT_EQ(game.project->GetFadeRegistry().GetSlot(3), Fader(game, "FadeOut"));
    // Of two faders of one slot the later one is used; type 3 is never filed.
    const auto later = DynamicCast<CFaderScenario>(tree->NewObject("Later", "CFaderScenario", tree->GetRoot()));
    const auto odd = DynamicCast<CFaderScenario>(tree->NewObject("Odd", "CFaderScenario", tree->GetRoot()));
    ASSERT_TRUE(later && odd);
    later->direction = 1;
    odd->direction = 1;
    odd->type = 3;
    game.project->RegisterFadeScenario(later);
    game.project->RegisterFadeScenario(odd);
    EXPECT_EQ(game.project->GetFadeRegistry().GetSlot(3), later);
    for (std::size_t slot = 0; slot < CFadeRegistry::kSlotCount; ++slot)
        EXPECT_NE(game.project->GetFadeRegistry().GetSlot(slot), odd) << slot;
    // The later fader lies outside the scene: the switch is at once.
    game.Activate("ToB");
    game.Updates(1);
    EXPECT_EQ(game.CurrentName(), "B");
}

// The main menu holds no fader and the HUD is not there: every pair answers the default half
// second.
TEST(ProjectSwitchTest, WithoutAFaderEveryFadeLastsHalfASecond) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    ASSERT_EQ(game.CurrentName(), "Menu");
    for (const int direction : {0, 1})
        for (const int type : {0, 1, 2})
            EXPECT_FLOAT_EQ(game.project->GetFadeDuration(direction, type), 0.5f) << direction << "/" << type;
    for (std::size_t slot = 0; slot < CFadeRegistry::kSlotCount; ++slot)
        EXPECT_FALSE(game.project->GetFadeRegistry().GetSlot(slot)) << slot;
}

TEST(ProjectSwitchTest, ASaveWalksThroughCutScenesAndEndsAtACycle) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("ToCut1");
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "Cut1");
    SwitchWarnings warnings;
    game.project->SaveAll();
    // Cut1 -> Cut2 -> Cut1 would go on for ever.
    EXPECT_EQ(game.CurrentName(), "Cut2");
    EXPECT_TRUE(warnings.Has("cycle")) << (warnings.warnings.empty() ? "" : warnings.warnings.front());
    EXPECT_TRUE(game.SaveExists());
}

TEST(ProjectSwitchTest, AFinishedContentSavesNeitherMovesButTheProfilesAreSaved) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("ToCut1");
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "Cut1");
    game.project->MarkGameContentFinished();
    for (const auto& entry : fs::directory_iterator(game.ProfileFolder()))
        fs::remove(entry.path());
    game.project->SaveAll();
    EXPECT_EQ(game.CurrentName(), "Cut1");
    EXPECT_FALSE(game.SaveExists());
    bool profileFile = false;
    for (const auto& entry : fs::directory_iterator(game.ProfileFolder()))
        profileFile = profileFile || entry.path().extension() == ".prf";
    EXPECT_TRUE(profileFile);
}

TEST(ProjectSwitchTest, ASwitchSavesWhenASaveWasRequestedAndTheNextStartContinuesThere) {
    {
        SwitchProject game;
        ASSERT_TRUE(game.Start());
        game.project->RequestSave();
        game.Activate("NoFadeToB");
        game.Updates(1);
        ASSERT_EQ(game.CurrentName(), "B");
        EXPECT_FALSE(game.project->IsSaveRequested());
        ASSERT_TRUE(game.SaveExists());
        EXPECT_EQ(FileBytes(game.SavePath()), FileBytes(game.BackupPath()));
        // Back to the menu by a switcher: the content is saved and left.
        game.project->RequestStartNode(game.Node("Main game.A"));
        game.Updates(4);
        ASSERT_EQ(game.CurrentName(), "A");
        game.Activate("ToMenu");
        game.Updates(4);
        ASSERT_EQ(game.CurrentName(), "Menu");
        EXPECT_FALSE(game.project->GetGameContent());
        EXPECT_FALSE(game.MainGame()->IsLoaded());
        // Play again continues where the save was made: A, with the HUD.
        game.project->RequestPlay(game.Node("Main game.B"));
        game.Updates(4);
        EXPECT_EQ(game.CurrentName(), "A");
        EXPECT_TRUE(game.InScene("HUDScene"));
    }
}

TEST(ProjectSwitchTest, ShutdownInALocationSavesAndClearsEveryHierarchy) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.Activate("NoFadeToB");
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "B");
    const std::shared_ptr<CHierarchy> menu = game.project->GetHierarchyOfNode(game.Node("Menu"));
    ASSERT_TRUE(menu && menu->GetRoot());
    game.project->Shutdown(false);
    game.shutDown = true;
    EXPECT_TRUE(game.SaveExists());
    EXPECT_EQ(FileBytes(game.SavePath()), FileBytes(game.BackupPath()));
    EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(game.SaveEnginePath()));
    EXPECT_FALSE(menu->GetRoot());
    EXPECT_TRUE(game.project->GetNodeRegistry().empty());
    EXPECT_FALSE(game.project->GetCurrentScene());
    EXPECT_FALSE(game.project->GetCurrentNode());
}

TEST(ProjectSwitchTest, ShutdownWithSavingDisabledUnloadsTheContentWithoutASave) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    game.project->SetSavingDisabled(true);
    const std::shared_ptr<CProject_GameContent> content = game.MainGame();
    ASSERT_TRUE(content->IsLoaded());
    game.project->Shutdown(false);
    game.shutDown = true;
    EXPECT_FALSE(game.SaveExists());
    EXPECT_FALSE(content->IsLoaded());
}

// The main-menu conditions ask the running project two things: the current node's kind and
// the flag of the last switch, which the first scene shown does not set. Where they do not
// hold they fail in both senses.
TEST(ProjectSwitchTest, TheMainMenuConditionsFollowTheCurrentNodeAndTheLastSwitch) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    ASSERT_EQ(game.CurrentName(), "Menu");
    const std::shared_ptr<CHierarchy> tree = std::static_pointer_cast<CHierarchy>(game.project->GetHierarchy());
    const auto inMenu = DynamicCast<CCondition>(tree->NewObject("InMenu", "CIsInMainMenuCondition", tree->GetRoot()));
    const auto fromMenu =
        DynamicCast<CCondition>(tree->NewObject("FromMenu", "CIsOpenedFromMainMenuCondition", tree->GetRoot()));
    ASSERT_TRUE(inMenu && fromMenu);
    // "in, from" with "Reverse" off, then with it on.
    const auto answers = [&] {
        std::string text;
        for (const bool reverse : {false, true}) {
            inMenu->SetReversed(reverse);
            fromMenu->SetReversed(reverse);
            text += std::string(inMenu->Evaluate() ? "1" : "0") + (fromMenu->Evaluate() ? "1" : "0") + " ";
        }
        return text;
    };
    EXPECT_EQ(answers(), "10 00 ") << "the main menu shown first";
    // A main menu built as a location is not of the main-menu kind.
    ASSERT_TRUE(game.Node("Main game.B")->FindProperty("Is Main Menu", "")->SetBool(true));
    game.project->RequestStartNode(game.Node("Main game.A"));
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "A");
    EXPECT_EQ(answers(), "00 00 ");
    game.Activate("ToB");
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "B");
    EXPECT_EQ(answers(), "01 00 ") << "switched into the location marked as the main menu";
    game.Activate("ToA");
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "A");
    EXPECT_EQ(answers(), "00 00 ");
    game.Activate("ToMenu");
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "Menu");
    EXPECT_EQ(answers(), "11 00 ") << "switched into the main menu";
}

} // namespace
} // namespace Velto::Test
