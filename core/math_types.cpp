/*
 * Length, angle, rectangle and rotation-blend arithmetic on the engine's float value types.
 * Zero-length vectors and flat rectangles are caught by exact comparisons with 0 and get a fixed
 * answer, so a tiny non-zero size still takes the normal path. The functions keep no state, and
 * Squad is built from three calls of Slerp.
 */
#include "core/math_types.h"

#include <algorithm>
#include <cmath>

namespace Velto {

// v may be this very vector: the scale is computed before x is written, and y reads only v.y.
void vec2::SetNormalized(const vec2& v) {
    float squared = v.x * v.x + v.y * v.y;
    if (squared == 0.0f)
        return;
    float scale = 1.0f / std::sqrt(squared);
    x = v.x * scale;
    y = v.y * scale;
}

float vec2::SignedAngleTo(const vec2& other) const {
    float lengthA = std::sqrt(x * x + y * y);
    float lengthB = std::sqrt(other.x * other.x + other.y * other.y);
    if (lengthA == 0.0f || lengthB == 0.0f)
        return 0.0f;
    // Rounding can push parallel vectors just past 1, where acos has no value.
    float cosine = std::clamp((x * other.x + y * other.y) / (lengthA * lengthB), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    // From (1, 0) to (0, 1) the test value is 0 * 0 - 1 * 1 = -1, so the angle stays +pi/2;
    // swapped, it is 1 and gives -pi/2. Exactly opposite vectors give 0 here, hence +pi.
    return (y * other.x - x * other.y > 0.0f) ? -angle : angle;
}

float vec2::Length() const { return std::sqrt(x * x + y * y); }

void vec2::Normalize() {
    const float squared = x * x + y * y;
    if (squared == 0.0f)
        return;
    const float scale = 1.0f / std::sqrt(squared);
    x *= scale;
    y *= scale;
}

quaternion quaternion::Slerp(const quaternion& a, const quaternion& b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation, so for a cosine of -0.5 the blend runs
    // at 0.5 with b's weight negated.
    const bool flip = cosine < 0.0f;
    if (flip)
        cosine = -cosine;
    float weightA = 1.0f - t;
    float weightB = t;
    // At a cosine of 1 the sine below would be 0 and the division fail, and rounding past 1 leaves
    // acos without a value; both keep the linear weights.
    if (1.0f - cosine > 0.0f) {
        const float theta = std::acos(cosine);
        const float scale = 1.0f / std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) * scale;
        weightB = std::sin(t * theta) * scale;
    }
    if (flip)
        weightB = -weightB;
    return {weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y, weightA * a.z + weightB * b.z,
            weightA * a.w + weightB * b.w};
}

quaternion quaternion::Squad(const quaternion& q1, const quaternion& q2, const quaternion& a, const quaternion& b,
                             float t) {
    // The outer weight is 0 at both ends and peaks at 0.5 for t = 0.5, so a and b bend only the
    // middle.
    return Slerp(Slerp(q1, q2, t), Slerp(a, b, t), (t + t) * (1.0f - t));
}

bool rect::Contains(const vec2& point) const {
    if (right - left == 0.0f || bottom - top == 0.0f)
        return false;
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

rect rect::Intersect(const rect& other) const {
    if (right - left == 0.0f || bottom - top == 0.0f || other.right - other.left == 0.0f ||
        other.bottom - other.top == 0.0f)
        return rect{};
    rect result{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    // Strict, so touching rectangles pass: {0, 0, 2, 2} and {2, 0, 4, 2} give {2, 0, 2, 2}.
    if (result.left > result.right || result.top > result.bottom)
        return rect{};
    return result;
}

bool Vec2Equals(const vec2& a, const vec2& b) {
    return a.x == b.x && a.y == b.y;
}

bool Vec2NotEquals(const vec2& a, const vec2& b) {
    return !Vec2Equals(a, b);
}

float ClampToRange(float value, float low, float high) {
    if (value < low)
        return low;
    if (high < value)
        return high;
    return value;
}

int GetSwipeDirection(const vec2& v) {
    if (v.x == 0.0f && v.y == 0.0f)
        return 4;
    float ax = std::fabs(v.x);
    float ay = std::fabs(v.y);
    // Each test is strict, so (3, 3) fails all four and reaches the final 4, while (2, -5) gives
    // 2.
    if (v.y > 0.0f && v.y > ax)
        return 3;
    if (v.y < 0.0f && -v.y > ax)
        return 2;
    if (v.x > 0.0f && v.x > ay)
        return 1;
    if (v.x < 0.0f && -v.x > ay)
        return 0;
    return 4;
}

float SignOf(float x) {
    if (x < 0.0f)
        return -1.0f;
    if (x > 0.0f)
        return 1.0f;
    return 0.0f;
}

} // namespace Velto
