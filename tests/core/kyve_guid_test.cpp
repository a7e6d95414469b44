/*
 * Covers KYVE_GUID, a 16-byte GUID followed by a trailing word: its equality and hash, the
 * creation of new ones, and the memory and text layouts. A fixed sample serves the tests that need
 * known bytes, while the creation tests look only at properties that hold for whatever values are
 * drawn.
 */
#include "core/kyve_guid.h"

#include "core/value_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Velto {
namespace {

KYVE_GUID SampleGuid(std::uint32_t trailing) {
    KYVE_GUID g{};
    // The top bit is set on purpose for the text test: this field is printed as a signed number
    // there.
    g.guid.Data1 = 0x87654321u;
    g.guid.Data2 = 0x9ABC;
    g.guid.Data3 = 0xDEF0;
    const std::uint8_t tail[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    std::memcpy(g.guid.Data4, tail, 8);
    g.trailing = trailing;
    return g;
}

TEST(KyveGuidTest, TrailingWordTakesPartInEqualityButNotInTheHash) {
    KYVE_GUID a = SampleGuid(0);
    KYVE_GUID b = SampleGuid(3);
    EXPECT_TRUE(GuidEquals(a, SampleGuid(0)));
    EXPECT_FALSE(GuidEquals(a, b));
    EXPECT_FALSE(a == b);
    // Equal keys still hash equally, as a hash table requires, but keys that differ only in the
    // trailing word collide, so a lookup must finish with GuidEquals.
    EXPECT_EQ(HashGuid(a), 0x2ED99D59u);
    EXPECT_EQ(HashGuid(b), 0x2ED99D59u);
    EXPECT_TRUE(IsNullGuid(KYVE_GUID{}));
    KYVE_GUID onlyTrailing{};
    onlyTrailing.trailing = 1;
    EXPECT_FALSE(IsNullGuid(onlyTrailing));
}

TEST(KyveGuidTest, CreatedGuidsAreFreshAndNeverReserved) {
    KYVE_GUID previous = CreateGuid();
    for (int i = 0; i < 64; ++i) {
        // Even steps use CreateGuidRecord and odd ones CreateGuid, so each comparison with the
        // previous GUID crosses from one function to the other.
        KYVE_GUID g = i % 2 ? CreateGuid() : CreateGuidRecord();
        EXPECT_EQ(g.trailing, 0u);
        EXPECT_FALSE(IsNullGuid(g));
        KYVE_GUID allOnes{};
        std::memset(&allOnes.guid, 0xFF, sizeof(GUID));
        EXPECT_FALSE(GuidEquals(g, allOnes));
        EXPECT_FALSE(GuidEquals(g, previous));
        previous = g;
    }
}

// Threads draw from buffers of their own, refilled many times here: no GUID repeats
// within or across threads, and each keeps the version 4 and variant bits.
TEST(KyveGuidTest, GuidsFromSeveralThreadsAcrossRefillsNeverRepeat) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // The outer vector has its full size before the threads start and each thread appends only to
    // its own element, so no lock is needed. The joins must come before the results are read.
    std::vector<std::vector<KYVE_GUID>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
                made[t].push_back(CreateGuid());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> all;
    for (const auto& guids : made) {
        for (const KYVE_GUID& g : guids) {
            EXPECT_EQ(g.guid.Data3 >> 12, 4u);
            EXPECT_EQ(g.guid.Data4[0] & 0xC0u, 0x80u);
            // The explicit length keeps zero bytes inside a GUID, which a C string would cut off.
            // Sorting then brings equal GUIDs side by side for adjacent_find.
            all.emplace_back(reinterpret_cast<const char*>(&g.guid), sizeof(GUID));
        }
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), std::size_t(kThreads) * kPerThread);
}

// The 16 bytes in memory are the Windows GUID layout, as another tool writes it.
TEST(KyveGuidTest, BytesAgreeWithPythonsLittleEndianUuid) {
    Velto::Test::TempDir dir;
    const std::string out = dir.File("bytes_le");
    ASSERT_EQ(Velto::Test::RunTool("/usr/bin/python3 -c \"import sys, uuid; sys.stdout.buffer.write("
                            "uuid.UUID('87654321-9ABC-DEF0-1122-334455667788').bytes_le)\" > '" + out + "'"),
              0);
    const std::string expected = Velto::Test::ReadFileBytes(out);
    ASSERT_EQ(expected.size(), 16u);

    const KYVE_GUID made = SampleGuid(5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&made.guid), 16), expected);
    const std::string text = FormatGuid(made);
    // Data1 is written as signed 32-bit: 0x87654321 is 2271560481, less 4294967296 gives
    // -2023406815. The other fields are unsigned, and the trailing 5 is not written, so parsing
    // gives 0 for it.
    EXPECT_EQ(text, "-2023406815:39612:57072:17:34:51:68:85:102:119:136");
    const KYVE_GUID parsed = ParseGuid(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&parsed.guid), 16), expected);
    EXPECT_EQ(parsed.trailing, 0u);
}

} // namespace
} // namespace Velto
