/*
 * Reads the board text into cells and decides which lines of a board are correct, with no state
 * kept between calls. The parser's cells and the line check share one row-by-row order, in which
 * row r and column c meet at r * size + c.
 */
#include "minigames/magic_square/magic_square_layout.h"

#include "core/string_utils.h"
#include "core/value_text.h"

namespace Velto {

namespace {

constexpr const char* kLayoutBlanks = " \t\r\n";

} // namespace

SMagicSquareLayout ParseMagicSquareLayout(const std::string& text, std::uint32_t size) {
    SMagicSquareLayout layout;
    const std::size_t cellCount = static_cast<std::size_t>(size) * size;
    layout.cells.assign(cellCount, kMagicSquareEmptyCell);
    layout.freeCells.assign(cellCount, false);
    std::vector<std::string> fields;
    SplitString(TrimString(text, kLayoutBlanks), fields, ",", false);
    // A wrong field count only clears valid; the fields that fit are still read. With size 2,
    // "x,5,x" fills three cells and leaves the fourth empty but not free.
    layout.valid = fields.size() == cellCount;
    for (std::size_t i = 0; i < fields.size() && i < cellCount; ++i) {
        const std::string field = TrimString(fields[i], kLayoutBlanks);
        if (field == "x") {
            layout.freeCells[i] = true;
            ++layout.freeCount;
        } else {
            layout.cells[i] = StringToInt(field);
        }
    }
    return layout;
}

std::vector<bool> MagicSquareLineStates(const std::vector<std::int32_t>& cells, std::uint32_t size,
                                        const SMagicSquareChecks& checks) {
    const std::size_t n = size;
    std::vector<bool> states(2 * n + 2, false);
    const auto at = [&](std::size_t index) -> std::int64_t {
        // A missing piece adds -10000, so an unfinished line misses any ordinary magic number: 5
        // and 2 with one gap sum to -9993.
        return index < cells.size() ? cells[index] : kMagicSquareEmptyCell;
    };
    // 64-bit sums: large fixed numbers must not wrap into a false match.
    const auto decide = [&](std::size_t line, std::int64_t sum, bool checked) {
        states[line] = !checked || sum == checks.magicNumber;
    };
    for (std::size_t r = 0; r < n; ++r) {
        std::int64_t sum = 0;
        for (std::size_t j = 0; j < n; ++j)
            sum += at(r * n + j);
        decide(r, sum, checks.rows);
    }
    for (std::size_t c = 0; c < n; ++c) {
        std::int64_t sum = 0;
        for (std::size_t j = 0; j < n; ++j)
            sum += at(j * n + c);
        decide(n + c, sum, checks.columns);
    }
    std::int64_t down = 0;
    std::int64_t up = 0;
    // For size 3, down visits cells 0, 4 and 8, and up visits 6, 4 and 2.
    for (std::size_t j = 0; j < n; ++j) {
        down += at(j * (n + 1));
        up += at((n - 1 - j) * n + j);
    }
    decide(2 * n, down, checks.diagonals);
    decide(2 * n + 1, up, checks.diagonals);
    return states;
}

} // namespace Velto
