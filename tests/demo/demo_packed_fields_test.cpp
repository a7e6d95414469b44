// Every scene of the demo loads the same from its binary form as from its text. The binary
// form is written as `velto_reports --pack` writes it (the scene loaded in an editor-mode tree
// and saved compressed), and loaded as the game loads the one it finds beside a text: the saved fields of every object, written out as text, equal those of the same scene
// loaded from its text. A class whose load step moves objects or sets a saved field in the
// packing's tree would have the game start from what that step left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "core/math_types.h"
#include "core/value_text.h"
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
    // Each object of the scene by its path: its class and saved fields, one a line (a value of
    // several lines with all of them), a GUID written as the path of the object of the scene it
    // names (the load gives an object whose GUID is in use elsewhere a new one). The keys of a
    // track are its own (the binary form holds them inside the track), so they are written with
    // the track instead, one line a key by its time, value and blend, in time order: a text load
    // may leave a track's keys in another index order.
    std::map<std::string, std::string> objects;
    std::size_t keys = 0;
    std::string error;
};

// The key lines of each track of a load, by the track's GUID as the text writes it.
using TrackKeys = std::map<std::string, std::string>;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// The key's value as its track gives it, whatever the track keeps its keys in; empty when no
// kind of value reads.
std::string KeyValueText(const CTrack& track, std::uint32_t index) {
    float number = 0.0f;
    bool flag = false;
    vec2 pair;
    vec3 triple;
    color tint;
    std::string text;
    if (track.GetKeyFloat(index, number))
        return Number(number);
    if (track.GetKeyBool(index, flag))
        return flag ? "true" : "false";
    if (track.GetKeyVec2(index, pair))
        return Number(pair.x) + ":" + Number(pair.y);
    if (track.GetKeyVec3(index, triple))
        return Number(triple.x) + ":" + Number(triple.y) + ":" + Number(triple.z);
    if (track.GetKeyColor(index, tint))
        return Number(tint.r) + ":" + Number(tint.g) + ":" + Number(tint.b) + ":" + Number(tint.a);
    if (track.GetKeyString(index, text))
        return "\"" + text + "\"";
    return std::string();
}

// Every track's keys in the tree; the error names a key whose time, value or blend did not read.
TrackKeys KeysOf(CHierarchy& scene, std::size_t& outCount, std::string& outError) {
    TrackKeys keys;
    for (CHierarchyTreeWalk walk(scene.GetRoot()); auto object = walk.Current(); walk.Next()) {
        const auto track = DynamicCast<CTrack>(object);
        if (!track)
            continue;
        std::vector<std::pair<float, std::string>> lines;
        for (std::uint32_t index = 0; index < track->GetKeyCount(); ++index) {
            float time = 0.0f;
            std::int32_t blend = 0;
            const std::string value = KeyValueText(*track, index);
            if (!track->GetKeyTime(index, time) || !track->GetKeyBlendMode(index, blend) || value.empty()) {
                if (outError.empty())
                    outError = "the key " + std::to_string(index) + " of " + track->GetFullPath() + " did not read";
                continue;
            }
            lines.emplace_back(time, "key " + Number(time) + " " + value + " blend " + std::to_string(blend) + "\n");
        }
        std::sort(lines.begin(), lines.end());
        outCount += lines.size();
        std::string& text = keys[FormatGuid(track->GetGuid())];
        text = "keys " + std::to_string(lines.size()) + "\n";
        for (const auto& line : lines)
            text += line.second;
    }
    return keys;
}

// Whether a value is still open after the line: one its property tag opens and it does not close,
// or one an earlier line opened that it does not close.
bool OpensValue(const std::string& line, bool open) {
    std::size_t from = 0;
    if (!open) {
        const std::size_t end = line.find('>', line.find("<PROPERTY"));
        if (end == std::string::npos || line[end - 1] == '/')
            return false;
        from = end;
    }
    return line.find("</PROPERTY>", from) == std::string::npos;
}

struct SObjectLine {
    std::string className, guid, path;
    bool key = false;
    bool closed = false;
};

// The objects of a scene's text, their fields and their tracks' keys as SLoadedScene holds them.
void Parse(const std::string& text, const TrackKeys& keys, SLoadedScene& out) {
    static const std::regex object(R"re(<OBJECT CLASSNAME="([^"]*)" GUID="([^"]*)" NAME="([^"]*)")re");
    static const std::regex guid(R"(-?\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+:\d+)");
    std::vector<std::string> lines;
    {
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
    }
    // First the objects, so a reference to one later in the file is named too. A line of a
    // value of several lines is the value's, whatever it reads like.
    std::map<std::string, std::string> pathOfGuid;
    std::map<std::string, int> seen;
    std::vector<SObjectLine> objectAt(lines.size());
    std::vector<bool> field(lines.size(), false);
    {
        std::vector<SObjectLine> open;
        bool inValue = false;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            std::smatch match;
            if (inValue || lines[at].find("<PROPERTY") != std::string::npos) {
                field[at] = true;
                inValue = OpensValue(lines[at], inValue);
                if (!open.empty()) {
                    objectAt[at] = open.back();
                    objectAt[at].className.clear();
                }
            } else if (std::regex_search(lines[at], match, object)) {
                SObjectLine entry;
                entry.className = match[1];
                entry.guid = match[2];
                // A track's keys, not a keyboard key (a CKeyTrigger) elsewhere.
                entry.key = !open.empty() && (open.back().key || (keys.count(open.back().guid) != 0 &&
                                                                  entry.className.rfind("CKey", 0) == 0));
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
            if (const auto found = keys.find(entry.guid); found != keys.end())
                record += found->second;
        } else if (field[at]) {
            const std::size_t tag = lines[at].find("<PROPERTY");
            record += named(tag != std::string::npos ? lines[at].substr(tag) : lines[at]) + "\n";
        }
    }
}

// What differs between the two loads, both ways: an object of one only, or its class, fields
// or keys.
std::vector<std::string> Differences(const SLoadedScene& loose, const SLoadedScene& packed) {
    std::vector<std::string> differences;
    for (const auto& [path, fields] : loose.objects) {
        const auto other = packed.objects.find(path);
        if (other == packed.objects.end())
            differences.push_back(path + " only in the text's load:\n" + fields);
        else if (other->second != fields)
            differences.push_back(path + "\n  from the text:\n" + fields + "  from the binary form:\n" + other->second);
    }
    for (const auto& [path, fields] : packed.objects)
        if (loose.objects.count(path) == 0)
            differences.push_back(path + " only in the binary form's load:\n" + fields);
    return differences;
}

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
        const TrackKeys keys = KeysOf(*scene, loaded.keys, loaded.error);
        Parse(std::string(text.GetBytes().begin(), text.GetBytes().end()), keys, loaded);
        scene->Clear();
        return loaded;
    }
};

// The comparison itself, on small texts: each change to the second load is reported.
TEST(DemoPackedFieldsComparison, SeesEveryChangeBothWays) {
    const std::string base = R"(<HIERARCHY>
<OBJECT CLASSNAME="CHierarchyRoot" GUID="1:0:0:0:0:0:0:0:0:0:1" NAME="root">
<OBJECT CLASSNAME="CScenario" GUID="1:0:0:0:0:0:0:0:0:0:2" NAME="Play">
<SCHEMA>
<PROPERTY NAME="Target">1:0:0:0:0:0:0:0:0:0:5</PROPERTY>
</SCHEMA>
<OBJECT CLASSNAME="CTrack" GUID="1:0:0:0:0:0:0:0:0:0:3" NAME="Track">
<OBJECT CLASSNAME="CKeyFloat" GUID="1:0:0:0:0:0:0:0:0:0:4" NAME="Key"/>
</OBJECT>
</OBJECT>
<OBJECT CLASSNAME="CLabel" GUID="1:0:0:0:0:0:0:0:0:0:5" NAME="Label">
<SCHEMA>
<PROPERTY NAME="Text">first line
second line</PROPERTY>
<PROPERTY NAME="Empty"/>
<PROPERTY NAME="Width">100</PROPERTY>
</SCHEMA>
</OBJECT>
<OBJECT CLASSNAME="CKeyTrigger" GUID="1:0:0:0:0:0:0:0:0:0:6" NAME="Inventory key">
<OBJECT CLASSNAME="CCallFunctionAction" GUID="1:0:0:0:0:0:0:0:0:0:7" NAME="Open">
<SCHEMA>
<PROPERTY NAME="Function">Open</PROPERTY>
</SCHEMA>
</OBJECT>
</OBJECT>
</OBJECT>
</HIERARCHY>
)";
    const std::string track = "1:0:0:0:0:0:0:0:0:0:3";
    const std::string keys = "keys 2\nkey 0 1 blend 0\nkey 0.5 2 blend 1\n";
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each difference names an object under the path and says how it differs.
    constexpr const char* kChanged = "from the binary form:";
    constexpr const char* kOnlyPacked = "only in the binary form's load";
    constexpr const char* kOnlyLoose = "only in the text's load";
    struct Case {
        const char* name;
        std::string text;
        std::string keys;
        std::string path;  // empty: no difference
        const char* how;
    };
    const Case cases[] = {
        {"the same load", base, keys, "", ""},
        {"an object only in the binary form's load",
         replaced("</OBJECT>\n</HIERARCHY>", "<OBJECT CLASSNAME=\"CLabel\" GUID=\"1:0:0:0:0:0:0:0:0:0:8\" NAME=\"New\"/>\n</OBJECT>\n</HIERARCHY>"),
         keys, "root.New", kOnlyPacked},
        {"an object with a child only in the text's load",
         replaced("<OBJECT CLASSNAME=\"CKeyTrigger\" GUID=\"1:0:0:0:0:0:0:0:0:0:6\" NAME=\"Inventory key\">\n<OBJECT CLASSNAME=\"CCallFunctionAction\" GUID=\"1:0:0:0:0:0:0:0:0:0:7\" NAME=\"Open\">\n<SCHEMA>\n<PROPERTY NAME=\"Function\">Open</PROPERTY>\n</SCHEMA>\n</OBJECT>\n</OBJECT>\n", ""),
         keys, "root.Inventory key", kOnlyLoose},
        {"a key's value", base, "keys 2\nkey 0 1 blend 0\nkey 0.5 3 blend 1\n", "root.Play.Track", kChanged},
        {"a key's time", base, "keys 2\nkey 0 1 blend 0\nkey 0.25 2 blend 1\n", "root.Play.Track", kChanged},
        {"a key's blend", base, "keys 2\nkey 0 1 blend 0\nkey 0.5 2 blend 0\n", "root.Play.Track", kChanged},
        {"a line of a value of several lines", replaced("second line", "second line changed"), keys, "root.Label",
         kChanged},
        {"an empty value", replaced("<PROPERTY NAME=\"Empty\"/>", "<PROPERTY NAME=\"Empty\">x</PROPERTY>"), keys,
         "root.Label", kChanged},
        {"a field of a keyboard key's action", replaced(">Open</PROPERTY>", ">Close</PROPERTY>"), keys,
         "root.Inventory key.Open", kChanged},
        {"a GUID naming another object", replaced(">1:0:0:0:0:0:0:0:0:0:5</PROPERTY>", ">1:0:0:0:0:0:0:0:0:0:6</PROPERTY>"),
         keys, "root.Play", kChanged},
    };
    SLoadedScene first;
    Parse(base, {{track, keys}}, first);
    ASSERT_EQ(first.objects.count("root.Play.Track.Key"), 0u) << "a track's key is a line of the track";
    for (const Case& c : cases) {
        SLoadedScene second;
        Parse(c.text, {{track, c.keys}}, second);
        const std::vector<std::string> differences = Differences(first, second);
        if (c.path.empty()) {
            EXPECT_TRUE(differences.empty()) << c.name << ": " << (differences.empty() ? "" : differences.front());
            continue;
        }
        // An object's children go with it.
        EXPECT_FALSE(differences.empty()) << c.name;
        for (const std::string& difference : differences)
            EXPECT_TRUE(difference.rfind(c.path, 0) == 0 && difference.find(c.how) != std::string::npos)
                << c.name << ": " << difference;
    }
}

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
    std::size_t keys = 0;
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
        for (const std::string& difference : Differences(loose, packed))
            ADD_FAILURE() << name << ": " << difference;
        keys += packed.keys;
    }
    // The demo's tracks hold some 270 keys (colours, positions, floats and flags).
    EXPECT_GT(keys, 200u);
}

} // namespace
} // namespace Velto
