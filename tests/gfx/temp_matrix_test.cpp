#include "gfx/gfx_resource.h"

#include <gtest/gtest.h>

#include <set>

namespace Velto {
namespace {

TEST(TempMatrixTest, EightIdentitiesHandedOutInTurn) {
    std::set<Matrix4x4*> seen;
    Matrix4x4* first = GetTempMatrix();
    seen.insert(first);
    for (int taken = 1; taken < 8; ++taken)
        seen.insert(GetTempMatrix());
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(GetTempMatrix(), first);
    // Nothing has written this process's matrices yet: each starts as the identity.
    for (const Matrix4x4* matrix : seen) {
        for (int element = 0; element < 16; ++element)
            EXPECT_EQ(matrix->m[element], element % 5 == 0 ? 1.0f : 0.0f) << element;
    }
}

} // namespace
} // namespace Velto
