// The boards of the Extras' page 3, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page3 {

const std::vector<BoardMove> kMoves = {
    // A cell collected into the bar.
    {"PZ_Battery", [](MoveInput& in) { in.Click(250, 600); }},
    // The plain mirror carried into the next box.
    {"PZ_MoveMirrors", [](MoveInput& in) { in.Drag(424, 576, 512, 576, 30); }},
    // A plug carried from its cell to the next one left (cells 100 apart from 412:284).
    {"PZ_GridCables", [](MoveInput& in) { in.Drag(612, 284, 512, 284, 30); }},
    // The plug of the third socket carried onto the second.
    {"PZ_SlotCables", [](MoveInput& in) { in.Drag(587, 384, 437, 384, 30); }},
    // The paint pot picked up by a click and set down over the jug of 8, which it fills; the
    // pour runs out before the arrow back takes a click.
    {"PZ_Colours", [](MoveInput& in) {
         in.Click(212, 444);
         in.Frames(2);
         in.MoveTo(282, 424);
         in.MoveTo(352, 404);
         in.Click(352, 404);
         in.Frames(60);
     }},
    // The bar taken 40 in from its corner and carried onto the board's top row.
    {"PZ_ShapesFit", [](MoveInput& in) { in.Drag(80, 260, 432, 180, 30); }},
    // The first tromino, dealt at a place of its shelf of its own, taken by a filled cell 40
    // in from its corner (its box is 160 square) and carried onto the board's corner cell.
    {"PZ_ShapesFit2", [](MoveInput& in) {
         const auto [x, y] = in.Centre("Scene.Shapes2.Pieces.A");
         in.Drag(x - 40, y - 40, 432, 264, 30);
     }},
    // The board has no sound of its own for a line's slide: its button to start over clicks.
    {"PZ_Mosaic", [](MoveInput& in) { in.Click(928, 704); }},
    // Steered a few frames (the whirr plays each 150 units the view travels, some six frames
    // here) and stopped by a click again, before the second ship stops it in the aim: the
    // arrow back waits while the view moves.
    {"PZ_Telescope", [](MoveInput& in) {
         in.Click(300, 384);
         in.Frames(8);
         in.Click(300, 384);
     }},
    // The straight bead pushed along its wire.
    {"PZ_Positions", [](MoveInput& in) { in.Drag(212, 250, 262, 250, 30); }},
    // The apple carried from the middle basket into the left one, whose plum takes its place.
    {"PZ_SwapObjects", [](MoveInput& in) { in.Drag(512, 430, 262, 430, 30); }},
    // The top left cell filled in.
    {"PZ_Picross", [](MoveInput& in) { in.Click(432, 282); }},
    // The table's first letter taken and laid into the machine's empty place 7, apart in time
    // so that the two clicks are no double click.
    {"PZ_Cipher", [](MoveInput& in) {
         in.Click(296, 630);
         in.Frames(20);
         in.Click(416, 320);
     }},
    // The outer ring held right of the centre and turned a quarter clockwise.
    {"PZ_Rings", [](MoveInput& in) { in.Drag(662, 384, 512, 534, 30); }},
    // The top knot carried down.
    {"PZ_Untangle", [](MoveInput& in) { in.Drag(512, 164, 512, 250, 30); }},
    // The first sickle held 120 above its foot and swept a quarter round it.
    {"PZ_TrapDoor", [](MoveInput& in) { in.Drag(362, 300, 462, 420, 30); }},
    // The top left tile selected.
    {"PZ_SwapTiles", [](MoveInput& in) { in.Click(412, 284); }},
    // The top row shifted left by its arrow.
    {"PZ_Portal", [](MoveInput& in) { in.Click(324, 284); }},
    // The first two tiles exchanged by two clicks, once the shuffle's flights have landed.
    {"PZ_Relief", [](MoveInput& in) {
         in.Click(412, 334);
         in.Click(512, 334);
     }, 120},
};

class DemoHeardMovesPageThreeTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageThreeTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(3, kMoves); }

}  // namespace heard_page3
}  // namespace
}  // namespace Velto::Test
