/*
 * Checks what the porting manager derives from the current device: drag offset, dictionary list,
 * choice of a named group and DPI, plus the text and flag it stores. Devices come from the
 * manager's own lookup by name and go back in through a device source, a callable the manager is
 * constructed with. The left-handed mode and the input DPI come from outside the manager, so
 * scoped fakes stand in for them and are gone again at the end of their block.
 */
#include "config/porting_manager.h"

#include <gtest/gtest.h>

#include "support/fake_porting_hooks.h"

namespace Velto {
namespace {

// The lookup runs once, on a temporary manager; the returned source keeps its own shared pointer
// to the result and so does not depend on that manager.
CPortingManager::DeviceSource DeviceNamed(const char* name) {
    auto device = CPortingManager().FindDeviceTypeByName(name);
    return [device] { return device; };
}

TEST(PortingManagerTest, DragOffsetWithAndWithoutProfiles) {
    struct Case {
        const char* device; // null: no device description
        int profile;        // -1 no profile manager, 0 right-handed, 1 left-handed
        float x, y;
    } cases[] = {
        {"iphone", -1, -35, -35}, {"iphone", 0, -35, -35}, {"iphone", 1, 35, -35},
        {"ipad3", 1, 70, -70},    {"windows", 1, 0, 0},    {nullptr, 1, 0, 0},
        {nullptr, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that one row's fake is gone before the next row starts. A
        // right-handed iphone expects -35 in x, a left-handed one 35; y stays -35.
        std::unique_ptr<Velto::Test::FakeLeftHandedMode> profiles;
        if (c.profile >= 0)
            profiles = std::make_unique<Velto::Test::FakeLeftHandedMode>(c.profile == 1);
        CPortingManager manager(c.device ? DeviceNamed(c.device) : CPortingManager::DeviceSource{});
        vec2 offset = manager.GetDragOffset();
        EXPECT_FLOAT_EQ(offset.x, c.x) << (c.device ? c.device : "none") << " profile " << c.profile;
        EXPECT_FLOAT_EQ(offset.y, c.y) << (c.device ? c.device : "none") << " profile " << c.profile;
    }
    EXPECT_EQ(GetLeftHandedModeHook(), nullptr);
}

TEST(PortingManagerTest, DeviceSourceIsAskedAtEveryCall) {
    std::shared_ptr<IDeviceTypeInfo> current;
    // Captured by reference: the assignments below must reach the manager without a new source
    // being set.
    CPortingManager manager([&current] { return current; });
    EXPECT_EQ(manager.GetDictionaries(), "");
    current = manager.FindDeviceTypeByName("kindle_fire");
    EXPECT_EQ(manager.GetDictionaries(), "text.xml;text_ios.xml;text_kindle_fire.xml");
    current = manager.FindDeviceTypeByName("windows");
    EXPECT_EQ(manager.GetDictionaries(), "text.xml");
}

TEST(PortingManagerTest, SelectGroupIndexFollowsGroupOrder) {
    CPortingManager manager;
    EXPECT_EQ(manager.SelectGroupIndex({"A", "B"}), -1); // no group names at start
    manager.SetGroupNames({"A", "B"});
    // The manager's order decides, not the argument's: "A" comes first and sits at index 1 of the
    // argument. In the next check "A" is missing, so "B" at index 0 wins.
    EXPECT_EQ(manager.SelectGroupIndex({"B", "A"}), 1);
    EXPECT_EQ(manager.SelectGroupIndex({"B", "C"}), 0);
    EXPECT_EQ(manager.SelectGroupIndex({"C", "a"}), -1);
    EXPECT_EQ(manager.SelectGroupIndex({nullptr, "A"}), 1);
    EXPECT_EQ(manager.SelectGroupIndex({}), -1);
}

TEST(PortingManagerTest, StoredTextAndFlag) {
    CPortingManager manager;
    EXPECT_TRUE(manager.IsSceneZoomEnabled());
    EXPECT_EQ(manager.GetStoredText(), "");
    manager.SetStoredText("kept");
    EXPECT_EQ(manager.GetStoredText(), "kept");
    EXPECT_FALSE(manager.GetStoredFlag());
    manager.ClearStoredFlag();
    EXPECT_FALSE(manager.GetStoredFlag());
}

TEST(PortingManagerTest, DpiBySimulationAndInputSource) {
    CPortingManager manager;
    auto ipad3 = manager.FindDeviceTypeByName("ipad3");
    auto windows = manager.FindDeviceTypeByName("windows");
    EXPECT_FLOAT_EQ(GetDeviceDpi(ipad3.get(), true), 264.0f);
    EXPECT_FLOAT_EQ(GetDeviceDpi(windows.get(), true), 96.0f);
    EXPECT_FLOAT_EQ(GetDeviceDpi(nullptr, true), 96.0f);
    // Outside simulation the device's DPI plays no part.
    EXPECT_FLOAT_EQ(GetDeviceDpi(ipad3.get(), false), 96.0f);
    {
        Velto::Test::FakeInputDpi input(120.0f);
        EXPECT_FLOAT_EQ(GetDeviceDpi(ipad3.get(), false), 120.0f);
        EXPECT_FLOAT_EQ(GetDeviceDpi(ipad3.get(), true), 264.0f);
    }
    EXPECT_FLOAT_EQ(GetDeviceDpi(nullptr, false), 96.0f);
}

} // namespace
} // namespace Velto
