/*
 * Runs a job and then its completion on a dedicated thread. Start launches the worker and blocks
 * until it has taken its own reference and the callables, after which callers may drop their
 * handles. Job and completion must be set before Start, because the setters do nothing on a
 * started task.
 */
#include "core/async_task.h"

namespace Velto {

namespace {
constexpr std::uint32_t kWorkerStack = 65536;
std::atomic<bool> backgroundWorkInline{false};
} // namespace

void SetBackgroundWorkInline(bool runInline) { backgroundWorkInline.store(runInline); }

bool IsBackgroundWorkInline() { return backgroundWorkInline.load(); }

std::shared_ptr<IAsyncTask> CreateAsyncTask() {
    std::shared_ptr<CAsyncTask> task(new CAsyncTask());
    // Held weakly, so the task does not keep itself alive; the worker turns it into a real
    // reference.
    task->self_ = task;
    return task;
}

CAsyncTask::~CAsyncTask() {
    // The worker owns a reference until it ends, so only the handles remain here.
    if (worker_.IsStarted())
        worker_.Close();
    if (started_.load()) {
        startedEvent_.Close();
        finishedEvent_.Close();
    }
}

void CAsyncTask::SetJob(AsyncJob job, bool cancellable) {
    if (started_.load())
        return;
    job_ = std::move(job);
    cancellable_.store(cancellable);
}

void CAsyncTask::SetCompletion(AsyncJob completion) {
    if (started_.load())
        return;
    completion_ = std::move(completion);
}

bool CAsyncTask::Start(std::uint32_t userValue) {
    if (started_.load() || !job_ || IsBackgroundWorkInline())
        return false;
    if (!startedEvent_.Create(true, false))
        return false;
    if (!finishedEvent_.Create(true, false)) {
        startedEvent_.Close();
        return false;
    }
    startedEvent_.Reset();
    finishedEvent_.Reset();
    // Set before the thread exists, so the job can already read its user value and be cancelled. A
    // failed launch undoes both, and since the job is still in place, Start can be tried again.
    started_.store(true);
    userValue_.store(userValue);
    if (!worker_.Start(&CAsyncTask::Worker, kWorkerStack, this)) {
        started_.store(false);
        userValue_.store(0);
        startedEvent_.Close();
        finishedEvent_.Close();
        return false;
    }
    // Without this wait the caller could drop the last handle before the worker locks self_,
    // leaving the worker with a dangling pointer.
    startedEvent_.Wait();
    return true;
}

std::uint32_t CAsyncTask::Worker(void* argument, Thread*) {
    auto* raw = static_cast<CAsyncTask*>(argument);
    std::shared_ptr<CAsyncTask> task = raw->self_.lock();
    if (!task) {
        raw->startedEvent_.Set();
        return 0;
    }
    // Moved into locals so that captures are released when the worker ends; a job capturing its
    // own task would otherwise keep it alive forever.
    AsyncJob job = std::move(task->job_);
    AsyncJob completion = std::move(task->completion_);
    task->job_ = nullptr;
    task->completion_ = nullptr;
    task->running_.store(true);
    task->startedEvent_.Set();

    std::shared_ptr<IAsyncTask> asInterface = task;
    job(asInterface);
    if (completion)
        completion(asInterface);
    // Cleared before the event is set, so a thread released by WaitUntilFinished sees IsRunning as
    // false.
    task->running_.store(false);
    task->finishedEvent_.Set();
    return 0;
}

void CAsyncTask::RequestCancel() {
    // Only raises a flag: the job has to poll IsCancelRequested and return by itself. A request
    // made before Start is dropped.
    if (started_.load() && cancellable_.load())
        cancelRequested_.store(true);
}

bool CAsyncTask::IsRunning() const { return running_.load(); }

WaitResult CAsyncTask::WaitUntilFinished() {
    // Here TimedOut means the task was not started, not that time ran out.
    if (!started_.load())
        return WaitResult::TimedOut;
    return finishedEvent_.Wait();
}

bool CAsyncTask::IsCancellable() const { return cancellable_.load(); }
bool CAsyncTask::IsCancelRequested() const { return cancelRequested_.load(); }
std::uint32_t CAsyncTask::GetUserValue() const { return userValue_.load(); }

} // namespace Velto
