#include "core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velto {
namespace {

std::vector<int> Draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(EngineRand());
    return values;
}

TEST(RandomTest, SeededSequenceIsFixed) {
    // The sequence for seed 1 is part of what seeded game logic replays.
    EngineSeedRand(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    EngineSeedRand(12345);
    std::vector<int> first = Draw(100);
    EngineSeedRand(12345);
    EXPECT_EQ(Draw(100), first);
    EngineSeedRand(54321);
    EXPECT_NE(Draw(100), first);
}

TEST(RandomTest, ValuesStayInRange) {
    EngineSeedRand(7);
    for (int i = 0; i < 10000; ++i) {
        int value = EngineRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kEngineRandMax);
        float unit = RandomUnitFloat();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 0.9999f);
    }
    EngineSeedRand(1);
    EXPECT_FLOAT_EQ(RandomUnitFloat(), 41 / 10000.0f);
    EXPECT_FLOAT_EQ(RandomUnitFloat(), 8467 / 10000.0f);
}

TEST(RandomTest, SoundDrawsLeaveTheGameSequenceAlone) {
    // Sounds restarted by the mixer at wall-clock moments draw from their own stream.
    EngineSeedRand(1);
    for (int i = 0; i < 7; ++i)
        SoundRand();
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    // Seeded with the game's, it runs the same sequence.
    EngineSeedRand(1);
    Draw(3);
    EXPECT_EQ(SoundRand(), 41);
    EXPECT_FLOAT_EQ(SoundRandomUnitFloat(), 8467 / 10000.0f);
}

} // namespace
} // namespace Velto
