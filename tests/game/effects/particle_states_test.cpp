// The particle states' window: deaths at the front, births that slide the window back to the
// start of its block or grow it, and records read back field by field.
#include "game/effects/particle_states.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>

namespace Velto::Test {
namespace particle_states {
namespace {

// Particle k's fields all tell k apart.
SParticleState ParticleOf(std::size_t k) {
    const float f = static_cast<float>(k);
    SParticleState particle;
    particle.lifeTime = 100.0f + f;
    particle.birthWidth = 1.0f + f;
    particle.birthHeight = 2.0f + f;
    particle.birthColor = {0.001f * f, 0.002f * f, 0.003f * f, 0.004f * f};
    particle.rotationSpeed = 3.0f + f;
    particle.gravity = {4.0f + f, 5.0f + f};
    particle.damping = {6.0f + f, 7.0f + f};
    particle.age = 8.0f + f;
    particle.velocity = {9.0f + f, 10.0f + f, 11.0f + f};
    return particle;
}

void ExpectHolds(const CParticleStates& states, const std::deque<std::size_t>& want) {
    ASSERT_EQ(states.size(), want.size());
    for (std::size_t at = 0; at < want.size(); ++at) {
        SCOPED_TRACE(at);
        const SParticleState got = states[at];
        const SParticleState expected = ParticleOf(want[at]);
        EXPECT_EQ(got.lifeTime, expected.lifeTime);
        EXPECT_EQ(got.birthWidth, expected.birthWidth);
        EXPECT_EQ(got.birthHeight, expected.birthHeight);
        EXPECT_EQ(got.birthColor.r, expected.birthColor.r);
        EXPECT_EQ(got.birthColor.a, expected.birthColor.a);
        EXPECT_EQ(got.rotationSpeed, expected.rotationSpeed);
        EXPECT_EQ(got.gravity.y, expected.gravity.y);
        EXPECT_EQ(got.damping.x, expected.damping.x);
        EXPECT_EQ(got.age, expected.age);
        EXPECT_EQ(got.velocity.z, expected.velocity.z);
        // The arrays read the same window as the records.
        EXPECT_EQ(states.Array(CParticleStates::kVelocityY)[at], expected.velocity.y);
    }
}

// A steady stream, oldest out first, many times round its room: the window slides back
// without growing, and every particle keeps its fields and its place.
TEST(ParticleStates, ASteadyStreamSlidesBackWithoutGrowing) {
    CParticleStates states;
    states.reserve(40);
    const std::size_t room = states.capacity();
    std::deque<std::size_t> want;
    std::size_t next = 0;
    for (; next < 36; ++next) {
        states.push_back(ParticleOf(next));
        want.push_back(next);
    }
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const std::size_t dying = 1 + static_cast<std::size_t>(round % 3);
        states.DropFront(dying);
        for (std::size_t k = 0; k < dying; ++k) {
            want.pop_front();
            states.push_back(ParticleOf(next));
            want.push_back(next++);
        }
        ExpectHolds(states, want);
        ASSERT_EQ(states.capacity(), room);
    }
}

TEST(ParticleStates, DropsGrowthAndClearsKeepTheWindowRight) {
    CParticleStates states;
    std::deque<std::size_t> want;
    for (std::size_t k = 0; k < 10; ++k) {
        states.push_back(ParticleOf(k));
        want.push_back(k);
    }
    states.DropFront(4);
    want.erase(want.begin(), want.begin() + 4);
    // Past the first room with the window away from the start.
    for (std::size_t k = 10; k < 200; ++k) {
        states.push_back(ParticleOf(k));
        want.push_back(k);
    }
    ExpectHolds(states, want);

    // More than are held drops them all.
    states.DropFront(1000);
    EXPECT_TRUE(states.empty());
    states.push_back(ParticleOf(7));
    ExpectHolds(states, {7});

    states.DropFront(0);
    states.Truncate(5);
    ExpectHolds(states, {7});
    states.clear();
    EXPECT_TRUE(states.empty());
    states.push_back(ParticleOf(3));
    states.push_back(ParticleOf(4));
    states.Set(1, ParticleOf(9));
    ExpectHolds(states, {3, 9});
}

} // namespace
} // namespace particle_states
} // namespace Velto::Test
