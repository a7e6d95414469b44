#pragma once
// Matrix4: the world transform of 2D objects. Sixteen floats, row-major
// (element 4r + c); points are row vectors (p' = p * M), so the translation
// sits in elements 12, 13 and 14.
#include "core/math_types.h"

namespace Velto {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float operator()(int row, int column) const { return m[4 * row + column]; }
    float& operator()(int row, int column) { return m[4 * row + column]; }

    static Matrix4 Identity() { return Matrix4{}; }
    void SetIdentity() { *this = Matrix4{}; }
    static Matrix4 MakeTranslation(const vec3& t);
    // A positive angle turns the x axis towards the y axis.
    static Matrix4 MakeRotationZ(float radians);
    // A positive angle turns the y axis towards the z axis.
    static Matrix4 MakeRotationX(float radians);
    // A positive angle turns the z axis towards the x axis.
    static Matrix4 MakeRotationY(float radians);
    static Matrix4 MakeScale(float x, float y, float z);
    // a * b.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // The inverse by cofactors; all zeros when the determinant is exactly 0.
    static Matrix4 Inverse(const Matrix4& matrix, float* outDeterminant = nullptr);
};

// No division by w.
vec3 TransformPoint(const vec3& p, const Matrix4& matrix);
// Without the translation row.
vec3 TransformVector(const vec3& v, const Matrix4& matrix);

} // namespace Velto
