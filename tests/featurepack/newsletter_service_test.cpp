// The newsletter sign-up: the mail it prepares, reaching a fake xdg-open, and when it counts
// as sent.
#include "featurepack/services/newsletter_service.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/device_type_info.h"
#include "core/engine_core_access.h"
#include "core/string_utils.h"
#include "io/json_manager.h"
#include "io/memory_stream_reader.h"
#include "support/map_locale.h"
#include "support/null_engine_core.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Records = std::multiset<std::vector<std::string>>;

// A store of flags in memory.
class MemoryStore final : public IPersistentStore {
public:
    // An unknown key answers the caller's default and is not added to the map, so asking leaves no
    // trace in flags.
    bool GetBool(const std::string& key, bool defaultValue) override {
        const auto found = flags.find(key);
        return found != flags.end() ? found->second : defaultValue;
    }
    void SetBool(const std::string& key, bool value) override { flags[key] = value; }
    std::map<std::string, bool> flags;
};

class NewsletterServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // The footers expected below end in "Language: de", which depends on this environment and
        // not on the machine's own settings.
        env_.Set("LC_ALL", "de_DE.UTF-8");
        env_.Set("LANGUAGE", nullptr);
        // The message holds a backslash and an n as two characters; the expected mails have a real
        // line break there, so the service has to turn the escape into one.
        core.locale = std::make_shared<MapLocale>(std::map<std::string, std::string>{
            {"STORE_NEWSLETTER_SUBJECT", "Join us"},
            {"STORE_NEWSLETTER_MESSAGE", "Hello\\nWorld"},
        });
        core.deviceInfo = std::make_shared<CDeviceTypeInfo>(1, "windows", "Windows", 0, std::vector<SDeviceResolution>{});
        SetGameJson(R"({"NEWSLETTER_ADDRESS": "news@example.org"})");
    }
    // Replaces the whole configuration, also in the middle of a test. The bytes are kept in a
    // member so that they outlive the reader made over them.
    void SetGameJson(const std::string& text) {
        json_.assign(text.begin(), text.end());
        CMemoryStreamReader reader(json_);
        core.json = std::make_shared<CJSONManager>(&reader, [] { return std::string(); });
    }
    // The address and the subject are written out already encoded, "@" as %40 and a space as %20;
    // the body alone goes through UrlEncode.
    static std::string MailTo(const std::string& body) {
        return "mailto:news%40example.org?body=" + UrlEncode(body.c_str()) + "&subject=Join%20us";
    }

    // Declared before scoped_, so it is destroyed after it.
    NullEngineCore core;
    ScopedEngineCore scoped_{&core};
    FakeOpener opener;

private:
    ScopedEnv env_;
    std::vector<std::uint8_t> json_;
};

TEST_F(NewsletterServiceTest, TheMailHasTheMessageLinesAndTheFooter) {
    QuorvaneNewsletterService service;
    EXPECT_FALSE(service.IsSent());
    service.Display();
    EXPECT_TRUE(service.IsSent());
    // The same service object picks up the new game id, 0 before and 4711 after, so the
    // configuration has to be read at each Display and not kept from the first.
    SetGameJson(R"({"NEWSLETTER_ADDRESS": "news@example.org", "ZW_CROSS_PROMO_GAME_ID": "4711"})");
    service.Display();
    // Being multisets, the two sides compare equal in whatever order the mails were recorded.
    EXPECT_EQ(opener.WaitForRecords(2),
              (Records{{"1", MailTo("Hello\nWorld\n\nGame: 0\nPlatform: windows\nLanguage: de")},
                       {"1", MailTo("Hello\nWorld\n\nGame: 4711\nPlatform: windows\nLanguage: de")}}));
    service.Reset();
    EXPECT_FALSE(service.IsSent());
}

TEST_F(NewsletterServiceTest, WithoutALocaleNothingHappens) {
    core.locale.reset();
    QuorvaneNewsletterService service;
    service.Display();
    EXPECT_FALSE(service.IsSent());
    // The only mail ever opened is the one after the locale came back.
    core.locale = std::make_shared<MapLocale>();
    service.Display();
    EXPECT_TRUE(service.IsSent());
    const Records records = opener.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    // Searching backwards from position 0 can match at the start only, so this is a prefix test;
    // the empty locale has answered the key itself as the text.
    EXPECT_EQ(records.begin()->at(1).rfind("mailto:news%40example.org?body=STORE_NEWSLETTER_MESSAGE", 0), 0u);
}

TEST_F(NewsletterServiceTest, AMailProgramThatDoesNotOpenSendsNothing) {
    TempDir empty;
    ScopedEnv path;
    // With an empty directory as the whole search path no opener is found, and a failed start must
    // not count as sent.
    path.Set("PATH", empty.Path().c_str());
    QuorvaneNewsletterService service;
    service.Display();
    EXPECT_FALSE(service.IsSent());
}

TEST_F(NewsletterServiceTest, WithoutADeviceOrAnAddressTheLinesStayEmpty) {
    core.deviceInfo.reset();
    // No address leaves nothing between "mailto:" and "?body=", and the missing game id still
    // prints as 0; the mail is opened all the same.
    SetGameJson("{}");
    QuorvaneNewsletterService service;
    service.Display();
    const Records records = opener.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const std::string body = "Hello\nWorld\n\nGame: 0\nPlatform: \nLanguage: de";
    EXPECT_EQ(records.begin()->at(1), "mailto:?body=" + UrlEncode(body.c_str()) + "&subject=Join%20us");
}

TEST_F(NewsletterServiceTest, AStoreKeepsTheSentFlag) {
    auto store = std::make_shared<MemoryStore>();
    std::vector<std::string> opened;
    auto openStore = [&](const std::string& name) {
        opened.push_back(name);
        return store;
    };
    // Set before the service exists, so the first answer can come from the store alone.
    store->flags[kNewsletterSentKey] = true;
    QuorvaneNewsletterService remembered(openStore);
    EXPECT_TRUE(remembered.IsSent());
    remembered.Reset();
    // The index operator would add a missing key as false, so this holds for a cleared flag and
    // for an absent one.
    EXPECT_FALSE(store->flags[kNewsletterSentKey]);
    remembered.Display();
    EXPECT_TRUE(store->flags[kNewsletterSentKey]);
    // The unnamed default store each time.
    EXPECT_EQ(opened, (std::vector<std::string>{"", "", ""}));
    opener.WaitForRecords(1);
}

TEST_F(NewsletterServiceTest, StateListenersAreNeverCalled) {
    QuorvaneNewsletterService service;
    int calls = 0;
    // Adding answers 0 and keeps nothing to call: Display and Reset both change the sent state
    // below, yet the count stays 0.
    EXPECT_EQ(service.AddStateListener([&] { ++calls; }), 0);
    service.Display();
    service.Reset();
    service.RemoveStateListener(0);
    EXPECT_EQ(calls, 0);
    opener.WaitForRecords(1);
}

} // namespace
} // namespace Velto::Test
