/*
 * Turns a raw counter into seconds, holding the clock at pauseMark_ during a pause and moving
 * start_ forward on resuming, so that the total skips the paused span.
 */
#include "app/frame_timer.h"

#include "platform/win32/win32.h"

namespace Velto {

namespace {

std::int64_t PerformanceCounter(void*) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

std::int64_t PerformanceFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

} // namespace

FrameTimer::FrameTimer() : FrameTimer(PerformanceCounter, nullptr, PerformanceFrequency()) {}

// A new timer is paused: its pause mark is the counter now.
FrameTimer::FrameTimer(Counter counter, void* context, std::int64_t frequency)
    : counter_(counter), context_(context), frequency_(frequency > 0 ? frequency : 1) {
    start_ = pauseMark_ = last_ = Now();
}

std::int64_t FrameTimer::Now() const { return counter_(context_); }

void FrameTimer::Reset() {
    start_ = last_ = Now();
    pauseMark_ = 0;
}

// A second call keeps the first mark. Moving last_ as well makes the next paused Tick measure 0.
void FrameTimer::Pause() {
    if (pauseMark_ != 0)
        return;
    pauseMark_ = last_ = Now();
}

// With a start at 1000, a pause at 5000 and a resume at 9000, start_ becomes 5000; a tick at 10000
// then totals 5000 counts, the 4000 before the pause and 1000 after.
void FrameTimer::Resume() {
    if (pauseMark_ == 0)
        return;
    std::int64_t now = Now();
    start_ += now - pauseMark_;
    last_ = now;
    pauseMark_ = 0;
}

void FrameTimer::Tick(double& outTotal, double& outAbsolute, double& outFrameTime) {
    std::int64_t now = pauseMark_ != 0 ? pauseMark_ : Now();
    double frequency = static_cast<double>(frequency_);
    outFrameTime = static_cast<double>(now - last_) / frequency;
    if (outFrameTime < 0)
        outFrameTime = 0;
    last_ = now;
    outTotal = static_cast<double>(now - start_) / frequency;
    outAbsolute = static_cast<double>(now) / frequency;
}

} // namespace Velto
