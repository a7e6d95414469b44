// The inventory's slot strip: the slide tests at their boundaries, the slide queue, scrolling
// a slot into view, the slide-back over empty slots, visibility by view and the look-ups.
// Slots are 64 units wide, centred on their positions, 80 apart; the slots panel shows
// x from 0 to 240 of the strip, so three slots at a time.
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/object_flight_action.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"

#include <algorithm>
#include <functional>

namespace Velto::Test {
namespace {

// Holds one bar with one referenced slots panel. SetUp makes no slots: a test calls MakeStrip for
// them or builds its own, and the checks compare positions along x.
class InventoryStripTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        panel = Make<CPanel>("Slots", bar);
        panel->SetWidth(240.0f);
        panel->SetHeight(80.0f);
        ASSERT_TRUE(SetReference(bar, "Slots panel", panel));
    }

    // Sets an object reference by property name, as a loaded file or a tool would. It returns
    // false when the object has no such property, and a null target writes an empty GUID, which is
    // how tests take the panel away.
    static bool SetReference(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                             const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
        return property && property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }

    // Slots at 40, 120, 200, ... plus the shift; the first `filled` hold an item.
    void MakeStrip(int count, int filled, float shift = 0.0f) {
        // With no shift, slot i covers x from 8 + 80i to 72 + 80i. Slot 2 ends at 232, inside the
        // panel, while slot 3 starts at 248, beyond it.
        for (int i = 0; i < count; ++i) {
            auto slot = Make<CInventorySlot>("Slot " + std::to_string(i), panel);
            slot->SetWidth(64.0f);
            slot->SetHeight(64.0f);
            // The pivot is half the size, so a slot's position is its centre and its edges lie 32
            // to each side.
            slot->SetPivot({32.0f, 32.0f});
            slot->SetPosition({40.0f + 80.0f * static_cast<float>(i) + shift, 40.0f});
            if (i < filled) {
                EXPECT_TRUE(slot->PutItem(Make<CItem>("Item " + std::to_string(i))));
            }
            // Appends without clearing, so a test that builds a second strip must empty the list
            // first.
            slots.push_back(slot);
        }
        // Sorting comes after the slots have their positions, because the order is taken from
        // them.
        bar->SortSlots();
    }

    // A slide can end while requests still wait, so both the motion and the queue must be done.
    // The limit keeps a strip that never settles from hanging the test.
    void RunUntilAtRest(int limit = 2000) {
        for (int frame = 0; frame < limit && (bar->IsAnySlotMoving() || bar->GetSlideQueueSize() > 0); ++frame)
            RunFrames(1);
        // Two more frames give the bar time to react to the final positions, which the visibility
        // checks read.
        RunFrames(2);
    }

    // The index is the order of creation, not the place in the bar's sorted list.
    float X(int index) const { return slots[static_cast<std::size_t>(index)]->GetPosition().x; }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CPanel> panel;
    std::vector<std::shared_ptr<CInventorySlot>> slots;
};

TEST_F(InventoryStripTest, SlideTestsAtTheirBoundaries) {
    // The two boundaries differ. On the right, touching counts: a slot at 208 ends at 240 and
    // allows a slide, one at 207 ends at 239 and does not. On the left, a slot at 32 starts at 0
    // and allows none, while one at 31 starts at -1 and does. Only filled slots count on the
    // right, so the empty one ending at 312 changes nothing.
    const struct {
        const char* name;
        std::vector<float> positions;
        int filled;
        bool withPanel;
        bool moving;
        bool forward;
        bool backward;
    } rows[] = {
        {"last filled slot ends exactly at the right boundary", {40, 120, 208}, 3, true, false, true, false},
        {"last filled slot ends inside", {40, 120, 207}, 3, true, false, false, false},
        {"the filled slots end inside, an empty one beyond", {40, 120, 200, 280}, 2, true, false, false, false},
        {"first slot starts exactly at the left boundary", {32, 112}, 2, true, false, false, false},
        {"first slot starts left of the boundary", {31, 111, 191, 271}, 4, true, false, true, true},
        {"no slots panel", {-100, 40, 120, 200, 280}, 5, false, false, false, false},
        {"empty list", {}, 0, true, false, false, false},
        {"a slot moving", {-100, 40, 120, 200, 280}, 5, true, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new bar and panel for each row keep the slots and the reference of one row out of the
        // next.
        bar = Make<CInventory>(std::string("Bar ") + row.name);
        panel = Make<CPanel>("Slots", bar);
        panel->SetWidth(240.0f);
        panel->SetHeight(80.0f);
        // Without the reference the slots stay children of the panel; the bar just has no
        // boundaries to test them against.
        ASSERT_TRUE(SetReference(bar, "Slots panel", row.withPanel ? panel : nullptr));
        std::vector<std::shared_ptr<CInventorySlot>> made;
        for (std::size_t i = 0; i < row.positions.size(); ++i) {
            auto slot = Make<CInventorySlot>("Slot " + std::to_string(i), panel);
            slot->SetWidth(64.0f);
            slot->SetHeight(64.0f);
            slot->SetPivot({32.0f, 32.0f});
            slot->SetPosition({row.positions[i], 40.0f});
            if (static_cast<int>(i) < row.filled)
                slot->PutItem(Make<CItem>("Item " + std::to_string(i)));
            made.push_back(slot);
        }
        bar->SortSlots();
        // No frame runs before the checks, so the slot is still moving. The same positions at rest
        // reach past both boundaries, so the motion alone refuses the slides.
        if (row.moving)
            made.back()->MoveTo({1.0f, 0.0f}, 1.0f, true);
        EXPECT_EQ(bar->CanSlideForward(), row.forward);
        EXPECT_EQ(bar->CanSlideBackward(), row.backward);
    }
}

TEST_F(InventoryStripTest, SlidesWhileMovingQueueTenRequestsCarriedOutOneByOne) {
    MakeStrip(15, 15);
    ASSERT_TRUE(bar->CanSlideForward());
    bar->SlideForward();
    ASSERT_TRUE(bar->IsAnySlotMoving());
    EXPECT_EQ(bar->GetSlideQueueSize(), 0u);
    // The first slide runs at once and is not queued. Of these 15 calls 10 are kept and 5 are
    // dropped.
    for (int call = 0; call < 15; ++call)
        bar->SlideForward();
    EXPECT_EQ(bar->GetSlideQueueSize(), 10u);
    // One slot distance at the slide speed: 0.8 s, then the next request.
    RunFrames(52);
    // A frame is 1/64 s, so 0.8 s is 51.2 frames and the 52nd is the first to reach the goal. The
    // strip stops exactly there, without overshoot.
    EXPECT_FLOAT_EQ(X(0), -40.0f);
    RunFrames(2);
    EXPECT_EQ(bar->GetSlideQueueSize(), 9u);
    EXPECT_TRUE(bar->IsAnySlotMoving());
    RunUntilAtRest();
    EXPECT_EQ(bar->GetSlideQueueSize(), 0u);
    // Eleven slides in all, the first and the ten queued: 40 - 880 = -840. The last slot goes from
    // 1160 to 280 and still ends beyond the panel, so no request fails for want of slots.
    EXPECT_FLOAT_EQ(X(0), 40.0f - 11.0f * 80.0f);
    EXPECT_FLOAT_EQ(X(14), 40.0f + 3.0f * 80.0f);
}

TEST_F(InventoryStripTest, ShowSlotMovesTheWholeStripInOneMotion) {
    MakeStrip(6, 6);
    bar->ShowSlot(slots[4], 2.0f);
    EXPECT_EQ(bar->GetKeepOpenTime(), 2.0f);
    for (const auto& slot : slots) {
        const std::shared_ptr<CObjectFlightAction> action = slot->GetFlightAction();
        // Slot 4 stands at 360 and the last whole place in the panel is 200, so each slot travels
        // 160, two slot distances, in a single motion.
        EXPECT_FLOAT_EQ(action->GetDestinationPos().x, slot->GetPosition().x - 160.0f);
        EXPECT_FLOAT_EQ(action->GetFlightSpeed(), 200.0f);
    }
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(X(4), 200.0f);
    EXPECT_TRUE(bar->IsSlotInView(slots[4], true));

    // Back to the left: the first slot fully in view to its right is where it goes.
    bar->ShowSlot(slots[0], 1.0f);
    RunUntilAtRest();
    // After the first motion slot 0 is at -120 and slot 2 at 40. Slot 0 takes the place of slot 2,
    // so the strip moves right by 160.
    EXPECT_FLOAT_EQ(X(0), 40.0f);

    // A slot in view moves nothing; one outside the list only opens the bar.
    bar->ShowSlot(slots[1], 3.0f);
    EXPECT_FALSE(bar->IsAnySlotMoving());
    const auto stranger = Make<CInventorySlot>("Stranger");
    bar->ShowSlot(stranger, 5.0f);
    // The time is still that of the call before: a slot that is not in the list does not change
    // it.
    EXPECT_EQ(bar->GetKeepOpenTime(), 3.0f);
}

TEST_F(InventoryStripTest, StripSlidesBackOverEmptySlotsOneSlotPerMotion) {
    // The shift puts the slots at -120, -40, 40, 120, 200 and 280. With two filled, slot 4 and
    // then slot 3 is an empty last visible slot, so the strip moves twice. With four filled, one
    // motion brings the filled slot 3 to 200 and the strip stops.
    const struct {
        const char* name;
        int filled;
        float firstAtRest;
    } rows[] = {
        {"until the first slot is in view", 2, 40.0f},
        {"until a filled slot is the last visible one", 4, -40.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The slots of the row before must leave the panel, or the bar would sort them in with the
        // new ones.
        for (const auto& slot : slots)
            hierarchy->DeleteObject(slot);
        slots.clear();
        MakeStrip(6, row.filled, -160.0f);
        RunFrames(1);
        EXPECT_TRUE(bar->IsAnySlotMoving());
        EXPECT_FLOAT_EQ(slots[0]->GetTargetPosition().x, -40.0f) << "one slot per motion";
        RunUntilAtRest();
        EXPECT_FLOAT_EQ(X(0), row.firstAtRest);
    }
}

TEST_F(InventoryStripTest, SlotsTouchingThePanelShowWhileMovingAndOnlyWholeOnesAtRest) {
    MakeStrip(5, 5);
    RunFrames(1);
    // Lists the indices of the slots whose own visibility flag is set.
    const auto shown = [&] {
        std::vector<int> visible;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            if (slots[static_cast<std::size_t>(i)]->IsVisibleLocal())
                visible.push_back(i);
        }
        return visible;
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
    bar->SlideForward();
    // Eight frames at 100 units a second move the strip by 12.5. Slot 0 then covers -4.5 to 59.5
    // and slot 3 starts at 235.5, so both touch the panel without being whole in it.
    RunFrames(8);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
    RunUntilAtRest();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

// At rest the bar reads its slots again only when something that decides what is in view
// changed: the panel's size or place, a slot's place, or a slot shown from elsewhere.
TEST_F(InventoryStripTest, AStripAtRestFollowsEveryChangeOfWhatIsInView) {
    MakeStrip(5, 5);
    RunFrames(2);
    const auto shown = [&] {
        std::vector<int> visible;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            if (slots[static_cast<std::size_t>(i)]->IsVisibleLocal())
                visible.push_back(i);
        }
        return visible;
    };
    ASSERT_EQ(shown(), (std::vector<int>{0, 1, 2}));
    // The rows build on each other, so their order matters. At 320 wide, slot 3 fits with its end
    // at 312, but slot 4 starts at 328. At 160 only slots 0 and 1 could fit, and slot 1 is away at
    // 600 until the last row brings it back to end at 152.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<int> after;
    } rows[] = {
        {"the panel widened", [&] { panel->SetWidth(320.0f); }, {0, 1, 2, 3}},
        {"a slot put out of view", [&] { slots[1]->SetPosition({600.0f, 40.0f}); }, {0, 2, 3}},
        {"a slot out of view shown from elsewhere", [&] { slots[4]->ShowNow(); }, {0, 2, 3}},
        {"the panel narrowed", [&] { panel->SetWidth(160.0f); }, {0}},
        {"a slot brought into view", [&] { slots[1]->SetPosition({120.0f, 40.0f}); }, {0, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        // One frame must be enough for the bar to notice the change.
        RunFrames(1);
        EXPECT_EQ(shown(), row.after);
        // The next frames leave it so.
        RunFrames(2);
        EXPECT_EQ(shown(), row.after);
    }
}

TEST_F(InventoryStripTest, LookUpsFromTheEndOfTheStrip) {
    MakeStrip(5, 2);
    EXPECT_EQ(bar->GetLastFilledSlot(), slots[1]);
    EXPECT_EQ(bar->GetLastEmptySlot(), slots[4]);
    // Slot 2 ends at 232 and slot 3 starts at 248, past the panel, so no slot is partly in view
    // and both forms give the same answer.
    EXPECT_EQ(bar->FindLastSlotInView(true), slots[2]);
    EXPECT_EQ(bar->FindLastSlotInView(false), slots[2]);
    // Sorting goes by where moving slots are going.
    slots[0]->MoveTo({500.0f, 0.0f}, 10.0f, true);
    const auto dirty = Make<CInventorySlot>("Late", panel);
    dirty->SetPosition({1000.0f, 40.0f});
    bar->SortSlots();
    EXPECT_EQ(bar->GetSlots().front(), slots[1]);
    EXPECT_EQ(bar->GetSlots().back(), dirty);
    // Without a slots panel everything is in view.
    ASSERT_TRUE(SetReference(bar, "Slots panel", nullptr));
    // Slot 4 at 360 lies well outside the panel's 240, so only the missing reference can make this
    // true.
    EXPECT_TRUE(bar->IsSlotInView(slots[4], true));
}

} // namespace
} // namespace Velto::Test
