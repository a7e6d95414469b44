// The hall's chest puzzle, played through: the engine core on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio device, a
// temporary data folder, and mouse clicks pushed as SDL events that reach the Win32 input
// source through the window procedure. The chest glows under the pointer (read back and
// compared with a reviewed golden in tests/data/demo; VELTO_WRITE_GOLDENS=1 writes it), gives
// the key into the bar and opens; the key taken from the bar opens the door, and the doorway
// behind it leads to the garden. The coin used on the door leaves it closed and goes back into
// the bar. The painting shows its caption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/engine/engine_core.h"
#include "core/host.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "game/game_classes.h"
#include "game/game_objects_library.h"
#include "game/active_element.h"
#include "game/inventory.h"
#include "game/inventory_slot.h"
#include "game/item.h"
#include "game/hierarchy_switcher.h"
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
#include "widgets/label.h"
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

const char16_t* kClass = u"DemoChestPuzzleTest";

class DemoChestPuzzleTest : public testing::Test {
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
        host_.window = CreateWindowExW(0, kClass, u"chest", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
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
    // Past the splash and the menu, through the garden into the hall, its fade-in over.
    bool IntoTheHall() {
        if (!PastTheSplash())
            return false;
        Click(646, 358);
        if (!FramesUntil([&] { return Current() == "Garden"; }))
            return false;
        for (int frame = 0; frame < 12; ++frame)
            Frame();
        Click(512, 444);
        if (!FramesUntil([&] { return Current() == "Hall"; }))
            return false;
        for (int frame = 0; frame < 12; ++frame)
            Frame();
        return true;
    }
    // Over the bar it rises; the item's slot gives the item onto the cursor.
    void TakeFromTheBar(const std::shared_ptr<CInventory>& bar) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
        Click(227, 715);
    }
    Velto::Test::SFrame ReadBack() {
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return Velto::Test::ReadFrame(
            lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr);
    }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    bool registered_ = false;
    std::string savedDataHome_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(DemoChestPuzzleTest, TheChestGivesTheKeyThatOpensTheDoorToTheGarden) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    const auto chest = Find<CActiveElement>("Scene.Chest");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto doorway = Find<CHierarchySwitcher>("Scene.Doorway");
    ASSERT_TRUE(bar && key && chest && door && doorway);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);

    // Held over the chest for 0.3 s, the glow has faded in fully.
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 200, 610, false));
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_EQ(chest->GetHighlight().GetLevel(), 1.0f);
    project_->Render();
    Velto::Test::ExpectGoldenFrame(ReadBack(), Velto::Test::DataFile("demo/hall_chest_glow_1024x768.png"),
                                   dir_.File("chest.rgba"), "Chest glowing", 3);

    // The chest opens and the key flies into the first slot.
    Click(200, 610);
    EXPECT_EQ(chest->GetStateName(), "Open");
    EXPECT_EQ(chest->GetTextureName(), "chest_open.png");
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == key && !key->IsFlying(); }, 200));

    // The key opens the door and is used up; the doorway shows.
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    EXPECT_FALSE(doorway->IsVisible());
    Click(512, 350);
    EXPECT_EQ(door->GetStateName(), "Open");
    EXPECT_EQ(door->GetTextureName(), "hall_door_open.png");
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(slot->GetItem(), nullptr);
    Frame();
    EXPECT_TRUE(doorway->IsVisible());

    // Through the doorway into the garden.
    Click(528, 350);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 80)) << Current();

    // Closing the game leaves the player's profile files.
    project_->Shutdown(false);
    project_.reset();
    const std::string folder = dir_.File("data/Velto/Velto Demo/SE/profile/");
    EXPECT_TRUE(std::filesystem::exists(folder + "GlobalProfile.prf"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Profile_01.prf"));
}

TEST_F(DemoChestPuzzleTest, TheCoinLeavesTheDoorClosedAndGoesBackIntoTheBar) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto doorway = Find<CHierarchySwitcher>("Scene.Doorway");
    const auto caption = Find<CLabel>("Scene.Painting caption");
    ASSERT_TRUE(bar && coin && door && doorway && caption);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);

    // The painting answers a click with its caption.
    EXPECT_FALSE(caption->IsVisible());
    Click(220, 200);
    EXPECT_TRUE(caption->IsVisible());

    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(512, 350);
    EXPECT_EQ(door->GetStateName(), "Default");
    EXPECT_EQ(door->GetTextureName(), "hall_door.png");
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(slot->GetItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    Frame();
    EXPECT_FALSE(doorway->IsVisible());
    EXPECT_EQ(Current(), "Hall");
}

} // namespace
} // namespace Velto
