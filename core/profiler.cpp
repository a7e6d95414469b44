#include "core/profiler.h"

#include "core/thread.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Velto {

namespace {
constexpr std::size_t kBlockNodes = 256;
constexpr std::size_t kLabelWidth = 45;

std::uint64_t ReadCounter() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return static_cast<std::uint64_t>(value.QuadPart);
}

void Collect(const SProfileNode* node, std::vector<const SProfileNode*>& out) {
    out.push_back(node);
    for (const SProfileNode* child : node->children)
        Collect(child, out);
}

// The labelled tree view: built and dropped, as nothing prints it.
void WalkTree(const SProfileNode* node, int depth) {
    int childDepth = depth;
    if (node->name[0] != '\0' && node->callCount > 0) {
        std::string label(static_cast<std::size_t>(depth) * 2, ' ');
        label.append(node->name, strnlen(node->name, sizeof(node->name)));
        std::size_t padding = label.size() < kLabelWidth ? kLabelWidth - label.size() : 0;
        padding = std::min<std::size_t>(padding, 128);
        (void)padding;
        childDepth = depth + 1;
    }
    for (const SProfileNode* child : node->children)
        WalkTree(child, childDepth);
}
} // namespace

struct ProfilerImpl::Block {
    SProfileNode nodes[kBlockNodes];
    std::size_t freeNodes = kBlockNodes;
};

ProfilerImpl::ProfilerImpl()
    : creatorThread_(static_cast<std::int32_t>(Thread::CurrentId())), currentBlock_(std::make_unique<Block>()),
      startTicks_(ReadCounter()) {}

ProfilerImpl::~ProfilerImpl() = default;

SProfileNode* ProfilerImpl::NewNode(const char* name) {
    if (currentBlock_->freeNodes == 0) {
        fullBlocks_.push_back(std::move(currentBlock_));
        currentBlock_ = std::make_unique<Block>();
    }
    SProfileNode* node = &currentBlock_->nodes[kBlockNodes - currentBlock_->freeNodes];
    --currentBlock_->freeNodes;
    if (name) {
        std::strncpy(node->name, name, sizeof(node->name) - 1);
        node->name[sizeof(node->name) - 1] = '\0';
    }
    return node;
}

SProfileNode* ProfilerImpl::ThreadRoot(std::int32_t threadId) {
    auto it = threads_.find(threadId);
    if (it != threads_.end())
        return it->second;
    SProfileNode* root = NewNode("");
    threads_.emplace(threadId, root);
    return root;
}

std::vector<SProfileRecord> ProfilerImpl::ComputeStatistics(const SProfileNode* root, std::uint64_t elapsedTicks,
                                                            std::uint64_t frequency) {
    std::vector<const SProfileNode*> nodes;
    Collect(root, nodes);
    std::map<std::string, SProfileRecord> groups;
    for (const SProfileNode* node : nodes) {
        std::string name(node->name, strnlen(node->name, sizeof(node->name)));
        SProfileRecord& group = groups[name];
        group.name = name;
        std::uint64_t childTotal = 0;
        for (const SProfileNode* child : node->children)
            childTotal += child->totalTicks;
        group.totalTicks += node->totalTicks;
        group.selfTicks += node->totalTicks - childTotal;
        group.callCount += node->callCount;
    }
    std::vector<SProfileRecord> records;
    const double freq = frequency ? static_cast<double>(frequency) : 1.0;
    for (auto& [name, group] : groups) {
        if (group.callCount == 0)
            continue;
        group.totalMs = static_cast<double>(group.totalTicks) * 1000.0 / freq;
        group.selfMs = static_cast<double>(group.selfTicks) * 1000.0 / freq;
        group.childrenMs = group.totalMs - group.selfMs;
        if (elapsedTicks != 0) {
            group.totalPercent = static_cast<double>(group.totalTicks) * 100.0 / static_cast<double>(elapsedTicks);
            group.selfPercent = static_cast<double>(group.selfTicks) * 100.0 / static_cast<double>(elapsedTicks);
        } else {
            group.totalPercent = 100.0;
            group.selfPercent = 0.0;
        }
        group.childrenPercent = group.totalPercent - group.selfPercent;
        group.totalMsPerCall = group.totalMs / group.callCount;
        group.selfMsPerCall = group.selfMs / group.callCount;
        group.childrenMsPerCall = group.totalMsPerCall - group.selfMsPerCall;
        records.push_back(std::move(group));
    }
    std::sort(records.begin(), records.end(),
              [](const SProfileRecord& a, const SProfileRecord& b) { return a.totalTicks > b.totalTicks; });
    return records;
}

void ProfilerImpl::Report() {
    if (threads_.empty())
        return;
    const std::uint64_t elapsed = ReadCounter() - startTicks_;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);

    std::vector<const SProfileNode*> order;
    auto creator = threads_.find(creatorThread_);
    if (creator != threads_.end())
        order.push_back(creator->second);
    for (const auto& [id, root] : threads_)
        if (id != creatorThread_)
            order.push_back(root);

    for (const SProfileNode* root : order)
        WalkTree(root, 0);
    for (const SProfileNode* root : order)
        ComputeStatistics(root, elapsed, static_cast<std::uint64_t>(frequency.QuadPart));
}

std::shared_ptr<ProfilerImpl> GetProfiler() {
    static std::shared_ptr<ProfilerImpl> instance;
    static std::atomic<bool> ready{false};
    if (ready.load(std::memory_order_acquire))
        return instance;
    static CriticalSection creationLock;
    ScopedLock lock(creationLock);
    if (!instance) {
        instance = std::make_shared<ProfilerImpl>();
        ready.store(true, std::memory_order_release);
    }
    return instance;
}

void ReportProfile() { GetProfiler()->Report(); }

} // namespace Velto
