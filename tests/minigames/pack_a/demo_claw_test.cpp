// The Extras' claw machine played by SDL input: the joystick's knob dragged to the right
// carries the claw over the prize, Grab lowers it and takes the prize, the arrow buttons
// carry it to the chute and Grab lets it fall in. The empty claw over the chute is a golden
// and the saved game keeps the claw's cell. A second game is reset mid-way and then skipped.
#include <gtest/gtest.h>

#include "minigames/pack_a/automat_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>

namespace Velto::Test {
namespace {

// The seventh tile of the first page, at (416, 416) of the page at (132, 60).
constexpr int kClawTileX = 132 + 416 + 48, kClawTileY = 60 + 416 + 36;
// The knob's centre, the joystick's at (900, 600); the buttons' centres.
constexpr int kKnobX = 900, kKnobY = 600;
constexpr int kUpX = 164, kUpY = 544, kLeftX = 100, kLeftY = 600, kRightX = 228, kRightY = 600;
constexpr int kDownX = 164, kDownY = 656, kGrabX = 512, kGrabY = 644, kAgainX = 928, kAgainY = 714;

class ClawPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Claw", kClawTileX, kClawTileY, "Scene.Claw machine"); }
    std::shared_ptr<CAutomatMinigame> Claw() const { return DynamicCast<CAutomatMinigame>(Minigame()); }
    std::string Cell() const {
        const auto claw = Claw();
        return claw ? std::to_string(claw->GetClawColumn()) + "," + std::to_string(claw->GetClawRow()) : "none";
    }
    // A click on an arrow, then the claw's travel to the next cell.
    bool Press(int x, int y) {
        Click(x, y);
        return FramesUntil([&] { return !Claw()->IsMoving(); }, 300);
    }
    bool Idle() { return FramesUntil([&] { return !Claw()->IsMoving() && !Claw()->IsClawAnimating(); }, 300); }
};

TEST_F(ClawPlayTest, TheStickAndTheArrowsCarryThePrizeToTheChuteAndTheSavedGameKeepsTheClaw) {
    if (!Open())
        return;
    const auto claw = Claw();
    ASSERT_TRUE(claw);
    const auto stick = Find<CAutomatJoystick>("Scene.Joystick");
    ASSERT_TRUE(stick);
    EXPECT_EQ(Cell(), "0,0");
    // The knob pushed to the right edge of its circle and held: the claw steps to the border.
    MoveTo(kKnobX, kKnobY);
    Button(kKnobX, kKnobY, true);
    for (int step = 1; step <= 10; ++step)
        MoveTo(kKnobX + 10 * step, kKnobY);
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_TRUE(FramesUntil([&] { return Playing("Claw_Whirr.snd"); }, 60)) << "the claw whirrs as it moves";
    EXPECT_TRUE(FramesUntil([&] { return Cell() == "2,0" && !claw->IsMoving(); }, 600)) << Cell();
    EXPECT_TRUE(stick->IsRight());
    Button(kKnobX + 100, kKnobY, false);
    EXPECT_TRUE(FramesUntil([&] { return stick->GetKnobPosition().x == 60.0f; }, 60)) << "the knob springs back";
    EXPECT_EQ(Cell(), "2,0");

    Click(kGrabX, kGrabY);
    EXPECT_TRUE(Shown("Scene.Over lamp")) << "OnOverTarget at once";
    EXPECT_TRUE(claw->IsClawAnimating());
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(claw->IsPicked());
    EXPECT_TRUE(Shown("Scene.Claw.Held")) << "OnGrab";
    EXPECT_FALSE(Shown("Scene.Prize"));
    EXPECT_FALSE(Shown("Scene.Over lamp"));

    for (const auto& [x, y] : {std::pair{kDownX, kDownY}, std::pair{kDownX, kDownY}, std::pair{kLeftX, kLeftY},
                               std::pair{kLeftX, kLeftY}})
        ASSERT_TRUE(Press(x, y)) << Cell();
    EXPECT_EQ(Cell(), "0,2");
    EXPECT_TRUE(Log().empty());
    Click(kGrabX, kGrabY);
    EXPECT_TRUE(claw->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Idle());
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_FALSE(Shown("Scene.Claw.Held"));
    ExpectFrame("claw_solved");
    // Worked out apart from the renderer: the chute's rim "#C9A227", the 4 wide stroke of the
    // 40 x 16 ellipse around (312, 480), at its right end; and the claw near full size there.
    const std::array<int, 3> rim = PixelAt(351, 480);
    EXPECT_NEAR(rim[0], 0xC9, 8);
    EXPECT_NEAR(rim[1], 0xA2, 8);
    EXPECT_NEAR(rim[2], 0x27, 8);
    EXPECT_NEAR(Find<CWidget>("Scene.Claw")->GetScale().x, 1.0f, 1e-4f);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Claw();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Cell(), "0,2");
    EXPECT_TRUE(reloaded->IsPicked());
    EXPECT_TRUE(Log().empty()) << "a finished claw machine is not started again";
    ExpectFrame("claw_solved");
}

TEST_F(ClawPlayTest, AResetPutsTheClawBackOnTheFirstCellAndASkipFinishesWhereItIs) {
    if (!Open())
        return;
    const auto claw = Claw();
    ASSERT_TRUE(claw);
    ASSERT_TRUE(Press(kRightX, kRightY));
    ASSERT_TRUE(Press(kDownX, kDownY));
    EXPECT_EQ(Cell(), "1,1");
    Click(kAgainX, kAgainY);
    EXPECT_EQ(Cell(), "0,0");
    const auto body = Find<CWidget>("Scene.Claw");
    EXPECT_NEAR(body->GetPositionAbsolute().x, 312.0f + claw->GridPoint(0, 0).x, 1e-3f);
    EXPECT_NEAR(body->GetPositionAbsolute().y, 180.0f, 1e-3f);
    ASSERT_TRUE(Press(kDownX, kDownY));
    ASSERT_TRUE(Press(kUpX, kUpY));
    ASSERT_TRUE(Press(kRightX, kRightY));
    EXPECT_EQ(Cell(), "1,0");
    ASSERT_TRUE(Skip()) << Current();
    EXPECT_TRUE(FramesUntil([&] { return claw->IsFinished(); }, kSkipWaitFrames));
    EXPECT_EQ(Cell(), "1,0");
    EXPECT_FALSE(claw->IsPicked());
}

} // namespace
} // namespace Velto::Test
