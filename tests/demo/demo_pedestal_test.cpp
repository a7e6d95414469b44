// The hall's pedestal and keyhole, played through: the engine core on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio device, and
// mouse clicks pushed as SDL events that reach the Win32 input source through the window
// procedure. The coin is picked up into the bar; taken out and used on the keyhole it knocks
// and flies back into the bar; taken out again and used on the pedestal it stays there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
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
#include "widgets/panel.h"

namespace Velto {
namespace {


class DemoPedestalTest : public Velto::Test::DemoGame {};

TEST_F(DemoPedestalTest, TheCoinKnocksOnTheKeyholeThenRestsOnThePedestal) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto pedestal = Find<CItemBox>("Scene.Pedestal");
    const auto keyhole = Find<CItemBox>("Scene.Keyhole");
    ASSERT_TRUE(bar && coin && pedestal && keyhole);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);

    // The coin flies into the first slot.
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));

    // Over the bar it rises; the coin's slot gives the coin onto the cursor.
    const auto takeCoin = [&] {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
        Click(227, 715);
    };
    takeCoin();
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(bar->GetState(), 1) << "a mouse tap: the coin is the cursor";

    // The keyhole takes only a key: a knock, and the coin goes back into the bar.
    Click(300, 400);
    EXPECT_TRUE(Playing("Door_Locked.snd"));
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(keyhole->GetInsertedItem(), nullptr);
    EXPECT_EQ(slot->GetItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    // It flies from the keyhole into its slot, which shows it again once it lands.
    EXPECT_TRUE(coin->IsFlying());
    ASSERT_TRUE(FramesUntil([&] { return !coin->IsFlying(); }, 200));

    // The pedestal takes it, with a chime; the coin has left the bar.
    takeCoin();
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(820, 600);
    EXPECT_TRUE(Playing("Chime.snd"));
    EXPECT_EQ(pedestal->GetInsertedItem(), coin);
    EXPECT_TRUE(pedestal->HasGoodItem());
    EXPECT_EQ(slot->GetItem(), nullptr);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    const std::shared_ptr<CPanel> shown = pedestal->GetDisplayPanel();
    ASSERT_TRUE(shown);
    Frame();
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(shown->GetTextureName(), coin->GetBoxIcon());
}

} // namespace
} // namespace Velto
