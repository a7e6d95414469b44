// The Extras' bells and runes played by SDL input. The bells: the drawn order is rung at the
// start; one wrong bell first, which dims every bell and rings the order again, then the four
// bells in the drawn order solve the game. The runes below open the hatch when pressed in
// their order. The solved scene is a golden and survives a save. A skip of a fresh game
// finishes it at once with no bell counted.
#include <gtest/gtest.h>

#include "game/objects/active_element.h"
#include "minigames/pack_b/sequence_minigame.h"
#include "minigames/pack_b/sequence_object.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <array>

namespace Velto::Test {
namespace {

// The second page's tile at (416, 160): the page at (132, 60), tiles 96 x 72.
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 160 + 36;
// The bells are 80 x 96 at y 200; the runes 64 x 64 at y 468.
constexpr int kBellY = 200 + 48;
constexpr int kRuneY = 468 + 32;
// The rune order: the circle (Rune 2), the peak (Rune 3), the cross (Rune 1).
constexpr std::array<int, 3> kRuneX = {480 + 32, 648 + 32, 312 + 32};
// Several times the longest show: four bells up and down at 0.3 s each, 64 frames a second.
constexpr int kShowFrames = 400;

class SequencePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Sequence", kTileX, kTileY, "Scene.Bells", 2); }
    std::shared_ptr<CSequenceMinigame> Bells() const { return DynamicCast<CSequenceMinigame>(Minigame()); }
    std::shared_ptr<CSequenceObject> Runes() const { return Find<CSequenceObject>("Scene.Rune order"); }
    std::shared_ptr<CScenario> Ring(const std::shared_ptr<CWidget>& bell) const {
        return bell ? DynamicCast<CScenario>(bell->FindChild("Ring")) : nullptr;
    }
    void ClickBell(const std::shared_ptr<CWidget>& bell) {
        const vec2 at = bell->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 40, kBellY);
        Frames(1);
    }
    bool AwaitIdle() {
        const auto bells = Bells();
        return FramesUntil([&] { return !bells->IsBusy(); }, kShowFrames);
    }
    // The drawn order, from "Selected Sequence".
    std::vector<std::shared_ptr<CWidget>> Order() const {
        std::vector<std::shared_ptr<CWidget>> order;
        if (const auto list = Bells()->GetSelectedSequence())
            for (const reference_ptr<CWidget>& entry : list->GetSequence())
                order.push_back(entry.Lock());
        return order;
    }
};

TEST_F(SequencePlayTest, AWrongBellRingsTheOrderAgainThenTheOrderAndTheRunesSolveTheScene) {
    if (!Open())
        return;
    const auto bells = Bells();
    ASSERT_TRUE(bells);
    EXPECT_TRUE(bells->IsBusy()) << "the order rings at the start";
    const std::vector<std::shared_ptr<CWidget>> order = Order();
    ASSERT_EQ(order.size(), 4u);
    for (const auto& bell : order)
        ASSERT_TRUE(bell);
    EXPECT_TRUE(order[0]->IsNoInput()) << "the bells take no clicks while they ring";
    ASSERT_TRUE(AwaitIdle());
    EXPECT_FALSE(order[0]->IsNoInput());

    // A wrong bell: it rings, then every bell dims and the order rings again from its first.
    ClickBell(order[1]);
    EXPECT_EQ(bells->GetStep(), 0);
    const auto firstRing = Ring(order[0]);
    ASSERT_TRUE(firstRing);
    EXPECT_TRUE(FramesUntil([&] { return firstRing->IsPlaying() && firstRing->HasBit(CScenario::kForward); },
                            kShowFrames))
        << "the order rings again after the reset";
    EXPECT_TRUE(bells->IsBusy());
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(bells->GetStep(), 0);

    for (std::size_t i = 0; i < order.size(); ++i) {
        ClickBell(order[i]);
        EXPECT_EQ(bells->GetStep(), static_cast<int>(i + 1));
    }
    EXPECT_TRUE(FramesUntil([&] { return bells->IsFinished(); }, kShowFrames));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));

    const auto runes = Runes();
    ASSERT_TRUE(runes);
    const auto hatch = Find<CActiveElement>("Scene.Hatch");
    ASSERT_TRUE(hatch);
    EXPECT_EQ(hatch->GetStateName(), "Default");
    for (const int x : kRuneX)
        Click(x, kRuneY);
    EXPECT_TRUE(runes->IsResolved());
    EXPECT_EQ(runes->GetCurrentSymbol(), 3);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_EQ(hatch->GetStateName(), "Open");
    ExpectFrame("sequence_solved");
    // Worked out apart from the renderer: a rung bell at full colour shows its brass "#C9A13B"
    // in the middle of its body, and the open hatch its light "#F2CC8F" at its centre.
    const vec2 bell = order[0]->GetPositionAbsolute();
    const std::array<int, 3> brass = PixelAt(static_cast<int>(bell.x) + 40, 200 + 50);
    EXPECT_NEAR(brass[0], 0xC9, 6);
    EXPECT_NEAR(brass[1], 0xA1, 6);
    EXPECT_NEAR(brass[2], 0x3B, 6);
    const std::array<int, 3> light = PixelAt(464 + 48, 584 + 36);
    EXPECT_NEAR(light[0], 0xF2, 6);
    EXPECT_NEAR(light[1], 0xCC, 6);
    EXPECT_NEAR(light[2], 0x8F, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Bells();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetStep(), 4);
    EXPECT_FALSE(reloaded->IsBusy()) << "no show after a load";
    ASSERT_TRUE(Runes());
    EXPECT_TRUE(Runes()->IsResolved());
    EXPECT_EQ(Runes()->GetCurrentSymbol(), 3);
    EXPECT_EQ(Find<CActiveElement>("Scene.Hatch")->GetStateName(), "Open");
    EXPECT_TRUE(Log().empty());
    Settle();
    ExpectFrame("sequence_solved");
}

TEST_F(SequencePlayTest, ASkipFinishesAFreshGameWithNoBellCounted) {
    if (!Open())
        return;
    const auto bells = Bells();
    ASSERT_TRUE(bells);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return bells->IsFinished(); }, kSkipWaitFrames));
    EXPECT_EQ(bells->GetStep(), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
