// The guide from an empty folder (docs/starting-a-game.md) as its reader follows it: its blocks
// are taken from the page itself and applied in order to a game starter/new_game.py wrote under
// its own name, its commands run there, and the page's own replay plays the steps from a new
// game to the game's end; its frames equal their
// goldens in tests/data/starter/guide, the page shows each one, the reports tool finds nothing
// wrong in the grown game, and its data packages play the same frames; the page's first start,
// played as by a player whose system is German, shows the German texts, loose and packed. A
// block that no longer applies, or a step that no longer plays as the page says, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "starter/starter_runs.h"
#include "support/guide_snippets.h"

namespace Velto::Test {
namespace {

constexpr const char* kGuide = VELTO_DOCS_DIR "/starting-a-game.md";
constexpr const char* kStarterWord = "1618033988";
constexpr const char* kWord = "3141592653";

// The capture names of a script, in its order.
std::vector<std::string> CapturesOf(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string tick, verb, name;
        if (words >> tick >> verb >> name && verb == "capture")
            names.push_back(name);
    }
    return names;
}

int Difference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

class StarterGuideTest : public StarterRuns {};

TEST_F(StarterGuideTest, ItsStepsGrowTheStartingPointIntoAGameThatPlaysAsThePageShows) {
    const std::string page = ReadFileBytes(kGuide);
    std::string error;
    const std::vector<Snippet> snippets = ReadSnippets(page, error);
    ASSERT_TRUE(error.empty()) << kGuide << ": " << error;
    ASSERT_EQ(snippets.size(), 42u) << "the study, its node and the room's arrow; the candle, its place, the "
                                       "candlestick and its name; the drawer, the zoom scene, its scenarios and "
                                       "the note; the song and its playlist, and the study's location; the talk "
                                       "and its texts; the notice, the cupboard and its text; the relief's sound script, its scene, "
                                       "its node, its switcher and its text; the cellar's scene, its node, its "
                                       "switcher and its names; the hint's objects; the diary's objects, the "
                                       "candlestick's actions and the page's text; the achievements' file, their "
                                       "node, the banner, the candlestick's action and the texts; the sliding "
                                       "board's scene, its node and its switcher; the languages' list and the "
                                       "first start's replay; the replay, as the page gives them";
    const std::vector<std::string> commands = ReadCommands(page);
    ASSERT_EQ(commands.size(), 12u) << "the pictures of the study, the candle and the close-up, the song, the "
                                       "cupboard's, the relief's pictures and sound, the cellar's, the hint's, the "
                                       "diary's, the achievement's and the board's pictures, and the German texts";

    // A game of its own name and GUID word, grown by the page with that word in place of the
    // starting point's, as the page tells its reader.
    const std::string made = folder_.File("made");
    ASSERT_EQ(RunTool("python3 '" VELTO_STARTER_DIR "/new_game.py' '" + made + "' 'Moon Garden' 'Tin Owl' " + kWord +
                      " > /dev/null"),
              0);
    const std::string game = CopyGame("game", made);
    ASSERT_FALSE(game.empty());
    for (Snippet snippet : snippets) {
        for (std::string* text : {&snippet.text, &snippet.anchor})
            for (std::size_t at = text->find(kStarterWord); at != std::string::npos; at = text->find(kStarterWord, at))
                text->replace(at, std::string(kStarterWord).size(), kWord);
        ASSERT_EQ(Apply(game, snippet), "") << kGuide;
    }
    for (const std::string& command : commands) {
        WriteFileBytes(folder_.File("step.sh"), command);
        ASSERT_EQ(RunTool("cd '" + game + "' && bash -euo pipefail '" + folder_.File("step.sh") + "'"), 0) << command;
    }
    EXPECT_EQ(RunTool("python3 '" VELTO_CHECK_GUIDS "' '" + game + "' > /dev/null"), 0) << "no GUID is used twice";
    EXPECT_EQ(RunTool("! grep -rq " + std::string(kStarterWord) + " '" + game + "/Game'"), 0)
        << "every GUID has the game's own word";
    EXPECT_EQ(Reports("", game, "reports", "reports"), 0) << Said("reports");
    EXPECT_EQ(Said("reports"), "");
    EXPECT_NE(ReadFileBytes(folder_.File("reports/dumps/usedSoundsAndMusic.html")).find("study_song.ogg"),
              std::string::npos)
        << "the study's song counts as used";

    const std::string script = game + "/replay/guide.replay";
    const std::vector<std::string> captures = CapturesOf(ReadFileBytes(script));
    ASSERT_EQ(Replay(game, script, "loose", "loose"), 0) << Said("loose");
    EXPECT_EQ(Said("loose"), "") << "the grown game warns of nothing";
    // The first start as a player whose system is German sees: the game's second language.
    const std::string firstStart = game + "/replay/first_start.replay";
    const std::vector<std::string> germanCaptures = CapturesOf(ReadFileBytes(firstStart));
    ASSERT_EQ(Replay(game, firstStart, "german", "german", "de_DE.UTF-8"), 0) << Said("german");
    EXPECT_EQ(Said("german"), "");
    std::set<std::string> shown;
    const std::regex picture(R"(\]\(images/([a-z_]+)\.png\))");
    for (auto match = std::sregex_iterator(page.begin(), page.end(), picture); match != std::sregex_iterator(); ++match)
        shown.insert((*match)[1]);
    for (const auto& [output, names] : {std::pair{"loose", captures}, std::pair{"german", germanCaptures}})
        for (const std::string& name : names) {
            ExpectGolden(output, name, "starter/guide");
            EXPECT_TRUE(shown.contains(name)) << "the page shows the frame " << name;
        }
    for (const std::string& name : shown) {
        const auto played = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        EXPECT_TRUE(name == "starter_room" || played(captures) || played(germanCaptures))
            << "the page's picture " << name << " is a frame of its replays";
        EXPECT_TRUE(std::filesystem::exists(VELTO_DOCS_DIR "/images/" + name + ".png")) << "docs/make_images.sh made " << name;
    }

    // Worked out from the pictures' colours: the study's wall, the flame over the candlestick,
    // the card of the close-up over the dimmed study, and the study again once it is shut.
    const std::uint32_t wall = 0x7D8C6E;
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_study"), 100, 100), wall), 4);
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_candle_lit"), 640, 236), 0xFFF4D6), 8) << "the flame's heart";
    const SFrame open = Frame("loose", "starter_close_up");
    EXPECT_LE(Difference(Pixel(open, 300, 450), 0xF4F1DE), 4) << "the card";
    EXPECT_LE(Difference(Pixel(open, 100, 100), 0x32382C), 6) << "the study under a shade of 0.6";
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_close_up_shut"), 100, 100), wall), 4);
    // The notice dims the study behind it.
    const std::uint32_t dimmed = Pixel(Frame("loose", "starter_dialog"), 100, 100);
    EXPECT_LT(dimmed & 0xFF, wall & 0xFF);
    EXPECT_LT((dimmed >> 8) & 0xFF, (wall >> 8) & 0xFF);
    // The relief dealt shows its bottom right tile top left; solved, its own.
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_relief"), 480, 360), 0x3D405B), 4);
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_relief_solved"), 380, 300), 0xE07A5F), 4);
    // The cellar's bottle, green on its shelf, is gone once found.
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_cellar"), 256, 180), 0x2E7D32), 4);
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_cellar_found"), 256, 180), 0x4A4036), 4);
    // The end: the night behind the open door.
    const std::uint32_t night = Pixel(Frame("loose", "starter_the_end"), 700, 540);
    EXPECT_GT(night & 0xFF, (night >> 16) + 16);
    // The open talk holds the study: the clicks beside its answers, on the arrow back to the
    // room (after the talk in the scene) and on the drawer (before it), changed nothing.
    const SFrame talk = Frame("loose", "starter_talk");
    const SFrame beside = Frame("loose", "starter_talk_beside");
    ASSERT_EQ(talk.rgba.size(), beside.rgba.size());
    EXPECT_LE(Compare(talk.rgba, beside.rgba, talk.width, {}).worst, 2);

    // The hint: in the study, with the candle in the bar, the ring over the candlestick; the
    // diary's button is not shown yet.
    const SFrame hint = Frame("loose", "starter_hint");
    EXPECT_LE(Difference(Pixel(hint, 640, 262), 0xFFD166), 8) << "the ring's top over the candlestick";
    EXPECT_LE(Difference(Pixel(hint, 100, 40), wall), 4) << "no diary button before the diary has a page";
    // The diary open over the study: its paper and its backdrop.
    const SFrame diary = Frame("loose", "starter_diary");
    EXPECT_LE(Difference(Pixel(diary, 700, 500), 0xF4F1DE), 4) << "the book's paper";
    EXPECT_LE(Difference(Pixel(diary, 60, 60), 0x1C2541), 4) << "the book's backdrop";
    // The banner down over the study, its icon filled in; gone again once the candle is seen lit.
    const SFrame banner = Frame("loose", "starter_achievement");
    EXPECT_LE(Difference(Pixel(banner, 400, 140), 0x1C2541), 4) << "the banner";
    EXPECT_LE(Difference(Pixel(banner, 340, 102), 0xFFF4D6), 8) << "its icon's flame";
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_candle_lit"), 400, 140), wall), 4) << "the banner has gone";
    // The board: the blue block sent up by a click, then the red one dragged onto the gold cell.
    const SFrame board = Frame("loose", "starter_slider");
    EXPECT_LE(Difference(Pixel(board, 512, 344), 0x3D5A80), 4) << "the blue block in the top row";
    EXPECT_LE(Difference(Pixel(board, 592, 424), 0xD4AF37), 4) << "the gold cell still empty";
    EXPECT_LE(Difference(Pixel(Frame("loose", "starter_slider_solved"), 592, 424), 0xC0392B), 4) << "the red block on it";

    const std::string shipped = ShipAsPackages(game, "shipped");
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(Replay(shipped, script, "packed", "packed"), 0) << Said("packed");
    for (const std::string& name : captures)
        ExpectGolden("packed", name, "starter/guide");
    // The German texts ship in a package of their own.
    ASSERT_EQ(Replay(shipped, firstStart, "packed_german", "packed_german", "de_DE.UTF-8"), 0) << Said("packed_german");
    for (const std::string& name : germanCaptures)
        ExpectGolden("packed_german", name, "starter/guide");
}

// The guide and the page of where each system's objects live name classes a maker looks up in
// the reference: every class they name outside their blocks has its section there.
TEST(StarterGuidePages, NameOnlyClassesTheReferenceLists) {
    const std::string reference = ReadFileBytes(VELTO_DOCS_DIR "/classes.md");
    ASSERT_FALSE(reference.empty());
    const std::regex section(R"(\n## (\S+)\n)");
    std::set<std::string> listed;
    for (auto match = std::sregex_iterator(reference.begin(), reference.end(), section);
         match != std::sregex_iterator(); ++match)
        listed.insert((*match)[1]);
    const std::regex block("```[^`]*```");
    const std::regex named(R"(`(C[A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*)`)");
    for (const char* page : {kGuide, VELTO_DOCS_DIR "/systems.md"}) {
        const std::string text = std::regex_replace(ReadFileBytes(page), block, "");
        std::size_t names = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator();
             ++match, ++names)
            EXPECT_TRUE(listed.contains((*match)[1])) << page << " names " << (*match)[1];
        EXPECT_GT(names, 20u) << page;
    }
}

} // namespace
} // namespace Velto::Test
