#pragma once
// The DDS subset textures accept: DXT1, DXT3 and DXT5 blocks, or 32-bit pixels
// with the standard A8R8G8B8 masks. Only the 128-byte header is interpreted;
// the levels follow it without gaps, largest first.
#include <cstdint>

namespace Velto {

class CGfxStream;

inline constexpr std::uint32_t kDdsHeaderBytes = 128;
inline constexpr std::uint32_t kDdsLevelCountValid = 0x20000;

struct SDdsInfo {
    int width = 0;
    int height = 0;
    // Texture format word: 3, 5 or 7 for blocks, 0 for 32-bit pixels.
    int textureFormat = 0;
    // 8 or 16 for block formats, 0 for 32-bit pixels.
    int blockBytes = 0;
    std::uint32_t headerFlags = 0;
    std::uint32_t levelCount = 0;
    std::uint32_t linearSize = 0;
    // "DXT1", "DXT3", "DXT5", or "ARGB" for 32-bit pixels, in file order.
    char subformat[4] = {};
};

// Applies the subset's rules to the header; sides must be 1 to 16384.
bool ParseDdsHeader(const std::uint8_t* header, SDdsInfo& out);
// Device memory of a level of wi x hi: blocks, or rows of wi rounded up to a multiple of 4 pixels.
std::uint64_t DdsLevelBytes(const SDdsInfo& info, int levelWidth, int levelHeight);
// Sum of the first levelCount levels; the level sides halve, never below 1.
std::uint64_t DdsLevelsBytes(const SDdsInfo& info, std::uint32_t levelCount);
// Bytes the file stores for its first levelCount levels: 32-bit rows are wi x 4 bytes
// there, without the padding the device memory rule counts.
std::uint64_t DdsLevelsFileBytes(const SDdsInfo& info, std::uint32_t levelCount);
// True when the stream, from its current position, starts with a DDS header naming a
// FourCC pixel format; the position is left where it was.
bool IsDDSStream(CGfxStream& stream);

} // namespace Velto
