#pragma once
// The engine's plain value types: 2D and 3D vectors, colours, rectangles and
// rotations, all of 32-bit floats.

namespace Velto {

struct vec2 {
    float x = 0.0f;
    float y = 0.0f;

    // This vector becomes v scaled to length 1; unchanged when v has length 0.
    void SetNormalized(const vec2& v);
    // Radians from this vector to other, positive counter-clockwise in y-up terms
    // (negated when this.y * other.x - this.x * other.y > 0); 0 when either is zero.
    float SignedAngleTo(const vec2& other) const;
    // sqrt(x * x + y * y).
    float Length() const;
    // Scaled to length 1 in place; a zero vector stays as it is.
    void Normalize();
};

struct vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Component by component.
    color Multiply(const color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
};

struct quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Spherical interpolation the short way round; the result is not normalised.
    // Exactly opposite or equal rotations blend linearly.
    static quaternion Slerp(const quaternion& a, const quaternion& b, float t);
    // Slerp(Slerp(q1, q2, t), Slerp(a, b, t), 2t(1 - t)): through q1 at 0 and q2 at 1.
    static quaternion Squad(const quaternion& q1, const quaternion& q2, const quaternion& a, const quaternion& b,
                            float t);
};

struct rect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // All zeros when either rectangle has no width or height or they do not meet;
    // rectangles that only touch give a zero-width or zero-height result.
    rect Intersect(const rect& other) const;
    // All four edges belong to the rectangle; a rectangle without width or
    // height, or with right < left or bottom < top, contains no point.
    bool Contains(const vec2& point) const;
};

// Exact comparisons, no tolerance.
bool Vec2Equals(const vec2& a, const vec2& b);
bool Vec2NotEquals(const vec2& a, const vec2& b);

// low when value < low, else high when high < value (low wins when low > high).
float ClampToRange(float value, float low, float high);

// The dominant axis and its sign: 3 for +y, 2 for -y, 1 for +x, 0 for -x; 4 for (0, 0)
// and for equal magnitudes, the code flick listeners read as "any direction".
int GetSwipeDirection(const vec2& v);

// -1 below 0, 1 above; 0 for both zeros and for a NaN.
float SignOf(float x);

} // namespace Velto
