// The game thread's share of event tracking: 25 session records queued through the sending
// service, the 25th building the batch and handing it to the sender thread. The sender posts
// to a closed loopback port and then waits out a long retry, so it holds one batch and the
// rest queue behind it, as with a server that is down. The reference does the same work by
// hand: each record snprintf'd with its own time stamp and kept, then the batch's head
// snprintf'd and the records appended, and the batch handed over under a mutex. Both batches
// are compared every round. Prints ours over the reference and the heap allocations per
// record of ours (the batch's included).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "featurepack/tracking/http_connection.h"
#include "featurepack/tracking/quorvane_event_tracking_service.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kRecords = 25;
constexpr const char* kUserId = "1873362171:41245:18934:171:43:90:12:211:7:3:12";
constexpr const char* kAppId = "velto-demo";
constexpr const char* kVersion = "0.2";
constexpr const char* kSessionId = "2718281828:4590:4523:53:60:28:74:71:35:66:1";

// What a reporter hands over: the inside of a record's "data" object.
std::vector<std::string> Fragments() {
    const char* events[] = {"itemcollect", "itemgooduse", "usehint", "showmap", "startmg"};
    std::vector<std::string> fragments;
    for (int i = 0; i < kRecords; ++i)
        fragments.push_back(std::string("\"event\":\"") + events[i % 5] +
                            "\",\"gamecontent\":\"0\",\"location\":\"Hall\",\"object\":\"Item_" + std::to_string(i) +
                            "\"");
    return fragments;
}

int GameTime(int record) { return 61000 + 437 * record; }

// The batch with every time stamp blanked.
std::string WithoutTimeStamps(std::string batch) {
    const std::string key = "\"timestamp\":\"";
    for (std::size_t at = batch.find(key); at != std::string::npos; at = batch.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        const std::size_t end = batch.find('"', start);
        if (end == std::string::npos)
            break;
        batch.replace(start, end - start, "-");
    }
    return batch;
}

// The plain way: fixed buffers, snprintf and append.
class PlainTracker {
public:
    void Record(const std::string& fragment, int gameTime) {
        char stamp[64] = {};
        const std::time_t now = std::time(nullptr);
        if (const std::tm* local = std::localtime(&now))
            std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", local);
        char record[512];
        const int length = std::snprintf(record, sizeof(record),
                                         "{\"data\":{%s},\"timestamp\":\"%s\",\"gametime\":\"%d\",\"sessionid\":\"%s\"}",
                                         fragment.c_str(), stamp, gameTime, kSessionId);
        records_.append(record, static_cast<std::size_t>(length));
        records_ += ',';
        if (++count_ == kRecords)
            Send();
    }
    std::string TakeLast() {
        std::lock_guard<std::mutex> guard(lock_);
        return waiting_.empty() ? std::string() : waiting_.back();
    }

private:
    void Send() {
        char head[256];
        const int length =
            std::snprintf(head, sizeof(head), "{\"trackver\":\"%s\",\"userid\":\"%s\",\"appid\":\"%s\",\"appver\":\"%s\",\"events\":[",
                          EventTrackingService::kTrackingVersion, kUserId, kAppId, kVersion);
        std::string batch;
        batch.reserve(static_cast<std::size_t>(length) + records_.size() + 2);
        batch.append(head, static_cast<std::size_t>(length));
        batch.append(records_, 0, records_.size() - 1);
        batch += "]}";
        records_.clear();
        count_ = 0;
        std::lock_guard<std::mutex> guard(lock_);
        if (waiting_.size() >= 8)
            waiting_.pop_front();
        waiting_.push_back(std::move(batch));
    }

    std::string records_;
    int count_ = 0;
    std::mutex lock_;
    std::deque<std::string> waiting_;
};

// A loopback port held by a socket that never listens, so a connection there is refused.
class RefusingPort {
public:
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (socket_ >= 0)
            ::close(socket_);
    }
    int Port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// The sender is refused at once and then waits out its first retry.
std::unique_ptr<QuorvaneEventTrackingService> SendingService(int port) {
    std::string base;
    CHttpConnection::ParseEndpoint("http://127.0.0.1:" + std::to_string(port), base);
    TrackingTransportSettings settings;
    settings.connectTimeoutMs = 200;
    settings.requestTimeoutMs = 200;
    settings.retryDelaysMs = {600000};
    settings.exitWaitMs = 200;
    auto service = std::make_unique<QuorvaneEventTrackingService>(std::make_shared<CHttpConnection>(base), settings);
    service->Init(kUserId, kAppId, kVersion, true, 0, 0, 0);
    // The device record leaves at once, before the rounds.
    service->StartSession(kSessionId, false);
    return service;
}

void BM_TwentyFiveSessionRecords(benchmark::State& state) {
    const std::vector<std::string> fragments = Fragments();
    const RefusingPort refusing;
    if (refusing.Port() == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    auto service = SendingService(refusing.Port());
    PlainTracker reference;
    double ours = 0.0;
    double theirs = 0.0;
    long long allocations = 0;
    long long secondTurns = 0;
    for (auto _ : state) {
        const long long allocationsBefore = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecords; ++i)
            service->TrackSessionEvent(fragments[static_cast<std::size_t>(i)], GameTime(i));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() - allocationsBefore;

        state.PauseTiming();
        const auto referenceStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecords; ++i)
            reference.Record(fragments[static_cast<std::size_t>(i)], GameTime(i));
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceStart).count();
        const std::vector<std::string> waiting = service->GetWaitingBatches();
        const std::string plain = reference.TakeLast();
        if (waiting.empty() || waiting.back() != plain) {
            // A second may turn between the two; the time stamps then differ, nothing else.
            if (waiting.empty() || WithoutTimeStamps(waiting.back()) != WithoutTimeStamps(plain)) {
                state.SkipWithError("the service's batch differs from the reference's");
                break;
            }
            ++secondTurns;
        }
        state.ResumeTiming();
    }
    if (state.error_occurred())
        return;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_record"] = ours * 1e9 / (iterations * kRecords);
    state.counters["reference_ns_per_record"] = theirs * 1e9 / (iterations * kRecords);
    state.counters["ours_over_reference"] = ours / theirs;
    state.counters["allocations_per_record"] = static_cast<double>(allocations) / (iterations * kRecords);
    state.counters["second_turns"] = static_cast<double>(secondTurns);
}

BENCHMARK(BM_TwentyFiveSessionRecords)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
