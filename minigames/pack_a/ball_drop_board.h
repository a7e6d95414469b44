#pragma once
// The ball drop's board text read apart from any object: "#" a wall cell, "_" an empty cell,
// "@" an empty cell with a ball on it; every other character takes no cell. Rows are split by
// line breaks or by a backslash and "n"; a line break at the very end makes no extra row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

struct BallDropBall {
    std::int32_t row = 0;
    std::int32_t cell = 0;
};

struct BallDropBoard {
    // One list per row, top first: 1 a wall, 0 empty.
    std::vector<std::vector<std::int32_t>> rows;
    // In reading order.
    std::vector<BallDropBall> balls;
};

// Larger boards are refused: nothing the builder makes could be played on them.
inline constexpr std::size_t kBallDropMaxRows = 256;
inline constexpr std::size_t kBallDropMaxCells = 256;

// False, and the board left empty, for a text over the limits.
bool ReadBallDropBoard(const std::string& text, BallDropBoard& board);

} // namespace Velto
