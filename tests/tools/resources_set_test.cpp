/*
 * Checks what a resources set derives from its parent group and from the device profiles: target
 * platform, supported devices, atlas formats, zoom factors and text files. The fixture registers
 * the profiles as key=value text, a test then creates a set under the root, a group or nothing,
 * and ApplyPlatformDefaults() fills it. That call appends to the device list, so what the list
 * held beforehand affects the result, both in the devices and in the profile the formats are read
 * from.
 */
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "core/device_type_info_interface.h"

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// The profiles are shared by all tests below, and the order in which they are added is the order
// in which a set lists its devices. Changing a key here changes the expected formats further down.
class ResourcesSetTest : public BuildSettingsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first; the profiles are then added to its porting object.
        BuildSettingsFixture::SetUp();
        // The Windows profile gives every key of its first category; the second lacks its
        // sizes, and its booleans are no booleans.
        porting->Add("name=windows\nplatform=0\n"
                     "Atlas.Category.1.Configuration.Type=PVR\nAtlas.Category.1.Configuration.Format=OGL4444\n"
                     "Atlas.Category.1.Configuration.MaxSize=2048\nAtlas.Category.1.Configuration.FrameSize=3\n"
                     "Atlas.Category.1.Configuration.Dithering=true\nAtlas.Category.1.Configuration.SquareOnly=1\n"
                     "Atlas.Category.2.Configuration.Type=PKM\nAtlas.Category.2.Configuration.Format=Other\n"
                     "Atlas.Category.2.Configuration.Dithering=yes\n"
                     "Atlas.Category.2.Configuration.SquareOnly=maybe\n"
                     "Atlas.Category.4.Configuration.Type=Odd\nAtlas.Category.4.Configuration.Format=ETC1\n");
        // Neither size is given, so an iOS set falls back to 1024 and 1.
        porting->Add("name=ipad\nplatform=2\nAtlas.Category.1.Configuration.Type=PVR\n"
                     "Atlas.Category.1.Configuration.Format=OGLPVRTC4\n");
        // These values differ from the formats an Android set is expected to get, which proves
        // that the profile is not read for them.
        porting->Add("name=android_tablet\nplatform=3\nAtlas.Category.1.Configuration.Type=DDS\n"
                     "Atlas.Category.1.Configuration.Format=DXT5\nAtlas.Category.1.Configuration.MaxSize=4096\n");
        // Shares platform 0 with the windows profile but names only a container, so the two can be
        // told apart by their formats.
        porting->Add("name=windows_1080p\nplatform=0\nAtlas.Category.1.Configuration.Type=DDS\n");
        porting->Add("name=android_phone\nplatform=3\n");
    }
};

TEST_F(ResourcesSetTest, IsHdSetAsksForADesktopHdDeviceWithoutThePlainOne) {
    const auto set = Set(root);
    // A "_900p" or "_1080p" device makes the set HD unless the plain device of the same family is
    // listed too. Families are judged separately: windows cancels windows_900p, but macosx_900p
    // still counts. Names are case-sensitive, so "Windows_1080p" does not match.
    const struct {
        Names devices;
        bool hd;
    } cases[] = {
        {{"windows_900p", "windows_1080p"}, true},
        {{"windows_900p", "windows"}, false},
        {{"macosx_1080p"}, true},
        {{}, false},
        {{"windows_900p", "windows", "macosx_900p"}, true},
        {{"macosx_900p", "macosx"}, false},
        {{"Windows_1080p"}, false},
        {{"ipad"}, false},
    };
    for (const auto& c : cases) {
        // SupportedDevices() gives access to the set's own list, so each row replaces the devices
        // of the row before.
        set->SupportedDevices() = c.devices;
        EXPECT_EQ(set->IsHdSet(), c.hd) << ::testing::PrintToString(c.devices);
        EXPECT_EQ(set->IsHighDefinition(), c.hd);
    }
}

TEST_F(ResourcesSetTest, TheTargetPlatformIsTheParentGroupsAndWindowsWithoutOne) {
    EXPECT_EQ(Set(root, "Loose")->GetTargetPlatform(), 0);
    EXPECT_EQ(Set(Group(kPlatformQNX))->GetTargetPlatform(), kPlatformQNX);
    // A set below a set is no child of a group.
    const auto group = Group(kPlatformIOS, "Nested");
    // The inner set's parent is the outer set, so the iOS group two levels up has no effect and
    // the answer is 0, as without a group.
    EXPECT_EQ(Set(Set(group, "Outer"), "Inner")->GetTargetPlatform(), 0);
}

TEST_F(ResourcesSetTest, AnAndroidSetGetsTheFixedAtlasFormatsAndTheAndroidDevices) {
    const auto set = Set(Group(kPlatformAndroid));
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices(), (Names{"android_tablet", "android_phone"}));
    // The order is container, format, largest size, frame size, dithering, square only. The first
    // three categories share this value; the fourth has its own container, format and frame size.
    const SAtlasFormat packed{2, 5, 1024, 4, false, false};
    for (int category = 0; category < 3; ++category)
        EXPECT_EQ(set->GetAtlasFormat(category), packed) << category;
    EXPECT_EQ(set->GetAtlasFormat(3), (SAtlasFormat{1, 4, 1024, 1, false, false}));
    EXPECT_EQ(set->GetFontsDefinitionsFile(), "fonts.kyvefont");
    EXPECT_EQ(set->GetTextFiles(), Names{"text.xml"});
}

TEST_F(ResourcesSetTest, AWindowsSetReadsTheAtlasFormatsOfItsFirstDevicesProfile) {
    const auto set = Set(nullptr, "NoGroup");
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices(), (Names{"windows", "windows_1080p"}));
    // Categories count from 1 in the profile and from 0 here. PVR reads as 1 and OGL4444 as 3,
    // 2048 and 3 are taken as given, and both "true" and "1" count as true.
    EXPECT_EQ(set->GetAtlasFormat(0), (SAtlasFormat{1, 3, 2048, 3, true, true}));
    // Missing sizes: 1024 and 1; no boolean: false; an unknown format 7.
    EXPECT_EQ(set->GetAtlasFormat(1), (SAtlasFormat{2, 7, 1024, 1, false, false}));
    // A category the profile leaves out gets the first container and format.
    EXPECT_EQ(set->GetAtlasFormat(2), (SAtlasFormat{0, 0, 1024, 1, false, false}));
    // The unknown container "Odd" becomes 4, while its format ETC1 is still read as 5: one unknown
    // value does not spoil the other.
    EXPECT_EQ(set->GetAtlasFormat(3), (SAtlasFormat{4, 5, 1024, 1, false, false}));

    // Its first device decides, whatever the platform's first profile says.
    const auto hd = Set(Group(kPlatformWindows), "Hd");
    // Must be set before the defaults run, because the first entry chooses the profile.
    hd->SupportedDevices() = {"windows_1080p"};
    hd->ApplyPlatformDefaults();
    // With the windows profile this would be {1, 3, 2048, 3, true, true}. The 1080p profile gives
    // only DDS, which is 0, and the rest falls back.
    EXPECT_EQ(hd->GetAtlasFormat(0), (SAtlasFormat{0, 0, 1024, 1, false, false}));
    // The platform's devices are appended without a check for duplicates, so windows_1080p stands
    // twice.
    EXPECT_EQ(hd->GetSupportedDevices(), (Names{"windows_1080p", "windows", "windows_1080p"}));
}

TEST_F(ResourcesSetTest, WithoutAProfileEveryCategoryGetsTheDefaultFormat) {
    const auto set = Set(Group(kPlatformMetro));
    set->SupportedDevices() = {"nowhere"};
    // Taken before the defaults run, so the loop shows that a set without a matching profile keeps
    // its initial formats.
    const auto before = set->GetAtlasFormat(0);
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices(), Names{"nowhere"});
    for (int category = 0; category < 4; ++category)
        EXPECT_EQ(set->GetAtlasFormat(category), before) << category;
}

TEST_F(ResourcesSetTest, AnIosSetZoomsHoScenesTwiceAndAddsTheIosTexts) {
    const auto set = Set(Group(kPlatformIOS));
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices(), Names{"ipad"});
    EXPECT_EQ(set->GetAtlasFormat(0), (SAtlasFormat{1, 2, 1024, 1, false, false}));
    // Kind 1 alone gets the factor 2; the zoom factor follows the maximum, and the texture DPI
    // factor stays 1 for all ten kinds.
    for (int kind = 0; kind < 10; ++kind) {
        EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(kind), kind == 1 ? 2.0f : 1.0f) << kind;
        EXPECT_FLOAT_EQ(set->GetZoomFactor(kind), set->GetMaxZoomFactor(kind)) << kind;
        EXPECT_FLOAT_EQ(set->GetTexturesDpiFactor(kind), 1.0f) << kind;
    }
    // Kinds outside 0 to 9 answer 1 on either side of the range.
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(10), 1.0f);
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(-1), 1.0f);
    EXPECT_EQ(set->GetTextFiles(), (Names{"text.xml", "text_ios.xml"}));
    // Values the step does not own stay.
    EXPECT_FLOAT_EQ(set->GetDefaultDpi(), 100.0f);
    EXPECT_FLOAT_EQ(set->GetDefaultGenSizeFactor(), 1.0f);
}

TEST_F(ResourcesSetTest, RunningTheDefaultsTwiceListsTheDevicesTwiceAndTheTextsOnce) {
    const auto set = Set(Group(kPlatformIOS));
    set->ApplyPlatformDefaults();
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetSupportedDevices(), (Names{"ipad", "ipad"}));
    EXPECT_EQ(set->GetTextFiles(), (Names{"text.xml", "text_ios.xml"}));
}

TEST_F(ResourcesSetTest, CustomGroupsAreCopiedWhateverTheSwitch) {
    const auto set = Set(root);
    ASSERT_TRUE(Property(*set, "Multivalue Groups")->SetText("Tablet"));
    // The old entry must be gone afterwards: the call replaces the list and does not add to it.
    Names groups = {"stale"};
    // The return value is the switch, not whether groups were found. A caller has to look at it,
    // since the list is filled even when the answer is false.
    EXPECT_FALSE(set->GetCustomMultivalueGroups(groups));
    EXPECT_EQ(groups, Names{"Tablet"});
    ASSERT_TRUE(Property(*set, "Use custom multivalue groups")->SetBool(true));
    EXPECT_TRUE(set->GetCustomMultivalueGroups(groups));
    EXPECT_TRUE(set->UsesCustomMultivalueGroups());
    EXPECT_EQ(set->GetMultivalueGroups(), Names{"Tablet"});
}

TEST_F(ResourcesSetTest, WithoutAnEngineCoreTheDefaultsStillFillTheSet) {
    const auto set = Set(Group(kPlatformWindows));
    // The engine core is set globally, so it is put back right after the call, before anything
    // else can need it.
    SetEngineCore(nullptr);
    set->ApplyPlatformDefaults();
    SetEngineCore(&core);
    EXPECT_TRUE(set->GetSupportedDevices().empty());
    // Without the core no profile can be reached: devices stay empty and formats keep their
    // default-constructed value, but the text file is still set.
    EXPECT_EQ(set->GetAtlasFormat(0), (SAtlasFormat{}));
    EXPECT_EQ(set->GetTextFiles(), Names{"text.xml"});
}

} // namespace
} // namespace Velto::Test
