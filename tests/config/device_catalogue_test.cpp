/*
 * Pins the built-in device catalogue to expected values: identifiers, names, resolutions and text
 * settings. Lookups go through the porting manager, which hands out shared pointers to the same
 * entries as the global list, so identity can be checked by comparing pointers. Further tests
 * cover the parsing of resolution lists, the choice of a desktop device from the screen height,
 * and how a single device description treats letter case and null pointers. Since the entries are
 * shared, the tests only read them and do their writing on a separate object.
 */
#include "config/device_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/device_type_info.h"
#include "config/porting_manager.h"
#include "core/resource_names.h"

namespace Velto {
namespace {

// The catalogue has no outside source: these expectations are transcribed from the device table.

std::shared_ptr<IDeviceTypeInfo> Device(const char* name) {
    return CPortingManager().FindDeviceTypeByName(name);
}

TEST(DeviceCatalogueTest, FortyFiveDevicesInIdOrderWithUniqueNames) {
    const DeviceTypeList& list = GetDeviceTypeList();
    ASSERT_EQ(list.size(), 45u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Identifiers start at 1 and follow the list order: index 0 has id 1 and index 44 has id
        // 45. Inserting a device in the middle would shift every later id.
        EXPECT_EQ(list[i]->GetId(), static_cast<int>(i + 1));
        EXPECT_FALSE(list[i]->GetResolutions().empty()) << list[i]->GetName();
        names.insert(list[i]->GetName());
    }
    // The set drops duplicates, so 45 entries here mean that no two devices share a name.
    EXPECT_EQ(names.size(), 45u);
    // Repeated calls return the same list object, not a fresh one. The manager returns a copy of
    // the list, but the pointers in it lead to the same devices.
    EXPECT_EQ(&GetDeviceTypeList(), &list);
    EXPECT_EQ(GetDeviceTypeList()[0], list[0]);

    CPortingManager manager;
    DeviceTypeList copy = manager.GetDeviceTypes();
    ASSERT_EQ(copy.size(), 45u);
    EXPECT_EQ(copy[44], list[44]);
}

TEST(DeviceCatalogueTest, LookUpByNameAndId) {
    CPortingManager manager;
    auto windows900 = manager.FindDeviceTypeByName("windows_900p");
    ASSERT_TRUE(windows900);
    EXPECT_EQ(windows900->GetId(), 40);
    EXPECT_EQ(windows900->GetPlatform(), kPlatformWindows);
    EXPECT_STREQ(windows900->GetDisplayName(), "Windows 900p");
    ASSERT_EQ(windows900->GetResolutions().size(), 3u);
    EXPECT_EQ(windows900->GetResolutions()[2].width, 1366);
    EXPECT_EQ(windows900->GetResolutions()[2].height, 768);

    // Differs from an existing name only in its first letter, so the lookup by name is
    // case-sensitive. Empty and null names find nothing instead of failing.
    EXPECT_FALSE(manager.FindDeviceTypeByName("Windows"));
    EXPECT_FALSE(manager.FindDeviceTypeByName(""));
    EXPECT_FALSE(manager.FindDeviceTypeByName(nullptr));
    // 46 and 0 lie just outside the valid ids 1 to 45.
    EXPECT_FALSE(manager.FindDeviceTypeById(46));
    EXPECT_FALSE(manager.FindDeviceTypeById(0));
    // Compares pointers: both lookups must reach the very same object, not two equal ones.
    EXPECT_EQ(manager.FindDeviceTypeById(9), manager.FindDeviceTypeByName("ipad3"));
    EXPECT_STREQ(manager.FindDeviceTypeById(31)->GetDisplayName(), "Kindle Fire HD 8,9\"");
    EXPECT_STREQ(manager.FindDeviceTypeById(15)->GetDisplayName(), "Android_ETC_320p_Smartphone");
}

TEST(DeviceCatalogueTest, ResolutionsOfTheTable) {
    struct Case {
        const char* name;
        int count;
        int width, height;
        float scale;
    } cases[] = {
        {"windows", 3, 1024, 768, 1.0f},  {"macosx", 2, 1024, 768, 1.0f},   {"iphone4", 1, 480, 320, 2.0f},
        {"iphone5", 1, 568, 320, 2.0f},   {"ipad3", 1, 1024, 768, 2.0f},    {"kindle_fire", 1, 1024, 580, 1.0f},
        {"metro", 2, 1024, 768, 1.0f},    {"nook_hd_plus", 1, 1920, 1280, 1.0f},
        {"blackberry_q10", 1, 720, 720, 1.0f},
    };
    for (const Case& c : cases) {
        auto device = Device(c.name);
        ASSERT_TRUE(device) << c.name;
        const auto& resolutions = device->GetResolutions();
        // Stops the test on a wrong count, before the first entry is read. Only that entry is
        // compared in full; the others are covered by the count.
        ASSERT_EQ(static_cast<int>(resolutions.size()), c.count) << c.name;
        EXPECT_EQ(resolutions[0].width, c.width) << c.name;
        EXPECT_EQ(resolutions[0].height, c.height) << c.name;
        EXPECT_FLOAT_EQ(resolutions[0].scale, c.scale) << c.name;
    }
}

TEST(DeviceCatalogueTest, SettingsOfTheTable) {
    // Values are compared as text, so "0.750" and "0.75" would differ. An absent key gives a null
    // pointer, which is not the same as a setting that is present but empty.
    struct Case {
        const char* device;
        const char* key;
        const char* value; // null: absent
    } cases[] = {
        {"android_smartphone_low", "AtlasDownscaleFactor.SceneType(HO)", "0.750"},
        {"android_smartphone_low", "AtlasDownscaleFactor.SceneType(Dialog)", "0.375"},
        {"android_smartphone_low", "MaxVideoSize", "512:512"},
        {"android_smartphone_low", "LowResourcesResolution", "480:320"},
        {"blackberry_q10", "DPI", "330.0"},
        {"blackberry_q10", "MaxVideoSize", nullptr},
        {"blackberry_q10", "AtlasDownscaleFactor.SceneType(HO)", nullptr},
        {"blackberry_z10", "DPI", "356.0"},
        {"windows", "DPI", "96.0"},
        {"windows", "DragOffset", "0:0"},
        {"windows", "Dictionaries", "text.xml"},
        {"windows", "MaxZoomFactor.SceneType(Mainmenu)", "1.0"},
        {"windows", "LowResourcesResolution", nullptr},
        {"windows", "MaxVideoSize", nullptr},
        {"iphone", "AtlasDownscaleFactor.SceneType(Cutscene)", "0.42"},
        {"iphone", "AtlasDownscaleFactor.SceneType(Diary)", "0.5"},
        {"iphone", "MaxZoomFactor.SceneType(Location)", "2.0"},
        {"iphone", "MaxZoomFactor.SceneType(Cutscene)", "1.0"},
        {"iphone4", "AtlasDownscaleFactor.SceneType(Mainmenu)", "0.84"},
        {"ipad", "MaxZoomFactor.SceneType(HO)", "1.8"},
        {"ipad", "LowResourcesResolution", "0:0"},
        {"ipad3", "DPI", "264.0"},
        {"android_smartphone", "AtlasDownscaleFactor.SceneType(HO)", "1.0"},
        {"android_smartphone", "AtlasDownscaleFactor.SceneType(Zoom)", "0.625"},
        {"kindle_fire", "AtlasDownscaleFactor.SceneType(Minigame)", "1.0"},
        {"kindle_fire", "AtlasDownscaleFactor.SceneType(Diary)", "0.8"},
        {"kindle_fire", "Dictionaries", "text.xml,text_ios.xml,text_kindle_fire.xml"},
        {"metro", "Dictionaries", "text.xml,text_ios.xml,text_metro.xml"},
        {"Android_PVR_720p_Smartphone", "DPI", "285.0"},
        {"Android_PVR_720p_Smartphone", "MaxZoomFactor.SceneType(HO)", nullptr},
        {"phone8_720p", "DPI", "332.0"},
    };
    for (const Case& c : cases) {
        auto device = Device(c.device);
        ASSERT_TRUE(device) << c.device;
        const char* value = device->GetValue(c.key);
        if (c.value)
            EXPECT_STREQ(value, c.value) << c.device << " " << c.key;
        else
            EXPECT_EQ(value, nullptr) << c.device << " " << c.key;
    }
}

TEST(DeviceCatalogueTest, EveryAtlasAndZoomKeyOrNone) {
    // A device has either all sixteen scene-kind keys or none of them.
    for (const auto& device : GetDeviceTypeList()) {
        // Counts the keys that are present, two for each scene kind: 8 kinds give 16. Any number
        // in between means that a device was given only part of its settings. A new scene kind
        // would change the 16 below as well.
        int present = 0;
        for (int kind = 0; kind < kSceneKindsWithDeviceSettings; ++kind) {
            present += device->GetValue(GetAtlasDownscaleFactorKey(kind).c_str()) != nullptr;
            present += device->GetValue(GetMaxZoomFactorKey(kind).c_str()) != nullptr;
        }
        EXPECT_TRUE(present == 0 || present == 16) << device->GetName();
        EXPECT_NE(device->GetValue("DragOffset"), nullptr) << device->GetName();
        EXPECT_NE(device->GetValue("DPI"), nullptr) << device->GetName();
    }
}

TEST(DeviceCatalogueTest, ParseResolutionListSkipsBadPieces) {
    // A bad piece is dropped without affecting its neighbours. Width, height and scale must all be
    // there and be greater than zero, with x and the colon in their places: "320x240" has no scale
    // and "1024:768x1" has its separators swapped. Blanks around a piece are allowed, and numbers
    // too large for their type are refused, not clamped.
    struct Case {
        const char* text;
        std::vector<SDeviceResolution> expected;
    } cases[] = {
        {"1024x768:1, 800x0:1, 640x:1, 320x240", {{1024, 768, 1.0f}}},
        {" 480x320:2 ,568x320:1.5", {{480, 320, 2.0f}, {568, 320, 1.5f}}},
        {"", {}},
        {"x768:1, 1024x768:0, 1024x768:, 1024x768:-1, -5x768:1, 1024:768x1", {}},
        {"1024x768:1,,", {{1024, 768, 1.0f}}},
        {"99999999999x768:1, 1024x768:1e99", {}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry of its own to show that parsing replaces the contents
        // instead of adding to them, even when no piece is valid.
        std::vector<SDeviceResolution> list = {{1, 1, 1.0f}};
        ParseResolutionList(c.text, list);
        ASSERT_EQ(list.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].width, c.expected[i].width) << c.text;
            EXPECT_EQ(list[i].height, c.expected[i].height) << c.text;
            EXPECT_FLOAT_EQ(list[i].scale, c.expected[i].scale) << c.text;
        }
    }
}

TEST(DeviceCatalogueTest, DesktopDeviceByScreenHeight) {
    // The heights sit on both sides of each step: 900 and 1080 already select the larger device,
    // while 899 and 1079 still select the smaller one. Anything above 1080 stays with the largest.
    struct Case {
        int height;
        const char* name;
    } cases[] = {{768, "windows"}, {899, "windows"}, {900, "windows_900p"}, {1079, "windows_900p"},
                 {1080, "windows_1080p"}, {2160, "windows_1080p"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(GetDesktopDeviceName(c.height), c.name) << c.height;
        // The returned name must also exist in the catalogue, or the device chosen for a desktop
        // could not be looked up.
        EXPECT_TRUE(Device(GetDesktopDeviceName(c.height)));
    }
}

TEST(DeviceTypeInfoTest, ValuesAreCaseSensitiveAndNullSafe) {
    auto device = Device("windows");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetValue("dpi"), nullptr);
    EXPECT_EQ(device->GetValue(nullptr), nullptr);
    // Writes go to a description of our own: the catalogue's entries are shared.
    CDeviceTypeInfo scratch(99, "scratch", "Scratch", 0, {});
    // A null value is stored as an empty string, so the key then exists and the getter returns ""
    // instead of a null pointer.
    scratch.SetValue("Key", nullptr);
    EXPECT_STREQ(scratch.GetValue("Key"), "");
    scratch.SetValue("Key", "one");
    scratch.SetValue("Key", "two");
    // A null key is ignored on writing, just as a null key finds nothing on reading; the value
    // stored before it stays.
    scratch.SetValue(nullptr, "ignored");
    EXPECT_STREQ(scratch.GetValue("Key"), "two");
    EXPECT_EQ(scratch.GetValue("KEY"), nullptr);
}

} // namespace
} // namespace Velto
