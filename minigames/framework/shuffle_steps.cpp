/*
 * Cuts a stored shuffle count to what its board can use.
 */
#include "minigames/framework/shuffle_steps.h"

#include <algorithm>

namespace Velto {

std::uint32_t BoundShuffleSteps(std::int64_t stored, std::size_t pieces) {
    // Comes before the cast to unsigned, which would turn -1 into a huge count.
    if (stored <= 0)
        return 0;
    // 30 pieces allow 3000 steps; 200 pieces allow 10000, not 20000.
    const std::uint64_t usable =
        std::min<std::uint64_t>(std::uint64_t{pieces} * kShuffleStepsPerPiece, kMaxShuffleSteps);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(stored), usable));
}

} // namespace Velto
