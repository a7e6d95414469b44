/*
 * Wraps Win32 threads, critical sections and events in objects that keep their system data on the
 * heap, so the header needs no Windows types. A thread starts through a small block on the
 * starter's stack, which the new thread copies before it signals that the block may go. Thread and
 * event handles are released by Close, not by the destructors. The two process-wide locks at the
 * end are built on first use.
 */
#include "core/thread.h"

#include "platform/win32/win32.h"

#include <atomic>

namespace Velto {

struct Thread::Record {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

namespace {

// Lives on the starter's stack until the new thread has read it.
struct StartBlock {
    ThreadEntry entry;
    void* argument;
    Thread* thread;
    // Becomes 1 once the other fields have been copied; until then the starter must not return.
    std::atomic<std::uint32_t> started;
};

DWORD StartRoutine(LPVOID parameter) {
    auto* block = static_cast<StartBlock*>(parameter);
    ThreadEntry entry = block->entry;
    void* argument = block->argument;
    Thread* thread = block->thread;
    // The release pairs with the acquire load in Start: the copies above are complete before the
    // starter sees 1 and its stack frame ends.
    block->started.store(1, std::memory_order_release);
    // The block is gone from here on.
    return entry(argument, thread);
}

WaitResult ToWaitResult(DWORD result) {
    if (result == WAIT_OBJECT_0)
        return WaitResult::Signaled;
    if (result == WAIT_ABANDONED)
        return WaitResult::Abandoned;
    return WaitResult::TimedOut;
}

} // namespace

Thread::Thread() : record_(new Record) {}
Thread::~Thread() { delete record_; }

bool Thread::Start(ThreadEntry entry, std::uint32_t stackSize, void* argument) {
    StartBlock block{entry, argument, this, {0}};
    // Created suspended, so handle and id are both in the record before entry can run and ask its
    // Thread for them.
    record_->handle = CreateThread(nullptr, stackSize, &StartRoutine, &block, CREATE_SUSPENDED, &record_->id);
    if (!record_->handle) {
        record_->id = 0;
        return false;
    }
    ResumeThread(record_->handle);
    while (block.started.load(std::memory_order_acquire) == 0)
        Sleep(1);
    return true;
}

bool Thread::IsStarted() const { return record_->handle != nullptr; }

void Thread::Join() {
    if (record_->handle)
        WaitForSingleObject(record_->handle, INFINITE);
}

// Gives up the handle without stopping the thread. The record is cleared whatever CloseHandle
// answers, so IsStarted is false afterwards.
bool Thread::Close() {
    BOOL result = CloseHandle(record_->handle);
    record_->handle = nullptr;
    record_->id = 0;
    return result != FALSE;
}

std::uint32_t Thread::Id() const { return record_->id; }
std::uint32_t Thread::CurrentId() { return GetCurrentThreadId(); }

void ThreadSleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

namespace {

const std::uint32_t g_mainThreadId = Thread::CurrentId();

} // namespace

bool IsMainThread() { return Thread::CurrentId() == g_mainThreadId; }

CriticalSection::CriticalSection() : section_(new CRITICAL_SECTION) { InitializeCriticalSection(section_); }

CriticalSection::~CriticalSection() {
    if (section_) {
        DeleteCriticalSection(section_);
        delete section_;
    }
}

void CriticalSection::Enter() { EnterCriticalSection(section_); }
void CriticalSection::Leave() { LeaveCriticalSection(section_); }

struct SyncEvent::Record {
    HANDLE handle = nullptr;
};

SyncEvent::SyncEvent() : record_(new Record) {}
SyncEvent::~SyncEvent() { delete record_; }

bool SyncEvent::Create(bool manualReset, bool initiallySet) {
    // With manualReset the event stays set until Reset; without it, one successful wait clears it
    // again.
    record_->handle = CreateEventA(nullptr, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, nullptr);
    return record_->handle != nullptr;
}

bool SyncEvent::Close() {
    BOOL result = CloseHandle(record_->handle);
    record_->handle = nullptr;
    return result != FALSE;
}

bool SyncEvent::Set() { return SetEvent(record_->handle) != FALSE; }
bool SyncEvent::Reset() { return ResetEvent(record_->handle) != FALSE; }
WaitResult SyncEvent::Wait() { return ToWaitResult(WaitForSingleObject(record_->handle, INFINITE)); }
WaitResult SyncEvent::WaitFor(std::uint32_t milliseconds) {
    return ToWaitResult(WaitForSingleObject(record_->handle, milliseconds));
}

namespace {
CriticalSection& GuidRegistryLock() {
    // A local static is built once, on the first call, even when several threads arrive together.
    static CriticalSection lock;
    return lock;
}
} // namespace

void LockGuidRegistry() { GuidRegistryLock().Enter(); }
void UnlockGuidRegistry() { GuidRegistryLock().Leave(); }

CriticalSection& PackageReadLock() {
    static CriticalSection lock;
    return lock;
}

} // namespace Velto
