#pragma once
// Event tracking that sends: one long-lived sender thread posts the batches of a bounded
// queue, compressed, and retries those the service did not take. The game thread only
// formats and queues.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/thread.h"
#include "featurepack/tracking/event_tracking_service.h"
#include "featurepack/tracking/http_connection.h"

namespace Velto {

struct TrackingTransportSettings {
    std::uint32_t connectTimeoutMs = 3000;
    std::uint32_t requestTimeoutMs = 10000;
    // The waits before each retry; a batch is dropped once they are used up.
    std::vector<std::uint32_t> retryDelaysMs = {1000, 2000, 4000};
    // Batches waiting for the sender; the oldest goes when one more comes.
    std::size_t maxWaitingBatches = 8;
    // The most the game's close waits for what is still queued, from the window's close to the
    // program's exit. The posts end exitReserveMs before it, counted from the destructor's
    // start, which leaves the reserve for the save before the hub goes, the sender's own end
    // and the teardown after.
    std::uint32_t exitWaitMs = 3000;
    std::uint32_t exitReserveMs = 500;
};

class QuorvaneEventTrackingService final : public EventTrackingService {
public:
    explicit QuorvaneEventTrackingService(std::shared_ptr<CHttpConnection> connection,
                                          TrackingTransportSettings settings = {});
    // Queues the last batch and waits for the sender, within exitWaitMs less exitReserveMs
    // and the sender's end.
    ~QuorvaneEventTrackingService() override;

    void SendBatchAsync(const std::string& batch) override;

    // What the sender did so far, for tests and diagnostics.
    struct SenderCounts {
        std::uint32_t attempts = 0;
        std::uint32_t delivered = 0;
        std::uint32_t dropped = 0;
    };
    SenderCounts GetSenderCounts() const;
    // The batches not yet taken by the sender, oldest first.
    std::vector<std::string> GetWaitingBatches() const;

private:
    static std::uint32_t SenderMain(void* argument, Thread* thread);
    void RunSender();
    void Deliver(const std::string& batch);
    // Milliseconds left before the posts' end at exit; only meaningful once stopping.
    std::int64_t RemainingExitMs() const;

    std::shared_ptr<CHttpConnection> connection_;
    TrackingTransportSettings settings_;
    mutable CriticalSection lock_;
    std::deque<std::string> waiting_;
    SyncEvent wake_;
    SyncEvent stop_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> exitDeadline_{0};
    std::atomic<std::uint32_t> attempts_{0};
    std::atomic<std::uint32_t> delivered_{0};
    std::atomic<std::uint32_t> dropped_{0};
    Thread sender_;
    bool senderStarted_ = false;
};

} // namespace Velto
