// The light-beam puzzle's geometry: the four plane routines on tables of cases, random segment
// pairs against python3's exact rational arithmetic, and where a ray leaves the frame.
#include "minigames/beams/beam_geometry.h"

#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/framework/minigame_fixture.h"
#include "scene/group.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace Velto::Test {
namespace {

// The nearest float lies slightly above pi, so its sine is tiny and negative instead of zero; the
// zero-sine test relies on this.
constexpr float kPi = std::numbers::pi_v<float>;

// Turns a result into one string, so a single comparison covers both whether there is a point and
// where it is. The stream's default six significant digits hide small rounding errors, and whole
// numbers print without decimals, as in "5:5".
std::string Text(const std::optional<vec2>& point) {
    if (!point)
        return "none";
    std::ostringstream out;
    out << point->x << ":" << point->y;
    return out.str();
}

TEST(BeamGeometryTest, SegmentCrossingsIncludeBothEndsAndNeverParallelOrCollinearOnes) {
    struct Case {
        const char* name;
        vec2 p1, p2, p3, p4;
        const char* expected;
    };
    // The first segment runs from p1 to p2, the second from p3 to p4. In "short of the other" the
    // lines meet at 5:5, but that is 1.25 times the length of the first segment from its start, so
    // there is no crossing. In "beside the other's end" they would meet at 5:0, one unit before
    // the second segment begins.
    const Case cases[] = {
        {"crossing in the middle", {0, 0}, {10, 10}, {0, 10}, {10, 0}, "5:5"},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, "none"},
        {"collinear, one inside the other", {0, 0}, {10, 0}, {2, 0}, {4, 0}, "none"},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, "none"},
        {"at the end of the first", {0, 0}, {5, 5}, {0, 10}, {10, 0}, "5:5"},
        {"at the start of the second", {0, 0}, {10, 10}, {5, 5}, {10, 0}, "5:5"},
        {"end on end", {0, 0}, {5, 0}, {5, 0}, {5, 5}, "5:0"},
        {"short of the other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, "none"},
        {"beside the other's end", {0, 0}, {10, 0}, {5, 1}, {5, 5}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(IntersectSegments(c.p1, c.p2, c.p3, c.p4)), c.expected) << c.name;
}

TEST(BeamGeometryTest, APointWithinATenthOfAThousandthLiesOnTheSegment) {
    struct Case {
        const char* name;
        vec2 a, b, p;
        bool on;
    };
    // The offsets 0.0009 and 0.0011 close in on a limit of about 0.001 on both axes. Floats near
    // 10 and 20 are spaced about a millionth apart, fine enough to keep the two offsets distinct.
    // A segment without length rejects even its own point.
    const Case cases[] = {
        {"0.0009 beside a vertical segment", {10, 0}, {10, 100}, {10.0009f, 50}, true},
        {"0.0011 beside a vertical segment", {10, 0}, {10, 100}, {10.0011f, 50}, false},
        {"0.0009 on the other side", {10, 0}, {10, 100}, {9.9991f, 50}, true},
        {"past the vertical segment's end", {10, 0}, {10, 100}, {10, 100.5f}, false},
        {"0.0009 beside a horizontal segment", {0, 20}, {100, 20}, {50, 20.0009f}, true},
        {"0.0011 beside a horizontal segment", {0, 20}, {100, 20}, {50, 20.0011f}, false},
        {"on a diagonal", {0, 0}, {100, 100}, {50, 50}, true},
        {"beside a diagonal", {0, 0}, {100, 100}, {50, 50.2f}, false},
        {"before a diagonal's start", {0, 0}, {100, 100}, {-1, -1}, false},
        {"at a diagonal's end", {0, 0}, {100, 100}, {100, 100}, true},
        {"a side without length", {5, 5}, {5, 5}, {5, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointOnSegment(c.a, c.b, c.p), c.on) << c.name;
}

TEST(BeamGeometryTest, TheLineAngleIsTheSameInEitherOrderButForVerticalLines) {
    struct Case {
        const char* name;
        vec2 p1, p2;
        float angle;
    };
    // The legs of a right triangle with hypotenuse 10: 10 * sin(30°) = 5 and 10 * cos(30°) = 8.66.
    const float s30 = 5.0f, c30 = 8.6602540f;
    // Swapping the points negates both differences, which leaves the slope and so the angle
    // unchanged. A vertical line has no finite slope, so there the order of the points picks the
    // sign. Y grows downwards: "below" means the larger y, and going from y = 10 to y = 0 gives
    // +pi/2.
    const Case cases[] = {
        {"horizontal", {0, 0}, {10, 0}, 0.0f},
        {"horizontal, reversed", {10, 0}, {0, 0}, 0.0f},
        {"vertical, P1 below", {0, 10}, {0, 0}, kPi / 2},
        {"vertical, P1 above", {0, 0}, {0, 10}, -kPi / 2},
        {"30 degrees", {0, 0}, {c30, s30}, kPi / 6},
        {"30 degrees, reversed", {c30, s30}, {0, 0}, kPi / 6},
        {"-30 degrees", {0, 0}, {c30, -s30}, -kPi / 6},
        {"-30 degrees, reversed", {c30, -s30}, {0, 0}, -kPi / 6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LineAngle(c.p1, c.p2), c.angle, 2e-6f) << c.name;
}

TEST(BeamGeometryTest, TheQuadCrossingNearestTheStartWinsAndATieKeepsTheEarlierSide) {
    // The corners go row by row, top-left, top-right, bottom-left, bottom-right, not around the
    // outline. Joining them in argument order would draw a diagonal from q1 to q2.
    const vec2 q0{10, 10}, q1{20, 10}, q2{10, 20}, q3{20, 20};
    struct Case {
        const char* name;
        vec2 a, b;
        const char* expected;
    };
    // The segment from above crosses the top 10 units from its start and the bottom 20 units from
    // it, so 15:10 wins. Reversing it makes the bottom the nearer side, which shows that the
    // distance from a decides and not the order of the sides.
    const Case cases[] = {
        {"from above: the top", {15, 0}, {15, 30}, "15:10"},
        {"from the right: the right-hand side", {30, 15}, {0, 15}, "20:15"},
        {"from below: the bottom", {15, 30}, {15, 0}, "15:20"},
        {"from the left: the left-hand side", {0, 15}, {30, 15}, "10:15"},
        {"ending inside: the one side crossed", {0, 15}, {15, 15}, "10:15"},
        {"starting inside: the far side", {15, 15}, {15, 40}, "15:20"},
        {"past the quad", {0, 0}, {5, 30}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(IntersectSegmentWithQuad(c.a, c.b, q0, q1, q2, q3)), c.expected) << c.name;
    // Through the top-left corner the top and the left-hand side cross at the same distance:
    // the top, tested first, gives the point.
    const vec2 a{0, 0}, b{30, 30};
    // Compared for exact equality below, because the result should be the very point computed for
    // the top side; one computed from another side could differ in its last bits.
    const std::optional<vec2> corner = IntersectSegmentWithQuad(a, b, q0, q1, q2, q3);
    const std::optional<vec2> top = IntersectSegments(a, b, q0, q1);
    ASSERT_TRUE(corner && top);
    EXPECT_EQ(corner->x, top->x);
    EXPECT_EQ(corner->y, top->y);
}

// Random segment pairs, the inputs and answers as exact hex floats; python3 evaluates each pair
// with fractions and leaves out those within 1/1000 of an end, where rounding may decide.
TEST(BeamGeometryTest, RandomSegmentPairsAgreeWithAnExactRationalEvaluation) {
    // The fixed seed repeats the same pairs on each run with the same standard library.
    std::mt19937 random(239);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::string rows;
    char line[512];
    for (int i = 0; i < 1500; ++i) {
        vec2 p[4];
        for (vec2& point : p)
            point = {coordinate(random), coordinate(random)};
        const std::optional<vec2> hit = IntersectSegments(p[0], p[1], p[2], p[3]);
        // Columns 0 to 7 hold the coordinates, column 8 the answer and columns 9 and 10 the point.
        // A miss writes zeros there, which the script does not read as a point unless it expects a
        // crossing and the answer is 1.
        std::snprintf(line, sizeof line, "%a,%a,%a,%a,%a,%a,%a,%a,%d,%a,%a\n", p[0].x, p[0].y, p[1].x, p[1].y, p[2].x,
                      p[2].y, p[3].x, p[3].y, hit ? 1 : 0, hit ? hit->x : 0.0f, hit ? hit->y : 0.0f);
        rows += line;
    }
    // u and v are the positions of the crossing along each segment, 0 at its first end and 1 at
    // its second; the segments cross when both lie within 0 to 1. For (0,0)-(10,10) and
    // (0,10)-(10,0), d is -200 and u is -100 / -200 = 0.5, which gives (5, 5). Rows with d below 1
    // in size are left out, which also prevents a division by zero. Any disagreement makes the
    // exit status 1.
    const char* script = R"(import csv, sys
from fractions import Fraction as F
checked = hits = misses = 0
wrong = []
for row in csv.reader(open(sys.argv[1])):
    x1, y1, x2, y2, x3, y3, x4, y4 = [F(float.fromhex(t)) for t in row[:8]]
    d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)
    if abs(d) < 1:
        continue
    u = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d
    v = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d
    if min(abs(u), abs(u - 1), abs(v), abs(v - 1)) < F(1, 1000):
        continue
    checked += 1
    crosses = 0 <= u <= 1 and 0 <= v <= 1
    if crosses != (row[8] == "1"):
        wrong.append(("answer", row))
        continue
    if not crosses:
        misses += 1
        continue
    hits += 1
    px, py = x1 + u * (x2 - x1), y1 + u * (y2 - y1)
    if abs(float(px) - float.fromhex(row[9])) > 1e-3 or abs(float(py) - float.fromhex(row[10])) > 1e-3:
        wrong.append(("point", row, float(px), float(py)))
for w in wrong[:10]:
    print(w, file=sys.stderr)
print(checked, hits, misses)
sys.exit(1 if wrong else 0)
)";
    TempDir dir;
    WriteFileBytes(dir.File("pairs.csv"), rows);
    WriteFileBytes(dir.File("exact.py"), script);
    // Only the counts go to the file; mismatched rows are printed to stderr. The single quotes
    // keep paths with spaces in one piece.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("exact.py") + "' '" + dir.File("pairs.csv") + "' > '" +
                      dir.File("counts.txt") + "'"),
              0);
    std::istringstream counts(ReadFileBytes(dir.File("counts.txt")));
    int checked = 0, hits = 0, misses = 0;
    ASSERT_TRUE(counts >> checked >> hits >> misses);
    // A script that left out every row would also exit with 0, so these minimums prove that enough
    // pairs were really compared. At most 300 of the 1500 may be left out.
    EXPECT_GE(checked, 1200);
    EXPECT_GE(hits, 100) << "the pairs must cross often enough to check the points";
    EXPECT_GE(misses, 100);
}

// The frame 400 x 300 at (100, 50); the ray starts at (100, 100) inside it.
class BorderPointTest : public MinigameKit {
protected:
    void SetUp() override {
        CBeamsMGBoundingBox::StaticClassInfo();
        CBeamsMGBeam::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
        frame = Make<CBeamsMGBoundingBox>("Frame");
        ASSERT_TRUE(frame);
        frame->SetWidth(400.0f);
        frame->SetHeight(300.0f);
        frame->SetPosition({100.0f, 50.0f});
        beam = frame->CreateBeam();
        // When a fatal assertion fails in SetUp, gtest does not run the test body, so the tests
        // use both pointers without checking them.
        ASSERT_TRUE(beam);
    }
    // The exit point in the frame's own coordinates.
    vec2 ExitFrom(const vec2& local, float rotation) {
        // The start goes in as scene coordinates and the exit comes back through the inverse
        // conversion, so expected values stay in frame coordinates wherever the frame is placed or
        // turned. Local (100, 100) becomes (200, 150) in the unrotated frame.
        beam->SetStart(frame->LocalToWorld(local, false));
        beam->SetRotation(rotation);
        return frame->WorldToLocal(frame->FindBorderPoint(*beam), false);
    }

    std::shared_ptr<CBeamsMGBoundingBox> frame;
    std::shared_ptr<CBeamsMGBeam> beam;
};

TEST_F(BorderPointTest, TheRayLeavesThroughTheNearestSideAhead) {
    struct Case {
        const char* name;
        float rotation;
        vec2 exit;
    };
    // Positive angles turn towards the bottom, as y grows downwards. At 30 degrees the right-hand
    // side is 300 units away and the ray drops 300 * tan(30°) = 173.2 on the way, reaching y =
    // 273.2, still above the bottom at 300. At -60 degrees it climbs 100 units and moves 57.7 to
    // the right, leaving at x = 157.7.
    const Case cases[] = {
        {"0: the right-hand side", 0.0f, {400, 100}},
        {"pi/2: the bottom", kPi / 2, {100, 300}},
        {"pi: the left-hand side", kPi, {0, 100}},
        {"3 pi/2: the top", 3 * kPi / 2, {100, 0}},
        {"30 degrees: the right-hand side", kPi / 6, {400, 100 + 300 * std::tan(kPi / 6)}},
        {"150 degrees: the left-hand side", 5 * kPi / 6, {0, 100 + 100 * std::tan(kPi / 6)}},
        {"-60 degrees: the top", -kPi / 3, {100 + 100 / std::tan(kPi / 3), 0}},
    };
    for (const Case& c : cases) {
        const vec2 exit = ExitFrom({100, 100}, c.rotation);
        EXPECT_NEAR(exit.x, c.exit.x, 2e-3f) << c.name;
        EXPECT_NEAR(exit.y, c.exit.y, 2e-3f) << c.name;
    }
}

TEST_F(BorderPointTest, AZeroSineTakesTheSideRuleExactlyAndPiTheGeneralOne) {
    // S == 0 exactly: (W, s.y) to the bit, in scene coordinates too.
    beam->SetStart({200.0f, 150.0f});
    beam->SetRotation(0.0f);
    const vec2 exit = frame->FindBorderPoint(*beam);
    // The frame's x of 100 plus its width of 400.
    EXPECT_EQ(exit.x, 500.0f);
    EXPECT_EQ(exit.y, 150.0f);
    // pi as a float leaves a sine of about -8.7e-8: the general rule still ends the ray at
    // x = 0 on the start's row.
    ASSERT_NE(std::sin(kPi), 0.0f);
    const vec2 back = ExitFrom({100, 100}, kPi);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.y, 100.0f, 1e-4f);
}

TEST_F(BorderPointTest, TheAngleIsTakenRelativeToARotatedFrame) {
    frame->SetRotation(kPi / 6);
    // The segment's own rotation 0 is the frame's x axis: it leaves through the frame's
    // right-hand side on its own row.
    const vec2 exit = ExitFrom({100, 100}, 0.0f);
    EXPECT_NEAR(exit.x, 400.0f, 1e-3f);
    EXPECT_NEAR(exit.y, 100.0f, 1e-3f);
    // The beam's own rotation is 0, so the whole absolute angle comes from the frame.
    EXPECT_NEAR(beam->GetRotationAbsolute(), kPi / 6, 1e-6f);
}

} // namespace
} // namespace Velto::Test
