// The flights of items out of a carry and from the item panel, and the closing of the gaps in
// the slot strip: a dropped item flies from where it was let go back into its slot, one that
// cannot be in the bar flies back to its owner in the scene, a panel flight starts at the
// panel start position, and removing an item moves the items behind it forward.
#include "game/inventory/inventory.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/item_object.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Velto::Test {
namespace inventory_flights {
namespace {

using Names = std::vector<std::string>;

class InventoryFlightsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        ASSERT_TRUE(InitAllTypes());
        input = std::make_shared<FakeInput>();
        core.input = input;
        bar = Make<CInventory>("Inventory");
        strip = Make<CPanel>("Slots", bar);
        strip->SetPosition({100.0f, 680.0f});
        strip->SetWidth(480.0f);
        strip->SetHeight(80.0f);
        hudLayer = Make<CPanel>("HUD layer");
        flights = Make<CPanel>("Flights", hudLayer);
        staticFlights = Make<CPanel>("Static flights");
        ASSERT_TRUE(SetReference(bar, "Slots panel", strip));
        ASSERT_TRUE(SetReference(bar, "Item Flight Root", flights));
        ASSERT_TRUE(SetReference(bar, "Static Item Flight Root", staticFlights));
        ASSERT_TRUE(bar->FindProperty("Slots Offset", "")->SetVec2({80.0f, 0.0f}));
        for (int i = 0; i < 4; ++i) {
            auto slot = Make<CInventorySlot>("Slot " + std::to_string(i), strip);
            slot->SetWidth(64.0f);
            slot->SetHeight(64.0f);
            slot->SetPivot({32.0f, 32.0f});
            slot->SetPosition({40.0f + 80.0f * static_cast<float>(i), 40.0f});
            slot->OnEnter();
            slots.push_back(slot);
        }
        coin = MakeItem("Coin");
        ASSERT_TRUE(slots[1]->PutItem(coin));
    }
    void TearDown() override {
        core.input.reset();
        GameKit::TearDown();
    }

    static bool SetReference(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                             const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
        return property && property->SetGuid(target->GetGuid());
    }
    std::shared_ptr<CItem> MakeItem(const std::string& name) {
        auto item = Make<CItem>(name);
        item->SetWidth(40.0f);
        item->SetHeight(40.0f);
        item->FindProperty("Icon Image", "")->SetString("items/" + name + ".png");
        return item;
    }
    static std::shared_ptr<CItemFlight> FlightUnder(const std::shared_ptr<CHierarchyObject>& root) {
        return root->GetChildCount() > 0 ? DynamicCast<CItemFlight>(root->GetChild(0)) : nullptr;
    }
    // Frames until no flight is left under the root; false when one is still flying.
    bool Land(const std::shared_ptr<CHierarchyObject>& root) {
        for (int frame = 0; frame < 2000 && root->GetChildCount() > 0; ++frame)
            RunFrames(1);
        return root->GetChildCount() == 0;
    }
    std::size_t SoundsNamed(const std::string& name) const {
        return static_cast<std::size_t>(std::count(owner->playedSounds.begin(), owner->playedSounds.end(), name));
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CPanel> strip;
    std::shared_ptr<CPanel> hudLayer;
    std::shared_ptr<CPanel> flights;
    std::shared_ptr<CPanel> staticFlights;
    std::vector<std::shared_ptr<CInventorySlot>> slots;
    std::shared_ptr<CItem> coin;
};

TEST_F(InventoryFlightsTest, ADroppedItemFliesFromWhereItWasLetGoBackIntoItsSlot) {
    coin->GetHotspotOffset() = {10.0f, 5.0f};
    input->pointer = {300.0f, 200.0f};
    bar->SetSelectionMode(0);
    bar->SelectItem(coin);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    // The pointer moves on before the drop; the flight leaves from the carry position then.
    input->pointer = {310.0f, 220.0f};
    bar->DropItem(false, false);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(slots[1]->GetItem(), coin);

    const std::shared_ptr<CItemFlight> flight = FlightUnder(flights);
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->GetContent(), coin);
    EXPECT_EQ(flight->GetTextureName(), "items/Coin.png");
    // The carry position (pointer less hotspot), less the hotspot the flight takes off.
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 290.0f);
    EXPECT_FLOAT_EQ(flight->GetStartPoint().y, 210.0f);
    EXPECT_FLOAT_EQ(flight->GetScale().x, 1.0f) << "starts at the carried size";
    EXPECT_EQ(flight->GetLegCount(), 1u) << "straight into the slot, no pause";
    EXPECT_EQ(coin->GetFlightsRunning(), 1);
    EXPECT_TRUE(bar->HasFlyingSlotItem());
    RunFrames(1);
    ASSERT_TRUE(slots[1]->GetDisplayPanel());
    EXPECT_FALSE(slots[1]->GetDisplayPanel()->IsVisibleLocal()) << "the slot waits for the coin";
    EXPECT_EQ(SoundsNamed("Item_Putting_in_Inventory"), 0u);

    ASSERT_TRUE(Land(flights));
    EXPECT_EQ(SoundsNamed("Item_Putting_in_Inventory"), 1u) << "the flight's end calls OnDropAnimEnded";
    EXPECT_EQ(coin->GetFlightsRunning(), 0);
    RunFrames(1);
    EXPECT_TRUE(slots[1]->GetDisplayPanel()->IsVisibleLocal());

    // At once: back in the slot with no flight and no sound.
    bar->SelectItem(coin);
    bar->DropItem(true, false);
    EXPECT_EQ(flights->GetChildCount(), 0u);
    EXPECT_EQ(SoundsNamed("Item_Putting_in_Inventory"), 1u);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
}

TEST_F(InventoryFlightsTest, ACollectWithTheDropAnimationCountsThePieceWhenItLands) {
    const auto gem = MakeItem("Gem");
    input->pointer = {600.0f, 100.0f};
    ItemEventRecord request;
    request.flags = ItemEventRecord::kDropAnimation;
    ASSERT_TRUE(gem->Collect(request));
    EXPECT_EQ(gem->GetInventorySlot(), slots[0]);
    const std::shared_ptr<CItemFlight> flight = FlightUnder(flights);
    ASSERT_TRUE(flight);
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 600.0f) << "from the pointer";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().y, 100.0f);
    EXPECT_EQ(gem->GetInstancesCollected(), 0);
    ASSERT_TRUE(Land(flights));
    EXPECT_EQ(gem->GetInstancesCollected(), 1);
    EXPECT_EQ(gem->GetPiecesInFlight(), 0);
    EXPECT_EQ(SoundsNamed("Item_Putting_in_Inventory"), 1u);

    // An item in no slot has nowhere to fly: its piece still lands, at once.
    const auto ring = MakeItem("Ring");
    ring->SetObjectState(CItem::kInBar);
    ring->AddPendingPiece();
    bar->StartDropAnimation(ring);
    EXPECT_EQ(flights->GetChildCount(), 0u);
    EXPECT_EQ(ring->GetInstancesCollected(), 1);
    EXPECT_EQ(ring->GetFlightsRunning(), 0);
    EXPECT_EQ(SoundsNamed("Item_Putting_in_Inventory"), 2u);
}

// A game saved while a picked item flies into the bar: the saved game has the item landed in
// its slot and no flying copy left over, while the running game goes on flying it home.
TEST_F(InventoryFlightsTest, AGameSavedMidFlightHasTheItemInItsSlotAndNoFlightLeft) {
    const auto gem = MakeItem("Gem");
    const auto source = Make<CPanel>("Gem in the scene");
    source->SetPosition({600.0f, 100.0f});
    ItemEventRecord request;
    request.source = source;
    ASSERT_TRUE(gem->Collect(request));
    ASSERT_EQ(gem->GetInventorySlot(), slots[0]);
    RunFrames(3);
    const std::shared_ptr<CItemFlight> flight = FlightUnder(flights);
    ASSERT_TRUE(flight);
    ASSERT_TRUE(flight->IsFlying());
    EXPECT_EQ(gem->GetInstancesCollected(), 0) << "the piece is still on its way";
    EXPECT_FALSE(gem->IsShownInSlot());

    const auto pose = [this](bool atEnd) {
        for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); const auto object = walk.Current(); walk.Next())
            object->PoseForSave(atEnd);
    };
    core.createXml = [] { return CreateXMLNode(); };
    pose(true);
    CMemoryStreamWriter saved;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(saved));
    pose(false);
    EXPECT_EQ(gem->GetInstancesCollected(), 0) << "the running game sees nothing of the save";
    EXPECT_EQ(gem->GetInstancesLeft(), 1);
    EXPECT_TRUE(flight->IsVisibleLocal());
    EXPECT_TRUE(flight->IsFlying());
    ASSERT_TRUE(Land(flights));
    EXPECT_EQ(gem->GetInstancesCollected(), 1);
    EXPECT_EQ(gem->GetInstancesLeft(), 0);
    EXPECT_TRUE(gem->IsShownInSlot());

    // One copy of each object alive at a time: references resolve by GUID.
    hierarchy->Clear();
    const std::shared_ptr<CHierarchy> restored = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(restored->LoadFromXmlLocked(*node, true));
    const auto restoredGem = DynamicCast<CItem>(restored->FindObjectByPath("Gem"));
    ASSERT_TRUE(restoredGem);
    EXPECT_EQ(restoredGem->GetInstancesCollected(), 1) << "landed";
    EXPECT_EQ(restoredGem->GetInstancesLeft(), 0);
    EXPECT_EQ(restoredGem->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(restoredGem->GetInventorySlot(), restored->FindObjectByPath("Inventory.Slots.Slot 0"));
    EXPECT_TRUE(restoredGem->IsShownInSlot());
    const auto restoredFlights = restored->FindObjectByPath("HUD layer.Flights");
    ASSERT_TRUE(restoredFlights);
    ASSERT_EQ(restoredFlights->GetChildCount(), 1u);
    const auto copy = DynamicCast<CItemFlight>(restoredFlights->GetChild(0));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsVisibleLocal()) << "never shown";
    restored->Update(1.0f / 30.0f);
    EXPECT_EQ(restoredFlights->GetChildCount(), 0u) << "the copy has no journey left";
}

TEST_F(InventoryFlightsTest, AnItemThatCannotBeInTheBarFliesBackToItsOwner) {
    const auto shelf = Make<CPanel>("Shelf");
    shelf->SetScale({2.0f, 1.0f});
    const auto holder = Make<CTestItemHolder>("Holder", shelf);
    holder->SetPosition({200.0f, 150.0f});
    holder->SetScale({0.5f, 0.5f});
    const auto lever = MakeItem("Lever");
    lever->SetCollectable(false);
    lever->SetOwnerSlot(holder);
    LogEvent(lever, "OnReturnedToMap");
    ASSERT_TRUE(bar->CarryNonCollectable(lever));
    bar->SetSelectionMode(0);
    input->pointer = {100.0f, 100.0f};
    bar->DropItem(false, false);
    EXPECT_EQ(lever->GetObjectState(), CItem::kInWorld);
    EXPECT_FALSE(lever->IsVisibleLocal());
    EXPECT_EQ(flights->GetChildCount(), 0u);
    const std::shared_ptr<CItemFlight> flight = FlightUnder(staticFlights);
    ASSERT_TRUE(flight) << "on the root of items that cannot be in the bar";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 100.0f);
    EXPECT_FLOAT_EQ(flight->GetEndPoint().x, holder->GetPositionAbsolute().x);
    EXPECT_FLOAT_EQ(flight->GetEndPoint().y, holder->GetPositionAbsolute().y);
    EXPECT_TRUE(TakeLog().empty()) << "nothing hears of it before it lands";

    ASSERT_TRUE(Land(staticFlights));
    EXPECT_EQ(TakeLog(), (Names{"Holder ItemFlightEnd Lever", "OnReturnedToMap", "Holder ItemFlightEnd Lever",
                                "Holder ItemReturnedToMap Lever"}));
    // It arrives at the holder's size in the scene: its scale times the shelf's.
    EXPECT_FLOAT_EQ(flight->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(flight->GetScale().y, 0.5f);
    EXPECT_EQ(lever->GetFlightsRunning(), 0);

    // With nowhere to fly to, the item is back at once and still says so.
    lever->SetOwnerSlot(nullptr);
    ASSERT_TRUE(bar->CarryNonCollectable(lever));
    bar->DropItem(false, false);
    EXPECT_EQ(staticFlights->GetChildCount(), 0u);
    EXPECT_EQ(TakeLog(), Names{"OnReturnedToMap"});
    EXPECT_EQ(lever->GetFlightsRunning(), 0);
}

// A game saved while a dropped item that cannot be in the bar flies back to its object in the
// scene: the saved object stands as the landing leaves it, shown and taking clicks, so the item
// is not lost in a hidden object; the running game still shows it only when it lands.
TEST_F(InventoryFlightsTest, AGameSavedWhileAnItemFliesBackHasItsObjectShownAgain) {
    const auto object = Make<CItemObject>("Lever in the scene");
    object->SetPosition({200.0f, 150.0f});
    const auto lever = MakeItem("Lever");
    lever->SetCollectable(false);
    lever->SetOwnerSlot(object);
    ASSERT_TRUE(bar->CarryNonCollectable(lever));
    // Picked up: the object left the scene.
    object->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    object->Hide();
    object->SetEnabled(false);
    object->SetNoInput(true);
    bar->SetSelectionMode(0);
    input->pointer = {100.0f, 100.0f};
    bar->DropItem(false, false);
    ASSERT_EQ(object->GetItem(), lever);
    ASSERT_TRUE(FlightUnder(staticFlights));
    RunFrames(2);
    ASSERT_TRUE(lever->IsFlying());

    const auto pose = [this](bool atEnd) {
        for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); const auto each = walk.Current(); walk.Next())
            each->PoseForSave(atEnd);
    };
    pose(true);
    EXPECT_TRUE(object->IsVisibleLocal());
    EXPECT_TRUE(object->IsEnabled());
    EXPECT_TRUE(object->IsInputEnabled());
    EXPECT_EQ(object->GetColor().a, 1.0f);
    EXPECT_FALSE(FlightUnder(staticFlights)->IsVisibleLocal()) << "the copy is written hidden";
    pose(false);
    EXPECT_FALSE(object->IsVisibleLocal()) << "the running game sees nothing of the save";
    EXPECT_FALSE(object->IsEnabled());
    EXPECT_FALSE(object->IsInputEnabled());
    EXPECT_EQ(object->GetColor().a, 0.0f);

    ASSERT_TRUE(Land(staticFlights));
    EXPECT_TRUE(object->IsVisibleLocal());
    EXPECT_TRUE(object->IsInputEnabled());
    // At rest, nothing to pose.
    object->Hide();
    pose(true);
    EXPECT_FALSE(object->IsVisibleLocal());
    pose(false);
}

TEST_F(InventoryFlightsTest, APanelFlightStartsAtThePanelStartPositionAboveTheFlightRoot) {
    const auto gem = MakeItem("Gem");
    ASSERT_TRUE(slots[0]->PutItem(gem));
    bar->StartPanelFlight(gem, std::string());
    std::shared_ptr<CItemFlight> flight = DynamicCast<CItemFlight>(hudLayer->FindChild("__ITEM_FLIGHT_Gem"));
    ASSERT_TRUE(flight) << "re-parented to the root's parent";
    EXPECT_EQ(flights->GetChildCount(), 0u);
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 512.0f) << "no panel start position";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().y, 384.0f);
    EXPECT_EQ(flight->GetLegCount(), 1u) << "no pause";
    EXPECT_TRUE(gem->IsFlying());
    for (int frame = 0; frame < 2000 && gem->IsFlying(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(gem->IsFlying());
    EXPECT_FALSE(hudLayer->FindChild("__ITEM_FLIGHT_Gem"));

    const auto start = Make<CPanel>("Panel start");
    start->SetPosition({50.0f, 60.0f});
    ASSERT_TRUE(SetReference(bar, "Panel start position", start));
    bar->StartPanelFlight(gem, "items/Gem_glint.png");
    flight = DynamicCast<CItemFlight>(hudLayer->FindChild("__ITEM_FLIGHT_Gem"));
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->GetTextureName(), "items/Gem_glint.png") << "the pick-up's own flight image";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 50.0f);
    EXPECT_FLOAT_EQ(flight->GetStartPoint().y, 60.0f);
    EXPECT_FLOAT_EQ(flight->GetScale().x, 1.0f);
}

TEST_F(InventoryFlightsTest, RemovingAnItemMovesTheItemsBehindItForward) {
    const auto key = MakeItem("Key");
    const auto gem = MakeItem("Gem");
    ASSERT_TRUE(slots[0]->PutItem(key));
    ASSERT_TRUE(slots[2]->PutItem(gem));
    // No gap: nothing moves.
    bar->RelayoutSlots();
    for (const auto& slot : slots)
        EXPECT_FALSE(slot->IsMoving()) << slot->GetName();

    bar->RemoveItem(coin);
    EXPECT_EQ(slots[1]->GetItem(), nullptr);
    const std::vector<std::shared_ptr<CSlotBase>> order(bar->GetSlots().begin(), bar->GetSlots().end());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], slots[0]);
    EXPECT_EQ(order[1], slots[2]);
    EXPECT_EQ(order[2], slots[1]);
    EXPECT_EQ(order[3], slots[3]);
    EXPECT_FALSE(slots[0]->IsMoving());
    EXPECT_TRUE(slots[2]->IsMoving());
    // The empty slots line up behind the gem at once, then glide to the places left over.
    EXPECT_FLOAT_EQ(slots[1]->GetPosition().x, 280.0f);
    EXPECT_FLOAT_EQ(slots[3]->GetPosition().x, 360.0f);
    const struct {
        std::size_t slot;
        float x;
    } targets[] = {{0, 40.0f}, {2, 120.0f}, {1, 200.0f}, {3, 280.0f}};
    for (const auto& target : targets)
        EXPECT_FLOAT_EQ(slots[target.slot]->GetTargetPosition().x, target.x) << slots[target.slot]->GetName();

    for (int frame = 0; frame < 1000 && bar->IsAnySlotMoving(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(bar->IsAnySlotMoving());
    for (const auto& target : targets) {
        EXPECT_FLOAT_EQ(slots[target.slot]->GetPosition().x, target.x) << slots[target.slot]->GetName();
        EXPECT_FLOAT_EQ(slots[target.slot]->GetPosition().y, 40.0f);
    }
    bar->SortSlots();
    EXPECT_EQ(bar->GetSlots()[1], slots[2]);
    EXPECT_EQ(bar->GetItems(), (std::vector<std::shared_ptr<CItem>>{key, gem}));
}

} // namespace
} // namespace inventory_flights
} // namespace Velto::Test
