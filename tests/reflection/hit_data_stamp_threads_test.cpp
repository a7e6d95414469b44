#include "reflection/hit_data_stamp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Velto::Test {
namespace {

// Threads that write hit data while others read the count: a thread's own write after its
// read always moves the count past that read, whatever the others clear or move meanwhile,
// and no thread ever reads an older count than one it read before.
TEST(HitDataStampThreadsTest, AWriteAfterAReadMovesTheCountOnEveryThread) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::atomic<int> stale{0};
    std::atomic<int> backwards{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::uint64_t last = GetHitDataStamp();
            for (int round = 0; round < kRounds; ++round) {
                const std::uint64_t before = GetHitDataStamp();
                if (before < last)
                    backwards.fetch_add(1);
                // Every other thread only writes now and then, so writes meet reads of all kinds.
                if (t % 2 == 0 || round % 7 == 0)
                    NoteHitDataChanged();
                const std::uint64_t after = GetHitDataStamp();
                if ((t % 2 == 0 || round % 7 == 0) && !(after > before))
                    stale.fetch_add(1);
                if (after < before)
                    backwards.fetch_add(1);
                last = after;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(stale.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
}

} // namespace
} // namespace Velto::Test
