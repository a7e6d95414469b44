#include "game/hud/hint_random.h"

#include "core/random.h"

#include <cstdint>
#include <limits>

namespace Velto {
namespace {

// Into [0, kHintSeedModulus) whatever the sign; in 64 bits, so INT_MIN folds too.
int NormaliseSeed(std::int64_t seed) {
    const std::int64_t folded = ((seed % kHintSeedModulus) + kHintSeedModulus) % kHintSeedModulus;
    return static_cast<int>(folded);
}

struct SHintRandomState {
    int seed = NormaliseSeed(EngineRand());
    bool deterministic = false;
};

// Main thread only, like every hint search.
SHintRandomState& State() {
    static SHintRandomState state;
    return state;
}

// The seed is drawn at start-up, so the first query (a save, say) draws nothing of its own
// from the engine's generator.
[[maybe_unused]] const bool seedDrawnAtStartUp = (State(), true);

// Never negative; in 64 bits, as value % n + n can pass INT_MAX.
int Modulo(std::int64_t value, int n) { return static_cast<int>(((value % n) + n) % n); }

} // namespace

int HintRandom(int n) {
    if (n <= 0)
        return 0;
    SHintRandomState& state = State();
    if (!state.deterministic)
        return Modulo(EngineRand(), n);
    // The product can exceed 32 bits for seeds restored from old saves: take it in 64.
    state.seed = NormaliseSeed(static_cast<std::int64_t>(state.seed) * 32719 + 3);
    return Modulo(state.seed, n);
}

void SetHintSeed(int seed) { State().seed = NormaliseSeed(seed); }

int GetHintSeed() { return State().seed; }

void SetHintRandomDeterministic(bool on) { State().deterministic = on; }

bool IsHintRandomDeterministic() { return State().deterministic; }

std::string FormatHintSeedText(int seed) { return "seed" + std::to_string(seed); }

bool ParseHintSeedText(const std::string& text, int& outSeed) {
    constexpr std::size_t kPrefix = 4;
    if (text.compare(0, kPrefix, "seed") != 0 || text.size() == kPrefix)
        return false;
    std::size_t at = kPrefix;
    const bool negative = text[at] == '-';
    if (negative)
        ++at;
    if (at == text.size())
        return false;
    // Accumulated in 64 bits and stopped past the int range, so no digit count overflows.
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > kLimit)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    outSeed = static_cast<int>(value);
    return true;
}

} // namespace Velto
