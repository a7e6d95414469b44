// The starting point as a maker gets it: played from its menu to its end by the replay driver
// (starter/replay/start.replay to the key in the bar and a close that saves, continue.replay
// from that save to the end and back to the menu, also after an update renames the room's
// scene file), every frame against its golden in
// tests/data/starter; reported clean by the reports tool; played the same from its data
// packages; and written under a game's own name by starter/new_game.py, whose saves are its own.
// VELTO_WRITE_GOLDENS=1 writes the goldens afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "starter/starter_runs.h"

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = VELTO_STARTER_DIR "/replay/start.replay";
constexpr const char* kContinue = VELTO_STARTER_DIR "/replay/continue.replay";
const std::vector<std::string> kStartFrames = {"name_asked", "main_menu", "difficulty", "room", "key_found", "key_in_bar"};
const std::vector<std::string> kContinueFrames = {"menu_again", "key_taken", "the_end", "menu_after_the_end"};
// Where the starting point keeps its player's files: its company and game name.
constexpr const char* kStarterSaves = "data/Velto/Velto Starter/SE/profile";

// The colours make_assets.sh paints, as 0xRRGGBB.
constexpr std::uint32_t kWall = 0xC8B99A, kDoor = 0x7A4E2D;

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class StarterTest : public StarterRuns {};

TEST_F(StarterTest, PlaysFromItsMenuToItsEndAcrossItsSave) {
    const std::string game = CopyGame("game");
    ASSERT_FALSE(game.empty());
    ASSERT_EQ(Replay(game, kStart, "start", "start"), 0) << Said("start");
    EXPECT_EQ(Said("start"), "") << "the starting point warns of nothing";
    for (const std::string& name : kStartFrames)
        ExpectGolden("start", name);
    ASSERT_TRUE(fs::exists(folder_.File("start/" + std::string(kStarterSaves) + "/Save_01.kyv")))
        << "the close saved the game under its company and name";

    // The second run starts on the first one's profile and save.
    fs::create_directory(folder_.File("continue"));
    fs::copy(folder_.File("start/data"), folder_.File("continue/data"), fs::copy_options::recursive);
    ASSERT_EQ(Replay(game, kContinue, "continue", "continue"), 0) << Said("continue");
    EXPECT_EQ(Said("continue"), "");
    for (const std::string& name : kContinueFrames)
        ExpectGolden("continue", name);

    // The game's update renames the room's scene file, its node's "Filename" with it: the same
    // save still goes on in the room with the key in the bar, to the same end, without a word.
    const std::string renamed = CopyGame("renamed");
    ASSERT_FALSE(renamed.empty());
    fs::rename(renamed + "/Game/scenes/room.kyvemap", renamed + "/Game/scenes/parlour.kyvemap");
    std::string project = ReadFileBytes(renamed + "/Game/project_test.kyveproject");
    const std::string roomFile = "<PROPERTY NAME=\"Filename\">room.kyvemap<";
    ASSERT_NE(project.find(roomFile), std::string::npos);
    project.replace(project.find(roomFile), roomFile.size(), "<PROPERTY NAME=\"Filename\">parlour.kyvemap<");
    WriteFileBytes(renamed + "/Game/project_test.kyveproject", project);
    fs::create_directory(folder_.File("updated"));
    fs::copy(folder_.File("start/data"), folder_.File("updated/data"), fs::copy_options::recursive);
    ASSERT_EQ(Replay(renamed, kContinue, "updated", "updated"), 0) << Said("updated");
    EXPECT_EQ(Said("updated"), "");
    ExpectGolden("updated", "the_end");

    // Worked out from the pictures' colours: the room's wall, the closed door, then the open one.
    const SFrame room = Frame("start", "room");
    EXPECT_TRUE(Near(Pixel(room, 500, 100), kWall));
    EXPECT_TRUE(Near(Pixel(room, 700, 300), kDoor));
    const SFrame end = Frame("continue", "the_end");
    const std::uint32_t night = Pixel(end, 700, 540);
    EXPECT_FALSE(Near(night, kDoor));
    EXPECT_GT(night & 0xFF, (night >> 16) + 16) << "the night behind the open door is blue";
}

TEST_F(StarterTest, ReportsNothingWrongAndPlaysTheSameFromItsPackages) {
    const std::string game = CopyGame("game");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(Reports("", game, "reports", "reports"), 0) << Said("reports");
    EXPECT_EQ(Said("reports"), "");
    const std::string usage = ReadFileBytes(folder_.File("reports/usedtextures.dump"));
    for (const char* picture : {"room.png", "key.png", "door_open.png"})
        EXPECT_NE(usage.find(picture), std::string::npos) << picture << " counts as used";

    const std::string shipped = ShipAsPackages(game, "shipped");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(Said("shipped_pack"), "");
    ASSERT_EQ(Replay(shipped, kStart, "packed", "packed"), 0) << Said("packed");
    // The dialogs' dimming (the engine's _whiteTex.png) among them.
    for (const std::string& name : kStartFrames)
        ExpectGolden("packed", name);
}

// new_game.py refuses what would not make a game of its own, and writes nothing then.
TEST_F(StarterTest, TheNewGameScriptRefusesWhatWouldNotMakeAGameOfItsOwn) {
    fs::create_directory(folder_.File("taken"));
    const struct {
        const char* name;
        std::string arguments;
    } cases[] = {
        {"the starting point's own GUID word", "'Moon Garden' 'Tin Owl' 1618033988"},
        {"a GUID word past 32 bits", "'Moon Garden' 'Tin Owl' 4294967296"},
        {"a GUID word that is no number", "'Moon Garden' 'Tin Owl' 31x4"},
        {"a game name with a folder in it", "'Moon/Garden' 'Tin Owl' 314159"},
        {"a company name starting with a dot", "'Moon Garden' '.Tin Owl' 314159"},
        {"an empty game name", "'' 'Tin Owl' 314159"},
    };
    for (const auto& each : cases) {
        const std::string made = folder_.File("made");
        EXPECT_EQ(ExitCodeOf(RunTool("python3 '" VELTO_STARTER_DIR "/new_game.py' '" + made + "' " + each.arguments +
                                     " 2> '" + folder_.File("refused.err") + "'")),
                  2)
            << each.name;
        EXPECT_NE(ReadFileBytes(folder_.File("refused.err")), "") << each.name << ": it says why";
        EXPECT_FALSE(fs::exists(made)) << each.name;
    }
    EXPECT_EQ(ExitCodeOf(RunTool("python3 '" VELTO_STARTER_DIR "/new_game.py' '" + folder_.File("taken") +
                                 "' 'Moon Garden' 'Tin Owl' 314159 2> /dev/null")),
              2)
        << "a folder that exists is left alone";
    EXPECT_TRUE(fs::is_empty(folder_.File("taken")));
}

// A game written under its own name keeps its player's files apart from the starting point's,
// which lie in the same data folder untouched, and plays and reports clean as the starting point.
TEST_F(StarterTest, AGameWrittenUnderItsOwnNameKeepsItsSavesApart) {
    const std::string starter = CopyGame("starter");
    ASSERT_FALSE(starter.empty());
    ASSERT_EQ(Replay(starter, kStart, "run", "starter"), 0) << Said("starter");
    const std::string starterSave = ReadFileBytes(folder_.File("run/" + std::string(kStarterSaves) + "/Save_01.kyv"));
    ASSERT_NE(starterSave, "");

    const std::string made = folder_.File("made");
    ASSERT_EQ(RunTool("python3 '" VELTO_STARTER_DIR "/new_game.py' '" + made + "' 'Moon Garden' 'Tin Owl' 3141592653 > /dev/null"),
              0);
    EXPECT_EQ(RunTool("! grep -rq 1618033988 '" + made + "/Game'"), 0) << "no GUID keeps the starting point's word";
    EXPECT_EQ(RunTool("python3 '" VELTO_CHECK_GUIDS "' '" + made + "' > /dev/null"), 0);
    const std::string game = CopyGame("game", made);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(Reports("", game, "reports", "reports"), 0) << Said("reports");

    // Over the starting point's profile the made game asks a name of its own and saves beside it.
    ASSERT_EQ(Replay(game, kStart, "run", "made"), 0) << Said("made");
    EXPECT_EQ(Said("made"), "");
    for (const char* file : {"Profile_01.prf", "Save_01.kyv"})
        EXPECT_TRUE(fs::exists(folder_.File("run/data/Tin Owl/Moon Garden/SE/profile/" + std::string(file)))) << file;
    EXPECT_EQ(ReadFileBytes(folder_.File("run/" + std::string(kStarterSaves) + "/Save_01.kyv")), starterSave);
}

} // namespace
} // namespace Velto::Test
