#pragma once
// Decoders of the compressed pixel formats and the per-pixel converters the
// texture loaders use. Output pixels are 32-bit; the converters write words
// whose bytes in memory are B, G, R, A, the decoders R, G, B, A.
#include <cstddef>
#include <cstdint>

namespace Velto {

// Bytes of PVRTC data a width x height picture needs: blocks of 8 x 4 (2 bits a
// pixel) or 4 x 4 (4 bits) over a grid of at least 2 x 2 blocks, each side a power of two.
std::size_t PvrtcDataBytes(bool twoBitsPerPixel, int width, int height);
// R, G, B, A into output (width x height x 4 bytes). False, output untouched,
// when inputSize is below PvrtcDataBytes or a side is not positive.
bool DecodePVRTC(std::uint8_t* output, const std::uint8_t* input, std::size_t inputSize, bool twoBitsPerPixel,
                 int width, int height, bool wrap);

// Blocks of 4 x 4 pixels, two big-endian words each; partial blocks at the edges are clipped.
std::size_t Etc1DataBytes(int width, int height);
bool DecodeETC1(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output, int width, int height);

// Exchanges bytes 0 and 2 of every 4-byte pixel in place.
void SwapRedBlue(int width, int height, std::uint8_t* pixels);
// Copies count 4-byte pixels with their first and third bytes swapped, in one pass; from may
// be to (SwapRedBlue).
void CopySwappingRedBlue(const std::uint8_t* from, std::uint8_t* to, std::size_t count);

// input holds width x height 16-bit values (red in the top nibble).
void ConvertRGBA4444(int width, int height, const std::uint8_t* input, std::uint8_t* output);
// input holds width x height alpha bytes; colour white.
void ConvertA8(int width, int height, const std::uint8_t* input, std::uint8_t* output);
void ConvertRGBA8888(int width, int height, const std::uint8_t* input, std::uint8_t* output);
bool ConvertETC1(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output);
bool ConvertPVRTC2(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output);
bool ConvertPVRTC4(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output);

} // namespace Velto
