// The scroll area: clamped scrolling and the end flag, glides and their snapping, drags and
// flicks on the injected clock, the wheel, "OnScrollEnd", auto scroll, the indicator and a
// bound scroll bar, and input registration.
#include "scroll_test_support.h"

#include "core/clock.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"

#include <cmath>

namespace Velto::Test {
namespace scroll_area {
namespace {

// The tests' frame step in seconds. It also sets the precision of measured glide times, since a
// glide can only be seen to end on a whole frame.
constexpr float kFrame = 0.01f;

// A 100 x 100 area at (50, 20) holding 300 units of content.
class ScrollAreaTest : public ScrollFixture {
protected:
    // The clock is pinned at 1000 ms for each test, so a drag's speed depends on the times a test
    // sets and not on how fast it runs. TearDown lifts the override before the base fixture is
    // taken down, so it can't leak into another test.
    void SetUp() override {
        ScrollFixture::SetUp();
        SetMillisecondsOverride(1000);
    }
    void TearDown() override {
        ClearMillisecondsOverride();
        ScrollFixture::TearDown();
    }

    // Builds an area, its content as a child and anchor, and one logging action per scroll event.
    // With the defaults the scroll range is 300 - 100 = 200 units. Each call replaces `content`,
    // so ContentY() reads the newest area's content, while `actions` collects the events of every
    // area a test makes. Tests that make several areas pass different names.
    std::shared_ptr<CScrollArea> MakeArea(float contentHeight = 300.0f, const std::string& name = "Area") {
        auto area = Make<CScrollArea>(name);
        area->SetPosition({50.0f, 20.0f});
        area->SetWidth(100.0f);
        area->SetHeight(100.0f);
        content = Make<CWidget>(name + "Content", area);
        content->SetWidth(100.0f);
        content->SetHeight(contentHeight);
        area->SetAnchor(content);
        for (const char* event : {"OnScrollEnd", "OnAutoScrollLoop", "OnAutoScrollEnd"}) {
            auto action = Make<CLoggedAction>(std::string(event) + "_Log", area);
            action->log = &actions;
        }
        return area;
    }
    // Frames until the glide ends (or the limit); the seconds it took.
    static float GlideTime(CScrollArea& area, float limit = 5.0f) {
        // Counts whole frames, so the result can exceed the glide's real duration by up to one
        // frame. The limit ends the loop if a glide never finishes, and the caller's comparison
        // then fails instead of the test hanging.
        float elapsed = 0.0f;
        while (area.IsGliding() && elapsed < limit) {
            area.Update(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }
    // A touch sample at x = 100, the middle of the area's 50 to 150 span. Only y matters to the
    // tests: the area covers 20 to 120, measured in the same space as its position.
    static SGestureEventInfo Touch(std::int32_t state, float y) {
        SGestureEventInfo event;
        event.kind = kGestureSimpleTouch;
        event.source = 8;
        event.state = state;
        event.position = {100.0f, y};
        return event;
    }
    // A drag from y to y + distance in steps of 10 ms.
    void Drag(CScrollArea& area, float y, float distance, int steps, bool release = true) {
        // The clock is moved on before each sample, so neighbouring samples lie 10 ms apart and
        // the speed is the step length divided by 0.01 s. The last step lands exactly on y +
        // distance, and the release repeats that point at the same time. With `release` false the
        // drag stays open for the caller to end.
        std::uint32_t now = 1000;
        SetMillisecondsOverride(now);
        area.OnGestureBegan(nullptr, Touch(kGestureBegan, y));
        for (int step = 1; step <= steps; ++step) {
            now += 10;
            SetMillisecondsOverride(now);
            area.OnGestureChanged(nullptr, Touch(kGestureChanged, y + distance * step / steps));
        }
        if (release)
            area.OnGestureEnded(nullptr, Touch(kGestureEnded, y + distance));
    }
    // The content moves against the scroll position: scrolled down by 200, it stands at y = -200.
    float ContentY() const { return content->GetPosition().y; }

    std::shared_ptr<CWidget> content;
    std::vector<std::string> actions;
};

TEST_F(ScrollAreaTest, ScrollToClampsToTheRangeAndMarksTheEnd) {
    auto area = MakeArea();
    EXPECT_FLOAT_EQ(area->GetContentHeight(), 300.0f);
    // The return value tells whether the request was met unclamped: 250 is cut to 200 and -5 to 0,
    // and both give false, though the content still moves to the limit.
    EXPECT_FALSE(area->ScrollTo(250.0f, false, false));
    EXPECT_FLOAT_EQ(ContentY(), -200.0f);
    EXPECT_TRUE(area->IsAtEnd());
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 200.0f);
    EXPECT_FALSE(area->ScrollTo(-5.0f, false, false));
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    EXPECT_FALSE(area->IsAtEnd());
    // The second argument rounds the position to whole units: 120.4 becomes 120 with it and stays
    // 120.4 without.
    EXPECT_TRUE(area->ScrollTo(120.4f, true, false));
    EXPECT_FLOAT_EQ(ContentY(), -120.0f);
    EXPECT_TRUE(area->ScrollTo(120.4f, false, false));
    EXPECT_FLOAT_EQ(ContentY(), -120.4f);
}

// Content of 80 units in a 100 unit area leaves nothing to scroll, and without an anchor the
// content height counts as 0. In both cases the position must stay at 0 and not turn negative.
TEST_F(ScrollAreaTest, ShortOrMissingContentNeverMoves) {
    auto area = MakeArea(80.0f);
    EXPECT_FALSE(area->ScrollTo(50.0f, false, true));
    EXPECT_EQ(ContentY(), 0.0f);
    EXPECT_EQ(area->GetScrollPosition(), 0.0f);
    area->OnWheel(nullptr, -40, 0);
    EXPECT_EQ(ContentY(), 0.0f);
    area->SetAnchor(nullptr);
    EXPECT_EQ(area->GetContentHeight(), 0.0f);
    EXPECT_FALSE(area->ScrollTo(10.0f, false, false));
}

// The expected values follow from a constant deceleration of 1000 units per second squared:
// distance is v * v / 2000 and time is v / 1000. For 400 that gives 80 units in 0.4 s; 2000 is
// first cut to 950, which gives 451.25 units in 0.95 s.
TEST_F(ScrollAreaTest, AGlideDeceleratesAndIsLimitedTo950PerSecond) {
    struct Case {
        const char* name;
        float velocity;
        float distance;
        float seconds;
    };
    const Case cases[] = {
        {"2000 is limited to 950", 2000.0f, 451.25f, 0.95f},
        {"400 down", 400.0f, 80.0f, 0.4f},
        {"-400 up", -400.0f, -80.0f, 0.4f},
        {"none", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto area = MakeArea(3000.0f, each.name);
        // Starting at 1000 in a range of 2900 keeps the longest glide, to 1451.25, clear of both
        // ends, so clamping can't hide a wrong distance.
        area->ScrollTo(1000.0f, false, false);
        area->StartGlide(1000.0f, each.velocity);
        EXPECT_FLOAT_EQ(area->GetGlideTarget(), 1000.0f + each.distance);
        EXPECT_FLOAT_EQ(area->GetGlideDuration(), each.seconds);
        const float took = GlideTime(*area);
        EXPECT_NEAR(took, each.seconds, kFrame + 1e-4f);
        EXPECT_NEAR(area->GetScrollPosition(), 1000.0f + each.distance, 1e-2f);
    }
}

// Boundaries lie 1000 / 4 = 250 units apart. From 540 the plain glide would stop at 620, which is
// 120 from 500 and 130 from 750, so it turns back to 500. Targets of -40 and 1030 lie outside the
// content; they are kept as they are, with the plain 0.4 s.
TEST_F(ScrollAreaTest, SnappingPicksTheNearerSectionBoundaryUnlessTheTargetIsPastTheEnds) {
    struct Case {
        const char* name;
        float from;
        float velocity;
        float target;
        float seconds;
    };
    // 1000 units in 4 sections; a glide of 400 units per second travels 80.
    const Case cases[] = {
        {"620 goes to 500", 540.0f, 400.0f, 500.0f, 0.52f},
        {"700 goes to 750", 620.0f, 400.0f, 750.0f, 0.8f},
        {"past the top", 40.0f, -400.0f, -40.0f, 0.4f},
        {"past the end", 950.0f, 400.0f, 1030.0f, 0.4f},
        {"on a boundary", 500.0f, 0.0f, 500.0f, 1.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto area = MakeArea(1000.0f, each.name);
        ASSERT_TRUE(area->FindProperty("Snap Mode", "")->SetBool(true));
        ASSERT_TRUE(area->FindProperty("Snap Sections", "")->SetUInt(4));
        area->StartGlide(each.from, each.velocity);
        EXPECT_FLOAT_EQ(area->GetGlideTarget(), each.target);
        EXPECT_NEAR(area->GetGlideDuration(), each.seconds, 1e-5f);
    }
}

TEST_F(ScrollAreaTest, AFlickGlidesAndASlowReleaseStaysWhereTheFingerLeftIt) {
    auto area = MakeArea(3000.0f);
    // 20 units up in 10 ms steps: 2000 units per second.
    Drag(*area, 100.0f, -100.0f, 5);
    // Finger and content move one to one: 100 units up scroll from 0 to 100. The glide then starts
    // there, with its speed cut from 2000 to 950.
    EXPECT_FALSE(area->IsDragging());
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 100.0f);
    EXPECT_FLOAT_EQ(area->GetGlideTarget(), 100.0f + 451.25f);
    EXPECT_NEAR(GlideTime(*area), 0.95f, kFrame + 1e-4f);
    EXPECT_NEAR(area->GetScrollPosition(), 551.25f, 1e-2f);

    auto slow = MakeArea(3000.0f, "Slow");
    // Drag() left the clock at 1050, so it is set back before the second area takes its first
    // sample.
    std::uint32_t now = 1000;
    SetMillisecondsOverride(now);
    slow->OnGestureBegan(nullptr, Touch(kGestureBegan, 100.0f));
    // 0.04 units in 10 ms: 4 units per second.
    SetMillisecondsOverride(now + 10);
    slow->OnGestureChanged(nullptr, Touch(kGestureChanged, 99.96f));
    slow->OnGestureEnded(nullptr, Touch(kGestureEnded, 99.96f));
    EXPECT_FLOAT_EQ(slow->GetGlideTarget(), slow->GetScrollPosition()) << "no glide";
    EXPECT_EQ(slow->GetGlideDuration(), 0.0f);
}

// The clock stands still at 1000 here, so the time between samples is zero. A plain division would
// give 0 / 0 for the first move and 40 / 0 for the second, and a NaN from either would spread into
// the content's position.
TEST_F(ScrollAreaTest, SamplesInOneMillisecondOrATouchOutsideMoveSafely) {
    auto area = MakeArea();
    // The area ends at y = 120, so a touch that begins at 200 must not start a drag.
    area->OnGestureBegan(nullptr, Touch(kGestureBegan, 200.0f));
    EXPECT_FALSE(area->IsDragging()) << "outside the area";
    area->OnGestureBegan(nullptr, Touch(kGestureBegan, 100.0f));
    ASSERT_TRUE(area->IsDragging());
    area->OnGestureChanged(nullptr, Touch(kGestureChanged, 100.0f));
    area->OnGestureChanged(nullptr, Touch(kGestureChanged, 60.0f));
    area->OnGestureEnded(nullptr, Touch(kGestureEnded, 60.0f));
    GlideTime(*area);
    EXPECT_FALSE(std::isnan(ContentY()));
    // The drag leaves the area at 40; a glide of 451.25 would end far past the range, so it stops
    // at 200.
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 200.0f) << "an endless speed glides at the limit";
}

TEST_F(ScrollAreaTest, TheWheelMovesByMinusItsDeltaWithoutAGlide) {
    auto area = MakeArea();
    area->OnWheel(nullptr, -40, 0);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 40.0f);
    EXPECT_FALSE(area->IsGliding());
    area->OnWheel(nullptr, 15, 0);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 25.0f);
}

TEST_F(ScrollAreaTest, OnScrollEndRunsOncePerArrivalAndNotDuringADrag) {
    auto area = MakeArea();
    // The finger travels 205 units over a range of 200, so the end is reached while the drag is
    // still open.
    Drag(*area, 115.0f, -205.0f, 10, false);
    ASSERT_TRUE(area->IsAtEnd());
    area->Update(kFrame);
    EXPECT_TRUE(actions.empty()) << "still dragging";
    area->OnGestureEnded(nullptr, Touch(kGestureEnded, 10.0f));
    GlideTime(*area);
    // Two more frames at rest at the end must not log the event again.
    area->Update(kFrame);
    area->Update(kFrame);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnScrollEnd_Log"}));
    // Leaving the end re-arms the event: the wheel goes back to 150, then asks for 230 and is
    // clamped to 200, which counts as a new arrival.
    area->OnWheel(nullptr, 50, 0);
    area->Update(kFrame);
    area->OnWheel(nullptr, -80, 0);
    area->Update(kFrame);
    area->Update(kFrame);
    EXPECT_EQ(actions.size(), 2u) << "arrived again";
}

TEST_F(ScrollAreaTest, AutoScrollWaitsTheRestoreTimeThenLoopsOrEnds) {
    auto area = MakeArea();
    ASSERT_TRUE(area->FindProperty("Auto Scroll", "")->SetBool(true));
    // The wheel puts the area at 1, and the drag of no distance leaves it there; the wait is
    // counted from this touch.
    area->OnWheel(nullptr, -1, 0);
    Drag(*area, 100.0f, 0.0f, 1);
    area->Update(kFrame);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 1.0f);
    // With the update above this makes 300 frames, or 3 s, and the area still stands at 1.
    for (int frame = 0; frame < 299; ++frame)
        area->Update(kFrame);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 1.0f) << "the restore time is 3 s";
    // This update ends the wait without moving anything. The next one moves 0.1 * 50 = 5 units,
    // from 1 to 6.
    area->Update(0.02f);
    area->Update(0.1f);
    EXPECT_NEAR(area->GetScrollPosition(), 6.0f, 1e-3f) << "50 units per second";
    // 4 s would reach 206, past the end at 200. The loop restarts at exactly 0 and drops the
    // surplus of 6.
    area->Update(4.0f);
    EXPECT_EQ(area->GetScrollPosition(), 0.0f) << "looped to the top";
    EXPECT_NE(std::find(actions.begin(), actions.end(), "OnAutoScrollLoop_Log"), actions.end());

    actions.clear();
    ASSERT_TRUE(area->FindProperty("Auto Scroll Loop", "")->SetBool(false));
    // There is no new wait after a loop: 4.5 s at 50 units per second cover 225 units, enough to
    // stop at the end.
    area->Update(3.0f);
    area->Update(1.5f);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 200.0f);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "OnAutoScrollEnd_Log"), 1);
    area->Update(1.0f);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "OnAutoScrollEnd_Log"), 1) << "no move, no event";
}

TEST_F(ScrollAreaTest, TheIndicatorSlidesAlongTheRightEdgeAndFades) {
    auto area = MakeArea();
    auto panel = Make<CWidget>("Indicator", area);
    panel->SetWidth(10.0f);
    panel->SetHeight(20.0f);
    area->SetScrollbarPanel(panel);
    area->ScrollTo(100.0f, false, true);
    // The panel sits flush right at 100 - 10 = 90. Its free travel is 100 - 20 = 80, and halfway
    // through the scroll range that gives y = 40.
    EXPECT_FLOAT_EQ(panel->GetPosition().x, 90.0f);
    EXPECT_FLOAT_EQ(panel->GetPosition().y, 40.0f);
    EXPECT_TRUE(area->IsIndicatorShown());
    EXPECT_TRUE(panel->IsFading());
    // Without further scrolling the indicator is gone after 60 frames, 0.6 s.
    for (int frame = 0; frame < 60; ++frame)
        area->Update(kFrame);
    EXPECT_FALSE(area->IsIndicatorShown());
}

TEST_F(ScrollAreaTest, ABoundBarFollowsWithoutFeedingBackAndStepsGlide) {
    auto area = MakeArea();
    auto bar = Make<CScrollBar>("Bar");
    area->SetScrollBar(bar);
    area->OnLoaded();
    // The bar gets the scrolled share of the range, 50 / 200 = 0.25. Setting it raises the bar's
    // own change event, which must not come back to the area as a new scroll request.
    area->ScrollTo(50.0f, false, true);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    EXPECT_FALSE(area->IsGliding()) << "the bar's change came from the area";
    // The click falls on the bar's second arrow, at y 83 to 100, and adds one step of 0.1. As this
    // change comes from the bar, the area glides to follow it.
    bar->MouseClick(0, {8.0f, 95.0f});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.35f);
    EXPECT_TRUE(area->IsGliding());
    EXPECT_GT(area->GetGlideTarget(), 50.0f) << "downwards";
    // With minimum equal to maximum a value has no share of the range to scroll to, so the area
    // must aim for the top without dividing by zero.
    bar->SetRange(1.0f, 1.0f);
    bar->SetValue(1.0f);
    area->StartGlide(0.0f, 0.0f);
    GlideTime(*area);
    area->ScrollTo(120.0f, false, false);
    bar->SetValue(2.0f);
    EXPECT_LT(area->GetGlideTarget(), 120.0f) << "an empty range means the top";

    // An indicator as tall as the area: neither it nor the bar moves.
    auto panel = Make<CWidget>("Indicator", area);
    // A panel of height 100 has no travel left in the area. The bar then stays at 0 too, although
    // 150 of 200 would otherwise make it 0.75.
    panel->SetHeight(100.0f);
    area->SetScrollbarPanel(panel);
    bar->SetRange(0.0f, 1.0f);
    bar->SetValue(0.0f);
    area->StopAnimations();
    area->ScrollTo(150.0f, false, true);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(panel->GetPosition().y, 0.0f);
}

TEST_F(ScrollAreaTest, DraggingTheBoundSliderScrollsAndSettlesWithAGlide) {
    auto area = MakeArea();
    auto bar = Make<CScrollBar>("Bar");
    area->SetScrollBar(bar);
    area->OnLoaded();
    SDragGestureEventInfo drag;
    // The bar is 17 x 100 at the origin; its track's middle is at 50.
    drag.position = {8.0f, 20.0f};
    // The thumb covers 17 to 34 at value 0, so 20 grabs it. The drag centres the thumb on the
    // pointer: y = 50 gives value 0.5 and scroll position 100, wherever the thumb was grabbed.
    bar->HandleDragStart(drag);
    ASSERT_TRUE(bar->IsDragging());
    drag.position = {8.0f, 17.0f + 24.5f + 8.5f};
    bar->HandleDragUpdate(drag);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 100.0f);
    bar->HandleDragEnd(drag);
    ASSERT_TRUE(area->FindProperty("Snap Mode", "")->SetBool(true));
    // Three sections of 300 units put a boundary at 100, where the area already stands. The glide
    // runs all the same and keeps its target.
    ASSERT_TRUE(area->FindProperty("Snap Sections", "")->SetUInt(3));
    area->Update(kFrame);
    EXPECT_TRUE(area->IsGliding()) << "the release settles through a glide, which snaps";
    EXPECT_FLOAT_EQ(area->GetGlideTarget(), 100.0f);
}

TEST_F(ScrollAreaTest, InputIsRegisteredAtTheNextUpdateAndReleasedWhenHidden) {
    auto input = std::make_shared<CNewInput>();
    ASSERT_TRUE(input->Init(input));
    core.input = input;
    const auto manager = std::static_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    auto area = MakeArea();
    // RequestInput only notes the wish; the listener is added by the next Update. Hide removes it
    // at once, and a later Update must not add it again while the area is hidden.
    area->RequestInput();
    EXPECT_FALSE(area->IsInputRegistered());
    area->Update(kFrame);
    EXPECT_TRUE(area->IsInputRegistered());
    EXPECT_EQ(manager->GetListenerCount(), 1u);
    area->Hide();
    EXPECT_FALSE(area->IsInputRegistered());
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    area->Update(kFrame);
    EXPECT_FALSE(area->IsInputRegistered());
    // Drops the fixture's reference to this test's input object, so that it doesn't outlive the
    // test through `core`.
    core.input.reset();
}

} // namespace
} // namespace scroll_area
} // namespace Velto::Test
