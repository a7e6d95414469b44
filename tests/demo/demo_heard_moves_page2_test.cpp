// The boards of the Extras' page 2, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page2 {

const std::vector<BoardMove> kMoves = {
    // A head taken off its statue and put back.
    {"PZ_Chapel", [](MoveInput& in) {
         in.Click(232, 276);
         in.Frames(4);
         in.Click(232, 276);
     }},
    {"PZ_Match", [](MoveInput& in) { in.Click(512, 320); }},
    // A step up from the start field.
    {"PZ_Map", [](MoveInput& in) { in.Click(312, 434); }},
    // The chain's gear turned.
    {"PZ_Gears", [](MoveInput& in) { in.Click(402, 440); }},
    // The first die turned.
    {"PZ_Dice", [](MoveInput& in) { in.Click(352, 310); }},
    // A bell rung once the order has rung at the start.
    {"PZ_Sequence", [](MoveInput& in) {
         const auto [x, y] = in.Centre("Scene.Bells.Bell A");
         in.Click(x, y);
     },
     400},
    // The top nail pulled.
    {"PZ_Ladder", [](MoveInput& in) { in.Click(432, 240); }},
    // A block raised in a corner.
    {"PZ_CatchPrey", [](MoveInput& in) {
         const auto [x, y] = in.Centre("Scene.Catch.CatchElements.Element_0_6");
         in.Click(x, y);
     }},
    // The tile of the top left cell carried onto the top right one (the board, 300 x 300 at
    // (362, 214), keeps its middle column).
    {"PZ_MagicSquare", [](MoveInput& in) { in.Drag(412, 264, 612, 264); }},
    // The first strip pulled down a few pixels a frame, for longer than its sound's interval.
    {"PZ_ScrollStrips", [](MoveInput& in) {
         in.Press(384, 384);
         for (int y = 386; y <= 440; y += 2)
             in.MoveTo(384, y);
         in.Release(384, 440);
     }},
    // A ball taken, then pushed by the button beside it.
    {"PZ_RollingBalls", [](MoveInput& in) {
         in.Click(448, 320);
         in.Frames(2);
         in.Click(512, 320);
     }},
    {"PZ_Memo", [](MoveInput& in) { in.Click(512, 220); }},
    // The gems dropped once their button shows.
    {"PZ_MemoGate", [](MoveInput& in) { in.Click(512, 684); }, 60},
    {"PZ_SwapSimilar", [](MoveInput& in) { in.Click(412, 320); }},
    // The board taken at its top and turned.
    {"PZ_Labyrinth", [](MoveInput& in) { in.DragRound(512.0f, 384.0f, 220.0f, 200.0f, -1.5707964f, 0.8f); }},
    // The middle row shifted by its left arrow.
    {"PZ_BallDrop", [](MoveInput& in) { in.Click(320, 288); }},
    // The top left light pressed.
    {"PZ_Lights", [](MoveInput& in) { in.Click(392, 240); }},
    // The first dial turned by its rim.
    {"PZ_DoorLock", [](MoveInput& in) { in.DragRound(312.0f, 384.0f, 60.0f, 60.0f, -1.5707964f, 0.8f); }},
    // The blue can dragged off the coin.
    {"PZ_CollectMoney", [](MoveInput& in) {
         const auto [x, y] = in.Centre("Scene.Money.Pile.Blue can");
         in.Drag(x, y, x + 330, y + 210);
     }},
};

class DemoHeardMovesPageTwoTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageTwoTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(2, kMoves); }

}  // namespace heard_page2
}  // namespace
}  // namespace Velto::Test
