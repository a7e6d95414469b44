/*
 * Moves event batches from the caller's thread to the service through a bounded queue and one
 * sender thread. SendBatchAsync puts a batch in waiting_ under lock_ and sets wake_; RunSender
 * takes the batches out in order and hands each to Deliver, which compresses, posts and retries
 * it. The destructor sets a deadline, raises stopping_ and joins the sender, which still works
 * through the queue until that deadline and drops the rest. The counters are atomics, so they can
 * be read while the sender works.
 */
#include "featurepack/tracking/quorvane_event_tracking_service.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/compression.h"
#include "core/log.h"

namespace Velto {
namespace {

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A 4xx answer counts as delivered, so a batch answered with 404 is not sent again. Status 0 (no
// answer) and 500 or more lead to a retry.
bool Delivered(int status) { return status > 0 && status < 500; }

} // namespace

QuorvaneEventTrackingService::QuorvaneEventTrackingService(std::shared_ptr<CHttpConnection> connection,
                                                           TrackingTransportSettings settings)
    : connection_(std::move(connection)), settings_(std::move(settings)) {
    // With a limit of 0, SendBatchAsync would call pop_front on an empty deque.
    if (settings_.maxWaitingBatches == 0)
        settings_.maxWaitingBatches = 1;
    wake_.Create(false, false);
    stop_.Create(true, false);
    // Started last, because the sender uses the settings and both events at once. Without a
    // connection no thread starts, and senderStarted_ keeps the other methods from using the null
    // pointer.
    senderStarted_ = connection_ && sender_.Start(&QuorvaneEventTrackingService::SenderMain, 0, this);
    if (!senderStarted_)
        VELTO_LOG(LogWarning, "Event tracking has no sender; batches are dropped");
}

QuorvaneEventTrackingService::~QuorvaneEventTrackingService() {
    // Taken before the last batch is queued, so the time spent on queuing counts against the exit
    // wait.
    const std::int64_t start = SteadyMs();
    SendQueuedEvents();
    // With the defaults the posts end 3000 - 500 = 2500 ms after start. The sum is done in 64
    // bits, so a reserve larger than the wait goes negative and is raised to 0 instead of wrapping
    // round.
    const std::int64_t postsEnd =
        start + std::max<std::int64_t>(0, std::int64_t{settings_.exitWaitMs} - settings_.exitReserveMs);
    // The deadline must be stored before stopping_: a sender that saw the flag first would read 0
    // as its deadline and drop its batch at once. Both events are set last, so that a woken sender
    // finds the flag up.
    exitDeadline_.store(postsEnd);
    stopping_.store(true);
    stop_.Set();
    wake_.Set();
    if (senderStarted_) {
        // The post under way is woken at once to learn of its end; later ones end by it too.
        connection_->EndBy(std::chrono::steady_clock::time_point(std::chrono::milliseconds(postsEnd)));
        // The sender uses this object's queue, events and settings until it returns, so it is
        // joined before anything is closed or destroyed.
        sender_.Join();
        sender_.Close();
    }
    const std::size_t left = waiting_.size();
    if (left > 0)
        VELTO_LOG(LogWarning, "Event tracking dropped %zu batches at exit", left);
    wake_.Close();
    stop_.Close();
}

void QuorvaneEventTrackingService::SendBatchAsync(const std::string& batch) {
    if (!senderStarted_) {
        dropped_.fetch_add(1);
        return;
    }
    {
        ScopedLock guard(lock_);
        // With the default limit of 8, a ninth batch pushes out the oldest and the queue stays at
        // 8. The caller never waits for room.
        if (waiting_.size() >= settings_.maxWaitingBatches) {
            waiting_.pop_front();
            dropped_.fetch_add(1);
        }
        waiting_.push_back(batch);
    }
    wake_.Set();
}

QuorvaneEventTrackingService::SenderCounts QuorvaneEventTrackingService::GetSenderCounts() const {
    // Three separate loads, not one snapshot: a post that ends in between can show in one count
    // and not yet in another.
    return SenderCounts{attempts_.load(), delivered_.load(), dropped_.load()};
}

std::vector<std::string> QuorvaneEventTrackingService::GetWaitingBatches() const {
    ScopedLock guard(lock_);
    return std::vector<std::string>(waiting_.begin(), waiting_.end());
}

std::uint32_t QuorvaneEventTrackingService::SenderMain(void* argument, Thread*) {
    static_cast<QuorvaneEventTrackingService*>(argument)->RunSender();
    return 0;
}

std::int64_t QuorvaneEventTrackingService::RemainingExitMs() const { return exitDeadline_.load() - SteadyMs(); }

void QuorvaneEventTrackingService::RunSender() {
    for (;;) {
        std::string batch;
        bool have = false;
        {
            // The lock covers only the removal. Holding it through Deliver would block
            // SendBatchAsync for the whole post and its retries.
            ScopedLock guard(lock_);
            if (!waiting_.empty()) {
                batch = std::move(waiting_.front());
                waiting_.pop_front();
                have = true;
            }
        }
        if (have) {
            Deliver(batch);
            continue;
        }
        // Looked at only when the queue is empty, so batches queued before the stop still reach
        // Deliver, which sends or drops them by the deadline.
        if (stopping_.load())
            return;
        wake_.Wait();
    }
}

void QuorvaneEventTrackingService::Deliver(const std::string& batch) {
    std::vector<std::uint8_t> body;
    // Compressed once, before the loop; every retry posts the same bytes.
    DeflateToBuffer(batch.data(), static_cast<std::uint32_t>(batch.size()), body);
    std::string error;
    for (std::size_t attempt = 0;; ++attempt) {
        if (stopping_.load() && RemainingExitMs() <= 0) {
            dropped_.fetch_add(1);
            VELTO_LOG(LogWarning, "Event tracking dropped a batch at exit: %s",
                      error.empty() ? "no time left" : error.c_str());
            return;
        }
        // At exit every post ends by the posts' end through EndBy, on the clock and the deadline
        // read above. Cutting the transfer's own time-outs to the time left instead would let
        // them run out a millisecond before it, and the batch the server already holds would go
        // again in that last millisecond.
        const int status = connection_->Post(body, settings_.connectTimeoutMs, settings_.requestTimeoutMs, error);
        attempts_.fetch_add(1);
        if (Delivered(status)) {
            delivered_.fetch_add(1);
            return;
        }
        // A refused post gets its status as the reason, while status 0 keeps the text that Post
        // left in error.
        if (status > 0)
            error = "HTTP status " + std::to_string(status);
        // With delays of 1000, 2000 and 4000 ms there are up to four posts: attempts 0 to 2 wait
        // and try again, attempt 3 gives up. The check also keeps the index into retryDelaysMs in
        // range.
        if (attempt >= settings_.retryDelaysMs.size()) {
            dropped_.fetch_add(1);
            VELTO_LOG(LogWarning, "Event tracking dropped a batch after %zu attempts: %s", attempt + 1,
                      error.c_str());
            return;
        }
        // At exit the retries follow at once, within the time left.
        stop_.WaitFor(settings_.retryDelaysMs[attempt]);
    }
}

} // namespace Velto
