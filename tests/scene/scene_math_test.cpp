// The scene's numeric helpers and the shared vector, rectangle and rotation
// operations they build on.
#include "core/math_types.h"
#include "core/random.h"
#include "gfx/gfx_resource.h"
#include "scene/scene_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Velto {
namespace {

// With ordered bounds the order of the two comparisons makes no difference; it shows once min
// exceeds max. For 15 in 10..0 the upper bound first gives 0, then the lower bound raises that to
// 10, so min wins.
TEST(SceneMathTest, ClampAppliesTheUpperBoundFirst) {
    struct Case {
        float value, min, max, expected;
    } cases[] = {
        {7, 0, 5, 5}, {-1, 0, 5, 0}, {3, 0, 5, 3}, {3, 10, 0, 10}, {15, 10, 0, 10}, {-4, 10, 0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
    // NaN fails both comparisons and passes through, so a caller cannot take the result to lie
    // inside the range.
    EXPECT_TRUE(std::isnan(Clamp(std::numeric_limits<float>::quiet_NaN(), 0, 5)));
    // The core's clamp differs here: the maximum for a value above both.
    EXPECT_EQ(ClampToRange(15, 10, 0), 0);
}

TEST(SceneMathTest, LengthAndNormalize) {
    // Dividing by a zero length would give NaN; the zero vector has to stay zero instead.
    vec2 zero{0, 0};
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    vec2 v{3, 4};
    EXPECT_EQ(v.Length(), 5);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(SceneMathTest, RectContainsItsEdges) {
    struct Case {
        rect r;
        vec2 point;
        bool expected;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0}, true},      {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {10, 0}, true},     {{0, 0, 10, 10}, {10.001f, 5}, false},
        {{0, 0, 10, 10}, {5, -0.5f}, false}, {{5, 5, 5, 10}, {5, 7}, false},
        {{0, 3, 10, 3}, {4, 3}, false},      {{10, 0, 0, 10}, {5, 5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.r.Contains(c.point), c.expected)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom << " @ " << c.point.x << ","
            << c.point.y;
}

TEST(SceneMathTest, RandomFloatTakesTenThousandStepsFromMin) {
    EngineSeedRand(12345);
    for (int draw = 0; draw < 2000; ++draw) {
        const float value = RandomFloat(0, 1);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 0.9999f);
        // A draw is min plus a whole number of ten-thousandths of the range, so 0..1 ends at
        // 0.9999 and does not reach max. The tolerance absorbs float rounding and stays far below
        // half a step.
        const double steps = static_cast<double>(value) * 10000.0;
        ASSERT_NEAR(steps, std::round(steps), 1e-2) << value;
    }
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(RandomFloat(5, 5), 5.0f);
    // The same seed gives the same draws.
    EngineSeedRand(7);
    const float first = RandomFloat(-3, 9);
    EngineSeedRand(7);
    EXPECT_EQ(RandomFloat(-3, 9), first);
    EngineSeedRand(1);
}

TEST(SceneMathTest, CatmullRomThroughItsMiddlePoints) {
    // By hand: half of 2 * 2 + (4 - 1) * 0.3 + 0 * 0.09 + 1 * 0.027 is 4.927 / 2 = 2.4635. The
    // curve runs from the second point to the third; the outer two only shape its tangents.
    EXPECT_FLOAT_EQ(CatmullRom(1, 2, 4, 8, 0.3f), 2.4635f);
    EXPECT_EQ(CatmullRom(1, 2, 4, 8, 0), 2.0f);
    EXPECT_EQ(CatmullRom(1, 2, 4, 8, 1), 4.0f);
    // The four weights sum to one for any t, so equal points give that same value, even when t
    // lies outside 0..1.
    for (float t : {-0.5f, 0.0f, 0.25f, 0.7f, 1.0f, 1.5f})
        EXPECT_FLOAT_EQ(CatmullRom(3, 3, 3, 3, t), 3.0f) << t;

    const vec2 v = CatmullRomVec2({1, -3}, {2, 5}, {4, 0.25f}, {8, 7}, 0.3f);
    EXPECT_FLOAT_EQ(v.x, 2.4635f);
    EXPECT_FLOAT_EQ(v.y, 4.149875f);

    // The end segments repeat their end points.
    const float values[] = {1, 2, 4};
    float out = 0;
    EXPECT_TRUE(CatmullRomSegment(values, 3, 0, 0.3f, out));
    EXPECT_EQ(out, CatmullRom(1, 1, 2, 4, 0.3f));
    // Segment 1 runs from 2 to 4. No fourth value exists, so the last one stands in for it.
    EXPECT_TRUE(CatmullRomSegment(values, 3, 1, 0.3f, out));
    EXPECT_EQ(out, CatmullRom(1, 2, 4, 4, 0.3f));
    const vec2 points[] = {{1, 1}, {2, 3}};
    vec2 point{};
    // With just two points the only segment lacks both outer neighbours, so both ends are
    // repeated.
    EXPECT_TRUE(CatmullRomSegmentVec2(points, 2, 0, 0.5f, point));
    const vec2 expected = CatmullRomVec2(points[0], points[0], points[1], points[1], 0.5f);
    EXPECT_EQ(point.x, expected.x);
    EXPECT_EQ(point.y, expected.y);
}

TEST(SceneMathTest, SlerpAndSquad) {
    const quaternion identity{0, 0, 0, 1};
    // Components are in x, y, z, w order. Halfway from no turn to a half turn about z is a quarter
    // turn, whose z and w are the sine and cosine of 45 degrees.
    const quaternion half = quaternion::Slerp(identity, {0, 0, 1, 0}, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 0);
    EXPECT_FLOAT_EQ(half.y, 0);
    EXPECT_FLOAT_EQ(half.z, 0.70710677f);
    EXPECT_FLOAT_EQ(half.w, 0.70710677f);
    // Opposite signs name the same rotation: the far side is taken, linearly.
    for (float t : {0.0f, 0.3f, 1.0f}) {
        // Even at t = 1 the result is the identity with w = 1, not the -1 passed in. After the
        // sign flip the angle is zero, and the spherical weights would divide by its sine.
        const quaternion q = quaternion::Slerp(identity, {0, 0, 0, -1}, t);
        EXPECT_FLOAT_EQ(q.w, 1.0f) << t;
        EXPECT_EQ(q.z, 0.0f) << t;
    }
    const quaternion a{0, 0, 0.38268343f, 0.9238795f};
    const quaternion b{0, 0.6f, 0, 0.8f};
    const quaternion q1{0.6f, 0, 0, 0.8f};
    const quaternion q2{0, 0, 0.6f, 0.8f};
    // The end rotations come before the two control rotations. The controls' influence vanishes at
    // t = 0 and t = 1, so a and b must leave no trace in either result.
    const quaternion start = quaternion::Squad(q1, q2, a, b, 0);
    const quaternion end = quaternion::Squad(q1, q2, a, b, 1);
    EXPECT_NEAR(start.x, q1.x, 1e-6);
    EXPECT_NEAR(start.w, q1.w, 1e-6);
    EXPECT_NEAR(end.z, q2.z, 1e-6);
    EXPECT_NEAR(end.w, q2.w, 1e-6);
}

TEST(SceneMathTest, ScaleMatrixOverwritesAScratchMatrix) {
    // The nines make leftovers visible: a scale matrix that wrote only its diagonal would still
    // carry them in the other elements.
    float* first = GetTempMatrix()->m;
    for (int element = 0; element < 16; ++element)
        first[element] = 9.0f;
    // These seven and the one above make eight, so the next take comes back to the filled matrix.
    // A scratch pointer is therefore good only until the matrices come round again.
    for (int taken = 0; taken < 7; ++taken)
        GetTempMatrix();
    // The ninth scratch matrix in a row is the first again.
    float* scale = MakeScaleMatrix(2, 3, 4);
    EXPECT_EQ(scale, first);
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int element = 0; element < 16; ++element)
        EXPECT_EQ(scale[element], expected[element]) << element;
}

} // namespace
} // namespace Velto
