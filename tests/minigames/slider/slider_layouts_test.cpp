// The two slider layout texts: every case of the table shared with the python check of the
// string rules (tests/data/slider/layout_cases.txt), then what the default texts and a board's
// cells hold beyond their counts.
#include <gtest/gtest.h>

#include "minigames/slider/slider_layouts.h"
#include "support/test_support.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Runs the board and block layout parsers over a table of cases and over texts written in the
// tests. ReadCases splits each table row into one of these records and decodes its text; the table
// test then picks the parser by kind and compares either the result or the line of the breach.
// Outputs are filled with marker values beforehand, so a failed parse that touches the ones
// checked is noticed. The other tests look inside the parsed cells and pieces, which the table
// only sums up.
struct LayoutCase {
    std::string kind;
    std::string name;
    bool valid = false;
    std::string result;
    int line = 0;
    std::string text;
};

// Turns each "%" with two characters after it into the byte they give in hex, so "a%0Ab" becomes
// a, a line feed and b. This lets a case hold line breaks inside one table row. A "%" with fewer
// than two characters after it is kept as it is.
std::string DecodeBytes(const std::string& field) {
    std::string out;
    for (std::size_t k = 0; k < field.size(); ++k) {
        if (field[k] == '%' && k + 2 < field.size()) {
            out += static_cast<char>(std::strtol(field.substr(k + 1, 2).c_str(), nullptr, 16));
            // Skips the two digits; the loop's own step then passes the "%".
            k += 2;
        } else {
            out += field[k];
        }
    }
    return out;
}

std::vector<LayoutCase> ReadCases() {
    std::vector<LayoutCase> cases;
    std::istringstream table(ReadFileBytes(DataFile("slider/layout_cases.txt")));
    std::string row;
    while (std::getline(table, row)) {
        if (row.empty() || row[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        // The first five fields end at a tab, so a row needs five of them. The sixth takes all the
        // rest, and a tab inside the layout text therefore stays part of it.
        for (int k = 0; k < 5; ++k) {
            const std::size_t tab = row.find('\t', start);
            fields.push_back(row.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(row.substr(start));
        // Only the exact word "ok" marks a valid case; any other word expects a breach.
        cases.push_back({fields[0], fields[1], fields[2] == "ok", fields[3], std::atoi(fields[4].c_str()),
                         DecodeBytes(fields[5])});
    }
    return cases;
}

// Writes the pieces in their stored order, such as "0,0 0,1", so a comparison checks the order as
// well as the offsets. No pieces give an empty text.
std::string PiecesText(const SliderPieces& pieces) {
    std::string text;
    for (const auto& [dx, dy] : pieces)
        text += (text.empty() ? "" : " ") + std::to_string(dx) + "," + std::to_string(dy);
    return text;
}

TEST(SliderLayoutsTest, EveryCaseOfTheSharedTable) {
    const std::vector<LayoutCase> cases = ReadCases();
    // An empty or cut table would otherwise pass without testing anything.
    ASSERT_GE(cases.size(), 30u);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.kind + " '" + c.name + "'");
        SSliderLayoutBreach breach;
        if (c.kind == "board") {
            // Markers no case should leave behind on success: 77 for both counts and three null
            // cells. After a breach the row count and the list size must still be these.
            std::int32_t rows = 77, columns = 77;
            std::vector<std::shared_ptr<SSliderCell>> cells(3);
            const bool ok = ParseSliderBoard(c.text, rows, columns, cells, {10.0f, 20.0f}, &breach);
            ASSERT_EQ(ok, c.valid) << breach.Describe();
            if (ok) {
                EXPECT_EQ(std::to_string(rows) + "x" + std::to_string(columns), c.result);
                EXPECT_EQ(cells.size(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
            } else {
                EXPECT_EQ(breach.line, c.line) << breach.Describe();
                EXPECT_FALSE(breach.reason.empty());
                EXPECT_EQ(cells.size(), 3u) << "a breach leaves the list as it was";
                EXPECT_EQ(rows, 77);
            }
        } else {
            // The piece 9,9 has to be replaced on success, not added to, and has to survive a
            // breach.
            SliderPieces pieces{{9, 9}};
            const bool ok = ParseSliderBlock(c.text, pieces, &breach);
            ASSERT_EQ(ok, c.valid) << breach.Describe();
            if (ok) {
                EXPECT_EQ(PiecesText(pieces), c.result);
            } else {
                EXPECT_EQ(breach.line, c.line) << breach.Describe();
                EXPECT_EQ(PiecesText(pieces), "9,9");
            }
        }
    }
}

TEST(SliderLayoutsTest, TheDefaultBoardHasFreeCrossesAFixedColumnAndTwoCellsThatMustBeCovered) {
    std::int32_t rows = 0, columns = 0;
    std::vector<std::shared_ptr<SSliderCell>> cells;
    // Width and height differ so that swapped axes would show in the centres.
    ASSERT_TRUE(ParseSliderBoard(kDefaultSliderBoardLayout, rows, columns, cells, {40.0f, 30.0f}));
    ASSERT_EQ(cells.size(), 15u);
    for (const auto& cell : cells) {
        SCOPED_TRACE(std::to_string(cell->x) + "," + std::to_string(cell->y));
        // Five columns to a row: cell 3,1 is at index 3 + 1 * 5 = 8.
        EXPECT_EQ(cells[static_cast<std::size_t>(cell->x + cell->y * 5)], cell) << "row-major";
        // Centres lie half a cell in: for column 3 that is 3.5 * 40 = 140, and for row 1 it is 1.5
        // * 30 = 45.
        EXPECT_FLOAT_EQ(cell->centre.x, (static_cast<float>(cell->x) + 0.5f) * 40.0f);
        EXPECT_FLOAT_EQ(cell->centre.y, (static_cast<float>(cell->y) + 0.5f) * 30.0f);
        EXPECT_EQ(cell->block, nullptr);
        // The top row is free throughout. Below it, column 3 allows no movement and column 4 must
        // be covered, two cells each.
        const bool fixed = cell->y > 0 && cell->x == 3;
        const bool covered = cell->y > 0 && cell->x == 4;
        EXPECT_EQ(cell->moves, fixed ? 0 : 3);
        EXPECT_EQ(cell->target, covered ? SSliderCell::kMustBeCovered : SSliderCell::kEither);
    }
    // The legend keeps its words as they were written.
    const std::string text = kDefaultSliderBoardLayout;
    // The odd spelling is part of the text under test, so it must not be corrected here. The "\\n"
    // looks for a backslash and an n, not for a real line break.
    for (const char* words : {"trough them.", "declare it's target", "build from\\n# from 'X' symbol."})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

TEST(SliderLayoutsTest, BoardTextsTypedDifferentlyGiveTheSameCells) {
    const auto cellsOf = [](const std::string& text) {
        std::int32_t rows = 0, columns = 0;
        std::vector<std::shared_ptr<SSliderCell>> cells;
        // An EXPECT is needed because ASSERT returns without a value, which a lambda that returns
        // a string can't do.
        EXPECT_TRUE(ParseSliderBoard(text, rows, columns, cells, {1.0f, 1.0f})) << text;
        std::string summary = std::to_string(rows) + "x" + std::to_string(columns);
        for (const auto& cell : cells)
            summary += " " + std::to_string(cell->moves) + "/" + std::to_string(cell->target);
        return summary;
    };
    const std::string escaped = "XXXXX\\nXh-vX\\nXHVCX\\nXXXXX";
    const std::string expected = cellsOf(escaped);
    // Each pair is moves/target in row order: "h-v" gives 1/2 1/0 2/2 and "HVC" gives 1/1 2/1 3/1.
    EXPECT_EQ(expected, "2x3 1/2 1/0 2/2 1/1 2/1 3/1");
    // Real line breaks with one at the end, then CRLF with spaces and tabs around the rows, then
    // comments, an empty line and indentation: none of these may add a row or shift a column.
    EXPECT_EQ(cellsOf("XXXXX\nXh-vX\nXHVCX\nXXXXX\n"), expected);
    EXPECT_EQ(cellsOf("XXXXX\r\nXh-vX  \r\n   XHVCX\r\n\tXXXXX"), expected);
    EXPECT_EQ(cellsOf("# top\\n\\n  XXXXX\\n  Xh-vX\\n# between\\n  XHVCX\\n  XXXXX\\n"), expected);
}

TEST(SliderLayoutsTest, TheDefaultBlockIsTheL) {
    SliderPieces pieces;
    ASSERT_TRUE(ParseSliderBlock(kDefaultSliderBlockLayout, pieces));
    // Three pieces downwards from the pivot and one to the right of the lowest.
    EXPECT_EQ(PiecesText(pieces), "0,0 0,1 0,2 1,2");
}

TEST(SliderLayoutsTest, ABreachNamesItsLineAndColumn) {
    std::int32_t rows = 0, columns = 0;
    std::vector<std::shared_ptr<SSliderCell>> cells;
    SSliderLayoutBreach breach;
    EXPECT_FALSE(ParseSliderBoard("# x\\nXXXX\\n-  X\\nXXXX", rows, columns, cells, {}, &breach));
    EXPECT_EQ(breach.Describe(), "line 3: border gap at column 1");
}

} // namespace
} // namespace Velto::Test
