#include "platform/win32/win32.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/native_text.h"

namespace Velto {
namespace {

constexpr SIZE_T kMinimumStack = 256 * 1024;

// Every handle is a reference-counted kernel object; a running thread holds one
// reference to its own object, so closing its handle early is safe.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Returns WAIT_OBJECT_0 or WAIT_TIMEOUT.
    virtual DWORD Wait(DWORD milliseconds) = 0;

    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> refs_{1};
};

template <class Predicate>
DWORD WaitOn(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD milliseconds,
             Predicate ready) {
    if (milliseconds == INFINITE) {
        cv.wait(lock, ready);
        return WAIT_OBJECT_0;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

class EventObject final : public KernelObject {
public:
    EventObject(bool manualReset, bool initialState) : manualReset_(manualReset), signaled_(initialState) {}

    DWORD Wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        DWORD result = WaitOn(cv_, lock, milliseconds, [this] { return signaled_; });
        if (result == WAIT_OBJECT_0 && !manualReset_)
            signaled_ = false;
        return result;
    }
    // Notifies under the lock: a woken waiter may close the event at once.
    void Set() {
        std::lock_guard lock(mutex_);
        signaled_ = true;
        if (manualReset_)
            cv_.notify_all();
        else
            cv_.notify_one();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        signaled_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    const bool manualReset_;
    bool signaled_;
};

std::atomic<DWORD> g_nextThreadId{1};

DWORD& CurrentThreadIdSlot() {
    thread_local DWORD id = 0;
    return id;
}

class ThreadObject final : public KernelObject {
public:
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
        : start_(start), parameter_(parameter), resumed_(!suspended),
          id_(g_nextThreadId.fetch_add(1, std::memory_order_relaxed)) {}

    DWORD Id() const { return id_; }

    DWORD Wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        return WaitOn(cv_, lock, milliseconds, [this] { return finished_; });
    }
    DWORD Resume() {
        std::lock_guard lock(mutex_);
        DWORD previous = resumed_ ? 0 : 1;
        resumed_ = true;
        cv_.notify_all();
        return previous;
    }
    bool ExitCode(DWORD* out) {
        std::lock_guard lock(mutex_);
        if (!finished_)
            return false;
        *out = exitCode_;
        return true;
    }

    static void* Main(void* self) {
        auto* thread = static_cast<ThreadObject*>(self);
        CurrentThreadIdSlot() = thread->id_;
        {
            std::unique_lock lock(thread->mutex_);
            thread->cv_.wait(lock, [thread] { return thread->resumed_; });
        }
        DWORD code = thread->start_(thread->parameter_);
        {
            std::lock_guard lock(thread->mutex_);
            thread->exitCode_ = code;
            thread->finished_ = true;
            thread->cv_.notify_all();
        }
        thread->Release();
        return nullptr;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    LPTHREAD_START_ROUTINE start_;
    LPVOID parameter_;
    bool resumed_;
    bool finished_ = false;
    DWORD exitCode_ = 0;
    const DWORD id_;
};

// A mutex owned by one thread at a time, recursively. A named one also holds an exclusive
// lock on a file named after it for as long as it lives: that lock is what other processes
// see, so a second CreateMutexW of the name anywhere finds ERROR_ALREADY_EXISTS. Waits
// only coordinate the threads of this process.
class MutexObject final : public KernelObject {
public:
    explicit MutexObject(int lockFile) : lockFile_(lockFile) {}
    ~MutexObject() override {
        if (lockFile_ >= 0)
            close(lockFile_);
    }

    DWORD Wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        DWORD self = GetCurrentThreadId();
        DWORD result = WaitOn(cv_, lock, milliseconds, [&] { return depth_ == 0 || owner_ == self; });
        if (result == WAIT_OBJECT_0) {
            owner_ = self;
            ++depth_;
        }
        return result;
    }
    bool ReleaseOwnership() {
        std::lock_guard lock(mutex_);
        if (depth_ == 0 || owner_ != GetCurrentThreadId())
            return false;
        if (--depth_ == 0)
            cv_.notify_all();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    DWORD owner_ = 0;
    int depth_ = 0;
    const int lockFile_;
};

// $XDG_RUNTIME_DIR is private to the user; without it, a folder of our own under /tmp that
// must be ours, mode 0700 and no link, so another user cannot plant or hold our lock files.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    std::string folder = "/tmp/velto-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

// The name as one file name: bytes outside [A-Za-z0-9._-] are written as %XX; a long name
// keeps its first part and a hash of the whole.
std::string LockFileName(const std::string& name) {
    std::string encoded;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            encoded += hex;
        }
    }
    if (encoded.size() > 160) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char c : name)
            hash = (hash ^ c) * 16777619u;
        char suffix[10];
        std::snprintf(suffix, sizeof(suffix), "~%08X", hash);
        encoded = encoded.substr(0, 160) + suffix;
    }
    return "velto-mutex-" + encoded + ".lock";
}

KernelObject* AsObject(HANDLE handle) { return static_cast<KernelObject*>(handle); }

// A plain mutex with its holder and depth beside it: entering again on the holding
// thread is a compare and an add, where a recursive mutex made a library call of each.
// Only the holder writes owner and depth; another thread never reads its own tag there.
struct SectionState {
    std::mutex mutex;
    std::atomic<const void*> owner{nullptr};
    unsigned depth = 0;
};
static_assert(sizeof(SectionState) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(SectionState) <= 16);

SectionState* AsSection(CRITICAL_SECTION* section) {
    return std::launder(reinterpret_cast<SectionState*>(section->storage));
}

// One address per live thread.
const void* ThreadTag() {
    static thread_local const char tag = 0;
    return &tag;
}

// Entering again on the holding thread only counts; true when it was that.
bool Reenter(SectionState& state, const void* self) {
    if (state.owner.load(std::memory_order_relaxed) != self)
        return false;
    ++state.depth;
    return true;
}

// After the mutex is taken.
void Claim(SectionState& state, const void* self) {
    state.owner.store(self, std::memory_order_relaxed);
    state.depth = 1;
}

} // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* outThreadId) {
    if (!start)
        return nullptr;
    auto* thread = new ThreadObject(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attr, std::max(stackSize, kMinimumStack));
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    thread->AddRef(); // the running thread's own reference
    pthread_t native;
    int rc = pthread_create(&native, &attr, &ThreadObject::Main, thread);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        thread->Release();
        thread->Release();
        return nullptr;
    }
    if (outThreadId)
        *outThreadId = thread->Id();
    return static_cast<KernelObject*>(thread);
}

DWORD ResumeThread(HANDLE thread) {
    auto* object = dynamic_cast<ThreadObject*>(AsObject(thread));
    return object ? object->Resume() : static_cast<DWORD>(-1);
}

DWORD GetCurrentThreadId() {
    DWORD& id = CurrentThreadIdSlot();
    if (id == 0)
        id = g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

void GetCurrentThreadStackLimits(ULONG_PTR* outLowLimit, ULONG_PTR* outHighLimit) {
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &base, &size);
        pthread_attr_destroy(&attr);
    }
    if (outLowLimit)
        *outLowLimit = reinterpret_cast<ULONG_PTR>(base);
    if (outHighLimit)
        *outHighLimit = reinterpret_cast<ULONG_PTR>(base) + size;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* outExitCode) {
    auto* object = dynamic_cast<ThreadObject*>(AsObject(thread));
    if (!object || !outExitCode)
        return FALSE;
    constexpr DWORD kStillActive = 259;
    if (!object->ExitCode(outExitCode))
        *outExitCode = kStillActive;
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, const char*) {
    return static_cast<KernelObject*>(new (std::nothrow) EventObject(manualReset != 0, initialState != 0));
}

BOOL SetEvent(HANDLE event) {
    auto* object = dynamic_cast<EventObject*>(AsObject(event));
    if (!object)
        return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto* object = dynamic_cast<EventObject*>(AsObject(event));
    if (!object)
        return FALSE;
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    if (!handle)
        return WAIT_FAILED;
    return AsObject(handle)->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (!handle)
        return FALSE;
    AsObject(handle)->Release();
    return TRUE;
}

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCWSTR name) {
    int lockFile = -1;
    bool exists = false;
    if (name && name[0]) {
        std::string folder = LockFolder();
        if (folder.empty()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        std::string path = folder + "/" + LockFileName(NativeFromWide(name));
        lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lockFile < 0) {
            SetLastErrorFromErrno(errno, ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        // flock conflicts between open files, so a second handle in this process sees it too.
        if (flock(lockFile, LOCK_EX | LOCK_NB) != 0) {
            close(lockFile);
            lockFile = -1;
            exists = true;
        }
    }
    auto* mutex = new MutexObject(lockFile);
    // As on Windows, a caller that opens an existing mutex does not own it.
    if (initialOwner && !exists)
        mutex->Wait(INFINITE);
    SetLastError(exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return mutex;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto* object = dynamic_cast<MutexObject*>(AsObject(mutex));
    if (!object || !object->ReleaseOwnership()) {
        SetLastError(object ? ERROR_NOT_OWNER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) { new (section->storage) SectionState(); }
void DeleteCriticalSection(CRITICAL_SECTION* section) { AsSection(section)->~SectionState(); }
void EnterCriticalSection(CRITICAL_SECTION* section) {
    SectionState& state = *AsSection(section);
    const void* self = ThreadTag();
    if (Reenter(state, self))
        return;
    state.mutex.lock();
    Claim(state, self);
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
    SectionState& state = *AsSection(section);
    const void* self = ThreadTag();
    if (Reenter(state, self))
        return TRUE;
    if (!state.mutex.try_lock())
        return FALSE;
    Claim(state, self);
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    SectionState* state = AsSection(section);
    if (--state->depth != 0)
        return;
    state->owner.store(nullptr, std::memory_order_relaxed);
    state->mutex.unlock();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* outCount) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    outCount->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* outFrequency) {
    outFrequency->QuadPart = 1000000000LL;
    return TRUE;
}

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD errorCode) { t_lastError = errorCode; }

DWORD GetTickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}

} // namespace Velto
