// The hall's chest puzzle, played through: the engine core on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio device, a
// temporary data folder, and mouse clicks pushed as SDL events that reach the Win32 input
// source through the window procedure. The chest glows under the pointer and names itself in
// the HUD's cursor text (read back and compared with a reviewed golden in tests/data/demo;
// VELTO_WRITE_GOLDENS=1 writes it), gives the key into the bar and opens; the key taken from
// the bar opens the door, and the doorway behind it leads to the garden. The coin used on the
// door leaves it closed and goes back into the bar. The painting shows its caption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/sudden_zoom.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/panel.h"

namespace Velto {
namespace {


class DemoChestPuzzleTest : public Velto::Test::DemoGame {};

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

    // The painting answers a click with its caption, and zooms on its eyes for a second; the
    // coin is clicked once the camera is back.
    EXPECT_FALSE(caption->IsVisible());
    Click(220, 200);
    EXPECT_TRUE(caption->IsVisible());
    const auto zoom = Find<CSuddenZoom>("Scene.Portrait zoom");
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(FramesUntil([&] { return !zoom->IsActive(); }, 30));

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
