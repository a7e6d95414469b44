#include "core/text_key.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto {
namespace {

// The key answers as the texts' own comparison does, for every length round its windows and
// every place a single byte may differ.
TEST(TextKeyTest, MatchesExactlyTheTextItWasMadeFrom) {
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string kept;
        for (std::size_t at = 0; at < size; ++at)
            kept += static_cast<char>('a' + at % 26);
        const CTextKey key(kept);
        EXPECT_TRUE(key.Matches(std::string(kept), kept)) << size;
        EXPECT_FALSE(key.Matches(kept + "x", kept)) << size;
        if (size > 0)
            EXPECT_FALSE(key.Matches(kept.substr(0, size - 1), kept)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = kept;
            other[at] = '#';
            EXPECT_FALSE(key.Matches(other, kept)) << "size " << size << ", byte " << at;
        }
    }
}

TEST(TextKeyTest, KeepingAgainFollowsTheNewText) {
    CTextKey key(std::string("Position"));
    EXPECT_FALSE(key.Matches("Alpha", "Position"));
    key.Keep("Alpha");
    EXPECT_TRUE(key.Matches("Alpha", "Alpha"));
    EXPECT_FALSE(key.Matches("Alpho", "Alpha"));
    // A zero byte inside a name is a byte like any other.
    const std::string withZero("a\0b", 3);
    key.Keep(withZero);
    EXPECT_TRUE(key.Matches(std::string("a\0b", 3), withZero));
    EXPECT_FALSE(key.Matches(std::string("a\0c", 3), withZero));
}

} // namespace
} // namespace Velto
