/*
 * Builds the basic transforms, multiplies and inverts them, and applies them to points and
 * directions. The builders start from the identity that a default Matrix4 holds and write just the
 * entries that differ. As points are row vectors, the left factor of a product acts first. Results
 * are built in a local matrix and returned by value, so a caller may assign one over an input.
 */
#include "hierarchy/matrix4.h"

#include <cmath>
#include <cstring>

namespace Velto {

Matrix4 Matrix4::MakeTranslation(const vec3& t) {
    Matrix4 out;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

// Row 1 is where the y axis goes: at a quarter turn it is (0, 0, 1), the z axis.
Matrix4 Matrix4::MakeRotationX(float radians) {
    Matrix4 out;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    out.m[5] = c;
    out.m[6] = s;
    out.m[9] = -s;
    out.m[10] = c;
    return out;
}

// The minus sign sits above the diagonal here, unlike in MakeRotationX, because the turn runs from
// z to x: at a quarter turn row 2 is (1, 0, 0).
Matrix4 Matrix4::MakeRotationY(float radians) {
    Matrix4 out;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    out.m[0] = c;
    out.m[2] = -s;
    out.m[8] = s;
    out.m[10] = c;
    return out;
}

Matrix4 Matrix4::MakeScale(float x, float y, float z) {
    Matrix4 out;
    out.m[0] = x;
    out.m[5] = y;
    out.m[10] = z;
    return out;
}

// The order matters: Multiply(scale by 2, translation by 10 along x) takes x = 1 to 12, while the
// swapped call takes it to 22.
Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b) {
    // Row i of the product is 0 + a(i, 0) * row 0 of b + ... + a(i, 3) * row 3 of b:
    // per element the same products added in the same order as the dot products,
    // so the result is the same bit for bit, four columns at a time.
    using Float4 = float __attribute__((vector_size(16)));
    Float4 rows[4];
    // Copied rather than read through a cast pointer, since the floats of m need not lie on the
    // 16-byte boundary that Float4 expects.
    std::memcpy(rows, b.m, sizeof(rows));
    Matrix4 out;
    for (int i = 0; i < 4; ++i) {
        // The start from +0 turns a first product of -0 into +0. MultiplyPlanar starts the same
        // way, and the two would differ in the sign of zeros if one of them dropped it.
        Float4 sum = Float4{} + a(i, 0) * rows[0];
        sum += a(i, 1) * rows[1];
        sum += a(i, 2) * rows[2];
        sum += a(i, 3) * rows[3];
        std::memcpy(out.m + 4 * i, &sum, sizeof(sum));
    }
    return out;
}

Matrix4 Matrix4::Inverse(const Matrix4& matrix, float* outDeterminant) {
    // Cofactors in double: the round trip world -> local -> world stays within
    // float precision of the inputs.
    double a[16];
    for (int index = 0; index < 16; ++index)
        a[index] = matrix.m[index];
    double inv[16];
    // inv receives the transposed cofactors, one column after another: inv[4] belongs to a[1] and
    // inv[1] to a[4]. A changed sign or index here breaks the inverse without any other check
    // noticing.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expansion along the first row of a, whose cofactors are the first column of inv.
    const double determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The float handed out can be 0 while the double is not: a scale of 1e-16 on three axes has
    // determinant 1e-48, too small for a float, and is still inverted. The choice below therefore
    // tests the double.
    if (outDeterminant != nullptr)
        *outDeterminant = static_cast<float>(determinant);
    Matrix4 out;
    if (determinant == 0.0) {
        // A new Matrix4 is the identity, so the zeros have to be written out.
        for (float& each : out.m)
            each = 0.0f;
        return out;
    }
    // Narrowed after the division, so each entry is rounded to float just once. A NaN determinant
    // is not equal to 0 and comes through here, making every entry NaN.
    for (int index = 0; index < 16; ++index)
        out.m[index] = static_cast<float>(inv[index] / determinant);
    return out;
}

// The factor on row 3 is an implied w of 1, which adds the translation. Column 3 is not read, so a
// matrix with a perspective part gives x, y and z undivided.
vec3 TransformPoint(const vec3& p, const Matrix4& matrix) {
    return {p.x * matrix(0, 0) + p.y * matrix(1, 0) + p.z * matrix(2, 0) + matrix(3, 0),
            p.x * matrix(0, 1) + p.y * matrix(1, 1) + p.z * matrix(2, 1) + matrix(3, 1),
            p.x * matrix(0, 2) + p.y * matrix(1, 2) + p.z * matrix(2, 2) + matrix(3, 2)};
}

// Equals the difference of two transformed points, in which the translation cancels out. Scale
// still applies, so a unit vector may not stay one.
vec3 TransformVector(const vec3& v, const Matrix4& matrix) {
    return {v.x * matrix(0, 0) + v.y * matrix(1, 0) + v.z * matrix(2, 0),
            v.x * matrix(0, 1) + v.y * matrix(1, 1) + v.z * matrix(2, 1),
            v.x * matrix(0, 2) + v.y * matrix(1, 2) + v.z * matrix(2, 2)};
}

} // namespace Velto
