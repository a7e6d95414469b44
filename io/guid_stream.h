#pragma once
// The 20-byte binary form of KYVE_GUID in streams: Data1 (4 bytes), Data2, Data3
// (2 bytes each), the 8 Data4 bytes as they stand, the trailing word (4 bytes),
// little-endian.
#include <cstdint>

#include "core/kyve_guid.h"

namespace Velto {

class IStreamReader;
class IStreamWriter;

constexpr std::uint32_t kGuidStreamSize = 20;

// Writes the binary form with one Write; returns the bytes the writer took.
std::uint32_t WriteGuid(IStreamWriter& writer, const KYVE_GUID& guid);
// Reads the binary form with one Read; returns the bytes delivered. A short
// read leaves the bytes it did not deliver as they were.
std::uint32_t ReadGuid(IStreamReader& reader, KYVE_GUID& guid);

} // namespace Velto
