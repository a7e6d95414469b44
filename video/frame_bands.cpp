#include "video/frame_bands.h"

#include <algorithm>
#include <system_error>

namespace Velto {

CFrameBands::CFrameBands(int helpers) {
    const int count = std::max(1, helpers);
    helpers_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A process out of threads converts on the caller alone.
        try {
            helpers_.emplace_back([this] { HelperLoop(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

CFrameBands::~CFrameBands() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

int CFrameBands::HelpersFor(unsigned cores) {
    return std::clamp(static_cast<int>(cores) - 1, 1, 2);
}

void CFrameBands::DoBands() {
    for (;;) {
        const int band = nextBand_.fetch_add(1, std::memory_order_relaxed);
        if (band >= bandCount_)
            return;
        const int first = band * kBandRows;
        const int end = std::min(height_, first + kBandRows);
        work_(context_, first, end - first, end == height_);
    }
}

void CFrameBands::Run(BandWork work, void* context, int height) {
    if (!work || height <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = work;
        context_ = context;
        height_ = height;
        bandCount_ = (height + kBandRows - 1) / kBandRows;
        nextBand_.store(0, std::memory_order_relaxed);
        open_ = true;
        ++generation_;
    }
    wake_.notify_all();
    DoBands();
    std::unique_lock<std::mutex> lock(mutex_);
    // Every band is taken; a helper that has not joined by now stays out.
    open_ = false;
    idle_.wait(lock, [this] { return working_ == 0; });
}

void CFrameBands::HelperLoop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        if (!open_)
            continue;
        ++working_;
        // The job stays put while a helper works, so it is read without the lock.
        lock.unlock();
        DoBands();
        lock.lock();
        if (--working_ == 0)
            idle_.notify_one();
    }
}

} // namespace Velto
