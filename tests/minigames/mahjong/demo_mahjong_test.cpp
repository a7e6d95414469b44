// The Extras' mahjong, opened from the sixth Puzzles page: a board of 24 tiles in three layers
// dealt from the scene's kinds with the road's seed, each tile with its face and its kind's hit
// map; the fresh board is compared with a golden frame and a blocked tile shows the tint; its
// counter and its shuffle button are used through the real input path.
#include <gtest/gtest.h>

#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The sixth page's tile at (416, 32) of the panel at (132, 60).
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 32 + 36;
// "Pieces" stands at (540, 400): layer 0's tile centres are 55 apart from x 430, 75 apart
// from y 250.
constexpr int kBoardX = 540, kBoardY = 400;

class MahjongPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Mahjong", kTileX, kTileY, "Scene.Mahjong", 6); }
    std::shared_ptr<CMahjongMinigame> Board() const { return DynamicCast<CMahjongMinigame>(Minigame()); }
    static int X(int column) { return kBoardX - 110 + 55 * column; }
    static int Y(int row) { return kBoardY - 150 + 75 * row; }
    template <class T>
    std::shared_ptr<T> Object(const std::string& path) const {
        const auto board = Board();
        CHierarchy* hierarchy = board ? board->GetOwningHierarchy() : nullptr;
        return hierarchy != nullptr ? DynamicCast<T>(hierarchy->FindObjectByPath(path)) : nullptr;
    }
    using Piece = std::shared_ptr<CMahjongPiece>;
    // The tiles still on the board, in layer, column, row order.
    std::vector<Piece> Standing() const {
        std::vector<Piece> out;
        const auto board = Board();
        for (int layer = 0; layer < 3; ++layer)
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    if (const Piece piece = board->PieceAt(layer, column, row); piece && !piece->IsCollected())
                        out.push_back(piece);
        return out;
    }
    void ClickPiece(const Piece& piece) {
        const vec2 at = piece->GetPositionAbsolute();
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    bool StandStill() {
        return FramesUntil([&] {
            for (const Piece& piece : Standing())
                if (piece->GetAnimationState() != CMahjongPiece::kIdle)
                    return false;
            return true;
        }, 120);
    }
    std::string Counter() const {
        const auto label = Object<CLabel>("Scene.Counter");
        return label ? label->GetText() : std::string("no counter");
    }
};

TEST_F(MahjongPlayTest, TheBoardIsDealtOnItsThreeLayersWithFacesAndHitMaps) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetLayers(), 3);
    EXPECT_EQ(board->GetColumns(), 4);
    EXPECT_EQ(board->GetRows(), 4);
    EXPECT_EQ(board->GetPieceCount(), 24);
    EXPECT_EQ(board->GetDealtPairs().size(), 12u);
    std::set<std::string> faces;
    int pieces = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                if (const auto piece = board->PieceAt(layer, column, row)) {
                    ++pieces;
                    EXPECT_FALSE(piece->GetTextureName().empty()) << piece->GetName();
                    EXPECT_FALSE(piece->GetHitmapFile().empty()) << piece->GetName();
                    faces.insert(piece->GetTextureName());
                }
    EXPECT_EQ(pieces, 24);
    EXPECT_GE(faces.size(), 4u);
    // Layer 0's tile in column 1 of the bottom row has tiles on both sides; the top layer's
    // tiles are free.
    const auto blocked = board->PieceAt(0, 1, 3);
    ASSERT_TRUE(blocked);
    EXPECT_FALSE(board->IsPieceFree(blocked.get()));
    EXPECT_TRUE(board->IsPieceFree(board->PieceAt(2, 1, 1).get()));
    // The kind's hit map: the rounded corner is no part of the tile, its middle is.
    const auto top = board->PieceAt(2, 1, 1);
    const vec2 middle = top->GetPositionAbsolute();
    EXPECT_TRUE(top->HitTest(middle.x, middle.y));
    EXPECT_FALSE(top->HitTest(middle.x - 29.0f, middle.y - 39.0f));
    EXPECT_TRUE(top->HitTest(middle.x - 20.0f, middle.y - 30.0f));
    EXPECT_TRUE(top->GetHitmap()) << top->GetHitmapFile();
}

TEST_F(MahjongPlayTest, TheFreshBoardMatchesItsGoldenFrameAndABlockedTileIsTinted) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    Frames(10);
    ExpectFrame("mahjong_fresh");
    // From the pictures: the tile's ivory "#F4EBD0" under the "Not collectable color"
    // (1, 0.9, 0.9), near the upper left of the blocked tile in column 1 of the bottom row;
    // the cloth "#2A5C47" left of the board.
    ExpectColour(PixelAt(X(1) - 18, Y(3) - 28), 0xF4D4BB, 6);
    ExpectColour(PixelAt(330, 400), 0x2A5C47, 10);
    // The shuffle button's brass disc "#C9B37E" above its arrows, and the gradient's dark green
    // at its corner, where the disc leaves the picture clear.
    ExpectColour(PixelAt(820, 570), 0xC9B37E, 8);
    EXPECT_LT(PixelAt(789, 561)[1], 0x60) << "no box around the disc";
    EXPECT_GT(PixelAt(789, 561)[1], 0x30);
}

// The Extras' board has no hidden-object instance around it: it waits for one to resume it, so
// its tiles take no click, while its counter and its shuffle button work.
TEST_F(MahjongPlayTest, TheShuffleButtonMovesEveryTileAndRechargesForFiveSeconds) {
    if (!Open())
        return;
    const auto button = Object<CWidget>("Scene.Shuffle");
    ASSERT_TRUE(Board() && button);
    EXPECT_EQ(Counter(), std::to_string(Board()->CountAvailablePairs()));
    EXPECT_NE(Counter(), "0");
    const Piece free = Board()->PieceAt(2, 1, 1);
    ASSERT_TRUE(free && Board()->IsPieceFree(free.get()));
    ClickPiece(free);
    Frames(1);
    EXPECT_FALSE(Board()->GetSelectedPiece()) << "no instance has resumed the board";

    Click(788 + 32, 560 + 32);
    Frames(1);
    EXPECT_TRUE(button->IsNoInput()) << "recharging";
    int moving = 0;
    for (const Piece& piece : Standing())
        moving += piece->GetAnimationState() == CMahjongPiece::kMoving ? 1 : 0;
    EXPECT_EQ(moving, 24) << "every tile moves";
    ASSERT_TRUE(StandStill());
    EXPECT_EQ(Standing().size(), 24u);
    EXPECT_EQ(Counter(), std::to_string(Board()->CountAvailablePairs()));
    EXPECT_FALSE(Board()->DealFellBack());
    // Still recharging after the move: a click does nothing.
    EXPECT_TRUE(button->IsNoInput());
    Click(788 + 32, 560 + 32);
    Frames(1);
    EXPECT_EQ(Standing().front()->GetAnimationState(), CMahjongPiece::kIdle);
    // Five seconds of recharge from the click, one of them gone with the move.
    int frames = 0;
    EXPECT_TRUE(FramesUntil([&] { ++frames; return !button->IsNoInput(); }, 600)) << "ready again";
    EXPECT_GT(frames, 60) << "not before the recharge has run";
    Click(788 + 32, 560 + 32);
    Frames(1);
    EXPECT_EQ(Standing().front()->GetAnimationState(), CMahjongPiece::kMoving) << "a second shuffle";
}

} // namespace
} // namespace Velto::Test
