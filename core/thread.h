#pragma once
// Worker threads, re-entrant locks and events: the only way engine code starts
// a thread or waits on one.
#include <cstdint>

namespace Velto {

class Thread;
struct CRITICAL_SECTION;

// The function a thread runs; its result becomes the thread's exit code.
using ThreadEntry = std::uint32_t (*)(void* argument, Thread* thread);

enum class WaitResult : int { Signaled = 0, Abandoned = 1, TimedOut = 2 };

class Thread {
public:
    Thread();
    // Frees the record only: owners stop, Join and Close first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Returns once the new thread has taken entry, argument and thread, even
    // when the entry blocks at once. stackSize 0 is the process default.
    bool Start(ThreadEntry entry, std::uint32_t stackSize, void* argument);
    bool IsStarted() const;
    void Join();
    bool Close();
    std::uint32_t Id() const;

    static std::uint32_t CurrentId();

private:
    struct Record;
    Record* record_;
};

void ThreadSleep(std::uint32_t milliseconds);

// The thread that started the process (it ran the static initialisers).
bool IsMainThread();

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Re-entrant for the holding thread: free again once left as often as entered.
    void Enter();
    void Leave();

private:
    CRITICAL_SECTION* section_;
};

class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~ScopedLock() { section_.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& section_;
};

class SyncEvent {
public:
    SyncEvent();
    // Frees the record without closing the handle: owners Close first.
    ~SyncEvent();
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    bool Create(bool manualReset, bool initiallySet);
    bool Close();
    bool Set();
    bool Reset();
    WaitResult Wait();
    // 0 tests the state without waiting.
    WaitResult WaitFor(std::uint32_t milliseconds);

private:
    struct Record;
    Record* record_;
};

// The process-wide GUID registry lock (re-entrant; innermost in the lock order).
void LockGuidRegistry();
void UnlockGuidRegistry();

// The process-wide lock every read of a data-package entry holds (re-entrant), so
// readers on several threads may share one package file.
CriticalSection& PackageReadLock();

} // namespace Velto
