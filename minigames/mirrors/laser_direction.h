#pragma once
// Directions of a laser on the board of fields; rows grow downwards, so Up decreases the row.
#include <cstdint>

namespace Velto {

enum class LaserDirection : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

struct SBoardField {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const SBoardField&, const SBoardField&) = default;
};

// None has no step of its own: (0, 0), so nothing walks along it.
SBoardField DirectionToStep(LaserDirection direction);
// The unit step from a towards b when they share a row or a column; (0, 0) otherwise.
SBoardField StepBetween(const SBoardField& a, const SBoardField& b);
LaserDirection DirectionOfStep(const SBoardField& step);

} // namespace Velto
