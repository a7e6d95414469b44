// The program itself, started as a separate process on the demo project: headless it runs
// its loop and exits with 0 when its window closes; a second instance exits -1 after saying
// so; under Xvfb the window appears with the project's size and the dictionary's title (the
// size of the binary project when one lies beside the text one), and shows the main menu once
// the first start's name is answered; a first session leaves the profile files that the next
// run loads.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_system_fixture.h"
#include "reflection/class_field.h"
#include "reflection/rtti_system.h"
#include "support/golden_frames.h"
#include "support/program_runs.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The exit status of a shell script run with a copy of the program at $GAME beside the demo
// data (the program reads its data from its own folder) and a private runtime folder at $RUN.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        std::string folder = folder_.Path().string();
        // The program by a hard link (a copy where links do not work: it is a quarter of a
        // gigabyte); the demo's data by links, except its game folder: a copy of the test's own
        // (the file map does not enter linked folders), with the fonts copied from the system,
        // as a checkout has none until the font script runs.
        ASSERT_EQ(Velto::Test::RunTool("{ ln '" VELTO_GAME_PATH "' '" + folder + "/velto_game' 2>/dev/null || cp '"
                                       VELTO_GAME_PATH "' '" + folder + "/velto_game'; } && for e in '" VELTO_DEMO_DIR
                                       "'/*; do [ \"$(basename \"$e\")\" = Game ] || ln -s \"$e\" '" + folder +
                                       "/'; done && cp -r '" VELTO_DEMO_DIR "/Game' '" + folder + "/Game' && '" VELTO_DEMO_DIR
                                       "/copy_fonts.sh' '" + folder + "/Game/fonts'"),
                  0);
    }

    // Everything the program may share with another run is the test's own: the runtime
    // folder (its instance lock), the home and data folders, the audio device (none) and
    // the session bus (none, so nothing is started or waited for on its behalf).
    int RunScript(const std::string& script) {
        const std::string folder = folder_.Path().string();
        // The leak checker of the program's debug build: the session bus library, the GL
        // driver, the loader and SDL keep one-time allocations to the end of the process, and
        // its walk of thread-local blocks trips over the driver's modules loaded at run time
        // (as in the test programs' own entry point).
        Velto::Test::WriteProgramLeakSuppressions(folder_.File("lsan.supp"));
        // The program keeps SDL's signal handlers (a stop signal closes its window as its close
        // button does); the test programs' entry point turns them off for the tests through the
        // environment.
        std::string command = "cd '" + folder + "' && env -u SDL_NO_SIGNAL_HANDLERS GAME=./velto_game RUN='" + folder +
                              "' XDG_RUNTIME_DIR='" +
                              folder + "' HOME='" + folder + "' XDG_DATA_HOME='" + folder + "/data' XDG_CONFIG_HOME='" +
                              folder + "/config' XDG_CACHE_HOME='" + folder + "/cache' SDL_AUDIODRIVER=dummy "
                              "LSAN_OPTIONS=suppressions='" + folder + "/lsan.supp':use_tls=0:print_suppressions=0 "
                              "DBUS_SESSION_BUS_ADDRESS=disabled: " + Velto::Test::ProgramShaderCache() + "bash -c '" +
                              script + "' > out.txt 2> err.txt";
        int status = Velto::Test::RunTool(command);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output(const char* name) { return Velto::Test::ReadFileBytes(folder_.File(name)); }

    // The exit status of the program started in an X server of its own of that screen size
    // ("WxH"; no window manager, so the window is exactly its client area): once its window
    // of that title is mapped, xwininfo's report of it goes to info.txt and screenshots of the
    // screen and the window to root.png and window.png, and the program is told to end.
    // Nothing waits on a clock: a program that ends before its window is up ends the run
    // with status 3.
    int RunUnderXvfb(const std::string& title, const std::string& screen) {
        return RunScript(
            "'" VELTO_XVFB_RUN "' " + screen +
            "x24 bash -c '\\''"
            "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
            "window() { xwininfo -root -tree | grep \"" + title + "\" | head -1 | awk \"{print \\$1}\"; }; "
            "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
            "id=$(window); [ -n \"$id\" ] || { wait $pid; echo \"ended before its window: $?\" >&2; exit 3; }; "
            "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
            "xwininfo -id $id > info.txt; import -window root root.png; import -window $id window.png; "
            "kill -TERM $pid; wait $pid'\\''");
    }

    static bool XvfbAvailable() { return Velto::Test::RunTool("command -v Xvfb >/dev/null 2>&1") == 0; }

    Velto::Test::TempDir folder_;
};

// Waits for the instance lock, which the program ($pid) takes at the end of its start-up, or
// for the program's end.
constexpr const char* kWaitForLock =
    "until ls \"$RUN\"/velto-mutex-* >/dev/null 2>&1 || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; ";

// The first start asks a name over the main menu: Return, pressed until the first profile's
// file is there, takes the name offered ("Player"); before the question it does nothing.
constexpr const char* kAnswerTheName =
    "tries=0; until ls data/*/*/*/profile/Profile_01.prf >/dev/null 2>&1 || [ $tries -ge 1200 ] || "
    "! kill -0 $pid 2>/dev/null; do xdotool key Return 2>/dev/null; sleep 0.1; tries=$((tries+1)); done; ";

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

// A first start of the demo, with everything logged: notes only, no error and no warning.
TEST_F(ProgramTest, HeadlessRunEndsWithZeroWhenItsWindowClosesAndWarnsOfNothing) {
    EXPECT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_LOG=info VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 0)
        << Output("err.txt");
    const std::string errors = Output("err.txt");
    EXPECT_NE(errors.find("velto_game: info: "), std::string::npos) << errors;
    EXPECT_EQ(errors.find(": error: "), std::string::npos) << errors;
    EXPECT_EQ(errors.find(": warning: "), std::string::npos) << errors;
}

// The engine's warnings reach stderr only when VELTO_LOG asks for them: a splash screen's
// picture misspelled in the game's settings is named with the object that draws it, a
// property name misspelled in the main menu with its file and line.
TEST_F(ProgramTest, VeltoLogPrintsTheWarningsOfItsLevelAndAbove) {
    ASSERT_EQ(Velto::Test::RunTool("cd '" + folder_.Path().string() +
                                   "' && sed 's/splash_engine.png/splash_engnie.png/' game.json > settings && "
                                   "rm game.json && mv settings game.json && grep -q splash_engnie game.json && "
                                   "sed -i 's/\"Texture Name\">main_menu.png/\"Texture Nam\">main_menu.png/' "
                                   "Game/scenes/main_menu.kyvemap && grep -q 'Texture Nam\"' Game/scenes/main_menu.kyvemap"),
              0);
    const std::string menu = Velto::Test::ReadFileBytes(folder_.File("Game/scenes/main_menu.kyvemap"));
    const std::string property =
        "velto_game: warning: Game/scenes/main_menu.kyvemap:" +
        std::to_string(std::count(menu.begin(), menu.begin() + static_cast<std::ptrdiff_t>(menu.find("Texture Nam\"")), '\n') +
                       1) +
        ": main_menu.Scene.Background: CTextureOverlay has no property \"Texture Nam\"; its value is dropped [";
    const struct {
        const char* log;
        bool warned;
    } cases[] = {{"", false}, {"warning", true}, {"INFO", true}, {"error", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("VELTO_LOG=") + c.log);
        ASSERT_EQ(RunScript(std::string("SDL_VIDEODRIVER=offscreen VELTO_LOG=") + c.log +
                            " VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""),
                  0)
            << Output("err.txt");
        const std::string errors = Output("err.txt");
        const bool warned = errors.find("velto_game: warning: ") != std::string::npos &&
                            errors.find(": no picture \"splash_engnie.png\" in the game's files; __NO_TEX__ is drawn [") !=
                                std::string::npos &&
                            errors.find(property) != std::string::npos;
        EXPECT_EQ(warned, c.warned) << errors;
        if (!c.warned)
            EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
    }
    ASSERT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_LOG=loud VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 0);
    EXPECT_EQ(Output("err.txt").rfind("velto_game: VELTO_LOG=loud is none of info, warning, error; nothing is logged\n", 0),
              0u)
        << Output("err.txt");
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
    EXPECT_NE(Output("err.txt").find("Velto Demo: Another instance of application is running!"), std::string::npos)
        << Output("err.txt");
}

TEST_F(ProgramTest, WindowAppearsUnderXvfbWithTheProjectSizeAndTitle) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    int status = RunUnderXvfb("Velto Demo", "1280x1024");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    ASSERT_EQ(RunScript("identify -format \"%wx%h \" root.png window.png"), 0) << Output("err.txt");
    // The demo's "Native Resolution" 0: a project of defaults would be 1280x768.
    EXPECT_EQ(Output("out.txt"), "1280x1024 1024x768 ");
    // The title is the demo's dictionary text for its edition.
    EXPECT_NE(Output("info.txt").find(" \"Velto Demo\"\n"), std::string::npos) << Output("info.txt");
}

// The window's content once the splash has given way to the main menu: screenshots are taken
// until six in a row agree, show more than black and have the menu's dark frame in the corner
// where the splash is white (at most a minute), and the last one must equal the reviewed
// golden within the tolerance of the back end's goldens, outside the corner movie: after the
// splash, the frame the movie rests on depends on the machine's load. VELTO_WRITE_GOLDENS=1
// writes it.
TEST_F(ProgramTest, TheMainMenuAppearsInTheWindow) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1280x1024x24 bash -c '\\''"
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; " +
        std::string(kAnswerTheName) +
        "import -window $id shot.png; tries=0; stable=0; "
        "until [ $tries -ge 600 ] || ! kill -0 $pid 2>/dev/null; do "
        "  sleep 0.1; tries=$((tries+1)); mv shot.png previous.png; import -window $id shot.png; "
        "  same=$(compare -metric AE previous.png shot.png null: 2>&1); "
        "  lit=$(convert shot.png -format \"%[fx:mean>0.02 && p{4,4}.r<0.5]\" info:); "
        "  if [ \"$same\" = 0 ] && [ \"$lit\" = 1 ]; then stable=$((stable+1)); else stable=0; fi; "
        "  [ $stable -ge 5 ] && break; "
        "done; "
        "mv shot.png window.png; kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    Velto::Test::SFrame frame;
    frame.rgba = Velto::Test::DecodePng(folder_.File("window.png"), frame.width, frame.height);
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    const std::string golden = Velto::Test::DataFile("demo/main_menu.png");
    int goldenWidth = 0;
    int goldenHeight = 0;
    const std::vector<std::uint8_t> expected = Velto::Test::DecodePng(golden, goldenWidth, goldenHeight);
    if (goldenWidth == frame.width && goldenHeight == frame.height && std::getenv("VELTO_WRITE_GOLDENS") == nullptr) {
        // The corner movie's 160 x 120 at (124, 602), with a pixel of filtering around it.
        for (int y = 600; y < 724; ++y)
            for (int x = 122; x < 286; ++x)
                for (int channel = 0; channel < 4; ++channel) {
                    const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4 + channel;
                    frame.rgba[at] = expected[at];
                }
    }
    Velto::Test::ExpectGoldenFrame(frame, golden, folder_.File("frame.rgba"), "the main menu", 2);
}

// The demo's text project saved in the binary form, named and with fields changed as given
// (field name, value text), in a game folder of the test's own beside the program: the
// program starts on the binary project when one lies beside the text one.
void PutBinaryDemoProject(const std::string& folder, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& fields) {
    const std::string demoProject = VELTO_DEMO_DIR "/Game/project_test.kyveproject";
    std::string binary;
    {
        Velto::Test::GameFolder source;
        source.Put("Game/project_test.kyveproject", Velto::Test::ReadFileBytes(demoProject));
        CKyve core{nullptr, false};
        SServiceCreators creators;
        std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
        creators.fileSystem.create = [files](const SServiceContext&) { return files; };
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
        ASSERT_TRUE(core.CreateServices(SEngineStartupInfo{}, creators));
        auto hierarchy = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
        ASSERT_TRUE(hierarchy->LoadHierarchyFile("project_test.kyveproject", true));
        // The saved root takes the hierarchy's name.
        hierarchy->SetName(name);
        for (const auto& [fieldName, value] : fields) {
            auto field = CProject::StaticClassInfo()->FindField(fieldName.c_str());
            ASSERT_TRUE(field && field->SetFromString(hierarchy->GetRoot().get(), value.c_str(), 0)) << fieldName;
        }
        auto writer = files->OpenForWrite("project_test.kyvebinproj", "Game/", 0);
        ASSERT_TRUE(writer && hierarchy->SaveCompressed(writer));
        writer.reset();
        hierarchy->Clear();
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
        binary = source.Read("Game/project_test.kyvebinproj");
    }
    ASSERT_FALSE(binary.empty());
    // The test's game folder is its own (its entries link to the checkout's).
    Velto::Test::WriteFileBytes(folder + "/Game/project_test.kyvebinproj", binary);
}

std::string WindowSizeIn(const std::string& info) {
    const auto number = [&info](const char* key) {
        const std::size_t at = info.find(key);
        return at == std::string::npos ? std::string("?") : info.substr(at + std::strlen(key),
                                                                          info.find('\n', at) - at - std::strlen(key));
    };
    return number("Width: ") + "x" + number("Height: ");
}

TEST_F(ProgramTest, TheBinaryProjectBesideTheTextOneIsPreferred) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    PutBinaryDemoProject(folder_.Path().string(), "binary_test", {{"Native Resolution", "2"},
                                                                  {"Widescreen Project", "1"}});
    int status = RunUnderXvfb("Velto Demo", "1920x1080");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    EXPECT_EQ(WindowSizeIn(Output("info.txt")), "1366x768") << Output("info.txt");
}

// A widescreen copy of the demo, without high-definition data, on three screens: the window
// takes the size the display rule gives for the real screen the program measured.
TEST_F(ProgramTest, TheWindowSizeFollowsTheRealDisplay) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    PutBinaryDemoProject(folder_.Path().string(), "wide_test", {{"Native Resolution", "2"},
                                                                {"Widescreen Project", "1"}});
    const std::pair<const char*, const char*> rows[] = {
        {"1920x1080", "1366x768"}, {"2560x1080", "1366x768"}, {"1440x900", "1230x768"}, {"1280x1024", "1024x768"}};
    for (const auto& [screen, window] : rows) {
        int status = RunUnderXvfb("Velto Demo", screen);
        if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
            GTEST_SKIP() << Output("err.txt");
        ASSERT_EQ(status, 0) << screen << ": " << Output("err.txt");
        EXPECT_EQ(WindowSizeIn(Output("info.txt")), window) << screen;
    }
}

// Alt+Enter through the real X input: the window takes the display's size at its origin, and
// the second press gives the windowed size and place back. Each state is awaited by its size
// or the program's end (at most two minutes, so a switch that never comes fails instead of
// hanging).
TEST_F(ProgramTest, AltEnterSwitchesToTheDisplaySizeAndBack) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    const std::string size = "xwininfo -id $id | awk \"/Width:/{w=\\$2}/Height:/{h=\\$2}END{print w \\\"x\\\" h}\"";
    const std::string place =
        "xwininfo -id $id | awk \"/Absolute upper-left X/{x=\\$4}/Absolute upper-left Y/{y=\\$4}"
        "/Width:/{w=\\$2}/Height:/{h=\\$2}END{print w \\\"x\\\" h \\\"+\\\" x \\\"+\\\" y}\"";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1600x900x24 bash -c '\\''"
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "size() { " + size + "; }; place() { " + place + "; }; "
        "place > sizes.txt; "
        // Without a window manager the keyboard follows the pointer.
        "xdotool mousemove --window $id 100 100 key alt+Return; "
        "tries=0; until [ \"$(place)\" = 1600x900+0+0 ] || [ $tries -ge 1200 ] || ! kill -0 $pid 2>/dev/null; "
        "do sleep 0.1; tries=$((tries+1)); done; "
        "place >> sizes.txt; import -window root full.png; "
        "xdotool key alt+Return; "
        "tries=0; until [ \"$(size)\" = 1024x768 ] || [ $tries -ge 1200 ] || ! kill -0 $pid 2>/dev/null; "
        "do sleep 0.1; tries=$((tries+1)); done; "
        "place >> sizes.txt; kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    // Centred in the display's 1600x900, then at its origin, then back where it was.
    EXPECT_EQ(Output("sizes.txt"), "1024x768+288+66\n1600x900+0+0\n1024x768+288+66\n");
    ASSERT_EQ(RunScript("identify -format \"%wx%h\" full.png"), 0);
    EXPECT_EQ(Output("out.txt"), "1600x900");
}

// A first start on no display (SDL's offscreen driver, whose display is as large as the
// window) must not make the next start in a window full screen: under Xvfb at 1280x1024 the
// window then keeps the demo's 1024x768 and lies wholly on the screen, in every look taken
// until the program ends after its first frames.
TEST_F(ProgramTest, AHeadlessStartLeavesTheNextWindowedStartInAWindowOnTheScreen) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    ASSERT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 0) << Output("err.txt");
    const std::string global =
        Velto::Test::ReadFileBytes(folder_.File("data/Velto/Velto Demo/SE/profile/GlobalProfile.prf"));
    EXPECT_NE(global.find("<Fullscreen>0</Fullscreen>"), std::string::npos) << global;
    const std::string place =
        "xwininfo -id $id 2>/dev/null | awk \"/Absolute upper-left X/{x=\\$4}/Absolute upper-left Y/{y=\\$4}"
        "/Width:/{w=\\$2}/Height:/{h=\\$2}/IsViewable/{v=1}END{if (v) print x, y, w, h}\"";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1280x1024x24 bash -c '\\''"
        "SDL_VIDEODRIVER=x11 VELTO_EXIT_AFTER_FRAMES=120 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "while kill -0 $pid 2>/dev/null; do " + place + " >> places.txt; sleep 0.05; done; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    std::istringstream places(Output("places.txt"));
    int looks = 0;
    for (int x, y, width, height; places >> x >> y >> width >> height; ++looks) {
        SCOPED_TRACE(looks);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= 1280 && y + height <= 1024)
            << width << "x" << height << "+" << x << "+" << y;
    }
    EXPECT_GT(looks, 0) << "the window was seen";
}

// The main menu's "Exit" through the real X input: clicks at its middle (those before the
// menu is up skip the splash logos), each followed by Return, which accepts the quit question
// once the click has shown it, until the program ends by itself, which it does with 0; a
// program still running after two minutes of tries is ended and the run fails with 4.
TEST_F(ProgramTest, ExitAndTheAcceptedQuitQuestionInTheMainMenuEndTheProgramWithZero) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1280x1024x24 bash -c '\\''"
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "tries=0; while kill -0 $pid 2>/dev/null && [ $tries -lt 1200 ]; "
        "do xdotool mousemove --window $id 512 498 click 1 2>/dev/null; sleep 0.1; xdotool key Return 2>/dev/null; "
        "sleep 0.1; tries=$((tries+1)); done; "
        "if kill -0 $pid 2>/dev/null; then kill -TERM $pid; wait $pid; exit 4; fi; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    EXPECT_EQ(status, 0) << Output("err.txt");
}

// On an 800 x 600 screen the demo's 1024 x 768 window cannot be had: Alt+Enter out of full
// screen shows the bad-screen-size notice instead. Screenshots of the screen are taken until
// the notice's dark frame covers a good part of it (at most a minute); the counts of its
// colour before the key and at the end go to counts.txt.
TEST_F(ProgramTest, AltEnterOnAScreenTooSmallForTheWindowShowsTheBadScreenSizeNotice) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    // Pixels of the frame's colour, the dark blue over the dimmed screen: each channel within
    // 0.03 of it. The shot's bytes are counted by python3, as ImageMagick's -fx took some
    // 11 s of CPU a shot.
    const std::string count =
        "convert $1 -alpha off -colorspace sRGB -depth 8 rgb:- | python3 -c \"import sys; "
        "d = sys.stdin.buffer.read(); print(sum(1 for i in range(0, len(d) - 2, 3) if "
        "abs(d[i] / 255 - 19 / 255) < 0.03 and abs(d[i + 1] / 255 - 25 / 255) < 0.03 and "
        "abs(d[i + 2] / 255 - 45 / 255) < 0.03))\"";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 800x600x24 bash -c '\\''"
        "count() { " + count + "; }; "
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "import -window root before.png; count before.png > counts.txt; echo >> counts.txt; "
        "xdotool mousemove --window $id 100 100 key alt+Return; "
        "tries=0; while kill -0 $pid 2>/dev/null && [ $tries -lt 200 ]; do "
        "import -window root after.png; n=$(count after.png); [ \"$n\" -gt 20000 ] && break; "
        "sleep 0.2; tries=$((tries+1)); done; "
        "count after.png >> counts.txt; kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    const std::string counts = Output("counts.txt");
    const std::size_t line = counts.find('\n');
    ASSERT_NE(line, std::string::npos) << counts;
    EXPECT_LT(std::stol(counts.substr(0, line)), 1000) << counts;
    EXPECT_GT(std::stol(counts.substr(line + 1)), 20000) << counts;
}

// A player's first session through the real X input: the name asked at the first start
// answered with the one offered, then the program is told to end, which saves. The profile
// files are checked by xmllint and python3's ElementTree. A second, headless run loads that
// profile as the active one and makes no other.
TEST_F(ProgramTest, AFirstSessionLeavesTheNamedProfileThatTheNextRunLoads) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1280x1024x24 bash -c '\\''"
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; " +
        std::string(kAnswerTheName) +
        "kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    const std::string folder = folder_.File("data/Velto/Velto Demo/SE/profile/");
    ASSERT_TRUE(std::filesystem::exists(folder + "Profile_01.prf")) << Output("err.txt");
    // xmllint on both files, then what ElementTree reads of them.
    Velto::Test::WriteFileBytes(folder_.File("check.py"),
                                "import subprocess, xml.etree.ElementTree as ET\n"
                                "d = 'data/Velto/Velto Demo/SE/profile/'\n"
                                "subprocess.run(['xmllint', '--noout', d + 'GlobalProfile.prf', d + 'Profile_01.prf'], "
                                "check=True)\n"
                                "g = ET.parse(d + 'GlobalProfile.prf').getroot()\n"
                                "p = ET.parse(d + 'Profile_01.prf').getroot()\n"
                                "print(p.findtext('Player_name'), g.findtext('Profiles_count'), "
                                "g.findtext('Active_profile_index'))\n");
    const std::string check = "python3 check.py";
    ASSERT_EQ(RunScript(check), 0) << Output("err.txt");
    EXPECT_EQ(Output("out.txt"), "Player 1 0\n");

    ASSERT_EQ(RunScript("SDL_VIDEODRIVER=offscreen VELTO_EXIT_AFTER_FRAMES=30 \"$GAME\""), 0) << Output("err.txt");
    ASSERT_EQ(RunScript(check), 0) << Output("err.txt");
    EXPECT_EQ(Output("out.txt"), "Player 1 0\n") << "the profile is loaded and active, and none is added";
    EXPECT_FALSE(std::filesystem::exists(folder + "Profile_02.prf"));
}


// The options' full-screen box through the real X input on a 1600 x 900 screen: clicked in
// the window it takes the display, clicked again (where the full screen shows it) it gives the
// window back, and Alt+Enter while the options are open shows in the box. Each state is
// awaited by the window's place and the box's look: the mark's green counted over the box,
// where the frame shows it (at most a minute each; clicks before the menu is up skip the
// splash logos). The places go to places.txt, the counts to counts.txt.
TEST_F(ProgramTest, TheOptionsFullScreenBoxSwitchesTheWindowAndFollowsAltEnter) {
    if (!XvfbAvailable())
        GTEST_SKIP() << "no Xvfb here";
    // Pixels of the mark's "#2E7D32" in the crop ("WxH+X+Y") of a screenshot.
    const std::string count =
        "convert $1 -crop $2 +repage -alpha off -colorspace sRGB -fx \"abs(r-46/255)<0.05 && abs(g-125/255)<0.05 && "
        "abs(b-50/255)<0.05 ? 1 : 0\" -format \"%[fx:round(mean*w*h)]\" info:";
    const std::string place =
        "xwininfo -id $id | awk \"/Absolute upper-left X/{x=\\$4}/Absolute upper-left Y/{y=\\$4}"
        "/Width:/{w=\\$2}/Height:/{h=\\$2}END{print w \\\"x\\\" h \\\"+\\\" x \\\"+\\\" y}\"";
    // The box, 32 x 32 at (322, 365) of the 1024 x 768 frame; full screen stretches the frame
    // over the display (1.5625 across, 1.171875 down): 50 x 37 at (503, 428).
    const std::string windowBox = "32x32+322+365";
    const std::string fullBox = "50x37+503+428";
    // Until the place is $1 and the box's count in a shot of the window ($2: "window" or
    // "root") over $3 answers the test $4 ("-gt 20" or "-eq 0").
    const std::string await =
        "tries=0; until [ \"$(place)\" = $1 ] && { if [ $2 = root ] ; then import -window root s.png; "
        "else import -window $id s.png; fi; [ $(count s.png $3) $4 ]; } || [ $tries -ge 600 ] || "
        "! kill -0 $pid 2>/dev/null; do sleep 0.1; tries=$((tries+1)); done; "
        "place >> places.txt; echo $(count s.png $3) >> counts.txt";
    int status = RunScript(
        "'" VELTO_XVFB_RUN "' 1600x900x24 bash -c '\\''"
        "count() { " + count + "; }; place() { " + place + "; }; await() { " + await + "; }; "
        "SDL_VIDEODRIVER=x11 \"$GAME\" & pid=$!; "
        "window() { xwininfo -root -tree | grep \"Velto Demo\" | head -1 | awk \"{print \\$1}\"; }; "
        "until [ -n \"$(window)\" ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        "id=$(window); [ -n \"$id\" ] || { wait $pid; exit 3; }; "
        "until xwininfo -id $id | grep -q IsViewable || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; "
        + std::string(kAnswerTheName) +
        // The options' frame, "#B0B0AB" at (300, 230), once they are open and shown.
        "tries=0; until [ $tries -ge 600 ] || ! kill -0 $pid 2>/dev/null; do "
        "  import -window $id s.png; "
        "  [ \"$(convert s.png -format \"%[pixel:p{300,230}]\" info:)\" = \"srgb(176,176,171)\" ] && break; "
        "  xdotool mousemove --window $id 512 428 click 1; sleep 0.2; tries=$((tries+1)); done; "
        "await 1024x768+288+66 window " + windowBox + " \"-eq 0\"; "
        "xdotool mousemove --window $id 338 381 click 1; "
        "await 1600x900+0+0 root " + fullBox + " \"-gt 20\"; "
        "xdotool mousemove 528 446 click 1; "
        "await 1024x768+288+66 window " + windowBox + " \"-eq 0\"; "
        "xdotool mousemove --window $id 100 100 key alt+Return; "
        "await 1600x900+0+0 root " + fullBox + " \"-gt 20\"; "
        "xdotool key alt+Return; "
        "await 1024x768+288+66 window " + windowBox + " \"-eq 0\"; "
        "kill -TERM $pid; wait $pid'\\''");
    if (status != 0 && Output("err.txt").find("xvfb_run: error") != std::string::npos)
        GTEST_SKIP() << Output("err.txt");
    ASSERT_EQ(status, 0) << Output("err.txt");
    EXPECT_EQ(Output("places.txt"),
              "1024x768+288+66\n1600x900+0+0\n1024x768+288+66\n1600x900+0+0\n1024x768+288+66\n");
    std::istringstream counts(Output("counts.txt"));
    std::vector<int> marks;
    for (int n; counts >> n;)
        marks.push_back(n);
    ASSERT_EQ(marks.size(), 5u) << Output("counts.txt");
    for (std::size_t k = 0; k < marks.size(); ++k) {
        SCOPED_TRACE(k);
        if (k % 2 == 0)
            EXPECT_EQ(marks[k], 0) << "in the window the box is clear";
        else
            EXPECT_GT(marks[k], 20) << "in full screen the box shows its mark";
    }
}

} // namespace
} // namespace Velto
