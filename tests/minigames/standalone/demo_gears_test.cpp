// The Extras' gears labyrinth played by SDL input: the first handle dragged to the right runs
// along its track into the gear, which turns a quarter and carries it across, and on to the
// goal, whose passage finishes the puzzle. The solved board keeps its points and the gear's
// setting over a save. The reset button only reports, and the skip puts both handles on their
// skip points with the gear at its skip rotation.
#include <gtest/gtest.h>

#include "minigames/standalone/gears_labyrinth_minigame.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The third tile of the Extras' second row: the page at (132, 60), the tile at (288, 168).
constexpr int kGearsTileX = 132 + 32 + 48, kGearsTileY = 60 + 288 + 36;
constexpr int kGearsResetX = 928, kGearsResetY = 704;
constexpr float kGearQuarterTurn = 1.5707964f;

class GearsLabyrinthPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_GearsLabyrinth", kGearsTileX, kGearsTileY, "Scene.Gears"); }
    std::shared_ptr<CGearsLabyrinthMinigame> Board() const { return DynamicCast<CGearsLabyrinthMinigame>(Minigame()); }
    std::shared_ptr<CGearsLabyrinthGear> Gear() const { return Find<CGearsLabyrinthGear>("Scene.Gears.Gear"); }
    std::shared_ptr<CGearsLabyrinthHandle> Handle(int n) const {
        return Find<CGearsLabyrinthHandle>("Scene.Gears.Handle " + std::to_string(n));
    }
    std::string CurrentPoint(int i) const {
        const auto point = Board()->GetCurrentPathpoint(i);
        return point ? point->GetName() : "-";
    }
};

TEST_F(GearsLabyrinthPlayTest, AHandleDraggedThroughTheGearIsCarriedAcrossAndReachesTheGoal) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto handle = Handle(1);
    const auto gear = Gear();
    ASSERT_TRUE(handle && gear);
    EXPECT_EQ(handle->GetPositionAbsolute().x, 200.0f);
    EXPECT_EQ(CurrentPoint(0), "Point Start 1");
    bool carried = false;
    bool turned = false;
    const auto watch = [&] {
        carried = carried || handle->IsFlightActive();
        turned = turned || gear->IsRotating();
        return board->IsFinished();
    };
    Button(200, 300, true);
    for (int x = 210; x <= 860; x += 10) {
        MoveTo(x, 300);
        watch();
    }
    EXPECT_TRUE(FramesUntil(watch, 900));
    Button(860, 300, false);
    EXPECT_TRUE(carried) << "the gear carried the handle";
    EXPECT_TRUE(turned);
    EXPECT_EQ(CurrentPoint(0), "Point Goal");
    EXPECT_EQ(gear->GetSetting(), 90);
    EXPECT_NEAR(gear->GetRotation(), kGearQuarterTurn, 1e-4f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("gears_labyrinth_solved");
    // The gear's red notch turned a quarter to the right, worked out apart from the renderer:
    // 30 px above the centre in the picture, 30 px right of the centre (500, 300) on the screen.
    const std::array<int, 3> notch = PixelAt(530, 300);
    EXPECT_NEAR(notch[0], 0xE0, 6);
    EXPECT_NEAR(notch[1], 0x7A, 6);
    EXPECT_NEAR(notch[2], 0x5F, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(CurrentPoint(0), "Point Goal");
    EXPECT_EQ(CurrentPoint(1), "Point Start 2");
    EXPECT_EQ(Gear()->GetSetting(), 90);
    EXPECT_TRUE(Log().empty());
    ExpectFrame("gears_labyrinth_solved");
}

TEST_F(GearsLabyrinthPlayTest, TheResetOnlyReportsAndTheSkipPutsTheHandlesOnTheirSkipPoints) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Click(kGearsResetX, kGearsResetY);
    Frames(2);
    EXPECT_EQ(Handle(1)->GetPositionAbsolute().x, 200.0f);
    EXPECT_FALSE(board->IsFinished());
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Handle(1)->GetPositionAbsolute().x, 800.0f);
    EXPECT_EQ(Handle(1)->GetPositionAbsolute().y, 300.0f);
    EXPECT_EQ(Handle(2)->GetPositionAbsolute().x, 800.0f);
    EXPECT_EQ(Handle(2)->GetPositionAbsolute().y, 500.0f);
    EXPECT_NEAR(Gear()->GetRotation(), kGearQuarterTurn, 1e-4f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
