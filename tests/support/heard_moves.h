// Every puzzle a player opens from the Extras' pages is heard when it is played: each tile of
// a page opened in turn, the board left to settle and found silent, then one move of the
// board's own by SDL input, and the sound device's mix (on the frames' clock, the music down)
// must carry a sample. Each page's case has a table of its boards' moves; a tile of the page
// without a row, or a row whose board the page does not hold, fails the case, so a tile added
// later must be given a move.
#pragma once

#include "support/puzzles_pages.h"

#include <array>
#include <span>
#include <string>

namespace Velto::Test {

// What a row's move may do, on the real input path; each call ends on a frame.
class MoveInput {
public:
    virtual ~MoveInput() = default;
    virtual void Click(int x, int y) = 0;
    virtual void RightClick(int x, int y) = 0;
    // The left button down or up at the point.
    virtual void Press(int x, int y) = 0;
    virtual void Release(int x, int y) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A press and release of the virtual key.
    virtual void Key(int virtualKey) = 0;
    virtual void Frames(int count) = 0;
    // The centre on the screen of the current scene's widget at the path (a failure, and the
    // screen's corner, when there is none).
    virtual std::array<int, 2> Centre(const std::string& path) = 0;

    // The pointer to the first point, the left button held there, the pointer carried to the
    // second in the steps (a short quick drag is the input's fast grab, which some boards take
    // as a click), released there.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 12);
    // Pressed at the angle (radians, screen y down) on the circle of the first radius round
    // (cx, cy), taken inward along it in steps of 4 to the second radius (where a board takes
    // its drag only once the pointer has moved), then carried round the centre by the turn in
    // steps of at most maxStep, and released.
    void DragRound(float cx, float cy, float pressed, float radius, float angle, float turn, float maxStep = 0.05f);
};

struct BoardMove {
    // The puzzle's node of the "Puzzles" content.
    const char* node;
    void (*move)(MoveInput&);
    // Frames the board is given after its tile opens it, before it is found silent.
    int settleFrames = 20;
};

class HeardMovesTest : public PuzzlesPages {
protected:
    // Opens every tile of the page in turn and plays its row's move.
    void HearEveryBoardOfThePage(int page, std::span<const BoardMove> moves);
    // The move played on the open board: silent before it, heard within 40 frames after.
    void ExpectHeard(const BoardMove& row);

private:
    class Input;
};

}  // namespace Velto::Test
