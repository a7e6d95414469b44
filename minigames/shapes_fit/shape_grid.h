#pragma once
// The shapes-fit puzzles' grids: a board or a block as a packed grid of filled and empty
// cells, read from a short text (rows split by the two characters backslash and n), the
// fit test of one grid over another at a cell offset, the snapping of a dropped block's
// corner to a board cell and the block-set text of the first form.
#include "core/math_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class ShapeGrid {
public:
    // A block's board coordinates when it is not on the board.
    static const vec2 UnsetPosition;
    static bool IsUnset(const vec2& coordinates) {
        return coordinates.x == UnsetPosition.x && coordinates.y == UnsetPosition.y;
    }

    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    std::uint32_t GetBitCount() const { return bitCount_; }
    // Empty outside the grid and at or beyond the bit count.
    bool GetCell(std::int32_t x, std::int32_t y) const;
    // The first reader's write: the index uses the width reached so far, the bits grow to
    // cover it and the width and height grow to include the cell.
    void SetCell(std::int32_t column, std::int32_t row, bool filled);
    // Width and height with every cell empty; either 0 leaves no cells.
    void Reset(std::int32_t width, std::int32_t height);
    // Makes the first reader lay every row with this width from its first cell on.
    void SetLayoutWidth(std::int32_t width) { width_ = width; }

    // Every filled cell of the shape at (x + dx, y + dy) of the target has the expected
    // value there; outside the target counts as empty. A shape without cells fits.
    static bool Fits(const ShapeGrid& shape, const ShapeGrid& target, std::int32_t dx, std::int32_t dy,
                     bool expected);

    bool operator==(const ShapeGrid& other) const;

private:
    bool GetBit(std::uint64_t index) const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t bitCount_ = 0;
    std::vector<std::uint32_t> words_;
};

// Space, "0" and "." are empty cells, every other character a filled one.
bool IsFilledShapeCharacter(char c);
// The first form's reader: a carriage return only advances the column. Rows are laid with
// the widest row's width, so a row longer than the first stays left-aligned.
void ParseShape(const std::string& text, ShapeGrid& grid);
// The second form's reader: rows are cut first, the grid is as wide as the longest row and
// a carriage return is a filled cell.
void ParseShapeRows(ShapeGrid& grid, const std::string& text);

// Round to the nearest cell, halves up: the first form's way (truncation after a shift of
// 10000) and the second's (floor). Values beyond the int range are clamped.
std::int32_t SnapCellFirst(float v);
std::int32_t SnapCellSecond(float v);

// A block already on the board: its grid and stored coordinates.
struct SPlacedShape {
    const ShapeGrid* grid = nullptr;
    vec2 coordinates;
};

// The cell a block whose corner lies at that point of the board's frame snaps to, when its
// filled cells all lie on board cells and meet no filled cell of the other blocks. False for
// a board without cells or of no size, and for a corner that is not a finite number.
bool FindBoardCell(const vec2& corner, float boardWidth, float boardHeight, const ShapeGrid& board,
                   const ShapeGrid& block, const std::vector<SPlacedShape>& others, bool firstRounding,
                   std::int32_t& outColumn, std::int32_t& outRow);

// The block sets of "Sets of blocks with events": per line, the indices (from 0) of the
// blocks it names among blockCount blocks; numbers out of range are left out.
std::vector<std::vector<std::int32_t>> ParseBlockSets(const std::string& text, std::int32_t blockCount);

} // namespace Velto
