#include "core/random.h"

#include <atomic>
#include <cstdint>

namespace Velto {
namespace {

std::atomic<std::uint32_t> randState{1};
std::atomic<std::uint32_t> soundRandState{1};
std::atomic<bool> seedFixed{false};
std::atomic<std::uint32_t> fixedSeed{0};

std::uint32_t NextState(std::uint32_t state) {
    return state * 214013u + 2531011u;
}

int Draw(std::atomic<std::uint32_t>& stream) {
    std::uint32_t state = stream.load(std::memory_order_relaxed);
    std::uint32_t next = NextState(state);
    while (!stream.compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = NextState(state);
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

} // namespace

void EngineSeedRand(unsigned int seed) {
    randState.store(seed, std::memory_order_relaxed);
    soundRandState.store(seed, std::memory_order_relaxed);
}

int EngineRand() { return Draw(randState); }

int SoundRand() { return Draw(soundRandState); }

float SoundRandomUnitFloat() {
    return static_cast<float>(SoundRand() % 10000) / 10000.0f;
}

void FixEngineRandSeed(unsigned int seed) {
    fixedSeed.store(seed, std::memory_order_relaxed);
    seedFixed.store(true, std::memory_order_release);
}

bool GetFixedEngineRandSeed(unsigned int& outSeed) {
    if (!seedFixed.load(std::memory_order_acquire))
        return false;
    outSeed = fixedSeed.load(std::memory_order_relaxed);
    return true;
}

float RandomUnitFloat() {
    return static_cast<float>(EngineRand() % 10000) / 10000.0f;
}

} // namespace Velto
