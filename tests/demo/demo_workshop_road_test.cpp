// The road from the hall into the workshop, played by SDL input on one profile. The coin
// clicked in the hall flies into the bar, which rises over the arrow to the workshop and goes
// down again once the coin has landed, with the pointer left where it clicked; the arrow then
// takes its click. In the dark workshop the flashlight's circle stands under the pointer from
// the first frame, and the workbench's board, clicked before the lamp is lit, is not played in
// the dark.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/highlight.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/base_minigame.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

class DemoWorkshopRoadTest : public Velto::Test::DemoGame {};
// The hall's tips on, as a new player meets them.
class DemoWorkshopRoadWithTipsTest : public Velto::Test::DemoGame {
protected:
    DemoWorkshopRoadWithTipsTest() { tipsOff_ = false; }
};

// The workshop's darkness, #06080E, at a pixel of the frame.
void ExpectDark(const Velto::Test::SFrame& frame, int x, int y) {
    const std::uint8_t* pixel = Velto::Test::PixelOf(frame, x, y);
    EXPECT_NEAR(pixel[0], 0x06, 2) << x << "," << y;
    EXPECT_NEAR(pixel[1], 0x08, 2) << x << "," << y;
    EXPECT_NEAR(pixel[2], 0x0E, 2) << x << "," << y;
}

// The hall's arrow to the workshop, 48 x 48 at (936, 660).
constexpr int kToWorkshopX = 960, kToWorkshopY = 684;

TEST_F(DemoWorkshopRoadWithTipsTest, TheBarGoesDownOnceTheCoinHasLandedAndTheArrowTakesItsClick) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && coin);
    Click(620, 560);
    // On to the arrow while the coin flies, where the rising bar meets the pointer, and up
    // above the bar again.
    for (int step = 1; step <= 10; ++step)
        MoveTo(620 + (kToWorkshopX - 620) * step / 10, 560 + (kToWorkshopY - 560) * step / 10);
    Frames(20);
    MoveTo(kToWorkshopX, 600);
    MoveTo(kToWorkshopX, 560);
    ASSERT_TRUE(FramesUntil([&] { return coin->GetObjectState() == CItem::kInBar && !coin->IsFlying(); }, 200));
    EXPECT_GT(bar->GetOpenProgress(), 0.0f) << "up while the coin flew";
    // The pointer stays above the bar: the bar goes down by itself.
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 200))
        << "still up at " << bar->GetOpenProgress();
    Click(kToWorkshopX, kToWorkshopY);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "Workshop"; })) << Current();
}

// The workbench in the workshop's scroller at (340, 440), 320 x 160.
constexpr int kWorkbenchX = 500, kWorkbenchY = 520;

TEST_F(DemoWorkshopRoadTest, TheDarkWorkshopsCircleStandsUnderThePointerAndItsBoardIsNeverPlayedInTheDark) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    Click(kToWorkshopX, kToWorkshopY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; }));
    const auto flashlight = Find<CHighLight>("HUDScene.HUD.Flashlight");
    const auto beam = Find<CHierarchyObject2D>("HUDScene.HUD.Flashlight.Beam");
    ASSERT_TRUE(flashlight && beam);
    ASSERT_TRUE(flashlight->IsActive());
    // The pointer has not moved since its click on the hall's arrow: the circle is there.
    Frame();
    EXPECT_NEAR(beam->GetPositionAbsolute().x, kToWorkshopX, 1.0f);
    EXPECT_NEAR(beam->GetPositionAbsolute().y, kToWorkshopY, 1.0f);
    Settle();
    EXPECT_NEAR(beam->GetPositionAbsolute().x, kToWorkshopX, 1.0f);
    EXPECT_NEAR(beam->GetPositionAbsolute().y, kToWorkshopY, 1.0f);
    const Velto::Test::SFrame dark = ReadBack();
    ASSERT_EQ(dark.width, 1024);
    // The top left corner is the darkness, not the circle.
    ExpectDark(dark, 40, 40);

    // The workbench clicked before the lamp is lit: its board shows as its picture does,
    // away from the pointer too; the workshop's darkness is not drawn over it.
    MoveTo(kWorkbenchX, kWorkbenchY);
    Click(kWorkbenchX, kWorkbenchY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workbench"; }, 80)) << Current();
    Settle();
    const Velto::Test::SFrame board = ReadBack();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> picture =
        Velto::Test::DecodePng(dir_.File("Game/pictures/puzzles/lamps/lamps_back.png"), width, height);
    ASSERT_EQ(width, 1024);
    for (const auto& [x, y] : {std::pair{300, 120}, std::pair{1000, 300}, std::pair{512, 150}}) {
        const std::uint8_t* shown = Velto::Test::PixelOf(board, x, y);
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(shown[channel], picture[at + channel], 3) << x << "," << y << " channel " << channel;
    }
    const auto lamps = Find<CBaseMinigame>("Scene.Lamps");
    ASSERT_TRUE(lamps);
    EXPECT_FALSE(lamps->IsFinished());
    // Back in the workshop, still unlit, the darkness is there again round the pointer.
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; }, 80)) << Current();
    Settle();
    EXPECT_TRUE(flashlight->IsActive());
    ExpectDark(ReadBack(), 1000, 20);
}

} // namespace
} // namespace Velto
