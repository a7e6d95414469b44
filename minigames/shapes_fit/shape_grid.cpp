/*
 * Turns puzzle texts into bit-packed grids and works out where a dropped block may lie on a board.
 * Cells are stored row by row, 32 to a word, so an index depends on the width, which has to be
 * settled before rows below the first are written. FindBoardCell divides a corner by the cell
 * size, snaps it, and runs one fit test against the board and then against the other placed
 * blocks. Texts asking for too many cells lose cells or leave an empty grid, with no error
 * reported.
 */
#include "minigames/shapes_fit/shape_grid.h"

#include "core/string_utils.h"
#include "core/value_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

namespace {

// Boards and blocks are a few cells wide; a text asking for more than this many cells is
// not a shape, and the cells past it are not kept.
constexpr std::uint64_t kMaxShapeCells = 1u << 20;
// Snapped cells are kept this far inside the int range, so offsets between them never overflow.
constexpr float kCellLimit = 1.0e9f;

bool IsRowBreak(const std::string& text, std::size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
}

} // namespace

const vec2 ShapeGrid::UnsetPosition{-2147483648.0f, -2147483648.0f};

bool ShapeGrid::GetBit(std::uint64_t index) const {
    if (index >= bitCount_)
        return false;
    return (words_[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u;
}

bool ShapeGrid::GetCell(std::int32_t x, std::int32_t y) const {
    // An x at or past the width has to be refused here, because its index belongs to the next row:
    // in a grid 4 wide, (4, 0) would read (0, 1).
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    return GetBit(static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(y) + static_cast<std::uint64_t>(x));
}

void ShapeGrid::SetCell(std::int32_t column, std::int32_t row, bool filled) {
    if (column < 0 || row < 0)
        return;
    // The index uses the width from before this write: in a grid 3 wide, column 1 of row 2 is bit
    // 7. Stored bits are not moved when the width grows below, so cells under row 0 would then
    // change place.
    const std::uint64_t index =
        static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(row) + static_cast<std::uint64_t>(column);
    if (index >= kMaxShapeCells)
        return;
    if (index >= bitCount_) {
        bitCount_ = static_cast<std::uint32_t>(index + 1);
        words_.resize((bitCount_ + 31) / 32, 0u);
    }
    const std::uint32_t mask = 1u << (index % 32);
    if (filled)
        words_[static_cast<std::size_t>(index / 32)] |= mask;
    else
        words_[static_cast<std::size_t>(index / 32)] &= ~mask;
    width_ = std::max(width_, column + 1);
    height_ = std::max(height_, row + 1);
}

void ShapeGrid::Reset(std::int32_t width, std::int32_t height) {
    words_.clear();
    bitCount_ = 0;
    width_ = 0;
    height_ = 0;
    if (width <= 0 || height <= 0)
        return;
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (cells > kMaxShapeCells)
        return;
    width_ = width;
    height_ = height;
    bitCount_ = static_cast<std::uint32_t>(cells);
    words_.assign((bitCount_ + 31) / 32, 0u);
}

// Expecting true asks whether the shape lies wholly on filled cells of the target, expecting false
// whether it overlaps none of them. A cell past the target's edge thus fails the first question
// and passes the second.
bool ShapeGrid::Fits(const ShapeGrid& shape, const ShapeGrid& target, std::int32_t dx, std::int32_t dy,
                     bool expected) {
    if (shape.width_ <= 0 || shape.height_ <= 0)
        return true;
    for (std::int32_t x = 0; x < shape.width_; ++x) {
        for (std::int32_t y = 0; y < shape.height_; ++y) {
            if (!shape.GetCell(x, y))
                continue;
            const std::int64_t tx = static_cast<std::int64_t>(x) + dx;
            const std::int64_t ty = static_cast<std::int64_t>(y) + dy;
            bool value = false;
            if (tx >= 0 && ty >= 0 && tx < target.width_ && ty < target.height_)
                value = target.GetCell(static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty));
            if (value != expected)
                return false;
        }
    }
    return true;
}

bool ShapeGrid::operator==(const ShapeGrid& other) const {
    if (width_ != other.width_ || height_ != other.height_)
        return false;
    // Cells are compared rather than words, because SetCell stores bits only up to the highest
    // index written and grids that look equal can differ in bit count.
    for (std::int32_t y = 0; y < height_; ++y)
        for (std::int32_t x = 0; x < width_; ++x)
            if (GetCell(x, y) != other.GetCell(x, y))
                return false;
    return true;
}

bool IsFilledShapeCharacter(char c) { return c != ' ' && c != '0' && c != '.'; }

void ParseShape(const std::string& text, ShapeGrid& grid) {
    // The widest row first: cells are indexed with the width in force, so a longer row met
    // later would otherwise spill into the rows below.
    std::int32_t widest = 0;
    std::int32_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsRowBreak(text, i)) {
            column = 0;
            ++i;
        } else if (text[i] == '\r') {
            // A carriage return does not widen the layout by itself: after "ab" the widest row
            // stays 2, but between a and b it makes 3.
            ++column;
        } else {
            widest = std::max(widest, ++column);
        }
        if (column > static_cast<std::int32_t>(kMaxShapeCells))
            column = static_cast<std::int32_t>(kMaxShapeCells);
    }
    if (widest > grid.GetWidth())
        grid.SetLayoutWidth(widest);
    column = 0;
    std::int32_t row = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsRowBreak(text, i)) {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        // Empty cells are written too, so a last row of dots still counts towards the height,
        // while a break with nothing after it adds no row.
        if (text[i] != '\r')
            grid.SetCell(column, row, IsFilledShapeCharacter(text[i]));
        if (column < static_cast<std::int32_t>(kMaxShapeCells))
            ++column;
    }
}

void ParseShapeRows(ShapeGrid& grid, const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsRowBreak(text, i))
            continue;
        rows.push_back(text.substr(start, i - start));
        start = i + 2;
        ++i;
    }
    if (start < text.size())
        rows.push_back(text.substr(start));
    std::size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    // Clearing first means a text refused below leaves an empty grid, not the previous shape.
    grid.Reset(0, 0);
    if (width == 0 || rows.empty() || width > kMaxShapeCells || rows.size() > kMaxShapeCells)
        return;
    grid.Reset(static_cast<std::int32_t>(width), static_cast<std::int32_t>(rows.size()));
    // Reset also limits the product, which the tests above do not: 2000 rows of 2000 characters
    // pass them but exceed 1048576 cells.
    if (grid.GetWidth() == 0)
        return;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (IsFilledShapeCharacter(rows[r][c]))
                grid.SetCell(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), true);
}

// The shift makes the value positive, so truncation acts as floor: -0.7 gives 9999.8, then 9999,
// then -1. Below -10000.5 the two ways part: -10001.2 gives -10000 here and -10001 in
// SnapCellSecond. NaN passes through clamp and has no int value, so FindBoardCell rejects it
// beforehand.
std::int32_t SnapCellFirst(float v) {
    const float clamped = std::clamp(v, -kCellLimit, kCellLimit);
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(clamped) + 10000.5)) - 10000;
}

std::int32_t SnapCellSecond(float v) {
    const float clamped = std::clamp(v, -kCellLimit, kCellLimit);
    return static_cast<std::int32_t>(std::floor(static_cast<double>(clamped) + 0.5));
}

bool FindBoardCell(const vec2& corner, float boardWidth, float boardHeight, const ShapeGrid& board,
                   const ShapeGrid& block, const std::vector<SPlacedShape>& others, bool firstRounding,
                   std::int32_t& outColumn, std::int32_t& outRow) {
    if (board.GetWidth() <= 0 || board.GetHeight() <= 0)
        return false;
    const float cellW = boardWidth / static_cast<float>(board.GetWidth());
    const float cellH = boardHeight / static_cast<float>(board.GetHeight());
    // The negated comparisons refuse a NaN size as well.
    if (!(cellW > 0.0f) || !(cellH > 0.0f) || !std::isfinite(cellW) || !std::isfinite(cellH))
        return false;
    const float u = corner.x / cellW;
    const float v = corner.y / cellH;
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    // On a board 400 wide with 8 columns a cell is 50, so a corner at 130 gives 2.6 and column 3.
    const std::int32_t column = firstRounding ? SnapCellFirst(u) : SnapCellSecond(u);
    const std::int32_t row = firstRounding ? SnapCellFirst(v) : SnapCellSecond(v);
    if (!ShapeGrid::Fits(block, board, column, row, true))
        return false;
    for (const SPlacedShape& other : others) {
        if (other.grid == nullptr)
            continue;
        const vec2& at = other.coordinates;
        if (ShapeGrid::IsUnset(at))
            continue;
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
            continue;
        const auto oc = static_cast<std::int32_t>(std::clamp(at.x, -kCellLimit, kCellLimit));
        const auto orow = static_cast<std::int32_t>(std::clamp(at.y, -kCellLimit, kCellLimit));
        // The offset is taken from the other grid's origin: with the block at column 3 and the
        // other at 5, dx is -2 and the block's cell 2 meets the other's cell 0.
        if (!ShapeGrid::Fits(block, *other.grid, column - oc, row - orow, false))
            return false;
    }
    outColumn = column;
    outRow = row;
    return true;
}

std::vector<std::vector<std::int32_t>> ParseBlockSets(const std::string& text, std::int32_t blockCount) {
    std::vector<std::vector<std::int32_t>> sets;
    std::vector<std::string> lines;
    SplitString(text, lines, "\\n", false);
    for (const std::string& each : lines) {
        const std::string line = TrimString(each, " \t\r\n");
        if (line.empty())
            continue;
        std::vector<std::string> pieces;
        SplitString(line, pieces, ",", true);
        if (pieces.empty())
            continue;
        // The set is added before its numbers are checked, so a line with none in range still
        // yields an empty set. With 4 blocks, "2,5" gives just index 1.
        std::vector<std::int32_t>& set = sets.emplace_back();
        for (const std::string& piece : pieces) {
            const std::int32_t k = StringToInt(piece);
            if (k >= 1 && k <= blockCount)
                set.push_back(k - 1);
        }
    }
    return sets;
}

} // namespace Velto
