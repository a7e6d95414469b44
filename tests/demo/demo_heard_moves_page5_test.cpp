// The boards of the Extras' page 5, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page5 {

const std::vector<BoardMove> kMoves = {
};

class DemoHeardMovesPageFiveTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageFiveTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(5, kMoves); }

}  // namespace heard_page5
}  // namespace
}  // namespace Velto::Test
