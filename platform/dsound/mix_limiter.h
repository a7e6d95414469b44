#pragma once
// The limiter at the end of the mix: a sum within full scale passes bit-exact, a louder one is
// held 1 dB under full scale by one gain that moves smoothly. The gain looks ahead a couple of
// milliseconds (the mix lags the buffers' cursors by that much) so that it has ramped down by the
// time a loud onset is heard, holds briefly past the last loud frame, then recovers towards what
// the frames being mixed need, not towards the burst that forced it down.
#include <cstdint>
#include <vector>

namespace Velto {

class MixLimiter {
public:
    explicit MixLimiter(std::uint32_t outputRate);

    // Frames by which what Process writes lags what it is given.
    std::uint32_t LatencyFrames() const { return lookAhead_; }
    static std::uint32_t LatencyFramesAt(std::uint32_t outputRate);

    // Takes frames of interleaved stereo sums and writes the frames due out.
    void Process(const float* sums, std::uint32_t frames, std::int16_t* out);
    // Back to silence at full gain (nothing was heard).
    void Reset();

private:
    struct Need {
        std::uint64_t frame;
        float gain;
    };

    float PushNeed(float need);

    const std::uint32_t lookAhead_;
    // Frames a need is remembered for: the look-ahead, the frame itself and the hold after it.
    const std::uint32_t span_;
    const float decay_;
    // Samples waiting for their gain, a ring of lookAhead_ stereo frames.
    std::vector<float> delay_;
    std::uint32_t delayAt_ = 0;
    // The least need of the span (a monotonic queue in a ring: needs rising from its front).
    std::vector<Need> needs_;
    std::uint32_t needsFront_ = 0;
    std::uint32_t needsCount_ = 0;
    std::uint64_t frame_ = 0;
    // The last lookAhead_ + 1 least needs; their mean ramps the gain down in that many frames.
    std::vector<float> ramp_;
    std::uint32_t rampAt_ = 0;
    double rampDeficit_ = 0.0;
    std::uint32_t rampShort_ = 0;
    float shortfall_ = 0.0f;
};

} // namespace Velto
