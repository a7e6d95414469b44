// Enter and Escape as the player presses them: SDL key events on the offscreen driver go
// through the window procedure to the input source, the input service and the widgets
// input manager, whose listener the project is. Each case arranges a scene, presses the
// keys and reads what the dialogs, invokers and page containers were asked to do.
#include "game/project/project_dialogs_fixture.h"

#include "core/in_game_console.h"
#include "game/diary/diary.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/gfx_statistics_charts.h"
#include "hierarchy/matrix4.h"
#include "support/diary_button_probe.h"
#include "support/gfx_doubles.h"

#include "game/project/project_nodes.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/trigger.h"
#include "support/zoom_doubles.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Velto::Test {

// A widget of the scene that handles Escape itself.
class CEscapeTakingWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Answers true for engine key 23, which marks the key as handled, and false for the rest. The
    // case with a field in the main menu depends on this: without the true answer Escape would
    // bring up the quit question there.
    bool KeyDown(std::int32_t key) override { return key == 23; }
};

// The scene creates the widget by this string, which differs from the C++ name, so a change here
// has to be made in the table of Escape cases as well.
VELTO_RTTI_CLASS(CEscapeTakingWidget, CWidget, "CTestEscapeTakingWidget", 0);


namespace {

using Lines = std::vector<std::string>;

// The window procedure is a free function without an instance, so it reaches the source through
// this pointer. It owns nothing: source_ keeps the object alive. While it is null, messages get
// default handling, as during window creation and teardown.
Win32LowLevelInputSource* g_source = nullptr;

// Offers each message to the source before Windows' default handling. A true answer means the
// source consumed it, and 0 is returned without calling DefWindowProcW.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"NavigationKeysTest";

class ProjectNavigationKeysTest : public ProjectDialogsFixture {
protected:
    void SetUp() override {
        // SDL reads the variable when its video part starts, so it is set before the base fixture
        // or the window can cause that. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ProjectDialogsFixture::SetUp();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // CreateWindowExW sends messages to the procedure before it returns. g_source is still
        // null then, so they go to DefWindowProcW.
        window_ = CreateWindowExW(0, kClass, u"keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        source_ = Win32LowLevelInputSource::Create(window_);
        input_ = mini.Core().GetInput();
        ASSERT_TRUE(source_ && input_);
        input_->SetSource(source_);
        // Set after the input service has been given the source, so that no message reaches a
        // source the service does not read yet.
        g_source = source_.get();
        project->ListenToInput();
        // Twice: the project hears each key once.
        project->ListenToInput();
        // Drains what creating the window left in the queue and gives it a frame of its own. The
        // first Press of a test then starts from an empty queue.
        Pump();
        input_->ProcessInput(scene);
        // Extras is added by hand directly under the project root, beside the main game and not
        // inside it. The cases that call Enter("Extras") need the node to be there.
        extras_ = mini.GetHierarchy()->NewObject("Extras", "CProject_Extras", mini.GetHierarchy()->GetRoot());
        ASSERT_TRUE(extras_);
    }
    // Runs even when an assertion stopped SetUp half way, hence the checks on input_ and window_.
    // The order matters: the procedure loses the source first, then the service, then the fixture
    // drops its own reference, and after that the window it was created on goes away.
    void TearDown() override {
        g_source = nullptr;
        if (input_)
            input_->SetSource(nullptr);
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        // Windows refuses to unregister a class that still has a window, so this follows
        // DestroyWindow. The next test registers the same name again and asserts that this
        // succeeds.
        UnregisterClassW(kClass, nullptr);
        ProjectDialogsFixture::TearDown();
    }

    // Handles what is waiting and returns instead of blocking for more. TranslateMessage posts a
    // character message for a key that has one, and the same loop picks it up.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // One press and release per key, then one frame of the input service.
    void Press(const std::vector<int>& virtualKeys) {
        // The frame is inside the loop, so two Escapes are two separate presses: the second meets
        // whatever state the first left behind. A failed assertion leaves Press but not the
        // calling test.
        for (int key : virtualKeys) {
            ASSERT_TRUE(PushKeyEvent(window_, key, true));
            ASSERT_TRUE(PushKeyEvent(window_, key, false));
            Pump();
            input_->ProcessInput(scene);
        }
    }
    // A missing trigger counts as 0 just like a trigger without connections, so a test that
    // expects 0 should also have seen 1 on the same menu.
    int MenuOnHideConnections() const {
        const std::shared_ptr<CTrigger> trigger = menu->FindTrigger("OnHide");
        return trigger ? trigger->GetConnectionCount() : 0;
    }

    HWND window_ = nullptr;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::shared_ptr<IInput> input_;
    std::shared_ptr<CHierarchyObject> extras_;
};

// A table of places and keys. Each case starts in "Main game.A", arranges its scene, presses its
// keys and compares the whole log, in order; an empty expectation means that nothing was asked of
// anything. One project serves the whole table, so the end of the loop has to undo what a case
// left.
TEST_F(ProjectNavigationKeysTest, EnterAndEscapeFollowWhereThePlayerIs) {
    const int esc = VK_ESCAPE;
    const int enter = VK_RETURN;
    // Declared outside the table because the arranging lambdas hold it by reference, and the
    // content they put in must still be there when the keys are pressed.
    FakeZoomSceneList zoomScenes;
    // The open zoom content: the project hides it.
    std::shared_ptr<CHierarchyObject2D> closeUp;
    // The keys are Windows virtual key codes, not engine codes. With no keys at all a case tests
    // what its arranging did, and it then needs keepArrangeLog.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int> keys;
        Lines expected;
        // What the arranging itself logged is part of the expectation.
        bool keepArrangeLog = false;
    };
    const Lines closeMenu = {"sounds released", "event OnHideDialog"};
    const Case cases[] = {
        {"Escape with the options dialog over the menu, then again",
         [&] {
             // True shows the menu at once, logged as "Menu show 0", so it is fully up when the
             // keys arrive. The options dialog is shown second and is therefore on top: the first
             // Escape cancels it, the second the menu. The sounds are released with the menu, not
             // with the options.
             project->ShowInGameMenu(true);
             options->Show(scene, 0.0f);
         },
         {esc, esc},
         {"Options cancel 0.125", "Options OnCancel", "Menu cancel 0.125", "sounds released", "event OnHideDialog",
          "Menu OnCancel"}},
        {"Enter accepts the top dialog", [&] { project->ShowInGameMenu(true); }, {enter},
         {"Menu accept 0.125", "sounds released", "event OnHideDialog", "Menu OnAccept"}},
        {"Enter and Escape leave a dialog that does not close on them",
         [&] {
             // The menu stays on top with both of its closing flags off. The empty expectation
             // also says that the keys do not pass through it to anything below.
             project->ShowInGameMenu(true);
             menu->closesOnBack = menu->closesOnEnter = false;
         },
         {esc, enter},
         {}},
        {"Escape and Enter while the top dialog fades in",
         [&] {
             // Has to be set before the menu is shown, because false asks for the fade that the
             // flag then holds. Neither key may act on the half-shown dialog.
             menu->holdFadeIn = true;
             project->ShowInGameMenu(false);
         },
         {esc, enter},
         {}},
        {"another key", [&] { project->ShowInGameMenu(true); }, {'A', VK_BACK}, {}},
        {"Escape in game opens the menu", [] {}, {esc}, {"Menu show 0.125", "event OnOpenDialog", "sounds held"}},
        {"a cut scene of the main game",
         [&] {
             // A playing cut scene in the main game is not skipped by Escape, and the menu does
             // not open over it either. The next case has the same kind of invoker in the extras,
             // where the skip does happen.
             Enter("Main game.Loading");
             Add<CCutsceneInvokerStandIn>(scene, "Invoker", "CTestCutsceneInvoker")->playing = true;
         },
         {esc},
         {}},
        {"a cut scene in the extras",
         [&] {
             Enter("Extras");
             // An invoker that is not playing is added ahead of the playing one, so stopping at
             // the first invoker found would miss the skip. Two presses give a single "Invoker
             // skip".
             Add<CCutsceneInvokerStandIn>(scene, "Idle", "CTestCutsceneInvoker");
             Add<CCutsceneInvokerStandIn>(scene, "Invoker", "CTestCutsceneInvoker")->playing = true;
         },
         {esc, esc},
         {"Invoker skip"}},
        {"a zoom outside the contents",
         [&] {
             // The main menu lies outside the game contents, where Escape would otherwise ask the
             // quit question. With a zoom of this scene open, the key is spent on closing it and
             // the question stays away.
             Enter("Main menu");
             Add<CTestInventory>(scene, "Inventory", "CTestInventory", scene2D);
             const auto zoom = Add<CZoomSceneStandIn>(scene, "Zoom", "CTestRecordingZoomScene", scene2D);
             closeUp = Add<CHierarchyObject2D>(scene, "Close-up", "CHierarchyObject2D", zoom);
             zoomScenes.scenes = {zoom};
             zoomScenes.openContent = closeUp;
             // A touch is tracked before the key, so that the check in the loop can see that
             // closing the zoom dropped it.
             Manager()->TrackSequence(CWidgetsInputManager::kTouchSequence, scene2D);
         },
         {esc},
         {"inventory release"}},
        {"a zoom of another hierarchy is not closed",
         [&] {
             // The listed zoom and its open content live in a second hierarchy. The project must
             // notice that they are not in the current scene and go on to the quit question.
             // closeUp stays empty, so the loop's extra checks are skipped.
             Enter("Main menu");
             const auto elsewhere = Make();
             const auto zoom = Add<CZoomSceneStandIn>(elsewhere, "Zoom", "CTestRecordingZoomScene");
             zoomScenes.scenes = {zoom};
             zoomScenes.openContent = Add<CHierarchyObject2D>(elsewhere, "Close-up", "CHierarchyObject2D", zoom);
         },
         {esc},
         {"Quit show 0.125", "event OnShowDialog"}},
        {"an extras parent page",
         [&] {
             Enter("Extras");
             // A container without an active page comes first, so the search has to go past it to
             // reach the one that has a page open.
             Add<CExtrasPageContainer>(scene, "Empty", "CExtrasPageContainer", scene2D);
             const auto pages = Add<CExtrasPageContainer>(scene, "Pages", "CExtrasPageContainer", scene2D);
             const auto home = Add<CTestExtrasPage>(scene, "Home", "CTestExtrasPage", pages);
             const auto child = Add<CTestExtrasPage>(scene, "Child", "CTestExtrasPage", home);
             // The link to the parent page is a field of its own, set here in addition to the tree
             // parent. Escape on the active child follows it and brings Home back, from having a
             // child on top to shown.
             child->parentPage = home;
             pages->activePage = child;
             home->SetPageState(CExtrasPage::kChildOnTop);
             child->SetPageState(CExtrasPage::kShown);
         },
         {esc},
         {"Home shown"}},
        {"the extras without a parent page", [&] { Enter("Extras"); }, {esc}, {}},
        {"the quit question in the main menu", [&] { Enter("Main menu"); }, {esc},
         {"Quit show 0.125", "event OnShowDialog"}},
        {"nothing when a widget handled Escape",
         [&] {
             Enter("Main menu");
             Add(scene, "Field", "CTestEscapeTakingWidget", scene2D);
         },
         {esc},
         {}},
        {"Disable InGameMenu", [&] { Enter("Main game.B"); }, {esc}, {}},
        {"an active switcher",
         [&] {
             // The switcher must be in the scene before CollectHierarchySwitchers runs, and is
             // made active after it. The menu must not open while it is active: had the call below
             // opened it, Escape would have closed it and logged "Menu cancel".
             const auto door = Add(scene, "Door", "CTestTouchSwitcher", scene2D);
             project->CollectHierarchySwitchers();
             ASSERT_TRUE(door->FindProperty("Active", "")->SetBool(true));
             project->ShowInGameMenu(true);
         },
         {esc},
         {}},
        {"the menu shown twice",
         [&] {
             // Three requests and one opening: neither the repeated call nor the one asking for a
             // fade logs anything more. The single "Menu show 0" comes from the first call.
             project->ShowInGameMenu(true);
             project->ShowInGameMenu(true);
             project->ShowInGameMenu(false);
         },
         {},
         {"Menu show 0", "event OnOpenDialog", "sounds held"},
         true},
        {"outside the contents the menu does not open",
         [&] {
             Enter("Main menu");
             project->ShowInGameMenu(true);
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before arranging, so a case that names no place of its own runs inside the main
        // game; the others enter theirs on top of this.
        Enter("Main game.A");
        c.arrange();
        // Entering and arranging write to the log too. Dropping those lines leaves only the answer
        // to the keys for the comparison.
        if (!c.keepArrangeLog)
            TakeLog();
        Press(c.keys);
        EXPECT_EQ(TakeLog(), c.expected);
        // Set by the case that opens a zoom of the current scene, and reset afterwards so that the
        // later cases do not repeat its checks.
        if (closeUp) {
            EXPECT_FALSE(closeUp->IsVisibleLocal());
            EXPECT_FALSE(Manager()->IsSequenceTracked(CWidgetsInputManager::kTouchSequence));
            closeUp.reset();
        }
        // The next case starts with a new scene and nothing open.
        menu->holdFadeIn = false;
        // The fading case leaves the menu part way in, so its fade is ended before the dialogs are
        // closed.
        menu->StopFade();
        project->CloseSceneDialogs();
        menu->closesOnBack = menu->closesOnEnter = true;
        NewScene();
        zoomScenes.scenes.clear();
        zoomScenes.openContent.reset();
        // Closing the dialogs and changing the scene may log as well; none of it belongs to the
        // next case.
        TakeLog();
    }
}

// Walks one diary through three states: showing, showing while its button's scenario plays, and
// nearly transparent. Escape closes it in the first, does nothing in the second and reaches the
// menu in the third.
TEST_F(ProjectNavigationKeysTest, EscapeClosesAShowingDiaryBeforeTheMenuIsConsidered) {
    Enter("Main game.A");
    const auto diary = Add<CDiary>(scene, "Diary", "CDiary", scene2D);
    const auto button = Add<CRecordingDiaryButton>(scene, "Diary button", "CTestRecordingDiaryButton", scene2D);
    ASSERT_TRUE(diary && button);
    diary->SetDiaryButton(button);
    // Loaded into the game it becomes the current diary, hidden.
    diary->OnLoaded();
    ASSERT_EQ(GetDiary(), diary);
    // OnLoaded left the diary hidden. Both visibility and alpha are raised, since the last step
    // shows that a visible diary with alpha 0.01 does not count as showing.
    diary->SetVisible(true);
    diary->SetAlpha(1.0f);
    TakeLog();
    Press({VK_ESCAPE});
    EXPECT_EQ(button->closes, 1);
    EXPECT_EQ(TakeLog(), Lines{}) << "the menu stays shut";
    // While the button's own scenario plays, the key is spent on nothing.
    button->scenarioPlaying = true;
    Press({VK_ESCAPE});
    EXPECT_EQ(button->closes, 1);
    EXPECT_EQ(TakeLog(), Lines{});
    // The diary is still visible and scenarioPlaying still true, so the low alpha alone lets the
    // key through to the menu.
    diary->SetAlpha(0.01f);
    Press({VK_ESCAPE});
    EXPECT_EQ(TakeLog(), (Lines{"Menu show 0.125", "event OnOpenDialog", "sounds held"}));
    EXPECT_EQ(button->closes, 1);
    project->CloseSceneDialogs();
}

TEST_F(ProjectNavigationKeysTest, BackSwitchesToTheMainMenuWhereTheNodeAsks) {
    Enter("Main menu");
    // The flag is set after the node was entered, so it has to be read when the key is pressed.
    // Without it the same place answers Escape with the quit question, as the table has it.
    ASSERT_TRUE(mini.Node("Main menu")->FindProperty("Back: Switch To Main Menu", "Hardware Buttons")->SetBool(true));
    Press({VK_ESCAPE});
    EXPECT_TRUE(project->IsMainMenuRequested());
    // The quit question is not asked as well.
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(ProjectNavigationKeysTest, TheMenuOpensWithoutFadeOnFocusAndCarriesItsHideConnectionWhileOpen) {
    // The host regains the focus.
    static_cast<IHostProject&>(*project).ShowInGameMenu(true);
    EXPECT_EQ(TakeLog(), (Lines{"Menu show 0", "event OnOpenDialog", "sounds held"}));
    // One connection while the menu is open and none once it is closed. If closing left it in
    // place, the second opening would give 2 and one hiding would be answered twice.
    EXPECT_EQ(MenuOnHideConnections(), 1);
    Press({VK_ESCAPE});
    EXPECT_EQ(MenuOnHideConnections(), 0);
    TakeLog();
    // Escape opens it with the fade, connected once again.
    Press({VK_ESCAPE});
    EXPECT_EQ(TakeLog(), (Lines{"Menu show 0.125", "event OnOpenDialog", "sounds held"}));
    EXPECT_EQ(MenuOnHideConnections(), 1);
    project->CloseSceneDialogs();
    // Closing by the project, without a key, has to drop the connection too.
    EXPECT_EQ(MenuOnHideConnections(), 0);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Six significant digits hide float rounding: 0.6f is stored as about 0.60000002 and prints as
// "0.6", so the expected lines can use short numbers.
std::string Text(const color& value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.6g %.6g %.6g %.6g", value.r, value.g, value.b, value.a);
    return text;
}

// A chart noting each setting made on it, in order, into the renderer's log.
class RecordingChart final : public IGfxChart2D {
public:
    // The log is kept by reference and belongs to the renderer, which therefore has to outlive the
    // charts it makes.
    explicit RecordingChart(std::vector<std::string>& log) : log_(log) {}
    bool IsVisible() override { return true; }
    bool SetVisible(bool) override { return true; }
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    bool IsActive() override { return true; }
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override { return out; }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>&) override { return true; }
    const Matrix4* GetMatrix() override { return &matrix_; }
    // Notes just the translation, taken from row 3 of the matrix: an offset of 30, 30, 0 gives
    // "translation 30 30 0". A change of scale or rotation would not show in the log.
    bool SetMatrix(const Matrix4& value) override {
        matrix_ = value;
        Note("translation " + Number(value(3, 0)) + " " + Number(value(3, 1)) + " " + Number(value(3, 2)));
        return true;
    }
    bool SetAbsoluteMatrix(const Matrix4& value) override { return SetMatrix(value); }
    std::uint32_t GetOrder() override { return 0; }
    bool SetOrder(std::uint32_t order) override { return Note("order " + std::to_string(order)); }
    std::uint32_t GetGroup() override { return 0; }
    bool SetGroup(std::uint32_t group) override { return Note("layer " + std::to_string(group)); }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>&) override { return true; }
    const color* GetColor() override { return &color_; }
    bool SetColor(const color&) override { return true; }
    std::int32_t GetBlendMode() override { return 0; }
    bool SetBlendMode(std::int32_t) override { return true; }
    void Update(float) override {}
    bool SetSize(std::uint32_t series, std::uint32_t samples) override {
        return Note("size " + std::to_string(series) + " " + std::to_string(samples));
    }
    // Values and advances are accepted without a note. The log holds settings alone, so feeding
    // samples to the chart in a frame does not disturb its length.
    bool SetValue(std::uint32_t, std::int32_t) override { return true; }
    bool Advance(std::uint32_t) override { return true; }
    bool IsStacked() override { return false; }
    bool SetStacked(bool stacked) override { return Note(std::string("stacked ") + (stacked ? "1" : "0")); }
    color GetSeriesColor(std::uint32_t) override { return color_; }
    bool SetSeriesColor(std::uint32_t series, const color& value) override {
        return Note("colour " + std::to_string(series) + " " + Text(value));
    }
    std::int32_t GetMinimum() override { return 0; }
    bool SetMinimum(std::int32_t value) override { return Note("minimum " + std::to_string(value)); }
    std::int32_t GetMaximum() override { return 0; }
    bool SetMaximum(std::int32_t value) override { return Note("maximum " + std::to_string(value)); }
    std::int32_t GetBandCount() override { return 0; }
    bool SetBandCount(std::int32_t count) override { return Note("bands " + std::to_string(count)); }
    float GetWidth() override { return 0.0f; }
    bool SetWidth(float width) override { return Note("width " + Number(width)); }
    float GetHeight() override { return 0.0f; }
    bool SetHeight(float height) override { return Note("height " + Number(height)); }

private:
    static std::string Number(float value) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    // Returns true so that a setter can note its line and report success in one statement.
    bool Note(const std::string& line) {
        log_.push_back(line);
        return true;
    }
    std::vector<std::string>& log_;
    Matrix4 matrix_;
    color color_;
};

class ChartRecordingRenderer final : public StubGfxRenderer, public IGfxStatisticsCharts {
public:
    // The chart writes into the same log as the renderer, which puts creating, listing and setting
    // into one sequence that a test can compare as a whole.
    std::shared_ptr<IGfxChart2D> CreateChart2D() override {
        log.push_back("create");
        return std::make_shared<RecordingChart>(log);
    }
    void AddStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) override {
        log.push_back("add to the list");
        listed.push_back(chart);
    }
    void RemoveStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) override {
        log.push_back("remove from the list");
        listed.erase(std::remove(listed.begin(), listed.end(), chart), listed.end());
    }
    std::vector<std::string> log;
    std::vector<std::shared_ptr<IGfxChart2D>> listed;
};

// A console with a front end of its own: the key under Escape (engine code 107) opens and
// closes it. Installed as the process's console for its lifetime.
class KeyOpenedConsole final : public IInGameConsole {
public:
    KeyOpenedConsole() = default;
    bool IsAvailable() override { return true; }
    void Shutdown() override {}
    void Update(float) override {}
    void SetCurrentHierarchy(std::shared_ptr<IHierarchy>) override {}
    bool IsOpen() override { return open; }
    const std::string& GetOutputText() override { return text_; }
    std::string GetCommandText(std::uint32_t) override { return {}; }
    bool HandleChar(std::int32_t) override { return open; }
    // Answers with the state after the toggle. From closed, key 107 opens and returns true;
    // pressed again it closes and returns false. Another key is taken while the console is open
    // and refused while it is closed.
    bool HandleKey(std::int32_t key, std::int32_t) override {
        if (key == 107)
            open = !open;
        return open;
    }
    bool open = false;

private:
    std::string text_;
};

// Keeps the console that ReplaceInGameConsole hands back and reinstalls it on destruction, also
// when an assertion ends the test early. Copying is deleted because a second destructor would put
// the old console back once more.
class ConsoleInstallation {
public:
    explicit ConsoleInstallation(std::shared_ptr<IInGameConsole> console)
        : previous_(ReplaceInGameConsole(std::move(console))) {}
    ~ConsoleInstallation() { ReplaceInGameConsole(previous_); }
    ConsoleInstallation(const ConsoleInstallation&) = delete;
    ConsoleInstallation& operator=(const ConsoleInstallation&) = delete;

private:
    std::shared_ptr<IInGameConsole> previous_;
};

class DeveloperChartTest : public ProjectNavigationKeysTest {
protected:
    void SetUp() override {
        // Installed before the base SetUp, so that the renderer is already in place when the
        // services ask for one. The service gets the object the fixture holds, and the tests can
        // read its log directly.
        mini.Creators().renderer.create = [this](const SServiceContext&) -> std::shared_ptr<IGfxRenderer> {
            return renderer;
        };
        ProjectNavigationKeysTest::SetUp();
        manager = std::make_shared<CProfileManager>();
    }
    void TearDown() override {
        SetCheat(false);
        ProjectNavigationKeysTest::TearDown();
    }
    // Turns the flag on or off through the active profile: one particular name raises it, an
    // ordinary one lowers it. The name is set before the profile is made active, and the assertion
    // confirms the result. TearDown calls this as well, hence the check for a missing manager.
    void SetCheat(bool on) {
        if (!manager)
            return;
        const auto profile = CreateProfileObject(manager);
        profile->SetName(on ? "r8vdnw" : "Ann");
        manager->SetActiveProfile(profile);
        ASSERT_EQ(IsCheatFlagSet(), on);
    }
    // The key under Escape, by its SDL name, then one frame of the input service.
    void PressConsoleKey() {
        ASSERT_TRUE(PushNamedKeyEvent(window_, "`", true));
        ASSERT_TRUE(PushNamedKeyEvent(window_, "`", false));
        Pump();
        input_->ProcessInput(scene);
    }
    // F6 pressed and released, then the project's frame, which reads the key.
    void PressF6AndUpdate() {
        // The function keys have consecutive virtual codes, so VK_F1 + 5 is 0x70 + 5 = 0x75, which
        // is F6.
        ASSERT_TRUE(PushKeyEvent(window_, VK_F1 + 5, true));
        ASSERT_TRUE(PushKeyEvent(window_, VK_F1 + 5, false));
        Pump();
        project->Update(0.0);
    }

    std::shared_ptr<ChartRecordingRenderer> renderer = std::make_shared<ChartRecordingRenderer>();
    std::shared_ptr<CProfileManager> manager;
};

// Pressed twice on purpose: a toggle that ignored the flag would add the chart and remove it
// again, ending with no chart, but the log would give it away.
TEST_F(DeveloperChartTest, WithoutTheCheatFlagF6DoesNothing) {
    SetCheat(false);
    PressF6AndUpdate();
    PressF6AndUpdate();
    EXPECT_TRUE(renderer->log.empty());
    EXPECT_FALSE(project->GetDeveloperChart());
}

TEST_F(DeveloperChartTest, F6AddsTheChartWithItsSettingsThenRemovesIt) {
    SetCheat(true);
    // The order is part of the expectation: the chart is created and listed first and gets its
    // settings afterwards. The 5 in "size 5 301" is the number of series, matched by the colours
    // of series 0 to 4.
    const Lines made = {"create",
                        "add to the list",
                        "layer 15",
                        "order 168000",
                        "translation 30 30 0",
                        "width 300",
                        "height 200",
                        "stacked 1",
                        "minimum 0",
                        "maximum 100",
                        "bands 10",
                        "size 5 301",
                        "colour 0 0 0.545098 0 0.6",
                        "colour 1 0.419608 0.556863 0.137255 0.6",
                        "colour 2 0.415686 0.352941 0.803922 0.6",
                        "colour 3 1 0.270588 0 0.6",
                        "colour 4 0.8 0.8 0 0.6"};
    PressF6AndUpdate();
    EXPECT_EQ(renderer->log, made);
    ASSERT_TRUE(project->GetDeveloperChart());
    // The project and the renderer's list must hold the same chart object, once.
    EXPECT_EQ(renderer->listed, (std::vector<std::shared_ptr<IGfxChart2D>>{project->GetDeveloperChart()}));
    // A frame without the key changes nothing.
    project->Update(0.0);
    EXPECT_EQ(renderer->log.size(), made.size());

    renderer->log.clear();
    PressF6AndUpdate();
    EXPECT_EQ(renderer->log, (Lines{"remove from the list"}));
    EXPECT_FALSE(project->GetDeveloperChart());
    EXPECT_TRUE(renderer->listed.empty());

    // A chart made later has the same settings.
    renderer->log.clear();
    PressF6AndUpdate();
    EXPECT_EQ(renderer->log, made);
}

TEST_F(DeveloperChartTest, F6DoesNothingWhileTheConsoleIsOpen) {
    SetCheat(true);
    const auto console = std::make_shared<KeyOpenedConsole>();
    // Declared after the console and so destroyed before it, which puts the previous console back
    // at the end of the test.
    const ConsoleInstallation installed(console);
    PressConsoleKey();
    ASSERT_TRUE(console->open);
    PressF6AndUpdate();
    PressF6AndUpdate();
    EXPECT_TRUE(renderer->log.empty());
    EXPECT_FALSE(project->GetDeveloperChart());

    // Closed again: an F6 of the open console's time is not kept, the next one adds the chart.
    PressConsoleKey();
    ASSERT_FALSE(console->open);
    // A frame with no new key: the two presses made while the console was open must have been
    // dropped, not put off until now.
    project->Update(0.0);
    EXPECT_TRUE(renderer->log.empty());
    PressF6AndUpdate();
    ASSERT_TRUE(project->GetDeveloperChart());

    // Open over the chart: F6 leaves it in the list.
    PressConsoleKey();
    ASSERT_TRUE(console->open);
    // Clears the lines from adding the chart, so that an empty log means that this F6 neither
    // removed nor changed it.
    renderer->log.clear();
    PressF6AndUpdate();
    EXPECT_TRUE(renderer->log.empty());
    EXPECT_TRUE(project->GetDeveloperChart());
    EXPECT_EQ(renderer->listed.size(), 1u);
}

} // namespace
} // namespace Velto::Test
