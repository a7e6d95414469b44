// The hall's count of deeds, played by SDL events: the door opened with the chest's key and
// the coin set on the pedestal each count one down; after both the hall chimes and shows
// "Well done", and not before.
#include <gtest/gtest.h>

#include <memory>

#include "game/hud/counter.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/active_element.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/test_support.h"
#include "widgets/label.h"

namespace Velto {
namespace {

class DemoHallDeedsTest : public Velto::Test::DemoGame {};

TEST_F(DemoHallDeedsTest, TheDoorAndThePedestalTogetherEarnTheChimeAndTheWellDone) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto pedestal = Find<CItemBox>("Scene.Pedestal");
    const auto deeds = Find<CCounter>("Scene.Deeds");
    const auto praise = Find<CLabel>("Scene.Well done");
    ASSERT_TRUE(bar && key && coin && door && pedestal && deeds && praise);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    EXPECT_EQ(deeds->value, 2);
    EXPECT_FALSE(praise->IsVisible());

    // The chest's key opens the door: one deed.
    Click(200, 610);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == key && !key->IsFlying(); }, 200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    Click(512, 350);
    ASSERT_EQ(door->GetStateName(), "Open");
    EXPECT_EQ(deeds->value, 1);
    Frame();
    EXPECT_FALSE(praise->IsVisible()) << "one deed is not enough";

    // The coin on the pedestal: the second.
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(820, 600);
    ASSERT_EQ(pedestal->GetInsertedItem(), coin);
    EXPECT_EQ(deeds->value, 0);
    EXPECT_TRUE(Playing("Chime.snd"));
    Frame();
    EXPECT_TRUE(praise->IsVisible());
}

} // namespace
} // namespace Velto
