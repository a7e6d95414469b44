// Push tags over a recording push interface and a store in memory, and the hub of this
// platform, which has no push notifications.
#include "featurepack/services/pushwoosh_service.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "featurepack/services/feature_pack_impl.h"
#include "support/null_engine_core.h"

namespace Velto::Test {
namespace {

// Each method logs under its own word, since SetIntTag and SetOtherIntTag take the same arguments
// and could not be told apart otherwise.
class RecordingPush final : public IPushNotifications {
public:
    void SetIntTag(const std::string& name, std::int32_t value) override {
        calls.push_back("int " + name + "=" + std::to_string(value));
    }
    void SetStringTag(const std::string& name, const std::string& value) override {
        calls.push_back("text " + name + "=" + value);
    }
    void SetOtherIntTag(const std::string& name, std::int32_t value) override {
        calls.push_back("other " + name + "=" + std::to_string(value));
    }
    std::vector<std::string> calls;
};

class TagStore final : public IPersistentStore {
public:
    // A tag that was not stored answers the caller's default, and asking does not create an entry,
    // so flags lists just what was written.
    bool GetBool(const std::string& key, bool defaultValue) override {
        const auto found = flags.find(key);
        return found != flags.end() ? found->second : defaultValue;
    }
    void SetBool(const std::string& key, bool value) override { flags[key] = value; }
    std::map<std::string, bool> flags;
};

class PushwooshServiceTest : public testing::Test {
protected:
    // Both lambdas capture the fixture and read push and store when they are called, not when the
    // service is made. The service must therefore not outlive the test.
    PushwooshService WithStore() {
        return PushwooshService([this] { return push; },
                                [this](const std::string& name) {
                                    // Logs each opening, so a test can check the name used and
                                    // also that the store was not opened at all.
                                    storeNames.push_back(name);
                                    return store;
                                });
    }

    std::shared_ptr<RecordingPush> push = std::make_shared<RecordingPush>();
    std::shared_ptr<TagStore> store = std::make_shared<TagStore>();
    std::vector<std::string> storeNames;
};

// What is remembered is the name and value joined by a dot: "Level" with 3 is kept as "Level.3",
// so the repeat is held back while 4 makes the new key "Level.4" and goes through. The key carries
// no mark of the tag's kind.
TEST_F(PushwooshServiceTest, AOnceTagIsForwardedOnlyTheFirstTimeForEachValue) {
    PushwooshService service = WithStore();
    service.SetIntTag("Level", 3, true);
    service.SetIntTag("Level", 3, true);
    service.SetIntTag("Level", 4, true);
    service.SetStringTag("Mode", "Casual", true);
    service.SetStringTag("Mode", "Casual", true);
    // A negative value keeps its sign in the key: "Chapter.-2".
    service.SetOtherIntTag("Chapter", -2, true);
    service.SetOtherIntTag("Chapter", -2, true);
    EXPECT_EQ(push->calls, (std::vector<std::string>{"int Level=3", "int Level=4", "text Mode=Casual",
                                                      "other Chapter=-2"}));
    // Whole maps are compared, so an additional key would fail as well as a missing one.
    EXPECT_EQ(store->flags, (std::map<std::string, bool>{
                                {"Chapter.-2", true}, {"Level.3", true}, {"Level.4", true}, {"Mode.Casual", true}}));
    for (const std::string& name : storeNames)
        EXPECT_EQ(name, kPushTagStoreName);
}

TEST_F(PushwooshServiceTest, TagsWithoutOnceAreAlwaysForwardedAndNotRemembered) {
    PushwooshService service = WithStore();
    service.SetIntTag("Level", 3, false);
    service.SetIntTag("Level", 3, false);
    service.SetStringTag("Device Type", "PC", false);
    EXPECT_EQ(push->calls, (std::vector<std::string>{"int Level=3", "int Level=3", "text Device Type=PC"}));
    EXPECT_TRUE(store->flags.empty());
    // Without the once flag the store is not even opened, let alone written.
    EXPECT_TRUE(storeNames.empty());
}

TEST_F(PushwooshServiceTest, WithoutAStoreEveryCallIsForwarded) {
    PushwooshService service([this] { return push; }, [](const std::string&) { return nullptr; });
    service.SetIntTag("Level", 3, true);
    service.SetIntTag("Level", 3, true);
    // MarkTagSent answers false when it has nowhere to remember the tag, and both calls above
    // still reach the push interface.
    EXPECT_FALSE(service.MarkTagSent("Level.3"));
    EXPECT_EQ(push->calls, (std::vector<std::string>{"int Level=3", "int Level=3"}));
}

TEST_F(PushwooshServiceTest, WithoutPushNotificationsTagsAreDropped) {
    // The store works here; the push interface alone is missing, and the call must simply return.
    PushwooshService service([] { return nullptr; },
                             [this](const std::string&) { return store; });
    service.SetIntTag("Level", 3, true);
    EXPECT_TRUE(push->calls.empty());
    // The platform's own: none here.
    EXPECT_EQ(GetPlatformPushNotifications(), nullptr);
    // Made without arguments, the service uses the platform's own push interface. There is nothing
    // to read back, so the check is that the call returns.
    PushwooshService platform;
    platform.SetStringTag("Level", "3", true);
}

// Puts the hub into the core directly, without a library, and reports an event through it. With no
// push service in the hub the report has nowhere to go and must leave the hub in place.
TEST(PushTagHubTest, ThisPlatformsHubHasNoPushServiceSoReportsGoNowhere) {
    const std::shared_ptr<FeaturePackImpl> hub = CreateFeaturePack(0x3fff, "");
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetPushwooshService(), nullptr);
    EXPECT_NE(hub->GetNewsletterService(), nullptr);
    NullEngineCore core;
    core.featurePack = hub;
    // Declared after the core and so destroyed before it.
    ScopedEngineCore scoped(&core);
    ReportEventValue("Device Type", "PC", 0);
    EXPECT_EQ(core.featurePack, hub);
}

} // namespace
} // namespace Velto::Test
