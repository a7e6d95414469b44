// Built with -mavx2: only reached when the processor reports AVX2.
#include "video/yuv_to_rgb_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace Velto {

namespace {

inline __m256i Saturate(__m256i s) {
    const __m256i flags = _mm256_set1_epi32(0x40080100);
    const __m256i f = _mm256_and_si256(s, flags);
    const __m256i clear = _mm256_cmpeq_epi32(f, _mm256_setzero_si256());
    const __m256i spread = _mm256_sub_epi32(f, _mm256_srai_epi32(f, 8));
    __m256i t = _mm256_or_si256(s, spread);
    const __m256i g = _mm256_andnot_si256(_mm256_srli_epi32(t, 1), flags);
    t = _mm256_add_epi32(t, _mm256_srli_epi32(g, 8));
    return _mm256_blendv_epi8(t, s, clear);
}

template <bool rgba>
inline __m256i Pixels(__m256i s) {
    s = Saturate(s);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i blue = _mm256_and_si256(s, byte);
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(s, 14), _mm256_set1_epi32(0xFF00));
    const __m256i red = _mm256_and_si256(_mm256_srli_epi32(s, 11), byte);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (rgba)
        return _mm256_or_si256(_mm256_or_si256(red, green), _mm256_or_si256(_mm256_slli_epi32(blue, 16), alpha));
    return _mm256_or_si256(_mm256_or_si256(blue, green), _mm256_or_si256(_mm256_slli_epi32(red, 16), alpha));
}

inline __m256i LumaWords(const std::uint8_t* y, const int* table) {
    const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
    return _mm256_i32gather_epi32(table, index, 4);
}

template <bool rgba, int step>
int RowPair(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
            const std::uint8_t* u, const std::uint8_t* v, int width, const std::uint32_t* table) {
    const int* yTable = reinterpret_cast<const int*>(table);
    const int* uTable = yTable + 256;
    const int* vTable = yTable + 512;
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const int c = (x / 2) * step;
        const __m128i uIndex = _mm_setr_epi32(u[c], u[c + step], u[c + 2 * step], u[c + 3 * step]);
        const __m128i vIndex = _mm_setr_epi32(v[c], v[c + step], v[c + 2 * step], v[c + 3 * step]);
        const __m128i chroma4 =
            _mm_add_epi32(_mm_i32gather_epi32(uTable, uIndex, 4), _mm_i32gather_epi32(vTable, vIndex, 4));
        const __m256i chroma = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(chroma4), pairs);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d0 + x * 4),
                            Pixels<rgba>(_mm256_add_epi32(LumaWords(y0 + x, yTable), chroma)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d1 + x * 4),
                            Pixels<rgba>(_mm256_add_epi32(LumaWords(y1 + x, yTable), chroma)));
    }
    return x;
}

// The built-in table's words by arithmetic. Each channel contribution is lround(k * d) for
// the table's factor k, which (K * d + bias) >> shift gives exactly over the whole input
// range, and a word is linear in its channels modulo 2^32, so the sums of these words are
// the sums of the table words bit for bit.
inline __m256i Scaled(__m256i d, int factor, int bias, int shift) {
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(d, _mm256_set1_epi32(factor)),
                                              _mm256_set1_epi32(bias)),
                             shift);
}

inline __m256i BuiltInLumaWords(const std::uint8_t* y) {
    const __m256i luma = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
    const __m256i d = _mm256_sub_epi32(_mm256_min_epi32(luma, _mm256_set1_epi32(240)), _mm256_set1_epi32(16));
    const __m256i blue = Scaled(d, 9535, 4157, 13);
    // Below 16 only blue carries the (negative) luma.
    const __m256i shown = _mm256_cmpgt_epi32(luma, _mm256_set1_epi32(15));
    const __m256i red = _mm256_and_si256(blue, shown);
    const __m256i greenHalves = _mm256_and_si256(Scaled(d, 19071, 4061, 13), shown);
    return _mm256_add_epi32(_mm256_add_epi32(blue, _mm256_set1_epi32(static_cast<int>(0x80000000u))),
                            _mm256_add_epi32(_mm256_slli_epi32(red, 11), _mm256_slli_epi32(greenHalves, 21)));
}

// Four chroma sums: the U words worked out in the low four lanes, the V words in the high four.
inline __m128i BuiltInChromaWords(__m128i uIndex, __m128i vIndex) {
    const __m256i d = _mm256_sub_epi32(_mm256_setr_m128i(uIndex, vIndex), _mm256_set1_epi32(128));
    // U: blue 1.973 and green halves -0.766; V: red 1.596 and green halves -1.626.
    const __m256i colour = _mm256_srai_epi32(
        _mm256_add_epi32(
            _mm256_mullo_epi32(d, _mm256_setr_epi32(16162, 16162, 16162, 16162, 13075, 13075, 13075, 13075)),
            _mm256_setr_epi32(4040, 4040, 4040, 4040, 4078, 4078, 4078, 4078)),
        13);
    const __m256i greenHalves = _mm256_srav_epi32(
        _mm256_add_epi32(
            _mm256_mullo_epi32(d, _mm256_setr_epi32(-6275, -6275, -6275, -6275, -26641, -26641, -26641, -26641)),
            _mm256_setr_epi32(4039, 4039, 4039, 4039, 8167, 8167, 8167, 8167)),
        _mm256_setr_epi32(13, 13, 13, 13, 14, 14, 14, 14));
    const __m256i words = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_sllv_epi32(colour, _mm256_setr_epi32(0, 0, 0, 0, 11, 11, 11, 11)),
                         _mm256_slli_epi32(greenHalves, 21)),
        _mm256_setr_epi32(0x200, 0x200, 0x200, 0x200, 0x100000, 0x100000, 0x100000, 0x100000));
    return _mm_add_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// Columns [x, width) in blocks of eight, one word per lane.
template <bool rgba, int step>
int BuiltInWordBlocks(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
                      const std::uint8_t* u, const std::uint8_t* v, int x, int width) {
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    for (; x + 8 <= width; x += 8) {
        const int c = (x / 2) * step;
        const __m128i uIndex = _mm_setr_epi32(u[c], u[c + step], u[c + 2 * step], u[c + 3 * step]);
        const __m128i vIndex = _mm_setr_epi32(v[c], v[c + step], v[c + 2 * step], v[c + 3 * step]);
        const __m256i chroma =
            _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(BuiltInChromaWords(uIndex, vIndex)), pairs);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d0 + x * 4),
                            Pixels<rgba>(_mm256_add_epi32(BuiltInLumaWords(y0 + x), chroma)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d1 + x * 4),
                            Pixels<rgba>(_mm256_add_epi32(BuiltInLumaWords(y1 + x), chroma)));
    }
    return x;
}

// The same bytes one channel per 16-bit lane, 32 columns at a time. Each contribution is
// (A * d + B) >> n for constants that give the table's lround(k * d) exactly over the whole
// input range, summed per channel. Within the ranges these sums reach, the word saturation
// is a plain clamp to 0..255 (green from halves, rounded down), except for blue when U is
// at its extremes (below 8 or from 248): there a blue sum can leave the guard bits' range
// and its byte depends on the other channels' flags, so those columns take the word path.
template <int A, int B, int n>
inline __m256i Contribution(__m256i pairsLow, __m256i pairsHigh) {
    static_assert(A >= -32768 && A <= 32767 && B >= 0 && B <= 32767);
    // Each 32-bit lane holds the pair (d, 1): madd gives A * d + B.
    const __m256i k = _mm256_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(B) << 16) |
                                                         (static_cast<std::uint32_t>(A) & 0xFFFFu)));
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_madd_epi16(pairsLow, k), n),
                              _mm256_srai_epi32(_mm256_madd_epi16(pairsHigh, k), n));
}

struct SChroma16 {
    // Lanes 0-7 | 8-15 hold chroma columns c..c+3 | c+8..c+11 twice each, and lanes of the
    // second vector c+4..c+7 | c+12..c+15: the luma halves that unpacking the bytes gives.
    __m256i blue[2], red[2], greenHalves[2];
};

// Sixteen chroma columns, natural order, as 16-bit values.
inline SChroma16 ChromaChannels(__m256i u16, __m256i v16) {
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i middle = _mm256_set1_epi16(128);
    const __m256i ud = _mm256_sub_epi16(u16, middle);
    const __m256i vd = _mm256_sub_epi16(v16, middle);
    const __m256i uLow = _mm256_unpacklo_epi16(ud, ones), uHigh = _mm256_unpackhi_epi16(ud, ones);
    const __m256i vLow = _mm256_unpacklo_epi16(vd, ones), vHigh = _mm256_unpackhi_epi16(vd, ones);
    const __m256i blue = Contribution<8081, 2020, 12>(uLow, uHigh);
    const __m256i red = Contribution<13075, 4078, 13>(vLow, vHigh);
    const __m256i green =
        _mm256_add_epi16(Contribution<-6275, 4039, 13>(uLow, uHigh), Contribution<-26641, 8167, 14>(vLow, vHigh));
    SChroma16 c;
    c.blue[0] = _mm256_unpacklo_epi16(blue, blue);
    c.blue[1] = _mm256_unpackhi_epi16(blue, blue);
    c.red[0] = _mm256_unpacklo_epi16(red, red);
    c.red[1] = _mm256_unpackhi_epi16(red, red);
    c.greenHalves[0] = _mm256_unpacklo_epi16(green, green);
    c.greenHalves[1] = _mm256_unpackhi_epi16(green, green);
    return c;
}

struct SChannels16 {
    __m256i blue, green, red;
};

// Sixteen columns of one row: luma as 16-bit values and the chroma lined up with them.
inline SChannels16 HalfRow(__m256i luma, __m256i chromaBlue, __m256i chromaRed, __m256i chromaGreenHalves) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i d = _mm256_sub_epi16(luma, _mm256_set1_epi16(16));
    const __m256i low = _mm256_unpacklo_epi16(d, ones), high = _mm256_unpackhi_epi16(d, ones);
    const __m256i yBlue = Contribution<1192, 504, 10>(low, high);
    // Below 16 only blue carries the (negative) luma.
    const __m256i yGreen = _mm256_max_epi16(Contribution<19071, 4061, 13>(low, high), zero);
    return {_mm256_add_epi16(yBlue, chromaBlue),
            _mm256_srai_epi16(_mm256_add_epi16(yGreen, chromaGreenHalves), 1),
            _mm256_add_epi16(_mm256_max_epi16(yBlue, zero), chromaRed)};
}

template <bool rgba>
inline void Row32(std::uint8_t* out, const std::uint8_t* y, const SChroma16& c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bytes =
        _mm256_min_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(y)), _mm256_set1_epi8(static_cast<char>(240)));
    const SChannels16 first8 =
        HalfRow(_mm256_unpacklo_epi8(bytes, zero), c.blue[0], c.red[0], c.greenHalves[0]);
    const SChannels16 second8 =
        HalfRow(_mm256_unpackhi_epi8(bytes, zero), c.blue[1], c.red[1], c.greenHalves[1]);
    // Packing the halves back gives the columns in order.
    const __m256i b = _mm256_packus_epi16(first8.blue, second8.blue);
    const __m256i g = _mm256_packus_epi16(first8.green, second8.green);
    const __m256i r = _mm256_packus_epi16(first8.red, second8.red);
    const __m256i first = rgba ? r : b;
    const __m256i third = rgba ? b : r;
    const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i fgLow = _mm256_unpacklo_epi8(first, g), fgHigh = _mm256_unpackhi_epi8(first, g);
    const __m256i taLow = _mm256_unpacklo_epi8(third, alpha), taHigh = _mm256_unpackhi_epi8(third, alpha);
    // Columns 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31.
    const __m256i p0 = _mm256_unpacklo_epi16(fgLow, taLow), p1 = _mm256_unpackhi_epi16(fgLow, taLow);
    const __m256i p2 = _mm256_unpacklo_epi16(fgHigh, taHigh), p3 = _mm256_unpackhi_epi16(fgHigh, taHigh);
    auto* o = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
}

template <bool rgba, int step>
int BuiltInRowPair(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
                   const std::uint8_t* u, const std::uint8_t* v, int width, const std::uint32_t*) {
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        __m256i u16, v16;
        __m128i uBytes;
        if (step == 1) {
            uBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2));
            u16 = _mm256_cvtepu8_epi16(uBytes);
            v16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2)));
        } else {
            // Interleaved U, V: sixteen pairs from the U pointer.
            const __m256i uv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + x));
            u16 = _mm256_and_si256(uv, _mm256_set1_epi16(0xFF));
            v16 = _mm256_srli_epi16(uv, 8);
            uBytes = _mm_packus_epi16(_mm256_castsi256_si128(u16), _mm256_extracti128_si256(u16, 1));
        }
        const SChroma16 c = ChromaChannels(u16, v16);
        Row32<rgba>(d0 + x * 4, y0 + x, c);
        Row32<rgba>(d1 + x * 4, y1 + x, c);
        // U in 0..7 or 248..255, (U + 8) mod 256 below 16: those eight columns again by words.
        const __m128i shifted = _mm_add_epi8(uBytes, _mm_set1_epi8(8));
        const int extreme =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(15)), shifted));
        if (extreme != 0)
            for (int block = 0; block < 4; ++block)
                if ((extreme >> (4 * block)) & 0xF)
                    BuiltInWordBlocks<rgba, step>(d0, d1, y0, y1, u, v, x + 8 * block, x + 8 * block + 8);
    }
    return BuiltInWordBlocks<rgba, step>(d0, d1, y0, y1, u, v, x, width);
}

} // namespace

SYuvKernels GetAvx2YuvKernels() {
    return {&RowPair<false, 1>,        &RowPair<true, 1>,        &RowPair<false, 2>,
            &BuiltInRowPair<false, 1>, &BuiltInRowPair<true, 1>, &BuiltInRowPair<false, 2>};
}

} // namespace Velto

#else

namespace Velto {

SYuvKernels GetAvx2YuvKernels() { return {}; }

} // namespace Velto

#endif
