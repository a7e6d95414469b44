/*
 * Turns the board's text into rows of cells and answers questions about their walls, sizes and
 * neighbours. ReadMazeBoardText goes through the text twice, first to measure and then to fill, so
 * both passes have to skip the same characters. The other functions keep no state, and those that
 * look up a cell treat a position outside the board as empty space or no cell, not as an error.
 */
#include "minigames/maze/maze_board_text.h"

#include <algorithm>
#include <cstddef>

namespace Velto {

namespace {

// None is a character that takes up no column; Empty does take one.
enum class CellKind { None, Empty, Wall, Key, Start, Finish };

CellKind KindOf(char c) {
    switch (c) {
    case '0':
    case ' ':
    case '.':
        return CellKind::Empty;
    case '1':
    case 'x':
    case 'X':
        return CellKind::Wall;
    case 'k':
    case 'K':
        return CellKind::Key;
    case 'c':
    case 'C':
        return CellKind::Start;
    case 'f':
    case 'F':
        return CellKind::Finish;
    default:
        return CellKind::None;
    }
}

// A backslash followed by "n" ends a row; the backslash itself is no cell.
bool EndsRow(std::string_view text, std::size_t i) { return i > 0 && text[i - 1] == '\\' && text[i] == 'n'; }

// A negative index turns into a huge unsigned one, so the single size check covers all four edges.
bool WallAt(const MazeRows& rows, std::int32_t column, std::int32_t row) {
    const auto r = static_cast<std::uint32_t>(row);
    const auto c = static_cast<std::uint32_t>(column);
    if (r >= rows.size() || c >= rows[r].size())
        return false;
    const CMazeBlock* cell = rows[r][c].get();
    return cell != nullptr && cell->isWall;
}

} // namespace

SMazeBoardText ReadMazeBoardText(std::string_view text) {
    // The rows' count and the widest row first, so that one block holds every cell: a board
    // of 100 x 100 would otherwise make ten thousand allocations.
    std::size_t textRows = 1;
    // Both counts start at 1, so even an empty text gives a board: 1 + 2 rows become 4, and a
    // width of 1 becomes 2.
    std::size_t width = 1;
    std::size_t cellsInRow = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (EndsRow(text, i)) {
            width = std::max(width, cellsInRow);
            ++textRows;
            cellsInRow = 0;
        } else if (KindOf(text[i]) != CellKind::None) {
            ++cellsInRow;
        }
    }
    // The last row has no terminator, so it is measured here.
    width = std::max(width, cellsInRow);
    if (width % 2 != 0)
        ++width;
    // A border row above and below, and one more for an even count.
    std::size_t rowCount = textRows + 2;
    if (rowCount % 2 != 0)
        ++rowCount;
    const std::shared_ptr<CMazeBlock[]> cells = std::make_shared<CMazeBlock[]>(rowCount * width);
    SMazeBoardText board;
    MazeRows& rows = board.rows;
    rows.resize(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        std::vector<std::shared_ptr<CMazeBlock>>& line = rows[r];
        line.reserve(width);
        for (std::size_t c = 0; c < width; ++c) {
            CMazeBlock* cell = &cells[r * width + c];
            cell->column = static_cast<std::int32_t>(c);
            cell->row = static_cast<std::int32_t>(r);
            // The aliasing constructor points at one cell but shares ownership of the whole block,
            // so a single held cell keeps all of them alive.
            line.emplace_back(cells, cell);
        }
    }
    // Text starts below the border row, whose cells stay open and are not walls.
    std::size_t row = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (EndsRow(text, i)) {
            ++row;
            column = 0;
            continue;
        }
        const CellKind kind = KindOf(text[i]);
        if (kind == CellKind::None)
            continue;
        // The index stays in range because the first pass counted the same cells; a shorter row
        // leaves empty cells at its right.
        const std::shared_ptr<CMazeBlock>& cell = rows[row][column++];
        cell->isWall = kind == CellKind::Wall;
        cell->hasKey = kind == CellKind::Key;
        cell->isFinish = kind == CellKind::Finish;
        // Of two starts the later.
        if (kind == CellKind::Start)
            board.start = cell;
    }
    return board;
}

std::shared_ptr<CMazeBlock> MazeBlockAt(const MazeRows& rows, std::uint32_t column, std::uint32_t row) {
    if (row >= rows.size() || column >= rows[row].size())
        return nullptr;
    return rows[row][column];
}

vec2 MazeCellSize(const MazeRows& rows, float width, float height) {
    if (rows.empty() || rows.front().empty())
        return {0.0f, 0.0f};
    return {width / static_cast<float>(rows.front().size()), height / static_cast<float>(rows.size())};
}

// Walls at the top left and bottom left give 8 + 2 = 10; cells off the board count as open.
std::int32_t MazePieceIndex(const MazeRows& rows, std::int32_t column, std::int32_t row) {
    return (WallAt(rows, column, row) ? 8 : 0) + (WallAt(rows, column + 1, row) ? 4 : 0) +
           (WallAt(rows, column, row + 1) ? 2 : 0) + (WallAt(rows, column + 1, row + 1) ? 1 : 0);
}

vec2 MazeDirectionStep(std::int32_t code) {
    // The remainder of a negative code is negative, hence the second step: -1 gives 3, which is
    // up.
    switch (((code % 4) + 4) % 4) {
    case 0:
        return {1.0f, 0.0f};
    case 1:
        return {0.0f, 1.0f};
    case 2:
        return {-1.0f, 0.0f};
    default:
        return {0.0f, -1.0f};
    }
}

} // namespace Velto
