/*
 * Checks the shared profiler instance, the node pool and the statistics derived from a call tree.
 * The statistics test builds its tree by hand: nodes come from NewNode, ticks and calls are set
 * directly, and the children lists hang them under a thread root. ComputeStatistics then folds the
 * nodes of one name into one record. The singleton test goes through GetProfiler, while the others
 * work on a local ProfilerImpl.
 */
#include "core/profiler.h"

#include <gtest/gtest.h>

#include <thread>

namespace Velto {
namespace {

TEST(ProfilerTest, OneSingletonAcrossThreads) {
    // Each thread writes only its own slot, and the slots are read after the joins, so they need
    // no lock.
    std::shared_ptr<ProfilerImpl> seen[4];
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&seen, i] { seen[i] = GetProfiler(); });
    for (auto& t : threads)
        t.join();
    for (const auto& p : seen)
        EXPECT_EQ(p.get(), GetProfiler().get());
    // A report over the empty table computes nothing.
    EXPECT_FALSE(GetProfiler()->HasThreadData());
    ReportProfile();
}

TEST(ProfilerTest, StatisticsGroupByNameAndSortByTotal) {
    ProfilerImpl profiler;
    SProfileNode* root = profiler.ThreadRoot(1);
    EXPECT_EQ(profiler.ThreadRoot(1), root);
    SProfileNode* update = profiler.NewNode("Update");
    update->totalTicks = 600;
    update->callCount = 2;
    SProfileNode* draw = profiler.NewNode("Draw");
    draw->totalTicks = 300;
    draw->callCount = 3;
    SProfileNode* nestedDraw = profiler.NewNode("Draw");
    nestedDraw->totalTicks = 100;
    nestedDraw->callCount = 1;
    SProfileNode* idle = profiler.NewNode("Idle"); // no calls: no statistics
    root->children = {update, draw, idle};
    update->children = {nestedDraw};

    struct Expect {
        const char* name;
        std::uint64_t total;
        std::uint64_t self;
        std::uint32_t calls;
        double totalPercent;
        double selfPercent;
    };
    struct Case {
        const char* name;
        std::uint64_t elapsed;
        Expect rows[2];
    } cases[] = {
        {"elapsed 1000", 1000, {{"Update", 600, 500, 2, 60.0, 50.0}, {"Draw", 400, 400, 4, 40.0, 40.0}}},
        {"elapsed zero", 0, {{"Update", 600, 500, 2, 100.0, 0.0}, {"Draw", 400, 400, 4, 100.0, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draw sums both its nodes: 300 + 100 ticks and 3 + 1 calls. Update's self time is 600
        // less the nested Draw's 100, so 500. With 1000 as the last argument a tick counts as a
        // millisecond, which is why totalMs below equals the ticks. An elapsed time of zero gives
        // fixed shares, 100 for total and 0 for self, instead of a division.
        auto records = ProfilerImpl::ComputeStatistics(root, c.elapsed, 1000);
        ASSERT_EQ(records.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(records[i].name, c.rows[i].name);
            EXPECT_EQ(records[i].totalTicks, c.rows[i].total);
            EXPECT_EQ(records[i].selfTicks, c.rows[i].self);
            EXPECT_EQ(records[i].callCount, c.rows[i].calls);
            EXPECT_DOUBLE_EQ(records[i].totalPercent, c.rows[i].totalPercent);
            EXPECT_DOUBLE_EQ(records[i].selfPercent, c.rows[i].selfPercent);
            EXPECT_DOUBLE_EQ(records[i].totalMs, static_cast<double>(c.rows[i].total));
            EXPECT_DOUBLE_EQ(records[i].totalMsPerCall, records[i].totalMs / c.rows[i].calls);
        }
    }
    profiler.Report();
}

TEST(ProfilerTest, PoolGrowsPastOneBlock) {
    ProfilerImpl profiler;
    SProfileNode* first = profiler.NewNode("a");
    for (int i = 0; i < 600; ++i)
        ASSERT_NE(profiler.NewNode("n"), nullptr);
    // The first node must keep its address and name while later ones are added, since callers hold
    // raw pointers.
    EXPECT_STREQ(first->name, "a");
    std::string longName(300, 'x');
    // A name of 300 characters is cut to 127, not refused.
    EXPECT_EQ(std::string(profiler.NewNode(longName.c_str())->name).size(), 127u);
}

} // namespace
} // namespace Velto
