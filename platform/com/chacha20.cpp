/*
 * Generates ChaCha20 keystream eight 64-byte blocks at a time. Both public functions go through
 * Keystream, which calls an eight-block routine for each full batch and once more for a shorter
 * tail, moving the counter on between batches. They differ only in the routine they hand over: one
 * picked from the processor's features, or the portable one. Both routines wrap the same inlined
 * body, so the bytes are equal whichever runs. No position is kept between calls, so a caller that
 * repeats a counter under the same key and nonce gets the same bytes again.
 */
#include "platform/com/chacha20.h"

#include <cstring>

namespace Velto {
namespace {

// Eight blocks side by side: one vector lane per block, so each round works on all eight.
typedef std::uint32_t Lanes __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 8;
constexpr std::size_t kBlockBytes = 64;

// n must stay within 1 to 31, as a shift by 32 is undefined; x is evaluated twice.
#define VELTO_ROTL(x, n) (((x) << (n)) | ((x) >> (32 - (n))))
#define VELTO_QUARTER(a, b, c, d)                                                                                      \
    a += b;                                                                                                            \
    d ^= a;                                                                                                            \
    d = VELTO_ROTL(d, 16);                                                                                             \
    c += d;                                                                                                            \
    b ^= c;                                                                                                            \
    b = VELTO_ROTL(b, 12);                                                                                             \
    a += b;                                                                                                            \
    d ^= a;                                                                                                            \
    d = VELTO_ROTL(d, 8);                                                                                              \
    c += d;                                                                                                            \
    b ^= c;                                                                                                            \
    b = VELTO_ROTL(b, 7);

// Forced inline so that the body is compiled under each wrapper's own target; as a separate
// function it would not get the wide wrapper's registers. It always writes 512 bytes to out.
[[gnu::always_inline]] inline void EightBlocks(const std::uint32_t (&key)[8], std::uint32_t counter,
                                               const std::uint32_t (&nonce)[3], std::uint8_t* out) {
    static constexpr std::uint32_t kSigma[4] = {0x61707865u, 0x3320646eu, 0x79622d32u, 0x6b206574u};
    Lanes input[16];
    for (int i = 0; i < 4; ++i)
        input[i] = Lanes{} + kSigma[i];
    for (int i = 0; i < 8; ++i)
        input[4 + i] = Lanes{} + key[i];
    // Only this word differs between the lanes: with counter 5 they run blocks 5 to 12. The
    // addition wraps modulo 2^32.
    input[12] = Lanes{0, 1, 2, 3, 4, 5, 6, 7} + counter;
    for (int i = 0; i < 3; ++i)
        input[13 + i] = Lanes{} + nonce[i];
    Lanes x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = input[i];
    // Each pass is two rounds, first the four columns and then the four diagonals of the 4x4
    // state, so ten passes make 20.
    for (int round = 0; round < 10; ++round) {
        VELTO_QUARTER(x[0], x[4], x[8], x[12])
        VELTO_QUARTER(x[1], x[5], x[9], x[13])
        VELTO_QUARTER(x[2], x[6], x[10], x[14])
        VELTO_QUARTER(x[3], x[7], x[11], x[15])
        VELTO_QUARTER(x[0], x[5], x[10], x[15])
        VELTO_QUARTER(x[1], x[6], x[11], x[12])
        VELTO_QUARTER(x[2], x[7], x[8], x[13])
        VELTO_QUARTER(x[3], x[4], x[9], x[14])
    }
    // The rounds alone can be run backwards; adding the input back in stops the output from
    // leading to the key that way.
    for (int i = 0; i < 16; ++i)
        x[i] += input[i];
    // Words are stored little-endian, as every target we build for keeps them.
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t word = x[i][lane];
            // Lays the lanes out as consecutive blocks: word 3 of lane 2 goes to byte 2 * 64 + 3 *
            // 4 = 140. memcpy lets out have any alignment.
            std::memcpy(out + lane * kBlockBytes + static_cast<std::size_t>(i) * 4, &word, 4);
        }
    }
}

#undef VELTO_QUARTER
#undef VELTO_ROTL

void EightBlocksPortable(const std::uint32_t (&key)[8], std::uint32_t counter, const std::uint32_t (&nonce)[3],
                         std::uint8_t* out) {
    EightBlocks(key, counter, nonce, out);
}

// The same code with 256-bit registers, where the processor has them: about half the time.
[[gnu::target("avx2")]] void EightBlocksWide(const std::uint32_t (&key)[8], std::uint32_t counter,
                                             const std::uint32_t (&nonce)[3], std::uint8_t* out) {
    EightBlocks(key, counter, nonce, out);
}

using EightBlocksFunction = void (*)(const std::uint32_t (&)[8], std::uint32_t, const std::uint32_t (&)[3],
                                     std::uint8_t*);

EightBlocksFunction PickEightBlocks() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? EightBlocksWide : EightBlocksPortable;
}

void Keystream(EightBlocksFunction eightBlocks, const std::uint32_t (&key)[8], std::uint32_t counter,
               const std::uint32_t (&nonce)[3], std::uint8_t* out, std::size_t blocks) {
    // Full batches go straight to out: 64 blocks take eight calls and leave no tail, 11 take one
    // call and leave 3.
    for (; blocks >= kLanes; blocks -= kLanes) {
        eightBlocks(key, counter, nonce, out);
        counter += kLanes;
        out += kLanes * kBlockBytes;
    }
    if (blocks == 0)
        return;
    // The routine writes 512 bytes even when out has room for fewer, so the tail is built here and
    // only its wanted part copied, 3 * 64 = 192 bytes for 3 blocks.
    std::uint8_t last[kLanes * kBlockBytes];
    eightBlocks(key, counter, nonce, last);
    std::memcpy(out, last, blocks * kBlockBytes);
    std::memset(last, 0, sizeof(last));
}

} // namespace

void ChaCha20Keystream(const std::uint32_t (&key)[8], std::uint32_t counter, const std::uint32_t (&nonce)[3],
                       std::uint8_t* out, std::size_t blocks) {
    // Picked on the first call and kept; the language makes this initialisation happen once even
    // when threads race to it.
    static const EightBlocksFunction eightBlocks = PickEightBlocks();
    Keystream(eightBlocks, key, counter, nonce, out, blocks);
}

void ChaCha20KeystreamPortable(const std::uint32_t (&key)[8], std::uint32_t counter, const std::uint32_t (&nonce)[3],
                               std::uint8_t* out, std::size_t blocks) {
    Keystream(EightBlocksPortable, key, counter, nonce, out, blocks);
}

} // namespace Velto
