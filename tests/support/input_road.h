#pragma once
// The real input road for a test: a window on SDL's offscreen driver whose procedure hands
// every message to a low-level input source first, a new input made the core's input with the
// test's hierarchy as the widgets input manager's root, and SDL events pushed at that window.
// Not a fixture, so each test keeps its own fixture base; one road is open at a time.
#include <memory>
#include <string>

#include "hierarchy/hierarchy.h"
#include "input/new_input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/null_engine_core.h"
#include "support/source_first_window.h"

namespace Velto::Test {

class InputRoad {
public:
    InputRoad() = default;
    InputRoad(const InputRoad&) = delete;
    InputRoad& operator=(const InputRoad&) = delete;
    ~InputRoad() { Close(); }

    // The window's class is named after the running test's suite; without a core, no core's
    // input is set. Call under ASSERT_NO_FATAL_FAILURE so a failed open skips the test.
    void Open(NullEngineCore* core, const std::shared_ptr<CHierarchy>& hierarchy, int width = 800,
              int height = 600);
    // Undoes Open in reverse; a hierarchy given is cleared while the input is still the core's.
    // Safe after a failed or no open.
    void Close(CHierarchy* clearing = nullptr);

    static void Pump();
    // Pump and let the input process, without updating the hierarchy.
    void Process(const std::shared_ptr<CHierarchy>& hierarchy);
    // Process, then update the hierarchy by the frame's seconds.
    void Frame(const std::shared_ptr<CHierarchy>& hierarchy, float seconds);

    // Pushed SDL events; false where SDL refused one. None runs a frame.
    bool Move(int x, int y);
    bool Press(int x, int y, int button = 1);
    bool Release(int x, int y, int button = 1);
    bool Finger(FingerEventKind kind, long long fingerId, int x, int y);

    HWND window() const { return window_; }
    const std::shared_ptr<CNewInput>& input() const { return input_; }

private:
    bool open_ = false;
    NullEngineCore* core_ = nullptr;
    SourceFirstWindow windowHolder_;
    int width_ = 0;
    int height_ = 0;
    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

} // namespace Velto::Test
