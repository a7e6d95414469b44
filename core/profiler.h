#pragma once
// Hierarchical timing profiler: one tree of timing nodes per thread. Nothing
// records into it yet; the shut-down report computes per-name statistics and
// keeps them to itself.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

struct SProfileNode {
    char name[128] = {};
    std::vector<SProfileNode*> children;
    std::uint64_t totalTicks = 0;
    std::uint32_t callCount = 0;
};

struct SProfileRecord {
    std::string name;
    std::uint64_t totalTicks = 0;
    std::uint64_t selfTicks = 0;
    std::uint32_t callCount = 0;
    double totalMs = 0, selfMs = 0, childrenMs = 0;
    double totalMsPerCall = 0, selfMsPerCall = 0, childrenMsPerCall = 0;
    double totalPercent = 0, selfPercent = 0, childrenPercent = 0;
};

class ProfilerImpl {
public:
    ProfilerImpl();
    ~ProfilerImpl();
    ProfilerImpl(const ProfilerImpl&) = delete;
    ProfilerImpl& operator=(const ProfilerImpl&) = delete;

    void Report();

    // A node from the pool (blocks of 256), named and zeroed.
    SProfileNode* NewNode(const char* name);
    // The root of a thread's tree, made on first request.
    SProfileNode* ThreadRoot(std::int32_t threadId);
    bool HasThreadData() const { return !threads_.empty(); }

    // Per-name statistics of one tree, largest total first; records with no
    // calls are left out.
    static std::vector<SProfileRecord> ComputeStatistics(const SProfileNode* root, std::uint64_t elapsedTicks,
                                                         std::uint64_t frequency);

private:
    struct Block;
    std::int32_t creatorThread_;
    std::vector<std::unique_ptr<Block>> fullBlocks_;
    std::unique_ptr<Block> currentBlock_;
    std::map<std::int32_t, SProfileNode*> threads_;
    std::uint64_t startTicks_;
};

std::shared_ptr<ProfilerImpl> GetProfiler();
void ReportProfile();

} // namespace Velto
