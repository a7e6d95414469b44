// The Extras' switchable mosaic played by SDL input. The test finds a piece of the sun (type 4)
// on the dealt cross and brings it to the centre cell by at most three line drags, each a pull
// of whole cells from a big piece and a release. The solved board is a golden, and the saved
// game keeps the arrangement. A second run asks the board's reset (a cross is dealt anew) and
// skips it.
#include <gtest/gtest.h>

#include "minigames/pack_b/switchable_mosaic_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

// The third tile of the third page's second row: the page at (132, 60).
constexpr int kMosaicTileX = 132 + 288 + 48, kMosaicTileY = 60 + 160 + 36;
// The board's upper-left corner on the screen; big pieces of 60.
constexpr int kMosaicBoardX = 242, kMosaicBoardY = 114, kMosaicBig = 60;
constexpr int kMosaicResetX = 928, kMosaicResetY = 704;
constexpr int kSunType = 4;

using MosaicPiece = std::shared_ptr<CMosaicMGPiece>;
using MosaicArrangement = std::map<std::pair<int, int>, std::string>;

class MosaicPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Mosaic", kMosaicTileX, kMosaicTileY, "Scene.Mosaic", 3); }
    std::shared_ptr<CSwitchableMosaicMinigame> Board() const {
        return DynamicCast<CSwitchableMosaicMinigame>(Minigame());
    }
    // The centre of a main cell on the screen.
    std::array<int, 2> Centre(int x, int y) const {
        const vec2 at = Board()->GetCellPosition(x, y);
        return {kMosaicBoardX + static_cast<int>(at.x) + kMosaicBig / 2,
                kMosaicBoardY + static_cast<int>(at.y) + kMosaicBig / 2};
    }
    bool AtRest() const {
        const auto board = Board();
        if (board->HasPendingMoves() || board->IsDragging())
            return false;
        for (const MosaicPiece& piece : board->GetBoardPieces()) {
            const vec2 cell = board->GetCellPosition(piece->GetGridX(), piece->GetGridY());
            if (piece->GetPosition().x != cell.x || piece->GetPosition().y != cell.y)
                return false;
        }
        return true;
    }
    // Pulls the line through main cell (x, y) by whole cells (positive: right or down) in
    // steps of a tenth of a cell, then lets go.
    void DragLine(int x, int y, bool vertical, int cells) {
        const auto from = Centre(x, y);
        const int steps = std::abs(cells) * 10;
        const int sign = cells < 0 ? -1 : 1;
        Button(from[0], from[1], true);
        int px = from[0];
        int py = from[1];
        for (int k = 1; k <= steps; ++k) {
            (vertical ? py : px) = (vertical ? from[1] : from[0]) + sign * k * kMosaicBig / 10;
            MoveTo(px, py);
        }
        Button(px, py, false);
        EXPECT_TRUE(FramesUntil([&] { return AtRest(); }, 120)) << "the line comes to rest";
        Frames(1);
        ++drags;
    }
    // A shift along a ring of nine cells, the short way round.
    static int Shortest(int shift) {
        shift = ((shift % 9) + 9) % 9;
        return shift > 4 ? shift - 9 : shift;
    }
    MosaicArrangement Arrangement() const {
        MosaicArrangement cells;
        for (const MosaicPiece& piece : Board()->GetBoardPieces())
            cells[{piece->GetGridX(), piece->GetGridY()}] = piece->GetTextureName();
        return cells;
    }

    int drags = 0;
};

TEST_F(MosaicPlayTest, LinesDraggedRoundBringTheSunToTheCentreAndTheSavedGameKeepsTheBoard) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    ASSERT_EQ(board->GetBoardPieces().size(), 45u);
    const MosaicPiece centre = board->FindPieceByGrid(4, 4);
    ASSERT_TRUE(centre);
    ASSERT_NE(centre->GetType(), kSunType) << "the dealt board starts unsolved";
    MosaicPiece sun;
    for (const MosaicPiece& piece : board->GetBoardPieces())
        if (piece->GetType() == kSunType) {
            sun = piece;
            break;
        }
    ASSERT_TRUE(sun);
    const int x = sun->GetGridX();
    const int y = sun->GetGridY();
    if (y >= 3 && y <= 5) {
        // On a main row: along it to column 4, then down or up column 4.
        if (x != 4)
            DragLine(4, y, false, Shortest(4 - x));
        EXPECT_EQ(sun->GetGridX(), 4);
        if (y != 4)
            DragLine(4, 4, true, Shortest(4 - y));
    } else {
        DragLine(x, 4, true, Shortest(4 - y));
        EXPECT_EQ(sun->GetGridY(), 4);
        if (x != 4)
            DragLine(4, 4, false, Shortest(4 - x));
    }
    EXPECT_LE(drags, 3);
    EXPECT_EQ(board->FindPieceByGrid(4, 4), sun);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("mosaic_solved");
    // Worked out apart from the renderer: the centre cell's big piece at (240, 240) of the board
    // shows the painting's centre, the sun's "#FFB703".
    ExpectColour(PixelAt(kMosaicBoardX + 240 + 30, kMosaicBoardY + 240 + 30), 0xFFB703);

    const MosaicArrangement solved = Arrangement();
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Arrangement(), solved) << "the stored pieces are kept";
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
}

TEST_F(MosaicPlayTest, AResetDealsANewCrossAndASkipFinishesInPlace) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const MosaicArrangement stored = Arrangement();
    Reset(kMosaicResetX, kMosaicResetY);
    Frames(2);
    const MosaicArrangement dealt = Arrangement();
    EXPECT_EQ(dealt.size(), 45u);
    EXPECT_NE(dealt, stored) << "a cross has no record to restore: it is dealt anew";
    EXPECT_FALSE(board->IsFinished());
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 20));
    EXPECT_EQ(Arrangement(), dealt) << "a skip leaves the pieces where they are";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
