#pragma once
// A stored list of strings: a 32-bit count, then each length-prefixed string.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class IStreamReader;

// Resizes the list to the stored count and reads each string; returns the sum of
// the byte counts the reads returned. A count that cannot fit in the bytes left
// (each string takes at least 4) empties the list and reads nothing more.
std::uint32_t ReadStringList(IStreamReader& reader, std::vector<std::string>& list);

} // namespace Velto
