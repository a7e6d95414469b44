#pragma once
// The three sokoban layout texts: a piece's "Object Layout", a trap's "Trap Layout" (both a
// list of cell offsets around a pivot) and a board's "Board Layout" (a character per square
// inside a border). Lines are separated by backslash-n or real line feeds. The readers are
// pure; each also fills a report of what it refused, line by line as typed, so an editor or a
// test can say why a text did not give what its author meant.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

// (column offset, row offset) from the pivot; rows grow downwards.
using SokobanOffset = std::pair<std::int32_t, std::int32_t>;

extern const char* const kDefaultBoardLayout;
extern const char* const kDefaultObjectLayout;
extern const char* const kDefaultTrapLayout;

struct SLayoutIssue {
    // 1-based as typed; 0 for the text as a whole. Column 0 names the whole line.
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::string reason;
    // "line 4, column 3: second pivot 'O'".
    std::string Text() const;
};
using SLayoutReport = std::vector<SLayoutIssue>;

// On failure the offsets are left as they were; report (optional) gets the first failure.
bool ParseObjectLayout(const std::string& text, std::vector<SokobanOffset>& offsets, SLayoutReport* report = nullptr);
// On a failure found while the offsets are written, those written so far stay.
bool ParseTrapLayout(const std::string& text, std::vector<SokobanOffset>& offsets, SLayoutReport* report = nullptr);

struct SBoardText {
    // False when no line is left after blank and comment lines: the board keeps its cells.
    bool hasRows = false;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    // Row by row; a position past the end of its line reads as a space.
    std::string squares;
    char At(std::int32_t column, std::int32_t row) const {
        return squares[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
};

// A larger grid is read as the empty grid.
inline constexpr std::uint64_t kMaxBoardSquares = 250000;

// True for the five characters that make a cell: ' ', '#', '.', '@', '$'.
bool IsBoardSquareCharacter(char square);
// report (optional) gets every square whose character makes no cell.
SBoardText ReadBoardText(const std::string& text, SLayoutReport* report = nullptr);

} // namespace Velto
