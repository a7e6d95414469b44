// Every board's arrow back leaves it at any moment, played by SDL input: with a piece carried
// on the cursor (taken by a click) the click on the arrow leaves for the Extras, and the board
// opened again shows the piece back where it keeps it, as a right click would have put it;
// with the bar raised by the pointer at the bottom edge, the arrow shows over it and the click
// on it leaves too rather than landing on the bar. One profile walks the rows' tiles in turn, back to the page
// each time.
#include "support/golden_frames.h"
#include "support/puzzles_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"

namespace Velto::Test {
namespace {
namespace back_arrow {

struct SBackRow {
    // The puzzle's node of the "Puzzles" content.
    const char* node;
    // The click that takes a piece onto the cursor, or for a bar row collects an item into the
    // bar (so that the bar has something to show).
    int takeX, takeY;
    bool raisesTheBar;
    // Left out of the comparison of the board opened again: what turns on its own.
    SBox turning;
};

const SBackRow kRows[] = {
    {"PZ_Chapel", 232, 276, false, {}},
    {"PZ_MagicSquare", 412, 264, false, {}},
    // The driving gear turns all the time.
    {"PZ_GearTrain", 380, 600, false, {220, 300, 380, 460}},
    {"PZ_Statue", 318, 576, false, {}},
    {"PZ_Battery", 250, 600, true, {}},
    {"PZ_Letters", 200, 610, true, {}},
};

// The arrow back's pale orange pixels in its 48 x 48 at (40, 680).
int ArrowInk(const SFrame& frame) {
    int ink = 0;
    for (int y = 680; y < 728; ++y)
        for (int x = 40; x < 88; ++x) {
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            ink += pixel[0] > 200 && pixel[1] > 150 && pixel[2] < 170;
        }
    return ink;
}

class DemoBackArrowTest : public PuzzlesPages {};

TEST_F(DemoBackArrowTest, LeavesEveryBoardWithAPieceCarriedOrTheBarRaised) {
    FixEngineRandSeed(kSeed);
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    const std::vector<Tile> tiles = TilesOfThePages();
    for (const SBackRow& row : kRows) {
        SCOPED_TRACE(row.node);
        const auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const Tile& t) { return t.node == row.node; });
        ASSERT_NE(tile, tiles.end()) << "no tile";
        ASSERT_TRUE(ShowPage(tile->page));
        ASSERT_EQ(OpenTile(tile->x, tile->y), tile->node);
        // The pointer where it rests after the arrow back, so that the board looks the same
        // when it opens again.
        MoveTo(kBackX, kBackY);
        Frames(20);
        const SFrame before = ReadBack();
        Click(row.takeX, row.takeY);
        Frames(6);
        if (row.raisesTheBar) {
            MoveTo(kBackX, 766);
            Frames(30);
        }
        MoveTo(kBackX, kBackY);
        Frames(4);
        if (row.raisesTheBar) {
            const int shown = ArrowInk(ReadBack()), alone = ArrowInk(before);
            EXPECT_GT(alone, 100) << "no arrow back before the bar rose";
            EXPECT_EQ(shown, alone) << "the arrow back is hidden under the bar";
        }
        Click(kBackX, kBackY);
        if (!BackToThePage(true)) {
            ADD_FAILURE() << "the arrow back left nothing: " << Current();
            // On to the next row: the piece put down by a right click, the bar let sink.
            RightClick(kBackX, kBackY);
            MoveTo(512, 300);
            Frames(40);
            ASSERT_TRUE(BackToThePage()) << Current();
            continue;
        }
        if (row.raisesTheBar)
            continue;
        ASSERT_TRUE(ShowPage(tile->page));
        ASSERT_EQ(OpenTile(tile->x, tile->y), tile->node);
        MoveTo(kBackX, kBackY);
        Frames(20);
        const SDifference again = Compare(ReadBack().rgba, before.rgba, before.width, row.turning);
        EXPECT_LE(again.worst, 8) << "the board opened again differs at (" << again.worstX << ", " << again.worstY
                                  << "): the piece is not back";
        ASSERT_TRUE(BackToThePage()) << Current();
    }
}

}  // namespace back_arrow
}  // namespace
}  // namespace Velto::Test
