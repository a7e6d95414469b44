#pragma once
// The part of the Win32 interface the engine calls, declared with its documented
// values and backed by POSIX and the C++ standard library (win32_kernel.cpp).
#include <cstdint>

namespace Velto {

using BOOL = int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using LPVOID = void*;
using HANDLE = void*;
// A window; the engine only passes it through.
struct HWND__;
using HWND = HWND__*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
constexpr DWORD WAIT_ABANDONED = 0x00000080u;
constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD CREATE_SUSPENDED = 0x00000004u;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct SECURITY_ATTRIBUTES;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Storage for one re-entrant lock; InitializeCriticalSection builds the lock inside it.
struct CRITICAL_SECTION {
    alignas(16) unsigned char storage[64];
};

// Threads. Stacks are never smaller than 256 KiB, whatever is asked.
HANDLE CreateThread(SECURITY_ATTRIBUTES* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* outThreadId);
DWORD ResumeThread(HANDLE thread);
DWORD GetCurrentThreadId();
void GetCurrentThreadStackLimits(ULONG_PTR* outLowLimit, ULONG_PTR* outHighLimit);
BOOL GetExitCodeThread(HANDLE thread, DWORD* outExitCode);
void Sleep(DWORD milliseconds);

// Events.
HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits and handles (threads are signalled once they have ended).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// Critical sections.
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// High-resolution counter (nanoseconds of the monotonic clock).
BOOL QueryPerformanceCounter(LARGE_INTEGER* outCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* outFrequency);
DWORD GetTickCount();

} // namespace Velto
