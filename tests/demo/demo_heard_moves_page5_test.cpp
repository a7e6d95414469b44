// The boards of the Extras' page 5, each heard on a move of its own (support/heard_moves.h).
#include "support/heard_moves.h"

#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page5 {

// The safes' dial about (512, 330): pressed 120 below its centre and carried round by the turn
// (radians, clockwise on screen) in moves of 0.1 at most.
void TurnTheDial(MoveInput& in, float turn) { in.DragRound(512.0f, 330.0f, 120.0f, 120.0f, 1.5707964f, turn, 0.1f); }

constexpr float kDialStep = 6.2831855f / 10.0f;

const std::vector<BoardMove> kMoves = {
    // A loose gear picked up by a click and put on the first empty pin by a second.
    {"PZ_GearTrain",
     [](MoveInput& in) {
         in.Click(380, 600);
         in.MoveTo(404, 384);
         in.Click(404, 384);
     }},
    // A gear dragged out of the tray onto the first empty pin.
    {"PZ_GearTray", [](MoveInput& in) { in.Drag(380, 630, 404, 384, 30); }},
    // The gold gear taken out of the third slot and put on its pin.
    {"PZ_Invitation",
     [](MoveInput& in) {
         in.Click(592, 620);
         in.Click(352, 320);
     }},
    // The left gear's left button turns it.
    {"PZ_BallGears", [](MoveInput& in) { in.Click(144, 634); }},
    // A click turns the turntable a quarter.
    {"PZ_Turntable", [](MoveInput& in) { in.Click(512, 384); }},
    // An arrow laid on the floor below the start.
    {"PZ_Maze", [](MoveInput& in) { in.Click(392, 260); }},
    // The warm-up's tall block clicked up.
    {"PZ_SlidingBlocks", [](MoveInput& in) { in.Click(344, 340); }},
    // The player walked to a square.
    {"PZ_Sokoban", [](MoveInput& in) { in.Click(352, 424); }},
    // The Reset button clicked: a lantern's drag and drop runs nothing a sound could be given
    // to, and its "Light Off" scenario plays too as the board is laid out.
    {"PZ_LampGrid", [](MoveInput& in) { in.Click(928, 704); }},
    // The left strip slid by a click below its middle.
    {"PZ_CipherLock", [](MoveInput& in) { in.Click(342, 404); }},
    // The straight track tile turned a quarter.
    {"PZ_Circuit", [](MoveInput& in) { in.Click(368, 336); }},
    // A pipe piece turned a quarter.
    {"PZ_Pipes", [](MoveInput& in) { in.Click(512, 256); }},
    // The left starfish turned a fifth.
    {"PZ_Starfish", [](MoveInput& in) { in.Click(330, 470); }},
    // The left tile turned a quarter.
    {"PZ_Adder", [](MoveInput& in) { in.Click(352, 300); }},
    // The first cube's top face chosen, then its left face to swap with.
    {"PZ_Snowdome",
     [](MoveInput& in) {
         in.Click(352, 345);
         in.Click(309, 460);
     }},
    // The outmost ring's button turns it a step.
    {"PZ_FishRings", [](MoveInput& in) { in.Click(912, 224); }},
    // The dial carried a step and a half clockwise.
    {"PZ_Safe", [](MoveInput& in) { TurnTheDial(in, 1.5f * kDialStep); }},
    // The ratchet dial carried a notch clockwise.
    {"PZ_OldSafe", [](MoveInput& in) { TurnTheDial(in, kDialStep); }},
    // The four-step ring turned a step.
    {"PZ_Lantern", [](MoveInput& in) { in.Click(312, 360); }},
};

class DemoHeardMovesPageFiveTest : public HeardMovesTest {};

TEST_F(DemoHeardMovesPageFiveTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(5, kMoves); }

}  // namespace heard_page5
}  // namespace
}  // namespace Velto::Test
