// The Extras' turntable played by SDL input: the red crate dragged from the north-west corner
// onto the turntable's top stop, turned a quarter by a click and dragged off to its east goal;
// the turntable turned on by a drag about its centre to its bottom stop, the game saved and
// reloaded there, the green crate dragged onto that stop, turned by a click to the left stop
// and dragged to its west goal, which finishes. The solved board is a golden. A skip in the
// middle of a turn completes it and places both crates; "Start over" puts them back and the
// finished board takes no input.
#include <gtest/gtest.h>

#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/block_rotation/blocks2_rotator.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth tile of the fifth page's first row: the page at (132, 60).
constexpr int kTurntableTileX = 132 + 544 + 48, kTurntableTileY = 60 + 32 + 36;
constexpr int kTableX = 512, kTableY = 384;
constexpr int kTurntableStartOverX = 856 + 64, kTurntableStartOverY = 680 + 22;

class TurntablePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Turntable", kTurntableTileX, kTurntableTileY, "Scene.Board", 5); }
    std::shared_ptr<CBlocks2Minigame> Board() const { return DynamicCast<CBlocks2Minigame>(Minigame()); }
    std::shared_ptr<CBlock2> Crate(const std::string& name) const { return Find<CBlock2>("Scene.Board." + name); }
    std::shared_ptr<CBlocks2Rotator> Table() const { return Find<CBlocks2Rotator>("Scene.Board.Turntable"); }
    std::string On(const std::string& name) const {
        const auto crate = Crate(name);
        const auto point = crate ? crate->GetPathpoint() : nullptr;
        return point ? point->GetName() : "-";
    }
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        const auto property = object ? object->FindProperty(field, "") : nullptr;
        return property ? property->GetText() : "<none>";
    }
    bool Idle() {
        const auto board = Board();
        return FramesUntil([&] { return board->IsIdle(); }, 240);
    }
    // The left button down on the first corner, the pointer along the way in steps of at most
    // 10 pixels, up on the last; then the crate's slide onto its point, unless settle is false.
    void DragAlong(const std::vector<std::array<int, 2>>& way, bool settle = true) {
        Button(way[0][0], way[0][1], true);
        for (std::size_t leg = 1; leg < way.size(); ++leg) {
            const auto& from = way[leg - 1];
            const auto& to = way[leg];
            const int steps = std::max(1, std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1])) / 10);
            for (int step = 1; step <= steps; ++step)
                MoveTo(from[0] + (to[0] - from[0]) * step / steps, from[1] + (to[1] - from[1]) * step / steps);
        }
        Button(way.back()[0], way.back()[1], false);
        if (settle)
            EXPECT_TRUE(Idle());
    }
    void ClickTheTable() {
        Click(kTableX, kTableY);
        EXPECT_TRUE(Idle());
    }
    // Pressed 50 from the centre at the angle from, carried round in steps of 3 degrees to the
    // angle to (degrees, clockwise on screen from the right), released.
    void TurnTheTableByHand(int from, int to, bool settle = true) {
        const auto at = [](int degrees) {
            const double a = degrees * 3.14159265358979 / 180.0;
            return std::array<int, 2>{kTableX + static_cast<int>(std::lround(50.0 * std::cos(a))),
                                      kTableY + static_cast<int>(std::lround(50.0 * std::sin(a)))};
        };
        Button(at(from)[0], at(from)[1], true);
        for (int degrees = from; degrees != to; degrees += to > from ? 3 : -3)
            MoveTo(at(degrees)[0], at(degrees)[1]);
        MoveTo(at(to)[0], at(to)[1]);
        Button(at(to)[0], at(to)[1], false);
        if (settle)
            EXPECT_TRUE(Idle());
    }
};

TEST_F(TurntablePlayTest, DragsClicksAndATurnByHandBringBothCratesHomeAndASavedGameGoesOn) {
    if (!Open())
        return;
    auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_EQ(On("Red"), "North west");
    EXPECT_EQ(On("Green"), "South east");
    EXPECT_EQ(board->GetBlocks().size(), 2u);

    DragAlong({{312, 184}, {512, 184}, {512, 324}});
    EXPECT_EQ(On("Red"), "Top stop");
    ClickTheTable();
    EXPECT_EQ(Table()->GetRotatorAngle(), 90);
    EXPECT_EQ(On("Red"), "Right stop") << "carried round";
    EXPECT_EQ(Crate("Red")->GetRotationDegrees(), 90);
    DragAlong({{572, 384}, {712, 384}});
    EXPECT_EQ(On("Red"), "East");
    EXPECT_TRUE(Crate("Red")->IsInPlace());

    // The green crate cannot go in by the bottom stop until the table faces it.
    DragAlong({{712, 584}, {512, 584}, {512, 444}});
    EXPECT_EQ(On("Green"), "South") << "the bottom stop takes no crate yet";
    TurnTheTableByHand(0, 90);
    EXPECT_EQ(Table()->GetRotatorAngle(), 180) << "followed the pointer and snapped to the nearest stop";
    EXPECT_NEAR(Table()->GetRotation(), 3.1415927f, 1e-4f);

    ASSERT_TRUE(SaveAndReload()) << Current();
    board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(On("Red"), "East");
    EXPECT_EQ(On("Green"), "South");
    EXPECT_EQ(Text(Crate("Red"), "Start rotation"), "0");
    EXPECT_EQ(Crate("Red")->GetRotationDegrees(), 90);
    EXPECT_EQ(Text(Table(), "Rotator Angle"), "180");
    EXPECT_EQ(Text(Table(), "Angle to rotate"), "0");
    EXPECT_FALSE(board->IsFinished());

    DragAlong({{512, 584}, {512, 444}});
    EXPECT_EQ(On("Green"), "Bottom stop");
    ClickTheTable();
    EXPECT_EQ(On("Green"), "Left stop");
    EXPECT_EQ(Crate("Green")->GetRotationDegrees(), 90);
    EXPECT_EQ(Table()->GetRotatorAngle(), 270);
    EXPECT_FALSE(board->IsFinished()) << "a turn checks no win";
    Log();
    DragAlong({{452, 384}, {312, 384}});
    EXPECT_EQ(On("Green"), "West");
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("turntable_solved");
    // Worked out apart from the renderer: the table's "#6B705C" in its lower-left quarter, off
    // its bars; each crate's face 14 up and left of its centre, off its arrow and its slat,
    // whichever way a quarter turn went.
    ExpectColour(PixelAt(472, 424), 0x6B705C);
    ExpectColour(PixelAt(698, 370), 0xC8553D);
    ExpectColour(PixelAt(298, 370), 0x6FB3B8);
    EXPECT_TRUE(Crate("Red")->IsNoInput() && Crate("Green")->IsNoInput() && Table()->IsNoInput());
}

// The red crate dragged onto the top stop, the game is closed on the frame of the click that
// turns the table: the reloaded board is played on by the same drags and clicks, from where
// the crates stand.
TEST_F(TurntablePlayTest, ABoardClosedWhileTheTableTurnsIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    DragAlong({{312, 184}, {512, 184}, {512, 324}});
    ASSERT_EQ(On("Red"), "Top stop");
    const auto drag = [this](SMove& move, const char* what, std::vector<std::array<int, 2>> way) {
        move = {what, way[0][0], way[0][1]};
        move.play = [this, way] { DragAlong(way, false); };
        return true;
    };
    const auto next = [this, drag](SMove& move) {
        if (!Board() || !Table())
            return false;
        const std::string red = On("Red");
        const std::string green = On("Green");
        if (red == "North west")
            return drag(move, "the red crate", {{312, 184}, {512, 184}, {512, 324}});
        if (red == "Top stop" || green == "Bottom stop") {
            move = {"the table", kTableX, kTableY};
            return true;
        }
        if (red == "Right stop")
            return drag(move, "the red crate", {{572, 384}, {712, 384}});
        if (red != "East")
            return false;
        if (green == "South east")
            return drag(move, "the green crate", {{712, 584}, {512, 584}, {512, 444}});
        if (green == "South" && Table()->GetRotatorAngle() != 180) {
            move = {"the table by hand", kTableX, kTableY};
            move.play = [this] { TurnTheTableByHand(0, 90, false); };
            return true;
        }
        if (green == "South")
            return drag(move, "the green crate", {{512, 584}, {512, 444}});
        if (green == "Left stop")
            return drag(move, "the green crate", {{452, 384}, {312, 384}});
        return false;
    };
    SolveWithAReloadMidMove(next, [this] { return Board() && !Board()->IsIdle(); }, 240);
    EXPECT_EQ(On("Red"), "East");
    EXPECT_EQ(On("Green"), "West");
}

TEST_F(TurntablePlayTest, ASkipMidTurnCompletesItAndPlacesBothCratesAndStartOverPutsThemBack) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    DragAlong({{312, 184}, {512, 184}, {512, 324}});
    ASSERT_EQ(On("Red"), "Top stop");
    Click(kTableX, kTableY);
    Frames(6);
    ASSERT_TRUE(Table()->IsBusy()) << "half way through the turn";
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_FALSE(Table()->IsBusy());
    EXPECT_EQ(Table()->GetRotatorAngle(), 90) << "the turn went on to its stop";
    EXPECT_EQ(On("Red"), "East");
    EXPECT_EQ(On("Green"), "West");
    EXPECT_EQ(Crate("Red")->GetRotationDegrees(), 90);
    EXPECT_EQ(Crate("Green")->GetRotationDegrees(), 90);
    EXPECT_NEAR(Crate("Red")->GetPosition().x, 712.0f, 0.5f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));

    Reset(kTurntableStartOverX, kTurntableStartOverY);
    Frames(2);
    EXPECT_EQ(On("Red"), "North west");
    EXPECT_EQ(On("Green"), "South east");
    EXPECT_NEAR(Crate("Red")->GetPosition().x, 312.0f, 0.5f);
    EXPECT_NEAR(Crate("Green")->GetPosition().y, 584.0f, 0.5f);
    EXPECT_EQ(Crate("Red")->GetRotationDegrees(), 0);
    EXPECT_EQ(Crate("Green")->GetRotationDegrees(), 0);
    EXPECT_EQ(Table()->GetRotatorAngle(), 0);
    EXPECT_EQ(Table()->GetRotation(), 0.0f);
    EXPECT_TRUE(Crate("Red")->IsNoInput() && Crate("Green")->IsNoInput() && Table()->IsNoInput())
        << "the finished board takes no input";
    DragAlong({{312, 184}, {512, 184}});
    EXPECT_EQ(On("Red"), "North west") << "and a drag moves nothing";
}

} // namespace
} // namespace Velto::Test
