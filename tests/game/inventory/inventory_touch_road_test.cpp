// Carrying an item by finger: SDL finger events on SDL's offscreen driver with a stand-in
// touch device, through the window procedure, the input service and the widgets input
// manager. A tap takes the coin out of its slot as a highlighted icon, a second tap puts it
// into a box; a drag carries the icon under the finger with its name shown, a drag that ends
// over nothing flies the coin back into its slot, and one out of the box back onto the box. A
// lever lying in the scene, which cannot go into the bar, is dragged off and flies back.
#include "game/inventory/inventory.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/item_object.h"
#include "input/core_services.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/input_road.h"

#include <algorithm>
#include <cstdlib>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// The icon's position after a drag is compared directly with the finger's window coordinates, so
// at this size one window pixel stands for one scene unit.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr long long kFingerId = 5;

// Fixture with a slot covering 100..164 by 500..564 and a box covering 400..480 by 200..260. The
// tests aim at their centres, (132, 532) and (440, 230).
class InventoryTouchRoadTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The touch override is set before the input road opens, and CoreInputHasTouch then
        // confirms it took effect. Without that check a later failure would look like an inventory
        // fault.
        SetTouchDeviceOverride(true);
        // A fatal assertion inside Open leaves just Open, so this wrapper is what stops SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, kWindowWidth, kWindowHeight));
        ASSERT_TRUE(CoreInputHasTouch());

        bar = Make<CInventory>("Inventory");
        slot = Make<CInventorySlot>("Slot", bar);
        coin = Make<CItem>("Coin");
        box = Make<CItemBox>("Pedestal");
        flights = Make<CPanel>("Flights");
        staticFlights = Make<CPanel>("Static flights");
        ASSERT_TRUE(bar && slot && coin && box && flights && staticFlights);
        // Two separate flight roots let a test tell where a flight is heading: one back into a
        // slot appears under flights, one back to a box or a scene object under staticFlights.
        const std::shared_ptr<IProperty> root = bar->FindProperty("Item Flight Root", "");
        ASSERT_TRUE(root && root->SetGuid(flights->GetGuid()));
        const std::shared_ptr<IProperty> staticRoot = bar->FindProperty("Static Item Flight Root", "");
        ASSERT_TRUE(staticRoot && staticRoot->SetGuid(staticFlights->GetGuid()));
        ASSERT_TRUE(coin->FindProperty("Item name", "")->SetString("Gold coin"));
        coin->SetWidth(32.0f);
        coin->SetHeight(32.0f);
        slot->SetPosition({100.0f, 500.0f});
        slot->SetWidth(64.0f);
        slot->SetHeight(64.0f);
        ASSERT_TRUE(slot->PutItem(coin));
        box->SetPosition({400.0f, 200.0f});
        box->SetWidth(80.0f);
        box->SetHeight(60.0f);
        // The pattern equals the coin's object name, "Coin", and not its shown name, "Gold coin".
        box->itemPattern = "Coin";
        box->OnLoaded();
        LogEvent(box, "Item Inserted");
        hierarchy->Enter();
        Frame();
        // Drops whatever the set-up logged, so a test's exact log comparison starts from nothing.
        TakeLog();
    }
    void TearDown() override {
        // The road is closed while the hierarchy still exists, before the base class tears down.
        // The touch override is not held by the fixture, so it is cleared here for the tests that
        // follow.
        road.Close(hierarchy.get());
        SetTouchDeviceOverride(false);
        GameKit::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Finger(FingerEventKind kind, int x, int y) {
        // A failure here returns from Finger alone and the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(road.Finger(kind, kFingerId, x, y));
        Frame();
    }
    void Tap(int x, int y) {
        // Down and up fall in separate frames, with two more frames after the release, four in
        // all.
        Finger(FingerEventKind::Down, x, y);
        Finger(FingerEventKind::Up, x, y);
        Frame();
        Frame();
    }
    // Down, then moves of 20 pixels one frame each, with the finger still down at the end.
    void DragTo(int fromX, int fromY, int toX, int toY) {
        Finger(FingerEventKind::Down, fromX, fromY);
        // The longer axis sets the step count: (132, 532) to (440, 230) is 308 by 302, so 308 / 20
        // = 15 moves. Multiplying by step before dividing makes the last move land exactly on the
        // target. A distance under 20 pixels gives no move at all, so such a call is a bare press.
        const int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 20;
        for (int step = 1; step <= steps; ++step)
            Finger(FingerEventKind::Move, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    }
    // Kept apart from DragTo so that a test can look at the carried state before the finger leaves
    // the screen.
    void Lift(int x, int y) {
        Finger(FingerEventKind::Up, x, y);
        Frame();
        Frame();
    }
    // Searches the HUD's own log, which TakeLog neither returns nor empties.
    bool Logged(const std::string& line) const { return std::find(hudLog.begin(), hudLog.end(), line) != hudLog.end(); }

    InputRoad road;
    Log hudLog;
    // Writes into hudLog, which must be declared above it: members are constructed in order of
    // declaration and destroyed in reverse.
    RecordingGameHud hud{hudLog};
    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CInventorySlot> slot;
    std::shared_ptr<CItem> coin;
    std::shared_ptr<CItemBox> box;
    std::shared_ptr<CPanel> flights;
    std::shared_ptr<CPanel> staticFlights;
};

TEST_F(InventoryTouchRoadTest, ATapTakesTheCoinAsAHighlightedIconAndASecondTapPutsItIn) {
    Tap(132, 532);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(bar->GetState(), 3) << "a tap by finger shows the coin as an icon";
    EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u) << "not as the cursor";
    const std::shared_ptr<CPanel> icon = bar->GetDragPanel();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->IsVisibleLocal());
    EXPECT_EQ(bar->GetHighlightedDragWidget(), icon);
    // After a tap the icon stays at the slot; in a drag it takes the finger's position instead.
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().x, slot->GetPositionAbsolute().x) << "the icon sits on its slot";

    Tap(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_FALSE(icon->IsVisibleLocal());
    EXPECT_EQ(bar->GetHighlightedDragWidget(), nullptr);
    EXPECT_EQ(hud.contextObject, nullptr);
    // Carrying must leave no input filter active once the coin has been placed.
    EXPECT_EQ(road.input()->GetWidgetsInputManager()->GetFilter().GetActiveFilterName(), "NO FILTER");
}

TEST_F(InventoryTouchRoadTest, ADragCarriesTheIconUnderTheFingerWithTheItemsNameAndDropsItIntoTheBox) {
    DragTo(132, 532, 440, 230);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    // State 2 is the carry with the finger held down, as against 3 after a tap.
    EXPECT_EQ(bar->GetState(), 2) << "a drag by finger carries the icon";
    const std::shared_ptr<CPanel> icon = bar->GetDragPanel();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->IsVisibleLocal());
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().x, 440.0f);
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().y, 230.0f);
    EXPECT_TRUE(Logged("hud show cursor text Gold coin")) << "touch shows the carried item's name";
    EXPECT_EQ(hud.contextObject, icon);

    Lift(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_FALSE(icon->IsVisibleLocal());
    EXPECT_EQ(hud.contextObject, nullptr);
    EXPECT_EQ(flights->GetChildCount(), 0u) << "the box took it: nothing flies";
}

TEST_F(InventoryTouchRoadTest, ADragEndingOverNothingFliesTheCoinBackIntoItsSlot) {
    DragTo(132, 532, 640, 120);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Lift(640, 120);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    // The coin belongs to its slot again as soon as the finger lifts; the flight still running is
    // only for show.
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(slot->GetItem(), coin);
    EXPECT_EQ(box->GetInsertedItem(), nullptr);
    // The child count is checked first, so GetChild(0) is not asked of an empty panel; the null
    // result then fails the assertion below.
    const std::shared_ptr<CItemFlight> flight =
        flights->GetChildCount() > 0 ? DynamicCast<CItemFlight>(flights->GetChild(0)) : nullptr;
    ASSERT_TRUE(flight) << "the drop animation";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 640.0f) << "from where the finger let go";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().y, 120.0f);
    EXPECT_EQ(hud.contextObject, nullptr);

    // The cap of 2000 frames turns a flight that never lands into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 2000 && flights->GetChildCount() > 0; ++frame)
        Frame();
    EXPECT_EQ(flights->GetChildCount(), 0u);
    EXPECT_FALSE(coin->IsFlying());
    const Log& sounds = owner->playedSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Item_Putting_in_Inventory"), sounds.end());
    // Back in the bar, it can be taken again.
    Tap(132, 532);
    EXPECT_EQ(bar->GetSelectedItem(), coin);
}

TEST_F(InventoryTouchRoadTest, ACoinDraggedOutOfTheBoxAndLetGoOverNothingFliesBackOntoTheBox) {
    Tap(132, 532);
    Tap(440, 230);
    ASSERT_EQ(box->GetInsertedItem(), coin);
    // These events are hooked up after the coin went in, and the log is then emptied, so the
    // checks below see the drag's events alone.
    LogEvent(box, "Item Removed");
    LogEvent(box, "Item Returned");
    TakeLog();

    // A box holding an item takes a drag by finger.
    DragTo(440, 230, 640, 400);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(bar->GetState(), 2);
    EXPECT_EQ(TakeLog(), Log{"Item Removed"});
    Lift(640, 400);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(box->GetInsertedItem(), coin) << "back in its owner at once";
    // "Item Inserted" comes with the release, while "Item Returned" has to wait until the flight
    // has landed.
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(slot->GetItem(), nullptr) << "it cannot go into the bar any more";
    EXPECT_EQ(coin->GetObjectState(), CItem::kInWorld);
    const std::shared_ptr<CItemFlight> flight =
        staticFlights->GetChildCount() > 0 ? DynamicCast<CItemFlight>(staticFlights->GetChild(0)) : nullptr;
    ASSERT_TRUE(flight) << "the flight back to the box";
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 640.0f);
    EXPECT_FLOAT_EQ(flight->GetEndPoint().x, box->GetPositionAbsolute().x);
    // Held across the flight, so the same panel is seen hidden now and visible after the landing.
    const std::shared_ptr<CPanel> display = box->GetDisplayPanel();
    ASSERT_TRUE(display);
    EXPECT_FALSE(display->IsVisibleLocal()) << "the box waits for the coin";

    for (int frame = 0; frame < 2000 && staticFlights->GetChildCount() > 0; ++frame)
        Frame();
    EXPECT_EQ(staticFlights->GetChildCount(), 0u);
    EXPECT_EQ(TakeLog(), Log{"Item Returned"});
    EXPECT_TRUE(display->IsVisibleLocal());
}

TEST_F(InventoryTouchRoadTest, ALeverDraggedOffTheSceneAndLetGoOverNothingFliesBackToItsPlace) {
    const auto lever = Make<CItem>("Lever");
    const auto object = Make<CItemObject>("Lever object");
    ASSERT_TRUE(lever && object);
    // Being uncollectable is what separates the lever from the coin: the bar can carry it but has
    // no slot for it.
    lever->SetCollectable(false);
    lever->SetWidth(32.0f);
    lever->SetHeight(32.0f);
    // The link is made in both directions: the object holds the lever, and the lever knows the
    // object it returns to.
    object->InsertItem(lever);
    lever->SetItemObject(object);
    object->SetPosition({600.0f, 100.0f});
    object->SetWidth(80.0f);
    object->SetHeight(60.0f);
    Frame();

    // Starts at the object's centre, 600 + 40 by 100 + 30. The way is 340 by 170, so 17 moves of
    // 20 by 10 pixels, ending clear of both slot and box.
    DragTo(640, 130, 300, 300);
    ASSERT_EQ(bar->GetSelectedItem(), lever);
    EXPECT_EQ(lever->GetObjectState(), CItem::kCarried);
    EXPECT_EQ(bar->GetState(), 2);
    EXPECT_TRUE(object->IsNoInput()) << "picked up";
    EXPECT_EQ(slot->GetItem(), coin) << "it never enters the bar";
    EXPECT_EQ(hud.contextObject, bar->GetDragPanel());

    Lift(300, 300);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(lever->GetObjectState(), CItem::kInWorld);
    const std::shared_ptr<CItemFlight> flight =
        staticFlights->GetChildCount() > 0 ? DynamicCast<CItemFlight>(staticFlights->GetChild(0)) : nullptr;
    ASSERT_TRUE(flight);
    EXPECT_FLOAT_EQ(flight->GetStartPoint().x, 300.0f);
    EXPECT_FLOAT_EQ(flight->GetEndPoint().x, object->GetPositionAbsolute().x);
    // The lever already counts as in the world, yet its object refuses input until the landing, so
    // it cannot be picked up in mid-flight.
    EXPECT_TRUE(object->IsNoInput()) << "still away while it flies";

    for (int frame = 0; frame < 2000 && staticFlights->GetChildCount() > 0; ++frame)
        Frame();
    EXPECT_EQ(staticFlights->GetChildCount(), 0u);
    EXPECT_FALSE(object->IsNoInput()) << "back in place, it takes input again";
    EXPECT_TRUE(object->IsVisibleLocal());
    EXPECT_FLOAT_EQ(object->GetColor().a, 1.0f);
}

} // namespace
} // namespace Velto::Test
