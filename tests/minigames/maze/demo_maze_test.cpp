// The Extras' maze played by SDL mouse input: clicks on the floor lay arrows and turn them, the
// GO button starts the hero. A first try leads it onto the finish without the keys, and it walks
// back; then the solving arrows take it past both keys onto the finish. The solved board is
// saved and reloaded and compared with a golden frame; the reset button clears the arrows and
// keys and brings the hero back; a skip finishes the maze as the framework does.
#include <gtest/gtest.h>

#include "minigames/maze/maze_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (32, 160) of the panel at (132, 60).
constexpr int kTileX = 132 + 32 + 48, kTileY = 60 + 160 + 36;
// The minigame at (322, 150), 400 x 400 for a board of 10 x 10 cells of 40; the text's cells
// start one row down, and a cell's picture lies a quarter cell in.
constexpr int kBoardX = 322, kBoardY = 150, kCell = 40;
constexpr int kGoX = 462 + 50, kGoY = 540 + 24;
constexpr int kResetX = 880 + 48, kResetY = 680 + 24;
const std::string kBoard = "xxxxxxxxx\\nxc..k...x\\nx.xxxxx.x\\nx..fx.x.x\\nx.xxx.x.x\\nxk......x\\nxxxxxxxxx";

std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

class MazePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Maze", kTileX, kTileY, "Scene.Maze", 5); }
    std::shared_ptr<CMazeMinigame> Maze() const { return DynamicCast<CMazeMinigame>(Minigame()); }
    std::shared_ptr<CWidget> Hero() const { return Find<CWidget>("Scene.Maze.Hero"); }
    // The screen centre of the text's cell (column, row).
    static int X(int column) { return kBoardX + kCell * column + 3 * kCell / 4; }
    static int Y(int row) { return kBoardY + kCell * (row + 1) + 3 * kCell / 4; }
    void ClickCell(int column, int row, int times = 1) {
        for (int i = 0; i < times; ++i)
            Click(X(column), Y(row));
    }
    std::shared_ptr<CMazeBlock> Cell(int column, int row) const {
        return Maze()->GetBlock(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row + 1));
    }
    int Arrows() const {
        int count = 0;
        for (const auto& line : Maze()->GetBlocks())
            for (const auto& cell : line)
                count += cell->GetArrowObject() ? 1 : 0;
        return count;
    }
    int KeysShown() const {
        int count = 0;
        for (const auto& line : Maze()->GetBlocks())
            for (const auto& cell : line)
                if (const auto key = cell->keyObject.lock())
                    count += key->IsVisible() ? 1 : 0;
        return count;
    }
    void ExpectHeroAt(int column, int row) {
        const vec2 at = Hero()->GetPositionAbsolute();
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(X(column)));
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(Y(row)));
    }
    bool Idle() const { return Maze()->GetState() == CMazeMinigame::MazeState::Idle; }
};

TEST_F(MazePlayTest, ArrowsThatMissTheKeysSendTheHeroBackAndTheSolvingArrowsFinish) {
    if (!Open())
        return;
    const auto maze = Maze();
    ASSERT_TRUE(maze && Hero());
    ASSERT_EQ(maze->GetBlocks().size(), 10u);
    EXPECT_EQ(maze->GetPieces().size(), 25u);
    EXPECT_EQ(KeysShown(), 2);
    ExpectHeroAt(1, 1);

    // Down from the start, then right along the third row onto the finish: no key on the way.
    ClickCell(1, 1);
    EXPECT_EQ(Cell(1, 1)->arrowDirection, 1) << "a new arrow points down";
    ClickCell(1, 3);
    EXPECT_EQ(Cell(1, 3)->arrowDirection, 1);
    ClickCell(1, 3);
    EXPECT_EQ(Cell(1, 3)->arrowDirection, 3) << "past the wall on the left to the way up";
    ClickCell(1, 3);
    EXPECT_EQ(Cell(1, 3)->arrowDirection, 0);
    ClickCell(0, 0);
    EXPECT_EQ(Arrows(), 2) << "a wall takes no arrow";
    Click(kGoX, kGoY);
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Walking);
    EXPECT_EQ(Arrows(), 1) << "the start's arrow is picked up with the first step";
    ClickCell(5, 3);
    EXPECT_EQ(Arrows(), 1) << "no arrows while the hero walks";
    ASSERT_TRUE(FramesUntil([&] { return maze->GetState() == CMazeMinigame::MazeState::Returning; }, 120));
    EXPECT_EQ(maze->GetKeysCollected(), 0) << "turned back on the finish";
    ASSERT_TRUE(FramesUntil([&] { return Idle(); }, 120));
    EXPECT_FALSE(maze->IsFinished());
    ExpectHeroAt(1, 1);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(KeysShown(), 2);
    EXPECT_TRUE(Log().empty());

    // Right past the first key, down the right side, left past the second key, up and right
    // onto the finish.
    ClickCell(7, 1);
    ClickCell(7, 5);
    ClickCell(1, 5);
    ClickCell(1, 3, 3);
    EXPECT_EQ(Cell(7, 1)->arrowDirection, 1);
    EXPECT_EQ(Cell(7, 5)->arrowDirection, 2);
    EXPECT_EQ(Cell(1, 5)->arrowDirection, 3);
    EXPECT_EQ(Cell(1, 3)->arrowDirection, 0);
    Click(kGoX, kGoY);
    ASSERT_TRUE(FramesUntil([&] { return maze->IsFinished(); }, 400));
    EXPECT_EQ(maze->GetKeysCollected(), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectHeroAt(3, 3);
    EXPECT_EQ(Arrows(), 0) << "every arrow was picked up on the way";
    // The key's spark plays out, the picked keys have faded.
    Frames(90);
    ExpectFrame("maze_solved");
    // From the pictures: a wall's slate "#5A6B7A", the floor's sand "#D8C7A0", the hero's
    // red "#C0392B" below its face.
    ExpectColour(PixelAt(X(0), Y(0)), 0x5A6B7A, 8);
    ExpectColour(PixelAt(X(5), Y(3)), 0xD8C7A0, 8);
    ExpectColour(PixelAt(X(3), Y(3) + 9), 0xC0392B, 12);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto loaded = Maze();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Text(loaded, "Finished"), "1");
    EXPECT_EQ(Text(loaded, "Board"), kBoard);
    EXPECT_EQ(loaded->GetBlocks().size(), 10u) << "the board is built again";
    EXPECT_EQ(loaded->GetPieces().size(), 25u);
    EXPECT_TRUE(Log().empty());
}

// An arrow laid on a key's cell lies over the key: at the cell's middle the arrow's blue
// "#1E6FB8" shows, not the key's gold shaft "#B8860B" (maze_arrow.png, maze_key.png).
TEST_F(MazePlayTest, AnArrowOnAKeysCellIsDrawnOverTheKey) {
    if (!Open())
        return;
    ASSERT_TRUE(Maze());
    ASSERT_TRUE(Cell(4, 1)->keyObject.lock());
    Frames(40);
    ExpectColour(PixelAt(X(4), Y(1)), 0xB8860B, 12);
    ClickCell(4, 1);
    ASSERT_TRUE(Cell(4, 1)->GetArrowObject());
    Frames(2);
    ExpectColour(PixelAt(X(4), Y(1)), 0x1E6FB8, 12);
    // Still under the hero, which walks over both.
    EXPECT_LT(Maze()->GetChildIndex(Cell(4, 1)->GetArrowObject().get()), Maze()->GetChildIndex(Hero().get()));
}

TEST_F(MazePlayTest, TheResetButtonClearsArrowsAndKeysAndBringsTheHeroBack) {
    if (!Open())
        return;
    const auto maze = Maze();
    ASSERT_TRUE(maze);
    ClickCell(7, 1);
    ClickCell(3, 5);
    ASSERT_EQ(Arrows(), 2);
    Click(kGoX, kGoY);
    Frames(10);
    ASSERT_EQ(maze->GetState(), CMazeMinigame::MazeState::Walking);
    ASSERT_NE(maze->GetCurrentBlock(), Cell(1, 1));
    Reset(kResetX, kResetY);
    Frames(2);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(KeysShown(), 0);
    EXPECT_FALSE(Cell(4, 1)->keyObject.lock());
    EXPECT_TRUE(maze->GetMoveHistory().empty());
    EXPECT_EQ(maze->GetCurrentBlock(), Cell(1, 1));
    ExpectHeroAt(1, 1);
    Frames(20);
    ExpectHeroAt(1, 1);
    EXPECT_FALSE(maze->IsFinished());
    EXPECT_TRUE(Log().empty());
}

// Closed on the frame of GO, the hero starting along the solving arrows: on the reloaded game
// the arrows are laid again where they are gone and GO takes the hero past both keys onto the
// finish.
TEST_F(MazePlayTest, AMazeClosedWhileTheHeroWalksIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        if (!Maze() || !Idle() || Maze()->GetCurrentBlock() != Cell(1, 1))
            return false;
        move = {"the hero", kGoX, kGoY};
        move.play = [this] {
            if (Arrows() == 0) {
                ClickCell(7, 1);
                ClickCell(7, 5);
                ClickCell(1, 5);
                ClickCell(1, 3, 3);
            }
            Click(kGoX, kGoY);
        };
        return true;
    };
    SolveWithAReloadMidMove(
        next, [this] { return Maze() && !Maze()->IsFinished() && !Idle(); }, 400);
    ASSERT_TRUE(Maze());
    EXPECT_EQ(Maze()->GetKeysCollected(), 2);
    ExpectHeroAt(3, 3);
}

TEST_F(MazePlayTest, ASkipFinishesWithoutMovingTheHero) {
    if (!Open())
        return;
    const auto maze = Maze();
    ASSERT_TRUE(maze);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return maze->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    ExpectHeroAt(1, 1);
    EXPECT_TRUE(Idle());
}

} // namespace
} // namespace Velto::Test
