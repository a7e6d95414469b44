// The Extras' magic square and scroll strips played by SDL input, on the second page of tiles.
// Square: the seeded shuffle is read back and undone by left-button drags of tiles onto tiles;
// the solved board and its lit lamps survive a save; a fresh board is skipped, and its reset
// button changes nothing. Strips: vertical drags in gearing order (strip 0 turns strip 1)
// bring each strip near home, the last drag's end lets them glide, and the offsets survive a
// save.
#include <gtest/gtest.h>

#include "minigames/magic_square/magic_square_element.h"
#include "minigames/magic_square/magic_square_minigame.h"
#include "minigames/scrollable/match_scrollable_parts_minigame.h"
#include "minigames/scrollable/scrollable_part.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace Velto::Test {
namespace {

// The second page's first row: the page at (132, 60), tiles 96 x 72 at (32, 32) and (160, 32).
constexpr int kSquareTileX = 132 + 32 + 48, kSquareTileY = 60 + 32 + 36;
constexpr int kStripsTileX = 132 + 160 + 48, kStripsTileY = 60 + 32 + 36;
constexpr int kResetX = 928, kResetY = 704;
constexpr const char* kSolved = "2 7 6 9 5 1 4 3 8 ";

class MagicSquarePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_MagicSquare", kSquareTileX, kSquareTileY, "Scene.Square", 2); }
    std::shared_ptr<CMagicSquareMinigame> Board() const { return DynamicCast<CMagicSquareMinigame>(Minigame()); }
    std::string Values() const {
        std::string text;
        for (std::int32_t value : Board()->GetCurrentState())
            text += std::to_string(value) + " ";
        return text;
    }
    std::array<int, 2> CellAt(std::int32_t cell) const {
        const auto board = Board();
        const vec2 at = board->LocalToWorld(board->GetCellCenter(cell), true);
        return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    }
    bool AnyFlying() const {
        for (const auto& piece : Board()->CollectElements())
            if (piece->IsFlightActive())
                return true;
        return false;
    }
    // Pressed on one cell's tile, carried in eight moves, released on the other's.
    void DragTile(std::int32_t from, std::int32_t to) {
        const auto a = CellAt(from);
        const auto b = CellAt(to);
        Button(a[0], a[1], true);
        for (int step = 1; step <= 8; ++step)
            MoveTo(a[0] + (b[0] - a[0]) * step / 8, a[1] + (b[1] - a[1]) * step / 8);
        Button(b[0], b[1], false);
        EXPECT_TRUE(FramesUntil([&] { return !AnyFlying(); }, 60));
        Frames(2);
    }
    // Each free cell in turn gets its solution tile by one swap.
    int SolveByDrags() {
        const auto board = Board();
        int drags = 0;
        const auto solution = board->GetSolutionVector();
        for (std::size_t cell = 0; cell < solution.size(); ++cell) {
            const auto wanted = solution[cell].Lock();
            if (!wanted || board->GetElementsPositions()[cell].Lock() == wanted)
                continue;
            DragTile(board->IndexOfElement(wanted), static_cast<std::int32_t>(cell));
            EXPECT_EQ(board->GetElementsPositions()[cell].Lock(), wanted) << "cell " << cell;
            ++drags;
        }
        return drags;
    }
    int LitLamps() const {
        int lit = 0;
        for (int line = 0; line < 8; ++line)
            lit += Shown("Scene.Lamp " + std::to_string(line) + " lit") ? 1 : 0;
        return lit;
    }
};

TEST_F(MagicSquarePlayTest, DragsOfTilesOntoTilesUndoTheShuffleAndTheSavedBoardKeepsItsLitLamps) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(board->IsRandomized());
    EXPECT_NE(Values(), kSolved);
    EXPECT_LT(LitLamps(), 8) << "the shuffle broke a line";
    EXPECT_GT(SolveByDrags(), 0);
    EXPECT_EQ(Values(), kSolved);
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_EQ(LitLamps(), 8);
    ExpectFrame("magic_square_solved");
    // Worked out apart from the renderer: the first row's lamp, lit "#FFD34E", at (362 + 324,
    // 214 + 50); the tile "#F2CC8F" 30 pixels up and left of the first cell's centre.
    const std::array<int, 3> lamp = PixelAt(686, 264);
    EXPECT_NEAR(lamp[0], 0xFF, 6);
    EXPECT_NEAR(lamp[1], 0xD3, 6);
    EXPECT_NEAR(lamp[2], 0x4E, 6);
    const std::array<int, 3> tile = PixelAt(412 - 30, 264 - 30);
    EXPECT_NEAR(tile[0], 0xF2, 6);
    EXPECT_NEAR(tile[1], 0xCC, 6);
    EXPECT_NEAR(tile[2], 0x8F, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(reloaded->IsRandomized());
    EXPECT_EQ(Values(), kSolved);
    Frames(2);
    EXPECT_EQ(LitLamps(), 8);
    EXPECT_TRUE(Log().empty());
    // The reloaded cable falls again from a straight line: its own frame.
    ExpectFrame("magic_square_solved_reloaded");
}

TEST_F(MagicSquarePlayTest, ASkipLaysTheBoardOutSolvedAndTheResetButtonChangesNothing) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const std::string shuffled = Values();
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Values(), shuffled) << "the base's reset has no board to restore";
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Values(), kSolved);
    for (const auto& piece : board->CollectElements())
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetName();
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

class ScrollStripsPlayTest : public PuzzleGame {
protected:
    static constexpr int kStripsX = 320, kStripsY = 128, kStripWidth = 128, kStripHeight = 512;

    bool Open() { return OpenPuzzle("PZ_ScrollStrips", kStripsTileX, kStripsTileY, "Scene.Strips", 2); }
    std::shared_ptr<CMatchScrollablePartsMinigame> Board() const {
        return DynamicCast<CMatchScrollablePartsMinigame>(Minigame());
    }
    std::shared_ptr<CScrollablePart> Strip(int n) const {
        return Find<CScrollablePart>("Scene.Strips.Strip " + std::to_string(n));
    }
    std::array<int, 3> Offsets() const { return {Strip(0)->GetOffset(), Strip(1)->GetOffset(), Strip(2)->GetOffset()}; }
    // The shorter signed way to offset 0: a drag down lowers the offset.
    static int WayHome(int offset, int total) { return offset <= total / 2 ? offset : offset - total; }
    // Held at the strip's centre and pulled a few pixels a frame.
    void DragStrip(int n, int pixels) {
        const int x = kStripsX + kStripWidth * n + kStripWidth / 2;
        int y = kStripsY + kStripHeight / 2;
        Button(x, y, true);
        const int step = pixels > 0 ? 4 : -4;
        for (int moved = 0; std::abs(moved) < std::abs(pixels);) {
            const int next = std::abs(pixels - moved) < 4 ? pixels - moved : step;
            moved += next;
            MoveTo(x, y + moved);
        }
        Button(x, y + pixels, false);
        Frames(1);
    }
};

TEST_F(ScrollStripsPlayTest, DragsInGearingOrderBringTheStripsHomeAndTheSavedGameKeepsTheOffsets) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsLoadedFromSave()) << "randomised at the start";
    EXPECT_NE(Offsets(), (std::array<int, 3>{0, 0, 0}));
    // The third strip drawn wrapped at its random offset S, worked out apart from the
    // renderer: texture row r (of 256, drawn twice as large from y = 128) shows at
    // 128 + 2 ((r - S) mod 256); row 212 is the lake "#3E7CB1", row 190 the hill "#3F6B35",
    // both solid at the texture's column 160 (x = 576 + 64).
    Frames(2);
    const auto expectRow = [&](int row, std::array<int, 3> colour) {
        const int s = Strip(2)->GetOffset();
        const int y = kStripsY + 2 * (((row - s) % 256 + 256) % 256) + 1;
        const std::array<int, 3> seen = PixelAt(kStripsX + 2 * kStripWidth + 64, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], colour[c], 6) << "row " << row << " at offset " << s << " (y " << y << ")";
    };
    expectRow(212, {0x3E, 0x7C, 0xB1});
    expectRow(190, {0x3F, 0x6B, 0x35});
    // Strip 0 drags strip 1 along: strip 1's offset changes with strip 0's.
    const int before = Strip(1)->GetOffset();
    for (int n = 0; n < 3; ++n) {
        for (int attempt = 0; attempt < 4 && !Strip(n)->IsGliding(); ++attempt) {
            const int way = WayHome(Strip(n)->GetOffset(), Strip(n)->GetTotalHeight());
            if (std::abs(way) <= 2)
                break;
            DragStrip(n, way);
        }
        if (n == 0)
            EXPECT_NE(Strip(1)->GetOffset(), before) << "geared to strip 0";
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 60));
    EXPECT_EQ(Offsets(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("scroll_strips_solved");
    // Worked out apart from the renderer: the sun "#FFD34E" at (150, 50) of the landscape,
    // drawn twice as large in the third strip from (320 + 256, 128).
    const std::array<int, 3> sun = PixelAt(320 + 300, 128 + 100);
    EXPECT_NEAR(sun[0], 0xFF, 6);
    EXPECT_NEAR(sun[1], 0xD3, 6);
    EXPECT_NEAR(sun[2], 0x4E, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(reloaded->IsLoadedFromSave());
    EXPECT_EQ(Offsets(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(Log().empty());
    ExpectFrame("scroll_strips_solved");
}

} // namespace
} // namespace Velto::Test
