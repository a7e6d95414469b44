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
    std::condition_variable done;
    std::deque<std::shared_ptr<SPictureDecode>> waiting;
    std::vector<std::shared_ptr<IAsyncTask>> workers;
    std::size_t busy = 0;
};

// Never destroyed: a worker may still be leaving when the program's statics go.
SDecodeQueue& Queue() {
    static SDecodeQueue* const queue = new SDecodeQueue();
    return *queue;
}

void RunDecodes() {
    SDecodeQueue& queue = Queue();
    std::unique_lock<std::mutex> guard(queue.lock);
    while (!queue.waiting.empty()) {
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
    --queue.busy;
}

} // namespace

std::shared_ptr<SPictureDecode> StartPictureDecode(std::function<bool()> job) {
    if (!job || IsBackgroundWorkInline())
        return nullptr;
    auto decode = std::make_shared<SPictureDecode>();
    decode->job = std::move(job);
    SDecodeQueue& queue = Queue();
    std::shared_ptr<IAsyncTask> worker;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.waiting.push_back(decode);
        if (queue.busy >= kWorkers)
            return decode;
        ++queue.busy;
        queue.workers.erase(std::remove_if(queue.workers.begin(), queue.workers.end(),
                                           [](const std::shared_ptr<IAsyncTask>& task) { return !task->IsRunning(); }),
                            queue.workers.end());
    }
    worker = CreateAsyncTask();
    worker->SetJob([](const std::shared_ptr<IAsyncTask>&) { RunDecodes(); }, false);
    const bool started = worker->Start(0);
    std::lock_guard<std::mutex> guard(queue.lock);
    // A worker that cannot start leaves its decodes to those who finish them.
    if (started)
        queue.workers.push_back(std::move(worker));
    else
        --queue.busy;
    return decode;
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

} // namespace Velto
