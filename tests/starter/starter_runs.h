#pragma once
// A game made from the starting point (starter/) as its maker makes one: a copy in a folder of
// the test's own with the fonts its font script names and the built replay driver beside its
// data, played by scripts of input; the reports tool run on it; its data packages written and
// played from a folder of their own, as a game ships. Each run's error output is kept.
#include <gtest/gtest.h>

#include <string>

#include "support/golden_frames.h"
#include "support/program_runs.h"
#include "support/test_support.h"

namespace Velto::Test {

class StarterRuns : public testing::Test {
protected:
    // A copy of the source folder (starter/ unless given) as folder/<name>, ready to play;
    // empty with a failure when a step fails.
    std::string CopyGame(const std::string& name, const std::string& source = VELTO_STARTER_DIR) {
        const std::string game = folder_.File(name);
        const int status = RunTool("mkdir '" + game + "' && cp -r '" + source + "/.' '" + game + "/' && '" + game +
                                   "/copy_fonts.sh' && " + DriverBeside(game));
        EXPECT_EQ(status, 0) << "copying " << source << " into " << game;
        return status == 0 ? game : std::string();
    }
    // The driver as a link beside the game's data (a copy where links do not work).
    static std::string DriverBeside(const std::string& game) {
        return "{ ln '" VELTO_REPLAY_PATH "' '" + game + "/velto_replay' 2>/dev/null || cp '" VELTO_REPLAY_PATH "' '" +
               game + "/velto_replay'; }";
    }
    // The driver beside the game plays the script into the output folder (under the test's
    // folder); its exit code. Its error output is Said(log). The system's language is the
    // locale given, C unless one is: a game of more than one language plays in the same one on
    // every machine.
    int Replay(const std::string& game, const std::string& script, const std::string& output,
               const std::string& log, const std::string& locale = "C") {
        return ExitCodeOf(RunTool(ProgramEnvironment(folder_.Path().string()) + "LC_ALL='" + locale + "' '" + game +
                                  "/velto_replay' '" +
                                  script + "' '" + folder_.File(output) + "' 1 > '" + folder_.File(log + ".out") +
                                  "' 2> '" + folder_.File(log + ".err") + "'"));
    }
    // The reports tool's exit code on the game with the arguments before its two folders.
    int Reports(const std::string& options, const std::string& game, const std::string& output,
                const std::string& log) {
        return ExitCodeOf(RunTool(ProgramEnvironment(folder_.Path().string()) + "'" VELTO_REPORTS_PATH "' " + options +
                                  " '" + game + "' '" + folder_.File(output) + "' > '" + folder_.File(log + ".out") +
                                  "' 2> '" + folder_.File(log + ".err") + "'"));
    }
    std::string Said(const std::string& log) { return ReadFileBytes(folder_.File(log + ".err")); }
    // The game's data packages, written by the reports tool and put together as a game ships
    // them: the packages, what they leave out, the fonts' script and game.json, the settings
    // without "NoPacks", and the driver. The folder's path; empty with a failure.
    std::string ShipAsPackages(const std::string& game, const std::string& name) {
        const int packed = Reports("--pack", game, name + "_packed", name + "_pack");
        EXPECT_EQ(packed, 0) << Said(name + "_pack");
        const std::string play = folder_.File(name);
        const std::string packages = folder_.File(name + "_packed");
        const int status = RunTool("mkdir '" + play + "' && cd '" + play + "' && cp -r '" + packages + "/Game' '" +
                                   packages + "'/*.kyv . && cp '" + game + "/fonts.kyvefont' '" + game +
                                   "/game.json' . && grep -v NoPacks '" + game + "/velto_game.kyve' > velto_game.kyve && " +
                                   DriverBeside(play));
        EXPECT_EQ(status, 0);
        return packed == 0 && status == 0 ? play : std::string();
    }

    SFrame Frame(const std::string& output, const std::string& name) {
        SFrame frame;
        frame.rgba = DecodePng(folder_.File(output + "/" + name + ".png"), frame.width, frame.height);
        return frame;
    }
    // The frame against tests/data/<goldens>/<name>.png.
    void ExpectGolden(const std::string& output, const std::string& name, const std::string& goldens = "starter") {
        ExpectGoldenFrame(Frame(output, name), DataFile(goldens + "/" + name + ".png"), folder_.File(name + ".rgba"),
                          output + "/" + name, 2);
    }
    // The frame's pixel at (x, y) as 0xRRGGBB; 0xFFFFFFFF outside it.
    static std::uint32_t Pixel(const SFrame& frame, int x, int y) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
            return 0xFFFFFFFFu;
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return (std::uint32_t{frame.rgba[at]} << 16) | (std::uint32_t{frame.rgba[at + 1]} << 8) | frame.rgba[at + 2];
    }

    TempDir folder_;
};

} // namespace Velto::Test
