#include "gfx/temp_matrix.h"

#include <gtest/gtest.h>

#include <set>

namespace Velto {
namespace {

TEST(TempMatrixTest, EightIdentitiesHandedOutInTurn) {
    std::set<float*> seen;
    float* first = GetTempMatrix();
    seen.insert(first);
    for (int taken = 1; taken < 8; ++taken)
        seen.insert(GetTempMatrix());
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(GetTempMatrix(), first);
    // Nothing has written this process's matrices yet: each starts as the identity.
    for (float* matrix : seen) {
        for (int element = 0; element < 16; ++element)
            EXPECT_EQ(matrix[element], element % 5 == 0 ? 1.0f : 0.0f) << element;
    }
}

} // namespace
} // namespace Velto
