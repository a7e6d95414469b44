// The Extras' stepping stones played by SDL input: a walk into a dead end sends the board back
// to the start, then the snake walk 0-1-2-5-4-3-6-7-8 (one step dragged) opens the grated last
// stone and wins; the solved board keeps its visits, paths and token over a save. A skip of a
// fresh board visits every stone.
#include <gtest/gtest.h>

#include "minigames/visit_once/visit_once_minigame.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "minigames/visit_once/visit_once_token.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/panel.h"

#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The fourth page's first tile: the page at (132, 60), the tile 96 x 72 at (32, 32).
constexpr int kStonesTileX = 132 + 32 + 48, kStonesTileY = 60 + 32 + 36;
// The stones' centres, row by row, as the scene places them.
constexpr int kStoneX[] = {352, 512, 672};
constexpr int kStoneY[] = {224, 384, 544};

class VisitOncePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_VisitOnce", kStonesTileX, kStonesTileY, "Scene.Stones", 4); }
    std::shared_ptr<CVisitOnceMinigame> Board() const { return DynamicCast<CVisitOnceMinigame>(Minigame()); }
    std::shared_ptr<CVisitOnceMGToken> Token() const { return Find<CVisitOnceMGToken>("Scene.Stones.Token"); }
    std::shared_ptr<CVisitOnceMGSlot> Stone(int i) const {
        return Find<CVisitOnceMGSlot>("Scene.Stones.Stone " + std::to_string(i));
    }
    std::string Visits() const {
        std::string text;
        for (int i = 0; i < 9; ++i)
            text += Stone(i)->IsVisited() ? 'v' : '.';
        return text;
    }
    void Rest() {
        const auto token = Token();
        EXPECT_TRUE(FramesUntil([&] { return !token->IsMoving(); }, 120));
        Frames(2);
    }
    void ClickStone(int i) {
        Click(kStoneX[i % 3], kStoneY[i / 3]);
        Rest();
    }
    void ExpectTokenOn(int i) {
        const auto token = Token();
        EXPECT_EQ(token->GetCurrentSlot(), Stone(i)) << i;
        EXPECT_NEAR(token->GetPositionAbsolute().x, static_cast<float>(kStoneX[i % 3]), 1e-3f);
        EXPECT_NEAR(token->GetPositionAbsolute().y, static_cast<float>(kStoneY[i / 3]), 1e-3f);
    }
};

TEST_F(VisitOncePlayTest, ADeadEndStartsOverAndTheSnakeWalkOpensTheLastStoneAndWins) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(Visits(), "v........");
    EXPECT_TRUE(Stone(8)->IsInactive());
    EXPECT_TRUE(Shown("Scene.Stones.Stone 8.Grate"));

    // 0-3-4-1-2-5: from 5 only the grated 8 is left, with 6 and 7 unvisited.
    for (const int stone : {3, 4, 1, 2})
        ClickStone(stone);
    EXPECT_EQ(Visits(), "vvvvv....");
    EXPECT_FALSE(board->GetPaths().empty());
    ClickStone(5);
    EXPECT_EQ(Visits(), "v........") << "the dead end sent the board back";
    EXPECT_TRUE(board->GetPaths().empty());
    ExpectTokenOn(0);
    EXPECT_FALSE(board->IsFinished());

    // The snake: 0-1-2 by clicks, 2-5 dragged two thirds of the way, then 4-3-6-7-8.
    ClickStone(1);
    ClickStone(2);
    // The token came to rest under the pointer: pressed where it stands, it is dragged.
    Button(672, 224, true);
    for (int step = 1; step <= 6; ++step)
        MoveTo(672, 224 + 18 * step);
    Frames(10);
    EXPECT_NEAR(Token()->GetPositionAbsolute().y, 224.0f + 108.0f, 2.0f) << "on the link, under the pointer";
    Button(672, 332, false);
    Rest();
    ExpectTokenOn(5);
    for (const int stone : {4, 3, 6})
        ClickStone(stone);
    EXPECT_TRUE(Stone(8)->IsInactive());
    ClickStone(7);
    EXPECT_FALSE(Stone(8)->IsInactive()) << "every other stone visited";
    EXPECT_FALSE(Shown("Scene.Stones.Stone 8.Grate"));
    EXPECT_FALSE(board->IsFinished());
    ClickStone(8);
    EXPECT_EQ(Visits(), "vvvvvvvvv");
    EXPECT_TRUE(board->IsFinished());
    ExpectTokenOn(8);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Stone(i)->IsOverlayShown()) << i;
    // One travelled strip per step; the links left behind to free stones are drawn blocked.
    std::size_t travelled = 0;
    for (const auto& path : board->GetPaths())
        travelled += path->GetTextureName() == "visit_path.png" ? 1 : 0;
    EXPECT_EQ(travelled, 8u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("visit_once_solved");
    // From the pictures' own colours: the travelled strip "#E9C46A" half way from stone 0 to
    // stone 1, the token's red "#E63946" at its centre on the last stone.
    ExpectColour(PixelAt(432, 224), 0xE9C46A);
    ExpectColour(PixelAt(672, 544), 0xE63946);
    // The moss "#4F9A3A" over the first stone; the blocked strip "#6B2E2E" left below it.
    ExpectColour(PixelAt(352, 224), 0x4F9A3A);
    ExpectColour(PixelAt(352, 304), 0x6B2E2E);

    const std::size_t paths = board->GetPaths().size();
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Visits(), "vvvvvvvvv");
    EXPECT_EQ(reloaded->GetPaths().size(), paths);
    ExpectTokenOn(8);
    EXPECT_TRUE(Log().empty());
    // A finished board shows no moss once entered again: only the paths and the token.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(Stone(i)->IsOverlayShown()) << i;
    ExpectFrame("visit_once_solved_reloaded");
}

TEST_F(VisitOncePlayTest, ASkipOfAFreshBoardStepsOnEveryStoneAndEndsOnTheLast) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Visits(), "vvvvvvvvv");
    EXPECT_FALSE(Stone(8)->IsInactive());
    EXPECT_NEAR(Token()->GetPositionAbsolute().x, 672.0f, 1e-3f);
    EXPECT_NEAR(Token()->GetPositionAbsolute().y, 544.0f, 1e-3f);
    EXPECT_TRUE(board->GetPaths().empty());
}

} // namespace
} // namespace Velto::Test
