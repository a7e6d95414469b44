#pragma once
// DXT1/2/3/5 blocks decoded to R, G, B, A bytes, for GLs without S3TC (and as the
// reference the GL path is checked against).
#include <cstddef>
#include <cstdint>

namespace Velto {

// Bytes of one 4x4 block: 8 for DXT1, 16 for the others; 0 for other formats.
int BlockBytes(std::uint32_t fourCC);
// Bytes of a level of width x height in blocks.
std::size_t BlockLevelBytes(std::uint32_t fourCC, int width, int height);
// blocks holds BlockLevelBytes; out holds width x height x 4. False for other formats.
bool DecodeBlocks(std::uint32_t fourCC, const std::uint8_t* blocks, int width, int height, std::uint8_t* out);

} // namespace Velto
