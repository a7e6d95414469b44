// Message scripts through the Win32 input source into the low-level queue: what each window
// message becomes, which messages are consumed, capture, touch records and characters.
#include <gtest/gtest.h>

#include "support/input_script.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// A button message yields two lines, a move to the same place and then the button, so a reader of
// the queue knows the position before the press. Each case expects only its own lines, so Queued()
// has to leave the queue empty for the next one.
TEST_F(InputScriptTest, MouseMessagesBecomeQueuedEvents) {
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
        Lines queued;
    };
    // Only the last of the ten steps carries modifier 4. The merged line takes position 90,45 and
    // m4 from that step (i = 9) but keeps t100 from the first, so a merged mouse move reports the
    // time of its earliest message.
    std::vector<ScriptStep> tenMoves;
    for (int i = 0; i < 10; ++i)
        tenMoves.push_back(Mouse(100 + i, WM_MOUSEMOVE, 10 * i, 5 * i, i == 9 ? 4 : 0));
    const Case cases[] = {
        {"a press is a move then the button-down",
         {Mouse(10, WM_LBUTTONDOWN, 30, 40)},
         {"move 30,40 m0 t10", "down 30,40 b0 m0 t10"}},
        {"a release is a move then the button-up",
         {Mouse(10, WM_RBUTTONUP, 3, 4, 2)},
         {"move 3,4 m2 t10", "up 3,4 b1 m2 t10"}},
        {"ten moves merge into one with the last position and modifiers", tenMoves, {"move 90,45 m4 t100"}},
        {"a move away from the client area keeps its sign", {Mouse(1, WM_MOUSEMOVE, -20, -7)}, {"move -20,-7 m0 t1"}},
        {"a wheel notch is 72, a half notch 36, towards the user negative",
         {Wheel(1, 120), Wheel(2, 60), Wheel(3, -120, 1)},
         {"wheel 72 m0", "wheel 36 m0", "wheel -72 m1"}},
        {"the middle button is button 2",
         {Mouse(4, WM_MBUTTONDOWN, 1, 2)},
         {"move 1,2 m0 t4", "down 1,2 b2 m0 t4"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Run(test.script);
        EXPECT_EQ(Queued(), test.queued);
        // The press cases end without a release, which leaves the window holding the mouse.
        // Letting go here starts each case from the same state.
        ReleaseCapture();
    }
}

// One modifier message yields three lines, for codes 14, 13 and 12 in that order, each up or down
// by the state at that moment. In the second case the message is a Control release, yet 12 is
// reported down because the step's modifier value is 1, which stands for Alt.
TEST_F(InputScriptTest, KeyMessagesReportEngineCodesAndAreNeverConsumed) {
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
        Lines queued;
    };
    const Case cases[] = {
        {"Shift alone reports Shift down, Control up, Alt up",
         {Key(1, WM_KEYDOWN, VK_SHIFT, 2)},
         {"key+ 14 m2", "key- 13 m2", "key- 12 m2"}},
        {"the asynchronous state decides, not the message",
         {Key(1, WM_KEYUP, VK_LCONTROL, 1)},
         {"key- 14 m1", "key- 13 m1", "key+ 12 m1"}},
        {"Shift+A is key 36 with Shift", {Key(1, WM_KEYDOWN, 'A', 2)}, {"key+ 36 m2"}},
        {"system keys are keys", {Key(1, WM_SYSKEYDOWN, VK_F4, 1), Key(2, WM_SYSKEYUP, VK_F4, 1)},
         {"key+ 85 m1", "key- 85 m1"}},
        {"a key without a code gives nothing", {Key(1, WM_KEYDOWN, VK_PAUSE)}, {}},
        {"digits, keypad and arrows",
         {Key(1, WM_KEYDOWN, '9'), Key(2, WM_KEYDOWN, VK_NUMPAD0 + 3), Key(3, WM_KEYDOWN, VK_LEFT)},
         {"key+ 71 m0", "key+ 75 m0", "key+ 5 m0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The result is false even for keys that were queued, system keys included, so the window
        // procedure can still pass them on for default handling.
        for (bool consumed : Run(test.script))
            EXPECT_FALSE(consumed);
        EXPECT_EQ(Queued(), test.queued);
    }
}

TEST_F(InputScriptTest, ConsumptionFollowsTheMessage) {
    struct Case {
        UINT message;
        WPARAM wParam;
        bool consumed;
        // Kept apart from consumed because the two can differ: UNICODE_NOCHAR is a sender's
        // question whether WM_UNICHAR is supported, so it is answered but brings no character.
        bool queues;
    };
    const Case cases[] = {
        {WM_CHAR, 'a', true, true},
        {WM_UNICHAR, UNICODE_NOCHAR, true, false},
        {WM_UNICHAR, 0x1F600, true, true},
        {WM_MOUSEMOVE, 0, true, true},
        {WM_LBUTTONDBLCLK, 0, false, false},
        {WM_RBUTTONDBLCLK, 0, false, false},
        {WM_MBUTTONDBLCLK, 0, false, false},
        {WM_DEADCHAR, 'a', false, false},
        {WM_MOUSEHWHEEL, 120u << 16, false, false},
        {WM_XBUTTONDOWN, XBUTTON1 << 16, false, false},
        // Without a touch device the source has no touch functions.
        {WM_TOUCH, 1, false, false},
        {WM_PAINT, 0, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        // Every message gets the same client point as its lParam. The mouse messages read it as
        // their position.
        EXPECT_EQ(Run({{1, test.message, test.wParam, ClientPoint(1, 1)}}), std::vector<bool>{test.consumed});
        EXPECT_EQ(!Queued().empty(), test.queues);
    }
    // Without touch the capabilities are 1; the touch fixture below expects 9, which adds the bit
    // of value 8.
    EXPECT_EQ(source_->GetCapabilities(), 1u);
}

TEST_F(InputScriptTest, CharactersArriveAsWholeCodePoints) {
    struct Case {
        const char* name;
        std::vector<WPARAM> units;
        Lines queued;
    };
    // The pair works out as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is 128512. In the
    // third case the waiting high half is given up when 'a' arrives, and 'a' itself must still
    // come through.
    const Case cases[] = {
        {"a surrogate pair is one code point", {0xD83D, 0xDE00}, {"char 128512"}},
        {"a lone low surrogate is dropped", {0xDE00, 'b'}, {"char 98"}},
        {"a high surrogate without its pair is dropped", {0xD83D, 'a'}, {"char 97"}},
        {"plain characters pass", {'x', 0xE9}, {"char 120", "char 233"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ScriptStep> script;
        for (WPARAM unit : test.units)
            script.push_back({1, WM_CHAR, unit, 1});
        // Halves that queue nothing, whether waiting or dropped, count as consumed too.
        for (bool consumed : Run(script))
            EXPECT_TRUE(consumed);
        EXPECT_EQ(Queued(), test.queued);
    }
}

TEST_F(InputScriptTest, MouseMessagesMadeFromTouchAreLeftToTheTouchPath) {
    // The extra information is held per thread, so setting it once before Run covers all three
    // messages.
    SetMessageExtraInfo(MI_WP_SIGNATURE | 0x80);
    EXPECT_EQ(Run({Mouse(1, WM_MOUSEMOVE, 5, 5), Mouse(2, WM_LBUTTONDOWN, 5, 5), Wheel(3, 120)}),
              (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Queued(), Lines{});
    // The ignored button-down must not take the capture either.
    EXPECT_EQ(GetCapture(), nullptr);
    // Pen and touch share the signature; other extra information is a mouse's.
    SetMessageExtraInfo(0xFF515600);
    EXPECT_EQ(Run({Mouse(4, WM_MOUSEMOVE, 6, 6)}), std::vector<bool>{true});
    EXPECT_EQ(Queued(), Lines{"move 6,6 m0 t4"});
}

// Records whether the source held the mouse when the listener heard of a press or release.
class CaptureProbe final : public ILowLevelInput {
public:
    explicit CaptureProbe(HWND window) : window_(window) {}
    std::vector<std::string> heard;
    // Only the three pointer callbacks take notes; the remaining overrides are empty because the
    // interface requires them.
    void OnPointerDown(const vec2&, std::int32_t, std::int32_t) override { Note("down"); }
    void OnPointerUp(const vec2&, std::int32_t, std::int32_t) override { Note("up"); }
    void OnPointerMove(const vec2&, std::int32_t) override { Note("move"); }
    void OnSourceChanged() override {}
    void OnKeyDown(std::int32_t, std::int32_t) override {}
    void OnKeyUp(std::int32_t, std::int32_t) override {}
    void OnChar(std::int32_t) override {}
    void OnWheel(float, std::int32_t) override {}
    void OnPointerEnter() override {}
    void OnPointerLeave() override {}
    void OnTouchBegin(std::int32_t, const vec2&, bool) override {}
    void OnTouchEnd(std::int32_t, const vec2&, bool) override {}
    void OnTouchMove(std::int32_t, const vec2&, bool) override {}
    void OnTouchCancel(std::int32_t, const vec2&, bool) override {}
    void OnActivated() override {}
    void OnDeactivated() override {}
    bool IsCheatMode() override { return false; }

private:
    // Capture is read during the callback, so the text records the order of events: releasing
    // before the listener is told would give "up free". GetCapture sees only the calling thread's
    // capture, so the callbacks must run on the window's thread.
    void Note(const char* what) { heard.push_back(std::string(what) + (GetCapture() == window_ ? " held" : " free")); }
    HWND window_;
};

TEST_F(InputScriptTest, CaptureIsSetBeforeThePressAndReleasedAfterTheRelease) {
    auto probe = std::make_shared<CaptureProbe>(window_);
    source_->SetListener(probe);
    Run({Mouse(1, WM_LBUTTONDOWN, 5, 5), Mouse(2, WM_MOUSEMOVE, -50, 900), Mouse(3, WM_LBUTTONUP, -50, 900)});
    // The press arrives as a single "down" here, while the queue shows a move before it. The extra
    // move is therefore added behind the listener and not by the source.
    EXPECT_EQ(probe->heard, (Lines{"down held", "move held", "up held"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Without a listener capture still follows the buttons.
    source_->SetListener(nullptr);
    EXPECT_EQ(Run({Mouse(4, WM_RBUTTONDOWN, 5, 5)}), std::vector<bool>{true});
    EXPECT_EQ(GetCapture(), window_);
    Run({Mouse(5, WM_RBUTTONUP, 5, 5)});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputScriptTest, NothingIsQueuedWhileInactiveAndQueueingResumesTheFrameAfterActivation) {
    source_->NotifyDeactivated();
    Run({Mouse(1, WM_MOUSEMOVE, 1, 1), Key(2, WM_KEYDOWN, 'Q')});
    EXPECT_EQ(Queued(), Lines{});
    source_->NotifyActivated();
    Run({Mouse(3, WM_MOUSEMOVE, 2, 2)});
    // Activation alone is not enough: this move is still dropped, and the Frame() call below is
    // the step that lets the next one in.
    EXPECT_EQ(Queued(), Lines{});
    EXPECT_EQ(Frame(), Lines{});
    Run({Mouse(4, WM_MOUSEMOVE, 3, 3)});
    EXPECT_EQ(Frame(), Lines{"move 3,3 m0"});
}

TEST_F(InputScriptTest, SizeOverrideAndWindowQuestions) {
    EXPECT_EQ(Point(source_->GetWindowSize()), "800,600");
    // A size with a zero side does not replace the client size, so 800,600 still stands.
    source_->SetWindowSize(640, 0);
    EXPECT_EQ(Point(source_->GetWindowSize()), "800,600");
    source_->SetWindowSize(640, 480);
    EXPECT_EQ(Point(source_->GetWindowSize()), "640,480");
    // The point lies below the 480 override yet counts as inside, so this test goes by the real
    // client area of 800 by 600. The right edge is exclusive, as x = 800 shows.
    EXPECT_TRUE(source_->IsPointInWindow({0.0f, 599.9f}));
    EXPECT_FALSE(source_->IsPointInWindow({800.0f, 10.0f}));
    EXPECT_FALSE(source_->IsPointInWindow({-0.5f - 1.0f, 10.0f}));
    EXPECT_FLOAT_EQ(source_->GetDpi(), 96.0f);
    EXPECT_FALSE(source_->ShowVirtualKeyboard(1));
    // A hidden window is under no pointer.
    EXPECT_FALSE(source_->IsPointerOverWindow());
}

class TouchScriptTest : public InputScriptTest {
protected:
    bool WithTouch() const override { return true; }

    ScriptStep Touch(std::uint32_t time, std::vector<TOUCHINPUT> records) {
        HTOUCHINPUT handle = MakeTouchInputHandle(records.data(), static_cast<UINT>(records.size()));
        return {time, WM_TOUCH, records.size(), reinterpret_cast<LPARAM>(handle)};
    }
    static TOUCHINPUT Record(DWORD id, DWORD flags, LONG screenX, LONG screenY) {
        TOUCHINPUT record{};
        // TOUCHINPUT holds screen positions in hundredths of a pixel, so 500 is stored as 50000.
        record.x = screenX * 100;
        record.y = screenY * 100;
        record.dwID = id;
        record.dwFlags = flags;
        return record;
    }
};

TEST_F(TouchScriptTest, TouchRecordsArriveAtClientPositions) {
    ASSERT_EQ(source_->GetCapabilities(), 9u);
    // Moving the window makes screen and client positions differ, so a missing conversion would
    // show. SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(window_, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    // The expected positions need the client area to start exactly at the window's corner: screen
    // 500,300 then becomes 400,250.
    ASSERT_EQ(origin.x, 100);
    ASSERT_EQ(origin.y, 50);
    std::vector<bool> consumed = Run({
        Touch(7, {Record(0, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY, 500, 300)}),
        Touch(8, {Record(0, TOUCHEVENTF_MOVE, 510, 300), Record(1, TOUCHEVENTF_DOWN, 120, 60)}),
        Touch(9, {Record(1, TOUCHEVENTF_MOVE, 130, 60)}),
        Touch(10, {Record(1, TOUCHEVENTF_MOVE, 140, 61)}),
        Touch(11, {Record(0, TOUCHEVENTF_UP, 510, 301), Record(1, 0, 1, 1)}),
    });
    EXPECT_EQ(consumed, std::vector<bool>(5, true));
    // The moves of id 1 at t9 and t10 merge into one with the later time, unlike mouse moves,
    // which keep the first. The last record has no flags set and yields nothing.
    EXPECT_EQ(Queued(), (Lines{"touch+ 0 400,250 t7", "touch~ 0 410,250 t8", "touch+ 1 20,10 t8",
                               "touch~ 1 40,11 t10", "touch- 0 410,251 t11"}));
}

TEST_F(TouchScriptTest, TouchMovesMergeOnlyForTheSameId) {
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Run({Touch(1, {Record(3, TOUCHEVENTF_MOVE, 1, 1)}), Touch(2, {Record(4, TOUCHEVENTF_MOVE, 2, 2)}),
         Touch(3, {Record(4, TOUCHEVENTF_MOVE, 3, 3)}), Touch(4, {Record(3, TOUCHEVENTF_MOVE, 4, 4)})});
    // A move merges only with the entry queued just before it. The second move of id 3 stays
    // separate because id 4 came between, which keeps the order across fingers.
    EXPECT_EQ(Queued(), (Lines{"touch~ 3 1,1 t1", "touch~ 4 3,3 t3", "touch~ 3 4,4 t4"}));
}

// Touch is available in this fixture, so WM_TOUCH is consumed even when no record can be read;
// without touch the same message is left unconsumed.
TEST_F(TouchScriptTest, AnUnreadableTouchMessageIsConsumedWithoutEvents) {
    // A handle that was never opened, and a message that names no records.
    EXPECT_EQ(Run({{1, WM_TOUCH, 1, 12345}, {2, WM_TOUCH, 0, 0}}), (std::vector<bool>{true, true}));
    EXPECT_EQ(Queued(), Lines{});
}

} // namespace
} // namespace Velto::Test
