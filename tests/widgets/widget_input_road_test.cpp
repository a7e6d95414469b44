// The left click once more, from SDL mouse events on SDL's offscreen driver through the
// window procedure, the input service and the widgets input manager to the widget under the
// pointer; and what the input-target search makes of the input flags.
#include "widget_test_support.h"

#include <cstdlib>

#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/input_script.h"
#include "reflection/function_def_impl.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"WidgetInputRoadTest";

std::string HitName(CHierarchy& hierarchy, const vec2& position) {
    const auto hit = hierarchy.HitTest(position, false);
    return hit ? hit->GetName() : std::string("-");
}

class WidgetInputRoadTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"widgets", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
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
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kClass, nullptr);
        WidgetFixture::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The recorder's log of one frame, hover events left out.
    Lines Frame() {
        Pump();
        input_->ProcessInput(hierarchy);
        Lines kept;
        for (const std::string& line : TakeLog())
            if (line != "OnMouseEnter" && line != "OnMouseMoveOver" && line != "OnMouseLeave")
                kept.push_back(line);
        return kept;
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

}  // namespace

TEST_F(WidgetInputRoadTest, ALeftClickFromSdlEventsFiresTheClickEventsInOrder) {
    const auto button = Make("Button");
    button->SetPosition({100.0f, 100.0f});
    button->SetWidth(200.0f);
    button->SetHeight(100.0f);
    recorder->Watch(button);
    ASSERT_TRUE(PushMouseMotionEvent(window_, 150, 120, false));
    EXPECT_EQ(Frame(), Lines{});
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, 150, 120));
    EXPECT_EQ(Frame(), (Lines{"OnMouseButtonDown", "OnMouseLeftButtonDown"}));
    ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, 150, 120));
    EXPECT_EQ(Frame(), (Lines{"OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick",
                              "OnClick(150:120)"}));
}

TEST_F(WidgetInputRoadTest, TheSearchPassesOverNoInputAndStopsAtDisabledAndFadingWidgets) {
    // Back covers 0..100; Cover lies over it with Inner in its upper-left quarter.
    const auto back = Make("Back");
    const auto cover = Make("Cover");
    const auto inner = Make("Inner", cover);
    inner->SetWidth(50.0f);
    inner->SetHeight(50.0f);
    const vec2 onInner{25.0f, 25.0f};
    const vec2 besideInner{75.0f, 75.0f};
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string atInner, besideInner;
    };
    const Case cases[] = {
        {"an enabled cover takes the input", [] {}, "Inner", "Cover"},
        {"no input: transparent, its children still take input", [&] { cover->SetNoInput(true); }, "Inner", "Back"},
        {"no input and disabled: still transparent", [&] { cover->SetEnabled(false); }, "Back", "Back"},
        {"disabled: it swallows the input", [&] { cover->SetNoInput(false); }, "-", "-"},
        {"hidden: not there", [&] { cover->Hide(); }, "Back", "Back"},
        {"fading: disabled meanwhile, so it swallows too",
         [&] {
             cover->ShowNow();
             cover->SetEnabled(true);
             cover->FadeOut(1.0f);
         },
         "-", "-"},
        {"the fade over: hidden", [&] { cover->Update(1.0f); }, "Back", "Back"},
    };
    for (const Case& each : cases) {
        each.arrange();
        EXPECT_EQ(HitName(*hierarchy, onInner), each.atInner) << each.label;
        EXPECT_EQ(HitName(*hierarchy, besideInner), each.besideInner) << each.label;
    }
}

}  // namespace Velto::Test
