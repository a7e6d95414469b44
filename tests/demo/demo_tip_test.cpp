// The hall's first tip, played by SDL events: entered through the garden's arrow, the tip waits
// out the scene switch and fades in with its panel, its box and an arrow to the coin (a golden
// with the panel's colour checked apart); a click on the chest reaches nothing while it shows,
// a click on the coin collects the coin and closes the tip, which stays closed after the game
// is closed and continued. A profile whose tips are off enters the hall without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/hud/tutorial_arrow.h"
#include "game/hud/tutorial_object.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class DemoTipTest : public Velto::Test::DemoGame {
protected:
    DemoTipTest() { tipsOff_ = false; }

    // Through the garden's arrow into the hall until its tip shows; true when the tip showed,
    // with sawPending telling whether the switch was seen pending on the way and whether the
    // tip was ever marked finished before it showed.
    bool IntoTheHallUntilTheTip(bool& sawPending, bool& finishedEarly) {
        sawPending = finishedEarly = false;
        if (!IntoTheGarden())
            return false;
        Click(512, 444);
        return FramesUntil(
            [&] {
                sawPending = sawPending || project_->IsSwitchPending();
                const auto tip = Current() == "Hall" ? Find<CTutorialObject>("Scene.Tip") : nullptr;
                finishedEarly = finishedEarly || (tip && tip->tutorialFinished);
                return tip && tip->IsShown();
            },
            80);
    }
};

TEST_F(DemoTipTest, TheFirstTipWaitsOutTheSwitchAndLetsOnlyTheCoinTakeAClick) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    bool sawPending = false;
    bool finishedEarly = false;
    ASSERT_TRUE(IntoTheHallUntilTheTip(sawPending, finishedEarly)) << Current();
    EXPECT_TRUE(sawPending) << "the switch to the hall was pending on the way";
    EXPECT_FALSE(finishedEarly) << "the pending switch did not cost the tip";
    const auto tip = Find<CTutorialObject>("Scene.Tip");
    const auto arrow = Find<CTutorialArrow>("Scene.Tip.Tip arrow");
    ASSERT_TRUE(tip && arrow);
    ASSERT_TRUE(FramesUntil([&] { return tip->GetColor().a >= 1.0f; }, 20)) << "faded in";
    EXPECT_EQ(CProject::GetShownTutorial(), tip);
    ASSERT_TRUE(arrow->GetDrawable());
    Settle();

    // The panel is 280 x 96 about (560, 428); 40 pixels right of its centre and 40 down it is
    // the panel's fill alone.
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    const std::uint8_t* fill = Velto::Test::PixelOf(frame, 600, 468);
    const int expected[3] = {0x2B, 0x2D, 0x42};
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(fill[c] - expected[c]), 3) << "channel " << c;
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_tip_1024x768.png"), dir_.File("frame.rgba"),
                                   "the hall's first tip", 3);

    // The chest gives its key on a click; not while the tip shows.
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    const auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && key && coin);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    Click(200, 610);
    Frames(10);
    EXPECT_FALSE(slot->GetItem()) << "the chest heard nothing";
    EXPECT_TRUE(tip->IsShown());

    // The coin is the tip's target: collected, and the tip closes for good.
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    ASSERT_TRUE(FramesUntil([&] { return !tip->IsShown(); }, 20));
    EXPECT_TRUE(tip->tutorialFinished);
    EXPECT_EQ(CProject::GetShownTutorial(), nullptr);

    // Closed and continued from its save: the hall comes back without its tip.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto again = Find<CTutorialObject>("Scene.Tip");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->tutorialFinished);
    EXPECT_FALSE(again->IsShown());
}

TEST_F(DemoTipTest, AProfileWithTipsOffEntersTheHallWithoutOne) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    tipsOff_ = true;
    ASSERT_TRUE(IntoTheHall()) << Current();
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->IsTutorialEnabled());
    const auto tip = Find<CTutorialObject>("Scene.Tip");
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_TRUE(tip->tutorialFinished) << "refused once, for good";
    // Nothing holds the input: the chest gives its key.
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    ASSERT_TRUE(bar && key);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    Click(200, 610);
    EXPECT_TRUE(FramesUntil([&] { return slot->GetItem() == key; }, 200));
}

TEST_F(DemoTipTest, TickingDontShowTipsKeepsTheTipAndTurnsTipsOffForTheNextGame) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    bool sawPending = false;
    bool finishedEarly = false;
    ASSERT_TRUE(IntoTheHallUntilTheTip(sawPending, finishedEarly)) << Current();
    const auto tip = Find<CTutorialObject>("Scene.Tip");
    ASSERT_TRUE(tip);
    Settle();
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->IsTutorialEnabled());
    Click(456, 448);
    EXPECT_FALSE(profile->IsTutorialEnabled()) << "the box is the tip's skip button";
    Frames(10);
    EXPECT_TRUE(tip->IsShown()) << "a ticked box keeps the tip";
}

} // namespace
} // namespace Velto
