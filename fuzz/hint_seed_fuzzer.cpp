// The hint seed as a saved game gives it back: any text goes through the parser, and a seed
// it accepts is folded into range and drives the seeded generator without leaving [0, n).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/hud/hint_random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int seed = 0;
    if (!Velto::ParseHintSeedText(text, seed))
        return 0;
    int again = 0;
    if (!Velto::ParseHintSeedText(Velto::FormatHintSeedText(seed), again) || again != seed)
        std::abort();
    Velto::SetHintSeed(seed);
    if (Velto::GetHintSeed() < 0 || Velto::GetHintSeed() >= Velto::kHintSeedModulus)
        std::abort();
    Velto::SetHintRandomDeterministic(true);
    for (const int n : {1, 2, 7, 32749, 1 << 30}) {
        const int value = Velto::HintRandom(n);
        if (value < 0 || value >= n)
            std::abort();
    }
    Velto::SetHintRandomDeterministic(false);
    return 0;
}
