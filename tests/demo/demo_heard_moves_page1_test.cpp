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
    {"PZ_Stages", [](MoveInput& in) { in.Click(412, 220); }},
    {"PZ_RotatingIcons", [](MoveInput& in) { in.Click(762, 320); }},
    {"PZ_MoveTokens", [](MoveInput& in) { in.Click(412, 520); }},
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
