// The inventory grab widget: clicks toggle the bar by its open progress, drags reach the bar's
// remote drag, a cancelled drag ends as a released one, an unresolved target ignores input, and
// a target without "GetOpenProgress" opens on every click. The last test drives a drag with SDL
// mouse events through the input service and the widgets input manager.
#include "game/inventory/inventory_grab_widget.h"

#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/game_kit.h"
#include "support/input_road.h"

namespace Velto::Test {

// Registers "TimedOpen" and "Close" but no "GetOpenProgress".
class CTimedOpenOnlyTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The running result is kept in ok and tested after the second call. With ok on the left
        // of &&, a failed "TimedOpen" would short-circuit and "Close" would go unregistered.
        bool ok = classInfo->AddFunction(MakeFunctionDef("TimedOpen", &CTimedOpenOnlyTarget::TimedOpen)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Close", &CTimedOpenOnlyTarget::Close)) != nullptr && ok;
    }

    void TimedOpen() { Note("timed open"); }
    void Close() { Note("close"); }

private:
    static void Note(const char* line) {
        // Without an active log the note is dropped, so the target can be called outside a running
        // test body.
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};

VELTO_RTTI_CLASS(CTimedOpenOnlyTarget, CHierarchyObject, "CTestTimedOpenOnlyTarget", 0);

namespace {

class GrabWidgetTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        ASSERT_TRUE(bar);
        // The move behaviour is made under the bar before OnLoaded runs. Its linear path from y
        // 600 to y 500 fixes the scale for the drag tests: progress is (600 - y) / 100, so y 530
        // means 0.7.
        auto move = Make<CInvOpenBehaviorMove>("Open Behavior_Move", bar);
        move->time = 1.0f;
        move->start = {0.0f, 600.0f};
        move->end = {0.0f, 500.0f};
        move->linear = true;
        bar->OnLoaded();
        handle = Make<CInventoryGrabWidget>("Handle");
        ASSERT_TRUE(handle);
    }

    // Points the handle at the target, or at nothing when given null. The target is assigned
    // before OnLoaded, so the handle's load step already finds it in place.
    void Aim(const std::shared_ptr<CHierarchyObject>& target) {
        handle->target = target;
        handle->OnLoaded();
    }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CInventoryGrabWidget> handle;
};

TEST_F(GrabWidgetTest, AClickClosesAtHalfOpenAndOpensBelow) {
    Aim(bar);
    // The threshold is inclusive: 0.5 closes, while 0.49 still opens. The two ends check that a
    // full bar closes and a shut one opens.
    const struct {
        float progress;
        bool closes;
    } rows[] = {{0.5f, true}, {0.49f, false}, {1.0f, true}, {0.0f, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.progress);
        // Resets the progress that the previous row's click started to change, so the rows don't
        // depend on their order.
        bar->SetOpenProgress(row.progress);
        handle->MouseClick(0, {});
        // The fully open row is excused from the animating check; the velocity and countdown
        // checks below still hold for it.
        EXPECT_TRUE(bar->IsOpenAnimating() || row.progress >= 1.0f);
        if (row.closes) {
            EXPECT_LT(bar->GetVelocity(), 0.0f);
            EXPECT_FALSE(bar->IsCountdownRunning());
        } else {
            EXPECT_GT(bar->GetVelocity(), 0.0f);
            EXPECT_TRUE(bar->IsCountdownRunning()) << "opened for the auto-hide delay";
            // No frame runs between the click and this line, so the time left must equal the whole
            // delay.
            EXPECT_FLOAT_EQ(bar->GetTimeToHide(), bar->GetAutoHideDelay());
        }
    }
}

TEST_F(GrabWidgetTest, WithoutGetOpenProgressEveryClickOpens) {
    const auto target = Make<CTimedOpenOnlyTarget>("Other item system");
    Aim(target);
    handle->MouseClick(0, {});
    // The first argument differs from the call before, 0 and then 1, and both clicks must open the
    // target.
    handle->MouseClick(1, {});
    // Taking the log also empties it, so the check after the drag sees what the drag alone wrote.
    EXPECT_EQ(TakeLog(), (GameKitLog{"timed open", "timed open"}));
    SDragGestureEventInfo drag;
    handle->DragStart(drag);
    handle->DragEnd(drag);
    EXPECT_TRUE(TakeLog().empty()) << "no drag functions bound";
}

TEST_F(GrabWidgetTest, AnUnresolvedTargetIgnoresClicksAndDrags) {
    Aim(nullptr);
    handle->MouseClick(0, {});
    SDragGestureEventInfo drag;
    drag.position = {0.0f, 550.0f};
    handle->DragStart(drag);
    handle->DragUpdate(drag);
    handle->DragEnd(drag);
    // The fixture's bar exists but the handle was not aimed at it. It must stay shut and at rest,
    // which shows that the handle doesn't look for a bar by itself.
    EXPECT_FALSE(bar->IsOpenAnimating());
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GrabWidgetTest, ACancelledDragEndsAsAReleasedOne) {
    Aim(bar);
    struct Outcome {
        float progress;
        float velocity;
        bool countdown;
    };
    // Runs one whole drag from a shut bar and returns what it left behind. Both runs share the
    // same path, so the way the drag ends is the one difference between the outcomes.
    const auto drive = [&](bool cancel) {
        bar->SetOpenProgress(0.0f);
        SDragGestureEventInfo drag;
        drag.position = {0.0f, 600.0f};
        handle->DragStart(drag);
        // The first update repeats the start point and the second moves up by 70. On the path of
        // 100 units this gives 70 / 100 = 0.7.
        drag.position = {0.0f, 600.0f};
        handle->DragUpdate(drag);
        drag.position = {0.0f, 530.0f};
        handle->DragUpdate(drag);
        EXPECT_NEAR(bar->GetOpenProgress(), 0.7f, 1e-4f) << "the bar follows the pointer";
        if (cancel)
            handle->DragCancel(drag);
        else
            handle->DragEnd(drag);
        // The outcome is read straight after the release, before a frame can advance the animation
        // or the countdown.
        return Outcome{bar->GetOpenProgress(), bar->GetVelocity(), bar->IsCountdownRunning()};
    };
    const Outcome released = drive(false);
    const Outcome cancelled = drive(true);
    EXPECT_FLOAT_EQ(cancelled.progress, released.progress);
    EXPECT_FLOAT_EQ(cancelled.velocity, released.velocity);
    EXPECT_EQ(cancelled.countdown, released.countdown);
    // Without this check the comparison above would also pass if neither ending started a
    // countdown.
    EXPECT_TRUE(released.countdown);
}

TEST_F(GrabWidgetTest, ExpectsTapThenDrag) {
    std::set<std::int32_t> kinds;
    handle->GetExpectedGestures(kinds);
    // A std::set compares by content, so this proves that exactly these two kinds are reported and
    // says nothing of their order.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
    EXPECT_TRUE(CInventoryGrabWidget::StaticClassInfo()->FindField("Inventory"));
}

// SDL mouse events through the window procedure, the input service and the widgets input
// manager, on SDL's offscreen driver.
class GrabWidgetInputRoadTest : public GrabWidgetTest {
protected:
    void SetUp() override {
        GrabWidgetTest::SetUp();
        ASSERT_TRUE(InitAllTypes());
        // A fatal assertion inside Open would return from Open alone. The wrapper turns it into a
        // failure that also ends this SetUp.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        // The road was opened on the kit's core and hierarchy, so it is closed before the base
        // class tears them down.
        road.Close();
        GrabWidgetTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Button(bool down, int x, int y) { ASSERT_TRUE(down ? road.Press(x, y) : road.Release(x, y)); }
    void Move(int x, int y) { ASSERT_TRUE(road.Move(x, y)); }

    InputRoad road;
};

TEST_F(GrabWidgetInputRoadTest, ADragPastTheMiddleOpensTheBarWhichThenClosesByItself) {
    // The handle covers x 0 to 100 and y 560 to 600, so the press at (50, 580) lands in its
    // middle.
    handle->SetPosition({0.0f, 560.0f});
    handle->SetWidth(100.0f);
    handle->SetHeight(40.0f);
    Aim(bar);
    Frame();

    Move(50, 580);
    Frame();
    Button(true, 50, 580);
    Frame();
    for (int y = 570; y >= 480; y -= 10) {
        Move(50, y);
        Frame();
    }
    // The progress at y 480 is read and not predicted; the test needs it past the middle. The next
    // move of 10 units must then add 10 / 100 = 0.1.
    const float before = bar->GetOpenProgress();
    EXPECT_GT(before, 0.5f);
    Move(50, 470);
    Frame();
    // The move behaviour spans 100 units.
    EXPECT_NEAR(bar->GetOpenProgress() - before, 0.1f, 1e-4f) << "the bar follows the pointer";
    // The bar must still be short of fully open, or the release would have no distance left to
    // animate.
    EXPECT_LT(bar->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(bar->IsOpenAnimating());
    Button(false, 50, 470);
    Frame();
    EXPECT_TRUE(bar->IsCountdownRunning());
    // The frame limit ends the loop if the bar stops short, so a failure shows in the check below
    // and not as a hang.
    for (int frame = 0; frame < 64 && bar->GetOpenProgress() < 1.0f; ++frame)
        Frame();
    EXPECT_GE(bar->GetOpenProgress(), 1.0f) << "released past the middle: opens fully";
    for (int frame = 0; frame < 256 && bar->GetOpenProgress() > 0.0f; ++frame)
        Frame();
    EXPECT_LE(bar->GetOpenProgress(), 0.0f) << "and closes after the auto-hide delay";
}

} // namespace
} // namespace Velto::Test
