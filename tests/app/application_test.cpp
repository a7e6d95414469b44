// The application host's state machine driven by scripted window messages on SDL's
// offscreen driver: focus and pause, forced frames, fullscreen, frame times, the platform
// profile, the title, single instance and the start-up failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/win32/window_hooks.h"
#include "support/host_doubles.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// A clock that moves only when a test changes now. The timers run it at 1000 ticks a second, so
// adding 16 means 16 milliseconds.
struct ManualClock {
    // Never 0: a pause mark of 0 means running.
    std::int64_t now = 1000;
    // Matches the timer's callback form, which hands back the pointer given at construction; that
    // pointer must be a ManualClock.
    static std::int64_t Read(void* self) { return static_cast<ManualClock*>(self)->now; }
};

struct CapturedBox {
    std::string text;
    std::string caption;
    UINT type;
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        env_.Set("XDG_RUNTIME_DIR", runtime_.Path().c_str());
        SetScreenSizeOverride(1600, 1000);
        // The lambda captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. Each box is recorded and answered with IDOK, so nothing waits for a user.
        SetMessageBoxCapture([this](const std::string& text, const std::string& caption, UINT type) {
            boxes_.push_back({text, caption, type});
            return IDOK;
        });
    }
    void TearDown() override {
        // Destroying the applications closes their windows, which can post further messages, so
        // the queue is drained only after this.
        applications_.clear();
        DrainQueue();
        SetScreenSizeOverride(0, 0);
        SetMessageBoxCapture({});
        ClearScriptedKeyStates();
    }

    // Also called between the cases of a loop. A WM_QUIT left by one application would otherwise
    // be read by the next one.
    static void DrainQueue() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // A fresh engine for the next application; returned for the test to arrange.
    Velto::Test::RecordingEngine& NextEngine() {
        // Replaces an engine that was prepared but not yet started. Settings made through the
        // returned reference take effect because Init has not run yet.
        pending_ = std::make_unique<Velto::Test::RecordingEngine>();
        return *pending_;
    }

    // An application on the pending engine (a fresh one when none), after Init.
    Application* Start(bool expectSuccess = true) {
        if (!pending_)
            NextEngine();
        // Taken before the engine moves into the application, which owns it from then on. engine_,
        // Project() and Input() therefore refer to the latest application started and are valid
        // only until it is destroyed.
        engine_ = pending_.get();
        // Running from the start, as the loop's first step leaves it.
        FrameTimer timer(&ManualClock::Read, &clock_, 1000);
        timer.Reset();
        // The move leaves pending_ empty, so the next Start makes a fresh engine unless NextEngine
        // is called first.
        auto application = std::make_unique<Application>(std::move(pending_), timer);
        bool ok = application->Init(nullptr, u"");
        EXPECT_EQ(ok, expectSuccess);
        // Kept even when Init fails, so a test can look at a refused application and choose when
        // it is destroyed.
        applications_.push_back(std::move(application));
        return applications_.back().get();
    }

    Velto::Test::RecordingProject& Project() { return *engine_->project; }
    Velto::Test::RecordingInputSource& Input() { return *engine_->input; }

    // Runs the window procedure at once and returns its answer, so a test can check the state on
    // the next line without a message loop.
    static LRESULT Send(Application* app, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(app->GetWindowHandle(), message, wParam, lParam);
    }

    Velto::Test::TempDir runtime_;
    // Put back before the folder goes: a later case's tools would make their runtime files in
    // it again.
    Velto::Test::ScopedEnv env_;
    ManualClock clock_;
    std::vector<CapturedBox> boxes_;
    std::unique_ptr<Velto::Test::RecordingEngine> pending_;
    Velto::Test::RecordingEngine* engine_ = nullptr;
    // Declared after clock_, which the timers inside the applications point to, so the clock
    // outlives them even without TearDown. Several can be alive at once, as the single-instance
    // test needs.
    std::vector<std::unique_ptr<Application>> applications_;
};

// Bit 29 of a key message's lParam is set when Alt is held down.
constexpr LPARAM kAlt = LPARAM(1) << 29;

TEST_F(ApplicationTest, StartUpRunsItsStepsAndSizesTheWindowFromTheProject) {
    Application* app = Start();
    EXPECT_EQ(engine_->calls, (std::vector<std::string>{"Create", "RegisterObjectLibraries", "Report Device Type=PC/0"}));
    EXPECT_EQ(engine_->loadedProjects, std::vector<std::string>{"project_test.kyveproject"});
    EXPECT_EQ(engine_->config.values["USE_DDLS"], "0");
    // The project name that was loaded can also be read back from the configuration.
    EXPECT_EQ(engine_->config.values["STARTUP_PROJECT"], "project_test.kyveproject");
    EXPECT_EQ(Project().application, app);
    EXPECT_EQ(Project().starts, 1);
    EXPECT_EQ(Project().firstScenes, 1);
    EXPECT_EQ(app->GetClientWidth(), 800);
    EXPECT_EQ(app->GetClientHeight(), 600);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(app->GetWindowHandle(), &rect));
    // Centred on the overridden screen of 1600 by 1000: left is 400 and top is 200.
    EXPECT_EQ(rect.left, (1600 - 800) / 2);
    EXPECT_EQ(rect.top, (1000 - 600) / 2);
    // WM_CREATE gave the focus and activated the game before the input source was made.
    EXPECT_TRUE(app->IsFocused());
    EXPECT_TRUE(app->IsGameActive());
    EXPECT_EQ(Input().activations, 0);
}

TEST_F(ApplicationTest, ConfiguredStartupProjectIsLoaded) {
    // Set before Start, because the name is read during Init.
    NextEngine().config.values["STARTUP_PROJECT"] = "other.kyveproject";
    Start();
    EXPECT_EQ(engine_->loadedProjects, std::vector<std::string>{"other.kyveproject"});
}

TEST_F(ApplicationTest, FocusLossAndRegainPauseOnceAndResume) {
    Application* app = Start();
    // Drops what start-up recorded, so the lists below hold only the changes made by this test.
    Project().activations.clear();
    // The message is sent twice on purpose. The repeat must change nothing, or the pause count
    // would reach 2 and a single return of focus would leave the game paused.
    Send(app, WM_ACTIVATEAPP, 0);
    Send(app, WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(app->IsFocused());
    EXPECT_FALSE(app->IsGameActive());
    EXPECT_EQ(app->GetPauseCount(), 1);
    EXPECT_TRUE(app->IsTimerPaused());
    EXPECT_EQ(Project().activations, std::vector<bool>{false});
    EXPECT_EQ(Project().menusShown, 1);
    EXPECT_EQ(Input().deactivations, 1);

    Send(app, WM_ACTIVATEAPP, 1);
    Send(app, WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(app->IsFocused());
    EXPECT_TRUE(app->IsGameActive());
    EXPECT_EQ(app->GetPauseCount(), 0);
    EXPECT_FALSE(app->IsTimerPaused());
    // One entry for each real change, though four messages were sent.
    EXPECT_EQ(Project().activations, (std::vector<bool>{false, true}));
    EXPECT_EQ(Input().activations, 1);
}

TEST_F(ApplicationTest, FullscreenFocusLossHoldsTwoPausesAndMinimises) {
    Application* app = Start();
    Project().fullscreen = true;
    Send(app, WM_ACTIVATEAPP, 0);
    // One pause more than a focus loss in a window takes. The single activation that follows must
    // release both, or the count would stay at 1 and the game would not resume.
    EXPECT_EQ(app->GetPauseCount(), 2);
    Send(app, WM_ACTIVATEAPP, 1);
    EXPECT_EQ(app->GetPauseCount(), 0);
    EXPECT_TRUE(app->IsGameActive());
}

TEST_F(ApplicationTest, InGameMenuOnFocusLossFollowsTheSettingAndSizeMove) {
    struct Case {
        const char* label;
        const char* setting;
        bool inSizeMove;
        int menus;
    };
    // Only the value "0" turns the menu off; a missing key counts as on. A window being moved or
    // sized suppresses the menu whatever the setting.
    const Case cases[] = {
        {"key absent", nullptr, false, 1},
        {"key 1", "1", false, 1},
        {"key 0", "0", false, 0},
        {"while moving", nullptr, true, 0},
    };
    for (const Case& c : cases) {
        Velto::Test::RecordingEngine& engine = NextEngine();
        if (c.setting)
            engine.config.values["SHOW_MENU_ON_LOST_FOCUS"] = c.setting;
        Application* app = Start();
        if (c.inSizeMove) {
            Send(app, WM_ENTERSIZEMOVE);
            // Entering the move already holds a pause of its own, before any focus is lost.
            EXPECT_EQ(app->GetPauseCount(), 1) << c.label;
        }
        Send(app, WM_ACTIVATEAPP, 0);
        EXPECT_EQ(Project().menusShown, c.menus) << c.label;
        // The application has to go before the next case starts, since a second live instance
        // would be refused by the lock.
        applications_.clear();
        DrainQueue();
    }
}

TEST_F(ApplicationTest, ForcedFrameRendersOnceWhilePaused) {
    Application* app = Start();
    clock_.now += 16;
    app->Tick();
    EXPECT_EQ(Project().renders, 1);
    ASSERT_EQ(Project().updates.size(), 1u);
    // The time passes through a float on its way to the project, so the expected value is 0.016f
    // widened to double and not the double 0.016.
    EXPECT_DOUBLE_EQ(Project().updates[0], static_cast<double>(0.016f));

    Send(app, WM_ACTIVATEAPP, 0);
    // Losing the focus asks for one more frame although the game is now paused. The next Tick uses
    // the request up.
    EXPECT_TRUE(app->IsForcedFrame());
    clock_.now += 500;
    app->Tick();
    EXPECT_EQ(Project().renders, 2);
    // Paused: the forced update sees no time pass.
    ASSERT_EQ(Project().updates.size(), 2u);
    EXPECT_EQ(Project().updates[1], 0.0);
    EXPECT_FALSE(app->IsForcedFrame());
    // With the request spent, further ticks neither update nor render.
    app->Tick();
    app->Tick();
    EXPECT_EQ(Project().renders, 2);
    EXPECT_EQ(Project().updates.size(), 2u);

    // A pending switch renders while paused too.
    Project().switchPending = true;
    app->Tick();
    EXPECT_EQ(Project().renders, 3);
}

TEST_F(ApplicationTest, FrameTimeIsClampedToATenthOfASecond) {
    struct Case {
        float given;
        double passed;
    };
    // The float values are widened just as the application does it, so exact comparison works:
    // 0.25 becomes 0.1, -0.5 becomes 0, and 0.05 and 0.1 pass unchanged.
    const Case cases[] = {{0.25f, static_cast<double>(0.1f)}, {-0.5f, 0.0}, {0.05f, static_cast<double>(0.05f)},
                          {0.1f, static_cast<double>(0.1f)}};
    Application* app = Start();
    for (const Case& c : cases) {
        Project().updates.clear();
        // Called directly and not through Tick, because the timer gives no negative frame and the
        // lower limit could not be reached that way.
        app->UpdateProject(c.given);
        ASSERT_EQ(Project().updates.size(), 1u) << c.given;
        EXPECT_EQ(Project().updates[0], c.passed) << c.given;
    }
    // A stall reaches the project clamped too.
    Project().updates.clear();
    clock_.now += 250;
    app->Tick();
    EXPECT_EQ(Project().updates, std::vector<double>{static_cast<double>(0.1f)});
}

TEST_F(ApplicationTest, AltEnterRequestsTheToggleButNotWithCtrl) {
    struct Case {
        const char* label;
        UINT message;
        LPARAM lParam;
        int ctrlKey;
        bool requested;
    };
    // Each refused row differs from the first in one condition: a Ctrl key is held, the Alt bit is
    // missing, or the message is not a system key. A ctrlKey of 0 means that no key is scripted as
    // held.
    const Case cases[] = {
        {"alt+enter", WM_SYSKEYDOWN, kAlt, 0, true},
        {"left ctrl", WM_SYSKEYDOWN, kAlt, VK_LCONTROL, false},
        {"right ctrl", WM_SYSKEYDOWN, kAlt, VK_RCONTROL, false},
        {"no alt", WM_SYSKEYDOWN, 0, 0, false},
        {"plain key", WM_KEYDOWN, kAlt, 0, false},
    };
    for (const Case& c : cases) {
        Application* app = Start();
        if (c.ctrlKey)
            SetScriptedKeyState(c.ctrlKey, true);
        Send(app, c.message, VK_RETURN, c.lParam);
        // The key press only records a request. The switch itself is left to the loop, between
        // ticks.
        EXPECT_EQ(app->IsToggleRequested(), c.requested) << c.label;
        ClearScriptedKeyStates();
        applications_.clear();
        DrainQueue();
    }
}

TEST_F(ApplicationTest, AltEnterInFullscreenThatCannotRunWindowedShowsTheDialog) {
    Application* app = Start();
    Project().fullscreen = true;
    Project().canRunWindowed = false;
    Send(app, WM_SYSKEYDOWN, VK_RETURN, kAlt);
    // No request is left behind, so the loop will not try a switch that the project cannot make;
    // the dialog is shown instead.
    EXPECT_FALSE(app->IsToggleRequested());
    EXPECT_EQ(Project().badScreenDialogs, 1);
}

TEST_F(ApplicationTest, ToggleGoesFullscreenAndBackOrKeepsTheWindowWhenRefused) {
    Application* app = Start();
    HWND window = app->GetWindowHandle();
    RECT before;
    GetWindowRect(window, &before);

    app->ToggleFullscreen();
    EXPECT_EQ(Project().commits, std::vector<bool>{true});
    EXPECT_TRUE(Project().fullscreen);
    // GetWindowLongW returns a signed value, so it is cast before being compared with the unsigned
    // style constant.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), Application::kFullscreenStyle);
    EXPECT_EQ(app->GetClientWidth(), 1280);

    app->ToggleFullscreen();
    EXPECT_FALSE(Project().fullscreen);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), Application::kWindowedStyle);
    RECT after;
    GetWindowRect(window, &after);
    // The rectangle from before the switch comes back, not just the window style.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);

    // From here the renderer refuses to switch. The attempt is still recorded, as the false in the
    // commits list, but the style and the client width of 800 must be those of the window again.
    Project().rendererSwitches = false;
    app->ToggleFullscreen();
    EXPECT_EQ(Project().commits, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Project().fullscreen);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), Application::kWindowedStyle);
    EXPECT_EQ(app->GetClientWidth(), 800);
}

TEST_F(ApplicationTest, RequestedToggleRunsBetweenTicksOfTheLoop) {
    Application* app = Start();
    // Only notes the request; no commit happens until Run is under way.
    EXPECT_TRUE(app->RequestFullscreenToggle());
    PostMessageW(app->GetWindowHandle(), WM_USER, 0, 0);
    clock_.now += 10;
    // The loop dispatches the message, ticks and toggles; tooling closes after two ticks.
    app->SetCloseAfter(2, 0);
    int exitCode = app->Run();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Project().commits, std::vector<bool>{true});
    // Whatever the toggle and the loop paused has been resumed, so the count is back to 0.
    EXPECT_EQ(app->GetPauseCount(), 0);
}

TEST_F(ApplicationTest, NoTickRunsAfterTheQuitMessage) {
    Application* app = Start();
    // Without focus the game is paused, so the loop has no frames to run and waits for messages.
    Send(app, WM_ACTIVATEAPP, 0);
    // Spend the forced frame, so the loop blocks in GetMessageW.
    app->Tick();
    int renders = Project().renders;
    std::size_t updates = Project().updates.size();
    // Posted and not sent, so that Run itself takes the message from the queue and the window
    // closes inside the loop.
    PostMessageW(app->GetWindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->GetWindowHandle(), nullptr);
    // Both counts match those taken before Run, so closing caused neither an update nor a render.
    EXPECT_EQ(Project().renders, renders);
    EXPECT_EQ(Project().updates.size(), updates);
}

TEST_F(ApplicationTest, PaintRendersOnlyWhenUnfocused) {
    Application* app = Start();
    Send(app, WM_PAINT);
    EXPECT_EQ(Project().repaints, 1);
    // With the focus, WM_PAINT asks for a repaint but leaves rendering to the loop.
    EXPECT_EQ(Project().renders, 0);
    Send(app, WM_ACTIVATEAPP, 0);
    Send(app, WM_PAINT);
    EXPECT_EQ(Project().repaints, 2);
    // No Tick has run since the focus was lost, so this render comes from the paint message and
    // not from the forced frame.
    EXPECT_EQ(Project().renders, 1);
}

TEST_F(ApplicationTest, MinimiseAndRestorePauseAndResume) {
    Application* app = Start();
    Send(app, WM_SIZE, SIZE_MINIMIZED);
    EXPECT_EQ(app->GetPauseCount(), 1);
    EXPECT_FALSE(app->IsGameActive());
    Send(app, WM_SIZE, SIZE_RESTORED);
    EXPECT_EQ(app->GetPauseCount(), 0);
    EXPECT_TRUE(app->IsGameActive());
    // The restore message was sent with an lParam of 0, so the 800 by 600 passed to the source
    // comes from the window and not from the message.
    EXPECT_EQ(Input().clientWidth, 800);
    EXPECT_EQ(Input().clientHeight, 600);
}

TEST_F(ApplicationTest, WindowProcedureAnswers) {
    Application* app = Start();
    // Makes the source claim WM_CHAR, so that row checks the answer to a message the source has
    // consumed.
    Input().consumes = {WM_CHAR};
    struct Case {
        const char* label;
        UINT message;
        WPARAM wParam;
        bool fullscreen;
        LRESULT answer;
    };
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so the move row adds 2 to
    // SC_MOVE: 0xF012 has to be masked to 0xF010 to be recognised. The four power rows give
    // different answers, 1 for two of them and 0 for the others.
    const Case cases[] = {
        {"key menu", WM_SYSCOMMAND, SC_KEYMENU, false, 0},
        {"move in fullscreen", WM_SYSCOMMAND, SC_MOVE | 2, true, 0},
        {"query suspend", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, false, 1},
        {"resume suspend", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, false, 1},
        {"suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, false, 0},
        {"resume automatic", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, false, 0},
        {"consumed char", WM_CHAR, 'a', false, 0},
        {"mouse leave", WM_MOUSELEAVE, 0, false, 0},
        {"nc activate", WM_NCACTIVATE, 1, false, TRUE},
    };
    for (const Case& c : cases) {
        Project().fullscreen = c.fullscreen;
        EXPECT_EQ(Send(app, c.message, c.wParam), c.answer) << c.label;
    }
    Project().fullscreen = false;
    // Four power messages were sent above, but only two events reach the engine, 0 first and then
    // 1.
    EXPECT_EQ(engine_->powerEvents, (std::vector<int>{0, 1}));
    // The input source sees each message first, wParam before lParam.
    Input().seenArguments.clear();
    Send(app, WM_USER, 5, 9);
    ASSERT_EQ(Input().seenArguments.size(), 1u);
    EXPECT_EQ(Input().seenArguments[0], (std::pair<WPARAM, LPARAM>{5, 9}));
}

TEST_F(ApplicationTest, PrintScreenActsOnKeyUpAndAltF4Closes) {
    Application* app = Start();
    Send(app, WM_KEYDOWN, VK_SNAPSHOT);
    EXPECT_EQ(engine_->screenshots, 0);
    Send(app, WM_KEYUP, VK_SNAPSHOT);
    EXPECT_EQ(engine_->screenshots, 1);

    // Ctrl held with Alt+F4 must leave the window open, and so must the key-up without Ctrl. Only
    // the key-down without Ctrl closes it.
    SetScriptedKeyState(VK_LCONTROL, true);
    Send(app, WM_SYSKEYDOWN, VK_F4, kAlt);
    EXPECT_TRUE(IsWindow(app->GetWindowHandle()));
    ClearScriptedKeyStates();
    Send(app, WM_SYSKEYUP, VK_F4, kAlt);
    EXPECT_TRUE(IsWindow(app->GetWindowHandle()));
    Send(app, WM_SYSKEYDOWN, VK_F4, kAlt);
    EXPECT_FALSE(IsWindow(app->GetWindowHandle()));
    MSG message;
    // The first message left in the queue has to be WM_QUIT, which is what ends the loop in Run.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(ApplicationTest, PlatformProfileComesFromTheScreenHeight) {
    struct Case {
        int height;
        const char* profile;
    };
    // The heights lie on both sides of each limit: 899 is still the plain profile and 900 the next
    // one, 1079 stays there and 1080 moves up. The width is the same throughout, so it plays no
    // part.
    const Case cases[] = {{899, "windows"}, {900, "windows_900p"}, {1079, "windows_900p"}, {1080, "windows_1080p"}};
    for (const Case& c : cases) {
        SetScreenSizeOverride(1920, c.height);
        Application* app = Start();
        EXPECT_EQ(engine_->platformName, c.profile) << c.height;
        EXPECT_EQ(app->GetPlatformName(), c.profile) << c.height;
        applications_.clear();
        DrainQueue();
    }
}

TEST_F(ApplicationTest, TitleFromTheLocaleOrTheProjectName) {
    struct Case {
        const char* label;
        bool isCE;
        std::map<std::string, std::string> texts;
        const char* name;
        const char16_t* title;
    };
    // Without a text the project name is used with its first letter in upper case, and an empty
    // name has to survive that step. The CE row offers both keys to show which one is chosen. The
    // accented letter is two bytes in UTF-8 and one unit in the title.
    const Case cases[] = {
        {"no text", false, {}, "game", u"Game"},
        {"SE text", false, {{"GAME_TITLE_SE", "Le Jeu \xC3\xA9"}}, "game", u"Le Jeu \u00e9"},
        {"CE key", true, {{"GAME_TITLE_SE", "SE"}, {"GAME_TITLE", "CE"}}, "game", u"CE"},
        {"empty name", false, {}, "", u""},
    };
    for (const Case& c : cases) {
        Velto::Test::RecordingEngine& engine = NextEngine();
        engine.texts = c.texts;
        engine.project->isCE = c.isCE;
        engine.project->name = c.name;
        Application* app = Start();
        EXPECT_EQ(app->GetWindowTitle(), c.title) << c.label;
        applications_.clear();
        DrainQueue();
    }
}

TEST_F(ApplicationTest, SecondInstanceSeesTheLockAndSaysSo) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> texts;
        const char* message;
    };
    // An empty text is treated like a missing one, so the box is never blank.
    const Case cases[] = {
        {"no text", {}, "Another instance of application is running!"},
        {"empty text", {{"GAME_ALREADY_RUN", ""}}, "Another instance of application is running!"},
        {"locale text", {{"GAME_ALREADY_RUN", "D\xC3\xA9j\xC3\xA0 lanc\xC3\xA9"}}, "D\xC3\xA9j\xC3\xA0 lanc\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // This first application stays alive in applications_ and holds the lock while the second
        // one starts.
        Start();
        NextEngine().texts = c.texts;
        boxes_.clear();
        Start(false);
        ASSERT_EQ(boxes_.size(), 1u) << c.label;
        EXPECT_EQ(boxes_[0].text, c.message) << c.label;
        EXPECT_EQ(boxes_[0].caption, "Game") << c.label;
        EXPECT_EQ(boxes_[0].type, MB_ICONINFORMATION) << c.label;
        // The refused instance shuts down what it had made.
        EXPECT_EQ(engine_->project->starts, 0) << c.label;
        // Shares ownership of the project, so its shutdown count can still be read after the
        // refused application and its engine are gone.
        std::shared_ptr<Velto::Test::RecordingProject> refusedProject = engine_->project;
        // Removes only the refused instance, as the last one added. The first still holds the lock
        // until the clear below.
        applications_.pop_back();
        EXPECT_EQ(refusedProject->shutdowns, 1) << c.label;
        applications_.clear();
        DrainQueue();
    }
}

TEST_F(ApplicationTest, StartUpFailuresFailSilentlyButForMissingPackages) {
    struct Case {
        const char* label;
        bool createSucceeds;
        const char* error;
        bool hasDevice;
        bool giveProject;
        bool box;
    };
    // Each row breaks one stage and leaves the others working: creating the core, finding a device
    // or loading the project. Only the no_packs error gives the user a message.
    const Case cases[] = {
        {"no packs", false, "no_packs", true, true, true},
        {"other core error", false, "no_file_system", true, true, false},
        {"no error text", false, "", true, true, false},
        {"no device", true, "", false, true, false},
        {"no project", true, "", true, false, false},
    };
    for (const Case& c : cases) {
        Velto::Test::RecordingEngine& engine = NextEngine();
        engine.createSucceeds = c.createSucceeds;
        engine.startupError = c.error;
        engine.hasDevice = c.hasDevice;
        engine.giveProject = c.giveProject;
        boxes_.clear();
        // Moves the engine out of the fixture and bypasses Start, because CreateApplication is the
        // function under test and hands back null on failure.
        auto owned = std::move(pending_);
        EXPECT_EQ(CreateApplication(std::move(owned), nullptr, u""), nullptr) << c.label;
        ASSERT_EQ(boxes_.size(), c.box ? 1u : 0u) << c.label;
        if (c.box) {
            EXPECT_EQ(boxes_[0].text, "Data corrupted. Please reinstall the application.");
            EXPECT_EQ(boxes_[0].caption, "Error");
            EXPECT_EQ(boxes_[0].type, MB_ICONERROR);
        }
        DrainQueue();
    }
}

TEST(FrameTimerTest, PausedSpansAreLeftOut) {
    ManualClock clock;
    FrameTimer timer(&ManualClock::Read, &clock, 1000);
    // A new timer is paused until Reset.
    EXPECT_TRUE(timer.IsPaused());
    double total = 0;
    double absolute = 0;
    double frame = 0;
    timer.Reset();
    clock.now += 20;
    timer.Tick(total, absolute, frame);
    EXPECT_DOUBLE_EQ(frame, 0.020);
    EXPECT_DOUBLE_EQ(total, 0.020);
    // Absolute time is the clock reading itself, 1020 ticks or 1.020 seconds, while total counts
    // from Reset.
    EXPECT_DOUBLE_EQ(absolute, 1.020);

    timer.Pause();
    clock.now += 5000;
    // Ticking while paused gives an empty frame and leaves the total alone, although five seconds
    // have gone by on the clock.
    timer.Tick(total, absolute, frame);
    EXPECT_EQ(frame, 0.0);
    EXPECT_DOUBLE_EQ(total, 0.020);
    timer.Resume();
    clock.now += 10;
    timer.Tick(total, absolute, frame);
    // Only the 10 milliseconds after Resume count. If the pause were included, the frame would be
    // 5.010 seconds.
    EXPECT_DOUBLE_EQ(frame, 0.010);
    EXPECT_DOUBLE_EQ(total, 0.030);

    // A counter that runs backwards gives no negative frame.
    clock.now -= 100;
    // The clock has gone from 6030 back to 5930, and the frame is held at 0 where the plain
    // difference would be -0.1.
    timer.Tick(total, absolute, frame);
    EXPECT_EQ(frame, 0.0);
}

} // namespace
} // namespace Velto
