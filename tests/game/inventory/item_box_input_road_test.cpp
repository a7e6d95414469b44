// An item carried out of the bar into a box by SDL mouse events on SDL's offscreen driver,
// through the window procedure, the input service and the widgets input manager: a click on
// the slot takes the coin onto the cursor, a click on the box puts it in; dragged with the
// button held, the coin's icon follows the pointer into the box.
#include "game/inventory/inventory.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "input/widgets_input_manager.h"
#include "support/game_kit.h"
#include "support/input_road.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

class ItemBoxInputRoadTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close(hierarchy.get());
        GameKit::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // Pressed at the start, moved 20 pixels a frame, released at the end.
    void Drag(int fromX, int fromY, int toX, int toY, const std::function<void()>& beforeRelease) {
        Move(fromX, fromY);
        ASSERT_TRUE(road.Press(fromX, fromY));
        Frame();
        const int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 20;
        for (int step = 1; step <= steps; ++step)
            Move(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        beforeRelease();
        ASSERT_TRUE(road.Release(toX, toY));
        Frame();
        Frame();
    }
    void Click(int x, int y) {
        Move(x, y);
        ASSERT_TRUE(road.Press(x, y));
        Frame();
        ASSERT_TRUE(road.Release(x, y));
        Frame();
        Frame();
    }

    InputRoad road;
};

TEST_F(ItemBoxInputRoadTest, ATapOnTheSlotTakesTheCoinAndATapOnTheBoxPutsItIn) {
    const auto bar = Make<CInventory>("Inventory");
    const auto slot = Make<CInventorySlot>("Slot", bar);
    const auto coin = Make<CItem>("Coin");
    const auto box = Make<CItemBox>("Pedestal");
    ASSERT_TRUE(bar && slot && coin && box);
    slot->SetPosition({100.0f, 500.0f});
    slot->SetWidth(64.0f);
    slot->SetHeight(64.0f);
    ASSERT_TRUE(slot->PutItem(coin));
    box->SetPosition({400.0f, 200.0f});
    box->SetWidth(80.0f);
    box->SetHeight(60.0f);
    box->itemPattern = "Coin";
    box->OnLoaded();
    LogEvent(box, "Item Inserted");
    LogEvent(box, "Unfit Item Clicked");
    hierarchy->Enter();
    Frame();

    Click(132, 532);
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kCarried);
    EXPECT_EQ(bar->GetState(), 1) << "a tap by the mouse shows the coin as the cursor";
    EXPECT_EQ(cursor->NameOnLayer(CInventory::kCarriedCursorLayer), coin->GetIcon());
    const Log sounds = owner->playedSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Item_Pick_from_Inventory"), sounds.end());
    TakeLog();

    Click(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr) << "the coin left the bar";
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(coin->GetOwnerSlot(), box);
    EXPECT_FALSE(coin->IsCollectable());
    EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u);
    EXPECT_EQ(road.input()->GetWidgetsInputManager()->GetFilter().GetActiveFilterName(), "NO FILTER");

    // A click on the full box gives the coin back onto the cursor; let go over the empty slot,
    // it cannot go into the bar any more and returns to the box.
    LogEvent(box, "Item Removed");
    Click(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Removed"});
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(box->GetInsertedItem(), nullptr);
    Click(132, 532);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr);
}

TEST_F(ItemBoxInputRoadTest, ADragWithTheButtonHeldCarriesTheCoinsIconUnderThePointerIntoTheBox) {
    const auto bar = Make<CInventory>("Inventory");
    const auto slot = Make<CInventorySlot>("Slot", bar);
    const auto coin = Make<CItem>("Coin");
    const auto box = Make<CItemBox>("Pedestal");
    ASSERT_TRUE(bar && slot && coin && box);
    ASSERT_TRUE(coin->FindProperty("Icon Image", "")->SetString("coin.png"));
    slot->SetPosition({100.0f, 500.0f});
    slot->SetWidth(64.0f);
    slot->SetHeight(64.0f);
    ASSERT_TRUE(slot->PutItem(coin));
    box->SetPosition({400.0f, 200.0f});
    box->SetWidth(80.0f);
    box->SetHeight(60.0f);
    box->itemPattern = "Coin";
    box->OnLoaded();
    LogEvent(box, "Item Inserted");
    hierarchy->Enter();
    Frame();

    // Far enough that the drag is no quick grab, whatever the clock says.
    Drag(132, 532, 440, 230, [&] {
        ASSERT_EQ(bar->GetSelectedItem(), coin);
        EXPECT_EQ(bar->GetState(), 0) << "a drag by the mouse";
        EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u) << "the cursor stays plain";
        const std::shared_ptr<CPanel> icon = bar->GetDragPanel();
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->IsVisibleLocal()) << "the icon is what follows the pointer";
        EXPECT_EQ(icon->GetTextureName(), "coin.png");
        EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().x, 440.0f);
        EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().y, 230.0f);
        EXPECT_EQ(slot->GetItem(), coin) << "the slot keeps it until it is put somewhere";
    });
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_FALSE(bar->GetDragPanel()->IsVisibleLocal());
    EXPECT_EQ(road.input()->GetWidgetsInputManager()->GetFilter().GetActiveFilterName(), "NO FILTER");
}

} // namespace
} // namespace Velto::Test
