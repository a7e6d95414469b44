#include "video/frame_bands.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace Velto {

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// About the time a helper takes for its last band on a busy core; past it the caller sleeps.
constexpr int kSpinsBeforeSleep = 2000;
// How long an announced job is waited for awake: more than the rest of a large frame's decode.
constexpr auto kAwakeForAnnounced = std::chrono::milliseconds(1);

} // namespace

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
    stopping_.store(true, std::memory_order_release);
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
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

void CFrameBands::Announce() {
    if (announced_.exchange(true, std::memory_order_relaxed))
        return;
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
}

void CFrameBands::Run(BandWork work, void* context, int height) {
    if (!work || height <= 0)
        return;
    // No helper is inside a job here, so the job is written without a lock; opening the
    // state publishes it to the helpers that join.
    work_ = work;
    context_ = context;
    height_ = height;
    bandCount_ = (height + kBandRows - 1) / kBandRows;
    nextBand_.store(0, std::memory_order_relaxed);
    state_.store(kOpen, std::memory_order_release);
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
    DoBands();
    // Every band is taken; a helper that has not joined by now stays out.
    std::uint32_t inside = state_.fetch_and(~kOpen, std::memory_order_acq_rel) & ~kOpen;
    announced_.store(false, std::memory_order_relaxed);
    for (int spin = 0; inside != 0; ++spin) {
        if (spin < kSpinsBeforeSleep)
            CpuRelax();
        else
            state_.wait(inside, std::memory_order_acquire);
        inside = state_.load(std::memory_order_acquire);
    }
}

bool CFrameBands::TryJoin() {
    // Joining reads the job its caller published; a helper late for one job may join the
    // next, which is as good.
    std::uint32_t state = state_.load(std::memory_order_relaxed);
    while (state & kOpen)
        if (state_.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    return false;
}

void CFrameBands::HelperLoop() {
    std::uint32_t seen = 0;
    for (;;) {
        wakeups_.wait(seen, std::memory_order_acquire);
        seen = wakeups_.load(std::memory_order_acquire);
        std::chrono::steady_clock::time_point until{};
        for (int spin = 0;; ++spin) {
            if (stopping_.load(std::memory_order_acquire))
                return;
            if (TryJoin()) {
                // Wake-ups until now were for this job; the next announcement comes after it.
                seen = wakeups_.load(std::memory_order_acquire);
                DoBands();
                // The last one out of a closed job wakes the caller; its bands are written before.
                if (state_.fetch_sub(1, std::memory_order_release) == 1)
                    state_.notify_one();
                break;
            }
            if (!announced_.load(std::memory_order_relaxed))
                break;
            if (spin % 64 == 0) {
                const auto now = std::chrono::steady_clock::now();
                if (spin == 0)
                    until = now + kAwakeForAnnounced;
                else if (now >= until)
                    break;
            }
            CpuRelax();
        }
    }
}

} // namespace Velto
