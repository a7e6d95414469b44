// The seeded GUID sequence of replays: the same GUIDs for the same seed, others for another
// seed, still version 4 GUIDs, and the kernel's GUIDs again once it is cleared.
#include <gtest/gtest.h>

#include <set>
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

} // namespace
} // namespace guid_sequence
} // namespace Velto
