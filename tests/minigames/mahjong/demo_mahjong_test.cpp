// The Extras' mahjong, opened from the sixth Puzzles page: a hidden-object scene of three items
// whose game, as it first starts, loads the board into the scene and shows it. The board is
// dealt then, with the road's seed: 24 tiles in three layers from the scene's kinds, the flower
// pairs one for each item. The fresh board is compared with a golden frame and a blocked tile
// shows the tint; the board is solved by clicks on free matching pairs through the real input
// path, with a save and reload in the middle, until the game's three items are found; the
// counter and the shuffle button are used by clicks; a skip and "Start over" get their answers.
#include <gtest/gtest.h>

#include "game/effects/particle_effect_2d.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hud/hint_system.h"
#include "game/objects/game_services.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/mahjong_frames.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Velto::Test {
namespace {
// Named so that its names do not meet another case's in a unity batch.
namespace mahjong_demo {

// The sixth page's tile at (416, 32) of the panel at (132, 60).
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 32 + 36;
// "Pieces" stands at (540, 400): layer 0's tile centres are 55 apart from x 430, 75 apart
// from y 250.
constexpr int kBoardX = 540, kBoardY = 400;
// The shuffle button's centre, 64 x 64 at (788, 560); "Start over", 96 x 48 at (896, 568).
constexpr int kShuffleX = 788 + 32, kShuffleY = 560 + 32;
constexpr int kStartOverX = 896 + 48, kStartOverY = 568 + 24;
// The HUD's hint lamp.
constexpr int kHintX = 30, kHintY = 60;

// The comments the minigame asks the live "Minor" comment to show.
class MahjongComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class MahjongComments final : public ICommentService {
public:
    MahjongComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~MahjongComments() override { SetCommentService(previous_); }
    MahjongComments(const MahjongComments&) = delete;
    MahjongComments& operator=(const MahjongComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<MahjongComment> comment = std::make_shared<MahjongComment>();

private:
    ICommentService* previous_;
};

using Piece = std::shared_ptr<CMahjongPiece>;
using Cell = std::tuple<int, int, int>;

class MahjongPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Mahjong", kTileX, kTileY, "Scene.Board.Mahjong", 6); }
    std::shared_ptr<CMahjongMinigame> Board() const { return DynamicCast<CMahjongMinigame>(Minigame()); }
    std::shared_ptr<CHOInstance> Game() const { return Find<CHOInstance>("Scene.Mahjong game"); }
    static int X(int column) { return kBoardX - 110 + 55 * column; }
    static int Y(int row) { return kBoardY - 150 + 75 * row; }
    // The tiles on the board's cells, in layer, column, row order.
    std::vector<Piece> Standing() const {
        std::vector<Piece> out;
        const auto board = Board();
        if (!board)
            return out;
        for (int layer = 0; layer < 3; ++layer)
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    if (const Piece piece = board->PieceAt(layer, column, row); piece && !piece->IsCollected())
                        out.push_back(piece);
        return out;
    }
    // Every tile of the board, collected or not.
    std::vector<Piece> AllPieces() const {
        std::vector<Piece> out;
        Board()->CollectPieces(out);
        return out;
    }
    // A free matching pair of the live board, a flower pair first; two empty pointers when none.
    std::pair<Piece, Piece> FreePair() const {
        const auto board = Board();
        std::pair<Piece, Piece> ordinary;
        const std::vector<Piece> standing = Standing();
        for (std::size_t a = 0; a < standing.size(); ++a)
            for (std::size_t b = a + 1; b < standing.size(); ++b) {
                if (!board->IsPieceFree(standing[a].get()) || !board->IsPieceFree(standing[b].get()) ||
                    !board->PiecesMatch(standing[a].get(), standing[b].get()))
                    continue;
                if (standing[a]->IsHOPicker())
                    return {standing[a], standing[b]};
                if (!ordinary.first)
                    ordinary = {standing[a], standing[b]};
            }
        return ordinary;
    }
    void ClickPiece(const Piece& piece) {
        const vec2 at = piece->GetPositionAbsolute();
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    // Until no tile moves or flies.
    bool StandStill() {
        return FramesUntil([&] {
            for (const Piece& piece : AllPieces())
                if (piece->GetAnimationState() != CMahjongPiece::kIdle && !piece->IsCollected())
                    return false;
            return true;
        }, 120);
    }
    // Taken and out of sight: faded out and hidden, or flown to its item and clear.
    static bool Gone(const Piece& piece) { return !piece->IsVisible() || piece->GetColor().a == 0.0f; }
    std::string Counter() const {
        const auto label = Find<CLabel>("Scene.Board.Counter");
        return label ? label->GetText() : std::string("no counter");
    }
    // The frame as it is now, the pointer off the board: every tile on the board drawn from its
    // picture, tinted exactly when it is not free.
    void ExpectEveryTileDrawn() {
        MoveTo(150, 620);
        Solver board;
        board.SetSize(3, 4, 4);
        for (const Piece& piece : Standing())
            board.Add(piece->GetTextureName(), piece->GetLayer(), piece->GetColumn(), piece->GetRow());
        project_->Render();
        EXPECT_EQ(MisdrawnDemoTiles(ReadBack(), board, (1ull << board.faces.size()) - 1), std::vector<std::string>{});
    }
    std::map<std::string, Cell> Cells() const {
        std::map<std::string, Cell> cells;
        for (const Piece& piece : Standing())
            cells[piece->GetName()] = {piece->GetLayer(), piece->GetColumn(), piece->GetRow()};
        return cells;
    }
};

TEST_F(MahjongPlayTest, TheGameLoadsItsBoardAsItStartsDealtOnThreeLayersWithAFlowerPairForEachItem) {
    if (!Open())
        return;
    const auto board = Board();
    const auto game = Game();
    ASSERT_TRUE(board && game);
    EXPECT_TRUE(game->IsActive()) << "the scene's game runs";
    EXPECT_TRUE(game->HasLoadedMinigame());
    EXPECT_EQ(game->FindTargetMinigame(), board);
    EXPECT_EQ(game->GetRealItemsToFound(), 3);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); }, 30)) << "the game shows the board";
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(board->IsVisible());
    EXPECT_TRUE(board->CanInteract());

    EXPECT_EQ(board->GetLayers(), 3);
    EXPECT_EQ(board->GetColumns(), 4);
    EXPECT_EQ(board->GetRows(), 4);
    EXPECT_EQ(board->GetPieceCount(), 24);
    // Whether the deal found free cells for every pair or dealt its last ones where they stood
    // depends on the stream (the board tests deal it both ways); either way every tile is paired.
    EXPECT_EQ(board->GetDealtPairs().size(), 12u);
    std::set<std::string> faces;
    int flowers = 0;
    const std::vector<Piece> standing = Standing();
    EXPECT_EQ(standing.size(), 24u);
    for (const Piece& piece : standing) {
        EXPECT_FALSE(piece->GetTextureName().empty()) << piece->GetName();
        EXPECT_FALSE(piece->GetHitmapFile().empty()) << piece->GetName();
        faces.insert(piece->GetTextureName());
        if (piece->IsHOPicker()) {
            ++flowers;
            EXPECT_EQ(piece->GetTextureName(), "mj_flower.png");
        }
    }
    EXPECT_EQ(flowers, 6) << "one flower pair for each of the game's three items";
    EXPECT_GE(faces.size(), 4u);
    // Every dealt pair matches, and no tile is in two.
    std::set<const CMahjongPiece*> paired;
    for (const auto& [first, second] : board->GetDealtPairs()) {
        EXPECT_TRUE(board->PiecesMatch(first.lock().get(), second.lock().get()));
        paired.insert(first.lock().get());
        paired.insert(second.lock().get());
    }
    EXPECT_EQ(paired.size(), 24u);
    // Layer 0's tile in column 1 of the bottom row has tiles on both sides; the top layer's
    // tiles are free.
    const Piece blocked = board->PieceAt(0, 1, 3);
    ASSERT_TRUE(blocked);
    EXPECT_FALSE(board->IsPieceFree(blocked.get()));
    const Piece top = board->PieceAt(2, 1, 1);
    ASSERT_TRUE(top);
    EXPECT_TRUE(board->IsPieceFree(top.get()));
    // The kind's hit map: the rounded corner is no part of the tile, its middle is.
    const vec2 middle = top->GetPositionAbsolute();
    EXPECT_TRUE(top->HitTest(middle.x, middle.y));
    EXPECT_FALSE(top->HitTest(middle.x - 29.0f, middle.y - 39.0f));
    EXPECT_TRUE(top->HitTest(middle.x - 20.0f, middle.y - 30.0f));
    EXPECT_EQ(Counter(), std::to_string(board->CountAvailablePairs()));
    EXPECT_NE(Counter(), "0");
}

TEST_F(MahjongPlayTest, TheFreshBoardMatchesItsGoldenFrameAndABlockedTileIsTinted) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsTimeFrozen(); }, 30));
    Frames(10);
    ExpectFrame("mahjong_fresh");
    // From the pictures: the tile's ivory "#F4EBD0" under the "Not collectable color"
    // (1, 0.9, 0.9), near the upper left of the blocked tile in column 1 of the bottom row;
    // a free tile beside it keeps its ivory; the cloth "#2A5C47" left of the board.
    ASSERT_FALSE(board->IsPieceFree(board->PieceAt(0, 1, 3).get()));
    ASSERT_TRUE(board->IsPieceFree(board->PieceAt(0, 0, 3).get()));
    ExpectColour(PixelAt(X(1) - 18, Y(3) - 28), 0xF4D4BB, 6);
    ExpectColour(PixelAt(X(0) - 18, Y(3) - 28), 0xF4EBD0, 6);
    ExpectColour(PixelAt(330, 400), 0x2A5C47, 10);
    // The shuffle button's brass disc "#C9B37E" above its arrows.
    ExpectColour(PixelAt(820, 570), 0xC9B37E, 8);
}

// While the board plays the item list slides down out of sight and found items fly to none of
// it; the hint lamp shows, and a click on it puts the board's two sparkles on a free matching
// pair, where a plain hidden-object scene would point at an item.
TEST_F(MahjongPlayTest, TheListMakesWayForTheBoardAndTheHintLampSparklesOnAFreePair) {
    if (!Open())
        return;
    const auto list = Find<CHOInventory>("Scene.Item list");
    ASSERT_TRUE(Board() && Game() && list);
    ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30));
    ASSERT_TRUE(FramesUntil([&] { return list->GetOpenProgress() <= 0.0f && !list->IsListMoving(); }, 60))
        << "the list slides away while the board plays";
    const auto visuals = list->FindProperty("ShowVisualsOnHoItemFound", "");
    ASSERT_TRUE(visuals);
    EXPECT_FALSE(visuals->GetBoolValue()) << "no find flies to the list the board covers";
    // Slid by its height and more: its band lies below the screen.
    const auto band = Find<CWidget>("Scene.Item list.List band");
    ASSERT_TRUE(band);
    EXPECT_GE(band->GetPositionAbsolute().y, 768.0f);

    const auto button = Find<CWidget>("HUDScene.Game hints.Hint button");
    const auto first = Find<CParticleEffect2D>("Scene.Board.Mahjong.Hint sparkle 1");
    const auto second = Find<CParticleEffect2D>("Scene.Board.Mahjong.Hint sparkle 2");
    ASSERT_TRUE(button && first && second);
    ASSERT_TRUE(FramesUntil([&] { return Shown("HUDScene.Game hints") && Shown("HUDScene.Game hints.Hint button"); }, 30))
        << "the lamp shows here";
    EXPECT_FALSE(Shown("HUDScene.Game hints.Lantern")) << "the game's lantern does not";
    EXPECT_FALSE(first->IsPlaying() || second->IsPlaying());
    // The hints keep their cooldown of a second from the start of the Extras' play time.
    ASSERT_TRUE(FramesUntil([&] { return project_->GetGameContentValue() >= 1000; }, 60));
    Click(kHintX, kHintY);
    Frames(1);
    ASSERT_TRUE(first->IsPlaying() && second->IsPlaying()) << "the board shows its own hint";
    const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    ASSERT_TRUE(hints && !hints->GetHintPath().empty());
    EXPECT_EQ(hints->GetHintPath().back()->kind, SHintData::kHiddenObjects);
    EXPECT_FALSE(hints->GetHintPath().back()->hoItem) << "no item of the scene is pointed at";
    // Each sparkle stands on a tile of one free matching pair.
    const auto on = [](const Piece& piece, const CParticleEffect2D& sparkle) {
        const vec2 at = piece->GetPositionAbsolute();
        const vec2 spot = sparkle.GetPositionAbsolute();
        return std::fabs(at.x - spot.x) < 0.5f && std::fabs(at.y - spot.y) < 0.5f;
    };
    Piece a, b;
    for (const Piece& piece : Standing()) {
        if (on(piece, *first))
            a = piece;
        if (on(piece, *second))
            b = piece;
    }
    ASSERT_TRUE(a && b && a != b);
    EXPECT_TRUE(Board()->IsPieceFree(a.get()) && Board()->IsPieceFree(b.get()));
    EXPECT_TRUE(Board()->PiecesMatch(a.get(), b.get()));
    EXPECT_TRUE(button->IsNoInput()) << "the lamp recharges";

    // Back on the page, the Extras show no lamp again; the board left paused hands the scene
    // back to its list, which starts up again and lets finds fly to it.
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return !Shown("HUDScene.Game hints"); }, 90));
    EXPECT_TRUE(visuals->GetBoolValue());
    EXPECT_TRUE(list->IsListMoving() || list->GetOpenProgress() > 0.0f);
}

// Clicks on free matching pairs, read from the live board, until the game's items are found:
// a flower pair finds an item and flies to it, an ordinary pair only goes. Half-way through a
// save and reload brings the board back as it was, every tile drawn and tinted as it is free;
// the pair that finds the last item wins the game.
TEST_F(MahjongPlayTest, FreeMatchingPairsAreTakenByClicksUntilTheThreeItemsAreFound) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return Board() && !Board()->IsTimeFrozen(); }, 30));
    bool reloaded = false;
    int pairs = 0;
    for (int turn = 0; turn < 12 && Game() && Game()->GetFoundItems() < 3; ++turn) {
        const auto board = Board();
        ASSERT_TRUE(board);
        const std::pair<Piece, Piece> pair = FreePair();
        const Piece first = pair.first, second = pair.second;
        ASSERT_TRUE(first && second) << "no free pair after " << pairs << " pairs";
        const int found = Game()->GetFoundItems();
        const bool flower = first->IsHOPicker();
        const std::size_t before = Standing().size();
        ClickPiece(first);
        Frames(1);
        EXPECT_EQ(board->GetSelectedPiece(), first) << "the first click selects";
        ClickPiece(second);
        Frames(1);
        EXPECT_TRUE(first->IsCollected() && second->IsCollected()) << "the pair is taken";
        ++pairs;
        // The pair that finds the last item: the game's win follows.
        if (flower && found == 2)
            break;
        EXPECT_EQ(Standing().size(), before - 2);
        ASSERT_TRUE(FramesUntil([&] { return Gone(first) && Gone(second); }, 90)) << "the pair goes";
        ASSERT_TRUE(StandStill());
        ASSERT_TRUE(FramesUntil([&] { return Game()->GetFoundItems() == found + (flower ? 1 : 0); }, 60))
            << (flower ? "a flower pair finds an item" : "an ordinary pair finds none");
        if (reloaded || Game()->GetFoundItems() != 1)
            continue;

        // Half-way: the board comes back from the save as it stood.
        const std::map<std::string, Cell> cells = Cells();
        std::set<std::string> gone;
        for (const Piece& piece : AllPieces())
            if (piece->IsCollected() || Gone(piece))
                gone.insert(piece->GetName());
        ASSERT_EQ(cells.size() + gone.size(), 24u);
        ASSERT_TRUE(SaveAndReload()) << Current();
        reloaded = true;
        ASSERT_TRUE(Board() && Game());
        ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30)) << "the game plays the board on";
        EXPECT_EQ(Game()->GetFoundItems(), 1);
        EXPECT_EQ(Cells(), cells) << "the tiles left stand in their cells";
        for (const Piece& piece : AllPieces()) {
            if (!gone.contains(piece->GetName()))
                continue;
            EXPECT_TRUE(Gone(piece)) << piece->GetName();
            EXPECT_NE(Board()->PieceAt(piece->GetLayer(), piece->GetColumn(), piece->GetRow()), piece)
                << piece->GetName() << " is out of the grid";
        }
        EXPECT_EQ(Counter(), std::to_string(Board()->CountAvailablePairs()));
        ExpectEveryTileDrawn();
    }
    ASSERT_TRUE(reloaded);
    ASSERT_TRUE(Game());
    // The pair that finds the last item on its way there, the shuffle button fading.
    Frames(8);
    ExpectFrame("mahjong_last_pair");
    ASSERT_TRUE(Board()) << "the board stays while its win plays";
    // Apart from the renderer: an outer cell of the bottom layer that is empty now shows the
    // cloth "#2A5C47" (the cells of columns 0 and 3 have nothing above them).
    bool clothSeen = false;
    for (const int column : {0, 3})
        for (int row = 0; row < 4 && !clothSeen; ++row)
            if (const Piece piece = Board()->PieceAt(0, column, row); !piece || piece->IsCollected()) {
                if (piece && !Gone(piece))
                    continue;
                SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
                ExpectColour(PixelAt(X(column), Y(row)), 0x2A5C47, 10);
                clothSeen = true;
            }
    EXPECT_TRUE(clothSeen) << "every outer cell still holds a tile";
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsCompleted(); }, 90)) << "the last item wins the game";
    EXPECT_EQ(Game()->GetFoundItems(), 3);
    // Once the win has played the game ends and takes its board away; the cloth shows where
    // the tiles stood.
    EXPECT_TRUE(FramesUntil([&] { return !Board(); }, 90));
    EXPECT_FALSE(Game()->IsActive());
    ExpectColour(PixelAt(X(1), Y(3)), 0x2A5C47, 10);
    // The won game says so, as every other board does.
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Solved"); }, 30));
}

// The shuffle button deals the tiles left onto new cells: every tile moves, the counter follows,
// and the button takes no click until its five seconds of recharge have run.
TEST_F(MahjongPlayTest, TheShuffleButtonMovesEveryTileAndRechargesForFiveSeconds) {
    if (!Open())
        return;
    const auto button = Find<CWidget>("Scene.Board.Shuffle");
    ASSERT_TRUE(Board() && button);
    ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30));
    // A tile picked before the shuffle is let go.
    const Piece free = Board()->PieceAt(2, 1, 1);
    ASSERT_TRUE(free && Board()->IsPieceFree(free.get()));
    ClickPiece(free);
    Frames(1);
    EXPECT_EQ(Board()->GetSelectedPiece(), free);

    const std::map<std::string, Cell> before = Cells();
    Click(kShuffleX, kShuffleY);
    Frames(1);
    EXPECT_TRUE(button->IsNoInput()) << "recharging";
    EXPECT_FALSE(Board()->GetSelectedPiece());
    int moving = 0;
    for (const Piece& piece : Standing())
        moving += piece->GetAnimationState() == CMahjongPiece::kMoving ? 1 : 0;
    EXPECT_EQ(moving, 24) << "every tile moves";
    ASSERT_TRUE(StandStill());
    EXPECT_EQ(Standing().size(), 24u);
    EXPECT_NE(Cells(), before);
    EXPECT_EQ(Counter(), std::to_string(Board()->CountAvailablePairs()));
    EXPECT_FALSE(Board()->DealFellBack());
    // Still recharging after the move: a click does nothing.
    EXPECT_TRUE(button->IsNoInput());
    Click(kShuffleX, kShuffleY);
    Frames(1);
    EXPECT_EQ(Standing().front()->GetAnimationState(), CMahjongPiece::kIdle);
    // Five seconds of recharge from the click, one of them gone with the move.
    int frames = 0;
    EXPECT_TRUE(FramesUntil([&] { ++frames; return !button->IsNoInput(); }, 600)) << "ready again";
    EXPECT_GT(frames, 60) << "not before the recharge has run";
    Click(kShuffleX, kShuffleY);
    Frames(1);
    EXPECT_EQ(Standing().front()->GetAnimationState(), CMahjongPiece::kMoving) << "a second shuffle";
}

// "Start over" gets the framework's answer and changes nothing; a skip hands the scene back to
// the item list and leaves the board as it is, the game still to be won.
TEST_F(MahjongPlayTest, StartOverOnlySaysSoAndASkipLeavesTheBoardToTheGame) {
    if (!Open())
        return;
    ASSERT_TRUE(Board() && Game());
    ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30));
    MahjongComments comments;
    const std::map<std::string, Cell> before = Cells();
    Reset(kStartOverX, kStartOverY);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Cells(), before);

    // The board plays in the hidden-object style and never reaches the HUD, so the HUD offers
    // no skip here; what the board does with a skip is its answer to the request the HUD makes
    // elsewhere.
    EXPECT_FALSE(Skip()) << "no skip button to click";
    Board()->RequestSkip();
    Frames(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped"}));
    EXPECT_EQ(Cells(), before) << "no tile taken or moved";
    EXPECT_FALSE(Board()->IsFinished());
    EXPECT_EQ(Game()->GetFoundItems(), 0);
    EXPECT_FALSE(Game()->IsCompleted());
}

// The game closed while the shuffle button's deal moves the tiles: continued, every tile stands
// on its cell and takes clicks, the counter counts the pairs free, and the board is played on
// by clicks until its three items are found, every tile drawn and tinted as it is free (by the
// frame) after the reload and after each pair.
TEST_F(MahjongPlayTest, AGameClosedWhileTheShuffleMovesTheTilesGoesOnWithEveryTileOnItsCell) {
    if (!Open())
        return;
    ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30));
    Click(kShuffleX, kShuffleY);
    // Half-way through the second of the move.
    Frames(8);
    int moving = 0;
    for (const Piece& piece : Standing())
        moving += piece->GetAnimationState() == CMahjongPiece::kMoving ? 1 : 0;
    ASSERT_EQ(moving, 24) << "closed while the tiles move";

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board() && Game());
    ASSERT_TRUE(FramesUntil([&] { return !Board()->IsTimeFrozen(); }, 30)) << "the game plays the board on";
    const std::vector<Piece> standing = Standing();
    EXPECT_EQ(standing.size(), 24u);
    for (const Piece& piece : standing) {
        SCOPED_TRACE(piece->GetName());
        EXPECT_EQ(piece->GetAnimationState(), CMahjongPiece::kIdle);
        EXPECT_FALSE(piece->IsNoInput()) << "takes clicks";
        const vec2 cell = Board()->CellPosition(piece->GetLayer(), piece->GetColumn(), piece->GetRow(),
                                                piece->GetWidth(), piece->GetHeight());
        EXPECT_NEAR(piece->GetPosition().x, cell.x, 0.01f);
        EXPECT_NEAR(piece->GetPosition().y, cell.y, 0.01f);
    }
    EXPECT_EQ(Counter(), std::to_string(Board()->CountAvailablePairs()));
    ASSERT_NE(Counter(), "0");
    ExpectEveryTileDrawn();

    for (int turn = 0; turn < 12 && Game()->GetFoundItems() < 3; ++turn) {
        const std::pair<Piece, Piece> pair = FreePair();
        ASSERT_TRUE(pair.first && pair.second) << "no free pair after " << turn << " pairs";
        const int found = Game()->GetFoundItems();
        const bool flower = pair.first->IsHOPicker();
        ClickPiece(pair.first);
        Frames(1);
        ClickPiece(pair.second);
        Frames(1);
        ASSERT_TRUE(pair.first->IsCollected() && pair.second->IsCollected()) << "the pair is taken by its clicks";
        if (flower && found == 2)
            break;
        ASSERT_TRUE(FramesUntil([&] { return Gone(pair.first) && Gone(pair.second); }, 90));
        ASSERT_TRUE(StandStill());
        ASSERT_TRUE(FramesUntil([&] { return Game()->GetFoundItems() == found + (flower ? 1 : 0); }, 60));
        ExpectEveryTileDrawn();
    }
    ASSERT_TRUE(FramesUntil([&] { return Game()->IsCompleted(); }, 120)) << "the last item wins the game";
    EXPECT_EQ(Game()->GetFoundItems(), 3);
}

} // namespace mahjong_demo
} // namespace
} // namespace Velto::Test
