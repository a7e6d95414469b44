// An Extras save as a build before GUIDs' first words were read whole wrote it (its scenes in
// their binary form, every first word of the demo's GUIDs held as 2147483647, no "guids whole"
// line), over two sessions: the
// first opens visit once and not the harbor, whose scene its save carries unopened; the second
// opens the harbor, whose ships sail to their harbors and whose Back arrow leads to the Puzzles
// page, as the links its held words name are mapped to the data's word. The first session is
// this build's, or one of a build that read words whole but marked no carried scene held (its
// save is this one's with the "guids held" and "guids marked" lines taken out).
#include <gtest/gtest.h>

#include "minigames/pack_a/harbor_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {
namespace older_save {

namespace fs = std::filesystem;

constexpr int kHarborTileX = 132 + 32 + 48, kHarborTileY = 60 + 416 + 36;
constexpr int kStonesTileX = 132 + 32 + 48, kStonesTileY = 60 + 32 + 36;
// Every puzzle scene's "Back" arrow to the Extras.
constexpr int kBackX = 64, kBackY = 704;
// The demo's first GUID word as its data writes it, as the engine's text forms write it, and
// as the older build held it.
constexpr const char* kDataWord = "2718281828:";
constexpr const char* kWrittenWord = "-1576685468:";
constexpr const char* kHeldWord = "2147483647:";
// The same words as a GUID's first four bytes, little-endian.
constexpr const char kDataWordBytes[] = "\x64\xb0\x05\xa2";
constexpr const char kHeldWordBytes[] = "\xff\xff\xff\x7f";

class OlderExtrasSave : public PuzzleGame {
protected:
    fs::path FindSave(const std::string& name) const {
        for (const auto& entry : fs::recursive_directory_iterator(dir_.File("data")))
            if (entry.path().filename() == name)
                return entry.path();
        return {};
    }
    // The package's entries (name, bytes) as the independent reader lists them.
    static std::vector<std::pair<std::string, std::string>> Entries(const fs::path& package) {
        return ReadPackageWithPython(package.string(), false);
    }
    // Writes the save anew with the entries given (name, bytes), by the independent writer, and
    // its backup as a copy of it.
    void Rewrite(const fs::path& save, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string command = "/usr/bin/python3 '" + DataFile("io/write_package.py") + "' '" + save.string() +
                              "' --form scrambled";
        for (const auto& [name, bytes] : entries) {
            const std::string file = dir_.File("entry" + std::to_string(++written_));
            WriteFileBytes(file, bytes);
            command += " '" + name + "=" + file + "'";
        }
        ASSERT_EQ(RunTool(command), 0) << command;
        fs::copy_file(save, save.parent_path() / "SaveExtras_01_bak.kyv", fs::copy_options::overwrite_existing);
    }
    static std::string Held(std::string text) {
        for (const std::string word : {kDataWord, kWrittenWord})
            for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
                text.replace(at, word.size(), kHeldWord);
        return text;
    }
    // A scene's binary form as the older build wrote it: the same played state, each first word
    // of the data's GUIDs held (their four bytes, and their text forms), decoded and encoded
    // again by the independent reader and writer of the compressed stream.
    std::string HeldBinary(const std::string& stream, std::size_t& outWordsHeld) {
        const std::string packed = dir_.File("scene" + std::to_string(++written_) + ".kyvebin");
        const std::string plain = packed + ".plain";
        WriteFileBytes(packed, stream);
        const std::string tool = "/usr/bin/python3 '" + DataFile("io/compressed_stream.py") + "' ";
        EXPECT_EQ(RunTool(tool + "read '" + packed + "' '" + plain + "'"), 0);
        std::string bytes = Held(ReadFileBytes(plain));
        outWordsHeld = 0;
        for (std::size_t at = bytes.find(kDataWordBytes, 0, 4); at != std::string::npos;
             at = bytes.find(kDataWordBytes, at + 4, 4)) {
            bytes.replace(at, 4, kHeldWordBytes, 4);
            ++outWordsHeld;
        }
        WriteFileBytes(plain, bytes);
        EXPECT_EQ(RunTool(tool + "write '" + plain + "' '" + packed + "'"), 0);
        return ReadFileBytes(packed);
    }

private:
    int written_ = 0;
};

struct SFirstSession {
    const char* name;
    bool marksHeldScenes;
};

class OlderExtrasSavePlayTest : public OlderExtrasSave, public ::testing::WithParamInterface<SFirstSession> {};

TEST_P(OlderExtrasSavePlayTest, APuzzleCarriedUnopenedThroughASessionKeepsItsLinks) {
    // A first game opens both puzzles, so that the save has their scenes; it is then written
    // again as the older build wrote it, each scene in its binary form with its words held.
    if (!OpenPuzzle("PZ_Harbor", kHarborTileX, kHarborTileY, "Scene.Harbor"))
        return;
    Stop();
    if (!OpenPuzzle("PZ_VisitOnce", kStonesTileX, kStonesTileY, "Scene.Stones", 4))
        return;
    Stop();
    const fs::path save = FindSave("SaveExtras_01.kyv");
    ASSERT_FALSE(save.empty());
    std::vector<std::pair<std::string, std::string>> older;
    for (const auto& [name, bytes] : Entries(save)) {
        std::string entry = name;
        std::string content = bytes;
        if (name.ends_with("_values.txt")) {
            ASSERT_NE(content.find("guids whole\n"), std::string::npos) << content;
            content.erase(content.find("guids whole\n"), 12);
            // Nor did that build name each scene's node.
            for (std::size_t at = content.find("scene "); at != std::string::npos; at = content.find("scene ", at))
                content.erase(at, content.find('\n', at) + 1 - at);
        } else if (name.ends_with(".kyvebin")) {
            std::size_t held = 0;
            content = HeldBinary(bytes, held);
            ASSERT_FALSE(HasFailure()) << name;
            EXPECT_GT(held, 10u) << name << " holds the data's GUIDs";
        } else {
            content = Held(content);
        }
        older.emplace_back(entry, content);
    }
    ASSERT_GE(older.size(), 3u) << "both scenes and the values";
    Rewrite(save, older);
    if (HasFatalFailure())
        return;
    for (const auto& [name, bytes] : Entries(save)) {
        if (name.ends_with(".kyvebin"))
            continue;
        ASSERT_TRUE(bytes.find(kDataWord) == std::string::npos && bytes.find(kWrittenWord) == std::string::npos)
            << name << " holds its words held";
    }

    // The first session after the update opens visit once only, and saves at its close.
    if (!OpenPuzzle("PZ_VisitOnce", kStonesTileX, kStonesTileY, "Scene.Stones", 4))
        return;
    Stop();
    if (!GetParam().marksHeldScenes) {
        std::vector<std::pair<std::string, std::string>> unmarked = Entries(save);
        bool marked = false;
        for (auto& [name, bytes] : unmarked) {
            if (!name.ends_with("_values.txt"))
                continue;
            std::istringstream lines(bytes);
            bytes.clear();
            for (std::string line; std::getline(lines, line);) {
                if (line.starts_with("guids held "))
                    marked = true;
                else if (line != "guids marked")
                    bytes += line + "\n";
            }
        }
        ASSERT_TRUE(marked) << "this build marks the harbor's scene held";
        Rewrite(save, unmarked);
        if (HasFatalFailure())
            return;
    }

    // The second opens the harbor, carried unopened through the first.
    if (!OpenPuzzle("PZ_Harbor", kHarborTileX, kHarborTileY, "Scene.Harbor"))
        return;
    const auto ship = Find<CHarborMGShip>("Scene.Harbor.Ship Red");
    ASSERT_TRUE(ship);
    const vec2 at = ship->GetPositionAbsolute();
    Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    EXPECT_TRUE(ship->IsSailing()) << "the ship finds the harbors it links to";
    FramesUntil([&] { return !ship->IsSailing(); }, 120);
    Click(kBackX, kBackY);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "DExtras"; }, 80))
        << "the Back arrow leads to the Extras; the current node is " << Current();
}

// A scene of the game that uses the first word 2147483647 itself, saved by this build, keeps it
// at every restore, so that what links to its objects by their GUIDs still finds them; a save
// of the build before this one's mark, which reads its words whole but names no scene held,
// still has every scene mapped, as that build read it.
struct SSaveOfABuild {
    const char* name;
    bool marked;
    std::uint32_t restoredWord;
};

class OwnWordSaveTest : public OlderExtrasSave, public ::testing::WithParamInterface<SSaveOfABuild> {};

TEST_P(OwnWordSaveTest, AScenesOwnWordOf2147483647IsMappedOnlyInASaveOfTheBuildBeforeTheMark) {
    const std::string harborWord = "2718281828:4590:4523:53:60:28:74:71:186:1:";
    const fs::path scene = fs::path(dir_.File("Game")) / "scenes" / "puzzles" / "harbor.kyvemap";
    std::string text = ReadFileBytes(scene.string());
    ASSERT_NE(text.find(harborWord), std::string::npos) << scene;
    for (std::size_t at = text.find(harborWord); at != std::string::npos; at = text.find(harborWord, at))
        text.replace(at, 10, "2147483647");
    WriteFileBytes(scene.string(), text);

    if (!OpenPuzzle("PZ_Harbor", kHarborTileX, kHarborTileY, "Scene.Harbor"))
        return;
    auto ship = Find<CHarborMGShip>("Scene.Harbor.Ship Red");
    ASSERT_TRUE(ship);
    ASSERT_EQ(ship->GetGuid().guid.Data1, 0x7FFFFFFFu) << "the scene's own word, read from the game's files";
    Stop();
    const fs::path save = FindSave("SaveExtras_01.kyv");
    ASSERT_FALSE(save.empty());
    std::vector<std::pair<std::string, std::string>> entries = Entries(save);
    bool marked = false;
    for (auto& [name, bytes] : entries) {
        if (!name.ends_with("_values.txt"))
            continue;
        marked = bytes.find("guids whole\nguids marked\n") != std::string::npos;
        if (!GetParam().marked)
            bytes.erase(bytes.find("guids marked\n"), 13);
    }
    ASSERT_TRUE(marked) << "this build marks its saves";
    if (!GetParam().marked) {
        Rewrite(save, entries);
        if (HasFatalFailure())
            return;
    }

    if (!OpenPuzzle("PZ_Harbor", kHarborTileX, kHarborTileY, "Scene.Harbor"))
        return;
    ship = Find<CHarborMGShip>("Scene.Harbor.Ship Red");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->GetGuid().guid.Data1, GetParam().restoredWord) << "the ship restored from the save";
    const vec2 at = ship->GetPositionAbsolute();
    Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    EXPECT_TRUE(ship->IsSailing()) << "the ship finds the harbors it links to";
}

const SSaveOfABuild kSavesOfABuild[] = {
    {"ThisBuilds", true, 0x7FFFFFFFu},
    {"TheBuildsBeforeTheMark", false, 2718281828u},
};

INSTANTIATE_TEST_SUITE_P(Save, OwnWordSaveTest, ::testing::ValuesIn(kSavesOfABuild),
                         [](const ::testing::TestParamInfo<SSaveOfABuild>& info) { return std::string(info.param.name); });

const SFirstSession kFirstSessions[] = {
    {"ThisBuilds", true},
    {"ABuildsThatMarkedNoSceneHeld", false},
};

INSTANTIATE_TEST_SUITE_P(FirstSession, OlderExtrasSavePlayTest, ::testing::ValuesIn(kFirstSessions),
                         [](const ::testing::TestParamInfo<SFirstSession>& info) { return std::string(info.param.name); });

} // namespace older_save
} // namespace
} // namespace Velto::Test
