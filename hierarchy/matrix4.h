#pragma once
// Matrix4: the world transform of 2D objects. Sixteen floats, row-major
// (element 4r + c); points are row vectors (p' = p * M), so the translation
// sits in elements 12, 13 and 14.
#include "core/math_types.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Velto {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float operator()(int row, int column) const { return m[4 * row + column]; }
    float& operator()(int row, int column) { return m[4 * row + column]; }

    static Matrix4 Identity() { return Matrix4{}; }
    void SetIdentity() { *this = Matrix4{}; }
    static Matrix4 MakeTranslation(const vec3& t);
    // A positive angle turns the x axis towards the y axis.
    // Inline: a turned object's local matrix reads four of its entries every frame.
    static Matrix4 MakeRotationZ(float radians) {
        Matrix4 out;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        out.m[0] = c;
        out.m[1] = s;
        out.m[4] = -s;
        out.m[5] = c;
        return out;
    }
    // A positive angle turns the y axis towards the z axis.
    static Matrix4 MakeRotationX(float radians);
    // A positive angle turns the z axis towards the x axis.
    static Matrix4 MakeRotationY(float radians);
    static Matrix4 MakeScale(float x, float y, float z);
    // a * b.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // Multiply(a, b) for an a of the planar form (rows (a00 a01 0 0), (a10 a11 0 0), (0 0 1 0),
    // (a30 a31 0 1)) and a finite b, bit for bit: each zero of a times a finite entry is a zero,
    // added to a sum that starts from +0 and so is never -0, which leaves the sum as it is.
    static Matrix4 MultiplyPlanar(float a00, float a01, float a10, float a11, float a30, float a31, const Matrix4& b) {
        using Float4 = float __attribute__((vector_size(16)));
        Float4 rows[4];
        std::memcpy(rows, b.m, sizeof(rows));
        const Float4 zero{};
        const Float4 out[4] = {(zero + a00 * rows[0]) + a01 * rows[1], (zero + a10 * rows[0]) + a11 * rows[1],
                               zero + rows[2], ((zero + a30 * rows[0]) + a31 * rows[1]) + rows[3]};
        Matrix4 product;
        std::memcpy(product.m, out, sizeof(out));
        return product;
    }
    // Whether the matrix has the planar form MultiplyPlanar takes (zeros of either sign).
    bool IsPlanar() const {
        return m[2] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f &&
               m[10] == 1.0f && m[11] == 0.0f && m[14] == 0.0f && m[15] == 1.0f;
    }
    // No entry is an infinity or a NaN.
    bool IsFinite() const {
        std::uint32_t notFinite = 0;
        for (const float value : m)
            notFinite |= static_cast<std::uint32_t>((std::bit_cast<std::uint32_t>(value) & 0x7f800000u) == 0x7f800000u);
        return notFinite == 0;
    }
    // The inverse by cofactors; all zeros when the determinant is exactly 0.
    static Matrix4 Inverse(const Matrix4& matrix, float* outDeterminant = nullptr);
};

// No division by w.
vec3 TransformPoint(const vec3& p, const Matrix4& matrix);
// Without the translation row.
vec3 TransformVector(const vec3& v, const Matrix4& matrix);

} // namespace Velto
