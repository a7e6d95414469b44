#include "reflection/hit_data_stamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Each case is a run of reads ('r') and writes ('w'), checked for what the input search's
// copies rely on: a copy taken at a read stays good until a write follows, and any write
// after it outdates it; a run of writes moves the count by one, so steps count the writes
// seen since the last read.
TEST(HitDataStampTest, ACopyHoldsUntilAWriteFollowsItsRead) {
    const char* const runs[] = {"rr", "rwr", "rwwwr", "rwrwr", "rrwwrrwr", "wwrwwwwrr", "rwrrrwwwwwwwwwwr"};
    for (const std::string run : runs) {
        SCOPED_TRACE(run);
        std::vector<std::uint64_t> reads;
        std::vector<bool> writtenBefore;
        bool wrote = false;
        for (const char op : run) {
            if (op == 'w') {
                NoteHitDataChanged();
                wrote = true;
                continue;
            }
            const std::uint64_t stamp = GetHitDataStamp();
            if (!reads.empty())
                EXPECT_EQ(stamp - reads.back(), wrote ? 1u : 0u) << "read " << reads.size();
            reads.push_back(stamp);
            writtenBefore.push_back(wrote);
            wrote = false;
        }
        // Every copy taken before a write differs from every read after it.
        for (std::size_t later = 1; later < reads.size(); ++later)
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                bool writeBetween = false;
                for (std::size_t index = earlier + 1; index <= later; ++index)
                    writeBetween = writeBetween || writtenBefore[index];
                EXPECT_EQ(reads[later] != reads[earlier], writeBetween) << earlier << " and " << later;
            }
    }
}

} // namespace
} // namespace Velto::Test
