/*
 * Runs the "OnFire" actions of keys as the track's clock moves over them. Update advances or
 * rewinds time_ and fires the keys between currentKey_ and the last key at or before the new time,
 * while Seek, also used by Finish and StopAt, fires by comparing times. Both rely on keys_ being
 * in time order and sort first when needed.
 */
#include "scene/fire_actions_track.h"

#include "reflection/class_registration.h"
#include "scene/key.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CFireActionsTrack, CTrack, "CFireActionsTrack", 0);

std::int32_t CFireActionsTrack::LastKeyAtOrBefore(float t) const {
    for (auto index = static_cast<std::int32_t>(keys_.size()) - 1; index >= 0; --index) {
        if (keys_[static_cast<std::size_t>(index)]->GetTimeOffset() <= t)
            return index;
    }
    return -1;
}

// An action may delete keys: the index is checked at each firing.
void CFireActionsTrack::Fire(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size())
        return;
    // The shared pointer keeps the key alive while its actions run, even if one of them deletes
    // it.
    const std::shared_ptr<CHierarchyObject> key = keys_[static_cast<std::size_t>(index)]->GetSelf();
    if (key)
        key->RunEventActions("OnFire");
}

void CFireActionsTrack::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (!playing_)
        return;
    if (needsSort_)
        SortKeys();
    const auto count = static_cast<std::int32_t>(keys_.size());
    if (forward_) {
        time_ += seconds;
        if (currentKey_ < 0)
            currentKey_ = -1;
        // With keys at 0, 1 and 2 and the first already fired, moving from 0.5 to 2.5 fires the
        // other two in order, however long the step.
        const std::int32_t target = LastKeyAtOrBefore(time_);
        while (currentKey_ < target) {
            ++currentKey_;
            Fire(currentKey_);
        }
        if (currentKey_ + 1 >= count)
            playing_ = false;
    } else {
        time_ -= seconds;
        // Start leaves -1, which when running backward means that no key has been passed yet, so
        // the walk begins at the last key.
        if (currentKey_ == -1)
            currentKey_ = count - 1;
        const std::int32_t target = LastKeyAtOrBefore(time_);
        while (target < currentKey_) {
            Fire(currentKey_);
            --currentKey_;
        }
        if (currentKey_ < 0)
            playing_ = false;
    }
}

void CFireActionsTrack::Start(float time, bool forward) {
    time_ = time;
    forward_ = forward;
    currentKey_ = -1;
    playing_ = true;
}

void CFireActionsTrack::SortKeys() {
    ForgetKeySearch();
    if (!autoSort_ && !needsSort_)
        return;
    std::sort(keys_.begin(), keys_.end(),
              [](const CKey* a, const CKey* b) { return a->GetTimeOffset() < b->GetTimeOffset(); });
    needsSort_ = false;
}

void CFireActionsTrack::SetPaused(bool paused) {
    if (!keys_.empty())
        playing_ = !paused;
}

float CFireActionsTrack::GetDuration() {
    if (needsSort_)
        SortKeys();
    return keys_.empty() ? 0.0f : keys_.back()->GetTimeOffset();
}

void CFireActionsTrack::Finish(float t, std::int32_t) {
    // Cleared before seeking, so actions fired by the seek find the track stopped.
    playing_ = false;
    Seek(t);
    time_ = t;
}

void CFireActionsTrack::StopAt(float t) {
    playing_ = false;
    Seek(t);
    time_ = t;
}

void CFireActionsTrack::Seek(float t) {
    if (needsSort_)
        SortKeys();
    if (time_ <= t) {
        // Copied, since an action may move time_ during the loop. Both ends count: going from 1 to
        // 2 fires the keys at 1 and at 2.
        const float from = time_;
        for (std::int32_t index = 0; static_cast<std::size_t>(index) < keys_.size(); ++index) {
            const float keyTime = keys_[static_cast<std::size_t>(index)]->GetTimeOffset();
            if (from <= keyTime && keyTime <= t)
                Fire(index);
        }
    } else {
        // Backward, the key at the target does not fire: going from 3 to 1 fires the keys at 3 and
        // 2, latest first.
        const std::int32_t last = LastKeyAtOrBefore(t);
        for (std::int32_t index = LastKeyAtOrBefore(time_); index > last; --index)
            Fire(index);
    }
    time_ = t;
}

} // namespace Velto
