// The garden's scripted lamp and door, played through: the engine core on a copy of demo/
// with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio
// device, and mouse clicks pushed as SDL events that reach the Win32 input source through
// the window procedure. The locked door only knocks; the switch lights the lamp (its glow
// fades in, with the lamp's sound); then the door leads into the hall.
#include <gtest/gtest.h>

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
#include "widgets/toggle_button.h"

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

const char16_t* kClass = u"DemoLampDoorTest";

class DemoLampDoorTest : public testing::Test {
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
        host_.window = CreateWindowExW(0, kClass, u"lamp and door", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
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

TEST_F(DemoLampDoorTest, TheDoorOpensOnlyOnceTheLampIsLit) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    const auto glow = Find<CPanel>("Scene.Lamp glow");
    const auto lampSwitch = Find<CToggleButton>("Scene.Lamp switch");
    ASSERT_TRUE(glow && lampSwitch);
    EXPECT_FALSE(glow->IsVisible());
    EXPECT_FALSE(lampSwitch->IsToggled());

    // The door while the lamp is dark: a knock, no switch.
    Click(700, 490);
    EXPECT_TRUE(Playing("Door_Locked.snd"));
    EXPECT_FALSE(project_->IsFadeOutPending());
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    EXPECT_EQ(Current(), "Garden");

    // The switch: the glow fades in to full alpha, with the lamp's sound.
    Click(332, 568);
    EXPECT_TRUE(lampSwitch->IsToggled());
    EXPECT_TRUE(Playing("Lamp_On.snd"));
    EXPECT_TRUE(glow->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return glow->GetColor().a == 1.0f && !glow->IsFading(); }, 20));

    // Now the door leads into the hall.
    Click(700, 490);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
}

} // namespace
} // namespace Velto
