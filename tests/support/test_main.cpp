// Test entry point: every suite runs headless, with the SDL drivers that need no display or sound card.
#include <gtest/gtest.h>

#include "support/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The GL driver (Mesa, LLVM) and the X11 session libraries keep one-time allocations
// to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\nleak:libdbus\nleak:libX11\nleak:libxcb\n"
           // Blocks that the loader and SDL reach only from thread-local storage,
           // which the checker does not walk (below). The loader's go by its module's name: by
           // function, each needed the symbolizer, and the message of a failed load, held by
           // the dlerror block, a second scan of the heap at the exit.
           "leak:ld-linux-x86-64.so.2\nleak:_dlerror_run\nleak:libSDL2\n";
}

// The checker's walk of the dynamic thread-local blocks trips over the GL driver's
// modules loaded at run time (it reads a damaged block range and dies after the
// suite passed, depending on the process's memory layout); it leaves them out.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

namespace {

// What a machine of the kinds the suites run on may lack (a display, an OpenGL 3.3 device, a
// processor's vector path): the only skips the switch below lets pass. A case that skips for
// another reason did not run what it names, and fails in every run.
constexpr const char* kExpectedSkipReasons[] = {"no video driver", "no OpenGL 3.3 device",
                                                "no vector path on this processor", "the processor lacks this path"};
// The exit code of a run whose only gap is expected skips, where they are allowed; ctest reports
// it as skipped.
constexpr int kSkippedExitCode = 77;

bool IsExpectedSkip(const testing::TestResult& result) {
    bool any = false;
    for (int part = 0; part < result.total_part_count(); ++part) {
        const testing::TestPartResult& outcome = result.GetTestPartResult(part);
        if (!outcome.skipped())
            continue;
        any = true;
        const std::string message = outcome.message();
        bool expected = false;
        for (const char* reason : kExpectedSkipReasons)
            expected = expected || message.find(reason) != std::string::npos;
        if (!expected)
            return false;
    }
    return any;
}

// Set (to anything but "0") on a machine that truly lacks a display, an OpenGL device or the
// processor's vector path: there a skip for want of them is ctest's "skipped". Everywhere else
// (scripts/setup.sh installs Xvfb and Mesa) such a skip means window creation or the GL check
// broke, and it fails.
constexpr const char* kAllowDeviceSkipsSwitch = "VELTO_ALLOW_DEVICE_SKIPS";

bool DeviceSkipsAllowed() {
    const char* value = std::getenv(kAllowDeviceSkipsSwitch);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

// 0 when every case that ran passed, 1 when one failed or skipped or left a temporary file of
// its own: kSkippedExitCode when the only gaps are skips without a device and the switch
// allows them.
int Verdict(int runResult) {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const bool deviceSkipsAllowed = DeviceSkipsAllowed();
    std::vector<std::string> unexpected;
    std::vector<std::string> withoutDevice;
    for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
        const testing::TestSuite& tests = *unit.GetTestSuite(suite);
        for (int index = 0; index < tests.total_test_count(); ++index) {
            const testing::TestInfo& test = *tests.GetTestInfo(index);
            if (!test.should_run() || !test.result()->Skipped())
                continue;
            const std::string name = std::string(test.test_suite_name()) + "." + test.name();
            if (IsExpectedSkip(*test.result()))
                withoutDevice.push_back(name);
            else
                unexpected.push_back(name);
        }
    }
    const std::vector<std::string> leaks = Velto::Test::ScratchLeaks();
    for (const std::string& leak : leaks)
        std::printf("[  FAILED  ] %s in the temporary folder, which nothing removed\n", leak.c_str());
    for (const std::string& name : unexpected)
        std::printf("[  FAILED  ] %s skipped, and its reason is not a device this machine may lack\n", name.c_str());
    if (!deviceSkipsAllowed) {
        for (const std::string& name : withoutDevice)
            std::printf("[  FAILED  ] %s skipped without its device (%s=1 allows that on a machine without it)\n",
                        name.c_str(), kAllowDeviceSkipsSwitch);
    }
    const int expected = static_cast<int>(withoutDevice.size());
    if (runResult != 0 || !leaks.empty() || !unexpected.empty() || (!deviceSkipsAllowed && expected > 0))
        return 1;
    if (expected > 0) {
        std::printf("%d case%s skipped without the device %s need%s\n", expected, expected == 1 ? "" : "s",
                    expected == 1 ? "it" : "they", expected == 1 ? "s" : "");
        return kSkippedExitCode;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software rasteriser draws on the calling thread: suites run side by side on every
    // core, where its worker threads cost a quarter more CPU in handing tiles over than
    // they save. The pixels do not depend on it.
    setenv("LP_NUM_THREADS", "0", 0);
    // Mesa's software screen tries its d3d12 driver first, whose library this machine lacks;
    // the failed load leaves the loader's error block on the thread, and at exit the leak
    // check names that block by function, which starts the symbolizer in every process, the
    // programs the cases start included. The driver that draws is llvmpipe either way.
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    // A stop signal (a time limit running out, a run broken off) ends the run. SDL's own
    // handlers would turn it into a quit that closes the game's windows, and a case would
    // play on against a closing game and fail at whatever step it had reached, as if the
    // game had gone wrong there.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    Velto::Test::UseScratchFolder();
    const int result = RUN_ALL_TESTS();
    return Verdict(result);
}
