#include "support/input_road.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "hierarchy/input_target_hook.h"
#include "input/widgets_input_manager.h"

namespace Velto::Test {
namespace {

// The source of the open road; the window procedure has no other way to reach it.
Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::u16string SuiteName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? test->test_suite_name() : "InputRoad";
    return {name.begin(), name.end()};
}

} // namespace

void InputRoad::Open(NullEngineCore* core, const std::shared_ptr<CHierarchy>& hierarchy, int width, int height) {
    ASSERT_EQ(g_source, nullptr) << "another input road is open";
    ASSERT_TRUE(hierarchy);
    open_ = true;
    core_ = core;
    width_ = width;
    height_ = height;
    class_ = SuiteName();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = SourceFirstProc;
    windowClass.lpszClassName = class_.c_str();
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    registered_ = true;
    window_ = CreateWindowExW(0, class_.c_str(), class_.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0,
                              width, height, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    input_ = std::make_shared<CNewInput>();
    ASSERT_TRUE(input_->Init(input_));
    if (core)
        core->input = input_;
    source_ = Win32LowLevelInputSource::Create(window_);
    input_->SetSource(source_);
    g_source = source_.get();
    SetInputTargetHook(&input_->GetTargetHook());
    input_->GetWidgetsInputManager()->SetRoot(hierarchy);
    Pump();
}

void InputRoad::Close(CHierarchy* clearing) {
    if (!open_)
        return;
    SetInputTargetHook(nullptr);
    if (g_source == source_.get())
        g_source = nullptr;
    if (clearing)
        clearing->Clear();
    if (core_)
        core_->input.reset();
    input_.reset();
    source_.reset();
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    if (registered_)
        UnregisterClassW(class_.c_str(), nullptr);
    registered_ = false;
    core_ = nullptr;
    open_ = false;
}

void InputRoad::Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void InputRoad::Process(const std::shared_ptr<CHierarchy>& hierarchy) {
    Pump();
    input_->ProcessInput(hierarchy);
}

void InputRoad::Frame(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) {
    Process(hierarchy);
    hierarchy->Update(seconds);
}

bool InputRoad::Move(int x, int y) { return PushMouseMotionEvent(window_, x, y, false); }

bool InputRoad::Press(int x, int y, int button) { return PushMouseButtonEvent(window_, button, true, 1, x, y); }

bool InputRoad::Release(int x, int y, int button) { return PushMouseButtonEvent(window_, button, false, 1, x, y); }

bool InputRoad::Finger(FingerEventKind kind, long long fingerId, int x, int y) {
    return PushFingerEvent(window_, kind, fingerId, static_cast<float>(x) / static_cast<float>(width_),
                           static_cast<float>(y) / static_cast<float>(height_));
}

} // namespace Velto::Test
