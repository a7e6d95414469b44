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

template <bool rgba, int step>
int BuiltInRowPair(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
                   const std::uint8_t* u, const std::uint8_t* v, int width, const std::uint32_t*) {
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    int x = 0;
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
