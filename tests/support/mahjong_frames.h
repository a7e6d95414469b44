#pragma once
// The demo's mahjong board as a frame must show it, worked out from the tiles' cells and their
// face pictures apart from the renderer: every tile in play is drawn from its picture wherever
// no other tile of its layer or above lies over it, tinted by the board's "Not collectable
// color" (its default, 1, 0.9, 0.9) exactly when the rules say it is not free.
#include "support/golden_frames.h"
#include "support/mahjong_solver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velto::Test {

// The centre of a tile of the demo's board on the screen: "Pieces" stands at (540, 400), the
// 4 x 4 cells are 55 apart across and 75 down, and each layer lies 5 up and 5 left.
inline int DemoTileX(int layer, int column) { return 540 - 110 + 55 * column - 5 * layer; }
inline int DemoTileY(int layer, int row) { return 400 - 150 + 75 * row - 5 * layer; }

// The tiles of the board in the mask (the pieces in play) that the frame does not show as they
// should be, one line each ("mj_sun.png at 0,0,2: 120 of 250 points differ, free"); empty when
// every one is drawn. A free tile that shows too little of itself to be checked is named too.
std::vector<std::string> MisdrawnDemoTiles(const SFrame& frame, const Solver& board, std::uint64_t inPlay);

} // namespace Velto::Test
