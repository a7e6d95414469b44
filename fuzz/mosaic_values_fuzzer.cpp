// The switchable mosaic's texts over arbitrary bytes: each line is read both as a
// "Required Positions" entry and as a "ReceiveCustomValue" text. An entry is kept exactly when
// it has three ':' fields; a value gives two moves on the two axes with a finite amount, and
// only for the axis letters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/pack_b/switchable_mosaic_minigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> entries;
    std::size_t expected = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        entries.push_back(text.substr(start, end - start));
        expected += std::count(entries.back().begin(), entries.back().end(), ':') == 2 ? 1 : 0;
        start = end + 1;
    }
    if (Velto::ParseMosaicRequiredPositions(entries).size() != expected)
        std::abort();
    for (const std::string& entry : entries) {
        Velto::SMosaicMove first;
        Velto::SMosaicMove second;
        const bool queued = Velto::ParseMosaicCustomValue(entry, first, second);
        const std::string_view axis = std::string_view(entry).substr(0, entry.find(':'));
        const bool expectQueued = std::count(entry.begin(), entry.end(), ':') >= 2 && (axis == "h" || axis == "v");
        if (queued != expectQueued)
            std::abort();
        if (!queued)
            continue;
        if (!std::isfinite(first.amount) || first.vertical != (axis == "v") || second.vertical == first.vertical ||
            second.index != first.index || second.amount != first.amount)
            std::abort();
    }
    return 0;
}
