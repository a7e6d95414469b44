// The slider: where a release or a click sends the knob, how long the glide takes, what
// fires on arrival, the knob's paths, and what it ignores.
#include "panel_test_support.h"

#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "widgets/slider.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Velto::Test {
namespace slider {
namespace {

constexpr float kHeight = 300.0f;
// At the default speed of 1.2 track heights a second, one frame moves the knob 0.012 of the track,
// or 3.6 units.
constexpr float kFrame = 0.01f;

class SliderTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        owner = MakeFakeOwner();
        owner->mechanicsSounds = {"Set sound"};
        hierarchy->SetOwner(owner);
    }
    void TearDown() override {
        owner.reset();
        PanelFixture::TearDown();
    }

    // A 50 x 300 slider at the origin, its 20 x 20 knob a child, loaded; "Set sound" plays
    // the owner's "Set sound", and an action logs each "OnSliderValueChanged".
    std::shared_ptr<CSlider> MakeSlider(const std::string& name = "Slider") {
        // Size, knob, sound and action are all in place before OnLoaded runs. The slider and its
        // knob derive their names from the argument, so tests that build several pass different
        // ones.
        auto slider = Make<CSlider>(name);
        slider->SetWidth(50.0f);
        slider->SetHeight(kHeight);
        auto knob = Make<CSliderElement>(name + "Knob", slider);
        knob->SetWidth(20.0f);
        knob->SetHeight(20.0f);
        slider->SetSliderPanel(knob);
        EXPECT_TRUE(SetField(*slider, "Set sound", std::string("Set sound")));
        auto action = Make<CLoggedAction>("OnSliderValueChanged_Log", slider);
        // All sliders of a test log into the same list, so a loop over cases must clear it before
        // the next slider.
        action->log = &actions;
        slider->OnLoaded();
        return slider;
    }
    static SDragGestureEventInfo At(float x, float y) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, y};
        return info;
    }
    static float KnobY(const CSlider& slider) { return slider.GetSliderPanel()->GetPosition().y; }
    // A drag that picks the knob up where it rests and lets it go at y.
    static void DragKnobTo(CSlider& slider, float y) {
        // Grabs the middle of the 20 x 20 knob. The grab offset is not kept: the knob takes the
        // pointer's own y, so picked up at 10 and released at 140 it rests at 140.
        SDragGestureEventInfo start = At(10.0f, KnobY(slider) + 10.0f);
        slider.DoDragStart(&start);
        SDragGestureEventInfo move = At(10.0f, y);
        slider.DoDragUpdate(&move);
        slider.DoDragEnd(&move);
    }
    // Frames of kFrame until the arrival's actions ran (or the limit); the seconds it took.
    float GlideTime(CSlider& slider, float limit = 3.0f) {
        // The action log must be empty on entry, or the loop ends at once and returns 0. The limit
        // stops a glide that does not arrive, and the caller's check on the log then fails.
        float elapsed = 0.0f;
        while (actions.empty() && elapsed < limit) {
            slider.Update(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }
    // Runs the full count whatever fires, which is how the tests show that nothing more happens
    // after an arrival or an ignored input.
    void Frames(CSlider& slider, int count, float seconds = kFrame) {
        for (int frame = 0; frame < count; ++frame)
            slider.Update(seconds);
    }

    std::shared_ptr<FakeHierarchyOwner> owner;
    std::vector<std::string> actions;
};

TEST_F(SliderTest, AReleasePicksBetweenTheCeilingAndTheFloorOfStatesTimesTheFraction) {
    struct Case {
        const char* label;
        float releaseY;
        std::int32_t state;
        // The knob's fraction minus the chosen state's fraction is the remaining distance.
        // Negative means the knob still has to move down the track: 0.7 - 1 = -0.3.
        float knobFraction;
        float remaining;
    };
    // Three states sit at fractions 0, 0.5 and 1. The floor and the ceiling of 3 x fraction are
    // the candidates, held to the last state, and the closer one wins. For 0.3 the product is 0.9:
    // state 0 is 0.3 away and state 1 is 0.2 away, so 1 wins. For 0.7 it is 2.1, so both
    // candidates are state 2, although state 1 at 0.5 would be closer.
    const Case cases[] = {
        {"y 140: t 1.4, the floor is nearer", 140.0f, 1, 140.0f / kHeight, 140.0f / kHeight - 0.5f},
        {"y 30: l 0.1", 30.0f, 0, 0.1f, 0.1f},
        {"y 210: l 0.7, both candidates at 1, the floor wins the tie", 210.0f, 2, 0.7f, -0.3f},
        {"l 0.3: the ceiling, state 1", 90.0f, 1, 0.3f, -0.2f},
        {"l 0.2: state 0", 60.0f, 0, 0.2f, 0.2f},
        {"below the track counts as 0.99", 420.0f, 2, 0.99f, -0.01f},
        {"above the track counts as 0.01", -40.0f, 0, 0.01f, 0.01f},
    };
    int index = 0;
    for (const Case& each : cases) {
        const auto slider = MakeSlider("Slider" + std::to_string(index++));
        DragKnobTo(*slider, each.releaseY);
        EXPECT_FALSE(slider->IsDragging()) << each.label;
        EXPECT_EQ(slider->GetCurrentState(), each.state) << each.label;
        EXPECT_NEAR(slider->GetKnobFraction(), each.knobFraction, 1e-5f) << each.label;
        EXPECT_NEAR(slider->GetRemainingDistance(), each.remaining, 1e-5f) << each.label;
        // Past the ends the knob sits on the end itself while the fraction stops at 0.01 or 0.99.
        // That small remainder is what still makes the glide run, arrive and fire its action.
        EXPECT_NEAR(KnobY(*slider), std::clamp(each.releaseY, 0.0f, kHeight), 1e-3f)
            << each.label << ": the knob is where the drag left it";
        GlideTime(*slider);
        EXPECT_EQ(actions.size(), 1u) << each.label;
        EXPECT_NEAR(KnobY(*slider), slider->GetStateFraction(each.state) * kHeight, 1e-2f) << each.label;
        actions.clear();
    }
    // The sounds are not cleared between cases, so the total must equal one per release.
    EXPECT_EQ(owner->playedSounds.size(), std::size(cases));
}

TEST_F(SliderTest, AReleaseExactlyOnAStateGlidesNowhereAndFiresNothing) {
    const auto slider = MakeSlider();
    // 150 / 300 is exactly state 1's 0.5, so nothing remains to glide. The state does change from
    // 0 to 1, yet no action or sound follows, because those belong to an arrival.
    DragKnobTo(*slider, 150.0f);
    EXPECT_EQ(slider->GetCurrentState(), 1);
    EXPECT_EQ(slider->GetRemainingDistance(), 0.0f);
    // One second, longer than the 0.83 s a glide over the whole track takes, so a late arrival
    // would show up.
    Frames(*slider, 100);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(owner->playedSounds.empty());
    EXPECT_FLOAT_EQ(KnobY(*slider), 150.0f);
}

TEST_F(SliderTest, AClickGlidesToItsBandAndArrivesWithOneEventAndOneSound) {
    struct Case {
        const char* label;
        float clickY;
        std::int32_t state;
        float seconds;
    };
    // Speed 1.2 track heights a second.
    const Case cases[] = {
        {"the lower third from state 0: the whole track", 250.0f, 2, 1.0f / 1.2f},
        {"the middle band: half the track", 150.0f, 1, 0.5f / 1.2f},
        {"the bottom edge itself is the last band", kHeight, 2, 1.0f / 1.2f},
    };
    int index = 0;
    for (const Case& each : cases) {
        const auto slider = MakeSlider("Slider" + std::to_string(index++));
        owner->playedSounds.clear();
        slider->MouseClick(0, {10.0f, each.clickY});
        EXPECT_EQ(slider->GetCurrentState(), each.state) << each.label;
        EXPECT_TRUE(slider->IsGliding()) << each.label;
        const float took = GlideTime(*slider);
        // The tolerance covers the rounding up to a whole frame plus a little float error.
        EXPECT_NEAR(took, each.seconds, 0.015f) << each.label;
        // Half a second more after the arrival, to show that the action and the sound are not
        // repeated.
        Frames(*slider, 50);
        EXPECT_EQ(actions, std::vector<std::string>{"OnSliderValueChanged_Log"}) << each.label;
        EXPECT_EQ(owner->playedSounds, std::vector<std::string>{"Set sound"}) << each.label;
        EXPECT_NEAR(KnobY(*slider), slider->GetStateFraction(each.state) * kHeight, 1e-2f) << each.label;
        EXPECT_FALSE(slider->IsGliding()) << each.label;
        actions.clear();
    }
}

TEST_F(SliderTest, AGlideWhoseLastStepEqualsTheRemainingDistanceStillArrives) {
    const auto slider = MakeSlider();
    // With speed 1 and steps of 0.25 the sums are exact in binary: 0.5 - 0.25 leaves exactly 0.25,
    // the size of the next step. An arrival test that asked for a step strictly larger than the
    // rest would miss this case.
    ASSERT_TRUE(SetField(*slider, "Slider speed", 1.0f));
    slider->MouseClick(0, {10.0f, 150.0f});
    ASSERT_EQ(slider->GetRemainingDistance(), -0.5f);
    slider->Update(0.25f);
    EXPECT_TRUE(actions.empty());
    slider->Update(0.25f);
    EXPECT_EQ(actions.size(), 1u) << "a step of exactly 0.25 meets the last 0.25";
    EXPECT_EQ(owner->playedSounds.size(), 1u);
    Frames(*slider, 5, 0.25f);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(slider->GetRemainingDistance(), 0.0f);
}

TEST_F(SliderTest, InputDuringAGlideIsIgnored) {
    const auto slider = MakeSlider();
    slider->MouseClick(0, {10.0f, 250.0f});
    // After 0.1 s the knob has covered 0.12 of the track, about 36 units, so the glide is well
    // under way.
    Frames(*slider, 10);
    const float knobY = KnobY(*slider);
    slider->MouseClick(0, {10.0f, 10.0f});
    EXPECT_EQ(slider->GetCurrentState(), 2) << "a click while gliding";
    // Aimed at the knob's middle, so the refusal can come only from the glide and not from missing
    // the knob.
    SDragGestureEventInfo start = At(10.0f, knobY + 10.0f);
    slider->DoDragStart(&start);
    EXPECT_FALSE(slider->IsDragging()) << "a drag start while gliding";
    GlideTime(*slider);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_FLOAT_EQ(KnobY(*slider), kHeight);
}

TEST_F(SliderTest, ACurrentStateSetFromOutsideJumpsAtTheNextUpdateWithoutEvents) {
    const auto slider = MakeSlider();
    const auto property = slider->FindProperty("Current state", "");
    ASSERT_TRUE(property);
    // Writing the property changes the state alone; the knob is moved by the next update, in one
    // jump and not as a glide.
    ASSERT_TRUE(property->SetInt(2));
    EXPECT_FLOAT_EQ(KnobY(*slider), 0.0f) << "not before the update";
    slider->Update(kFrame);
    EXPECT_FLOAT_EQ(KnobY(*slider), kHeight);
    Frames(*slider, 100);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(owner->playedSounds.empty());
    EXPECT_FALSE(slider->IsGliding());
    // A click afterwards glides from where the knob now is.
    slider->MouseClick(0, {10.0f, 10.0f});
    // The jump also has to move the fraction that glides start from: 1 at the bottom minus 0 for
    // state 0 gives a full track to go. A stale fraction would give 0.
    EXPECT_FLOAT_EQ(slider->GetRemainingDistance(), 1.0f);
}

TEST_F(SliderTest, ThePathTypesPlaceTheKnobOnALineOrASineCurve) {
    const float pi = std::numbers::pi_v<float>;
    const float radius = 20.0f;
    struct Case {
        std::int32_t type;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. Radius and pi are therefore passed in as arguments.
        float (*x)(float fraction, float radius, float pi);
    };
    // Type 0 is a straight line, type 1 half a sine wave to one side, and type 2 a full wave that
    // crosses over. With radius 20, type 1 reaches x = 20 at half height, while type 2 is at 20 a
    // quarter down and at -20 three quarters down.
    const Case cases[] = {
        {0, [](float, float, float) { return 0.0f; }},
        {1, [](float f, float r, float p) { return r * std::sin(p * f); }},
        {2, [](float f, float r, float p) { return r * std::sin(2.0f * p * f); }},
    };
    for (const Case& each : cases) {
        const auto slider = MakeSlider("Slider" + std::to_string(each.type));
        ASSERT_TRUE(SetField(*slider, "Slider type", each.type));
        ASSERT_TRUE(SetField(*slider, "Slider radius", radius));
        SDragGestureEventInfo start = At(10.0f, 10.0f);
        slider->DoDragStart(&start);
        ASSERT_TRUE(slider->IsDragging());
        for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            // The pointer's x is far off the track on purpose: the path alone gives the knob's x,
            // from the fraction the pointer's y makes.
            SDragGestureEventInfo move = At(200.0f, f * kHeight);
            slider->DoDragUpdate(&move);
            const vec2 knob = slider->GetSliderPanel()->GetPosition();
            EXPECT_NEAR(knob.x, each.x(f, radius, pi), 1e-3f) << "type " << each.type << " at " << f;
            EXPECT_NEAR(knob.y, f * kHeight, 1e-3f) << "type " << each.type << " at " << f;
        }
    }
    // A type outside 0 to 2 gives the point (0, 0) at half height too, so y does not follow the
    // fraction either.
    const auto odd = MakeSlider("Odd");
    ASSERT_TRUE(SetField(*odd, "Slider type", 7));
    EXPECT_EQ(odd->GetPathPoint(0.5f).x, 0.0f);
    EXPECT_EQ(odd->GetPathPoint(0.5f).y, 0.0f);
}

TEST_F(SliderTest, ADragThatMissesTheKnobMovesNothing) {
    const auto slider = MakeSlider();
    // The knob covers 0 to 20 in both directions, so (40, 200) lies on the slider but beside it.
    // The update and the end that follow have no drag to act on and must leave knob and state
    // alone.
    SDragGestureEventInfo start = At(40.0f, 200.0f);
    slider->DoDragStart(&start);
    EXPECT_FALSE(slider->IsDragging());
    SDragGestureEventInfo move = At(40.0f, 250.0f);
    slider->DoDragUpdate(&move);
    slider->DoDragEnd(&move);
    EXPECT_FLOAT_EQ(KnobY(*slider), 0.0f);
    EXPECT_EQ(slider->GetCurrentState(), 0);
    Frames(*slider, 10);
    EXPECT_TRUE(actions.empty());
}

TEST_F(SliderTest, ASliderFiresNoClickEventsAndRunsNoClickActions) {
    const auto slider = MakeSlider();
    recorder->Watch(slider);
    auto click = Make<CLoggedAction>("OnClick_Log", slider);
    click->log = &actions;
    // y = 10 lies in the band of state 0, where the knob already rests, so no glide arrives and
    // any logged action could only come from the click.
    for (std::int32_t button : {0, 1, 2, 3})
        slider->MouseClick(button, {10.0f, 10.0f});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    EXPECT_TRUE(actions.empty());
}

TEST_F(SliderTest, ASliderWithoutHeightIgnoresDragsAndClicks) {
    for (float height : {0.0f, -10.0f}) {
        const auto slider = MakeSlider("Slider" + std::to_string(static_cast<int>(height)));
        // The height is changed after loading. Dividing the pointer's y by it would give an
        // infinite fraction at 0 and a negative one at -10, so drag and click are refused and the
        // fraction stays finite.
        slider->SetHeight(height);
        SDragGestureEventInfo start = At(10.0f, 10.0f);
        slider->DoDragStart(&start);
        EXPECT_FALSE(slider->IsDragging()) << height;
        slider->MouseClick(0, {10.0f, 5.0f});
        EXPECT_EQ(slider->GetCurrentState(), 0) << height;
        EXPECT_FALSE(slider->IsGliding()) << height;
        EXPECT_TRUE(std::isfinite(slider->GetKnobFraction())) << height;
    }
}

// A stored place or height that makes the pointer's fraction not a number: the click and the
// drag's end are ignored as on a track without height.
TEST_F(SliderTest, ASliderWhoseFractionIsNotANumberIgnoresDragsAndClicks) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        vec2 position;
        float height;
    };
    // In the first case the pointer minus the position is already not a number. In the second it
    // is infinite, and infinity divided by an infinite height is not a number either.
    const Case cases[] = {
        {"a position not a number", {0.0f, std::nanf("")}, kHeight},
        {"an infinite height and place", {0.0f, -inf}, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slider = MakeSlider(std::string("Slider ") + c.name);
        SDragGestureEventInfo start = At(10.0f, 10.0f);
        // The drag starts while place and height are still ordinary, so the bad values arrive in
        // the middle of it. It must still end, without choosing a new state.
        slider->DoDragStart(&start);
        ASSERT_TRUE(slider->IsDragging());
        slider->SetPosition(c.position);
        slider->SetHeight(c.height);
        SDragGestureEventInfo move = At(10.0f, 200.0f);
        slider->DoDragUpdate(&move);
        slider->DoDragEnd(&move);
        EXPECT_FALSE(slider->IsDragging());
        slider->MouseClick(0, {10.0f, 200.0f});
        EXPECT_EQ(slider->GetCurrentState(), 0);
        EXPECT_FALSE(slider->IsGliding());
        EXPECT_TRUE(std::isfinite(slider->GetKnobFraction()));
        Frames(*slider, 10);
        EXPECT_TRUE(actions.empty());
    }
}

TEST_F(SliderTest, TheKnobsDragEventsReachTheSliderOnlyOutsideTheEditor) {
    const auto slider = MakeSlider();
    const auto knob = slider->GetSliderPanel();
    SDragGestureEventInfo start = At(10.0f, 10.0f);
    knob->HandleDragStart(start);
    EXPECT_TRUE(slider->IsDragging());
    // Sent to the knob, which passes its drag events on to the slider. 280 / 300 is about 0.93,
    // and 3 x 0.93 = 2.8 has floor 2, so the release picks the last state.
    SDragGestureEventInfo move = At(300.0f, 280.0f);
    knob->HandleDragUpdate(move);
    EXPECT_FLOAT_EQ(knob->GetPosition().x, 0.0f) << "the knob does not follow the pointer itself";
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 280.0f);
    knob->HandleDragEnd(move);
    EXPECT_EQ(slider->GetCurrentState(), 2);

    // Set before the second slider is built, so that it is loaded as well as dragged in editor
    // mode, and put back before the fixture is taken down.
    core.editorModeListeners = true;
    const auto edited = MakeSlider("Edited");
    const auto editedKnob = edited->GetSliderPanel();
    SDragGestureEventInfo again = At(10.0f, 10.0f);
    editedKnob->HandleDragStart(again);
    EXPECT_FALSE(edited->IsDragging());
    core.editorModeListeners = false;
}

} // namespace
} // namespace slider
} // namespace Velto::Test
