// The boards of the Extras' page 1, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page1 {

const std::vector<BoardMove> kMoves = {
    {"PZ_Lamps", [](MoveInput& in) { in.Click(344, 310); }},
    {"PZ_SwitchTriangles", [](MoveInput& in) { in.Click(412, 320); }},
    {"PZ_RotatingFields", [](MoveInput& in) { in.Click(392, 356); }},
    {"PZ_Stages", [](MoveInput& in) { in.Click(412, 220); }},
    {"PZ_LinkedButtons", [](MoveInput& in) { in.Click(328, 384); }},
    {"PZ_ShootingRange", [](MoveInput& in) { in.Click(52, 180); }},
    {"PZ_RotatingIcons", [](MoveInput& in) { in.Click(762, 320); }},
    {"PZ_Padlock", [](MoveInput& in) { in.Click(612, 592); }},
    {"PZ_MoveTokens", [](MoveInput& in) { in.Click(412, 520); }},
    {"PZ_LinkedSliders", [](MoveInput& in) { in.Drag(400, 250, 400, 375); }},
    // The handle pulled along to the gear and held there, so the gear turns under it.
    {"PZ_GearsLabyrinth",
     [](MoveInput& in) {
         in.Press(200, 300);
         for (int x = 210; x <= 520; x += 10)
             in.MoveTo(x, 300);
         in.Frames(30);
         in.Release(520, 300);
     }},
    {"PZ_Jigsaw", [](MoveInput& in) { in.Drag(169, 596, 412, 200); }},
    // A book moved once the key book's slide into line, as the board opens, is over.
    {"PZ_Bookcase", [](MoveInput& in) { in.Click(402, 240); }, 200},
    {"PZ_Claw", [](MoveInput& in) { in.Click(228, 600); }},
    {"PZ_Wires", [](MoveInput& in) { in.Click(344, 528); }},
    {"PZ_Blocks", [](MoveInput& in) { in.Drag(640, 170, 640, 324); }},
    // The trail traced from the start past the meadow to the ford, its first checkpoint.
    {"PZ_FindPath",
     [](MoveInput& in) {
         in.Press(200, 600);
         for (int step = 1; step <= 20; ++step)
             in.MoveTo(200 + 5 * step, 600 - 4 * step);
         for (int step = 1; step <= 20; ++step)
             in.MoveTo(300 + 6 * step, 520 + step);
         in.Release(420, 540);
     }},
    {"PZ_Harbor", [](MoveInput& in) { in.Click(712, 384); }},
    {"PZ_JumpingBlocks", [](MoveInput& in) { in.Click(392, 384); }},
    {"PZ_Circles", [](MoveInput& in) { in.Click(320, 384); }},
};

class DemoHeardMovesPageOneTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageOneTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(1, kMoves); }

// The workshop's copy of the lamps, on the workbench in the game itself.
TEST_F(DemoHeardMovesPageOneTest, TheWorkshopsLampBoardIsHeardToo) {
    if (!OpenWorkbench("Workbench", 500, 520, "Scene.Lamps"))
        return;
    ExpectHeard({"Workbench", [](MoveInput& in) { in.Click(344, 310); }});
}

}  // namespace heard_page1
}  // namespace
}  // namespace Velto::Test
