#pragma once
// Table-driven YUV 4:2:0 to 32-bit colour conversion (BT.601, limited range).
//
// Each table word packs three signed channel contributions: blue in bits 0-7,
// red in bits 11-18, green with one fraction bit in bits 21-29; the bits
// between are guard bits. Each channel carries a bias of 512 units, set by
// exactly one table, so after adding a Y, a U and a V word a channel inside
// 0..255 leaves its guard bits at the bias pattern and a channel outside it
// trips one of the flag bits 0x40080100.
#include <cstdint>

namespace Velto {

// 768 words: Y table [0..255], U table [256..511], V table [512..767].
extern const std::uint32_t* const YuvToRgbTable;

// Strides are in bytes and may be negative (bottom-up planes).
// Wider: the pixel right of the last column of every row pair repeats the
// last column. Taller: only for an odd height, the final row is also written
// into the row below it. Nothing else outside the picture is written.
void ConvertYuv420ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller);
void ConvertYuv420ToRgba(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller);
// One interleaved chroma plane: pass the plane as u and the plane + 1 as v.
void ConvertNv12ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                       int width, int height, int yStride, int uvStride, int dstStride,
                       const std::uint32_t* table, bool wider, bool taller);

// The converter's code paths: the table path above, and vector paths over the
// same table words giving the same bytes. The best the processor has is chosen
// once, at the first conversion.
enum class EYuvPath { Scalar, Sse2, Avx2 };

EYuvPath GetYuvPath();
bool IsYuvPathAvailable(EYuvPath path);
// Not for concurrent use with conversions: tests and benchmarks switch paths
// between runs. False when the processor lacks the path.
bool SetYuvPathForTesting(EYuvPath path);

} // namespace Velto
