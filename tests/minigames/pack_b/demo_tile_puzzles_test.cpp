// The Extras' three tile puzzles played by SDL input from the third page of puzzles. Each test
// reads the board (shuffled by the seeded generator, the portal's authored scrambled, so
// loading its scene draws nothing from the generator the other puzzles share) and works out
// the moves: swaps of neighbours along a snake for swap tiles, a breadth-first search over
// row and column shifts for the portal, and one exchange per misplaced tile for the relief. The solved boards are goldens;
// the picture's cell centres carry squares of known colours, read back from the frame.
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "game/zoom/zoom_content.h"
#include "minigames/pack_b/portal_minigame.h"
#include "minigames/pack_b/relief_minigame.h"
#include "minigames/pack_b/swap_neighbours_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The centre squares of the picture's cells, row-major (demo/make_puzzles.sh).
constexpr int kTilesCellColours[9] = {0xE63946, 0xF4A261, 0xE9C46A, 0x2A9D8F, 0x264653,
                                 0x8AB17D, 0x6D597A, 0xB56576, 0xEAAC8B};
// The tiles of the third page, at (288, 416), (416, 416) and (544, 416) of the page at (132, 60).
constexpr int kTilesPageY = 60 + 416 + 36;
// Each click point lies 48 right of and 36 below its tile's top left corner, so the swap tiles
// open with a click at (468, 512), the portal at (596, 512) and the relief at (724, 512).
constexpr int kTilesSwapX = 132 + 288 + 48, kTilesPortalX = 132 + 416 + 48, kTilesReliefX = 132 + 544 + 48;
// The 3 x 3 boards span 362 to 662 across and 234 to 534 down. The relief has two rows, so it
// starts 50 lower, at 284, and both layouts have their middle at (512, 384). The cell size also
// turns board positions into cells.
constexpr int kTilesBoardX = 362, kTilesBoardY = 234, kTilesReliefY = 284, kTilesCell = 100;
constexpr int kTilesResetX = 928, kTilesResetY = 704;
// The HUD's guidelines button (44 x 44 at (828, 16)) at its centre; a point inside the relief's
// guidelines pop-up (400 x 220 at (312, 40)) near its lower right corner, clear of its text.
constexpr int kGuidelinesX = 850, kGuidelinesY = 38;
constexpr int kSheetX = 700, kSheetY = 250;
// Frames for the sparkle's last particles to fade.
constexpr int kTilesFadeFrames = 90;

using TilesCell = std::array<int, 2>;

// Takes a place in the board's own coordinates, not the window's, and gives {column, row}: (150,
// 50) is {1, 0}. Any point within a cell gives that cell, so a tile's pivot does not matter, but a
// tile in flight reports whichever cell it is passing over.
TilesCell TilesCellAt(const vec2& place) { return {static_cast<int>(place.x) / kTilesCell, static_cast<int>(place.y) / kTilesCell}; }

// Swap tiles

class SwapTilesPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SwapTiles", kTilesSwapX, kTilesPageY, "Scene.Swap", 3); }
    std::shared_ptr<CSwapNeighboursMinigame> Board() const {
        return DynamicCast<CSwapNeighboursMinigame>(Minigame());
    }
    // Looks a tile up by the column and row in its name, which stay the same wherever swaps have
    // taken it. To get the tile now lying on a cell, use OnCell.
    std::shared_ptr<CSwapNeighboursMGElement> TileAt(int c, int r) const {
        return Find<CSwapNeighboursMGElement>("Scene.Swap.Tile " + std::to_string(c) + " " + std::to_string(r));
    }
    // Lists the cells with the middle row reversed, so that cells next to each other in the list
    // also touch on the board: {2, 0} is followed by {2, 1}, and {0, 1} by {0, 2}. Solve depends
    // on this, since it swaps neighbours in the list.
    static std::vector<TilesCell> Snake() {
        std::vector<TilesCell> cells;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                cells.push_back({r % 2 == 0 ? k : 2 - k, r});
        return cells;
    }
    // The inverse of Snake: {2, 1} gives 3, {1, 1} gives 4 and {0, 1} gives 5. A cell off the
    // board gives -1.
    static int SnakeIndex(const TilesCell& cell) {
        const auto cells = Snake();
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k] == cell)
                return static_cast<int>(k);
        return -1;
    }
    // Goes by GetHome, the place where a tile rests, not by GetCorrectLocation, the place where
    // the picture wants it. Returns null if no tile has its home on the cell.
    std::shared_ptr<CSwapNeighboursMGElement> OnCell(const TilesCell& cell) const {
        for (const auto& tile : Board()->GetElements())
            if (TilesCellAt(tile->GetHome()) == cell)
                return tile;
        return nullptr;
    }
    // The window pixel at the middle of a cell, for clicks and drags: {2, 1} gives (612, 384).
    static TilesCell Centre(const TilesCell& cell) {
        return {kTilesBoardX + cell[0] * kTilesCell + kTilesCell / 2, kTilesBoardY + cell[1] * kTilesCell + kTilesCell / 2};
    }
    bool Idle() const {
        for (const auto& tile : Board()->GetElements())
            if (tile->IsMoving())
                return false;
        return true;
    }
    // Writes one "column row" pair of digits per tile, in the row-major order of the tiles' names,
    // so equal strings mean equal layouts. If tile "0 0" lies on {1, 0} the text starts with "10".
    // A missing tile shows as "99", which no cell of the board can give.
    std::string Places() const {
        std::string text;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const auto tile = TileAt(c, r);
                const TilesCell cell = tile ? TilesCellAt(tile->GetPosition()) : TilesCell{9, 9};
                text += std::to_string(cell[0]) + std::to_string(cell[1]) + " ";
            }
        return text;
    }
    // Both cells must hold tiles that the board lets change places, so callers pass touching
    // cells. The wait for the flights matters because the next step reads where the tiles have
    // come to rest.
    void SwapByClicks(const TilesCell& a, const TilesCell& b) {
        const TilesCell first = Centre(a);
        const TilesCell second = Centre(b);
        Click(first[0], first[1]);
        EXPECT_TRUE(Board()->GetSelected()) << "the first click selects";
        Click(second[0], second[1]);
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 60));
        Frames(1);
    }
    void SwapByDrag(const TilesCell& a, const TilesCell& b) {
        const TilesCell from = Centre(a);
        const TilesCell to = Centre(b);
        Button(from[0], from[1], true);
        // Moves the pointer in eight steps, so the board sees a drag and not a jump. Multiplying
        // before dividing makes the last step land exactly on the target: over 100 pixels the
        // offsets are 12, 25, 37, 50, 62, 75, 87 and 100.
        for (int step = 1; step <= 8; ++step)
            MoveTo(from[0] + (to[0] - from[0]) * step / 8, from[1] + (to[1] - from[1]) * step / 8);
        Button(to[0], to[1], false);
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 60));
        Frames(1);
    }
    // A bubble sort along the snake: passes repeat until one of them swaps nothing. Each swap
    // removes one inversion, so nine tiles need 36 swaps at most. Returns the number of swaps,
    // which is 0 for a picture already mended.
    int Solve() {
        const auto cells = Snake();
        // Despite its name this is the snake index of the tile's correct cell, the sort key, and
        // has nothing to do with GetHome.
        const auto home = [&](const std::shared_ptr<CSwapNeighboursMGElement>& tile) {
            return SnakeIndex(TilesCellAt(tile->GetCorrectLocation()));
        };
        int swaps = 0;
        // The limit of 60 lies above the 36 swaps a sort can need. It ends the loop if the board
        // refuses swaps, where the same pair would otherwise be tried for ever.
        for (bool moved = true; moved && swaps <= 60;) {
            moved = false;
            for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
                const auto here = OnCell(cells[k]);
                const auto next = OnCell(cells[k + 1]);
                if (!here || !next || home(here) <= home(next))
                    continue;
                // A pair still out of order means the picture is not mended yet, so a finish at
                // this point would have come too early.
                EXPECT_FALSE(Board()->IsFinished()) << "finished before the last swap";
                // The first swap is a drag and the later ones are clicks, so a board that needs
                // two swaps or more tries both kinds of input.
                if (swaps == 0)
                    SwapByDrag(cells[k], cells[k + 1]);
                else
                    SwapByClicks(cells[k], cells[k + 1]);
                // Checks each swap on its own, so a failure names the swap that went wrong and not
                // just a wrong final layout.
                EXPECT_EQ(OnCell(cells[k]), next) << "swap " << swaps;
                ++swaps;
                moved = true;
            }
        }
        return swaps;
    }
    // What Places gives when each tile lies on the cell it is named after. The space at the end
    // belongs to it, as Places puts one after each pair.
    static constexpr const char* kSolved = "00 10 20 01 11 21 02 12 22 ";
};

TEST_F(SwapTilesPlayTest, SwapsOfNeighboursMendThePictureAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_NE(Places(), kSolved);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const auto tile = TileAt(c, r);
            ASSERT_TRUE(tile);
            EXPECT_EQ(TilesCellAt(tile->GetCorrectLocation()), (TilesCell{c, r}));
            EXPECT_TRUE(tile->FindChild(CSwapNeighboursMinigame::kSelectedEffectName)) << "the sparkle's copy";
        }
    // More than one swap is asked for so that both the drag and the clicks have been used.
    EXPECT_GT(Solve(), 1);
    EXPECT_EQ(Places(), kSolved);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    // Compares the whole log, so a second finish or any other logged line fails the test too.
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Frames(kTilesFadeFrames);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("tiles_swap_solved");
    // Each cell's centre square, from the picture's colours.
    for (int k = 0; k < 9; ++k)
        ExpectColour(PixelAt(kTilesBoardX + k % 3 * kTilesCell + 50, kTilesBoardY + k / 3 * kTilesCell + 50), kTilesCellColours[k]);

    ASSERT_TRUE(SaveAndReload()) << Current();
    // The board is fetched anew after the reload, because the pointer taken before it belongs to
    // the scene that was closed.
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Places(), kSolved);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(TilesCellAt(TileAt(c, r)->GetCorrectLocation()), (TilesCell{c, r}));
            // FindChild would also succeed with two copies, so the children are counted: a sparkle
            // restored from the save must not be joined by another one made at loading.
            EXPECT_EQ(TileAt(c, r)->GetChildren().size(), 1u) << "one copy of the sparkle";
        }
    // The finish logged before the save is gone from the log by now, so a line here would have
    // come from the reloaded board.
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
}

// Closed while two tiles fly past each other: the saved board has each of them in the other's
// cell, exactly, and the picture is still mended by swaps to its exact solution.
TEST_F(SwapTilesPlayTest, AGameClosedWhileTwoTilesSwapReloadsThemInTheirNewCellsAndStaysSolvable) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    const TilesCell a{0, 0}, b{1, 0};
    // Names are kept rather than pointers, since the tiles have to be found again in the reloaded
    // scene.
    const std::string first = OnCell(a)->GetName();
    const std::string second = OnCell(b)->GetName();
    const TilesCell from = Centre(a), to = Centre(b);
    Click(from[0], from[1]);
    ASSERT_TRUE(Board()->GetSelected()) << "the first click selects";
    Click(to[0], to[1]);
    // Guards the point of the test: if the flights were over already, the save would hold a board
    // at rest and prove nothing about tiles in motion.
    ASSERT_FALSE(Idle()) << "closed while the tiles fly";

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 60));
    const auto firstTile = Find<CSwapNeighboursMGElement>("Scene.Swap." + first);
    const auto secondTile = Find<CSwapNeighboursMGElement>("Scene.Swap." + second);
    ASSERT_TRUE(firstTile && secondTile);
    EXPECT_EQ(TilesCellAt(firstTile->GetPosition()), b);
    EXPECT_EQ(TilesCellAt(secondTile->GetPosition()), a);
    for (const auto& tile : board->GetElements()) {
        SCOPED_TRACE(tile->GetName());
        const vec2 at = tile->GetPosition();
        // Exact equality is meant. With the pivot taken off, a resting tile must lie on a multiple
        // of 100: an offset of 100 passes, while 103 is floored to 100 and fails, which catches a
        // tile saved in mid-flight.
        EXPECT_EQ(at.x - tile->GetPivot().x, std::floor((at.x - tile->GetPivot().x) / kTilesCell) * kTilesCell)
            << "on a cell, exactly";
        EXPECT_EQ(at.y - tile->GetPivot().y, std::floor((at.y - tile->GetPivot().y) / kTilesCell) * kTilesCell);
        // Position and home must agree, because OnCell, and with it Solve, finds tiles by their
        // home.
        EXPECT_EQ(tile->GetHome().x, at.x);
        EXPECT_EQ(tile->GetHome().y, at.y);
    }

    // The swap made before the save may happen to have mended the picture. Solve would then return
    // 0, so it is called only when something is left to do.
    if (Places() != kSolved)
        EXPECT_GT(Solve(), 0);
    EXPECT_EQ(Places(), kSolved);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
}

TEST_F(SwapTilesPlayTest, AResetShufflesAgainAndTheSkipSolves) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::string before = Places();
    Reset(kTilesResetX, kTilesResetY);
    Frames(2);
    EXPECT_NE(Places(), before) << "a new shuffle";
    EXPECT_FALSE(board->IsFinished());
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(TilesCellAt(TileAt(c, r)->GetCorrectLocation()), (TilesCell{c, r})) << "the solution stays";
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(Places(), kSolved);
    // The reset adds no line of its own, and the skip is logged before the finish it brings about.
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

// Portal

using PortalBoard = std::array<int, 9>;

// The board after shifting row or column `index` (vertical for a column) by `shift`.
PortalBoard PortalShifted(const PortalBoard& board, int index, int shift, bool vertical) {
    // Pieces pushed off one end come back at the other. Adding 3 keeps the remainder from going
    // negative: a shift of 1 turns a row 0 1 2 into 2 0 1, and a shift of -1 turns it into 1 2 0.
    // Reading from the untouched board keeps the wrapped piece from being overwritten before it is
    // copied.
    PortalBoard out = board;
    for (int k = 0; k < 3; ++k) {
        const int from = (k - shift + 3) % 3;
        if (vertical)
            out[static_cast<std::size_t>(k * 3 + index)] = board[static_cast<std::size_t>(from * 3 + index)];
        else
            out[static_cast<std::size_t>(index * 3 + k)] = board[static_cast<std::size_t>(index * 3 + from)];
    }
    return out;
}

// Cells 0, 4 and 8 are the diagonal of the row-major board. The other six pieces may lie in any
// order, so many boards count as solved.
bool PortalDiagonalHome(const PortalBoard& board) { return board[0] == 0 && board[4] == 4 && board[8] == 8; }

// The index is the row or column, 0 to 2. A shift of -1 goes left or up, and 1 goes right or down.
struct PortalMove {
    int index;
    int shift;
    bool vertical;
};

// The shortest list of shifts to a board with the diagonal home.
std::vector<PortalMove> PlanPortal(const PortalBoard& start) {
    // Holds, for each board reached, the board it came from and the move that led there. It serves
    // both as the set of visited boards and as the trail for reading the moves back.
    std::map<PortalBoard, std::pair<PortalBoard, PortalMove>> seen;
    std::queue<PortalBoard> open;
    // The start is entered as its own predecessor, so that the search does not come back to it.
    // The walk back stops there and never uses its empty move.
    seen[start] = {start, {}};
    open.push(start);
    while (!open.empty()) {
        const PortalBoard board = open.front();
        open.pop();
        // Boards leave the queue in order of their distance from the start, so the first one with
        // its diagonal home gives a shortest plan. A start that is already home gives an empty
        // list.
        if (PortalDiagonalHome(board)) {
            std::vector<PortalMove> moves;
            // The trail runs from the goal to the start, so each move is put in at the front to
            // give the order of play.
            for (PortalBoard at = board; at != start; at = seen[at].first)
                moves.insert(moves.begin(), seen[at].second);
            return moves;
        }
        for (int index = 0; index < 3; ++index)
            for (int shift : {-1, 1})
                for (bool vertical : {false, true}) {
                    const PortalBoard next = PortalShifted(board, index, shift, vertical);
                    // A board already known is not entered again, which keeps its shorter trail
                    // and makes the search end. A shift cycles three pieces, an even permutation,
                    // so at most half of the 9! orders, 181440 boards, can be reached.
                    if (seen.emplace(next, std::pair{board, PortalMove{index, shift, vertical}}).second)
                        open.push(next);
                }
    }
    // Reached only if no board with its diagonal home can be found. The test takes an empty plan
    // as a failure, having first checked that the start is unsolved.
    return {};
}

class PortalPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Portal", kTilesPortalX, kTilesPageY, "Scene.Portal", 3); }
    std::shared_ptr<CPortalMinigame> Board() const { return DynamicCast<CPortalMinigame>(Minigame()); }
    // Reads the piece types row by row, the layout PortalShifted works on. An empty cell becomes
    // -1, which matches no type. The test reads between moves only once the pieces have come to
    // rest.
    PortalBoard Read() const {
        PortalBoard board{};
        for (int k = 0; k < 9; ++k) {
            const auto piece = Board()->PieceAtCell(k % 3, k / 3);
            board[static_cast<std::size_t>(k)] = piece ? piece->GetType() : -1;
        }
        return board;
    }
    // The arrow of a move: rows at x 300 or 676, columns at y 172 or 548, 48 x 48.
    static TilesCell Arrow(const PortalMove& move) {
        // The middle of the row's arrow down the window: row 1 gives 234 + 100 + 50 = 384. The
        // fixed coordinates below are the arrows' corners plus 24, half their size, such as 300 +
        // 24 = 324.
        const int along = 234 + move.index * kTilesCell + 50;
        if (move.vertical)
            return {362 + move.index * kTilesCell + 50, move.shift < 0 ? 196 : 572};
        return {move.shift < 0 ? 324 : 700, along};
    }
    bool Idle() const {
        // IsAnimating needs a variable to write to; the value itself is not used here.
        float remaining = 0.0f;
        return !Board()->IsAnimating(remaining);
    }
};

TEST_F(PortalPlayTest, ShiftsPlannedBySearchBringTheDiagonalHomeAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    const PortalBoard start = Read();
    std::vector<int> sorted(start.begin(), start.end());
    std::sort(sorted.begin(), sorted.end());
    // The search treats the board as nine different pieces, so a doubled or missing type would
    // make its plan worthless.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "nine textures, each once";
    ASSERT_FALSE(PortalDiagonalHome(start)) << "the deal is not solved";
    const std::vector<PortalMove> moves = PlanPortal(start);
    ASSERT_FALSE(moves.empty());
    PortalBoard expected = start;
    for (const PortalMove& move : moves) {
        // The plan is a shortest one, so no board on the way has its diagonal home, and the puzzle
        // must not finish before the last move.
        EXPECT_FALSE(board->IsFinished());
        const TilesCell arrow = Arrow(move);
        Click(arrow[0], arrow[1]);
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 60));
        Frames(1);
        expected = PortalShifted(expected, move.index, move.shift, move.vertical);
        // Compares the board with the model after each click, so a wrong arrow or a shift in the
        // wrong direction shows at the move where it happens.
        EXPECT_EQ(Read(), expected);
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("tiles_portal_solved");
    // The diagonal shows the right half of its textures, in colour; the other cells the left,
    // grey half.
    for (int k = 0; k < 9; ++k) {
        const auto pixel = PixelAt(kTilesBoardX + k % 3 * kTilesCell + 50, kTilesBoardY + k / 3 * kTilesCell + 50);
        // Multiples of 4 are the diagonal cells 0, 4 and 8. There the known colours are expected;
        // elsewhere nearly equal channels are enough to show grey, as the pieces there depend on
        // the deal.
        if (k % 4 == 0) {
            ExpectColour(pixel, kTilesCellColours[k]);
        } else {
            EXPECT_NEAR(pixel[0], pixel[1], 3) << k;
            EXPECT_NEAR(pixel[1], pixel[2], 3) << k;
        }
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished()) << "a solved portal stays solved";
    EXPECT_EQ(Read(), expected);
    // The texture name holds the type's column and then its row: type 5 gives 5 % 3 = 2 and 5 / 3
    // = 1, so "tiles_portal_2_1.png".
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(reloaded->PieceAtCell(k % 3, k / 3)->GetTextureName(),
                  "tiles_portal_" + std::to_string(expected[static_cast<std::size_t>(k)] % 3) + "_" +
                      std::to_string(expected[static_cast<std::size_t>(k)] / 3) + ".png");
    EXPECT_TRUE(Log().empty());
}

// Relief

class ReliefPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Relief", kTilesReliefX, kTilesPageY, "Scene.Relief", 3); }
    std::shared_ptr<CReliefMinigame> Board() const { return DynamicCast<CReliefMinigame>(Minigame()); }
    bool Idle() const {
        for (const auto& piece : Board()->GetPieces())
            if (piece->moving)
                return false;
        return true;
    }
    static TilesCell Centre(const TilesCell& cell) {
        return {kTilesBoardX + cell[0] * kTilesCell + kTilesCell / 2, kTilesReliefY + cell[1] * kTilesCell + kTilesCell / 2};
    }
    // Goes by the present position, as the pieces have no separate resting place here, so call it
    // only while Idle holds.
    std::shared_ptr<CReliefPiece> OnCell(const TilesCell& cell) const {
        for (const auto& piece : Board()->GetPieces())
            if (TilesCellAt(piece->position) == cell)
                return piece;
        return nullptr;
    }
};

// The relief's data names its guidelines: the HUD's guidelines button comes with the board, a
// click on it opens the pop-up above the board and the next click closes it.
TEST_F(ReliefPlayTest, TheGuidelinesButtonOpensAndClosesTheGuidelinesAboveTheBoard) {
    if (!Open())
        return;
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    const std::shared_ptr<CWidget> button = hud->GetMgGuidelinesButton();
    ASSERT_TRUE(button);
    // The fade must be over as well, since the button's colour is read from the frame further
    // down.
    ASSERT_TRUE(FramesUntil([&] { return button->IsVisible() && !button->IsFading(); }, 60)) << "the button fades in";
    const auto popup = Find<CPopUpContent>("Scene.Zoom scene.Pop-up holder.Pop-ups.Guidelines");
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->IsVisible());
    // The pixels read before and after the pop-up are compared exactly, so nothing may still be
    // moving on the board.
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 120)) << "the shuffle's flights land";
    Settle();
    // The button's blue face between its rim and the book; the backdrop where the pop-up's
    // lower right corner will stand.
    ExpectColour(PixelAt(kGuidelinesX - 17, kGuidelinesY), 0x2E3B63, 12);
    // Taken before the pop-up opens and used twice: to work out the darkened colour and to show
    // that closing brings the same pixel back. The point lies right of and above the tiles, so
    // they do not affect it.
    const std::array<int, 3> backdrop = PixelAt(kSheetX, kSheetY);

    Click(kGuidelinesX, kGuidelinesY);
    ASSERT_TRUE(FramesUntil([&] { return popup->IsVisible(); }, 60)) << "the click opens the guidelines";
    Settle();
    ExpectFrame("tiles_relief_guidelines");
    // The sheet, black at 85 % over the backdrop, leaves it a sixth as bright.
    const std::array<int, 3> sheet = PixelAt(kSheetX, kSheetY);
    // Black at 85 % leaves 15 % of each channel: a backdrop value of 100 should come out at about
    // 15, give or take 4.
    for (std::size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(sheet[channel], backdrop[channel] * 0.15, 4) << "channel " << channel;

    Click(kGuidelinesX, kGuidelinesY);
    EXPECT_TRUE(FramesUntil([&] { return !popup->IsVisible(); }, 60)) << "the next click closes them";
    Settle();
    EXPECT_EQ(PixelAt(kSheetX, kSheetY), backdrop);
    EXPECT_TRUE(button->IsVisible()) << "the board still runs";
    EXPECT_FALSE(Board()->IsFinished());
}

TEST_F(ReliefPlayTest, OneExchangePerMisplacedTileMendsThePictureAndTheSaveStringKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetPieces().size(), 6u);
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 120)) << "the shuffle's flights land";
    Frames(1);
    ASSERT_FALSE(board->AllTilesHome());
    int exchanges = 0;
    // Each exchange brings one piece home and sends the piece that lay there to the freed cell.
    // Pieces already home are not touched again, so six tiles need five exchanges at most. The
    // position is read when a piece's turn comes, so one that an earlier exchange has brought home
    // is skipped.
    for (const auto& piece : board->GetPieces()) {
        const TilesCell home{piece->homeColumn, piece->homeRow};
        const TilesCell at = TilesCellAt(piece->position);
        if (at == home)
            continue;
        EXPECT_FALSE(board->IsFinished());
        ASSERT_TRUE(OnCell(home));
        const TilesCell from = Centre(at);
        const TilesCell to = Centre(home);
        if (exchanges == 0) {
            // By a drag.
            Button(from[0], from[1], true);
            for (int step = 1; step <= 8; ++step)
                MoveTo(from[0] + (to[0] - from[0]) * step / 8, from[1] + (to[1] - from[1]) * step / 8);
            Button(to[0], to[1], false);
        } else {
            Click(from[0], from[1]);
            EXPECT_EQ(board->GetSelected(), piece);
            Click(to[0], to[1]);
        }
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 120));
        Frames(1);
        EXPECT_EQ(TilesCellAt(piece->position), home);
        ++exchanges;
    }
    // Two exchanges are the least that use both the drag and the clicks.
    EXPECT_GE(exchanges, 2);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    // The same string is expected again after the reload, so the order of the tiles must come
    // through the save unchanged.
    EXPECT_EQ(board->GetSaveString(), "0:1:2:256:257:258");
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("tiles_relief_solved");
    // The tiles' texture corners against the real sampler: each centre shows the square of
    // its cell of the picture.
    for (int k = 0; k < 6; ++k)
        ExpectColour(PixelAt(kTilesBoardX + k % 3 * kTilesCell + 50, kTilesReliefY + k / 3 * kTilesCell + 50), kTilesCellColours[k]);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetSaveString(), "0:1:2:256:257:258");
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
