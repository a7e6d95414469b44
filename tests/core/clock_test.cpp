/*
 * Checks that the clock readings move forward at a plausible rate, and that aligned allocation
 * honours the alignment or refuses it.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/aligned_memory.h"

namespace Velto {
namespace {

TEST(ClockTest, ReadingsAdvance) {
    std::uint32_t first = GetMillisecondsSinceStart();
    std::int64_t counter = GetPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Five milliseconds less than the sleep leave room for a coarse timer; the unsigned difference
    // stays right across a wrap of the counter.
    EXPECT_GE(GetMillisecondsSinceStart() - first, 15u);
    std::int64_t elapsed = GetPerformanceCounter() - counter;
    std::int64_t frequency = GetPerformanceFrequency();
    ASSERT_GT(frequency, 0);
    EXPECT_GE(elapsed * 1000 / frequency, 15);

    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(std::llabs(GetUnixTime() - now), 2);
}

TEST(AlignedMemoryTest, AlignmentsAndRefusals) {
    for (std::size_t alignment : {1u, 8u, 16u, 64u, 4096u}) {
        for (std::size_t size : {0u, 1u, 100u, 5000u}) {
            void* block = AlignedAlloc(size, alignment);
            // A size of 0 must yield a block too.
            ASSERT_NE(block, nullptr) << size << "/" << alignment;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u);
            AlignedFree(block);
        }
    }
    // 24 is not a power of two; it is refused like 0.
    EXPECT_EQ(AlignedAlloc(16, 24), nullptr);
    EXPECT_EQ(AlignedAlloc(16, 0), nullptr);
    AlignedFree(nullptr);
}

} // namespace
} // namespace Velto
