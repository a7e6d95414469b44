#pragma once
// Bit operations of the hit-map masks.
#include <cstdint>

namespace Velto {

int CountSetBits(std::uint32_t word);
// Index, counted from the top (0 for bit 31, 31 for bit 0), of the n-th set bit
// met walking down from bit 31; n runs from 1. -1 when the word has fewer than n.
int FindNthSetBitFromTop(std::uint32_t word, int n);
// The low byte with its bit order reversed; higher bits of the input are ignored.
std::uint32_t ReverseBitsInByte(std::uint32_t byte);

} // namespace Velto
