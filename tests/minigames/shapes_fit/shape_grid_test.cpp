// The shapes-fit grids as pure functions: both readers over a table of texts, the fit test,
// the snapping of a corner to a cell, a 6 x 10 pentomino tiling as an oracle for the board
// placement, and the block-set text.
#include <gtest/gtest.h>

#include "minigames/shapes_fit/shape_grid.h"

#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

const std::string kRowBreak = "\\n";

// Rows of the grid as "#" and ".", joined by "/".
std::string Picture(const ShapeGrid& grid) {
    std::string out;
    for (std::int32_t y = 0; y < grid.GetHeight(); ++y) {
        if (y > 0)
            out += '/';
        for (std::int32_t x = 0; x < grid.GetWidth(); ++x)
            out += grid.GetCell(x, y) ? '#' : '.';
    }
    return out;
}

ShapeGrid First(const std::string& text) {
    ShapeGrid grid;
    ParseShape(text, grid);
    return grid;
}

ShapeGrid Second(const std::string& text) {
    ShapeGrid grid;
    ParseShapeRows(grid, text);
    return grid;
}

struct SReaderCase {
    const char* what;
    std::string text;
    const char* first;
    const char* second;
};

TEST(ShapeGridTest, BothReadersReadTheTableOfTexts) {
    const std::vector<SReaderCase> cases = {
        {"a filled cell", "1", "#", "#"},
        {"zero", "0", ".", "."},
        {"space", " ", ".", "."},
        {"dot", ".", ".", "."},
        {"a letter, a hash and a lone backslash", "a#\\", "###", "###"},
        {"the S block", "110" + kRowBreak + "011", "##./.##", "##./.##"},
        {"a trailing separator", "110" + kRowBreak + "011" + kRowBreak, "##./.##", "##./.##"},
        {"a short second row", "111" + kRowBreak + "1", "###/#..", "###/#.."},
        {"a carriage return", "1\r1" + kRowBreak + "111", "#.#/###", "###/###"},
        {"one then three", "1" + kRowBreak + "111", "#../###", "#../###"},
        {"a longer row further down", "11" + kRowBreak + "1" + kRowBreak + "1111", "##../#.../####", "##../#.../####"},
        {"an empty text", "", "", ""},
        {"only separators", kRowBreak + kRowBreak, "", ""},
        {"an empty row between", "1" + kRowBreak + kRowBreak + "1", "#/./#", "#/./#"},
    };
    for (const SReaderCase& c : cases) {
        EXPECT_EQ(Picture(First(c.text)), c.first) << c.what;
        EXPECT_EQ(Picture(Second(c.text)), c.second) << c.what;
    }
    // The first reader counts only rows with a cell; the second every row it cut.
    EXPECT_EQ(First("1" + kRowBreak).GetHeight(), 1);
    EXPECT_EQ(Second("1" + kRowBreak + kRowBreak).GetHeight(), 2);
    // A real line feed is a cell, not a row break.
    EXPECT_EQ(Picture(First("1\n1")), "###");
}

TEST(ShapeGridTest, TheFirstReaderGrowsItsBitsOnlyToTheLastCellWritten) {
    const ShapeGrid grid = First("111" + kRowBreak + "1");
    EXPECT_EQ(grid.GetBitCount(), 4u);
    EXPECT_FALSE(grid.GetCell(1, 1));
    EXPECT_FALSE(grid.GetCell(5, 0));
    EXPECT_FALSE(grid.GetCell(-1, 0));
    EXPECT_EQ(Second("111" + kRowBreak + "1").GetBitCount(), 6u);
}

TEST(ShapeGridTest, AHugeTextKeepsNoMoreThanItsCellLimit) {
    // 1100 rows of 1100 cells would ask for more than a million bits.
    std::string row(1100, '1');
    std::string text;
    for (int i = 0; i < 1100; ++i)
        text += row + kRowBreak;
    const ShapeGrid first = First(text);
    EXPECT_LE(first.GetBitCount(), 1u << 20);
    EXPECT_TRUE(first.GetCell(0, 0));
    const ShapeGrid second = Second(text);
    EXPECT_EQ(second.GetWidth(), 0) << "too large a grid is left without cells";
}

struct SFitCase {
    const char* what;
    const char* shape;
    const char* target;
    int dx;
    int dy;
    bool expected;
    bool fits;
};

TEST(ShapeGridTest, FitsTellsWhereFilledCellsMeetTheTarget) {
    const std::string board = "1111" + kRowBreak + "1011" + kRowBreak + "1111";
    const std::vector<SFitCase> cases = {
        {"on the board", "11", board.c_str(), 2, 1, true, true},
        {"over the hole", "11", board.c_str(), 0, 1, true, false},
        {"off the right edge", "11", board.c_str(), 3, 0, true, false},
        {"off the top", "1", board.c_str(), 0, -1, true, false},
        {"empty leading column at -1", "01", board.c_str(), -1, 0, true, true},
        {"an empty shape fits anywhere", "", board.c_str(), 99, 99, true, true},
        {"an all-empty shape fits anywhere", "00", board.c_str(), -50, 0, true, true},
        {"far away offsets stay outside", "1", board.c_str(), 2147483647, -2147483647 - 1, true, false},
    };
    for (const SFitCase& c : cases)
        EXPECT_EQ(ShapeGrid::Fits(First(c.shape), First(c.target), c.dx, c.dy, c.expected), c.fits) << c.what;
    // Overlapping boxes, disjoint cells: the L and its mirror share a box but no cell.
    const ShapeGrid l = First("10" + kRowBreak + "11");
    const ShapeGrid other = First("01" + kRowBreak + "00");
    EXPECT_TRUE(ShapeGrid::Fits(l, other, 0, 0, false));
    EXPECT_FALSE(ShapeGrid::Fits(l, First("11"), 0, 0, false));
}

TEST(ShapeGridTest, ACornerSnapsToTheNearestCellWithHalvesGoingUp) {
    for (const bool first : {true, false}) {
        auto snap = [&](float v) { return first ? SnapCellFirst(v) : SnapCellSecond(v); };
        EXPECT_EQ(snap(2.49f), 2);
        EXPECT_EQ(snap(2.5f), 3);
        EXPECT_EQ(snap(-0.49f), 0);
        EXPECT_EQ(snap(-0.5f), 0);
        EXPECT_EQ(snap(-0.51f), -1);
        EXPECT_EQ(snap(-1.5f), -1);
    }
    // A board of 4 cells of 50: a corner 0.49 of a cell right of column 1 snaps back to it,
    // at 0.5 it snaps to column 2.
    const ShapeGrid board = First("1111");
    const ShapeGrid block = First("1");
    std::int32_t column = -7, row = -7;
    ASSERT_TRUE(FindBoardCell({50.0f + 24.5f, 0.0f}, 200.0f, 50.0f, board, block, {}, true, column, row));
    EXPECT_EQ(column, 1);
    ASSERT_TRUE(FindBoardCell({50.0f + 25.0f, 0.0f}, 200.0f, 50.0f, board, block, {}, false, column, row));
    EXPECT_EQ(column, 2);
    // A block whose grid starts with an empty column rests at column -1.
    ASSERT_TRUE(FindBoardCell({-50.0f, 0.0f}, 200.0f, 50.0f, board, First("01"), {}, true, column, row));
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, 0);
}

TEST(ShapeGridTest, ABoardWithoutCellsOrSizeTakesNoBlock) {
    std::int32_t column = 0, row = 0;
    const ShapeGrid block = First("1");
    EXPECT_FALSE(FindBoardCell({0.0f, 0.0f}, 100.0f, 100.0f, ShapeGrid(), block, {}, true, column, row));
    EXPECT_FALSE(FindBoardCell({0.0f, 0.0f}, 100.0f, 100.0f, First(kRowBreak), block, {}, true, column, row));
    EXPECT_FALSE(FindBoardCell({0.0f, 0.0f}, 0.0f, 100.0f, First("11"), block, {}, true, column, row));
    EXPECT_FALSE(FindBoardCell({0.0f / 0.0f, 0.0f}, 100.0f, 100.0f, First("11"), block, {}, true, column, row));
    EXPECT_FALSE(FindBoardCell({1.0e30f, 0.0f}, 100.0f, 100.0f, First("11"), block, {}, false, column, row));
}

// A 6 x 10 tiling by the twelve pentominoes, one letter a piece.
const char* const kTiling[] = {
    "FIIIIILVVV", "FFFLLLLZZV", "YFNNNUUUZV", "YNNWTUXUZZ", "YYWWTXXXPP", "YWWTTTXPPP",
};
constexpr float kCell = 30.0f;

struct SPentomino {
    std::string text;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

std::map<char, SPentomino> PentominoesOfTiling() {
    std::map<char, std::vector<std::pair<int, int>>> cells;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            cells[kTiling[y][x]].push_back({x, y});
    std::map<char, SPentomino> pieces;
    for (const auto& [letter, list] : cells) {
        int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
        for (const auto& [x, y] : list) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        SPentomino& piece = pieces[letter];
        piece.column = x0;
        piece.row = y0;
        for (int y = y0; y <= y1; ++y) {
            if (y > y0)
                piece.text += kRowBreak;
            for (int x = x0; x <= x1; ++x)
                piece.text += kTiling[y][x] == letter ? letter : '.';
        }
    }
    return pieces;
}

std::string Rotated(const std::string& text) {
    const ShapeGrid grid = Second(text);
    std::string out;
    for (std::int32_t x = 0; x < grid.GetWidth(); ++x) {
        if (x > 0)
            out += kRowBreak;
        for (std::int32_t y = grid.GetHeight() - 1; y >= 0; --y)
            out += grid.GetCell(x, y) ? '1' : '0';
    }
    return out;
}

TEST(ShapeGridTest, ThePentominoTilingPlacesEveryPieceOnlyAtItsOwnCell) {
    std::string boardText;
    for (int y = 0; y < 6; ++y)
        boardText += std::string(y > 0 ? kRowBreak : "") + "1111111111";
    const ShapeGrid board = First(boardText);
    ASSERT_EQ(Picture(board), Picture(Second(boardText)));
    const std::map<char, SPentomino> pieces = PentominoesOfTiling();
    ASSERT_EQ(pieces.size(), 12u);
    std::map<char, ShapeGrid> grids;
    for (const auto& [letter, piece] : pieces) {
        grids[letter] = First(piece.text);
        EXPECT_EQ(grids[letter], Second(piece.text)) << letter;
    }
    // Placed one after the other at their cells, from a corner a third of a cell off.
    std::vector<SPlacedShape> placed;
    for (const auto& [letter, piece] : pieces) {
        const vec2 corner{(static_cast<float>(piece.column) + 0.3f) * kCell, (static_cast<float>(piece.row) - 0.3f) * kCell};
        for (const bool first : {true, false}) {
            std::int32_t column = -9, row = -9;
            ASSERT_TRUE(FindBoardCell(corner, 10 * kCell, 6 * kCell, board, grids[letter], placed, first, column, row))
                << letter;
            EXPECT_EQ(column, piece.column) << letter;
            EXPECT_EQ(row, piece.row) << letter;
        }
        placed.push_back({&grids[letter], {static_cast<float>(piece.column), static_cast<float>(piece.row)}});
    }
    // With all the others down, a piece shifted by a cell or turned a quarter fits nowhere.
    for (const auto& [letter, piece] : pieces) {
        std::vector<SPlacedShape> others;
        for (const auto& [otherLetter, other] : pieces)
            if (otherLetter != letter)
                others.push_back({&grids[otherLetter], {static_cast<float>(other.column), static_cast<float>(other.row)}});
        for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const vec2 corner{static_cast<float>(piece.column + dx) * kCell, static_cast<float>(piece.row + dy) * kCell};
            std::int32_t column = 0, row = 0;
            EXPECT_FALSE(FindBoardCell(corner, 10 * kCell, 6 * kCell, board, grids[letter], others, true, column, row))
                << letter << " shifted by " << dx << "," << dy;
        }
        const ShapeGrid turned = First(Rotated(piece.text));
        if (Picture(turned) == Picture(grids[letter]))
            continue;
        const vec2 corner{static_cast<float>(piece.column) * kCell, static_cast<float>(piece.row) * kCell};
        std::int32_t column = 0, row = 0;
        EXPECT_FALSE(FindBoardCell(corner, 10 * kCell, 6 * kCell, board, turned, others, false, column, row))
            << letter << " turned";
    }
}

TEST(ShapeGridTest, BlockSetsAreReadLineByLineWithinTheBlockCount) {
    using Sets = std::vector<std::vector<std::int32_t>>;
    EXPECT_EQ(ParseBlockSets("1,2,3" + kRowBreak + "4, 5", 5), (Sets{{0, 1, 2}, {3, 4}}));
    // Out-of-range numbers leave an empty set; blank lines and a trailing comma add nothing.
    EXPECT_EQ(ParseBlockSets("0,6,-1" + kRowBreak + "  " + kRowBreak + "2,", 5), (Sets{{}, {1}}));
    // Malformed numbers read as atoi reads them; a block may be in two sets.
    EXPECT_EQ(ParseBlockSets(" 2x, +3 ,abc" + kRowBreak + "2", 3), (Sets{{1, 2}, {1}}));
    EXPECT_TRUE(ParseBlockSets("", 3).empty());
    // Each of the two characters of the break cuts a line by itself.
    EXPECT_EQ(ParseBlockSets("1n2\\3", 3), (Sets{{0}, {1}, {2}}));
    EXPECT_EQ(ParseBlockSets("1,2,3,4,5,6,7,8,9" + kRowBreak + "1" + kRowBreak + "1" + kRowBreak + "1" + kRowBreak + "1" + kRowBreak +
                                 "1" + kRowBreak + "1" + kRowBreak + "1" + kRowBreak + "1",
                             9)
                  .size(),
              9u);
}

} // namespace
} // namespace Velto::Test
