#pragma once
// The mixer behind the DirectSound layer: every buffer is a voice read from
// shared audio memory at its own frequency, resampled linearly to the output
// rate and summed into stereo 16-bit, through a limiter when the sum passes full scale.
#include "platform/dsound/dsound.h"
#include "platform/dsound/mix_limiter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Velto {

// Audio memory shared by a buffer and its duplicates.
struct SoundMemory {
    std::vector<std::uint8_t> bytes;
    WAVEFORMATEX format{};
    DWORD frames = 0;
};

// One buffer's playing state. Every field is guarded by the mixer's mutex.
struct SoundVoice {
    std::shared_ptr<SoundMemory> memory;
    bool playing = false;
    bool looping = false;
    // Frames into the memory, 32.32 fixed point.
    std::uint64_t position = 0;
    LONG volume = DSBVOLUME_MAX;
    LONG pan = DSBPAN_CENTER;
    DWORD frequency = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;

    // Recomputes the channel gains after a volume or pan change.
    void UpdateGains();
};

// Linear gain of an attenuation in hundredths of a decibel; DSBVOLUME_MIN and below are silence.
float GainOfHundredths(LONG hundredths);

class SoundMixer {
public:
    explicit SoundMixer(DWORD outputRate);

    DWORD OutputRate() const { return outputRate_; }
    // Frames by which the mix written lags the voices' positions.
    DWORD LatencyFrames() const { return limiter_.LatencyFrames(); }
    // Guards every voice and every voice's memory.
    std::mutex& Mutex() { return mutex_; }

    // Called with the mutex held.
    void AddVoice(SoundVoice* voice);
    void RemoveVoice(SoundVoice* voice);

    // Advances every playing voice by frames output frames and, when out is not
    // null, writes their interleaved stereo sum there. Takes the mutex.
    void Mix(DWORD frames, std::int16_t* out);

private:
    void MixVoice(SoundVoice& voice, DWORD frames, float* accumulator);

    const DWORD outputRate_;
    std::mutex mutex_;
    std::vector<SoundVoice*> voices_;
    std::vector<float> accumulator_;
    // Voices that add up past full scale (one sound started several times at once) are limited,
    // not clipped.
    MixLimiter limiter_;
};

} // namespace Velto
