// The boards of the Extras' page 3, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page3 {

const std::vector<BoardMove> kMoves = {
};

class DemoHeardMovesPageThreeTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageThreeTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(3, kMoves); }

}  // namespace heard_page3
}  // namespace
}  // namespace Velto::Test
