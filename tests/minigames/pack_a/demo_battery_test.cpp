// The Extras' battery played by SDL input: the four charged cells are clicked into the bar
// and used from it on the boxes, both connectors light, the lid dissolves in a second, the
// saved game keeps the connectors, their sums and the boxes' cells, and a skip finishes the
// battery and dissolves the lid too.
#include <gtest/gtest.h>

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "minigames/pack_a/battery_minigame.h"
#include "minigames/pack_a/digit_mask.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The first tile of the Extras' third page: the page at (132, 60), the tile at (32, 32).
constexpr int kBatteryTileX = 132 + 32 + 48, kBatteryTileY = 60 + 32 + 36;
// The cells lying on the board, and the boxes' centres.
const std::array<const char*, 4> kCells = {"Cell red", "Cell blue", "Cell green", "Cell yellow"};
constexpr int kCellX[] = {250, 400, 550, 700};
constexpr int kCellY = 600;
constexpr int kBoxX[] = {300, 420, 600, 720};
constexpr int kBoxY = 400;
const std::array<const char*, 4> kBoxes = {"Link A.Box 1", "Link A.Box 2", "Link B.Box 1", "Link B.Box 2"};

class BatteryPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Battery", kBatteryTileX, kBatteryTileY, "Scene.Battery", 3); }
    std::shared_ptr<CBatteryMinigame> Battery() const { return DynamicCast<CBatteryMinigame>(Minigame()); }
    std::shared_ptr<CBatteryLink> Link(const char* name) const {
        return Find<CBatteryLink>(std::string("Scene.Battery.") + name);
    }
    std::shared_ptr<CItemBox> Box(int i) const { return Find<CItemBox>(std::string("Scene.Battery.") + kBoxes[i]); }
    std::shared_ptr<CDigitMask> Lid() const { return Find<CDigitMask>("Scene.Lid"); }
    // Slot n's centre is 110 pixels right of the one before, from (227, 715) once the bar
    // has risen.
    void TakeFromSlot(const std::shared_ptr<CInventory>& bar, int slot) {
        const int x = 227 + 110 * slot;
        MoveTo(x, 760);
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
        Click(x, 715);
    }
};

TEST_F(BatteryPlayTest, TheCellsGoFromTheBarIntoTheBoxesBothConnectorsLightAndTheLidDissolves) {
    if (!Open())
        return;
    const auto battery = Battery();
    ASSERT_TRUE(battery);
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(Lid() && Lid()->IsVisible());
    for (int i = 0; i < 4; ++i) {
        const auto cell = Find<CItem>(std::string("HUDScene.") + kCells[i]);
        ASSERT_TRUE(cell) << kCells[i];
        Click(kCellX[i], kCellY);
        ASSERT_TRUE(FramesUntil([&] { return cell->GetObjectState() == CItem::kInBar && !cell->IsFlying(); }, 200))
            << kCells[i];
    }
    for (int i = 0; i < 4; ++i) {
        const auto cell = Find<CItem>(std::string("HUDScene.") + kCells[i]);
        // The slots close up behind the cell used before: this one glides into the first.
        Frames(30);
        TakeFromSlot(bar, 0);
        ASSERT_EQ(bar->GetSelectedItem(), cell) << kCells[i];
        Click(kBoxX[i], kBoxY);
        ASSERT_TRUE(FramesUntil([&] { return Box(i)->GetInsertedItem() == cell; }, 60)) << kBoxes[i];
        Frames(2);
        EXPECT_EQ(Link(i < 2 ? "Link A" : "Link B")->IsOn(), i % 2 == 1) << kBoxes[i];
    }
    EXPECT_EQ(Link("Link A")->GetSum(), 5);
    EXPECT_EQ(Link("Link B")->GetSum(), 5);
    EXPECT_TRUE(FramesUntil([&] { return battery->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Lid()->IsAnimating());
    // A second at the demo's frame time, and a few frames over.
    EXPECT_TRUE(FramesUntil([&] { return !Lid()->IsVisible(); }, 80));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("battery_lit");
    // The first box, white, tinted by the red cell: pure red at its middle's edge.
    const std::array<int, 3> red = PixelAt(kBoxX[0] - 30, kBoxY - 30);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);
    EXPECT_LT(red[2], 40);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Battery();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (const char* name : {"Link A", "Link B"}) {
        ASSERT_TRUE(Link(name)) << name;
        EXPECT_TRUE(Link(name)->IsOn()) << name;
        EXPECT_EQ(Link(name)->GetSum(), 5) << name;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Box(i)->GetInsertedItem(), Find<CItem>(std::string("HUDScene.") + kCells[i])) << kBoxes[i];
    EXPECT_TRUE(Log().empty());
}

TEST_F(BatteryPlayTest, ASkipFinishesTheBatteryAndDissolvesTheLid) {
    if (!Open())
        return;
    const auto battery = Battery();
    ASSERT_TRUE(battery);
    // The reset only says it has nothing to do.
    Click(928, 704);
    Frames(2);
    EXPECT_FALSE(battery->IsFinished());
    EXPECT_TRUE(Lid()->IsVisible());
    EXPECT_TRUE(Log().empty());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return battery->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_FALSE(Link("Link A")->IsOn()) << "the skip leaves the connectors";
    EXPECT_TRUE(FramesUntil([&] { return !Lid()->IsVisible(); }, 80));
}

} // namespace
} // namespace Velto::Test
