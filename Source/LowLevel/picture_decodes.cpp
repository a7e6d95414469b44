#include "Source/LowLevel/picture_decodes.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "core/async_task.h"

namespace Velto {

struct SPictureDecode {
    enum class EState { Waiting, Running, Done };
    std::function<bool()> job;
    EState state = EState::Waiting;
    bool result = false;
};

namespace {

// As many as the largest scene's pictures keep busy beside the main thread and the renderer's.
constexpr std::size_t kWorkers = 3;

struct SDecodeQueue {
    std::mutex lock;
    std::condition_variable work;
    std::condition_variable done;
    std::deque<std::shared_ptr<SPictureDecode>> waiting;
    std::vector<std::shared_ptr<IAsyncTask>> workers;
    std::size_t idle = 0;
    std::size_t started = 0;
    bool stopping = false;
};

// Never destroyed: a worker may still be leaving when the program's statics go.
SDecodeQueue& Queue() {
    static SDecodeQueue* const queue = new SDecodeQueue();
    return *queue;
}

// A worker waits for the next decode until the workers are stopped: a thread started for each
// scene would cost the click more than the pictures decoded beside it save.
void RunDecodes() {
    SDecodeQueue& queue = Queue();
    std::unique_lock<std::mutex> guard(queue.lock);
    for (;;) {
        ++queue.idle;
        queue.work.wait(guard, [&] { return !queue.waiting.empty() || queue.stopping; });
        --queue.idle;
        if (queue.waiting.empty())
            return;
        const std::shared_ptr<SPictureDecode> decode = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        decode->state = SPictureDecode::EState::Running;
        guard.unlock();
        const bool result = decode->job();
        guard.lock();
        decode->result = result;
        decode->state = SPictureDecode::EState::Done;
        queue.done.notify_all();
    }
}

// Starts a worker the queue already counts in started; one that cannot start is uncounted,
// and leaves its decodes to those who finish them.
void LaunchWorker(SDecodeQueue& queue) {
    std::shared_ptr<IAsyncTask> worker = CreateAsyncTask();
    worker->SetJob([](const std::shared_ptr<IAsyncTask>&) { RunDecodes(); }, false);
    const bool running = worker->Start(0);
    std::lock_guard<std::mutex> guard(queue.lock);
    if (running)
        queue.workers.push_back(std::move(worker));
    else
        --queue.started;
}

} // namespace

std::shared_ptr<SPictureDecode> StartPictureDecode(std::function<bool()> job) {
    if (!job || IsBackgroundWorkInline())
        return nullptr;
    auto decode = std::make_shared<SPictureDecode>();
    decode->job = std::move(job);
    SDecodeQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.waiting.push_back(decode);
        if (queue.idle > 0 || queue.started >= kWorkers) {
            queue.work.notify_one();
            return decode;
        }
        ++queue.started;
    }
    LaunchWorker(queue);
    return decode;
}

void StartPictureDecodeWorkers() {
    if (IsBackgroundWorkInline())
        return;
    SDecodeQueue& queue = Queue();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.started >= kWorkers)
                return;
            ++queue.started;
        }
        LaunchWorker(queue);
    }
}

std::size_t PictureDecodeWorkers() {
    SDecodeQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    return queue.workers.size();
}

bool FinishPictureDecode(SPictureDecode& decode) {
    SDecodeQueue& queue = Queue();
    std::unique_lock<std::mutex> guard(queue.lock);
    if (decode.state == SPictureDecode::EState::Waiting) {
        queue.waiting.erase(std::find_if(queue.waiting.begin(), queue.waiting.end(),
                                         [&](const std::shared_ptr<SPictureDecode>& each) { return each.get() == &decode; }));
        decode.state = SPictureDecode::EState::Running;
        guard.unlock();
        const bool result = decode.job();
        guard.lock();
        decode.result = result;
        decode.state = SPictureDecode::EState::Done;
    }
    queue.done.wait(guard, [&] { return decode.state == SPictureDecode::EState::Done; });
    return decode.result;
}

void StopPictureDecodes() {
    SDecodeQueue& queue = Queue();
    std::vector<std::shared_ptr<IAsyncTask>> workers;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.stopping = true;
        workers.swap(queue.workers);
    }
    queue.work.notify_all();
    for (const std::shared_ptr<IAsyncTask>& worker : workers)
        worker->WaitUntilFinished();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.stopping = false;
    queue.started -= workers.size();
}

} // namespace Velto
