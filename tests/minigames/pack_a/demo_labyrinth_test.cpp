// The Extras' labyrinth played by SDL input: three drags around the board's centre turn each
// link under the resting ball in turn, so that it drops outward ring by ring, and then the end
// point under it; the ball locks there and the puzzle finishes. The ball at rest on its end
// point is a golden, and the saved game keeps it. On a second run "Start over" brings a moved
// ball back to its start, and a skip finishes with the ball where it is.
#include <gtest/gtest.h>

#include "minigames/pack_a/circular_labyrinth_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/playing_sounds.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The second page's tile at (288, 288).
constexpr int kLabyrinthTileX = 132 + 288 + 48, kLabyrinthTileY = 60 + 288 + 36;
// The board's centre on the screen; the rings' radii.
constexpr float kCentreX = 512.0f, kCentreY = 384.0f;
constexpr int kStartOverX = 928, kStartOverY = 704;
// The turns that bring the inner link, the outer link and then the end point under the ball
// lying at the bottom (board angles 2.3416, 1.3416 and 0.1416 against the start at pi).
constexpr float kTurns[] = {0.8f, 1.0f, 1.2f};

class LabyrinthPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Labyrinth", kLabyrinthTileX, kLabyrinthTileY, "Scene.Labyrinth", 2); }
    std::shared_ptr<CCircularLabyrinthMG> Game() const { return DynamicCast<CCircularLabyrinthMG>(Minigame()); }
    std::shared_ptr<CCircularLabyrinthBoard> Board() const {
        return Find<CCircularLabyrinthBoard>("Scene.Labyrinth.Board");
    }
    std::shared_ptr<CCircularLabyrinthBall> Ball() const { return Find<CCircularLabyrinthBall>("Scene.Labyrinth.Ball"); }

    // Pressed at the top of the board, moved inward along its radius until the drag is taken
    // (the pointer's angle stays), then round the centre by the turn, clockwise for a positive
    // one, and released.
    void Turn(float turn) {
        const float start = -1.5707964f;
        const auto at = [&](float radius, float angle) {
            return std::array<int, 2>{static_cast<int>(std::lround(kCentreX + radius * std::cos(angle))),
                                      static_cast<int>(std::lround(kCentreY + radius * std::sin(angle)))};
        };
        auto p = at(220.0f, start);
        Button(p[0], p[1], true);
        for (int r = 216; r >= 200; r -= 4) {
            p = at(static_cast<float>(r), start);
            MoveTo(p[0], p[1]);
        }
        const int steps = static_cast<int>(std::ceil(std::fabs(turn) / 0.05f));
        for (int i = 1; i <= steps; ++i) {
            p = at(200.0f, start + turn * static_cast<float>(i) / static_cast<float>(steps));
            MoveTo(p[0], p[1]);
        }
        Button(p[0], p[1], false);
    }
    // The board at its target and the ball on the ring, its swing died down for ten frames.
    bool AwaitRest(int ring) {
        const auto board = Board();
        const auto ball = Ball();
        int still = 0;
        return FramesUntil(
            [&] {
                const bool rest = board->GetCurrentAngle() == board->GetTargetAngle() && !ball->inTransition &&
                                  ball->currentRing == ring && std::fabs(ball->curSpeed) < 2.0f;
                still = rest ? still + 1 : 0;
                return still >= 10;
            },
            600);
    }
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 8) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 8) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 8) << x << "," << y;
    }
};

TEST_F(LabyrinthPlayTest, ThreeDragsLeadTheBallOutwardRingByRingOntoItsEndPoint) {
    if (!Open())
        return;
    const auto game = Game();
    const auto board = Board();
    const auto ball = Ball();
    ASSERT_TRUE(game && board && ball);
    EXPECT_TRUE(game->IsActive());
    EXPECT_TRUE(board->GetAllowDrag());
    EXPECT_EQ(ball->currentRing, 0);

    for (int ring = 1; ring <= 2; ++ring) {
        SCOPED_TRACE(ring);
        Turn(kTurns[ring - 1]);
        ASSERT_TRUE(AwaitRest(ring));
        EXPECT_FALSE(game->IsFinished());
    }
    EXPECT_FALSE(Shown("Scene.Labyrinth.Ball.Glow"));
    Turn(kTurns[2]);
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 200));
    EXPECT_TRUE(Shown("Scene.Labyrinth.Ball.Glow")) << "its OnEndReached ran";
    EXPECT_TRUE(ball->finalPos);
    EXPECT_NEAR(ball->ballAngle, 0.1416f, 1e-4f) << "snapped onto the end point";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_FALSE(board->GetAllowDrag());
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("labyrinth_solved");
    // Worked out apart from the renderer: the board turned by 3.0 in all, so the end point
    // (board angle 0.1416 on the ring of radius 200) lies at world angle 3.1416, straight
    // below the centre, and the ball's light fill covers it there.
    const float world = 0.1416f + 3.0f;
    const int x = static_cast<int>(std::lround(kCentreX + 200.0f * std::sin(world)));
    const int y = static_cast<int>(std::lround(kCentreY - 200.0f * std::cos(world)));
    ExpectColourAt(x, y, 0xD8DEE9);
    ExpectColourAt(static_cast<int>(kCentreX), static_cast<int>(kCentreY), 0xC9B88A);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Ball();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(Game()->IsFinished());
    EXPECT_EQ(reloaded->currentRing, 2);
    EXPECT_NEAR(reloaded->ballAngle, 0.1416f, 1e-4f);
    EXPECT_TRUE(reloaded->finalPos);
    EXPECT_EQ(reloaded->savedRing, 0) << "the start is kept";
    EXPECT_TRUE(Log().empty()) << "a finished labyrinth is not started again";
}

TEST_F(LabyrinthPlayTest, TheBoardGrindsWithItsOwnSoundWhileItTurnsAndFallsSilentAfter) {
    if (!Open()) return;
    const auto game = Game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->soundOnRotate, "Labyrinth_Grind.snd");
    EXPECT_EQ(game->hitSound, "Labyrinth_Knock.snd");
    EXPECT_FALSE(IsSoundFilePlaying("Labyrinth_Grind"));
    // Pressed at the top, taken inward, then turned a little: the board follows and grinds.
    const int x = static_cast<int>(kCentreX);
    Button(x, static_cast<int>(kCentreY) - 220, true);
    for (int r = 216; r >= 200; r -= 4)
        MoveTo(x, static_cast<int>(kCentreY) - r);
    bool grinding = false;
    for (int i = 1; i <= 8 && !grinding; ++i) {
        const float angle = -1.5707964f + 0.05f * static_cast<float>(i);
        MoveTo(static_cast<int>(std::lround(kCentreX + 200.0f * std::cos(angle))),
               static_cast<int>(std::lround(kCentreY + 200.0f * std::sin(angle))));
        grinding = IsSoundFilePlaying("Labyrinth_Grind");
    }
    EXPECT_TRUE(grinding) << "the board's own sound while it turns";
    const float angle = -1.5707964f + 0.4f;
    Button(static_cast<int>(std::lround(kCentreX + 200.0f * std::cos(angle))),
           static_cast<int>(std::lround(kCentreY + 200.0f * std::sin(angle))), false);
    EXPECT_TRUE(FramesUntil([] { return !IsSoundFilePlaying("Labyrinth_Grind"); }, 240)) << "silent once still";
}

TEST_F(LabyrinthPlayTest, StartOverBringsTheBallBackAndASkipFinishesWithTheBallWhereItIs) {
    if (!Open())
        return;
    const auto game = Game();
    const auto ball = Ball();
    ASSERT_TRUE(game && ball);
    Turn(kTurns[0]);
    ASSERT_TRUE(AwaitRest(1));
    EXPECT_EQ(ball->currentRing, 1);
    Reset(kStartOverX, kStartOverY);
    EXPECT_EQ(ball->currentRing, 0);
    EXPECT_EQ(ball->curRadius, 80.0f);
    // Back at its start angle, which the turned board holds off the bottom: it has begun to
    // roll down toward it in the click's frame.
    EXPECT_LT(ball->ballAngle, 3.1415927f);
    EXPECT_GT(ball->ballAngle, 3.1415927f - 0.1f);
    EXPECT_FALSE(game->IsFinished());

    const int ring = ball->currentRing;
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(ball->currentRing, ring);
    EXPECT_FALSE(ball->finalPos) << "the ball stays where it is";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
