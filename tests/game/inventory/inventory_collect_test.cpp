// Collecting items into the bar: the item flies from its item object into the first empty
// slot, the slot shows its icon when the flight lands, a full strip grows a slot from the
// reference slot, and the bar stays open while the flight runs.
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/item_object.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"

#include <algorithm>

namespace Velto::Test {
namespace {

// Builds a bar with three slots in a strip, a panel that receives the flights and a coin with an
// object in the scene, then follows items from collection to rest. An item gets its slot as soon
// as it is accepted, but a piece that flies is counted only when it lands. The tests therefore
// check the state straight after the call and, where a flight runs, again after stepping frames.
// Events and particle calls end up in one log, which TakeLog hands over and empties, so each check
// sees only what happened since the last one.
class InventoryCollectTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        strip = Make<CPanel>("Slots", bar);
        strip->SetWidth(480.0f);
        strip->SetHeight(80.0f);
        strip->SetPosition({100.0f, 680.0f});
        flights = Make<CPanel>("Flights");
        ASSERT_TRUE(SetReference(bar, "Slots panel", strip));
        ASSERT_TRUE(SetReference(bar, "Item Flight Root", flights));
        // Slot positions are 40, 120 and 200 inside the strip, a step of 80; the growth test
        // relies on the last one.
        for (int i = 0; i < 3; ++i)
            slots.push_back(MakeSlot("Slot " + std::to_string(i), 40.0f + 80.0f * static_cast<float>(i)));
        coin = MakeItem("Coin");
        coinObject = Make<CItemObject>("Coin object");
        coinObject->SetPosition({500.0f, 300.0f});
        // The link is made in both directions: the object refers to the coin by GUID here, and the
        // coin is given its object directly below.
        ASSERT_TRUE(SetReference(coinObject, "Item reference", coin));
        coin->SetItemObject(coinObject);
    }

    // Sets a reference by the property's name and returns false when the object has no such
    // property, so a misspelt name stops the test at its ASSERT_TRUE.
    static bool SetReference(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                             const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
        return property && property->SetGuid(target->GetGuid());
    }

    // Adds a slot under the strip, with its pivot in the middle of the 64 by 64 area so that x is
    // the slot's centre. OnEnter is called by hand, so a test can use the slot before it has run a
    // frame.
    std::shared_ptr<CInventorySlot> MakeSlot(const std::string& name, float x) {
        auto slot = Make<CInventorySlot>(name, strip);
        slot->SetWidth(64.0f);
        slot->SetHeight(64.0f);
        slot->SetPivot({32.0f, 32.0f});
        slot->SetPosition({x, 40.0f});
        slot->OnEnter();
        return slot;
    }

    // The icon path is built from the name, so "Coin" gives "items/Coin.png", the texture later
    // expected on both the flight and the slot.
    std::shared_ptr<CItem> MakeItem(const std::string& name) {
        auto item = Make<CItem>(name);
        item->SetWidth(100.0f);
        item->SetHeight(50.0f);
        item->FindProperty("Icon Image", "")->SetString("items/" + name + ".png");
        return item;
    }

    // Looks only at the first child of the flight panel. With two flights running it returns one
    // of them, and null means the panel is empty or its first child is not a flight.
    std::shared_ptr<CItemFlight> FindFlight() const {
        return flights->GetChildCount() > 0 ? DynamicCast<CItemFlight>(flights->GetChild(0)) : nullptr;
    }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CPanel> strip;
    std::shared_ptr<CPanel> flights;
    std::vector<std::shared_ptr<CInventorySlot>> slots;
    std::shared_ptr<CItem> coin;
    std::shared_ptr<CItemObject> coinObject;
};

TEST_F(InventoryCollectTest, CollectedItemFliesFromItsObjectIntoTheFirstEmptySlot) {
    // With the key in slot 0, the first empty slot is slot 1, so the test can tell a search from
    // simply taking the front slot.
    ASSERT_TRUE(slots[0]->PutItem(MakeItem("Key")));
    LogEvent(bar, "OnCollected");
    ItemEventRecord request;
    request.source = coinObject;
    ASSERT_TRUE(coin->Collect(request));
    EXPECT_EQ(TakeLog(), GameKitLog{"OnCollected"});
    EXPECT_EQ(slots[1]->GetItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(coin->GetInventorySlot(), slots[1]);
    EXPECT_EQ(coin->GetFlightsRunning(), 1);
    // The coin already counts as an item of the bar while it is still flying.
    EXPECT_EQ(bar->GetItems().size(), 2u);

    const std::shared_ptr<CItemFlight> flight = FindFlight();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->GetContent(), coin);
    EXPECT_EQ(flight->GetTextureName(), "items/Coin.png");
    EXPECT_EQ(flight->GetStartPoint().x, 500.0f);
    EXPECT_EQ(flight->GetStartPoint().y, 300.0f);
    EXPECT_EQ(flight->GetLegCount(), 2u) << "the pause in the middle, then the slot";
    EXPECT_TRUE(bar->HasFlyingSlotItem());
    EXPECT_FALSE(bar->CanCloseNow());
    // The slot keeps the icon hidden while the item is on its way.
    RunFrames(2);
    const std::shared_ptr<CPanel> display = slots[1]->GetDisplayPanel();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->GetTextureName(), "items/Coin.png");
    EXPECT_FALSE(display->IsVisibleLocal());

    // The cap of 2000 frames keeps a flight that never lands from hanging the test; the check
    // after the loop fails instead.
    for (int frame = 0; frame < 2000 && FindFlight(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(FindFlight());
    EXPECT_EQ(coin->GetFlightsRunning(), 0);
    EXPECT_EQ(coin->GetInstancesCollected(), 1);
    EXPECT_FALSE(bar->HasFlyingSlotItem());
    // The display panel is checked after one more frame, once the flight has gone.
    RunFrames(1);
    EXPECT_TRUE(display->IsVisibleLocal());
    EXPECT_EQ(display->GetTextureName(), "items/Coin.png");
    EXPECT_TRUE(bar->CanCloseNow());
}

TEST_F(InventoryCollectTest, FullStripGrowsASlotFromTheReferenceSlot) {
    const auto reference = MakeSlot("Reference", 0.0f);
    ASSERT_TRUE(SetReference(bar, "Ref Slot", reference));
    // MakeSlot put the reference under the strip like any other slot. Taken out of the bar's list,
    // it is not an empty slot the coin could land in, and the count stays at three.
    bar->RemoveSlot(reference);
    ASSERT_TRUE(bar->FindProperty("Slots Offset", "")->SetVec2({80.0f, 0.0f}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(slots[static_cast<std::size_t>(i)]->PutItem(MakeItem("Filler " + std::to_string(i))));
    EXPECT_EQ(bar->GetItems().size(), 3u);
    EXPECT_EQ(bar->GetSlots().size(), 3u);

    ItemEventRecord request;
    // With this flag the piece is counted within the Collect call, so no frames are run before the
    // checks.
    request.flags = ItemEventRecord::kAtOnce;
    ASSERT_TRUE(coin->Collect(request));
    ASSERT_EQ(bar->GetSlots().size(), 4u);
    const auto grown = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->GetName(), "__INV_SLOT_3_");
    // The last slot stands at 200 and the offset is 80, which gives 280.
    EXPECT_EQ(grown->GetPosition().x, 280.0f);
    EXPECT_EQ(grown->GetParent(), strip);
    EXPECT_EQ(coin->GetFlightsRunning(), 0) << "collected at once";
    EXPECT_EQ(coin->GetInstancesCollected(), 1);
    EXPECT_FALSE(FindFlight());

    // Without a reference slot a full strip refuses.
    const auto extra = MakeItem("Extra");
    // The reference now names an item instead of a slot. Setting the GUID still succeeds, but the
    // bar has nothing to grow from, and all four slots are taken by the fillers and the coin.
    ASSERT_TRUE(SetReference(bar, "Ref Slot", extra));
    EXPECT_FALSE(bar->OnCollected(extra));
}

TEST_F(InventoryCollectTest, ASecondCopyOfAHeldItemCountsOneMorePiece) {
    ASSERT_TRUE(slots[0]->PutItem(coin));
    EXPECT_EQ(slots[0]->GetItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_FALSE(FindFlight());
    // A second copy of a held item counts one more piece on its way.
    EXPECT_TRUE(bar->OnCollected(coin));
    // No frame has run and nothing has landed, so the extra piece is only pending; it takes no
    // second slot.
    EXPECT_EQ(coin->GetPiecesInFlight(), 1);
    EXPECT_FALSE(slots[1]->HasItem());
}

TEST_F(InventoryCollectTest, ASecondHalfCollectedInFlightLandsWithItsOwnFlight) {
    // The particle double writes to the fixture's log, which lets the test count particle calls as
    // log lines.
    RecordingParticleEffects effects(log);
    const auto sparkle = Make<CPanel>("Sparkle");
    ASSERT_TRUE(SetReference(bar, "Flight end Particle", sparkle));
    const auto clone = Make<CPanel>("Clone");
    effects.cloneResult = clone;
    const auto note = MakeItem("Note");
    ASSERT_TRUE(note->FindProperty("Type", "")->SetInt(CItem::kMultiPart));
    ASSERT_TRUE(note->FindProperty("Parts Needed", "")->SetInt(2));
    // Two instances are needed because each half is collected with its own Collect call; none are
    // left once both have landed.
    ASSERT_TRUE(note->FindProperty("instances left", "")->SetInt(2));
    const auto left = Make<CItemObject>("Left half");
    left->SetPosition({500.0f, 300.0f});
    const auto right = Make<CItemObject>("Right half");
    right->SetPosition({300.0f, 200.0f});

    ItemEventRecord first;
    first.source = left;
    ASSERT_TRUE(note->Collect(first));
    RunFrames(3);
    ASSERT_TRUE(FindFlight()) << "the first half is still on its way";
    ItemEventRecord second;
    second.source = right;
    ASSERT_TRUE(note->Collect(second));
    EXPECT_EQ(note->GetPiecesInFlight(), 2) << "the second half waits for a landing";
    EXPECT_EQ(note->GetInstancesCollected(), 0);
    EXPECT_EQ(note->GetFlightsRunning(), 2);
    EXPECT_EQ(note->GetInventorySlot(), slots[0]) << "one slot for both halves";
    EXPECT_FALSE(slots[1]->HasItem());
    // Drops what the two pick-ups logged, so the counts below cover the landings alone.
    TakeLog();

    // Each landing counts one half; only the first plays the slot's dock particle.
    std::vector<std::int32_t> heldAtLanding;
    // A drop in the number of running flights marks a landing. Going from 2 to 1 records one piece
    // held and from 1 to 0 records two, giving {1, 2}; two landings in the same frame would leave
    // a single entry and fail the comparison.
    std::int32_t flightsBefore = note->GetFlightsRunning();
    for (int frame = 0; frame < 4000 && note->IsFlying(); ++frame) {
        RunFrames(1);
        if (note->GetFlightsRunning() != flightsBefore) {
            heldAtLanding.push_back(note->GetInstancesCollected());
            flightsBefore = note->GetFlightsRunning();
        }
    }
    ASSERT_FALSE(note->IsFlying());
    EXPECT_EQ(heldAtLanding, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(note->GetPiecesInFlight(), 0);
    EXPECT_EQ(note->GetInstancesLeft(), 0);
    EXPECT_TRUE(note->IsComplete());
    EXPECT_EQ(note->GetCounterText(), "2/2");
    const GameKitLog landed = TakeLog();
    // Calling rfind with position 0 can match only at the start of the line, so this counts lines
    // beginning with "play ".
    const auto plays = std::count_if(landed.begin(), landed.end(),
                                     [](const std::string& line) { return line.rfind("play ", 0) == 0; });
    EXPECT_EQ(plays, 1) << "one dock particle for the item's first landing";
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "clone Sparkle under Slot 0"), 1);
    EXPECT_FALSE(FindFlight()) << "both flights deleted themselves";
}

} // namespace
} // namespace Velto::Test
