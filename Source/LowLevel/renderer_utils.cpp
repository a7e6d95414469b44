/*
 * Holds the renderer layer's number rounding, lower-casing and matrix construction. The matrix
 * builders fill row-major matrices for row vectors, and those that can fail check their input
 * before writing, so a false result leaves the caller's matrix as it was. The look-at builder
 * rests on the small vector helpers above it.
 */
#include "Source/LowLevel/renderer_utils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace Velto {

bool MatrixEquals(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i])
            return false;
    }
    return true;
}

unsigned RoundToUInt(float value) {
    const float rounded = value + 0.5f;
    // Written as a negated comparison so that NaN also ends here and gives 0; converting NaN or a
    // negative whole number to unsigned is undefined.
    if (!(rounded > 0.0f))
        return 0;
    // The limit is 2^32, which a float holds exactly, unlike 0xFFFFFFFF.
    if (rounded >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<unsigned>(rounded);
}

int RoundSnap(float value) {
    const float whole = std::trunc(value);
    const float fraction = value - whole;
    if (fraction > 0.4f && fraction < 0.6f)
        return static_cast<int>(whole);
    return static_cast<int>(std::trunc(value + 0.5f));
}

std::string ToLowerCopy(const std::string& text) {
    std::string copy = text;
    for (char& c : copy)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return copy;
}

bool BuildPerspectiveMatrix(Matrix4x4& matrix, float angle, float aspect, float nearPlane, float farPlane) {
    const float s = std::sin(angle / 2.0f);
    const float c = std::cos(angle / 2.0f);
    if (std::fabs(s) < 0.001f || farPlane - nearPlane == 0.0f)
        return false;
    const float h = c / s;
    // Depth runs from 0 at the near plane to 1 at the far plane after the divide by w, which
    // equals z. With near 1 and far 101, q is 1.01, and z = 101 gives (102.01 - 1.01) / 101 = 1.
    const float q = farPlane / (farPlane - nearPlane);
    matrix = Matrix4x4{{h / aspect, 0, 0, 0, 0, h, 0, 0, 0, 0, q, 1, 0, 0, -nearPlane * q, 0}};
    return true;
}

namespace {

vec3 Subtract(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 Cross(const vec3& a, const vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3 Normalize(const vec3& v) {
    const float length = std::sqrt(Dot(v, v));
    // A zero vector is returned unchanged to avoid dividing by zero.
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

void BuildLookAtMatrix(Matrix4x4& matrix, const vec3& eye, const vec3& target, const vec3& up) {
    const vec3 z = Normalize(Subtract(target, eye));
    const vec3 x = Normalize(Cross(up, z));
    // Needs no normalizing while z and x are perpendicular unit vectors.
    const vec3 y = Cross(z, x);
    matrix = Matrix4x4{{x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Dot(x, eye), -Dot(y, eye),
                        -Dot(z, eye), 1}};
}

bool BuildOrthoMatrix(Matrix4x4& matrix, float width, float height, float nearPlane, float farPlane) {
    if (width <= 0.0f || height <= 0.0f)
        return false;
    const float depth = nearPlane - farPlane;
    // At width 800, x = 0 maps to -1 and x = 800 to 1; the negative y scale makes y grow
    // downwards.
    matrix = Matrix4x4{{2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1.0f / depth, 0, -1, 1,
                        nearPlane / depth, 1}};
    return true;
}

} // namespace Velto
