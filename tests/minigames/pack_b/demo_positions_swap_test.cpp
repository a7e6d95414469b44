// The Extras' beads (positions) and baskets (swap objects) played by SDL input. Each bead is
// dragged slot by slot along its wire to its place and "Check" pressed; the fruits are dragged
// into the baskets of their colours. Both solved boards are goldens and the saved game keeps
// the slots. A fresh basket board refuses its reset with the base comment and is skipped.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/pack_b/positions_minigame.h"
#include "minigames/pack_b/swap_objects_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The tiles on the Extras' third page, at (544, 160) and (32, 288) of the page at (132, 60).
constexpr int kBeadsTileX = 132 + 544 + 48, kBeadsTileY = 60 + 160 + 36;
constexpr int kBasketsTileX = 132 + 32 + 48, kBasketsTileY = 60 + 288 + 36;
// The centres of "Check" and of the baskets' reset button.
constexpr int kCheckX = 448 + 64, kCheckY = 660 + 22;
constexpr int kBasketsResetX = 880 + 48, kBasketsResetY = 680 + 24;
constexpr int kSubSteps = 10;

using Bead = std::shared_ptr<CPositionsMinigameElement>;
using Fruit = std::shared_ptr<CSwapObject>;

class PositionsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Positions", kBeadsTileX, kBeadsTileY, "Scene.Positions", 3); }
    std::shared_ptr<CPositionsMinigame> Board() const { return DynamicCast<CPositionsMinigame>(Minigame()); }
    Bead Straight() const { return Find<CPositionsMinigameElement>("Scene.Positions.Straight bead"); }
    Bead Curved() const { return Find<CPositionsMinigameElement>("Scene.Positions.Curved bead"); }
    // Pressed on the bead's slot, the pointer goes along each chord in ten steps to the next
    // slot, and is let go on the last.
    void DragHome(const Bead& bead) {
        std::int32_t slot = bead->GetCurrentSlot();
        const std::int32_t home = bead->GetFinalSlot();
        const int step = home > slot ? 1 : -1;
        vec2 at = bead->GetSlot(slot);
        Button(static_cast<int>(at.x), static_cast<int>(at.y), true);
        for (; slot != home; slot += step) {
            const vec2 from = bead->GetSlot(slot);
            const vec2 to = bead->GetSlot(slot + step);
            for (int k = 1; k <= kSubSteps; ++k) {
                const float share = static_cast<float>(k) / kSubSteps;
                at = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
                MoveTo(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
            }
            EXPECT_EQ(bead->GetCurrentSlot(), slot + step) << bead->GetName();
        }
        Button(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), false);
        EXPECT_TRUE(FramesUntil([&] { return !bead->IsMoving(); }, 200));
    }
    static void ExpectOnSlot(const Bead& bead, std::int32_t slot) {
        EXPECT_EQ(bead->GetCurrentSlot(), slot) << bead->GetName();
        EXPECT_NEAR(bead->GetPosition().x, bead->GetSlot(slot).x, 0.5f) << bead->GetName();
        EXPECT_NEAR(bead->GetPosition().y, bead->GetSlot(slot).y, 0.5f) << bead->GetName();
    }
};

TEST_F(PositionsPlayTest, BothBeadsDraggedHomeAndCheckedSolveTheWiresAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    const Bead straight = Straight();
    const Bead curved = Curved();
    ASSERT_TRUE(straight && curved);
    ExpectOnSlot(straight, 0);
    ExpectOnSlot(curved, 4);
    EXPECT_EQ(straight->GetFinalSlot(), 3);
    EXPECT_EQ(curved->GetFinalSlot(), 1);
    // A check now finds both three slots off.
    Click(kCheckX, kCheckY);
    Frames(1);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_FALSE(board->IsChecking());
    EXPECT_EQ(straight->GetTextureName(), "positions_bead_wrong.png");
    EXPECT_EQ(curved->GetTextureName(), "positions_bead_wrong.png");

    DragHome(straight);
    EXPECT_EQ(straight->GetTextureName(), "positions_bead.png") << "a drag shows the default";
    DragHome(curved);
    ExpectOnSlot(straight, 3);
    ExpectOnSlot(curved, 1);
    EXPECT_FALSE(board->IsFinished()) << "only a check solves";
    Click(kCheckX, kCheckY);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_EQ(straight->GetTextureName(), "positions_bead_right.png");
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("positions_solved");
    // Worked out apart from the renderer: the right bead's "#2E9E44" at the centres of the
    // straight wire's last slot and the curved wire's second.
    ExpectColour(PixelAt(812, 250), 0x2E9E44);
    ExpectColour(PixelAt(362, 480), 0x2E9E44);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    Frames(1);
    EXPECT_TRUE(reloaded->IsConnected());
    ExpectOnSlot(Straight(), 3);
    ExpectOnSlot(Curved(), 1);
    EXPECT_EQ(Curved()->GetTextureName(), "positions_bead_right.png");
    EXPECT_EQ(Curved()->GetCurrentTexture(), CPositionsMinigame::kCorrectTexture);
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
}

// The comments the minigame asks the live "Minor" comment to show.
class BasketComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class BasketComments final : public ICommentService {
public:
    BasketComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~BasketComments() override { SetCommentService(previous_); }
    BasketComments(const BasketComments&) = delete;
    BasketComments& operator=(const BasketComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<BasketComment> comment = std::make_shared<BasketComment>();

private:
    ICommentService* previous_;
};

class SwapObjectsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SwapObjects", kBasketsTileX, kBasketsTileY, "Scene.Swap", 3); }
    std::shared_ptr<CSwapObjectsMinigame> Board() const { return DynamicCast<CSwapObjectsMinigame>(Minigame()); }
    Fruit FruitNamed(const std::string& name) const { return Find<CSwapObject>("Scene.Swap." + name); }
    // The baskets the apple, the pear and the plum stand in.
    std::string Baskets() const {
        std::string text;
        for (const char* name : {"Apple", "Pear", "Plum"}) {
            const Fruit fruit = FruitNamed(name);
            const auto slot = fruit ? fruit->GetStartSlot() : nullptr;
            text += slot ? slot->GetName().substr(7) : std::string("-");
        }
        return text;
    }
    bool Landed() const {
        for (const char* name : {"Apple", "Pear", "Plum"})
            if (const Fruit fruit = FruitNamed(name); fruit && (fruit->IsFlightActive() || fruit->IsHeld()))
                return false;
        return true;
    }
    // Baskets 250 apart from x 262, at y 430.
    static int BasketX(int basket) { return 262 + 250 * basket; }
    static constexpr int kBasketY = 430;
    void DragBetween(int fromBasket, int toBasket) {
        const int x0 = BasketX(fromBasket), x1 = BasketX(toBasket);
        Button(x0, kBasketY, true);
        for (int k = 1; k <= kSubSteps; ++k)
            MoveTo(x0 + (x1 - x0) * k / kSubSteps, kBasketY - 20 * (k < kSubSteps ? 1 : 0));
        Button(x1, kBasketY, false);
        EXPECT_TRUE(FramesUntil([&] { return Landed(); }, 60));
    }
};

TEST_F(SwapObjectsPlayTest, FruitsDraggedIntoTheirBasketsSwapWithTheFruitThereAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    EXPECT_EQ(Baskets(), "120");
    // The apple onto the plum in basket 0: the plum flies into basket 1.
    DragBetween(1, 0);
    EXPECT_EQ(Baskets(), "021");
    EXPECT_FALSE(board->IsFinished());
    // The plum onto the pear's basket 2: the pear flies home to basket 1.
    DragBetween(1, 2);
    EXPECT_EQ(Baskets(), "012");
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    for (const char* name : {"Apple", "Pear", "Plum"})
        EXPECT_TRUE(FruitNamed(name)->IsNoInput()) << name;
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("swap_objects_solved");
    // Worked out apart from the renderer: the apple's "#D62828" 4 below basket 0's centre (the
    // fruit's circle is centred at 32, 36 of its 64 x 64), the green band of basket 1 at the
    // top of its 140 x 110 picture (rows 4 to 18), 44 above its centre.
    ExpectColour(PixelAt(BasketX(0), kBasketY + 4), 0xD62828);
    ExpectColour(PixelAt(BasketX(1), kBasketY - 44), 0x6A994E);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Baskets(), "012");
    EXPECT_TRUE(Log().empty());
}

TEST_F(SwapObjectsPlayTest, AResetIsRefusedWithTheBaseCommentAndASkipPutsEveryFruitHome) {
    if (!Open())
        return;
    BasketComments comments;
    const auto board = Board();
    ASSERT_TRUE(board);
    Reset(kBasketsResetX, kBasketsResetY);
    Frames(2);
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Baskets(), "120");
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(Baskets(), "012");
    for (const char* name : {"Apple", "Pear", "Plum"}) {
        const Fruit fruit = FruitNamed(name);
        EXPECT_FALSE(fruit->IsFlightActive()) << name;
        EXPECT_EQ(fruit->GetStartSlot()->GetOccupant(), fruit) << name;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
