// The replay driver on the demo: demo/replay/tour.replay clicks through the whole demo, and
// every frame it captures equals its reviewed golden in tests/data/replay, as does the saved
// game the shutdown writes; a second run gives the same frames and save; a script started
// from that save continues in the hall as the tour left it, and every frame of it equals its
// golden too. VELTO_WRITE_GOLDENS=1 writes the goldens and the golden save afresh. The golden
// save is read back scene by scene and must hold what the tour did. Bad scripts stop the
// driver before the game starts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <regex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/objects/active_element.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "io/package_file.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/golden_frames.h"
#include "support/guide_snippets.h"
#include "support/mahjong_frames.h"
#include "support/program_runs.h"
#include "support/test_support.h"
#include "widgets/toggle_button.h"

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

// A saved game read back as the game would (each of its scenes loads, and they hold what the
// tour did: the hall, where the game continues, carries the HUD with an empty bar, as the key
// was used on the door, which stands open with the chest, and the coin lies in the pedestal;
// in the garden the lamp is lit), and the fields in which two saves differ.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

class ReplaySaveKit : public Velto::Test::GameKit {
protected:
    std::shared_ptr<CHierarchy> LoadScene(const SPackageFileContents& contents, const std::string& name) {
        for (const SPackageFileEntry& entry : contents.entries) {
            if (entry.name != name)
                continue;
            std::shared_ptr<CHierarchy> scene = CreateHierarchy(false, false);
            scene->SetOwner(owner);
            CMemoryStreamReader reader(entry.bytes.data(), static_cast<std::uint32_t>(entry.bytes.size()));
            EXPECT_TRUE(scene->LoadFromMemory(reader, true)) << name;
            scenes_.push_back(scene);
            return scene;
        }
        ADD_FAILURE() << "the save has no " << name;
        return nullptr;
    }
    void TearDown() override {
        for (const auto& scene : scenes_)
            scene->Clear();
        scenes_.clear();
        GameKit::TearDown();
    }

    // The package's path without ".kyv".
    void ExpectTheTourSave(const std::string& package) {
        SPackageFileContents contents;
        ASSERT_TRUE(ReadPackageFileContents(package, contents)) << package;
        std::vector<std::string> names;
        for (const SPackageFileEntry& entry : contents.entries)
            names.push_back(entry.name);
        // Every scene of the chapter, the workshop, the shed, the bench and the attic too, which
        // the tour never enters, and the values the game keeps beside them.
        EXPECT_EQ(names, (std::vector<std::string>{"Save_01_garden.kyvebin", "Save_01_hall.kyvebin",
                                                   "Save_01_workshop.kyvebin", "Save_01_shed.kyvebin",
                                                   "Save_01_workbench.kyvebin", "Save_01_attic.kyvebin",
                                                   "Save_01_values.txt"}));
        const auto hall = LoadScene(contents, "Save_01_hall.kyvebin");
        const auto garden = LoadScene(contents, "Save_01_garden.kyvebin");
        ASSERT_TRUE(hall && garden);

        // The scene the game continues in holds the HUD.
        EXPECT_TRUE(hall->FindObjectByPath("HUDScene"));
        EXPECT_FALSE(garden->FindObjectByPath("HUDScene"));
        const auto bar = DynamicCast<CInventory>(hall->FindObjectByPath("HUDScene.Inventory"));
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->GetItems().empty()) << "the key is used up and the coin is on the pedestal";
        const auto pedestal = DynamicCast<CItemBox>(hall->FindObjectByPath("Scene.Pedestal"));
        ASSERT_TRUE(pedestal);
        ASSERT_TRUE(pedestal->GetInsertedItem());
        EXPECT_EQ(pedestal->GetInsertedItem()->GetName(), "Coin");
        EXPECT_FALSE(DynamicCast<CItemBox>(hall->FindObjectByPath("Scene.Keyhole")) &&
                     DynamicCast<CItemBox>(hall->FindObjectByPath("Scene.Keyhole"))->GetInsertedItem());

        const struct {
            const char* path;
            const char* state;
        } elements[] = {{"Scene.Door", "Open"}, {"Scene.Chest", "Open"}};
        for (const auto& element : elements) {
            const auto object = DynamicCast<CActiveElement>(hall->FindObjectByPath(element.path));
            ASSERT_TRUE(object) << element.path;
            EXPECT_EQ(object->GetStateName(), element.state) << element.path;
        }
        const auto doorway = hall->FindObjectByPath("Scene.Doorway");
        ASSERT_TRUE(doorway);
        EXPECT_TRUE(doorway->IsVisible()) << "the open door leads back to the garden";

        const auto lampSwitch = DynamicCast<CToggleButton>(garden->FindObjectByPath("Scene.Lamp switch"));
        ASSERT_TRUE(lampSwitch);
        EXPECT_TRUE(lampSwitch->IsToggled()) << "the lamp was lit, so the garden's door opens";

        // The map's pop-up grows from its thumbnail and back: the keys its zoom scene names are
        // objects of the saved scene, at the corner and the size the data gives them (as the
        // thumbnail stood, grown a little under the pointer, when the map last moved).
        const auto zoom = garden->FindObjectByPath("Scene.Zoom scene");
        ASSERT_TRUE(zoom);
        const struct {
            const char* field;
            const char* key;
            vec2 position;
            float within;
        } popUpKeys[] = {
            {"PopUp.Position First Key", "From the thumbnail", {904.0f, 48.0f}, 2.0f},
            {"PopUp.Scale First Key", "Thumbnail size", {0.2f, 0.2f}, 0.01f},
            {"PopUp.Position Last Key", "To the thumbnail", {904.0f, 48.0f}, 2.0f},
            {"PopUp.Scale Last Key", "Thumbnail size", {0.2f, 0.2f}, 0.01f},
        };
        for (const auto& popUpKey : popUpKeys) {
            const std::shared_ptr<IProperty> field = zoom->FindProperty(popUpKey.field, "");
            KYVE_GUID guid{};
            ASSERT_TRUE(field && field->GetGuid(guid)) << popUpKey.field;
            const std::shared_ptr<CHierarchyObject> key = garden->FindObjectByGuid(guid);
            ASSERT_TRUE(key) << popUpKey.field << " finds its key in the saved garden";
            EXPECT_EQ(key->GetClassName(), "CKeyVec2") << popUpKey.field;
            EXPECT_EQ(key->GetName(), popUpKey.key) << popUpKey.field;
            const std::shared_ptr<IProperty> position = key->FindProperty("Position", "");
            std::string value;
            ASSERT_TRUE(position && position->GetString(value)) << popUpKey.field;
            const vec2 read = ParseVec2(value);
            EXPECT_NEAR(read.x, popUpKey.position.x, popUpKey.within) << popUpKey.field << " " << value;
            EXPECT_NEAR(read.y, popUpKey.position.y, popUpKey.within) << popUpKey.field << " " << value;
        }
    }

    // Every saved field of every object of the scene, as text, by the object's path. A
    // reference to an object of the scene reads as the object's path: a second load of the same
    // scene gives its objects fresh identifiers.
    static std::map<std::string, std::string> FieldsOf(const std::shared_ptr<CHierarchy>& scene) {
        std::vector<const CHierarchyObject*> objects;
        if (const std::shared_ptr<CHierarchyObject> root = scene ? scene->GetRoot() : nullptr)
            objects.push_back(root.get());
        std::map<std::string, std::string> paths;
        for (std::size_t next = 0; next < objects.size(); ++next) {
            paths[FormatGuid(objects[next]->GetGuid())] = "@" + objects[next]->GetFullPath();
            for (const CHierarchyObject* child : objects[next]->GetChildren())
                objects.push_back(child);
        }
        const auto resolved = [&paths](const std::string& value) {
            std::string out;
            std::size_t start = 0;
            while (start <= value.size()) {
                const std::size_t end = std::min(value.find_first_of(",;| ", start), value.size());
                const std::string token = value.substr(start, end - start);
                const auto found = paths.find(token);
                out += found != paths.end() ? found->second : token;
                if (end < value.size())
                    out += value[end];
                start = end + 1;
            }
            return out;
        };
        std::map<std::string, std::string> fields;
        for (const CHierarchyObject* object : objects) {
            const std::shared_ptr<CClassTypeInfo>& info = object->GetClassTypeInfo();
            for (std::size_t index = 0; info && index < info->GetSavedFieldCount(); ++index) {
                const std::shared_ptr<CClassField> field = info->GetSavedField(index);
                std::string value;
                if (field && field->ToString(static_cast<const CRttiClass*>(object), value))
                    fields[object->GetFullPath() + " \"" + field->GetQualifiedName() + "\""] = resolved(value);
            }
        }
        return fields;
    }
    // Where the saves (package paths without ".kyv") differ: an entry one lacks, a scene's
    // field with its two values, a line of the values' file; empty when they are the same.
    std::vector<std::string> ChangedFields(const std::string& expected, const std::string& actual) {
        SPackageFileContents was, is;
        if (!ReadPackageFileContents(expected, was) || !ReadPackageFileContents(actual, is))
            return {"a save cannot be read"};
        std::vector<std::string> changes;
        const auto entryOf = [](const SPackageFileContents& contents, const std::string& name) -> const SPackageFileEntry* {
            for (const SPackageFileEntry& entry : contents.entries)
                if (entry.name == name)
                    return &entry;
            return nullptr;
        };
        for (const SPackageFileEntry& before : was.entries) {
            const SPackageFileEntry* after = entryOf(is, before.name);
            if (!after) {
                changes.push_back(before.name + ": gone");
                continue;
            }
            if (after->bytes == before.bytes)
                continue;
            const std::size_t count = changes.size();
            if (before.name.ends_with(".kyvebin")) {
                const std::map<std::string, std::string> old = FieldsOf(LoadScene(was, before.name));
                const std::map<std::string, std::string> now = FieldsOf(LoadScene(is, before.name));
                for (const auto& [field, value] : old) {
                    const auto found = now.find(field);
                    if (found == now.end())
                        changes.push_back(before.name + ": " + field + " gone");
                    else if (found->second != value)
                        changes.push_back(before.name + ": " + field + " \"" + value + "\" -> \"" + found->second + "\"");
                }
                for (const auto& [field, value] : now)
                    if (!old.contains(field))
                        changes.push_back(before.name + ": " + field + " new, \"" + value + "\"");
            } else {
                std::istringstream oldLines(std::string(before.bytes.begin(), before.bytes.end()));
                std::istringstream newLines(std::string(after->bytes.begin(), after->bytes.end()));
                std::string oldLine, newLine;
                for (int line = 1;; ++line) {
                    const bool more = static_cast<bool>(std::getline(oldLines, oldLine));
                    if (!std::getline(newLines, newLine) && !more)
                        break;
                    if (oldLine != newLine)
                        changes.push_back(before.name + ":" + std::to_string(line) + ": \"" + oldLine + "\" -> \"" +
                                          newLine + "\"");
                    oldLine.clear();
                    newLine.clear();
                }
            }
            if (changes.size() == count)
                changes.push_back(before.name + ": the same fields in other bytes");
        }
        for (const SPackageFileEntry& after : is.entries)
            if (!entryOf(was, after.name))
                changes.push_back(after.name + ": new");
        return changes;
    }

    std::vector<std::shared_ptr<CHierarchy>> scenes_;
};

class ReplayTest : public ReplaySaveKit {
protected:
    // The driver reads the game's data beside itself, as the game does: a link to the built
    // driver in a folder of the test's own with the demo's data, its game folder copied (the
    // file map does not enter linked folders) with the fonts the font script names.
    void PutDriverBesideTheDemo() { PutDriverBeside(VELTO_DEMO_DIR); }
    // The same for the game folder given (the starting point's).
    void PutDriverBeside(const std::string& game) {
        const std::string folder = folder_.Path().string();
        ASSERT_EQ(Velto::Test::RunTool("{ ln '" VELTO_REPLAY_PATH "' '" + folder + "/velto_replay' 2>/dev/null || cp '"
                                       VELTO_REPLAY_PATH "' '" + folder + "/velto_replay'; } && for e in '" + game +
                                       "'/*; do [ \"$(basename \"$e\")\" = Game ] || ln -s \"$e\" '" + folder +
                                       "/'; done && cp -r '" + game + "/Game' '" + folder + "/Game' && '" + game +
                                       "/copy_fonts.sh' '" + folder + "/Game/fonts'"),
                  0);
    }

    // The game beside the driver written into data packages by the reports tool, and a folder
    // that plays them with a link to the driver, as a player's copy would; empty (with a
    // failure) when the packing fails.
    std::string PlayFromDataPackages() {
        const int packed = Velto::Test::RunTool("'" VELTO_REPORTS_PATH "' --quiet --pack '" + folder_.Path().string() +
                                                "' '" + folder_.File("packed") + "' > '" + folder_.File("pack.out") +
                                                "' 2>&1");
        const std::string said = Velto::Test::ReadFileBytes(folder_.File("pack.out"));
        EXPECT_EQ(packed, 0) << said;
        EXPECT_NE(said.find("Game.kyv: "), std::string::npos) << said;
        const std::string play = folder_.File("play");
        const int made = Velto::Test::RunTool("mkdir '" + play + "' && cd '" + play +
                                              "' && cp -r ../packed/Game ../packed/*.kyv . && "
                                              "ln -s ../fonts.kyvefont ../game.json . && ln ../velto_replay . && "
                                              "grep -v NoPacks ../velto_game.kyve > velto_game.kyve");
        EXPECT_EQ(made, 0);
        return packed == 0 && made == 0 ? play : std::string();
    }

    // The environment of a program the test runs: the home and its folders are the test's own,
    // there is no session bus, and the leak checker of the debug build is told of the one-time
    // allocations of the GL driver, SDL and the loader, as for the game program.
    std::string Environment() { return Velto::Test::ProgramEnvironment(folder_.Path().string()) + environment_; }
    // The command that runs the driver; its error output goes to <log>.err.
    std::string Command(const std::string& driver, const std::string& script, const std::string& output,
                        const std::string& seed, const std::string& log, const std::string& options = "") {
        const std::string folder = folder_.Path().string();
        return Environment() + "'" + driver + "' " + options + " '" + script + "' '" + output + "' '" + seed + "' > '" +
               folder + "/" + log + ".out' 2> '" + folder + "/" + log + ".err'";
    }
    static int ExitCode(int status) { return Velto::Test::ExitCodeOf(status); }
    // The driver's exit code; its error output goes to Errors().
    int Replay(const std::string& driver, const std::string& script, const std::string& output,
               const std::string& seed = "1", const std::string& options = "") {
        return ExitCode(Velto::Test::RunTool(Command(driver, script, output, seed, "run", options)));
    }
    // Replaces the first place of a text in a file of the copied game; false when it is not there.
    bool Edit(const std::string& file, const std::string& from, const std::string& to) {
        const std::string path = folder_.File("Game/" + file);
        std::string text = Velto::Test::ReadFileBytes(path);
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        text.replace(at, from.size(), to);
        Velto::Test::WriteFileBytes(path, text);
        return true;
    }
    // Two runs side by side (each has its own profile folder and instance lock), so the pair
    // takes the time of one on two cores; the exit codes, and Errors() of the first.
    std::pair<int, int> ReplayDemoTwice(const std::string& script, const std::string& first,
                                        const std::string& second) {
        return ReplayTwice(folder_.File("velto_replay"), folder_.File("velto_replay"), script, first, second);
    }
    // The same with a driver each, as beside the loose files and beside the data packages.
    std::pair<int, int> ReplayTwice(const std::string& firstDriver, const std::string& secondDriver,
                                    const std::string& script, const std::string& first, const std::string& second) {
        const std::string command = "(" + Command(firstDriver, script, folder_.File(first), "1", "run") +
                                    "; echo $? > '" + folder_.File("first.rc") + "') & (" +
                                    Command(secondDriver, script, folder_.File(second), "1", "second") +
                                    "; echo $? > '" + folder_.File("second.rc") + "') & wait";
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
    // More of the programs' environment ("LC_ALL=de_DE.UTF-8 "), as a row asks.
    std::string environment_;
};

constexpr const char* kTour = VELTO_DEMO_DIR "/replay/tour.replay";
constexpr const char* kContinue = VELTO_DEMO_DIR "/replay/continue.replay";
constexpr const char* kShed = VELTO_DEMO_DIR "/replay/shed.replay";
constexpr const char* kAttic = VELTO_DEMO_DIR "/replay/attic.replay";
constexpr const char* kAutoPlay = VELTO_DEMO_DIR "/replay/autoplay.replay";
constexpr const char* kGuide = VELTO_DEMO_DIR "/replay/guide.replay";
constexpr const char* kNoDevice = "no OpenGL 3.3 device";

TEST_F(ReplayTest, TheTourMatchesItsGoldensTwiceOverAndItsSaveContinuesInTheHall) {
    PutDriverBesideTheDemo();
    const auto [status, secondStatus] = ReplayDemoTwice(kTour, "first", "second");
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();
    ASSERT_EQ(secondStatus, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    // The demo's data is whole: the tour through every place warns of nothing.
    EXPECT_EQ(Errors().find(": warning: "), std::string::npos) << Errors();
    EXPECT_EQ(Errors().find(": error: "), std::string::npos) << Errors();
    const std::vector<std::string> captures = CapturesOf(kTour);
    ASSERT_FALSE(captures.empty());
    for (const std::string& name : captures)
        ExpectGolden("first", name);
    const fs::path save = FindFile(folder_.File("first/data"), "Save_01.kyv");
    ASSERT_FALSE(save.empty()) << "the shutdown saves the game";
    // The save holds what the tour did, read back field by field.
    const std::string package = (save.parent_path() / save.stem()).string();
    ExpectTheTourSave(package);
    // Against the golden's bytes only to tell what changed.
    const std::string golden = Velto::Test::DataFile("replay/Save_01");
    if (WritingGoldens())
        Velto::Test::WriteFileBytes(golden + ".kyv", Velto::Test::ReadFileBytes(save.string()));
    if (Velto::Test::ReadFileBytes(save.string()) != Velto::Test::ReadFileBytes(golden + ".kyv"))
        ADD_FAILURE() << "the saved game differs from " << golden << ".kyv (VELTO_WRITE_GOLDENS=1 writes it) in:\n"
                      << Joined(ChangedFields(golden, package));

    // The second run of the same script: the same frames, to the byte, and the same save.
    for (const std::string& name : captures) {
        const Velto::Test::SFrame frame = Frame("second", name);
        EXPECT_FALSE(frame.rgba.empty()) << name;
        EXPECT_TRUE(Frame("first", name).rgba == frame.rgba) << name;
    }
    const fs::path again = FindFile(folder_.File("second/data"), "Save_01.kyv");
    ASSERT_FALSE(again.empty());
    if (Velto::Test::ReadFileBytes(save.string()) != Velto::Test::ReadFileBytes(again.string()))
        ADD_FAILURE() << "the second run's save differs in:\n"
                      << Joined(ChangedFields(package, (again.parent_path() / again.stem()).string()));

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

    // An older build's profile, whose save (the tour's, as that build wrote it) and achievement
    // file hold every first GUID number of 2^31 and above as 2147483647, continues the same; what
    // it writes back names the objects as the data does.
    fs::create_directories(folder_.File("older"));
    fs::copy(folder_.File("first/data"), folder_.File("older/data"), fs::copy_options::recursive);
    const fs::path profile = FindFile(folder_.File("older/data"), "Save_01.kyv").parent_path();
    fs::copy_file(Velto::Test::DataFile("replay/Save_01_held_guids.kyv"), profile / "Save_01.kyv",
                  fs::copy_options::overwrite_existing);
    fs::path achievements;
    for (const auto& entry : fs::directory_iterator(profile))
        if (entry.path().extension() == ".ach")
            achievements = entry.path();
    ASSERT_FALSE(achievements.empty());
    // The demo's first number, 2718281828, as the engine writes it.
    const std::string written = "-1576685468:";
    std::string text = Velto::Test::ReadFileBytes(achievements.string());
    ASSERT_NE(text.find(written), std::string::npos) << text.substr(0, 400);
    for (std::size_t at = text.find(written); at != std::string::npos; at = text.find(written, at))
        text.replace(at, written.size(), "2147483647:");
    Velto::Test::WriteFileBytes(achievements.string(), text);
    ASSERT_EQ(Replay(folder_.File("velto_replay"), kContinue, folder_.File("older")), 0) << Errors();
    EXPECT_EQ(Errors().find(": warning: "), std::string::npos) << Errors();
    for (const std::string& name : continued)
        ExpectGolden("older", name);
    EXPECT_EQ(Velto::Test::ReadFileBytes(achievements.string()).find("2147483647:"), std::string::npos);
    EXPECT_NE(Velto::Test::ReadFileBytes(achievements.string()).find(written), std::string::npos);
}

// Pixels that differ between the rectangle of one frame at (left, top) and that of another at
// (left + shift, top).
int Differing(const Velto::Test::SFrame& a, const Velto::Test::SFrame& b, int left, int top, int width, int height,
              int shift = 0) {
    int count = 0;
    const auto offset = [](const Velto::Test::SFrame& frame, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4;
    };
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const auto from = a.rgba.begin() + static_cast<std::ptrdiff_t>(offset(a, x, y));
            count += std::equal(from, from + 3, b.rgba.begin() + static_cast<std::ptrdiff_t>(offset(b, x + shift, y))) ? 0 : 1;
        }
    return count;
}

// The game makers' guide run as its reader runs it, from the checkout: the demo copied, the
// snippets applied, each shell block of the page run as it stands (the release tree's programs
// are the debug tree's here, and a copy of a program may be a hard link), and its two replay
// commands run where the page says. The loose run's captures show the storeroom with the oil
// can on the floor, then the can come to rest in the bar's third slot (the coin holds the
// second), apart from any golden: the can's floor is bare, the slot holds something new, and
// nothing there moves any more. From the data packages the same replay gives the same frames.
// The programs the page copies are those play.sh builds.
TEST_F(ReplayTest, TheGuideRunsAsWrittenFromLooseFilesAndFromDataPackages) {
    const std::string guide = Velto::Test::ReadFileBytes(VELTO_DEMO_DIR "/../docs/making-a-game.md");
    const std::string programs = fs::path(VELTO_REPLAY_PATH).parent_path().string();
    const std::string copy = folder_.File("mygame");
    const auto ours = [&](std::string text) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"/tmp/mygame", copy},
                                       {"build/release/app/", programs + "/"}})
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        return text;
    };
    // Commands of the page, run in a folder with the programs' environment (the runtime folder
    // of their instance lock is the test's own); a game ends after half a second of play.
    const std::string runtime = folder_.File("run");
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const auto step = [&](const std::string& commands, const std::string& where) {
        Velto::Test::WriteFileBytes(folder_.File("step.sh"),
                                    "set -e\ncp() { case \"$1\" in '" + programs + "'/*|*/velto_game) "
                                    "command cp -l \"$@\" 2>/dev/null || command cp \"$@\";; *) command cp \"$@\";; esac; }\n"
                                    "cd '" + where + "'\n" + commands + "\n");
        return ExitCode(Velto::Test::RunTool(Environment() + "XDG_RUNTIME_DIR='" + runtime +
                                             "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VELTO_EXIT_AFTER_FRAMES=30 "
                                             "bash '" + folder_.File("step.sh") + "' > '" + folder_.File("step.out") +
                                             "' 2>&1"));
    };
    const auto said = [&] { return Velto::Test::ReadFileBytes(folder_.File("step.out")); };

    ASSERT_NE(guide.find("`cp -r demo /tmp/mygame`"), std::string::npos) << "the page copies the demo";
    ASSERT_EQ(step(ours("cp -r demo /tmp/mygame"), VELTO_DEMO_DIR "/.."), 0) << said();
    std::string error;
    const std::vector<Velto::Test::Snippet> snippets = Velto::Test::ReadSnippets(guide, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(snippets.empty());
    for (const Velto::Test::Snippet& snippet : snippets)
        ASSERT_EQ(Velto::Test::Apply(copy, snippet), "");
    std::vector<std::string> blocks;
    for (std::size_t at = guide.find("\n```sh\n"); at != std::string::npos; at = guide.find("\n```sh\n", at + 1))
        blocks.push_back(guide.substr(at + 7, guide.find("\n```\n", at + 7) + 1 - (at + 7)));
    ASSERT_EQ(blocks.size(), 3u) << "running the game, the GUID check, the data packages";
    std::vector<std::pair<std::string, std::string>> replays;
    static const std::regex replayCommand(R"(in `([^`]+)`, `(\./velto_replay [^`]+)`)");
    for (std::sregex_iterator it(guide.begin(), guide.end(), replayCommand), last; it != last; ++it)
        replays.emplace_back((*it)[1], (*it)[2]);
    ASSERT_EQ(replays.size(), 2u) << "the replay from the loose files and from the packages";

    // The programs the page copies from the release tree are those play.sh builds.
    const std::string play = Velto::Test::ReadFileBytes(VELTO_DEMO_DIR "/../scripts/play.sh");
    const std::string build = play.substr(play.find("cmake --build --preset release"));
    static const std::regex copied(R"(build/release/app/(velto_\w+))");
    int named = 0;
    for (std::sregex_iterator it(guide.begin(), guide.end(), copied), last; it != last; ++it, ++named)
        EXPECT_NE(build.substr(0, build.find('\n')).find(" " + (*it)[1].str()), std::string::npos)
            << (*it)[1] << " is not built by play.sh";
    EXPECT_GE(named, 3);

    // The loose files: the game, the GUID check, then the replay.
    ASSERT_EQ(step(ours(blocks[0]), VELTO_DEMO_DIR "/.."), 0) << blocks[0] << said();
    ASSERT_EQ(step(ours(blocks[1]), VELTO_DEMO_DIR "/.."), 0) << blocks[1] << said();
    EXPECT_NE(said().find(" objects, each with a GUID of its own"), std::string::npos) << said();
    std::string script = Velto::Test::GuideReplay(guide, Velto::Test::ReadFileBytes(kTour), error);
    ASSERT_FALSE(script.empty()) << error;
    const std::vector<std::string> captures = [&] {
        Velto::Test::WriteFileBytes(folder_.File("guide.replay"), script);
        return CapturesOf(folder_.File("guide.replay"));
    }();
    ASSERT_GE(captures.size(), 2u);
    ASSERT_EQ(captures[captures.size() - 2], "storeroom");
    ASSERT_EQ(captures.back(), "oil_can_in_bar");
    // A capture of the test's own a fifth of a second before the guide's last one.
    std::istringstream lines(script);
    std::string probed;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int tick = 0;
        std::string verb, name;
        if (words >> tick >> verb >> name && verb == "capture" && name == "oil_can_in_bar")
            probed += std::to_string(tick - 12) + " capture oil_can_before\n";
        probed += line + "\n";
    }
    Velto::Test::WriteFileBytes(copy + "/mygame.replay", probed);
    const int status = step(replays[0].second, ours(replays[0].first));
    if (status == 3 && said().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << said();
    ASSERT_EQ(status, 0) << said();
    const Velto::Test::SFrame storeroom = Frame("mygame/out", "storeroom");
    const Velto::Test::SFrame inBar = Frame("mygame/out", "oil_can_in_bar");
    const Velto::Test::SFrame before = Frame("mygame/out", "oil_can_before");
    ASSERT_EQ(storeroom.width, 1024);
    ASSERT_EQ(inBar.width, 1024);
    ASSERT_EQ(before.width, 1024);
    // The storeroom's wall is the shed's picture where nothing covers it.
    int width = 0, height = 0;
    const std::vector<std::uint8_t> wall =
        Velto::Test::DecodePng(VELTO_DEMO_DIR "/Game/pictures/shed.png", width, height);
    ASSERT_EQ(width, 1024);
    const Velto::Test::SFrame picture{width, height, wall};
    EXPECT_LT(Differing(storeroom, picture, 600, 150, 200, 100), 200) << "the storeroom's wall";
    // The can's 64 x 64 on the floor at (448, 528): there in the first, gone in the second.
    EXPECT_GT(Differing(storeroom, picture, 448, 528, 64, 64), 400) << "the oil can on the floor";
    EXPECT_LT(Differing(inBar, picture, 448, 528, 64, 64), 100) << "the can has left the floor";
    // The third slot, 100 x 100 at (290, 665), and the empty fourth 110 to its right: the can
    // in the one, and it stands still.
    EXPECT_EQ(Differing(storeroom, storeroom, 290, 665, 100, 100, 110), 0) << "the third slot empty at first";
    EXPECT_GT(Differing(inBar, inBar, 290, 665, 100, 100, 110), 1000) << "the can in the third slot";
    EXPECT_EQ(Differing(inBar, before, 290, 665, 100, 100), 0) << "the can has come to rest";

    // The data packages: written, the game played from them, and the same replay there. The
    // scenes and the sounds are in the package, the scenes' text forms and the faces beside it.
    ASSERT_EQ(step(ours(blocks[2]), VELTO_DEMO_DIR "/.."), 0) << blocks[2] << said();
    const std::string played = ours(replays[1].first);
    EXPECT_TRUE(fs::exists(played + "/Game.kyv"));
    EXPECT_TRUE(fs::exists(played + "/Game/scenes/storeroom.kyvemap"));
    EXPECT_FALSE(fs::exists(played + "/Game/pictures/shed.png"));
    EXPECT_FALSE(fs::exists(played + "/Game/Sounds/Chime.snd"));
    EXPECT_FALSE(FindFile(played + "/Game/fonts", "DejaVuSans.ttf").empty());
    ASSERT_EQ(step(ours(replays[1].second), played), 0) << said();
    for (const std::string& name : CapturesOf(copy + "/mygame.replay")) {
        const Velto::Test::SFrame loose = Frame("mygame/out", name);
        const Velto::Test::SFrame packed = Frame("mygame_play/out", name);
        ASSERT_EQ(packed.width, loose.width) << name;
        ASSERT_FALSE(packed.rgba.empty()) << name;
        EXPECT_LE(Velto::Test::Compare(packed.rgba, loose.rgba, loose.width).worst, 2) << name;
    }
}

// The shed's search played by input: its list at the start, one cell filled, and the garden
// again at its end, each against its golden.
TEST_F(ReplayTest, TheShedsSearchMatchesItsGoldens) {
    PutDriverBesideTheDemo();
    const int status = Replay(folder_.File("velto_replay"), kShed, folder_.File("shed"));
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();
    const std::vector<std::string> captures = CapturesOf(kShed);
    ASSERT_EQ(captures, (std::vector<std::string>{"shed_list", "shed_one_found", "shed_end"}));
    for (const std::string& name : captures)
        ExpectGolden("shed", name);
}

// The attic's game played by input with the replay's seed, which fixes the items it chooses:
// its list, an item mid-flight, the first candle found, the sonar on a name and the hall after
// the last find, each against its golden, twice over with the same frames; and the game's end
// checked apart from them.
TEST_F(ReplayTest, TheAtticsGameMatchesItsGoldensTwiceOver) {
    PutDriverBesideTheDemo();
    const auto [status, secondStatus] = ReplayDemoTwice(kAttic, "attic", "attic_again");
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();
    ASSERT_EQ(secondStatus, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    const std::vector<std::string> captures = CapturesOf(kAttic);
    ASSERT_EQ(captures, (std::vector<std::string>{"attic_list", "attic_first_candle", "attic_flight", "attic_sonar",
                                                  "attic_end"}));
    for (const std::string& name : captures) {
        ExpectGolden("attic", name);
        EXPECT_TRUE(Frame("attic", name).rgba == Frame("attic_again", name).rgba) << name;
    }

    // Apart from the goldens: the list's last find ends the game, back down in the hall (its
    // picture's pixels where nothing covers it, which the attic's differ from), with no miss,
    // so the profile holds "Sharp eyes" completed.
    int width = 0, height = 0;
    const std::vector<std::uint8_t> hall =
        Velto::Test::DecodePng(VELTO_DEMO_DIR "/Game/pictures/hall.png", width, height);
    ASSERT_EQ(width, 1024);
    const Velto::Test::SFrame list = Frame("attic", "attic_list");
    const Velto::Test::SFrame end = Frame("attic", "attic_end");
    ASSERT_EQ(end.width, 1024);
    ASSERT_EQ(list.width, 1024);
    for (const auto& [x, y] : {std::pair{60, 300}, std::pair{1000, 300}, std::pair{512, 560}}) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1024 + x) * 4;
        int listDifference = 0;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(end.rgba[at + channel], hall[at + channel], 2) << x << "," << y;
            listDifference += std::abs(list.rgba[at + channel] - hall[at + channel]);
        }
        EXPECT_GT(listDifference, 12) << "the attic shows at " << x << "," << y;
    }
    const fs::path global = FindFile(folder_.File("attic/data"), "GlobalProfile.prf");
    ASSERT_FALSE(global.empty());
    EXPECT_NE(Velto::Test::ReadFileBytes(global.string()).find("Sharp eyes|true"), std::string::npos)
        << Velto::Test::ReadFileBytes(global.string());
}

// What a maker breaks in the garden is named on stderr with the data file, its line and the
// object: an item reference and a switcher's target that find no object, a picture name with no
// file, a class name no class has (its object and children left out), a property name no class
// has, a sound whose file is gone, an audio file named where the charcoal plays sound scripts only.
// --quiet drops the warnings.
TEST_F(ReplayTest, AMakersMistakesAreNamedOnStderrWithTheirFileLineAndObject) {
    PutDriverBesideTheDemo();
    const std::string garden = "scenes/garden.kyvemap";
    const std::string hall = "2718281828:4590:4523:53:60:28:74:71:35:66:";
    const std::string note = "2718281828:4590:4523:53:60:28:74:71:240:1:";
    ASSERT_TRUE(Edit(garden, "<PROPERTY NAME=\"Texture Name\">tree_trunk.png<",
                     "<PROPERTY NAME=\"Texture Name\">tree_trunc.png<"));
    ASSERT_TRUE(Edit(garden, "<PROPERTY NAME=\"Item reference\">" + note + "1<",
                     "<PROPERTY NAME=\"Item reference\">" + note + "99<"));
    ASSERT_TRUE(Edit(garden, "<PROPERTY NAME=\"Target\">" + hall + "4<", "<PROPERTY NAME=\"Target\">" + hall + "99<"));
    ASSERT_TRUE(Edit(garden, "CLASSNAME=\"CMorphingObjectsManager\"", "CLASSNAME=\"CMorphingObjectsManagr\""));
    ASSERT_TRUE(Edit(garden, "<PROPERTY NAME=\"Texture Name\">garden.png<", "<PROPERTY NAME=\"Texture Nam\">garden.png<"));
    ASSERT_TRUE(Edit(garden, "<PROPERTY NAME=\"Drag Sound\">Charcoal_Scrape.snd<",
                     "<PROPERTY NAME=\"Drag Sound\">charcoal_scrape.wav<"));
    fs::remove(folder_.File("Game/Sounds/Chime.snd"));
    // Where the copy's garden has each: the line of a text in it.
    const std::string text = Velto::Test::ReadFileBytes(folder_.File("Game/" + garden));
    const auto at = [&text](const std::string& what) {
        const std::size_t found = text.find(what);
        EXPECT_NE(found, std::string::npos) << what;
        return "Game/scenes/garden.kyvemap:" +
               std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(found), '\n') + 1) +
               ": ";
    };
    // The tour as far as the garden.
    std::string script;
    std::istringstream tour(Velto::Test::ReadFileBytes(kTour));
    for (std::string line; std::getline(tour, line);)
        if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) <= 490)
            script += line + "\n";
    script += "491 end\n";
    Velto::Test::WriteFileBytes(folder_.File("garden.replay"), script);

    ASSERT_EQ(Replay(folder_.File("velto_replay"), folder_.File("garden.replay"), folder_.File("loud")), 0) << Errors();
    const std::string loud = Errors();
    const std::string warning = "velto_replay: warning: ";
    for (const std::string& expected : {
             warning + at("<OBJECT NAME=\"Torn note left\"") + "garden.Scene.Torn note left: \"Item reference\" " + note +
                 "99 finds no object [hierarchy/data_check.cpp:",
             warning + at("<OBJECT NAME=\"To hall\"") + "garden.Scene.To hall: \"Target\" " + hall +
                 "99 finds no object [",
             warning + at("<OBJECT NAME=\"Tree by the path trunk\"") + "garden.Scene.Tree by the path trunk: no picture \"tree_trunc.png\" "
                 "in the game's files; __NO_TEX__ is drawn [gfx/image_2d.cpp:",
             warning + at("<OBJECT NAME=\"Fireflies\"") + "garden.Scene.Fireflies: no class \"CMorphingObjectsManagr\"; "
                 "the object is left out with its children [hierarchy/missing_class.cpp:",
             warning + at("<PROPERTY NAME=\"Texture Nam\">") + "garden.Scene.Background: CTextureOverlay has no property "
                 "\"Texture Nam\"; its value is dropped [reflection/xml_object_form.cpp:",
             warning + at("<OBJECT NAME=\"Actions_Chime\"") + "garden.Chime tune.OnPlay_Wait.Actions_Chime: \"Sound\" plays "
                 "the sound \"Chime.snd\", which is no file of the game's [",
             warning + at("<OBJECT NAME=\"Charcoal stick\"") + "garden.Scene.Charcoal stick: \"Drag Sound\" plays sound "
                 "scripts only, and \"charcoal_scrape.wav\" is an audio file: nothing is heard; name a \".snd\" that "
                 "plays it [hierarchy/data_check.cpp:",
         })
        EXPECT_NE(loud.find(expected), std::string::npos) << expected << "\n" << loud;
    // Once each; the Fireflies' own chime went with them; the references that find their
    // objects and the whole files say nothing.
    EXPECT_EQ(std::count(loud.begin(), loud.end(), '\n'), 7) << loud;
    EXPECT_EQ(loud.find("OnCollectAll_Chime"), std::string::npos) << loud;

    ASSERT_EQ(Replay(folder_.File("velto_replay"), folder_.File("garden.replay"), folder_.File("quiet"), "1", "--quiet"),
              0)
        << Errors();
    EXPECT_EQ(Errors().find("warning"), std::string::npos) << Errors();
}

// Every picture the reports tool lists as unused deleted from a copy of the demo, which the
// reports tool then writes into data packages, and the tour played from them: it draws no
// stand-in picture and every frame stays its golden, with the pictures and the scenes (in their
// binary form) read from the package, as the loose folder beside it holds only what the
// package leaves out. One run of the tour answers for both: a picture wrongly called unused is
// missing from the package too, and the tour from the loose files is the first test's. The
// guide's replay, which the tour does not reach, then runs once from each form, frame for frame
// the same.
TEST_F(ReplayTest, TheTourPlaysTheSameFromDataPackagesWithThePicturesTheReportsCallUnusedDeleted) {
    PutDriverBesideTheDemo();
    ASSERT_EQ(Velto::Test::RunTool("'" VELTO_REPORTS_PATH "' --quiet '" + folder_.Path().string() + "' '" +
                                   folder_.File("reports") + "' > '" + folder_.File("reports.out") + "' 2>&1"),
              0)
        << Velto::Test::ReadFileBytes(folder_.File("reports.out"));
    const std::string page = Velto::Test::ReadFileBytes(folder_.File("reports/dumps/texturesDump.html"));
    const std::size_t start = page.find("Unused textures</h4><ul>");
    ASSERT_NE(start, std::string::npos) << page.substr(0, 300);
    const std::string list = page.substr(start, page.find("</ul>", start) - start);
    std::vector<std::string> unused;
    for (std::size_t at = list.find("<li>"); at != std::string::npos; at = list.find("<li>", at + 4))
        unused.push_back(list.substr(at + 4, list.find("</li>", at) - at - 4));
    ASSERT_FALSE(unused.empty()) << "the demo keeps pictures it does not use, so the deletion is seen";
    std::vector<std::string> deleted;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.File("Game"))) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && std::find(unused.begin(), unused.end(), name) != unused.end())
            deleted.push_back(entry.path().string());
    }
    for (const std::string& path : deleted)
        fs::remove(path);
    EXPECT_EQ(deleted.size(), unused.size()) << "each listed file is one of the game's";

    const std::string play = PlayFromDataPackages();
    ASSERT_FALSE(play.empty());
    // The package holds the scenes' binary forms and the pictures; the loose folder neither.
    const std::string package = Velto::Test::ReadFileBytes(play + "/Game.kyv");
    ASSERT_GT(package.size(), 1000000u);
    EXPECT_FALSE(fs::exists(play + "/Game/pictures/hall.png"));
    EXPECT_TRUE(fs::exists(play + "/Game/scenes/hall.kyvemap"));
    for (const auto& entry : fs::recursive_directory_iterator(play + "/Game"))
        EXPECT_NE(entry.path().extension(), ".kyvebin") << entry.path();

    ASSERT_EQ(Replay(play + "/velto_replay", kTour, folder_.File("packed_tour")), 0) << Errors();
    EXPECT_EQ(Errors().find("__NO_TEX__"), std::string::npos) << Errors();
    for (const std::string& name : CapturesOf(kTour))
        ExpectGolden("packed_tour", name);

    // The strategy guide's pages by their arrows both ways, a step's picture opened and closed,
    // and the garden's map opened and closed, from the loose files and from the packages side by
    // side: each frame the same in both. In each, an arrow turns one page: a page reached going
    // back is the frame it was going forward.
    const auto [loose, packed] =
        ReplayTwice(folder_.File("velto_replay"), play + "/velto_replay", kGuide, "loose_guide", "packed_guide");
    ASSERT_EQ(loose, 0) << Errors();
    ASSERT_EQ(packed, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    const std::vector<std::string> captures = CapturesOf(kGuide);
    ASSERT_GT(captures.size(), 60u);
    ASSERT_EQ(Frame("loose_guide", captures.front()).width, 1024);
    ASSERT_EQ(Frame("packed_guide", captures.front()).width, 1024);
    // Compared as files: one encoder writes both runs' pictures, so their bytes follow their
    // pixels alone, and the 150 decodes are spared.
    const auto png = [&](const std::string& output, const std::string& name) {
        return Velto::Test::ReadFileBytes(folder_.File(output + "/" + name + ".png"));
    };
    for (const std::string& name : captures) {
        const std::string loose = png("loose_guide", name);
        ASSERT_FALSE(loose.empty()) << name;
        EXPECT_TRUE(png("packed_guide", name) == loose) << name << " differs from the packages";
    }
    for (const char* output : {"loose_guide", "packed_guide"}) {
        const auto same = [&](const char* a, const char* b) { return png(output, a) == png(output, b); };
        EXPECT_FALSE(same("guide_page_1", "guide_next_2")) << output;
        EXPECT_FALSE(same("guide_next_2", "guide_next_3")) << output;
        EXPECT_FALSE(same("guide_next_3", "guide_next_4")) << output;
        EXPECT_TRUE(same("guide_next_3", "guide_previous_3")) << output;
        EXPECT_TRUE(same("guide_next_2", "guide_previous_2")) << output;
        EXPECT_TRUE(same("guide_page_1", "guide_previous_1")) << output;
        EXPECT_TRUE(same("guide_next_2", "guide_picture_closed")) << output << ": the picture closed, its page as it was";
    }
}

// The tester's auto-play from a new game: the first start's name is a tester's, F9 in the
// garden plays the demo forward, and it ends on the workbench's board as a player who solved
// it sees it. Apart from the golden: the board and its caption are the frame of the same board
// solved by clicks (the Extras' copy, whose golden the lamps' play test checks), each lamp's
// glass is the lit yellow of demo/make_puzzles.sh, the caption's light ink stands in its box,
// the board's picture shows where nothing covers it, and the save continues there with the
// board finished and its lamps on.
TEST_F(ReplayTest, AutoPlayFromANewGameEndsOnTheSolvedWorkbench) {
    PutDriverBesideTheDemo();
    const int status = Replay(folder_.File("velto_replay"), kAutoPlay, folder_.File("autoplay"), "1", "--mix");
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();
    ASSERT_EQ(CapturesOf(kAutoPlay), (std::vector<std::string>{"autoplay_end"}));
    // The attic's finish starts one sound several times in a tick: loud, never clipped.
    const std::string mix = Velto::Test::ReadFileBytes(folder_.File("autoplay/mix.raw"));
    ASSERT_GT(mix.size(), 1000000u);
    int fullScale = 0, peak = 0;
    for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
        const int sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(mix[i]) |
                                                     (static_cast<std::uint8_t>(mix[i + 1]) << 8));
        fullScale += sample >= 32767 || sample <= -32768;
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_EQ(fullScale, 0) << "samples at full scale";
    EXPECT_GT(peak, 16000) << "the sounds are heard";
    ExpectGolden("autoplay", "autoplay_end");
    int width = 0, height = 0;
    const std::vector<std::uint8_t> board =
        Velto::Test::DecodePng(VELTO_DEMO_DIR "/Game/pictures/puzzles/lamps/lamps_back.png", width, height);
    ASSERT_EQ(width, 1024);
    const Velto::Test::SFrame end = Frame("autoplay", "autoplay_end");
    ASSERT_EQ(end.width, 1024);
    const auto at = [](int x, int y) { return (static_cast<std::size_t>(y) * 1024 + x) * 4; };
    for (const auto& [x, y] : {std::pair{300, 120}, std::pair{1000, 300}, std::pair{512, 560}})
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(end.rgba[at(x, y) + channel], board[at(x, y) + channel], 2) << x << "," << y;
    // The caption (200 x 32 at (412, 40)) down to the board's shelf (to y 470), 220 to 805.
    const Velto::Test::SFrame solved = [] {
        Velto::Test::SFrame frame;
        frame.rgba = Velto::Test::DecodePng(Velto::Test::DataFile("puzzles/lamps_solved.png"), frame.width, frame.height);
        return frame;
    }();
    ASSERT_EQ(solved.width, 1024);
    int differing = 0;
    for (int y = 36; y < 472; ++y)
        for (int x = 220; x < 806; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(end.rgba[at(x, y) + channel] - solved.rgba[at(x, y) + channel]) > 2) {
                    ++differing;
                    break;
                }
    EXPECT_EQ(differing, 0) << "the board and its caption as a player who solved it sees them";
    // "#FFD34E", 36 pixels below each lamp's top at y 262.
    for (const int x : {344, 512, 680}) {
        const std::uint8_t* glass = &end.rgba[at(x, 262 + 36)];
        EXPECT_NEAR(glass[0], 0xFF, 3) << x;
        EXPECT_NEAR(glass[1], 0xD3, 3) << x;
        EXPECT_NEAR(glass[2], 0x4E, 3) << x;
    }
    int ink = 0;
    for (int y = 40; y < 72; ++y)
        for (int x = 412; x < 612; ++x)
            ink += end.rgba[at(x, y)] + end.rgba[at(x, y) + 1] + end.rgba[at(x, y) + 2] > 3 * 0xC0 ? 1 : 0;
    EXPECT_GT(ink, 40) << "the \"Solved\" caption";

    const fs::path save = FindFile(folder_.File("autoplay/data"), "Save_01.kyv");
    ASSERT_FALSE(save.empty()) << "the shutdown saves the game";
    SPackageFileContents contents;
    ASSERT_TRUE(ReadPackageFileContents((save.parent_path() / save.stem()).string(), contents));
    const auto bench = LoadScene(contents, "Save_01_workbench.kyvebin");
    ASSERT_TRUE(bench);
    EXPECT_TRUE(bench->FindObjectByPath("HUDScene")) << "the game continues on the workbench";
    const auto lamps = bench->FindObjectByPath("Scene.Lamps");
    ASSERT_TRUE(lamps && lamps->FindProperty("Finished", ""));
    EXPECT_EQ(lamps->FindProperty("Finished", "")->GetText(), "1");
    for (const char* lamp : {"Scene.Lamps.Lamp 1", "Scene.Lamps.Lamp 2", "Scene.Lamps.Lamp 3"}) {
        const auto button = DynamicCast<CToggleButton>(bench->FindObjectByPath(lamp));
        ASSERT_TRUE(button) << lamp;
        EXPECT_TRUE(button->IsToggled()) << lamp;
    }
    const auto caption = bench->FindObjectByPath("Scene.Solved");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->IsVisible());
}

// The sixth Puzzles page's mahjong closed 18 ticks into its shuffle, the tiles in the air, and
// opened again by a second run on the same profile folder and seed, as a tester continues a
// replay: every tile the save holds is drawn, tinted exactly when it is not free, and the board
// is played by clicks to its end, the flower pairs last, each step's frame checked the same
// way (against the face pictures and the test's own reading of the rules). The second run
// once handed its new objects the GUIDs the first had given the tiles, and the bar's empty
// slots took tiles for their pictures and cleared them.
TEST_F(ReplayTest, AMahjongClosedMidShuffleComesBackWholeOnTheSameSeedAndIsPlayedToItsEnd) {
    PutDriverBesideTheDemo();
    std::string script;
    const auto at = [&script](int tick, const std::string& line) {
        script += std::to_string(tick) + " " + line + "\n";
    };
    const auto click = [&at](int tick, int x, int y) {
        const std::string point = std::to_string(x) + " " + std::to_string(y);
        at(tick, "move " + point);
        at(tick + 1, "press left " + point);
        at(tick + 2, "release left " + point);
    };
    // A click beside the logo skips each of the splash's two; a first start asks the name. Then
    // the main menu's Extras, their Puzzles, the arrow to each next page up to the sixth, and
    // its mahjong tile; the board shows within four seconds.
    const auto toTheBoard = [&](bool firstStart) {
        script.clear();
        at(10, "move 960 720");
        for (const int tick : {20, 40}) {
            at(tick, "press left 960 720");
            at(tick + 1, "release left 960 720");
        }
        if (firstStart) {
            at(90, "text Tester");
            at(92, "key Return");
            at(93, "keyup Return");
        }
        click(120, 340, 664);
        click(180, 928, 696);
        for (int page = 0; page < 5; ++page)
            click(220 + 30 * page, 844, 586);
        click(370, 596, 128);
        return 610;
    };
    // The shuffle button at (820, 592), and the close.
    const int shuffle = toTheBoard(true);
    click(shuffle, 820, 592);
    at(shuffle + 2 + 18, "end");
    Velto::Test::WriteFileBytes(folder_.File("close.replay"), script);
    const int status = Replay(folder_.File("velto_replay"), folder_.File("close.replay"), folder_.File("closed"));
    if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(status, 0) << Errors();

    // The board as the close saved it.
    const fs::path save = FindFile(folder_.File("closed/data"), "SaveExtras_01.kyv");
    ASSERT_FALSE(save.empty()) << "the close saves the Extras";
    SPackageFileContents contents;
    ASSERT_TRUE(ReadPackageFileContents((save.parent_path() / save.stem()).string(), contents));
    const auto scene = LoadScene(contents, "SaveExtras_01_mahjong.kyvebin");
    ASSERT_TRUE(scene);
    Velto::Test::Solver board;
    board.SetSize(3, 4, 4);
    board.ordinaryFaces = {{"mj_north.png", "mj_east.png", "mj_south.png", "mj_west.png"}};
    board.takenLast = "mj_flower.png";
    for (CHierarchyTreeWalk walk(scene->GetRoot()); const auto object = walk.Current(); walk.Next()) {
        if (object->GetClassName() != "CMahjongPiece")
            continue;
        const auto field = [&object](const char* name) { return object->FindProperty(name, ""); };
        ASSERT_TRUE(field("mahjong_layer") && field("Texture Name") && field("Visible") && field("Color"));
        EXPECT_TRUE(field("Visible")->GetBoolValue() && field("Color")->GetColorValue().a == 1.0f)
            << object->GetName() << " is saved in play";
        board.Add(field("Texture Name")->GetText(), field("mahjong_layer")->GetIntValue(),
                  field("mahjong_column")->GetIntValue(), field("mahjong_row")->GetIntValue());
    }
    ASSERT_EQ(board.faces.size(), 24u);
    const std::uint64_t full = (1ull << 24) - 1;
    ASSERT_TRUE(board.Solve(full)) << "the shuffle dealt a board that cannot be cleared";
    ASSERT_EQ(board.order.size(), 12u);
    // The three flower pairs find the game's three items: the last of them ends the game.
    std::size_t pairs = 0;
    for (int flowers = 0; flowers < 3; ++pairs)
        flowers += board.faces[static_cast<std::size_t>(board.order.at(pairs)[0])] == "mj_flower.png" ? 1 : 0;

    // The second run: the board, then each pair by two clicks on its tiles' middles, and a
    // frame once it has gone (a flower pair's flight takes 0.6 s) with the pointer off the board.
    const int shown = toTheBoard(false);
    const auto capture = [&at](int tick, const std::string& name) {
        at(tick, "move 150 620");
        at(tick + 2, "capture " + name);
    };
    capture(shown, "reloaded");
    int tick = shown + 10;
    for (std::size_t pair = 0; pair < pairs; ++pair, tick += 60) {
        for (int k = 0; k < 2; ++k) {
            const auto [layer, column, row] = board.where[static_cast<std::size_t>(board.order[pair][k])];
            click(tick + 10 * k, Velto::Test::DemoTileX(layer, column), Velto::Test::DemoTileY(layer, row));
        }
        if (pair + 1 < pairs)
            capture(tick + 55, "pair_" + std::to_string(pair + 1));
    }
    capture(tick + 240, "won");
    at(tick + 250, "end");
    Velto::Test::WriteFileBytes(folder_.File("reopen.replay"), script);
    fs::create_directories(folder_.File("reopened"));
    fs::copy(folder_.File("closed/data"), folder_.File("reopened/data"), fs::copy_options::recursive);
    ASSERT_EQ(Replay(folder_.File("velto_replay"), folder_.File("reopen.replay"), folder_.File("reopened")), 0)
        << Errors();

    std::uint64_t inPlay = full;
    for (std::size_t step = 0; step < pairs; ++step) {
        const std::string name = step == 0 ? "reloaded" : "pair_" + std::to_string(step);
        SCOPED_TRACE(name);
        if (step > 0)
            for (const int piece : board.order[step - 1])
                inPlay &= ~(1ull << piece);
        const Velto::Test::SFrame frame = Frame("reopened", name);
        ASSERT_EQ(frame.width, 1024);
        EXPECT_EQ(Velto::Test::MisdrawnDemoTiles(frame, board, inPlay), std::vector<std::string>{});
    }
    // The last item found, the game takes its board away: the cloth "#2A5C47" shows where the
    // tiles stood.
    const Velto::Test::SFrame won = Frame("reopened", "won");
    ASSERT_EQ(won.width, 1024);
    for (int piece = 0; piece < 24; ++piece) {
        const auto [layer, column, row] = board.where[static_cast<std::size_t>(piece)];
        const std::size_t pixel = (static_cast<std::size_t>(Velto::Test::DemoTileY(layer, row)) * 1024 +
                                   static_cast<std::size_t>(Velto::Test::DemoTileX(layer, column))) * 4;
        EXPECT_NEAR(won.rgba[pixel], 0x2A, 10) << piece;
        EXPECT_NEAR(won.rgba[pixel + 1], 0x5C, 10) << piece;
        EXPECT_NEAR(won.rgba[pixel + 2], 0x47, 10) << piece;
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

// A picture as ImageMagick reads it, RGBA rows from the top; empty when it cannot.
struct SPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

SPicture ReadPicture(const std::string& path, const std::string& scratch) {
    SPicture picture;
    if (Velto::Test::RunTool("identify -format '%w %h' '" + path + "' > '" + scratch + ".size' && convert '" + path +
                             "' -depth 8 rgba:'" + scratch + "'") != 0)
        return picture;
    std::istringstream size(Velto::Test::ReadFileBytes(scratch + ".size"));
    size >> picture.width >> picture.height;
    const std::string bytes = Velto::Test::ReadFileBytes(scratch);
    if (picture.width <= 0 || bytes.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return SPicture{};
    picture.rgba.assign(bytes.begin(), bytes.end());
    return picture;
}

// Where a scene places one of the demo's pictures in a replay frame, taken from the scene
// files, and how much of it the frame must show: the share of the picture's opaque pixels
// (of the crop, when one is given) that the frame holds within 8 of the picture's colour
// times the dimming of a shade over it (a fade caught midway: the best dimming from `dim` to
// `dimTo`). A moving object is looked for within `search` pixels of its place.
struct SPictureProbe {
    const char* frame;
    const char* picture;
    int x;
    int y;
    int cropX = 0;
    int cropY = 0;
    int cropWidth = 0;
    int cropHeight = 0;
    float dim = 1.0f;
    int search = 0;
    float minShare = 0.85f;
    float maxShare = 1.0f;
    float dimTo = 0.0f;
};

// The share of the probe's pixels the frame shows at the best place within its search and
// at the best dimming.
float ShownShare(const SPicture& frame, const SPicture& picture, const SPictureProbe& probe, int& outDx, int& outDy,
                 float& outDim) {
    const int width = probe.cropWidth > 0 ? probe.cropWidth : picture.width - probe.cropX;
    const int height = probe.cropHeight > 0 ? probe.cropHeight : picture.height - probe.cropY;
    float best = -1.0f;
    const int dims = probe.dimTo > probe.dim ? static_cast<int>((probe.dimTo - probe.dim) * 100.0f + 0.5f) : 0;
    for (int step = 0; step <= dims; ++step)
    for (int dy = -probe.search; dy <= probe.search; ++dy) {
        for (int dx = -probe.search; dx <= probe.search; ++dx) {
            const float dim = probe.dim + 0.01f * static_cast<float>(step);
            int opaque = 0;
            int shown = 0;
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    const std::size_t source =
                        (static_cast<std::size_t>(probe.cropY + row) * picture.width + probe.cropX + column) * 4;
                    if (picture.rgba[source + 3] != 255)
                        continue;
                    ++opaque;
                    const int x = probe.x + dx + column;
                    const int y = probe.y + dy + row;
                    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                        continue;
                    const std::size_t target = (static_cast<std::size_t>(y) * frame.width + x) * 4;
                    bool close = true;
                    for (int channel = 0; channel < 3 && close; ++channel)
                        close = std::abs(static_cast<float>(frame.rgba[target + channel]) -
                                         static_cast<float>(picture.rgba[source + channel]) * dim) <= 8.0f;
                    shown += close ? 1 : 0;
                }
            }
            const float share = opaque > 0 ? static_cast<float>(shown) / static_cast<float>(opaque) : 0.0f;
            if (share > best) {
                best = share;
                outDx = dx;
                outDy = dy;
                outDim = dim;
            }
        }
    }
    return best;
}

// Every replay golden against the pictures its scenes place, as ImageMagick reads them rather
// than as the renderer draws them: what each step of the tour and of its continuation shows
// (the name question, the menus, the close-ups over the dimmed garden, the highlighted drawer,
// the lit lamp, the open chest and door, the items in the bar and on
// the pedestal, the talk's options) is where the scene files put it.
TEST(ReplayFramesTest, EachGoldenShowsThePicturesItsScenesPlace) {
    // The garden's sky between the two swaying tree crowns (at their widest 526 and 617)
    // holds no object.
    constexpr int kSkyX = 540, kSkyY = 140, kSkyWidth = 72, kSkyHeight = 150;
    // The hall's wall right of the door, below the swinging lantern and above the fireplace.
    constexpr int kWallX = 620, kWallY = 230, kWallWidth = 380, kWallHeight = 190;
    // The garden's hedge left of the close-up and of the map's pop-up.
    constexpr int kHedgeX = 0, kHedgeY = 300, kHedgeWidth = 260, kHedgeHeight = 100;
    // The first slot of the risen bar: the bar at 648, its slots 22 below, the first slot's
    // middle 55 in and 45 down, a 48-pixel item centred on it.
    constexpr int kSlotOneX = 172 + 55 - 24, kSlotOneY = 648 + 22 + 45 - 24;
    // Items and item boxes stand centred on their places: the pedestal's at 820,600.
    constexpr int kPedestalCoinX = 820 - 24, kPedestalCoinY = 600 - 24;
    const SPictureProbe probes[] = {
        // The first start's name question: its frame's top above the question, undimmed.
        {"name_asked", "question_frame.png", 292, 264, 0, 0, 440, 18},
        {"main_menu", "button_up.png", 412, 470},
        {"extras", "gallery.png", 0, 0, 0, 0, 1024, 600},
        {"main_menu_again", "button_up.png", 412, 470},
        {"play_fading", "button_up.png", 412, 470, 0, 0, 0, 0, 0.3f, 0, 0.85f, 1.0f, 0.7f},
        {"intro_caption", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight, 0.2f},
        {"intro_movie", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight, 0.2f},
        {"intro_movie", "garden.png", 384, 288, 384, 288, 256, 192, 0.2f, 0, 0.0f, 0.2f},
        // The drawer highlighted: the spot's clear middle shows the drawer as it is.
        {"drawer_highlight_typing", "drawer.png", 900, 660, 40, 20, 40, 40},
        {"drawer_highlight", "drawer.png", 900, 660, 40, 20, 40, 40},
        // The map and the bar's handle pointed out: the map's middle clear in its hole, the
        // sky shaded by black at 200/255.
        {"tutorial_map", "map_thumb.png", 932, 64, 28, 16, 40, 40},
        {"tutorial_map", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight, 55.0f / 255.0f},
        {"garden", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight},
        {"garden", "door.png", 640, 390},
        {"garden", "switch_off.png", 300, 536},
        // The in-game menu's first button over the garden dimmed by black at 200/255.
        {"game_menu", "button_up.png", 412, 270},
        {"game_menu", "garden.png", kHedgeX, kHedgeY, kHedgeX, kHedgeY, kHedgeWidth, kHedgeHeight, 0.19f, 0, 0.85f,
         1.0f, 0.24f},
        {"drawer_closeup", "drawer_closeup.png", 272, 200, 0, 0, 480, 100},
        {"drawer_closeup", "garden.png", kHedgeX, kHedgeY, kHedgeX, kHedgeY, kHedgeWidth, kHedgeHeight, 0.4f},
        {"drawer_closed", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight},
        {"drawer_closed", "drawer.png", 860, 640},
        {"map_growing", "garden.png", kHedgeX, kHedgeY, kHedgeX, kHedgeY, kHedgeWidth, kHedgeHeight, 0.45f, 0, 0.85f,
         1.0f, 0.95f},
        {"map", "map.png", 272, 184},
        {"map", "garden.png", kHedgeX, kHedgeY, kHedgeX, kHedgeY, kHedgeWidth, kHedgeHeight, 0.4f},
        {"map_closed", "map_thumb.png", 904, 48},
        {"map_closed", "garden.png", kHedgeX, kHedgeY, kHedgeX, kHedgeY, kHedgeWidth, kHedgeHeight},
        {"gardener_talk", "dialog_option.png", 180, 76},
        {"gardener_talk", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight, 1.0f, 0, 0.0f, 0.7f},
        {"gardener_fountain", "dialog_option.png", 180, 76},
        {"gardener_goodbye", "garden.png", kSkyX, kSkyY, kSkyX, kSkyY, kSkyWidth, kSkyHeight},
        {"lamp_lit", "switch_on.png", 300, 536},
        // The first tip's panel lies over the door's lower half and the wall by it: the wall left
        // of the door, below the painting, and the door's upper half.
        {"hall", "hall.png", 40, 270, 40, 270, 230, 110},
        {"hall", "coin.png", 620 - 24, 560 - 24},
        {"hall", "chest.png", 120, 560},
        {"hall", "hall_door.png", 432, 180, 0, 0, 160, 190},
        {"coin_flying", "coin.png", 620 - 24, 560 - 24, 0, 0, 0, 0, 1.0f, 0, 0.0f, 0.3f},
        {"coin_flying", "hall.png", kWallX, kWallY, kWallX, kWallY, kWallWidth, kWallHeight - 100},
        {"chest_glow", "chest.png", 120, 560, 0, 0, 0, 0, 1.0f, 0, 0.0f, 0.5f},
        {"chest_opens", "chest.png", 120, 560, 0, 0, 160, 90, 1.0f, 0, 0.0f, 0.5f},
        {"chest_opens", "chest_open.png", 120, 560, 0, 0, 160, 90, 1.0f, 0, 0.0f, 0.5f},
        // Zoomed on the portrait's eyes, the HUD's diary button stays as it is.
        {"portrait_zoom", "diary_up.png", 10, 90},
        {"painting_caption", "painting.png", 140, 140},
        {"painting_caption", "hall.png", 60, 270, 60, 270, 320, 28, 1.0f, 0, 0.0f, 0.9f},
        {"coin_in_bar", "coin.png", kSlotOneX, kSlotOneY, 0, 0, 0, 0, 1.0f, 8},
        // Carried, the coin is centred on the pointer.
        {"coin_carried", "coin.png", 400 - 24, 450 - 24},
        // Flying back from the keyhole, partly over it.
        {"keyhole_refuses", "coin.png", 300, 400, 0, 0, 0, 0, 1.0f, 24, 0.75f},
        {"key_in_bar", "coin.png", kSlotOneX, kSlotOneY, 0, 0, 0, 0, 1.0f, 8},
        {"key_in_bar", "hall_door.png", 432, 180},
        {"door_open", "hall_door_open.png", 432, 180},
        {"door_open", "coin.png", kSlotOneX, kSlotOneY, 0, 0, 0, 0, 1.0f, 8},
        // The hint sparkle twinkles on it at that moment.
        {"coin_on_pedestal", "coin.png", kPedestalCoinX, kPedestalCoinY, 0, 0, 0, 0, 1.0f, 0, 0.8f},
        // The book's brown edge above its pages, over the whole screen; then the button alone.
        {"diary_open", "diary_book.png", 80, 92, 80, 92, 860, 14},
        {"diary_closed", "diary_up.png", 10, 90},
        {"diary_closed", "hall_door_open.png", 432, 180},
        // The clues' close-ups over their scenes, the board's lit frame, and the solved board
        // whose boots card shows its title above the set footprint.
        {"letter_note", "letter_closeup.png", 352, 264, 0, 0, 320, 120},
        {"footprint_closeup", "footprint_closeup.png", 352, 264, 0, 0, 320, 120},
        {"board_lit", "notice_board_lit.png", 630, 174, 0, 0, 132, 6},
        {"case_solved", "card_boots.png", 192 + 60, 144 + 120, 0, 0, 200, 40},
        {"closing", "coin.png", kPedestalCoinX, kPedestalCoinY},
        {"closing", "hall_door_open.png", 432, 180},
        {"continued_hall", "hall_door_open.png", 432, 180},
        {"continued_hall", "chest_open.png", 120, 560, 0, 0, 160, 90},
        {"continued_hall", "coin.png", kPedestalCoinX, kPedestalCoinY},
        {"continued_garden", "switch_on.png", 300, 536},
        {"continued_talk", "dialog_option.png", 180, 76},
        {"continued_talk", "dialog_option.png", 180, 124},
        {"continued_talk", "dialog_option.png", 180, 172},
        {"gardener_coin", "dialog_option.png", 180, 124},
        {"gardener_fountain_again", "dialog_option.png", 180, 76},
        // The shed's bare wall below its shelves, its note and its seed packet; at the end the
        // garden's hedge piece untrimmed and the shed's door beside the garden door.
        {"shed_list", "shed.png", 80, 360, 80, 360, 280, 140},
        {"shed_list", "shed_note.png", 840, 140},
        {"shed_one_found", "shed.png", 80, 360, 80, 360, 280, 140},
        {"shed_one_found", "shed_seeds.png", 460, 600, 0, 0, 0, 0, 1.0f, 0, 0.6f},
        {"shed_end", "hedge_piece.png", 800, 306},
        {"shed_end", "shed_door.png", 920, 410},
    };
    std::vector<std::string> captures = CapturesOf(kTour);
    for (const std::string& name : CapturesOf(kContinue))
        captures.push_back(name);
    ASSERT_EQ(captures.size(), 45u);
    for (const std::string& name : CapturesOf(kShed))
        captures.push_back(name);
    for (const std::string& name : captures)
        EXPECT_TRUE(std::any_of(std::begin(probes), std::end(probes),
                                [&name](const SPictureProbe& probe) { return name == probe.frame; }))
            << name << " has no probe";
    Velto::Test::TempDir scratch;
    std::map<std::string, SPicture> frames;
    std::map<std::string, SPicture> pictures;
    const auto picture = [&](const std::string& path) -> const SPicture& {
        auto found = pictures.find(path);
        if (found == pictures.end())
            found = pictures.emplace(path, ReadPicture(path, scratch.File("picture.rgba"))).first;
        return found->second;
    };
    for (const SPictureProbe& probe : probes) {
        SCOPED_TRACE(std::string(probe.frame) + " " + probe.picture);
        auto framed = frames.find(probe.frame);
        if (framed == frames.end()) {
            SPicture decoded;
            decoded.rgba = Velto::Test::DecodePng(Velto::Test::DataFile(std::string("replay/") + probe.frame + ".png"),
                                                  decoded.width, decoded.height);
            framed = frames.emplace(probe.frame, std::move(decoded)).first;
        }
        const SPicture& frame = framed->second;
        const SPicture& source = picture(std::string(VELTO_DEMO_DIR "/Game/pictures/") + probe.picture);
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        ASSERT_FALSE(source.rgba.empty());
        int dx = 0, dy = 0;
        float dim = probe.dim;
        const float share = ShownShare(frame, source, probe, dx, dy, dim);
        EXPECT_GE(share, probe.minShare) << "at " << dx << "," << dy << " dimmed to " << dim;
        EXPECT_LE(share, probe.maxShare) << "at " << dx << "," << dy << " dimmed to " << dim;
    }
}

using ReplaySaveTest = ReplaySaveKit;

TEST_F(ReplaySaveTest, TheGoldenSaveHoldsTheHallAsTheTourLeftIt) {
    ExpectTheTourSave(Velto::Test::DataFile("replay/Save_01"));
}

// The untouched demo warns of nothing while the driver opens every tile of the Puzzles pages in
// turn: among them the HUD's auto-play stop condition names the workbench's board and the
// mahjong's "Start over" the board beside its host, in scenes the Extras load on demand or not
// at all, which the game's data still defines. Each tile's frame differs from its page's. The
// same walk, each puzzle also poked by two clicks at the screen's middle, runs at once from the
// data packages the reports tool writes: every frame is the same from both (a load step that
// moved objects or set a saved field in the packing's tree, such as the switchable fields' once
// did, shows here as a puzzle that opens otherwise). The walk is the second start of a profile
// whose first opened the first tile and left it before the window was closed, so its first
// tile comes from the save and every later one loads beside what that save held.
TEST_F(ReplayTest, EveryPuzzlesTileOfTheUntouchedDemoOpensWithoutAWarningAndTheSameFromDataPackages) {
    PutDriverBesideTheDemo();
    // Each page's tiles, where a click opens them: a switcher's place on its page panel (at
    // 132:60) and the middle of its 96 x 72 picture.
    const std::string extras = Velto::Test::ReadFileBytes(folder_.File("Game/scenes/extras.kyvemap"));
    std::vector<std::vector<std::pair<int, int>>> pages;
    for (int page = 1;; ++page) {
        const std::string panel = page == 1 ? "<OBJECT NAME=\"Puzzles\" " : "<OBJECT NAME=\"Puzzles " + std::to_string(page) + "\"";
        const std::size_t from = extras.find(panel);
        if (from == std::string::npos)
            break;
        const std::size_t next = extras.find("<OBJECT NAME=\"Puzzles " + std::to_string(page + 1) + "\"", from);
        const std::string body = extras.substr(from, next == std::string::npos ? std::string::npos : next - from);
        pages.emplace_back();
        for (std::size_t at = body.find("CLASSNAME=\"CMinigameSwitcher\""); at != std::string::npos;
             at = body.find("CLASSNAME=\"CMinigameSwitcher\"", at + 1)) {
            const std::string key = "\"Transformation.Position\">";
            const std::size_t place = body.find(key, at);
            ASSERT_NE(place, std::string::npos);
            const vec2 position = ParseVec2(body.substr(place + key.size(), body.find('<', place) - place - key.size()));
            pages.back().emplace_back(132 + static_cast<int>(position.x) + 48, 60 + static_cast<int>(position.y) + 36);
        }
    }
    ASSERT_EQ(pages.size(), 6u);

    std::string script;
    int tick = 10;
    const auto at = [&](int ticks, const std::string& line) {
        tick += ticks;
        script += std::to_string(tick) + " " + line + "\n";
    };
    const auto click = [&](int x, int y) {
        const std::string point = std::to_string(x) + " " + std::to_string(y);
        at(0, "move " + point);
        at(1, "press left " + point);
        at(1, "release left " + point);
    };
    // Past the splash (and at the first start the name question) into the Extras and their
    // first page.
    const auto intoThePuzzles = [&](bool firstStart) {
        script.clear();
        tick = 10;
        at(0, "move 960 720");
        at(10, "press left 960 720");
        at(1, "release left 960 720");
        at(19, "press left 960 720");
        at(1, "release left 960 720");
        if (firstStart) {
            at(49, "text Tester");
            at(2, "key Return");
            at(1, "keyup Return");
        } else {
            tick += 52;
        }
        tick += 27;
        click(340, 664);
        tick += 58;
        click(928, 696);
    };
    // The first start: the first tile opened and left, then the window's close.
    intoThePuzzles(true);
    at(30, "move 0 0");
    click(pages[0][0].first, pages[0][0].second);
    tick += 60;
    click(64, 704);
    at(40, "end");
    Velto::Test::WriteFileBytes(folder_.File("first_start.replay"), script);

    intoThePuzzles(false);
    std::vector<std::pair<std::string, std::string>> shown;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        at(30, "capture page" + std::to_string(page + 1));
        for (std::size_t index = 0; index < pages[page].size(); ++index) {
            const std::string name = "tile" + std::to_string(page + 1) + "_" + std::to_string(index + 1);
            click(pages[page][index].first, pages[page][index].second);
            at(60, "capture " + name);
            shown.emplace_back("page" + std::to_string(page + 1), name);
            // Twice, so a click that starts something (the telescope's steering) ends it too.
            click(512, 384);
            tick += 10;
            click(512, 384);
            at(20, "capture " + name + "_poked");
            // The arrow back leaves the page shown as it was.
            click(64, 704);
            at(40, "move 512 740");
        }
        click(844, 586);
    }
    at(30, "end");
    Velto::Test::WriteFileBytes(folder_.File("tiles.replay"), script);
    const std::string play = PlayFromDataPackages();
    ASSERT_FALSE(play.empty());
    // Each source's two starts share its profile folder.
    const auto [firstStatus, firstPackedStatus] =
        ReplayTwice(folder_.File("velto_replay"), play + "/velto_replay", folder_.File("first_start.replay"),
                    "tiles", "packed_tiles");
    if (firstStatus == 3 && Errors().find(kNoDevice) != std::string::npos)
        GTEST_SKIP() << Errors();
    ASSERT_EQ(firstStatus, 0) << Errors();
    ASSERT_EQ(firstPackedStatus, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    ASSERT_FALSE(FindFile(folder_.File("packed_tiles/data"), "SaveExtras_01.kyv").empty());
    const auto [status, packedStatus] = ReplayTwice(folder_.File("velto_replay"), play + "/velto_replay",
                                                    folder_.File("tiles.replay"), "tiles", "packed_tiles");
    ASSERT_EQ(status, 0) << Errors();
    ASSERT_EQ(packedStatus, 0) << Velto::Test::ReadFileBytes(folder_.File("second.err"));
    EXPECT_EQ(Errors().find("warning"), std::string::npos) << Errors();
    EXPECT_EQ(Errors().find("error"), std::string::npos) << Errors();

    ASSERT_GE(shown.size(), 90u);
    std::map<std::string, Velto::Test::SFrame> pageFrames;
    for (const auto& [page, tile] : shown) {
        if (!pageFrames.count(page))
            pageFrames[page] = Frame("tiles", page);
        const Velto::Test::SFrame& before = pageFrames[page];
        const Velto::Test::SFrame after = Frame("tiles", tile);
        ASSERT_EQ(after.rgba.size(), before.rgba.size()) << tile;
        ASSERT_FALSE(after.rgba.empty()) << tile;
        std::size_t changed = 0;
        for (std::size_t byte = 0; byte < after.rgba.size(); byte += 4)
            changed += after.rgba[byte] != before.rgba[byte] || after.rgba[byte + 1] != before.rgba[byte + 1] ||
                               after.rgba[byte + 2] != before.rgba[byte + 2]
                           ? 1
                           : 0;
        EXPECT_GT(changed, after.rgba.size() / 4 / 10) << tile << " shows its page, not its puzzle";
        bool oneColour = true;
        for (std::size_t byte = 4; oneColour && byte < after.rgba.size(); byte += 4)
            oneColour = std::equal(after.rgba.begin() + static_cast<std::ptrdiff_t>(byte),
                                   after.rgba.begin() + static_cast<std::ptrdiff_t>(byte) + 3, after.rgba.begin());
        EXPECT_FALSE(oneColour) << tile << " is one colour over the whole frame";
    }
    // Compared as files: one encoder writes both runs' pictures, so their bytes follow their
    // pixels alone.
    const std::vector<std::string> captures = CapturesOf(folder_.File("tiles.replay"));
    ASSERT_EQ(captures.size(), 6 + 2 * shown.size());
    for (const std::string& name : captures) {
        const std::string loose = Velto::Test::ReadFileBytes(folder_.File("tiles/" + name + ".png"));
        ASSERT_FALSE(loose.empty()) << name;
        EXPECT_TRUE(Velto::Test::ReadFileBytes(folder_.File("packed_tiles/" + name + ".png")) == loose)
            << name << " differs from the packages";
    }
}

// A maker's mistake, made once in a copy of the demo of its own: the text replaced in a file of
// the copy (the file deleted where from is empty), the file and the text whose line the warning
// names ("<OBJECT" for the object around the edit, empty for the edit's own line), the program
// that names it, and what follows "<file>:<line>: " in its words. velto_reports exits with 1 on
// each.
enum class EMistakeProgram { kReports, kPack, kReplayStart, kReplayGarden };
struct SMakersMistake {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* placeFile;
    const char* mark;
    EMistakeProgram program;
    const char* said;
};

const SMakersMistake kMakersMistakes[] = {
    {"AWidthWithALetter", "Game/scenes/hall.kyvemap", "<PROPERTY NAME=\"Width\">96<", "<PROPERTY NAME=\"Width\">1O<",
     "Game/scenes/hall.kyvemap", "", EMistakeProgram::kReports,
     "hall.Scene.Pedestal: \"Width\" \"1O\" is not a number; it is read as 1 ["},
    {"APositionWithALetter", "Game/scenes/hall.kyvemap", "\"Transformation.Position\">820:600<",
     "\"Transformation.Position\">82O:600<", "Game/scenes/hall.kyvemap", "", EMistakeProgram::kReplayGarden,
     "hall.Scene.Pedestal: \"Transformation.Position\" \"82O:600\" is not 2 numbers joined by ':'; it is read as 82:600 ["},
    {"TwoObjectsOfOneName", "Game/scenes/hall.kyvemap", "<OBJECT NAME=\"Pedestal\"", "<OBJECT NAME=\"Coin\"",
     "Game/scenes/hall.kyvemap", "", EMistakeProgram::kReports,
     "hall.Scene.Coin_1: a second object named \"Coin\" under hall.Scene, the first at line 112; a path to the name "
     "finds only one of them ["},
    {"AnItemPatternThatFitsNoItem", "Game/scenes/hall.kyvemap", "\"Item Pattern Name\">Coin<",
     "\"Item Pattern Name\">Coim<", "Game/scenes/hall.kyvemap", "<OBJECT", EMistakeProgram::kReports,
     "hall.Scene.Pedestal: \"Item Pattern Name\" \"Coim\" fits the name of no item of the project ["},
    {"AGoodItemPatternThatFitsNoItem", "Game/scenes/hall.kyvemap", "\"Good Item Pattern Name\">Coin<",
     "\"Good Item Pattern Name\">Coim<", "Game/scenes/hall.kyvemap", "<OBJECT", EMistakeProgram::kReports,
     "hall.Scene.Pedestal: \"Good Item Pattern Name\" \"Coim\" fits the name of no item of the project ["},
    {"AFontFaceNotThere", "Game/fonts/DejaVuSerif-Bold.ttf", "", "", "fonts.kyvefont", "source=\"DejaVuSerif-Bold.ttf\"",
     EMistakeProgram::kReplayStart,
     "font \"Title\": its face \"DejaVuSerif-Bold.ttf\" is no file of the game's, so its texts are not drawn ["},
    {"AFontFaceMisspelt", "fonts.kyvefont", "source=\"DejaVuSerif-Bold.ttf\"", "source=\"DejaVuSerif-Bld.ttf\"",
     "fonts.kyvefont", "", EMistakeProgram::kReplayStart,
     "font \"Title\": its face \"DejaVuSerif-Bld.ttf\" is no file of the game's, so its texts are not drawn ["},
    {"AFontFaceMisspeltInTheReports", "fonts.kyvefont", "source=\"DejaVuSerif-Bold.ttf\"",
     "source=\"DejaVuSerif-Bld.ttf\"", "fonts.kyvefont", "", EMistakeProgram::kReports,
     "font \"Title\": its face \"DejaVuSerif-Bld.ttf\" is no file of the game's, so its texts are not drawn ["},
    {"ASceneFileNotThere", "Game/project_test.kyveproject", "\"Filename\">hall.kyvemap<", "\"Filename\">hal.kyvemap<",
     "Game/project_test.kyveproject", "<OBJECT", EMistakeProgram::kReplayStart,
     "project_test.Chapter1.Hall: \"Filename\" names the scene file \"hal.kyvemap\", which is no file of the game's ["},
    {"ASceneFileNotThereInTheReports", "Game/project_test.kyveproject", "\"Filename\">hall.kyvemap<",
     "\"Filename\">hal.kyvemap<", "Game/project_test.kyveproject", "<OBJECT", EMistakeProgram::kReports,
     "project_test.Chapter1.Hall: \"Filename\" names the scene file \"hal.kyvemap\", which is no file of the game's ["},
    {"ATextKeyTheTextsLack", "Game/scenes/garden.kyvemap", "\"Caption\">GARDEN_TALK<", "\"Caption\">GARDEN_TALKK<",
     "Game/scenes/garden.kyvemap", "<OBJECT", EMistakeProgram::kReplayGarden,
     "garden.Scene.Talk.Label: \"Caption\" shows the text key \"GARDEN_TALKK\", which the texts lack ["},
    {"AMisspeltEndTag", "Game/scenes/hall.kyvemap", ">hall.png</PROPERTY>", ">hall.png</PROPRETY>",
     "Game/scenes/hall.kyvemap", "", EMistakeProgram::kReplayGarden,
     "hall.Scene.Background: the end tag </PROPRETY> closes <PROPERTY> of line 7; </PROPERTY> was expected ["},
    {"AnEndTagWithoutItsClose", "Game/scenes/garden.kyvemap", "<PROPERTY NAME=\"Width\">1024</PROPERTY>",
     "<PROPERTY NAME=\"Width\">1024</PROPERTY", "Game/scenes/garden.kyvemap", "", EMistakeProgram::kReports,
     "garden.Scene.Background: the end tag </PROPERTY has no '>'; </PROPERTY> was expected ["},
    {"AQuoteLeftOpen", "Game/scenes/workshop.kyvemap", "<PROPERTY NAME=\"Music.Location Playlist\">",
     "<PROPERTY NAME=\"Music.Location Playlist>", "Game/scenes/workshop.kyvemap", "", EMistakeProgram::kReplayGarden,
     "workshop.Location: the XML cannot be read past this line (a quote or a tag left open, or the file cut short?); "
     "it closes 4 elements still open, the last <SCHEMA> of line 350 ["},
    {"AMissingSoundInThePackRun", "Game/Sounds/Chime.snd", "", "", "Game/scenes/garden.kyvemap",
     "<OBJECT NAME=\"Actions_Chime\"", EMistakeProgram::kPack,
     "garden.Chime tune.OnPlay_Wait.Actions_Chime: \"Sound\" plays the sound \"Chime.snd\", which is no file of the "
     "game's ["},
};

class MakersMistakeTest : public ReplayTest, public ::testing::WithParamInterface<SMakersMistake> {
protected:
    // "<file>:<line>: " where the mark stands in the copy's file.
    std::string PlaceOf(const SMakersMistake& mistake, std::size_t edited) {
        const std::string text = Velto::Test::ReadFileBytes(folder_.File(mistake.placeFile));
        const std::string mark = mistake.mark;
        const std::size_t at = mark.empty() ? edited : mark == "<OBJECT" ? text.rfind(mark, edited) : text.find(mark);
        EXPECT_NE(at, std::string::npos) << mark;
        if (at == std::string::npos)
            return std::string();
        return std::string(mistake.placeFile) + ":" +
               std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1) + ": ";
    }
};

TEST_P(MakersMistakeTest, IsNamedWithItsFileLineAndObjectAndFailsTheReports) {
    const SMakersMistake& mistake = GetParam();
    PutDriverBesideTheDemo();
    const std::string path = folder_.File(mistake.file);
    std::size_t edited = 0;
    if (mistake.from[0] == '\0') {
        ASSERT_TRUE(fs::remove(path)) << path;
    } else {
        std::string text = Velto::Test::ReadFileBytes(path);
        // What lies beside the game folder is linked to the demo's: the copy's edit is its own.
        if (fs::is_symlink(path))
            fs::remove(path);
        edited = text.find(mistake.from);
        ASSERT_NE(edited, std::string::npos) << mistake.from;
        text.replace(edited, std::strlen(mistake.from), mistake.to);
        Velto::Test::WriteFileBytes(path, text);
    }
    const std::string place = PlaceOf(mistake, edited);
    ASSERT_FALSE(place.empty());

    const bool pack = mistake.program == EMistakeProgram::kPack;
    const int reports = ExitCode(Velto::Test::RunTool(Environment() + "'" VELTO_REPORTS_PATH "' " +
                                                      (pack ? "--pack '" : "'") + folder_.Path().string() + "' '" +
                                                      folder_.File("reports") + "' > /dev/null 2> '" +
                                                      folder_.File("reports.err") + "'"));
    const std::string reported = Velto::Test::ReadFileBytes(folder_.File("reports.err"));
    EXPECT_EQ(reports, 1) << reported;
    std::string said = reported;
    std::string program = "velto_reports";
    if (mistake.program == EMistakeProgram::kReplayStart || mistake.program == EMistakeProgram::kReplayGarden) {
        // The start up to the main menu, or the tour as far as the garden.
        std::string script = "60 end\n";
        if (mistake.program == EMistakeProgram::kReplayGarden) {
            script.clear();
            std::istringstream tour(Velto::Test::ReadFileBytes(kTour));
            for (std::string line; std::getline(tour, line);)
                if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) <= 490)
                    script += line + "\n";
            script += "491 end\n";
        }
        Velto::Test::WriteFileBytes(folder_.File("mistake.replay"), script);
        const int status = Replay(folder_.File("velto_replay"), folder_.File("mistake.replay"), folder_.File("frames"));
        if (status == 3 && Errors().find(kNoDevice) != std::string::npos)
            GTEST_SKIP() << Errors();
        EXPECT_EQ(status, 0) << Errors();
        said = Errors();
        program = "velto_replay";
    }
    const std::string expected = program + ": warning: " + place + mistake.said;
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Demo, MakersMistakeTest, ::testing::ValuesIn(kMakersMistakes),
                         [](const ::testing::TestParamInfo<SMakersMistake>& info) { return std::string(info.param.name); });

// A maker's mistake made in a fresh copy of the starting point (starter/), the game a maker
// begins from: up to three edits of its files (a text replaced; a file written where from is
// null, deleted where it is empty), the file and the text whose line the warning names (as in
// the demo's table; the first edit of that file is the edit's place), the game's road that names
// it too, and what follows "<file>:<line>: " in the words of velto_reports and of that road (a
// second warning where the mistake gives two). velto_reports exits with 1 on each.
enum class EStarterRoad { kReportsOnly, kStart, kRoom };
struct SStarterEdit {
    const char* file;
    const char* from;
    const char* to;
};
struct SStarterMistake {
    const char* name;
    SStarterEdit edits[3];
    const char* placeFile;
    const char* mark;
    EStarterRoad road;
    const char* said;
    const char* alsoSaid;
    // Run in the copy's folder after the edits (a picture made or spoilt by Debian's tools).
    const char* command = nullptr;
    // Set for both programs ("LC_ALL=fr_FR.UTF-8 ": the player's language).
    const char* environment = nullptr;
};

constexpr const char* kStarterRoom = "Game/scenes/room.kyvemap";
// Where a row puts a new object into the room: before its key.
#define VELTO_BEFORE_THE_KEY "<OBJECT NAME=\"Key\" CLASSNAME=\"CItemObject\""
#define VELTO_NEW_GUID "1618033988:7498:9484:82:11:76:83:5:0:9:"

const SStarterMistake kStarterMistakes[] = {
    {"ATalkThatNothingCloses",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Talk\" CLASSNAME=\"CM2DialogList\" GUID=\"" VELTO_NEW_GUID "1\">\n"
       "<SCHEMA><PROPERTY NAME=\"Texture Name\">dialog_panel.png</PROPERTY><PROPERTY NAME=\"Width\">440</PROPERTY>"
       "<PROPERTY NAME=\"Height\">240</PROPERTY></SCHEMA>\n"
       "<OBJECT NAME=\"Hello\" CLASSNAME=\"CM2DialogOption\" GUID=\"" VELTO_NEW_GUID "2\">\n"
       "<SCHEMA><PROPERTY NAME=\"Width\">400</PROPERTY><PROPERTY NAME=\"Height\">40</PROPERTY></SCHEMA>\n"
       "</OBJECT>\n</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Talk\"", EStarterRoad::kRoom,
     "room.Scene.Talk: the talk has no \"Close Widget\" and nothing in its scene calls its \"CloseDialog\": once "
     "open, no click ends it [game/objects/m2_dialog_list.cpp:",
     nullptr},
    {"AZoomSceneWithoutItsShowAndHideScenarios",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Zoom scene\" CLASSNAME=\"CZoomScene\" GUID=\"" VELTO_NEW_GUID "3\">\n"
       "<SCHEMA><PROPERTY NAME=\"Visible\">0</PROPERTY><PROPERTY NAME=\"Width\">1024</PROPERTY>"
       "<PROPERTY NAME=\"Height\">768</PROPERTY></SCHEMA>\n</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Zoom scene\"", EStarterRoad::kRoom,
     "room.Scene.Zoom scene: nothing calls its \"AfterShow\" (the end of its show scenario): a close-up it opens "
     "takes no click, its close button's neither [game/zoom/zoom_scene.cpp:",
     "room.Scene.Zoom scene: nothing calls its \"AfterHide\" (the end of its hide scenario): a close-up it closes "
     "stays on the screen ["},
    {"PlayWithIsCeLeftAtItsDefault",
     {{"Game/project_test.kyveproject", "<PROPERTY NAME=\"is_ce\">0</PROPERTY>", ""}},
     "Game/project_test.kyveproject", "<OBJECT", EStarterRoad::kStart,
     "project_test: \"is_ce\" is 1 (its default) and no dialog of the project is a CPlayGameContentDialog: Play "
     "finds no content to choose and does nothing; set \"is_ce\" to 0 or add the dialog [game/project/",
     nullptr},
    {"NoDifficultyDialog", {}, "Game/project_test.kyveproject", "<OBJECT NAME=\"project_test\"", EStarterRoad::kStart,
     "project_test: no dialog of the project is a CPlayGameDifficultyDialog: Play, with no saved game to continue, "
     "finds no difficulty to ask and does nothing; add the dialog [game/project/",
     nullptr, "sed -i '/<OBJECT NAME=\"Difficulty dialog\"/,/^\\t\\t\\t<\\/OBJECT>/d' Game/scenes/dialogs.kyvemap"},
    {"AFunctionTheTargetLacks",
     {{kStarterRoom, "<OBJECT NAME=\"Good Item Inserted_Open\"",
       "<OBJECT NAME=\"Good Item Inserted_Leave\" CLASSNAME=\"CCallFunctionAction\" GUID=\"" VELTO_NEW_GUID "11\">\n"
       "<SCHEMA><PROPERTY NAME=\"Object\">1618033988:7498:9484:82:11:76:83:5:0:0:12</PROPERTY>"
       "<PROPERTY NAME=\"Function\">SwitchToTraget</PROPERTY></SCHEMA>\n</OBJECT>\n"
       "<OBJECT NAME=\"Good Item Inserted_Open\""}},
     kStarterRoom, "<OBJECT NAME=\"Good Item Inserted_Leave\"", EStarterRoad::kRoom,
     "room.Scene.Lock.Good Item Inserted_Leave: \"Function\" \"SwitchToTraget\" is no function of CHierarchySwitcher "
     "(its target's class) that takes nothing: nothing is called [hierarchy/data_check.cpp:",
     nullptr},
    {"AConnectionToAFunctionNoClassHas",
     {{"Game/scenes/hud.kyvemap", "CInventoryBase::NotifyOnMouseEnter()", "CInventoryBase::NotifyOnMouseEnterr()"}},
     "Game/scenes/hud.kyvemap", "FunID=\"void CInventoryBase::NotifyOnMouseEnterr()\"", EStarterRoad::kRoom,
     "hud.HUDScene.Inventory.Inventory edge: \"OnMouseEnter\" connects \"void CInventoryBase::NotifyOnMouseEnterr()\", which is no function of that class: "
     "nothing is called [",
     nullptr},
    {"ASongWhoseFileIsMissing",
     {{"Game/project_test.kyveproject", "\"Filename\">song.ogg<", "\"Filename\">sogn.ogg<"}},
     "Game/project_test.kyveproject", "<OBJECT", EStarterRoad::kStart,
     "project_test.Music.Song: \"Filename\" names the song \"sogn.ogg\", which is no file of the game's: the music is "
     "silent [",
     nullptr},
    // The German texts name the end's line otherwise: the reports run in English or German, the
    // road in German.
    {"ATextKeyAnotherLanguageLacks", {}, kStarterRoom, "<OBJECT NAME=\"Line\"", EStarterRoad::kReportsOnly,
     "room.Scene.The end.Line: \"Caption\" shows the text key \"ROOM_THE_END\", which the texts ", nullptr,
     "mkdir Game_en Game_de && cp Game/text.xml Game_en/ && sed 's/>ROOM_THE_END</>ROOM_THE_ENDE</' Game/text.xml > "
     "Game_de/text.xml"},
    {"ATextKeyThePlayersLanguageLacks", {}, kStarterRoom, "<OBJECT NAME=\"Line\"", EStarterRoad::kRoom,
     "room.Scene.The end.Line: \"Caption\" shows the text key \"ROOM_THE_END\", which the texts ", nullptr,
     "mkdir Game_en Game_de && cp Game/text.xml Game_en/ && sed 's/>ROOM_THE_END</>ROOM_THE_ENDE</' Game/text.xml > "
     "Game_de/text.xml",
     "LC_ALL=de_DE.UTF-8 "},
    {"OnlyAGermanFolder", {}, nullptr, nullptr, EStarterRoad::kStart,
     "Game_de/: the game's languages (de) hold neither the player's language (\"fr\") nor \"en\": such a player gets "
     "\"de\", the first; Game/ is no language of its own, so give \"en\" its folder Game_en/ or set "
     "\"CURRENT_LANGUAGE\" [io/file_system.cpp:",
     nullptr, "mkdir Game_de && cp Game/text.xml Game_de/", "LC_ALL=fr_FR.UTF-8 "},
    {"AShadeThatDoesNotBlend",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Shade\" CLASSNAME=\"CZoomBackground\" GUID=\"" VELTO_NEW_GUID "10\">\n"
       "<SCHEMA><PROPERTY NAME=\"Texture Name\">fade_black.png</PROPERTY><PROPERTY NAME=\"Visible\">0</PROPERTY>"
       "<PROPERTY NAME=\"Width\">1024</PROPERTY><PROPERTY NAME=\"Height\">768</PROPERTY></SCHEMA>\n"
       "</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Shade\"", EStarterRoad::kRoom,
     "room.Scene.Shade: the shade's \"Alpha Blend Mode\" is 0 (opaque): once it has faded in, the place behind an "
     "open close-up is covered whole (black); set it to 1 [game/zoom/zoom_background.cpp:",
     nullptr},
    {"ANegativeNumberInAnUnsignedField",
     {{"Game/project_test.kyveproject", "<PROPERTY NAME=\"Version\">0.1</PROPERTY>",
       "<PROPERTY NAME=\"Version\">0.1</PROPERTY><PROPERTY NAME=\"Event Reporting.Tracked Users\">-5</PROPERTY>"}},
     "Game/project_test.kyveproject", "<PROPERTY NAME=\"Event Reporting.Tracked Users\">", EStarterRoad::kStart,
     "project_test: \"Event Reporting.Tracked Users\" \"-5\" is not a number from 0 to 4294967295; it is read as 4294967291 [",
     nullptr},
    // A second place, the cellar, with its own zoom scene and close-up; the room's switcher
    // names that close-up.
    {"ACloseUpOfAnotherPlace",
     {{"Game/scenes/cellar.kyvemap", nullptr,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HIERARCHY>\n"
       "<OBJECT NAME=\"cellar\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" VELTO_NEW_GUID "20\">\n"
       "<OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" VELTO_NEW_GUID "21\">\n"
       "<OBJECT NAME=\"Zoom scene\" CLASSNAME=\"CZoomScene\" GUID=\"" VELTO_NEW_GUID "22\">\n"
       "<SCHEMA><PROPERTY NAME=\"Visible\">0</PROPERTY><PROPERTY NAME=\"Width\">1024</PROPERTY>"
       "<PROPERTY NAME=\"Height\">768</PROPERTY></SCHEMA>\n"
       "<OBJECT NAME=\"Shelf\" CLASSNAME=\"CZoomContent\" GUID=\"" VELTO_NEW_GUID "23\">\n"
       "<SCHEMA><PROPERTY NAME=\"Visible\">0</PROPERTY></SCHEMA>\n</OBJECT>\n</OBJECT>\n</OBJECT>\n"
       "<OBJECT NAME=\"Location\" CLASSNAME=\"CLocation\" GUID=\"" VELTO_NEW_GUID "24\"/>\n</OBJECT>\n</HIERARCHY>\n"},
      {"Game/project_test.kyveproject", "<OBJECT NAME=\"HUD\" CLASSNAME=\"CProject_HUD\"",
       "<OBJECT NAME=\"Cellar\" CLASSNAME=\"CProject_Location\" GUID=\"" VELTO_NEW_GUID "25\">\n"
       "<SCHEMA><PROPERTY NAME=\"Filename\">cellar.kyvemap</PROPERTY></SCHEMA>\n</OBJECT>\n"
       "<OBJECT NAME=\"HUD\" CLASSNAME=\"CProject_HUD\""},
      {kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"To the shelf\" CLASSNAME=\"CZoomSwitcher\" GUID=\"" VELTO_NEW_GUID "26\">\n"
       "<SCHEMA><PROPERTY NAME=\"Target\">" VELTO_NEW_GUID "23</PROPERTY><PROPERTY NAME=\"Transformation.Position\">"
       "100:100</PROPERTY><PROPERTY NAME=\"Width\">60</PROPERTY><PROPERTY NAME=\"Height\">60</PROPERTY></SCHEMA>\n"
       "</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"To the shelf\"", EStarterRoad::kRoom,
     "room.Scene.To the shelf: \"Target\" is a close-up in another place's zoom scene (cellar.Scene.Zoom scene): it "
     "opens there, unseen, and a click here shows nothing; move it under this place's zoom scene, or out of every "
     "zoom scene with \"Shared\" set [",
     nullptr},
    {"AnAchievementNothingGrants",
     {{"Game/scenes/achievements.kyvemap", nullptr,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HIERARCHY>\n"
       "<OBJECT NAME=\"achievements\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" VELTO_NEW_GUID "30\">\n"
       "<OBJECT NAME=\"Achievements\" CLASSNAME=\"CAchievementContainer\" GUID=\"" VELTO_NEW_GUID "31\">\n"
       "<OBJECT NAME=\"Lamplighter\" CLASSNAME=\"CEventAchievement\" GUID=\"" VELTO_NEW_GUID "32\"/>\n"
       "</OBJECT>\n</OBJECT>\n</HIERARCHY>\n"},
      {"Game/project_test.kyveproject", "<OBJECT NAME=\"Settings\" CLASSNAME=\"CProject_Settings\"",
       "<OBJECT NAME=\"Achievements\" CLASSNAME=\"CProject_Achievements\" GUID=\"" VELTO_NEW_GUID "33\">\n"
       "<SCHEMA><PROPERTY NAME=\"Filename\">achievements.kyvemap</PROPERTY></SCHEMA>\n</OBJECT>\n"
       "<OBJECT NAME=\"Settings\" CLASSNAME=\"CProject_Settings\""}},
     "Game/scenes/achievements.kyvemap", "<OBJECT NAME=\"Lamplighter\"", EStarterRoad::kStart,
     "achievements.Achievements.Lamplighter: nothing grants the achievement: no object of the game's scenes names it "
     "(a CCollectAchievementAction's \"Achievement\"), so it is never collected [",
     nullptr},
    {"ASlidingBlockWhoseTargetIsOffItsBoard",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Board\" CLASSNAME=\"CSliderBoard\" GUID=\"" VELTO_NEW_GUID "34\">\n"
       "<SCHEMA><PROPERTY NAME=\"Visible\">0</PROPERTY></SCHEMA>\n"
       "<OBJECT NAME=\"Block\" CLASSNAME=\"CSliderBlock\" GUID=\"" VELTO_NEW_GUID "35\">\n"
       "<SCHEMA><PROPERTY NAME=\"Target grid position (X)\">99</PROPERTY>"
       "<PROPERTY NAME=\"Target grid position (Y)\">0</PROPERTY></SCHEMA>\n</OBJECT>\n</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Block\"", EStarterRoad::kRoom,
     "room.Scene.Board.Block: the target grid position 99:0 lies off its board of ", nullptr},
    {"ADiaryEntryWithoutItsCaption",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Find the key\" CLASSNAME=\"CDiaryObjective\" GUID=\"" VELTO_NEW_GUID "36\"/>\n"
       VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Find the key\"", EStarterRoad::kRoom,
     "room.Scene.Find the key: the objective's \"Title\" is empty: its entry on the diary's page has no caption to "
     "show or click [game/diary/diary_objective.cpp:",
     nullptr},
    {"AnActionForAnEventItsOwnerNeverFires",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Search\" CLASSNAME=\"CHOInstance\" GUID=\"" VELTO_NEW_GUID "4\">\n"
       "<OBJECT NAME=\"OnHoFinished_The end\" CLASSNAME=\"CShowAction\" GUID=\"" VELTO_NEW_GUID "5\">\n"
       "<SCHEMA><PROPERTY NAME=\"Target\">1618033988:7498:9484:82:11:76:83:5:0:0:10</PROPERTY></SCHEMA>\n"
       "</OBJECT>\n</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"OnHoFinished_The end\"", EStarterRoad::kRoom,
     "room.Scene.Search.OnHoFinished_The end: the action's name starts with no event or group of CHOInstance "
     "(\"OnHoFinished\"): it never runs [hierarchy/data_check.cpp:",
     nullptr},
    {"ATakeableItemOffTheScreen",
     {{kStarterRoom, "\"Transformation.Position\">300:640<", "\"Transformation.Position\">300:800<"}},
     kStarterRoom, "<OBJECT", EStarterRoad::kRoom,
     "room.Scene.Key: the item lies wholly off the screen (252,780 to 348,820): it cannot be taken [", nullptr},
    {"AHiddenObjectOffTheScreen",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Coin\" CLASSNAME=\"CHOItem\" GUID=\"" VELTO_NEW_GUID "6\">\n"
       "<SCHEMA><PROPERTY NAME=\"Texture Name\">key.png</PROPERTY><PROPERTY NAME=\"Transformation.Position\">-200:300"
       "</PROPERTY><PROPERTY NAME=\"Width\">96</PROPERTY><PROPERTY NAME=\"Height\">40</PROPERTY></SCHEMA>\n"
       "</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Coin\"", EStarterRoad::kRoom,
     "room.Scene.Coin: the hidden object lies wholly off the screen (-200,300 to -104,340): it cannot be found [",
     nullptr},
    {"AHiddenObjectWithNoPicture",
     {{kStarterRoom, VELTO_BEFORE_THE_KEY,
       "<OBJECT NAME=\"Coin\" CLASSNAME=\"CHOItem\" GUID=\"" VELTO_NEW_GUID "7\">\n"
       "<SCHEMA><PROPERTY NAME=\"Transformation.Position\">200:300</PROPERTY><PROPERTY NAME=\"Width\">96</PROPERTY>"
       "<PROPERTY NAME=\"Height\">40</PROPERTY></SCHEMA>\n</OBJECT>\n" VELTO_BEFORE_THE_KEY}},
     kStarterRoom, "<OBJECT NAME=\"Coin\"", EStarterRoad::kRoom,
     "room.Scene.Coin: the hidden object has no picture (\"Texture Name\" is empty): the list asks for it and there "
     "is nothing to find [",
     nullptr},
    // The cellar's scene is on disk, but no node of the project loads it.
    {"ATransitionIntoASceneNoNodeLoads",
     {{"Game/scenes/cellar.kyvemap", nullptr,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HIERARCHY>\n"
       "<OBJECT NAME=\"cellar\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" VELTO_NEW_GUID "8\">\n"
       "<OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" VELTO_NEW_GUID "9\"/>\n</OBJECT>\n</HIERARCHY>\n"},
      {kStarterRoom, "<PROPERTY NAME=\"Target\">1618033988:7498:9484:82:11:76:83:1:0:0:2<",
       "<PROPERTY NAME=\"Target\">" VELTO_NEW_GUID "8<"}},
     kStarterRoom, "<OBJECT", EStarterRoad::kRoom,
     "room.Scene.The end.To the menu: \"Target\" " VELTO_NEW_GUID "8 finds no object [", nullptr},
    {"ATextsFileNotInUtf8",
     {{"Game/text.xml", "onto the night.", "onto the caf\xe9."}}, "Game/text.xml", "", EStarterRoad::kStart,
     "the byte 0xE9 is not UTF-8: the texts file must be saved as UTF-8, or its texts are read wrong from there on [",
     nullptr},
    {"ATextKeyGivenTwice",
     {{"Game/text.xml", "</Table>",
       "<Row><Cell><Data ss:Type=\"String\">ROOM_TWICE</Data></Cell><Cell><Data ss:Type=\"String\">Once</Data></Cell></Row>\n"
       "<Row><Cell><Data ss:Type=\"String\">ROOM_TWICE</Data></Cell><Cell><Data ss:Type=\"String\">Twice</Data></Cell></Row>\n"
       "</Table>"}},
     "Game/text.xml", "<Row><Cell><Data ss:Type=\"String\">ROOM_TWICE</Data></Cell><Cell><Data ss:Type=\"String\">Twice",
     EStarterRoad::kStart,
     "the text key \"ROOM_TWICE\" is given again, first at line {line-1}: the first meaning is kept and this one is "
     "lost, from the translators' sheet too [",
     nullptr},
    {"APropertyGivenTwice",
     {{kStarterRoom, "<PROPERTY NAME=\"Width\">96</PROPERTY>",
       "<PROPERTY NAME=\"Width\">96</PROPERTY>\n<PROPERTY NAME=\"Width\">16</PROPERTY>"}},
     kStarterRoom, "<PROPERTY NAME=\"Width\">16<", EStarterRoad::kRoom,
     "room.Scene.Key: \"Width\" is given twice, first at line {line-1}: the later value \"16\" is the one read [", nullptr},
    {"AFontOfSizeZero",
     {{"fonts.kyvefont", "size=\"14\"", "size=\"0\""}}, "fonts.kyvefont", "", EStarterRoad::kStart,
     "font \"Small\": its size \"0\" is not above 0, so its texts are drawn tiny or not at all [", nullptr},
    {"ASongThatIsASoundScript",
     {{"Game/project_test.kyveproject", "\"Filename\">song.ogg<", "\"Filename\">Unlock.snd<"}},
     "Game/project_test.kyveproject", "<OBJECT", EStarterRoad::kStart,
     "project_test.Music.Song: \"Filename\" plays audio files only, and \"Unlock.snd\" is a sound script: nothing is "
     "heard; name the audio file (\".ogg\", \".wav\") it plays [",
     nullptr},
    {"ASwitchSoundThatIsAnAudioFile",
     {{kStarterRoom, "<PROPERTY NAME=\"Cursor\">Hand</PROPERTY>",
       "<PROPERTY NAME=\"Cursor\">Hand</PROPERTY><PROPERTY NAME=\"Switch sound\">click.wav</PROPERTY>"}},
     kStarterRoom, "<OBJECT", EStarterRoad::kRoom,
     "room.Scene.The end.To the menu: \"Switch sound\" plays sound scripts only, and \"click.wav\" is an audio file: "
     "nothing is heard; name a \".snd\" that plays it [",
     nullptr},
    // The key's picture in another format under its name, and cut short (which the game's road
    // does not tell: the picture's header reads, and its texture is left empty).
    {"APictureThatIsAWebP", {}, kStarterRoom, "<OBJECT NAME=\"Key\"", EStarterRoad::kRoom,
     "room.Scene.Key: the picture \"key.png\" is in the game's files but cannot be read (unknown image type); "
     "__NO_TEX__ is drawn [",
     nullptr, "convert Game/pictures/key.png webp:Game/pictures/key.webp && mv Game/pictures/key.webp Game/pictures/key.png"},
    {"APictureCutShort", {}, kStarterRoom, "<OBJECT NAME=\"Key\"", EStarterRoad::kReportsOnly,
     "room.Scene.Key: the picture \"key.png\" is in the game's files but cannot be read (the PNG ends before its IEND "
     "chunk: the file is cut short); __NO_TEX__ is drawn [",
     nullptr, "head -c 600 Game/pictures/key.png > cut.png && mv cut.png Game/pictures/key.png"},
    // Damaged inside its image data, its chunk's CRC made right: only decoding tells.
    {"APictureDamagedInsideItsData", {}, kStarterRoom, "<OBJECT NAME=\"Key\"", EStarterRoad::kReportsOnly,
     "room.Scene.Key: the picture \"key.png\" is in the game's files but cannot be read (its image data does not "
     "decode: the PNG is damaged); __NO_TEX__ is drawn [",
     nullptr,
     "python3 -c \"import struct, zlib; p = 'Game/pictures/key.png'; b = bytearray(open(p, 'rb').read()); "
     "i = b.find(b'IDAT'); n = struct.unpack('>I', b[i - 4:i])[0]; b[i + 6] |= 6; "
     "b[i + 4 + n:i + 8 + n] = struct.pack('>I', zlib.crc32(bytes(b[i:i + 4 + n]))); open(p, 'wb').write(b)\""},
    // A background wider than any device here takes (the null renderer's limit and llvmpipe's are
    // 16384 a side), written by python's zlib as ImageMagick refuses to make it.
    {"APictureLargerThanTheDeviceTakes", {}, kStarterRoom, "<OBJECT NAME=\"Background\"", EStarterRoad::kReportsOnly,
     "room.Scene.Background: the picture \"room.png\" is 17000 x 300, larger than the device takes (16384 a side); "
     "__NO_TEX__ is drawn [",
     nullptr,
     "python3 -c \"import struct, zlib; w, h = 17000, 300; "
     "c = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d)); "
     "rows = (b'\\\\x00' + b'\\\\x80' * 3 * w) * h; "
     "open('Game/pictures/room.png', 'wb').write(b'\\\\x89PNG\\\\r\\\\n\\\\x1a\\\\n' + c(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + "
     "c(b'IDAT', zlib.compress(rows, 9)) + c(b'IEND', b''))\""},
    // A charset given as the characters themselves, a quote among them: the warning quotes it
    // escaped, so it reads back whole.
    {"AWarningQuotingAQuote",
     {{"Game/scenes/dialogs.kyvemap", "<PROPERTY NAME=\"Max Width\">16</PROPERTY>",
       "<PROPERTY NAME=\"Max Width\">16</PROPERTY><PROPERTY NAME=\"Valid Charset\">ab\"c\\d</PROPERTY>"}},
     "Game/scenes/dialogs.kyvemap", "<OBJECT", EStarterRoad::kStart,
     "dialogs.Scene.New profile dialog.Name: \"Valid Charset\" shows the text key \"ab\\\"c\\\\d\", which the texts "
     "lack [",
     nullptr},
    // The splash's own shade set to another picture, the dialogs' screen shade is the engine's
    // alone to name.
    {"TheEnginesOwnPictureNotShipped",
     {{"Game/scenes/splash.kyvemap", ">_whiteTex.png<", ">fade_black.png<"}, {"Game/pictures/_whiteTex.png", "", ""}},
     "Game/scenes/dialogs.kyvemap", "<OBJECT NAME=\"Quit question\"", EStarterRoad::kReportsOnly,
     "dialogs.Scene.Quit question: no picture \"_whitetex.png\" in the game's files [", nullptr},
};

#undef VELTO_BEFORE_THE_KEY
#undef VELTO_NEW_GUID
#define VELTO_QUOTES_GUID "1618033988:7498:9484:82:11:76:83:5:0:8:"

class StarterMistakeTest : public ReplayTest, public ::testing::WithParamInterface<SStarterMistake> {
protected:
    // velto_reports' exit code; its error output in reported.
    int Reports(std::string& reported) {
        const int status = ExitCode(Velto::Test::RunTool(Environment() + "'" VELTO_REPORTS_PATH "' '" +
                                                         folder_.Path().string() + "' '" + folder_.File("reports") +
                                                         "' > /dev/null 2> '" + folder_.File("reports.err") + "'"));
        reported = Velto::Test::ReadFileBytes(folder_.File("reports.err"));
        return status;
    }
    // The road up to the main menu, or the starter's own tour as far as its room; the driver's
    // exit code.
    int Play(EStarterRoad road) {
        std::string script = "60 end\n";
        if (road == EStarterRoad::kRoom) {
            script.clear();
            std::istringstream tour(Velto::Test::ReadFileBytes(VELTO_STARTER_DIR "/replay/start.replay"));
            for (std::string line; std::getline(tour, line);)
                if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) <= 200)
                    script += line + "\n";
            script += "201 end\n";
        }
        Velto::Test::WriteFileBytes(folder_.File("road.replay"), script);
        return Replay(folder_.File("velto_replay"), folder_.File("road.replay"), folder_.File("frames"));
    }
};

TEST_P(StarterMistakeTest, IsNamedWhereTheMakerWroteItAndFailsTheReports) {
    const SStarterMistake& mistake = GetParam();
    PutDriverBeside(VELTO_STARTER_DIR);
    std::size_t edited = std::string::npos;
    for (const SStarterEdit& edit : mistake.edits) {
        if (edit.file == nullptr)
            break;
        const std::string path = folder_.File(edit.file);
        if (edit.from == nullptr) {
            Velto::Test::WriteFileBytes(path, edit.to);
            continue;
        }
        if (edit.from[0] == '\0') {
            ASSERT_TRUE(fs::remove(path)) << path;
            continue;
        }
        std::string text = Velto::Test::ReadFileBytes(path);
        if (fs::is_symlink(path))
            fs::remove(path);
        const std::size_t at = text.find(edit.from);
        ASSERT_NE(at, std::string::npos) << edit.from;
        text.replace(at, std::strlen(edit.from), edit.to);
        Velto::Test::WriteFileBytes(path, text);
        if (edited == std::string::npos && mistake.placeFile != nullptr && std::string(edit.file) == mistake.placeFile)
            edited = at;
    }
    if (mistake.command != nullptr)
        ASSERT_EQ(Velto::Test::RunTool("cd '" + folder_.Path().string() + "' && " + mistake.command), 0) << mistake.command;
    if (mistake.environment != nullptr)
        environment_ = mistake.environment;
    // A mistake of no one file (a folder the data lacks) names its place in its words.
    std::string place;
    std::ptrdiff_t line = 0;
    if (mistake.placeFile != nullptr) {
        const std::string text = Velto::Test::ReadFileBytes(folder_.File(mistake.placeFile));
        const std::string mark = mistake.mark;
        const std::size_t at = mark.empty() ? edited : mark == "<OBJECT" ? text.rfind(mark, edited) : text.find(mark);
        ASSERT_NE(at, std::string::npos) << mark;
        line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
        place = std::string(mistake.placeFile) + ":" + std::to_string(line) + ": ";
    }
    // "{line-1}" in the words stands for the line above the place's (a value given before).
    const auto words = [line](std::string said) {
        const std::string above = "{line-1}";
        if (const std::size_t at = said.find(above); at != std::string::npos)
            said.replace(at, above.size(), std::to_string(line - 1));
        return said;
    };
    std::vector<std::string> expected = {place + words(mistake.said)};
    if (mistake.alsoSaid != nullptr)
        expected.push_back(place + words(mistake.alsoSaid));

    std::string reported;
    EXPECT_EQ(Reports(reported), 1) << reported;
    for (const std::string& each : expected)
        EXPECT_NE(reported.find("velto_reports: warning: " + each), std::string::npos) << each << "\n" << reported;
    if (mistake.road == EStarterRoad::kReportsOnly)
        return;
    EXPECT_EQ(Play(mistake.road), 0) << Errors();
    for (const std::string& each : expected)
        EXPECT_NE(Errors().find("velto_replay: warning: " + each), std::string::npos) << each << "\n" << Errors();
}

INSTANTIATE_TEST_SUITE_P(Starter, StarterMistakeTest, ::testing::ValuesIn(kStarterMistakes),
                         [](const ::testing::TestParamInfo<SStarterMistake>& info) { return std::string(info.param.name); });

// The starting point as it is: the reports exit 0 and say nothing, and the road into its room
// names nothing either.
class StarterWarnsOfNothingTest : public StarterMistakeTest {};

TEST_F(StarterWarnsOfNothingTest, NeitherTheReportsNorTheGamesRoadWarn) {
    PutDriverBeside(VELTO_STARTER_DIR);
    std::string reported;
    EXPECT_EQ(Reports(reported), 0) << reported;
    EXPECT_EQ(reported, "");
    EXPECT_EQ(Play(EStarterRoad::kRoom), 0) << Errors();
    EXPECT_EQ(Errors().find("warning"), std::string::npos) << Errors();
    EXPECT_TRUE(fs::exists(folder_.File("frames/room.png"))) << "the road reaches the room";
}

// Each kind of name, text and value a warning quotes, given with a quote, a backslash or a line
// break (as XML's entities): each is quoted escaped, the XML's entities decoded, and an object's
// path with a line break is escaped too, so every warning stays one line. One copy of the starter
// holds them all, each named at its own line.
class StarterWarningQuotesTest : public StarterMistakeTest {};

TEST_F(StarterWarningQuotesTest, EveryTextAWarningPrintsIsQuotedEscapedOnItsLine) {
    struct Case {
        const char* file;
        const char* from;  // null: an edit above holds this one's mark
        const char* to;
        const char* mark;  // in the edited file; its line is the warning's
        const char* level;
        const char* said;
    };
    const Case cases[] = {
        {"fonts.kyvefont", "<font name=\"Small\" source=\"DejaVuSansCondensed.ttf\" size=\"14\"",
         "<font name=\"Small\" source=\"Deja&#10;Vu&quot;\\.ttf\" size=\"0&quot;\"", "<font name=\"Small\"", "warning",
         "font \"Small\": its face \"Deja\\nVu\\\"\\\\.ttf\" is no file of the game's, so its texts are not drawn"},
        {"fonts.kyvefont", nullptr, nullptr, "<font name=\"Small\"", "warning",
         "font \"Small\": its size \"0\\\"\" is not above 0, so its texts are drawn tiny or not at all"},
        {kStarterRoom, "<PROPERTY NAME=\"Width\">96</PROPERTY>", "<PROPERTY NAME=\"Width\">96&quot;x\ny</PROPERTY>",
         "96&quot;x", "warning", "room.Scene.Key: \"Width\" \"96\\\"x\\ny\" is not a number; it is read as 96"},
        {kStarterRoom, "<PROPERTY NAME=\"Target\">1618033988:7498:9484:82:11:76:83:5:0:0:8</PROPERTY>",
         "<PROPERTY NAME=\"Target\">1618033988:7498:9484:82:11:76:83:5:0:0:8|1:2:3:4:5:6:7:8:9:10:300&quot;</PROPERTY>",
         "300&quot;", "error",
         "room.Scene.Lock.Good Item Inserted_Open: \"Target\" \"1:2:3:4:5:6:7:8:9:10:300\\\"\": a GUID's first number is "
         "at most 4294967295, the next two at most 65535 and the last eight at most 255; it is read as "},
        {kStarterRoom, "<PROPERTY NAME=\"Width\">220</PROPERTY>",
         "<PROPERTY NAME=\"Width\">220</PROPERTY>\n<PROPERTY NAME=\"Width\">7&quot;8</PROPERTY>", "7&quot;8", "warning",
         "room.Scene.Door: \"Width\" is given twice, first at line {line-1}: the later value \"7\\\"8\" is the one read"},
        {kStarterRoom, "<OBJECT NAME=\"Item Inserted_Unlock\"",
         "<OBJECT NAME=\"On&quot;Cl&#10;ick_Go\" CLASSNAME=\"CShowAction\" GUID=\"" VELTO_QUOTES_GUID "1\"/>\n"
         "<OBJECT NAME=\"Item Inserted_Unlock\"",
         "On&quot;Cl", "warning",
         "room.Scene.Lock.On\\\"Cl\\nick_Go: the action's name starts with no event or group of CItemBox "
         "(\"On\\\"Cl\\nick\"): it never runs"},
        {kStarterRoom, "<OBJECT NAME=\"Key\" CLASSNAME=\"CItemObject\"",
         "<OBJECT NAME=\"Odd\" CLASSNAME=\"CNo&quot;Such\" GUID=\"" VELTO_QUOTES_GUID "2\"/>\n"
         "<OBJECT NAME=\"Key\" CLASSNAME=\"CItemObject\"",
         "CNo&quot;Such", "warning", "room.Scene.Odd: no class \"CNo\\\"Such\"; the object is left out with its children"},
        {kStarterRoom, "<PROPERTY NAME=\"Height\">40</PROPERTY>",
         "<PROPERTY NAME=\"Height\">40</PROPERTY>\n<PROPERTY NAME=\"Hei&#10;ght\\\">1</PROPERTY>", "Hei&#10;ght",
         "warning", "room.Scene.Key: CItemObject has no property \"Hei\\nght\\\\\"; its value is dropped"},
    };
    PutDriverBeside(VELTO_STARTER_DIR);
    for (const Case& c : cases) {
        if (c.from == nullptr)
            continue;
        const std::string path = folder_.File(c.file);
        std::string text = Velto::Test::ReadFileBytes(path);
        if (fs::is_symlink(path))
            fs::remove(path);
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        Velto::Test::WriteFileBytes(path, text);
    }
    std::string reported;
    EXPECT_EQ(Reports(reported), 1) << reported;
    for (const Case& c : cases) {
        const std::string text = Velto::Test::ReadFileBytes(folder_.File(c.file));
        const std::size_t at = text.find(c.mark);
        ASSERT_NE(at, std::string::npos) << c.mark;
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
        std::string said = c.said;
        if (const std::size_t above = said.find("{line-1}"); above != std::string::npos)
            said.replace(above, 8, std::to_string(line - 1));
        const std::string expected =
            "velto_reports: " + std::string(c.level) + ": " + c.file + ":" + std::to_string(line) + ": " + said;
        EXPECT_NE(reported.find(expected), std::string::npos) << expected << "\n" << reported;
    }
}

// A whole picture with bytes after its IEND chunk, as tools append there: readers ignore them,
// and so do the reports and the game's road.
TEST_F(StarterWarnsOfNothingTest, APictureWithBytesAfterItsEndIsNoMistake) {
    PutDriverBeside(VELTO_STARTER_DIR);
    const std::string key = folder_.File("Game/pictures/key.png");
    std::string bytes = Velto::Test::ReadFileBytes(key);
    ASSERT_FALSE(bytes.empty());
    Velto::Test::WriteFileBytes(key, bytes + std::string(16, '\0'));
    std::string reported;
    EXPECT_EQ(Reports(reported), 0) << reported;
    EXPECT_EQ(reported, "");
}

#undef VELTO_QUOTES_GUID

} // namespace
} // namespace Velto
