#pragma once
// One job on a worker thread of its own, with a completion callable; used once.
#include "core/thread.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Velto {

class IAsyncTask;
using AsyncJob = std::function<void(const std::shared_ptr<IAsyncTask>&)>;

class IAsyncTask {
public:
    virtual ~IAsyncTask() = default;
    virtual void SetJob(AsyncJob job, bool cancellable) = 0;
    virtual void SetCompletion(AsyncJob completion) = 0;
    virtual bool Start(std::uint32_t userValue) = 0;
    virtual void RequestCancel() = 0;
    virtual bool IsRunning() const = 0;
    virtual WaitResult WaitUntilFinished() = 0;
    virtual bool IsCancellable() const = 0;
    virtual bool IsCancelRequested() const = 0;
    virtual std::uint32_t GetUserValue() const = 0;
};

class CAsyncTask final : public IAsyncTask {
public:
    ~CAsyncTask() override;

    void SetJob(AsyncJob job, bool cancellable) override;
    void SetCompletion(AsyncJob completion) override;
    bool Start(std::uint32_t userValue) override;
    void RequestCancel() override;
    // Stays true until the completion callable has returned, so a poller
    // that sees false never races the completion.
    bool IsRunning() const override;
    WaitResult WaitUntilFinished() override;
    bool IsCancellable() const override;
    bool IsCancelRequested() const override;
    std::uint32_t GetUserValue() const override;

private:
    friend std::shared_ptr<IAsyncTask> CreateAsyncTask();
    CAsyncTask() = default;
    static std::uint32_t Worker(void* argument, Thread* thread);

    std::weak_ptr<CAsyncTask> self_;
    SyncEvent startedEvent_;
    SyncEvent finishedEvent_;
    AsyncJob job_;
    AsyncJob completion_;
    Thread worker_;
    std::atomic<bool> cancellable_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> started_{false};
    std::atomic<std::uint32_t> userValue_{0};
};

std::shared_ptr<IAsyncTask> CreateAsyncTask();

// Replays: while set, no task starts (every caller then runs the job itself, on its own
// thread), and the I/O manager runs its loads and saves to their end on the asking thread,
// so background work ends between the same two frames on every machine.
void SetBackgroundWorkInline(bool runInline);
bool IsBackgroundWorkInline();

} // namespace Velto
