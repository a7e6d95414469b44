/*
 * Checks DDS headers against the accepted subset and computes how many bytes their levels take.
 * ParseDdsHeader turns the raw header into an SDdsInfo, and the size functions work from that
 * alone, without touching the file again. Both level sums share one loop and differ only in how
 * they count 32-bit rows. IsDDSStream is a separate, looser check that validates neither sides nor
 * block type.
 */
#include "Source/LowLevel/dds_file.h"

#include <algorithm>
#include <cstring>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/texture_readers.h"

namespace Velto {

namespace {

// Assembles the little-endian value byte by byte, so neither the host's byte order nor the
// alignment of the header matters. The caller guarantees four bytes at the offset.
std::uint32_t Word(const std::uint8_t* header, int offset) {
    const std::uint8_t* p = header + offset;
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

constexpr std::uint32_t kFourCCFlag = 4;
constexpr std::uint32_t kRgbAlphaFlags = 65;
constexpr std::uint32_t kTextureCap = 0x1000;

// 1 + log2 of the larger side: a stored count beyond it describes levels no texture has.
std::uint32_t MaxLevels(int width, int height) {
    // For 256 x 64 the larger side is halved eight times before it reaches 1, which gives nine
    // levels.
    std::uint32_t levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

} // namespace

// The header must hold all 128 bytes. The pixel flags are compared as a whole, so any extra bit
// causes a refusal. The output is written only on success.
bool ParseDdsHeader(const std::uint8_t* header, SDdsInfo& out) {
    if (std::memcmp(header, "DDS ", 4) != 0 || Word(header, 4) != 124)
        return false;
    const std::uint32_t pixelFlags = Word(header, 80);
    if ((pixelFlags != kFourCCFlag && pixelFlags != kRgbAlphaFlags) || !(Word(header, 108) & kTextureCap))
        return false;
    // Compared while still unsigned: a huge value would turn negative as an int and slip under the
    // upper limit.
    const std::uint32_t height = Word(header, 12);
    const std::uint32_t width = Word(header, 16);
    if (width == 0 || height == 0 || width > std::uint32_t(kMaxTextureSide) || height > std::uint32_t(kMaxTextureSide))
        return false;
    SDdsInfo info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.headerFlags = Word(header, 8);
    info.linearSize = Word(header, 20);
    // Limits the count to what the sides allow; a stored 0 stays 0 and is left to the caller.
    info.levelCount = std::min(Word(header, 28), MaxLevels(info.width, info.height));
    if (pixelFlags == kFourCCFlag) {
        const std::uint8_t* fourCC = header + 84;
        if (std::memcmp(fourCC, "DXT1", 4) == 0) {
            info.textureFormat = 3;
            info.blockBytes = 8;
        } else if (std::memcmp(fourCC, "DXT3", 4) == 0) {
            info.textureFormat = 5;
            info.blockBytes = 16;
        } else if (std::memcmp(fourCC, "DXT5", 4) == 0) {
            info.textureFormat = 7;
            info.blockBytes = 16;
        } else {
            return false;
        }
        std::memcpy(info.subformat, fourCC, 4);
    } else {
        if (Word(header, 92) != 0x00FF0000 || Word(header, 96) != 0x0000FF00 || Word(header, 100) != 0x000000FF ||
            Word(header, 104) != 0xFF000000)
            return false;
        info.textureFormat = 0;
        info.blockBytes = 0;
        std::memcpy(info.subformat, "ARGB", 4);
    }
    out = info;
    return true;
}

std::uint64_t DdsLevelBytes(const SDdsInfo& info, int levelWidth, int levelHeight) {
    if (info.blockBytes > 0) {
        // Levels smaller than a block still take a whole one: 2 x 2 in DXT1 is 8 bytes, in DXT5
        // 16.
        const std::uint64_t across = std::max(1, levelWidth / 4);
        const std::uint64_t down = std::max(1, levelHeight / 4);
        return across * down * std::uint64_t(info.blockBytes);
    }
    // A row of 5 pixels is rounded up to 8 and takes 32 bytes.
    const std::uint64_t rowLength = (std::uint64_t(levelWidth) + 3) / 4 * 4 * 4;
    return rowLength * std::uint64_t(levelHeight);
}

namespace {

// A full DXT1 chain from 8 x 8 adds 32 + 8 + 8 + 8 = 56 bytes. For 32-bit pixels the two modes can
// differ: a 5 x 4 level is 80 bytes in the file but 128 in memory.
std::uint64_t SumLevels(const SDdsInfo& info, std::uint32_t levelCount, bool fileBytes) {
    std::uint64_t total = 0;
    int width = info.width;
    int height = info.height;
    levelCount = std::min(levelCount, MaxLevels(width, height));
    for (std::uint32_t level = 0; level < levelCount; ++level) {
        if (fileBytes && info.blockBytes == 0)
            total += std::uint64_t(width) * 4 * std::uint64_t(height);
        else
            total += DdsLevelBytes(info, width, height);
        // The floor of 1 keeps long, narrow textures going: 8 x 2 is followed by 4 x 1, 2 x 1 and
        // 1 x 1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        // Past 4 GiB no stream can hold it; stop counting.
        if (total > 0xFFFFFFFFull)
            break;
    }
    return total;
}

} // namespace

std::uint64_t DdsLevelsBytes(const SDdsInfo& info, std::uint32_t levelCount) {
    return SumLevels(info, levelCount, false);
}

std::uint64_t DdsLevelsFileBytes(const SDdsInfo& info, std::uint32_t levelCount) {
    return SumLevels(info, levelCount, true);
}

// A header with 32-bit pixels gives false here although ParseDdsHeader can accept it. A short read
// also gives false, and the header bytes are then not examined.
bool IsDDSStream(CGfxStream& stream) {
    const std::uint32_t position = stream.Tell();
    std::uint8_t header[kDdsHeaderBytes];
    const bool complete = stream.Read(header, kDdsHeaderBytes) == kDdsHeaderBytes;
    stream.Seek(position);
    return complete && std::memcmp(header, "DDS ", 4) == 0 && Word(header, 4) == 124 &&
           Word(header, 80) == kFourCCFlag;
}

} // namespace Velto
