#pragma once
// Thin wrappers over the LZ4 block codec and the zlib-wrapped deflate.
#include <cstdint>
#include <vector>

namespace Velto {

// Sizes at or above this are refused by both LZ4 calls.
constexpr int kLz4MaxInputSize = 0x0FFFFFFF;

// n + n / 255 + 16: the most bytes Lz4Compress can produce for n input bytes.
int Lz4CompressBound(int size);

// Compresses `sourceSize` bytes into `destination` (at least Lz4CompressBound
// bytes). Returns the compressed size, or -1 for a size of kLz4MaxInputSize or more.
int Lz4Compress(const void* source, void* destination, int sourceSize);

// Decodes one block of `compressedSize` bytes that must yield exactly
// `uncompressedSize` bytes into `destination`. Returns the source bytes
// consumed (always `compressedSize` on success); negative for a malformed
// block or one of another length, -1 for a size of kLz4MaxInputSize or more.
// The decoder never reads past `compressedSize` nor writes past `uncompressedSize`.
int Lz4Decompress(const void* source, int compressedSize, void* destination, int uncompressedSize);

// Empties `out`, then fills it with the deflate stream of the bytes, zlib header
// included. Nothing is written for length 0. On failure `out` keeps what was made so far.
void DeflateToBuffer(const void* bytes, std::uint32_t length, std::vector<std::uint8_t>& out);

} // namespace Velto
