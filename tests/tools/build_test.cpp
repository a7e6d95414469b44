/*
 * Tests how a build uses its resources sets group: the warning when platforms differ, the walk
 * over the group's sets and their devices, and the load description filled from the set that
 * matches a device. The warning tests choose the group through the reflected property and read the
 * result from the fixture's recording listener. The walking and loading tests hand the group over
 * directly with the setter.
 */
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "core/device_type_info_interface.h"
#include "io/load_info.h"

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class BuildTest : public BuildSettingsFixture {
protected:
    // Each call makes its own definitions node. The build keeps the default platform 0, so a group
    // for Windows agrees with it and one for another platform does not.
    std::shared_ptr<CBuildSettings_Build> NewBuild(const std::string& name = "Build") {
        auto builds = Add<CBuildSettings>("CBuildSettings_BuildDefinitions", "Builds", root);
        return Add<CBuildSettings_Build>("CBuildSettings_Build", name, builds);
    }
    // Chooses the group as the editor does: through the reference's property.
    static void ChooseGroup(CBuildSettings_Build& build, const std::shared_ptr<CHierarchyObject>& group) {
        const auto property = Property(build, "Resources Sets Group");
        ASSERT_TRUE(property);
        // The property takes a GUID, not a pointer; for a null group a default-made one is passed,
        // which clears the choice.
        ASSERT_TRUE(property->SetGuid(group ? group->GetGuid() : KYVE_GUID{}));
    }
};

TEST_F(BuildTest, AGroupOfAnotherPlatformIsReportedToTheEditorAndKept) {
    const auto build = NewBuild();
    const auto ios = Group(kPlatformIOS, "Phones");
    ChooseGroup(*build, ios);
    // The count is fatal because the next lines index the first message. Exactly one is expected,
    // so a warning given twice for one choice fails too.
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].kind, 1);
    EXPECT_EQ(listener.messages[0].title, "Wrong Resources Sets Group");
    // The group's platform is named first and the build's second.
    EXPECT_EQ(listener.messages[0].text,
              "Resources Sets Group added to build defines different platform (iOS) than build (Windows)");
    // The warning does not undo the choice: the mismatched group stays referenced.
    EXPECT_EQ(build->GetResourcesSetsGroup(), ios);
    // Changing the platform afterwards does not check again.
    ASSERT_TRUE(Property(*build, "Platform")->SetInt(kPlatformAndroid));
    EXPECT_EQ(listener.messages.size(), 1u);
}

TEST_F(BuildTest, PlatformsOutsideTheTableAreNamedUnknownInTheWarning) {
    const auto build = NewBuild();
    // The two numbers, -3 and 42, differ although both are shown as UNKNOWN. A warning still
    // comes, so the comparison is made on the platform numbers and not on their names.
    build->SetPlatform(-3);
    ChooseGroup(*build, Group(42, "Odd"));
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].text,
              "Resources Sets Group added to build defines different platform (UNKNOWN) than build (UNKNOWN)");
}

TEST_F(BuildTest, ClearingTheGroupOrChoosingOneOfTheBuildsPlatformReportsNothing) {
    const auto build = NewBuild();
    // The platform is set before the group because the check happens at the moment of choosing.
    build->SetPlatform(kPlatformMetro);
    ChooseGroup(*build, Group(kPlatformMetro, "Tablets"));
    EXPECT_TRUE(build->GetResourcesSetsGroup());
    ChooseGroup(*build, nullptr);
    EXPECT_FALSE(build->GetResourcesSetsGroup());
    // Something that is no group is not handed out.
    ChooseGroup(*build, Set(root, "NotAGroup"));
    // The property accepted the set's GUID, as ChooseGroup asserts, yet the getter gives null
    // because the object found is not a group. No message is raised either.
    EXPECT_FALSE(build->GetResourcesSetsGroup());
    EXPECT_TRUE(listener.messages.empty());
    // Without a core nothing hears the warning, and nothing breaks.
    SetEngineCore(nullptr);
    build->SetResourcesSetsGroup(Group(kPlatformIOS, "Elsewhere"));
    // The notification is sent by hand after the direct setter, so the platform check runs for
    // certain while no core is installed.
    build->OnNotification(Property(*build, "Resources Sets Group")->GetField());
    // Put back before the test ends, since TearDown clears the trees while a core is installed.
    SetEngineCore(&core);
    EXPECT_TRUE(listener.messages.empty());
}

TEST_F(BuildTest, WithoutAGroupThereAreNoSets) {
    const auto build = NewBuild();
    EXPECT_EQ(build->GetResourcesSetCount(), 0u);
    EXPECT_FALSE(build->GetResourcesSet(0));
    EXPECT_EQ(build->GetDeviceCount(), 0);
    EXPECT_EQ(build->GetDevice(0), nullptr);
    EXPECT_EQ(build->GetDevice(-1), nullptr);
    // With no sets there is nothing to fill from, and the call reports that by returning false.
    CLoadInfo info(nullptr);
    EXPECT_FALSE(info.FillFromBuildSettings(build.get(), "windows", "en"));
}

// A group that also holds a set below a set and a node of another class: count and index
// walk the same sets, none skipped and none empty.
TEST_F(BuildTest, CountAndIndexWalkTheGroupsOwnSetsPastNestedAndForeignChildren) {
    const auto group = Group(kPlatformWindows);
    const auto first = Set(group, "First");
    // This set lies one level too deep. Only direct children of the group count, so it must change
    // neither the count nor the indices.
    Set(first, "NestedInFirst");
    Add<CBuildSettings>("CBuildSettings_ResourcesLocation", "Foreign", group);
    const auto second = Set(group, "Second");
    const auto build = NewBuild();
    build->SetResourcesSetsGroup(group);

    ASSERT_EQ(build->GetResourcesSetCount(), 2u);
    EXPECT_EQ(build->GetResourcesSet(0), first);
    EXPECT_EQ(build->GetResourcesSet(1), second);
    EXPECT_FALSE(build->GetResourcesSet(2));
    // One device is expected for each counted set. The loop then checks that no index below the
    // count gives null, and index 2, the first past the end, does.
    ASSERT_EQ(build->GetDeviceCount(), 2);
    for (int index = 0; index < build->GetDeviceCount(); ++index)
        EXPECT_NE(build->GetDevice(index), nullptr) << index;
    EXPECT_EQ(build->GetDevice(2), nullptr);
}

TEST_F(BuildTest, TheLoadDescriptionTakesTheFirstSetWhoseDevicesNameTheDevice) {
    const auto group = Group(kPlatformWindows);
    const auto plain = Set(group, "Plain");
    Set(plain, "Nested");
    Add<CBuildSettings>("CBuildSettings_Deployment", "Deploy", group);
    const auto hd = Set(group, "Hd");
    const auto alsoHd = Set(group, "AlsoHd");
    // This set comes first and its device name is the beginning of the one asked for. It must
    // still be passed over, so names have to match in full.
    plain->SupportedDevices() = {"windows"};
    hd->SupportedDevices() = {"windows_1080p"};
    // Names the same device as the set before it. Its different font file is what would give it
    // away if the later match were taken.
    alsoHd->SupportedDevices() = {"windows_1080p"};
    ASSERT_TRUE(Property(*hd, "Fonts Definitions File")->SetString("hd.kyvefont"));
    ASSERT_TRUE(Property(*hd, "Text Files")->SetText("hd.xml"));
    ASSERT_TRUE(Property(*hd, "Max Zoom Factor", "HO")->SetFloat(1.5f));
    ASSERT_TRUE(Property(*hd, "Container", "Target format")->SetInt(2));
    ASSERT_TRUE(Property(*hd, "Dafault GenSize Factor")->SetFloat(0.75f));
    ASSERT_TRUE(Property(*alsoHd, "Fonts Definitions File")->SetString("other.kyvefont"));
    const auto build = NewBuild();
    ASSERT_TRUE(Property(*build, "Multivalue Groups")->SetText("Tablet"));
    build->SetResourcesSetsGroup(group);

    CLoadInfo info(nullptr);
    ASSERT_TRUE(info.FillFromBuildSettings(build.get(), "windows_1080p", "en"));
    EXPECT_EQ(info.GetFontDescription(), "hd.kyvefont");
    EXPECT_EQ(info.GetTextFiles(), Names{"hd.xml"});
    EXPECT_EQ(info.GetVideoExtension(), "mp4");
    EXPECT_FLOAT_EQ(info.GetFontSizeFactor(), 0.75f);
    // Index 1 is "HO", the second scene kind in registration order, which was raised to 1.5. Index
    // 0 was left alone and keeps the default of 1.
    EXPECT_FLOAT_EQ(info.GetZoomFactor(1), 1.5f);
    EXPECT_FLOAT_EQ(info.GetZoomFactor(0), 1.0f);
    EXPECT_TRUE(info.IsHD());
    // The set has not switched on its own groups yet, so the list comes from the build.
    EXPECT_EQ(info.GetListMember(), Names{"Tablet"});
    // The set's own groups when it says so.
    ASSERT_TRUE(Property(*hd, "Multivalue Groups")->SetText("Smallscreen"));
    ASSERT_TRUE(Property(*hd, "Use custom multivalue groups")->SetBool(true));
    CLoadInfo custom(nullptr);
    // A fresh object is filled, so nothing from the first call can remain in it. The group list
    // now comes from the set, although the build still holds "Tablet".
    ASSERT_TRUE(custom.FillFromBuildSettings(build.get(), "windows_1080p", "en"));
    EXPECT_EQ(custom.GetListMember(), Names{"Smallscreen"});
}

} // namespace
} // namespace Velto::Test
