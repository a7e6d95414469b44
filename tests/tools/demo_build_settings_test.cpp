#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "config/porting_manager.h"
#include "core/value_text.h"
#include "core/device_type_info_interface.h"
#include "io/load_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

const std::string kDemoSettings = VELTO_DEMO_DIR "/tools/build_settings.xml";
// The demo's objects take GUIDs of this prefix.
const std::string kDemoGuidPrefix = "2718281828:4590:4523:53:60:28:74:74:101:1:";

const std::regex kGuidText("-?[0-9]+(:-?[0-9]+){10}");

// Every GUID of the text as the engine writes the value it reads from it.
std::string WithGuidsAsRead(const std::string& text) {
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), kGuidText), end; it != end; ++it) {
        out.append(last, text.cbegin() + it->position());
        out += FormatGuid(ParseGuid(it->str()));
        last = text.cbegin() + it->position() + it->length();
    }
    out.append(last, text.cend());
    return out;
}

class DemoBuildSettingsTest : public BuildSettingsFixture {
protected:
    void SetUp() override {
        BuildSettingsFixture::SetUp();
        // The demo's device profiles: the engine's own catalogue.
        core.porting = std::make_shared<CPortingManager>();
    }

    // What the file holds, made afresh: a Windows group with one set filled by the
    // platform's defaults, and one build of that group.
    void MakeDemoTree() {
        const auto definitions = Add<CBuildSettings>("CBuildSettings_ResSetDefinitions", "ResourcesSets", root);
        const auto group = Add<CBuildSettings_ResSetGroup>("CBuildSettings_ResSetGroup", "Windows", definitions);
        const auto set = Set(group, "Desktop");
        set->ApplyPlatformDefaults();
        const auto builds = Add<CBuildSettings>("CBuildSettings_BuildDefinitions", "Builds", root);
        const auto build = Add<CBuildSettings_Build>("CBuildSettings_Build", "Demo", builds);
        build->SetResourcesSetsGroup(group);
    }

    static std::string SaveText(CHierarchy& from) {
        CMemoryStreamWriter writer;
        EXPECT_TRUE(from.SaveToXmlStream(writer));
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    }

    std::shared_ptr<CHierarchy> LoadDemoFile(const std::string& text) {
        CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
        const auto node = LoadXML(&reader);
        EXPECT_TRUE(node);
        auto loaded = CreateHierarchy(true, false);
        trees.push_back(loaded);
        EXPECT_TRUE(node && loaded->LoadFromXml(*node));
        return loaded;
    }

    template <class T>
    static std::shared_ptr<T> First(CHierarchy& in) {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        in.CollectAllObjects(objects);
        for (const auto& object : objects)
            if (auto found = DynamicCast<T>(object))
                return found;
        return nullptr;
    }
};

// VELTO_WRITE_GOLDENS=1 writes the file afresh, its GUIDs renumbered into the demo's prefix.
TEST_F(DemoBuildSettingsTest, TheFileIsWhatTheDefaultsMakeFromTheDemosProfiles) {
    MakeDemoTree();
    if (std::getenv("VELTO_WRITE_GOLDENS")) {
        std::string text = SaveText(*tree);
        std::map<std::string, std::string> renumbered;
        std::string out;
        auto last = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), kGuidText), end; it != end; ++it) {
            const std::string found = it->str();
            auto [entry, added] = renumbered.emplace(found, kDemoGuidPrefix + std::to_string(renumbered.size() + 1));
            out.append(last, text.cbegin() + it->position());
            out += entry->second;
            last = text.cbegin() + it->position() + it->length();
        }
        out.append(last, text.cend());
        std::filesystem::create_directories(std::filesystem::path(kDemoSettings).parent_path());
        WriteFileBytes(kDemoSettings, out);
    }
    const std::string text = ReadFileBytes(kDemoSettings);
    ASSERT_FALSE(text.empty()) << kDemoSettings;
    const auto loaded = LoadDemoFile(text);
    const auto madeSet = First<CBuildSettings_ResourcesSet>(*tree);
    const auto loadedSet = First<CBuildSettings_ResourcesSet>(*loaded);
    ASSERT_TRUE(madeSet && loadedSet);
    EXPECT_EQ(FieldLines(*loadedSet), FieldLines(*madeSet));
    const auto loadedBuild = First<CBuildSettings_Build>(*loaded);
    ASSERT_TRUE(loadedBuild);
    EXPECT_EQ(FieldLines(*loadedBuild), FieldLines(*First<CBuildSettings_Build>(*tree)));
    // Every GUID of the file is the demo's.
    int count = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), kGuidText), end; it != end; ++it, ++count)
        EXPECT_EQ(it->str().rfind(kDemoGuidPrefix, 0), 0u) << it->str();
    EXPECT_GE(count, 6);
}

TEST_F(DemoBuildSettingsTest, TheDemosBuildNamesItsOwnFontsAndTextsAndSavesBackTheSameText) {
    const std::string text = ReadFileBytes(kDemoSettings);
    ASSERT_FALSE(text.empty()) << kDemoSettings;
    const auto loaded = LoadDemoFile(text);
    const auto build = First<CBuildSettings_Build>(*loaded);
    ASSERT_TRUE(build);
    ASSERT_EQ(build->GetResourcesSetCount(), 1u);
    const auto set = build->GetResourcesSet(0);
    EXPECT_EQ(set->GetTargetPlatform(), kPlatformWindows);
    EXPECT_FALSE(set->IsHdSet());

    CLoadInfo info(nullptr);
    ASSERT_TRUE(info.FillFromBuildSettings(build.get(), "windows", "en"));
    EXPECT_EQ(info.GetFontDescription(), "fonts.kyvefont");
    EXPECT_EQ(info.GetTextFiles(), std::vector<std::string>{"text.xml"});
    EXPECT_EQ(info.GetVideoExtension(), "webm");
    EXPECT_EQ(info.GetListMember(), std::vector<std::string>{}) << "the build names no groups";
    // The files it names are the demo's.
    EXPECT_TRUE(std::filesystem::exists(VELTO_DEMO_DIR "/fonts.kyvefont"));
    EXPECT_TRUE(std::filesystem::exists(VELTO_DEMO_DIR "/Game/text.xml"));

    // Written again, the file reads the same, byte for byte, but for the spelling of its GUIDs:
    // the demo's numbers do not all fit the fields they are read into, and the writer spells
    // what was read.
    EXPECT_EQ(SaveText(*loaded), WithGuidsAsRead(text));
    TempDir dir;
    WriteFileBytes(dir.File("again.xml"), SaveText(*loaded));
    EXPECT_EQ(RunTool("xmllint --noout '" + dir.File("again.xml") + "'"), 0);
}

} // namespace
} // namespace Velto::Test
