#pragma once
// The program around the engine: the game window and its procedure, the message loop with
// one project update and one render per tick, focus, pause and fullscreen handling, and the
// single-instance guard. Everything here runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/frame_timer.h"
#include "core/host.h"
#include "core/velto_app.h"
#include "platform/win32/win32_window.h"

namespace Velto {

class IHostEngine;
class IHostInputSource;
class IHostProject;

class Application final : public IVeltoApp, public IHost {
public:
    static constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    static constexpr DWORD kFullscreenStyle = WS_POPUP | WS_SYSMENU;

    explicit Application(std::unique_ptr<IHostEngine> engine);
    // A frame timer on another counter (tests).
    Application(std::unique_ptr<IHostEngine> engine, FrameTimer timer);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // True when the game can run; a false start leaves what was made for the destructor.
    bool Init(HINSTANCE instance, const WCHAR* commandLine);
    // The message loop; the quit message's exit code.
    int Run();
    void Tick();
    void UpdateProject(float frameTime);
    void RenderProject();

    static LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void SetFocused(bool focused);
    void SetActive(bool active);
    // Pushes (true) or pops (false) one pause.
    void SetPaused(bool pause);
    void ToggleFullscreen();
    void ApplyWindowStyle(bool fullscreen);
    void ResizeWindow(int clientWidth, int clientHeight, bool centre);
    std::u16string GetWindowTitle();
    // False when another instance runs, after telling the user.
    bool CheckSingleInstance();
    bool IsWindowed();

    bool RequestFullscreenToggle() override;
    HWND GetWindowHandle() override { return window_; }
    int GetClientWidth() override;
    int GetClientHeight() override;

    // Tooling (scripts, CI): closes the window after that many ticks or seconds (0: never).
    void SetCloseAfter(int ticks, double seconds);
    // Tooling (replays): called at the end of every tick, after its update and render, with
    // the tick's number (the first is 0).
    void SetTickObserver(std::function<void(int tick)> observer) { tickObserver_ = std::move(observer); }

    // The state the loop runs on, for tests.
    bool IsFocused() const { return focused_; }
    bool IsGameActive() const { return gameActive_; }
    int GetPauseCount() const { return pauseCount_; }
    bool IsForcedFrame() const { return forcedFrame_; }
    bool IsToggleRequested() const { return toggleRequested_; }
    bool IsTimerPaused() const { return timer_.IsPaused(); }
    const std::string& GetPlatformName() const { return platformName_; }

private:
    void TrackMouseLeave();
    // Shortcut keys of the accessibility features: the system keeps them on Linux.
    void ApplyAccessibilityKeys(bool allow);
    LRESULT DefaultAnswer(bool consumed, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool consumed);
    LRESULT HandlePower(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool consumed);

    HWND window_ = nullptr;
    HINSTANCE instance_ = nullptr;
    std::u16string title_;
    std::u16string className_;
    HANDLE instanceMutex_ = nullptr;
    bool toggleRequested_ = false;
    bool focused_ = false;
    bool gameActive_ = false;
    bool minimized_ = false;
    bool extraPauseHeld_ = false;
    int captionState_ = 0;
    bool inSizeMove_ = false;
    bool forcedFrame_ = false;
    int forcedFrameCountdown_ = 1;
    std::unique_ptr<IHostEngine> engine_;
    bool engineCreated_ = false;
    std::shared_ptr<IHostProject> project_;
    FrameTimer timer_;
    double totalTime_ = 0;
    double absoluteTime_ = 0;
    double frameTime_ = 0;
    int pauseCount_ = 0;
    WINDOWINFO savedWindowInfo_{};
    std::shared_ptr<IHostInputSource> inputSource_;
    std::string platformName_;
    int closeAfterTicks_ = 0;
    double closeAfterSeconds_ = 0;
    int ticks_ = 0;
    bool closePosted_ = false;
    std::function<void(int)> tickObserver_;
};

// A new application after Init; empty when Init answers false (the application is gone).
std::shared_ptr<Application> CreateApplication(std::unique_ptr<IHostEngine> engine, HINSTANCE instance,
                                               const WCHAR* commandLine);

} // namespace Velto
