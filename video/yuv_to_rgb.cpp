/*
 * Converts 4:2:0 YUV pictures, with separate or interleaved chroma, to 32-bit BGRA or RGBA. A
 * table of 768 words holds what each Y, U and V value adds to all three colour channels, so a
 * pixel is the sum of three words followed by one saturation step. Convert walks the picture two
 * rows at a time, lets a vector kernel take what it can of each pair and finishes the rest in
 * scalar code. The kernels come from a shared path state, filled on first use according to the
 * processor; a caller's own table has to use the same word layout.
 */
#include "video/yuv_to_rgb.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "video/yuv_to_rgb_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define VELTO_YUV_X86 1
#endif

namespace Velto {

namespace {

// One flag bit sits right above each channel's eight bits: bit 8 for blue, 19 for red and 30 for
// green. The biases set the bit above each flag. A channel from 0 to 255 then leaves its flag
// clear, 256 to 511 sets both bits, and -256 to -1 sets the flag alone. For blue, 5 becomes 0x205,
// 261 becomes 0x305 and -5 becomes 0x1FB.
constexpr std::uint32_t kFlagBits = 0x40080100u;
constexpr std::uint32_t kGreenBias = 0x80000000u;
constexpr std::uint32_t kBlueBias = 0x00000200u;
constexpr std::uint32_t kRedBias = 0x00100000u;

// Blue starts at bit 0, red at 11 and green at 21, where green counts in halves so its whole part
// starts at bit 22. Negative values borrow from the fields above, and the borrow cancels once the
// biases have been added, so a word is meaningful only in a sum of one Y, one U and one V entry.
std::uint32_t Pack(long blue, long red, long greenHalves) {
    return static_cast<std::uint32_t>(blue) + (static_cast<std::uint32_t>(red) << 11) +
           (static_cast<std::uint32_t>(greenHalves) << 21);
}

// Entries 0 to 255 are for Y, 256 to 511 for U and 512 to 767 for V. Each section carries the bias
// of one channel, so a sum of three entries holds each bias exactly once.
std::array<std::uint32_t, 768> BuildTable() {
    std::array<std::uint32_t, 768> table{};
    for (int i = 0; i < 256; ++i) {
        const int clampedY = i > 240 ? 240 : i;
        const double c = 1.164 * (clampedY - 16);
        if (i < 16)
            table[i] = kGreenBias + Pack(std::lround(c), 0, 0);
        else
            table[i] = kGreenBias + Pack(std::lround(c), std::lround(c), std::lround(2.0 * c));
        const int d = i - 128;
        table[256 + i] = kBlueBias + Pack(std::lround(1.973 * d), 0, std::lround(2.0 * -0.383 * d));
        table[512 + i] = kRedBias + Pack(0, std::lround(1.596 * d), std::lround(2.0 * -0.813 * d));
    }
    return table;
}

const std::array<std::uint32_t, 768> kTable = BuildTable();

inline std::uint32_t Saturate(std::uint32_t s) {
    if (s & kFlagBits) {
        std::uint32_t f = s & kFlagBits;
        // Turns each flag into eight one bits below it: 0x100 - 0x001 = 0xFF. The mask leaves out
        // bit 31, so the signed shift brings in no ones.
        f -= static_cast<std::uint32_t>(static_cast<std::int32_t>(f) >> 8);
        s |= f;
        // A clear bit above the flag means the channel was negative. Adding one then rolls its
        // ones over to zero: 0x1FB becomes 0x1FF and then 0x200, whose low byte is 0. An overflow
        // such as 0x305 becomes 0x3FF and keeps 255. The carry stops inside the channel's own
        // field.
        const std::uint32_t g = kFlagBits & ~(s >> 1);
        s += g >> 8;
    }
    return s;
}

// Order of the bytes in memory, not within an integer.
enum class Order { Bgra, Rgba };

template <Order order>
inline void Store(std::uint8_t* out, std::uint32_t s) {
    s = Saturate(s);
    const std::uint8_t blue = static_cast<std::uint8_t>(s);
    // The cast to a byte drops the flag and bias bits above the channel; the shift by 22 also
    // drops green's half bit.
    const std::uint8_t green = static_cast<std::uint8_t>(s >> 22);
    const std::uint8_t red = static_cast<std::uint8_t>(s >> 11);
    if constexpr (order == Order::Bgra) {
        out[0] = blue; out[1] = green; out[2] = red;
    } else {
        out[0] = red; out[1] = green; out[2] = blue;
    }
    out[3] = 255;
}

#ifdef VELTO_YUV_X86
// The same saturation as the scalar path, four words at a time.
inline __m128i SaturateSse2(__m128i s) {
    const __m128i flags = _mm_set1_epi32(0x40080100);
    const __m128i f = _mm_and_si128(s, flags);
    const __m128i clear = _mm_cmpeq_epi32(f, _mm_setzero_si128());
    const __m128i spread = _mm_sub_epi32(f, _mm_srai_epi32(f, 8));
    __m128i t = _mm_or_si128(s, spread);
    const __m128i g = _mm_andnot_si128(_mm_srli_epi32(t, 1), flags);
    t = _mm_add_epi32(t, _mm_srli_epi32(g, 8));
    // Words without any flag are passed on unchanged, just as the scalar code skips its branch, so
    // both give the same bytes for every word.
    return _mm_or_si128(_mm_and_si128(clear, s), _mm_andnot_si128(clear, t));
}

template <Order order>
inline __m128i PixelsSse2(__m128i s) {
    s = SaturateSse2(s);
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i blue = _mm_and_si128(s, byte);
    // Shifting by 14 and not 22 brings green straight to bits 8 to 15, its final place in both
    // orders.
    const __m128i green = _mm_and_si128(_mm_srli_epi32(s, 14), _mm_set1_epi32(0xFF00));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(s, 11), byte);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (order == Order::Rgba)
        return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(_mm_slli_epi32(blue, 16), alpha));
    return _mm_or_si128(_mm_or_si128(blue, green), _mm_or_si128(_mm_slli_epi32(red, 16), alpha));
}

// Table words looked up one by one (SSE2 has no gather); saturation and packing four at a time.
template <Order order, int chromaStep>
int RowPairSse2(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
                const std::uint8_t* u, const std::uint8_t* v, int width, const std::uint32_t* table) {
    const std::uint32_t* yTable = table;
    const std::uint32_t* uTable = table + 256;
    const std::uint32_t* vTable = table + 512;
    int x = 0;
    // Handles whole groups of eight and returns how many pixels are done, so nothing past the
    // width is read or written: a width of 21 returns 16. The count is even, so the caller resumes
    // on a chroma boundary.
    for (; x + 8 <= width; x += 8) {
        for (int half = 0; half < 8; half += 4) {
            const int at = x + half;
            const int c = (at / 2) * chromaStep;
            // Each chroma sum serves a block of two by two pixels: two in the top row and two in
            // the bottom row.
            const std::uint32_t first = uTable[u[c]] + vTable[v[c]];
            const std::uint32_t second = uTable[u[c + chromaStep]] + vTable[v[c + chromaStep]];
            const __m128i top = _mm_setr_epi32(
                static_cast<int>(yTable[y0[at]] + first), static_cast<int>(yTable[y0[at + 1]] + first),
                static_cast<int>(yTable[y0[at + 2]] + second), static_cast<int>(yTable[y0[at + 3]] + second));
            const __m128i bottom = _mm_setr_epi32(
                static_cast<int>(yTable[y1[at]] + first), static_cast<int>(yTable[y1[at + 1]] + first),
                static_cast<int>(yTable[y1[at + 2]] + second), static_cast<int>(yTable[y1[at + 3]] + second));
            // Unaligned stores, as the destination need not start on a 16-byte boundary.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d0 + at * 4), PixelsSse2<order>(top));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d1 + at * 4), PixelsSse2<order>(bottom));
        }
    }
    return x;
}
#endif

SYuvKernels PathKernelsOf(EYuvPath path) {
    switch (path) {
    case EYuvPath::Scalar:
        // An empty set means no kernel, and Convert then does the whole row in scalar code.
        return {};
    case EYuvPath::Sse2:
#ifdef VELTO_YUV_X86
        return {&RowPairSse2<Order::Bgra, 1>, &RowPairSse2<Order::Rgba, 1>, &RowPairSse2<Order::Bgra, 2>};
#else
        return {};
#endif
    case EYuvPath::Avx2:
        return GetAvx2YuvKernels();
    }
    return {};
}

// A path without kernels of its own for the built-in table uses its table kernels for it.
SYuvKernels KernelsOf(EYuvPath path) {
    SYuvKernels kernels = PathKernelsOf(path);
    if (kernels.builtInBgra420 == nullptr)
        kernels.builtInBgra420 = kernels.bgra420;
    if (kernels.builtInRgba420 == nullptr)
        kernels.builtInRgba420 = kernels.rgba420;
    if (kernels.builtInBgraNv12 == nullptr)
        kernels.builtInBgraNv12 = kernels.bgraNv12;
    return kernels;
}

EYuvPath BestPath() {
#ifdef VELTO_YUV_X86
    // Fills in the processor data that the next test reads, in case a static initialiser gets here
    // before the runtime has done so.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return EYuvPath::Avx2;
    return EYuvPath::Sse2;
#else
    return EYuvPath::Scalar;
#endif
}

struct SPathState {
    EYuvPath path;
    SYuvKernels kernels;
};

SPathState& PathState() {
    // Initialised once, on first use, even when several threads arrive together.
    static SPathState state = [] {
        const EYuvPath best = BestPath();
        return SPathState{best, KernelsOf(best)};
    }();
    return state;
}

// chromaStep is 1 for separate planes and 2 for an interleaved one. `kernel` serves the
// built-in table, `customKernel` any other.
template <Order order, int chromaStep>
void Convert(std::uint8_t* dst, const std::uint8_t* yPlane, const std::uint8_t* uPlane, const std::uint8_t* vPlane,
             int width, int height, int yStride, int uvStride, int dstStride, const std::uint32_t* table,
             bool wider, bool taller, YuvRowPairKernel kernel, YuvRowPairKernel customKernel) {
    // Also protects the edge copies below, which would read before the row at a width of 0.
    if (width <= 0 || height <= 0)
        return;
    const std::uint32_t* yTable = table;
    const std::uint32_t* uTable = table + 256;
    const std::uint32_t* vTable = table + 512;
    // The test is on the address, so a copy of the built-in table counts as a custom one even with
    // equal contents.
    if (table != kTable.data())
        kernel = customKernel;
    int row = 0;
    for (; row + 1 < height; row += 2) {
        // Widened before multiplying, so that large pictures do not overflow an int.
        const std::uint8_t* y0 = yPlane + static_cast<std::ptrdiff_t>(row) * yStride;
        const std::uint8_t* y1 = y0 + yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row / 2) * uvStride;
        const std::uint8_t* u = uPlane + chromaRow;
        const std::uint8_t* v = vPlane + chromaRow;
        std::uint8_t* d0 = dst + static_cast<std::ptrdiff_t>(row) * dstStride;
        std::uint8_t* d1 = d0 + dstStride;
        int x = kernel ? kernel(d0, d1, y0, y1, u, v, width, table) : 0;
        for (; x + 1 < width; x += 2) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
            Store<order>(d0 + x * 4 + 4, yTable[y0[x + 1]] + chroma);
            Store<order>(d1 + x * 4, yTable[y1[x]] + chroma);
            Store<order>(d1 + x * 4 + 4, yTable[y1[x + 1]] + chroma);
        }
        // The last column of an odd width has a chroma sample to itself: at width 5, column 4 uses
        // sample 2, so chroma rows need (width + 1) / 2 samples.
        if (x < width) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
            Store<order>(d1 + x * 4, yTable[y1[x]] + chroma);
        }
        // Repeats the last pixel one column further, so the destination rows need room for width +
        // 1 pixels.
        if (wider) {
            std::memcpy(d0 + width * 4, d0 + (width - 1) * 4, 4);
            std::memcpy(d1 + width * 4, d1 + (width - 1) * 4, 4);
        }
    }
    // The last row of an odd height has no partner and is done without a kernel. It uses chroma
    // row height / 2, so at height 5 the chroma planes need three rows.
    if (row < height) {
        const std::uint8_t* y0 = yPlane + static_cast<std::ptrdiff_t>(row) * yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row / 2) * uvStride;
        const std::uint8_t* u = uPlane + chromaRow;
        const std::uint8_t* v = vPlane + chromaRow;
        std::uint8_t* d0 = dst + static_cast<std::ptrdiff_t>(row) * dstStride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
        }
        // Takes effect for odd heights only and writes one row below the picture, which the
        // destination must have room for.
        if (taller)
            std::memcpy(d0 + dstStride, d0, static_cast<std::size_t>(width) * 4);
    }
}

} // namespace

// Passing this very pointer to the converters selects the kernels for the built-in table.
const std::uint32_t* const YuvToRgbTable = kTable.data();

EYuvPath GetYuvPath() { return PathState().path; }

bool IsYuvPathAvailable(EYuvPath path) {
    switch (path) {
    case EYuvPath::Scalar:
        return true;
    case EYuvPath::Sse2:
#ifdef VELTO_YUV_X86
        return true;
#else
        return false;
#endif
    case EYuvPath::Avx2:
#ifdef VELTO_YUV_X86
        __builtin_cpu_init();
        // The processor must support AVX2 and the build must also contain the kernels.
        return __builtin_cpu_supports("avx2") && GetAvx2YuvKernels().bgra420 != nullptr;
#else
        return false;
#endif
    }
    return false;
}

bool SetYuvPathForTesting(EYuvPath path) {
    if (!IsYuvPathAvailable(path))
        return false;
    // Replaced without a lock, so switch paths only while no conversion is running.
    PathState() = SPathState{path, KernelsOf(path)};
    return true;
}

void ConvertYuv420ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller) {
    const SYuvKernels& kernels = PathState().kernels;
    Convert<Order::Bgra, 1>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller,
                            kernels.builtInBgra420, kernels.bgra420);
}

void ConvertYuv420ToRgba(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller) {
    const SYuvKernels& kernels = PathState().kernels;
    Convert<Order::Rgba, 1>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller,
                            kernels.builtInRgba420, kernels.rgba420);
}

void ConvertNv12ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                       int width, int height, int yStride, int uvStride, int dstStride,
                       const std::uint32_t* table, bool wider, bool taller) {
    // The u and v pointers both go into the same interleaved plane; a step of 2 takes every second
    // byte from each.
    const SYuvKernels& kernels = PathState().kernels;
    Convert<Order::Bgra, 2>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller,
                            kernels.builtInBgraNv12, kernels.bgraNv12);
}

} // namespace Velto
