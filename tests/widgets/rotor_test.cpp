// The rotor: its key positions and slots, the projection of its cards, hit picking, turning by
// drag, click, buttons and by itself, the captions, the starting animation and its action, and
// what it does without cards or width.
#include "panel_test_support.h"

#include "core/clock.h"
#include "scripting/condition.h"
#include "scripting/rotor_actions.h"
#include "widgets/dynamic_label.h"
#include "widgets/rotor.h"

#include <cmath>
#include <numbers>

namespace Velto::Test {
namespace rotor {

// A condition whose answer the test sets.
class CFixedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    // Holds by default, so a fresh condition counts towards hiding its element until a test sets
    // it to false.
    bool holds = true;
};
// Registers the type under a name of its own and goes with the two type-info accessors declared in
// the class. No members are registered, so holds can be set from C++ but not found as a property.
VELTO_RTTI_CLASS(CFixedCondition, CCondition, "CTestFixedCondition", 0);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The centre is (200, 150), where the front card lies at rest. The points and distances in the
// tests below are worked out from this size.
constexpr float kWidth = 400.0f;
constexpr float kHeight = 300.0f;

// The fixture drives a rotor by direct calls, with no input service between. Animation time comes
// from the seconds passed to Update, while drag speed comes from the overridden millisecond clock,
// so a test moves the two separately.
class RotorTest : public PanelFixture {
protected:
    void TearDown() override {
        // The clock override is global. Left set, it would freeze the time seen by later tests.
        ClearMillisecondsOverride();
        PanelFixture::TearDown();
    }

    // A 400 x 300 rotor at the origin with count elements "Elements_<i>" titled "T<i>", not
    // yet loaded.
    std::shared_ptr<CRotor> MakeRotor(int count) {
        // Loading is left to the caller, so rows, pivot, labels, buttons or conditions can be set
        // before OnLoaded builds the keys and the ring.
        auto rotor = Make<CRotor>("Rotor");
        rotor->SetWidth(kWidth);
        rotor->SetHeight(kHeight);
        for (int i = 0; i < count; ++i) {
            auto element = Make<CRotorElement>("Elements_" + std::to_string(i), rotor);
            element->title = "T" + std::to_string(i);
            element->subtitle = "S" + std::to_string(i);
            element->image = "card" + std::to_string(i) + ".png";
        }
        return rotor;
    }
    std::shared_ptr<CRotor> MakeLoaded(int count) {
        auto rotor = MakeRotor(count);
        rotor->OnLoaded();
        return rotor;
    }
    static void Frames(CRotor& rotor, int count, float seconds) {
        for (int i = 0; i < count; ++i)
            rotor.Update(seconds);
    }
    static SDragGestureEventInfo Drag(float x, float dx) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, 150.0f};
        // The translation is the step since the previous event, not the distance from the start of
        // the drag.
        info.translation = {dx, 0.0f};
        return info;
    }
    // A drag of dx pixels within ms milliseconds, released.
    static void Flick(CRotor& rotor, float dx, std::uint32_t ms, bool release = true) {
        // The clock is set before both events, so the speed is exactly dx * 1000 / ms pixels a
        // second: -45 in 10 ms gives -4500. The release comes at the same moment as the move and
        // reuses its event without turning the ring any further.
        SetMillisecondsOverride(1000);
        // A named object is needed because DragStart takes the event by reference and writes the
        // draw group into it.
        SDragGestureEventInfo start = Drag(200.0f, 0.0f);
        rotor.DragStart(start);
        SetMillisecondsOverride(1000 + ms);
        SDragGestureEventInfo move = Drag(200.0f + dx, dx);
        rotor.DragUpdate(move);
        if (release)
            rotor.DragEnd(move);
    }
    // This refers to the matrix of the image double, so a test that compares two moments must copy
    // it first.
    static const Matrix4& ImageMatrix(const SRotorSlot& slot) { return *Logged(slot.image)->GetMatrix(); }
};

TEST_F(RotorTest, KeyPositionsFollowTheRadiusAndTheFarPercentages) {
    auto rotor = MakeLoaded(3);
    const auto& keys = rotor->GetKeys();
    ASSERT_EQ(keys.size(), 4u);
    // Two rows give four keys, spread as radius * sin(i * 30 degrees): with a radius of 100 that
    // is 0, 50, 86.6 and 100. Scale and over fall evenly from key 0 to the last one, for instance
    // 1 - 0.7 / 3 = 0.7667 at key 1.
    const float x[] = {0.0f, 50.0f, 86.6025f, 100.0f};
    const float scale[] = {1.0f, 0.766667f, 0.533333f, 0.3f};
    // The shadow starts one key later than the scale does: keys 0 and 1 have none, then it rises
    // evenly to 0.3 at the outer key.
    const float shadow[] = {0.0f, 0.0f, 0.15f, 0.3f};
    const float over[] = {1.0f, 0.833333f, 0.666667f, 0.5f};
    // The outer key is fully transparent, so cards fade out before they pass behind the ring.
    const float alpha[] = {1.0f, 1.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(keys[i].x, x[i], 1e-3);
        EXPECT_NEAR(keys[i].scale, scale[i], 1e-4);
        EXPECT_NEAR(keys[i].shadow, shadow[i], 1e-5);
        EXPECT_NEAR(keys[i].over, over[i], 1e-4);
        EXPECT_FLOAT_EQ(keys[i].alpha, alpha[i]);
        EXPECT_FLOAT_EQ(keys[i].glow, i == 0 ? 1.0f : 0.0f);
        // The angle does not grow with distance: key 0 faces the viewer and the others share the
        // same 10 degrees.
        EXPECT_NEAR(keys[i].angle, i == 0 ? 0.0f : 10.0f * kPi / 180.0f, 1e-6);
    }
    EXPECT_FLOAT_EQ(rotor->GetStartKey().scale, 0.4f);
    EXPECT_FLOAT_EQ(rotor->GetStartKey().shadow, 0.5f);
    EXPECT_FLOAT_EQ(rotor->GetStartKey().glow, 0.0f);
}

TEST_F(RotorTest, WithoutRowsTheOuterKeyHasNoShadowInsteadOfNaN) {
    auto rotor = MakeRotor(2);
    // With no rows, the first and the outer shadow key coincide, and spreading the shadow between
    // them would divide zero by zero.
    rotor->SetRows(0);
    rotor->OnLoaded();
    ASSERT_EQ(rotor->GetKeys().size(), 2u);
    for (const SRotorKey& key : rotor->GetKeys())
        EXPECT_EQ(key.shadow, 0.0f);
    // A NaN in a key would travel through the interpolation into the alpha of the shadow image.
    for (const SRotorSlot& slot : rotor->GetSlots())
        EXPECT_FALSE(std::isnan(Logged(slot.shadow)->GetColor()->a));
}

TEST_F(RotorTest, TheRingHasTheSmallestMultipleOfTheElementCountAboveTwiceTheRowsPlusThree) {
    const struct {
        int elements;
        int slots;
    } cases[] = {{1, 7}, {3, 9}, {4, 8}, {10, 10}};
    // With two rows the ring needs at least 2 * 2 + 3 = 7 slots. One element fills exactly 7,
    // three need 9, four need 8, and ten already suffice with 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements);
        auto rotor = MakeLoaded(c.elements);
        ASSERT_EQ(rotor->GetSlotCount(), c.slots);
        for (int i = 0; i < c.slots; ++i) {
            const SRotorSlot& slot = rotor->GetSlots()[static_cast<std::size_t>(i)];
            // Elements repeat in order round the ring. Having a whole multiple of them keeps that
            // order unbroken where the last slot meets slot 0.
            EXPECT_EQ(slot.element->GetName(), "Elements_" + std::to_string(i % c.elements));
            ASSERT_TRUE(slot.image);
            EXPECT_EQ(Logged(slot.image)->GetImageName(), slot.element->image);
        }
        // The rotor is destroyed so that the next case does not share the hierarchy with it and
        // its elements.
        rotor->Destroy();
    }
}

TEST_F(RotorTest, OffsetsTakeTheNearWayRoundAndDepthsPutTheFrontAndTheRightAbove) {
    auto rotor = MakeLoaded(4);
    ASSERT_EQ(rotor->GetSlotCount(), 8);
    rotor->SetPosition(7.5f);
    const auto& slots = rotor->GetSlots();
    // The plain difference 0 - 7.5 is -7.5. Adding the ring of 8 gives the near way, 0.5. Slot 7
    // is equally far on the left, and the depths 6 and 5 settle which of the two is on top.
    EXPECT_FLOAT_EQ(slots[0].offset, 0.5f);
    EXPECT_EQ(slots[0].depth, 6);
    EXPECT_FLOAT_EQ(slots[7].offset, -0.5f);
    EXPECT_EQ(slots[7].depth, 5);
    rotor->SetPosition(0.0f);
    // Slot 4 is exactly half the ring away, and the tie goes to the right side: +4, not -4.
    EXPECT_FLOAT_EQ(slots[4].offset, 4.0f);
    EXPECT_FLOAT_EQ(slots[3].offset, 3.0f);
    EXPECT_FLOAT_EQ(slots[5].offset, -3.0f);
    EXPECT_EQ(slots[0].depth, 8);
}

TEST_F(RotorTest, PositionsWrapIntoTheRingAndNonFiniteOnesAreRefused) {
    auto rotor = MakeLoaded(4);
    const struct {
        float in;
        float stored;
    } cases[] = {{-0.5f, 7.5f}, {9.0f, 1.0f}, {16.0f, 0.0f}, {-8.0f, 0.0f}, {3.25f, 3.25f}};
    for (const auto& c : cases) {
        rotor->SetPosition(c.in);
        EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), c.stored) << c.in;
    }
    rotor->SetPosition(2.0f);
    // Refused values leave the last position in place; they do not reset it to 0.
    rotor->SetPosition(std::nanf(""));
    rotor->SetPosition(INFINITY);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 2.0f);
    // At this size a float no longer changes when 8 is subtracted, so wrapping by repeated steps
    // would never end. The exact result is unimportant as long as it lies in the ring.
    rotor->SetPosition(1e30f);
    EXPECT_GE(rotor->GetRotorPosition(), 0.0f);
    EXPECT_LT(rotor->GetRotorPosition(), 8.0f);
}

TEST_F(RotorTest, ElementsWhoseHideConditionsAllHoldLeaveTheRing) {
    auto rotor = MakeRotor(4);
    auto hidden = DynamicCast<CRotorElement>(rotor->FindChild("Elements_1"));
    auto first = Make<CFixedCondition>("Hide Conditions_a", hidden);
    auto second = Make<CFixedCondition>("Hide Conditions_b", hidden);
    // One condition that fails keeps an element on the ring.
    auto kept = DynamicCast<CRotorElement>(rotor->FindChild("Elements_2"));
    Make<CFixedCondition>("Hide Conditions_a", kept)->holds = false;
    rotor->OnLoaded();
    // Three elements remain, so the ring has 9 slots. Elements_2 stays because its one condition
    // fails.
    ASSERT_EQ(rotor->GetSlotCount(), 9);
    for (const SRotorSlot& slot : rotor->GetSlots())
        EXPECT_NE(slot.element, hidden);
    second->holds = false;
    // The changed answer is picked up by rebuilding the ring. With one of its two conditions
    // failing, Elements_1 returns, and four elements make 8 slots.
    rotor->RebuildSlots();
    EXPECT_EQ(rotor->GetSlotCount(), 8);
}

// The corners of a card by hand: a unit card centred on the origin, turned by the signed
// angle, divided by its depth z = 1 - x sin(angle), sized and placed.
vec2 HandCorner(float u, float v, float angle, float scale, const vec2& size, const vec2& at) {
    const float x = u - 0.5f;
    const float y = v - 0.5f;
    // The viewer is one card width away. At 10 degrees the right edge, x = 0.5, has z = 1 - 0.5 *
    // 0.1736 = 0.913 and looks larger, while the left edge has z = 1.087 and looks smaller. At
    // angle 0 z is 1 and the card stays a plain rectangle.
    const float z = 1.0f - x * std::sin(angle);
    return {scale * x * std::cos(angle) / z * size.x + at.x, scale * y / z * size.y + at.y};
}

TEST_F(RotorTest, ProjectedCornersMatchTheTurnedCardDividedByItsDepth) {
    for (const vec2 pivot : {vec2{0.0f, 0.0f}, vec2{120.0f, 40.0f}}) {
        SCOPED_TRACE(pivot.x);
        auto rotor = MakeRotor(5);
        // The expected corners ignore the pivot, because card positions are measured from the
        // rotor's top left corner. Both pivots must give the same numbers.
        rotor->SetPivot(pivot);
        rotor->OnLoaded();
        rotor->SetPosition(0.25f);
        const auto& keys = rotor->GetKeys();
        // At position 0.25 these slots have offsets -0.25, 0.75, 1.75 and 3.75: one on the left,
        // one on the right between the same keys, one between keys 1 and 2, and one past the last
        // key.
        for (const std::int32_t index : {0, 1, 2, 4}) {
            const SRotorSlot& slot = rotor->GetSlots()[static_cast<std::size_t>(index)];
            const float offset = slot.offset;
            const float side = offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f);
            const float a = std::fabs(offset);
            // Both key indices stop at 3, the outer key. For the offset 3.75 they are equal, so
            // the card rests on that key whatever the fraction is.
            const auto h = static_cast<std::size_t>(std::min(std::trunc(a), 3.0f));
            const auto k = static_cast<std::size_t>(std::min(std::trunc(a + 1.0f), 3.0f));
            // The way between two keys follows a sine and not a straight line. For the offset
            // -0.25 it is sin(22.5 degrees) = 0.383, which puts the centre 0.383 * 50 = 19.1
            // pixels left of the middle.
            const float t = std::sin(std::clamp(a - static_cast<float>(h), 0.0f, 1.0f) * kPi / 2.0f);
            const auto mix = [t](float p, float q) { return p + t * (q - p); };
            // The side mirrors the angle and the x position. The scale is the same on both sides.
            const float angle = side * mix(keys[h].angle, keys[k].angle);
            const float scale = mix(keys[h].scale, keys[k].scale);
            const vec2 at{side * mix(keys[h].x, keys[k].x) + kWidth / 2.0f, kHeight / 2.0f};
            const vec2 unit[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int corner = 0; corner < 4; ++corner) {
                const vec2 expected = HandCorner(unit[corner].x, unit[corner].y, angle, scale, {100, 200}, at);
                EXPECT_NEAR(slot.corners[corner].x, expected.x, 1e-4) << index << " " << corner;
                EXPECT_NEAR(slot.corners[corner].y, expected.y, 1e-4) << index << " " << corner;
            }
            // The image's matrix projects the same way once divided by w.
            const Matrix4& m = ImageMatrix(slot);
            // Vectors are rows here, so the unit corner (1, 0) is row 0 plus row 3, and w is the
            // sum of their last entries. Leaving out the division by w would lose the perspective.
            const float w = m(3, 3) + m(0, 3);
            const vec2 imageCorner{(m(3, 0) + m(0, 0)) / w, (m(3, 1) + m(0, 1)) / w};
            const vec2 expected = HandCorner(1.0f, 0.0f, angle, scale, {100, 200}, at);
            EXPECT_NEAR(imageCorner.x, expected.x, 1e-3);
            EXPECT_NEAR(imageCorner.y, expected.y, 1e-3);
        }
        rotor->Destroy();
    }
}

TEST_F(RotorTest, HitPickingTriesTheFrontCardFirstThenTheRowsOutwards) {
    auto rotor = MakeLoaded(5);
    std::int32_t index = -1;
    ASSERT_TRUE(rotor->FindSlotAt({200.0f, 150.0f}, index));
    EXPECT_EQ(index, 0);
    // Where the front card and its right neighbour overlap, the front wins.
    ASSERT_TRUE(rotor->FindSlotAt({240.0f, 150.0f}, index));
    EXPECT_EQ(index, 0);
    // The second card on the right starts near 262, so it lies under this point too. The nearer
    // row is tried first and wins.
    ASSERT_TRUE(rotor->FindSlotAt({270.0f, 150.0f}, index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(rotor->FindSlotAt({130.0f, 150.0f}, index));
    EXPECT_EQ(index, rotor->GetSlotCount() - 1);
    // A corner itself counts as inside.
    const vec2 corner = rotor->GetSlots()[0].corners[0];
    // The edge counts as inside, so the corner is compared with the very values the layout stored,
    // without a tolerance.
    ASSERT_TRUE(rotor->FindSlotAt(corner, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(rotor->FindSlotAt({5.0f, 5.0f}, index));
    // Cards without a clickable area catch nothing.
    rotor->activeSize = {0.0f, 0.0f};
    // The corners must be laid out again for the new size to count. With edges counted as inside,
    // a quad shrunk to a single point could seem to contain anything, which is why the distant (5,
    // 5) is tried as well.
    rotor->LayoutSlots();
    EXPECT_FALSE(rotor->FindSlotAt({200.0f, 150.0f}, index));
    EXPECT_FALSE(rotor->FindSlotAt({5.0f, 5.0f}, index));
}

TEST_F(RotorTest, TheOverImageFollowsThePointerMeasuredFromTheTopLeftCornerWhateverThePivot) {
    auto rotor = MakeRotor(5);
    rotor->SetPivot({200.0f, 150.0f});
    // The vec2 overload places the widget, while the one taking a float turns the ring.
    rotor->SetPosition(vec2{200.0f, 150.0f});
    rotor->OnLoaded();
    // The world point of the local (270, 150) is over the right neighbour.
    const vec2 world = rotor->LocalToWorld({270.0f, 150.0f}, true);
    // Entering already shows the over image under the pointer; no move is needed first.
    rotor->MouseEnter(nullptr, world);
    const auto& slots = rotor->GetSlots();
    EXPECT_TRUE(slots[1].overShown);
    EXPECT_TRUE(Logged(slots[1].over)->IsVisible());
    EXPECT_FALSE(slots[0].overShown);
    rotor->MouseMoveOver(rotor->LocalToWorld({200.0f, 150.0f}, true));
    // Moving on hides the previous card's over image as well as showing the new one.
    EXPECT_TRUE(slots[0].overShown);
    EXPECT_FALSE(Logged(slots[1].over)->IsVisible());
    rotor->MouseLeave(nullptr);
    for (const SRotorSlot& slot : slots)
        EXPECT_FALSE(slot.overShown || Logged(slot.over)->IsVisible());
}

TEST_F(RotorTest, AFastReleaseCoastsWithTheSineEaseOut) {
    auto rotor = MakeLoaded(5);
    // 45 px to the left in 10 ms: -4500 px/s.
    Flick(*rotor, -45.0f, 10);
    // A drag over the full width of 400 is four slots, so 45 pixels to the left are 0.45. The
    // coast then ends on a whole slot, 2.
    EXPECT_NEAR(rotor->GetAnimationFrom(), 0.45f, 1e-5);
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kCoast);
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), 2.0f);
    EXPECT_NEAR(rotor->GetAnimationDuration(), 0.6f, 1e-6);
    rotor->Update(0.3f);
    // Half of the 0.6 s has passed, so sin(45 degrees) = 0.707 of the remaining 1.55 slots are
    // done and the position is about 1.546.
    EXPECT_NEAR(rotor->GetRotorPosition(), 0.45f + std::sin(kPi / 4.0f) * 1.55f, 1e-4);
    // This step passes the end by 0.01 s. The position must stop on the slot and not run beyond
    // it.
    rotor->Update(0.31f);
    EXPECT_FALSE(rotor->IsRotorAnimating());
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 2.0f);
}

TEST_F(RotorTest, ASlowReleaseSnapsToTheNearestSlotWithTheSmoothstep) {
    auto rotor = MakeLoaded(5);
    // 70 px to the left in 40 ms: 1750 px/s, position 0.7.
    Flick(*rotor, -70.0f, 40);
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kSnap);
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), 1.0f);
    const float duration = rotor->GetAnimationDuration();
    // A snap takes 0.3 s for a whole slot and less for a part of one. From 0.7 to 1 it is 0.3 *
    // 0.3 = 0.09 s.
    EXPECT_NEAR(duration, 0.3f * 0.3f, 1e-5);
    rotor->Update(duration / 4.0f);
    const float q = 0.25f;
    // At a quarter of the time the smoothstep gives (3 - 0.5) * 0.0625 = 0.15625, so the position
    // is 0.7 + 0.15625 * 0.3 = 0.7469.
    EXPECT_NEAR(rotor->GetRotorPosition(), 0.7f + (3.0f - 2.0f * q) * q * q * 0.3f, 1e-4);
    Frames(*rotor, 4, duration / 4.0f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
}

TEST_F(RotorTest, ADragAcrossTheWholeWidthTurnsFourSlotsAndARightwardDragLowersThePosition) {
    auto rotor = MakeLoaded(5);
    Flick(*rotor, -kWidth, 1000, false);
    EXPECT_NEAR(rotor->GetRotorPosition(), 4.0f, 1e-5);
    EXPECT_TRUE(rotor->IsDragging());
    SDragGestureEventInfo back = Drag(200.0f, 100.0f);
    // Its own 100 pixels to the right take one slot off the 4. Read as a distance from the start
    // of the drag, they would give -1, wrapped to 9.
    rotor->DragUpdate(back);
    EXPECT_NEAR(rotor->GetRotorPosition(), 3.0f, 1e-5);
}

TEST_F(RotorTest, AutoTurnComesAfterTheDelayAndEveryInputResetsTheWait) {
    auto rotor = MakeLoaded(5);
    // The delay is 5 s. Stopping at 4.9 and going on to 5.1 keeps clear of the rounding in a sum
    // of steps of 0.1.
    Frames(*rotor, 49, 0.1f);
    EXPECT_FALSE(rotor->IsRotorAnimating());
    Frames(*rotor, 2, 0.1f);
    ASSERT_TRUE(rotor->IsRotorAnimating());
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), 1.0f);
    Frames(*rotor, 10, 0.1f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);

    // None of these turns the ring: the click at (5, 5) misses the cards, the drag has no length
    // and the button acts on the front card. They differ from no input just by resetting the wait.
    const std::function<void()> inputs[] = {
        [&] { rotor->MouseClick(0, {5.0f, 5.0f}); },
        [&] {
            SDragGestureEventInfo still = Drag(200.0f, 0.0f);
            rotor->DragStart(still);
            rotor->DragEnd(still);
        },
        [&] { rotor->OnClickElementButton(); },
    };
    // Each input comes 3.5 s after the previous one and is followed by 3.5 s more.
    for (const auto& input : inputs) {
        // Two waits of 3.5 s make 7 s, more than the delay of 5 s, so the ring would turn here if
        // the input between them had not reset the time.
        Frames(*rotor, 35, 0.1f);
        input();
        EXPECT_EQ(rotor->GetIdleTime(), 0.0f);
        Frames(*rotor, 35, 0.1f);
        EXPECT_FALSE(rotor->IsRotorAnimating());
        EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
        input();
    }
    // Nor does it turn under a drag held still.
    SDragGestureEventInfo held = Drag(200.0f, 0.0f);
    rotor->DragStart(held);
    // Eight seconds are well past the delay, yet a drag in progress holds the automatic turn back.
    Frames(*rotor, 80, 0.1f);
    EXPECT_FALSE(rotor->IsRotorAnimating());
    rotor->DragEnd(held);
    Frames(*rotor, 2, 0.1f);
    rotor->autoScrollEnabled = false;
    Frames(*rotor, 200, 0.1f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
}

TEST_F(RotorTest, AClickOnTheFrontCardRunsItsActionsAndOneOnASideCardTurnsToIt) {
    auto rotor = MakeLoaded(5);
    std::vector<std::string> ran;
    // The action is added after the ring was built and still runs, so actions need not exist at
    // load time.
    auto action = Make<CLoggedAction>("OnElementClick_Log", rotor->GetSlots()[0].element);
    action->log = &ran;
    rotor->MouseClick(0, {200.0f, 150.0f});
    EXPECT_EQ(ran, std::vector<std::string>{"OnElementClick_Log"});
    EXPECT_FALSE(rotor->IsRotorAnimating());
    // The right button neither runs nor turns.
    rotor->MouseClick(1, {270.0f, 150.0f});
    EXPECT_FALSE(rotor->IsRotorAnimating());
    rotor->MouseClick(0, {270.0f, 150.0f});
    ASSERT_TRUE(rotor->IsRotorAnimating());
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kSnap);
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), 1.0f);
    EXPECT_NEAR(rotor->GetAnimationDuration(), 0.3f, 1e-6);
    // One slot takes 0.3 s; 31 frames of 0.01 s go just past it.
    Frames(*rotor, 31, 0.01f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
    // Turning to a side card is not a click on it as the front card, and the first card's action
    // is not repeated either.
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(RotorTest, TheNextAndPreviousButtonsTurnOneSlotThroughTheirClicks) {
    auto rotor = MakeRotor(5);
    auto next = Make<CWidget>("Next");
    auto prev = Make<CWidget>("Prev");
    rotor->nextWidget = next;
    rotor->prevWidget = prev;
    // The buttons are set before the load, which connects the rotor to their clicks.
    rotor->OnLoaded();
    next->MouseClick(0, {1.0f, 1.0f});
    ASSERT_TRUE(rotor->IsRotorAnimating());
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), 1.0f);
    Frames(*rotor, 40, 0.01f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
    prev->MouseClick(0, {1.0f, 1.0f});
    Frames(*rotor, 40, 0.01f);
    prev->MouseClick(0, {1.0f, 1.0f});
    Frames(*rotor, 40, 0.01f);
    // From 1 the two backward turns lead to 0 and then across the seam to the last slot, 9.
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), static_cast<float>(rotor->GetSlotCount() - 1));
    // The three turns took 1.2 s together, so an idle time under 1 s shows that the button clicks
    // reset it.
    EXPECT_LT(rotor->GetIdleTime(), 1.0f);
}

TEST_F(RotorTest, CaptionsFollowTheFrontElementAndFadeOutWhileTheRingMoves) {
    auto rotor = MakeRotor(5);
    auto title = Make<CDynamicLabel>("Title");
    auto subtitle = Make<CDynamicLabel>("Subtitle");
    rotor->titleLabel = title;
    rotor->subtitleLabel = subtitle;
    rotor->OnLoaded();
    EXPECT_EQ(title->GetText(), "T0");
    EXPECT_EQ(subtitle->GetText(), "S0");
    EXPECT_TRUE(title->IsVisibleLocal());
    SDragGestureEventInfo start = Drag(200.0f, 0.0f);
    SetMillisecondsOverride(4000);
    rotor->DragStart(start);
    EXPECT_TRUE(title->IsFading());
    for (int i = 0; i < 20; ++i) {
        // The labels run their fades in their own Update. The rotor starts a fade but does not
        // advance it.
        title->Update(0.01f);
        subtitle->Update(0.01f);
    }
    EXPECT_FALSE(title->IsVisibleLocal());
    EXPECT_FALSE(subtitle->IsVisibleLocal());
    SDragGestureEventInfo move = Drag(100.0f, -100.0f);
    SetMillisecondsOverride(5000);
    rotor->DragUpdate(move);
    // One pixel in 10 ms would be faster than this: 100 pixels in a second is a slow release, so
    // it snaps. The drag ended exactly on slot 1, and the snap has no distance left to cover.
    rotor->DragEnd(move);
    EXPECT_FALSE(title->IsVisibleLocal());
    EXPECT_TRUE(rotor->IsRotorAnimating());
    // The captions stay hidden until the turn has ended, even one without length. A single update
    // ends it and starts the fade in.
    rotor->Update(0.01f);
    EXPECT_FALSE(rotor->IsRotorAnimating());
    EXPECT_TRUE(title->IsVisibleLocal());
    Frames(*rotor, 40, 0.01f);
    EXPECT_EQ(title->GetText(), "T1");
    EXPECT_TRUE(title->IsVisibleLocal());
    // The frames above updated the rotor alone, so the title's fade in has not moved on.
    EXPECT_TRUE(title->IsFading());
}

TEST_F(RotorTest, TheStartingAnimationFliesNearCardsOutOfTheMiddleStack) {
    auto rotor = MakeLoaded(10);
    const auto& slots = rotor->GetSlots();
    std::vector<Matrix4> before;
    for (const SRotorSlot& slot : slots)
        before.push_back(ImageMatrix(slot));
    CInvokeRotorStartingAnimAction action;
    action.targetRotor = rotor;
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kStarting);
    const Matrix4 stacked = ImageMatrix(slots[0]);
    const auto same = [](const Matrix4& a, const Matrix4& b) {
        for (int i = 0; i < 16; ++i)
            if (std::fabs(a.m[i] - b.m[i]) > 1e-5f)
                return false;
        return true;
    };
    // Every near card sits in the middle at the start key's scale.
    EXPECT_NEAR(slots[0].corners[1].x - slots[0].corners[0].x, 40.0f, 1e-3);
    EXPECT_NEAR(slots[1].corners[0].x + slots[1].corners[1].x, 2.0f * 200.0f, 1e-2);
    // At 0.09 s the delay of 0.1 s has not run out, and the stack must still be in place.
    Frames(*rotor, 9, 0.01f);
    EXPECT_TRUE(same(ImageMatrix(slots[0]), stacked));
    EXPECT_NEAR(slots[1].corners[0].x + slots[1].corners[1].x, 2.0f * 200.0f, 1e-2);
    Frames(*rotor, 30, 0.01f);
    EXPECT_TRUE(rotor->IsRotorAnimating());
    // The total is now 0.61 s, just past the delay of 0.1 s plus the flight of 0.5 s.
    Frames(*rotor, 22, 0.01f);
    EXPECT_FALSE(rotor->IsRotorAnimating());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_TRUE(same(ImageMatrix(slots[i]), before[i])) << i;
    // Mid-flight the cards at four slots or more never moved.
    rotor->StartStartingAnimation(0.5f, 0.1f);
    Frames(*rotor, 30, 0.01f);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // In a ring of ten at position 0 these are slots 4, 5 and 6. They lie beyond the outer key
        // and take no part in the flight.
        if (std::fabs(slots[i].offset) >= 4.0f) {
            EXPECT_TRUE(same(ImageMatrix(slots[i]), before[i])) << i;
        } else if (i != 0) {
            EXPECT_FALSE(same(ImageMatrix(slots[i]), before[i])) << i;
        }
    }
}

TEST_F(RotorTest, TheStartingActionAnswersFalseWithoutARotor) {
    CInvokeRotorStartingAnimAction action;
    EXPECT_FALSE(action.Execute());
    // The starting animation test relies on these default times.
    EXPECT_FLOAT_EQ(action.moveTime, 0.5f);
    EXPECT_FLOAT_EQ(action.delayTime, 0.1f);
}

TEST_F(RotorTest, ElementsAddedChangedOrDestroyedLaterRebuildTheRing) {
    auto rotor = MakeLoaded(3);
    ASSERT_EQ(rotor->GetSlotCount(), 9);
    auto added = Make<CRotorElement>("Elements_3", rotor);
    // The test makes the creation call itself, and the new element then joins the loaded ring.
    // Four elements need 8 slots where three needed 9, so the ring gets shorter.
    added->OnCreated(false);
    EXPECT_EQ(rotor->GetSlotCount(), 8);
    added->image = "other.png";
    // Writing the field directly tells nobody, so the notification that a property would send is
    // given by hand.
    added->OnNotification(added->GetClassTypeInfo()->FindField("Image"));
    EXPECT_EQ(Logged(rotor->GetSlots()[3].image)->GetImageName(), "other.png");
    hierarchy->DeleteObjectByGuid(added->GetGuid());
    // Deleting the element must also take its slots off the ring, or they would go on showing an
    // element that is gone.
    EXPECT_EQ(rotor->GetSlotCount(), 9);
    // A geometry property rebuilds the keys.
    rotor->radius = 200.0f;
    rotor->OnNotification(rotor->GetClassTypeInfo()->FindField("Rotor Radius"));
    // The outer key lies at sin(90 degrees) of the radius, so its x is the radius itself.
    EXPECT_FLOAT_EQ(rotor->GetKeys().back().x, 200.0f);
}

TEST_F(RotorTest, NearerCardsDrawAboveFartherOnesAndFollowTheRotorsVisibility) {
    auto rotor = MakeLoaded(5);
    rotor->UpdateGfxLayer(false);
    const auto& slots = rotor->GetSlots();
    const auto order = [](const SRotorSlot& slot, int item) {
        const std::shared_ptr<IGfxImage2D> images[] = {slot.glow, slot.image, slot.shadow, slot.over};
        // The wider signed type lets the unsigned order be compared with sums of the signed layer
        // and depth.
        return static_cast<std::int64_t>(Logged(images[item])->GetOrder());
    };
    const std::int64_t layer = rotor->GetLayer();
    for (int item = 0; item < 4; ++item)
        EXPECT_EQ(order(slots[0], item), layer + 3 * slots[0].depth + item);
    EXPECT_GT(order(slots[0], 1), order(slots[1], 1));
    EXPECT_GT(order(slots[1], 1), order(slots[9], 1)) << "the right card above the left at equal distance";
    // The over image is chosen before the rotor is hidden. Hiding must not forget the choice:
    // later card 0 gets its over image back and card 1 still has none.
    rotor->ShowOverImage(0);
    rotor->SetVisible(false);
    rotor->UpdateGfxVisibility();
    for (const SRotorSlot& slot : slots)
        EXPECT_FALSE(Logged(slot.image)->IsVisible() || Logged(slot.over)->IsVisible());
    rotor->SetVisible(true);
    rotor->UpdateGfxVisibility();
    EXPECT_TRUE(Logged(slots[0].over)->IsVisible());
    EXPECT_FALSE(Logged(slots[1].over)->IsVisible());
    EXPECT_TRUE(Logged(slots[1].image)->IsVisible());
}

TEST_F(RotorTest, ADragKeepsTheRotorsDrawGroupAndPropertyPairsNameEveryCaption) {
    auto rotor = MakeRotor(2);
    auto title = Make<CDynamicLabel>("Title");
    title->SetFontName("Title Font");
    rotor->titleLabel = title;
    rotor->OnLoaded();
    rotor->SetGfxParam(5);
    SDragGestureEventInfo start = Drag(200.0f, 0.0f);
    rotor->DragStart(start);
    // The rotor writes its own draw group into the event, so that the drag does not move it to
    // another one.
    EXPECT_EQ(start.renderGroup, 5);
    std::vector<std::pair<std::string, std::string>> pairs;
    rotor->CollectPropertyPairs(pairs);
    // Two elements make a ring of 8 slots, and the title label gives one pair for each. There is
    // no subtitle label, so no pairs come from it.
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0], std::make_pair(std::string("Title Font"), std::string("T0")));
    EXPECT_EQ(pairs[1], std::make_pair(std::string("Title Font"), std::string("T1")));
}

TEST_F(RotorTest, InTheEditorHiddenElementsStayAndTheButtonsAreNotWired) {
    auto editor = MakeEditorHierarchy();
    auto rotor = Make<CRotor>("Rotor", nullptr, editor.get());
    auto element = Make<CRotorElement>("Elements_0", rotor, editor.get());
    // This condition holds and would take the element off the ring in a running game. In the
    // editor it stays, and one element fills 7 slots.
    Make<CFixedCondition>("Hide Conditions_a", element, editor.get());
    auto next = Make<CWidget>("Next", nullptr, editor.get());
    rotor->nextWidget = next;
    rotor->OnLoaded();
    EXPECT_EQ(rotor->GetSlotCount(), 7);
    next->MouseClick(0, {1.0f, 1.0f});
    EXPECT_FALSE(rotor->IsRotorAnimating());
    rotor->SwitchKeyPositions();
    // The editor command switches between rest and half a slot, where cards can be seen between
    // two keys.
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 0.5f);
    rotor->SwitchKeyPositions();
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 0.0f);
}

TEST_F(RotorTest, WithoutCardsOrWidthEveryOperationReturnsAndNothingMoves) {
    auto empty = MakeLoaded(0);
    EXPECT_EQ(empty->GetSlotCount(), 0);
    // Wrapping into a ring of no slots would divide by zero and give NaN, which the final check
    // for 0 would catch.
    empty->SetPosition(1e30f);
    empty->OnClickNext();
    empty->OnClickPrev();
    empty->OnClickElementButton();
    empty->TurnBy(3);
    empty->MouseClick(0, {200.0f, 150.0f});
    Flick(*empty, -4500.0f, 10);
    // Ten seconds exceed the delay of the automatic turn, so it too comes due without any cards.
    Frames(*empty, 100, 0.1f);
    empty->StartStartingAnimation(0.5f, 0.1f);
    Frames(*empty, 10, 0.1f);
    EXPECT_FLOAT_EQ(empty->GetRotorPosition(), 0.0f);
    EXPECT_FALSE(empty->GetCurrentElement());
    std::int32_t index = 0;
    EXPECT_FALSE(empty->FindSlotAt({200.0f, 150.0f}, index));
    empty->Destroy();

    auto flat = MakeRotor(3);
    flat->SetWidth(0.0f);
    flat->OnLoaded();
    // Drag pixels are turned into slots through the width. With a width of 0 the division would
    // give infinity, so the drag must leave the position alone.
    Flick(*flat, -300.0f, 10, false);
    EXPECT_FLOAT_EQ(flat->GetRotorPosition(), 0.0f);
    SDragGestureEventInfo end = Drag(0.0f, 0.0f);
    flat->DragEnd(end);
    // The ring has cards here, so the large position is wrapped as usual and must stay finite
    // through the updates that follow.
    flat->SetPosition(1e30f);
    Frames(*flat, 10, 0.1f);
    EXPECT_TRUE(std::isfinite(flat->GetRotorPosition()));
}

} // namespace
} // namespace rotor
} // namespace Velto::Test
