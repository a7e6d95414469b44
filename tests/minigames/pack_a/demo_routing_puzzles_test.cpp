// The Extras' harbor and jumping blocks played by SDL input. Harbor: two clicks and one drag
// released past half way bring the three ships home; the solved board keeps every ship and
// harbor over a save; a skip while a ship sails to a wrong harbor leaves exactly the home ships
// in place. Jumping blocks: the frogs' eight moves swap the groups; "Start over" shows the
// base's comment and moves nothing.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/pack_a/harbor_minigame.h"
#include "minigames/pack_a/jumping_blocks_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The last row of the Extras' first page: the page at (132, 60), tiles 96 x 72 at y 416.
constexpr int kHarborTileX = 132 + 32 + 48, kHarborTileY = 60 + 416 + 36;
constexpr int kJumpingTileX = 132 + 160 + 48, kJumpingTileY = 60 + 416 + 36;
constexpr int kFrogsStartOverX = 928, kFrogsStartOverY = 704;

const char* const kHarborNames[] = {"North", "East", "South", "West"};

void ExpectRgb(const std::array<int, 3>& pixel, int rgb, const char* what) {
    EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 8) << what;
    EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 8) << what;
    EXPECT_NEAR(pixel[2], rgb & 0xFF, 8) << what;
}

class HarborPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Harbor", kHarborTileX, kHarborTileY, "Scene.Harbor"); }
    std::shared_ptr<CHarborMinigame> Board() const { return DynamicCast<CHarborMinigame>(Minigame()); }
    std::shared_ptr<CHarbor> Harbor(const std::string& name) const { return Find<CHarbor>("Scene.Harbor.Harbor " + name); }
    std::shared_ptr<CHarborMGShip> Ship(const std::string& name) const {
        return Find<CHarborMGShip>("Scene.Harbor.Ship " + name);
    }
    // Each harbor's "Cur Ship" in the order of kHarborNames, "-" for none.
    std::string Ships() const {
        std::string text;
        for (const char* name : kHarborNames) {
            const auto harbor = Harbor(name);
            const auto ship = harbor ? harbor->GetCurrentShip() : nullptr;
            text += ship ? ship->GetName().substr(5) : "-";
            text += ';';
        }
        return text;
    }
    // Each ship's "Current Harbor" and place: both must name the same harbor.
    void ExpectShipsHome(const std::string& ships) const {
        for (const char* name : kHarborNames) {
            const auto harbor = Harbor(name);
            const auto ship = harbor->GetCurrentShip();
            if (!ship)
                continue;
            EXPECT_EQ(ship->GetCurrentHarbor(), harbor) << ships << " " << name;
            EXPECT_NEAR(ship->GetPositionAbsolute().x, harbor->GetPositionAbsolute().x, 1e-3f) << name;
            EXPECT_NEAR(ship->GetPositionAbsolute().y, harbor->GetPositionAbsolute().y, 1e-3f) << name;
        }
    }
    void Dock(const std::shared_ptr<CHarborMGShip>& ship) {
        EXPECT_TRUE(FramesUntil([&] { return !ship->IsSailing(); }, 120)) << ship->GetName();
        Frames(2);
    }
    void ClickShip(const std::string& name) {
        const auto ship = Ship(name);
        ASSERT_TRUE(ship);
        const vec2 at = ship->GetPositionAbsolute();
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        ASSERT_TRUE(ship->IsSailing()) << name;
    }
};

constexpr const char* kHarborStart = "-;Red;Blue;Green;";
constexpr const char* kHarborSolved = "Red;Blue;Green;-;";

TEST_F(HarborPlayTest, TwoClicksAndADragPastHalfWayBringTheShipsHomeAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(Ships(), kHarborStart);
    ClickShip("Red");
    EXPECT_EQ(Ships(), "Red;-;Blue;Green;") << "north reserved while the ship sails";
    Dock(Ship("Red"));
    // Blue from the south along the link to the east, let go at 70 % of the way.
    const auto blue = Ship("Blue");
    Button(512, 568, true);
    for (int step = 1; step <= 7; ++step)
        MoveTo(512 + 20 * step, static_cast<int>(std::lround(568.0 - 18.4 * step)));
    EXPECT_NEAR(blue->GetPositionAbsolute().x, 652.0f, 2.0f) << "on the link";
    EXPECT_NEAR(blue->GetPositionAbsolute().y, 439.2f, 2.0f);
    Button(652, 439, false);
    Dock(blue);
    EXPECT_EQ(blue->GetCurrentHarbor(), Harbor("East"));
    EXPECT_FALSE(board->IsFinished());
    ClickShip("Green");
    Dock(Ship("Green"));
    EXPECT_EQ(Ships(), kHarborSolved);
    ExpectShipsHome(kHarborSolved);
    EXPECT_TRUE(board->IsFinished());
    for (const char* name : kHarborNames)
        EXPECT_TRUE(Harbor(name)->IsLocked()) << name;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("harbor_solved");
    // The hulls' colours at the harbors' centres, from the pictures' own "#E63946" and
    // "#2A9D8F"; the west harbor's spare ring shows its slate "#4A5A68".
    ExpectRgb(PixelAt(512, 200), 0xE63946, "red in the north");
    ExpectRgb(PixelAt(512, 568), 0x2A9D8F, "green in the south");
    ExpectRgb(PixelAt(312, 384), 0x4A5A68, "the spare is empty");

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Ships(), kHarborSolved);
    ExpectShipsHome(kHarborSolved);
    for (const char* name : kHarborNames)
        EXPECT_TRUE(Harbor(name)->IsLocked()) << name;
    EXPECT_TRUE(Log().empty());
    ExpectFrame("harbor_solved");
}

TEST_F(HarborPlayTest, ASkipWhileAShipSailsToAWrongHarborLeavesExactlyTheHomeShips) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    // Green's first free link is the north, Red's home.
    ClickShip("Green");
    const auto green = Ship("Green");
    EXPECT_EQ(green->GetDestination(), Harbor("North"));
    Frames(3);
    ASSERT_TRUE(green->IsSailing());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_FALSE(green->IsSailing());
    EXPECT_EQ(Ships(), kHarborSolved);
    ExpectShipsHome(kHarborSolved);
    Frames(60);
    EXPECT_EQ(Ships(), kHarborSolved) << "no voyage goes on after the finish";
    EXPECT_EQ(green->GetCurrentHarbor(), Harbor("South"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Ships(), kHarborSolved);
    ExpectShipsHome(kHarborSolved);
}

// The comments the minigame asks the live "Minor" comment to show.
class FrogComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class FrogComments final : public ICommentService {
public:
    FrogComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~FrogComments() override { SetCommentService(previous_); }
    FrogComments(const FrogComments&) = delete;
    FrogComments& operator=(const FrogComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<FrogComment> comment = std::make_shared<FrogComment>();

private:
    ICommentService* previous_;
};

class JumpingBlocksPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_JumpingBlocks", kJumpingTileX, kJumpingTileY, "Scene.Jumping"); }
    std::shared_ptr<CJumpingBlocksMinigame> Game() const { return DynamicCast<CJumpingBlocksMinigame>(Minigame()); }
    std::shared_ptr<CJumpingBlocksBoard> Board() const { return Find<CJumpingBlocksBoard>("Scene.Jumping.Board"); }
    // The pads' block types left to right, read from the blocks' saved cells.
    std::string Types() const {
        std::string text(5, '?');
        for (int n = 0; n < 5; ++n)
            if (const auto block = Find<CJumpingBlock>("Scene.Jumping.Board.JumpingBlock" + std::to_string(n)))
                if (block->GetColumn() < 5)
                    text[block->GetColumn()] = static_cast<char>('0' + block->GetBlockType());
        return text;
    }
    // Pads 112 apart from x 232, 96 wide, at y 336.
    void ClickPad(int column) { Click(232 + 112 * column + 48, 336 + 48); }
};

TEST_F(JumpingBlocksPlayTest, TheFrogsEightMovesSwapTheGroupsAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    EXPECT_EQ(Types(), "11022");
    const int moves[] = {1, 3, 4, 2, 0, 1, 3, 2};
    for (const int pad : moves) {
        EXPECT_FALSE(game->IsFinished());
        ClickPad(pad);
        Frames(1);
    }
    EXPECT_EQ(Types(), "22011");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("jumping_blocks_solved");
    // A toad's body on the first pad and a frog's on the last, from the pictures' "#A0785A"
    // and "#8BC34A" at the body's centre, 52 below the pad's top.
    ExpectRgb(PixelAt(280, 388), 0xA0785A, "a toad left");
    ExpectRgb(PixelAt(728, 388), 0x8BC34A, "a frog right");

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Game();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Types(), "22011");
    const auto empty = Find<CJumpingBlock>("Scene.Jumping.Board.JumpingBlock4");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetBlockType(), CJumpingBlock::kEmpty);
    EXPECT_EQ(empty->GetColumn(), 2u);
    EXPECT_EQ(empty->GetRow(), 0u);
    EXPECT_TRUE(Log().empty());
    ExpectFrame("jumping_blocks_solved");
}

TEST_F(JumpingBlocksPlayTest, StartOverShowsTheBaseCommentAndMovesNothing) {
    if (!Open())
        return;
    FrogComments comments;
    ClickPad(1);
    EXPECT_EQ(Types(), "10122");
    Click(kFrogsStartOverX, kFrogsStartOverY);
    Frames(2);
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Types(), "10122");
    EXPECT_FALSE(Game()->IsFinished());
}

} // namespace
} // namespace Velto::Test
