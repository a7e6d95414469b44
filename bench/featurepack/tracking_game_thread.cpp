// What event tracking costs the game thread while the server hangs: a loopback server accepts
// each connection and never answers, so the sender sits in its first post (its time-outs are
// minutes) and every batch after it waits in the bounded queue. TrackEvent formats and queues
// a record (every 25th builds the batch and hands it over); SendBatchAsync hands a batch over.
// Neither may wait for the sender: each call is timed on its own, and the run prints the mean,
// the 99th percentile and the worst call in milliseconds.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "featurepack/tracking/http_connection.h"
#include "featurepack/tracking/quorvane_event_tracking_service.h"

namespace Velto {
namespace {

// Listens on a loopback port, takes every connection and holds it open unread.
class SilentServer {
public:
    SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(socket_, nullptr, nullptr);
                if (client < 0)
                    break;
                held_.push_back(client);
                accepted_.fetch_add(1);
            }
        });
    }
    ~SilentServer() { HangUp(); }
    // Stops taking connections and closes those it holds: the sender's post fails, and the
    // service's destructor no longer waits for its answer.
    void HangUp() {
        if (socket_ >= 0) {
            // Wakes the accept.
            ::shutdown(socket_, SHUT_RDWR);
            if (acceptor_.joinable())
                acceptor_.join();
            ::close(socket_);
            socket_ = -1;
        }
        for (const int client : held_)
            ::close(client);
        held_.clear();
    }
    int Port() const { return port_; }
    int Accepted() const { return accepted_.load(); }

private:
    int socket_;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<int> held_;
    std::atomic<int> accepted_{0};
};

std::unique_ptr<QuorvaneEventTrackingService> HangingService(int port) {
    std::string base;
    CHttpConnection::ParseEndpoint("http://127.0.0.1:" + std::to_string(port), base);
    TrackingTransportSettings settings;
    settings.connectTimeoutMs = 600000;
    settings.requestTimeoutMs = 600000;
    settings.retryDelaysMs = {600000};
    settings.exitWaitMs = 200;
    auto service = std::make_unique<QuorvaneEventTrackingService>(std::make_shared<CHttpConnection>(base), settings);
    service->Init("1873362171:41245:18934:171:43:90:12:211:7:3:12", "velto-demo", "0.2", true, 0, 0, 0);
    return service;
}

// Runs the call once per iteration and reports its times.
template <class Call>
void TimeEachCall(benchmark::State& state, const SilentServer& server, Call call) {
    std::vector<double> seconds;
    seconds.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (server.Accepted() == 0) {
        state.SkipWithError("the sender never reached the server");
        return;
    }
    double total = 0.0;
    for (const double each : seconds)
        total += each;
    std::sort(seconds.begin(), seconds.end());
    state.counters["ms_per_call"] = total * 1e3 / static_cast<double>(seconds.size());
    state.counters["p99_ms"] = seconds[seconds.size() * 99 / 100] * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
    state.counters["connections"] = server.Accepted();
}

bool WaitForTheSender(const SilentServer& server) {
    for (int i = 0; i < 500 && server.Accepted() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server.Accepted() > 0;
}

void BM_TrackEventWithTheServerHanging(benchmark::State& state) {
    SilentServer server;
    if (server.Port() == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    auto service = HangingService(server.Port());
    // The device record's batch holds the sender in its post.
    service->StartSession("2718281828:4590:4523:53:60:28:74:71:35:66:1", false);
    if (!WaitForTheSender(server)) {
        state.SkipWithError("the sender never reached the server");
        return;
    }
    const std::string fragment = "\"event\":\"itemcollect\",\"gamecontent\":\"0\",\"location\":\"Hall\",\"object\":\"Item_7\"";
    TimeEachCall(state, server, [&] { service->TrackEvent(fragment); });
    server.HangUp();
}

void BM_SendBatchAsyncWithTheServerHanging(benchmark::State& state) {
    SilentServer server;
    if (server.Port() == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    auto service = HangingService(server.Port());
    service->SendBatchAsync("{\"trackver\":\"0.1.1\",\"events\":[]}");
    if (!WaitForTheSender(server)) {
        state.SkipWithError("the sender never reached the server");
        return;
    }
    // A batch of 25 records' size.
    const std::string batch = "{\"trackver\":\"0.1.1\",\"events\":[" + std::string(25 * 160, 'x') + "]}";
    TimeEachCall(state, server, [&] { service->SendBatchAsync(batch); });
    server.HangUp();
}

BENCHMARK(BM_TrackEventWithTheServerHanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendBatchAsyncWithTheServerHanging)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
