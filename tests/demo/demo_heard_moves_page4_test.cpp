// The boards of the Extras' page 4, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page4 {

const std::vector<BoardMove> kMoves = {
};

class DemoHeardMovesPageFourTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageFourTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(4, kMoves); }

}  // namespace heard_page4
}  // namespace
}  // namespace Velto::Test
