// The input service: key, button and pointer state per frame, the events it hands the
// widgets input manager, position mapping, touches and the key-code tables.
#include <gtest/gtest.h>

#include "input/key_codes.h"
#include "support/input_script.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Sends scripted messages, or direct calls on the low-level queue, through the input service and
// checks the state and the manager calls that each frame produces. Run delivers the messages, and
// Frame lets the service process them and returns the calls made. Pressed and released flags
// describe the last processed frame, so they are read after Frame and lapse with the next one,
// while held keys persist. The key-code tables and the pixel density are tested apart from the
// fixture.
class InputServiceTest : public InputScriptTest {
protected:
    ILowLevelInput& Queue() { return *input_->GetLowLevelInput(); }
};

TEST_F(InputServiceTest, KeyEventsAndTheirState) {
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
        Lines calls;
    };
    // A message's modifier bits are compared with the known ones before the key itself is handled.
    // For Z with 7 the bits build up as 4, then 4+2, then 4+2+1, each modifier's key-down already
    // carrying its own bit. In the Alt case only Alt is released, because E was never down.
    const Case cases[] = {
        {"auto-repeat gives one key-down",
         {Key(1, WM_KEYDOWN, 'Q'), Key(2, WM_KEYDOWN, 'Q'), Key(3, WM_KEYDOWN, 'Q')},
         {"keydown 52 m0"}},
        {"a key-up of a key not down gives nothing", {Key(1, WM_KEYUP, 'W')}, {}},
        {"Control arriving with the key is brought in line first",
         {Key(1, WM_KEYDOWN, 'Q', 4)},
         {"keydown 13 m4", "keydown 52 m4"}},
        {"Shift alone is one Shift key-down", {Key(1, WM_KEYDOWN, VK_SHIFT, 2)}, {"keydown 14 m2"}},
        {"modifiers let go without their message are released before the key",
         {Key(1, WM_KEYDOWN, VK_MENU, 1), Key(2, WM_KEYUP, 'E')},
         {"keydown 12 m1", "keyup 12 m0"}},
        {"the order is Control, Shift, Alt",
         {Key(1, WM_KEYDOWN, 'Z', 7)},
         {"keydown 13 m4", "keydown 14 m6", "keydown 12 m7", "keydown 61 m7"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears keys and modifiers the previous case left held; the first case ends with Q down,
        // which would make the third case's Q look like a repeat.
        input_->ResetState(false);
        Run(test.script);
        EXPECT_EQ(Frame(), test.calls);
    }
}

TEST_F(InputServiceTest, AHeldKeyIsPressedOnlyInTheFrameOfItsFirstPress) {
    Run({Key(1, WM_KEYDOWN, 'Q')});
    Frame();
    EXPECT_TRUE(input_->WasKeyPressed(52));
    EXPECT_TRUE(input_->IsKeyDown(52));
    // An auto-repeat gives no call and does not renew the pressed flag, but the key still counts
    // as down.
    Run({Key(2, WM_KEYDOWN, 'Q')});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_FALSE(input_->WasKeyPressed(52));
    EXPECT_TRUE(input_->IsKeyDown(52));
    Run({Key(3, WM_KEYUP, 'Q')});
    EXPECT_EQ(Frame(), Lines{"keyup 52 m0"});
    EXPECT_TRUE(input_->WasKeyReleased(52));
    EXPECT_FALSE(input_->IsKeyDown(52));
    EXPECT_FALSE(input_->IsKeyDown(135));
    // 136 is the code the tables give when no key matches, so a query with it has to answer false.
    EXPECT_FALSE(input_->WasKeyPressed(136));
}

TEST_F(InputServiceTest, APressAndReleaseInOneFrameSetsBothFlags) {
    Run({Mouse(1, WM_LBUTTONDOWN, 5, 6), Mouse(2, WM_LBUTTONUP, 7, 8)});
    // Each button message brings two moves: the low-level queue puts one ahead of the button
    // event, and the service sends another when it handles the button.
    EXPECT_EQ(Frame(), (Lines{"move 5,6 m0", "move 5,6 m0", "down 5,6 b0 m0", "move 7,8 m0", "move 7,8 m0",
                              "up 7,8 b0 m0"}));
    // The left button shares the key state under code 1. Both flags hold although the button is up
    // again when the frame ends.
    EXPECT_TRUE(input_->WasKeyPressed(1));
    EXPECT_TRUE(input_->WasKeyReleased(1));
    EXPECT_FALSE(input_->IsKeyDown(1));
    EXPECT_EQ(Point(input_->GetPointerPosition()), "7,8");
    // An empty frame is enough to clear both flags.
    Frame();
    EXPECT_FALSE(input_->WasKeyPressed(1));
    EXPECT_FALSE(input_->WasKeyReleased(1));
}

TEST_F(InputServiceTest, WindowPositionsMapToGamePositions) {
    IInputPositionsTransformer& transformer = *input_->GetPositionsTransformer();
    transformer.SetOffset({160.0f, 0.0f});
    transformer.SetScale({0.75f, 0.75f});
    transformer.SetActiveRect({0.0f, 0.0f}, {1024.0f, 768.0f});
    // The offset is subtracted before scaling: (100 - 160) * 0.75 is -45 and 40 * 0.75 is 30.
    // Without a clamp range so far, the negative x reaches the manager.
    Run({Mouse(1, WM_RBUTTONDOWN, 100, 40), Wheel(2, 120)});
    EXPECT_EQ(Frame(), (Lines{"move -45,30 m0", "move -45,30 m0", "down -45,30 b1 m0", "wheel -45,30 72 m0"}));
    EXPECT_FALSE(transformer.WasInsideActiveRect());
    EXPECT_EQ(Point(input_->GetLastInputPosition()), "-45,30");

    // Events without a position leave the pointer's answer alone.
    Run({Mouse(3, WM_MOUSEMOVE, 500, 300)});
    Frame();
    ASSERT_TRUE(transformer.WasInsideActiveRect());
    Run({Key(4, WM_KEYDOWN, 'Q'), {5, WM_CHAR, 'q', 1}, Wheel(6, 120)});
    Frame();
    EXPECT_TRUE(transformer.WasInsideActiveRect());

    struct Case {
        vec2 window;
        const char* game;
        bool inside;
    };
    // The active rectangle is tested on the position before clamping. Window x 1525 maps to
    // 1023.75, inside 1024 but clamped to 1023; 1526 maps to 1024.5, which clamps to the same 1023
    // yet counts as outside.
    transformer.SetClampRange({0.0f, 0.0f}, {1023.0f, 767.0f});
    const Case cases[] = {{{100.0f, 40.0f}, "0,30", false},
                          {{160.0f, 0.0f}, "0,0", true},
                          {{1525.0f, 100.0f}, "1023,75", true},
                          {{1526.0f, 100.0f}, "1023,75", false},
                          {{1524.0f, 1100.0f}, "1023,767", false}};
    for (const Case& test : cases) {
        EXPECT_EQ(Point(transformer.Transform(test.window)), test.game);
        // The answer belongs to the latest Transform, so the two calls must stay in this order.
        EXPECT_EQ(transformer.WasInsideActiveRect(), test.inside) << test.game;
    }
}

TEST_F(InputServiceTest, AQuietFrameWithThePointerInsideRefreshesThePointerOver) {
    SetMillisecondsOverride(40);
    EXPECT_EQ(Frame(), Lines{});
    Queue().OnPointerEnter();
    // The frame that handles the enter event is not a quiet one; the refresh is expected from the
    // next frame, with the time then in force.
    Frame();
    SetMillisecondsOverride(55);
    EXPECT_EQ(Frame(), Lines{"refresh t55"});
    Queue().OnPointerLeave();
    Frame();
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(InputServiceTest, TouchesAreKeptAndTheFirstIsReportedOncePerProcess) {
    // Has to exist before the first touch in order to count its report.
    CountingTouchReports touches;
    Queue().OnTouchBegin(4, {10.0f, 20.0f}, true);
    Frame();
    EXPECT_TRUE(input_->HasActiveTouches());
    EXPECT_EQ(Point(input_->GetLastInputPosition()), "10,20");
    Queue().OnTouchMove(4, {12.0f, 22.0f}, true);
    Frame();
    // The previous position is the one before the move, while the touch itself is now at 12,22.
    EXPECT_EQ(Point(input_->GetTouches().at(4).previousPosition), "10,20");
    Queue().OnTouchEnd(4, {12.0f, 22.0f}, true);
    // Touch 5 begins and is cancelled within one frame, so both ways of finishing a touch are
    // covered, and the second touch adds no report.
    Queue().OnTouchBegin(5, {1.0f, 1.0f}, false);
    Queue().OnTouchCancel(5, {1.0f, 1.0f}, false);
    Frame();
    EXPECT_FALSE(input_->HasActiveTouches());
    EXPECT_EQ(touches.Reports(), 1);
}

TEST_F(InputServiceTest, TheLeftButtonDrivesTheMouseTouch) {
    // The press starts a touch under kMouseTouchId and the move carries it along to 9,9.
    Run({Mouse(1, WM_LBUTTONDOWN, 5, 5), Mouse(2, WM_MOUSEMOVE, 9, 9)});
    Frame();
    ASSERT_TRUE(input_->HasActiveTouches());
    EXPECT_EQ(Point(input_->GetTouches().at(kMouseTouchId).position), "9,9");
    Run({Mouse(3, WM_LBUTTONUP, 9, 9)});
    Frame();
    EXPECT_FALSE(input_->HasActiveTouches());
    // The right button is no touch.
    Run({Mouse(4, WM_RBUTTONDOWN, 5, 5)});
    Frame();
    EXPECT_FALSE(input_->HasActiveTouches());
}

TEST_F(InputServiceTest, ANewRootResetsTheStateAndTheManager) {
    Run({Key(1, WM_KEYDOWN, 'Q', 2)});
    Frame();
    ASSERT_TRUE(input_->IsShiftDown());
    input_->ResetState(true);
    // With true the reset forgets held keys such as Q but keeps the modifiers; a new root below
    // drops those too.
    EXPECT_TRUE(input_->IsShiftDown());
    EXPECT_FALSE(input_->IsKeyDown(52));
    EXPECT_EQ(input_->GetModifiers(), 2);
    // Only the address matters here, as a root that differs from the earlier one. The empty
    // deleter keeps the shared pointer from deleting the fixture.
    auto root = std::shared_ptr<IHierarchy>(reinterpret_cast<IHierarchy*>(this), [](IHierarchy*) {});
    const int resets = manager_->resets;
    input_->ProcessInput(root);
    EXPECT_EQ(manager_->roots, 1);
    EXPECT_EQ(manager_->resets, resets + 1);
    EXPECT_FALSE(input_->IsShiftDown());
    // The same root again is no change, so the manager is not given it a second time.
    input_->ProcessInput(root);
    EXPECT_EQ(manager_->roots, 1);
}

TEST_F(InputServiceTest, SourceConnectionAndCapabilities) {
    EXPECT_EQ(input_->GetCapabilities(), 1);
    EXPECT_TRUE(input_->HasMouse());
    EXPECT_FALSE(input_->HasTouch());
    EXPECT_FALSE(input_->HasCapability2Or4() || input_->HasCapability16());
    EXPECT_EQ(input_->GetSource(), source_);
    // A second source takes the listener from the first.
    HWND other = CreateSdlWindow("other", 10, 10, false);
    auto second = Win32LowLevelInputSource::Create(other);
    input_->SetSource(second);
    // Run still feeds the first source, which no longer has a listener, so the frame stays empty.
    Run({Mouse(1, WM_MOUSEMOVE, 1, 1)});
    EXPECT_EQ(Frame(), Lines{});
    second->HandleMessage(other, WM_MOUSEMOVE, 0, ClientPoint(2, 2));
    EXPECT_EQ(Frame(), Lines{"move 2,2 m0"});
    // The service does not keep its source alive: releasing this last owner makes GetSource return
    // null.
    second.reset();
    DestroyWindow(other);
    EXPECT_EQ(input_->GetSource(), nullptr);
    // Connecting with no source left brings the capabilities down to 0.
    input_->ConnectSource();
    EXPECT_EQ(input_->GetCapabilities(), 0);
    EXPECT_FALSE(input_->IsPointerOverWindow());
    EXPECT_FALSE(input_->ShowVirtualKeyboard(0));
}

TEST(InputKeyCodes, Tables) {
    CNewInput input;
    struct CharCase {
        std::int32_t code;
        std::uint8_t character;
    };
    // Several codes may share a character: 62 and 72 both give '0', and 30 and 34 both give a
    // comma. Codes without one, among them -1 and 136, give 0.
    const CharCase toChar[] = {{0, 0},      {1, 0},      {18, ' '},  {19, '\n'}, {20, '\t'}, {23, 0},
                               {28, '*'},   {30, ','},   {32, '.'},  {34, ','},  {36, 'a'},  {61, 'z'},
                               {62, '0'},   {71, '9'},   {72, '0'},  {81, '9'},  {82, 0},    {106, '~'},
                               {107, 0},    {108, '!'},  {117, '='}, {118, '['}, {125, '|'}, {126, '\''},
                               {130, '>'},  {131, 0},    {136, 0},   {-1, 0}};
    for (const CharCase& test : toChar)
        EXPECT_EQ(input.KeyCodeToChar(test.code), test.character) << test.code;
    struct CodeCase {
        std::int32_t character;
        std::int32_t code;
    };
    // Not the exact inverse of the table above. Both cases of a letter give one code, '0' gives 62
    // and never 72, '.' gives 35 although 32 also reads as '.', and a space gives 136 although 18
    // reads as a space.
    const CodeCase toCode[] = {{'A', 36}, {'a', 36}, {'z', 61}, {'0', 62}, {'9', 71}, {'*', 28}, {'+', 29},
                               {'-', 31}, {'/', 33}, {',', 34}, {'.', 35}, {'~', 106}, {'`', 107}, {'!', 108},
                               {'#', 109}, {'=', 117}, {'[', 118}, {'\\', 124}, {'|', 125}, {'"', 127},
                               {'>', 130}, {' ', 136}, {'\n', 136}, {'@', 136}, {0, 136}, {0xE9, 136}};
    for (const CodeCase& test : toCode)
        EXPECT_EQ(input.CharToKeyCode(test.character), test.code) << test.character;
    struct ButtonCase {
        std::int32_t button;
        std::int32_t code;
    };
    // Naming the type on the first element lets the list's type be deduced from it.
    for (const ButtonCase& test : {ButtonCase{0, 1}, {1, 2}, {2, 3}, {3, 136}, {-1, 136}}) {
        EXPECT_EQ(input.MouseButtonToKeyCode(test.button), test.code);
        // Starts at 7, which is no expected result, to show that the call writes -1 even when it
        // returns false.
        std::int32_t button = 7;
        EXPECT_EQ(input.KeyCodeToMouseButton(test.code, button), test.code != 136);
        EXPECT_EQ(button, test.code != 136 ? test.button : -1);
    }
    EXPECT_EQ(input.GetKeyName(36), "Unknown input key code");
    struct VirtualCase {
        int virtualKey;
        std::int32_t code;
    };
    // Left and right variants collapse into one code: the right Shift gives 14, as plain Shift
    // does in the key tests. F1 to F24 span 82 to 105, and keys without a code give 136.
    const VirtualCase virtualKeys[] = {
        {VK_LBUTTON, 1}, {VK_MBUTTON, 3}, {VK_BACK, 10},     {VK_TAB, 20},      {VK_RETURN, 19},   {VK_RSHIFT, 14},
        {VK_LCONTROL, 13}, {VK_RMENU, 12}, {VK_CAPITAL, 21}, {VK_ESCAPE, 23},   {VK_SPACE, 18},    {VK_PRIOR, 24},
        {VK_NEXT, 25},   {VK_END, 27},     {VK_HOME, 26},    {VK_LEFT, 5},      {VK_UP, 6},        {VK_RIGHT, 4},
        {VK_DOWN, 7},    {VK_SNAPSHOT, 17}, {VK_INSERT, 22}, {VK_DELETE, 11},   {'0', 62},         {'Z', 61},
        {VK_RWIN, 8},    {VK_NUMPAD9, 81}, {VK_MULTIPLY, 28}, {VK_SEPARATOR, 30}, {VK_DIVIDE, 33}, {VK_F1, 82},
        {VK_F24, 105},   {VK_OEM_COMMA, 34}, {VK_OEM_PERIOD, 35}, {VK_OEM_3, 107}, {VK_PAUSE, 136}, {0xFF, 136}};
    for (const VirtualCase& test : virtualKeys)
        EXPECT_EQ(VirtualKeyToKeyCode(test.virtualKey), test.code) << test.virtualKey;
}

TEST(InputPixels, NinetySixDotsPerInchIsAboutThirtyEightPixelsPerCentimetre) {
    // An inch is 2.54 centimetres, and 96 / 2.54 is about 37.795.
    EXPECT_NEAR(GetPixelsPerCentimetre(), 37.795f, 0.001f);
}

} // namespace
} // namespace Velto::Test
