// The game makers' guide (docs/making-a-game.md) played as its reader would: its snippets are
// taken from the page itself and applied to a copy of the demo, then the new place, its item
// and the new puzzle are played by clicks through the real input path. A snippet that no longer
// applies, or a change that no longer plays, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/m2_dialog_list.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/zoom_content.h"
#include "scene/zoom_peers.h"
#include "minigames/pack_b/relief_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "support/golden_frames.h"
#include "support/guide_snippets.h"
#include "support/test_support.h"
#include "widgets/label.h"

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
        ASSERT_EQ(snippets.size(), 17u) << "the storeroom, its node, its door, the oil can, the texts, the puzzle, its "
                                           "node and its tile, the cut scene's action, invoker and text, the talk and "
                                           "its texts, the attic's coin and its name, the close-up and its switcher, "
                                           "as the page gives them";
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
// The talk button, and the talk's choices in its panel at (160, 60), each 400 x 40.
constexpr int kTalkX = 910, kTalkY = 658;
constexpr int kChoiceX = 380, kLampChoiceY = 96, kOilChoiceY = 144, kGoodbyeChoiceY = 192;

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

    // The talk: the lamp answered one way first and another after, no oil yet; goodbye.
    const auto talk = Find<CM2DialogList>("Scene.Voice");
    ASSERT_TRUE(talk);
    EXPECT_FALSE(talk->IsVisible());
    Click(kTalkX, kTalkY);
    ASSERT_TRUE(talk->opened);
    EXPECT_TRUE(Shown("Scene.Voice.Ask about the lamp"));
    EXPECT_FALSE(Shown("Scene.Voice.About the oil")) << "no topic before the lamp holds the oil";
    Click(kChoiceX, kLampChoiceY);
    EXPECT_TRUE(Shown("Scene.Voice.Lamp answer"));
    EXPECT_FALSE(Shown("Scene.Voice.Lamp answer again"));
    Click(kChoiceX, kLampChoiceY);
    EXPECT_FALSE(Shown("Scene.Voice.Lamp answer"));
    EXPECT_TRUE(Shown("Scene.Voice.Lamp answer again"));
    Click(kChoiceX, kGoodbyeChoiceY);
    EXPECT_FALSE(talk->opened);
    EXPECT_FALSE(talk->IsVisible());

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

    // The lamp lit plays its cut scene: the caption fades in, the storeroom takes no click
    // meanwhile, and a click ends it.
    const auto cutScene = Find<CCutsceneInvoker>("Scene.Lamp lit");
    const auto caption = Find<CLabel>("Scene.Lamp lit.Lamp caption");
    ASSERT_TRUE(cutScene && caption);
    ASSERT_TRUE(FramesUntil([&] { return cutScene->IsPlaying(); }, 10)) << "the lamp's insertion starts it";
    EXPECT_TRUE(cutScene->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return caption->GetColor().a >= 1.0f; }, 90)) << "the caption fades in";
    EXPECT_EQ(caption->ResolveText(), "The lamp burns again.") << "its text from the sheet";
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return !cutScene->IsPlaying(); }, 10)) << "a click ends it";
    Settle();
    EXPECT_EQ(Current(), "Storeroom") << "the click went to the cut scene, not the arrow";
    EXPECT_FALSE(cutScene->IsVisible());

    // Once the bar has sunk off the talk button, the talk has the oil in the lamp as a topic.
    MoveTo(512, 300);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 80));
    Click(kTalkX, kTalkY);
    ASSERT_TRUE(talk->opened);
    EXPECT_TRUE(Shown("Scene.Voice.About the oil"));
    Click(kChoiceX, kOilChoiceY);
    EXPECT_TRUE(Shown("Scene.Voice.Oil answer"));
    Click(kChoiceX, kGoodbyeChoiceY);
    EXPECT_FALSE(talk->opened);

    // Back in the hall, and in again: the lamp keeps its oil.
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

// The small relief's tile on the fourth page, and its board of its 300 x 200 picture at
// (362, 284): 2 x 2 cells of 150 x 100.
constexpr int kTileX = 132 + 544 + 48, kTileY = 60 + 416 + 36;
constexpr int kBoardX = 362, kBoardY = 284, kCellWidth = 150, kCellHeight = 100;

// The guide's GUID check, as its page gives it, run on the copy with the snippets applied.
TEST_F(DemoMakingAGameTest, TheGuidesGuidCheckPassesOnTheGuidesCopy) {
    std::string command;
    std::istringstream lines(ReadFileBytes(kGuide));
    for (std::string line; std::getline(lines, line);)
        if (line.find("scripts/check_guids.py /tmp/mygame") != std::string::npos)
            command = line;
    ASSERT_FALSE(command.empty()) << "the page gives the check";
    command.replace(command.find("/tmp/mygame"), std::string("/tmp/mygame").size(), "'" + dir_.Path().string() + "'");
    const std::string out = dir_.File("guids.txt");
    ASSERT_EQ(RunTool("cd '" VELTO_DEMO_DIR "/..' && " + command + " > '" + out + "' 2>&1"), 0) << ReadFileBytes(out);
    EXPECT_NE(ReadFileBytes(out).find(" objects, each with a GUID of its own"), std::string::npos) << ReadFileBytes(out);
    // A clash in the copy fails it, naming the snippet's file.
    std::ofstream(dir_.File("Game/scenes/storeroom_copy.kyvemap"), std::ios::binary)
        << ReadFileBytes(dir_.File("Game/scenes/storeroom.kyvemap"));
    EXPECT_EQ(RunTool("cd '" VELTO_DEMO_DIR "/..' && " + command + " > '" + out + "' 2>&1"), 1 << 8);
    EXPECT_NE(ReadFileBytes(out).find("Game/scenes/storeroom_copy.kyvemap:"), std::string::npos) << ReadFileBytes(out);
}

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
        return std::pair<int, int>{static_cast<int>(place.x) / kCellWidth, static_cast<int>(place.y) / kCellHeight};
    };
    // Its exchanges are heard: its "Swap Sound", with the music down.
    Hush();
    audioPeak_ = 0;
    for (const auto& piece : board->GetPieces()) {
        const auto [column, row] = cellOf(piece->position);
        if (column == piece->homeColumn && row == piece->homeRow)
            continue;
        Click(kBoardX + column * kCellWidth + kCellWidth / 2, kBoardY + row * kCellHeight + kCellHeight / 2);
        Click(kBoardX + piece->homeColumn * kCellWidth + kCellWidth / 2,
              kBoardY + piece->homeRow * kCellHeight + kCellHeight / 2);
        ASSERT_TRUE(FramesUntil(idle, 120));
        Frames(1);
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10)) << "every tile home finishes the relief";
    EXPECT_GT(audioPeak_, 0) << "the exchanges are heard";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Solved"); }, 10)) << "solved, it says so as every puzzle does";

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = DynamicCast<CReliefMinigame>(Minigame());
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished()) << "the Extras' save keeps it solved";
}

// The key in the garden's grass opens its close-up over the shaded garden, the key large on
// the card, and its close button closes it again. The close-up is a golden; apart from it, the
// key's shaft on the card has the picture's own gold, two screen pixels to one of the picture.
TEST_F(DemoMakingAGameTest, TheKeyInTheGrassOpensItsCloseUpWithTheKeyAndItsButtonClosesIt) {
    ASSERT_TRUE(Start()) << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    Settle();
    const auto closeUp = Find<CZoomContent>("Scene.Zoom scene.Zoom holder.Zooms.Key close-up");
    ASSERT_TRUE(closeUp);
    EXPECT_FALSE(Shown("Scene.Zoom scene.Zoom holder.Zooms.Key close-up"));
    Click(340 + 56, 650 + 24);
    ASSERT_TRUE(FramesUntil([&] { return GetOpenZoomContent() == closeUp; }, 40)) << "the key's click opens it";
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Zoom scene.Zoom holder.Zooms.Key close-up"); }, 40));
    Settle();
    EXPECT_TRUE(Shown("Scene.Zoom scene.Zoom holder.Zooms.Key close-up.Key"));
    // The card at (272, 200), the key at (128, 112) on it and 224 x 96: the picture's pixel
    // (60, 24) is drawn over the screen's (521, 361).
    int width = 0, height = 0;
    const std::vector<std::uint8_t> key = DecodePng(VELTO_DEMO_DIR "/Game/pictures/closeup_key.png", width, height);
    ASSERT_EQ(width, 112);
    const std::size_t at = (24u * 112u + 60u) * 4u;
    ASSERT_EQ(key[at + 3], 255) << "the shaft is solid";
    ExpectColour(PixelAt(272 + 128 + 2 * 60 + 1, 200 + 112 + 2 * 24 + 1), key[at] << 16 | key[at + 1] << 8 | key[at + 2]);
    ExpectFrame("guide_key_closeup");
    Click(272 + 424 + 24, 200 + 8 + 24);
    EXPECT_TRUE(FramesUntil([] { return GetOpenZoomContent() == nullptr; }, 40)) << "its button closes it";
}

// Up the hall's hatch, the attic's game asks for the old coin it owns among the names it
// chooses, and a click on the coin finds it.
TEST_F(DemoMakingAGameTest, TheAtticsGameAsksForTheOldCoinAndAClickFindsIt) {
    ASSERT_TRUE(Start()) << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    Click(656, 44);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Attic"; })) << Current();
    Settle();
    const auto game = Find<CHOInstance>("Scene.Attic game");
    const auto coin = Find<CHOItem>("Scene.Old coin");
    ASSERT_TRUE(game && coin);
    ASSERT_TRUE(game->IsItemsAssigned());
    std::vector<std::weak_ptr<CHOItemBase>> listed;
    game->GetItemsToCollect(listed);
    const bool asked = std::any_of(listed.begin(), listed.end(), [&](const auto& entry) { return entry.lock() == coin; });
    EXPECT_TRUE(asked) << "the game asks for the item it owns";
    EXPECT_EQ(coin->GetInstanceOwner(), game);
    EXPECT_FALSE(coin->IsItemFound());
    Click(600 + 24, 460 + 24);
    EXPECT_TRUE(FramesUntil([&] { return coin->IsItemFound(); }, 40)) << "a click on the coin finds it";
}

}  // namespace
}  // namespace Velto::Test
