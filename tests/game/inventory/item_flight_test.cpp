// Item flights: the planned path against a numpy reference of the same Catmull-Rom weights
// and bounds, the leg duration, the speed profile, pauses, a closing zoom, a vanishing
// content, legs that cannot be flown and the hand-over of the trailing particle.
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/zoom/zoom_content.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "scene/scene_math.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <cmath>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>

namespace Velto::Test {

// "CFlightTestFinishRecorder": its "Finished" writes "finished" into the kit's log.
class CFlightTestFinishRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // ConnectTrigger in WatchFinish names its receiving function by string, so "Finished" has to
    // be registered under exactly that name. A null result from AddFunction makes the registration
    // report failure.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Finished", &CFlightTestFinishRecorder::Finished)) != nullptr;
    }
    // The log is fetched at the moment of the call, so a trigger that arrives while no kit log is
    // active is dropped instead of being written through a null pointer.
    void Finished() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("finished");
    }
};

VELTO_RTTI_CLASS(CFlightTestFinishRecorder, CHierarchyObject, "CFlightTestFinishRecorder", 0);

namespace {

// The planning of one leg in double precision: the outer control points, the measured
// length, the attempts made and whether the last attempt stayed inside.
constexpr const char* kReferencePlanner = R"(import sys
import numpy as np

def weights(t):
    return 0.5 * np.array([-t**3 + 2*t**2 - t, 3*t**3 - 5*t**2 + 2, -3*t**3 + 4*t**2 + t, t**3 - t**2])

width, height = float(sys.argv[1]), float(sys.argv[2])
out = open(sys.argv[3], 'w')
for line in sys.stdin:
    sx, sy, ex, ey = map(float, line.split())
    s, e = np.array([sx, sy]), np.array([ex, ey])
    d = e - s
    length = np.linalg.norm(d)
    n = d / length
    p = np.array([-n[1], n[0]])
    if e[0] < s[0]:
        p = -p
    a, b = s - d / 3, s + 4 / 3 * d
    bottom = ey + 20 if ey > height else height
    bulge = length
    for attempt in range(1, 11):
        c0, c1 = a - 2.5 * bulge * p, b - 2.5 * bulge * p
        points = np.array([weights(t) @ np.array([c0, s, e, c1]) for t in np.arange(1, 10) / 10])
        inside = (points[:, 0] >= 0) & (points[:, 0] <= width) & (points[:, 1] <= bottom)
        count = 9 if inside.all() else int(np.argmin(inside))
        path = np.vstack([s, points[:count]])
        measured = np.sum(np.linalg.norm(np.diff(path, axis=0), axis=1))
        if inside.all():
            break
        bulge *= 0.75
    out.write('%.9g %.9g %.9g %.9g %.9g %d %d\n' % (c0[0], c0[1], c1[0], c1[1], measured, attempt, inside.all()))
)";

// One output row of the reference script, in the order it prints its columns. The attempts run
// from 1 to 10. The length is the polyline from the start through the samples at 0.1 to 0.9, cut
// before the first sample that falls outside, so the last stretch to the end point is not part of
// it.
struct Planned {
    vec2 before;
    vec2 after;
    float length = 0.0f;
    int attempts = 0;
    bool inside = false;
};

// Gives each test an empty panel to hold flights and one item for them to carry. Tests look at the
// children of root to see whether a flight has deleted itself, so helpers such as recorders are
// not made under it.
class ItemFlightTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        root = Make<CPanel>("Flights");
        item = Make<CItem>("Coin");
        ASSERT_TRUE(root && item);
    }

    // Returns the flight before Start, so a test can still add legs, listeners or a particle. With
    // the default minimum time of 0 the planned length is the bare measured one; a larger value
    // can raise it to speed times minimum time.
    std::shared_ptr<CItemFlight> MakeFlight(const vec2& start, const vec2& end, float speed = 300.0f,
                                            float minTime = 0.0f, float pause = 0.0f) {
        auto flight = Make<CItemFlight>("Flight", root);
        flight->SetContent(item, true);
        flight->SetSpeed(speed);
        flight->SetMinFlightTime(minTime);
        flight->SetStartPosition(start.x, start.y);
        flight->AddPointLeg(end, 1.0f, 1.0f, pause);
        return flight;
    }

    // Frames until the flight stops flying; the limit when it never does.
    int FramesToLand(const std::shared_ptr<CItemFlight>& flight, int limit = 1000) {
        // The state is tested before each frame, so a flight that has already landed gives 0. A
        // result equal to the limit means it was still flying, which callers can check with a
        // less-than comparison; 1000 frames are a little under 16 s at 64 frames per second.
        int frames = 0;
        while (flight->IsFlying() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<CFlightTestFinishRecorder> WatchFinish(const std::shared_ptr<CHierarchyObject>& object) {
        auto recorder = Make<CFlightTestFinishRecorder>("Recorder " + object->GetName());
        EXPECT_TRUE(object->ConnectTrigger("OnFinished", recorder, "Finished", false));
        return recorder;
    }

    // Plans the legs with the Python script for a 1024 by 768 screen and returns one row per leg
    // in the same order. The start and end of a leg must differ, because the script divides by
    // their distance.
    std::vector<Planned> Reference(const std::vector<std::pair<vec2, vec2>>& legs) {
        TempDir dir;
        std::ostringstream input;
        for (const auto& [start, end] : legs)
            input << start.x << ' ' << start.y << ' ' << end.x << ' ' << end.y << '\n';
        WriteFileBytes(dir.File("planner.py"), kReferencePlanner);
        WriteFileBytes(dir.File("legs.txt"), input.str());
        // A failing script only records a failure here. The function still returns the rows it
        // could read, so the caller has to compare the row count before indexing.
        EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.File("planner.py") + "' 1024 768 '" + dir.File("planned.txt") +
                          "' < '" + dir.File("legs.txt") + "'"),
                  0);
        std::ifstream in(dir.File("planned.txt"));
        std::vector<Planned> planned;
        Planned row;
        int inside = 0;
        // All seven columns must parse for a row to be kept. The inside flag is printed as 0 or 1
        // and read through an int.
        while (in >> row.before.x >> row.before.y >> row.after.x >> row.after.y >> row.length >> row.attempts >> inside) {
            row.inside = inside != 0;
            planned.push_back(row);
        }
        return planned;
    }

    std::shared_ptr<CPanel> root;
    std::shared_ptr<CItem> item;
};

TEST_F(ItemFlightTest, PlannedPathsMatchTheReferencePlanner) {
    const struct {
        const char* name;
        vec2 start;
        vec2 end;
    } rows[] = {
        {"rightward", {100.0f, 600.0f}, {300.0f, 600.0f}},
        {"leftward", {300.0f, 600.0f}, {100.0f, 600.0f}},
        {"straight below, flattened until inside", {100.0f, 100.0f}, {100.0f, 600.0f}},
        {"into the bar from the middle", {512.0f, 384.0f}, {120.0f, 700.0f}},
        {"end below the screen", {500.0f, 300.0f}, {700.0f, 900.0f}},
        {"long and low", {40.0f, 740.0f}, {980.0f, 760.0f}},
    };
    std::vector<std::pair<vec2, vec2>> legs;
    for (const auto& row : rows)
        legs.emplace_back(row.start, row.end);
    const std::vector<Planned> reference = Reference(legs);
    // This must stop the test, since the loop below indexes the reference by row and a missing one
    // would be read out of bounds.
    ASSERT_EQ(reference.size(), std::size(rows));
    std::vector<std::shared_ptr<CItemFlight>> flights;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto flight = MakeFlight(rows[i].start, rows[i].end);
        flight->Start();
        const Planned& expected = reference[i];
        // The tolerance grows with the path, because the script works in double precision and the
        // flight in float: a length of 500 allows a difference of 0.5 units, and a very short path
        // still gets 0.001.
        const float tolerance = 1e-3f * std::max(1.0f, std::abs(expected.length));
        EXPECT_NEAR(flight->GetBeforeStart().x, expected.before.x, tolerance);
        EXPECT_NEAR(flight->GetBeforeStart().y, expected.before.y, tolerance);
        EXPECT_NEAR(flight->GetAfterEnd().x, expected.after.x, tolerance);
        EXPECT_NEAR(flight->GetAfterEnd().y, expected.after.y, tolerance);
        EXPECT_NEAR(flight->GetPlannedLength(), expected.length, tolerance);
        // Progress runs from 0 to 1 over the leg, so its rate per second is the speed divided by
        // the planned length. The flight's own length is used, which keeps the reference tolerance
        // out of this check.
        EXPECT_FLOAT_EQ(flight->GetProgressRate(), 300.0f / flight->GetPlannedLength());
        flights.push_back(flight);
    }
    // Keeps the row meaningful: it has to exercise the shrinking. The middle of the path lies
    // 0.3125 times the bulge beside the leg. A bulge of 500 puts x at 100 - 156.25, below 0; 375
    // still gives about -17; the third attempt with 281.25 gives about 12 and fits.
    EXPECT_GT(reference[2].attempts, 1) << "the sideways bulge leaves the screen at first";
    EXPECT_TRUE(reference[2].inside);
    // A leg flown back bulges to the other side of its direction, so both arc upwards on screen.
    const vec2 right = flights[0]->GetBeforeStart();
    const vec2 left = flights[1]->GetAfterEnd();
    // The two legs are mirror images, so the point before the start of one is the point after the
    // end of the other. For a length of 200 both are at x = 100 - 200 / 3, about 33.3, and y = 600
    // - 2.5 * 200 = 100.
    EXPECT_NEAR(right.x, left.x, 1e-2f);
    EXPECT_NEAR(right.y, left.y, 1e-2f);
    EXPECT_LT(right.y, 600.0f);

    // Below the screen the limit is 20 units under the end, so the path may pass the edge.
    const std::shared_ptr<CItemFlight>& low = flights[4];
    // Samples the same nine parameters the reference tests against its bounds, so the limit of 900
    // + 20 = 920 holds for these points; between them the curve is not checked.
    float lowest = 0.0f;
    for (int sample = 1; sample <= 9; ++sample)
        lowest = std::max(lowest, CatmullRomVec2(low->GetBeforeStart(), low->GetStartPoint(), low->GetEndPoint(),
                                                 low->GetAfterEnd(), 0.1f * static_cast<float>(sample))
                                      .y);
    EXPECT_GT(lowest, 768.0f);
    EXPECT_LE(lowest, 920.0f);
}

// The cases share the fixture's item and run in table order, so listeners connected to the item in
// one case are still there in the next ones unless the item is replaced.
TEST_F(ItemFlightTest, FlightBehaviours) {
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a short leg lasts the minimum time",
         [this] {
             const auto flight = MakeFlight({100.0f, 600.0f}, {110.0f, 600.0f}, 300.0f, 0.5f);
             flight->Start();
             // The leg is only 10 units long, so the minimum time decides: 300 * 0.5 = 150 units.
             // The rate is then 300 / 150 = 2 per second, and at 64 frames per second progress
             // reaches 1 after 32 frames.
             EXPECT_FLOAT_EQ(flight->GetPlannedLength(), 150.0f);
             EXPECT_FLOAT_EQ(flight->GetProgressRate(), 2.0f);
             EXPECT_EQ(FramesToLand(flight), 32);
         }},
        {"a long leg lasts its length over the speed",
         [this] {
             const auto flight = MakeFlight({100.0f, 700.0f}, {700.0f, 700.0f}, 300.0f, 0.5f);
             flight->Start();
             const float seconds = flight->GetPlannedLength() / 300.0f;
             ASSERT_GT(seconds, 0.5f);
             const int frames = FramesToLand(flight);
             // A started frame counts as a whole one. A length of 603, for example, would take
             // 2.01 s or 128.64 frames and land in frame 129.
             EXPECT_EQ(frames, static_cast<int>(std::ceil(seconds * 64.0f)));
         }},
        {"speed profile with m = 0 and m = 1",
         [] {
             for (const float time : {0.0f, 0.2f, 0.5f, 0.9f})
                 EXPECT_FLOAT_EQ(CItemFlight::SpeedFactor(time, 0.0f), 1.0f);
             // The expected values fit 1 + m * (sin(pi * t) - 0.5): slow at both ends and fastest
             // in the middle. With m = 1 that is 0.5 at the ends and 1.5 halfway; with m = 1.5 it
             // is 0.25 and 1.75.
             EXPECT_FLOAT_EQ(CItemFlight::SpeedFactor(0.0f, 1.0f), 0.5f);
             EXPECT_FLOAT_EQ(CItemFlight::SpeedFactor(0.5f, 1.0f), 1.5f);
             EXPECT_NEAR(CItemFlight::SpeedFactor(1.0f, 1.0f), 0.5f, 1e-6f);
             EXPECT_FLOAT_EQ(CItemFlight::SpeedFactor(0.0f, 1.5f), 0.25f);
             EXPECT_FLOAT_EQ(CItemFlight::SpeedFactor(0.5f, 1.5f), 1.75f);
         }},
        {"path progress follows the time progress at m = 0",
         [this] {
             const auto flight = MakeFlight({100.0f, 600.0f}, {400.0f, 600.0f});
             flight->SetSpeedSinMultiplier(0.0f);
             flight->Start();
             RunFrames(5);
             // With a speed factor of 1 at all times both progresses advance by the same step, so
             // they may differ by no more than float rounding.
             EXPECT_FLOAT_EQ(flight->GetPathProgress(), flight->GetTimeProgress());
         }},
        {"the setter clamps, a new flight keeps 1.5",
         [this] {
             const auto flight = MakeFlight({100.0f, 600.0f}, {400.0f, 600.0f});
             // The initial value lies outside the range of 0 to 1 that the setter allows, so
             // writing the value just read back changes the flight.
             EXPECT_EQ(flight->GetSpeedSinMultiplier(), 1.5f);
             flight->SetSpeedSinMultiplier(1.5f);
             EXPECT_EQ(flight->GetSpeedSinMultiplier(), 1.0f);
             flight->SetSpeedSinMultiplier(-0.5f);
             EXPECT_EQ(flight->GetSpeedSinMultiplier(), 0.0f);
         }},
        {"a pause of 0.3 s holds the flight at the leg's end",
         [this] {
             const auto flight = MakeFlight({100.0f, 600.0f}, {110.0f, 600.0f}, 300.0f, 0.25f, 0.3f);
             flight->AddPointLeg({300.0f, 600.0f}, 0.5f, 0.5f, 0.0f);
             flight->Start();
             // The minimum time of 0.25 s stretches the 10 unit leg to 16 frames, so this run ends
             // exactly on arrival. The pause then needs 0.3 * 64 = 19.2 frames: it still holds
             // after 19 and is over after the 20th.
             RunFrames(16);
             ASSERT_TRUE(flight->IsPausing());
             EXPECT_EQ(flight->GetPositionAbsolute().x, 110.0f);
             RunFrames(19);
             EXPECT_TRUE(flight->IsPausing()) << "0.297 s";
             RunFrames(1);
             EXPECT_FALSE(flight->IsPausing());
             // The finished leg has been removed and the next one starts from its end point.
             EXPECT_EQ(flight->GetLegCount(), 1u);
             EXPECT_EQ(flight->GetStartPoint().x, 110.0f);
         }},
        {"closing the zoom of the last target fades the flight over 0.25 s",
         [this] {
             const auto zoom = Make<CZoomContent>("Zoom");
             const auto target = Make<CPanel>("Target", zoom);
             target->SetPosition({600.0f, 500.0f});
             // Built by hand because MakeFlight would add a point leg, while this case needs a leg
             // aimed at an object inside the zoom.
             auto flight = Make<CItemFlight>("Flight", root);
             flight->SetContent(item, true);
             flight->SetStartPosition(100.0f, 600.0f);
             flight->AddTargetLeg(target, {1.0f, 1.0f}, 0.0f);
             flight->Start();
             zoom->FireTrigger("OnHiding");
             EXPECT_TRUE(flight->IsFading());
             RunFrames(8);
             // Eight frames are 0.125 s, half of the fade. One frame changes the alpha by 0.0625,
             // more than the tolerance, so a fade starting a frame late would fail.
             EXPECT_NEAR(flight->GetColor().a, 0.5f, 0.02f);
             RunFrames(8);
             EXPECT_FALSE(flight->IsFading());
             EXPECT_NEAR(flight->GetColor().a, 0.0f, 1e-4f);
             EXPECT_TRUE(flight->IsFlying()) << "it still completes";
         }},
        {"content destroyed mid-flight ends silently",
         [this] {
             const auto flight = MakeFlight({100.0f, 600.0f}, {400.0f, 600.0f});
             const auto recorder = WatchFinish(flight);
             LogEvent(item, "OnFlightEnd");
             flight->Start();
             RunFrames(3);
             // The fixture's own pointer is dropped as well, so the test does not keep the content
             // alive. The empty log below shows that neither the item's trigger nor the flight's
             // fired.
             hierarchy->DeleteObject(item);
             item.reset();
             RunFrames(1);
             EXPECT_FALSE(root->FindChild("Flight"));
             EXPECT_TRUE(TakeLog().empty());
             // Later cases need an item, and the new one has no listener on "OnFlightEnd".
             item = Make<CItem>("Coin");
         }},
        {"start equal to end and speed 0 both land",
         [this] {
             // Two degenerate legs: one has no direction or length, the other would never advance.
             // Both have to finish in the first frame, and the item's count of running flights
             // must return to 0.
             const auto same = MakeFlight({300.0f, 600.0f}, {300.0f, 600.0f});
             const auto stalled = MakeFlight({100.0f, 600.0f}, {400.0f, 600.0f}, 0.0f);
             WatchFinish(same);
             WatchFinish(stalled);
             same->Start();
             stalled->Start();
             EXPECT_EQ(item->GetFlightsRunning(), 2);
             RunFrames(1);
             EXPECT_EQ(item->GetFlightsRunning(), 0);
             // Only the recorders write here. The case depends on running before the one that logs
             // "OnFlightEnd" on this item, which would add lines.
             EXPECT_EQ(TakeLog(), (GameKitLog{"finished", "finished"}));
             EXPECT_EQ(root->GetChildCount(), 0u);
         }},
        {"one leg without a pause ends in its arrival frame; two legs finish once",
         [this] {
             const auto single = MakeFlight({100.0f, 600.0f}, {130.0f, 600.0f});
             WatchFinish(single);
             LogEvent(item, "OnFlightEnd");
             single->Start();
             int frames = 0;
             // The local pointer keeps the flight readable after it has deleted itself from root;
             // the frame limit ends the loop if it never arrives.
             while (single->GetPositionAbsolute().x < 130.0f && frames < 200) {
                 RunFrames(1);
                 ++frames;
             }
             ASSERT_LT(frames, 200);
             EXPECT_EQ(TakeLog(), (GameKitLog{"OnFlightEnd", "finished"})) << "in the frame it arrives";
             EXPECT_FALSE(root->FindChild("Flight")) << "it deletes itself";

             const auto twice = MakeFlight({100.0f, 600.0f}, {160.0f, 600.0f});
             twice->AddPointLeg({220.0f, 600.0f}, 1.0f, 1.0f, 0.0f);
             WatchFinish(twice);
             twice->Start();
             EXPECT_LT(FramesToLand(twice), 1000);
             RunFrames(2);
             // The item's listener connected for the single flight is still active, so one line
             // from it and one from the new recorder show that passing the first leg's end fires
             // neither.
             EXPECT_EQ(TakeLog(), (GameKitLog{"OnFlightEnd", "finished"}));
             EXPECT_EQ(item->GetFlightsRunning(), 0);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // An ASSERT inside a case returns from its lambda only, so the clean-up below still runs
        // and the next case starts with an empty log and no leftover child named "Flight".
        row.check();
        TakeLog();
        while (root->GetChildCount() > 0)
            hierarchy->DeleteObject(root->GetChild(0));
    }
}

TEST_F(ItemFlightTest, ParticleIsHandedToTheParentWhenTheFlightEnds) {
    RecordingParticleEffects effects(log);
    const auto effectTemplate = Make<CPanel>("Sparkles");
    const auto flight = MakeFlight({100.0f, 600.0f}, {400.0f, 600.0f});
    const auto clone = Make<CPanel>("clone", flight);
    // The recording service returns this panel as the clone, which is why it is made under the
    // flight beforehand, where a real clone would be expected.
    effects.cloneResult = clone;
    flight->SetParticleTemplate(effectTemplate);
    flight->SetParticleEnabled(true);
    flight->Start();
    EXPECT_EQ(clone->GetName(), CItemFlight::kParticleName);
    EXPECT_EQ(TakeLog(), (GameKitLog{"clone Sparkles under Flight", "play ____ITEM__PARTCLE"}));
    FramesToLand(flight);
    RunFrames(1);
    EXPECT_EQ(clone->GetParent(), root);
    EXPECT_EQ(clone->GetName(), "Flight__particle");
    // Both lines still carry the in-flight name, so the emitters are stopped before the particle
    // is renamed after its flight.
    EXPECT_EQ(TakeLog(), (GameKitLog{"stop emitters ____ITEM__PARTCLE", "stop emitters ____ITEM__PARTCLE"}));
    EXPECT_FALSE(root->FindChild("Flight"));
    EXPECT_EQ(item->GetFlightsRunning(), 0);
}

} // namespace
} // namespace Velto::Test
