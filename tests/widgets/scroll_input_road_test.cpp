// The scroll bar and the scroll area from SDL mouse events on SDL's offscreen driver, through
// the window procedure, the input service and the widgets input manager: a click on the bar's
// arrow steps it and scrolls the bound area, and a press, move and release over the area drags
// its content.
#include "scroll_test_support.h"

#include <cstdlib>

#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"

namespace Velto::Test {
namespace {

Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"ScrollInputRoadTest";

class ScrollInputRoadTest : public ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"scroll", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        core.input = input_;
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
        SetInputTargetHook(&input_->GetTargetHook());
        input_->GetWidgetsInputManager()->SetRoot(hierarchy);
        Pump();
    }
    void TearDown() override {
        SetInputTargetHook(nullptr);
        g_source = nullptr;
        core.input.reset();
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kClass, nullptr);
        ScrollFixture::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void Frame() {
        Pump();
        input_->ProcessInput(hierarchy);
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(ScrollInputRoadTest, AClickOnTheArrowStepsTheBarAndADragMovesTheContent) {
    // A 200 x 100 area at (100, 100) over 300 units, its bar 17 x 100 at (300, 100).
    auto area = Make<CScrollArea>("Area");
    area->SetPosition({100.0f, 100.0f});
    area->SetWidth(200.0f);
    area->SetHeight(100.0f);
    auto content = Make<CWidget>("Content", area);
    content->SetWidth(200.0f);
    content->SetHeight(300.0f);
    content->SetNoInput(true);
    auto bar = Make<CScrollBar>("Bar");
    bar->SetPosition({300.0f, 100.0f});
    area->SetAnchor(content);
    area->SetScrollBar(bar);
    area->OnLoaded();
    area->RequestInput();
    area->Update(0.0f);
    ASSERT_TRUE(area->IsInputRegistered());

    ASSERT_TRUE(PushMouseMotionEvent(window_, 308, 195, false));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, 308, 195));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, 308, 195));
    Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f) << "the bottom arrow";
    EXPECT_TRUE(area->IsGliding()) << "the area follows the bar";
    for (int frame = 0; frame < 100 && area->IsGliding(); ++frame)
        area->Update(0.01f);
    const float settled = area->GetScrollPosition();
    EXPECT_GT(settled, 0.0f);

    ASSERT_TRUE(PushMouseMotionEvent(window_, 150, 180, false));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, 150, 180));
    Frame();
    for (int y = 170; y >= 140; y -= 10) {
        ASSERT_TRUE(PushMouseMotionEvent(window_, 150, y, false));
        Frame();
    }
    EXPECT_TRUE(area->IsDragging());
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), std::min(settled + 40.0f, 200.0f));
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, 150, 140));
    Frame();
    EXPECT_FALSE(area->IsDragging());
}

} // namespace
} // namespace Velto::Test
