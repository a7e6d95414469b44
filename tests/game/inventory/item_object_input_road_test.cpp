// An item object picked up by SDL mouse events on SDL's offscreen driver, through the window
// procedure, the input service and the widgets input manager: hovering shows "Pick Up" on
// its cursor layer, a click collects the item, and the faded object takes no further clicks.
#include "game/inventory/item_object.h"

#include "game/inventory/item.h"
#include "support/game_kit.h"
#include "support/input_road.h"
#include "support/item_doubles.h"

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

class ItemObjectInputRoadTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        ASSERT_TRUE(InitAllTypes());
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close();
        GameKit::TearDown();
    }
    Log Frame() {
        road.Frame(hierarchy, kFrameTime);
        return TakeLog();
    }
    void Move(int x, int y) { ASSERT_TRUE(road.Move(x, y)); }
    void Click(int x, int y) {
        ASSERT_TRUE(road.Press(x, y));
        ASSERT_TRUE(road.Release(x, y));
    }

    InputRoad road;
};

TEST_F(ItemObjectInputRoadTest, HoverShowsPickUpAndAClickCollectsTheItem) {
    const auto inventory = Make<CRecordingInventory>("Inventory");
    const auto key = Make<CItem>("Key");
    const auto object = Make<CItemObject>("Key object");
    ASSERT_TRUE(inventory && key && object);
    object->InsertItem(key);
    object->SetPosition({100.0f, 100.0f});
    object->SetWidth(80.0f);
    object->SetHeight(60.0f);
    LogEvent(object, "OnPickup");
    Frame();

    Move(140, 130);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(cursor->NameOnLayer(CItemObject::kCursorLayer), "Pick Up");

    Click(140, 130);
    EXPECT_EQ(Frame(), (Log{"collected Key at 0", "flight Key from Key object texture ''", "OnPickup"}));
    EXPECT_TRUE(object->IsNoInput());
    for (int frame = 0; frame < 32; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(object->GetColor().a, 0.0f) << "faded out";

    Click(140, 130);
    EXPECT_TRUE(Frame().empty()) << "the picked-up object takes no click";
    Move(500, 500);
    Frame();
    EXPECT_EQ(cursor->layers.count(CItemObject::kCursorLayer), 0u);
}

} // namespace
} // namespace Velto::Test
