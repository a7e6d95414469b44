/*
 * Holds the process-wide state that lower layers reach without owning the core: its pointer, the
 * debug word, the shutdown callbacks and the start-up error. The pointer and the debug word are
 * atomics, while the list and the text each sit behind a mutex of their own. An event value
 * travels from the core through the feature pack to its tag service and is dropped at the first
 * missing link.
 */
#include "core/kyve_interface.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "core/feature_pack.h"
#include "core/service_creators.h"

namespace Velto {

std::atomic<IKyve*> KyveDetail::engineCore{nullptr};

namespace {

std::atomic<std::uint32_t> debugFlags{0};

// A function-local static is made on first use, so a callback registered from another file's
// static initialiser still finds a live lock.
std::mutex& CallbackLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::function<void()>>& Callbacks() {
    static std::vector<std::function<void()>> callbacks;
    return callbacks;
}

std::mutex& StartupErrorLock() {
    static std::mutex lock;
    return lock;
}
std::string& StartupErrorText() {
    static std::string text;
    return text;
}

} // namespace

void SetEngineCore(IKyve* core) { KyveDetail::engineCore.store(core, std::memory_order_release); }

void RegisterShutdownCallback(std::function<void()> callback) {
    if (!callback)
        return;
    std::lock_guard<std::mutex> guard(CallbackLock());
    Callbacks().push_back(std::move(callback));
}

void RunShutdownCallbacks() {
    // The list is read again after every call, without the lock held during the call, so a
    // callback may register another.
    for (std::size_t index = 0;; ++index) {
        // A copy, because a registration made during the call can reallocate the vector and move
        // the stored function.
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> guard(CallbackLock());
            if (index >= Callbacks().size()) {
                // Cleared under the same lock as the size check, so no registration can slip in
                // between and be lost.
                Callbacks().clear();
                return;
            }
            callback = Callbacks()[index];
        }
        callback();
    }
}

void SetStartupError(const std::string& text) {
    std::lock_guard<std::mutex> guard(StartupErrorLock());
    StartupErrorText() = text;
}

std::string GetStartupError() {
    std::lock_guard<std::mutex> guard(StartupErrorLock());
    return StartupErrorText();
}

void SetDebugFlags(std::uint32_t mask) { debugFlags.fetch_or(mask); }
void ClearDebugFlags(std::uint32_t mask) { debugFlags.fetch_and(~mask); }
// A mask of 0 gives true.
bool HasDebugFlags(std::uint32_t mask) { return (debugFlags.load() & mask) == mask; }

void ReportEventValue(const char* key, const char* value, std::int32_t flag) {
    IKyve* core = GetEngineCore();
    if (!core)
        return;
    const std::shared_ptr<IFeaturePack> featurePack = core->GetFeaturePack();
    const std::shared_ptr<IPushwooshService> tags = featurePack ? featurePack->GetPushwooshService() : nullptr;
    if (tags)
        tags->SetStringTag(key ? key : "", value ? value : "", flag != 0);
}

} // namespace Velto
