/*
 * Counts, finds and mirrors bits by pure computation, with no shared state.
 */
#include "core/bit_utils.h"

#include <bit>

namespace Velto {

int CountSetBits(std::uint32_t word) {
    return std::popcount(word);
}

int FindNthSetBitFromTop(std::uint32_t word, int n) {
    if (n < 1)
        return -1;
    for (int index = 0; index < 32; ++index) {
        if (word & (0x80000000u >> index)) {
            // Each set bit uses up one of n: 0x50000000 with n = 2 passes index 1 and returns 3.
            if (--n == 0)
                return index;
        }
    }
    return -1;
}

std::uint32_t ReverseBitsInByte(std::uint32_t byte) {
    std::uint32_t result = 0;
    // Bit 0 lands on bit 7 and so on: 0x06 becomes 0x60.
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit))
            result |= 0x80u >> bit;
    return result;
}

} // namespace Velto
