#include "core/random.h"

#include <gtest/gtest.h>

#include <thread>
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

TEST(RandomTest, AHoldDrawsAsPlainCallsAndLeavesTheStreamWhereTheyWould) {
    EngineSeedRand(99);
    const std::vector<int> plain = Draw(1000);
    const int after = EngineRand();
    EngineSeedRand(99);
    {
        CEngineRandHold hold;
        EXPECT_EQ(Draw(400), std::vector<int>(plain.begin(), plain.begin() + 400));
        {
            CEngineRandHold inner;
            EXPECT_EQ(Draw(300), std::vector<int>(plain.begin() + 400, plain.begin() + 700));
        }
        EXPECT_EQ(Draw(300), std::vector<int>(plain.begin() + 700, plain.end()));
        EXPECT_EQ(SoundRand(), plain[0]) << "the sound stream is not held";
    }
    EXPECT_EQ(EngineRand(), after);

    // Seeding under a hold starts the held sequence again, and it ends where plain calls would.
    {
        CEngineRandHold hold;
        Draw(10);
        EngineSeedRand(99);
        EXPECT_EQ(Draw(5), std::vector<int>(plain.begin(), plain.begin() + 5));
    }
    EXPECT_EQ(EngineRand(), plain[5]);

    // Another thread's draws during a hold still move the stream on: afterwards it stands as
    // far on as all the draws together would have moved it.
    EngineSeedRand(99);
    {
        CEngineRandHold hold;
        Draw(600);
        std::thread other([] { Draw(150); });
        other.join();
    }
    EXPECT_EQ(EngineRand(), plain[750]);
}

// A load on a worker draws apart: its values come from the state taken before it began, the
// game's own draws meanwhile are those of a game without it, and moving the stream on by the
// apart draws when the work is taken in leaves it where the same draws made then would.
TEST(RandomTest, DrawsApartLeaveTheStreamAloneUntilTheyAreTakenIn) {
    EngineSeedRand(5);
    const std::vector<int> plain = Draw(500);
    EngineSeedRand(5);
    Draw(20);
    const std::uint32_t from = GetEngineRandState();
    std::vector<int> apartValues;
    std::uint64_t apartDraws = 0;
    std::thread worker([&] {
        CEngineRandHold apart(from);
        apartValues = Draw(100);
        {
            CEngineRandHold nested;
            Draw(30);
        }
        apartDraws = apart.GetDraws();
    });
    // The game goes on drawing while the worker runs.
    const std::vector<int> meanwhile = Draw(50);
    worker.join();
    EXPECT_EQ(apartValues, std::vector<int>(plain.begin() + 20, plain.begin() + 120));
    EXPECT_EQ(apartDraws, 130u);
    EXPECT_EQ(meanwhile, std::vector<int>(plain.begin() + 20, plain.begin() + 70));
    EXPECT_EQ(EngineRand(), plain[70]) << "the apart draws did not move the stream";
    AdvanceEngineRand(apartDraws);
    EXPECT_EQ(EngineRand(), plain[71 + 130]);
    AdvanceEngineRand(0);
    EXPECT_EQ(EngineRand(), plain[202]);

    // Under a hold, moving on moves the held sequence, which the hold's end hands on.
    {
        CEngineRandHold hold;
        AdvanceEngineRand(7);
        EXPECT_EQ(EngineRand(), plain[210]);
    }
    EXPECT_EQ(EngineRand(), plain[211]);
}

} // namespace
} // namespace Velto
