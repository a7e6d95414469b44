// The replay driver on the demo: demo/replay/tour.replay clicks through the whole demo, and
// every frame it captures equals its reviewed golden in tests/data/replay, as does the saved
// game the shutdown writes; a second run gives the same frames and save; a script started
// from that save continues in the hall as the tour left it, and every frame of it equals its
// golden too. VELTO_WRITE_GOLDENS=1 writes the goldens and the golden save afresh. Bad
// scripts stop the driver before the game starts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

bool WritingGoldens() {
    const char* write = std::getenv("VELTO_WRITE_GOLDENS");
    return write && std::string(write) == "1";
}

// The capture names of a script, in its order.
std::vector<std::string> CapturesOf(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream in(Velto::Test::ReadFileBytes(script));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string tick, verb, name;
        if (words >> tick >> verb >> name && verb == "capture")
            names.push_back(name);
    }
    return names;
}

fs::path FindFile(const fs::path& folder, const char* name) {
    if (!fs::exists(folder))
        return {};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == name)
            return entry.path();
    return {};
}

class ReplayTest : public testing::Test {
protected:
    // The driver reads the game's data beside itself, as the game does: a link to the built
    // driver in a folder of the test's own with the demo's data, its game folder copied (the
    // file map does not enter linked folders) with the fonts the font script names.
    void PutDriverBesideTheDemo() {
        const std::string folder = folder_.Path().string();
        ASSERT_EQ(Velto::Test::RunTool("{ ln '" VELTO_REPLAY_PATH "' '" + folder + "/velto_replay' 2>/dev/null || cp '"
                                       VELTO_REPLAY_PATH "' '" + folder + "/velto_replay'; } && for e in '" VELTO_DEMO_DIR
                                       "'/*; do [ \"$(basename \"$e\")\" = Game ] || ln -s \"$e\" '" + folder +
                                       "/'; done && cp -r '" VELTO_DEMO_DIR "/Game' '" + folder + "/Game' && '" VELTO_DEMO_DIR
                                       "/copy_fonts.sh' '" + folder + "/Game/fonts'"),
                  0);
    }

    // The command that runs the driver; its error output goes to <log>.err. The leak checker
    // of the debug build is told of the one-time allocations of the GL driver, SDL and the
    // loader, as for the game program.
    std::string Command(const std::string& driver, const std::string& script, const std::string& output,
                        const std::string& seed, const std::string& log) {
        const std::string folder = folder_.Path().string();
        Velto::Test::WriteFileBytes(folder_.File("lsan.supp"),
                                    "leak:libdbus\nleak:libgallium\nleak:libLLVM\nleak:_dri.so\nleak:libEGL_mesa\n"
                                    "leak:libGLX_mesa\nleak:libglapi\nleak:libX11\nleak:libxcb\n"
                                    "leak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:_dlerror_run\n"
                                    "leak:libSDL2\n");
        return "HOME='" + folder + "' XDG_CONFIG_HOME='" + folder + "/config' XDG_CACHE_HOME='" + folder +
               "/cache' LSAN_OPTIONS=suppressions='" + folder + "/lsan.supp':use_tls=0:print_suppressions=0 "
               "DBUS_SESSION_BUS_ADDRESS=disabled: '" + driver + "' '" + script + "' '" + output + "' '" + seed +
               "' > '" + folder + "/" + log + ".out' 2> '" + folder + "/" + log + ".err'";
    }
    static int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    // The driver's exit code; its error output goes to Errors().
    int Replay(const std::string& driver, const std::string& script, const std::string& output,
               const std::string& seed = "1") {
        return ExitCode(Velto::Test::RunTool(Command(driver, script, output, seed, "run")));
    }
    // Two runs side by side (each has its own profile folder and instance lock), so the pair
    // takes the time of one on two cores; the exit codes, and Errors() of the first.
    std::pair<int, int> ReplayDemoTwice(const std::string& script, const std::string& first,
                                        const std::string& second) {
        const std::string driver = folder_.File("velto_replay");
        const std::string command = "(" + Command(driver, script, folder_.File(first), "1", "run") + "; echo $? > '" +
                                    folder_.File("first.rc") + "') & (" +
                                    Command(driver, script, folder_.File(second), "1", "second") + "; echo $? > '" +
                                    folder_.File("second.rc") + "') & wait";
        Velto::Test::RunTool(command);
        const auto code = [this](const char* name) {
            const std::string text = Velto::Test::ReadFileBytes(folder_.File(name));
            return text.empty() ? -1 : std::atoi(text.c_str());
        };
        return {code("first.rc"), code("second.rc")};
    }
    std::string Errors() { return Velto::Test::ReadFileBytes(folder_.File("run.err")); }

    Velto::Test::SFrame Frame(const std::string& output, const std::string& name) {
        Velto::Test::SFrame frame;
        frame.rgba = Velto::Test::DecodePng(folder_.File(output + "/" + name + ".png"), frame.width, frame.height);
        return frame;
    }
    void ExpectGolden(const std::string& output, const std::string& name) {
        Velto::Test::ExpectGoldenFrame(Frame(output, name), Velto::Test::DataFile("replay/" + name + ".png"),
                                       folder_.File(name + ".rgba"), name, 2);
    }

    Velto::Test::TempDir folder_;
};

constexpr const char* kTour = VELTO_DEMO_DIR "/replay/tour.replay";
constexpr const char* kContinue = VELTO_DEMO_DIR "/replay/continue.replay";
constexpr const char* kNoDevice = "no OpenGL 3.3 device";

TEST_F(ReplayTest, TheTourMatchesItsGoldensTwiceOverAndItsSaveContinuesInTheHall) {
    PutDriverBesideTheDemo();
    const auto [status, secondStatus] = ReplayDemoTwice(kTour, "first", "second");
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();
    ASSERT_EQ(secondStatus, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    const std::vector<std::string> captures = CapturesOf(kTour);
    ASSERT_FALSE(captures.empty());
    for (const std::string& name : captures)
        ExpectGolden("first", name);
    const fs::path save = FindFile(folder_.File("first/data"), "Save_01.kyv");
    ASSERT_FALSE(save.empty()) << "the shutdown saves the game";
    const std::string golden = Velto::Test::DataFile("replay/Save_01.kyv");
    if (WritingGoldens())
        Velto::Test::WriteFileBytes(golden, Velto::Test::ReadFileBytes(save.string()));
    EXPECT_TRUE(Velto::Test::ReadFileBytes(save.string()) == Velto::Test::ReadFileBytes(golden))
        << "the saved game differs from " << golden;

    // The second run of the same script: the same frames, to the byte, and the same save.
    for (const std::string& name : captures) {
        const Velto::Test::SFrame frame = Frame("second", name);
        EXPECT_FALSE(frame.rgba.empty()) << name;
        EXPECT_TRUE(Frame("first", name).rgba == frame.rgba) << name;
    }
    const fs::path again = FindFile(folder_.File("second/data"), "Save_01.kyv");
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(Velto::Test::ReadFileBytes(save.string()) == Velto::Test::ReadFileBytes(again.string()));

    // From the first run's profile folder, its save included, Play continues in the hall with
    // what the tour did there, and the garden and the gardener remember theirs.
    fs::create_directories(folder_.File("continued"));
    fs::copy(folder_.File("first/data"), folder_.File("continued/data"), fs::copy_options::recursive);
    ASSERT_EQ(Replay(folder_.File("velto_replay"), kContinue, folder_.File("continued")), 0) << Errors();
    const std::vector<std::string> continued = CapturesOf(kContinue);
    ASSERT_FALSE(continued.empty());
    for (const std::string& name : continued) {
        // Both scripts' goldens share one folder.
        EXPECT_EQ(std::find(captures.begin(), captures.end(), name), captures.end()) << name;
        ExpectGolden("continued", name);
    }
}

// Each bad script: its message with the file and line, exit code 2, and no output folder.
TEST_F(ReplayTest, BadScriptsStopTheDriverBeforeTheGameStarts) {
    struct Case {
        const char* name;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"unknown verb", "0 move 1 2\n5 jump 1 2\n", ":2: unknown verb \"jump\""},
        {"tick going back", "# start\n10 move 1 2\n\n9 move 3 4\n", ":4: tick 9 goes back before tick 10"},
        {"malformed number", "0 press left 12 3x\n", ":1: malformed number \"3x\""},
        {"malformed tick", "-1 end\n", ":1: malformed tick \"-1\""},
        {"unknown key name", "0 key Return\n1 keyup NoSuchKey\n", ":2: unknown key name \"NoSuchKey\""},
        {"capture leaving the folder", "0 capture ../frame\n", ":1: bad capture name \"../frame\""},
        {"capture of the parent", "0 capture ..\n", ":1: bad capture name \"..\""},
        {"unknown button", "0 press middle 1 2\n", ":1: unknown button \"middle\" (left or right)"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string script = folder_.File("bad.replay");
        Velto::Test::WriteFileBytes(script, entry.script);
        const std::string output = folder_.File("out");
        EXPECT_EQ(Replay(VELTO_REPLAY_PATH, script, output), 2);
        EXPECT_EQ(Errors(), script + entry.message + "\n");
        EXPECT_FALSE(fs::exists(output)) << "nothing is written";
    }
    const std::string script = folder_.File("good.replay");
    Velto::Test::WriteFileBytes(script, "0 end\n");
    EXPECT_EQ(Replay(VELTO_REPLAY_PATH, script, folder_.File("out"), "seven"), 2);
    EXPECT_EQ(Errors(), "velto_replay: malformed seed \"seven\"\n");
    EXPECT_EQ(Replay(VELTO_REPLAY_PATH, folder_.File("missing.replay"), folder_.File("out")), 2);
    EXPECT_EQ(Errors(), folder_.File("missing.replay") + ": cannot be read\n");
    EXPECT_FALSE(fs::exists(folder_.File("out")));
}

} // namespace
} // namespace Velto
