// SDL events through the window layer and its window procedure to the input source, on SDL's
// offscreen driver: fingers become touches at client positions, text becomes whole code
// points, mouse events SDL made up from touch reach nobody, and the keys TranslateMessage
// turns into characters.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/input_script.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Pushes SDL events at a window and checks what reaches the low-level queue or the widgets
// manager. Pump carries each message through TranslateMessage and DispatchMessageW to
// SourceFirstProc, which offers it to the source in g_source. Queued takes events straight from
// the queue, while the manager's calls appear only after ProcessInput. The fixture's source_ owns
// the object behind this raw pointer, so it is set after the source is created and cleared before
// it is released.
Win32LowLevelInputSource* g_source = nullptr;

// Messages sent while the window is being created or destroyed find g_source null and go to the
// default procedure.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"InputWindowTest";

class InputWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it is set before the window is
        // made; the 1 replaces a value already there.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetTouchDeviceOverride(true);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"input", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 30, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_, manager_));
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
        // Drains and discards whatever creating the window produced, so that each test starts with
        // an empty queue.
        Pump();
        Queued();
    }
    void TearDown() override {
        g_source = nullptr;
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        // Frees the class name, which the next test's SetUp registers again; the window has to be
        // gone by then.
        UnregisterClassW(kClass, nullptr);
        SetTouchDeviceOverride(false);
    }

    // Every message SDL has now, as a message loop would handle them.
    static void Pump() {
        MSG message;
        // A character that TranslateMessage posts is picked up by a later turn of this same loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    Lines Queued() {
        std::vector<SLowLevelEvent> events;
        input_->GetLowLevelInput()->TakeEvents(events);
        Lines lines;
        // Times are the real clock's here.
        for (SLowLevelEvent& event : events) {
            event.touch.time = 0;
            lines.push_back(Describe(event));
        }
        return lines;
    }

    HWND window_ = nullptr;
    std::shared_ptr<RecordingWidgetsInputManager> manager_ = std::make_shared<RecordingWidgetsInputManager>();
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

// SDL gives finger positions as fractions of the window: 0.25 of 800 and 0.1 of 600 become 200,60.
// SDL's ids 9001 and 77 become 0 and 1 in order of arrival.
TEST_F(InputWindowTest, FingersBecomeTouchesAtClientPositions) {
    ASSERT_EQ(source_->GetCapabilities(), 9u);
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Down, 9001, 0.5f, 0.5f));
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Down, 77, 0.25f, 0.1f));
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Move, 9001, 0.75f, 0.5f));
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Up, 9001, 0.75f, 0.5f));
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Up, 77, 0.25f, 0.1f));
    // The freed small id is taken again by the next finger.
    ASSERT_TRUE(PushFingerEvent(window_, FingerEventKind::Down, 5, 0.0f, 0.0f));
    Pump();
    EXPECT_EQ(Queued(), (Lines{"touch+ 0 400,300 t0", "touch+ 1 200,60 t0", "touch~ 0 600,300 t0",
                               "touch- 0 600,300 t0", "touch- 1 200,60 t0", "touch+ 0 0,0 t0"}));
}

TEST_F(InputWindowTest, TextArrivesAsWholeCodePoints) {
    // The UTF-8 text holds one, four and two bytes per character. The middle one takes two UTF-16
    // units, yet must arrive as the single value 128512.
    ASSERT_TRUE(PushTextInputEvent(window_, "a\xF0\x9F\x98\x80\xC3\xA9"));
    Pump();
    input_->ProcessInput(nullptr);
    EXPECT_EQ(manager_->calls, (Lines{"char 97", "char 128512", "char 233"}));
}

TEST_F(InputWindowTest, MouseEventsMadeFromTouchReachNobody) {
    ASSERT_TRUE(PushMouseMotionEvent(window_, 10, 20, true));
    // The second motion, not marked as made from touch, shows that the path itself delivers mouse
    // events.
    ASSERT_TRUE(PushMouseMotionEvent(window_, 11, 21, false));
    Pump();
    EXPECT_EQ(Queued(), Lines{"move 11,21 m0 t0"});
}

TEST_F(InputWindowTest, TranslatedKeysGiveTheirControlCharacters) {
    // Only the first four keys yield characters; A and F1 give a key-down alone. The cast on 'A'
    // keeps the list to one element type, which its deduction needs.
    for (int key : {VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, int('A'), VK_F1})
        PostMessageW(window_, WM_KEYDOWN, key, 1);
    Pump();
    input_->ProcessInput(nullptr);
    EXPECT_EQ(manager_->calls, (Lines{"keydown 10 m0", "char 8", "keydown 20 m0", "char 9", "keydown 19 m0",
                                      "char 13", "keydown 23 m0", "char 27", "keydown 36 m0", "keydown 82 m0"}));
}

} // namespace
} // namespace Velto::Test
