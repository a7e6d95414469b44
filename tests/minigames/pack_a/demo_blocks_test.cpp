// The Extras' blocks played by SDL input: the red block dragged down to the turntable, turned
// a quarter and dragged off to the right; the turntable turned on to its bottom stop, the
// green block dragged round the track onto it, turned half round to the top and dragged up.
// The lamps show the correct-point events, the last drag's end finishes; the solved board is
// a golden and the saved game keeps it. "Start over" puts the board back, the turntable's
// flipped direction kept, and the skip solves it.
#include <gtest/gtest.h>

#include "minigames/pack_a/blocks_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The second tile of the Extras' first page's third row: the page at (132, 60).
constexpr int kBlocksTileX = 132 + 160 + 48, kBlocksTileY = 60 + 288 + 36;
// The turntable's centre and the "Start over" button's.
constexpr int kBlocksTurntableX = 640, kBlocksTurntableY = 384;
constexpr int kBlocksStartOverX = 856 + 64, kBlocksStartOverY = 680 + 22;

class BlocksPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Blocks", kBlocksTileX, kBlocksTileY, "Scene.Blocks"); }
    std::shared_ptr<CBlocksMinigame> Board() const { return DynamicCast<CBlocksMinigame>(Minigame()); }
    std::shared_ptr<CBlock> Piece(const std::string& name) const { return Find<CBlock>("Scene.Blocks." + name); }
    std::shared_ptr<CBlocksRotator> Turntable() const { return Find<CBlocksRotator>("Scene.Blocks.Turntable"); }
    std::string On(const std::string& name) const {
        const auto block = Piece(name);
        const auto point = block ? block->GetPathpoint() : nullptr;
        return point ? point->GetName() : "-";
    }
    // The left button down on the first corner, the pointer along the way in steps of at most
    // 10 pixels, and up on the last.
    void DragAlong(const std::vector<std::array<int, 2>>& way) {
        Button(way[0][0], way[0][1], true);
        for (std::size_t leg = 1; leg < way.size(); ++leg) {
            const auto& from = way[leg - 1];
            const auto& to = way[leg];
            const int steps = std::max(1, std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1])) / 10);
            for (int step = 1; step <= steps; ++step)
                MoveTo(from[0] + (to[0] - from[0]) * step / steps, from[1] + (to[1] - from[1]) * step / steps);
        }
        Button(way.back()[0], way.back()[1], false);
        Frames(2);
    }
    void TurnTheTable() {
        Click(kBlocksTurntableX, kBlocksTurntableY);
        EXPECT_TRUE(FramesUntil([&] { return !Turntable()->IsTurning() && !Piece("Green")->IsTurning(); }, 120));
        Frames(1);
    }
    static void ExpectColour(const std::array<int, 3>& pixel, int rgb) {
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6);
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6);
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6);
    }
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        const auto property = object ? object->FindProperty(field, "") : nullptr;
        return property ? property->GetText() : "<none>";
    }
};

TEST_F(BlocksPlayTest, DragsAndTurnsBringBothBlocksHomeTurnedAndTheSavedGameKeepsTheBoard) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_EQ(On("Red"), "Top end");
    EXPECT_EQ(On("Green"), "Left end");
    EXPECT_EQ(board->GetPathpoints().size(), 8u);

    DragAlong({{640, 170}, {640, 324}});
    EXPECT_EQ(On("Red"), "Top stop");
    TurnTheTable();
    EXPECT_EQ(On("Red"), "Right stop");
    EXPECT_EQ(Piece("Red")->GetRotationDegrees(), 90);
    DragAlong({{700, 384}, {840, 384}});
    EXPECT_EQ(On("Red"), "Right end");
    EXPECT_TRUE(Shown("Scene.Red lamp")) << "OnCorrectPathpointSet of the red block";
    EXPECT_FALSE(Shown("Scene.Green lamp"));
    TurnTheTable();
    EXPECT_EQ(Turntable()->GetRotatorAngle(), 180);
    DragAlong({{280, 600}, {460, 600}, {640, 600}, {640, 444}});
    EXPECT_EQ(On("Green"), "Bottom stop");
    TurnTheTable();
    EXPECT_EQ(On("Green"), "Top stop");
    EXPECT_EQ(Piece("Green")->GetRotationDegrees(), 180);
    EXPECT_TRUE(Turntable()->IsCounterclockwise()) << "three turns, then the other way";
    EXPECT_FALSE(board->IsFinished());
    DragAlong({{640, 324}, {640, 170}});
    EXPECT_EQ(On("Green"), "Top end");
    EXPECT_TRUE(Shown("Scene.Green lamp")) << "OnCorrectPathpointSet of the green block";
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("blocks_solved");
    // Worked out apart from the renderer: the turntable's "#6D597A" in its lower-left quarter,
    // away from its bars; the green block's "#81B29A" inside its border, off its arrow.
    ExpectColour(PixelAt(600, 424), 0x6D597A);
    ExpectColour(PixelAt(624, 154), 0x81B29A);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Text(reloaded, "Finished"), "1");
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(On("Red"), "Right end");
    EXPECT_EQ(On("Green"), "Top end");
    EXPECT_EQ(Text(Turntable(), "Rotator Angle"), "360");
    EXPECT_NEAR(Piece("Red")->GetPosition().x, 840.0f, 0.5f);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
}

TEST_F(BlocksPlayTest, StartOverPutsTheBoardBackKeepingTheFlippedDirectionAndTheSkipSolvesIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    DragAlong({{640, 170}, {640, 324}});
    for (int turn = 0; turn < 3; ++turn)
        TurnTheTable();
    EXPECT_EQ(On("Red"), "Top stop") << "three quarter turns and a half: back on top";
    EXPECT_TRUE(Turntable()->IsCounterclockwise());
    DragAlong({{280, 600}, {400, 600}});
    EXPECT_EQ(On("Green"), "Middle");
    Reset(kBlocksStartOverX, kBlocksStartOverY);
    Frames(2);
    EXPECT_EQ(On("Red"), "Top end");
    EXPECT_EQ(On("Green"), "Left end");
    EXPECT_NEAR(Piece("Green")->GetPosition().x, 280.0f, 0.5f);
    EXPECT_EQ(Piece("Red")->GetRotationDegrees(), 0);
    EXPECT_EQ(Turntable()->GetRotatorAngle(), 0);
    EXPECT_EQ(Turntable()->GetRotation(), 0.0f);
    EXPECT_TRUE(Turntable()->IsCounterclockwise()) << "the flip stays";
    EXPECT_FALSE(board->IsFinished());

    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(On("Red"), "Right end");
    EXPECT_EQ(On("Green"), "Top end");
    EXPECT_EQ(Piece("Red")->GetRotationDegrees(), 90);
    EXPECT_EQ(Piece("Green")->GetRotationDegrees(), 180);
    EXPECT_TRUE(Shown("Scene.Red lamp") && Shown("Scene.Green lamp"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
