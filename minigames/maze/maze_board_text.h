#pragma once
// The maze board's text: one character per cell, a backslash followed by "n" (two
// characters, as typed in a one-line field) ends a row. "0", space and "." are empty cells,
// "1"/"x" walls, "k" keys, "c" the start, "f" a finish (either case); everything else is
// skipped. The board is padded to an even width and an even number of rows, with a border
// row above and below. Any bytes are read; nothing here touches objects.
#include "core/math_types.h"
#include "minigames/maze/maze_block.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Velto {

using MazeRows = std::vector<std::vector<std::shared_ptr<CMazeBlock>>>;

struct SMazeBoardText {
    MazeRows rows;
    // Of two starts the later; empty without one.
    std::shared_ptr<CMazeBlock> start;
};

SMazeBoardText ReadMazeBoardText(std::string_view text);

// The cell, or empty past the end of the rows or of its row.
std::shared_ptr<CMazeBlock> MazeBlockAt(const MazeRows& rows, std::uint32_t column, std::uint32_t row);

// The size of one cell when the board fills width x height; zero for an empty board.
vec2 MazeCellSize(const MazeRows& rows, float width, float height);

// The wall pattern of the 2 x 2 group whose top-left cell is (column, row): top-left 8,
// top-right 4, bottom-left 2, bottom-right 1.
std::int32_t MazePieceIndex(const MazeRows& rows, std::int32_t column, std::int32_t row);

// The unit step of a direction code, taken modulo 4.
vec2 MazeDirectionStep(std::int32_t code);

} // namespace Velto
