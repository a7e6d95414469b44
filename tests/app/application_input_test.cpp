// The application host with the real Win32 input source: window messages reach the source
// before the host's own handling, size changes reach SetWindowSize and activation reaches the
// engine core through the input queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/kyve_engine.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/console_hooks.h"
#include "engine/engine_core.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/engine_doubles.h"
#include "support/host_doubles.h"
#include "support/input_doubles.h"
#include "support/input_script.h"
#include "support/null_engine_core.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace Velto {
namespace {

using Lines = std::vector<std::string>;

// The recording engine, but with the program's input source and input service.
class RealSourceEngine final : public IHostEngine {
public:
    // Most of the IHostEngine calls below go straight to this double, so start-up runs as it does
    // in the recording tests. Only the input source and the screenshot request are handled by this
    // class itself.
    Velto::Test::RecordingEngine recording;
    std::shared_ptr<Velto::Test::RecordingWidgetsInputManager> manager = std::make_shared<Velto::Test::RecordingWidgetsInputManager>();
    std::shared_ptr<CNewInput> input = std::make_shared<CNewInput>();
    std::shared_ptr<Win32LowLevelInputSource> source;
    // Null until the fixture points it at its own list, so RequestScreenshot checks it before
    // writing.
    Lines* log = nullptr;

    // Members are built in declaration order, so manager and input both exist when this body runs.
    // The service is handed a shared pointer to itself along with the manager that records its
    // output.
    RealSourceEngine() { input->Init(input, manager); }
    bool Create(IHost* host, const std::string& platform) override { return recording.Create(host, platform); }
    std::string GetStartupError() override { return recording.GetStartupError(); }
    void Destroy() override { recording.Destroy(); }
    bool HasDeviceDescription() override { return recording.HasDeviceDescription(); }
    // The typed copy in source lets a test replace the listener or read the window size after the
    // host has taken the returned pointer. SetSource ties the same object to the input service;
    // without that link ProcessInput would have no window messages to report.
    std::shared_ptr<IHostInputSource> CreateInputSource(HWND window) override {
        source = Win32LowLevelInputSource::Create(window);
        input->SetSource(source);
        return source;
    }
    void RegisterObjectLibraries() override { recording.RegisterObjectLibraries(); }
    IConfig* GetConfig() override { return recording.GetConfig(); }
    std::string GetText(const char* key) override { return recording.GetText(key); }
    std::shared_ptr<IHostProject> LoadProject(const std::string& name) override { return recording.LoadProject(name); }
    void ReportEventValue(const std::string& name, const std::string& value, int flag) override {
        recording.ReportEventValue(name, value, flag);
    }
    void OnPowerEvent(int event) override { recording.OnPowerEvent(event); }
    // Writes to the same list as NotingListener, so one comparison shows which of the two ran
    // first.
    void RequestScreenshot() override {
        if (log)
            log->push_back("host screenshot");
    }
};

// Passes everything on to the queue and notes key-ups on the way.
class NotingListener final : public ILowLevelInput {
public:
    // Shares ownership of the next listener but only refers to the log, which has to outlive this
    // object. The fixture meets that by destroying the application, and with it the engine, in
    // TearDown while log_ still exists.
    NotingListener(std::shared_ptr<ILowLevelInput> next, Lines& log) : next_(std::move(next)), log_(log) {}
    // The line is written before the call is passed on, so its place in the log marks when the
    // source reported the key, not when the queue finished with it.
    void OnKeyUp(std::int32_t key, std::int32_t modifiers) override {
        log_.push_back("source keyup " + std::to_string(key));
        next_->OnKeyUp(key, modifiers);
    }
    void OnSourceChanged() override { next_->OnSourceChanged(); }
    void OnKeyDown(std::int32_t key, std::int32_t modifiers) override { next_->OnKeyDown(key, modifiers); }
    void OnChar(std::int32_t character) override { next_->OnChar(character); }
    void OnPointerDown(const vec2& p, std::int32_t b, std::int32_t m) override { next_->OnPointerDown(p, b, m); }
    void OnPointerUp(const vec2& p, std::int32_t b, std::int32_t m) override { next_->OnPointerUp(p, b, m); }
    void OnPointerMove(const vec2& p, std::int32_t m) override { next_->OnPointerMove(p, m); }
    void OnWheel(float delta, std::int32_t m) override { next_->OnWheel(delta, m); }
    void OnPointerEnter() override { next_->OnPointerEnter(); }
    void OnPointerLeave() override { next_->OnPointerLeave(); }
    void OnTouchBegin(std::int32_t id, const vec2& p, bool primary) override { next_->OnTouchBegin(id, p, primary); }
    void OnTouchEnd(std::int32_t id, const vec2& p, bool primary) override { next_->OnTouchEnd(id, p, primary); }
    void OnTouchMove(std::int32_t id, const vec2& p, bool primary) override { next_->OnTouchMove(id, p, primary); }
    void OnTouchCancel(std::int32_t id, const vec2& p, bool primary) override { next_->OnTouchCancel(id, p, primary); }
    void OnActivated() override { next_->OnActivated(); }
    void OnDeactivated() override { next_->OnDeactivated(); }
    bool IsCheatMode() override { return next_->IsCheatMode(); }

private:
    std::shared_ptr<ILowLevelInput> next_;
    Lines& log_;
};

// Time stands still at 1000 ticks, which is one second at the rate of 1000 given to the timer.
// These tests depend on messages and not on frame times.
std::int64_t FixedClock(void*) { return 1000; }

class ApplicationInputTest : public testing::Test {
protected:
    // The environment, the overrides and the engine core are all in place before Init, because
    // Init creates the window and the input source. A failed ASSERT here keeps the test body from
    // running, so the tests can use engine_->source without checking it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        env_.Set("XDG_RUNTIME_DIR", runtime_.Path().c_str());
        SetScreenSizeOverride(1600, 1000);
        // Answers a message box at once with IDOK, so a failing start-up cannot leave the test
        // waiting on a dialog.
        SetMessageBoxCapture([](const std::string&, const std::string&, UINT) { return IDOK; });
        SetEngineCore(&core_);
        auto engine = std::make_unique<RealSourceEngine>();
        // The raw pointer is taken before ownership moves into the Application below. It is valid
        // only as long as app_ lives.
        engine_ = engine.get();
        engine_->log = &log_;
        FrameTimer timer(&FixedClock, nullptr, 1000);
        // A new FrameTimer is paused; Reset sets it running.
        timer.Reset();
        app_ = std::make_unique<Application>(std::move(engine), timer);
        ASSERT_TRUE(app_->Init(nullptr, u""));
        ASSERT_NE(engine_->source, nullptr);
        window_ = app_->GetWindowHandle();
    }
    // The application goes first, while the engine core and the overrides it may still use are in
    // place. The globals are cleared afterwards, since the core pointer refers to a member of this
    // fixture.
    void TearDown() override {
        app_.reset();
        MSG message;
        // Empties the thread's queue until PeekMessageW finds nothing. A WM_QUIT left behind by
        // the closed window would otherwise end the message loop of a later test.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetEngineCore(nullptr);
        SetScreenSizeOverride(0, 0);
        SetMessageBoxCapture({});
        ClearScriptedKeyStates();
    }
    // SendMessageW runs the window procedure directly and returns its answer, so no message loop
    // is needed.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(window_, message, wParam, lParam); }
    // Runs one input frame and returns just the calls made in it. What the messages queued earlier
    // shows up here and not at the time of Send.
    Lines Frame() {
        engine_->manager->calls.clear();
        engine_->input->ProcessInput(nullptr);
        return engine_->manager->calls;
    }

    Velto::Test::TempDir runtime_;
    // Put back before the folder goes: a later case's tools would make their runtime files in
    // it again.
    Velto::Test::ScopedEnv env_;
    Velto::Test::NullEngineCore core_;
    RealSourceEngine* engine_ = nullptr;
    std::unique_ptr<Application> app_;
    HWND window_ = nullptr;
    Lines log_;
};

TEST_F(ApplicationInputTest, AMessageScriptReachesTheInputService) {
    struct Step {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    // The order matters, as the wheel step carries no position of its own: its lParam is 0, yet
    // the wheel is expected at 32,42, where the button was released.
    const Step script[] = {
        {WM_MOUSEMOVE, 0, Velto::Test::ClientPoint(30, 40), 0},      {WM_LBUTTONDOWN, 0, Velto::Test::ClientPoint(31, 41), 0},
        {WM_LBUTTONUP, 0, Velto::Test::ClientPoint(32, 42), 0},      {WM_MOUSEWHEEL, WPARAM(120) << 16, 0, 0},
        {WM_KEYDOWN, 'Q', 1, 0},                              {WM_CHAR, 'q', 1, 0},
    };
    for (const Step& step : script)
        EXPECT_EQ(Send(step.message, step.wParam, step.lParam), step.answer) << step.message;
    // The first move merges with the press's own.
    EXPECT_EQ(Frame(), (Lines{"move 31,41 m0", "move 31,41 m0", "down 31,41 b0 m0",
                              "move 32,42 m0", "move 32,42 m0", "up 32,42 b0 m0", "wheel 32,42 72 m0",
                              "keydown 52 m0", "char 113"}));
}

TEST_F(ApplicationInputTest, TheSourceHearsAMessageBeforeTheHostHandlesIt) {
    // Puts the noting listener between the source and the service's own low-level input, so the
    // queue still gets everything.
    engine_->source->SetListener(std::make_shared<NotingListener>(engine_->input->GetLowLevelInput(), log_));
    Send(WM_KEYUP, VK_SNAPSHOT, 1);
    // The snapshot key is reported by the source as key 17. Both lines go to log_, so the list
    // fails if the host takes its screenshot before the source has heard the message.
    EXPECT_EQ(log_, (Lines{"source keyup 17", "host screenshot"}));
}

TEST_F(ApplicationInputTest, SizeChangesReachTheSource) {
    SetWindowPos(window_, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    Send(WM_SIZE, SIZE_RESTORED, Velto::Test::ClientPoint(640, 480));
    // The client area changes again without the window procedure hearing of it.
    SetWindowPos(window_, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    // The window is 500 by 400 by now, so 640,480 shows that the source keeps the size from the
    // last WM_SIZE and does not ask the window each time.
    EXPECT_EQ(Velto::Test::Point(engine_->source->GetWindowSize()), "640,480");
}

TEST_F(ApplicationInputTest, ActivationReachesTheEngineCoreAndStopsTheQueue) {
    Send(WM_ACTIVATEAPP, FALSE, 0);
    // The core hears of the change during Send, before any input frame runs. The single entry also
    // shows that start-up left none of its own.
    EXPECT_EQ(core_.activeCalls, std::vector<bool>{false});
    Send(WM_MOUSEMOVE, 0, Velto::Test::ClientPoint(1, 1));
    Send(WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(core_.activeCalls, (std::vector<bool>{false, true}));
    Send(WM_MOUSEMOVE, 0, Velto::Test::ClientPoint(2, 2));
    // Neither move arrives: 1,1 was sent while inactive, and 2,2 came after reactivation but
    // before the first frame. Only a move sent after that frame, 3,3 below, gets through.
    EXPECT_EQ(Frame(), Lines{});
    Send(WM_MOUSEMOVE, 0, Velto::Test::ClientPoint(3, 3));
    EXPECT_EQ(Frame(), Lines{"move 3,3 m0"});
}

// The program's engine makes the window's source and connects it to the core's input service.
TEST(KyveEngineInputTest, TheWindowsSourceFeedsTheCoresInputService) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Velto::Test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    // The configuration file is written beside this path under the same base name, Game.kyve, and
    // has to exist before Create.
    SetModulePathOverride(Utf8ToWide(dir.File("Game")));
    // Starts from default service creators, and the same reset at the end keeps this engine's
    // creators from reaching later tests.
    GetServiceCreators() = SServiceCreators{};
    std::filesystem::create_directories(dir.Path() / "Game");
    Velto::Test::WriteFileBytes(dir.File("Game.kyve"), "<CONFIGURATION><OPTION NAME=\"RendererType\">Null</OPTION>"
                                                       "<OPTION NAME=\"FileSystem.NoPacks\">1</OPTION></CONFIGURATION>");
    Velto::Test::HeadlessHost host;
    HWND window = CreateSdlWindow("engine input", 320, 200, false);
    ASSERT_NE(window, nullptr);
    {
        // The block releases the engine, the source and the input service before the window they
        // were made for is destroyed.
        std::unique_ptr<IHostEngine> engine = CreateKyveEngine();
        ASSERT_TRUE(engine->Create(&host, "windows")) << engine->GetStartupError();
        std::shared_ptr<IHostInputSource> source = engine->CreateInputSource(window);
        ASSERT_NE(source, nullptr);
        std::shared_ptr<IInput> input = GetEngineCore()->GetInput();
        ASSERT_NE(input, nullptr);
        // The host sees the object as IHostInputSource and the service as ILowLevelInputSource, so
        // the cast is needed to compare them as one object.
        EXPECT_EQ(input->GetSource(), std::dynamic_pointer_cast<ILowLevelInputSource>(source));
        // False means the source did not consume the key, so a host would go on to handle it. The
        // key counts as down only after ProcessInput has worked through the queue.
        EXPECT_FALSE(source->HandleMessage(window, WM_KEYDOWN, 'Q', 1));
        input->ProcessInput(nullptr);
        EXPECT_TRUE(input->IsKeyDown(52));
        engine->Destroy();
    }
    DestroyWindow(window);
    GetServiceCreators() = SServiceCreators{};
    SetModulePathOverride(u"");
    unsetenv("XDG_DATA_HOME");
}

// The loaded project is the console's project until the engine goes.
TEST(KyveEngineInputTest, TheLoadedProjectAnswersTheConsole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Velto::Test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    SetModulePathOverride(Utf8ToWide(dir.File("Game")));
    GetServiceCreators() = SServiceCreators{};
    std::filesystem::create_directories(dir.Path() / "Game");
    Velto::Test::WriteFileBytes(dir.File("Game.kyve"), "<CONFIGURATION><OPTION NAME=\"RendererType\">Null</OPTION>"
                                                       "<OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>"
                                                       "<OPTION NAME=\"FileSystem.RootPaths\">Game</OPTION></CONFIGURATION>");
    // Placed in the folder named by FileSystem.RootPaths, so LoadProject can find it by its bare
    // file name.
    Velto::Test::WriteFileBytes(dir.File("Game/console.kyveproject"),
                                "<HIERARCHY><OBJECT NAME=\"console\" CLASSNAME=\"CProject\" "
                                "GUID=\"7:9:0:0:0:0:0:0:0:0:1\"/></HIERARCHY>");
    Velto::Test::HeadlessHost host;
    {
        std::unique_ptr<IHostEngine> engine = CreateKyveEngine();
        ASSERT_TRUE(engine->Create(&host, "windows")) << engine->GetStartupError();
        // Comes before the load because the project file names its object by class, CProject.
        engine->RegisterObjectLibraries();
        const std::shared_ptr<IHostProject> project = engine->LoadProject("console.kyveproject");
        ASSERT_TRUE(project);
        // Casts across from the host's view of the project to the console's, so the two pointers
        // can be compared for the same object.
        EXPECT_EQ(dynamic_cast<IConsoleProject*>(project.get()), GetConsoleProject());
        EXPECT_FALSE(GetConsoleProject()->GetSceneRoot());
        engine->Destroy();
        // The test still holds a shared pointer to the project here, so it is Destroy that clears
        // the console's pointer and not the end of the project's life.
        EXPECT_EQ(GetConsoleProject(), nullptr);
    }
    GetServiceCreators() = SServiceCreators{};
    SetModulePathOverride(u"");
    unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace Velto
