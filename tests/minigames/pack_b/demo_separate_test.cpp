// The separate in the demo: three stones scattered onto two wells; the skip finishes at once
// with the glow at its end, the finished board is a golden and survives a save.
#include <gtest/gtest.h>

#include "minigames/pack_b/separate_minigame.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fourth page's tile at (288, 32).
constexpr int kSeparateTileX = 132 + 288 + 48, kSeparateTileY = 60 + 32 + 36;

class SeparatePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Separate", kSeparateTileX, kSeparateTileY, "Scene.Separate", 4); }
    std::shared_ptr<CSeparateMinigame> Board() const { return DynamicCast<CSeparateMinigame>(Minigame()); }
    std::shared_ptr<CSeparateMGFloatingObject> Stone(int i) const {
        return Find<CSeparateMGFloatingObject>("Scene.Separate.Stone " + std::to_string(i));
    }
};

TEST_F(SeparatePlayTest, StonesDraggedApartTurnBrightAndTheGlowsEndFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> stones;
    for (int i = 1; i <= 3; ++i) {
        stones.push_back(Stone(i));
        ASSERT_TRUE(stones.back()) << i;
    }
    EXPECT_FALSE(board->AreAllSeparated()) << "three stones on two wells: two of them touch";
    const int targets[3][2] = {{332, 384}, {512, 544}, {692, 384}};
    // The topmost first, so each press finds the stone meant.
    for (int i = 2; i >= 0; --i) {
        const vec2 from = stones[static_cast<std::size_t>(i)]->GetPositionAbsolute();
        const int ax = static_cast<int>(from.x) + 8, ay = static_cast<int>(from.y) + 8;
        const int bx = targets[i][0] + 8, by = targets[i][1] + 8;
        MoveTo(ax, ay);
        Frame();
        Button(ax, ay, true);
        for (int step = 1; step <= 20; ++step) {
            MoveTo(ax + (bx - ax) * step / 20, ay + (by - ay) * step / 20);
            Frame();
        }
        Frames(3);
        Button(bx, by, false);
        Frame();
    }
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 200));
    for (const auto& stone : stones)
        EXPECT_TRUE(stone->IsSeparated()) << stone->GetName();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("separate_solved");
    // Worked out apart from the renderer: each stone shows its bright face "#2EC4B6" at its
    // centre, and the field's fill "#1B2A4A" lies 184 pixels above the middle.
    ExpectColour(PixelAt(512, 200), 0x1B2A4A, 16);
    std::vector<vec2> placed;
    for (const auto& stone : stones) {
        placed.push_back(stone->GetPositionAbsolute());
        ExpectColour(PixelAt(static_cast<int>(placed.back().x), static_cast<int>(placed.back().y)), 0x2EC4B6, 16);
    }
    Frames(30);
    for (std::size_t i = 0; i < stones.size(); ++i)
        EXPECT_EQ(stones[i]->GetPositionAbsolute().x, placed[i].x) << "a finished board stops the drift";
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto stone = Stone(static_cast<int>(i) + 1);
        ASSERT_TRUE(stone) << i;
        EXPECT_EQ(stone->GetPositionAbsolute().x, placed[i].x) << i;
        EXPECT_EQ(stone->GetPositionAbsolute().y, placed[i].y) << i;
    }
}

TEST_F(SeparatePlayTest, TheSkipFinishesAtOnceAndLeavesTheStones) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    const auto glow = Find<CScenario>("Scene.Separate.Rise");
    ASSERT_TRUE(glow);
    EXPECT_GE(glow->GetTime(), glow->GetDuration()) << "at its end, or just past it";
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("separate_skipped");
    // Worked out apart from the renderer: the field's fill "#1B2A4A" 184 pixels above its
    // middle; a stone that the deal left alone on a well (no other within the two radii) shows
    // its bright face "#2EC4B6", one that shares a well its dull face "#6C757D".
    ExpectColour(PixelAt(512, 200), 0x1B2A4A, 16);
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> stones;
    for (int i = 1; i <= 3; ++i) {
        stones.push_back(Stone(i));
        ASSERT_TRUE(stones.back()) << i;
    }
    int alone = 0;
    for (const auto& stone : stones) {
        const vec2 at = stone->GetPositionAbsolute();
        bool apart = true;
        for (const auto& other : stones) {
            const vec2 to = other->GetPositionAbsolute();
            if (other != stone && std::hypot(to.x - at.x, to.y - at.y) < stone->GetRadius() + other->GetRadius())
                apart = false;
        }
        alone += apart ? 1 : 0;
        EXPECT_EQ(stone->IsShownSeparated(), apart) << stone->GetName();
        ExpectColour(PixelAt(static_cast<int>(at.x), static_cast<int>(at.y)), apart ? 0x2EC4B6 : 0x6C757D, 16);
    }
    EXPECT_LT(alone, 3) << "the skip does not part the stones";
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
}

} // namespace
} // namespace Velto::Test
