// The hint random source: the deterministic sequence against a reference written in python3,
// seeds of any value folded into range, and answers always in [0, n).
#include "game/hud/hint_random.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Restores the process-wide source for the next test.
class HintRandomTest : public ::testing::Test {
protected:
    void SetUp() override { savedSeed_ = GetHintSeed(); }
    // Only the seed is saved, so the mode isn't restored but simply set to non-deterministic. Each
    // test has to start from that mode.
    void TearDown() override {
        SetHintRandomDeterministic(false);
        SetHintSeed(savedSeed_);
    }
    // Seeds first, then switches the deterministic mode on for exactly count draws and off again,
    // so a caller is left in the non-deterministic mode whatever it had set before.
    std::vector<int> Draw(int seed, int n, int count) {
        SetHintSeed(seed);
        SetHintRandomDeterministic(true);
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(HintRandom(n));
        SetHintRandomDeterministic(false);
        return values;
    }

private:
    int savedSeed_ = 0;
};

TEST_F(HintRandomTest, TheSeededSequenceMatchesAPythonReference) {
    TempDir dir;
    const std::string script = dir.File("reference.py");
    const std::string output = dir.File("reference.txt");
    {
        // The inner scope closes the stream, which flushes the script to disk before the
        // interpreter reads it.
        std::ofstream out(script);
        // The recurrence written out again on its own. From seed 1 the state becomes (32719 + 3) %
        // 32749 = 32722, so n = 7 gives 4 and n = 100 gives 22; the next state is 813.
        out << "import sys\n"
               "for seed in (1, 32748, 0):\n"
               "    for n in (7, 100, 32749):\n"
               "        s = seed\n"
               "        values = []\n"
               "        for _ in range(12):\n"
               "            s = (s * 32719 + 3) % 32749\n"
               "            values.append(str(s % n))\n"
               "        print(seed, n, ' '.join(values))\n";
    }
    // Needs python3 at exactly this path; any other exit status ends the test here, before an
    // incomplete output file is compared.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' > '" + output + "'"), 0);
    std::ifstream in(output);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int seed = 0;
        int n = 0;
        fields >> seed >> n;
        std::vector<int> expected;
        for (int value = 0; fields >> value;)
            expected.push_back(value);
        EXPECT_EQ(Draw(seed, n, 12), expected) << "seed " << seed << " n " << n;
        ++rows;
    }
    // Three seeds times three ranges. Without this count an empty output file would pass, because
    // the loop would compare nothing.
    EXPECT_EQ(rows, 9);
}

TEST_F(HintRandomTest, AnySeedIsFoldedIntoRangeAndEveryAnswerLiesInRange) {
    // Folding gives the non-negative remainder: -5 % 32749 is -5 in C++, and adding 32749 makes
    // 32744. INT_MAX folds to 721.
    const struct {
        const char* name;
        int seed;
        int folded;
    } cases[] = {
        {"negative", -5, 32744},
        {"smallest", INT_MIN, static_cast<int>(((static_cast<long long>(INT_MIN) % 32749) + 32749) % 32749)},
        {"largest", INT_MAX, INT_MAX % 32749},
        {"the modulus itself", 32749, 0},
    };
    for (const auto& c : cases) {
        SetHintSeed(c.seed);
        EXPECT_EQ(GetHintSeed(), c.folded) << c.name;
        // A range of 1 leaves 0 as the one legal answer, and INT_MAX is far above the modulus, so
        // both ends of the range are covered.
        for (const int n : {1, 2, 3, 10, 32749, INT_MAX}) {
            const std::vector<int> values = Draw(c.seed, n, 64);
            for (const int value : values) {
                EXPECT_GE(value, 0) << c.name << " n " << n;
                EXPECT_LT(value, n) << c.name << " n " << n;
            }
        }
    }
}

TEST_F(HintRandomTest, ASeedRepeatsItsSequenceAndNoRangeAnswersZero) {
    EXPECT_EQ(Draw(1234, 50, 20), Draw(1234, 50, 20));
    // Neighbouring seeds part at the first draw: by the recurrence 1234 gives 28481 % 50 = 31 and
    // 1235 gives 28451 % 50 = 1.
    EXPECT_NE(Draw(1234, 50, 20), Draw(1235, 50, 20));
    // Zero and negative ranges have no valid answer, so 0 is expected in both modes; a plain
    // remainder by 0 would be undefined.
    for (const bool deterministic : {false, true}) {
        SetHintRandomDeterministic(deterministic);
        EXPECT_EQ(HintRandom(0), 0);
        EXPECT_EQ(HintRandom(-3), 0);
        EXPECT_EQ(HintRandom(INT_MIN), 0);
        const int value = HintRandom(5);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 5);
    }
}

TEST_F(HintRandomTest, OnlySeedTextsInTheIntRangeParseAndTheFormatReadsBack) {
    // The edges are one step apart: 2147483647 parses and 2147483648 doesn't. The prefix is
    // case-sensitive, and the digits must follow it at once and run to the end of the text.
    const struct {
        const char* text;
        bool parses;
        int seed;
    } cases[] = {
        {"seed0", true, 0},
        {"seed32748", true, 32748},
        {"seed-5", true, -5},
        {"seed2147483647", true, INT_MAX},
        {"seed-2147483648", true, INT_MIN},
        {"seed2147483648", false, 0},
        {"seed99999999999999999999", false, 0},
        {"seed", false, 0},
        {"seedx", false, 0},
        {"seed-", false, 0},
        {"seed12x", false, 0},
        {"seed 12", false, 0},
        {"Seed12", false, 0},
        {"", false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // 99 appears in no row as a seed, so an output overwritten by a failed parse shows up.
        int seed = 99;
        EXPECT_EQ(ParseHintSeedText(row.text, seed), row.parses);
        EXPECT_EQ(seed, row.parses ? row.seed : 99) << "a bad text leaves the output alone";
    }
    // INT_MIN matters here, as its magnitude has no positive int: code that negates or parses the
    // digits first as an int would fail on it.
    for (const int seed : {0, 17, 32748, -5, INT_MIN, INT_MAX}) {
        int back = 0;
        EXPECT_TRUE(ParseHintSeedText(FormatHintSeedText(seed), back));
        EXPECT_EQ(back, seed);
    }
    EXPECT_EQ(FormatHintSeedText(4711), "seed4711");
}

} // namespace
} // namespace Velto::Test
