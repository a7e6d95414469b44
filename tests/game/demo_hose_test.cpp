// The garden's hose, played through: the engine core on a copy of demo/ with the Direct3D 9
// back end over the OpenGL device (headless on Mesa), SDL's dummy audio device, and mouse
// drags pushed as SDL events that reach the Win32 input source through the window
// procedure. The hose hangs from the tap's spout; its nozzle dragged anywhere but the bucket
// swings back home, and dropped on the bucket it fills it. The frames before and after equal
// reviewed goldens in tests/data/demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/engine/engine_core.h"
#include "core/host.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "game/active_element.h"
#include "game/game_classes.h"
#include "game/game_objects_library.h"
#include "game/project.h"
#include "game/project_loader.h"
#include "game/rope_hint_hook.h"
#include "game/rope_object.h"
#include "game/rope_object_cord.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

using Velto::Test::WindowHost;

Win32LowLevelInputSource* g_source = nullptr;

// The program's window procedure in short: the input source hears every message first.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"DemoHoseTest";

class DemoHoseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Velto::Test::RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        ASSERT_EQ(Velto::Test::RunTool("'" + dir_.File("copy_fonts.sh") + "'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }
    void TearDown() override {
        ClearMillisecondsOverride();
        if (project_) {
            project_->Shutdown(false);
            project_.reset();
        }
        if (IKyve* core = GetEngineCore(); core != nullptr && core->GetInput())
            core->GetInput()->SetSource(nullptr);
        g_source = nullptr;
        source_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        if (host_.window && IsWindow(host_.window))
            DestroyWindow(host_.window);
        if (registered_)
            UnregisterClassW(kClass, nullptr);
        SetModulePathOverride(u"");
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        registered_ = RegisterClassExW(&windowClass) != 0;
        if (!registered_)
            return false;
        host_.window = CreateWindowExW(0, kClass, u"hose", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                       nullptr, nullptr, nullptr);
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
        // As the program does: the game's object library comes with the core.
        core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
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
        g_source = source_.get();
        core->GetInput()->SetSource(source_);
        return true;
    }

    void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void Frame() {
        // Game time drives the gestures, so a loaded machine cannot turn a tap into a hold.
        clock_ += 50;
        SetMillisecondsOverride(clock_);
        Pump();
        project_->Update(0.05);
        project_->Render();
    }
    void Click(int x, int y) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, x, y, false));
        Frame();
        ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, true, 1, x, y));
        Frame();
        ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, false, 1, x, y));
        Frame();
    }
    // A left-button drag in steps of at most 24 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, fromX, fromY, false));
        Frame();
        ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, true, 1, fromX, fromY));
        Frame();
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 24);
        for (int step = 1; step <= steps; ++step) {
            ASSERT_TRUE(PushMouseMotionEvent(host_.window, fromX + (toX - fromX) * step / steps,
                                             fromY + (toY - fromY) * step / steps, false));
            Frame();
        }
        ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, false, 1, toX, toY));
        Frame();
    }
    void ExpectFrame(const std::string& golden, const std::string& when) {
        project_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        Velto::Test::ExpectGoldenFrame(
            Velto::Test::ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                            : nullptr),
            Velto::Test::DataFile("demo/" + golden), dir_.File("frame.rgba"), when, 2);
    }
    std::string Current() const {
        return project_ && project_->GetCurrentNode() ? project_->GetCurrentNode()->GetName() : std::string("-");
    }
    // The splash plays its two logos (five seconds) and its end switches to the menu.
    bool PastTheSplash() {
        for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame)
            Frame();
        return Current() == "DMainMenu";
    }
    bool FramesUntil(const std::function<bool()>& condition, int frames = 40) {
        for (int frame = 0; frame < frames && !condition(); ++frame)
            Frame();
        return condition();
    }
    template <class T>
    std::shared_ptr<T> Find(const std::string& path) const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return scene ? DynamicCast<T>(scene->FindObjectByPath(path)) : nullptr;
    }
    static bool Playing(const std::string& name) { return Velto::Test::IsSoundScriptPlaying(name); }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    bool registered_ = false;
    std::string savedDataHome_;
    std::shared_ptr<CProject> project_;
    std::uint32_t clock_ = 0;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(DemoHoseTest, TheNozzleSwingsBackUnlessItIsDroppedOnTheBucket) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    const auto hose = Find<CRopeObject>("Scene.Hose");
    const auto spout = Find<CPanel>("Scene.Spout");
    const auto bucket = Find<CActiveElement>("Scene.Bucket");
    ASSERT_TRUE(hose && spout && bucket);
    ASSERT_TRUE(hose->GetCord());
    EXPECT_EQ(hose->GetAnchor(), spout);
    EXPECT_TRUE(hose->IsInAnchorSpace());
    const auto& owned = spout->GetGfxObjects();
    EXPECT_NE(std::find(owned.begin(), owned.end(), std::dynamic_pointer_cast<IGfxObject2D>(hose->GetStrip())),
              owned.end())
        << "the spout draws the hose";
    ASSERT_TRUE(hose->GetHintHook());
    EXPECT_EQ(hose->GetHintHook()->GetTarget(), hose);
    EXPECT_EQ(bucket->GetStateName(), "Default");
    const vec2 home = hose->GetPosition();
    EXPECT_EQ(home.x, 680.0f);
    EXPECT_EQ(home.y, 660.0f);
    // The hose hangs between the spout and the nozzle, below the line between them.
    const auto& particles = hose->GetCord()->GetParticles();
    EXPECT_GT(particles[7].position.y, particles.front().position.y);
    ExpectFrame("garden_hose_1024x768.png", "The hose at rest");

    // Dropped on the grass, the nozzle swings back home in half a second.
    Drag(704, 660, 420, 700);
    EXPECT_TRUE(hose->IsFlightActive());
    EXPECT_TRUE(FramesUntil([&] { return !hose->IsFlightActive(); }, 20));
    EXPECT_EQ(hose->GetPosition().x, home.x);
    EXPECT_EQ(hose->GetPosition().y, home.y);
    EXPECT_EQ(bucket->GetStateName(), "Default");

    // Dropped on the bucket, it stays there and the bucket fills.
    Drag(704, 660, 796, 664);
    EXPECT_EQ(bucket->GetStateName(), "Full");
    EXPECT_FALSE(hose->IsFlightActive());
    EXPECT_GT(hose->GetPosition().x, 760.0f) << "left on the bucket";
    // The pointer moves off, so the bucket's hover light goes before the frame is taken.
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 300, 200, false));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    for (const SRopeParticle& p : hose->GetCord()->GetParticles())
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    ExpectFrame("garden_hose_bucket_full_1024x768.png", "The bucket filled");
}

} // namespace
} // namespace Velto
