// The spoke gears in the demo, opened from the sixth Puzzles page and played by SDL mouse
// drags: the handle runs along the gold corridor, which turns the gear a quarter and sets its
// spokes upright, then up through the gear to the goal; a save and reload between the drags,
// the solved board against its golden, the skip on a fresh board, and the missing reset.
#include <gtest/gtest.h>

#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace SpokeGearsDemoTests {
namespace {

// The sixth page's tile at (160, 32).
constexpr int kTileX = 132 + 160 + 48, kTileY = 60 + 32 + 36;
constexpr int kResetX = 928, kResetY = 704;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;
struct Spot {
    int x, y;
};
// The path points the drags run through (the gear's hub is the path point it makes).
constexpr Spot kStart{152, 600}, kB{512, 600}, kD{512, 460}, kHub{512, 340}, kU{512, 220}, kGoal{512, 100};

int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class SpokeGearsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SpokeGears", kTileX, kTileY, "Scene.Gears", 6); }
    std::shared_ptr<CGearsLabyrinthMinigameM2> Board() const {
        return DynamicCast<CGearsLabyrinthMinigameM2>(Minigame());
    }
    std::shared_ptr<CGearsLabyrinthHandleM2> Handle() const { return Find<CGearsLabyrinthHandleM2>("Scene.Gears.Handle"); }
    std::shared_ptr<CGearsLabyrinthGearM2> Gear() const { return Find<CGearsLabyrinthGearM2>("Scene.Gears.Gear"); }
    std::string Point() const {
        const auto handle = Handle();
        const auto point = handle ? handle->GetCurrentPathpoint() : nullptr;
        return point ? point->GetName() : "-";
    }
    bool At(const Spot& spot) const {
        const auto handle = Handle();
        return handle && std::fabs(handle->GetPositionAbsolute().x - static_cast<float>(spot.x)) < 0.01f &&
               std::fabs(handle->GetPositionAbsolute().y - static_cast<float>(spot.y)) < 0.01f;
    }
    // The button pressed on the handle, the pointer moved in steps of 8 through the spots,
    // waiting at each until the handle stands there, then released unless kept down.
    void Drag(const Spot& from, const std::vector<Spot>& through, const std::function<void()>& watch = {},
              bool release = true) {
        Button(from.x, from.y, true);
        Spot at = from;
        for (const Spot& to : through) {
            const int steps = std::max(std::abs(to.x - at.x), std::abs(to.y - at.y)) / 8;
            for (int i = 1; i <= steps; ++i) {
                MoveTo(at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps);
                if (watch)
                    watch();
            }
            ASSERT_TRUE(FramesUntil(
                [&] {
                    if (watch)
                        watch();
                    return At(to) || (Board() && Board()->IsFinished());
                },
                120))
                << to.x << "," << to.y << " reached " << Point();
            at = to;
        }
        if (release)
            Button(at.x, at.y, false);
    }
};

TEST_F(SpokeGearsPlayTest, TheGoldCorridorSetsTheSpokesUprightAndTheHandleRunsThroughTheGearToTheGoal) {
    if (!Open())
        return;
    const auto board = Board();
    const auto gear = Gear();
    ASSERT_TRUE(board && gear && Handle());
    EXPECT_EQ(Point(), "Point Start");
    EXPECT_TRUE(At(kStart));
    EXPECT_NEAR(gear->GetRotation(), kQuarterTurn, 1e-5f) << "the spokes lie across";
    const auto hub = gear->GetCenterPathpoint();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetNeighbourCount(), 0) << "no spoke meets a point";

    // Right along the corridors to B: the gold stretch turns the gear, whose sound plays.
    bool sounded = false;
    Drag(kStart, {kB}, [&] { sounded = sounded || Playing("Spoke_Gear.snd"); });
    EXPECT_EQ(Point(), "Point B");
    EXPECT_TRUE(sounded);
    EXPECT_NEAR(gear->GetRotation(), kHalfTurn, 1e-4f);
    EXPECT_TRUE(gear->IsDuringRotation()) << "until the handle leaves the gold stretch";
    EXPECT_FALSE(board->IsFinished());
    // Down to D below the gear: the turn ends and the upright spokes join D and U to the hub.
    Drag(kB, {kD});
    EXPECT_EQ(Point(), "Point D");
    EXPECT_FALSE(gear->IsDuringRotation());
    EXPECT_EQ(hub->GetNeighbourCount(), 2);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board() && Gear() && Handle());
    EXPECT_EQ(Point(), "Point D") << "the saved path point";
    EXPECT_TRUE(At(kD));
    EXPECT_NEAR(Gear()->GetRotation(), kHalfTurn, 1e-4f) << "the saved turn";
    EXPECT_FALSE(Board()->IsFinished());

    // Up through the hub, back on the gear's axle after the load, and U to the goal.
    Drag(kD, {kHub, kU, kGoal}, {}, false);
    ASSERT_TRUE(Board()->IsFinished());
    EXPECT_EQ(Point(), "Point Goal");
    EXPECT_TRUE(At(kGoal));
    EXPECT_EQ(Count(Log(), "trigger Minigame finished"), 1);
    // The button still down: the finish cancelled the drag, and the handle takes no input.
    Frames(1);
    EXPECT_FALSE(Handle()->IsDragging()) << "the gesture was cancelled";
    EXPECT_TRUE(Handle()->IsNoInput());
    for (int y = kGoal.y + 8; y <= kU.y; y += 8)
        MoveTo(kGoal.x, y);
    Button(kU.x, kU.y, false);
    // A new press and drag on the handle moves nothing either.
    Button(kGoal.x, kGoal.y, true);
    for (int y = kGoal.y + 8; y <= kU.y; y += 8)
        MoveTo(kGoal.x, y);
    Button(kU.x, kU.y, false);
    Frames(4);
    EXPECT_TRUE(At(kGoal));
    EXPECT_FALSE(Handle()->IsDragging());
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("spoke_gears_solved");
    // Worked out apart from the renderer: the handle's face "#E76F51" on the goal (512, 100);
    // the gear's cream spoke "#F2E8CF" upright 60 above its hub at (512, 280); the gear's
    // brown rim "#6C584C" 60 left of the hub at (452, 340), where the spoke lay at the start;
    // the board's plate "#1E2A24" at (800, 300).
    ExpectColour(PixelAt(512, 100), 0xE76F51, 12);
    ExpectColour(PixelAt(512, 280), 0xF2E8CF, 12);
    ExpectColour(PixelAt(420, 340), 0x6C584C, 12);
    ExpectColour(PixelAt(800, 300), 0x1E2A24, 12);
}

// The HUD's skip button and the bar under it stand in the top right corner, clear of the
// board: no pixel of the board frame's "#8A9A5B" within ten of them.
TEST_F(SpokeGearsPlayTest, TheSkipAndItsBarStandClearOfTheBoardsFrame) {
    if (!Open())
        return;
    const std::shared_ptr<CWidget> skip = SkipButton();
    ASSERT_TRUE(skip && skip->IsVisible() && skip->GetParent());
    const auto bar = DynamicCast<CWidget>(skip->GetParent()->FindChild("Skip progress"));
    ASSERT_TRUE(bar);
    const int left = static_cast<int>(skip->GetPositionAbsolute().x) - 10;
    const int top = static_cast<int>(skip->GetPositionAbsolute().y) - 10;
    const int right = static_cast<int>(skip->GetPositionAbsolute().x + skip->GetWidth()) + 10;
    const int bottom = static_cast<int>(bar->GetPositionAbsolute().y + bar->GetHeight()) + 10;
    ASSERT_GT(bottom, top + 50) << "the bar is under the button";
    project_->Render();
    const SFrame frame = ReadBack();
    int frameInk = 0;
    for (int y = std::max(top, 0); y < bottom; ++y)
        for (int x = left; x < std::min(right, frame.width); ++x) {
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            frameInk += std::abs(pixel[0] - 0x8A) + std::abs(pixel[1] - 0x9A) + std::abs(pixel[2] - 0x5B) < 30;
        }
    EXPECT_EQ(frameInk, 0) << "the frame reaches (" << left << ", " << top << ") to (" << right << ", " << bottom << ")";
}

TEST_F(SpokeGearsPlayTest, TheSkipSolvesAFreshBoardAndTheResetGetsTheFrameworksAnswer) {
    if (!Open())
        return;
    ASSERT_TRUE(Board() && Gear() && Handle());
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_TRUE(At(kStart)) << "no reset of its own moves nothing";
    EXPECT_FALSE(Board()->IsFinished());
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return Board()->IsFinished(); }, 10));
    EXPECT_TRUE(At(kGoal));
    EXPECT_TRUE(Handle()->IsNoInput());
    EXPECT_NEAR(Gear()->GetRotation(), kHalfTurn, 1e-5f) << "its skip rotation";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_TRUE(At(kGoal));
}

// Closed with the handle dragged half-way along the gold corridor, the gear half turned: on the
// reloaded game the handle is dragged on from where it stands, through the gear to the goal.
TEST_F(SpokeGearsPlayTest, GearsClosedWithTheHandleInADragAreSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    bool pressed = false;
    const auto next = [this, &pressed](SMove& move) {
        if (!Handle() || !Gear())
            return false;
        const Spot from{static_cast<int>(std::lround(Handle()->GetPositionAbsolute().x)),
                        static_cast<int>(std::lround(Handle()->GetPositionAbsolute().y))};
        move = {"the handle from " + Point(), from.x, from.y};
        if (!pressed) {
            // Pressed and carried half-way to B, past the gold stretch's start; the game
            // closes with the button still down and the gear part-turned.
            pressed = true;
            move.play = [this, from] {
                Button(from.x, from.y, true);
                for (int x = from.x + 8; x <= (from.x + kB.x) / 2; x += 8)
                    MoveTo(x, from.y);
                FramesUntil([&] { return Gear()->IsDuringRotation(); }, 60);
            };
            return true;
        }
        // On along the corridors from the last spot the handle stands on, or from before B.
        std::vector<Spot> through{kB, kD, kHub, kU, kGoal};
        if (At(kD))
            through = {kHub, kU, kGoal};
        else if (At(kB))
            through = {kD, kHub, kU, kGoal};
        move.play = [this, from, through] { Drag(from, through); };
        return true;
    };
    SolveWithAReloadMidMove(next, [this] { return Handle() && Handle()->IsDragging(); });
    EXPECT_TRUE(At(kGoal));
    EXPECT_NEAR(Gear()->GetRotation(), kHalfTurn, 1e-4f);
}

} // namespace
} // namespace SpokeGearsDemoTests
} // namespace Velto::Test
