// Catch the prey without the demo: the dealt board's layout, the hexagonal neighbours
// against the odd-row offset-to-cube conversion, the seeded locks, edits of the board size,
// the search on hand-made boards and on 500 random ones checked by networkx, the
// turns with and without scenarios, the skip, and the stored blocks.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/catch_prey_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Block = std::shared_ptr<CCatchPreyBlock>;
using Cell = std::pair<int, int>;

// Sets up a catch-the-prey game through its properties, gives it a dealt or hand-drawn board, and
// checks the neighbours, the search and the turns by reading the blocks back. Board writes the
// block types and then has the game collect them, Click starts a turn, and At and Types turn the
// result into cells and text. Cells are (column, row) throughout, and block types are 0 free, 1
// locked, 2 prey. Tests that depend on random draws seed the engine's generator right before the
// call they check.
class CatchPreyTest : public MinigameKit {
protected:
    void SetUp() override {
        CCatchPreyMinigame::StaticClassInfo();
        CCatchPreyBlock::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CCatchPreyMinigame>("Catch");
        LogEvent(game, "OnFinished");
        // Three different names, so a test can tell what a block shows from what its type says;
        // the skip makes the two differ.
        Set("Normal Block Texture", "normal.png", "Textures");
        Set("Locked Block Texture", "locked.png", "Textures");
        Set("Runaway Block Texture", "prey.png", "Textures");
    }
    // Goes through the property's text, as a stored or edited value does, so a size edit also adds
    // and removes blocks. A failed ASSERT leaves this helper, not the test that called it.
    void Set(const char* property, const std::string& text, const char* group = "") {
        const auto found = game->FindProperty(property, group);
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // A reference property takes the object's guid as its text.
    void SetRef(const char* property, const std::shared_ptr<CHierarchyObject>& object) {
        Set(property, FormatGuid(object->GetGuid()));
    }
    // A board of free, locked ('#') and prey ('P') blocks, one string per row; nothing drawn.
    void Board(const std::vector<std::string>& rows) {
        // Set before the sizes, whose edits deal a board. It also stays in force later: a new deal
        // after an escape locks nothing, which the escape test relies on.
        Set("Blocks Locked At Start", "0");
        Set("Board Height", std::to_string(rows.size()));
        // The first row gives the width, so there must be at least one row and they must be
        // equally long.
        Set("Board Width", std::to_string(rows[0].size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const Block block = game->GetBlock(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
                ASSERT_TRUE(block);
                // Writes the type alone; the texture is not set here. It also overwrites the prey
                // that the size edits put on the middle block.
                block->SetBlockType(rows[r][c] == '#' ? 1 : rows[r][c] == 'P' ? 2 : 0);
            }
        // Makes the game find its prey among the types just written. On a drawing without 'P' it
        // puts the prey on the middle block.
        game->CollectBoard();
    }
    // A missing block becomes (-1, -1), so that "no block" can be compared and printed like any
    // other cell.
    static Cell At(const Block& block) {
        return block ? Cell{static_cast<int>(block->GetColumn()), static_cast<int>(block->GetRow())} : Cell{-1, -1};
    }
    // Reads the types, not the textures, with a '/' after each row; a cell without a block shows
    // as '?'.
    std::string Types() const {
        std::string text;
        for (std::uint32_t r = 0; r < game->GetBoardHeight(); ++r) {
            for (std::uint32_t c = 0; c < game->GetBoardWidth(); ++c) {
                const Block block = game->GetBlock(c, r);
                text += !block ? '?' : block->GetBlockType() == 1 ? '#' : block->GetBlockType() == 2 ? 'P' : '.';
            }
            text += '/';
        }
        return text;
    }
    // Counts the children of the group that holds the board, and gives 0 while that group does not
    // exist. It sees leftover blocks that GetBlock would not reach once the board is smaller.
    std::size_t BlockCount() const {
        std::size_t count = 0;
        if (const auto group = hierarchy->FindObjectByPath("Catch.CatchElements"))
            for (CHierarchyObject* child : group->GetChildren())
                count += DynamicCast<CCatchPreyBlock>(child->GetSelf()) ? 1 : 0;
        return count;
    }
    // Calls the block's click handler directly, with 0 as the left button. A missing block fails
    // the test but does not crash it.
    Block Click(int column, int row, int button = 0) {
        const Block block = game->GetBlock(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
        EXPECT_TRUE(block);
        if (block)
            block->MouseClick(button, block->GetPositionAbsolute());
        return block;
    }
    // The scenario has no content of its own, so the forced time is what keeps it playing for a
    // quarter of a second. That leaves room to look at the game in the middle of a turn; the 20
    // frames the tests run outlast it.
    std::shared_ptr<CScenario> TimedScenario(const std::string& name) {
        auto scenario = Make<CScenario>(name);
        scenario->SetForcedTime(0.25f);
        scenario->SetBit(CScenario::kForceTime, true);
        return scenario;
    }

    std::shared_ptr<CCatchPreyMinigame> game;
};

TEST_F(CatchPreyTest, TheDefaultDealLaysOutTenByTenBlocksInOffsetRowsWithThePreyInTheMiddle) {
    // Both signs must give the same layout, with odd rows 25 to the right. The second pass also
    // deals over an existing board, which must still hold 100 blocks.
    for (const char* shift : {"25", "-25"}) {
        SCOPED_TRACE(std::string("row shift ") + shift);
        Set("Row Horizontal Shift", shift, "Row Shift");
        game->GenerateBoard();
        ASSERT_EQ(BlockCount(), 100u);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const Block block = game->GetBlock(c, r);
                ASSERT_TRUE(block) << c << "," << r;
                EXPECT_EQ(block->GetName(), "Element_" + std::to_string(c) + "_" + std::to_string(r));
                EXPECT_EQ(block->GetParent()->GetName(), "CatchElements");
                // Block (3, 1) stands at x = 50 * 3 + 25 = 175 and y = 55, block (3, 2) at x = 150
                // and y = 110.
                EXPECT_EQ(block->GetPosition().x, static_cast<float>(50 * c + (r % 2 == 1 ? 25 : 0)));
                EXPECT_EQ(block->GetPosition().y, static_cast<float>(55 * r));
                EXPECT_EQ(block->GetWidth(), 50.0f);
                EXPECT_EQ(block->GetHeight(), 50.0f);
                EXPECT_TRUE(block->IsPivotInCenter());
            }
        EXPECT_EQ(At(game->GetPrey()), (Cell{5, 5}));
        EXPECT_EQ(game->GetPrey()->GetTextureName(), "prey.png");
    }
}

TEST_F(CatchPreyTest, NeighboursFollowTheRowParityAndTheBorderRule) {
    game->GenerateBoard();
    // Lists the six neighbours in direction order: up left, up right, right, down right, down
    // left, left.
    const auto neighbours = [&](int c, int r) {
        std::vector<Cell> cells;
        for (int d = 0; d < 6; ++d)
            cells.push_back(At(game->GetNeighbour(game->GetBlock(c, r), d)));
        return cells;
    };
    // Row 5 is odd and stands half a block to the right, so above column 5 lie columns 5 and 6.
    // For the even row 4 below it they are columns 4 and 5.
    EXPECT_EQ(neighbours(5, 5), (std::vector<Cell>{{5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 5}}));
    EXPECT_EQ(neighbours(5, 4), (std::vector<Cell>{{4, 3}, {5, 3}, {6, 4}, {5, 5}, {4, 5}, {4, 4}}));
    // Off the board, a bad direction and an empty block give nothing.
    EXPECT_EQ(neighbours(0, 0), (std::vector<Cell>{{-1, -1}, {-1, -1}, {1, 0}, {0, 1}, {-1, -1}, {-1, -1}}));
    // The row above is even, so up left is (9, 8) and up right would be column 10, off the board.
    EXPECT_EQ(neighbours(9, 9), (std::vector<Cell>{{9, 8}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {8, 9}}));
    EXPECT_FALSE(game->GetNeighbour(game->GetBlock(5, 5), -1));
    EXPECT_FALSE(game->GetNeighbour(game->GetBlock(5, 5), 6));
    EXPECT_FALSE(game->GetNeighbour(nullptr, 0));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(game->IsOnBorder(game->GetBlock(c, r)), c == 0 || r == 0 || c == 9 || r == 9) << c << "," << r;
    EXPECT_FALSE(game->IsOnBorder(nullptr));
}

TEST_F(CatchPreyTest, EveryNeighbourIsOneStepAwayInCubeCoordinates) {
    game->GenerateBoard();
    // Odd rows shifted right: q = column - (row - (row & 1)) / 2, s = -q - row.
    const auto cube = [](int c, int r) {
        // For (5, 5) this gives q = 5 - 2 = 3 and (3, 5, -8); its up-right neighbour (6, 4) gives
        // (4, 4, -8). The differences add up to 2, and half of that is the distance, 1.
        const int q = c - (r - (r & 1)) / 2;
        return std::vector<int>{q, r, -q - r};
    };
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // A set, so that two directions leading to the same block would leave fewer than six
            // for an inner block. The distance check alone would not notice that.
            std::set<Cell> seen;
            for (int d = 0; d < 6; ++d) {
                const Block next = game->GetNeighbour(game->GetBlock(c, r), d);
                if (!next)
                    continue;
                const auto a = cube(c, r);
                const auto b = cube(static_cast<int>(next->GetColumn()), static_cast<int>(next->GetRow()));
                EXPECT_EQ((std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 2, 1)
                    << c << "," << r << " direction " << d;
                seen.insert(At(next));
            }
            const bool inner = c > 0 && r > 0 && c < 9 && r < 9;
            if (inner)
                EXPECT_EQ(seen.size(), 6u) << c << "," << r;
        }
}

TEST_F(CatchPreyTest, ASeededDealLocksTheDrawnBlocksAndThePreyOverwritesTheMiddle) {
    bool middleDrawn = false;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        EngineSeedRand(seed);
        std::set<Cell> drawn;
        // Repeats the deal's draws by hand: ten locks, each a column and then a row. The order
        // matters, since the same numbers read as row and column would name other blocks.
        for (int draw = 0; draw < 10; ++draw) {
            const int c = EngineRand() % 10;
            const int r = EngineRand() % 10;
            drawn.insert({c, r});
        }
        // Makes sure that at least one seed draws the middle block; otherwise the rule that the
        // prey overwrites a lock would go untested.
        middleDrawn = middleDrawn || drawn.count({5, 5}) != 0;
        // Seeds again, so that the deal starts from the same numbers the loop above has used up.
        EngineSeedRand(seed);
        game->GenerateBoard();
        std::size_t locked = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const Block block = game->GetBlock(c, r);
                // The prey comes first: the middle block is 2 even when it was drawn for a lock.
                const int expected = Cell{c, r} == Cell{5, 5} ? 2 : drawn.count({c, r}) ? 1 : 0;
                EXPECT_EQ(block->GetBlockType(), expected) << c << "," << r;
                EXPECT_EQ(block->GetTextureName(), expected == 2 ? "prey.png" : expected == 1 ? "locked.png" : "normal.png");
                locked += expected == 1 ? 1 : 0;
            }
        // Fewer than ten when a block is drawn twice or the middle one is drawn, as a repeated
        // draw is not made up for.
        EXPECT_LE(locked, 10u);
    }
    EXPECT_TRUE(middleDrawn) << "no seed drew the middle block; choose more seeds";
}

TEST_F(CatchPreyTest, ALockCountBeyondTheFreeBlocksDrawsOnlyOnceForEachOfThem) {
    // A 3 x 3 board has eight blocks beside the prey: eight locks of two draws each, whatever
    // the count asks (a count near the unsigned maximum would draw for hours).
    Set("Board Width", "3");
    Set("Board Height", "3");
    Set("Blocks Locked At Start", "100000");
    // Seeded after the edits, so that numbers drawn by the deals they cause do not count.
    EngineSeedRand(11);
    for (int draw = 0; draw < 2 * 8; ++draw)
        EngineRand();
    // The 17th number. If the deal takes exactly the 16 before it, the next draw after the deal
    // gives this one again.
    const int next = EngineRand();
    EngineSeedRand(11);
    game->GenerateBoard();
    EXPECT_EQ(EngineRand(), next) << "two draws for each free block, no more";
    EXPECT_EQ(At(game->GetPrey()), (Cell{1, 1}));
    std::size_t locked = 0;
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            locked += game->GetBlock(c, r)->GetBlockType() == 1 ? 1 : 0;
    // Draws may hit the same block or the middle, so the number of locks is given as a range and
    // not as eight.
    EXPECT_GE(locked, 1u);
    EXPECT_LE(locked, 8u);
}

TEST_F(CatchPreyTest, AWidthEditDeletesOnlyRemovedColumnsAndAnOversizedBoardIsCapped) {
    Set("Board Width", "6");
    Set("Board Height", "3");
    ASSERT_EQ(BlockCount(), 18u);
    // Held as a pointer, so the later checks can tell the same block from a new one made in its
    // place.
    const Block kept = game->GetBlock(3, 1);
    // The test's own reference keeps the block alive after its removal, so its parent can still be
    // asked for.
    const Block removed = game->GetBlock(5, 2);
    Set("Board Width", "4");
    EXPECT_EQ(BlockCount(), 12u);
    EXPECT_EQ(game->GetBlock(3, 1), kept) << "the same block stays";
    EXPECT_FALSE(hierarchy->FindObjectByPath("Catch.CatchElements.Element_5_2"));
    EXPECT_FALSE(removed->GetParent());
    // Widening again makes column 4 anew, three blocks, and leaves the rest in place.
    Set("Board Width", "5");
    EXPECT_EQ(BlockCount(), 15u);
    EXPECT_TRUE(hierarchy->FindObjectByPath("Catch.CatchElements.Element_4_2"));
    EXPECT_EQ(game->GetBlock(3, 1), kept);

    // An empty board: no locks, no prey, no draw.
    EngineSeedRand(7);
    // Takes the first number after the seed and then seeds again. If the edit below drew a number,
    // the next one would no longer match.
    const int next = EngineRand();
    EngineSeedRand(7);
    Set("Board Width", "0");
    EXPECT_EQ(BlockCount(), 0u);
    EXPECT_FALSE(game->GetPrey());
    EXPECT_EQ(EngineRand(), next) << "no number was drawn";

    Set("Blocks Locked At Start", "0");
    // The width is cut to 64 and the height is still 3, so there are 192 blocks, and the prey goes
    // to column 64 / 2 = 32 and row 3 / 2 = 1, rounded down.
    Set("Board Width", "100");
    EXPECT_EQ(game->GetBoardWidth(), 64u);
    EXPECT_EQ(BlockCount(), 64u * 3u);
    EXPECT_EQ(At(game->GetPrey()), (Cell{32, 1}));
}

TEST_F(CatchPreyTest, InTheEditorAWidthEditDealsTheBoardAnew) {
    // A second hierarchy made by the test itself; the edits go to a game in it and leave the
    // fixture's game alone.
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(host);
    const auto edited =
        DynamicCast<CCatchPreyMinigame>(editor->NewObjectOfClass("Edited", CCatchPreyMinigame::StaticClassInfo(), nullptr));
    ASSERT_TRUE(edited);
    ASSERT_TRUE(edited->FindProperty("Board Height", "")->SetText("2"));
    ASSERT_TRUE(edited->FindProperty("Board Width", "")->SetText("3"));
    const auto kept = edited->GetBlock(1, 1);
    ASSERT_TRUE(kept);
    // Column 2 goes and the block at (1, 1) must stay the very same object, both here and when the
    // board is widened to four below.
    ASSERT_TRUE(edited->FindProperty("Board Width", "")->SetText("2"));
    EXPECT_FALSE(editor->FindObjectByPath("Edited.CatchElements.Element_2_0"));
    EXPECT_EQ(edited->GetBlock(1, 1), kept);
    ASSERT_TRUE(edited->FindProperty("Board Width", "")->SetText("4"));
    EXPECT_TRUE(editor->FindObjectByPath("Edited.CatchElements.Element_3_1"));
    EXPECT_EQ(edited->GetBlock(1, 1), kept);
    // This hierarchy belongs to the test, so the test empties it.
    editor->Clear();
}

TEST_F(CatchPreyTest, TheSearchBreaksTiesByQueueThenDirectionOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // The block the prey steps onto, not the border block it is heading for. On the open board
        // (1, 0) is one of the nearest border blocks, and the step towards it is (1, 1).
        Cell step;
    };
    // The prey at (2, 2), an even row: its neighbours in direction order are (1, 1), (2, 1),
    // (3, 2), (2, 3), (1, 3), (1, 2); every border block is two steps away.
    const Case cases[] = {
        {"open board: up left, whose up left is border", {".....", ".....", "..P..", ".....", "....."}, {1, 1}},
        {"up left locked: up right", {".....", ".#...", "..P..", ".....", "....."}, {2, 1}},
        {"both up locked: right", {".....", ".##..", "..P..", ".....", "....."}, {3, 2}},
        {"right locked too: down right", {".....", ".##..", "..P#.", ".....", "....."}, {2, 3}},
        {"one way out through a corridor", {"#####", "####.", "##P.#", "#####", "#####"}, {3, 2}},
        {"a direct border neighbour on an odd row", {".....", "..P..", ".....", ".....", "....."}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        ASSERT_TRUE(game->GetPrey());
        EXPECT_EQ(At(game->FindEscapePath(game->GetPrey())), c.step);
    }
}

// The search reads the grid by plain address while nothing is destroyed: a block deleted
// between searches is a hole the next search does not step on, and no freed block is read.
TEST_F(CatchPreyTest, ABlockDeletedBetweenSearchesIsAHoleTheNextSearchSees) {
    Board({".....", ".....", "..P..", ".....", "....."});
    ASSERT_EQ(At(game->FindEscapePath(game->GetPrey())), (Cell{1, 1}));
    // The board keeps its size and the cell now has no block. The search passes over it as over a
    // locked block and takes the next direction, up right to (2, 1), and after the second deletion
    // right to (3, 2).
    hierarchy->DeleteObject(game->GetBlock(1, 1));
    ASSERT_FALSE(game->GetBlock(1, 1));
    EXPECT_EQ(At(game->FindEscapePath(game->GetPrey())), (Cell{2, 1}));
    hierarchy->DeleteObject(game->GetBlock(2, 1));
    EXPECT_EQ(At(game->FindEscapePath(game->GetPrey())), (Cell{3, 2}));
    // Unchanged boards between searches answer alike.
    EXPECT_EQ(At(game->FindEscapePath(game->GetPrey())), (Cell{3, 2}));
}

TEST_F(CatchPreyTest, AWalledInPreyTakesARandomFreeNeighbourAndOneWithoutIsCaught) {
    // Only (3, 2) and (1, 2) are free beside the prey, and no border block can be reached.
    Board({"#####", "#####", "#.P.#", "#####", "#####"});
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EngineSeedRand(seed);
        // The search draws one number for the direction to begin with. The test takes the same
        // number and works out the answer on its own.
        const int start = EngineRand() % 6;
        // Directions from the start on; only 2 (right) and 5 (left) are free.
        int direction = start;
        // Ends because two directions are free. A start of 0 runs on to 2, right to (3, 2); a
        // start of 3 runs on to 5, left to (1, 2).
        while (direction % 6 != 2 && direction % 6 != 5)
            ++direction;
        const Cell expected = direction % 6 == 2 ? Cell{3, 2} : Cell{1, 2};
        // Puts the generator back to where it was before the test's own draw, so the search gets
        // the same start.
        EngineSeedRand(seed);
        EXPECT_EQ(At(game->FindEscapePath(game->GetPrey())), expected) << "seed " << seed;
    }
    Board({"#####", "#####", "##P##", "#####", "#####"});
    // Getting the prey's own block back means that it has nowhere to go, while an empty result
    // stands for no prey at all.
    EXPECT_EQ(game->FindEscapePath(game->GetPrey()), game->GetPrey());
    EXPECT_FALSE(game->FindEscapePath(nullptr));
}

TEST_F(CatchPreyTest, OnRandomBoardsTheStepLiesOnAShortestWayOutAsNetworkxFindsIt) {
    TempDir folder;
    const std::string cases = (folder.Path() / "boards.json").string();
    const std::string report = (folder.Path() / "report.txt").string();
    std::ostringstream json;
    json << "[";
    // A fixed seed, so that a board reported as bad by its number comes back with the next run.
    std::srand(2027);
    for (int n = 0; n < 500; ++n) {
        // Sizes run from 5 to 20 each way, which keeps the middle block off the border.
        const int width = 5 + std::rand() % 16;
        const int height = 5 + std::rand() % 16;
        std::vector<std::string> rows(height, std::string(width, '.'));
        // From 0 to 44 percent of the blocks are locked, drawn anew for each board, so open boards
        // and closed-in preys can both come up.
        const int density = std::rand() % 45;
        for (auto& row : rows)
            for (char& cell : row)
                cell = std::rand() % 100 < density ? '#' : '.';
        // Written after the random fill, so that a lock cannot replace the prey.
        rows[height / 2][width / 2] = 'P';
        Board(rows);
        const Block prey = game->GetPrey();
        const Block step = game->FindEscapePath(prey);
        json << (n ? "," : "") << "{\"rows\":[";
        // Each row of Types takes width + 1 characters because of the '/': with a width of 5, row
        // 2 starts at character 12. The checker gets the board as the game holds it, not as the
        // test drew it.
        for (int r = 0; r < height; ++r)
            json << (r ? "," : "") << "\"" << Types().substr(static_cast<std::size_t>(r) * (width + 1), width) << "\"";
        json << "],\"step\":[" << At(step).first << "," << At(step).second << "]}";
    }
    json << "]";
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // checker opens it.
    std::ofstream(cases) << json.str();
    // The checker knows the rows' offsets on its own: odd rows stand half a block right.
    const std::string script = R"(
import json, sys
import networkx as nx
boards = json.load(open(sys.argv[1]))
bad = []
for n, b in enumerate(boards):
    rows = b['rows']; h = len(rows); w = len(rows[0])
    def steps(c, r):
        odd = r % 2
        return [(c - 1 + odd, r - 1), (c + odd, r - 1), (c + 1, r), (c + odd, r + 1), (c - 1 + odd, r + 1), (c - 1, r)]
    g = nx.Graph()
    prey = None
    for r in range(h):
        for c in range(w):
            if rows[r][c] == '#':
                continue
            if rows[r][c] == 'P':
                prey = (c, r)
            g.add_node((c, r))
            for (x, y) in steps(c, r):
                if 0 <= x < w and 0 <= y < h and rows[y][x] != '#':
                    g.add_edge((c, r), (x, y))
    border = [v for v in g if v != prey and (v[0] in (0, w - 1) or v[1] in (0, h - 1))]
    dist = nx.single_source_shortest_path_length(g, prey)
    reach = [dist[v] for v in border if v in dist]
    step = tuple(b['step'])
    free = [v for v in g.neighbors(prey)]
    if reach:
        best = min(reach)
        from_step = nx.single_source_shortest_path_length(g.subgraph([v for v in g if v != prey]), step) if step in g else {}
        ok = step in free and min([from_step[v] for v in border if v in from_step] or [10**9]) == best - 1
    elif free:
        ok = step in free
    else:
        ok = step == prey
    if not ok:
        bad.append(n)
open(sys.argv[2], 'w').write('checked %d bad %s\n' % (len(boards), bad))
)";
    const std::string scriptFile = (folder.Path() / "check.py").string();
    std::ofstream(scriptFile) << script;
    // Exit code 0 says that the script ran to its end; what it found is in the report read below.
    ASSERT_EQ(RunTool("python3 '" + scriptFile + "' '" + cases + "' '" + report + "'"), 0)
        << "python3 with networkx is needed";
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "checked 500 bad []");
}

TEST_F(CatchPreyTest, EachClickLocksABlockThenThePreyMovesAndACaughtPreyFinishes) {
    // The prey at (2, 2) with two free neighbours, (3, 2) and (1, 2), and a free block beyond
    // each, walled in: the first click locks (3, 2), the prey steps left to (1, 2).
    Board({"#####", "#####", "#.P.#", "#####", "#####"});
    game->Activate();
    TakeLog();
    Click(3, 2);
    EXPECT_EQ(Types(), "#####/#####/#P.##/#####/#####/");
    EXPECT_EQ(game->GetBlock(3, 2)->GetTextureName(), "locked.png");
    EXPECT_EQ(game->GetBlock(2, 2)->GetTextureName(), "normal.png");
    EXPECT_EQ(game->GetBlock(1, 2)->GetTextureName(), "prey.png");
    EXPECT_FALSE(game->IsFinished());
    // The prey left (2, 2) free behind it, its one remaining way out from (1, 2). Locking it
    // leaves six locked neighbours, so the prey is caught and the game finishes.
    Click(2, 2);
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog finished = TakeLog();
    EXPECT_NE(std::find(finished.begin(), finished.end(), "OnFinished"), finished.end());
    // Later clicks find the minigame no longer active.
    Board({"#####", "#####", "#.P.#", "#####", "#####"});
    Click(3, 2);
    EXPECT_EQ(Types(), "#####/#####/#.P.#/#####/#####/");
}

TEST_F(CatchPreyTest, AnEscapeDealsANewBoardAtOnceOrWhenTheGameOverScenarioEnds) {
    for (const bool scenario : {false, true}) {
        SCOPED_TRACE(scenario ? "with a game-over scenario" : "without scenarios");
        game = Make<CCatchPreyMinigame>(scenario ? "With" : "Without");
        std::shared_ptr<CScenario> gameOver;
        if (scenario) {
            gameOver = TimedScenario("Game over");
            SetRef("Game Over Scenario", gameOver);
        }
        // The prey at (2, 1), an odd row: its up-left neighbour (2, 0) is on the border.
        Board({".....", "..P..", ".....", ".....", "....."});
        game->Activate();
        // Locks a far corner, and the prey then steps from (2, 1) to (2, 0) and is out. Without a
        // scenario the new deal has already happened when this call returns.
        Click(4, 4);
        if (scenario) {
            ASSERT_TRUE(gameOver->IsPlaying());
            EXPECT_EQ(At(game->GetPrey()), (Cell{2, 0})) << "the escaped prey stays shown";
            EXPECT_EQ(game->GetBlock(4, 4)->GetBlockType(), 1);
            // The escape is still being shown, so this click must neither select a block nor lock
            // one.
            Click(3, 3);
            EXPECT_FALSE(game->GetSelection()) << "clicks wait for the game over";
            EXPECT_EQ(game->GetBlock(3, 3)->GetBlockType(), 0);
            // Long enough for the quarter-second scenario to end, and its end brings the new deal.
            RunFrames(20);
            EXPECT_FALSE(gameOver->IsPlaying());
        }
        // The new deal, with no locks drawn: the prey back in the middle, the lock gone.
        EXPECT_EQ(At(game->GetPrey()), (Cell{2, 2}));
        EXPECT_EQ(Types(), "...../...../..P../...../...../");
        // An escape is not a finish: the same game goes on with the new board.
        EXPECT_FALSE(game->IsFinished());
        EXPECT_TRUE(game->IsActive());
    }
}

TEST_F(CatchPreyTest, ClicksDuringATurnOnLockedBlocksOnThePreyAndWithOtherButtonsAreIgnored) {
    const auto marker = Make<CWidget>("Marker");
    const auto select = TimedScenario("Select");
    SetRef("Select Object Group", marker);
    SetRef("Select Object Scenario", select);
    Board({"#####", "#...#", "#.P.#", "#...#", "#####"});
    game->Activate();
    const std::string start = Types();
    // The block at (1, 1) is free, so it is the button number that makes these two clicks count
    // for nothing.
    Click(1, 1, 1);
    Click(1, 1, 2);
    // A left click on the prey's own block, which is not free.
    Click(2, 2);
    EXPECT_EQ(Types(), start);
    EXPECT_FALSE(select->IsPlaying());
    Click(0, 0);
    EXPECT_EQ(Types(), start);
    Click(1, 1);
    // With a select scenario set, a click chooses the block, moves the marker to it and starts the
    // scenario. The lock and the prey's step wait for its end.
    ASSERT_TRUE(select->IsPlaying());
    EXPECT_EQ(game->GetSelection(), game->GetBlock(1, 1));
    EXPECT_EQ(marker->GetPosition().x, game->GetBlock(1, 1)->GetPosition().x);
    EXPECT_EQ(marker->GetPosition().y, game->GetBlock(1, 1)->GetPosition().y);
    Click(3, 3);
    EXPECT_EQ(game->GetSelection(), game->GetBlock(1, 1)) << "a second click waits for the turn";
    EXPECT_EQ(Types(), start) << "the turn is carried out when the scenario ends";
    // When the scenario ends, the turn is carried out: the block is locked, the marker hidden, the
    // selection cleared for the next click, and the prey moves.
    RunFrames(20);
    EXPECT_FALSE(game->GetSelection());
    EXPECT_EQ(game->GetBlock(1, 1)->GetBlockType(), 1);
    EXPECT_EQ(game->GetBlock(3, 3)->GetBlockType(), 0);
    EXPECT_FALSE(marker->IsVisibleLocal());
    // The whole border is locked, so the prey takes a random free neighbour. The test therefore
    // asks that it moved, not where to.
    EXPECT_NE(At(game->GetPrey()), (Cell{2, 2})) << "the prey moved";
}

TEST_F(CatchPreyTest, ASkipMidTurnCompletesTheTurnThenShowsThePreysNeighboursLocked) {
    const auto marker = Make<CWidget>("Marker");
    const auto select = TimedScenario("Select");
    SetRef("Select Object Group", marker);
    SetRef("Select Object Scenario", select);
    Board({"#####", "#####", "#.P.#", "#####", "#####"});
    game->Activate();
    Click(3, 2);
    ASSERT_TRUE(select->IsPlaying());
    // Called while the click on (3, 2) is still waiting for its scenario. The turn has to be
    // completed first, or the skip would show the neighbours of a block that the prey is about to
    // leave.
    game->Solve();
    EXPECT_EQ(game->GetBlock(3, 2)->GetBlockType(), 1) << "the pending turn came first";
    EXPECT_EQ(At(game->GetPrey()), (Cell{1, 2}));
    EXPECT_TRUE(game->IsFinished());
    // From (1, 2) all six directions stay on the board, so next is a block for each of them.
    for (int d = 0; d < 6; ++d) {
        const Block next = game->GetNeighbour(game->GetPrey(), d);
        EXPECT_EQ(next->GetTextureName(), "locked.png") << d;
    }
    // The prey has just left this block. The skip changes what it shows and not its type.
    EXPECT_EQ(game->GetBlock(2, 2)->GetBlockType(), 0) << "shown locked, still free";
}

TEST_F(CatchPreyTest, TheBlocksFieldsRoundTripAndALoadedBoardFindsItsPreyUntouched) {
    Board({"#####", "#...#", "#.P.#", "#...#", "#####"});
    // A texture that no block type uses. If loading or collecting dressed the blocks again by
    // their types, it would be lost.
    game->GetBlock(1, 2)->SetTexture("odd.png");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Catch.CatchElements.Element_2_2", {"BlockType", "BoardPositionX", "BoardPositionY"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCatchPreyMinigame>(copy->FindObjectByPath("Catch"));
        ASSERT_TRUE(loaded);
        // The prey is found again from the stored block types.
        loaded->CollectBoard();
        EXPECT_EQ(At(loaded->GetPrey()), (Cell{2, 2}));
        EXPECT_EQ(loaded->GetBlock(1, 2)->GetTextureName(), "odd.png") << "nothing re-textured";
        EXPECT_EQ(loaded->GetBlock(0, 0)->GetBlockType(), 1);
    }
}

TEST_F(CatchPreyTest, AStoredBoardWithoutItsPreyPutsItOnTheMiddleBlockAndStillPlays) {
    // Read as a stored board whose blocks hold no prey, the middle one locked.
    Board({".....", ".....", "..#..", ".....", "....."});
    ASSERT_TRUE(game->GetPrey());
    EXPECT_EQ(At(game->GetPrey()), (Cell{2, 2}));
    // The lock on the middle block gives way to the prey, as it does in a deal.
    EXPECT_EQ(game->GetBlock(2, 2)->GetBlockType(), 2);
    EXPECT_EQ(game->GetBlock(2, 2)->GetTextureName(), "prey.png");
    EXPECT_EQ(Types(), "...../...../..P../...../...../");
    // A click locks a block and the prey steps on.
    game->Activate();
    Click(0, 0);
    EXPECT_NE(At(game->GetPrey()), (Cell{2, 2}));
}

// Each draw of a locked block posts notifications: a stored count of 200000 on the 100 blocks
// held the deal for seconds. At most one draw a block beside the prey, each of two draws of
// the generator.
TEST_F(CatchPreyTest, AStoredLockedCountIsCutToOneDrawABlock) {
    Set("Blocks Locked At Start", "200000");
    EngineSeedRand(5);
    game->GenerateBoard();
    ASSERT_EQ(BlockCount(), 100u);
    // 100 blocks less the prey's leave 99 locks of two draws each, 198 in all, instead of the
    // 400000 that the stored count would take.
    EXPECT_EQ(DrawsSinceSeed(5, 1000), 2 * 99);
}

TEST_F(CatchPreyTest, AStoredMinigameWithoutBlocksIsDealtAtItsStart) {
    // As a scene written by hand holds it: the default size, no block children.
    ASSERT_EQ(BlockCount(), 0u);
    ASSERT_FALSE(game->GetPrey());
    // The start finds no blocks and deals the board itself, ten by ten and with the prey in the
    // middle.
    game->Activate();
    EXPECT_EQ(BlockCount(), 100u);
    EXPECT_EQ(At(game->GetPrey()), (Cell{5, 5}));
    // A free block far from the prey: the turn locks it and the prey steps on.
    int column = 0;
    // The deal was random, so a block in the top row may be locked and a click on it would be
    // ignored. The bound is tested first, so column 10 is never asked for.
    while (column < 10 && game->GetBlock(static_cast<std::uint32_t>(column), 0)->GetBlockType() != 0)
        ++column;
    ASSERT_LT(column, 10);
    Click(column, 0);
    EXPECT_NE(At(game->GetPrey()), (Cell{5, 5})) << "the first turn moves the prey";
}

} // namespace
} // namespace Velto::Test
