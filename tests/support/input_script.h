#pragma once
// Message scripts for the input road: a hidden window on SDL's offscreen driver, the Win32
// input source on it, connected to an input service with a recording manager. A script is a
// table of window messages with clock times and the modifier keys held; the test then reads
// the queue or the manager's calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/input_doubles.h"

namespace Velto::Test {

struct ScriptStep {
    std::uint32_t time = 0;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Modifier bits held while the message is handled (1 Alt, 2 Shift, 4 Control).
    int held = 0;
};

inline LPARAM ClientPoint(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}

inline ScriptStep Mouse(std::uint32_t time, UINT message, int x, int y, int held = 0) {
    return {time, message, 0, ClientPoint(x, y), held};
}

inline ScriptStep Key(std::uint32_t time, UINT message, int virtualKey, int held = 0) {
    return {time, message, static_cast<WPARAM>(virtualKey), 1, held};
}

inline ScriptStep Wheel(std::uint32_t time, int delta, int held = 0) {
    return {time, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16, ClientPoint(5, 5), held};
}

class InputScriptTest : public testing::Test {
protected:
    // Touch needs the device before the source is made.
    virtual bool WithTouch() const { return false; }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetTouchDeviceOverride(WithTouch());
        window_ = CreateSdlWindow("input script", 800, 600, false);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_, manager_));
        source_ = Win32LowLevelInputSource::Create(window_);
        ASSERT_NE(source_, nullptr);
        input_->SetSource(source_);
    }

    void TearDown() override {
        source_.reset();
        input_.reset();
        ReleaseCapture();
        if (IsWindow(window_))
            DestroyWindow(window_);
        ClearMillisecondsOverride();
        ClearScriptedKeyStates();
        SetTouchDeviceOverride(false);
        SetMessageExtraInfo(0);
    }

    void Hold(int modifiers) {
        SetScriptedKeyState(VK_MENU, (modifiers & 1) != 0);
        SetScriptedKeyState(VK_SHIFT, (modifiers & 2) != 0);
        SetScriptedKeyState(VK_CONTROL, (modifiers & 4) != 0);
    }

    // Whether each message was consumed.
    std::vector<bool> Run(const std::vector<ScriptStep>& script) {
        std::vector<bool> consumed;
        for (const ScriptStep& step : script) {
            SetMillisecondsOverride(step.time);
            Hold(step.held);
            consumed.push_back(source_->HandleMessage(window_, step.message, step.wParam, step.lParam));
        }
        Hold(0);
        return consumed;
    }

    std::vector<std::string> Queued() {
        std::vector<SLowLevelEvent> events;
        input_->GetLowLevelInput()->TakeEvents(events);
        return Describe(events);
    }

    // One frame of the service; the manager's calls of that frame.
    std::vector<std::string> Frame() {
        manager_->calls.clear();
        input_->ProcessInput(nullptr);
        return manager_->calls;
    }

    HWND window_ = nullptr;
    std::shared_ptr<RecordingWidgetsInputManager> manager_ = std::make_shared<RecordingWidgetsInputManager>();
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

} // namespace Velto::Test
