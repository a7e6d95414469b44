// The demo played through: the engine core on a copy of demo/ with the Direct3D 9 back end
// over the OpenGL device (headless on Mesa) and a data folder of the test's own. The splash
// plays and leads on to the main menu; window mouse messages click the menu's Play arrow; the
// fade runs and the garden comes with the HUD; its arrow leads to the hall; the shutdown
// saves. A second run's Play continues in the hall. The garden with the HUD, read back from
// the renderer, equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/engine/engine_core.h"
#include "core/host.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/random.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "game/game_classes.h"
#include "game/project.h"
#include "game/project_game_content.h"
#include "game/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "reflection/rtti_system.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/input_script.h"
#include "support/test_support.h"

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
        ASSERT_EQ(Velto::Test::RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        ASSERT_EQ(Velto::Test::RunTool("'" + dir_.File("copy_fonts.sh") + "'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }
    void TearDown() override {
        Stop();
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
        if (!core)
            return false;
        const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer || !renderer->GetRenderer() || renderer->GetRenderer()->GetRendererType() != 0)
            return false;
        RegisterGameClasses();
        EXPECT_TRUE(InitAllTypes());
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        if (!project_)
            return false;
        renderer->SetSizes(1024, 768, 1024, 768, 1024, 768);
        project_->Start();
        project_->WaitForPreload();
        project_->ShowFirstScene();
        if (!core->GetInput())
            return false;
        source_ = Win32LowLevelInputSource::Create(host_.window);
        core->GetInput()->SetSource(source_);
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
    // The splash plays its two logos (five seconds) and its end switches to the menu.
    bool PastTheSplash() {
        if (Current() != "DSplash")
            return false;
        for (int frame = 0; frame < 200 && Current() != "DMainMenu"; ++frame)
            Frame();
        return Current() == "DMainMenu";
    }
    bool HasHud() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return scene && scene->FindObjectByPath("HUDScene");
    }
    fs::path FindSave(const char* name) const {
        for (const auto& entry : fs::recursive_directory_iterator(dir_.File("data")))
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
    // Once the half-second fade-in is over: the garden, its arrow and the HUD.
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    project_->Render();
    const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
    Velto::Test::ExpectGoldenFrame(
        Velto::Test::ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                        : nullptr),
        Velto::Test::DataFile("demo/garden_with_hud_1024x768.png"), dir_.File("garden.rgba"), "Garden", 2);
    Click(512, 444);
    ASSERT_TRUE(FramesUntil("Hall"));
    EXPECT_TRUE(HasHud());
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    EngineSeedRand(kSaveSeed);
    Stop();
    const fs::path save = FindSave("Save_01.kyv");
    const fs::path backup = FindSave("Save_01_bak.kyv");
    ASSERT_FALSE(save.empty());
    ASSERT_FALSE(backup.empty());
    const std::string firstSave = Bytes(save);
    EXPECT_EQ(firstSave, Bytes(backup));

    // The restored content, saved again straight after its load, writes the same package.
    ASSERT_TRUE(Start());
    const std::shared_ptr<CProject_GameContent> content = project_->GetGameContentOfKind(0);
    ASSERT_TRUE(content);
    content->LoadContent(true);
    ASSERT_EQ(content->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EngineSeedRand(kSaveSeed);
    content->SaveContent(false);
    ASSERT_EQ(content->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_TRUE(Bytes(save) == firstSave) << "the re-save differs from the first save";
    content->UnloadContent();
    Stop();

    ASSERT_TRUE(Start());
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
