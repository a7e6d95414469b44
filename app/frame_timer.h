#pragma once
// The per-frame clock: the time since the previous tick, with paused spans left out.
#include <cstdint>

namespace Velto {

class FrameTimer {
public:
    // Reads the high-resolution counter; tests give a counter of their own.
    using Counter = std::int64_t (*)(void* context);

    FrameTimer();
    FrameTimer(Counter counter, void* context, std::int64_t frequency);

    // Running from now.
    void Reset();
    void Pause();
    void Resume();
    bool IsPaused() const { return pauseMark_ != 0; }
    // Seconds: since the start (paused spans excluded), of the counter itself, and since the
    // previous tick (0 while paused, never negative).
    void Tick(double& outTotal, double& outAbsolute, double& outFrameTime);

private:
    std::int64_t Now() const;

    Counter counter_;
    void* context_;
    std::int64_t frequency_;
    std::int64_t start_;
    // 0 while running; the counter at the moment of pausing while paused.
    std::int64_t pauseMark_;
    std::int64_t last_;
};

} // namespace Velto
