/*
 * Reads elapsed milliseconds, the performance counter and wall time from the system. An override
 * held in two atomics can replace the millisecond reading only; the other clocks ignore it.
 */
#include "core/clock.h"

#include <atomic>
#include <chrono>

#include "platform/win32/win32.h"

namespace Velto {

namespace {
std::atomic<bool> overridden{false};
std::atomic<std::uint32_t> overrideValue{0};
} // namespace

std::uint32_t GetMillisecondsSinceStart() {
    // Taken before the override is checked, so the first call fixes the start even while
    // overridden.
    static const DWORD startTick = GetTickCount();
    if (overridden.load(std::memory_order_acquire))
        return overrideValue.load(std::memory_order_relaxed);
    // Unsigned subtraction survives a tick wrap: from 0xFFFFFFF0 to 0x10 gives 32.
    return GetTickCount() - startTick;
}

void SetMillisecondsOverride(std::uint32_t milliseconds) {
    overrideValue.store(milliseconds, std::memory_order_relaxed);
    // Stored after the value with release order, so a reader that sees the flag also sees the
    // value.
    overridden.store(true, std::memory_order_release);
}

void ClearMillisecondsOverride() { overridden.store(false, std::memory_order_release); }

std::int64_t GetPerformanceCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

std::int64_t GetPerformanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

std::int64_t GetUnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Velto
