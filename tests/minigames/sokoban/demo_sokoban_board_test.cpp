// The Extras' sokoban board, opened from its tile on the fifth Puzzles page through SDL input:
// the grid its "Board Layout" text gives, the player and both crates on their squares, the
// frame against its golden with pixels of the pictures checked apart from the renderer, and a
// save and reload that brings the board back as it was laid out.
#include <gtest/gtest.h>

#include "minigames/framework/base_minigame.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_object.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The tile at (288, 160) of the fifth page's panel at (132, 60).
constexpr int kSokobanTileX = 132 + 288 + 48, kSokobanTileY = 60 + 160 + 36;
// The board's top-left corner on the screen and its squares of 80 pixels.
constexpr int kBoardX = 232, kBoardY = 144, kSquare = 80;

constexpr int ScreenX(int column, int offset) { return kBoardX + column * kSquare + offset; }
constexpr int ScreenY(int row, int offset) { return kBoardY + row * kSquare + offset; }

class SokobanPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Sokoban", kSokobanTileX, kSokobanTileY, "Scene.Sokoban", 5); }
    std::shared_ptr<CSokobanBoard> Board() const { return Find<CSokobanBoard>("Scene.Sokoban.Board"); }
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name) const {
        return Find<T>("Scene.Sokoban.Board." + name);
    }
    static void ExpectOn(const CSokobanBoard& board, const std::shared_ptr<CSokobanObject>& piece, int column,
                         int row) {
        ASSERT_TRUE(piece);
        SCOPED_TRACE(piece->GetName());
        EXPECT_EQ(piece->GetColumn(), column);
        EXPECT_EQ(piece->GetRow(), row);
        EXPECT_FLOAT_EQ(piece->GetPosition().x, (static_cast<float>(column) + 0.5f) * kSquare);
        EXPECT_FLOAT_EQ(piece->GetPosition().y, (static_cast<float>(row) + 0.5f) * kSquare);
        const auto cell = board.GetCellAt(column, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetOccupant(), piece);
    }
    void ExpectLaidOut() {
        const auto board = Board();
        ASSERT_TRUE(board);
        EXPECT_EQ(board->GetColumnCount(), 7);
        EXPECT_EQ(board->GetRowCount(), 6);
        EXPECT_EQ(board->GetCells().size(), 42u);
        EXPECT_EQ(board->FindChild("Cells")->GetChildren().size(), 42u);
        EXPECT_FLOAT_EQ(board->GetCellSize().x, static_cast<float>(kSquare));
        EXPECT_FLOAT_EQ(board->GetCellSize().y, static_cast<float>(kSquare));
        EXPECT_TRUE(board->GetCellAt(3, 0)->IsFinal());
        EXPECT_TRUE(board->GetCellAt(1, 1)->IsBlockTarget());
        EXPECT_TRUE(board->GetCellAt(5, 1)->IsBlockTarget());
        EXPECT_TRUE(board->GetCellAt(3, 3)->IsPlayerTarget());
        EXPECT_FALSE(board->GetCellAt(0, 2)->IsWalkable());
        EXPECT_TRUE(board->GetCellAt(2, 4)->IsWalkable());
        EXPECT_FALSE(board->IsBoardSolved());
        ExpectOn(*board, Piece<CSokobanPlayer>("Player"), 3, 4);
        ExpectOn(*board, Piece<CSokobanBlock>("Crate 1"), 2, 2);
        ExpectOn(*board, Piece<CSokobanBlock>("Crate 2"), 4, 2);
    }
};

TEST_F(SokobanPlayTest, TheBoardShowsItsSquaresWithThePlayerAndTheCratesOnTheirSquaresAndASaveKeepsIt) {
    if (!Open())
        return;
    Frames(3);
    ExpectLaidOut();
    ExpectFrame("sokoban_board");
    // From the pictures of demo/make_puzzles.sh: the wall's stone, a block goal's red frame, the
    // floor, the player's face and a crate's wood.
    ExpectColour(PixelAt(ScreenX(0, 60), ScreenY(0, 10)), 0x354F52);
    ExpectColour(PixelAt(ScreenX(1, 14), ScreenY(1, 40)), 0xBC4749);
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(2, 40)), 0xCAD2C5);
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(4, 48)), 0xF2CC8F);
    ExpectColour(PixelAt(ScreenX(2, 20), ScreenY(2, 36)), 0xBC6C25);
    ExpectColour(PixelAt(ScreenX(4, 20), ScreenY(2, 36)), 0xBC6C25);
    EXPECT_TRUE(Log().empty());

    // A piece put elsewhere before the save comes back on its starting square.
    const auto board = Board();
    board->MoveObjectToCoords(Piece<CSokobanPlayer>("Player"), 1, 4);
    ASSERT_TRUE(SaveAndReload()) << Current();
    Frames(3);
    ExpectLaidOut();
    const auto crate = Piece<CSokobanBlock>("Crate 1");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->FindProperty("Is Movable", "")->GetText(), "1");
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
