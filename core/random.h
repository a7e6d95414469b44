#pragma once
// The engine's rand(): one seedable generator of 15-bit values (0..32767) shared by
// every thread, giving the same sequence on every platform for the same seed.

namespace Velto {

constexpr int kEngineRandMax = 32767;

// Starts the sequence again; the process starts as if seeded with 1.
void EngineSeedRand(unsigned int seed);
int EngineRand();

// Replays: the engine core's creation seeds the generator with this in place of the clock.
void FixEngineRandSeed(unsigned int seed);
// The fixed seed, when one is set.
bool GetFixedEngineRandSeed(unsigned int& outSeed);

// EngineRand() % 10000 / 10000: 0 to 0.9999 in steps of 0.0001.
float RandomUnitFloat();

// Sounds and songs draw from a second stream of the same generator, seeded with the first:
// a looped sound or a song starts again when the mixer has played it out, a moment of wall
// time, and its draws must not shift what the game draws from the first.
int SoundRand();
// SoundRand() % 10000 / 10000.
float SoundRandomUnitFloat();

} // namespace Velto
