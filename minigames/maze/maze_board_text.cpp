#include "minigames/maze/maze_board_text.h"

#include <algorithm>
#include <cstddef>

namespace Velto {

namespace {

std::shared_ptr<CMazeBlock> EmptyCell() { return std::make_shared<CMazeBlock>(); }

bool WallAt(const MazeRows& rows, std::int32_t column, std::int32_t row) {
    const std::shared_ptr<CMazeBlock> cell =
        MazeBlockAt(rows, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    return cell && cell->isWall;
}

} // namespace

SMazeBoardText ReadMazeBoardText(std::string_view text) {
    SMazeBoardText board;
    MazeRows& rows = board.rows;
    rows.emplace_back();
    std::size_t width = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i > 0 && text[i - 1] == '\\' && c == 'n') {
            width = std::max(width, rows.back().size());
            rows.emplace_back();
            continue;
        }
        std::shared_ptr<CMazeBlock> cell;
        switch (c) {
        case '0':
        case ' ':
        case '.':
            cell = EmptyCell();
            break;
        case '1':
        case 'x':
        case 'X':
            cell = EmptyCell();
            cell->isWall = true;
            break;
        case 'k':
        case 'K':
            cell = EmptyCell();
            cell->hasKey = true;
            break;
        case 'c':
        case 'C':
            cell = EmptyCell();
            board.start = cell;
            break;
        case 'f':
        case 'F':
            cell = EmptyCell();
            cell->isFinish = true;
            break;
        default:
            break;
        }
        if (cell)
            rows.back().push_back(std::move(cell));
    }
    width = std::max(width, rows.back().size());
    if (width % 2 != 0)
        ++width;
    rows.insert(rows.begin(), std::vector<std::shared_ptr<CMazeBlock>>{});
    rows.emplace_back();
    if (rows.size() % 2 != 0)
        rows.emplace_back();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::shared_ptr<CMazeBlock>>& line = rows[r];
        line.reserve(width);
        while (line.size() < width)
            line.push_back(EmptyCell());
        for (std::size_t c = 0; c < line.size(); ++c) {
            line[c]->column = static_cast<std::int32_t>(c);
            line[c]->row = static_cast<std::int32_t>(r);
        }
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

std::int32_t MazePieceIndex(const MazeRows& rows, std::int32_t column, std::int32_t row) {
    return (WallAt(rows, column, row) ? 8 : 0) + (WallAt(rows, column + 1, row) ? 4 : 0) +
           (WallAt(rows, column, row + 1) ? 2 : 0) + (WallAt(rows, column + 1, row + 1) ? 1 : 0);
}

vec2 MazeDirectionStep(std::int32_t code) {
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
