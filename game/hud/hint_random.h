#pragma once
// The one source of randomness in hints. Normally the engine's rand(); while deterministic
// (a seeded automatic-play search) a small generator of its own that depends only on the
// stored hint seed, so the search can be repeated from a saved game.
#include <string>

namespace Velto {

// The generator's modulus: seeds live in [0, kHintSeedModulus).
constexpr int kHintSeedModulus = 32749;

// A value in [0, n); 0 for n <= 0.
int HintRandom(int n);
// Any value is taken, folded into [0, kHintSeedModulus).
void SetHintSeed(int seed);
int GetHintSeed();
void SetHintRandomDeterministic(bool on);
bool IsHintRandomDeterministic();

// The seed as a saved game keeps it: "seed" and the decimal number.
std::string FormatHintSeedText(int seed);
// The number of such a text; false, and the output untouched, for any other text or a number
// outside the 32-bit range.
bool ParseHintSeedText(const std::string& text, int& outSeed);

} // namespace Velto
