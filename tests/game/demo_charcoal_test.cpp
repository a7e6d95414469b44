// The garden wall's stone plate, rubbed with the charcoal stick, played through: the engine
// core on a copy of demo/ with the Direct3D 9 back end over the OpenGL device (headless on
// Mesa), the game's object library made right after the core as the program makes it, SDL's
// dummy audio device, and mouse drags pushed as SDL events that reach the Win32 input source
// through the window procedure. Game time is set per frame, so a loaded machine cannot turn
// a drag into something else. The rubbing runs from the first visit; the stick dropped off
// the plate goes back to its place; the lamp lights once the first digit shows; at three
// quarters of the plate's face the plate finishes, shows its frame and takes no more input.
// The rubbed plate, read back from the renderer, equals a reviewed golden in tests/data/demo
// (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <array>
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
#include "game/charcoal.h"
#include "game/charcoal_sub_region.h"
#include "game/charcoal_target.h"
#include "game/game_classes.h"
#include "game/game_objects_library.h"
#include "game/project.h"
#include "game/project_loader.h"
#include "gfx/gfx_renderer.h"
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

const char16_t* kClass = u"DemoCharcoalTest";

// The plate lies at (56, 64), 256 x 144; its first digit covers (112, 98) to (176, 174); the
// stick lies beside it at (328, 164), 72 x 18.
constexpr int kStickX = 364;
constexpr int kStickY = 173;

class DemoCharcoalTest : public testing::Test {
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
        host_.window = CreateWindowExW(0, kClass, u"stone plate", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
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
    void MoveTo(int x, int y) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, x, y, false));
        Frame();
    }
    void Button(int x, int y, bool down) {
        ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, down, 1, x, y));
        Frame();
    }
    // Picks the stick up where it lies.
    void GrabStick() {
        MoveTo(kStickX, kStickY);
        Button(kStickX, kStickY, true);
    }
    // Back and forth across the rectangle in rows 8 pixels apart, a frame per 8 pixels; stops
    // early once the condition holds.
    void Scrub(int left, int top, int right, int bottom, const std::function<bool()>& done) {
        bool rightward = true;
        for (int y = top; y <= bottom && !done(); y += 8, rightward = !rightward) {
            for (int step = 0; step <= (right - left) / 8 && !done(); ++step)
                MoveTo(rightward ? left + 8 * step : right - 8 * step, y);
        }
    }
    std::string Current() const {
        return project_ && project_->GetCurrentNode() ? project_->GetCurrentNode()->GetName() : std::string("-");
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

    Velto::Test::TempDir dir_;
    WindowHost host_;
    bool registered_ = false;
    std::string savedDataHome_;
    std::shared_ptr<CProject> project_;
    std::uint32_t clock_ = 0;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(DemoCharcoalTest, TheStickRubsTheNumberOutOfThePlate) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame)
        Frame();
    ASSERT_EQ(Current(), "DMainMenu");
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    const auto plate = Find<CCharcoalTarget>("Scene.Stone plate");
    const auto stick = Find<CCharcoal>("Scene.Charcoal stick");
    const auto digit = Find<CCharcoalSubRegion>("Scene.Stone plate.Sub Regions_First digit");
    const auto lamp = Find<CPanel>("Scene.Plate lamp lit");
    const auto frame = Find<CPanel>("Scene.Plate frame");
    ASSERT_TRUE(plate && stick && digit && lamp && frame);
    // The first visit started the rubbing; the hit map counts only the plate's face.
    EXPECT_TRUE(plate->IsRunning());
    EXPECT_TRUE(stick->IsActive());
    EXPECT_EQ(stick->GetMinigame(), plate);
    EXPECT_GT(plate->GetTotalMaxCoverage(), 0);
    EXPECT_LT(plate->GetTotalMaxCoverage(), 255 * static_cast<int>(plate->GetGridData().size()));
    EXPECT_FALSE(plate->IsVertexCounted(0)) << "the frame's corner does not count";
    ASSERT_EQ(plate->GetSubRegions().size(), 1u);
    EXPECT_GT(digit->GetSum(), 0);
    EXPECT_FALSE(lamp->IsVisible());
    EXPECT_FALSE(frame->IsVisible());

    // Dropped off the plate, the stick goes back to its place and nothing is rubbed.
    const vec2 home = stick->GetPositionAbsolute();
    GrabStick();
    for (int x = kStickX + 16; x <= 620; x += 32)
        MoveTo(x, 284);
    EXPECT_NE(stick->GetPositionAbsolute().x, home.x) << "the stick follows the drag";
    Button(620, 284, false);
    EXPECT_EQ(stick->GetPositionAbsolute().x, home.x);
    EXPECT_EQ(stick->GetPositionAbsolute().y, home.y);
    EXPECT_EQ(plate->GetRevealedShare(), 0.0f);

    // Over the plate the scraping plays; over the first digit the lamp lights once the digit
    // shows, long before the plate is done.
    GrabStick();
    MoveTo(300, 174);
    MoveTo(290, 174);
    // Checked at once: the mixer plays it in real time, which a loaded machine runs through.
    EXPECT_TRUE(Velto::Test::IsSoundScriptPlaying("Charcoal_Scrape.snd"));
    Scrub(112, 102, 176, 170, [&] { return lamp->IsVisible(); });
    EXPECT_TRUE(FramesUntil([&] { return lamp->IsVisible(); }, 2));
    EXPECT_TRUE(digit->IsFinished());
    EXPECT_FALSE(plate->IsFinished());
    EXPECT_LT(plate->GetRevealedShare(), 0.75f);

    // The whole face: at three quarters the plate finishes, shows its frame and stops there.
    Scrub(64, 74, 304, 200, [&] { return plate->IsFinished(); });
    ASSERT_TRUE(plate->IsFinished());
    EXPECT_FALSE(plate->IsRunning());
    EXPECT_GE(plate->GetRevealedShare(), 0.75f);
    EXPECT_LT(plate->GetRevealedShare(), 0.9f) << "it finished at its required share";
    const float finishedShare = plate->GetRevealedShare();
    const vec2 dropped = stick->GetPositionAbsolute();
    Button(200, 134, false);
    EXPECT_TRUE(FramesUntil([&] { return frame->IsVisible() && !frame->IsFading(); }, 20));
    EXPECT_FALSE(stick->IsActive());
    EXPECT_TRUE(plate->IsNoInput());
    EXPECT_TRUE(stick->IsNoInput());
    EXPECT_NEAR(stick->GetPositionAbsolute().x, dropped.x, 8.0f) << "dropped on the plate, it stays";

    project_->Render();
    const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
    Velto::Test::ExpectGoldenFrame(
        Velto::Test::ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                        : nullptr),
        Velto::Test::DataFile("demo/garden_plate_rubbed_1024x768.png"), dir_.File("plate.rgba"), "Rubbed plate", 2);

    // Done, the plate takes no more rubbing: the stick does not move and nothing changes.
    const vec2 rest = stick->GetPositionAbsolute();
    const std::array<vec2, 4> corners = stick->GetWorldCorners();
    const int x = static_cast<int>((corners[0].x + corners[3].x) / 2.0f);
    const int y = static_cast<int>((corners[0].y + corners[3].y) / 2.0f);
    MoveTo(x, y);
    Button(x, y, true);
    for (int step = 1; step <= 6; ++step)
        MoveTo(x - 16 * step, y);
    Button(x - 96, y, false);
    EXPECT_EQ(stick->GetPositionAbsolute().x, rest.x);
    EXPECT_EQ(plate->GetRevealedShare(), finishedShare);
}

} // namespace
} // namespace Velto
