// Curve flights: the bulge kept inside the screen's left, right and bottom edges, the path and
// the ease, a moving target, and the stepping (speed 0, Finish, a widget that goes away). The
// expected points come from item_v2_flight_points.py beside this file.
#include "game/items2/item_v2_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "scene/scene_math.h"
#include "support/item_v2_kit.h"

#include <cmath>

namespace Velto::Test {
namespace {

// Fixture for tests that fly one widget across the scene; scene, Make and RunFrames come from the
// kit.
class ItemV2FlightTest : public ItemV2Kit {
protected:
    // The size is 40 by 20, the same size several FlyTo calls below ask for, so in those tests the
    // size has nothing to ease.
    std::shared_ptr<CItemV2Widget> MakeFlown(const vec2& at) {
        auto flown = Make<CItemV2Widget>("Flown", scene);
        flown->SetWidth(40.0f);
        flown->SetHeight(20.0f);
        flown->SetPosition(at);
        return flown;
    }
    // Curve flight by default; the base-class test asks for CItemV2Flight through the template
    // argument instead.
    template <class Flight = CItemV2CurveFlight>
    std::shared_ptr<Flight> MakeFlight(const std::shared_ptr<CItemV2Widget>& flown) {
        return Make<Flight>("__Flight", flown);
    }
};

// The expected points are printed with three decimals, so 0.01 absorbs their rounding. EXPECT
// rather than ASSERT lets both axes report.
void ExpectFlightPointNear(const vec2& actual, const vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

} // namespace

// The table shows the bulge rule: P0 and P3 lie a third of the way beyond the ends and sideways by
// up to 2.5 times the way. For 200,600 to 600,600 that is 133.333 along and 1000 up, and the
// middle sags by an eighth, 125, to 725. From y 700 the same sag reaches 825, past 768. Shrinking
// by three quarters gives 793.75, 770.3 and then 752.7, so the fourth attempt fits with 1000 *
// 0.421875 = 421.875.
TEST_F(ItemV2FlightTest, TheCurveBulgesAsFarAsTheScreenAllowsAndItsLengthIsTheLastAttempts) {
    struct Case {
        vec2 start;
        vec2 dest;
        vec2 p0;
        vec2 p3;
        float distance;
        int attempts;
        vec2 at[3];
    };
    // Printed by item_v2_flight_points.py: positions at progress 0, 0.25 and 0.5.
    const Case cases[] = {
        {{200.000f, 600.000f}, {600.000f, 600.000f}, {66.667f, -400.000f}, {733.333f, -400.000f}, 440.773f, 1,
         {{200.290f, 600.542f}, {256.957f, 671.735f}, {404.851f, 724.946f}}},
        {{600.000f, 600.000f}, {200.000f, 600.000f}, {733.333f, -400.000f}, {66.667f, -400.000f}, 440.773f, 1,
         {{599.710f, 600.542f}, {543.043f, 671.735f}, {395.149f, 724.946f}}},
        {{200.000f, 700.000f}, {600.000f, 700.000f}, {66.667f, 278.125f}, {733.333f, 278.125f}, 384.362f, 4,
         {{200.290f, 700.229f}, {256.957f, 730.263f}, {404.851f, 752.712f}}},
        {{100.000f, 400.000f}, {900.000f, 300.000f}, {-416.667f, -1566.667f}, {916.667f, -1733.333f}, 888.406f, 1,
         {{100.715f, 401.011f}, {231.847f, 529.230f}, {540.939f, 598.679f}}},
    };
    // Progress is eased before it becomes a curve parameter: at 0 the first row is already at x
    // 200.290, and at 0.5 it is at 404.851 although the curve's middle is x 400.
    const float progresses[] = {0.0f, 0.25f, 0.5f};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.start.x << "," << each.start.y << " to " << each.dest.x << ","
                                        << each.dest.y);
        const auto flown = MakeFlown(each.start);
        const auto flight = MakeFlight(flown);
        ASSERT_TRUE(flight->FlyTo(flown, 0.0f, 1.0f, 1.0f, 40.0f, 20.0f, each.dest.x, each.dest.y));
        ExpectFlightPointNear(flight->p0, each.p0, "P0");
        // A Catmull-Rom segment passes through P1 and P2, so those must be the start and the
        // destination; P0 and P3 lie off the path and just bend it.
        ExpectFlightPointNear(flight->p3, each.p3, "P3");
        ExpectFlightPointNear(flight->p1, each.start, "P1");
        ExpectFlightPointNear(flight->p2, each.dest, "P2");
        EXPECT_NEAR(flight->GetLength(), each.distance, 0.01f);
        // The chosen curve's nine samples stay inside the left, right and bottom edges.
        for (int i = 1; i <= 9; ++i) {
            // Parameters 0.1 to 0.9, the points between the two ends. The top edge is left
            // unchecked because it does not limit the bulge.
            const vec2 sample = CatmullRomVec2(flight->p0, flight->p1, flight->p2, flight->p3, i * 0.1f);
            EXPECT_LE(sample.y, 768.0f);
            EXPECT_GE(sample.x, 0.0f);
            EXPECT_LE(sample.x, 1024.0f);
        }
        for (int i = 0; i < 3; ++i) {
            flight->ApplyProgress(progresses[i]);
            ExpectFlightPointNear(flown->GetPosition(), each.at[i], "position");
        }
        flown->Destroy();
    }
}

TEST_F(ItemV2FlightTest, ADestinationOnTheLeftBendsToTheOtherSideOfTheWay) {
    // Returns the cross product of the way and the vector from the start to the curve's middle.
    // Its sign tells on which side of the way, seen in flight direction, the curve bends.
    const auto crossOfBulge = [this](const vec2& start, const vec2& dest) {
        const auto flown = MakeFlown(start);
        const auto flight = MakeFlight(flown);
        flight->FlyTo(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, dest.x, dest.y);
        const vec2 middle = CatmullRomVec2(flight->p0, flight->p1, flight->p2, flight->p3, 0.5f);
        const vec2 way{dest.x - start.x, dest.y - start.y};
        const vec2 out{middle.x - start.x, middle.y - start.y};
        return way.x * out.y - way.y * out.x;
    };
    // Y grows downwards, so a positive value on a rightward way means below the line. Reversing
    // the way flips the sign while the curve stays on the same side of the screen, so both flights
    // sag downwards.
    EXPECT_GT(crossOfBulge({300.0f, 300.0f}, {500.0f, 250.0f}), 0.0f);
    EXPECT_LT(crossOfBulge({500.0f, 250.0f}, {300.0f, 300.0f}), 0.0f);
}

TEST_F(ItemV2FlightTest, TheWidgetEasesToItsDestinationValuesAndTheLastStepOnlyPlacesIt) {
    const auto flown = MakeFlown({200.0f, 300.0f});
    flown->SetScale({0.5f, 0.5f});
    flown->SetRotation(1.0f);
    const auto flight = MakeFlight(flown);
    // Rotation 3, scale 1.5 by 2.5 and size 80 by 60 all differ from the widget's current values,
    // so each eased property has a change to show.
    ASSERT_TRUE(flight->FlyTo(flown, 3.0f, 1.5f, 2.5f, 80.0f, 60.0f, 400.0f, 300.0f));
    // b(0) = 0.5 + 0.5 atan(-1.55), about 0.0011: just past the start.
    flight->ApplyProgress(0.0f);
    // At this parameter the curve has moved about 0.14 from x 200, which the 0.01 tolerance can
    // tell apart from the start itself.
    const vec2 near = CatmullRomVec2(flight->p0, flight->p1, flight->p2, flight->p3, 0.00108f);
    EXPECT_NEAR(flown->GetPosition().x, near.x, 0.01f);
    EXPECT_NEAR(flown->GetPosition().y, near.y, 0.01f);
    EXPECT_NEAR(flown->GetScale().x, 0.5f, 1e-6f) << "the ease starts at 0";
    flight->ApplyProgress(0.5f);
    // Unlike the position's ease, the one for these values is exactly half way at 0.5: scale (0.5
    // + 1.5) / 2 = 1, rotation (1 + 3) / 2 = 2, width (40 + 80) / 2 = 60.
    EXPECT_NEAR(flown->GetScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(flown->GetScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(flown->GetRotation(), 2.0f, 1e-5f);
    EXPECT_NEAR(flown->GetWidth(), 60.0f, 1e-4f);
    EXPECT_NEAR(flown->GetHeight(), 40.0f, 1e-4f);
    flight->ApplyProgress(0.9f);
    // Remembered because progress 1 sets the exact position and leaves scale at what the 0.9 step
    // gave, not at 1.5.
    const vec2 scale = flown->GetScale();
    flight->ApplyProgress(1.0f);
    EXPECT_EQ(flown->GetPosition().x, 400.0f);
    EXPECT_EQ(flown->GetPosition().y, 300.0f);
    EXPECT_EQ(flown->GetScale().x, scale.x) << "the end keeps the previous step's scale";
}

TEST_F(ItemV2FlightTest, AStartOnTheDestinationHasNoBulgeAndNoNaN) {
    const auto flown = MakeFlown({300.0f, 300.0f});
    const auto flight = MakeFlight(flown);
    // The way is zero, so P0 and P3 collapse onto the start as well. A division by the zero length
    // would show up as NaN in the step below.
    ASSERT_TRUE(flight->FlyTo(flown, 0.0f, 1.0f, 1.0f, 40.0f, 20.0f, 300.0f, 300.0f));
    EXPECT_EQ(flight->GetLength(), 0.0f);
    for (const vec2& point : {flight->p0, flight->p1, flight->p2, flight->p3}) {
        EXPECT_EQ(point.x, 300.0f);
        EXPECT_EQ(point.y, 300.0f);
    }
    flight->ApplyProgress(0.5f);
    EXPECT_FALSE(std::isnan(flown->GetPosition().x) || std::isnan(flown->GetPosition().y));
    EXPECT_EQ(flown->GetPosition().x, 300.0f);
}

TEST_F(ItemV2FlightTest, AMovingTargetPullsTheEndOfThePathAtEveryStep) {
    const auto flown = MakeFlown({100.0f, 300.0f});
    const auto target = Make<CWidget>("Target", scene);
    target->SetPosition({500.0f, 300.0f});
    const auto flight = MakeFlight(flown);
    // The curve flight refuses an empty target, while the base flight further down accepts one.
    EXPECT_FALSE(flight->FlyToTarget(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, nullptr));
    ASSERT_TRUE(flight->FlyToTarget(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, target));
    EXPECT_EQ(flight->destTarget.Lock(), target);
    flight->SetProgressSpeed(1.0f);
    RunFrames(8);
    // Moved in mid-flight: the next update must copy the new position into P2 before it places the
    // widget.
    target->SetPosition({600.0f, 350.0f});
    RunFrames(1);
    EXPECT_EQ(flight->p2.x, 600.0f);
    EXPECT_EQ(flight->p2.y, 350.0f);
    RunFrames(64);
    EXPECT_TRUE(flight->IsFinished());
    EXPECT_EQ(flown->GetPosition().x, 600.0f);
    EXPECT_EQ(flown->GetPosition().y, 350.0f);
}

TEST_F(ItemV2FlightTest, SpeedZeroNeverFinishesUntilFinishIsCalledAndALargeStepEndsIt) {
    const auto flown = MakeFlown({100.0f, 300.0f});
    const auto flight = MakeFlight(flown);
    ASSERT_TRUE(flight->FlyTo(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 500.0f, 300.0f));
    flight->SetProgressSpeed(0.0f);
    // With speed 0 progress stays at exactly 0 however many frames run; Finish is then what ends
    // the flight and puts the widget on its destination.
    RunFrames(200);
    EXPECT_FALSE(flight->IsFinished());
    EXPECT_EQ(flight->progress, 0.0f);
    flight->Finish();
    EXPECT_TRUE(flight->IsFinished());
    EXPECT_EQ(flown->GetPosition().x, 500.0f);

    const auto second = MakeFlight(flown);
    ASSERT_TRUE(second->FlyTo(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 100.0f, 200.0f));
    // One step far larger than the flight: progress is capped at 1 instead of running past it, and
    // the same update finishes the flight.
    second->Update(50.0f);
    EXPECT_EQ(second->progress, 1.0f);
    EXPECT_TRUE(second->IsFinished());
    EXPECT_EQ(flown->GetPosition().y, 200.0f);
}

TEST_F(ItemV2FlightTest, AFlightWhoseWidgetIsGoneFinishesAndABaseFlightMovesNothing) {
    const auto flight = Make<CItemV2CurveFlight>("__Flight", scene);
    // A refused flight has no widget, and the next update treats that as finished instead of
    // waiting for progress.
    EXPECT_FALSE(flight->FlyTo(nullptr, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f));
    RunFrames(1);
    EXPECT_TRUE(flight->IsFinished());

    const auto flown = MakeFlown({100.0f, 300.0f});
    const auto still = MakeFlight<CItemV2Flight>(flown);
    EXPECT_TRUE(still->FlyTo(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 500.0f, 300.0f));
    EXPECT_TRUE(still->FlyToTarget(flown, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(still->GetLength(), 1.0f);
    // Set directly, because a flight with an empty widget would finish on its first update, as
    // above, and the check after 32 frames would fail.
    still->widget = flown;
    RunFrames(32);
    EXPECT_FALSE(still->IsFinished());
    RunFrames(40);
    EXPECT_TRUE(still->IsFinished());
    // The base flight runs its progress to the end but has no path, so the widget is still at its
    // start.
    EXPECT_EQ(flown->GetPosition().x, 100.0f);
    EXPECT_EQ(flown->GetPosition().y, 300.0f);
}

TEST_F(ItemV2FlightTest, TheFlightsFieldsAreRegisteredInOrder) {
    const auto names = [](const std::shared_ptr<CClassTypeInfo>& info) {
        std::vector<std::string> out;
        // Inherited fields come first in the index order, so a class's own fields begin at the
        // total count minus the own count.
        for (std::size_t i = info->GetFieldCount() - info->GetOwnFieldCount(); i < info->GetFieldCount(); ++i)
            out.push_back(info->GetField(i)->GetName());
        return out;
    };
    EXPECT_EQ(names(CItemV2Animation::StaticClassInfo()),
              (std::vector<std::string>{"Widget", "Progress", "Progress Speed", "Finished"}));
    EXPECT_EQ(names(CItemV2CurveFlight::StaticClassInfo()),
              (std::vector<std::string>{"Start Scale", "Dest Scale", "Start Rot", "Dest Rot", "Distance",
                                        "Sinus Multipler", "Start Pos", "Dest Pos", "Dest Target"}));
}

} // namespace Velto::Test
