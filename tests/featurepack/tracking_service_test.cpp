/*
 * Drives the event tracking service without a network: a subclass keeps the batch texts it is
 * handed, so the tests can compare them whole. Init decides whether a user is tracked; records
 * then collect in a queue, and a session start, the twenty-fifth record or SendQueuedEvents turns
 * them into one batch. With an id left out no batch can be built, which several tests use to look
 * at the queue itself. The remaining tests cover the device record, the endpoint parser and the
 * services the hub hands out. The engine core and the screen size are global, so a test that sets
 * them has to put them back.
 */
#include "featurepack/tracking/event_tracking_service.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/platform_helpers.h"
#include "featurepack/services/feature_pack_impl.h"
#include "featurepack/services/persistent_store.h"
#include "featurepack/tracking/http_connection.h"
#include "platform/win32/window_hooks.h"
#include "support/null_engine_core.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

using namespace Velto;

namespace {

// Keeps every batch it is handed.
class CapturingService final : public EventTrackingService {
public:
    // Takes the place of the network send. The text arrives complete, so what is stored is what
    // would be posted.
    void SendBatchAsync(const std::string& batch) override { batches.push_back(batch); }
    std::vector<std::string> batches;
};

constexpr std::uint32_t kPast = 1000000000u; // 2001

struct InitCase {
    const char* name;
    std::string userId;
    bool enabled;
    std::uint32_t percentage;
    std::uint32_t endLow;
    bool tracked;
};

TEST(EventTrackingInitTest, SamplingPercentageAndReportingEnd) {
    // One year ahead of the clock, so the end still lies in the future whenever the test runs. The
    // sum fits into 32 unsigned bits until about 2105.
    const std::uint32_t future = static_cast<std::uint32_t>(std::time(nullptr)) + 86400u * 365u;
    // The sample is read from the id's last two characters with separators skipped: "7:39" gives
    // 39, "7:4" gives 74, and ":::5" has no second digit and gives 5. It must be below the
    // percentage, so 39 of 40 is tracked and 40 of 40 is not. A percentage of 0 or an id of two
    // characters leaves the enabled flag as passed and ignores the end. No row turns a disabled
    // service on, not even 100 percent.
    const InitCase cases[] = {
        {"39 below 40", "1:2:3:4:5:6:7:8:9:7:39", true, 40, 0, true},
        {"7:4 reads 74", "1:2:3:4:5:6:7:8:9:7:4", true, 40, 0, false},
        {"40 is not below 40", "1:2:3:4:5:6:7:8:9:7:40", true, 40, 0, false},
        {"0 % tracks, end ignored", "1:2:3:4:5:6:7:8:9:7:99", true, 0, kPast, true},
        {"two characters keep on", "99", true, 40, kPast, true},
        {"two characters keep off", "01", false, 40, 0, false},
        {"end in the past clears", "1:2:3:4:5:6:7:8:9:7:39", true, 40, kPast, false},
        {"end in the future keeps", "1:2:3:4:5:6:7:8:9:7:39", true, 40, future, true},
        {"all separators: tens 0", ":::5", true, 10, 0, true},
        {"disabled stays off", "1:2:3:4:5:6:7:8:9:7:01", false, 100, 0, false},
    };
    for (const InitCase& c : cases) {
        // A new service for each row, so the flag left by one case cannot carry over into the
        // next.
        CapturingService service;
        service.Init(c.userId, "app", "1.0", c.enabled, c.percentage, c.endLow, 0);
        EXPECT_EQ(service.IsEnabled(), c.tracked) << c.name;
    }
}

// A service tracked for sure, with the given ids.
void Enable(EventTrackingService& service, const std::string& userId = "1:2:3:4:5:6:7:8:9:7:39",
            const std::string& appId = "app", const std::string& version = "1.0") {
    // A percentage of 0 skips both the sampling and the reporting end, so tracking is on whatever
    // the id's digits are.
    service.Init(userId, appId, version, true, 0, 0, 0);
    ASSERT_TRUE(service.IsEnabled());
}

// The record with its time stamp replaced, so a batch can be compared whole.
std::string WithoutTimeStamps(std::string text) {
    // A stamp is taken to be 19 characters long with a dash after a four-digit year. Both are
    // checked before the cut, since a stamp of another length would make the replacement eat into
    // the text around it.
    const std::string key = "\"timestamp\":\"";
    // The search goes on one character after the key just found. The replacement happens behind
    // that point, so shortening the text skips no later stamp.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        EXPECT_EQ(text[start + 4], '-');
        EXPECT_EQ(text.substr(start + 19, 1), "\"");
        text.replace(start, 19, "T");
    }
    return text;
}

TEST(EventTrackingBatchTest, TwoRecordsMakeTheExactBatchText) {
    CapturingService service;
    Enable(service, "1:2:3:4:5:6:7:8:9:7:39", "demo-app", "0.2");
    service.TrackEvent("\"event\":\"one\"");
    service.StartSession("s-1", false);
    ASSERT_EQ(service.batches.size(), 1u) << "the session start sends the queue";
    // The session start has already sent the first record. Clearing it leaves the next batch with
    // just the two records compared below.
    service.batches.clear();
    // Callers pass the inside of a JSON object without its braces; the service adds them under
    // "data".
    service.TrackEvent("\"event\":\"plain\",\"gamecontent\":\"3\"");
    // The time and the session id are written after the time stamp and outside "data", the number
    // as a string: 1500 becomes "1500".
    service.TrackSessionEvent("\"event\":\"timed\"", 1500);
    service.SendQueuedEvents();
    ASSERT_EQ(service.batches.size(), 1u);
    EXPECT_EQ(WithoutTimeStamps(service.batches[0]),
              "{\"trackver\":\"0.1.1\",\"userid\":\"1:2:3:4:5:6:7:8:9:7:39\",\"appid\":\"demo-app\","
              "\"appver\":\"0.2\",\"events\":[{\"data\":{\"event\":\"plain\",\"gamecontent\":\"3\"},"
              "\"timestamp\":\"T\"},{\"data\":{\"event\":\"timed\"},\"timestamp\":\"T\",\"gametime\":\"1500\","
              "\"sessionid\":\"s-1\"}]}");
    EXPECT_TRUE(service.QueuedRecords().empty());
}

TEST(EventTrackingBatchTest, TextsAreEscapedSoJsonReadersReadThemBack) {
    Velto::Test::TempDir dir;
    CapturingService service;
    // A quote, a backslash, a line feed and a control byte, each of which JSON wants escaped. The
    // hex escape ends at the colon, which is no hex digit.
    const std::string userId = "a\"b\\c\n\x01:39";
    Enable(service, userId, "app\"id", "1\\0");
    service.StartSession("ses\"sion", false);
    service.TrackSessionEvent("\"event\":\"x\"", 7);
    service.SendQueuedEvents();
    // The test tracks nothing before the session start, yet that start sends a batch, so it queues
    // a record of its own. The session event is therefore in the second batch.
    ASSERT_EQ(service.batches.size(), 2u);
    const std::string file = dir.File("batch.json");
    Velto::Test::WriteFileBytes(file, service.batches[1]);
    EXPECT_EQ(Velto::Test::RunTool("jq -e . '" + file + "' >/dev/null"), 0) << service.batches[1];
    // The shell passes the script in single quotes, so the Python text itself must contain none.
    // It compares the decoded ids with the original characters, which catches an escape that is
    // valid JSON but means something else.
    const std::string check = "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                              "sys.exit(0 if d[\"userid\"]==\"a\\\"b\\\\c\\n\\x01:39\" and d[\"appid\"]==\"app\\\"id\" "
                              "and d[\"events\"][0][\"sessionid\"]==\"ses\\\"sion\" else 1)' '" +
                              file + "'";
    EXPECT_EQ(Velto::Test::RunTool(check), 0) << service.batches[1];
}

TEST(EventTrackingBatchTest, TheTwentyFifthRecordHandsOverAllTwentyFiveInOrder) {
    CapturingService service;
    Enable(service);
    // Records 0 to 23 stay in the queue; number 24 is the twenty-fifth and sends them all.
    for (int i = 0; i < 24; ++i)
        service.TrackEvent("\"n\":\"" + std::to_string(i) + "\"");
    EXPECT_TRUE(service.batches.empty());
    service.TrackEvent("\"n\":\"24\"");
    ASSERT_EQ(service.batches.size(), 1u);
    std::size_t at = 0;
    for (int i = 0; i < 25; ++i) {
        // Each search starts where the last one hit, which proves the order. The needle includes
        // the closing quote and brace, so record 1 is not found inside record 10.
        const std::size_t found = service.batches[0].find("{\"data\":{\"n\":\"" + std::to_string(i) + "\"}", at);
        ASSERT_NE(found, std::string::npos) << i;
        at = found;
    }
    EXPECT_EQ(service.batches[0].find("\"n\":\"25\""), std::string::npos);
    EXPECT_TRUE(service.QueuedRecords().empty());
}

TEST(EventTrackingBatchTest, MissingIdsBuildNoBatchAndTwoHundredRecordsAreDropped) {
    {
        // No app id from anywhere: records pile up until the drop.
        CapturingService service;
        // Without an app id the count of 25 sends nothing and drops nothing. The 200th record
        // empties the queue and switches tracking off.
        Enable(service, "1:2:3:4:5:6:7:8:9:7:39", "", "1.0");
        for (int i = 0; i < 199; ++i)
            service.TrackEvent("\"n\":\"1\"");
        EXPECT_TRUE(service.batches.empty());
        EXPECT_EQ(service.QueuedRecords().size(), 199u);
        EXPECT_TRUE(service.IsEnabled());
        service.TrackEvent("\"n\":\"1\"");
        EXPECT_TRUE(service.batches.empty());
        EXPECT_TRUE(service.QueuedRecords().empty());
        EXPECT_FALSE(service.IsEnabled());
    }
    {
        // Disabled after records were queued: the next send at 200 drops them.
        CapturingService service;
        Enable(service, "1:2:3:4:5:6:7:8:9:7:39", "app", "");
        for (int i = 0; i < 150; ++i)
            service.TrackEvent("\"n\":\"1\"");
        EXPECT_EQ(service.QueuedRecords().size(), 150u);
        service.TrackEvent("\"n\":\"2\"");
        // Init with tracking off leaves the queue as it is, and a send with 151 records neither
        // posts nor drops them.
        service.Init("1:2:3:4:5:6:7:8:9:7:39", "app", "", false, 0, 0, 0);
        service.SendQueuedEvents();
        EXPECT_EQ(service.QueuedRecords().size(), 151u) << "below 200 they stay";
        // Tracking is back on, and the device record counts as well: 151 and 1 and 48 make 200,
        // the number at which the queue is dropped.
        service.EnableAndTrackDeviceInfo();
        for (int i = 0; i < 48; ++i)
            service.TrackEvent("\"n\":\"3\"");
        service.Init("1:2:3:4:5:6:7:8:9:7:39", "app", "", false, 0, 0, 0);
        service.SendQueuedEvents();
        EXPECT_TRUE(service.QueuedRecords().empty());
        EXPECT_TRUE(service.batches.empty());
    }
    {
        // Disabled from the start nothing is queued at all.
        CapturingService service;
        service.Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", false, 0, 0, 0);
        service.TrackEvent("\"n\":\"1\"");
        service.StartSession("s", true);
        service.TrackSessionEvent("\"n\":\"1\"", 1);
        EXPECT_TRUE(service.QueuedRecords().empty());
    }
}

TEST(EventTrackingBatchTest, SessionRecordsNeedASessionId) {
    CapturingService service;
    Enable(service);
    // No StartSession came before, so there is no id to write, and the record is discarded instead
    // of queued.
    service.TrackSessionEvent("\"n\":\"1\"", 1);
    EXPECT_TRUE(service.QueuedRecords().empty());
}

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_.language = "de";
        // The core is installed as a plain pointer to a member, so TearDown has to take it out
        // before the fixture is destroyed.
        SetEngineCore(&core_);
    }
    void TearDown() override {
        SetEngineCore(nullptr);
        SetScreenSizeOverride(0, 0);
    }
    // The device record's fragment, from a fresh service.
    std::string DeviceRecord() {
        CapturingService service;
        // The empty app id keeps a batch from being built, so the record stays in the queue where
        // it can be read, even when the session start tries to send.
        Enable(service, "1:2:3:4:5:6:7:8:9:7:39", "", "1.0");
        service.TrackDeviceInfo(false);
        EXPECT_EQ(service.QueuedRecords().size(), 1u);
        // A service queues its device record once. Neither the other argument nor a session start
        // adds another.
        service.TrackDeviceInfo(true);
        service.StartSession("again", false);
        EXPECT_EQ(service.QueuedRecords().size(), 1u) << "a second call adds nothing";
        return service.QueuedRecords().empty() ? std::string() : service.QueuedRecords().front();
    }
    Velto::Test::NullEngineCore core_;
    Velto::Test::ScopedEnv env_;
};

TEST_F(DeviceInfoTest, KeysInByteOrderWithoutEmptyValues) {
    // These three take precedence over LANG in the usual locale rules, so a value from the
    // developer's shell would hide the one set here.
    env_.Set("LC_ALL", nullptr);
    env_.Set("LC_MESSAGES", nullptr);
    env_.Set("LANGUAGE", nullptr);
    env_.Set("LANG", "pt_PT.UTF-8");
    SetScreenSizeOverride(1600, 900);
    const std::string record = DeviceRecord();
    const std::string expectedStart = "{\"data\":{\"event\":\"devinfo\",\"architecture\":\"" + GetArchitectureName() +
                                      "\",\"devicename\":\"Desktop\",\"language\":\"de\",\"osname\":\"Linux\","
                                      "\"osversion\":\"";
    // Finding the text backwards from position 0 means that the record starts with it. After
    // "event" the keys follow in byte order.
    EXPECT_EQ(record.rfind(expectedStart, 0), 0u) << record;
    // The system's name and release, not "?".
    EXPECT_NE(record.find("\"osversion\":\"" + GetOSVersionName() + "\","), std::string::npos) << record;
    EXPECT_EQ(record.find("\"osversion\":\"?\""), std::string::npos) << record;
    // The Portuguese locale is reported as "pp" and not as "pt"; the test fixes that value.
    EXPECT_NE(record.find("\"resolution\":\"1600x900\",\"systemlang\":\"pp\"},\"timestamp\":"), std::string::npos)
        << record;

    // Now both languages are without a value. Their keys must be missing altogether, which makes
    // the resolution the last key, with the closing brace right behind it.
    SetScreenSizeOverride(1024, 768);
    env_.Set("LANG", "C");
    core_.language.clear();
    const std::string plain = DeviceRecord();
    EXPECT_EQ(plain.find("systemlang"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("language"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\"resolution\":\"1024x768\"}"), std::string::npos) << plain;
}

TEST(TrackingEndpointTest, OnlyHttpAndHttpsHostsWithAnOptionalPort) {
    // A trailing slash is removed and a port is kept as written.
    const std::pair<const char*, const char*> accepted[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://track.example.org/", "https://track.example.org"},
        {"http://localhost", "http://localhost"},
    };
    for (const auto& [endpoint, base] : accepted) {
        std::string parsed;
        EXPECT_TRUE(CHttpConnection::ParseEndpoint(endpoint, parsed)) << endpoint;
        EXPECT_EQ(parsed, base);
    }
    // Refused are a missing or other scheme, an empty host, a path, a user name, a blank, and a
    // port that is 0, above 65535 or followed by other characters.
    for (const char* endpoint : {"", "ftp://host", "file:///etc/passwd", "http://", "http://host/path",
                                 "http://user@host", "http://host:0", "http://host:70000", "http://ho st",
                                 "http://host:80x", "host:80"}) {
        std::string parsed;
        EXPECT_FALSE(CHttpConnection::ParseEndpoint(endpoint, parsed)) << endpoint;
    }
    EXPECT_EQ(CHttpConnection("http://127.0.0.1:9").GetUrl(), "http://127.0.0.1:9/index.php");
}

// Serves only to carry a kind into the hub; the other methods are there because the interface asks
// for them.
class FakeCredentials final : public ICredentialsService {
public:
    explicit FakeCredentials(std::int32_t kind) : kind_(kind) {}
    std::int32_t GetKind() override { return kind_; }
    bool IsLoggedIn() override { return false; }
    void Login(std::function<void(bool, const std::string&)>) override {}
    void Logout() override {}
    std::string GetUserName() override { return {}; }

private:
    std::int32_t kind_;
};

TEST(FeaturePackHubTest, TrackingOnlyWithAnEndpointTheNewsletterAndEveryOtherServiceEmpty) {
    // A closed port: the hub's tracking exists without sending anything here.
    TrackingTransportSettings quick;
    // Keeps the wait short when the hub is destroyed at the end of the test.
    quick.exitWaitMs = 100;
    const auto hub = CreateFeaturePack(0x3fff, "http://127.0.0.1:9", quick);
    ASSERT_TRUE(hub);
    const auto tracking = hub->GetEventTrackingService();
    EXPECT_TRUE(tracking);
    EXPECT_EQ(hub->GetEventTrackingService(), tracking) << "two calls, one object";
    EXPECT_FALSE(hub->GetAuxiliaryService());
    EXPECT_FALSE(hub->GetRatingService());
    EXPECT_FALSE(hub->GetAdService());
    const auto newsletter = hub->GetNewsletterService();
    EXPECT_TRUE(newsletter);
    EXPECT_EQ(hub->GetNewsletterService(), newsletter);
    // Bit 0x8 of the mask switches the newsletter service.
    EXPECT_FALSE(CreateFeaturePack(0x3fff & ~0x8u, "", quick)->GetNewsletterService());
    EXPECT_FALSE(hub->GetTellAFriendService());
    EXPECT_FALSE(hub->GetSupportService());
    EXPECT_FALSE(hub->GetMoreGamesService());
    EXPECT_FALSE(hub->GetPushwooshService());
    EXPECT_EQ(hub->GetServiceKinds(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    for (std::int32_t kind = 0; kind <= 3; ++kind)
        EXPECT_FALSE(hub->GetCredentialsService(kind)) << kind;
    // Asking for an unknown kind still yields no service, but the kind is remembered and shows up
    // in the list. The achievements call below does the same with 9, while a null credentials
    // service adds nothing.
    EXPECT_FALSE(hub->GetCredentialsService(7));
    EXPECT_EQ(hub->GetServiceKinds(), (std::vector<std::int32_t>{0, 1, 2, 3, 7}));
    EXPECT_FALSE(hub->GetSocialService(nullptr));
    EXPECT_FALSE(hub->GetAchievementsService(std::make_shared<FakeCredentials>(9)));
    EXPECT_EQ(hub->GetServiceKinds(), (std::vector<std::int32_t>{0, 1, 2, 3, 7, 9}));
    EXPECT_FALSE(OpenPersistentStore(""));
    EXPECT_FALSE(OpenPersistentStore("pushwoosh"));

    // Tracking needs both a usable endpoint and its bit in the mask: first the endpoint is empty,
    // then its scheme is refused, then 0x2fff lacks bit 0x1000.
    EXPECT_FALSE(CreateFeaturePack(0x3fff, "", quick)->GetEventTrackingService());
    EXPECT_FALSE(CreateFeaturePack(0x3fff, "ftp://127.0.0.1", quick)->GetEventTrackingService());
    EXPECT_FALSE(CreateFeaturePack(0x2fff, "http://127.0.0.1:9", quick)->GetEventTrackingService());
}

TEST(FeaturePackHubTest, TheEndpointComesFromTheConfiguration) {
    Velto::Test::NullEngineCore core;
    SetEngineCore(&core);
    // Without an endpoint argument the hub asks the installed core's configuration, and this core
    // has none to give.
    EXPECT_FALSE(CreateFeaturePack(0x3fff)->GetEventTrackingService()) << "no configuration";
    SetEngineCore(nullptr);
}

} // namespace
