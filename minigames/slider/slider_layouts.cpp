/*
 * Turns two kinds of drawn text, a bordered board and a block's shape, into cells and piece
 * offsets, and holds the sample texts that show each format. Both parsers unescape and cut the
 * text through TypedLines, then drop comments and blanks while remembering where each kept line
 * was typed, so that a breach can name it. Results are built in locals and handed to the outputs
 * after the last check, which is what keeps the caller's data whole on failure.
 */
#include "minigames/slider/slider_layouts.h"

#include "core/string_utils.h"

namespace Velto {

// Parses to 5 columns and 3 rows: the drawing is 7 characters by 5 lines, less the border. The two
// 'c' cells land at x 4, y 1 and 2, beside fixed cells at x 3.
const char* const kDefaultSliderBoardLayout =
    "# Example 5 x 3 board.\\n"
    "\\n"
    "    XXXXXXX\\n"
    "    X     X\\n"
    "    X   XcX\\n"
    "    X   XcX\\n"
    "    XXXXXXX\\n"
    "\\n"
    "# Legend:\\n"
    "#\\n"
    "#   X - border/fixed block (restricted area)\\n"
    "#   - - horizontal movement only\\n"
    "#   h - horizontal movement only and must be covered\\n"
    "#   H - horizontal movement only and must be empty\\n"
    "#   | - vertical movement only\\n"
    "#   v - vertical movement only and must be covered\\n"
    "#   V - vertical movement only and must be empty\\n"
    "#   c - must be covered\\n"
    "#   C - must be empty\\n"
    "#\\n"
    "# Use # at the beginning of the line for comments.\\n"
    "#\\n"
    "# By default every block is a cross, which mean\\n"
    "# block can be moved horizontally or vertically\\n"
    "# trough them.\\n"
    "#\\n"
    "# Board must be enclosed with border build from\\n"
    "# from 'X' symbol.\\n"
    "#\\n"
    "# Each block may declare it's target state:\\n"
    "# 'covered', 'empty', 'whatever'. See legend for\\n"
    "# symbol description.\\n"
    "#\\n"
    "# Each block may limit movement possibilities to\\n"
    "# horizontal, vertical or none. By default allow\\n"
    "# to all possible movements.\\n"
    "#\\n";

// The pivot stands at column 2, counted from 0, of the first shape row, so the pieces come out as
// (0,0), (0,1), (0,2) and (1,2).
const char* const kDefaultSliderBlockLayout =
    "# Example L block:\\n"
    "\\n"
    "  O\\n"
    "  X\\n"
    "  XX\\n"
    "\\n"
    "# Legend:\\n"
    "#   O - Block pivot\\n"
    "#   X - Block piece\\n"
    "#\\n"
    "# Use # at the beginning of the line for comments.\\n"
    "#\\n"
    "# Pivot piece is used to express position of whole block.\\n"
    "#\\n";

std::string SSliderLayoutBreach::Describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

namespace {

// Takes a 0-based index into the typed lines and stores it counted from 1. It returns false so
// that a parser can record a breach and fail in one statement.
bool Breach(SSliderLayoutBreach* outBreach, std::size_t lineIndex, std::string reason) {
    if (outBreach != nullptr) {
        outBreach->line = static_cast<std::int32_t>(lineIndex + 1);
        outBreach->reason = std::move(reason);
    }
    return false;
}

// The text as typed, unescaped, cut at line feeds.
std::vector<std::string> TypedLines(const std::string& text) {
    std::string copy = text;
    // Has to come before the split: until then the line breaks are backslash-n pairs and there is
    // no line feed to cut at.
    UnescapeText(copy);
    std::vector<std::string> lines;
    SplitString(copy, lines, "\n", false);
    return lines;
}

// Moves and target of a board character; false for one outside the legend.
bool ReadCellCharacter(char c, std::int32_t& outMoves, std::int32_t& outTarget) {
    constexpr std::int32_t h = SSliderCell::kHorizontal;
    constexpr std::int32_t v = SSliderCell::kVertical;
    switch (c) {
    case ' ': outMoves = h | v; outTarget = SSliderCell::kEither; return true;
    case '-': outMoves = h; outTarget = SSliderCell::kEither; return true;
    case '|': outMoves = v; outTarget = SSliderCell::kEither; return true;
    // An 'X' inside the border is a cell like the others, with no axis open and no demand on its
    // end state.
    case 'X': outMoves = 0; outTarget = SSliderCell::kEither; return true;
    case 'h': outMoves = h; outTarget = SSliderCell::kMustBeCovered; return true;
    case 'v': outMoves = v; outTarget = SSliderCell::kMustBeCovered; return true;
    case 'c': outMoves = h | v; outTarget = SSliderCell::kMustBeCovered; return true;
    case 'H': outMoves = h; outTarget = SSliderCell::kMustBeEmpty; return true;
    case 'V': outMoves = v; outTarget = SSliderCell::kMustBeEmpty; return true;
    case 'C': outMoves = h | v; outTarget = SSliderCell::kMustBeEmpty; return true;
    default: return false;
    }
}

std::string Shown(char c) {
    if (c == '\t')
        return "a tab";
    if (c == '\r')
        return "a carriage return";
    // The casts keep bytes above 127 positive where char is signed: 0xE9 is shown as byte 233, not
    // as -23.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        return "byte " + std::to_string(static_cast<unsigned char>(c));
    return std::string("'") + c + "'";
}

} // namespace

bool ParseSliderBoard(const std::string& text, std::int32_t& outRows, std::int32_t& outColumns,
                      std::vector<std::shared_ptr<SSliderCell>>& outCells, const vec2& cellSize,
                      SSliderLayoutBreach* outBreach) {
    const std::vector<std::string> typed = TypedLines(text);
    // Trimmed like SplitString's trimming split; each kept line remembers where it was typed.
    std::vector<std::string> lines;
    std::vector<std::size_t> typedAt;
    for (std::size_t k = 0; k < typed.size(); ++k) {
        // Trimming cannot eat a cell, because a valid line begins and ends with 'X' and the spaces
        // that mean cells lie between.
        std::string line = TrimString(typed[k]);
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(std::move(line));
        typedAt.push_back(k);
    }
    // A text of nothing but blanks and comments is a valid board without cells, not a breach.
    if (lines.empty()) {
        outRows = 0;
        outColumns = 0;
        outCells.clear();
        return true;
    }
    const std::size_t width = lines.front().size();
    // Lengths and border are checked on all lines before a cell is read, so the cell loop below
    // can index each line without testing its length again.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.size() != width)
            return Breach(outBreach, typedAt[k],
                          "line is " + std::to_string(line.size()) + " characters long, the first " +
                              std::to_string(width));
        const bool edge = k == 0 || k + 1 == lines.size();
        for (std::size_t column = 0; column < width; ++column) {
            const bool border = edge || column == 0 || column + 1 == width;
            // The column counts from 1 in the trimmed line, while the line number refers to the
            // text as typed.
            if (border && line[column] != 'X')
                return Breach(outBreach, typedAt[k], "border gap at column " + std::to_string(column + 1));
        }
    }
    // One or two lines, or lines of one or two characters, leave no interior.
    const std::int32_t columns = width > 2 ? static_cast<std::int32_t>(width - 2) : 0;
    const std::int32_t rows = lines.size() > 2 ? static_cast<std::int32_t>(lines.size() - 2) : 0;
    std::vector<std::shared_ptr<SSliderCell>> cells;
    if (columns > 0 && rows > 0)
        cells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::int32_t y = 0; y < rows && columns > 0; ++y) {
        const std::string& line = lines[static_cast<std::size_t>(y) + 1];
        for (std::int32_t x = 0; x < columns; ++x) {
            auto cell = std::make_shared<SSliderCell>();
            const char c = line[static_cast<std::size_t>(x) + 1];
            // x counts interior cells from 0; one is added for the border and one to count from 1,
            // so a bad first cell is reported at column 2.
            if (!ReadCellCharacter(c, cell->moves, cell->target))
                return Breach(outBreach, typedAt[static_cast<std::size_t>(y) + 1],
                              "unknown cell " + Shown(c) + " at column " + std::to_string(x + 2));
            cell->x = x;
            cell->y = y;
            // Half a cell past the cell's own corner: with cells of 40 by 30, x 2 and y 1 give
            // (100, 45).
            cell->centre = {(static_cast<float>(x) + 0.5f) * cellSize.x, (static_cast<float>(y) + 0.5f) * cellSize.y};
            cells.push_back(std::move(cell));
        }
    }
    outRows = rows;
    outColumns = columns;
    outCells = std::move(cells);
    return true;
}

// Looks for the pivot first and measures the pieces in a second pass, because rows above the pivot
// need its position too. Leading spaces carry the shape, so lines are not trimmed as they are for
// a board; a '#' opens a comment only as the first character, and after spaces it is refused like
// any unknown one.
bool ParseSliderBlock(const std::string& text, SliderPieces& outPieces, SSliderLayoutBreach* outBreach) {
    const std::vector<std::string> typed = TypedLines(text);
    // Shape rows: neither empty, nor a comment, nor spaces only (a tab or CR is content).
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < typed.size(); ++k) {
        const std::string& line = typed[k];
        if (line.empty() || line[0] == '#' || line.find_first_not_of(' ') == std::string::npos)
            continue;
        rows.push_back(k);
    }
    bool pivotFound = false;
    std::int32_t pivotColumn = 0;
    std::int32_t pivotRow = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first 'O' of a row is the pivot; further ones in the same row become plain pieces,
        // while an 'O' in another row is a breach.
        const std::size_t at = typed[rows[r]].find('O');
        if (at == std::string::npos)
            continue;
        if (pivotFound)
            return Breach(outBreach, rows[r], "a second pivot row");
        pivotFound = true;
        pivotColumn = static_cast<std::int32_t>(at);
        // Counted among the shape rows, so blank and comment lines between them add no height.
        pivotRow = static_cast<std::int32_t>(r);
    }
    if (!pivotFound) {
        if (outBreach != nullptr)
            *outBreach = {0, "no pivot"};
        return false;
    }
    SliderPieces pieces;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& line = typed[rows[r]];
        // Both searches succeed, since rows of spaces only were left out above. Spaces outside
        // this span are margin; one inside it is a gap, so "X X" fails at column 2.
        const std::size_t first = line.find_first_not_of(' ');
        const std::size_t last = line.find_last_not_of(' ');
        for (std::size_t column = first; column <= last; ++column) {
            const char c = line[column];
            if (c != 'X' && c != 'O')
                return Breach(outBreach, rows[r],
                              (c == ' ' ? std::string("a gap") : Shown(c)) + " at column " + std::to_string(column + 1));
            // An 'X' one column left of the pivot and two rows above it gives (-1, -2); the pivot
            // itself gives (0, 0).
            pieces.emplace_back(static_cast<std::int32_t>(column) - pivotColumn,
                                static_cast<std::int32_t>(r) - pivotRow);
        }
    }
    outPieces = std::move(pieces);
    return true;
}

} // namespace Velto
