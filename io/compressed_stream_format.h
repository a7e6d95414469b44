#pragma once
// The compressed stream: a 12-byte header (magic, block size, total size), then
// blocks of (compressed size, raw size, one LZ4 block), every number an unsigned
// 32-bit little-endian word.
#include <cstdint>

namespace Velto {

constexpr std::uint32_t kCompressedStreamMagic = 0xC0AA5E55u;
constexpr std::uint32_t kCompressedStreamHeaderSize = 12;
constexpr std::uint32_t kCompressedStreamMaxBlockSize = 0x40000;

} // namespace Velto
