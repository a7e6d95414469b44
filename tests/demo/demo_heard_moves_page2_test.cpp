// The boards of the Extras' page 2, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page2 {

const std::vector<BoardMove> kMoves = {
    {"PZ_Match", [](MoveInput& in) { in.Click(512, 320); }},
    {"PZ_Memo", [](MoveInput& in) { in.Click(512, 220); }},
    {"PZ_SwapSimilar", [](MoveInput& in) { in.Click(412, 320); }},
};

class DemoHeardMovesPageTwoTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageTwoTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(2, kMoves); }

}  // namespace heard_page2
}  // namespace
}  // namespace Velto::Test
