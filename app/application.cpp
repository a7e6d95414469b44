/*
 * Init makes the window first, then creates the engine and loads the project; the destructor
 * undoes whatever part of that was reached, project first and window last. Run empties the message
 * queue before it calls Tick, so focus, pause and toggle requests are settled before the project
 * updates and renders. Focus and pause changes both end in SetActive, which tells the input source
 * and the project. The window procedure finds its object through one global pointer, so one
 * application window is served at a time.
 */
#include "app/application.h"

#include <cctype>

#include "app/host_engine.h"
#include "config/device_catalogue.h"
#include "core/config_interface.h"
#include "core/host_project.h"
#include "core/log.h"
#include "core/utf8.h"

namespace Velto {

namespace {

// The application whose window is being served; set at WM_NCCREATE, cleared at WM_NCDESTROY.
Application* g_windowApplication = nullptr;

constexpr const char16_t* kDefaultTitle = u"ExtApp";
constexpr const char16_t* kDefaultClassName = u"EXTAPP";
constexpr const char* kDefaultProject = "project_test.kyveproject";
constexpr const char* kAlreadyRunKey = "GAME_ALREADY_RUN";
constexpr const char* kAlreadyRunText = "Another instance of application is running!";
constexpr LPARAM kAltBit = LPARAM(1) << 29;

bool KeyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

} // namespace

Application::Application(std::unique_ptr<IHostEngine> engine) : Application(std::move(engine), FrameTimer()) {}

Application::Application(std::unique_ptr<IHostEngine> engine, FrameTimer timer)
    : engine_(std::move(engine)), timer_(timer) {}

// The project goes before the engine that loaded it, and the input source is let go while the
// engine still exists. Each step checks its own mark, so an Init that stopped halfway is undone
// only as far as it got.
Application::~Application() {
    if (project_) {
        project_->Shutdown(false);
        project_.reset();
    }
    inputSource_.reset();
    if (engine_ && engineCreated_) {
        engine_->Destroy();
        engineCreated_ = false;
    }
    if (instanceMutex_) {
        ReleaseMutex(instanceMutex_);
        // Closing ends the lock as the process's end would; in tests the process goes on.
        CloseHandle(instanceMutex_);
        instanceMutex_ = nullptr;
    }
    // WM_CLOSE sets window_ to null, but Alt+F4 destroys the window without clearing it, hence the
    // IsWindow test.
    if (window_ && IsWindow(window_)) {
        // Start-up failures leave the window; it must not call back into a dead object.
        if (g_windowApplication == this)
            g_windowApplication = nullptr;
        DestroyWindow(window_);
        UnregisterClassW(className_.c_str(), instance_);
    }
}

bool Application::Init(HINSTANCE instance, const WCHAR*) {
    instance_ = instance;
    // DPI awareness, the accessibility shortcut keys and the timer period are the system's
    // on Linux: nothing to save or set.
    title_ = kDefaultTitle;
    className_ = kDefaultClassName;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Application::StaticWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className_.c_str();
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    // The last argument is what StaticWndProc picks up at WM_NCCREATE. WM_CREATE is handled inside
    // this call, so the game already counts as focused and active before the engine is created or
    // a project is loaded.
    window_ = CreateWindowExW(0, className_.c_str(), title_.c_str(), kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!window_)
        return false;
    // The program takes no command-line options.

    platformName_ = GetDesktopDeviceName(GetSystemMetrics(SM_CYSCREEN));

    if (!engine_)
        return false;
    if (!engine_->Create(this, platformName_)) {
        if (engine_->GetStartupError() == "no_packs")
            MessageBoxA(nullptr, "Data corrupted. Please reinstall the application.", "Error", MB_ICONERROR);
        return false;
    }
    engineCreated_ = true;
    if (!engine_->HasDeviceDescription())
        return false;
    inputSource_ = engine_->CreateInputSource(window_);
    engine_->RegisterObjectLibraries();

    std::string projectName = kDefaultProject;
    if (IConfig* config = engine_->GetConfig()) {
        std::int32_t useDdls = 0;
        if (!config->GetInt("USE_DDLS", useDdls))
            config->SetInt("USE_DDLS", 0);
        if (!config->GetString("STARTUP_PROJECT", projectName))
            config->SetString("STARTUP_PROJECT", projectName);
    }
    project_ = engine_->LoadProject(projectName);
    if (!project_)
        return false;
    project_->SetApplication(this);
    SWindowSize size = project_->GetWindowSize();
    ResizeWindow(size.width, size.height, true);
    // Stores a rectangle once the window has its size: a project that starts in full screen can
    // leave it without ApplyWindowStyle(true) having saved one.
    savedWindowInfo_.cbSize = sizeof(savedWindowInfo_);
    GetWindowInfo(window_, &savedWindowInfo_);
    title_ = GetWindowTitle();
    SetWindowTextW(window_, title_.c_str());
    // The lock's name is built from title_, so the final title must be in place by now. Checking
    // before Start keeps a second instance from running the project.
    if (!CheckSingleInstance())
        return false;
    project_->Start();
    project_->ShowFirstScene();
    engine_->ReportEventValue("Device Type", "PC", 0);
    return true;
}

// GetText answers with the key itself when it has no text, and that is the sign to fall back on
// the project's name with its first letter raised: "bridge" becomes "Bridge". Without a project
// the current title_ stands.
std::u16string Application::GetWindowTitle() {
    if (!project_ || !engine_)
        return title_;
    const char* key = project_->IsCE() ? "GAME_TITLE" : "GAME_TITLE_SE";
    std::string text = engine_->GetText(key);
    if (text == key) {
        text = project_->GetName();
        if (!text.empty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return Utf8ToWide(text);
}

bool Application::CheckSingleInstance() {
    std::u16string name = u"VELTO|" + title_;
    // CreateMutexW succeeds even when the name is taken and tells so only through GetLastError, so
    // after a success no other call may come between the two. A null handle is logged and does not
    // by itself stop the start.
    instanceMutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
    if (!instanceMutex_)
        VELTO_LOG(LogWarning, "No single-instance lock could be made (error %u)", GetLastError());
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    std::string text = engine_ ? engine_->GetText(kAlreadyRunKey) : std::string();
    if (text.empty() || text == kAlreadyRunKey)
        text = kAlreadyRunText;
    MessageBoxW(nullptr, Utf8ToWide(text).c_str(), title_.c_str(), MB_ICONINFORMATION);
    return false;
}

int Application::Run() {
    ShowWindow(window_, SW_SHOWNORMAL);
    // The timer has been paused since its construction; the reset starts it and leaves the loading
    // time out of the first frame.
    timer_.Reset();
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    while (message.message != WM_QUIT) {
        bool switchPending = project_ && project_->IsSwitchPending();
        bool taken = false;
        // Without focus the loop sleeps in GetMessageW and no ticks run. A pending switch or a
        // forced frame keeps it polling, so that Tick is still reached.
        if (focused_ || switchPending || forcedFrame_)
            taken = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
        else
            taken = GetMessageW(&message, nullptr, 0, 0) != FALSE;
        // No tick after the quit message: the window and everything it drew are gone.
        if (message.message == WM_QUIT)
            break;
        if (taken) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        Tick();
        // The toggle waits until the tick is over, so the renderer is not switched from within a
        // window message or the project's own update. The pause around it keeps the switching time
        // out of the next frame time.
        if (toggleRequested_) {
            toggleRequested_ = false;
            SetPaused(true);
            ToggleFullscreen();
            SetPaused(false);
        }
    }
    return static_cast<int>(message.wParam);
}

// While paused the frame time is 0, so neither update nor render runs unless a frame is forced or
// a switch is pending. Unpaused, a frame time of 0 skips the update but still renders.
void Application::Tick() {
    bool switchPending = project_ && project_->IsSwitchPending();
    timer_.Tick(totalTime_, absoluteTime_, frameTime_);
    if (frameTime_ > 0 || forcedFrame_ || switchPending)
        UpdateProject(static_cast<float>(frameTime_));
    if (pauseCount_ <= 0 || forcedFrame_ || switchPending) {
        RenderProject();
        if (--forcedFrameCountdown_ == 0) {
            forcedFrame_ = false;
            forcedFrameCountdown_ = 1;
        }
    }
    if (tickObserver_)
        tickObserver_(ticks_);
    ++ticks_;
    // ticks_ is already raised here: with a limit of 3, ticks 0, 1 and 2 run and the close is
    // posted at the end of tick 2. Posting leaves the window alive until the loop takes the
    // message.
    bool closeNow = (closeAfterTicks_ > 0 && ticks_ >= closeAfterTicks_) ||
                    (closeAfterSeconds_ > 0 && totalTime_ >= closeAfterSeconds_);
    if (closeNow && !closePosted_ && window_) {
        closePosted_ = true;
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
}

// Limits one step to 0.1 s: after a stall of 2.5 s the project advances by 0.1 s, while totalTime_
// keeps the full span.
void Application::UpdateProject(float frameTime) {
    if (!project_)
        return;
    if (frameTime < 0.0f)
        frameTime = 0.0f;
    if (frameTime > 0.1f)
        frameTime = 0.1f;
    project_->Update(static_cast<double>(frameTime));
}

void Application::RenderProject() {
    if (project_)
        project_->Render();
}

LRESULT Application::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
        g_windowApplication = static_cast<Application*>(creation->lpCreateParams);
    }
    // Copied before the pointer is cleared, so that WM_NCDESTROY itself still reaches WndProc.
    Application* application = g_windowApplication;
    if (message == WM_NCDESTROY)
        g_windowApplication = nullptr;
    if (!application)
        return DefWindowProcW(window, message, wParam, lParam);
    return application->WndProc(window, message, wParam, lParam);
}

LRESULT Application::DefaultAnswer(bool consumed, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return consumed ? 0 : DefWindowProcW(window, message, wParam, lParam);
}

// The input source sees each message first, but its answer matters only where a case ends in
// DefaultAnswer; cases that return a value of their own ignore it.
LRESULT Application::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool consumed = inputSource_ && inputSource_->HandleMessage(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        TrackMouseLeave();
        SetFocused(true);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_SIZE: {
        // Minimizing holds one pause of its own. A plain resize also arrives as SIZE_RESTORED, so
        // minimized_ tells whether there is a pause to pop.
        if (wParam == SIZE_MINIMIZED) {
            SetPaused(true);
            minimized_ = true;
            return 0;
        }
        RECT client{};
        GetClientRect(window, &client);
        if (inputSource_ && client.right != 0 && client.bottom != 0)
            inputSource_->SetWindowSize(client.right, client.bottom);
        if (client.bottom != 0 && wParam == SIZE_RESTORED) {
            if (minimized_) {
                SetPaused(false);
                minimized_ = false;
            }
            // captionState_ goes from 0 to 1 when the caption first turns inactive, to 2 at a
            // restore, and back to 0 at the next inactive caption, where answering 0 stops the
            // redraw. Regaining focus also sets it to 0.
            if (captionState_ == 1)
                captionState_ = 2;
        }
        return 0;
    }
    // Run does not tick without focus, so the picture is renewed from here. Unless consumed, the
    // message goes on to DefWindowProcW, which validates the window; otherwise paint messages
    // would keep coming.
    case WM_PAINT:
        if (project_) {
            project_->RepaintWindow();
            if (!focused_)
                project_->Render();
        }
        return DefaultAnswer(consumed, window, message, wParam, lParam);
    // DestroyWindow sends WM_DESTROY before it returns, and that posts the quit message. The class
    // can be unregistered only once its window is gone.
    case WM_CLOSE:
        DestroyWindow(window);
        UnregisterClassW(className_.c_str(), instance_);
        window_ = nullptr;
        return 0;
    // The focused_ tests keep pushes and pops in pairs: the first activation after WM_CREATE finds
    // focused_ already true and pops nothing. Losing focus pushes one pause, or two in full
    // screen; extraPauseHeld_ remembers the second, since the mode may differ when focus returns.
    case WM_ACTIVATEAPP:
        if (wParam == 1 && !focused_) {
            SetFocused(true);
            SetPaused(false);
            if (extraPauseHeld_) {
                SetPaused(false);
                extraPauseHeld_ = false;
            }
            ApplyAccessibilityKeys(IsWindowed());
            captionState_ = 0;
        } else if (wParam == 0 && focused_) {
            SetFocused(false);
            SetPaused(true);
            if (!IsWindowed()) {
                SetPaused(true);
                extraPauseHeld_ = true;
            }
            ApplyAccessibilityKeys(true);
        }
        return 0;
    case WM_NCACTIVATE:
        if (wParam == 0) {
            if (captionState_ == 0) {
                captionState_ = 1;
            } else if (captionState_ == 2) {
                // Once after a restore the caption is not drawn inactive.
                captionState_ = 0;
                return 0;
            }
        }
        return DefaultAnswer(consumed, window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: return HandleKey(window, message, wParam, lParam, consumed);
    case WM_SYSCOMMAND:
        // The low four bits belong to the system: dragging the caption sends 0xF012, which masks
        // to SC_MOVE (0xF010).
        switch (wParam & 0xFFF0) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MAXIMIZE:
            if (project_ && project_->IsFullscreen())
                return 0;
            return DefaultAnswer(consumed, window, message, wParam, lParam);
        case SC_KEYMENU: return 0;
        default: return DefaultAnswer(consumed, window, message, wParam, lParam);
        }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: SetFocus(window); return 0;
    case WM_POWERBROADCAST: return HandlePower(window, message, wParam, lParam, consumed);
    case WM_ENTERSIZEMOVE:
        // Set before the pause, because SetActive(false) reads it to leave the in-game menu closed
        // during a move.
        inSizeMove_ = true;
        SetPaused(true);
        return 0;
    case WM_EXITSIZEMOVE:
        inSizeMove_ = false;
        SetPaused(false);
        return 0;
    case WM_MOUSELEAVE: return 0;
    default: return DefaultAnswer(consumed, window, message, wParam, lParam);
    }
}

LRESULT Application::HandleKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool consumed) {
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    bool alt = (lParam & kAltBit) != 0;
    bool ctrl = KeyDown(VK_RCONTROL) || KeyDown(VK_LCONTROL);
    // Alt+Enter only leaves a request for Run to carry out. In full screen, a project that cannot
    // run windowed shows its dialog instead.
    if (message == WM_SYSKEYDOWN && wParam == static_cast<WPARAM>(VK_RETURN) && alt && !ctrl) {
        if (project_ && project_->IsFullscreen() && !project_->CanRunWindowed())
            project_->ShowBadScreenSizeDialog();
        else
            toggleRequested_ = true;
        return 0;
    }
    if (message == WM_KEYUP && wParam == static_cast<WPARAM>(VK_SNAPSHOT) && project_) {
        engine_->RequestScreenshot();
        return 0;
    }
    if (wParam == static_cast<WPARAM>(VK_F4) && alt && !ctrl && down) {
        DestroyWindow(window);
        return 0;
    }
    return DefaultAnswer(consumed, window, message, wParam, lParam);
}

LRESULT Application::HandlePower(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool consumed) {
    switch (wParam) {
    case PBT_APMQUERYSUSPEND: return 1;
    case PBT_APMRESUMESUSPEND: timer_.Reset(); return 1;
    case PBT_APMSUSPEND:
        if (engine_ && engineCreated_)
            engine_->OnPowerEvent(0);
        break;
    case PBT_APMRESUMEAUTOMATIC:
        if (engine_ && engineCreated_)
            engine_->OnPowerEvent(1);
        break;
    default: break;
    }
    return DefaultAnswer(consumed, window, message, wParam, lParam);
}

// The flag changes first, so messages sent from within ShowWindow already find the new state and a
// repeated call does nothing.
void Application::SetFocused(bool focused) {
    if (focused) {
        if (focused_)
            return;
        focused_ = true;
        SetActive(true);
        return;
    }
    if (!focused_)
        return;
    focused_ = false;
    SetActive(false);
    if (project_ && project_->IsFullscreen())
        ShowWindow(window_, SW_MINIMIZE);
}

void Application::SetActive(bool active) {
    if (active) {
        if (gameActive_)
            return;
        gameActive_ = true;
        if (inputSource_)
            inputSource_->NotifyActivated();
        if (project_)
            project_->SetActive(true);
        return;
    }
    if (!gameActive_)
        return;
    gameActive_ = false;
    // Once paused, Tick no longer renders; the forced frame lets the menu opened below be drawn
    // once.
    forcedFrame_ = true;
    if (engineCreated_ && inputSource_)
        inputSource_->NotifyDeactivated();
    if (project_) {
        bool showMenu = true;
        if (IConfig* config = engine_ ? engine_->GetConfig() : nullptr)
            if (!config->GetBool("SHOW_MENU_ON_LOST_FOCUS", showMenu))
                showMenu = true;
        if (showMenu && !inSizeMove_)
            project_->ShowInGameMenu(true);
        project_->SetActive(false);
    }
}

// Pauses from focus, minimizing, moving and toggling add up, and only leaving or reaching 0
// changes the active state. Minimized without focus, for instance, counts 2: returning focus
// leaves 1, and the timer stays stopped until the restore brings 0. A pop at 0 stays at 0.
void Application::SetPaused(bool pause) {
    int before = pauseCount_;
    pauseCount_ += pause ? 1 : -1;
    if (pauseCount_ < 0)
        pauseCount_ = 0;
    if (pauseCount_ > 0)
        timer_.Pause();
    else
        timer_.Resume();
    if (before == 0 && pauseCount_ > 0)
        SetActive(false);
    else if (before > 0 && pauseCount_ == 0 && !gameActive_)
        SetActive(true);
}

void Application::ApplyAccessibilityKeys(bool) {}

void Application::TrackMouseLeave() {
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = window_;
    request.dwHoverTime = 1;
    TrackMouseEvent(&request);
}

bool Application::IsWindowed() { return !project_ || !project_->IsFullscreen(); }

bool Application::RequestFullscreenToggle() {
    toggleRequested_ = true;
    return true;
}

// The window takes its new style before the renderer switches, and a failed switch puts the old
// style back. The project is told the outcome either way.
void Application::ToggleFullscreen() {
    if (!project_)
        return;
    bool goFullscreen = !project_->IsFullscreen();
    ApplyWindowStyle(goFullscreen);
    bool switched = project_->SwitchRendererFullscreen();
    if (!switched)
        ApplyWindowStyle(!goFullscreen);
    project_->CommitFullscreenToggle(switched);
    TrackMouseLeave();
    TrackMouseLeave();
    ApplyAccessibilityKeys(!goFullscreen);
}

void Application::ApplyWindowStyle(bool fullscreen) {
    if (fullscreen) {
        // Must come before the style and size change, or leaving full screen would bring back the
        // full-screen rectangle.
        savedWindowInfo_.cbSize = sizeof(savedWindowInfo_);
        GetWindowInfo(window_, &savedWindowInfo_);
        SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
        int width = project_ ? project_->GetFullscreenWidth() : 0;
        int height = project_ ? project_->GetFullscreenHeight() : 0;
        // Full screen starts at the origin of the window's display.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        int left = 0;
        int top = 0;
        if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            left = monitor.rcMonitor.left;
            top = monitor.rcMonitor.top;
        }
        SetWindowPos(window_, HWND_NOTOPMOST, left, top, width, height, SWP_SHOWWINDOW);
        return;
    }
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
    const RECT& saved = savedWindowInfo_.rcWindow;
    SetWindowPos(window_, HWND_NOTOPMOST, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top,
                 SWP_SHOWWINDOW);
}

void Application::ResizeWindow(int clientWidth, int clientHeight, bool centre) {
    RECT frame{0, 0, clientWidth, clientHeight};
    DWORD style = project_ && project_->IsFullscreen() ? kFullscreenStyle : kWindowedStyle;
    // The frame is added around the client area, so left and top can turn negative and the size is
    // taken as differences: a client 1024 wide with 3-pixel borders spans -3 to 1027, which is
    // 1030.
    AdjustWindowRect(&frame, style, FALSE);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    int left = 0;
    int top = 0;
    const bool onMonitor = GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONULL), &monitor) != FALSE;
    if (onMonitor && width >= monitor.rcMonitor.right - monitor.rcMonitor.left &&
        height >= monitor.rcMonitor.bottom - monitor.rcMonitor.top) {
        // A window the display's size anywhere but at its origin would lie partly off it.
        left = monitor.rcMonitor.left;
        top = monitor.rcMonitor.top;
    } else if (centre && onMonitor) {
        // Centres in the work area, which leaves out taskbars: a window 1030 wide in a work area
        // from 0 to 1920 gets left = 445.
        left = monitor.rcWork.left + (monitor.rcWork.right - monitor.rcWork.left - width) / 2;
        top = monitor.rcWork.top + (monitor.rcWork.bottom - monitor.rcWork.top - height) / 2;
    } else {
        RECT current{};
        GetWindowRect(window_, &current);
        left = current.left;
        top = current.top;
    }
    MoveWindow(window_, left, top, width, height, TRUE);
}

int Application::GetClientWidth() {
    RECT client{};
    return GetClientRect(window_, &client) ? client.right : 0;
}

int Application::GetClientHeight() {
    RECT client{};
    return GetClientRect(window_, &client) ? client.bottom : 0;
}

// Negative limits become 0, which Tick reads as no limit. With both set, the first one reached
// closes the window.
void Application::SetCloseAfter(int ticks, double seconds) {
    closeAfterTicks_ = ticks > 0 ? ticks : 0;
    closeAfterSeconds_ = seconds > 0 ? seconds : 0;
}

std::shared_ptr<Application> CreateApplication(std::unique_ptr<IHostEngine> engine, HINSTANCE instance,
                                               const WCHAR* commandLine) {
    auto application = std::make_shared<Application>(std::move(engine));
    if (!application->Init(instance, commandLine))
        return nullptr;
    return application;
}

} // namespace Velto
