// The Extras' ball drop played by SDL input: row 1's arrows carry the first gold ball over the
// gap of row 2, a drag of the top row brings the second gold ball down to row 2, and row 2's
// left arrow drops it into the bottom row; the board finishes, the solved board is a golden
// and the saved game keeps every cell and shift. On a second run "Again" puts a fallen ball
// back, and a skip lays the gold balls in the bottom row, where a save, a load and a
// re-entry leave them.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/pack_a/ball_drop_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>

namespace Velto::Test {
namespace {

// The tile at (160, 288) of the second page.
constexpr int kDropTileX = 132 + 160 + 48, kDropTileY = 60 + 288 + 36;
// The board stands at (352, 192) in blocks of 64, five cells a row.
constexpr int kDropBoardX = 352, kDropBoardY = 192, kDropBlock = 64;
constexpr int DropCentreX(int column) { return kDropBoardX + column * kDropBlock + kDropBlock / 2; }
constexpr int DropCentreY(int row) { return kDropBoardY + row * kDropBlock + kDropBlock / 2; }
constexpr int kDropLeftArrowX = kDropBoardX - kDropBlock / 2;
constexpr int kDropRightArrowX = kDropBoardX + 5 * kDropBlock + kDropBlock / 2;
constexpr int kDropAgainX = 928, kDropAgainY = 704;

class BallDropPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_BallDrop", kDropTileX, kDropTileY, "Scene.Ball drop", 2); }
    std::shared_ptr<CBallDropMinigame> Board() const { return DynamicCast<CBallDropMinigame>(Minigame()); }
    std::shared_ptr<CBDBall> Ball(int n) const {
        return Find<CBDBall>("Scene.Ball drop.Balls.Ball" + std::to_string(n));
    }
    std::shared_ptr<CBDBlocksRow> Row(int n) const {
        return Find<CBDBlocksRow>("Scene.Ball drop.Rows.Row" + std::to_string(n));
    }
    static std::string CellOf(const std::shared_ptr<CBDBall>& ball) {
        return ball ? std::to_string(ball->GetCurrentRow()) + "," + std::to_string(ball->GetPositionInRow()) : "none";
    }
    void Rest() {
        const auto board = Board();
        EXPECT_TRUE(FramesUntil([&] { return !board->IsBusy(); }, 200));
        Frames(1);
    }
    void Arrow(int row, bool left) {
        Click(left ? kDropLeftArrowX : kDropRightArrowX, DropCentreY(row));
        Frames(2);
        Rest();
    }
    // Held on a cell of the row and pulled sideways a few pixels a frame.
    void DragRow(int row, int column, int dx) {
        int x = DropCentreX(column);
        const int y = DropCentreY(row);
        Button(x, y, true);
        const int step = dx < 0 ? -4 : 4;
        for (int moved = 0; moved != dx; moved += step) {
            x += step;
            MoveTo(x, y);
        }
        Button(x, y, false);
        Frames(2);
        Rest();
    }
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6) << x << "," << y;
    }
};

TEST_F(BallDropPlayTest, ArrowsAndADragBringBothGoldBallsDownAndTheSavedGameKeepsTheBoard) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    ASSERT_EQ(board->GetRows().size(), 4u);
    ASSERT_EQ(board->GetBalls().size(), 3u);
    EXPECT_FALSE(Ball(1)->IsProper());
    EXPECT_EQ(CellOf(Ball(0)), "0,0");
    // One image per wall cell, made at the load: the edge picture on a row's first and last
    // cell only when they are walls.
    const auto imageNames = [&](int row) {
        std::string names;
        for (const auto& image : Row(row)->GetBlockImages())
            names += image->GetImageName() + " ";
        return names;
    };
    EXPECT_EQ(imageNames(0), "bd_wall.png bd_wall.png ");
    EXPECT_EQ(imageNames(1), "bd_edge.png bd_wall.png bd_wall.png bd_edge.png ");
    EXPECT_EQ(imageNames(3), "bd_edge.png bd_edge.png ");

    // Row 1's gap under the first gold ball: it drops into row 1 and rides the row right
    // until it stands over row 2's gap, then falls to the bottom.
    Arrow(1, true);
    EXPECT_EQ(CellOf(Ball(0)), "1,1");
    for (int click = 0; click < 3; ++click)
        Arrow(1, false);
    EXPECT_EQ(Row(1)->GetCurrentShift(), 2);
    EXPECT_EQ(CellOf(Ball(0)), "3,3");
    EXPECT_EQ(CellOf(Ball(1)), "0,2") << "the grey ball stays on row 1's walls";
    EXPECT_FALSE(board->IsFinished());

    // The top row dragged a block left by a wall cell: the second gold ball falls through
    // row 1's gap onto the first ball's column and stops above it in row 2.
    DragRow(0, 1, -kDropBlock);
    EXPECT_EQ(Row(0)->GetCurrentShift(), -1);
    EXPECT_EQ(Row(0)->GetPosition().x, -64.0f);
    EXPECT_EQ(CellOf(Ball(2)), "2,3");
    EXPECT_FALSE(board->IsFinished());

    Arrow(2, true);
    EXPECT_EQ(CellOf(Ball(2)), "3,2");
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("ball_drop_solved");
    // Worked out apart from the renderer: the gold "#E8B23D" at the centres of the bottom
    // row's cells 2 and 3, the edge block's "#667788" inside the bottom row's first cell, and
    // an inner wall's "#94836E" in row 1's cell 2, shifted two blocks to column 4.
    ExpectColourAt(DropCentreX(2), DropCentreY(3), 0xE8B23D);
    ExpectColourAt(DropCentreX(3), DropCentreY(3), 0xE8B23D);
    ExpectColourAt(kDropBoardX + 10, kDropBoardY + 3 * kDropBlock + 10, 0x667788);
    ExpectColourAt(kDropBoardX + 4 * kDropBlock + 10, kDropBoardY + kDropBlock + 45, 0x94836E);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(CellOf(Ball(0)), "3,3");
    EXPECT_EQ(CellOf(Ball(2)), "3,2");
    EXPECT_EQ(CellOf(Ball(1)), "0,2");
    EXPECT_EQ(Row(0)->GetCurrentShift(), -1);
    EXPECT_EQ(Row(1)->GetCurrentShift(), 2);
    EXPECT_EQ(Row(2)->GetCurrentShift(), -1);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("ball_drop_solved");
}

TEST_F(BallDropPlayTest, AgainPutsAFallenBallBackAndASkipStaysOverASaveAndReEntry) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Arrow(1, true);
    EXPECT_EQ(CellOf(Ball(0)), "1,1");
    Reset(kDropAgainX, kDropAgainY);
    Frames(2);
    EXPECT_EQ(CellOf(Ball(0)), "0,0");
    EXPECT_EQ(Ball(0)->GetPosition().y, 0.0f);
    EXPECT_EQ(Row(1)->GetCurrentShift(), 0);
    EXPECT_EQ(Row(1)->GetPosition().x, 0.0f);
    EXPECT_FALSE(board->IsFinished());

    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(CellOf(Ball(0)), "3,1");
    EXPECT_EQ(CellOf(Ball(2)), "3,2");
    EXPECT_EQ(Ball(0)->GetPosition().x, 64.0f);
    EXPECT_EQ(Ball(0)->GetPosition().y, 192.0f);
    EXPECT_EQ(CellOf(Ball(1)), "0,2") << "the grey ball stays at its start";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));

    ASSERT_TRUE(SaveAndReload()) << Current();
    Frames(30);
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_FALSE(Board()->IsBusy()) << "nothing falls on re-entry";
    EXPECT_EQ(CellOf(Ball(0)), "3,1");
    EXPECT_EQ(CellOf(Ball(2)), "3,2");
    EXPECT_EQ(Ball(0)->GetPosition().x, 64.0f);
    EXPECT_EQ(Ball(0)->GetPosition().y, 192.0f);
    EXPECT_EQ(Ball(2)->GetPosition().x, 128.0f);
}

} // namespace
} // namespace Velto::Test
