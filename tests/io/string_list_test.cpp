/*
 * Feeds hand-built byte streams to ReadStringList and checks the returned byte count and the list,
 * which is reused across the three reads so that leftovers from an earlier one would show.
 */
#include "io/string_list.h"

#include <gtest/gtest.h>

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

namespace Velto {
namespace {

TEST(StringListTest, ReadsEachStringAndRefusesCountsBeyondTheStream) {
    CMemoryStreamWriter writer;
    writer.Write32(std::uint32_t{3});
    writer.WriteString("one");
    writer.WriteString("");
    writer.WriteString("three");
    std::vector<std::string> list{"stale"};
    CMemoryStreamReader reader(writer.GetBytes());
    // The count takes 4 bytes, then each string a 4-byte length plus its characters: 24 in all.
    EXPECT_EQ(ReadStringList(reader, list), 4u + 7 + 4 + 9);
    EXPECT_EQ(list, (std::vector<std::string>{"one", "", "three"}));

    // Two strings need at least 8 bytes: a count of 2 over 4 bytes is damage.
    CMemoryStreamWriter damaged;
    damaged.Write32(std::uint32_t{2});
    damaged.Write32(std::uint32_t{0});
    CMemoryStreamReader damagedReader(damaged.GetBytes());
    EXPECT_EQ(ReadStringList(damagedReader, list), 4u);
    EXPECT_TRUE(list.empty());

    CMemoryStreamWriter huge;
    huge.Write32(std::uint32_t{0xFFFFFFFF});
    CMemoryStreamReader hugeReader(huge.GetBytes());
    // The result is 4 because nothing after the count is read.
    EXPECT_EQ(ReadStringList(hugeReader, list), 4u);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace Velto
