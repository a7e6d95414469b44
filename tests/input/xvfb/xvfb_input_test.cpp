// End to end under a private X server: xdotool moves, clicks, scrolls, types and drags out of
// the window, and the input service hears it as the window messages made it. One test, since
// the process keeps its display connection to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/input_target_hook.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/input_script.h"
#include "support/null_engine_core.h"
#include "support/widget_double.h"
#include "widgets/widgets_classes.h"
#include "support/test_support.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CRecordingWidget, CWidget, "CRecordingWidget", 0);

namespace {

using Lines = std::vector<std::string>;

Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"XvfbInputTest";
// The window's client area on the X screen; without a window manager it is placed exactly.
constexpr int kLeft = 100;
constexpr int kTop = 100;

class XvfbInputTest : public testing::Test {
protected:
    void SetUp() override {
        if (RunTool("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "Xvfb or xdotool is missing";
        // The server picks a free display itself and names it when ready, so parallel runs
        // never meet.
        const std::string folder = folder_.Path().string();
        ASSERT_EQ(RunTool("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" + folder +
                          "/display' >/dev/null 2>&1 & echo $! > '" + folder + "/pid'"),
                  0);
        std::string display;
        for (int i = 0; i < 400 && display.find('\n') == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            display = ReadFileBytes(folder + "/display");
        }
        if (display.find('\n') == std::string::npos)
            GTEST_SKIP() << "Xvfb did not start";
        display_ = ":" + display.substr(0, display.find('\n'));
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);

        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"xvfb input", WS_POPUP | WS_VISIBLE, kLeft, kTop, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        if (IsHeadlessVideo())
            GTEST_SKIP() << "this process already uses a headless video driver";
        InitInput();
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
    }

    virtual void InitInput() { ASSERT_TRUE(input_->Init(input_, manager_)); }

    void TearDown() override {
        g_source = nullptr;
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kClass, nullptr);
        const std::string pid = folder_.Path().string() + "/pid";
        RunTool("[ -s '" + pid + "' ] && kill $(cat '" + pid + "') 2>/dev/null; true");
    }

    int Xdotool(const std::string& arguments) {
        return RunTool("DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1");
    }

    // One turn of the message loop, then an input frame over the root.
    void Pump(const std::shared_ptr<IHierarchy>& root) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        input_->ProcessInput(root);
    }

    // Runs the message loop and the input frames until the service has heard every expected
    // line, in order (other lines may come between), or 10 s have passed. The lines heard.
    Lines Hear(const Lines& expected, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        Lines heard;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            manager_->calls.clear();
            input_->ProcessInput(nullptr);
            for (const std::string& line : manager_->calls)
                if (line.rfind("refresh", 0) != 0)
                    heard.push_back(line);
            if (Contains(heard, expected))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return heard;
    }

    static bool Contains(const Lines& heard, const Lines& expected) {
        auto next = heard.begin();
        for (const std::string& line : expected) {
            next = std::find(next, heard.end(), line);
            if (next == heard.end())
                return false;
            ++next;
        }
        return true;
    }

    TempDir folder_;
    std::string display_;
    HWND window_ = nullptr;
    std::shared_ptr<RecordingWidgetsInputManager> manager_ = std::make_shared<RecordingWidgetsInputManager>();
    std::shared_ptr<CNewInput> input_ = std::make_shared<CNewInput>();
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

std::string Screen(int clientX, int clientY) {
    return std::to_string(kLeft + clientX) + " " + std::to_string(kTop + clientY);
}

TEST_F(XvfbInputTest, PointerKeysAndADragOutOfTheWindowReachTheService) {
    struct Step {
        const char* name;
        std::string arguments;
        Lines expected;
    };
    const Step steps[] = {
        {"a move", "mousemove " + Screen(50, 60), {"move 50,60 m0"}},
        {"a click", "click 1", {"down 50,60 b0 m0", "up 50,60 b0 m0"}},
        {"the wheel", "click 4 click 5", {"wheel 50,60 72 m0", "wheel 50,60 -72 m0"}},
        // xdotool lets go of the keys in the order it pressed them.
        {"Shift+A", "key shift+a", {"keydown 14 m2", "keydown 36 m2", "char 65", "keyup 14 m0", "keyup 36 m0"}},
        {"a drag released outside",
         "mousemove " + Screen(200, 150) + " mousedown 1 mousemove " + Screen(220, 150) + " mousemove " +
             Screen(-60, -40) + " mouseup 1",
         // Moves between two frames merge; the release outside still comes, through capture.
         {"down 200,150 b0 m0", "move -60,-40 m0", "up -60,-40 b0 m0"}},
    };
    // The server may take a moment to map the window under the pointer: move until it tells.
    bool mapped = false;
    for (int i = 0; i < 50 && !mapped; ++i) {
        Xdotool("mousemove " + Screen(10 + i % 2, 10));
        mapped = !Hear({"move"}, std::chrono::milliseconds(200)).empty();
    }
    ASSERT_TRUE(mapped);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(Xdotool(step.arguments), 0);
        Lines heard = Hear(step.expected);
        EXPECT_TRUE(Contains(heard, step.expected)) << testing::PrintToString(heard);
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

// The same road with the real widgets input manager over a tree of two widgets: xdotool
// drags A onto B, which takes it.
class XvfbDragTest : public XvfbInputTest {
protected:
    void InitInput() override {
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        RegisterWidgetsClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy_ = CreateHierarchy(false, false);
        ASSERT_TRUE(input_->Init(input_));
        SetInputServiceHook(&input_->GetHierarchyHook());
        SetInputTargetHook(&input_->GetTargetHook());
        dragged_ = Widget("A", 0.0f);
        dragged_->expectedGestures = {kGestureTap, kGestureDrag};
        dragged_->SetPosition(vec2{50.0f, 60.0f});
        dropTarget_ = Widget("B", 200.0f);
        dropTarget_->acceptsDrop = true;
    }
    void TearDown() override {
        if (hierarchy_) {
            SetInputTargetHook(nullptr);
            SetInputServiceHook(nullptr);
            input_.reset();
            hierarchy_->Clear();
            hierarchy_.reset();
            SetEngineCore(nullptr);
        }
        XvfbInputTest::TearDown();
    }
    std::shared_ptr<CRecordingWidget> Widget(const std::string& name, float left) {
        auto widget = DynamicCast<CRecordingWidget>(hierarchy_->NewObject(name, "CRecordingWidget", nullptr));
        widget->left = left;
        widget->right = left + 100.0f;
        widget->log = &log_;
        return widget;
    }
    // Frames until the log holds the line, or 10 s have passed.
    bool Await(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump(hierarchy_);
            if (std::find(log_.begin(), log_.end(), line) != log_.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    NullEngineCore core_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<CRecordingWidget> dragged_, dropTarget_;
    Lines log_;
};

TEST_F(XvfbDragTest, XdotoolDragsAWidgetOntoTheOneThatAcceptsIt) {
    bool mapped = false;
    for (int i = 0; i < 50 && !mapped; ++i) {
        Xdotool("mousemove " + Screen(50 + i % 2, 60));
        mapped = Await("A enter");
    }
    ASSERT_TRUE(mapped);
    // The press and the first moves in one xdotool run: a drag must move within a second of its
    // press, which separate runs may not manage on a loaded machine. The short pause keeps the
    // press apart from the moves: without it SDL's X11 driver sometimes reports the moves with
    // no button held and never the press (seen in the window messages themselves).
    std::string stroke = "mousedown 1 sleep 0.2";
    for (int x = 60; x <= 240; x += 20)
        stroke += " mousemove " + Screen(x, 60);
    ASSERT_EQ(Xdotool(stroke), 0);
    ASSERT_TRUE(Await("A drag start")) << testing::PrintToString(log_);
    ASSERT_EQ(Xdotool("mousemove " + Screen(250, 60)), 0);
    ASSERT_TRUE(Await("B drag enter A")) << testing::PrintToString(log_);
    ASSERT_EQ(Xdotool("mouseup 1"), 0);
    ASSERT_TRUE(Await("B drop A")) << testing::PrintToString(log_);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "A drag end"), log_.end());
    EXPECT_TRUE(input_->GetSequences().empty());
}

} // namespace
} // namespace Velto::Test
