// The game makers' guide (docs/making-a-game.md) played as its reader would: its snippets are
// taken from the page itself and applied to a copy of the demo, then the new place, its item
// and the new puzzle are played by clicks through the real input path. A snippet that no longer
// applies, or a change that no longer plays, fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "minigames/pack_b/relief_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "support/guide_snippets.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

constexpr const char* kGuide = VELTO_DEMO_DIR "/../docs/making-a-game.md";

class DemoMakingAGameTest : public PuzzleGame {
protected:
    void SetUp() override {
        PuzzleGame::SetUp();
        std::string error;
        const std::vector<Snippet> snippets = ReadSnippets(ReadFileBytes(kGuide), error);
        ASSERT_TRUE(error.empty()) << kGuide << ": " << error;
        ASSERT_EQ(snippets.size(), 8u) << "the storeroom, its node, its door, the oil can, the texts, the puzzle, its "
                                          "node and its tile, as the page gives them";
        for (const Snippet& snippet : snippets)
            ASSERT_EQ(Apply(dir_.Path(), snippet), "") << kGuide;
    }
};

// The storeroom's door at the hall's left wall, the oil can and the lamp, as the snippets place
// them (their positions, the lamp's pivot at its middle).
constexpr int kDoorX = 72, kDoorY = 348;
constexpr int kCanX = 480, kCanY = 560;
constexpr int kLampX = 760, kLampY = 420;
constexpr int kBackX = 64, kBackY = 704;

TEST_F(DemoMakingAGameTest, TheHallsSmallDoorLeadsToTheStoreroomWhoseOilCanGoesIntoTheLamp) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    Click(kDoorX, kDoorY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Storeroom"; })) << "the door's click leads on: " << Current();
    Settle();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto can = Find<CItem>("HUDScene.Oil can");
    const auto lamp = Find<CItemBox>("Scene.Lamp");
    ASSERT_TRUE(bar && can && lamp);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    EXPECT_EQ(can->GetItemName(), "ITEM_OIL_CAN");

    Click(kCanX, kCanY);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == can && !can->IsFlying(); }, 200))
        << "the oil can flies into the bar";
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), can);
    Click(kLampX, kLampY);
    EXPECT_TRUE(Playing("Chime.snd"));
    EXPECT_EQ(lamp->GetInsertedItem(), can);
    EXPECT_TRUE(lamp->HasGoodItem());
    EXPECT_EQ(slot->GetItem(), nullptr) << "the can has left the bar";

    // Back in the hall once the bar has sunk off the arrow, and in again: the lamp keeps its oil.
    MoveTo(512, 300);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 80));
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    Click(kDoorX, kDoorY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Storeroom"; })) << Current();
    Settle();
    const auto lampAgain = Find<CItemBox>("Scene.Lamp");
    ASSERT_TRUE(lampAgain);
    EXPECT_TRUE(lampAgain->HasGoodItem());
}

// The small relief's tile on the fourth page, and its board of 2 x 2 cells of 100 at (412, 284).
constexpr int kTileX = 132 + 544 + 48, kTileY = 60 + 416 + 36;
constexpr int kBoardX = 412, kBoardY = 284, kCell = 100;

TEST_F(DemoMakingAGameTest, TheSmallReliefOpensFromItsTileAndIsSolvedByClicks) {
    if (!OpenPuzzle("PZ_SmallRelief", kTileX, kTileY, "Scene.Relief", 4))
        return;
    const auto board = DynamicCast<CReliefMinigame>(Minigame());
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetPieces().size(), 4u);
    const auto idle = [&] {
        for (const auto& piece : board->GetPieces())
            if (piece->moving)
                return false;
        return true;
    };
    ASSERT_TRUE(FramesUntil(idle, 120)) << "the first start's exchanges land";
    Frames(1);
    ASSERT_FALSE(board->AllTilesHome());
    const auto cellOf = [](const vec2& place) {
        return std::pair<int, int>{static_cast<int>(place.x) / kCell, static_cast<int>(place.y) / kCell};
    };
    for (const auto& piece : board->GetPieces()) {
        const auto [column, row] = cellOf(piece->position);
        if (column == piece->homeColumn && row == piece->homeRow)
            continue;
        Click(kBoardX + column * kCell + kCell / 2, kBoardY + row * kCell + kCell / 2);
        Click(kBoardX + piece->homeColumn * kCell + kCell / 2, kBoardY + piece->homeRow * kCell + kCell / 2);
        ASSERT_TRUE(FramesUntil(idle, 120));
        Frames(1);
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10)) << "every tile home finishes the relief";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = DynamicCast<CReliefMinigame>(Minigame());
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished()) << "the Extras' save keeps it solved";
}

}  // namespace
}  // namespace Velto::Test
