#pragma once
// Dialog tests whose keys are SDL events: an offscreen window whose procedure feeds the input
// source, the input service and the project's key handling.
#include "game/dialogs/dialog_fixture.h"

#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/source_first_window.h"

#include <cstdlib>

namespace Velto::Test {

class DialogKeyFixture : public DialogFixture {
protected:
    explicit DialogKeyFixture(const char16_t* title) : title_(title) {}
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window_.Open(title_, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 800, 600));
        source_ = Win32LowLevelInputSource::Create(window_.window());
        input_ = mini.Core().GetInput();
        ASSERT_TRUE(source_ && input_);
        input_->SetSource(source_);
        SourceFirstWindow::SetSource(source_.get());
        project->ListenToInput();
        Pump();
        input_->ProcessInput(scene);
    }
    void TearDown() override {
        SourceFirstWindow::SetSource(nullptr);
        if (input_)
            input_->SetSource(nullptr);
        source_.reset();
        window_.Close();
        DialogFixture::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A press and release, then one frame of the input service.
    void PressKey(int virtualKey) {
        ASSERT_TRUE(PushKeyEvent(window_.window(), virtualKey, true));
        ASSERT_TRUE(PushKeyEvent(window_.window(), virtualKey, false));
        Pump();
        input_->ProcessInput(scene);
    }

    SourceFirstWindow window_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::shared_ptr<IInput> input_;

private:
    const char16_t* title_;
};

} // namespace Velto::Test
