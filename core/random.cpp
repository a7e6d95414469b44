/*
 * Steps two atomic streams of one linear congruential generator, one for the game and one for
 * sounds, and lets a thread divert its game draws to a hold. EngineRand uses the thread's hold
 * while heldHere is set and the shared state otherwise; seeding and advancing look for a hold too.
 * When a hold that is not apart ends, its draw count moves the shared stream on in one jump.
 */
#include "core/random.h"

#include <atomic>
#include <cstdint>

namespace Velto {
namespace {

std::atomic<std::uint32_t> randState{1};
std::atomic<std::uint32_t> soundRandState{1};
std::atomic<bool> seedFixed{false};
std::atomic<std::uint32_t> fixedSeed{0};

int Draw(std::atomic<std::uint32_t>& stream) {
    std::uint32_t state = stream.load(std::memory_order_relaxed);
    std::uint32_t next = NextEngineRandState(state);
    // A failed exchange reloads state, so next is worked out again from what the other thread
    // left.
    while (!stream.compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = NextEngineRandState(state);
    return EngineRandValueOf(next);
}

// The state so many draws on: the steps composed by squaring.
std::uint32_t Advance(std::uint32_t state, std::uint64_t steps) {
    // One step is state * mul + add modulo 2^32: stepping 0 gives add, and stepping 1 gives mul +
    // add.
    std::uint32_t add = NextEngineRandState(0u);
    std::uint32_t mul = NextEngineRandState(1u) - add;
    std::uint32_t totalMul = 1u;
    std::uint32_t totalAdd = 0u;
    for (; steps > 0; steps >>= 1) {
        if ((steps & 1u) != 0) {
            totalMul *= mul;
            totalAdd = totalAdd * mul + add;
        }
        // Makes the step twice as long: x * mul + add applied twice is mul * mul * x + (mul + 1) *
        // add, so add must change before mul does. For 5 steps the rounds for 1 and 4 are taken.
        add = (mul + 1u) * add;
        mul *= mul;
    }
    return totalMul * state + totalAdd;
}

thread_local CEngineRandHold* heldHere = nullptr;

} // namespace

void EngineSeedRand(unsigned int seed) {
    randState.store(seed, std::memory_order_relaxed);
    soundRandState.store(seed, std::memory_order_relaxed);
    if (CEngineRandHold* hold = heldHere) {
        hold->state_ = seed;
        // The shared stream restarts from the same seed, so only draws made after this are still
        // owed to it.
        hold->draws_ = 0;
    }
}

int EngineRand() {
    if (CEngineRandHold* hold = heldHere)
        return hold->Draw();
    return Draw(randState);
}

int SoundRand() { return Draw(soundRandState); }

CEngineRandHold::CEngineRandHold() {
    // A nested hold only points at the outer one, which does the drawing and counting and so must
    // outlive it.
    if (heldHere != nullptr) {
        owner_ = heldHere;
        return;
    }
    state_ = randState.load(std::memory_order_relaxed);
    heldHere = this;
}

CEngineRandHold::CEngineRandHold(std::uint32_t apartFrom) {
    if (heldHere != nullptr) {
        owner_ = heldHere;
        return;
    }
    state_ = apartFrom;
    apart_ = true;
    heldHere = this;
}

CEngineRandHold::~CEngineRandHold() {
    if (owner_ != this)
        return;
    // Cleared first, or AdvanceEngineRand would find this hold and move it on instead of the
    // shared stream.
    heldHere = nullptr;
    // Where no other thread drew, this leaves the stream where the held draws left it; else the
    // held draws come on top of the others'.
    if (!apart_)
        AdvanceEngineRand(draws_);
}

std::uint32_t GetEngineRandState() { return randState.load(std::memory_order_relaxed); }

void AdvanceEngineRand(std::uint64_t draws) {
    if (draws == 0)
        return;
    if (CEngineRandHold* hold = heldHere) {
        hold->state_ = Advance(hold->state_, draws);
        hold->draws_ += draws;
        return;
    }
    std::uint32_t expected = randState.load(std::memory_order_relaxed);
    while (!randState.compare_exchange_weak(expected, Advance(expected, draws), std::memory_order_relaxed)) {
    }
}

float SoundRandomUnitFloat() { return UnitFloatOf(SoundRand()); }

void FixEngineRandSeed(unsigned int seed) {
    fixedSeed.store(seed, std::memory_order_relaxed);
    // Release pairs with the acquire in GetFixedEngineRandSeed: a reader that sees the flag also
    // sees the seed.
    seedFixed.store(true, std::memory_order_release);
}

bool GetFixedEngineRandSeed(unsigned int& outSeed) {
    if (!seedFixed.load(std::memory_order_acquire))
        return false;
    outSeed = fixedSeed.load(std::memory_order_relaxed);
    return true;
}

float RandomUnitFloat() { return UnitFloatOf(EngineRand()); }

} // namespace Velto
