/*
 * Turns a laser's direction into the unit step it takes across the fields, and a step back into a
 * direction.
 */
#include "minigames/mirrors/laser_direction.h"

namespace Velto {

SBoardField DirectionToStep(LaserDirection direction) {
    switch (direction) {
    case LaserDirection::Up:
        return {0, -1};
    case LaserDirection::Down:
        return {0, 1};
    case LaserDirection::Left:
        return {-1, 0};
    case LaserDirection::Right:
        return {1, 0};
    case LaserDirection::None:
        break;
    }
    return {0, 0};
}

// Only the sign of the difference matters: (2, 5) to (2, 1) gives (0, -1), however far apart the
// fields are.
SBoardField StepBetween(const SBoardField& a, const SBoardField& b) {
    if (a.column == b.column && a.row != b.row)
        return {0, b.row > a.row ? 1 : -1};
    if (a.row == b.row && a.column != b.column)
        return {b.column > a.column ? 1 : -1, 0};
    return {0, 0};
}

// Accepts unit steps only; a longer one such as (0, 2) yields None, so pass distances through
// StepBetween first.
LaserDirection DirectionOfStep(const SBoardField& step) {
    if (step.column == 0 && step.row == -1)
        return LaserDirection::Up;
    if (step.column == 0 && step.row == 1)
        return LaserDirection::Down;
    if (step.column == -1 && step.row == 0)
        return LaserDirection::Left;
    if (step.column == 1 && step.row == 0)
        return LaserDirection::Right;
    return LaserDirection::None;
}

} // namespace Velto
