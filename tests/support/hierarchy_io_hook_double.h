#pragma once
// A hierarchy I/O hook that records each operation the I/O manager's workers call (with its
// arguments and thread) into a log, and can hold an operation open until the test lets it
// go. Installed for the life of the double. The hierarchies, parents and writers it is given
// are only compared, never used, so tests pass opaque handles (OpaqueHandle).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "reflection/hierarchy_io_hook.h"

namespace Velto::Test {

// A pointer of the type that stands for an object it is not: for arguments that are passed
// through and compared only.
template <class T>
std::shared_ptr<T> OpaqueHandle() {
    auto token = std::make_shared<int>(0);
    return std::shared_ptr<T>(token, reinterpret_cast<T*>(token.get()));
}

// A log that several threads write and one reads; each entry is one text.
class ThreadLog {
public:
    void Add(const std::string& entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
        changed_.notify_all();
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // Blocks until the entry is in the log.
    void WaitFor(const std::string& entry) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return IndexOfLocked(entry) != kMissing; });
    }
    // As WaitFor, giving up after the time; true when the entry came.
    bool WaitFor(const std::string& entry, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return IndexOfLocked(entry) != kMissing; });
    }
    // The position of the entry's first appearance; kMissing when absent.
    std::size_t IndexOf(const std::string& entry) const {
        std::lock_guard lock(mutex_);
        return IndexOfLocked(entry);
    }

    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

private:
    std::size_t IndexOfLocked(const std::string& entry) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i] == entry)
                return i;
        return kMissing;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> entries_;
};

class RecordingHierarchyIOHook final : public IHierarchyIOHook {
public:
    struct Call {
        std::string operation;
        std::shared_ptr<IHierarchy> hierarchy;
        std::string path;
        std::shared_ptr<IXMLNode> node;
        bool flag = false;
        std::shared_ptr<CHierarchyObject> parent;
        std::shared_ptr<IStreamWriter> writer;
        std::thread::id thread;
    };

    // Each operation logs "<operation> <path or '-'>" when it begins and the same followed by
    // " done" when it returns, into the given log.
    explicit RecordingHierarchyIOHook(ThreadLog& log) : log_(log) { SetHierarchyIOHook(this); }
    ~RecordingHierarchyIOHook() override { SetHierarchyIOHook(nullptr); }
    RecordingHierarchyIOHook(const RecordingHierarchyIOHook&) = delete;
    RecordingHierarchyIOHook& operator=(const RecordingHierarchyIOHook&) = delete;

    // While held, every operation waits after logging its start until Release.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        released_.notify_all();
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) override {
        return Record({"LoadFile", hierarchy, path, nullptr, flag, nullptr, nullptr, {}});
    }
    bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                 bool clear) override {
        return Record({"LoadXml", hierarchy, "", node, clear, nullptr, nullptr, {}});
    }
    bool LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& parent) override {
        return Record({"LoadFileInto", hierarchy, path, nullptr, false, parent, nullptr, {}});
    }
    bool LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                     const std::shared_ptr<CHierarchyObject>& parent) override {
        return Record({"LoadXmlInto", hierarchy, "", node, false, parent, nullptr, {}});
    }
    bool Activate(const std::shared_ptr<IHierarchy>& hierarchy) override {
        return Record({"Activate", hierarchy, "", nullptr, false, nullptr, nullptr, {}});
    }
    bool SaveCompressed(const std::shared_ptr<IHierarchy>& hierarchy,
                        const std::shared_ptr<IStreamWriter>& writer) override {
        return Record({"SaveCompressed", hierarchy, "", nullptr, false, nullptr, writer, {}});
    }

private:
    bool Record(Call call) {
        call.thread = std::this_thread::get_id();
        const std::string entry = call.operation + " " + (call.path.empty() ? "-" : call.path);
        log_.Add(entry);
        {
            std::unique_lock lock(mutex_);
            calls_.push_back(std::move(call));
            released_.wait(lock, [this] { return !held_; });
        }
        log_.Add(entry + " done");
        return true;
    }

    ThreadLog& log_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::vector<Call> calls_;
};

} // namespace Velto::Test
