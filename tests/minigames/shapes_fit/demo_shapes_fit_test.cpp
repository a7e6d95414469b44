// The Extras' two shapes-fit boards played by SDL input, on the third page of tiles. The first:
// four tetrominoes from their homes onto the 4 x 4 board, the bar once onto the shelf where it
// may not rest; the bar and the L light the lamp, a save between keeps the placed blocks and
// lights it again, and the last block wins. A skip of a fresh board glides the blocks home in a
// second, and its reset is the base one. The second: three trominoes onto the 3 x 3 board, each
// at its own cell, and the finished board survives a save.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/shapes_fit/shapes_fit2_block.h"
#include "minigames/shapes_fit/shapes_fit2_minigame.h"
#include "minigames/shapes_fit/shapes_fit_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The third page's tiles at (32, 160) and (160, 160).
constexpr int kShapesTileX = 132 + 32 + 48, kShapesTileY = 60 + 160 + 36;
constexpr int kShapes2TileX = 132 + 160 + 48, kShapes2TileY = 60 + 160 + 36;
// The first board's top-left corner and its cell.
constexpr float kBoardX = 392.0f, kBoardY = 140.0f, kShapesCell = 80.0f;

std::string At(const vec2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f", v.x, v.y);
    return text;
}

class ShapesComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class ShapesComments final : public ICommentService {
public:
    ShapesComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~ShapesComments() override { SetCommentService(previous_); }
    ShapesComments(const ShapesComments&) = delete;
    ShapesComments& operator=(const ShapesComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<ShapesComment> comment = std::make_shared<ShapesComment>();

private:
    ICommentService* previous_;
};

class ShapesPlay : public PuzzleGame {
protected:
    // Pressed at a point of the block, carried slowly in thirty moves (a quick short one is the
    // input's fast grab), released at the point.
    void SlowDrag(const vec2& from, const vec2& to) {
        const int ax = static_cast<int>(std::lround(from.x)), ay = static_cast<int>(std::lround(from.y));
        const int bx = static_cast<int>(std::lround(to.x)), by = static_cast<int>(std::lround(to.y));
        Button(ax, ay, true);
        for (int step = 1; step <= 30; ++step) {
            MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
            Frame();
        }
        Button(bx, by, false);
        Frames(3);
    }
};

class ShapesFitPlayTest : public ShapesPlay {
protected:
    bool Open() { return OpenPuzzle("PZ_ShapesFit", kShapesTileX, kShapesTileY, "Scene.Shapes", 3); }
    std::shared_ptr<CShapesFitMinigame> Game() const { return DynamicCast<CShapesFitMinigame>(Minigame()); }
    // The blocks in their order: the bar, the L, the square, the J.
    std::shared_ptr<CMinigameObject> Block(int i) const {
        const auto game = Game();
        return game && game->GetBlocks().size() == 4 ? game->GetBlocks()[static_cast<std::size_t>(i)] : nullptr;
    }
    // A point inside a filled cell of each block, from its corner.
    static vec2 Hold(int i) { return i == 3 ? vec2{120.0f, 40.0f} : vec2{40.0f, 40.0f}; }
    // The block's corner carried to the point.
    void Carry(int i, const vec2& corner) {
        const vec2 from = Block(i)->GetPositionAbsolute();
        const vec2 hold = Hold(i);
        SlowDrag({from.x + hold.x, from.y + hold.y}, {corner.x + hold.x, corner.y + hold.y});
    }
    // Where each block was authored: the bar on the top row, the L, the square and the J below.
    static vec2 Place(int i) {
        static constexpr std::array<std::array<float, 2>, 4> cells{{{0, 0}, {0, 1}, {1, 1}, {2, 1}}};
        return {kBoardX + cells[static_cast<std::size_t>(i)][0] * kShapesCell, kBoardY + cells[static_cast<std::size_t>(i)][1] * kShapesCell};
    }
};

TEST_F(ShapesFitPlayTest, BlocksCarriedOntoTheBoardLightTheLampSurviveASaveAndWin) {
    if (!Open())
        return;
    auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(Block(3));
    // Four blocks over two tall homes of 400 from y = 120: a quarter and three quarters down each.
    EXPECT_EQ(At(Block(0)->GetPositionAbsolute()), At({40.0f, 220.0f}));
    EXPECT_EQ(At(Block(1)->GetPositionAbsolute()), At({40.0f, 420.0f}));
    EXPECT_EQ(At(Block(2)->GetPositionAbsolute()), At({800.0f, 220.0f}));
    EXPECT_EQ(At(Block(3)->GetPositionAbsolute()), At({800.0f, 420.0f}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(Block(i)->GetSavedPosition()), At(Place(i))) << i;

    // Onto the shelf: the corner (420, 580) lies on it; the first free point back along the
    // drag from (40, 220) is 20 % of the drag higher, (420, 508). The block stays in the hand.
    Carry(0, {420.0f, 580.0f});
    EXPECT_EQ(At(Block(0)->GetPositionAbsolute()), At({420.0f, 508.0f}));
    EXPECT_EQ(game->GetBlockInHand(), Block(0));
    EXPECT_TRUE(ShapeGrid::IsUnset(game->GetBlockPositions()[0]));
    // The bar and the L at their places: the set is valid and the lamp lit.
    Carry(0, Place(0));
    Carry(1, Place(1));
    EXPECT_EQ(At(game->GetBlockPositions()[0]), At({0.0f, 0.0f}));
    EXPECT_EQ(At(game->GetBlockPositions()[1]), At({0.0f, 1.0f}));
    EXPECT_EQ(Block(0)->GetParent()->GetName(), "Board");
    EXPECT_FALSE(game->GetBlockInHand());
    ASSERT_EQ(game->GetSets().size(), 1u);
    EXPECT_TRUE(game->GetSets()[0].valid);
    EXPECT_TRUE(Shown("Scene.Lamp on"));
    EXPECT_FALSE(game->IsFinished());

    ASSERT_TRUE(SaveAndReload()) << Current();
    game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(Block(3));
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(At(game->GetBlockPositions()[0]), At({0.0f, 0.0f}));
    EXPECT_EQ(At(game->GetBlockPositions()[1]), At({0.0f, 1.0f}));
    EXPECT_TRUE(ShapeGrid::IsUnset(game->GetBlockPositions()[2]));
    EXPECT_EQ(At(Block(1)->GetPositionAbsolute()), At(Place(1)));
    EXPECT_EQ(At(Block(2)->GetSavedPosition()), At(Place(2)));
    ASSERT_EQ(game->GetSets().size(), 1u);
    EXPECT_TRUE(game->GetSets()[0].valid) << "the loaded set fired valid again";
    EXPECT_TRUE(Shown("Scene.Lamp on"));

    Carry(2, Place(2));
    EXPECT_FALSE(game->IsFinished());
    Carry(3, Place(3));
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    for (const vec2& at : game->GetBlockPositions())
        EXPECT_EQ(At(at), At({0.0f, 0.0f}));
    EXPECT_TRUE(game->GetSets()[0].valid);
    Frames(120);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("shapes_fit_solved");
    // Worked out apart from the renderer: the bar's red inside its first cell, the square's
    // teal inside its own, and the lit lamp's yellow at its centre.
    ExpectColour(PixelAt(static_cast<int>(kBoardX) + 40, static_cast<int>(kBoardY) + 40), 0xD1495B);
    ExpectColour(PixelAt(static_cast<int>(kBoardX + kShapesCell) + 40, static_cast<int>(kBoardY + kShapesCell) + 40), 0x00798C);
    ExpectColour(PixelAt(912, 76), 0xFFD34E);
}

TEST_F(ShapesFitPlayTest, ASkipGlidesTheFreshBlocksHomeInASecondAndTheResetIsTheBaseOne) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ShapesComments comments;
    game->Reset();
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_FALSE(game->IsFinished()) << "the blocks are still gliding";
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 90));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(Block(i)->GetPositionAbsolute()), At(Place(i))) << i;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(game->GetSets()[0].valid);
}

class ShapesFit2PlayTest : public ShapesPlay {
protected:
    bool Open() { return OpenPuzzle("PZ_ShapesFit2", kShapes2TileX, kShapes2TileY, "Scene.Shapes2", 3); }
    std::shared_ptr<CShapesFit2Minigame> Game() const { return DynamicCast<CShapesFit2Minigame>(Minigame()); }
    std::shared_ptr<CShapesFit2Block> Block(int i) const {
        const auto game = Game();
        return game && game->GetBlocks().size() == 3 ? game->GetBlocks()[static_cast<std::size_t>(i)] : nullptr;
    }
    static vec2 Place(int i) {
        static constexpr std::array<std::array<float, 2>, 3> cells{{{0, 0}, {2, 0}, {0, 1}}};
        return {392.0f + cells[static_cast<std::size_t>(i)][0] * kShapesCell, 224.0f + cells[static_cast<std::size_t>(i)][1] * kShapesCell};
    }
    // The block's corner jumps to the pointer, and a drop rests a twentieth of the drag short
    // of it: the pointer goes that much further than the corner's target.
    void Carry(int i, const vec2& corner) {
        const vec2 from = Block(i)->GetPositionAbsolute();
        const vec2 hold = i == 2 ? vec2{120.0f, 40.0f} : vec2{40.0f, 40.0f};
        const vec2 pointer{from.x + (corner.x - from.x) / 0.95f, from.y + (corner.y - from.y) / 0.95f};
        SlowDrag({from.x + hold.x, from.y + hold.y}, pointer);
    }
};

TEST_F(ShapesFit2PlayTest, EachTrominoCarriedToItsOwnCellWinsAndTheBoardSurvivesASave) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(Block(2));
    for (int i = 0; i < 3; ++i) {
        // Scattered along the strip at y = 500 from x = 60.
        EXPECT_EQ(Block(i)->GetPositionAbsolute().y, 500.0f) << i;
        EXPECT_EQ(At(Block(i)->GetSavedPosition()), At(Place(i))) << i;
    }
    // The last blocks lie on top: they go first.
    for (int i = 2; i >= 0; --i) {
        Carry(i, Place(i));
        EXPECT_EQ(At(Block(i)->GetPositionAbsolute()), At(Place(i))) << i;
        EXPECT_TRUE(Block(i)->IsOnTarget()) << i;
    }
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_FALSE(Block(0)->GetExpectDrag());
    Frames(120);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("shapes_fit2_solved");
    // The green bar fills the board's right column; the orange block the middle cell.
    ExpectColour(PixelAt(392 + 160 + 40, 224 + 120), 0x386641);
    ExpectColour(PixelAt(392 + 80 + 40, 224 + 80 + 40), 0xF2A65A);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Game();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    const auto bar = Find<CShapesFit2Block>("Scene.Shapes2.Pieces.B");
    ASSERT_TRUE(bar);
    EXPECT_EQ(At(bar->GetBoardCoordinates()), At({2.0f, 0.0f}));
    EXPECT_EQ(At(bar->GetPositionAbsolute()), At(Place(1)));
    EXPECT_EQ(At(bar->GetSavedPosition()), At(Place(1)));
}

} // namespace
} // namespace Velto::Test
