/*
 * Sends real batches from the tracking service to servers on the loopback interface and checks
 * what arrives, how often, and how long a close takes. SendBatchAsync returns before the post is
 * done, so the tests wait for the sender's counts or the server's record before they compare. A
 * failed post is repeated after the configured delays and then dropped. One kind of server records
 * and answers, the other reads and stays silent, which holds a post open. Destroying the service
 * posts what is still queued, but waits no longer than the exit bound.
 */
#include "featurepack/tracking/quorvane_event_tracking_service.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    // Three delays mean up to four attempts for a batch: the first one and a retry after each
    // delay.
    s.retryDelaysMs = {50, 100, 200};
    s.exitWaitMs = 1500;
    return s;
}

std::unique_ptr<QuorvaneEventTrackingService> MakeService(const std::string& endpoint,
                                                          TrackingTransportSettings settings = Quick()) {
    std::string base;
    EXPECT_TRUE(CHttpConnection::ParseEndpoint(endpoint, base)) << endpoint;
    auto service = std::make_unique<QuorvaneEventTrackingService>(std::make_shared<CHttpConnection>(base), settings);
    // With a percentage of 0 the user is tracked without sampling, so the events of these tests
    // are accepted.
    service->Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0);
    return service;
}

// A loopback server in this process, on a port the kernel picks, that takes every connection,
// reads what comes and never answers. It stops by itself after 20 s or 16 connections.
class SilentServer {
public:
    SilentServer() {
        // Closed on exec, so that a tool started by a test does not inherit the listener and keep
        // its port open.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        // The address leaves the port at 0, so bind lets the kernel choose and getsockname reads
        // the choice back. A failure at any step leaves the thread unstarted, and the destructor
        // copes with that.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::pipe(stop_) != 0) {
            ADD_FAILURE() << "no loopback listener";
            return;
        }
        port_ = ntohs(address.sin_port);
        // Started last, since the thread reads the listener and the pipe without a lock.
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentServer() {
        // The byte wakes the poll at once. The join comes before the closing, because the thread
        // still uses these descriptors until it ends. After a failed start there is no thread, and
        // descriptors still at -1 are skipped.
        if (thread_.joinable()) {
            const char byte = 0;
            EXPECT_EQ(::write(stop_[1], &byte, 1), 1);
            thread_.join();
        }
        for (const int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The requests that have come whole (their headers and all the body they announce).
    int WholeRequests() const {
        // The server's thread appends to the texts while the test counts them.
        std::lock_guard<std::mutex> guard(lock_);
        int whole = 0;
        for (const std::string& text : received_) {
            const std::size_t end = text.find("\r\n\r\n");
            const std::size_t length = text.find("Content-Length: ");
            // The header name and its blank are 16 characters, and the empty line adds 4. With the
            // headers ending at 100 and a length of 30, the text must reach 134 bytes. The length
            // has to stand before the end of the headers, so the same words in a body do not
            // count.
            if (end != std::string::npos && length != std::string::npos && length < end &&
                text.size() >= end + 4 + std::strtoul(text.c_str() + length + 16, nullptr, 10))
                ++whole;
        }
        return whole;
    }

private:
    void Serve() {
        std::vector<int> connections;
        // A limit of its own, so the thread ends even if a test hangs.
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            // Built anew each round with fixed places: 0 is the stop pipe, 1 the listener, and
            // from 2 on the connections in the order they came.
            std::vector<pollfd> watched = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const int fd : connections)
                watched.push_back({fd, POLLIN, 0});
            // The 100 ms wait brings the loop back to its time limit when nothing happens. A byte
            // in the pipe, or an error of poll itself, ends it.
            if (::poll(watched.data(), watched.size(), 100) < 0 || watched[0].revents != 0)
                break;
            if ((watched[1].revents & POLLIN) && connections.size() < 16) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    connections.push_back(fd);
                    // An empty text is added for each accepted connection, so both lists keep the
                    // same order. The lock covers the texts alone; the descriptors belong to this
                    // thread.
                    std::lock_guard<std::mutex> guard(lock_);
                    received_.emplace_back();
                }
            }
            // The bound is the list as it was polled, so a connection accepted just above is read
            // from the next round on.
            for (std::size_t i = 2; i < watched.size(); ++i) {
                if (!(watched[i].revents & POLLIN))
                    continue;
                char buffer[4096];
                // A connection that its client has closed keeps its place in the list; removing it
                // would shift the later ones onto the wrong texts.
                const ssize_t got = ::read(watched[i].fd, buffer, sizeof(buffer));
                if (got > 0) {
                    std::lock_guard<std::mutex> guard(lock_);
                    received_[i - 2].append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
        for (const int fd : connections)
            ::close(fd);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    // Mutable, because the const count has to take it too.
    mutable std::mutex lock_;
    std::vector<std::string> received_;
    std::thread thread_;
};

// A port nothing listens on: one a server of this test held and gave back.
int ClosedPort(const Velto::Test::TempDir& dir) {
    // A port that was in use a moment ago and is now closed refuses a connection at once, so the
    // tests do not have to sit out the connect timeout.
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
    // The server may have the request before the client has read the answer, so the delivery count
    // is awaited separately.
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
    // One first attempt and three retries.
    EXPECT_EQ(service->GetSenderCounts().attempts, 4u);
    EXPECT_EQ(service->GetSenderCounts().delivered, 0u);
}

TEST(TrackingTransportTest, AServerStartedAfterTheFirstFailureGetsTheBatchOnARetry) {
    Velto::Test::TempDir dir;
    const int port = ClosedPort(dir);
    TrackingTransportSettings settings = Quick();
    // Long enough to start the server on the same port between the first failure and the next
    // attempt. With the quick delays all four attempts could be over by then.
    settings.retryDelaysMs = {1500, 1500, 1500};
    auto service = MakeService("http://127.0.0.1:" + std::to_string(port), settings);
    service->SendBatchAsync("{\"n\":1}");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().attempts >= 1; }));
    RecordingServer late(dir, "late", {"--max-requests", "3", "--seconds", "20"}, port);
    ASSERT_TRUE(late.WaitForRequests(1));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 1; }));
    // A lower bound, since a slow start of the server may cost one more retry.
    EXPECT_GE(service->GetSenderCounts().attempts, 2u);
    EXPECT_EQ(service->GetSenderCounts().dropped, 0u);
}

TEST(TrackingTransportTest, TwoServiceErrorsThenSuccessSendTheSameBodyThriceThenTheNext) {
    Velto::Test::TempDir dir;
    RecordingServer server(dir, "server", {"--statuses", "503,503,200", "--max-requests", "5", "--seconds", "20"});
    auto service = MakeService(server.Endpoint());
    service->SendBatchAsync("{\"n\":\"first\"}");
    service->SendBatchAsync("{\"n\":\"second\"}");
    // Three requests for the first batch, as two errors come before the success, and one for the
    // second.
    ASSERT_TRUE(server.WaitForRequests(4));
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().delivered == 2; }));
    const std::vector<Recorded> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // A retry repeats the same bytes. The second batch comes after them, so it waits until the
    // first is settled and does not overtake it.
    EXPECT_EQ(requests[0].bodyHex, requests[1].bodyHex);
    EXPECT_EQ(requests[1].bodyHex, requests[2].bodyHex);
    EXPECT_NE(requests[2].bodyHex, requests[3].bodyHex);
    EXPECT_EQ(service->GetSenderCounts().attempts, 4u);
}

TEST(TrackingTransportTest, AnAnswerSlowerThanTheTimeOutIsRetried) {
    Velto::Test::TempDir dir;
    // The first answer is held for 3 seconds against a request timeout of 800 ms, so the client
    // gives up and posts again.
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
    // One long delay keeps the first batch between its attempts for the rest of the test, so that
    // no waiting batch is taken up meanwhile.
    settings.retryDelaysMs = {5000};
    settings.exitWaitMs = 200;
    auto service = MakeService("http://127.0.0.1:" + std::to_string(ClosedPort(dir)), settings);
    service->SendBatchAsync("in flight");
    // The first batch must have left the waiting list before the others come, or it would take up
    // one of the eight places and change the counts.
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().attempts >= 1; }));
    for (int i = 0; i < 20; ++i)
        service->SendBatchAsync("batch " + std::to_string(i));
    std::vector<std::string> newest;
    // Of the batches 0 to 19 the last eight stay, 12 to 19. The twelve before them count as
    // dropped; the one in flight does not.
    for (int i = 12; i < 20; ++i)
        newest.push_back("batch " + std::to_string(i));
    EXPECT_EQ(service->GetWaitingBatches(), newest);
    EXPECT_EQ(service->GetSenderCounts().dropped, 12u);
    const auto start = Clock::now();
    service.reset();
    // The bound is the exit wait of 200 ms plus 2 seconds for a busy machine. It is below the 5
    // second delay, so a close that sat out the retry would fail.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200) + std::chrono::seconds(2));
}

TEST(TrackingTransportTest, ASelfSignedHttpsEndpointIsRefused) {
    Velto::Test::TempDir dir;
    const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    // The certificate names the address itself, so the host name fits and the missing trust is
    // what is left to refuse it.
    ASSERT_EQ(Velto::Test::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                   "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                                   "' >/dev/null 2>&1"),
              0);
    RecordingServer server(dir, "tls", {"--cert", cert, "--key", key, "--max-requests", "3", "--seconds", "20"});
    auto service = MakeService(server.Endpoint("https"));
    service->SendBatchAsync("{\"n\":\"secret\"}");
    ASSERT_TRUE(WaitUntil([&] { return service->GetSenderCounts().dropped == 1; }));
    EXPECT_EQ(service->GetSenderCounts().delivered, 0u);
    // The refusal comes during the handshake, so no part of the batch reaches the server as a
    // request.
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
    // Three records are fewer than the 25 that trigger a send, so the post seen later must come
    // from the destruction.
    EXPECT_TRUE(server.Requests().empty());
    const std::weak_ptr<IEventTrackingService> watch = tracking;
    hub.reset();
    // The hub shares the service with its callers. The queue is posted when the last handle goes,
    // not when the hub does.
    EXPECT_FALSE(watch.expired()) << "still held here";
    const_cast<std::shared_ptr<IEventTrackingService>&>(tracking).reset();
    // Read without waiting, because the post has to be complete by the time the last handle is
    // released.
    ASSERT_EQ(server.Requests().size(), 1u) << "posted before the destructor returned";
}

// The close's wait, from the destructor's start to its return, within the whole bound on every
// road: a post that the server holds, the last batch posted by the close itself, and retries
// still to come.
TEST(TrackingTransportTest, TheCloseWaitsNoLongerThanTheBound) {
    TrackingTransportSettings shipped;
    TrackingTransportSettings shortened = Quick();
    // Far longer than the exit wait, so that in the shortened cases it is the bound and not this
    // timeout that ends the post.
    shortened.requestTimeoutMs = 10000;
    shortened.retryDelaysMs = {1000, 2000, 4000};
    shortened.exitWaitMs = 1200;
    shortened.exitReserveMs = 400;
    // The ways a close can find the sender: waiting for an answer, with its last batch still to
    // post, or between retries.
    enum class Road { HeldInFlight, HeldLastBatch, Refused };
    const struct Case {
        const char* name;
        Road road;
        TrackingTransportSettings settings;
    } cases[] = {
        {"a post in flight that the server never answers, as shipped", Road::HeldInFlight, shipped},
        {"the last batch, posted by the close, never answered", Road::HeldLastBatch, shortened},
        {"the server down with retries still to come", Road::Refused, shortened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Velto::Test::TempDir dir;
        SilentServer silent;
        const std::string endpoint = c.road == Road::Refused
                                         ? "http://127.0.0.1:" + std::to_string(ClosedPort(dir))
                                         : silent.Endpoint();
        auto hub = CreateFeaturePack(0x3fff, endpoint, c.settings);
        auto tracking = hub->GetEventTrackingService();
        ASSERT_TRUE(tracking);
        tracking->Init("1:2:3:4:5:6:7:8:9:7:39", "app", "1.0", true, 0, 0, 0);
        tracking->TrackEvent("\"event\":\"a\"");
        // For the last batch nothing is sent beforehand, so its event is posted by the close. On
        // the other roads the first event is already with the sender, and the second is left in
        // the queue for the close.
        if (c.road != Road::HeldLastBatch) {
            tracking->SendQueuedEvents();
            tracking->TrackEvent("\"event\":\"b\"");
        }
        // Waits until the whole request has arrived, so the close surely meets a post in flight
        // and not one still connecting.
        if (c.road == Road::HeldInFlight)
            ASSERT_TRUE(WaitUntil([&] { return silent.WholeRequests() == 1; }));
        // The test's handle goes first, so that resetting the hub destroys the service and the
        // measured time covers its whole wait.
        tracking.reset();
        const auto start = Clock::now();
        hub.reset();
        const auto took = Clock::now() - start;
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
        EXPECT_LE(took, std::chrono::milliseconds(c.settings.exitWaitMs)) << ms << " ms";
        if (c.road != Road::Refused) {
            // Held to the posts' end, not cut before it. The service counts whole milliseconds
            // from its own start, which may lie up to one before this clock's.
            EXPECT_GE(took, std::chrono::milliseconds(c.settings.exitWaitMs - c.settings.exitReserveMs - 1))
                << ms << " ms";
            // The post left unanswered remains the only whole one, so the close adds no second
            // request while the first is held.
            EXPECT_EQ(silent.WholeRequests(), 1);
        }
    }
}

} // namespace
