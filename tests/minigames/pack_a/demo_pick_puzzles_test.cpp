// The Extras' chapel and match played by SDL clicks. The chapel's heads, shuffled at the first
// start, are read from the scene and clicked back home swap by swap; the match takes one wrong
// pair, then the two moons. Each solved board is a golden, and a save keeps it solved; a skip
// glides the chapel's heads home, and a reset parks the match's ring.
#include <gtest/gtest.h>

#include "core/kyve_interface.h"
#include "input/input.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/chapel_minigame.h"
#include "minigames/pack_a/match_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/panel.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The Extras' second page at (132, 60): the chapel's tile at (544, 160), the match's at (416, 288).
constexpr int kChapelTileX = 132 + 544 + 48, kChapelTileY = 60 + 160 + 36;
constexpr int kMatchTileX = 132 + 416 + 48, kMatchTileY = 60 + 288 + 36;
// The match's reset button at its centre.
constexpr int kMatchResetX = 880 + 48, kMatchResetY = 680 + 24;
// The heads, 80 x 80, sit on the statues from (192, 236), 200 apart.
constexpr int kHeads = 4;
constexpr int HeadSlotX(int slot) { return 192 + 200 * slot + 40; }
constexpr int kHeadY = 236 + 40;
// The trinkets, 100 x 100, in three columns from (262, 230), 200 and 180 apart.
constexpr int TrinketX(int i) { return 262 + 200 * (i % 3) + 50; }
constexpr int TrinketY(int i) { return 230 + 180 * (i / 3) + 50; }

class ChapelPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Chapel", kChapelTileX, kChapelTileY, "Scene.Chapel", 2); }
    std::shared_ptr<CChapelMinigame> Chapel() const { return DynamicCast<CChapelMinigame>(Minigame()); }
    std::shared_ptr<CMinigameObject> Head(int i) const {
        return Find<CMinigameObject>("Scene.Chapel.Head " + std::to_string(i + 1));
    }
    // The statue a head stands on.
    int SlotOf(int i) const { return static_cast<int>(std::lround((Head(i)->GetPosition().x - 192.0f) / 200.0f)); }
    int HeadInSlot(int slot) const {
        for (int i = 0; i < kHeads; ++i)
            if (SlotOf(i) == slot)
                return i;
        return -1;
    }
    void ClickSlot(int slot) {
        Click(HeadSlotX(slot), kHeadY);
        Frames(24);
    }
    // Each cycle of misplaced heads: take one, click the head standing on its statue (they
    // swap, and that one is taken), until the taken head's own statue is its empty socket.
    void SolveByClicks() {
        for (int i = 0; i < kHeads; ++i) {
            if (SlotOf(i) == i)
                continue;
            ClickSlot(SlotOf(i));
            int held = i;
            for (int step = 0; step < kHeads + 1; ++step) {
                if (SlotOf(held) == held) {
                    ClickSlot(held);
                    break;
                }
                const int occupant = HeadInSlot(held);
                ASSERT_GE(occupant, 0);
                ClickSlot(held);
                ASSERT_TRUE(Chapel()->GetHeldHead());
                ASSERT_EQ(Chapel()->GetHeldHead()->GetPiece(), Head(occupant));
                held = occupant;
            }
            ASSERT_FALSE(Chapel()->GetHeldHead());
        }
    }
};

TEST_F(ChapelPlayTest, ClickedSwapsBringEveryHeadHomeAndTheSavedGameKeepsTheStatues) {
    if (!Open())
        return;
    const auto chapel = Chapel();
    ASSERT_TRUE(chapel);
    ASSERT_EQ(chapel->GetHeads().size(), static_cast<std::size_t>(kHeads));
    EXPECT_EQ(chapel->GetShuffleSwaps() > 0, true);
    int home = 0;
    for (int i = 0; i < kHeads; ++i) {
        EXPECT_NEAR(Head(i)->GetSavedPosition().x, 192.0f + 200.0f * static_cast<float>(i), 0.01f);
        home += SlotOf(i) == i ? 1 : 0;
    }
    EXPECT_EQ(home, 0) << "the shuffle left no head on its statue";
    SolveByClicks();
    EXPECT_TRUE(FramesUntil([&] { return chapel->IsFinished(); }, 20));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("chapel_solved");
    // Worked out apart from the renderer: the first statue's round head, "#C0504D", at its centre.
    ExpectColour(PixelAt(HeadSlotX(0), kHeadY), 0xC0504D);
    ExpectColour(PixelAt(HeadSlotX(3), kHeadY), 0xF2C14E);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Chapel();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (int i = 0; i < kHeads; ++i) {
        ASSERT_TRUE(Head(i));
        EXPECT_EQ(SlotOf(i), i);
        EXPECT_NEAR(Head(i)->GetSavedPosition().x, 192.0f + 200.0f * static_cast<float>(i), 0.01f);
    }
    EXPECT_TRUE(Log().empty()) << "a finished chapel is not started again";
    ExpectFrame("chapel_solved");
}

TEST_F(ChapelPlayTest, ASkipGlidesTheHeadsHomeInASecondThenFinishes) {
    if (!Open())
        return;
    const auto chapel = Chapel();
    ASSERT_TRUE(chapel);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return chapel->IsFinished(); }, 60));
    for (int i = 0; i < kHeads; ++i)
        EXPECT_EQ(SlotOf(i), i);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

// The same chapel with the mouse taken as touch, as on a touch device: heads are dragged.
class ChapelTouchPlayTest : public ChapelPlayTest {
protected:
    // The mouse-to-touch simulation, on before the tile starts the chapel, which picks its
    // mode then.
    static constexpr std::int32_t kMouseToTouch = 0x12;
    void OnPuzzlesPage() override {
        if (IKyve* core = GetEngineCore())
            if (const std::shared_ptr<IInput> input = core->GetInput())
                input->SetSimulationMode(kMouseToTouch);
    }
    // Pressed on the head on one statue, carried in small steps onto another, let go there.
    void DragSlot(int from, int to) {
        const int fromX = HeadSlotX(from), toX = HeadSlotX(to);
        Button(fromX, kHeadY, true);
        for (int step = 1; step <= 12; ++step)
            MoveTo(fromX + (toX - fromX) * step / 12, kHeadY);
        Button(toX, kHeadY, false);
        Frames(30);
    }
};

TEST_F(ChapelTouchPlayTest, HeadsDraggedOntoTheirStatuesSwapHomeAndFinish) {
    if (!Open()) return;
    const auto chapel = Chapel();
    ASSERT_TRUE(chapel);
    ASSERT_TRUE(GetEngineCore()->GetInput()->HasTouch());
    ASSERT_TRUE(chapel->IsTouchMode()) << "chosen at the start from the input";
    // Each head dragged onto its own statue swaps with the head standing there.
    int drags = 0;
    for (int i = 0; i < kHeads; ++i) {
        if (SlotOf(i) == i)
            continue;
        DragSlot(SlotOf(i), i);
        ++drags;
        EXPECT_EQ(SlotOf(i), i) << "head " << i << " swapped home";
    }
    EXPECT_GT(drags, 0);
    EXPECT_TRUE(FramesUntil([&] { return chapel->IsFinished(); }, 20));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    for (int i = 0; i < kHeads; ++i)
        EXPECT_EQ(SlotOf(i), i);
}

class MatchPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Match", kMatchTileX, kMatchTileY, "Scene.Match", 2); }
    std::shared_ptr<CMatchMinigame> Match() const { return DynamicCast<CMatchMinigame>(Minigame()); }
    std::shared_ptr<CWidget> Trinket(int i) const {
        return Find<CWidget>("Scene.Trinkets.Trinket " + std::to_string(i + 1));
    }
    void ClickTrinket(int i) {
        Click(TrinketX(i), TrinketY(i));
        Frames(2);
    }
};

TEST_F(MatchPlayTest, AWrongPairShakesThenTheMoonsGlowAndFinishAndTheSavedGameStaysSolved) {
    if (!Open())
        return;
    const auto match = Match();
    ASSERT_TRUE(match);
    const auto ring = Find<CPanel>("Scene.Ring");
    ASSERT_TRUE(ring);
    ClickTrinket(1);
    EXPECT_EQ(match->GetSelected(), Trinket(1));
    EXPECT_NEAR(ring->GetPositionAbsolute().x, 462.0f, 0.01f);
    ClickTrinket(2);
    EXPECT_FALSE(match->GetSelected());
    EXPECT_NEAR(Trinket(1)->GetRotation(), 0.0f, 0.2f);
    Frames(30);
    EXPECT_NEAR(Trinket(2)->GetRotation(), 0.0f, 1e-4f) << "the shake has ended";
    EXPECT_FALSE(match->IsFinished());
    ClickTrinket(4);
    ClickTrinket(0);
    EXPECT_FALSE(match->IsFinished()) << "the pair glows first";
    EXPECT_TRUE(FramesUntil([&] { return match->IsFinished(); }, 40));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_TRUE(Shown("Scene.Pair glow 1"));
    ExpectFrame("match_solved");
    // Worked out apart from the renderer: the gem's "#D9534F" at its centre.
    ExpectColour(PixelAt(TrinketX(1), TrinketY(1)), 0xD9534F);
    // The reset button's plum tablet and its pale bar, as the picture script draws them.
    ExpectColour(PixelAt(kMatchResetX - 40, kMatchResetY - 16), 0x5E3B56);
    ExpectColour(PixelAt(kMatchResetX, kMatchResetY), 0xF4F1DE);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Match();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->GetSelected());
    EXPECT_TRUE(Log().empty());
}

TEST_F(MatchPlayTest, ASavedSelectionComesBackAndTheResetButtonParksTheRing) {
    if (!Open())
        return;
    ClickTrinket(3);
    ASSERT_TRUE(Match());
    EXPECT_EQ(Match()->GetSelected(), Trinket(3));
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto match = Match();
    ASSERT_TRUE(match);
    EXPECT_EQ(match->GetSelected(), Trinket(3)) << "the selection is stored";
    Reset(kMatchResetX, kMatchResetY);
    Frames(2);
    EXPECT_FALSE(match->GetSelected());
    EXPECT_NEAR(Find<CPanel>("Scene.Ring")->GetPositionAbsolute().x, -1000.0f, 0.01f);
    EXPECT_FALSE(match->IsFinished());
    // The board plays on: the moons' pair still finishes it.
    ClickTrinket(4);
    ClickTrinket(0);
    EXPECT_TRUE(FramesUntil([&] { return match->IsFinished(); }, 40));
}

} // namespace
} // namespace Velto::Test
