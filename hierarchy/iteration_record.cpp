/*
 * Moves a running walk onto a copy of its list, and hands out reusable heap records in stack
 * order, so releases must mirror acquires.
 */
#include "hierarchy/iteration_record.h"

namespace Velto {

void SIterationRecord::TakeSnapshot(const std::vector<CHierarchyObject*>& live) {
    if (snapshotTaken)
        return;
    // Measured while cursor still points into the live list: a walk at index 2 goes on at
    // snapshot[2].
    const std::size_t position = static_cast<std::size_t>(cursor - live.data());
    snapshot = live;
    cursor = snapshot.data() + position;
    end = snapshot.data() + snapshot.size();
    snapshotTaken = true;
}

CIterationRecordPool::CIterationRecordPool() { records_.reserve(12); }

SIterationRecord* CIterationRecordPool::Acquire() {
    if (freeCount_ > 0) {
        // nextFree_ and freeCount_ add up to the record count: 1 and 2 when one of three is in
        // use.
        --freeCount_;
        return records_[nextFree_++].get();
    }
    records_.push_back(std::make_unique<SIterationRecord>());
    nextFree_ = records_.size();
    return records_.back().get();
}

void CIterationRecordPool::Release() {
    if (nextFree_ == 0)
        return;
    --nextFree_;
    ++freeCount_;
}

void CIterationRecordPool::Reset() {
    records_.clear();
    nextFree_ = 0;
    freeCount_ = 0;
}

} // namespace Velto
