// The three sokoban layout readers: the piece grammars side by side on one table of texts with
// the report line each refusal gives, the default texts byte for byte, and the board reader on
// the default board and on texts whose rows, indentation and characters test the rule.
#include "minigames/sokoban/sokoban_layouts.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Offsets = std::vector<SokobanOffset>;

// Both piece readers get the same text, so where the two halves of a case differ, the rules differ
// and not the input.
struct GrammarCase {
    const char* name;
    // In these literals a doubled backslash before n puts the two characters backslash and n into
    // the text, the written form of a row break. A single backslash makes a real line feed, which
    // breaks rows as well.
    std::string text;
    bool objectParses;
    // Column and row distance from the pivot 'O', negative to the left and above. Vectors compare
    // element by element, so reading order counts.
    Offsets objectOffsets;
    std::string objectReport;
    bool trapParses;
    Offsets trapOffsets;
    std::string trapReport;
};

// Joining the issues lets one string comparison check their number, order and wording. An empty
// report gives an empty string, which the tables use for no complaint.
std::string Reported(const SLayoutReport& report) {
    std::string text;
    for (const SLayoutIssue& issue : report)
        text += (text.empty() ? "" : " | ") + issue.Text();
    return text;
}

TEST(SokobanLayoutsTest, PieceGrammarsReadTheSameTextsTheirOwnWay) {
    const Offsets plus{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
    // In "comment between rows" the object reader counts the comment as a row, so the X lies at
    // -2, while the trap reader drops it and gets -1. "inner space" has an X at columns 0 and 2
    // above an O at column 0, hence {0, -1} and {2, -1}; the trap reader refuses the gap. In
    // "second O in a row" the first O is the trap's pivot and the last one becomes the plain
    // square {2, 0}. "escaped backslash" holds two backslashes and an n, and is refused at column
    // 2 instead of starting a new row.
    const std::vector<GrammarCase> cases = {
        {"default object layout", kDefaultObjectLayout, true, {{0, 0}}, "", true, {{0, 0}}, ""},
        {"default trap layout", kDefaultTrapLayout, true, plus, "", true, plus, ""},
        {"comment between rows", "X\\n; a comment\\nO", true, {{0, -2}, {0, 0}}, "", true, {{0, -1}, {0, 0}}, ""},
        {"real line feeds as well", "X\n;\nO", true, {{0, -2}, {0, 0}}, "", true, {{0, -1}, {0, 0}}, ""},
        {"inner space", "X X\\nO", true, {{0, -1}, {2, -1}, {0, 0}}, "", false, {},
         "line 1, column 2: a space inside the row"},
        {"leading spaces are columns", "   X\\n  XOX", true, {{0, -1}, {-1, 0}, {0, 0}, {1, 0}}, "", true,
         {{0, -1}, {-1, 0}, {0, 0}, {1, 0}}, ""},
        {"windows line ends", "X\r\nO\r\n", true, {{0, -1}, {0, 0}}, "", false, {},
         "line 1, column 2: a carriage return is not 'O' or 'X'"},
        {"indented semicolon", "O\\n ;", false, {}, "line 2: ';' must start the line", false, {},
         "line 2: ';' must start the line"},
        {"lower-case o", "o", false, {}, "line 1, column 1: 'o' is not 'O', 'X' or a blank", false, {}, "no pivot 'O'"},
        {"lower-case x", "O\\nx", false, {}, "line 2, column 1: 'x' is not 'O', 'X' or a blank", false, {},
         "line 2, column 1: 'x' is not 'O' or 'X'"},
        {"second O in a row", "OXO", false, {}, "line 1, column 3: second pivot 'O'", true, {{0, 0}, {1, 0}, {2, 0}},
         ""},
        {"second O on another row", "O\\n\\n O", false, {}, "line 3, column 2: second pivot 'O'", false, {},
         "line 3, column 2: second pivot 'O' on another row"},
        {"empty text", "", false, {}, "no pivot 'O'", false, {}, "no pivot 'O'"},
        {"comments only", "; one\\n;two\\n", false, {}, "no pivot 'O'", false, {}, "no pivot 'O'"},
        {"byte above 127", "O\xC3\xA9", false, {}, "line 1, column 2: byte 0xC3 is not 'O', 'X' or a blank", false,
         {}, "line 1, column 2: byte 0xC3 is not 'O' or 'X'"},
        {"escaped backslash is no break", "O\\\\nX", false, {}, "line 1, column 2: '\\' is not 'O', 'X' or a blank",
         false, {}, "line 1, column 2: '\\' is not 'O' or 'X'"},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Offsets before{{7, 7}};
        // The marker {7, 7} is in no expected list. It must survive a refused text, and an
        // accepted text must replace it and not append to it.
        Offsets object = before;
        SLayoutReport objectReport;
        EXPECT_EQ(ParseObjectLayout(c.text, object, &objectReport), c.objectParses);
        EXPECT_EQ(object, c.objectParses ? c.objectOffsets : before) << "a failure leaves the list alone";
        EXPECT_EQ(Reported(objectReport), c.objectReport);
        Offsets trap;
        SLayoutReport trapReport;
        EXPECT_EQ(ParseTrapLayout(c.text, trap, &trapReport), c.trapParses);
        if (c.trapParses)
            EXPECT_EQ(trap, c.trapOffsets);
        EXPECT_EQ(Reported(trapReport), c.trapReport);
    }
}

TEST(SokobanLayoutsTest, DefaultTextsHaveTheirLengthsAndLines) {
    EXPECT_EQ(std::string(kDefaultBoardLayout).size(), 418u);
    EXPECT_EQ(std::string(kDefaultObjectLayout).size(), 196u);
    EXPECT_EQ(std::string(kDefaultTrapLayout).size(), 202u);
    const std::string board = kDefaultBoardLayout;
    std::size_t separators = 0;
    for (std::size_t at = board.find("\\n"); at != std::string::npos; at = board.find("\\n", at + 2))
        ++separators;
    EXPECT_EQ(separators, 23u);
    EXPECT_EQ(board.substr(board.size() - 2), "\\n") << "the default ends with a separator";
}

TEST(SokobanLayoutsTest, TheDefaultBoardGivesTheEightBySevenGrid) {
    SLayoutReport report;
    const SBoardText board = ReadBoardText(kDefaultBoardLayout, &report);
    EXPECT_TRUE(report.empty()) << Reported(report);
    // These stop the test on a mismatch, because the loop below cuts 8 rows of 7 characters and
    // substr throws when its start lies past the end.
    ASSERT_TRUE(board.hasRows);
    ASSERT_EQ(board.rows, 8);
    ASSERT_EQ(board.columns, 7);
    const char* const expected[] = {"###$ ##", "      #", "      #", "  @   #",
                                    "#      ", "##     ", " #   ##", " #   # "};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(board.squares.substr(static_cast<std::size_t>(row) * 7, 7), expected[row]) << "row " << row;
    // At takes the column first. Squares are stored row after row without breaks, so At(2, 3) is
    // index 3 * 7 + 2 = 23.
    EXPECT_EQ(board.At(3, 0), '$') << "the final cell";
    EXPECT_EQ(board.At(2, 3), '@') << "the player goal";
    EXPECT_EQ(board.squares.find('.'), std::string::npos) << "no block goal";
}

TEST(SokobanLayoutsTest, BoardRowsIndentationAndCharactersFollowTheRule) {
    struct Case {
        const char* name;
        std::string text;
        // True as soon as one row is neither blank nor a comment, even if rows or columns then
        // come to 0.
        bool hasRows;
        int rows;
        int columns;
        std::string squares;
        std::string report;
    };
    // The outer ring gets no cells: the grid is the number of rows less two by the longest row
    // less two, measured from its first non-blank character. Two rows of five thus give 0 by 3. A
    // short "##" yields its second '#' and two spaces of padding. In "beyond the columns is
    // ignored" the longest row has 5 characters, so indexes 1 to 3 are read and the x at index 4
    // raises no issue. A carriage return makes the rows 6 long, which widens the grid to 4 and
    // takes in the right wall.
    const std::vector<Case> cases = {
        {"comments and blanks only", "; a\\n\\n   \\n\t\\n", false, 0, 0, "", ""},
        {"two rows give no grid", "#####\\n#####", true, 0, 3, "", ""},
        {"narrow rows give no grid", "##\\n##\\n##\\n##", true, 2, 0, "", ""},
        {"indented semicolon is a row", "#####\\n ;.@$\\n#####", true, 1, 3, ";.@",
         "line 2, column 2: ';' is not a board square, the square gets no cell"},
        {"short rows read as floor", "#####\\n##\\n#####", true, 1, 3, "#  ", ""},
        {"a deeper row counts from its own first character", "#####\\n    #.#\\n#####", true, 1, 3, "   ",
         ""},
        {"beyond the columns is ignored", "####\\n#..#x\\n####", true, 1, 3, "..#", ""},
        {"tab and other characters are listed", "#####\\n#\t*+#\\n#####", true, 1, 3, "\t*+",
         "line 2, column 2: a tab is not a board square, the square gets no cell | line 2, column 3: '*' is not a "
         "board square, the square gets no cell | line 2, column 4: '+' is not a board square, the square gets no "
         "cell"},
        {"line numbers count both breaks and comments", "; top\n#####\\n;\\n#x  #\\n#####", true, 1, 3, "x  ",
         "line 4, column 2: 'x' is not a board square, the square gets no cell"},
        {"carriage returns are content", "#####\r\n# . #\r\n#####\r\n", true, 1, 4, " . #", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SLayoutReport report;
        const SBoardText board = ReadBoardText(c.text, &report);
        EXPECT_EQ(board.hasRows, c.hasRows);
        EXPECT_EQ(board.rows, c.rows);
        EXPECT_EQ(board.columns, c.columns);
        EXPECT_EQ(board.squares, c.squares);
        EXPECT_EQ(Reported(report), c.report);
    }
}

// Six hundred one-character rows under one row of six hundred: 2.4 kilobytes asking for 358,202
// cells.
TEST(SokobanLayoutsTest, AHugeGridFromAShortTextIsRefused) {
    const std::string text = ReadFileBytes(DataFile("fuzz/sokoban_layout/many_rows_one_long_row.txt"));
    ASSERT_EQ(text.size(), 2400u);
    SLayoutReport report;
    const SBoardText board = ReadBoardText(text, &report);
    // The 601 rows and 600 characters each lose two, which gives the 599 x 598 of the message.
    // Rows and columns come back as 0 and not as the refused size.
    EXPECT_EQ(board.rows, 0);
    EXPECT_EQ(board.columns, 0);
    EXPECT_TRUE(board.squares.empty());
    EXPECT_EQ(Reported(report), "the board has 599 x 598 squares, more than 250000; it gets no cells");
}

} // namespace
} // namespace Velto::Test
