// The boards of the Extras' page 6, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page6 {

const std::vector<BoardMove> kMoves = {
};

class DemoHeardMovesPageSixTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageSixTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(6, kMoves); }

}  // namespace heard_page6
}  // namespace
}  // namespace Velto::Test
