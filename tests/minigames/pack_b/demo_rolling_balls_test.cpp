// The Extras' rolling balls played by SDL input: the red ball pushed right rolls onto its
// ring, the blue one pushed left onto its own, and the board finishes; the solved board is a
// golden and keeps its cells over a save. On a second run the reset button puts a pushed
// ball back on its start cell, and a skip lays the balls on their rings.
#include <gtest/gtest.h>

#include "minigames/pack_b/rolling_balls_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>

namespace Velto::Test {
namespace {

// The third tile of the second page.
constexpr int kRollTileX = 132 + 288 + 48, kRollTileY = 60 + 32 + 36;
// The board stands at (352, 224) in cells of 64; a cell's centre.
constexpr int kRollBoardX = 352, kRollBoardY = 224, kRollCell = 64;
constexpr int RollCentreX(int column) { return kRollBoardX + column * kRollCell + kRollCell / 2; }
constexpr int RollCentreY(int row) { return kRollBoardY + row * kRollCell + kRollCell / 2; }
constexpr int kRollResetX = 928, kRollResetY = 704;

class RollingBallsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_RollingBalls", kRollTileX, kRollTileY, "Scene.Rolling balls", 2); }
    std::shared_ptr<CRollingBallsMinigame> Board() const { return DynamicCast<CRollingBallsMinigame>(Minigame()); }
    std::shared_ptr<CRBBall> Ball(const char* name) const {
        return Find<CRBBall>(std::string("Scene.Rolling balls.Balls.") + name);
    }
    static std::string CellOf(const std::shared_ptr<CRBBall>& ball) {
        return ball ? std::to_string(ball->GetBoardX()) + "," + std::to_string(ball->GetBoardY()) : "none";
    }
    // Clicks the ball on its cell, then the button on the neighbour cell, and waits for the roll.
    void Push(int column, int row, int buttonColumn, int buttonRow) {
        Click(RollCentreX(column), RollCentreY(row));
        Frames(2);
        Click(RollCentreX(buttonColumn), RollCentreY(buttonRow));
        Frames(2);
        const auto board = Board();
        EXPECT_TRUE(FramesUntil([&] { return !board->IsMoving(); }, 90));
        Frames(1);
    }
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6) << x << "," << y;
    }
};

TEST_F(RollingBallsPlayTest, TwoPushesRollTheBallsOntoTheirRingsAndTheSavedGameKeepsTheCells) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_EQ(board->GetBalls().size(), 2u);
    EXPECT_EQ(board->GetObstacles().size(), 17u);
    EXPECT_EQ(CellOf(Ball("Ball7")), "1,1");
    EXPECT_EQ(CellOf(Ball("Ball18")), "2,3");

    // The red ball: right, past the free cell, onto its ring on (3, 1) before the wall.
    Push(1, 1, 2, 1);
    EXPECT_EQ(CellOf(Ball("Ball7")), "3,1");
    EXPECT_FALSE(board->IsFinished());
    // The blue ball: left onto its ring on (1, 3).
    Push(2, 3, 1, 3);
    EXPECT_EQ(CellOf(Ball("Ball18")), "1,3");
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("rolling_balls_solved");
    // Worked out apart from the renderer: the red fill "#D1495B" at the centre of (3, 1),
    // the blue "#3D7AB8" at (1, 3), the wall's "#6B5845" inside (2, 2) off its lines.
    ExpectColourAt(RollCentreX(3), RollCentreY(1), 0xD1495B);
    ExpectColourAt(RollCentreX(1), RollCentreY(3), 0x3D7AB8);
    ExpectColourAt(kRollBoardX + 2 * kRollCell + 10, kRollBoardY + 2 * kRollCell + 10, 0x6B5845);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(CellOf(Ball("Ball7")), "3,1");
    EXPECT_EQ(CellOf(Ball("Ball18")), "1,3");
    EXPECT_EQ(Ball("Ball7")->GetStartX(), 1);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("rolling_balls_solved");
}

TEST_F(RollingBallsPlayTest, TheResetButtonBringsTheBallsBackAndASkipLaysThemOnTheirRings) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Push(1, 1, 1, 2);
    EXPECT_EQ(CellOf(Ball("Ball7")), "1,3") << "down the left column to the blue ring";
    Reset(kRollResetX, kRollResetY);
    Frames(2);
    EXPECT_EQ(CellOf(Ball("Ball7")), "1,1");
    EXPECT_EQ(Ball("Ball7")->GetPosition().x, 64.0f);
    EXPECT_EQ(Ball("Ball7")->GetPosition().y, 64.0f);
    EXPECT_FALSE(board->GetSelectedBall());
    EXPECT_FALSE(board->IsFinished());

    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Ball("Ball7")->GetPosition().x, 3.0f * 64.0f) << "the red ball on the red ring";
    EXPECT_EQ(Ball("Ball7")->GetPosition().y, 64.0f);
    EXPECT_EQ(Ball("Ball18")->GetPosition().x, 64.0f) << "the blue ball on the blue ring";
    EXPECT_EQ(Ball("Ball18")->GetPosition().y, 3.0f * 64.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
