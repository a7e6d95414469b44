#pragma once
// What the circuit's connectors and the pipe pieces share: the quarter-turn steps, the eased
// progress of a running turn, the gate every click passes and the four open sides of a piece
// turned by whole quarter turns.
#include <array>
#include <cstdint>

namespace Velto {

class CBaseMinigame;

inline constexpr float kFlowQuarterTurn = 1.5707964f;
inline constexpr float kFlowFullTurn = 6.2831855f;

// Sides in screen terms.
enum FlowSide : std::uint8_t { kFlowUp = 0, kFlowRight = 1, kFlowDown = 2, kFlowLeft = 3 };

// The authored openings of the base orientation, indexed by FlowSide.
using FlowOpenings = std::array<bool, 4>;

// Whether the side faces an opening after `state` clockwise quarter turns; a state outside
// 0 to 3 opens nothing.
inline bool IsFlowSideOpen(const FlowOpenings& base, std::int32_t state, FlowSide side) {
    if (state < 0 || state > 3)
        return false;
    // Turning clockwise brings the base side counter-clockwise of it round to this side.
    return base[static_cast<std::size_t>((static_cast<std::int32_t>(side) - state + 4) % 4)];
}

// 0 at the start of a turn, 1 at its end, easing in and out; duration must be positive.
float FlowTurnProgress(float elapsed, float duration);

// A left (0) or touch (3) click may turn a piece: the minigame exists, is active and not
// finished nor time-frozen, and the cursor's current type is shown.
bool FlowClickAllowed(const CBaseMinigame* minigame, std::int32_t button);

} // namespace Velto
