// The program itself, started as a separate process: headless it runs its loop and exits
// with 0 when its window closes; a second instance exits -1 after saying so; under Xvfb the
// window appears with the project's size and title.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "support/test_support.h"

namespace Velto {
namespace {

// The exit status of a shell script run with a copy of the program at $GAME beside the demo
// data (the program reads its data from its own folder) and a private runtime folder at $RUN.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        std::string folder = folder_.Path().string();
        ASSERT_EQ(Velto::Test::RunTool("cp '" VELTO_GAME_PATH "' '" + folder + "/velto_game' && for e in '" VELTO_DEMO_DIR
                                       "'/*; do ln -s \"$e\" '" + folder + "/'; done"),
                  0);
    }

    int RunScript(const std::string& script) {
        std::string command = "cd '" + folder_.Path().string() + "' && GAME=./velto_game RUN='" +
                              folder_.Path().string() + "' XDG_RUNTIME_DIR='" + folder_.Path().string() +
                              "' bash -c '" + script + "' > out.txt 2> err.txt";
        int status = Velto::Test::RunTool(command);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output(const char* name) { return Velto::Test::ReadFileBytes(folder_.File(name)); }

    Velto::Test::TempDir folder_;
};

// Waits (up to 20 s) for the instance lock, which the program takes at the end of its start-up.
constexpr const char* kWaitForLock =
    "for i in $(seq 200); do ls \"$RUN\"/velto-mutex-* >/dev/null 2>&1 && break; sleep 0.1; done; ";

TEST_F(ProgramTest, MissingDataPackagesSayDataCorruptedAndEndWithMinusOne) {
    // Without the demo's settings the engine core requires data packages, and there are none.
    EXPECT_EQ(RunScript("rm velto_game.kyve && SDL_VIDEODRIVER=offscreen \"$GAME\""), 255);
    EXPECT_EQ(Output("err.txt"), "Error: Data corrupted. Please reinstall the application.\n");
}

TEST_F(ProgramTest, AStartUpWithoutAProjectEndsSilentlyWithMinusOne) {
    // A project name too short to name a project file: the settings are the demo's otherwise.
    ASSERT_EQ(Velto::Test::RunTool("cd '" + folder_.Path().string() +
                                   "' && sed 's/project_test.kyveproject/p.kyve/' velto_game.kyve > settings && "
                                   "rm velto_game.kyve && mv settings velto_game.kyve"),
              0);
    EXPECT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 255);
    EXPECT_EQ(Output("err.txt").find("Data corrupted"), std::string::npos) << Output("err.txt");
    EXPECT_EQ(Output("err.txt").find("Error:"), std::string::npos) << Output("err.txt");
}

TEST_F(ProgramTest, HeadlessRunEndsWithZeroWhenItsWindowCloses) {
    EXPECT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 0) << Output("err.txt");
}

TEST_F(ProgramTest, TerminationClosesTheWindowAndEndsWithZero) {
    EXPECT_EQ(RunScript(std::string("SDL_VIDEODRIVER=offscreen \"$GAME\" & pid=$!; ") + kWaitForLock +
                        "kill -TERM $pid; wait $pid"),
              0)
        << Output("err.txt");
}

TEST_F(ProgramTest, SecondInstanceSaysSoAndEndsWithMinusOne) {
    int status = RunScript(std::string("SDL_VIDEODRIVER=offscreen \"$GAME\" 2>first.txt & pid=$!; ") + kWaitForLock +
                           "SDL_VIDEODRIVER=offscreen VELTO_EXIT_AFTER_FRAMES=5 \"$GAME\"; second=$?; "
                           "kill -TERM $pid; wait $pid; first=$?; echo $second $first");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Output("out.txt"), "255 0\n");
    EXPECT_NE(Output("err.txt").find("Project_test: Another instance of application is running!"), std::string::npos)
        << Output("err.txt");
}

TEST_F(ProgramTest, WindowAppearsUnderXvfbWithTheProjectSizeAndTitle) {
    if (Velto::Test::RunTool("xvfb-run -a true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb cannot start here";
    // The session bus library keeps one allocation to the end of the process.
    Velto::Test::WriteFileBytes(folder_.File("lsan.supp"), "leak:libdbus\n");
    // No window manager: the window is exactly its client area.
    int status = RunScript(
        "export LSAN_OPTIONS=suppressions=\"$RUN/lsan.supp\"; xvfb-run -a -s \"-screen 0 1280x1024x24\" bash -c '\\''"
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "for i in $(seq 200); do xwininfo -root -tree | grep -q Project_test && break; sleep 0.1; done; "
        "id=$(xwininfo -root -tree | grep Project_test | head -1 | awk \"{print \\$1}\"); "
        "xwininfo -id $id > info.txt; sleep 0.5; import -window root root.png; import -window $id window.png; "
        "kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb-run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    ASSERT_EQ(RunScript("identify -format \"%wx%h \" root.png window.png"), 0) << Output("err.txt");
    EXPECT_EQ(Output("out.txt"), "1280x1024 1024x768 ");
    // The title is the project's name: the demo has no title text.
    EXPECT_NE(Output("info.txt").find(" \"Project_test\"\n"), std::string::npos) << Output("info.txt");
}

} // namespace
} // namespace Velto
