/*
 * Checks that a build-settings tree comes back unchanged from the binary stream and from the XML
 * form. Each test fills a tree, describes it as text lines, saves it, loads the result into a
 * hierarchy that has no root yet, and compares the two descriptions. The comparison sees only what
 * Describe writes: paths, class names and the values of the build-settings fields.
 */
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "core/device_type_info_interface.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Every object of a tree as "path class", then each of its field lines.
std::vector<std::string> Describe(CHierarchy& tree) {
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    // The lines follow the order in which the tree hands out its objects, so a loaded tree with
    // the same nodes in another order does not compare equal.
    tree.CollectAllObjects(objects);
    std::vector<std::string> lines;
    for (const auto& object : objects) {
        const std::string path = object->GetFullPath();
        lines.push_back(path + " " + object->GetClassName());
        for (const std::string& line : FieldLines(*object))
            lines.push_back(path + " " + line);
    }
    return lines;
}

class BuildSettingsStreamsTest : public BuildSettingsFixture {
protected:
    void SetUp() override {
        BuildSettingsFixture::SetUp();
        // One profile carries atlas settings and the other none, both for platform 2. They can be
        // added after the base SetUp because the core shares this same porting manager.
        porting->Add("name=ipad\nplatform=2\nAtlas.Category.2.Configuration.Type=PVR\n"
                     "Atlas.Category.2.Configuration.Format=OGLPVRTC4\nAtlas.Category.2.Configuration.MaxSize=2048\n");
        porting->Add("name=iphone\nplatform=2\n");
    }

    // Groups, sets, builds, a deployment and a resources location, with values away from the
    // defaults in every layer.
    void BuildFullTree() {
        const auto group = Group(kPlatformIOS, "Apple");
        const auto set = Set(group, "Retina");
        // Runs before the explicit values below, so that no platform default can overwrite them.
        set->ApplyPlatformDefaults();
        ASSERT_TRUE(Property(*set, "Use custom multivalue groups")->SetBool(true));
        ASSERT_TRUE(Property(*set, "Multivalue Groups")->SetText("Tablet"));
        ASSERT_TRUE(Property(*set, "Default DPI")->SetFloat(132.0f));
        // The qualifier is needed here: "Square Only" exists once for each texture category, and
        // the name alone does not tell them apart.
        ASSERT_TRUE(Property(*set, "Square Only", "Best Quality")->SetBool(true));
        ASSERT_TRUE(Property(*set, "Textures DPI factor", "Diary")->SetFloat(0.5f));
        // This field and the next share a name and differ by qualifier. They are set to opposite
        // values, each the reverse of its default, so a stream that mixed them up or dropped one
        // would change the description.
        ASSERT_TRUE(Property(*set, "Use Velto Texture Format", "Font Atlas Format")->SetBool(false));
        ASSERT_TRUE(Property(*set, "Use Velto Texture Format")->SetBool(true));
        // 0.8125 is 13/16, which a binary float holds exactly, as it does 0.5 and 132. Text
        // conversion therefore has no rounding to hide or cause a difference.
        ASSERT_TRUE(Property(*set, "Dafault GenSize Factor")->SetFloat(0.8125f));
        ASSERT_TRUE(Property(*set, "Bit rate", "VoiceOver")->SetInt(9));
        ASSERT_TRUE(Property(*set, "Outside packages", "Fullscreen Video Target format")->SetBool(true));
        ASSERT_TRUE(Property(*set, "Fullscreen Video Source fromat")->SetBool(true));
        // A set left at its defaults stands beside the changed one, so loading must also keep the
        // values of one set out of the other.
        Set(group, "Plain");
        const auto builds = Add<CBuildSettings>("CBuildSettings_BuildDefinitions", "Builds", root);
        ASSERT_TRUE(Property(*builds, "Multivalue Groups")->SetText("Tablet,Smallscreen,Huge"));
        const auto build = Add<CBuildSettings_Build>("CBuildSettings_Build", "AppStore", builds);
        build->SetPlatform(kPlatformIOS);
        // The reference points across the tree to a node under another parent, and the loaded
        // build must find its own tree's group at the same path.
        build->SetResourcesSetsGroup(group);
        ASSERT_TRUE(Property(*build, "Languages")->SetString("en,de"));
        ASSERT_TRUE(Property(*build, "CE")->SetBool(false));
        ASSERT_TRUE(Property(*build, "Multivalue Groups")->SetText("Tablet"));
        const auto deployment = Add<CBuildSettings>("CBuildSettings_Deployment", "Deploy", root);
        ASSERT_TRUE(Property(*deployment, "Files to copy")->SetText("readme.txt,licence.txt"));
        ASSERT_TRUE(Property(*deployment, "Nant file")->SetString("deploy.build"));
        ASSERT_TRUE(Property(*deployment, "Nant targets")->SetText("pack"));
        ASSERT_TRUE(Property(*Add<CBuildSettings>("CBuildSettings_ResourcesLocation", "Where", root), "Path")
                        ->SetString("assets/hd"));
    }

    // Unlike NewTree it makes no root, because the loaders bring their own. It still joins the
    // fixture's list so that TearDown clears it.
    std::shared_ptr<CHierarchy> BareTree() {
        auto made = CreateHierarchy(true, false);
        trees.push_back(made);
        return made;
    }
};

TEST_F(BuildSettingsStreamsTest, AFullTreeSurvivesTheBinaryObjectStream) {
    BuildFullTree();
    const auto before = Describe(*tree);
    // Without a lower bound, two empty or nearly empty descriptions would compare equal and prove
    // nothing.
    ASSERT_GT(before.size(), 200u);
    auto writer = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(tree->SaveCompressed(writer));
    const auto loaded = BareTree();
    CMemoryStreamReader reader(writer->GetBytes());
    ASSERT_TRUE(loaded->LoadFromMemory(reader, true));
    EXPECT_EQ(Describe(*loaded), before);
    EXPECT_EQ(loaded->GetRoot()->GetClassName(), "CBuildSettings_Root");
}

TEST_F(BuildSettingsStreamsTest, AFullTreeSurvivesTheXmlObjectFormWhichOtherReadersAccept) {
    BuildFullTree();
    const auto before = Describe(*tree);
    CMemoryStreamWriter writer;
    ASSERT_TRUE(tree->SaveToXmlStream(writer));
    const std::string text(writer.GetBytes().begin(), writer.GetBytes().end());
    // Fields apart by qualifier only are written apart.
    EXPECT_NE(text.find("Font Atlas Format"), std::string::npos);
    EXPECT_NE(text.find("Dafault GenSize Factor"), std::string::npos);
    EXPECT_EQ(text.find("Copy settings from Target format"), std::string::npos) << "a valueless field";
    TempDir dir;
    WriteFileBytes(dir.File("settings.xml"), text);
    // A separate XML parser reads the file, so a mistake shared by the project's own writer and
    // reader cannot pass unnoticed. The test needs xmllint on the machine; the written text is
    // printed on failure.
    EXPECT_EQ(RunTool("xmllint --noout '" + dir.File("settings.xml") + "'"), 0) << text;

    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const auto node = LoadXML(&reader);
    ASSERT_TRUE(node);
    const auto loaded = BareTree();
    ASSERT_TRUE(loaded->LoadFromXml(*node));
    // Same measure as for the binary form, so both forms must keep the same fields.
    EXPECT_EQ(Describe(*loaded), before);
}

} // namespace
} // namespace Velto::Test
