// The low-level queue's touch simulation: which mouse and key events become touches, which
// are dropped or kept, and the refused simulation modes.
#include <gtest/gtest.h>

#include "support/input_script.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Feeds scripted window messages to the input service under various simulation modes and compares
// the events left in the low-level queue. Further tests check which mode values are accepted and
// how a change of mode affects the manager's reset count and the reported capabilities. A mode
// stays in force until it is changed, so the loops go back to 0 between cases.
TEST_F(InputScriptTest, MouseToTouchSimulation) {
    // The order of queued counts, and an empty list means that the whole script was swallowed.
    struct Case {
        const char* name;
        std::int32_t mode;
        std::vector<ScriptStep> script;
        Lines queued;
    };
    // In the first drag the moves at t2 and t3 merge with the one the release brings, leaving a
    // single move at 30,30 t4. With Control the second touch is the point reflected about 400,300:
    // 300,200 gives 500,400 and 320,210 gives 480,390. With Shift it stays 200,200 away, so
    // 310,200 gives 510,400. In both, the modifier counts at the press; the second touch goes on
    // after later messages come without it.
    const Case cases[] = {
        {"0x12: a left drag is touch 0 begin, move, end and no mouse event",
         0x12,
         {Mouse(1, WM_LBUTTONDOWN, 10, 10), Mouse(2, WM_MOUSEMOVE, 20, 20), Mouse(3, WM_MOUSEMOVE, 25, 25),
          Mouse(4, WM_LBUTTONUP, 30, 30)},
         {"touch+ 0 10,10 t1", "touch~ 0 30,30 t4", "touch- 0 30,30 t4"}},
        {"0x12: a right click, a wheel and moves without a press give nothing",
         0x12,
         {Mouse(1, WM_MOUSEMOVE, 1, 1), Mouse(2, WM_RBUTTONDOWN, 5, 5), Mouse(3, WM_RBUTTONUP, 5, 5), Wheel(4, 120)},
         {}},
        {"0x12: Q is dropped, Home becomes device key 1",
         0x12,
         {Key(1, WM_KEYDOWN, 'Q'), Key(2, WM_KEYDOWN, VK_HOME), Key(3, WM_KEYUP, VK_END)},
         {"key+ 131 m0", "key- 134 m0"}},
        {"0x12: characters are dropped",
         0x12,
         {{1, WM_CHAR, 'z', 1}},
         {}},
        {"0x42 keeps characters", 0x42, {{1, WM_CHAR, 'z', 1}}, {"char 122"}},
        {"0x42: the press gives touch 0 begin, then the mouse events as they came",
         0x42,
         {Mouse(5, WM_LBUTTONDOWN, 10, 10), Mouse(6, WM_LBUTTONUP, 10, 10)},
         {"move 10,10 m0 t5", "touch+ 0 10,10 t5", "down 10,10 b0 m0 t5", "touch~ 0 10,10 t6", "move 10,10 m0 t6",
          "touch- 0 10,10 t6", "up 10,10 b0 m0 t6"}},
        {"0x42: keys the simulation does not handle stay once",
         0x42,
         {Key(1, WM_KEYDOWN, 'Q'), Key(2, WM_KEYDOWN, VK_PRIOR)},
         {"key+ 52 m0", "key+ 132 m0", "key+ 24 m0"}},
        {"Control mirrors a second touch about the window centre",
         0x12,
         {Mouse(1, WM_LBUTTONDOWN, 300, 200, 4), Mouse(2, WM_MOUSEMOVE, 310, 200, 4),
          Mouse(3, WM_LBUTTONUP, 320, 210)},
         {"touch+ 0 300,200 t1", "touch+ 1 500,400 t1", "touch~ 0 310,200 t2", "touch~ 1 490,400 t2",
          "touch~ 0 320,210 t3", "touch~ 1 480,390 t3", "touch- 0 320,210 t3", "touch- 1 480,390 t3"}},
        {"Shift keeps the second touch at a fixed offset",
         0x12,
         {Mouse(1, WM_LBUTTONDOWN, 300, 200, 2), Mouse(2, WM_MOUSEMOVE, 310, 200), Mouse(3, WM_LBUTTONUP, 310, 200)},
         {"touch+ 0 300,200 t1", "touch+ 1 500,400 t1", "touch~ 0 310,200 t2", "touch~ 1 510,400 t2",
          "touch~ 0 310,200 t3", "touch~ 1 510,400 t3", "touch- 0 310,200 t3", "touch- 1 510,400 t3"}},
        {"digit 0 is a tap of touch 2", 0x12, {Key(6, WM_KEYDOWN, '0')}, {"touch+ 2 100,100 t6", "touch- 2 100,100 t6"}},
        {"digit 9 is four touches beginning, then ending",
         0x12,
         {Key(6, WM_KEYDOWN, '9')},
         {"touch+ 0 100,100 t6", "touch+ 1 110,110 t6", "touch+ 2 120,120 t6", "touch+ 3 130,130 t6",
          "touch- 0 100,100 t6", "touch- 1 110,110 t6", "touch- 2 120,120 t6", "touch- 3 130,130 t6"}},
        {"0x14: the event stays exactly as it came, unmerged",
         0x14,
         {Mouse(1, WM_MOUSEMOVE, 1, 1), Mouse(2, WM_MOUSEMOVE, 2, 2)},
         {"move 1,1 m0 t1", "move 2,2 m0 t2"}},
        {"0x11 drops everything", 0x11, {Mouse(1, WM_LBUTTONDOWN, 1, 1), Key(2, WM_KEYDOWN, 'Q')}, {}},
        {"0x41 changes nothing", 0x41, {Key(2, WM_KEYDOWN, 'Q')}, {"key+ 52 m0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        input_->SetSimulationMode(test.mode);
        // Stops here if the mode was refused, since the script would otherwise run with no
        // simulation and its result would say nothing about this mode.
        ASSERT_EQ(input_->GetSimulationMode(), test.mode);
        Run(test.script);
        EXPECT_EQ(Queued(), test.queued);
        input_->SetSimulationMode(0);
        // A script may press a button without releasing it, as the 0x11 one does, so a capture
        // still held must not reach the next case.
        ReleaseCapture();
    }
}

TEST_F(InputScriptTest, SimulationModesOfTheWrongShapeAreRefused) {
    struct Case {
        std::int32_t mode;
        bool accepted;
    };
    // The accepted values have exactly one bit set in each of the two hex digits. 0x13 has two in
    // the low digit, 0x02 has none in the high one, and 0x30 fails on both.
    const Case cases[] = {{0x12, true}, {0x41, true}, {0x88, true}, {0x13, false},
                          {0x02, false}, {0x30, false}, {0x00F, false}, {-1, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        // Starting from 0 makes a refusal visible: the mode then still reads 0 and not the value
        // of the case before.
        input_->SetSimulationMode(0);
        input_->SetSimulationMode(test.mode);
        EXPECT_EQ(input_->GetSimulationMode(), test.accepted ? test.mode : 0);
    }
    // A refused mode never reaches the queue.
    input_->SetSimulationMode(0);
    input_->SetSimulationMode(0x13);
    // With 0x12 in force a right click would give nothing, so these two plain mouse events show
    // that no simulation is on.
    Run({Mouse(1, WM_RBUTTONDOWN, 4, 4)});
    EXPECT_EQ(Queued(), (Lines{"move 4,4 m0 t1", "down 4,4 b1 m0 t1"}));
}

TEST_F(InputScriptTest, SettingTheSameSimulationModeResetsOnce) {
    // Compared as a difference, because the fixture's own setup may already have caused resets.
    const int before = manager_->resets;
    input_->SetSimulationMode(0x12);
    input_->SetSimulationMode(0x12);
    EXPECT_EQ(manager_->resets, before + 1);
    // The mode also changes what the service reports: touch is present and the mouse is gone.
    EXPECT_TRUE(input_->HasTouch());
    EXPECT_FALSE(input_->HasMouse());
}

} // namespace
} // namespace Velto::Test
