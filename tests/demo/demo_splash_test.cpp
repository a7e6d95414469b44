// The demo's start-up splash, entered through the project's start on a copy of demo/ (the
// Direct3D 9 back end over the OpenGL device, headless on Mesa): its two logos come from the
// demo's "game.json" through the engine's JSON manager, the first one shows on the third
// update, a click through the window's input path skips it, and "OnEnd" runs once after the
// second and leads on to the main menu. One frame of the first logo held equals a reviewed
// golden in tests/data/demo. VELTO_WRITE_GOLDENS=1 writes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/async_task.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/deduction/deduction_classes.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scripting/action_logic.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/input_script.h"
#include "support/test_support.h"
#include "widgets/panel.h"
#include "widgets/splash_screen.h"

namespace Velto {
namespace {

int g_ends = 0;

class CSplashEndCounter : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        ++g_ends;
        return true;
    }
};

VELTO_RTTI_CLASS(CSplashEndCounter, CActionLogic, "CTestSplashEndCounter", 0);

class DemoSplashTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Velto::Test::CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
        g_ends = 0;
        // The main menu after the logos loads on the asking thread, so that the frames
        // the case counts do not race a worker on a loaded machine.
        SetBackgroundWorkInline(true);
    }

    void TearDown() override {
        if (IKyve* core = GetEngineCore(); core != nullptr && core->GetInput())
            core->GetInput()->SetSource(nullptr);
        source_.reset();
        scene_.reset();
        if (project_) {
            if (std::shared_ptr<IHierarchy> hierarchy = project_->GetHierarchy())
                std::static_pointer_cast<CHierarchy>(hierarchy)->Clear();
            project_.reset();
        }
        renderer_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetBackgroundWorkInline(false);
        SetModulePathOverride(u"");
        if (host_.window)
            DestroyWindow(host_.window);
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("splash", 1024, 768, false);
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
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        RegisterGameClasses();
        RegisterDeductionClasses();
        // As the program does: the game's object library comes with the core.
        core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
        CSplashEndCounter::StaticClassInfo();
        EXPECT_TRUE(InitAllTypes());
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        EXPECT_TRUE(project_);
        if (!project_)
            return false;
        renderer_->SetSizes(1024, 768, 1024, 768, 1024, 768);
        project_->Start();
        scene_ = project_->EnterFirstScene();
        EXPECT_TRUE(scene_);
        if (!scene_ || !core->GetInput())
            return false;
        source_ = Win32LowLevelInputSource::Create(host_.window);
        core->GetInput()->SetSource(source_);
        return true;
    }

    void Send(UINT message, int x, int y) {
        source_->HandleMessage(host_.window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                               Velto::Test::ClientPoint(x, y));
        project_->Update(0.016);
    }
    void Advance(float seconds) {
        for (float done = 0.0f; done < seconds - 0.001f; done += 0.05f)
            project_->Update(0.05);
    }

    Velto::Test::SFrame RenderFrame() {
        project_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return Velto::Test::ReadFrame(
            lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr);
    }

    Velto::Test::TempDir dir_;
    Velto::Test::WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<CHierarchy> scene_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(DemoSplashTest, TwoLogosFromGameJsonPlayAndAClickSkipsOne) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto splash = DynamicCast<CSplashScreen>(scene_->FindObjectByPath("splash.Scene.Splash"));
    ASSERT_TRUE(splash);
    ASSERT_EQ(splash->GetEntries().size(), 2u);
    EXPECT_EQ(splash->GetEntries()[0].image, "splash_engine.png");
    EXPECT_EQ(splash->GetEntries()[1].image, "splash_demo.png");
    EXPECT_FLOAT_EQ(splash->GetEntries()[0].hold, 1.5f);
    const auto holder = scene_->NewObjectOfClass("OnEnd", CHierarchyObject::StaticClassInfo(), splash);
    ASSERT_TRUE(scene_->NewObjectOfClass("Count the end", CSplashEndCounter::StaticClassInfo(), holder));

    // The first logo on the third update, fading in; held from half a second on.
    project_->Update(0.016);
    project_->Update(0.016);
    EXPECT_LT(splash->GetCurrentIndex(), 0);
    project_->Update(0.016);
    EXPECT_EQ(splash->GetCurrentIndex(), 0);
    Advance(0.7f);
    EXPECT_TRUE(splash->IsHolding());
    const auto logo = splash->GetLogoPanel();
    ASSERT_TRUE(logo);
    EXPECT_FLOAT_EQ(logo->GetWidth(), 512.0f) << "the logo's own size";
    const Velto::Test::SFrame frame = RenderFrame();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/splash_first_logo_1024x768.png"),
                                   dir_.File("frame.rgba"), "the first logo held", 2);
    // White around the logo: the white texture tinted with the entry's background.
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{1000, 740}, std::pair{512, 100}}) {
        const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 765) << x << ", " << y;
    }

    // A click skips to the second logo at once.
    Send(WM_MOUSEMOVE, 700, 500);
    Send(WM_LBUTTONDOWN, 700, 500);
    Send(WM_LBUTTONUP, 700, 500);
    EXPECT_EQ(splash->GetCurrentIndex(), 1);
    EXPECT_FALSE(splash->IsHolding());
    EXPECT_EQ(g_ends, 0);
    // In, hold and out of the second: then "OnEnd", once, and the main menu follows.
    ASSERT_TRUE(project_->GetCurrentNode());
    EXPECT_EQ(project_->GetCurrentNode()->GetName(), "DSplash");
    Advance(2.6f);
    EXPECT_EQ(g_ends, 1);
    Advance(1.0f);
    EXPECT_EQ(g_ends, 1);
    ASSERT_TRUE(project_->GetCurrentNode());
    EXPECT_EQ(project_->GetCurrentNode()->GetName(), "DMainMenu");
    const std::shared_ptr<CHierarchy> menu = project_->GetCurrentScene();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->FindObjectByPath("main_menu.Scene.PlaySwitcher"));
}

} // namespace
} // namespace Velto
