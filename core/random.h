#pragma once
// The engine's rand(): one seedable generator of 15-bit values (0..32767) shared by
// every thread, giving the same sequence on every platform for the same seed.

#include <cstdint>

namespace Velto {

constexpr int kEngineRandMax = 32767;

// The generator's step, and the draw a state gives.
constexpr std::uint32_t NextEngineRandState(std::uint32_t state) { return state * 214013u + 2531011u; }
constexpr int EngineRandValueOf(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }
// A draw as a fraction: value % 10000 / 10000.
constexpr float UnitFloatOf(int value) { return static_cast<float>(value % 10000) / 10000.0f; }

// Starts the sequence again; the process starts as if seeded with 1.
void EngineSeedRand(unsigned int seed);
int EngineRand();

// Replays: the engine core's creation seeds the generator with this in place of the clock.
void FixEngineRandSeed(unsigned int seed);
// The fixed seed, when one is set.
bool GetFixedEngineRandSeed(unsigned int& outSeed);

// EngineRand() % 10000 / 10000: 0 to 0.9999 in steps of 0.0001.
float RandomUnitFloat();

// Where the shared stream stands, for a run of draws apart from it (CEngineRandHold).
std::uint32_t GetEngineRandState();
// Moves the shared stream on by so many draws, as that many plain calls here would.
void AdvanceEngineRand(std::uint64_t draws);

// While one lives, EngineRand() on the thread that made it steps a copy of the stream kept
// here, without the shared stream's atomic exchange on every draw; its end moves the shared
// stream on by as many draws, so the draws and where the stream stands after them are those
// of plain calls. For a long run of draws on one thread, a search say; Draw() is the same draw
// inline, for the tightest loops. A draw another thread makes meanwhile still moves the stream
// on, though it repeats a value given out here. A hold made under another on the same thread
// draws from that one.
//
// Apart, a hold draws from the state it is given and its end leaves the shared stream alone:
// for work on a worker whose draws must not fall between the game's own at whatever moment
// the worker reaches them. Its owner takes the state on the game's thread beforehand and, when
// it takes the work in, moves the stream on by GetDraws(), where the same work done there
// would have drawn.
class CEngineRandHold {
public:
    CEngineRandHold();
    explicit CEngineRandHold(std::uint32_t apartFrom);
    ~CEngineRandHold();
    CEngineRandHold(const CEngineRandHold&) = delete;
    CEngineRandHold& operator=(const CEngineRandHold&) = delete;

    // EngineRand(), and RandomUnitFloat().
    int Draw() {
        CEngineRandHold& held = *owner_;
        held.state_ = NextEngineRandState(held.state_);
        ++held.draws_;
        return EngineRandValueOf(held.state_);
    }
    float UnitFloat() { return UnitFloatOf(Draw()); }
    // The draws made under this hold (and those nested in it) so far.
    std::uint64_t GetDraws() const { return owner_->draws_; }

private:
    friend int EngineRand();
    friend void EngineSeedRand(unsigned int seed);
    friend void AdvanceEngineRand(std::uint64_t draws);
    CEngineRandHold* owner_ = this;
    std::uint32_t state_ = 0;
    std::uint64_t draws_ = 0;
    bool apart_ = false;
};

// Sounds and songs draw from a second stream of the same generator, seeded with the first:
// a looped sound or a song starts again when the mixer has played it out, a moment of wall
// time, and its draws must not shift what the game draws from the first.
int SoundRand();
// SoundRand() % 10000 / 10000.
float SoundRandomUnitFloat();

} // namespace Velto
