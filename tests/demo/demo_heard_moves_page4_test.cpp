// The boards of the Extras' page 4, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page4 {

// Separate's drags have no sound of their own: the board is heard as it finishes. The stones
// drift towards their wells, so each is pressed where it stands, the topmost first, and
// carried to a spot of its own.
void SeparateTheStones(MoveInput& in) {
    constexpr int kSpots[3][2] = {{700, 392}, {520, 552}, {340, 392}};
    for (int i = 0; i < 3; ++i) {
        // A stone's position is its middle, which Centre() takes for its corner.
        const auto at = in.Centre("Scene.Separate.Stone " + std::to_string(3 - i));
        in.Drag(at[0] - 32, at[1] - 32, kSpots[i][0], kSpots[i][1]);
    }
}

const std::vector<BoardMove> kMoves = {
    {"PZ_VisitOnce", [](MoveInput& in) { in.Click(512, 224); }},
    // Its tokens are only dragged and play nothing; the reset button clicks.
    {"PZ_PlaceAndToggle", [](MoveInput& in) { in.Click(928, 704); }},
    {"PZ_Separate", SeparateTheStones},
    {"PZ_Statue", [](MoveInput& in) { in.Drag(318, 576, 512, 190); }},
    {"PZ_Letters", [](MoveInput& in) { in.Click(200, 610); }},
    {"PZ_Symbols", [](MoveInput& in) { in.Click(412, 384); }},
    {"PZ_TwoParts", [](MoveInput& in) { in.Click(362, 544); }},
    {"PZ_BasementSafe", [](MoveInput& in) { in.Click(192, 620); }},
    {"PZ_DoorPuzzle", [](MoveInput& in) { in.Click(512, 384); }},
    {"PZ_Meter", [](MoveInput& in) { in.Click(730, 520); }},
    {"PZ_VendingMachine", [](MoveInput& in) { in.Click(820, 200); }},
    // Taken in hand and set into its own lock, so that the hand is empty again for the way back.
    {"PZ_Picklock",
     [](MoveInput& in) {
         in.Click(512, 624);
         in.Click(242, 400);
     }},
    {"PZ_Beams", [](MoveInput& in) { in.Click(492, 244); }},
    {"PZ_JammedGears", [](MoveInput& in) { in.Click(840, 384); }},
    {"PZ_TokenLabyrinth", [](MoveInput& in) { in.Click(944, 384); }},
    {"PZ_Table", [](MoveInput& in) { in.Click(230, 694); }},
    {"PZ_Riddle", [](MoveInput& in) { in.Click(450, 408); }},
    {"PZ_ShapeTracing", [](MoveInput& in) { in.Click(208, 370); }},
};

class DemoHeardMovesPageFourTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageFourTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(4, kMoves); }

}  // namespace heard_page4
}  // namespace
}  // namespace Velto::Test
