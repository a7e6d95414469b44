/*
 * Inverts a 3x3 matrix by dividing its transposed cofactors by the determinant.
 */
#include "hierarchy/matrix3.h"

namespace Velto {

Matrix3& Matrix3::Invert(float* outDeterminant, const Matrix3& source) {
    // Everything is read before the first write, so source may alias this.
    const float a = source.m[0], b = source.m[1], c = source.m[2];
    const float d = source.m[3], e = source.m[4], f = source.m[5];
    const float g = source.m[6], h = source.m[7], i = source.m[8];
    // Minors without their signs, which the writes below add. They are stored transposed: cB, the
    // minor of d, lands in m[1], so no separate transpose follows.
    const float cA = e * i - h * f;
    const float cB = b * i - h * c;
    const float cC = b * f - c * e;
    const float cD = d * i - g * f;
    const float cE = a * i - g * c;
    const float cF = a * f - c * d;
    const float cG = d * h - g * e;
    const float cH = a * h - g * b;
    const float cI = a * e - d * b;
    const float det = a * cA - d * cB + g * cC;
    if (outDeterminant != nullptr)
        *outDeterminant = det;
    // A zero determinant makes the factor 0 rather than an infinity.
    const float s = det != 0.0f ? 1.0f / det : 0.0f;
    m[0] = cA * s;
    m[1] = -cB * s;
    m[2] = cC * s;
    m[3] = -cD * s;
    m[4] = cE * s;
    m[5] = -cF * s;
    m[6] = cG * s;
    m[7] = -cH * s;
    m[8] = cI * s;
    return *this;
}

} // namespace Velto
