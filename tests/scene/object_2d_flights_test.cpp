// The sine and curve flights: their points, their lengths at a fixed speed,
// their mirror images, and flying them through a 2D object's update.
#include "hierarchy/hierarchy_object_2d.h"
#include "scene/object_2d_flights.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Velto::Test {
namespace {

class Object2DFlightsTest : public SceneFixture {
protected:
    std::shared_ptr<CHierarchyObject2D> Make2D(const std::string& name) {
        return Make<CHierarchyObject2D>("CHierarchyObject2D", name);
    }
    // Started from (10, 20) to the end at 10 units per second.
    template <class Flight>
    std::shared_ptr<Flight> Started(std::shared_ptr<Flight> flight, const vec2& end) {
        EXPECT_TRUE(flight->Start(Make2D("Flyer"), {10, 20}, end, 10.0f, false, CObject2DFlight::kFixedSpeed));
        return flight;
    }
    static vec2 PointAt(const CObject2DFlight& flight, float t) {
        vec2 point{};
        EXPECT_TRUE(flight.GetPointAt(t, point));
        return point;
    }
};

TEST_F(Object2DFlightsTest, SineFlightPointsAndDurations) {
    struct Case {
        const char* label;
        float amplitude;
        std::int32_t repetitions;
        vec2 quarter;
        float duration;
    };
    const float distance = std::sqrt(100.0f * 100.0f + 40.0f * 40.0f);
    const Case cases[] = {
        {"three half waves", 15.0f, 3, {38.939f, 20.152f}, 17.1343f},
        // Mirrored across the line: 2 * (35, 30) - (38.939, 20.152).
        {"negative amplitude", -15.0f, 3, {31.061f, 39.848f}, 17.1343f},
        {"no repetitions is straight", 15.0f, 0, {35.0f, 30.0f}, distance / 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto flight = Started(std::make_shared<CObject2DSinFlight>(c.amplitude, c.repetitions), {110, 60});
        const vec2 quarter = PointAt(*flight, 0.25f);
        EXPECT_NEAR(quarter.x, c.quarter.x, 1e-3);
        EXPECT_NEAR(quarter.y, c.quarter.y, 1e-3);
        EXPECT_NEAR(flight->GetTotalDuration(), c.duration, 1e-3);
        // Whole half waves leave both ends on the line.
        const vec2 end = PointAt(*flight, 1.0f);
        EXPECT_NEAR(end.x, 110.0f, 1e-3);
        EXPECT_NEAR(end.y, 60.0f, 1e-3);
    }
}

TEST_F(Object2DFlightsTest, CurveFlightIsAHalfCircleOverTheLine) {
    const auto flight = Started(std::make_shared<CObject2DCurveFlight>(), {110, 20});
    struct Case {
        float t;
        vec2 point;
    };
    for (const Case c : {Case{0.0f, {10, 20}}, Case{0.25f, {24.645f, -15.355f}}, Case{0.5f, {60, -30}},
                         Case{1.0f, {110, 20}}}) {
        const vec2 point = PointAt(*flight, c.t);
        EXPECT_NEAR(point.x, c.point.x, 1e-3) << c.t;
        EXPECT_NEAR(point.y, c.point.y, 1e-3) << c.t;
    }
    EXPECT_NEAR(flight->GetTotalDuration(), 15.708f, 1e-3);
}

TEST_F(Object2DFlightsTest, CurvedFlightsToTheirOwnStartOrWithoutSpeedDoNotStart) {
    const auto object = Make2D("Still");
    const std::shared_ptr<CObject2DFlight> flights[] = {std::make_shared<CObject2DCurveFlight>(),
                                                        std::make_shared<CObject2DSinFlight>(15.0f, 3)};
    for (const auto& flight : flights) {
        EXPECT_FALSE(flight->Start(object, {10, 20}, {110, 20}, 0.0f, false, CObject2DFlight::kFixedSpeed));
        EXPECT_FALSE(flight->Start(object, {10, 20}, {10, 20}, 0.0f, false, CObject2DFlight::kFixedTime));
        EXPECT_FALSE(flight->Start(object, {10, 20}, {110, 20}, 1.0f, false, 2));
        EXPECT_FALSE(flight->IsRunning());
    }
    // The curve's length is zero on a point; the sine wave's is not.
    EXPECT_FALSE(flights[0]->Start(object, {10, 20}, {10, 20}, 10.0f, false, CObject2DFlight::kFixedSpeed));
}

TEST_F(Object2DFlightsTest, AnObjectFliesACurveAndLandsOnTheEnd) {
    const auto object = Make2D("Bird");
    object->SetPosition({10, 20});
    ASSERT_TRUE(object->FlyTo({10, 20}, {110, 20}, 2.0f, false, CObject2DFlight::kFixedTime,
                              std::make_shared<CObject2DCurveFlight>()));
    hierarchy->Update(1.0f);
    EXPECT_NEAR(object->GetPosition().x, 60.0f, 1e-3);
    EXPECT_NEAR(object->GetPosition().y, -30.0f, 1e-3);
    hierarchy->Update(1.0f);
    EXPECT_EQ(object->GetPosition().x, 110.0f);
    EXPECT_EQ(object->GetPosition().y, 20.0f);
    EXPECT_EQ(object->GetFlight(), nullptr);
}

// A save writes a flying object at its flight's end and puts it back at once: the saved game
// finds it landed, the running one goes on flying from where it was, and nobody hears of a
// landing that did not happen.
TEST_F(Object2DFlightsTest, TheSavePoseWritesAFlyingObjectAtItsEndAndPutsItBack) {
    struct Case {
        const char* label;
        bool absolute;
        bool curved;
    };
    const Case cases[] = {{"straight, local", false, false}, {"curved, absolute", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto shelf = Make2D(std::string("Shelf ") + c.label);
        shelf->SetPosition({300, 100});
        const auto book = Make<CHierarchyObject2D>("CHierarchyObject2D", "Book", shelf);
        const vec2 from = c.absolute ? vec2{310, 120} : vec2{10, 20};
        const vec2 to = c.absolute ? vec2{410, 120} : vec2{110, 20};
        book->SetPosition({10, 20});
        ASSERT_TRUE(book->FlyTo(from, to, 2.0f, c.absolute, CObject2DFlight::kFixedTime,
                                c.curved ? std::make_shared<CObject2DCurveFlight>() : nullptr));
        hierarchy->Update(0.5f);
        const vec2 midway = book->GetPosition();
        ASSERT_LT(midway.x, 100.0f);

        book->PoseForSave(true);
        EXPECT_NEAR(book->GetPosition().x, 110.0f, 1e-4f);
        EXPECT_NEAR(book->GetPosition().y, 20.0f, 1e-4f);
        EXPECT_TRUE(book->IsFlightActive()) << "no landing while posed";
        book->PoseForSave(false);
        EXPECT_EQ(book->GetPosition().x, midway.x);
        EXPECT_EQ(book->GetPosition().y, midway.y);
        EXPECT_TRUE(book->IsFlightActive()) << "the flight goes on";
        // Put back twice is put back once.
        book->PoseForSave(false);
        EXPECT_EQ(book->GetPosition().x, midway.x);

        hierarchy->Update(2.0f);
        EXPECT_EQ(book->GetPosition().x, 110.0f);
        EXPECT_EQ(book->GetPosition().y, 20.0f);
        EXPECT_EQ(book->GetFlight(), nullptr);
        // A landed object poses where it stands.
        book->SetPosition({50, 60});
        book->PoseForSave(true);
        EXPECT_EQ(book->GetPosition().x, 50.0f);
        book->PoseForSave(false);
        EXPECT_EQ(book->GetPosition().y, 60.0f);
    }
}

} // namespace
} // namespace Velto::Test
