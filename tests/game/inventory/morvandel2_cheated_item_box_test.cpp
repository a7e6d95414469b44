// The cheated item box: a release inside its rectangle, measured from its pivot out to pivot
// plus size, makes it the drop target whatever lies on top there, and the box's own
// handling runs in every case.
#include "game/inventory/morvandel2_cheated_item_box.h"

#include "core/value_text.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "input/gesture_event_info.h"
#include "support/game_kit.h"

namespace Velto::Test {
namespace {

class CheatedItemBoxTest : public GameKit {
protected:
    std::shared_ptr<CMorvandel2CheatedItemBox> MakeBox(const vec2& pivot) {
        auto box = Make<CMorvandel2CheatedItemBox>("Box");
        box->SetWidth(100.0f);
        box->SetHeight(50.0f);
        box->SetPivot(pivot);
        box->SetPosition(vec2{300.0f, 200.0f});
        box->OnLoaded();
        return box;
    }
};

TEST_F(CheatedItemBoxTest, ClaimsReleasesFromMinusPivotToPivotPlusSize) {
    const auto cover = Make<CWidget>("Cover");
    const struct {
        vec2 pivot, local;
        bool claimed;
    } cases[] = {
        {{0.0f, 0.0f}, {100.0f, 50.0f}, true},   {{0.0f, 0.0f}, {0.0f, 0.0f}, true},
        {{0.0f, 0.0f}, {100.5f, 0.0f}, false},   {{0.0f, 0.0f}, {50.0f, 50.5f}, false},
        {{0.0f, 0.0f}, {-0.5f, 10.0f}, false},   {{50.0f, 25.0f}, {140.0f, 70.0f}, true},
        {{50.0f, 25.0f}, {-50.0f, -25.0f}, true}, {{50.0f, 25.0f}, {150.5f, 0.0f}, false},
        {{50.0f, 25.0f}, {0.0f, -25.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vec2ToString(c.pivot) + " at " + Vec2ToString(c.local));
        const auto box = MakeBox(c.pivot);
        const vec2 world = box->LocalToWorld(c.local, false);
        EXPECT_EQ(box->ClaimsPoint(world), c.claimed);
        SDragGestureEventInfo drag;
        drag.position = world;
        drag.dropTarget = cover;
        box->DragEnd(drag);
        EXPECT_EQ(drag.dropTarget, c.claimed ? std::shared_ptr<CHierarchyObject>(box) : cover);
        drag.dropTarget = cover;
        box->DragCancel(drag);
        EXPECT_EQ(drag.dropTarget, c.claimed ? std::shared_ptr<CHierarchyObject>(box) : cover);
        SGrabGestureEventInfo grab;
        grab.position = world;
        grab.dropTarget = cover;
        box->GrabEnd(grab);
        EXPECT_EQ(grab.dropTarget, c.claimed ? std::shared_ptr<CHierarchyObject>(box) : cover);
        grab.dropTarget = nullptr;
        box->GrabCancel(grab);
        EXPECT_EQ(grab.dropTarget, c.claimed ? std::shared_ptr<CHierarchyObject>(box) : nullptr);
        box->Destroy();
    }
}

TEST_F(CheatedItemBoxTest, ACarriedItemReleasedOverACoveredBoxGoesIntoTheBox) {
    const auto box = MakeBox(vec2{0.0f, 0.0f});
    box->itemPattern = "Coin";
    const auto bar = Make<CInventory>("Inventory");
    const auto slot = Make<CInventorySlot>("Slot", bar);
    const auto coin = Make<CItem>("Coin");
    ASSERT_TRUE(slot->PutItem(coin));
    bar->SelectItem(coin);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    // A leaf lies over the box where the coin is let go.
    const auto leaf = Make<CWidget>("Leaf");
    SDragGestureEventInfo drag;
    drag.position = box->LocalToWorld(vec2{20.0f, 20.0f}, false);
    drag.dropTarget = leaf;
    box->DragEnd(drag);
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_FALSE(bar->GetSelectedItem());

    // Let go outside: the box's handling still runs and hands the coin to what the input found.
    const auto gem = Make<CItem>("Gem");
    ASSERT_TRUE(slot->PutItem(gem));
    bar->SelectItem(gem);
    drag.position = box->LocalToWorld(vec2{200.0f, 20.0f}, false);
    drag.dropTarget = leaf;
    box->DragEnd(drag);
    EXPECT_EQ(drag.dropTarget, leaf);
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_FALSE(bar->GetSelectedItem()) << "the inventory let the gem go";
}

} // namespace
} // namespace Velto::Test
