// The seeded GUID sequence of replays: the same GUIDs for the same seed, others for another
// seed, still version 4 GUIDs, and the kernel's GUIDs again once it is cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "platform/com/com.h"

namespace Velto {
namespace guid_sequence {
namespace {

std::vector<GUID> Draw(int count) {
    std::vector<GUID> guids(static_cast<std::size_t>(count));
    for (GUID& guid : guids)
        EXPECT_EQ(CoCreateGuid(&guid), S_OK);
    return guids;
}

bool SameList(const std::vector<GUID>& a, const std::vector<GUID>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

TEST(GuidSequenceTest, ASeedGivesTheSameVersionFourGuidsInEveryRun) {
    SetGuidSequence(42);
    const std::vector<GUID> first = Draw(64);
    SetGuidSequence(42);
    const std::vector<GUID> again = Draw(64);
    SetGuidSequence(43);
    const std::vector<GUID> other = Draw(64);
    ClearGuidSequence();
    const std::vector<GUID> kernel = Draw(64);
    SetGuidSequence(42);
    const std::vector<GUID> afterKernel = Draw(64);
    ClearGuidSequence();

    EXPECT_TRUE(SameList(first, again));
    EXPECT_TRUE(SameList(first, afterKernel)) << "setting the seed starts the sequence again";
    EXPECT_FALSE(SameList(first, other));
    EXPECT_FALSE(SameList(first, kernel));
    std::set<std::vector<unsigned char>> distinct;
    for (const GUID& guid : first) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
        EXPECT_EQ(bytes[7] >> 4, 4) << "version 4";
        EXPECT_EQ(bytes[8] >> 6, 2) << "the standard variant";
        distinct.insert(std::vector<unsigned char>(bytes, bytes + sizeof(GUID)));
    }
    EXPECT_EQ(distinct.size(), first.size());
}

// A worker's load draws its GUIDs apart: from a lane that the game's own GUIDs meanwhile never
// meet, leaving the sequence where it stood; moving the sequence on by the worker's count when
// the work is taken in leaves it where the same calls made then would have.
TEST(GuidSequenceTest, GuidsDrawnApartLeaveTheSequenceAloneUntilTheyAreTakenIn) {
    SetGuidSequence(7);
    const std::vector<GUID> plain = Draw(300);
    SetGuidSequence(7);
    Draw(10);
    const std::uint64_t from = GetGuidSequenceState();
    std::vector<GUID> apartGuids;
    std::uint64_t count = 0;
    std::thread worker([&] {
        CGuidSequenceApart apart(from);
        apartGuids = Draw(100);
        {
            CGuidSequenceApart nested(0);
            Draw(20);
        }
        count = apart.Count();
    });
    const std::vector<GUID> meanwhile = Draw(50);
    worker.join();
    EXPECT_EQ(count, 120u);
    EXPECT_TRUE(SameList(meanwhile, std::vector<GUID>(plain.begin() + 10, plain.begin() + 60)));
    std::set<std::vector<unsigned char>> taken;
    for (const GUID& guid : plain) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
        taken.insert(std::vector<unsigned char>(bytes, bytes + sizeof(GUID)));
    }
    for (const GUID& guid : apartGuids) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
        EXPECT_EQ(bytes[7] >> 4, 4) << "version 4";
        EXPECT_FALSE(taken.count(std::vector<unsigned char>(bytes, bytes + sizeof(GUID)))) << "a GUID of the sequence's own";
    }
    AdvanceGuidSequence(count);
    EXPECT_TRUE(SameList(Draw(5), std::vector<GUID>(plain.begin() + 180, plain.begin() + 185)));

    // Without a sequence nothing is counted apart and the kernel's GUIDs come.
    ClearGuidSequence();
    EXPECT_EQ(GetGuidSequenceState(), 0u);
    {
        CGuidSequenceApart apart(from);
        Draw(3);
        EXPECT_EQ(apart.Count(), 0u);
    }
}

} // namespace
} // namespace guid_sequence
} // namespace Velto
