/*
 * Drives the mixer with no audible device. One output runs a worker thread that compares the
 * steady clock with the frames already played and asks Mix for the difference with a null buffer;
 * the other starts nothing, so its voices move only when other code calls Mix. The worker keeps a
 * reference to the mixer, which must therefore outlive it until Close has joined.
 */
#include "platform/dsound/sound_mixer.h"
#include "platform/dsound/sound_output.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Velto {

namespace {

constexpr auto kTick = std::chrono::milliseconds(5);

// Advances every cursor by the frames the wall clock says have played.
class NullOutput final : public SoundOutput {
public:
    bool Open(SoundMixer& mixer) override {
        stopping_ = false;
        worker_ = std::thread([this, &mixer] { Run(mixer); });
        return true;
    }

    void Close() override {
        if (!worker_.joinable())
            return;
        {
            // Released before the join, since the worker needs this mutex to wake and see the
            // flag.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    ~NullOutput() override { Close(); }

private:
    void Run(SoundMixer& mixer) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        std::uint64_t played = 0;
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kTick, [this] { return stopping_; })) {
            auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            // Counted from the start, not per tick, so rounding and late wake-ups don't add up: at
            // 48000, 7 ms makes 336 frames due.
            std::uint64_t due = static_cast<std::uint64_t>(elapsed) * mixer.OutputRate() / 1000000000u;
            if (due > played) {
                mixer.Mix(static_cast<DWORD>(due - played), nullptr);
                played = due;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
};

class ManualClockOutput final : public SoundOutput {
public:
    bool Open(SoundMixer&) override { return true; }
    void Close() override {}
};

} // namespace

std::unique_ptr<SoundOutput> CreateNullOutput() { return std::make_unique<NullOutput>(); }
std::unique_ptr<SoundOutput> CreateManualClockOutput() { return std::make_unique<ManualClockOutput>(); }

} // namespace Velto
