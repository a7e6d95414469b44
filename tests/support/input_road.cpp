/*
 * Builds the window, input source and input service that a test drives, and takes them down again.
 * The push methods run no frame, so a test follows them with Process or Frame: window messages are
 * pumped first, then the input does its pass, and Frame updates the hierarchy last. Other code
 * reaches the source and the target hook through global registrations, which Close withdraws
 * before it releases the objects behind them.
 */
#include "support/input_road.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "hierarchy/input_target_hook.h"
#include "input/widgets_input_manager.h"

namespace Velto::Test {

void InputRoad::Open(NullEngineCore* core, const std::shared_ptr<CHierarchy>& hierarchy, int width, int height) {
    ASSERT_EQ(SourceFirstWindow::GetSource(), nullptr) << "another input road is open";
    ASSERT_TRUE(hierarchy);
    // Set before the steps that can fail, so Close still undoes a half-finished Open. The two
    // checks above return earlier, which keeps a refused Open from tearing down another road's
    // source.
    open_ = true;
    core_ = core;
    width_ = width;
    height_ = height;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = windowHolder_.Open(nullptr, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, width, height);
    ASSERT_NE(window_, nullptr);
    input_ = std::make_shared<CNewInput>();
    ASSERT_TRUE(input_->Init(input_));
    if (core)
        core->input = input_;
    source_ = Win32LowLevelInputSource::Create(window_);
    input_->SetSource(source_);
    // Registered as a raw pointer; source_ keeps the object alive, so the registration must be
    // gone before source_ is reset.
    SourceFirstWindow::SetSource(source_.get());
    SetInputTargetHook(&input_->GetTargetHook());
    input_->GetWidgetsInputManager()->SetRoot(hierarchy);
    Pump();
}

void InputRoad::Close(CHierarchy* clearing) {
    if (!open_)
        return;
    SetInputTargetHook(nullptr);
    if (SourceFirstWindow::GetSource() == source_.get())
        SourceFirstWindow::SetSource(nullptr);
    if (clearing)
        clearing->Clear();
    if (core_)
        core_->input.reset();
    input_.reset();
    source_.reset();
    windowHolder_.Close();
    window_ = nullptr;
    core_ = nullptr;
    open_ = false;
}

void InputRoad::Pump() {
    MSG message;
    // The null window filter takes messages for any window of this thread, and the loop ends once
    // the queue is empty.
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
    // Finger positions are fractions of the size given to Open: x 400 in a width of 800 is sent as
    // 0.5.
    return PushFingerEvent(window_, kind, fingerId, static_cast<float>(x) / static_cast<float>(width_),
                           static_cast<float>(y) / static_cast<float>(height_));
}

} // namespace Velto::Test
