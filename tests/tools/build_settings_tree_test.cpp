/*
 * Pins down the build-settings classes as the reflection system and the editor see them: bases,
 * registered fields with their defaults and flags, descriptions, child lists and naming. Most
 * field checks go through OwnFieldRows, which flattens the fields a class adds to its base into
 * text rows that are compared whole and in order. Adding, moving or retyping a field therefore
 * means changing the expected rows here too. The remaining tests make real nodes in the fixture's
 * tree and question them through their own methods.
 */
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "core/device_type_info_interface.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "tools/buildsettings/deployment.h"
#include "tools/buildsettings/fonts.h"
#include "tools/buildsettings/resources_location.h"
#include "tools/buildsettings/texts.h"

namespace Velto::Test {
namespace {

using Rows = std::vector<std::string>;

// "qualifier|name|type|default|editor group|flags|second text" for each field the class
// registers itself, in registration order.
Rows OwnFieldRows(const std::string& className) {
    Rows rows;
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    // An unknown class gives one telling row instead of a crash, so the comparison in the calling
    // test fails with the class name in its output.
    if (!classInfo)
        return {"no class " + className};
    // Defaults are read from the class's default object, so the rows show what its constructor set
    // and not a separately kept table.
    const CRttiClass* prototype = classInfo->GetDefaultObject();
    // Inherited fields come first in the class's list and its own fields form the tail. With 10
    // fields of which 3 are its own, the loop starts at index 7.
    const std::size_t inherited = classInfo->GetFieldCount() - classInfo->GetOwnFieldCount();
    for (std::size_t index = inherited; index < classInfo->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = classInfo->GetField(index);
        const std::shared_ptr<CTypeInfo> type = field->GetValueType();
        std::string value;
        if (field->IsVector()) {
            // Elements are joined by commas inside brackets, so the build definitions' default
            // reads "[Tablet,Smallscreen]" and an empty vector "[]". The brackets also tell an
            // empty vector from an empty string.
            for (std::size_t element = 0; element < field->GetCount(prototype); ++element) {
                std::string text;
                field->ElementToString(prototype, element, text);
                value += (element ? "," : "") + text;
            }
            value = "[" + value + "]";
        } else if (!field->ToString(prototype, value)) {
            // A dash marks a field that cannot be turned into text, which differs from a field
            // whose text is empty.
            value = "-";
        }
        // The alternate form "%#x" writes 0x before a nonzero number but plain "0" for zero, which
        // is why the Path row of the resources location ends in "|0|" and the others in forms such
        // as "|0x20|".
        char flags[16];
        // Valueless fields are marked unstorable by the registry itself.
        std::snprintf(flags, sizeof flags, "%#x", field->GetFlags() & ~kFieldFlagsNotStorable);
        // A field without a value type is written as "none". The qualifier comes first and is
        // empty for most fields, hence the leading bar in many expected rows.
        rows.push_back(field->GetGroupPrefix() + "|" + field->GetName() + "|" + (type ? type->GetName() : "none") +
                       "|" + value + "|" + field->GetEditorGroup() + "|" + flags + "|" + field->GetSecondText());
    }
    return rows;
}

class BuildSettingsTreeTest : public BuildSettingsFixture {};

// Walks a table of class names and their direct bases. The resource layers form one chain, from
// the base through textures, fonts, texts, sounds and videos to the full set, so a layer put in
// the wrong place shows up as a wrong base name.
TEST_F(BuildSettingsTreeTest, AllSixteenClassesResolveByNameWithTheirBases) {
    const std::vector<std::pair<std::string, std::string>> classes = {
        {"CBuildSettings", "CHierarchyObject"},
        {"CBuildSettings_Root", "CHierarchyRoot"},
        {"CBuildSettings_ResSetDefinitions", "CBuildSettings"},
        {"CBuildSettings_ResSetGroup", "CBuildSettings"},
        {"CBuildSettings_BuildDefinitions", "CBuildSettings"},
        {"CBuildSettings_ResourcesSetBase", "CBuildSettings"},
        {"CBuildSettings_Textures", "CBuildSettings_ResourcesSetBase"},
        {"CBuildSettings_Fonts", "CBuildSettings_Textures"},
        {"CBuildSettings_Texts", "CBuildSettings_Fonts"},
        {"CBuildSettings_Sounds", "CBuildSettings_Texts"},
        {"CBuildSettings_Videos", "CBuildSettings_Sounds"},
        {"CBuildSettings_ResourcesSet", "CBuildSettings_Videos"},
        {"CBuildSettings_Parameters", "CBuildSettings"},
        {"CBuildSettings_Build", "CBuildSettings_Parameters"},
        {"CBuildSettings_Deployment", "CBuildSettings"},
        {"CBuildSettings_ResourcesLocation", "CBuildSettings"},
    };
    for (const auto& [name, base] : classes) {
        const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(name);
        ASSERT_TRUE(classInfo) << name;
        // The base must exist before its name is read; the fatal check stops the test instead of
        // dereferencing null.
        ASSERT_TRUE(classInfo->GetBaseClass()) << name;
        EXPECT_EQ(classInfo->GetBaseClass()->GetName(), base) << name;
        EXPECT_EQ(classInfo->GetClassFlags(), 0u) << name;
        EXPECT_TRUE(classInfo->IsCreatable()) << name;
        // Made by name, an object is of its class.
        const auto object = tree->NewObject("Made", name, root);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->GetClassName(), name);
        // Taken out again so that the next class can use the same name under the same parent.
        tree->GetRoot()->RemoveChild(object);
    }
    // The root class makes a tree's root.
    EXPECT_EQ(root->GetClassName(), "CBuildSettings_Root");
}

TEST_F(BuildSettingsTreeTest, TheContainerGroupAndBuildFieldsAreRegisteredAsTheirTablesSay) {
    EXPECT_EQ(OwnFieldRows("CBuildSettings"), Rows{});
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Root"), Rows{});
    EXPECT_EQ(OwnFieldRows("CBuildSettings_ResSetDefinitions"), Rows{});
    EXPECT_EQ(OwnFieldRows("CBuildSettings_ResSetGroup"), (Rows{"|Target platform|int32|0||0x60|"}));
    EXPECT_EQ(OwnFieldRows("CBuildSettings_BuildDefinitions"),
              (Rows{"|Multivalue Groups|string|[Tablet,Smallscreen]||0x20|"}));
    EXPECT_EQ(OwnFieldRows("CBuildSettings_ResourcesSetBase"),
              (Rows{"|Supported devices|string|[]||0x60|", "|Use custom multivalue groups|bool|0|Maps|0x20|",
                    "|Multivalue Groups|string|[]|Maps|0x60|"}));
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Parameters"),
              (Rows{"|CE|bool|1|Parameters|0x20|", "|Final quality|bool|1|Parameters|0x20|",
                    "|Languages|string|all|Parameters|0x20|", "|Publisher|string|ZW|Parameters|0x20|",
                    "|Packages save path|string|veltobuild/packs/|Parameters|0x20|",
                    "|Enable build cache|bool|0|Parameters|0x20|", "|Resources unpacked|bool|0|Parameters|0x20|",
                    "|Strategy guide|bool|1|Parameters|0x20|"}));
    const Rows build = OwnFieldRows("CBuildSettings_Build");
    // The size is fatal because the lines below index into the rows.
    ASSERT_EQ(build.size(), 3u);
    EXPECT_EQ(build[0], "|Platform|int32|0||0x60|");
    EXPECT_EQ(build[1], "|Multivalue Groups|string|[]||0x60|");
    // Only the two ends of this row are compared, which leaves the reference's type name and
    // default text open. The first 22 characters are the empty qualifier and the field name with
    // its bars; the last 7 are the empty editor group, the flags and the empty second text.
    EXPECT_EQ(build[2].substr(0, 22), "|Resources Sets Group|");
    EXPECT_EQ(build[2].substr(build[2].size() - 7), "||0x20|");
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Deployment"),
              (Rows{"|Files to copy|string|[]||0x20|", "|Nant file|string|||0x20|",
                    "|Nant targets|string|[]||0x20|"}));
    EXPECT_EQ(OwnFieldRows("CBuildSettings_ResourcesLocation"), (Rows{"|Path|string|||0|"}));
    // The full set adds no field of its own: everything it holds comes from the layers below it.
    EXPECT_EQ(OwnFieldRows("CBuildSettings_ResourcesSet"), Rows{});
}

TEST_F(BuildSettingsTreeTest, TheResourcesSetLayersRegisterTheirFieldsKindByKind) {
    const char* categories[] = {"Compressed", "Optimize For Size", "Optimize For Size (gradients)", "Best Quality"};
    // The expected rows grow in registration order: one DPI row, four categories of 6 rows, one
    // format switch, then ten scene kinds of 2 rows. That makes 1 + 24 + 1 + 20 = 46 rows.
    Rows textures = {"|Default DPI|float|100|Textures|0x20|"};
    for (const char* q : categories) {
        const std::string c = q;
        textures.insert(textures.end(),
                        {c + "|Container Format|int32|0|Atlas Format|0x60|", c + "|Texture Format|int32|0|Atlas Format|0x60|",
                         c + "|Max Size|int32|1024|Atlas Format|0x20|", c + "|Frame Size|int32|1|Atlas Format|0x20|",
                         c + "|Dithering|bool|0|Atlas Format|0x20|", c + "|Square Only|bool|0|Atlas Format|0x20|"});
    }
    // This row has no qualifier and a default of 0. The fonts layer registers the same name under
    // "Font Atlas Format" with a default of 1, so the qualifier decides which one a lookup means.
    textures.push_back("|Use Velto Texture Format|bool|0|Atlas Format|0x20|");
    // The order of the kinds counts as well as their names, since the rows are compared position
    // by position.
    for (const char* kind : {"Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog",
                             "Unspecified", "HUD"}) {
        const std::string k = kind;
        textures.push_back(k + "|Textures DPI factor|float|1|Scene Zooming|0x20|");
        textures.push_back(k + "|Max Zoom Factor|float|1|Scene Zooming|0x20|");
    }
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Textures"), textures);
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Fonts"),
              (Rows{"|Fonts Definitions File|string||Fonts|0x24|Fonts definitions file (*.kyvefont)",
                    "|Dafault GenSize Factor|float|1|Fonts|0x20|",
                    "Font Atlas Format|Use Velto Texture Format|bool|1|Fonts|0x20|"}));
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Texts"),
              (Rows{"|Text Files|string|[]|Texts|0x24|Localization texts file (*.xml)"}));
    Rows sounds;
    // Three audio kinds of 6 rows give 18, with the same defaults for each kind.
    for (const char* kind : {"Sound", "VoiceOver", "Music"}) {
        const std::string k = kind;
        sounds.insert(sounds.end(), {k + "|Preset|int32|0|Audio|0x60|", k + "|Container Type|int32|0|Audio|0x60|",
                                     k + "|Codec|int32|0|Audio|0x60|", k + "|Sample rate|int32|5|Audio|0x60|",
                                     k + "|Mono|bool|0|Audio|0x20|", k + "|Bit rate|int32|0|Audio|0x60|"});
    }
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Sounds"), sounds);
    Rows videos;
    // The same 12 rows are expected for normal and fullscreen video, under different names. The
    // source switch carries no qualifier, so its two names must differ, while the target fields
    // share names and differ by qualifier. The first pair spells out its type because the bare
    // braces of the second do not tell the compiler what to build.
    for (const auto& [source, q] : {std::pair<std::string, std::string>{"Source fromat", "Target format"},
                                    {"Fullscreen Video Source fromat", "Fullscreen Video Target format"}}) {
        videos.insert(videos.end(),
                      {"|" + source + "|bool|0|Videos|0x20|", q + "|Container|int32|0|Videos|0x60|",
                       q + "|Codec|int32|0|Videos|0x60|", q + "|Codec profile|int32|2|Videos|0x60|",
                       q + "|Codec level|int32|30|Videos|0x20|", q + "|Reference frames|int32|1|Videos|0x20|",
                       q + "|Reference bitrate|int32|4000|Videos|0x20|", q + "|Min bitrate|int32|1000|Videos|0x20|",
                       q + "|Max bitrate|int32|10000|Videos|0x20|", q + "|Max buffer size|int32|10000|Videos|0x20|",
                       q + "|Scale from original|float|1|Videos|0x20|", q + "|Outside packages|bool|0|Videos|0x20|"});
    }
    // The one row with no type and no value: it appears once, only on the fullscreen side, and
    // brings the total to 25.
    videos.push_back("Fullscreen Video Target format|Copy settings from Target format|none|-|Videos|0x80000|");
    EXPECT_EQ(OwnFieldRows("CBuildSettings_Videos"), videos);
    // OwnFieldRows masks the unstorable bits out of its flags column, so they have to be checked
    // here on the field itself.
    const auto copy = FindFieldQualified(*FindClass("CBuildSettings_Videos"), "Copy settings from Target format",
                                         "Fullscreen Video Target format");
    ASSERT_TRUE(copy);
    // Comparing with the whole mask demands that every one of its bits is set; a plain nonzero
    // test would accept a part of them.
    EXPECT_EQ(copy->GetFlags() & kFieldFlagsNotStorable, kFieldFlagsNotStorable) << "never saved";
}

TEST_F(BuildSettingsTreeTest, DescriptionsDecimalsAndStepsAreThoseOfTheTables) {
    // The lookups start from the most derived class, which registers nothing itself, so each case
    // also shows that an inherited field is found by name and qualifier.
    const auto classInfo = FindClass("CBuildSettings_ResourcesSet");
    ASSERT_TRUE(classInfo);
    struct Case {
        const char* qualifier;
        const char* name;
        const char* description;
        int decimals;  // -1: not checked
        float step;    // 0: not checked
    };
    const Case cases[] = {
        {"Zoom", "Textures DPI factor", "Factor used to determine target DPI of textures used on scene of type Zoom", 5,
         0.1f},
        {"HUD", "Max Zoom Factor", "Specifies how much the scene can be zoomed by the user", 5, 0.1f},
        {"", "Dafault GenSize Factor",
         "Default scale of fonts for this resources set. This can be overwritten by gensize setting for specific font",
         5, 0},
        {"Target format", "Scale from original", "Scale of a target movies in reference to its originals", 4, 0},
        {"Best Quality", "Max Size", "Maximum size of altas texture", -1, 0},
        {"", "Default DPI", "", -1, 0},
        {"Music", "Preset", "Predefined audio settings", -1, 0},
        {"", "Source fromat",
         "If checked no conversion is performed and repository files will be copied to package", -1, 0},
        {"Fullscreen Video Target format", "Copy settings from Target format", "", -1, 0},
    };
    for (const Case& c : cases) {
        const auto field = FindFieldQualified(*classInfo, c.name, c.qualifier);
        ASSERT_TRUE(field) << c.name;
        // Compared in every case, so an empty string in the table demands that the field has no
        // description; it does not mean "not checked".
        EXPECT_EQ(field->GetDescription(), c.description) << c.name;
        // Zero is a possible precision, so the mark for "not checked" has to be negative. For the
        // step zero does that job, and only the two scene zoom cases check it.
        if (c.decimals >= 0)
            EXPECT_EQ(field->GetPrecision(), c.decimals) << c.name;
        if (c.step > 0)
            EXPECT_FLOAT_EQ(field->GetStep(), c.step) << c.name;
    }
    const auto build = FindClass("CBuildSettings_Build");
    // The last argument is the qualifier; empty, it asks for the field registered without one.
    EXPECT_EQ(FindFieldQualified(*build, "Resources Sets Group", "")->GetDescription(),
              "Reference to resources sets group object. That object must have same target platform as this build");
    EXPECT_EQ(FindFieldQualified(*build, "Publisher", "")->GetDescription(), "");
}

// One set is renamed again and again, so each row starts from the name the row before it left. A
// run of any length becomes a single underscore, and separate runs are handled separately:
// "x_____y__z" gives "x_y_z". Single underscores stay as they are, which the last row shows.
TEST_F(BuildSettingsTreeTest, RenamingCollapsesEveryRunOfUnderscores) {
    const auto set = Set(root, "Start");
    const struct {
        const char* asked;
        const char* given;
    } cases[] = {{"Set__HD", "Set_HD"}, {"a___b", "a_b"}, {"__", "_"}, {"x_____y__z", "x_y_z"},
                 {"Plain_name", "Plain_name"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(set->Rename(c.asked)) << c.asked;
        EXPECT_EQ(set->GetName(), c.given) << c.asked;
    }
    // The hierarchy's own answer comes back: a sibling holds the collapsed name.
    Set(root, "Taken_name");
    // "Taken__name" as typed is free; only its collapsed form "Taken_name" belongs to the sibling.
    // The refusal therefore shows that collapsing comes before the hierarchy checks for a clash.
    EXPECT_FALSE(set->Rename("Taken__name"));
    // A refused rename leaves the old name, here the one from the table's last row.
    EXPECT_EQ(set->GetName(), "Plain_name");
}

// Asks each kind of node which children the editor may create below it and how it answers three
// yes-or-no questions. Only the definitions nodes and the group offer a child, one class each; the
// others add nothing to the list.
TEST_F(BuildSettingsTreeTest, NodesListTheChildTheyMakeAndAnswerTheEditorsQuestions) {
    struct Case {
        const char* className;
        Rows appended;  // "class|display"
        bool a, b, c;
    };
    const Case cases[] = {
        {"CBuildSettings", {}, false, false, false},
        {"CBuildSettings_ResSetDefinitions", {"CBuildSettings_ResSetGroup|Resources Sets Group"}, false, false, false},
        {"CBuildSettings_ResSetGroup", {"CBuildSettings_ResourcesSet|Resources Set"}, true, true, true},
        {"CBuildSettings_BuildDefinitions", {"CBuildSettings_Build|Build"}, false, false, false},
        {"CBuildSettings_Build", {}, true, true, false},
        {"CBuildSettings_ResourcesSet", {}, true, true, false},
        {"CBuildSettings_Parameters", {}, false, false, false},
        {"CBuildSettings_Deployment", {}, false, false, false},
        {"CBuildSettings_ResourcesLocation", {}, false, false, false},
    };
    for (const Case& c : cases) {
        const auto node = DynamicCast<CBuildSettings>(tree->NewObject("Node", c.className, root));
        ASSERT_TRUE(node) << c.className;
        // The list starts with a foreign pair to show that a node appends to what is there and
        // neither clears the list nor writes in front.
        CreatableChildList list = {{"Earlier", "Pair"}};
        node->ListCreatableChildren(list);
        Rows appended;
        // Makes sure there is an entry before front() is called, which would be undefined on an
        // empty list.
        ASSERT_GE(list.size(), 1u);
        EXPECT_EQ(list.front(), (std::pair<std::string, std::string>{"Earlier", "Pair"})) << c.className;
        // Starts at 1 to skip the pair put in beforehand, leaving only what the node itself added.
        for (std::size_t index = 1; index < list.size(); ++index)
            appended.push_back(list[index].first + "|" + list[index].second);
        EXPECT_EQ(appended, c.appended) << c.className;
        EXPECT_EQ(node->EditorOptionA(), c.a) << c.className;
        EXPECT_EQ(node->EditorOptionB(), c.b) << c.className;
        EXPECT_EQ(node->EditorOptionC(), c.c) << c.className;
        // Removed so that the next class can be made as "Node" under the same root.
        root->RemoveChild(node);
    }
}

// Index 6 is the last with a name of its own. 7 lies just past the end and -1 just before the
// start, so both bounds of the lookup are tested.
TEST_F(BuildSettingsTreeTest, PlatformIndicesOutsideTheTableAreUnknown) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Windows"}, {2, "iOS"}, {6, "QNX"}, {7, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetPlatformName(c.index), c.name) << c.index;
}

// Reads the defaults through the classes' own accessors, where the registration tests read them
// through the fields. A default changed in a constructor has to be changed in both places.
TEST_F(BuildSettingsTreeTest, NewNodesStartWithTheirDefaults) {
    const auto group = Group(kPlatformWindows);
    // Made with Add because Group sets a platform itself and would hide the default. The node
    // hangs directly below the root, so a group can also be made outside a definitions node.
    EXPECT_EQ(Add<CBuildSettings_ResSetGroup>("CBuildSettings_ResSetGroup", "Fresh", root)->GetTargetPlatform(), 0);
    const auto builds = Add<CBuildSettings_BuildDefinitions>("CBuildSettings_BuildDefinitions", "Builds", root);
    // The definitions start with two multivalue groups, whereas the build made below them starts
    // with none: it does not take over its parent's list.
    EXPECT_EQ(builds->GetMultivalueGroups(), (std::vector<std::string>{"Tablet", "Smallscreen"}));
    const auto build = Add<CBuildSettings_Build>("CBuildSettings_Build", "Build", builds);
    EXPECT_TRUE(build->IncludesCe());
    EXPECT_TRUE(build->IsFinalQuality());
    EXPECT_TRUE(build->IncludesStrategyGuide());
    EXPECT_FALSE(build->IsBuildCacheEnabled());
    EXPECT_FALSE(build->AreResourcesUnpacked());
    EXPECT_EQ(build->GetLanguages(), "all");
    EXPECT_EQ(build->GetPackagesSavePath(), "veltobuild/packs/");
    EXPECT_EQ(build->GetPublisher(), "ZW");
    // Platform 0 is "Windows" in the name table, so a new build already counts as a Windows build
    // before anyone chooses a platform.
    EXPECT_EQ(build->GetPlatform(), 0);
    EXPECT_TRUE(build->GetMultivalueGroups().empty());
    // A null group is the normal state of a new build, so callers have to test for it.
    EXPECT_FALSE(build->GetResourcesSetsGroup());
    const auto deployment = Add<CBuildSettings_Deployment>("CBuildSettings_Deployment", "Deploy", root);
    EXPECT_TRUE(deployment->GetFilesToCopy().empty());
    EXPECT_TRUE(deployment->GetNantFile().empty());
    EXPECT_TRUE(deployment->GetNantTargets().empty());
    EXPECT_TRUE(Add<CBuildSettings_ResourcesLocation>("CBuildSettings_ResourcesLocation", "Where", root)->GetPath().empty());
}

} // namespace
} // namespace Velto::Test
