// The inventory slide area: the hover poll with and without "UseDirtyHack", one enter and one
// leave per crossing, "No Input" left set after every poll, a hidden parent ending the hover,
// and, with touch input, taps and flicks through the widgets input manager opening or closing
// the bar.
#include "game/inventory/inventory_slide_area.h"

#include "game/inventory/inventory.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/fake_input.h"
#include "support/game_kit.h"

namespace Velto::Test {

// Functions named after the hover triggers, each writing "trigger <name>" into the log.
class CHoverTriggerRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CHoverTriggerRecorder;
        // The handlers are private, but their addresses can be taken here because this is a member
        // function. Keeping ok on the right of && lets the later registrations run after a failed
        // one.
        bool ok = classInfo->AddFunction(MakeFunctionDef("OnMouseEnter", &C::Enter)) != nullptr;
        ok = classInfo->AddFunction(MakeFunctionDef("OnMouseLeave", &C::Leave)) != nullptr && ok;
        return classInfo->AddFunction(MakeFunctionDef("OnMouseMoveOver", &C::MoveOver)) != nullptr && ok;
    }

private:
    static void Note(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
    void Enter() { Note("trigger OnMouseEnter"); }
    void Leave() { Note("trigger OnMouseLeave"); }
    void MoveOver() { Note("trigger OnMouseMoveOver"); }
};

VELTO_RTTI_CLASS(CHoverTriggerRecorder, CHierarchyObject, "CTestHoverTriggerRecorder", 0);

namespace {

class SlideAreaTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The fake input is put into the core before the widgets are made, so they find it from
        // their first use on.
        core.input = input;
        holder = Make<CWidget>("Holder");
        // A strip 800 wide and 40 high along the bottom of a 600-high screen.
        area = Make<CInventorySlideArea>("Slide area", holder);
        ASSERT_TRUE(holder && area);
        area->SetPosition({0.0f, 560.0f});
        area->SetWidth(800.0f);
        area->SetHeight(40.0f);
        // These log the plain event name, while CHoverTriggerRecorder logs it with "trigger " in
        // front. A test can thus tell the two routes apart and check their order.
        LogEvent(area, "OnMouseEnter");
        LogEvent(area, "OnMouseLeave");
    }
    void TearDown() override {
        // The core lets go of the fake before the kit is torn down. The fixture's own pointer
        // keeps the fake alive until the test object itself goes.
        core.input.reset();
        GameKit::TearDown();
    }

    // Each name serves twice, as the trigger on the area and as the function on the recorder, so
    // the strings here must match those in RegisterMembers. Tests that skip this call see event
    // lines without trigger lines.
    void WatchHover() {
        const auto recorder = Make<CHoverTriggerRecorder>("Hover recorder");
        for (const char* name : {"OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver"})
            ASSERT_TRUE(area->ConnectTrigger(name, recorder, name, false));
    }
    // Moves the pointer, runs one frame so that the poll sees it, and returns what that frame
    // logged. Leftover lines from earlier calls would be returned too.
    GameKitLog PointAt(float x, float y) {
        input->pointer = {x, y};
        RunFrames(1);
        return TakeLog();
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CWidget> holder;
    std::shared_ptr<CInventorySlideArea> area;
};

// The strip covers x 0 to 800 and y 560 to 600. With the hack the lower limit and the screen test
// fall away, so y 650 and y 700 count as over. The sides and the top still hold: x 800 is over and
// 801 is not, and y 559 is above the top at 560.
TEST_F(SlideAreaTest, HoverWithAndWithoutTheDirtyHack) {
    const struct {
        const char* name;
        vec2 pointer;
        bool insideScreen;
        bool dirtyHack;
        bool over;
    } cases[] = {
        {"on the strip", {400.0f, 580.0f}, true, false, true},
        {"on the strip, outside the screen area", {400.0f, 580.0f}, false, false, false},
        {"50 below the strip, hack", {400.0f, 650.0f}, false, true, true},
        {"50 below the strip, no hack", {400.0f, 650.0f}, false, false, false},
        {"left edge, hack", {0.0f, 650.0f}, false, true, true},
        {"right edge, hack", {800.0f, 700.0f}, false, true, true},
        {"right of the strip, hack", {801.0f, 580.0f}, false, true, false},
        {"above the strip, hack", {400.0f, 559.0f}, true, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        area->useDirtyHack = row.dirtyHack;
        input->transformer.inside = row.insideScreen;
        PointAt(row.pointer.x, row.pointer.y);
        EXPECT_EQ(area->IsHovered(), row.over);
        EXPECT_TRUE(area->IsNoInput());
        // Leaves the strip at the end of the row, so that the next row starts without a hover.
        PointAt(400.0f, 100.0f);
        EXPECT_FALSE(area->IsHovered());
    }
}

TEST_F(SlideAreaTest, OneEnterAndOneLeavePerCrossing) {
    WatchHover();
    EXPECT_TRUE(PointAt(400.0f, 100.0f).empty());
    // On entry the trigger comes before the event, and the same frame brings no move-over.
    EXPECT_EQ(PointAt(400.0f, 580.0f), (GameKitLog{"trigger OnMouseEnter", "OnMouseEnter"}));
    EXPECT_EQ(PointAt(410.0f, 585.0f), GameKitLog{"trigger OnMouseMoveOver"});
    // The pointer has not moved since the last frame, yet the trigger fires again: it follows the
    // polled frames and not the movement.
    EXPECT_EQ(PointAt(410.0f, 585.0f), GameKitLog{"trigger OnMouseMoveOver"});
    EXPECT_EQ(PointAt(400.0f, 100.0f), (GameKitLog{"trigger OnMouseLeave", "OnMouseLeave"}));
    EXPECT_TRUE(PointAt(400.0f, 90.0f).empty());
}

TEST_F(SlideAreaTest, HidingTheParentEndsTheHoverOnTheNextFrame) {
    PointAt(400.0f, 580.0f);
    ASSERT_TRUE(area->IsHovered());
    holder->Hide();
    // The pointer is still on the strip, so this leave comes from the hidden parent alone. The
    // next frame must not repeat it.
    EXPECT_EQ(PointAt(400.0f, 580.0f), GameKitLog{"OnMouseLeave"});
    EXPECT_TRUE(PointAt(400.0f, 580.0f).empty());
    holder->ShowNow();
    EXPECT_EQ(PointAt(400.0f, 580.0f), GameKitLog{"OnMouseEnter"});
}

TEST_F(SlideAreaTest, NoInputIsSetAgainAfterEveryPoll) {
    area->SetNoInput(false);
    PointAt(400.0f, 100.0f);
    EXPECT_TRUE(area->IsNoInput());
    // Even a disabled area must go through the part of the poll that sets the flag, with the
    // pointer on the strip and no hover as a result.
    area->SetEnabled(false);
    area->SetNoInput(false);
    PointAt(400.0f, 580.0f);
    EXPECT_TRUE(area->IsNoInput());
    EXPECT_FALSE(area->IsHovered()) << "a disabled strip is never over";
}

// Adds the widgets input manager and, if WithBar says so, an inventory bar to the strip. Gestures
// are fed to the manager directly, so no frame has to run between a gesture and its check.
class SlideAreaGestureTest : public SlideAreaTest {
protected:
    void SetUp() override {
        SlideAreaTest::SetUp();
        // The virtual call reaches a derived override because SetUp runs after construction; from
        // the constructor it would not.
        if (WithBar()) {
            bar = Make<CInventory>("Inventory");
            ASSERT_TRUE(bar);
            bar->OnLoaded();
        }
        // The cast is unchecked, so the fake's manager must really be a CWidgetsInputManager.
        manager = std::static_pointer_cast<CWidgetsInputManager>(input->manager);
        manager->SetRoot(hierarchy);
    }
    void TearDown() override {
        manager->SetRoot(nullptr);
        SlideAreaTest::TearDown();
    }

    virtual bool WithBar() const { return true; }

    // A touch flick through the manager.
    void Flick(vec2 start, vec2 velocity) {
        const std::int32_t sequence = manager->BeginSequence(start, false);
        SFlickGestureEventInfo flick;
        flick.kind = kGestureFlick;
        flick.state = kGestureRecognized;
        flick.position = start;
        flick.velocity = velocity;
        // The manager gets the address of a local, which is valid for the length of this call.
        manager->OnGestureRecognized(sequence, &flick);
        manager->EndSequence(sequence);
    }
    void Tap(vec2 position) {
        const std::int32_t sequence = manager->BeginSequence(position, false);
        manager->OnGestureTap(sequence, position);
        manager->EndSequence(sequence);
    }
    // 1 opening, -1 closing, 0 at rest.
    int Motion() const {
        // Velocity is read only while the bar animates. The bar must exist, so tests without one
        // can't use this helper.
        if (!bar->IsOpenAnimating())
            return 0;
        return bar->GetVelocity() > 0.0f ? 1 : -1;
    }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CWidgetsInputManager> manager;
};

TEST_F(SlideAreaGestureTest, ListensOnlyWithTouchInputAndStopsOnLeaveAndDestroy) {
    hierarchy->Enter();
    EXPECT_EQ(manager->GetListenerCount(), 0u) << "mouse input";
    hierarchy->Leave();
    // Touch is switched on between leaving and entering again, and the second entry is the one
    // that must add the listener.
    input->touch = true;
    hierarchy->Enter();
    EXPECT_EQ(manager->GetListenerCount(), 1u);
    hierarchy->Leave();
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    hierarchy->Enter();
    // The area is destroyed while entered, with no Leave before it, so Destroy itself has to
    // remove the listener.
    area->Destroy();
    EXPECT_EQ(manager->GetListenerCount(), 0u);
}

TEST_F(SlideAreaGestureTest, TapsAndFlicksOpenOrCloseTheBar) {
    input->touch = true;
    hierarchy->Enter();
    // The larger velocity component decides. At (-300, -500) the vertical part wins and upwards
    // opens; at (-500, -300) the horizontal part wins and the bar rests. The last row starts at y
    // 300, above the strip, so its flick is ignored.
    const struct {
        const char* name;
        vec2 start;
        vec2 velocity;
        int motion;
    } flicks[] = {
        {"up and a little left", {400.0f, 580.0f}, {-300.0f, -500.0f}, 1},
        {"mostly left", {400.0f, 580.0f}, {-500.0f, -300.0f}, 0},
        {"down", {400.0f, 580.0f}, {0.0f, 400.0f}, -1},
        {"up, starting off the strip", {400.0f, 300.0f}, {0.0f, -400.0f}, 0},
    };
    for (const auto& row : flicks) {
        SCOPED_TRACE(row.name);
        // Half open and at rest, so either way shows.
        bar->SetOpenProgress(0.5f);
        Flick(row.start, row.velocity);
        EXPECT_EQ(Motion(), row.motion);
    }
    bar->SetOpenProgress(0.0f);
    // The tap that must miss comes first, while the bar rests. After the hit the bar would be
    // moving and a miss could not be told from it.
    Tap({400.0f, 300.0f});
    EXPECT_EQ(Motion(), 0) << "a tap off the strip";
    Tap({400.0f, 580.0f});
    EXPECT_EQ(Motion(), 1);
    EXPECT_TRUE(bar->IsCountdownRunning()) << "opened for the auto-hide delay";
}

class SlideAreaWithoutBarTest : public SlideAreaGestureTest {
protected:
    bool WithBar() const override { return false; }
};

// The listener count shows that the area was entered and listening, so the gestures had a way to
// reach it and the missing bar is the case under test.
TEST_F(SlideAreaWithoutBarTest, GesturesDoNothing) {
    input->touch = true;
    hierarchy->Enter();
    Flick({400.0f, 580.0f}, {0.0f, -400.0f});
    Tap({400.0f, 580.0f});
    EXPECT_EQ(manager->GetListenerCount(), 1u) << "the strip still listened";
    EXPECT_FALSE(CInventory::GetInstance());
}

} // namespace
} // namespace Velto::Test
