// The demo's cursor on a real window under a private X server: the engine core started on a
// copy of demo/ loads the project, whose preset names the "Default" picture and whose cursor
// object asks for it; while xdotool holds the pointer over the window, SDL's cursor is the
// colour cursor built from that picture, and the arrow once the layer is removed. One test,
// since the process keeps its display connection to the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "platform/win32/win32_cursor.h"
#include "platform/win32/window_hooks.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

const char16_t* kClass = u"XvfbCursorTest";
constexpr int kLeft = 100;
constexpr int kTop = 100;

// Hands the engine core the test's window. The handle stays null until SetUp creates the window,
// and the fixed client size must match the 320x240 passed to CreateWindowExW.
class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return 320; }
    int GetClientHeight() override { return 240; }
};

class XvfbCursorTest : public testing::Test {
protected:
    // The order matters: the server has to be running and DISPLAY set before the first window
    // call, because SDL reads both variables when its video starts.
    void SetUp() override {
        if (RunTool("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v convert >/dev/null") !=
            0)
            GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is missing";
        const std::string folder = server_.Path().string();
        // With -displayfd the server picks a free display number itself and writes it to
        // descriptor 3, here a file. The server runs in the background, so a result of 0 doesn't
        // mean it has started. $! saves its process id for TearDown.
        ASSERT_EQ(RunTool("Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>'" + folder +
                          "/display' >/dev/null 2>&1 & echo $! > '" + folder + "/pid'"),
                  0);
        std::string display;
        // Waits at most 400 x 25 ms, about 10 seconds. The newline marks a complete number;
        // without that check "12" could be read as "1" halfway through the write.
        for (int i = 0; i < 400 && display.find('\n') == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            display = ReadFileBytes(folder + "/display");
        }
        if (display.find('\n') == std::string::npos)
            GTEST_SKIP() << "Xvfb did not start";
        // "99\n" becomes ":99".
        display_ = ":" + display.substr(0, display.find('\n'));
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);

        // The trailing "/." copies the contents of the demo folder straight into the temporary
        // one, not into a subfolder, and leaves the demo itself untouched.
        ASSERT_EQ(RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + game_.Path().string() + "/'"), 0);
        setenv("XDG_DATA_HOME", game_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(game_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};

        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // A popup window has no frame, so its client area starts exactly at kLeft, kTop and the
        // pointer position used in the test needs no correction.
        host_.window = CreateWindowExW(0, kClass, u"xvfb cursor", WS_POPUP | WS_VISIBLE, kLeft, kTop, 320, 240,
                                       nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_.window, nullptr);
        // If SDL's video was already started earlier in this process, the variables set above came
        // too late to select x11.
        if (IsHeadlessVideo())
            GTEST_SKIP() << "this process already uses a headless video driver";
    }

    // Runs after a skip or a failed assertion in SetUp too, so it must cope with a null project,
    // no window and a missing pid file.
    void TearDown() override {
        if (project_) {
            // The hierarchy is cleared while its project and the core still exist, and the project
            // is released before the core it was loaded with.
            if (std::shared_ptr<IHierarchy> hierarchy = project_->GetHierarchy())
                std::static_pointer_cast<CHierarchy>(hierarchy)->Clear();
            project_.reset();
        }
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetModulePathOverride(u"");
        if (IsWindow(host_.window))
            DestroyWindow(host_.window);
        UnregisterClassW(kClass, nullptr);
        const std::string pid = server_.Path().string() + "/pid";
        RunTool("[ -s '" + pid + "' ] && kill $(cat '" + pid + "') 2>/dev/null; true");
    }

    // Twenty rounds with 5 ms pauses, at least 100 ms in all, since events from the X server
    // arrive asynchronously and one drain of the queue could miss them.
    void Pump() {
        for (int i = 0; i < 20; ++i) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TempDir server_;
    TempDir game_;
    std::string display_;
    WindowHost host_;
    std::shared_ptr<CProject> project_;
};

TEST_F(XvfbCursorTest, TheDemosCursorIsTheWindowsCursorUntilItsLayerGoes) {
    SEngineStartupInfo startup;
    startup.host = &host_;
    startup.rendererType = "Null";
    IKyve* core = CreateEngineCore(startup);
    ASSERT_TRUE(core);
    RegisterGameClasses();
    CHierarchyFileLoads loads;
    project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
    ASSERT_TRUE(project_);
    // Moves the pointer to 260, 220, the centre of the window.
    ASSERT_EQ(RunTool("DISPLAY=" + display_ + " xdotool mousemove " + std::to_string(kLeft + 160) + " " +
                      std::to_string(kTop + 120) + " >/dev/null 2>&1"),
              0);
    Pump();

    const std::shared_ptr<ICursor> cursor = core->GetCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->GetCurrentCursor().name, "Default");
    EXPECT_EQ(cursor->GetCurrentCursor().presetImage, "cursor_default.png");
    EXPECT_EQ(cursor->GetCurrentCursor().displayMode, CursorModeBackEnd);
    const SClassCursorRecord shown = GetLastClassCursor();
    ASSERT_EQ(shown.kind, ECursorKind::Colour);
    EXPECT_TRUE(IsShownBySdl(shown.handle));
    // The size checks are fatal because the pixel loop below indexes 32 x 32 entries.
    ASSERT_EQ(shown.width, 32);
    ASSERT_EQ(shown.height, 32);
    // The arrow's tip: hot spot type 7 is the top-left corner.
    EXPECT_EQ(shown.hotX, 0);
    EXPECT_EQ(shown.hotY, 0);
    const std::string raw = game_.File("default.rgba");
    // ImageMagick decodes the picture independently of the engine, giving four bytes per pixel in
    // the order red, green, blue, alpha.
    ASSERT_EQ(RunTool("convert '" + game_.File("Game/pictures/cursor_default.png") + "' -depth 8 rgba:'" + raw + "'"),
              0);
    const std::string rgba = ReadFileBytes(raw);
    ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
    for (std::size_t i = 0; i < 32 * 32; ++i) {
        // The step through unsigned char prevents sign extension: a byte of 0xFF must become 255,
        // not 0xFFFFFFFF.
        const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(rgba[i * 4 + k])); };
        // The cursor's pixels are packed as 0xAARRGGBB, so the bytes FF 00 00 FF, opaque red, are
        // expected as 0xFFFF0000.
        ASSERT_EQ(shown.pixels[i], (byte(3) << 24) | (byte(0) << 16) | (byte(1) << 8) | byte(2)) << "pixel " << i;
    }

    // The pointer isn't moved again, so the change has to reach SDL without new mouse motion.
    cursor->RemoveLayer(-1);
    Pump();
    const SClassCursorRecord arrow = GetLastClassCursor();
    EXPECT_EQ(arrow.kind, ECursorKind::Arrow);
    EXPECT_TRUE(IsShownBySdl(arrow.handle));
}

} // namespace
} // namespace Velto::Test
