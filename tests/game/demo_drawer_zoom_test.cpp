// The garden's close-ups played through: the engine core on a copy of demo/ with the Direct3D
// 9 back end over the OpenGL device (headless on Mesa), and mouse clicks pushed as SDL events
// that reach the Win32 input source through the window procedure. A click on the drawer opens
// its close-up in the garden's zoom scene, whose authored scenarios fade it in and hand back;
// the open close-up, read back from the renderer, equals a reviewed golden in tests/data/demo
// (VELTO_WRITE_GOLDENS=1 writes it). Its close button closes it, and after reopening so does a
// click on the shade around it. The map's thumbnail pops up the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/engine/engine_core.h"
#include "core/host.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "game/game_classes.h"
#include "game/game_objects_library.h"
#include "game/project.h"
#include "game/project_loader.h"
#include "game/zoom_content.h"
#include "game/zoom_scene.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "zoom_fixture.h"

namespace Velto {
namespace {

using Names = std::vector<std::string>;
using Velto::Test::WindowHost;

Win32LowLevelInputSource* g_source = nullptr;

// The program's window procedure in short: the input source hears every message first.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"DemoDrawerZoomTest";

class DemoDrawerZoomTest : public testing::Test {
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
        Velto::Test::ActiveGameKitLog() = &events_;
    }
    void TearDown() override {
        ClearMillisecondsOverride();
        Velto::Test::ActiveGameKitLog() = nullptr;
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
        host_.window = CreateWindowExW(0, kClass, u"drawer", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                       nullptr, nullptr);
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
        Velto::Test::CZoomEventRecorder::StaticClassInfo();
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
    // Into the garden past the splash and the main menu, its fade-in over.
    bool IntoTheGarden() {
        for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame)
            Frame();
        if (Current() != "DMainMenu")
            return false;
        Click(646, 358);
        if (!FramesUntil([&] { return Current() == "Garden"; }))
            return false;
        for (int frame = 0; frame < 12; ++frame)
            Frame();
        return true;
    }
    // A recorder of the object's zoom events, writing "<label> <event>" into events_.
    void Record(const std::shared_ptr<CHierarchyObject>& object, const std::string& label) {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        const auto recorder = DynamicCast<Velto::Test::CZoomEventRecorder>(
            scene->NewObject(label + " recorder", "CTestZoomEventRecorder", nullptr));
        ASSERT_TRUE(recorder && recorder->Watch(object));
        recorder->label = label;
    }
    Names TakeEvents() { return std::exchange(events_, {}); }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    bool registered_ = false;
    std::string savedDataHome_;
    std::shared_ptr<CProject> project_;
    std::uint32_t clock_ = 0;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    Names events_;
};

TEST_F(DemoDrawerZoomTest, TheDrawerOpensItsCloseUpAndTheCloseButtonAndTheShadeCloseIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto zoomScene = Find<CZoomScene>("Scene.Zoom scene");
    const auto closeUp = Find<CZoomContent>("Scene.Zoom scene.Zoom holder.Zooms.Drawer close-up");
    ASSERT_TRUE(zoomScene && closeUp);
    EXPECT_FALSE(zoomScene->IsVisible());
    Record(zoomScene, "scene");
    Record(closeUp, "close-up");
    const auto opened = [&] { return !zoomScene->IsInTransition() && closeUp->IsVisible(); };
    const auto closed = [&] { return !zoomScene->IsInTransition() && !zoomScene->IsVisible(); };

    // The drawer: the open events, then the show scenario fades the close-up in and ends.
    Click(920, 680);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShow"}));
    EXPECT_TRUE(zoomScene->IsInTransition());
    ASSERT_TRUE(FramesUntil(opened, 20));
    EXPECT_EQ(TakeEvents(), (Names{"close-up AfterShow"}));
    EXPECT_EQ(zoomScene->GetContent(), closeUp);
    project_->Render();
    const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
    Velto::Test::ExpectGoldenFrame(
        Velto::Test::ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                        : nullptr),
        Velto::Test::DataFile("demo/garden_drawer_open_1024x768.png"), dir_.File("drawer.rgba"), "Drawer open", 2);

    // The close button at the close-up's upper right: the hide events, then it is gone.
    Click(720, 232);
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHiding", "scene OnHideLast", "scene OnHide"}));
    ASSERT_TRUE(FramesUntil(closed, 20));
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHide"}));
    EXPECT_FALSE(closeUp->IsVisible());

    // Opened again, a click on the shade beside it closes it the same way.
    Click(920, 680);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShow"}));
    ASSERT_TRUE(FramesUntil(opened, 20));
    TakeEvents();
    Click(150, 300);
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHiding", "scene OnHideLast", "scene OnHide"}));
    ASSERT_TRUE(FramesUntil(closed, 20));
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHide"}));
}

TEST_F(DemoDrawerZoomTest, TheMapThumbnailPopsUpTheMap) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto zoomScene = Find<CZoomScene>("Scene.Zoom scene");
    const auto map = Find<CZoomContent>("Scene.Zoom scene.Pop-up holder.Pop-ups.Map");
    ASSERT_TRUE(zoomScene && map);
    Record(zoomScene, "scene");

    Click(952, 84);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShowPopUp"}));
    EXPECT_EQ(map->GetTextureName(), "map.png");
    ASSERT_TRUE(FramesUntil([&] { return !zoomScene->IsInTransition(); }, 20));
    EXPECT_TRUE(map->IsVisible());
    EXPECT_TRUE(Find<CWidget>("Scene.Map thumb")->IsVisible()) << "the thumbnail stays";
    Click(150, 300);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnHideLast", "scene OnHidePopUp"}));
    ASSERT_TRUE(FramesUntil([&] { return !zoomScene->IsInTransition() && !zoomScene->IsVisible(); }, 20));
    EXPECT_FALSE(map->IsVisible());
}

} // namespace
} // namespace Velto
