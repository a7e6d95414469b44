/*
 * Checks the rectangle, vector and clamping helpers with small inputs, chiefly at their edges:
 * empty rectangles, ties, zero vectors, rounding and a reversed range.
 */
#include "core/math_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Velto {
namespace {

TEST(MathTypesTest, RectIntersect) {
    struct Case {
        const char* name;
        rect a;
        rect b;
        // Touching rectangles keep their position with zero width, {10, 0, 10, 10}, whereas
        // separate ones, or an input without area, give all zeros even if that input lies inside
        // the other.
        rect expected;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {"touching edge", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {"apart", {0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}},
        {"zero width", {3, 0, 3, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},
        {"other zero height", {0, 0, 10, 10}, {0, 4, 10, 4}, {0, 0, 0, 0}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"apart vertically", {0, 0, 10, 10}, {0, 12, 10, 20}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        rect r = c.a.Intersect(c.b);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

TEST(MathTypesTest, SwipeDirection) {
    struct Case {
        vec2 v;
        // 0 is negative x, 1 positive x, 2 negative y and 3 positive y, chosen by the larger
        // absolute component. For {1, -3}, 3 beats 1 and y is negative, so 2. Equal sizes, zero
        // included, give 4.
        int expected;
    } cases[] = {
        {{0, 0}, 4},  {{3, 3}, 4},  {{-5, 1}, 0}, {{0, 2}, 3},   {{0, -2}, 2},
        {{7, -1}, 1}, {{-2, -2}, 4}, {{1, -3}, 2}, {{0.5f, 0}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSwipeDirection(c.v), c.expected) << c.v.x << "," << c.v.y;
}

TEST(MathTypesTest, SignedAngleTo) {
    // The sign follows the turn from x towards y; a zero vector on either side gives 0.
    const float half = std::numbers::pi_v<float> / 2;
    struct Case {
        const char* name;
        vec2 from;
        vec2 to;
        float expected;
    } cases[] = {
        {"x towards y", {1, 0}, {0, 1}, half},
        {"y towards x", {0, 1}, {1, 0}, -half},
        {"zero vector", {0, 0}, {1, 0}, 0},
        {"towards zero", {1, 0}, {0, 0}, 0},
        {"opposite", {1, 0}, {-2, 0}, std::numbers::pi_v<float>},
        // The float quotient rounds to just above 1 here; it must not become NaN.
        {"parallel past rounding", {0.1f, 2.4f}, {0.1f, 2.4f}, 0},
    };
    for (const auto& c : cases) {
        float angle = c.from.SignedAngleTo(c.to);
        EXPECT_FALSE(std::isnan(angle)) << c.name;
        EXPECT_NEAR(angle, c.expected, 1e-6f) << c.name;
    }
}

TEST(MathTypesTest, NormalizeClampAndCompare) {
    vec2 v{5, 5};
    // The result comes from the argument, not from v's old value: {3, 4} has length 5, giving
    // {0.6, 0.8}. A zero argument has no direction and leaves v as it was.
    v.SetNormalized(vec2{3, 4});
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    v.SetNormalized(vec2{0, 0});
    EXPECT_FLOAT_EQ(v.x, 0.6f);

    EXPECT_EQ(ClampToRange(5, 0, 1), 1);
    EXPECT_EQ(ClampToRange(-1, 0, 1), 0);
    EXPECT_EQ(ClampToRange(0.5f, 0, 1), 0.5f);
    // With the bounds reversed the lower one wins: 5 is below 10, so the result is 10 although the
    // upper bound is 1.
    EXPECT_EQ(ClampToRange(5, 10, 1), 10);

    EXPECT_TRUE(Vec2Equals(vec2{1, 2}, vec2{1, 2}));
    EXPECT_TRUE(Vec2NotEquals(vec2{1, 2}, vec2{1, 2.0001f}));
}

} // namespace
} // namespace Velto
