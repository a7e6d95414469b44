#include "core/clock.h"

#include <chrono>

#include "platform/win32/win32.h"

namespace Velto {

std::uint32_t GetMillisecondsSinceStart() {
    static const DWORD startTick = GetTickCount();
    return GetTickCount() - startTick;
}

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
