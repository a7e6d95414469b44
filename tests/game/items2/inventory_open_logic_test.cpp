// The item inventory's open logic, with behaviours that record the progress they are given: the
// state table of opening, closing, timed opens and the deferred close, the progress per frame,
// jumps, remote drags with the later move behaviour, a dialog's block, the sounds only on real
// transitions, and the item notifications the inventory passes on.
#include "support/item_v2_kit.h"

#include "game/inventory/inv_open_behavior.h"
#include "game/items2/inventory_open_logic.h"
#include "input/gesture_event_info.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {

// Logs "<name> <progress>" for every progress it is given.
class CTestRecordingOpenBehavior : public CInvOpenBehavior {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Only records the value, in call order, and leaves the object alone, so a test can compare
    // the exact sequence.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>&) override { seen.push_back(progress); }
    std::vector<float> seen;
};
VELTO_RTTI_CLASS_INLINE(CTestRecordingOpenBehavior, CInvOpenBehavior, "CTestRecordingOpenBehavior", 0);

// A move behaviour whose progress at a point is the point's x over 1000.
class CTestRecordingMoveBehavior : public CInvOpenBehaviorMove {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>&) override { seen.push_back(progress); }
    // Keeps the point it was asked about, so a test can check the position the logic worked out as
    // well as the result: x = 300 gives 0.3.
    float ProgressFromPoint(const vec2& point, const std::shared_ptr<CHierarchyObject>&) const override {
        asked.push_back(point);
        return point.x / 1000.0f;
    }
    std::vector<float> seen;
    // Mutable because ProgressFromPoint is const and still has to record its argument.
    mutable std::vector<vec2> asked;
};
VELTO_RTTI_CLASS_INLINE(CTestRecordingMoveBehavior, CInvOpenBehaviorMove, "CTestRecordingMoveBehavior", 0);

namespace {

class InventoryOpenLogicTest : public ItemV2Kit {
protected:
    // The type information of the two test classes is requested before the kit's own SetUp runs.
    // The behaviour is made as a child of the logic before OnLoaded, because that call is where
    // the logic gathers its behaviours.
    void SetUp() override {
        CTestRecordingOpenBehavior::StaticClassInfo();
        CTestRecordingMoveBehavior::StaticClassInfo();
        ItemV2Kit::SetUp();
        bag = MakeBag("Bag", 1);
        logic = Make<CInventoryOpenLogic>("Open logic", scene);
        colour = Make<CTestRecordingOpenBehavior>("Open Behavior_Colour", logic);
        logic->inventory = bag.inventory;
        // At speed 2 a full opening or closing takes half a second, which is two quarter-second
        // frames. The delay below is four such frames.
        logic->progressSpeed = 2.0f;
        logic->hideDelay = 1.0f;
        logic->OnLoaded();
    }
    // Closed, idle, nothing armed, nothing played.
    void StartClosed() {
        // With no pointer over the bar and no item held, a leave starts the closing at once
        // instead of arming the timer. One second is twice what a closing from 1 needs. The check
        // below accepts values under 0, so a last step that passes the end is fine too. Callers
        // must have let go of any held item first, or the bar would not close.
        logic->NotifyOnMouseLeave();
        Run(1.0f);
        ASSERT_LE(logic->GetOpenProgress(), 0.0f);
        ASSERT_FALSE(logic->IsRunning());
        owner->playedSounds.clear();
    }
    // Whole frames of a quarter second: the sums stay exact.
    void Run(float seconds) {
        // A quarter is exact in binary, so the loop has no rounding drift: Run(0.75f) is exactly
        // three updates, and timers can be compared with EXPECT_EQ.
        for (float done = 0.0f; done < seconds; done += 0.25f)
            logic->Update(0.25f);
    }
    // A drag along x only. The move behaviour above looks at nothing but x, so y stays 0.
    SDragGestureEventInfo Gesture(float startX, float translationX) const {
        SDragGestureEventInfo gesture;
        gesture.startPosition = {startX, 0.0f};
        gesture.translation = {translationX, 0.0f};
        return gesture;
    }

    Bag bag;
    std::shared_ptr<CInventoryOpenLogic> logic;
    std::shared_ptr<CTestRecordingOpenBehavior> colour;
};

} // namespace

TEST_F(InventoryOpenLogicTest, ItStartsOpenAndAnOpenWhenOpenOnlyDisarmsAPendingClose) {
    EXPECT_EQ(logic->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(logic->IsRunning());
    EXPECT_TRUE(colour->seen.empty()) << "nothing is applied before the first transition";
    // The bar is already open, so a timed open starts no transition here and only arms the close
    // with the full hideDelay of 1.
    logic->TimedOpen();
    EXPECT_TRUE(logic->IsCloseArmed());
    EXPECT_EQ(logic->GetHideTimer(), 1.0f);
    logic->Open();
    EXPECT_FALSE(logic->IsCloseArmed());
    EXPECT_EQ(logic->GetHideTimer(), 0.0f);
    EXPECT_FALSE(logic->IsRunning());
    EXPECT_TRUE(owner->playedSounds.empty());
}

// Each case starts fully open. Close() cannot act yet, so it arms the timer, which stands still
// while the pointer or an item holds the bar. The two ways of letting go differ: a leave closes at
// once, while a drop lets the timer run down from 1.
TEST_F(InventoryOpenLogicTest, AClosePointedAtOrHoldingAnItemWaitsUntilBothAreClear) {
    struct Case {
        const char* label;
        bool pointerOver;
        bool itemHeld;
    };
    for (const Case& each : {Case{"pointer over", true, false}, Case{"item held", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(each.label);
        if (each.pointerOver)
            logic->NotifyOnMouseEnter();
        if (each.itemHeld)
            logic->HandleItemWidgetPicked(bag.inventory, bag.slots[0], nullptr);
        logic->Close();
        EXPECT_TRUE(logic->IsCloseArmed());
        EXPECT_EQ(logic->GetHideTimer(), 1.0f);
        EXPECT_FALSE(logic->IsRunning());
        // Three seconds is three times the delay, so a timer that ran in spite of the hold would
        // have expired.
        Run(3.0f);
        EXPECT_EQ(logic->GetHideTimer(), 1.0f) << "the timer waits";
        EXPECT_EQ(logic->GetOpenProgress(), 1.0f);
        if (each.itemHeld)
            logic->HandleItemWidgetDropped(bag.inventory, bag.slots[0], nullptr);
        // Leaving closes at once once nothing else holds the bar.
        if (each.pointerOver)
            logic->NotifyOnMouseLeave();
        EXPECT_TRUE(logic->CanClose());
        // With the pointer involved, the leave has already started the closing. With only an item
        // held, the drop has not, and the timer must first count down: 1 - 0.75 leaves 0.25, and
        // one more frame uses that up.
        EXPECT_EQ(logic->IsRunning(), each.pointerOver);
        if (!logic->IsRunning()) {
            Run(0.75f);
            EXPECT_EQ(logic->GetHideTimer(), 0.25f);
            Run(0.25f);
        }
        EXPECT_TRUE(logic->IsRunning());
        EXPECT_LT(logic->GetSpeed(), 0.0f) << "closing";
        Run(1.0f);
        EXPECT_LE(logic->GetOpenProgress(), 0.0f);
        // Jumps back to fully open, which gives the next case the same starting point.
        logic->SetOpenProgress(1.0f);
    }
}

// The hide timer does not count while the bar is still moving. After the half second of opening
// and another half second at rest, it stands at 0.5, not at 0.
TEST_F(InventoryOpenLogicTest, ATimedOpenClosesAfterTheDelayAndAgainMeanwhileRestartsIt) {
    StartClosed();
    logic->TimedOpen();
    EXPECT_TRUE(logic->IsRunning());
    EXPECT_TRUE(logic->IsCloseArmed());
    Run(0.5f);
    EXPECT_EQ(logic->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(logic->IsRunning());
    Run(0.5f);
    EXPECT_EQ(logic->GetHideTimer(), 0.5f);
    // The bar is open already, so this call resets the timer without a new transition. That is why
    // the sound list at the end holds a single Inventory_up.
    logic->TimedOpen();
    EXPECT_EQ(logic->GetHideTimer(), 1.0f) << "restarted";
    Run(0.75f);
    EXPECT_FALSE(logic->IsRunning());
    Run(0.25f);
    EXPECT_TRUE(logic->IsRunning());
    // Expiry disarms the close as it starts the closing, so the timer cannot fire a second time.
    EXPECT_FALSE(logic->IsCloseArmed());
    Run(0.5f);
    EXPECT_EQ(logic->GetOpenProgress(), 0.0f);
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Inventory_up", "Inventory_down"}));
}

// A step is speed times frame time: 2 * 0.3 = 0.6, then 1.2. The last step is not cut back to 1;
// the transition ends because the end was reached or passed, and the inventory counts 1.2 as fully
// open.
TEST_F(InventoryOpenLogicTest, TheProgressGrowsBySpeedTimesFrameAndMayPassOne) {
    StartClosed();
    colour->seen.clear();
    logic->Open();
    logic->Update(0.3f);
    logic->Update(0.3f);
    ASSERT_EQ(colour->seen.size(), 2u);
    EXPECT_FLOAT_EQ(colour->seen[0], 0.6f);
    EXPECT_FLOAT_EQ(colour->seen[1], 1.2f);
    EXPECT_FLOAT_EQ(logic->GetOpenProgress(), 1.2f);
    EXPECT_FALSE(logic->IsRunning());
    EXPECT_FALSE(bag.inventory->IsNotFullyOpen());
}

// Unlike a transition's steps, a jump is clamped: 1.7 becomes 1, both in the return value and in
// what the behaviours receive. A jump down from 1 to 0.25 plays the closing sound.
TEST_F(InventoryOpenLogicTest, AJumpIsClampedAndATargetEqualToTheProgressOnlyStopsATransition) {
    colour->seen.clear();
    EXPECT_EQ(logic->SetOpenProgress(0.25f), 0.25f);
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Inventory_down"}));
    EXPECT_TRUE(bag.inventory->IsNotFullyOpen());
    EXPECT_EQ(logic->SetOpenProgress(1.7f), 1.0f);
    EXPECT_FALSE(bag.inventory->IsNotFullyOpen());
    EXPECT_EQ(colour->seen, (std::vector<float>{0.25f, 1.0f}));
    owner->playedSounds.clear();
    logic->Close();
    ASSERT_TRUE(logic->IsRunning());
    logic->Update(0.25f);
    // One quarter-second frame of closing at speed 2 takes the progress from 1 to 0.5. Jumping to
    // that same value halts the closing without a sound, and ResumeTransition sets it going again.
    const float progress = logic->GetOpenProgress();
    EXPECT_EQ(logic->SetOpenProgress(progress), progress);
    EXPECT_FALSE(logic->IsRunning());
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Inventory_down"})) << "only the close's";
    logic->ResumeTransition();
    EXPECT_TRUE(logic->IsRunning());

    // Without an inventory the jump changes nothing.
    logic->inventory = std::shared_ptr<CItemV2Inventory>();
    // The return value is the progress after the call, so a refused jump hands back the old one,
    // here 0.5.
    EXPECT_EQ(logic->SetOpenProgress(0.0f), progress);
}

// Dragging a separate handle moves the bar. A move behaviour turns the point into a progress while
// the drag lasts, and the release picks the direction the bar then runs in.
TEST_F(InventoryOpenLogicTest, RemoteDragsFollowTheLaterMoveBehaviourAndTheReleaseDecides) {
    const auto first = Make<CTestRecordingMoveBehavior>("Open Behavior_First", logic);
    const auto second = Make<CTestRecordingMoveBehavior>("Open Behavior_Second", logic);
    const auto inactive = Make<CTestRecordingMoveBehavior>("Open Behavior_Off", logic);
    inactive->active = false;
    // The logic was loaded in SetUp before these behaviours existed, so it has to gather them
    // again. The three it finds are the colour one and the two active move ones.
    logic->OnLoaded();
    EXPECT_EQ(logic->GetMoveBehavior(), second);
    EXPECT_EQ(logic->GetBehaviors().size(), 3u);

    bag.inventory->SetPosition({300.0f, 0.0f});
    const auto handle = Make<CWidget>("Handle", scene);
    handle->SetPosition({100.0f, 0.0f});
    // Where the bar would stand: start + translation + (bar - handle) = 100 + t + 200.
    SDragGestureEventInfo start = Gesture(100.0f, 0.0f);
    logic->RemoteDragStart(&start, handle);
    EXPECT_FLOAT_EQ(logic->GetOpenProgress(), 0.3f);
    ASSERT_FALSE(second->asked.empty());
    EXPECT_FLOAT_EQ(second->asked.back().x, 300.0f);
    EXPECT_TRUE(first->asked.empty()) << "only the later one maps the drag";
    EXPECT_EQ(first->seen, second->seen) << "both receive the progress";
    struct Case {
        float translation;
        float progress;
        bool armed;
        bool opening;
    };
    // Both releases lie around the middle. 100 + 200 + 200 = 500 gives 0.5, which closes; 100 +
    // 210 + 200 = 510 gives 0.51, which opens and arms a timed close. Exactly half is therefore
    // not enough to open. The bar stays at 300 throughout, since the recording behaviours move
    // nothing.
    for (const Case& each : {Case{200.0f, 0.5f, false, false}, Case{210.0f, 0.51f, true, true}}) {
        SCOPED_TRACE(each.progress);
        SDragGestureEventInfo update = Gesture(100.0f, each.translation - 50.0f);
        logic->RemoteDragUpdate(&update, handle);
        // In the second case the bar is still closing from the first release, so this also shows
        // that a drag update stops a running transition.
        EXPECT_FALSE(logic->IsRunning());
        SDragGestureEventInfo end = Gesture(100.0f, each.translation);
        logic->RemoteDragEnd(&end, handle);
        EXPECT_FLOAT_EQ(logic->GetOpenProgress(), each.progress);
        EXPECT_EQ(logic->IsCloseArmed(), each.armed);
        EXPECT_EQ(logic->GetHideTimer(), each.armed ? 1.0f : 0.0f);
        EXPECT_TRUE(logic->IsRunning());
        EXPECT_EQ(logic->GetSpeed() > 0.0f, each.opening);
    }
    // Held open by the pointer, the bar does not follow.
    logic->NotifyOnMouseEnter();
    const float before = logic->GetOpenProgress();
    SDragGestureEventInfo ignored = Gesture(0.0f, 0.0f);
    logic->RemoteDragStart(&ignored, handle);
    EXPECT_EQ(logic->GetOpenProgress(), before);
}

// The colour behaviour cannot map a point to a progress, so there is nothing to follow. The
// release must not decide a direction either, and the bar stays closed and idle.
TEST_F(InventoryOpenLogicTest, WithoutAMoveBehaviourRemoteDragsDoNothing) {
    const auto handle = Make<CWidget>("Handle", scene);
    logic->SetOpenProgress(0.0f);
    SDragGestureEventInfo gesture = Gesture(900.0f, 0.0f);
    logic->RemoteDragStart(&gesture, handle);
    logic->RemoteDragEnd(&gesture, handle);
    EXPECT_EQ(logic->GetOpenProgress(), 0.0f);
    EXPECT_FALSE(logic->IsRunning());
}

TEST_F(InventoryOpenLogicTest, AnOpenDialogBlocksTheTransitionsButThePointerFlagsStillChange) {
    StartClosed();
    // With a move behaviour present, the drags below would change the progress if the dialog did
    // not block them.
    Make<CTestRecordingMoveBehavior>("Open Behavior_Move", logic);
    logic->OnLoaded();
    const auto handle = Make<CWidget>("Handle", scene);
    owner->dialogOpen = true;
    logic->Open();
    logic->TimedOpen();
    // A blocked jump returns the unchanged progress, 0, instead of the requested 1.
    EXPECT_EQ(logic->SetOpenProgress(1.0f), 0.0f);
    SDragGestureEventInfo gesture = Gesture(900.0f, 0.0f);
    logic->RemoteDragStart(&gesture, handle);
    logic->RemoteDragUpdate(&gesture, handle);
    logic->RemoteDragEnd(&gesture, handle);
    // The flag has to follow the pointer even under a dialog. Otherwise the logic would hold a
    // stale answer once the dialog closes.
    logic->NotifyOnMouseEnter();
    EXPECT_TRUE(logic->IsPointerOver());
    EXPECT_FALSE(logic->IsRunning());
    EXPECT_FALSE(logic->IsCloseArmed());
    EXPECT_EQ(logic->GetOpenProgress(), 0.0f);
    logic->NotifyOnMouseLeave();
    EXPECT_FALSE(logic->IsPointerOver());
    EXPECT_TRUE(owner->playedSounds.empty());
    owner->dialogOpen = false;
    // The same call that only set the flag under the dialog now opens the bar, and its sound is
    // the first one played.
    logic->NotifyOnMouseEnter();
    EXPECT_TRUE(logic->IsRunning());
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Inventory_up"}));
}

// The notifications go in at the inventory and reach the logic through the handler list. In the
// table, opens says whether a transition starts and armed whether a close will follow by timer: a
// pick or a starting animation keeps the bar open with no end set, while an end, an insert or a
// release opens it for a while.
TEST_F(InventoryOpenLogicTest, TheInventorysItemNotificationsOpenTheBarAsTheTableSays) {
    bag.inventory->eventHandlerList = {logic};
    bag.inventory->OnLoaded();
    const auto definition = MakeDef("Key");
    struct Case {
        const char* label;
        std::function<void()> notify;
        bool opens;
        bool armed;
    };
    const auto slot = bag.slots[0];
    const Case cases[] = {
        {"picked", [&] { bag.inventory->NotifyItemWidgetPicked(slot, nullptr); }, true, false},
        {"animation start", [&] { bag.inventory->NotifyItemWidgetAnimationStart(slot, nullptr); }, true, false},
        {"animation end", [&] { bag.inventory->NotifyItemWidgetAnimationEnd(slot, nullptr); }, true, true},
        {"inserted", [&] { bag.inventory->NotifyItemInserted(slot, nullptr); }, true, true},
        {"released", [&] { bag.inventory->NotifyItemReleased(slot, nullptr); }, true, true},
        {"clicked", [&] { bag.inventory->NotifyItemWidgetClicked(slot, nullptr); }, false, false},
        {"used", [&] { bag.inventory->NotifyItemUsed(slot, nullptr); }, false, false},
        {"destroyed", [&] { bag.inventory->NotifyItemDestroyed(slot, nullptr); }, false, false},
        {"transferred", [&] { bag.inventory->NotifyItemTransfered(slot, nullptr); }, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        StartClosed();
        each.notify();
        EXPECT_EQ(logic->IsRunning(), each.opens);
        EXPECT_EQ(logic->IsCloseArmed(), each.armed);
        // Lets go of what the picked case left in the hand. A hold carried over would keep
        // StartClosed from closing the bar for the next case.
        logic->HandleItemWidgetDropped(bag.inventory, slot, nullptr);
    }
    // The pick starts the opening and no frame runs after it, so the transition is still under way
    // when the drop arrives and clears the hold.
    logic->HandleItemWidgetPicked(bag.inventory, slot, nullptr);
    EXPECT_TRUE(logic->IsItemHeld());
    bag.inventory->NotifyItemWidgetDropped(slot, nullptr);
    EXPECT_FALSE(logic->IsItemHeld());
    EXPECT_TRUE(logic->IsRunning()) << "a drop alone does not close";
}

// A held item normally ends its hold with a drop. Here the item is destroyed while it is the
// dragged one, so the logic has to notice the destruction itself, and must do so only for the item
// in the hand.
TEST_F(InventoryOpenLogicTest, AHeldItemUsedUpWhereItWasDroppedIsLetGoOfAndTheBarCloses) {
    bag.inventory->eventHandlerList = {logic};
    bag.inventory->OnLoaded();
    const auto definition = MakeDef("Matches");
    const auto other = Place(definition, bag.slots[0]);
    // Another item going leaves the held one in the hand.
    const auto held = definition->NewInstance();
    SetDraggedItemV2(held);
    logic->HandleItemWidgetPicked(bag.inventory, bag.slots[0], nullptr);
    // Destroying the other item also empties the first slot, which the held one is inserted into
    // next.
    DestroyItemInstance(other);
    EXPECT_TRUE(logic->IsItemHeld());
    // Used up while dragged: its drop never comes.
    ASSERT_TRUE(bag.slots[0]->InsertItem(held, false));
    // Marks the item as dragged once more after the insert, so that it is both in a slot and in
    // the hand when it is destroyed.
    SetDraggedItemV2(held);
    DestroyItemInstance(held);
    SetDraggedItemV2(nullptr);
    EXPECT_FALSE(logic->IsItemHeld());
    // The bar closes straight away and does not wait out the hide delay.
    EXPECT_TRUE(logic->IsRunning());
    EXPECT_LT(logic->GetSpeed(), 0.0f) << "closing";
}

} // namespace Velto::Test
