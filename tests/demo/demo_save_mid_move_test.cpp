// The game closed while something moves, through the real program's road and SDL clicks: the
// hall's coin closed in the middle of its flight into the bar, and the notice board's close-up
// closed in the middle of its fade-in. Continued from the save, each is at rest in its place:
// the coin shows in its slot with no flying copy left over and is not on the floor again, and
// the close-up is shown whole, as its fade-in leaves it, and takes input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "support/demo_game.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

namespace Velto {
namespace {
// Named so that its constants do not meet another case's in a unity batch.
namespace save_mid_move {

constexpr int kMovedCoinX = 620, kMovedCoinY = 560;
constexpr int kNoticeBoardX = 696, kNoticeBoardY = 225;
constexpr int kContinueX = 646, kContinueY = 358;
constexpr const char* kZoom = "Scene.Notice board zoom";
constexpr const char* kHolder = "Scene.Notice board zoom.Board holder";
constexpr const char* kMovedCoinCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";

class DemoSaveMidMoveTest : public Velto::Test::DemoGame {
protected:
    // Closed as the player closes it, started again and continued into the hall.
    bool CloseAndContinue() {
        if (!Restart() || !PastTheSplash())
            return false;
        Click(kContinueX, kContinueY);
        if (!FramesUntil([&] { return Current() == "Hall"; }))
            return false;
        Settle();
        return true;
    }
};

TEST_F(DemoSaveMidMoveTest, AGameClosedWhileTheCoinFliesIntoTheBarHasItInItsSlot) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(coin);
    Click(kMovedCoinX, kMovedCoinY);
    ASSERT_TRUE(coin->IsFlying()) << "closed while the coin flies";
    EXPECT_EQ(coin->GetInstancesCollected(), 0);

    ASSERT_TRUE(CloseAndContinue()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && coin);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(coin->GetInstancesCollected(), 1) << "landed";
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_TRUE(coin->IsShownInSlot());
    const auto flights = Find<CHierarchyObject>("HUDScene.Item flights");
    ASSERT_TRUE(flights);
    EXPECT_EQ(flights->GetChildCount(), 0u) << "no flying copy left over";
    const auto display = slot->GetDisplayPanel();
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->IsVisible());
    EXPECT_EQ(display->GetTextureName(), "coin.png");
    const auto lying = Find<CItemObject>("Scene.Coin");
    EXPECT_TRUE(!lying || !lying->IsVisible()) << "picked up, not on the floor again";
}

TEST_F(DemoSaveMidMoveTest, AGameClosedWhileACloseUpFadesInFindsItShownWholeAndTakingInput) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    // The candle flies onto the mantel at the first entry; input waits for it.
    Frames(90);
    Click(kNoticeBoardX, kNoticeBoardY);
    const auto holder = Find<CWidget>(kHolder);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(Shown(kMovedCoinCloseUp));
    ASSERT_LT(holder->GetColor().a, 1.0f) << "closed while the close-up fades in";

    ASSERT_TRUE(CloseAndContinue()) << Current();
    const auto zoom = Find<CZoomScene>(kZoom);
    const auto again = Find<CWidget>(kHolder);
    ASSERT_TRUE(zoom && again);
    const auto closeUp = Find<CZoomContent>(kMovedCoinCloseUp);
    ASSERT_TRUE(closeUp);
    // Shown as its fade-in leaves it: whole, and taking input.
    EXPECT_FALSE(zoom->IsAnimating());
    EXPECT_TRUE(zoom->IsVisible());
    EXPECT_TRUE(Shown(kMovedCoinCloseUp));
    EXPECT_EQ(again->GetColor().a, 1.0f);
    EXPECT_TRUE(again->IsEnabled());
    EXPECT_TRUE(closeUp->IsInputEnabled());
}

} // namespace save_mid_move
} // namespace
} // namespace Velto
