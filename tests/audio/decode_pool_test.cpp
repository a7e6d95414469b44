/*
 * Checks the block cache that the audio decoders share: a freed block is kept for reuse while the
 * total stays within a limit, and the cache empties when the last living decoder is destroyed. The
 * cache is process-wide, so a test that counts exact bytes first empties it and keeps a decoder
 * alive.
 */
#include "audio/caff_decoder.h"
#include "audio/decoder.h"
#include "audio/wave_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace Velto {
namespace {

constexpr std::uint32_t KB = 1024;

TEST(DecodePool, CachesFreedBlocksUpTo512KB) {
    // Without a living decoder the cache would not be sure to hold blocks between calls.
    cWaveDecoder keepsPoolAlive;
    FreeDecodeBlocks();

    void* big = AllocDecodeBlock(300 * KB);
    ASSERT_TRUE(big);
    std::memset(big, 0xAB, 300 * KB);
    FreeDecodeBlock(big);  // into an empty cache: kept
    EXPECT_EQ(CachedDecodeBlockBytes(), 300 * KB);

    // First fit: a smaller request takes the cached block whole.
    void* again = AllocDecodeBlock(10 * KB);
    EXPECT_EQ(again, big);
    EXPECT_EQ(CachedDecodeBlockBytes(), 0u);
    FreeDecodeBlock(again);
    EXPECT_EQ(CachedDecodeBlockBytes(), 300 * KB);  // its size is the size it was made with
    FreeDecodeBlocks();

    FreeDecodeBlock(AllocDecodeBlock(200 * KB));
    EXPECT_EQ(CachedDecodeBlockBytes(), 200 * KB);
    FreeDecodeBlock(AllocDecodeBlock(400 * KB));  // 600 KB would be too many: released
    EXPECT_EQ(CachedDecodeBlockBytes(), 200 * KB);
    // Freeing null is allowed and does nothing.
    FreeDecodeBlock(nullptr);
    FreeDecodeBlocks();
    EXPECT_EQ(CachedDecodeBlockBytes(), 0u);
}

TEST(DecodePool, LastDecoderEmptiesTheCache) {
    auto first = std::make_unique<cCaffDecoder>();
    auto second = std::make_unique<cWaveDecoder>();
    FreeDecodeBlock(AllocDecodeBlock(64 * KB));
    // At least, not exactly: this test doesn't empty the cache first.
    ASSERT_GE(CachedDecodeBlockBytes(), 64 * KB);
    first.reset();
    EXPECT_GE(CachedDecodeBlockBytes(), 64 * KB);
    second.reset();
    EXPECT_EQ(CachedDecodeBlockBytes(), 0u);
}

TEST(DecodePool, DecodersOnSeveralThreadsShareThePool) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Decoders come and go on all four threads, so the last one may die while another thread
        // is allocating.
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i) {
                cCaffDecoder decoder;
                // Sizes run from 1 byte to 96 KB and differ by thread: i = 1 on thread 0 gives
                // 7920, i = 0 on thread 1 gives 6426.
                const std::uint32_t size = std::uint32_t(1 + (i * 7919 + t * 104729) % (96 * KB));
                auto* block = static_cast<std::uint8_t*>(AllocDecodeBlock(size));
                ASSERT_TRUE(block);
                // Touches both ends of the block; at size 1 they are the same byte.
                block[0] = block[size - 1] = std::uint8_t(i);
                FreeDecodeBlock(block);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_LE(CachedDecodeBlockBytes(), kDecodeBlockCacheLimit);
}

} // namespace
} // namespace Velto
