#pragma once
// The two layout texts of the sliding-block puzzle, both stored with backslash-n for a line
// break. A board text draws the grid inside a border of "X", one character per cell saying
// along which axes blocks pass and whether the cell must end covered or empty; a block text
// draws the block's shape, "O" for the pivot piece and "X" for the others. The parsers are
// pure: they log nothing, and on a breach answer false with its line and reason.
#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CSliderBlock;

// One interior cell of a board (CSliderBoard::Cell).
struct SSliderCell {
    // Movement bits.
    static constexpr std::int32_t kHorizontal = 1;
    static constexpr std::int32_t kVertical = 2;
    // Target states.
    static constexpr std::int32_t kEither = 0;
    static constexpr std::int32_t kMustBeEmpty = 1;
    static constexpr std::int32_t kMustBeCovered = 2;

    // In the board's local coordinates, origin at its top-left corner.
    vec2 centre;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t moves = 0;
    std::int32_t target = kEither;
    std::shared_ptr<CSliderBlock> block;
};

using SliderPieces = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The first breach of a text: its line (1-based, in the text as typed, after unescaping) and why.
struct SSliderLayoutBreach {
    std::int32_t line = 0;
    std::string reason;
    // "line 3: border gap at column 1".
    std::string Describe() const;
};

// On success the cells (row-major, centres from the cell size, no blocks) replace outCells and
// the counts are set; on failure the outputs are left as they were.
bool ParseSliderBoard(const std::string& text, std::int32_t& outRows, std::int32_t& outColumns,
                      std::vector<std::shared_ptr<SSliderCell>>& outCells, const vec2& cellSize = {},
                      SSliderLayoutBreach* outBreach = nullptr);
// On success the pieces (offsets from the pivot, row by row) replace outPieces.
bool ParseSliderBlock(const std::string& text, SliderPieces& outPieces, SSliderLayoutBreach* outBreach = nullptr);

extern const char* const kDefaultSliderBoardLayout;
extern const char* const kDefaultSliderBlockLayout;

} // namespace Velto
