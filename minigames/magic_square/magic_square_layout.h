#pragma once
// The magic square's pure board texts and rules: the "Board Layout" reader and the line
// check over a row-by-row vector of cell values. The minigame, its tests and the fuzz harness
// call the same functions.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

// The value of a free cell that holds no piece.
constexpr std::int32_t kMagicSquareEmptyCell = -10000;

struct SMagicSquareLayout {
    // size * size values, row by row from the top; free and unread cells hold the empty value.
    std::vector<std::int32_t> cells;
    std::vector<bool> freeCells;
    std::int32_t freeCount = 0;
    // Exactly size * size fields.
    bool valid = false;
};

// Comma-separated fields, each trimmed; "x" is a free cell, anything else a fixed number read
// as atoi reads it.
SMagicSquareLayout ParseMagicSquareLayout(const std::string& text, std::uint32_t size);

struct SMagicSquareChecks {
    std::int32_t magicNumber = 0;
    bool rows = true;
    bool columns = true;
    bool diagonals = true;
};

// 2N + 2 entries: rows 0..N-1, columns 0..N-1, the top-left diagonal, then the bottom-left
// one; true when the line sums to the magic number or its kind is not checked. A vector
// shorter than N * N counts its missing cells as empty.
std::vector<bool> MagicSquareLineStates(const std::vector<std::int32_t>& cells, std::uint32_t size,
                                        const SMagicSquareChecks& checks);

} // namespace Velto
