/*
 * Tables of words and expected results check bit counting, the search for the n-th set bit and bit
 * reversal in a byte.
 */
#include "core/bit_utils.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

TEST(BitUtilsTest, CountSetBits) {
    struct Case {
        std::uint32_t word;
        int count;
    } cases[] = {{0, 0}, {1, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 32}, {0xF0F0u, 8}, {0x12345678u, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(CountSetBits(c.word), c.count) << std::hex << c.word;
}

// Index 0 is the highest bit. 0x00F00000 has bits 23 to 20 set: the first is at 31 - 23 = 8, the
// fourth at 11, and a fifth does not exist, hence -1.
TEST(BitUtilsTest, FindNthSetBitFromTop) {
    struct Case {
        std::uint32_t word;
        int n;
        int index;
    } cases[] = {
        {0x80000000u, 1, 0}, {1, 1, 31},           {0x80000001u, 2, 31}, {0x00F00000u, 1, 8},
        {0x00F00000u, 4, 11}, {0xFFFFFFFFu, 32, 31}, {0x00F00000u, 5, -1}, {0, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNthSetBitFromTop(c.word, c.n), c.index) << std::hex << c.word << " n=" << c.n;
}

// Just the low byte counts: 0x1FF gives 0xFF, and the result is masked before the comparison.
TEST(BitUtilsTest, ReverseBitsInByte) {
    struct Case {
        std::uint32_t byte;
        std::uint32_t reversed;
    } cases[] = {{0x01, 0x80}, {0x80, 0x01}, {0xF0, 0x0F}, {0xA5, 0xA5}, {0x12, 0x48}, {0x1FF, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(ReverseBitsInByte(c.byte) & 0xFF, c.reversed) << std::hex << c.byte;
}

} // namespace
} // namespace Velto
