// The scroll bar: its track and thumb, arrow steps and track jumps with their events and
// sound, thumb drags, the images' layout and draw order, hover images, and empty ranges and
// tracks.
#include "scroll_test_support.h"

#include "io/xml_node_ex.h"
#include "widgets/scroll_bar.h"

#include <cmath>

namespace Velto::Test {

VELTO_RTTI_CLASS(CScrollEventRecorder, CHierarchyObject, "CTestScrollEventRecorder", 0);

namespace {

using Lines = std::vector<std::string>;

// With the default bar, 17 x 100, the arrows cover 0 to 17 and 83 to 100, and the thumb is 17
// long. Most expected numbers below come from that layout: the thumb starts at 17 + share * 49,
// where share is the value's place in its range.
class ScrollBarTest : public ScrollFixture {
protected:
    // A new bar (17 x 100) at the origin whose events are recorded and whose end sound is "Tick".
    std::shared_ptr<CScrollBar> MakeBar(const std::string& name = "Bar") {
        // Three outputs end up in one event list: a line for each value change, one for each
        // "ValueSteady", and "sound Tick" when the end sound plays. The tests compare that list as
        // a whole, so the order of the lines counts too.
        auto bar = Make<CScrollBar>(name);
        Listen(bar, "On change value", "RecordChange");
        Listen(bar, "ValueSteady", "RecordSteady");
        EXPECT_TRUE(bar->FindProperty("Sound on drag end", "")->SetString("Tick"));
        return bar;
    }
    // A bar from 0 to 10 with step 1, so that values and shares of the track differ: value 5 is
    // the share 0.5.
    std::shared_ptr<CScrollBar> MakeTenBar() {
        auto bar = MakeBar("Ten");
        bar->SetRange(0.0f, 10.0f);
        bar->SetStep(1.0f);
        return bar;
    }
    // A drag sample in the bar's own space, where the bar starts at the origin. The handlers take
    // a changeable reference, so the tests keep each sample in a variable.
    static SDragGestureEventInfo At(float x, float y) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, y};
        return info;
    }
    static LoggingImage* Image(const CScrollBar& bar, int which) { return Logged(bar.GetImage(which)); }
    // Where the image's local point lands along y in the bar's space.
    static float ImageY(const CScrollBar& bar, int which, float localY) {
        // Going through the matrix covers mirroring as well as position, which reading only the
        // translation would miss.
        return TransformPoint({0.0f, localY, 0.0f}, Image(bar, which)->matrix).y;
    }
};

TEST_F(ScrollBarTest, DefaultsGiveATrackOf49AndTheThumbAt17) {
    auto bar = MakeBar();
    EXPECT_EQ(bar->GetWidth(), 17.0f);
    EXPECT_EQ(bar->GetHeight(), 100.0f);
    // The track is the room the thumb's start can move in: 100 less two arrows and the thumb, 100
    // - 3 * 17 = 49. At value 0 the thumb begins right after the first arrow, at 17.
    EXPECT_FLOAT_EQ(bar->GetTrackLength(), 49.0f);
    EXPECT_FLOAT_EQ(bar->GetSliderStart(), 17.0f);
    EXPECT_EQ(Image(*bar, CScrollBar::kBackground)->imageName, "@scroll_background.png");
    EXPECT_EQ(Image(*bar, CScrollBar::kTopArrow)->imageName, "scroll_arrow.png");
    EXPECT_EQ(Image(*bar, CScrollBar::kSlider)->imageName, "scroll_slider.png");
    // An image without a source is kept but hidden, so it can be laid out and ordered like the
    // others.
    EXPECT_FALSE(Image(*bar, CScrollBar::kBar)->visible) << "no bar source";
    EXPECT_FALSE(Image(*bar, CScrollBar::kForeground)->visible);
    EXPECT_TRUE(Image(*bar, CScrollBar::kBackground)->visible);
    const auto field = bar->GetClassTypeInfo()->FindField("Min Value");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetDescription(), "This property specifies the the minimum value of the scrollbar.");
}

TEST_F(ScrollBarTest, ArrowClicksStepUpToTheEndThenOnlySoundAndSteady) {
    auto bar = MakeBar();
    int clicks = 0;
    // Adding 0.1 in floats need not reach 1 in exactly ten steps, so ten or eleven clicks are
    // accepted. The limit of 20 ends the loop if the value gets stuck, and the exact comparison
    // with 1 relies on clamping.
    while (bar->GetValue() < 1.0f && clicks < 20) {
        bar->MouseClick(0, {8.0f, 95.0f});
        ++clicks;
    }
    EXPECT_EQ(bar->GetValue(), 1.0f);
    EXPECT_GE(clicks, 10);
    EXPECT_LE(clicks, 11);
    // Taking the events also empties the list, which removes those of the clicks above before the
    // next check.
    TakeScrollEvents();
    bar->MouseClick(0, {8.0f, 95.0f});
    // At the maximum the click changes no value, so the change event is missing, but the steady
    // event and the sound still come.
    EXPECT_EQ(TakeScrollEvents(), (Lines{"ValueSteady", "sound Tick"}));
    bar->MouseClick(3, {8.0f, 5.0f});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.9f) << "a touch click counts";
    EXPECT_EQ(TakeScrollEvents(), (Lines{"On change value", "ValueSteady", "sound Tick"}));
    // Button 1 on the same arrow neither steps nor logs anything, unlike buttons 0 and 3.
    bar->MouseClick(1, {8.0f, 5.0f});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.9f) << "the right button only clicks";
    EXPECT_TRUE(TakeScrollEvents().empty());
}

// The offset widens the arrows' zones into the track: with 3, the first ends at 20 and the second
// begins at 80, so 19 and 81 step by 0.1. Elsewhere the thumb is centred on the click: the share
// is (y - 17 - 8.5) / 49, clamped to 0 and 1. So y = 50 gives 0.5, 25 falls just below 0, and 82
// gives 1.15 and becomes 1.
TEST_F(ScrollBarTest, ClicksFindTheArrowsTheOffsetAndTheTrackEnds) {
    struct Case {
        const char* name;
        float start;
        float y;
        float offset;
        float expected;
        bool steady;
    };
    const Case cases[] = {
        {"inside the offset past the first arrow", 0.5f, 19.0f, 3.0f, 0.4f, true},
        {"past the offset is the track", 0.5f, 21.0f, 3.0f, 0.0f, false},
        {"inside the offset before the second arrow", 0.5f, 81.0f, 3.0f, 0.6f, true},
        {"near the track's start", 0.5f, 25.0f, 0.0f, 0.0f, false},
        {"near the track's end", 0.5f, 82.0f, 0.0f, 1.0f, false},
        {"the track's middle", 0.0f, 50.0f, 0.0f, 0.5f, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto bar = MakeBar(each.name);
        bar->SetValue(each.start);
        bar->SetActiveAreaOffset({0.0f, each.offset});
        TakeScrollEvents();
        bar->MouseClick(0, {8.0f, each.y});
        EXPECT_NEAR(bar->GetValue(), each.expected, 1e-5f);
        const Lines events = TakeScrollEvents();
        // Only arrow steps report a steady value; a jump on the track plays the sound alone.
        EXPECT_EQ(std::count(events.begin(), events.end(), "ValueSteady"), each.steady ? 1 : 0);
        EXPECT_EQ(std::count(events.begin(), events.end(), "sound Tick"), 1);
    }
}

TEST_F(ScrollBarTest, ARangeOfTenStepsByOneAndTheThumbDragsToTheMiddle) {
    auto bar = MakeTenBar();
    // A step that would pass an end stops on it: 9.5 + 1 becomes 10, and 0.5 - 1 becomes 0.
    bar->SetValue(9.5f);
    bar->MouseClick(0, {8.0f, 95.0f});
    EXPECT_EQ(bar->GetValue(), 10.0f);
    bar->SetValue(0.5f);
    bar->MouseClick(0, {8.0f, 5.0f});
    EXPECT_EQ(bar->GetValue(), 0.0f);

    TakeScrollEvents();
    // The thumb covers 17 to 34 at value 0, so this point is on it. Starting the drag logs nothing
    // by itself.
    SDragGestureEventInfo start = At(8.0f, 20.0f);
    bar->HandleDragStart(start);
    EXPECT_TRUE(bar->IsDragging());
    // The track's middle: 17 + 49 / 2, the thumb centred on it.
    SDragGestureEventInfo middle = At(8.0f, 17.0f + 24.5f + 8.5f);
    bar->HandleDragUpdate(middle);
    EXPECT_FLOAT_EQ(bar->GetValue(), 5.0f);
    bar->HandleDragEnd(middle);
    EXPECT_FALSE(bar->IsDragging());
    // One move gives one change event. The end at the same point changes no value and adds the
    // steady event and the sound.
    EXPECT_EQ(TakeScrollEvents(), (Lines{"On change value", "ValueSteady", "sound Tick"}));
}

// The offset of 2 widens the thumb's grab zone from 17 to 34 into 15 to 36. The points 14.5 and
// 36.5 just miss it, and 15.5 hits.
TEST_F(ScrollBarTest, ADragBesideTheWidenedThumbMovesNothingAndACancelFiresNothing) {
    auto bar = MakeTenBar();
    bar->SetActiveAreaOffset({0.0f, 2.0f});
    TakeScrollEvents();
    for (float y : {14.5f, 36.5f}) {
        SDragGestureEventInfo start = At(8.0f, y);
        bar->HandleDragStart(start);
        EXPECT_FALSE(bar->IsDragging()) << y;
        SDragGestureEventInfo move = At(8.0f, 60.0f);
        // Without an accepted start, updates and the end must be ignored: no value, event or
        // sound.
        bar->HandleDragUpdate(move);
        bar->HandleDragEnd(move);
    }
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_TRUE(TakeScrollEvents().empty());

    SDragGestureEventInfo start = At(8.0f, 15.5f);
    bar->HandleDragStart(start);
    EXPECT_TRUE(bar->IsDragging()) << "inside the offset";
    SDragGestureEventInfo move = At(8.0f, 60.0f);
    bar->HandleDragUpdate(move);
    // The move to 60 has already logged its change. A cancel closes the drag but, unlike an end,
    // adds no line.
    bar->HandleDragCancel(move);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(TakeScrollEvents(), (Lines{"On change value"})) << "no steady, no sound";
}

// At value 1 the thumb begins at 17 + 49 = 66 and the fill is 49 + 8.5 = 57.5 long. Starting at
// 17, the fill ends at 74.5, the middle of the thumb, so its edge stays hidden beneath it.
TEST_F(ScrollBarTest, TheLayoutPlacesThumbBarAndTheFlippedArrow) {
    struct Case {
        const char* name;
        bool flip;
        bool wrap;
        float value;
    };
    const Case cases[] = {
        {"flipped at the start", true, false, 0.0f},
        {"plain at the middle", false, false, 0.5f},
        {"flipped, wrapped, at the end", true, true, 1.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto bar = MakeBar(each.name);
        ASSERT_TRUE(bar->FindProperty("Flip Bottom Arrow", "")->SetBool(each.flip));
        ASSERT_TRUE(bar->FindProperty("Wrap Bar UV", "")->SetBool(each.wrap));
        bar->SetValue(each.value);
        // A changed value or property only marks the layout as dirty; Update places the images,
        // even with no time passed. Reading the matrices before it would give old positions.
        bar->Update(0.0f);
        EXPECT_FALSE(bar->IsLayoutDirty());
        const float start = 17.0f + each.value * 49.0f;
        EXPECT_FLOAT_EQ(ImageY(*bar, CScrollBar::kSlider, 0.0f), start);
        LoggingImage* fill = Image(*bar, CScrollBar::kBar);
        EXPECT_FLOAT_EQ(fill->height, each.value * 49.0f + 8.5f);
        EXPECT_FLOAT_EQ(fill->width, 17.0f);
        EXPECT_FLOAT_EQ(ImageY(*bar, CScrollBar::kBar, 0.0f), 17.0f);
        // Unwrapped, the fill shows just the part of its texture that matches the value; wrapped,
        // the whole texture is stretched over the fill's length.
        EXPECT_FLOAT_EQ(fill->uv.bottom, each.wrap ? 1.0f : each.value);
        EXPECT_FLOAT_EQ(fill->uv.right, 1.0f);
        for (int arrow : {CScrollBar::kBottomArrow, CScrollBar::kBottomArrowOver}) {
            // Both arrow images must cover 83 to 100 whichever way they face. When flipped, local
            // 0 lands on 100 and local 17 on 83, so the ends are sorted before comparing and the
            // flip is checked by which is greater.
            const float near = ImageY(*bar, arrow, 0.0f);
            const float far = ImageY(*bar, arrow, 17.0f);
            EXPECT_FLOAT_EQ(std::min(near, far), 83.0f);
            EXPECT_FLOAT_EQ(std::max(near, far), 100.0f);
            EXPECT_EQ(near > far, each.flip) << "mirrored when flipped";
        }
        EXPECT_FLOAT_EQ(Image(*bar, CScrollBar::kBackground)->height, 100.0f);
    }
}

// The same rules along x: the track is 200 - 3 * 17 = 149 long, and value 0.5 puts the thumb at 17
// + 74.5 = 91.5. The thumb keeps its length of 17 but takes the bar's height of 20.
TEST_F(ScrollBarTest, AHorizontalBarLaysOutAlongX) {
    auto bar = MakeBar();
    ASSERT_TRUE(bar->FindProperty("Horizontal Scrollbar", "")->SetBool(true));
    bar->SetWidth(200.0f);
    bar->SetHeight(20.0f);
    bar->SetValue(0.5f);
    bar->Update(0.0f);
    EXPECT_FLOAT_EQ(bar->GetTrackLength(), 149.0f);
    LoggingImage* slider = Image(*bar, CScrollBar::kSlider);
    EXPECT_FLOAT_EQ(slider->width, 17.0f);
    EXPECT_FLOAT_EQ(slider->height, 20.0f);
    // Element (3, 0) is the translation along x, as the matrix keeps its translation in the last
    // row.
    EXPECT_FLOAT_EQ(slider->matrix(3, 0), 17.0f + 74.5f);
    EXPECT_FLOAT_EQ(Image(*bar, CScrollBar::kBar)->uv.right, 0.5f);
    // The second arrow now covers x 183 to 200, so this click is one step up, from 0.5 to 0.6.
    bar->MouseClick(0, {195.0f, 10.0f});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.6f);
}

TEST_F(ScrollBarTest, DrawOrderPutsTheSliderUnderOrOverTheForegroundAtTheNextPass) {
    auto bar = MakeBar();
    bar->Render();
    // The lambda reads the image's current order on each call, so the same expression can be
    // checked before and after the next Render.
    const auto order = [&](int which) { return Image(*bar, which)->order; };
    // The background takes the bar's layer itself, and the other images follow with strictly
    // rising orders.
    EXPECT_EQ(order(CScrollBar::kBackground), static_cast<std::uint32_t>(bar->GetLayer()));
    const int sequence[] = {CScrollBar::kBackground,   CScrollBar::kBar,         CScrollBar::kTopArrow,
                            CScrollBar::kTopArrowOver, CScrollBar::kBottomArrow, CScrollBar::kBottomArrowOver,
                            CScrollBar::kSlider,       CScrollBar::kForeground};
    for (std::size_t index = 1; index < std::size(sequence); ++index)
        EXPECT_LT(order(sequence[index - 1]), order(sequence[index])) << index;
    // Orders are handed out in Render, so the new setting has no effect until the second pass
    // below.
    ASSERT_TRUE(bar->FindProperty("Slider Over Foreground", "")->SetBool(true));
    EXPECT_LT(order(CScrollBar::kSlider), order(CScrollBar::kForeground)) << "not at once";
    bar->Render();
    EXPECT_GT(order(CScrollBar::kSlider), order(CScrollBar::kForeground));
}

// Hovering is tracked apart from what is drawn. The first arrow has a hover source, so its images
// swap; the second has none, so it counts as hovered but keeps showing its own image and doesn't
// vanish.
TEST_F(ScrollBarTest, HoveringAnArrowShowsItsHoverImageInsteadOfItsOwn) {
    auto bar = MakeBar();
    ASSERT_TRUE(bar->FindProperty("Top Arrow Over Source", "")->SetString("arrow_over.png"));
    ASSERT_TRUE(bar->FindProperty("Arrow Over Alpha Blend Mode", "")->SetUInt(2));
    EXPECT_EQ(Image(*bar, CScrollBar::kTopArrowOver)->blendMode, 2);
    EXPECT_FALSE(Image(*bar, CScrollBar::kTopArrowOver)->visible);
    bar->MouseMoveOver({8.0f, 10.0f});
    EXPECT_TRUE(bar->IsTopHovered());
    EXPECT_TRUE(Image(*bar, CScrollBar::kTopArrowOver)->visible);
    EXPECT_FALSE(Image(*bar, CScrollBar::kTopArrow)->visible);
    bar->MouseMoveOver({8.0f, 95.0f});
    EXPECT_TRUE(bar->IsBottomHovered());
    EXPECT_FALSE(Image(*bar, CScrollBar::kBottomArrowOver)->visible) << "no hover source";
    EXPECT_TRUE(Image(*bar, CScrollBar::kBottomArrow)->visible);
    EXPECT_TRUE(Image(*bar, CScrollBar::kTopArrow)->visible);
    bar->MouseLeave(nullptr);
    EXPECT_FALSE(bar->IsBottomHovered());

    SGestureEventInfo press;
    press.kind = kGesturePress;
    press.source = 8;
    press.position = {8.0f, 10.0f};
    // A copy that differs only in its source, so the source alone decides that this press doesn't
    // hover the arrow.
    SGestureEventInfo mouse = press;
    mouse.source = 1;
    bar->SimpleTouchStart(mouse);
    EXPECT_FALSE(bar->IsTopHovered()) << "only a touch's press";
    bar->SimpleTouchStart(press);
    EXPECT_TRUE(bar->IsTopHovered());
    // A finger has no hover once lifted, so the end of the touch must restore the arrow's own
    // image, as MouseLeave does for the mouse.
    bar->SimpleTouchEnd(press);
    EXPECT_FALSE(bar->IsTopHovered());
    EXPECT_TRUE(Image(*bar, CScrollBar::kTopArrow)->visible);
}

// The thumb and arrows need 51 units, so heights of 51, 20 and 0 give tracks of 0, -31 and -51.
// Dividing by such a track, or by a range of 3 to 3, would yield NaN, infinity or a reversed
// value; the minimum is expected instead.
TEST_F(ScrollBarTest, AnEmptyRangeOrTrackGivesTheMinimumAndNoNaN) {
    struct Case {
        const char* name;
        float minimum, maximum;
        float height;
    };
    const Case cases[] = {
        {"empty range", 3.0f, 3.0f, 100.0f},
        {"track of zero", 0.0f, 1.0f, 51.0f},
        {"negative track", 0.0f, 1.0f, 20.0f},
        {"no height", 0.0f, 1.0f, 0.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto bar = MakeBar(each.name);
        bar->SetHeight(each.height);
        bar->SetRange(each.minimum, each.maximum);
        bar->SetValue(0.5f);
        bar->SetValueFromPoint({8.0f, 30.0f});
        EXPECT_EQ(bar->GetValue(), each.minimum);
        SDragGestureEventInfo start = At(8.0f, 17.0f);
        bar->HandleDragStart(start);
        SDragGestureEventInfo move = At(8.0f, 40.0f);
        bar->HandleDragUpdate(move);
        bar->HandleDragEnd(move);
        // NaN is looked for by name, in the value and in the numbers derived from it for the
        // layout, because it would pass from there into the images' matrices and texture
        // coordinates.
        EXPECT_FALSE(std::isnan(bar->GetValue()));
        bar->Update(0.0f);
        EXPECT_FALSE(std::isnan(bar->GetSliderStart()));
        EXPECT_FALSE(std::isnan(Image(*bar, CScrollBar::kBar)->height));
        EXPECT_FALSE(std::isnan(Image(*bar, CScrollBar::kBar)->uv.bottom));
    }
}

// Saves the bar and loads it into a second hierarchy. The value 4 lies outside the default range
// of 0 to 1, so finding it again, with a maximum of 10, shows that range and value both survive.
TEST_F(ScrollBarTest, AStoredBarLoadsWithItsOwnSizeAndValue) {
    auto bar = MakeTenBar();
    bar->SetHeight(240.0f);
    bar->SetValue(4.0f);
    CXMLNodeEx node;
    ASSERT_TRUE(hierarchy->SaveToXml(node));
    auto target = CreateHierarchy(false, false);
    // The fixture's list keeps the second hierarchy along with those the fixture made itself.
    hierarchies.push_back(target);
    ASSERT_TRUE(target->LoadFromXml(node));
    const auto loaded = DynamicCast<CScrollBar>(target->GetRoot()->FindChild("Ten"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetHeight(), 240.0f);
    EXPECT_EQ(loaded->GetValue(), 4.0f);
    EXPECT_EQ(loaded->GetMaxValue(), 10.0f);
    loaded->Update(0.0f);
    // The loaded height counts in the layout too: the track is 240 - 51 = 189 long, and 4 of 10
    // puts the thumb at 17 + 75.6 = 92.6.
    EXPECT_FLOAT_EQ(ImageY(*loaded, CScrollBar::kSlider, 0.0f), 17.0f + 0.4f * 189.0f);
}

} // namespace
} // namespace Velto::Test
