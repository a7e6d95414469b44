// The Extras' memo gate played by SDL input: the gems shown in their rings, "Drop the gems"
// clicked, each gem dragged from where it came to rest back into the ring it appeared in; the
// gate finishes after its closing commands, the solved wall is a golden and a save keeps it.
// A second game is dealt anew by "reset" and then skipped.
#include <gtest/gtest.h>

#include "minigames/pack_b/memo_gate_minigame.h"
#include "minigames/pack_b/memo_gem.h"
#include "reflection/rtti_cast.h"
#include "core/random.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth tile of the second page.
constexpr int kGateTileX = 132 + 544 + 48, kGateTileY = 60 + 32 + 36;
// "Drop the gems", 200 x 48 from (412, 660).
constexpr int kDropX = 512, kDropY = 684;
constexpr unsigned kDropSeed = 20261220;

class MemoGatePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_MemoGate", kGateTileX, kGateTileY, "Scene.Gate", 2); }
    std::shared_ptr<CMemoGateMinigame> Gate() const { return DynamicCast<CMemoGateMinigame>(Minigame()); }
    // The gems at rest: none moves by more than a hundredth over a frame.
    bool AtRest() {
        const auto gems = Gate()->GetGems();
        std::vector<vec2> before;
        for (const auto& gem : gems)
            before.push_back(gem->GetPositionAbsolute());
        Frames(1);
        for (std::size_t i = 0; i < gems.size(); ++i)
            if (std::fabs(gems[i]->GetPositionAbsolute().x - before[i].x) > 0.01f ||
                std::fabs(gems[i]->GetPositionAbsolute().y - before[i].y) > 0.01f)
                return false;
        return true;
    }
    // Pressed on the gem, moved in steps to the target, let go there.
    void Carry(const std::shared_ptr<CMemoGem>& gem, vec2 target) {
        const vec2 from = gem->GetPositionAbsolute();
        const int x0 = static_cast<int>(std::lround(from.x)), y0 = static_cast<int>(std::lround(from.y));
        const int x1 = static_cast<int>(std::lround(target.x)), y1 = static_cast<int>(std::lround(target.y));
        MoveTo(x0, y0);
        Button(x0, y0, true);
        for (int step = 1; step <= 12; ++step)
            MoveTo(x0 + (x1 - x0) * step / 12, y0 + (y1 - y0) * step / 12);
        Button(x1, y1, false);
        Frames(1);
    }
};

TEST_F(MemoGatePlayTest, DroppedGemsPutBackIntoTheirRingsOpenTheGateAndTheSavedGameStaysSolved) {
    if (!Open())
        return;
    const auto gate = Gate();
    ASSERT_TRUE(gate);
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Drop"); }, 60)) << "GemsReady showed the button";
    const auto gems = gate->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    for (const auto& gem : gems) {
        ASSERT_TRUE(gem->GetSource());
        EXPECT_TRUE(gem->IsNoInput()) << "no grabbing before the drop";
    }
    // The drop's velocities are drawn from a seed of the test's own, not from wherever the
    // demo's other puzzles left the sequence.
    EngineSeedRand(kDropSeed);
    Click(kDropX, kDropY);
    EXPECT_FALSE(gems[0]->IsNoInput());
    bool rested = false;
    for (int check = 0; check < 300 && !rested; ++check)
        rested = AtRest();
    EXPECT_TRUE(rested) << "fallen and bounced to rest";
    // The frame's floor is y 620: the gems' centres rest within a step above it.
    for (const auto& gem : gems) {
        EXPECT_GT(gem->GetPositionAbsolute().y, 600.0f);
        EXPECT_LE(gem->GetPositionAbsolute().y, 620.0f);
        EXPECT_FALSE(gem->IsHome());
    }
    for (std::size_t i = 0; i < gems.size(); ++i) {
        SCOPED_TRACE(i);
        const auto slot = DynamicCast<CHierarchyObject2D>(gems[i]->GetSource());
        ASSERT_TRUE(slot);
        // Let go over the middle of the ring as drawn: 96 x 96 from the slot's position.
        Carry(gems[i], {slot->GetPositionAbsolute().x + 48.0f, slot->GetPositionAbsolute().y + 48.0f});
        EXPECT_TRUE(gems[i]->IsHome());
        EXPECT_FALSE(gems[i]->IsFree());
        EXPECT_EQ(gems[i]->GetPositionAbsolute().x, slot->GetPositionAbsolute().x);
        EXPECT_EQ(gate->IsFinished(), false) << "the closing takes the hide delay";
    }
    EXPECT_TRUE(FramesUntil([&] { return gate->IsFinished(); }, 120));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(FramesUntil([&] { return !gems[0]->IsFading(); }, 120));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("memo_gate_solved");
    // Worked out apart from the renderer: the ring's "#C9B38C" at its top, the 6 wide stroke
    // of the circle of radius 40 around (48, 48) of the first slot's 96 x 96 from (312, 240).
    const std::array<int, 3> ring = PixelAt(312 + 48, 240 + 48 - 40);
    EXPECT_NEAR(ring[0], 0xC9, 8);
    EXPECT_NEAR(ring[1], 0xB3, 8);
    EXPECT_NEAR(ring[2], 0x8C, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Gate();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(Log().empty()) << "a finished gate is not started again";
    ExpectFrame("memo_gate_solved");
}

TEST_F(MemoGatePlayTest, AResetDealsTheGemsAnewAndASkipFinishesOnTheirSources) {
    if (!Open())
        return;
    const auto gate = Gate();
    ASSERT_TRUE(gate);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Drop"); }, 60));
    Click(kDropX, kDropY);
    Frames(20);
    gate->ReceiveCustomValue("reset");
    EXPECT_EQ(gate->GetCommands().size(), 8u);
    EXPECT_TRUE(FramesUntil([&] { return gate->GetCommands().empty(); }, 120));
    for (const auto& gem : gate->GetGems()) {
        const auto slot = DynamicCast<CHierarchyObject2D>(gem->GetSource());
        ASSERT_TRUE(slot);
        EXPECT_EQ(gem->GetPositionAbsolute().y, slot->GetPositionAbsolute().y) << "dealt into a ring again";
        EXPECT_TRUE(gem->IsNoInput());
    }
    ASSERT_TRUE(Skip()) << Current();
    EXPECT_TRUE(FramesUntil([&] { return gate->IsFinished(); }, 240));
    for (const auto& gem : gate->GetGems()) {
        const auto slot = DynamicCast<CHierarchyObject2D>(gem->GetSource());
        ASSERT_TRUE(slot);
        EXPECT_EQ(gem->GetPositionAbsolute().x, slot->GetPositionAbsolute().x);
        EXPECT_EQ(gem->GetPositionAbsolute().y, slot->GetPositionAbsolute().y);
    }
}

} // namespace
} // namespace Velto::Test
