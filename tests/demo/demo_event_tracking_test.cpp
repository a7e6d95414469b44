// The demo started and closed with event tracking pointed at a loopback recording server
// (tracking_server.py) through the copy's velto_game.kyve, the hub handed to the core as the
// program does. With the endpoint and the project's reporting on, the global profile keeps an
// installation id of eleven integers and the batches posted at close name the demo's "AppID"
// and that id; without the endpoint, or with reporting off, no id is made and nothing is posted.
#include "support/demo_game.h"
#include "support/recording_server.h"

#include <memory>
#include <regex>
#include <string>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/services/feature_pack_impl.h"

namespace Velto::Test {
namespace {

// The record this case queues through the game's own service, as the reporter does.
constexpr const char* kProbeFragment = "\"event\":\"demoprobe\"";

class DemoEventTrackingTest : public DemoGame {
protected:
    // The program hands the hub to the core before the project loads.
    void RegisterTestClasses() override { GetEngineCore()->SetFeaturePack(CreateFeaturePack(0x3fff)); }

    void NameTheEndpoint(const std::string& endpoint) {
        std::string options = ReadFileBytes(dir_.File("velto_game.kyve"));
        const std::size_t end = options.rfind("</OPTIONS>");
        ASSERT_NE(end, std::string::npos);
        options.insert(end, "  <OPTION NAME=\"EventTracking\">\n    <OPTION NAME=\"URL\">" + endpoint +
                                "</OPTION>\n  </OPTION>\n");
        WriteFileBytes(dir_.File("velto_game.kyve"), options);
    }
    void TurnReportingOff() {
        const std::string file = dir_.File("Game/project_test.kyveproject");
        std::string project = ReadFileBytes(file);
        const std::string on = "<PROPERTY NAME=\"Event Reporting.Enable Event Reporting\">1</PROPERTY>";
        const std::size_t at = project.find(on);
        ASSERT_NE(at, std::string::npos);
        project.replace(at, on.size(), "<PROPERTY NAME=\"Event Reporting.Enable Event Reporting\">0</PROPERTY>");
        WriteFileBytes(file, project);
    }
    // Started, past the first start's name, one record queued when there is a tracking
    // service, and closed; false without the device (NoDevice() says which).
    bool PlayAndClose() {
        if (!Start())
            return false;
        EXPECT_TRUE(PastTheSplash()) << Current();
        {
            const std::shared_ptr<IFeaturePack> hub = GetEngineCore()->GetFeaturePack();
            const std::shared_ptr<IEventTrackingService> tracking = hub ? hub->GetEventTrackingService() : nullptr;
            hadTracking_ = tracking != nullptr;
            if (tracking)
                tracking->TrackEvent(kProbeFragment);
        }
        // Releasing the core releases the hub, which posts what is queued before it returns.
        Stop();
        return true;
    }
    std::string GlobalUserId() const {
        const std::string global =
            ReadFileBytes(dir_.File("data/Velto/Velto Demo/SE/profile/GlobalProfile.prf"));
        EXPECT_FALSE(global.empty()) << "no GlobalProfile.prf";
        std::smatch match;
        if (!std::regex_search(global, match, std::regex("<Global_User_ID>([^<]*)</Global_User_ID>")))
            return "-";
        return match[1];
    }

    bool hadTracking_ = false;
};

TEST_F(DemoEventTrackingTest, WithTheEndpointTheIdIsKeptAndTheBatchesNameTheDemo) {
    RecordingServer server(dir_, "server", {"--max-requests", "10", "--seconds", "60"});
    NameTheEndpoint(server.Endpoint());
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(hadTracking_) << "the hub made no tracking service for " << server.Endpoint();
    const std::string id = GlobalUserId();
    // The first of the eleven is signed.
    EXPECT_TRUE(std::regex_match(id, std::regex("-?[0-9]+(:[0-9]+){10}"))) << id;
    ASSERT_TRUE(server.WaitForRequests(1));
    server.Stop();
    // Each body inflates with python3's zlib to a batch of the demo and this installation; the
    // record queued here is in one of them.
    const std::string check =
        "python3 - '" + server.LogFile() + "' '" + id + "' <<'EOF'\n"
        "import json, sys, zlib\n"
        "found = False\n"
        "for line in open(sys.argv[1]):\n"
        "    entry = json.loads(line)\n"
        "    assert entry['request_line'] == 'POST /index.php HTTP/1.0', entry['request_line']\n"
        "    d = zlib.decompressobj(); text = d.decompress(bytes.fromhex(entry['body']))\n"
        "    assert d.eof and d.unused_data == b'', entry\n"
        "    batch = json.loads(text)\n"
        "    assert batch['appid'] == 'velto-demo' and batch['appver'] == '0.2', batch\n"
        "    assert batch['userid'] == sys.argv[2], batch\n"
        "    found = found or any(e['data'].get('event') == 'demoprobe' for e in batch['events'])\n"
        "assert found, 'the queued record was not posted'\n"
        "EOF";
    EXPECT_EQ(RunTool(check), 0) << ReadFileBytes(server.LogFile());
}

// What stops tracking before it starts: the configuration's endpoint, or the project's switch.
TEST_F(DemoEventTrackingTest, WithoutTheEndpointNoIdIsMadeAndNothingIsPosted) {
    RecordingServer server(dir_, "server", {"--seconds", "60"});
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    EXPECT_FALSE(hadTracking_) << "a tracking service without an endpoint";
    EXPECT_EQ(GlobalUserId(), "");
    server.Stop();
    EXPECT_TRUE(server.Requests().empty()) << ReadFileBytes(server.LogFile());
}

TEST_F(DemoEventTrackingTest, WithReportingOffNoIdIsMadeAndNothingIsPosted) {
    RecordingServer server(dir_, "server", {"--seconds", "60"});
    NameTheEndpoint(server.Endpoint());
    TurnReportingOff();
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    EXPECT_TRUE(hadTracking_);
    EXPECT_EQ(GlobalUserId(), "");
    server.Stop();
    EXPECT_TRUE(server.Requests().empty()) << ReadFileBytes(server.LogFile());
}

} // namespace
} // namespace Velto::Test
