#include "platform/dsound/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

// Where a sum past full scale is held: 1 dB under it.
constexpr float kCeiling = 32767.0f * 0.891f;
constexpr float kLookAheadSeconds = 0.002f;
constexpr float kHoldSeconds = 0.01f;
// What the gain lacks of 1 falls by the share that one frame is of this time.
constexpr float kReleaseSeconds = 0.03f;
// Lacking less than this, the gain would change no 16-bit sample by half a step.
constexpr float kNegligibleShortfall = 1.0f / 65536.0f;

std::uint32_t FramesOf(float seconds, std::uint32_t rate) {
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(rate))));
}

float NeedOf(float left, float right) {
    if (left <= 32767.0f && left >= -32768.0f && right <= 32767.0f && right >= -32768.0f)
        return 1.0f;
    return kCeiling / std::max(std::fabs(left), std::fabs(right));
}

std::int16_t Sample(float value) {
    return static_cast<std::int16_t>(std::lrintf(std::clamp(value, -32768.0f, 32767.0f)));
}

} // namespace

std::uint32_t MixLimiter::LatencyFramesAt(std::uint32_t outputRate) {
    return FramesOf(kLookAheadSeconds, std::max<std::uint32_t>(outputRate, 1));
}

MixLimiter::MixLimiter(std::uint32_t outputRate)
    : lookAhead_(LatencyFramesAt(outputRate)),
      span_(lookAhead_ + 1 + FramesOf(kHoldSeconds, std::max<std::uint32_t>(outputRate, 1))),
      decay_(1.0f - 1.0f / (kReleaseSeconds * static_cast<float>(std::max<std::uint32_t>(outputRate, 1)))),
      delay_(static_cast<std::size_t>(lookAhead_) * 2, 0.0f), needs_(span_ + 1), ramp_(lookAhead_ + 1, 1.0f) {}

void MixLimiter::Reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(ramp_.begin(), ramp_.end(), 1.0f);
    delayAt_ = rampAt_ = needsFront_ = needsCount_ = rampShort_ = 0;
    rampDeficit_ = 0.0;
    shortfall_ = 0.0f;
}

// Enters the newest frame's need and answers the least need of the span it closes.
float MixLimiter::PushNeed(float need) {
    const std::uint32_t capacity = static_cast<std::uint32_t>(needs_.size());
    while (needsCount_ > 0 && needs_[(needsFront_ + needsCount_ - 1) % capacity].gain >= need)
        --needsCount_;
    needs_[(needsFront_ + needsCount_) % capacity] = {frame_, need};
    ++needsCount_;
    while (needs_[needsFront_].frame + span_ <= frame_) {
        needsFront_ = (needsFront_ + 1) % capacity;
        --needsCount_;
    }
    ++frame_;
    return needs_[needsFront_].gain;
}

void MixLimiter::Process(const float* sums, std::uint32_t frames, std::int16_t* out) {
    const std::uint32_t rampLength = static_cast<std::uint32_t>(ramp_.size());
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float left = sums[2 * i];
        const float right = sums[2 * i + 1];
        const float least = PushNeed(NeedOf(left, right));

        // The mean of the last least needs reaches each frame's need by the time it is due, and
        // falls to it in a straight line.
        const float leaving = ramp_[rampAt_];
        ramp_[rampAt_] = least;
        rampAt_ = (rampAt_ + 1) % rampLength;
        if (least < 1.0f)
            ++rampShort_;
        if (leaving < 1.0f)
            --rampShort_;
        rampDeficit_ += static_cast<double>(1.0f - least) - static_cast<double>(1.0f - leaving);
        if (rampShort_ == 0)
            rampDeficit_ = 0.0;
        // Kept as what the gain lacks, so that it comes back to exactly 1.
        shortfall_ *= decay_;
        if (shortfall_ < kNegligibleShortfall)
            shortfall_ = 0.0f;
        if (rampShort_ != 0)
            shortfall_ = std::max(shortfall_, static_cast<float>(rampDeficit_ / rampLength));
        const float gain = 1.0f - shortfall_;

        float* delayed = &delay_[static_cast<std::size_t>(delayAt_) * 2];
        out[2 * i] = Sample(delayed[0] * gain);
        out[2 * i + 1] = Sample(delayed[1] * gain);
        delayed[0] = left;
        delayed[1] = right;
        delayAt_ = (delayAt_ + 1) % lookAhead_;
    }
}

} // namespace Velto
