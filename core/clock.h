#pragma once
// Clock readings: the millisecond tick, the high-resolution counter and wall time.
#include <cstdint>

namespace Velto {

// Milliseconds since the first call (which answers 0); wraps after about 49.7 days.
std::uint32_t GetMillisecondsSinceStart();
// For tests: GetMillisecondsSinceStart answers the given time until cleared.
void SetMillisecondsOverride(std::uint32_t milliseconds);
void ClearMillisecondsOverride();
std::int64_t GetPerformanceCounter();
// Counts per second of GetPerformanceCounter.
std::int64_t GetPerformanceFrequency();
// Seconds since 1970-01-01 00:00 UTC.
std::int64_t GetUnixTime();

} // namespace Velto
