// Typing into an edit box from SDL key and text events on SDL's offscreen driver, through the
// window procedure, the input source, the input service and the widgets input manager; the
// modifiers Enter looks at are the input service's own.
#include "edit_box_fixture.h"

#include <cstdlib>
#include <cstring>

#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"EditBoxInputRoadTest";

class EditBoxInputRoadTest : public EditBoxFixture {
protected:
    void SetUp() override {
        EditBoxFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"edit box", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
        SetInputTargetHook(&input_->GetTargetHook());
        input_->GetWidgetsInputManager()->SetRoot(hierarchy);
        core.input = input_;
        Frame();
        box->SetActive(true);
    }
    void TearDown() override {
        core.input.reset();
        SetInputTargetHook(nullptr);
        g_source = nullptr;
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kClass, nullptr);
        EditBoxFixture::TearDown();
    }
    void Frame() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        input_->ProcessInput(hierarchy);
    }
    void Press(int virtualKey) {
        ASSERT_TRUE(PushKeyEvent(window_, virtualKey, true));
        ASSERT_TRUE(PushKeyEvent(window_, virtualKey, false));
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

}  // namespace

TEST_F(EditBoxInputRoadTest, TypedTextGivesWhatTheDirectCallsGive) {
    const char* const texts[] = {"Ab c~", "Zo\xC3\xAB 12/\\:*?\"<>|", "\xF0\x9F\x98\x80x"};
    // Active only for its direct calls, so the broadcast passes it by.
    const auto direct = Make<CEditBox>("Direct", dialog);
    for (const char* text : texts) {
        box->Clear();
        direct->Clear();
        ASSERT_TRUE(PushTextInputEvent(window_, text));
        Frame();
        direct->SetActive(true);
        for (const char *cursor = text, *end = text + std::strlen(text); cursor < end;)
            direct->Char(Utf8DecodeNext(cursor, end));
        EXPECT_EQ(box->GetText(), direct->GetText()) << text;
        EXPECT_EQ(box->GetCaretIndex(), direct->GetCaretIndex()) << text;
        direct->SetActive(false);
    }
    EXPECT_EQ(box->GetText(), "x") << "the emoji is not in the default set";

    // A two-byte character of the set arrives as one code point.
    box->Clear();
    box->SetValidCharset("a\xC3\xA9");
    ASSERT_TRUE(PushTextInputEvent(window_, "a\xC3\xA9" "a"));
    Frame();
    EXPECT_EQ(box->GetText(), "a\xC3\xA9" "a");
    EXPECT_EQ(box->GetCaretIndex(), 3);
}

TEST_F(EditBoxInputRoadTest, EditingKeysArriveAsTheEngineCodes) {
    ASSERT_TRUE(PushTextInputEvent(window_, "abcd"));
    Frame();
    Press(VK_LEFT);
    Press(VK_LEFT);
    Press(VK_BACK);
    Frame();
    EXPECT_EQ(box->GetText(), "acd") << "Backspace's character 8 is no character of the set";
    EXPECT_EQ(box->GetCaretIndex(), 1);
    Press(VK_DELETE);
    Press(VK_RIGHT);
    Frame();
    EXPECT_EQ(box->GetText(), "ad");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    Press(VK_ESCAPE);
    Frame();
    EXPECT_EQ(TakeEvents(), Lines{"action Cancel"});
    EXPECT_EQ(box->GetText(), "ad");
}

TEST_F(EditBoxInputRoadTest, EnterAcceptsOnlyWithNoModifierHeld) {
    const struct {
        const char* label;
        int modifier;
        Lines events;
    } cases[] = {
        {"Shift", VK_LSHIFT, {}},
        {"Control", VK_LCONTROL, {}},
        {"Alt", VK_LMENU, {}},
        {"none", 0, {"OnAccept", "action Accept"}},
    };
    for (const auto& each : cases) {
        if (each.modifier != 0) {
            ASSERT_TRUE(PushKeyEvent(window_, each.modifier, true));
        }
        Press(VK_RETURN);
        if (each.modifier != 0) {
            ASSERT_TRUE(PushKeyEvent(window_, each.modifier, false));
        }
        Frame();
        EXPECT_EQ(TakeEvents(), each.events) << each.label;
        EXPECT_EQ(input_->GetModifiers(), 0) << each.label << ": let go again";
    }
}

TEST_F(EditBoxInputRoadTest, ACoveredDialogLeavesTheKeysToOthers) {
    const auto other = Make<CStandInDialog>("Other");
    hierarchy->OpenDialog(other, 0.0f);
    ASSERT_TRUE(PushTextInputEvent(window_, "abc"));
    Press(VK_RETURN);
    Frame();
    EXPECT_EQ(box->GetText(), "");
    EXPECT_EQ(TakeEvents(), Lines{});
    hierarchy->RemoveOpenDialog(other);
    ASSERT_TRUE(PushTextInputEvent(window_, "abc"));
    Frame();
    EXPECT_EQ(box->GetText(), "abc");
}

}  // namespace Velto::Test
