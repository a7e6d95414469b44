// The shapes-fit texts as a project gives them: the first two bytes are a cell offset, the
// third a block count, and the rest holds a block text, a board text and a block-set text
// split at zero bytes. Both readers must keep every cell they report inside their grid, give
// the same grid for a rectangular text without carriage returns, and the fit test and the
// block sets must stay within their grids and the block count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "minigames/shapes_fit/shape_grid.h"

namespace {

void CheckGrid(const Velto::ShapeGrid& grid) {
    if (grid.GetWidth() < 0 || grid.GetHeight() < 0)
        std::abort();
    if (grid.GetCell(-1, 0) || grid.GetCell(0, -1) || grid.GetCell(grid.GetWidth(), 0) ||
        grid.GetCell(0, grid.GetHeight()))
        std::abort();
}

bool Rectangular(const std::string& text) {
    if (text.find('\r') != std::string::npos)
        return false;
    std::size_t width = std::string::npos, start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && !(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n'))
            continue;
        const std::size_t length = i - start;
        if (end && length == 0)
            break;
        if (width == std::string::npos)
            width = length;
        else if (length != width)
            return false;
        start = i + 2;
        ++i;
    }
    return width != 0 && width != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::int32_t dx = static_cast<std::int8_t>(data[0]) * 1000003;
    const std::int32_t dy = static_cast<std::int8_t>(data[1]);
    const std::int32_t count = data[2];
    std::vector<std::string> parts(1);
    for (std::size_t i = 3; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 3)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(3);
    std::vector<Velto::ShapeGrid> grids;
    for (std::size_t i = 0; i < 2; ++i) {
        Velto::ShapeGrid first, second;
        Velto::ParseShape(parts[i], first);
        Velto::ParseShapeRows(second, parts[i]);
        CheckGrid(first);
        CheckGrid(second);
        if (Rectangular(parts[i]) && !(first == second))
            std::abort();
        grids.push_back(first);
        grids.push_back(second);
    }
    for (const bool expected : {true, false}) {
        Velto::ShapeGrid::Fits(grids[0], grids[2], dx, dy, expected);
        Velto::ShapeGrid::Fits(grids[1], grids[3], dy, dx, expected);
    }
    std::int32_t column = 0, row = 0;
    const std::vector<Velto::SPlacedShape> others{{&grids[1], {static_cast<float>(dy), static_cast<float>(dx)}}};
    Velto::FindBoardCell({static_cast<float>(dx), static_cast<float>(dy)}, 100.0f, 100.0f, grids[2], grids[0], others,
                         (data[2] & 1) != 0, column, row);
    for (const auto& set : Velto::ParseBlockSets(parts[2], count))
        for (const std::int32_t index : set)
            if (index < 0 || index >= count)
                std::abort();
    return 0;
}
