#pragma once
// What keeps an update walk over a child list valid while the children it
// updates add or remove siblings: the walk runs over the live list until the
// first edit, which copies the list and moves the walk onto the copy.
#include <cstddef>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

struct SIterationRecord {
    std::vector<CHierarchyObject*> snapshot;
    bool snapshotTaken = false;
    // Into the live list, or into the snapshot once taken.
    CHierarchyObject* const* cursor = nullptr;
    CHierarchyObject* const* end = nullptr;

    // Called under the child-list lock before the live list changes.
    void TakeSnapshot(const std::vector<CHierarchyObject*>& live);
};

// The records of one hierarchy, used as a stack by nested walks. Each record
// lives on the heap by itself: an outer walk keeps pointing at its record
// while inner walks grow the pool.
class CIterationRecordPool {
public:
    CIterationRecordPool();
    SIterationRecord* Acquire();
    // The record handed out last.
    void Release();
    // Frees every record; no walk may be running.
    void Reset();
    std::size_t GetRecordCount() const { return records_.size(); }
    std::size_t GetFreeCount() const { return freeCount_; }

private:
    std::vector<std::unique_ptr<SIterationRecord>> records_;
    std::size_t nextFree_ = 0;
    std::size_t freeCount_ = 0;
};

} // namespace Velto
