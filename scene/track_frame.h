#pragma once
// A plain track's forward frame between two float keys, the short way of its update: inline,
// so that the scenario's walk over its plain tracks runs it without a call. It does what the
// whole frame (CTrack::PlayFrame) does for such a frame, and declines any other.
#include "scene/key_values.h"
#include "scene/track.h"
#include "scene/typed_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Velto {

// The times, values and blend modes a frame reads: the track's copy of its few keys, or the
// key children themselves once every one is known to give a float.
struct SPackedFloatKeys {
    const float* times;
    const float* values;
    const std::int32_t* modes;
    float Time(std::uint32_t index) const { return times[index]; }
    float Value(std::uint32_t index) const { return values[index]; }
    std::int32_t Mode(std::uint32_t index) const { return modes[index]; }
};

struct SFloatKeyChildren {
    CKey* const* keys;
    float Time(std::uint32_t index) const { return keys[index]->GetTimeOffset(); }
    float Value(std::uint32_t index) const { return static_cast<const CKeyBaseFloat*>(keys[index])->GetFloat(); }
    std::int32_t Mode(std::uint32_t index) const { return keys[index]->GetBlendMode(); }
};

inline bool CTrack::IsKeptPropertyCurrent() const {
    if (!targetProperty_ || !target_.CachesSameObjectAs(propertyObject_) || resolvedPropertyWrites_ != propertyWrites_)
        return false;
    // An object dies or leaves its hierarchy only by moving the link epoch: while it stays
    // where it was when the object was last seen alive there, neither is read again.
    const std::uint64_t epoch = GetLinkEpoch();
    return epoch == liveEpoch_ || IsKeptObjectLiveAt(epoch);
}

template <class Keys>
[[gnu::always_inline]] inline void CTrack::PlayFloatKeys(const Keys& keys, std::uint32_t count, float time) {
    // The clock's steps of PlayFrame: the keys passed, the end of the play.
    std::int32_t current = currentKey_;
    const auto next = static_cast<std::uint32_t>(current + 1);
    // Most frames pass no key, and the kept search already answers the current key: the time is
    // before the next key's (so no NaN), and no earlier than the search's, over the same keys.
    // Both steps below then find the current key again and leave the search as it is but for
    // its time (with no store, its version is 0 already). Before the first key (a forgotten
    // search), the search below starts over.
    if (current >= 0 && next < count) {
        const float nextTime = keys.Time(next);
        if (time < nextTime && searchIndex_ == current && !(time < searchTime_) && searchCount_ == count &&
            searchStore_ == nullptr) {
            searchTime_ = time;
            ApplyFloatBetweenKeys(keys, static_cast<std::uint32_t>(current), keys.Time(static_cast<std::uint32_t>(current)), nextTime, time);
            return;
        }
    }
    while (static_cast<std::uint32_t>(current + 1) < count && keys.Time(static_cast<std::uint32_t>(current + 1)) <= time)
        ++current;
    currentKey_ = current;
    if (static_cast<std::uint32_t>(current + 1) >= count) {
        playing_ = false;
        ApplyLastKey();
        return;
    }
    // ApplyValueAtTime(time) over two keys or more: FindKeyIndex's search, as it searches.
    std::uint32_t index = 1;
    if (!(time < searchTime_) && searchIndex_ >= 0 && searchCount_ == count && searchStore_ == nullptr)
        index = static_cast<std::uint32_t>(searchIndex_) + 1;
    for (; index < count; ++index) {
        if (time < keys.Time(index))
            break;
    }
    const std::uint32_t found = index - 1;
    if (!std::isnan(time)) {
        searchTime_ = time;
        searchIndex_ = static_cast<std::int32_t>(found);
        searchCount_ = count;
        searchStore_ = nullptr;
        searchStoreVersion_ = 0;
    }
    if (found + 1 >= count) {
        ApplyLastKey();
        return;
    }
    ApplyFloatBetweenKeys(keys, found, keys.Time(found), keys.Time(found + 1), time);
}

template <class Keys>
[[gnu::always_inline]] inline void CTrack::ApplyFloatBetweenKeys(const Keys& keys, std::uint32_t found, float t0,
                                                                 float t1, float time) {
    float fraction = 0.0f;
    if (t1 - t0 > 0.0f)
        fraction = std::max(1.0f - (t1 - time) / (t1 - t0), 0.0f);
    // ApplyKeyValue through the kept float slot (ApplyFloatInPlace): the blend of the float
    // keys, which gives the key's own value at no fraction.
    float value = 0.0f;
    if (fraction == 0.0f) {
        value = keys.Value(found);
    } else {
        const std::int32_t mode = keys.Mode(found);
        if (mode == kBlendLinear)
            value = KeyValue<float>::Lerp(keys.Value(found), keys.Value(found + 1), fraction);
        else if (!BlendFloatKeys(found, fraction, mode, value))
            return;
    }
    // As the view's SetFloat: an equal value is neither written nor notified.
    if (*floatSlot_ == value)
        return;
    *floatSlot_ = value;
    NotifySlotWrite();
}

[[gnu::always_inline]] inline bool CTrack::PlayFloatFrame(float seconds) {
    // PlayFrame's steps with what this frame knows: no actions to walk, the keys sorted and
    // float keys (their copy, or key children that all give floats), a current key, no store,
    // the float slot kept. Checked before anything moves.
    if (!playing_ || !forward_ || currentKey_ < 0 || needsSort_ || !actions_.empty() || compactKeys_ ||
        floatSlot_ == nullptr)
        return false;
    if (packState_ == kPackUnknown)
        PackKeyChildren();
    const bool packed = packState_ == kPackFloats;
    if (!packed && (packState_ != kPackNone || !KeysGiveValueKind(kValueFloat)))
        return false;
    PrefetchLine(floatSlot_);
    if (!IsKeptPropertyCurrent())
        return false;
    const float time = time_ + seconds;
    time_ = time;
    if (packed)
        PlayFloatKeys(SPackedFloatKeys{packedTimes_, packedFloats_, packedModes_}, packedCount_, time);
    else
        PlayFloatKeys(SFloatKeyChildren{keys_.data()}, static_cast<std::uint32_t>(keys_.size()), time);
    return true;
}

[[gnu::always_inline]] inline void CTrack::UpdateAsPlainTrack(float seconds) {
    if (!PlayFloatFrame(seconds))
        PlayFrame(seconds);
}

} // namespace Velto
