// The Extras' swap similar played by SDL input. The test reads the shuffled board, plans the
// swaps back (a bubble sort along a snake through the cells, so every swap is of two tiles
// side by side) and clicks each pair; one pair is swapped by a drag. The whole picture is a
// golden and the saved game keeps the tiles where they stand. A second run resets the board
// (a new shuffle, the solution kept) and skips it.
#include <gtest/gtest.h>

#include "minigames/pack_b/swap_similar_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The first tile of the fourth row on the Extras' second page: the page at (132, 60).
constexpr int kSwapTileX = 132 + 32 + 48, kSwapTileY = 60 + 288 + 36;
// The board's upper-left corner on the screen and its cells of 100 x 100.
constexpr int kSwapBoardX = 362, kSwapBoardY = 234, kSwapCell = 100;
// The reset button's centre.
constexpr int kSwapResetX = 928, kSwapResetY = 704;

using SwapTile = std::shared_ptr<CSwapSimilarMGElement>;

class SwapSimilarPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SwapSimilar", kSwapTileX, kSwapTileY, "Scene.Swap", 2); }
    std::shared_ptr<CSwapSimilarMinigame> Board() const { return DynamicCast<CSwapSimilarMinigame>(Minigame()); }
    SwapTile TileAt(int c, int r) const {
        return Find<CSwapSimilarMGElement>("Scene.Swap.Tile " + std::to_string(c) + " " + std::to_string(r));
    }
    // The snake through the cells, as (column, row): each cell is beside the one before.
    static std::vector<std::array<int, 2>> Snake() {
        std::vector<std::array<int, 2>> cells;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                cells.push_back({r % 2 == 0 ? k : 2 - k, r});
        return cells;
    }
    // The cell a tile stands on, from its place; its home from its authored place.
    static std::array<int, 2> CellOf(const vec2& place) {
        return {static_cast<int>(place.x) / kSwapCell, static_cast<int>(place.y) / kSwapCell};
    }
    SwapTile OnCell(const std::array<int, 2>& cell) const {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                if (const SwapTile tile = TileAt(c, r); tile && CellOf(tile->GetPosition()) == cell)
                    return tile;
        return nullptr;
    }
    static int SnakeIndex(const std::array<int, 2>& cell) {
        const auto cells = Snake();
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k] == cell)
                return static_cast<int>(k);
        return -1;
    }
    static std::array<int, 2> Centre(const std::array<int, 2>& cell) {
        return {kSwapBoardX + cell[0] * kSwapCell + kSwapCell / 2, kSwapBoardY + cell[1] * kSwapCell + kSwapCell / 2};
    }
    bool Idle() const {
        const auto board = Board();
        if (board->IsSwapPending())
            return false;
        for (const SwapTile& tile : board->GetElements())
            if (tile->IsFlightActive())
                return false;
        return true;
    }
    // The tiles' places, in the order of their names.
    std::string Places() const {
        std::string text;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const SwapTile tile = TileAt(c, r);
                const auto cell = tile ? CellOf(tile->GetPosition()) : std::array<int, 2>{9, 9};
                text += std::to_string(cell[0]) + std::to_string(cell[1]) + " ";
            }
        return text;
    }
    void SwapByClicks(const std::array<int, 2>& a, const std::array<int, 2>& b) {
        const auto first = Centre(a);
        const auto second = Centre(b);
        Click(first[0], first[1]);
        EXPECT_TRUE(Board()->GetSelectedElement()) << "the first click selects";
        Click(second[0], second[1]);
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 60));
        Frames(1);
    }
    void SwapByDrag(const std::array<int, 2>& a, const std::array<int, 2>& b) {
        const auto from = Centre(a);
        const auto to = Centre(b);
        Button(from[0], from[1], true);
        for (int step = 1; step <= 8; ++step)
            MoveTo(from[0] + (to[0] - from[0]) * step / 8, from[1] + (to[1] - from[1]) * step / 8);
        Button(to[0], to[1], false);
        EXPECT_TRUE(FramesUntil([&] { return Idle(); }, 60));
        Frames(1);
    }
    // Bubble sort along the snake by clicks, the first swap by a drag; the swaps made.
    int Solve() {
        const auto cells = Snake();
        const auto home = [&](const SwapTile& tile) { return SnakeIndex(CellOf(tile->GetSkipPosition())); };
        int swaps = 0;
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
                const SwapTile here = OnCell(cells[k]);
                const SwapTile next = OnCell(cells[k + 1]);
                if (!here || !next || home(here) <= home(next))
                    continue;
                EXPECT_FALSE(Board()->IsFinished()) << "finished before the last swap";
                if (swaps == 0)
                    SwapByDrag(cells[k], cells[k + 1]);
                else
                    SwapByClicks(cells[k], cells[k + 1]);
                EXPECT_EQ(OnCell(cells[k]), next) << "swap " << swaps;
                ++swaps;
                moved = true;
                if (swaps > 60)
                    return swaps;
            }
        }
        return swaps;
    }
    static void ExpectColour(const std::array<int, 3>& pixel, int rgb) {
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6);
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6);
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6);
    }
    static constexpr const char* kSolved = "00 10 20 01 11 21 02 12 22 ";
};

TEST_F(SwapSimilarPlayTest, ClickedAndDraggedSwapsOfNeighboursMendThePictureAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(board->IsRandomized());
    EXPECT_NE(Places(), kSolved);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const SwapTile tile = TileAt(c, r);
            ASSERT_TRUE(tile);
            EXPECT_FALSE(tile->IsNoInput());
            EXPECT_EQ(CellOf(tile->GetSkipPosition()), (std::array<int, 2>{c, r}));
            EXPECT_TRUE(tile->FindChild("SelectedFX") && tile->FindChild("IsSimilarFX"));
        }
    EXPECT_GT(Solve(), 1);
    EXPECT_EQ(Places(), kSolved);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("swap_similar_solved");
    // Worked out apart from the renderer: the sun's "#FFB703" in the upper-right cell at
    // (230, 70) of the picture, the house's wall "#E07A5F" at (120, 230).
    ExpectColour(PixelAt(kSwapBoardX + 230, kSwapBoardY + 70), 0xFFB703);
    ExpectColour(PixelAt(kSwapBoardX + 120, kSwapBoardY + 230), 0xE07A5F);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(reloaded->IsRandomized());
    EXPECT_EQ(Places(), kSolved);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
}

TEST_F(SwapSimilarPlayTest, AResetShufflesAgainKeepingTheSolutionAndASkipPlacesEveryTile) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::string before = Places();
    Reset(kSwapResetX, kSwapResetY);
    Frames(2);
    EXPECT_NE(Places(), before) << "a new shuffle";
    EXPECT_NE(Places(), kSolved);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(board->IsRandomized());
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const SwapTile tile = TileAt(c, r);
            EXPECT_EQ(CellOf(tile->GetSkipPosition()), (std::array<int, 2>{c, r})) << "the solution stays";
            EXPECT_FALSE(tile->IsNoInput());
        }
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(Places(), kSolved);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
