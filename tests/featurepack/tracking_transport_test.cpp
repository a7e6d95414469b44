#include "featurepack/tracking/quorvane_event_tracking_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "featurepack/services/feature_pack_impl.h"
#include "support/recording_server.h"
#include "support/test_support.h"

using namespace Velto;
using Velto::Test::Clock;
using Velto::Test::Recorded;
using Velto::Test::RecordingServer;
using Velto::Test::WaitUntil;

namespace {

// Short durations, so each case ends in a second or two.
TrackingTransportSettings Quick() {
    TrackingTransportSettings s;
    s.connectTimeoutMs = 500;
    s.requestTimeoutMs = 800;
    s.retryDelaysMs = {50, 100, 200};
    s.exitWaitMs = 1500;
    return s;
}

std::unique_ptr<QuorvaneEventTrackingService> MakeService(const std::string& endpoint,
                                                          TrackingTransportSettings settings = Quick()) {
    std::string base;
    EXPECT_TRUE(CHttpConnection::ParseEndpoint(endpoint, base)) << endpoint;
    auto service = std::make_unique<QuorvaneEventTrackingService>(std::make_shared<CHttpConnection>(base), settings);
    service->Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0);
    return service;
}

// A port nothing listens on: one a server of this test held and gave back.
int ClosedPort(const Velto::Test::TempDir& dir) {
    RecordingServer probe(dir, "probe", {"--seconds", "5"});
    const int port = probe.Port();
    probe.Stop();
    return port;
}

TEST(TrackingTransportTest, ThePostCarriesTheHeadersAndAZlibBody) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "server", {"--max-requests", "5", "--seconds", "20"});
    auto service = MakeService(server.Endpoint());
    const std::string batch = "{\"trackver\":\"0.1.1\",\"events\":[\"a\",\"b\"]}";
    service->SendBatchAsync(batch);
    ASSERT_TRUE(server.WaitForRequests(1));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 1; }));
    const Recorded request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "POST /index.php HTTP/1.0");
    Velto::Test::WriteFileBytes(dir.File("batch.txt"), batch);
    // The headers, the body's zlib framing and its inflated text, checked by python3 itself.
    const std::string check =
        "python3 - '" + server.LogFile() + "' '" + dir.File("batch.txt") + "' <<'EOF'\n"
        "import json, sys, zlib\n"
        "entry = json.loads(open(sys.argv[1]).readline())\n"
        "headers = {k.lower(): v for k, v in entry['headers']}\n"
        "body = bytes.fromhex(entry['body'])\n"
        "want = {'accept': '*/*', 'user-agent': 'Mozilla/4.0', 'accept-language': 'en-us',\n"
        "        'content-type': 'application/json', 'host': headers.get('host', '')}\n"
        "assert headers.get('host', '').startswith('127.0.0.1:'), headers\n"
        "for k, v in want.items(): assert headers.get(k) == v, (k, headers)\n"
        "assert int(headers['content-length']) == len(body), (headers, len(body))\n"
        "assert 'content-encoding' not in headers\n"
        "assert body[:2] == b'\\x78\\x01', body[:2]\n"
        "d = zlib.decompressobj(); text = d.decompress(body)\n"
        "assert d.eof and d.unused_data == b'', d.unused_data\n"
        "assert text == open(sys.argv[2], 'rb').read(), text\n"
        "assert int.from_bytes(body[-4:], 'big') == zlib.adler32(text)\n"
        "EOF";
    EXPECT_EQ(Velto::Test::RunTool(check), 0) << request.line;
}

TEST(TrackingTransportTest, AClosedPortIsTriedFourTimesThenTheBatchIsDropped) {
    Velto::Test::TempDir dir;
    auto service = MakeService("http://127.0.0.1:" + std::to_string(ClosedPort(dir)));
    service->SendBatchAsync("{\"n\":1}");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().dropped == 1; }));
    EXPECT_EQ(service->GetSenderCounts().attempts, 4u);
    EXPECT_EQ(service->GetSenderCounts().delivered, 0u);
}

TEST(TrackingTransportTest, AServerStartedAfterTheFirstFailureGetsTheBatchOnARetry) {
    Velto::Test::TempDir dir;
    const int port = ClosedPort(dir);
    TrackingTransportSettings settings = Quick();
    settings.retryDelaysMs = {1500, 1500, 1500};
    auto service = MakeService("http://127.0.0.1:" + std::to_string(port), settings);
    service->SendBatchAsync("{\"n\":1}");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().attempts >= 1; }));
    RecordingServer late(dir, "late", {"--max-requests", "3", "--seconds", "20"}, port);
    ASSERT_TRUE(late.WaitForRequests(1));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 1; }));
    EXPECT_GE(service->GetSenderCounts().attempts, 2u);
    EXPECT_EQ(service->GetSenderCounts().dropped, 0u);
}

TEST(TrackingTransportTest, TwoServiceErrorsThenSuccessSendTheSameBodyThriceThenTheNext) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "server", {"--statuses", "503,503,200", "--max-requests", "5", "--seconds", "20"});
    auto service = MakeService(server.Endpoint());
    service->SendBatchAsync("{\"n\":\"first\"}");
    service->SendBatchAsync("{\"n\":\"second\"}");
    ASSERT_TRUE(server.WaitForRequests(4));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 2; }));
    const std::vector<Recorded> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].bodyHex, requests[1].bodyHex);
    EXPECT_EQ(requests[1].bodyHex, requests[2].bodyHex);
    EXPECT_NE(requests[2].bodyHex, requests[3].bodyHex);
    EXPECT_EQ(service->GetSenderCounts().attempts, 4u);
}

TEST(TrackingTransportTest, AnAnswerSlowerThanTheTimeOutIsRetried) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "server", {"--slow", "1", "--delay", "3", "--max-requests", "5", "--seconds", "20"});
    auto service = MakeService(server.Endpoint());
    service->SendBatchAsync("{\"n\":\"slow\"}");
    ASSERT_TRUE(server.WaitForRequests(2));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 1; }));
    const std::vector<Recorded> requests = server.Requests();
    EXPECT_EQ(requests[0].bodyHex, requests[1].bodyHex);
}

TEST(TrackingTransportTest, WithTheServerDownOnlyTheNewestEightBatchesWait) {
    Velto::Test::TempDir dir;
    TrackingTransportSettings settings = Quick();
    settings.retryDelaysMs = {5000};
    settings.exitWaitMs = 200;
    auto service = MakeService("http://127.0.0.1:" + std::to_string(ClosedPort(dir)), settings);
    service->SendBatchAsync("in flight");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().attempts >= 1; }));
    for (int i = 0; i < 20; ++i)
        service->SendBatchAsync("batch " + std::to_string(i));
    std::vector<std::string> newest;
    for (int i = 12; i < 20; ++i)
        newest.push_back("batch " + std::to_string(i));
    EXPECT_EQ(service->GetWaitingBatches(), newest);
    EXPECT_EQ(service->GetSenderCounts().dropped, 12u);
    const auto start = Clock::now();
    service.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200) + std::chrono::seconds(2));
}

TEST(TrackingTransportTest, ASelfSignedHttpsEndpointIsRefused) {
    Velto::Test::TempDir dir;
    const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    ASSERT_EQ(Velto::Test::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                   "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                                   "' >/dev/null 2>&1"),
              0);
    RecordingServer server(dir, "tls", {"--cert", cert, "--key", key, "--max-requests", "3", "--seconds", "20"});
    auto service = MakeService(server.Endpoint("https"));
    service->SendBatchAsync("{\"n\":\"secret\"}");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().dropped == 1; }));
    EXPECT_EQ(service->GetSenderCounts().delivered, 0u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(TrackingTransportTest, DestroyingTheHubPostsWhatIsQueuedBeforeItReturns) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "server", {"--max-requests", "3", "--seconds", "20"});
    auto hub = CreateFeaturePack(0x3fff, server.Endpoint(), Quick());
    const auto tracking = hub->GetEventTrackingService();
    ASSERT_TRUE(tracking);
    tracking->Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        tracking->TrackEvent("\"event\":\"e" + std::to_string(i) + "\"");
    EXPECT_TRUE(server.Requests().empty());
    const std::weak_ptr<IEventTrackingService> watch = tracking;
    hub.reset();
    EXPECT_FALSE(watch.expired()) << "still held here";
    const_cast<std::shared_ptr<IEventTrackingService>&>(tracking).reset();
    ASSERT_EQ(server.Requests().size(), 1u) << "posted before the destructor returned";
}

TEST(TrackingTransportTest, DestroyingWithTheServerDownReturnsWithinTheBound) {
    Velto::Test::TempDir dir;
    TrackingTransportSettings settings = Quick();
    settings.retryDelaysMs = {1000, 2000, 4000};
    settings.exitWaitMs = 600;
    auto hub = CreateFeaturePack(0x3fff, "http://127.0.0.1:" + std::to_string(ClosedPort(dir)), settings);
    auto tracking = hub->GetEventTrackingService();
    tracking->Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0);
    tracking->TrackEvent("\"event\":\"a\"");
    tracking->SendQueuedEvents();
    tracking->TrackEvent("\"event\":\"b\"");
    tracking.reset();
    const auto start = Clock::now();
    hub.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(600) + std::chrono::milliseconds(1500));
}

TEST(TrackingTransportTest, APostInFlightToAServerThatNeverAnswersEndsAtTheExitBound) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "silent", {"--slow", "1", "--delay", "30", "--max-requests", "1", "--seconds", "40"});
    TrackingTransportSettings settings = Quick();
    settings.requestTimeoutMs = 10000;
    settings.exitWaitMs = 600;
    auto service = MakeService(server.Endpoint(), settings);
    service->SendBatchAsync("{\"n\":\"unanswered\"}");
    ASSERT_TRUE(server.WaitForRequests(1));
    const auto start = Clock::now();
    service.reset();
    // The transfer is asked about once a second while it waits, which the margin covers; the
    // post's own time-out would end it only after ten.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(600) + std::chrono::milliseconds(2500));
}

} // namespace
