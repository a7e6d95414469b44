// The Extras' mahjong, opened from the sixth Puzzles page: a board of 24 tiles in three layers
// dealt from the scene's kinds with the road's seed, each tile with its face and its kind's hit
// map; the fresh board is compared with a golden frame and a blocked tile shows the tint.
#include <gtest/gtest.h>

#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <set>
#include <string>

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
}

} // namespace
} // namespace Velto::Test
