// The tilt labyrinth in the demo, opened from the sixth Puzzles page and played by SDL mouse
// drags round the rings' centre: the outer wall lifts the ball to the gap into the middle
// ring, the middle wall lifts it to the gap into the inner ring, and it rolls down onto its
// home. A save and reload half-way keeps the rings' angle and the ball's place and ring; the
// solved board is a golden; a reset brings the rings and the ball back, and a skip finishes
// with the ball where it is.
#include <gtest/gtest.h>

#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace TiltLabyrinthDemoTests {
namespace {

// The sixth page's tile at (288, 32).
constexpr int kTileX = 132 + 288 + 48, kTileY = 60 + 32 + 36;
// The rings' centre on the screen, and the reset button's middle.
constexpr float kCentreX = 512.0f, kCentreY = 384.0f;
constexpr int kResetX = 928, kResetY = 704;
// Where the drags start (the pointer's angle from straight below, toward +x) and how far
// they go: the first lifts the ball to the gap into the middle ring, the second to the gap
// into the inner ring.
constexpr float kDragFrom = -1.3f;
constexpr float kFirstTurn = 2.15f, kSecondTurn = 2.45f;

int Finishes(const std::vector<std::string>& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), "trigger Minigame finished"));
}

class TiltLabyrinthPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_TiltLabyrinth", kTileX, kTileY, "Scene.Tilt labyrinth", 6); }
    std::shared_ptr<CTreeReliefMinigame> Game() const { return DynamicCast<CTreeReliefMinigame>(Minigame()); }
    std::shared_ptr<CTreeReliefMGLabyrinth> Rings() const {
        return Find<CTreeReliefMGLabyrinth>("Scene.Tilt labyrinth.Rings");
    }
    std::shared_ptr<CTreeReliefMGBall> Ball() const { return Find<CTreeReliefMGBall>("Scene.Tilt labyrinth.Ball"); }

    static std::array<int, 2> At(float radius, float angle) {
        return {static_cast<int>(std::lround(kCentreX + radius * std::sin(angle))),
                static_cast<int>(std::lround(kCentreY + radius * std::cos(angle)))};
    }
    // Pressed on the dark rim, moved inward along the radius until the drag is taken (the
    // pointer's angle stays), then round the centre by the turn in steps of at most 0.05, and
    // released. The rings follow the pointer.
    void Turn(float from, float by) {
        auto p = At(228.0f, from);
        Button(p[0], p[1], true);
        for (int r = 224; r >= 216; r -= 4) {
            p = At(static_cast<float>(r), from);
            MoveTo(p[0], p[1]);
        }
        const int steps = static_cast<int>(std::ceil(std::fabs(by) / 0.05f));
        for (int i = 1; i <= steps; ++i) {
            p = At(216.0f, from + by * static_cast<float>(i) / static_cast<float>(steps));
            MoveTo(p[0], p[1]);
        }
        Button(p[0], p[1], false);
    }
    // The ball on the ring, not falling, its swing died down for ten frames.
    bool AwaitRest(std::uint32_t ring, int frames = 600) {
        const auto ball = Ball();
        int still = 0;
        return FramesUntil(
            [&] {
                const bool rest = ball->GetRingIndex() == ring && !ball->IsFallingInward() &&
                                  !ball->IsFallingOutward() && std::fabs(ball->GetAngularSpeed()) < 0.05f;
                still = rest ? still + 1 : 0;
                return still >= 10;
            },
            frames);
    }
    float BallRadius() const {
        const vec2 p = Ball()->GetPositionAbsolute();
        return std::hypot(p.x - kCentreX, p.y - kCentreY);
    }
    float BallAngle() const { return Rings()->GetAngleOfPoint(Ball()->GetPositionAbsolute()); }
};

TEST_F(TiltLabyrinthPlayTest, TwoTurnsLeadTheBallInwardThroughBothGapsOntoItsHome) {
    if (!Open())
        return;
    const auto game = Game();
    const auto rings = Rings();
    const auto ball = Ball();
    ASSERT_TRUE(game && rings && ball);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(rings->GetWalls().size(), 4u);
    EXPECT_EQ(rings->GetGaps().size(), 2u);
    EXPECT_EQ(ball->GetRingIndex(), 2u) << "the start on the outer ring";
    EXPECT_NEAR(BallRadius(), rings->GetRingCenterRadius(2), 0.01f);

    Turn(kDragFrom, kFirstTurn);
    EXPECT_TRUE(Playing("Tilt_Grind.snd")) << "the rings grind while they turn";
    ASSERT_TRUE(AwaitRest(1)) << ball->GetRingIndex() << " " << BallAngle() << " " << rings->GetRotation();
    EXPECT_NEAR(rings->GetRotation(), -kFirstTurn, 0.02f) << "the rings followed the pointer";
    EXPECT_NEAR(BallAngle(), 0.0f, 0.05f) << "at rest at the bottom of the middle ring";
    EXPECT_FALSE(game->IsFinished());

    // Saved half-way: the rings' angle, the ball's place and its ring come back (the ball
    // still sways a little in the frames the reload runs).
    const float rotation = rings->GetRotation();
    const vec2 place = ball->GetPositionAbsolute();
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Game() && Rings() && Ball());
    EXPECT_NEAR(Rings()->GetRotation(), rotation, 1e-4f);
    EXPECT_NEAR(Ball()->GetPositionAbsolute().x, place.x, 4.0f);
    EXPECT_NEAR(Ball()->GetPositionAbsolute().y, place.y, 0.5f);
    EXPECT_NEAR(BallRadius(), Rings()->GetRingCenterRadius(1), 0.01f);
    EXPECT_EQ(Ball()->GetRingIndex(), 1u);
    EXPECT_EQ(Rings()->GetWalls().size(), 4u) << "no piece made twice by the load";

    Turn(kDragFrom, kSecondTurn);
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsFinished(); }, 600))
        << Ball()->GetRingIndex() << " " << BallAngle() << " " << Rings()->GetRotation();
    EXPECT_EQ(Ball()->GetRingIndex(), 0u);
    EXPECT_TRUE(Ball()->IsAtHome());
    EXPECT_EQ(Finishes(Log()), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("tilt_labyrinth_solved");
    // Worked out apart from the renderer: the ball stops as the game finishes, within the
    // home's tolerance of (512, 459), so its light face "#D9DEE3" covers the home's middle;
    // the hub "#5C4326" fills the centre, and the outer corridor "#C8B68E" lies 175 straight
    // above it, where no piece stands after the two turns.
    const vec2 at = Ball()->GetPositionAbsolute();
    ExpectColour(PixelAt(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)) + 2), 0xD9DEE3, 12);
    ExpectColour(PixelAt(512, 384), 0x5C4326, 12);
    ExpectColour(PixelAt(512, 384 - 175), 0xC8B68E, 12);
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Game());
    EXPECT_TRUE(Game()->IsFinished());
    EXPECT_TRUE(Log().empty()) << "a finished labyrinth is not started again";
}

TEST_F(TiltLabyrinthPlayTest, AResetBringsTheRingsAndTheBallBackAndASkipLeavesTheBallWhereItIs) {
    if (!Open())
        return;
    const auto rings = Rings();
    const auto ball = Ball();
    ASSERT_TRUE(rings && ball);
    const vec2 start = ball->GetPositionAbsolute();
    Turn(kDragFrom, kFirstTurn);
    ASSERT_TRUE(AwaitRest(1));
    Reset(kResetX, kResetY);
    Frame();
    EXPECT_EQ(rings->GetRotation(), 0.0f) << "the rotation the board started with";
    EXPECT_EQ(ball->GetRingIndex(), 2u);
    EXPECT_NEAR(ball->GetPositionAbsolute().x, start.x, 0.5f);
    EXPECT_NEAR(ball->GetPositionAbsolute().y, start.y, 0.5f);
    Frames(20);
    EXPECT_NEAR(BallRadius(), rings->GetRingCenterRadius(2), 0.01f) << "rolling on its start's ring";
    const vec2 before = ball->GetPositionAbsolute();
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsFinished(); }, 10));
    EXPECT_EQ(Finishes(Log()), 1);
    EXPECT_NEAR(ball->GetPositionAbsolute().x, before.x, 0.5f) << "the skip does not move the ball home";
    EXPECT_NEAR(ball->GetPositionAbsolute().y, before.y, 0.5f);
    EXPECT_FALSE(ball->IsAtHome());
}

// Closed on the frame the first turn is let go, while the ball rolls toward the middle ring:
// on the reloaded game the second turn leads it home.
TEST_F(TiltLabyrinthPlayTest, ALabyrinthClosedWhileTheBallRollsIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        if (!Ball() || Ball()->GetRingIndex() == 0)
            return false;
        const float by = Ball()->GetRingIndex() == 2 ? kFirstTurn : kSecondTurn;
        const auto from = At(228.0f, kDragFrom);
        move = {"the rings by " + std::to_string(by), from[0], from[1]};
        move.play = [this, by] { Turn(kDragFrom, by); };
        return true;
    };
    const auto moving = [this] {
        const auto ball = Ball();
        return ball && (ball->IsFallingInward() || ball->IsFallingOutward() || std::fabs(ball->GetAngularSpeed()) >= 0.05f);
    };
    SolveWithAReloadMidMove(next, moving, 600);
    ASSERT_TRUE(Ball());
    EXPECT_EQ(Ball()->GetRingIndex(), 0u);
    EXPECT_TRUE(Ball()->IsAtHome());
}

} // namespace
} // namespace TiltLabyrinthDemoTests
} // namespace Velto::Test
