// Every scene of the demo loads the same from its binary form as from its text. The binary
// form is written as `velto_reports --pack` writes it (the scene loaded in an editor-mode tree
// and saved compressed), and loaded as the game loads the one it finds beside a text: the saved fields of every object, written out as text, equal those of the same scene
// loaded from its text. A class whose load step moves objects or sets a saved field in the
// packing's tree would have the game start from what that step left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "minigames/cables/cables2_minigame.h"
#include "reflection/rtti_cast.h"
#include "scene/track.h"
#include "io/memory_stream_writer.h"
#include "support/demo_game.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

struct SLoadedScene {
    // Each object of the scene by its path: its class and saved fields, one a line, a GUID
    // written as the path of the object of the scene it names (the load gives an object whose
    // GUID is in use elsewhere a new one). The keys of a track are its own (the binary form
    // holds them inside the track), so they are counted with the track instead.
    std::map<std::string, std::string> objects;
    std::string error;
};

class DemoPackedFieldsTest : public Velto::Test::DemoGame {
protected:
    // The scene loaded for play, from its text or, given it, from its binary form as the game
    // loads the one beside the text.
    static SLoadedScene PlayLoad(IKyve& core, const std::string& name, const std::vector<std::uint8_t>* binary) {
        SLoadedScene loaded;
        // Both loads draw the same shuffles and deals.
        EngineSeedRand(kDemoSeed);
        // And name the plugs they make alike.
        CCables2Minigame::ResetConnectorCounterForTests();
        const auto scene = std::dynamic_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
        static const std::vector<std::uint8_t> none;
        CMemoryStreamReader reader(binary != nullptr ? *binary : none, name.c_str());
        if (!scene || !(binary != nullptr ? scene->LoadFromMemory(reader, false) : scene->LoadFile(name))) {
            loaded.error = "not loaded";
            return loaded;
        }
        CMemoryStreamWriter text;
        if (!scene->SaveToXmlStream(text))
            loaded.error = "not written";
        std::map<std::string, std::uint32_t> keys;
        for (CHierarchyTreeWalk walk(scene->GetRoot()); auto object = walk.Current(); walk.Next())
            if (const auto track = DynamicCast<CTrack>(object))
                keys[track->GetFullPath()] = track->GetKeyCount();
        Parse(std::string(text.GetBytes().begin(), text.GetBytes().end()), keys, loaded);
        scene->Clear();
        return loaded;
    }

    struct SObjectLine {
        std::string className, guid, path;
        bool key = false;
        bool closed = false;
    };

    static void Parse(const std::string& text, const std::map<std::string, std::uint32_t>& keys, SLoadedScene& out) {
        static const std::regex object(R"re(<OBJECT CLASSNAME="([^"]*)" GUID="([^"]*)" NAME="([^"]*)")re");
        static const std::regex guid(R"(-?\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+)");
        std::vector<std::string> lines;
        {
            std::istringstream stream(text);
            for (std::string line; std::getline(stream, line);)
                lines.push_back(line);
        }
        // First the objects, so a reference to one later in the file is named too.
        std::map<std::string, std::string> pathOfGuid;
        std::map<std::string, int> seen;
        std::vector<SObjectLine> objectAt(lines.size());
        {
            std::vector<SObjectLine> open;
            for (std::size_t at = 0; at < lines.size(); ++at) {
                std::smatch match;
                if (std::regex_search(lines[at], match, object)) {
                    SObjectLine entry;
                    entry.className = match[1];
                    entry.guid = match[2];
                    entry.key = !open.empty() && (open.back().key || entry.className.rfind("CKey", 0) == 0);
                    entry.path = (open.empty() ? std::string() : open.back().path + ".") + std::string(match[3]);
                    if (const int copies = seen[entry.path]++; copies > 0)
                        entry.path += "#" + std::to_string(copies);
                    pathOfGuid[entry.guid] = entry.path;
                    entry.closed = lines[at].find("/>") != std::string::npos;
                    objectAt[at] = entry;
                    if (!entry.closed)
                        open.push_back(entry);
                } else if (lines[at].find("</OBJECT>") != std::string::npos && !open.empty()) {
                    open.pop_back();
                } else if (!open.empty()) {
                    objectAt[at] = open.back();
                    objectAt[at].className.clear();
                }
            }
        }
        const auto named = [&](const std::string& line) {
            std::string result;
            auto from = line.cbegin();
            for (std::sregex_iterator it(line.begin(), line.end(), guid), end; it != end; ++it) {
                result.append(from, (*it)[0].first);
                const auto found = pathOfGuid.find(it->str());
                result += found != pathOfGuid.end() ? "(" + found->second + ")" : it->str();
                from = (*it)[0].second;
            }
            return result.append(from, line.cend());
        };
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const SObjectLine& entry = objectAt[at];
            if (entry.path.empty() || entry.key)
                continue;
            std::string& record = out.objects[entry.path];
            if (!entry.className.empty()) {
                record += entry.className + "\n";
                if (const auto count = keys.find(entry.path); count != keys.end())
                    record += "keys " + std::to_string(count->second) + "\n";
            } else if (lines[at].find("<PROPERTY") != std::string::npos) {
                record += named(lines[at].substr(lines[at].find('<'))) + "\n";
            }
        }
    }
};

TEST_F(DemoPackedFieldsTest, EverySceneLoadsFromItsBinaryFormAsFromItsText) {
    if (!Start())
        GTEST_SKIP() << NoDevice();
    IKyve* core = GetEngineCore();
    ASSERT_TRUE(core);
    std::vector<fs::path> scenes;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.Path() / "Game"))
        if (entry.is_regular_file() && entry.path().extension() == ".kyvemap")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_GT(scenes.size(), 100u);
    for (const fs::path& path : scenes) {
        const std::string name = path.filename().string();
        const SLoadedScene loose = PlayLoad(*core, name, nullptr);
        ASSERT_EQ(loose.error, "") << name;
        ASSERT_GT(loose.objects.size(), 1u) << name;

        // As the packing writes it.
        const auto editor = std::dynamic_pointer_cast<CHierarchy>(core->CreateHierarchy(true, false));
        ASSERT_TRUE(editor);
        const auto writer = std::make_shared<CMemoryStreamWriter>();
        ASSERT_TRUE(editor->LoadHierarchyFile(name, true) && editor->SaveCompressed(writer)) << name;
        editor->Clear();
        const SLoadedScene packed = PlayLoad(*core, name, &writer->GetBytes());
        ASSERT_EQ(packed.error, "") << name;
        for (const auto& [path, fields] : loose.objects) {
            const auto other = packed.objects.find(path);
            EXPECT_TRUE(other != packed.objects.end() && other->second == fields)
                << name << ": " << path << "\n  from the text:\n" << fields << "  from the binary form:\n"
                << (other != packed.objects.end() ? other->second : "missing\n");
        }
    }
}

} // namespace
} // namespace Velto
