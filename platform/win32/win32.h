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
using HMODULE = void*;
using UINT = unsigned int;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
// Windows wide text: UTF-16 code units.
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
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
constexpr DWORD MAX_PATH = 260;

// System error codes (GetLastError).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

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

// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD errorCode);

// The running program's file (module must be null). A name longer than the buffer is cut,
// the result is the buffer size and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR outFileName, DWORD size);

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

// Mutexes. A named mutex is seen by every process of the user: it holds a lock on a file
// named after it in $XDG_RUNTIME_DIR (opened with O_NOFOLLOW) until its handle is closed or
// the process ends. When the name exists already, the handle is made without ownership and
// the last error is ERROR_ALREADY_EXISTS. Waiting for a mutex owned by another process is
// not supported: the wait sees only this process's owners.
HANDLE CreateMutexW(SECURITY_ATTRIBUTES* security, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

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
