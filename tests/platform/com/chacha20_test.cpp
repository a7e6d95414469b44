#include "platform/com/chacha20.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace Velto {
namespace {

using Keystream = void (*)(const std::uint32_t (&)[8], std::uint32_t, const std::uint32_t (&)[3], std::uint8_t*,
                           std::size_t);

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

std::string WordsHex(const std::uint32_t* words, std::size_t count) {
    return Hex(reinterpret_cast<const std::uint8_t*>(words), count * 4);
}

// Both paths: the one this machine picks and the one processors without wide registers run.
const Keystream kPaths[] = {ChaCha20Keystream, ChaCha20KeystreamPortable};

// The block function's published example: key 00 01 .. 1f, nonce 00 00 00 09 00 00 00 4a
// 00 00 00 00, block counter 1.
TEST(ChaCha20Test, BlockMatchesThePublishedExample) {
    std::uint32_t key[8];
    for (std::uint32_t i = 0; i < 8; ++i)
        key[i] = (4 * i) | ((4 * i + 1) << 8) | ((4 * i + 2) << 16) | ((4 * i + 3) << 24);
    const std::uint32_t nonce[3] = {0x09000000u, 0x4a000000u, 0};
    for (Keystream path : kPaths) {
        std::uint8_t block[64];
        path(key, 1, nonce, block, 1);
        EXPECT_EQ(Hex(block, 64), "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
                                  "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e");
    }
}

// A random key and nonce, 19 blocks from counter 5 (two full groups of eight and a part
// of the third), against the keystream openssl gives when it encrypts zeros.
TEST(ChaCha20Test, KeystreamMatchesOpensslAcrossGroupsAndAPartialOne) {
    std::mt19937 rng(20261218);
    std::uint32_t key[8];
    std::uint32_t nonce[3];
    for (std::uint32_t& word : key)
        word = static_cast<std::uint32_t>(rng());
    for (std::uint32_t& word : nonce)
        word = static_cast<std::uint32_t>(rng());
    constexpr std::uint32_t kCounter = 5;
    constexpr std::size_t kBlocks = 19;

    Velto::Test::TempDir dir;
    const std::string out = dir.File("keystream");
    const std::uint32_t counterWord[1] = {kCounter};
    const std::string iv = WordsHex(counterWord, 1) + WordsHex(nonce, 3);
    ASSERT_EQ(Velto::Test::RunTool("head -c " + std::to_string(kBlocks * 64) + " /dev/zero | openssl enc -chacha20 -K " +
                            WordsHex(key, 8) + " -iv " + iv + " > '" + out + "'"),
              0);
    const std::string expected = Velto::Test::ReadFileBytes(out);
    ASSERT_EQ(expected.size(), kBlocks * 64);

    for (Keystream path : kPaths) {
        // One block more than asked for is left as it was.
        std::vector<std::uint8_t> made((kBlocks + 1) * 64, 0xA5);
        path(key, kCounter, nonce, made.data(), kBlocks);
        EXPECT_EQ(std::string(made.begin(), made.begin() + kBlocks * 64), expected);
        EXPECT_EQ(std::vector<std::uint8_t>(made.begin() + kBlocks * 64, made.end()), std::vector<std::uint8_t>(64, 0xA5));
    }
}

} // namespace
} // namespace Velto
