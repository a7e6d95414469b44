/*
 * Turns the three layout texts into data: lists of offsets from a pivot for pieces and traps, and
 * a grid of characters for a board. Each reader cuts the text into lines with SplitLines and keeps
 * the original line and column indices while scanning, so that its issues point into the text as
 * typed. The two offset readers stop at their first issue and return false, while ReadBoardText
 * collects its issues and still returns a board. No state is kept between calls.
 */
#include "minigames/sokoban/sokoban_layouts.h"

#include "core/string_utils.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Velto {

// The doubled backslash puts a backslash and an n into the text, not a line feed; SplitLines
// unescapes them before it cuts the lines. The same holds for the two defaults below.
const char* const kDefaultBoardLayout =
    "; Example board.\\n"
    "\\n"
    "       ####\\n"
    "    ####$ ##\\n"
    "    #      #\\n"
    "    #      #\\n"
    "    #  @   ##\\n"
    "    ##      #\\n"
    "     ##     #\\n"
    "      #   ###\\n"
    "      #   #\\n"
    "      #####\\n"
    "\\n"
    "; Legend:\\n"
    ";\\n"
    ";   #       - Wall\\n"
    ";   .       - Block goal square\\n"
    ";   @       - Player goal square\\n"
    ";   $       - Final cell, player is moving there after solving the board.\\n"
    ";   (Space) - Floor\\n"
    ";\\n"
    "; Use ; at the beginning of the line for comments.\\n"
    ";\\n";

// The single 'O' parses to the one offset (0,0), so a piece with this layout covers just its own
// square.
const char* const kDefaultObjectLayout =
    "O\\n"
    "\\n"
    "; Legend:\\n"
    ";   O - Pivot\\n"
    ";   X - Influence field\\n"
    ";   <space> - Empty space\\n"
    ";\\n"
    "; Use ; at the beginning of the line for comments.\\n"
    ";\\n"
    "; Pivot is used to express position of the object.\\n"
    ";\\n";

const char* const kDefaultTrapLayout =
    "; Example trap:\\n"
    "\\n"
    "   X\\n"
    "  XOX\\n"
    "   X\\n"
    "\\n"
    "; Legend:\\n"
    ";   O - Pivot\\n"
    ";   X - Influence field\\n"
    ";\\n"
    "; Use ; at the beginning of the line for comments.\\n"
    ";\\n"
    "; Pivot is used to express position of the trap.\\n"
    ";\\n";

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    // UnescapeText works in place, so it gets a copy and the caller's text stays as typed.
    std::string unescaped = text;
    UnescapeText(unescaped);
    std::vector<std::string> lines;
    SplitString(unescaped, lines, "\n", false);
    return lines;
}

std::string Describe(char byte) {
    switch (byte) {
    case ' ': return "a space";
    case '\t': return "a tab";
    case '\r': return "a carriage return";
    case '\v': return "a vertical tab";
    case '\f': return "a form feed";
    default: break;
    }
    // A plain char may be negative for bytes from 0x80 up; the unsigned value keeps the range test
    // right and prints such a byte as two hex digits, for example "byte 0xC3".
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7F)
        return std::string("'") + byte + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(value));
    return text;
}

// Clamps instead of wrapping, so a huge index can never turn into a negative coordinate or issue
// position.
std::int32_t Count(std::size_t value) {
    return value > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(value);
}

// Takes 0-based indices and stores them 1-based: index 2 is reported as column 3. It returns false
// even without a report, so that a reader can fail in one return statement.
bool Fail(SLayoutReport* report, std::size_t lineIndex, std::size_t column, std::string reason) {
    if (report != nullptr)
        report->push_back(SLayoutIssue{Count(lineIndex + 1), Count(column + 1), std::move(reason)});
    return false;
}

bool FailLine(SLayoutReport* report, std::size_t lineIndex, std::string reason) {
    if (report != nullptr)
        report->push_back(SLayoutIssue{Count(lineIndex + 1), 0, std::move(reason)});
    return false;
}

bool FailNoPivot(SLayoutReport* report) {
    if (report != nullptr)
        report->push_back(SLayoutIssue{0, 0, "no pivot 'O'"});
    return false;
}

bool IsLayoutBlank(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

} // namespace

std::string SLayoutIssue::Text() const {
    if (line <= 0)
        return reason;
    if (column <= 0)
        return "line " + std::to_string(line) + ": " + reason;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

// Offsets are gathered in a local list and written out only after the whole text has passed, which
// is what leaves the caller's list untouched on failure. Rows are counted over all lines, so a
// comment or blank line between two drawn rows still takes up a row and moves the lower one
// further from the pivot.
bool ParseObjectLayout(const std::string& text, std::vector<SokobanOffset>& offsets, SLayoutReport* report) {
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<SokobanOffset> collected;
    bool pivotFound = false;
    SokobanOffset pivot{0, 0};
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        if (!line.empty() && line[0] == ';')
            continue;
        for (std::size_t column = 0; column < line.size(); ++column) {
            const char byte = line[column];
            const SokobanOffset at{Count(column), Count(row)};
            if (byte == 'O') {
                if (pivotFound)
                    return Fail(report, row, column, "second pivot 'O'");
                pivotFound = true;
                pivot = at;
                collected.push_back(at);
            } else if (byte == 'X') {
                collected.push_back(at);
            } else if (!IsLayoutBlank(byte)) {
                // An indented comment such as "  ; note" is reported as a whole line. In "O ;
                // note" the ';' is not the first visible character, so that text is refused at
                // column 3 instead.
                if (byte == ';' && line.find_first_not_of(" \t\v\f\r") == column)
                    return FailLine(report, row, "';' must start the line");
                return Fail(report, row, column, Describe(byte) + " is not 'O', 'X' or a blank");
            }
        }
    }
    if (!pivotFound)
        return FailNoPivot(report);
    offsets.clear();
    // The pivot can come after other cells, so the subtraction waits until the scan is done: "XO"
    // gives (-1,0) and (0,0).
    for (const SokobanOffset& at : collected)
        offsets.emplace_back(at.first - pivot.first, at.second - pivot.second);
    return true;
}

// Unlike ParseObjectLayout, this reader drops comment and blank lines before it numbers the rows,
// so such lines leave no gap in the shape. The pivot must be known before the offsets are written,
// hence two passes; a text with no pivot is therefore reported as such before any bad character in
// it.
bool ParseTrapLayout(const std::string& text, std::vector<SokobanOffset>& offsets, SLayoutReport* report) {
    struct Kept {
        std::size_t lineIndex;
        std::size_t firstColumn;
        std::string content;
    };
    std::vector<Kept> kept;
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        // Only spaces are trimmed. A tab or a carriage return stays in the content and is refused
        // in the second pass.
        const std::size_t first = line.find_first_not_of(' ');
        if (line.empty() || line[0] == ';' || first == std::string::npos)
            continue;
        const std::size_t last = line.find_last_not_of(' ');
        kept.push_back(Kept{index, first, line.substr(first, last - first + 1)});
    }
    bool pivotFound = false;
    SokobanOffset pivot{0, 0};
    for (std::size_t row = 0; row < kept.size(); ++row) {
        // find gives the first 'O' of the row. Another one on the same row does not fail here; the
        // second pass takes it as an ordinary cell.
        const std::size_t at = kept[row].content.find('O');
        if (at == std::string::npos)
            continue;
        if (pivotFound)
            return Fail(report, kept[row].lineIndex, kept[row].firstColumn + at, "second pivot 'O' on another row");
        pivotFound = true;
        pivot = SokobanOffset{Count(kept[row].firstColumn + at), Count(row)};
    }
    if (!pivotFound)
        return FailNoPivot(report);
    offsets.clear();
    for (std::size_t row = 0; row < kept.size(); ++row) {
        const Kept& line = kept[row];
        for (std::size_t index = 0; index < line.content.size(); ++index) {
            const char byte = line.content[index];
            const std::size_t column = line.firstColumn + index;
            if (byte == 'O' || byte == 'X') {
                // In the default trap the pivot is at column 3 of kept row 1, so its rows give
                // (0,-1), then (-1,0), (0,0), (1,0), then (0,1). The pivot's own square is part of
                // the list.
                offsets.emplace_back(Count(column) - pivot.first, Count(row) - pivot.second);
                continue;
            }
            if (byte == ';' && index == 0)
                return FailLine(report, line.lineIndex, "';' must start the line");
            // Outer spaces are already trimmed, so a space found here lies between two other
            // characters of the row.
            if (byte == ' ')
                return Fail(report, line.lineIndex, column, "a space inside the row");
            return Fail(report, line.lineIndex, column, Describe(byte) + " is not 'O' or 'X'");
        }
    }
    return true;
}

bool IsBoardSquareCharacter(char square) {
    return square == ' ' || square == '#' || square == '.' || square == '@' || square == '$';
}

SBoardText ReadBoardText(const std::string& text, SLayoutReport* report) {
    SBoardText board;
    const std::vector<std::string> all = SplitLines(text);
    std::vector<std::size_t> kept;
    for (std::size_t index = 0; index < all.size(); ++index)
        if (!IsBlankOrCommentLine(all[index]))
            kept.push_back(index);
    if (kept.empty())
        return board;
    // Stays true even if the grid comes out empty below, which tells a text with a tiny or
    // oversized board from one with no rows at all.
    board.hasRows = true;
    std::size_t indentation = std::string::npos;
    std::size_t width = 0;
    for (const std::size_t index : kept) {
        const std::string& line = all[index];
        std::size_t leading = line.find_first_not_of(' ');
        // Using the full length makes a line without visible characters add no width and keeps
        // npos out of the subtraction.
        if (leading == std::string::npos)
            leading = line.size();
        indentation = std::min(indentation, leading);
        width = std::max(width, line.size() - leading);
    }
    // The first and last kept lines and one character on each side are the border. The size tests
    // also stop the unsigned subtraction from wrapping for one line or one character. The default
    // board keeps ten lines with a widest drawing of nine characters, which gives 8 rows and 7
    // columns.
    board.rows = kept.size() > 2 ? Count(kept.size() - 2) : 0;
    board.columns = width > 2 ? Count(width - 2) : 0;
    // Many short rows and one very long one would ask for millions of cells from a few
    // kilobytes of outside text: such a board gets the empty grid instead.
    const auto squares = static_cast<std::uint64_t>(board.rows) * static_cast<std::uint64_t>(board.columns);
    // Tested before the allocation, on a 64-bit product that two 32-bit counts cannot overflow. A
    // board of exactly 500 x 500 still passes.
    if (squares > kMaxBoardSquares) {
        if (report != nullptr)
            report->push_back(SLayoutIssue{0, 0, "the board has " + std::to_string(board.rows) + " x " +
                                                     std::to_string(board.columns) + " squares, more than " +
                                                     std::to_string(kMaxBoardSquares) + "; it gets no cells"});
        board.rows = 0;
        board.columns = 0;
        return board;
    }
    board.squares.assign(static_cast<std::size_t>(board.rows) * static_cast<std::size_t>(board.columns), ' ');
    for (std::int32_t row = 0; row < board.rows; ++row) {
        const std::size_t lineIndex = kept[static_cast<std::size_t>(row) + 1];
        const std::string& line = all[lineIndex];
        for (std::int32_t column = 0; column < board.columns; ++column) {
            // Skips the indentation shared by the kept lines and the left border. In the default
            // board the indentation is 4, so the '$' at index 8 of the second drawn line lands at
            // column 3, row 0.
            const std::size_t position = indentation + 1 + static_cast<std::size_t>(column);
            const char square = position < line.size() ? line[position] : ' ';
            board.squares[static_cast<std::size_t>(row) * static_cast<std::size_t>(board.columns) +
                          static_cast<std::size_t>(column)] = square;
            // The character is stored even when it is refused; code that makes cells has to test
            // it with IsBoardSquareCharacter.
            if (report != nullptr && !IsBoardSquareCharacter(square))
                report->push_back(SLayoutIssue{Count(lineIndex + 1), Count(position + 1),
                                               Describe(square) + " is not a board square, the square gets no cell"});
        }
    }
    return board;
}

} // namespace Velto
