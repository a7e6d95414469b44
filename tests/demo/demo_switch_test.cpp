// The demo played through: the engine core on a copy of demo/ with the Direct3D 9 back end
// over the OpenGL device (headless on Mesa) and a data folder of the test's own. The splash
// plays and leads on to the main menu; window mouse messages click the menu's Play arrow; the
// fade runs and the garden comes with the HUD; its arrow leads to the hall; the shutdown
// saves. A second run's Play continues in the hall. The garden with the HUD, read back from
// the renderer, equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/async_task.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/random.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/deduction/deduction_classes.h"
#include "game/diary/diary_button.h"
#include "reflection/rtti_cast.h"
#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_loader.h"
#include "game/zoom/cutscene_invoker.h"
#include "gfx/frame_pixels.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "io/package_file.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/input_script.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/widget.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;
using Velto::Test::WindowHost;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DemoSwitchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Velto::Test::CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
        // Switches load on the asking thread, so that the frames the cases count do not
        // race a worker on a loaded machine.
        SetBackgroundWorkInline(true);
    }
    void TearDown() override {
        Stop();
        SetBackgroundWorkInline(false);
        SetModulePathOverride(u"");
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("switch", 1024, 768, false);
        if (!host_.window)
            return false;
        host_.width = 1024;
        host_.height = 768;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        EXPECT_TRUE(core);
        if (!core)
            return false;
        const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer || !renderer->GetRenderer() || renderer->GetRenderer()->GetRendererType() != 0)
            return false;
        RegisterGameClasses();
        RegisterDeductionClasses();
        // As the program does: the game's object library comes with the core.
        core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
        EXPECT_TRUE(InitAllTypes());
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        EXPECT_TRUE(project_);
        if (!project_)
            return false;
        renderer->SetSizes(1024, 768, 1024, 768, 1024, 768);
        project_->Start();
        project_->WaitForPreload();
        project_->ShowFirstScene();
        EXPECT_TRUE(core->GetInput());
        if (!core->GetInput())
            return false;
        source_ = Win32LowLevelInputSource::Create(host_.window);
        core->GetInput()->SetSource(source_);
        // The frames stepped through set no pixels: only the one compared below is read.
        SetWindowPixels(false);
        return true;
    }
    // The host's shutdown and the end of the engine.
    void Stop() {
        if (project_) {
            project_->Shutdown(false);
            project_.reset();
        }
        if (IKyve* core = GetEngineCore(); core != nullptr && core->GetInput())
            core->GetInput()->SetSource(nullptr);
        source_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        if (host_.window)
            DestroyWindow(host_.window);
        host_.window = nullptr;
    }

    void Send(UINT message, int x, int y) {
        source_->HandleMessage(host_.window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                               Velto::Test::ClientPoint(x, y));
        Frame();
    }
    void Click(int x, int y) {
        Send(WM_MOUSEMOVE, x, y);
        Send(WM_LBUTTONDOWN, x, y);
        Send(WM_LBUTTONUP, x, y);
    }
    void Frame() {
        project_->Update(0.05);
        project_->Render();
    }
    std::string Current() const {
        return project_ && project_->GetCurrentNode() ? project_->GetCurrentNode()->GetName() : std::string("-");
    }
    // Frames until the node is current; false after two simulated seconds.
    bool FramesUntil(const std::string& node) {
        for (int frame = 0; frame < 40 && Current() != node; ++frame)
            Frame();
        return Current() == node;
    }
    // The splash plays its two logos (five seconds) and its end switches to the menu, where the
    // first start's name is answered.
    bool PastTheSplash() {
        if (Current() != "DSplash")
            return false;
        for (int frame = 0; frame < 200 && Current() != "DMainMenu"; ++frame)
            Frame();
        return Current() == "DMainMenu" && AnswerTheFirstStart();
    }
    // Clicks through the garden's intro that the first entry plays, a step a click, and the
    // highlights after it, and waits for the black bars to go.
    bool PastTheIntro() {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        const auto intro = scene ? std::dynamic_pointer_cast<CCutsceneInvoker>(scene->FindObjectByPath("Scene.Intro"))
                                 : nullptr;
        const auto highlight =
            scene ? std::dynamic_pointer_cast<CHighLight>(scene->FindObjectByPath("Scene.Drawer highlight")) : nullptr;
        const auto tutorial =
            scene ? std::dynamic_pointer_cast<CHighLightEx>(scene->FindObjectByPath("Scene.Tutorial highlight")) : nullptr;
        for (int step = 0; intro && step < 2 && intro->IsPlaying(); ++step) {
            Click(512, 200);
            Frame();
        }
        if (!intro || intro->IsPlaying())
            return false;
        // Its end points the drawer out: a click completes the caption, the next closes it.
        if (highlight && highlight->IsActive()) {
            Click(512, 200);
            Frame();
            Click(512, 200);
            for (int frame = 0; frame < 20 && highlight->IsActive(); ++frame)
                Frame();
            if (highlight->IsActive())
                return false;
        }
        // Then the map and the bar: three clicks step through and close it.
        if (tutorial && tutorial->IsActive()) {
            for (int step = 0; step < 3 && !tutorial->IsFadingOut(); ++step)
                Click(512, 200);
            for (int frame = 0; frame < 20 && tutorial->IsActive(); ++frame)
                Frame();
            if (tutorial->IsActive())
                return false;
        }
        // The HUD's black bars slide out after it.
        const auto bars =
            std::dynamic_pointer_cast<CScenario>(scene->FindObjectByPath("HUDScene.HUD.Blackbars.HideScenario"));
        for (int frame = 0; bars && frame < 40 && bars->IsPlaying(); ++frame)
            Frame();
        return !bars || !bars->IsPlaying();
    }
    // At the first start the menu asks a name: "Tester" typed and Enter, as a player answers.
    bool AnswerTheFirstStart() {
        if (HasActiveProfile())
            return true;
        const auto asking = [this] {
            const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
            const auto dialog = scene ? std::dynamic_pointer_cast<CDialog>(scene->GetTopDialog()) : nullptr;
            return dynamic_cast<CCreateNewProfileDialog*>(dialog.get()) != nullptr && !dialog->IsFading();
        };
        for (int frame = 0; frame < 40 && !asking(); ++frame)
            Frame();
        if (!asking())
            return false;
        for (const char letter : std::string("Tester"))
            source_->HandleMessage(host_.window, WM_CHAR, static_cast<WPARAM>(letter), 0);
        Frame();
        source_->HandleMessage(host_.window, WM_KEYDOWN, VK_RETURN, 0);
        source_->HandleMessage(host_.window, WM_KEYUP, VK_RETURN, 0);
        for (int frame = 0; frame < 20 && project_->GetCurrentScene()->GetTopDialog(); ++frame)
            Frame();
        return !project_->GetCurrentScene()->GetTopDialog() && HasActiveProfile();
    }
    bool HasHud() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return scene && scene->FindObjectByPath("HUDScene");
    }
    fs::path FindSave(const char* name) const {
        const char* data = std::getenv("XDG_DATA_HOME");
        for (const auto& entry : fs::recursive_directory_iterator(data ? std::string(data) : dir_.File("data")))
            if (entry.path().filename() == name)
                return entry.path();
        return {};
    }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(DemoSwitchTest, PlayFadesIntoTheGardenTheHallFollowsAndTheNextStartContinuesThere) {
    constexpr unsigned kSaveSeed = 2024;
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    // The main menu's fade-out takes its half second before the switch.
    EXPECT_TRUE(project_->IsFadeOutPending());
    EXPECT_EQ(Current(), "DMainMenu");
    ASSERT_TRUE(FramesUntil("Garden"));
    EXPECT_TRUE(HasHud());
    // Once the half-second fade-in is over and the intro clicked through: the garden, its
    // arrows and the HUD.
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    ASSERT_TRUE(PastTheIntro());
    SetWindowPixels(true);
    project_->Render();
    const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
    Velto::Test::ExpectGoldenFrame(
        Velto::Test::ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                        : nullptr),
        Velto::Test::DataFile("demo/garden_with_hud_1024x768.png"), dir_.File("garden.rgba"), "Garden", 2);
    SetWindowPixels(false);
    Click(512, 444);
    ASSERT_TRUE(FramesUntil("Hall"));
    EXPECT_TRUE(HasHud());
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    // The diary button's dot fades in for the hall's new page: saved once it stands.
    const std::shared_ptr<CHierarchy> hall = project_->GetCurrentScene();
    const auto diaryButton = DynamicCast<CDiaryButton>(hall->FindObjectByPath("HUDScene.Game diary.Diary button"));
    ASSERT_TRUE(diaryButton);
    for (int frame = 0; frame < 60 && diaryButton->GetCurrentScenario(); ++frame)
        Frame();
    EngineSeedRand(kSaveSeed);
    Stop();
    const fs::path save = FindSave("Save_01.kyv");
    const fs::path backup = FindSave("Save_01_bak.kyv");
    ASSERT_FALSE(save.empty());
    ASSERT_FALSE(backup.empty());
    const std::string firstSave = Bytes(save);
    EXPECT_EQ(firstSave, Bytes(backup));

    // After a restart: the restored content, saved again straight after its load, and that
    // save restored and saved again, write the same package (the garden's cat settles its
    // walk state at the first load); then Play continues in the hall.
    ASSERT_TRUE(Start());
    const std::shared_ptr<CProject_GameContent> content = project_->GetGameContentOfKind(0);
    ASSERT_TRUE(content);
    std::string resaved;
    for (int round = 0; round < 2; ++round) {
        content->LoadContent(true);
        ASSERT_EQ(content->GetRestoreOutcome(), ERestoreOutcome::FromSave);
        EngineSeedRand(kSaveSeed);
        content->SaveContent(false);
        ASSERT_EQ(content->GetSaveOutcome(), ESaveOutcome::Saved);
        if (round == 1)
            EXPECT_TRUE(Bytes(save) == resaved) << "the second re-save differs from the first";
        resaved = Bytes(save);
        content->UnloadContent();
    }
    EXPECT_FALSE(resaved.empty());

    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil("Hall"));
    EXPECT_TRUE(HasHud());
}

} // namespace
} // namespace Velto

namespace Velto {
namespace {

// The main menu's Extras arrow leads into the gallery, prepared on entry, and its arrow back.
TEST_F(DemoSwitchTest, TheExtrasArrowOpensTheGalleryAndItsArrowLeadsBack) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(340, 664);
    ASSERT_TRUE(FramesUntil("DExtras"));
    const auto extras = std::dynamic_pointer_cast<CProject_Extras>(project_->GetCurrentNode());
    ASSERT_TRUE(extras);
    EXPECT_TRUE(extras->IsPrepared());
    EXPECT_FALSE(HasHud());
    const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->FindObjectByPath("Scene.Gallery"));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    Click(64, 704);
    ASSERT_TRUE(FramesUntil("DMainMenu"));
}

// Each switcher sounds "Switch.snd" on its click; the arrows between the garden and the hall
// blink through their short transition first, and only then does the fade-out start.
TEST_F(DemoSwitchTest, TheSwitchersSoundAndTheArrowsBlinkBeforeTheFade) {
    const auto switching = [] { return Velto::Test::IsSoundScriptPlaying("Switch.snd"); };
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    EXPECT_FALSE(switching());
    Click(646, 358);
    EXPECT_TRUE(switching()) << "Play";
    ASSERT_TRUE(FramesUntil("Garden"));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    ASSERT_TRUE(PastTheIntro());
    // The hall's first tip would let only the coin take a click.
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    ASSERT_TRUE(profile);
    profile->SetTutorialEnabled(false);

    struct Arrow {
        const char* path;
        int x, y;
        const char* target;
    };
    for (const Arrow& arrow : {Arrow{"Scene.To hall", 512, 444, "Hall"}, Arrow{"Scene.To garden", 64, 704, "Garden"}}) {
        SCOPED_TRACE(arrow.path);
        const auto switcher = std::dynamic_pointer_cast<CWidget>(project_->GetCurrentScene()->FindObjectByPath(arrow.path));
        ASSERT_TRUE(switcher);
        // The sound device plays on the wall clock: the last whoosh ends in its own time, which
        // a fast build's frames may not add up to in any fixed count.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (switching() && std::chrono::steady_clock::now() < deadline)
            Frame();
        ASSERT_FALSE(switching());
        Click(arrow.x, arrow.y);
        EXPECT_TRUE(switching());
        EXPECT_LT(switcher->GetColor().a, 1.0f) << "the blink";
        EXPECT_FALSE(project_->IsFadeOutPending()) << "the transition plays first";
        bool faded = false;
        for (int frame = 0; frame < 6 && !faded; ++frame) {
            Frame();
            faded = project_->IsFadeOutPending();
        }
        EXPECT_TRUE(faded);
        EXPECT_FLOAT_EQ(switcher->GetColor().a, 1.0f) << "lit again";
        ASSERT_TRUE(FramesUntil(arrow.target));
        for (int frame = 0; frame < 12; ++frame)
            Frame();
    }
}

// The garden's level actions chime on the first visit only, also across a close and a new start.
TEST_F(DemoSwitchTest, TheGardenChimesOnTheFirstVisitOnly) {
    const auto chiming = [] { return Velto::Test::IsSoundScriptPlaying("Chime.snd"); };
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    EXPECT_FALSE(chiming());
    Click(646, 358);
    ASSERT_TRUE(FramesUntil("Garden"));
    bool heard = chiming();
    for (int frame = 0; frame < 30 && !heard; ++frame) {
        Frame();
        heard = chiming();
    }
    EXPECT_TRUE(heard);
    for (int frame = 0; frame < 60 && chiming(); ++frame)
        Frame();
    Stop();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil("Garden"));
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        EXPECT_FALSE(chiming()) << "frame " << frame;
    }
}

} // namespace
} // namespace Velto

namespace Velto {
namespace {

// The garden object whose width the crash driver counts up.
constexpr const char* kCounterObject = "Scene.Door way";

std::shared_ptr<IProperty> CounterOf(const std::shared_ptr<CHierarchy>& garden) {
    const std::shared_ptr<CHierarchyObject> object = garden ? garden->FindObjectByPath(kCounterObject) : nullptr;
    return object ? object->FindProperty("Width", "") : nullptr;
}

// Run only as the child of the crash-safety test below (the environment tells it where): plays
// into the garden, then sets the counter to 1, 2, 3, ..., saves the game each time and appends
// the number to the report once the save has returned, until it is killed.
TEST_F(DemoSwitchTest, DISABLED_CrashDriverSavesTheGardenUntilKilled) {
    const char* data = std::getenv("VELTO_DEMO_CRASH_DATA");
    const char* report = std::getenv("VELTO_DEMO_CRASH_REPORT");
    if (!data || !report)
        GTEST_SKIP() << "the crash-safety test's child";
    setenv("XDG_DATA_HOME", data, 1);
    ASSERT_TRUE(Start());
    // Updates alone, without drawing, until the menu and the garden: quicker to the saves.
    const auto updatesUntil = [this](const char* node) {
        for (int frame = 0; frame < 200 && Current() != node; ++frame)
            project_->Update(0.05);
        return Current() == node;
    };
    ASSERT_TRUE(updatesUntil("DMainMenu")) << Current();
    ASSERT_TRUE(AnswerTheFirstStart());
    Click(646, 358);
    ASSERT_TRUE(updatesUntil("Garden")) << Current();
    const std::shared_ptr<IProperty> counter = CounterOf(project_->GetCurrentScene());
    ASSERT_TRUE(counter);
    const int out = ::open(report, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    for (int i = 1;; ++i) {
        ASSERT_TRUE(counter->SetFloat(static_cast<float>(i)));
        project_->SaveGame(true, false);
        const std::string line = std::to_string(i) + "\n";
        ASSERT_EQ(::write(out, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
}

// The driver above, a process of its own, is killed with SIGKILL at seeded random moments; after
// each kill "Save_01.kyv" (or, when it fails its checks, the backup) passes the package checks
// and restores the garden with the last reported counter or the one being written, and no file
// under either name is ever partly written.
TEST_F(DemoSwitchTest, SavesKilledAtAnyMomentRestoreTheLastOrTheNextCounter) {
    const std::string data = dir_.File("crash data");
    const std::string report = dir_.File("crash report.txt");
    std::mt19937 random(20261218);
    // Each run starts the demo afresh in the driver; the mini project's crash test runs more.
    constexpr int kRuns = 3;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string reportedBefore = Bytes(report);
        const long before = std::count(reportedBefore.begin(), reportedBefore.end(), '\n');
        const long waitLines = before + 1 + static_cast<long>(random() % 3);
        // Up to a few saves' time past the report: kills fall inside the writes and renames too.
        const auto extra = std::chrono::microseconds(random() % 400000);

        std::vector<std::string> arguments = {"/proc/self/exe",
                                              "--gtest_filter=DemoSwitchTest.DISABLED_CrashDriverSavesTheGardenUntilKilled",
                                              "--gtest_also_run_disabled_tests"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = {"VELTO_DEMO_CRASH_DATA=" + data, "VELTO_DEMO_CRASH_REPORT=" + report,
                                                "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "VELTO_DEMO_CRASH_", 17) != 0 && std::strncmp(*entry, "SDL_VIDEODRIVER=", 16) != 0 &&
                std::strncmp(*entry, "SDL_AUDIODRIVER=", 16) != 0)
                environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Until the driver has reported enough saves (or has ended, which fails below).
        bool ended = false;
        int status = 0;
        for (;;) {
            const std::string lines = Bytes(report);
            if (std::count(lines.begin(), lines.end(), '\n') >= waitLines)
                break;
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && Bytes(report) == reportedBefore)
            GTEST_SKIP() << "the driver found no video driver or OpenGL 3.3 device";
        ASSERT_FALSE(ended) << "the driver ended by itself with status " << status;
        std::this_thread::sleep_for(extra);
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string lines = Bytes(report);
        const long inRun = std::count(lines.begin(), lines.end(), '\n') - before;
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        const fs::path save = FindSave("Save_01.kyv");
        ASSERT_FALSE(save.empty());
        for (const fs::path& file : {save, save.parent_path() / "Save_01_bak.kyv"}) {
            if (PackageFileExists(file.string())) {
                EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(file.string())) << file << " is partly written";
            }
        }

        // One project restores after every kill; it starts once the driver's profile is on disk.
        if (!project_) {
            ASSERT_TRUE(Start());
        }
        const std::shared_ptr<CProject_GameContent> content = project_->GetGameContentOfKind(0);
        ASSERT_TRUE(content);
        content->LoadContent(true);
        const ERestoreOutcome outcome = content->GetRestoreOutcome();
        EXPECT_TRUE(outcome == ERestoreOutcome::FromSave || outcome == ERestoreOutcome::FromBackup);
        std::shared_ptr<CHierarchyObject> gardenNode;
        for (CHierarchyObject* node : content->GetChildren())
            if (node->GetName() == "Garden")
                gardenNode = node->GetSelf();
        const std::shared_ptr<IProperty> counter =
            CounterOf(gardenNode ? project_->GetHierarchyOfNode(gardenNode) : nullptr);
        ASSERT_TRUE(counter);
        float restored = 0.0f;
        ASSERT_TRUE(counter->GetFloat(restored));
        // The driver counts from 1 in every run: the last it reported in this run, or the next.
        EXPECT_TRUE(restored == static_cast<float>(inRun) || restored == static_cast<float>(inRun + 1))
            << "restored " << restored << " after " << inRun << " reported saves";
        content->UnloadContent();
    }
}

} // namespace
} // namespace Velto
