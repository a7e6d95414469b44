// The demo's coin: it lies in the hall and refers to the item the HUD holds. A click plays
// "Item_Finding"; the coin flies along its curve into the first of the bar's six slots, the
// bar rises while it flies and cannot close before the slot shows the coin.
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/item_object.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>

namespace Velto::Test {
namespace {

// The test runs two hierarchies side by side: the kit's own holds the HUD with the bar and the
// item, and a second one holds the hall with the object to click. Both get the same owner, which
// records the sounds played. After the click, the test steps both hierarchies by hand until the
// flight object leaves its parent in the HUD, then checks the item's counters and the slot's
// panel.
class DemoCoinTest : public GameKit {
protected:
    // The hall was given the kit's owner, so it is cleared and dropped before the kit's teardown.
    // It is still null if the HUD failed to load.
    void TearDown() override {
        if (hall)
            hall->Clear();
        hall.reset();
        GameKit::TearDown();
    }

    // Returns false when the file does not parse as well as when the hierarchy refuses it.
    static bool Load(CHierarchy& into, const std::string& file) {
        const std::string bytes = ReadFileBytes(VELTO_DEMO_DIR "/Game/scenes/" + file);
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
        return document && into.LoadFromXmlLocked(*document, true);
    }

    std::shared_ptr<CHierarchy> hall;
};

TEST_F(DemoCoinTest, ClickedCoinFliesIntoTheFirstSlotWhileTheBarRises) {
    // The HUD comes first, so the item already exists when the hall's object that refers to it
    // loads.
    ASSERT_TRUE(Load(*hierarchy, "hud.kyvemap"));
    hall = CreateHierarchy(false, false);
    hall->SetOwner(owner);
    ASSERT_TRUE(Load(*hall, "hall.kyvemap"));
    const auto bar = DynamicCast<CInventory>(hierarchy->FindObjectByPath("HUDScene.Inventory"));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetSlots().size(), 6u);
    for (const auto& slot : bar->GetSlots())
        EXPECT_TRUE(bar->IsSlotInView(slot, true)) << slot->GetName();
    const auto coin = DynamicCast<CItem>(hierarchy->FindObjectByPath("HUDScene.Coin"));
    const auto coinObject = DynamicCast<CItemObject>(hall->FindObjectByPath("Scene.Coin"));
    ASSERT_TRUE(coin && coinObject);
    EXPECT_EQ(coin->GetItemName(), "ITEM_COIN") << "a key of the demo's texts";
    EXPECT_EQ(coinObject->GetItem(), coin);
    EXPECT_TRUE(std::filesystem::exists(VELTO_DEMO_DIR "/Game/pictures/" + coin->GetSlotIcon()));
    hierarchy->Enter();
    hall->Enter();

    coinObject->MouseClick(0, coinObject->GetPositionAbsolute());
    const std::vector<std::string> sounds = std::exchange(owner->playedSounds, {});
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Item_Finding"), sounds.end());
    const auto first = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    EXPECT_EQ(first->GetName(), "Slot 1");
    // The slot holds the item from the click on, while the flight is still running.
    EXPECT_EQ(first->GetItem(), coin);
    const auto flights = hierarchy->FindObjectByPath("HUDScene.Item flights");
    ASSERT_TRUE(flights);
    ASSERT_EQ(flights->GetChildCount(), 1u);
    const auto flight = DynamicCast<CItemFlight>(flights->GetChild(0));
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->GetStartPoint().x, 620.0f);
    EXPECT_EQ(flight->GetStartPoint().y, 560.0f);

    const float closedY = bar->GetPosition().y;
    // Y grows downwards, so the highest position is the smallest y.
    float highest = closedY;
    int frames = 0;
    // The cap turns a flight that never ends into a failure instead of a hang: at 2000 passes the
    // check after the loop fails.
    while (flights->GetChildCount() > 0 && frames < 2000) {
        hierarchy->Update(kFrameTime);
        hall->Update(kFrameTime);
        highest = std::min(highest, bar->GetPosition().y);
        // The last update may remove the flight, and from then on the bar may close.
        EXPECT_TRUE(flights->GetChildCount() == 0 || !bar->CanCloseNow());
        ++frames;
    }
    EXPECT_LT(frames, 2000);
    EXPECT_FLOAT_EQ(highest, 648.0f) << "the bar rose while the coin flew";
    EXPECT_EQ(coin->GetFlightsRunning(), 0);
    EXPECT_EQ(coin->GetInstancesCollected(), 1);
    RunFrames(1);
    const std::shared_ptr<CPanel> display = first->GetDisplayPanel();
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->IsVisible());
    EXPECT_EQ(display->GetTextureName(), "coin.png");
}

} // namespace
} // namespace Velto::Test
