// The Extras' match-many: the sixth page's tile opens a hidden-object scene of two items beside
// a board of eight by six tiles; the tiles have cloned their gems as the scene loaded, the board
// is built as the scene is entered, and after a second the board is compared with a golden
// frame and one tile's centre shows its gem's colour; the screen its stones leave is the game's.
// A click on a group of three sends it off with its sound, cracks the rock beside it, and the
// columns refill; a save and reload during the refill settles to the same board. Groups beside
// the chests on the generation tiles find the game's two items and win it, a skip leaves the
// board as it is, and the scene's launch button closes the board and opens it again. A group
// beside the cross explosive sets off its row and column, and the square one they reach; three
// red stones fill the power explosion beside the board, which the player grabs and drops on a stone.
#include <gtest/gtest.h>

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hud/hint_system.h"
#include "game/project/project.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_explosive_item.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ghost.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_launch_button.h"
#include "minigames/matchmany/mm_shuffle_button.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_power_explosion.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/rtti_cast.h"
#include "support/match_many_clicks.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using namespace MatchManyClicks;

// The sixth page's tile at (32, 160) of the panel at (132, 60).
constexpr int kTileX = 132 + 32 + 48, kTileY = 60 + 160 + 36;
constexpr const char* kMinigame = "Scene.Board area.Board";
// The stones as make_puzzles.sh fills them.
const std::map<std::string, int> kGemColours = {
    {"mm_gem_red.png", 0xD62839}, {"mm_gem_green.png", 0x2A9D8F}, {"mm_gem_blue.png", 0x3A86FF},
    {"mm_gem_yellow.png", 0xFFBE0B}};

class MatchManyPlayTest : public PuzzleGame {
protected:
    bool Open() {
        if (!OpenPuzzle("PZ_MatchMany", kTileX, kTileY, kMinigame, 6))
            return false;
        board = DynamicCast<CMatchManyMinigame>(Minigame());
        EXPECT_TRUE(board);
        return board != nullptr;
    }

    std::shared_ptr<CMatchManyMinigame> board;
};

TEST_F(MatchManyPlayTest, EnteringTheSceneShowsTheGemsClonedOntoTheirTiles) {
    if (!Open())
        return;
    const auto game = Find<CHOInstance>("Scene.Match game");
    ASSERT_TRUE(game);
    EXPECT_TRUE(FramesUntil([&] { return game->GetRealItemsToFound() == 2; })) << "the game lists its two items";
    ASSERT_TRUE(board->IsBoardReady());
    ASSERT_EQ(board->GetRowCount(), 6u);
    ASSERT_EQ(board->GetRowLength(), 8u);
    int shields = 0;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column) {
            const auto tile = board->TileAt(column, row);
            ASSERT_TRUE(tile) << column << ", " << row;
            SCOPED_TRACE(tile->GetName());
            EXPECT_EQ(tile->GetName(), "tile_" + std::to_string(row) + "_" + std::to_string(column));
            if (row == 3 && (column == 1 || column == 4)) {
                ASSERT_TRUE(DynamicCast<CMMObstacle>(tile->GetCurrentGem())) << "a rock";
                continue;
            }
            if (row == 5 && column == 5) {
                ASSERT_TRUE(DynamicCast<CMMHOPickItem>(tile->GetCurrentGem())) << "the chest dealt at the start";
                continue;
            }
            if (row == 5 && (column == 2 || column == 7)) {
                const auto bomb = DynamicCast<CMMExplosiveItem>(tile->GetCurrentGem());
                ASSERT_TRUE(bomb) << "an explosive";
                EXPECT_EQ(bomb->GetExplosionType(), column == 2 ? kExplosionCross : kExplosionRectangle);
                continue;
            }
            const auto gem = DynamicCast<CMMGem>(tile->GetCurrentGem());
            ASSERT_TRUE(gem);
            EXPECT_EQ(gem->GetParent(), tile);
            EXPECT_EQ(gem->GetTextureName(), gem->GetTemplateObject()->GetTextureStageField(0));
            EXPECT_TRUE(kGemColours.count(gem->GetTextureName()));
            shields += tile->GetCurrentShield() ? 1 : 0;
        }
    EXPECT_EQ(shields, 3);

    Frames(60);
    ExpectFrame("match_many_board");
    // The item bar below the board is empty until stones go.
    ExpectColour(PixelAt(262, 150 + 396 + 10), 0x14142A);

    // The middle of a tile without a shield shows its stone's colour.
    const auto tile = board->TileAt(2, 3);
    ASSERT_FALSE(tile->GetCurrentShield());
    const auto gem = tile->GetCurrentGem();
    const vec2 centre = gem->LocalToWorld({32.0f, 32.0f}, true);
    EXPECT_NEAR(centre.x, 256.0f + 2.0f * 64.0f + 32.0f, 0.5f) << "the board's first corner lies at (256, 150)";
    EXPECT_NEAR(centre.y, 150.0f + 3.0f * 64.0f + 32.0f, 0.5f);
    ExpectColour(PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                 kGemColours.at(gem->GetTextureName()));
    // The cross explosive's white mark, and the power explosion's empty socket right of the board.
    ExpectColour(PixelAt(256 + 2 * 64 + 32, 150 + 5 * 64 + 34), 0xFFFFFF);
    ExpectColour(PixelAt(810, 210), 0x14213D);

    // The screen a flung stone must leave is the game's, 1024 wide here, not a fixed 1280.
    const SIntSize screen = CProject::GetGameResolution();
    ASSERT_EQ(screen.width, 1024);
    const auto far = board->TileAt(7, 0)->GetCurrentGem();
    far->SetPositionAbsolute({static_cast<float>(screen.width) + far->GetPivot().x + 1.0f, 300.0f});
    EXPECT_TRUE(far->IsOffScreen());
    far->SetPositionAbsolute({static_cast<float>(screen.width) + far->GetPivot().x - 1.0f, 300.0f});
    EXPECT_FALSE(far->IsOffScreen());
}

TEST_F(MatchManyPlayTest, AClickRemovesAGroupOfThreeAndTheColumnsRefill) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); })) << "the board runs";
    // Red at (4, 0), (4, 1), (3, 2) and (4, 2); the rock at (4, 3) touches them.
    const auto rock = board->TileAt(4, 3)->GetCurrentGem();
    const auto first = board->TileAt(4, 2)->GetCurrentGem();
    const auto above = board->TileAt(3, 1)->GetCurrentGem();
    ASSERT_EQ(first->GetTemplateObject()->GetName(), "Red");
    // A pair is not a group: the greens at (2, 1) and (3, 1) stay.
    const auto pair = board->TileAt(2, 1)->GetCurrentGem();
    Click(CellX(2), CellY(1));
    Frames(2);
    EXPECT_EQ(pair->GetState(), CMMObject::kResting);
    EXPECT_EQ(board->TileAt(2, 1)->GetCurrentGem(), pair);

    Click(CellX(4), CellY(2));
    EXPECT_TRUE(FramesUntil([&] { return Playing("MM_Pop.snd"); }, 20)) << "the stones leave with a pop";
    EXPECT_EQ(rock->GetCurrentTexStage(), 1) << "the rock took its hit";
    EXPECT_EQ(rock->GetTextureName(), "mm_rock_cracked.png");
    EXPECT_EQ(board->TileAt(4, 3)->GetCurrentGem(), rock) << "and stands";
    EXPECT_TRUE(FramesUntil([&] { return above->GetParent() != board->TileAt(3, 1); }, 30))
        << "the stone above falls into the gap";
    ASSERT_TRUE(FramesUntil([&] { return IsStill(*board); }, 600)) << "the board settles";
    EXPECT_EQ(above->GetParent(), board->TileAt(3, 2)) << "one tile down";
    EXPECT_FALSE(first->GetParent()) << "the clicked stone is gone";
    Frames(2);
    ExpectFrame("match_many_after_click");
    // The red stones went to the power explosion, so the item bar stays at its empty back.
    EXPECT_EQ(board->GetItemGenerator()->GetFill(), 0.0f);
    ExpectColour(PixelAt(262, 150 + 396 + 10), 0x14142A);
    // The rock shows cracked: the crack's dark line crosses the picture's (28, 30).
    ExpectColour(PixelAt(256 + 4 * 64 + 28, 150 + 3 * 64 + 30), 0x1A120D);
    // The four red stones filled the power explosion: its socket shows the fire.
    ExpectColour(PixelAt(810, 210), 0xE76F51);
}

TEST_F(MatchManyPlayTest, ASaveDuringTheRefillSettlesToTheSameBoard) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); })) << "the board runs";
    Click(CellX(4), CellY(2));
    // Every tile has its stone again, some still falling.
    ASSERT_TRUE(FramesUntil(
        [&] {
            bool falling = false;
            for (std::int32_t row = 0; row < 6; ++row)
                for (std::int32_t column = 0; column < 8; ++column) {
                    const auto held = board->TileAt(column, row)->GetCurrentGem();
                    if (!held)
                        return false;
                    falling = falling || held->GetState() == CMMObject::kMovingIn;
                }
            return falling;
        },
        600))
        << "a moment in the refill";
    ASSERT_TRUE(SaveAndReload());
    board = DynamicCast<CMatchManyMinigame>(Minigame());
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->IsBoardReady());
    // The stones flung before the save fall off the screen after it.
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600)) << "it settles";
    EXPECT_EQ(board->TileAt(4, 3)->GetCurrentGem()->GetTextureName(), "mm_rock_cracked.png")
        << "the rock comes back cracked";
    Frames(2);
    ExpectFrame("match_many_after_click");
}

TEST_F(MatchManyPlayTest, GroupsBesideTheChestsFindBothItemsAndWinTheGame) {
    if (!Open())
        return;
    auto game = Find<CHOInstance>("Scene.Match game");
    ASSERT_TRUE(game);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600)) << "the board runs";
    ASSERT_EQ(Chests(*board).size(), 1u) << "the chest dealt at the start";
    ASSERT_TRUE(board->GetItemGenerator()) << "the item bar";
    ASSERT_EQ(board->GetGhostPoolSize(), 48u) << "a ghost for each object of the board";
    auto band = Find<CWidget>("Scene.Item list.List band");
    ASSERT_TRUE(band);

    bool saved = false, ghostSeen = false;
    int taken = 0;
    for (int turn = 0; turn < 40 && taken < 2; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const auto click = NextClick(*board);
        ASSERT_TRUE(click) << "a group to click";
        const auto chests = Chests(*board);
        Click(CellX(click->first), CellY(click->second));
        // A chest is taken as its group starts to go.
        Frames(1);
        for (const auto& chest : chests)
            taken += chest->HasCollected() ? 1 : 0;
        if (taken == 2)
            break;
        // The stones' images fly to the item list.
        ghostSeen = FramesUntil([&] { return band->GetChildCount() > 2; }, 20) || ghostSeen;
        ASSERT_TRUE(FramesUntil([&] { return IsStill(*board); }, 900)) << "it settles";
        if (!saved && taken == 1) {
            // A save and reload between the two chests: the chests on the board, the ghosts and
            // the bar come back.
            const std::size_t before = Chests(*board).size();
            const float fill = board->GetItemGenerator()->GetFill();
            ASSERT_TRUE(SaveAndReload());
            board = DynamicCast<CMatchManyMinigame>(Minigame());
            game = Find<CHOInstance>("Scene.Match game");
            band = Find<CWidget>("Scene.Item list.List band");
            ASSERT_TRUE(board && game && band);
            ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600));
            EXPECT_EQ(Chests(*board).size(), before);
            EXPECT_EQ(game->GetFoundItems(), 1) << "the first item stays found";
            EXPECT_EQ(board->GetGhostPoolSize(), GhostsIn(*board->GetGarbage()));
            EXPECT_GE(board->GetGhostPoolSize(), 40u);
            EXPECT_NEAR(board->GetItemGenerator()->GetFill(), fill, 2.0f) << "the bar keeps its fill";
            saved = true;
        }
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(ghostSeen);
    ASSERT_EQ(taken, 2);
    ExpectFrame("match_many_solved");
    // The won board is cleared: its back shows where the chest stood.
    ExpectColour(PixelAt(CellX(5), CellY(5)), 0x1B1B2F);
    EXPECT_TRUE(FramesUntil([&] { return game->IsCompleted(); }, 300)) << "the game is won";
    EXPECT_EQ(game->GetFoundItems(), 2);
}

TEST_F(MatchManyPlayTest, ASkipLeavesTheBoardUntouched) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600));
    std::vector<std::shared_ptr<CMMObject>> before;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column)
            before.push_back(board->TileAt(column, row)->GetCurrentGem());
    // The hidden-object scene's HUD shows no skip button; the skip comes as the HUD would ask it.
    EXPECT_FALSE(Skip());
    board->RequestSkip();
    Frames(30);
    std::size_t k = 0;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column)
            EXPECT_EQ(board->TileAt(column, row)->GetCurrentGem(), before[k++]) << column << ", " << row;
    EXPECT_FALSE(board->IsWon());
    EXPECT_TRUE(board->IsBoardReady());
}

// While the board plays the item list slides down out of sight; the hint lamp shows, and a
// click on it shows the board's hint line, a second hides it.
TEST_F(MatchManyPlayTest, TheListMakesWayForTheBoardAndTheHintLampShowsTheBoardsHintLine) {
    if (!Open())
        return;
    const auto list = Find<CHOInventory>("Scene.Item list");
    const auto line = Find<CLabel>("Scene.Board area.Board.Hint screen");
    const auto button = Find<CWidget>("HUDScene.Game hints.Hint button");
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(list && line && button && hints);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); }, 600));
    ASSERT_TRUE(FramesUntil([&] { return list->GetOpenProgress() <= 0.0f && !list->IsListMoving(); }, 60))
        << "the list slides away while the board plays";
    const auto band = Find<CWidget>("Scene.Item list.List band");
    ASSERT_TRUE(band);
    EXPECT_GE(band->GetPositionAbsolute().y, 768.0f);

    ASSERT_TRUE(FramesUntil([&] { return Shown("HUDScene.Game hints") && !button->IsNoInput(); }, 30))
        << "the lamp shows here";
    // The hints keep their cooldown of a second from the start of the Extras' play time.
    ASSERT_TRUE(FramesUntil([&] { return project_->GetGameContentValue() >= 1000; }, 60));
    EXPECT_FALSE(Shown("HUDScene.Game hints.Lantern"));
    EXPECT_FALSE(line->IsVisible());
    Click(30, 60);
    Frames(1);
    EXPECT_TRUE(line->IsVisible()) << "the board's own hint";
    ASSERT_FALSE(hints->GetHintPath().empty());
    EXPECT_EQ(hints->GetHintPath().back()->kind, SHintData::kHiddenObjects);
    EXPECT_FALSE(hints->GetHintPath().back()->hoItem);
    ASSERT_TRUE(FramesUntil([&] { return !button->IsNoInput(); }, 240)) << "recharged";
    Click(30, 60);
    Frames(1);
    EXPECT_FALSE(line->IsVisible()) << "the next hint hides it";
}

TEST_F(MatchManyPlayTest, TheLaunchButtonClosesTheBoardAndOpensItAgain) {
    if (!Open())
        return;
    const auto game = Find<CHOInstance>("Scene.Match game");
    const auto launch = Find<CMMLaunchButton>("Scene.Launch");
    ASSERT_TRUE(game && launch);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); }, 600));
    ASSERT_TRUE(FramesUntil([&] { return launch->IsVisible(); }, 10)) << "shown while the game has its board";
    Click(952, 182);
    EXPECT_TRUE(FramesUntil([&] { return board->IsPaused(); }, 10)) << "closed";
    Click(952, 182);
    EXPECT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); }, 120)) << "open again";
    EXPECT_TRUE(game->IsMinigameRunning());
}

// Each tile's object, by cell.
std::map<std::pair<int, int>, std::shared_ptr<CMMObject>> Objects(const CMatchManyMinigame& board) {
    std::map<std::pair<int, int>, std::shared_ptr<CMMObject>> objects;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column)
            objects[{column, row}] = board.TileAt(column, row)->GetCurrentGem();
    return objects;
}

// Counting down, leaving, or running its destruction.
bool IsGoing(const CMMObject& object) {
    const std::int32_t state = object.GetState();
    return state == CMMObject::kCountdown || state == CMMObject::kLeaving || state == CMMObject::kEffectRunning;
}

TEST_F(MatchManyPlayTest, AGroupBesideTheCrossExplosiveSetsOffItsRowItsColumnAndTheSquareOne) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); })) << "the board runs";
    // Yellow at (0, 5), (1, 5) and (1, 4) touches the cross at (2, 5); its row reaches the square
    // at (7, 5), which takes the tiles around it.
    std::set<std::pair<int, int>> blast = {{0, 5}, {1, 5}, {1, 4}, {6, 4}, {7, 4}};
    for (int column = 0; column < 8; ++column)
        blast.insert({column, 5});
    for (int row = 0; row < 6; ++row)
        blast.insert({2, row});
    const auto before = Objects(*board);
    ASSERT_EQ(before.at({0, 5})->GetTemplateObject()->GetName(), "Yellow");
    const auto cross = DynamicCast<CMMExplosiveItem>(before.at({2, 5}));
    const auto square = DynamicCast<CMMExplosiveItem>(before.at({7, 5}));
    ASSERT_TRUE(cross && square);
    Click(CellX(0), CellY(5));
    EXPECT_TRUE(cross->HasExploded());
    EXPECT_TRUE(square->HasExploded());
    for (const auto& [cell, object] : before) {
        SCOPED_TRACE(std::to_string(cell.first) + ", " + std::to_string(cell.second));
        if (cell == std::make_pair(1, 3)) {
            EXPECT_EQ(object->GetCurrentTexStage(), 1) << "the rock by the group takes a hit and stands";
            continue;
        }
        EXPECT_EQ(IsGoing(*object), blast.count(cell) == 1);
    }
    // The blast spreads from the cross: its far end goes later than its near one.
    EXPECT_LT(before.at({3, 5})->GetTimer(), before.at({6, 5})->GetTimer());
    // The stones under the rocks stay empty; everything flung, the explosives too, is gone.
    EXPECT_TRUE(FramesUntil([&] { return board->GetGarbage()->GetChildCount() == GhostsIn(*board->GetGarbage()); }, 900));
}

TEST_F(MatchManyPlayTest, ThreeRedStonesFillThePowerExplosionWhichIsGrabbedAndDroppedOnTheBoard) {
    if (!Open())
        return;
    const auto power = Find<CMMPowerExplosion>(std::string(kMinigame) + ".Power");
    ASSERT_TRUE(power);
    ASSERT_EQ(board->GetPowerExplosions().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); })) << "the board runs";
    // Empty, it takes no grab: a click and a move leave it where it stands.
    const vec2 home = power->GetPositionAbsolute();
    // It turns about its middle, which stands right of the board.
    ASSERT_EQ(home.x, 832.0f);
    ASSERT_EQ(home.y, 232.0f);
    const int px = static_cast<int>(home.x), py = static_cast<int>(home.y);
    Click(px, py);
    MoveTo(px - 100, py + 40);
    EXPECT_FALSE(power->IsDragging());
    EXPECT_EQ(power->GetPositionAbsolute().x, home.x);

    // The red group of four fills it.
    Click(CellX(4), CellY(2));
    ASSERT_TRUE(FramesUntil([&] { return power->GetCharge() == 3; }, 60)) << "three reds fill it";
    EXPECT_FLOAT_EQ(power->GetValue(), 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return IsStill(*board); }, 600)) << "the board settles";

    // A click takes it up; it follows the pointer over the board to the stone at (5, 1), and a
    // click there drops it.
    const auto before = Objects(*board);
    Click(px, py);
    const int tx = CellX(5), ty = CellY(1);
    ASSERT_TRUE(power->IsDragging()) << "a full one is taken up";
    for (int step = 1; step <= 6; ++step)
        MoveTo(px + (tx - px) * step / 6, py + (ty - py) * step / 6);
    ASSERT_TRUE(power->IsDragging()) << "a full power explosion follows the pointer";
    EXPECT_NEAR(power->GetPositionAbsolute().x, static_cast<float>(tx), 1.0f);
    EXPECT_EQ(power->GetLayer(), CMMPowerExplosion::kDragLayer);
    Click(tx, ty);
    EXPECT_FALSE(power->IsDragging());
    EXPECT_EQ(power->GetCharge(), 0);
    EXPECT_EQ(power->GetPositionAbsolute().x, home.x) << "it goes back beside the board";
    EXPECT_EQ(power->GetPositionAbsolute().y, home.y);
    for (const auto& [cell, object] : before) {
        SCOPED_TRACE(std::to_string(cell.first) + ", " + std::to_string(cell.second));
        const bool inSquare = cell.first >= 4 && cell.first <= 6 && cell.second <= 2;
        EXPECT_EQ(IsGoing(*object), inSquare);
    }
    ASSERT_TRUE(FramesUntil([&] { return IsStill(*board); }, 900)) << "the board settles";
}

TEST_F(MatchManyPlayTest, ADialogOpeningWhileThePowerExplosionIsCarriedPutsItBackFull) {
    if (!Open())
        return;
    const auto power = Find<CMMPowerExplosion>(std::string(kMinigame) + ".Power");
    ASSERT_TRUE(power);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); })) << "the board runs";
    Click(CellX(4), CellY(2));
    ASSERT_TRUE(FramesUntil([&] { return power->GetCharge() == 3; }, 60)) << "three reds fill it";
    ASSERT_TRUE(FramesUntil([&] { return IsStill(*board); }, 600)) << "the board settles";
    const vec2 home = power->GetPositionAbsolute();
    const int px = static_cast<int>(home.x), py = static_cast<int>(home.y);
    Click(px, py);
    ASSERT_TRUE(power->IsDragging()) << "a full one is taken up";
    MoveTo(px - 150, py + 20);
    ASSERT_TRUE(project_);
    project_->FireTrigger("OnOpenDialog");
    EXPECT_FALSE(power->IsDragging());
    EXPECT_EQ(power->GetPositionAbsolute().x, home.x);
    EXPECT_EQ(power->GetPositionAbsolute().y, home.y);
    EXPECT_EQ(power->GetCharge(), 3);
    // The click that lets go of the cancelled grab drops nothing, even on a stone.
    const auto stone = board->TileAt(3, 1)->GetCurrentGem();
    Click(CellX(3), CellY(1));
    EXPECT_FALSE(power->IsDragging());
    EXPECT_EQ(power->GetCharge(), 3);
    EXPECT_EQ(stone->GetState(), CMMObject::kResting);
}

// The game closed while a group's stones leave, their images fly to the item list and the
// columns refill: continued, every image is back in the board's pool or flying again for a stone
// still leaving, none is left lying in the list, the board settles, and it is played on by
// clicks until both chests are taken.
TEST_F(MatchManyPlayTest, AGameClosedWhileImagesFlyGetsThemAllBackAndPlaysOnToTheWin) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600)) << "the board runs";
    auto band = Find<CWidget>("Scene.Item list.List band");
    ASSERT_TRUE(band);
    const std::size_t pool = board->GetGhostPoolSize();
    ASSERT_EQ(pool, 48u);
    const auto click = NextClick(*board);
    ASSERT_TRUE(click);
    Click(CellX(click->first), CellY(click->second));
    const auto flying = [&] {
        std::size_t count = 0;
        for (std::size_t index = 0; index < band->GetChildCount(); ++index)
            if (const auto ghost = DynamicCast<CMMGhost>(band->GetChild(index)); ghost && ghost->IsFlying())
                ++count;
        return count;
    };
    ASSERT_TRUE(FramesUntil([&] { return flying() > 0; }, 20)) << "images fly to the list";
    // Into the flight of 13 frames, while the stones leave and the columns refill.
    Frames(3);
    ASSERT_GT(flying(), 0u) << "closed while they fly";

    ASSERT_TRUE(SaveAndReload());
    board = DynamicCast<CMatchManyMinigame>(Minigame());
    band = Find<CWidget>("Scene.Item list.List band");
    auto game = Find<CHOInstance>("Scene.Match game");
    ASSERT_TRUE(board && band && game);
    // The stones a save caught leaving send their images again.
    EXPECT_EQ(board->GetGhostPoolSize() + flying(), pool) << "every image back in the pool";
    EXPECT_EQ(GhostsIn(*board->GetGarbage()), board->GetGhostPoolSize());
    EXPECT_EQ(GhostsIn(*band), flying()) << "none left lying in the list";
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen() && IsStill(*board); }, 600)) << "it settles";

    for (int turn = 0; turn < 40 && game->GetFoundItems() < 2; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const auto next = NextClick(*board);
        if (next) {
            Click(CellX(next->first), CellY(next->second));
        } else {
            // No group left: the shuffle button makes some.
            const auto shuffle = Find<CWidget>(std::string(kMinigame) + ".Shuffle");
            ASSERT_TRUE(shuffle);
            const vec2 origin = shuffle->LocalToWorld(vec2{0.0f, 0.0f}, true);
            Click(static_cast<int>(origin.x + 0.5f * shuffle->GetWidth()),
                  static_cast<int>(origin.y + 0.5f * shuffle->GetHeight()));
        }
        ASSERT_TRUE(FramesUntil([&] { return game->GetFoundItems() == 2 || IsStill(*board); }, 900)) << "it settles";
        if (game->GetFoundItems() < 2)
            EXPECT_EQ(GhostsIn(*band), 0u) << "the images that flew came back";
    }
    ASSERT_EQ(game->GetFoundItems(), 2);
    EXPECT_TRUE(FramesUntil([&] { return game->IsCompleted(); }, 300)) << "the game is won";
}

} // namespace
} // namespace Velto::Test
