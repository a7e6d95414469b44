#pragma once
// Matrix3: nine floats, row by row (element 3r + c).
namespace Velto {

struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    float operator()(int row, int column) const { return m[3 * row + column]; }
    float& operator()(int row, int column) { return m[3 * row + column]; }

    // This matrix becomes the inverse of source, which may be this matrix itself. A singular
    // source gives all zeros. The source's determinant goes to outDeterminant when given.
    Matrix3& Invert(float* outDeterminant, const Matrix3& source);
};

} // namespace Velto
