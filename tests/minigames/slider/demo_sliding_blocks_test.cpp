// The Extras' sliding blocks played by SDL mouse input through the widgets input manager. On
// the warm-up a click on the tall block's top sends it up and a click on the red block's right
// side slides it into the gold corner; that shows the second board, where three drags along a
// row or a column put the L in its corner, the orange block beside the bar and the bar over
// the gold cells, and the minigame finishes. A save and load in the middle keeps the board
// index and every block's cell. From a fresh profile the reset button puts a moved block
// back, and a skip locks the warm-up and finishes.
#include <gtest/gtest.h>

#include "minigames/slider/slider_block.h"
#include "minigames/slider/slider_board.h"
#include "minigames/slider/slider_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <string>

namespace Velto::Test {
namespace {

// The fifth page's tile at (160, 160) of the panel at (132, 60).
constexpr int kTileX = 132 + 160 + 48, kTileY = 60 + 160 + 36;
// The warm-up's corner at (64, 240) with cells of 80, the second board's at (448, 240) with 96.
constexpr int kWarmX = 64, kMainX = 448, kBoardY = 240, kWarmCell = 80, kMainCell = 96;
constexpr int kResetX = 928, kResetY = 704;

int WarmCentre(int cell) { return cell * kWarmCell + kWarmCell / 2; }
int MainCentre(int cell) { return cell * kMainCell + kMainCell / 2; }

class SlidingBlocksPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SlidingBlocks", kTileX, kTileY, "Scene.Slider", 5); }
    std::shared_ptr<CSliderMinigame> Game() const { return DynamicCast<CSliderMinigame>(Minigame()); }
    std::shared_ptr<CSliderBoard> Board(const std::string& name) const {
        return Find<CSliderBoard>("Scene.Slider." + name);
    }
    std::shared_ptr<CSliderBlock> Block(const std::string& path) const {
        return Find<CSliderBlock>("Scene.Slider." + path);
    }
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        const auto property = object ? object->FindProperty(field, "") : nullptr;
        return property ? property->GetText() : std::string("missing");
    }
    static std::string Cell(const std::shared_ptr<CSliderBlock>& block) {
        return Text(block, "Current grid position X") + "," + Text(block, "Current grid position Y");
    }
    bool Landed(const std::string& boardName) const {
        const auto board = Board(boardName);
        if (!board)
            return false;
        for (const auto& block : board->GetBlocks())
            if (block->IsFlightActive())
                return false;
        return true;
    }
    // The warm-up by clicks: the tall block up, then the red block along the bottom row.
    void SolveWarmUp() {
        Click(kWarmX + 280, kBoardY + 100);
        ASSERT_TRUE(FramesUntil([&] { return Landed("Warm-up"); }, 30));
        EXPECT_EQ(Cell(Block("Warm-up.Tall")), "3,0");
        Click(kWarmX + 70, kBoardY + 200);
        ASSERT_TRUE(FramesUntil([&] { return Landed("Warm-up"); }, 60));
        EXPECT_EQ(Cell(Block("Warm-up.Red")), "3,2");
    }
    long Count(const std::string& line) const { return std::count(Log().begin(), Log().end(), line); }
};

TEST_F(SlidingBlocksPlayTest, ClicksSolveTheWarmUpAndDragsTheSecondBoardAndTheGameFinishes) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetBoardCount(), 2u);
    EXPECT_FALSE(Shown("Scene.Slider.Board")) << "the second board waits for the warm-up";

    // Over the red block's left side its left arrow shows (the first move only enters the board).
    MoveTo(kWarmX + 14, kBoardY + 200);
    Frames(1);
    MoveTo(kWarmX + 10, kBoardY + 200);
    Frames(1);
    EXPECT_TRUE(Shown("Scene.Slider.Warm-up.Red.Left arrow"));
    EXPECT_FALSE(Shown("Scene.Slider.Warm-up.Red.Right arrow"));
    // With the pointer off the board no arrow stays.
    MoveTo(kWarmX - 40, kBoardY + 200);
    Frames(1);
    EXPECT_FALSE(Shown("Scene.Slider.Warm-up.Red.Left arrow")) << "the pointer has left the board";

    SolveWarmUp();
    // The click on its right side showed the right arrow; the solve takes it away, though the
    // pointer stays where the click was.
    EXPECT_FALSE(Shown("Scene.Slider.Warm-up.Red.Right arrow")) << "shown through the solve";
    EXPECT_TRUE(Board("Warm-up")->IsSolved());
    EXPECT_EQ(Text(game, "Current Board Index"), "1");
    EXPECT_TRUE(Shown("Scene.Slider.Board"));
    EXPECT_FALSE(game->IsFinished()) << "a solved board does not finish the minigame";

    // The L dragged one cell left into its corner: it passes under the pointer, cell by cell.
    SlowDrag(kMainX + MainCentre(1), kBoardY + MainCentre(1), kMainX + MainCentre(0), kBoardY + MainCentre(1));
    ASSERT_TRUE(FramesUntil([&] { return Landed("Board"); }, 30));
    EXPECT_EQ(Cell(Block("Board.L")), "0,0");

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Game(), "Current Board Index"), "1");
    EXPECT_EQ(Cell(Block("Board.L")), "0,0");
    EXPECT_EQ(Cell(Block("Warm-up.Red")), "3,2");
    EXPECT_EQ(Cell(Block("Board.Bar")), "4,0");
    EXPECT_FLOAT_EQ(Block("Board.L")->GetPosition().x, static_cast<float>(MainCentre(0)));
    EXPECT_TRUE(Shown("Scene.Slider.Board"));

    // The orange block one cell right, stopped by the bar; then the bar down over the gold cells.
    SlowDrag(kMainX + MainCentre(2), kBoardY + MainCentre(0), kMainX + MainCentre(4), kBoardY + MainCentre(0));
    ASSERT_TRUE(FramesUntil([&] { return Landed("Board"); }, 30));
    EXPECT_EQ(Cell(Block("Board.Single")), "3,0") << "the bar stops it";
    EXPECT_FALSE(Game()->IsFinished());
    SlowDrag(kMainX + MainCentre(4), kBoardY + MainCentre(0), kMainX + MainCentre(4), kBoardY + MainCentre(1));
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsFinished(); }, 30));
    EXPECT_EQ(Cell(Block("Board.Bar")), "4,1");
    EXPECT_EQ(Count("trigger Minigame finished"), 1);
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_TRUE(Board("Board")->IsInputLocked());
    Frames(5);
    ExpectFrame("sliding_blocks_solved");
    // From the pictures: the L's green, the bar's blue, the orange block, the red block.
    ExpectColour(PixelAt(kMainX + MainCentre(0), kBoardY + MainCentre(1)), 0x2E7D32);
    ExpectColour(PixelAt(kMainX + MainCentre(4), kBoardY + MainCentre(2)), 0x1565C0);
    ExpectColour(PixelAt(kMainX + MainCentre(3), kBoardY + MainCentre(0)), 0xEF6C00);
    ExpectColour(PixelAt(kWarmX + WarmCentre(3), kBoardY + WarmCentre(2)), 0xC62828);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Minigame(), "Finished"), "1");
    EXPECT_EQ(Text(Game(), "Current Board Index"), "1");
    EXPECT_EQ(Cell(Block("Board.Bar")), "4,1");
    EXPECT_EQ(Cell(Block("Board.Single")), "3,0");
    for (const char* arrow : {"Left arrow", "Right arrow", "Top arrow", "Bottom arrow"})
        EXPECT_FALSE(Shown(std::string("Scene.Slider.Warm-up.Red.") + arrow)) << arrow << " on reopening";
}

TEST_F(SlidingBlocksPlayTest, TheResetPutsAMovedBlockBackAndASkipLocksTheWarmUpAndFinishes) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    Click(kWarmX + 280, kBoardY + 100);
    ASSERT_TRUE(FramesUntil([&] { return Landed("Warm-up"); }, 30));
    ASSERT_EQ(Cell(Block("Warm-up.Tall")), "3,0");
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Cell(Block("Warm-up.Tall")), "3,1") << "the blocks go back";
    EXPECT_FLOAT_EQ(Block("Warm-up.Tall")->GetPosition().y, static_cast<float>(WarmCentre(1)));

    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
    EXPECT_TRUE(Board("Warm-up")->IsInputLocked());
    EXPECT_FALSE(Board("Warm-up")->IsSolved()) << "a skip moves no block";
    EXPECT_EQ(Count("trigger Minigame skipped"), 1);
    EXPECT_EQ(Count("trigger Minigame finished"), 1);
    EXPECT_EQ(Text(game, "Current Board Index"), "0");
}

// Closed on the frame of the tall block's slide: the reloaded warm-up is solved by clicks and
// the second board by drags, and the minigame finishes.
TEST_F(SlidingBlocksPlayTest, BlocksClosedMidSlideAreSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const auto drag = [this](SMove& move, const char* what, int ax, int ay, int bx, int by) {
        move = {what, kMainX + MainCentre(ax), kBoardY + MainCentre(ay)};
        move.play = [this, ax, ay, bx, by] {
            SlowDrag(kMainX + MainCentre(ax), kBoardY + MainCentre(ay), kMainX + MainCentre(bx),
                     kBoardY + MainCentre(by));
        };
        return true;
    };
    const auto next = [this, drag](SMove& move) {
        if (Cell(Block("Warm-up.Tall")) != "3,0")
            move = {"the tall block", kWarmX + 280, kBoardY + 100};
        else if (Cell(Block("Warm-up.Red")) != "3,2")
            move = {"the red block", kWarmX + 70, kBoardY + 200};
        else if (Cell(Block("Board.L")) != "0,0")
            return drag(move, "the L", 1, 1, 0, 1);
        else if (Cell(Block("Board.Single")) != "3,0")
            return drag(move, "the orange block", 2, 0, 4, 0);
        else if (Cell(Block("Board.Bar")) != "4,1")
            return drag(move, "the bar", 4, 0, 4, 1);
        else
            return false;
        return true;
    };
    SolveWithAReloadMidMove(next, [this] { return !Landed("Warm-up") || !Landed("Board"); });
    EXPECT_EQ(Cell(Block("Warm-up.Red")), "3,2");
    EXPECT_EQ(Cell(Block("Board.Bar")), "4,1");
    EXPECT_TRUE(Board("Warm-up")->IsSolved());
}

} // namespace
} // namespace Velto::Test
