/*
 * Turns the playing voices into one stereo stream. Mix holds the mutex throughout, adds each voice
 * into a float accumulator and passes the sum through the limiter. MixVoice cuts the request into
 * runs that end where the audio memory does, and MixRun reads and resamples one run in 32.32 fixed
 * point. With no output buffer, only the positions move.
 */
#include "platform/dsound/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

struct Stereo {
    float left;
    float right;
};

// Samples stay on the 16-bit scale so that a voice at full gain mixes bit-exact.
template <int Bits, int Channels>
Stereo ReadFrame(const std::uint8_t* frame) {
    if constexpr (Bits == 16) {
        auto sample = [frame](int index) {
            // The cast to 16 bits restores the sign: bytes FF FF make 65535, which becomes -1.
            return static_cast<float>(static_cast<std::int16_t>(frame[index * 2] | (frame[index * 2 + 1] << 8)));
        };
        if constexpr (Channels == 1) {
            float value = sample(0);
            return {value, value};
        } else {
            return {sample(0), sample(1)};
        }
    } else {
        // Unsigned 8-bit silence is 128, so 0 becomes -32768 and 255 becomes 32512.
        auto sample = [frame](int index) { return static_cast<float>((frame[index] - 128) * 256); };
        if constexpr (Channels == 1) {
            float value = sample(0);
            return {value, value};
        } else {
            return {sample(0), sample(1)};
        }
    }
}

// Mixes count output frames of which none passes the memory's end.
template <int Bits, int Channels>
void MixRun(SoundVoice& voice, std::uint64_t step, DWORD count, float* out) {
    const SoundMemory& memory = *voice.memory;
    const std::uint8_t* bytes = memory.bytes.data();
    constexpr DWORD kAlign = Bits / 8 * Channels;
    const DWORD last = memory.frames - 1;
    const float gainLeft = voice.gainLeft;
    const float gainRight = voice.gainRight;
    std::uint64_t position = voice.position;
    // At the output's own rate and on a whole frame there is nothing to interpolate, so samples
    // are only scaled by the gains.
    if (step == kOne && (position & (kOne - 1)) == 0) {
        const std::uint8_t* frame = bytes + (position >> 32) * kAlign;
        for (DWORD i = 0; i < count; ++i, frame += kAlign) {
            Stereo value = ReadFrame<Bits, Channels>(frame);
            out[2 * i] += value.left * gainLeft;
            out[2 * i + 1] += value.right * gainRight;
        }
        voice.position = position + step * count;
        return;
    }
    for (DWORD i = 0; i < count; ++i, position += step) {
        DWORD index = static_cast<DWORD>(position >> 32);
        // The last frame blends into the first when looping, which keeps the seam smooth, and
        // otherwise into itself, so no read passes the end.
        DWORD next = index < last ? index + 1 : (voice.looping ? 0 : last);
        float fraction = static_cast<float>(position & (kOne - 1)) * kFractionScale;
        Stereo a = ReadFrame<Bits, Channels>(bytes + index * kAlign);
        Stereo b = ReadFrame<Bits, Channels>(bytes + next * kAlign);
        out[2 * i] += (a.left + (b.left - a.left) * fraction) * gainLeft;
        out[2 * i + 1] += (a.right + (b.right - a.right) * fraction) * gainRight;
    }
    voice.position = position;
}

// Picks the reader once per run, keeping format tests out of the sample loop.
void MixRunOf(SoundVoice& voice, std::uint64_t step, DWORD count, float* out) {
    const WAVEFORMATEX& format = voice.memory->format;
    bool wide = format.wBitsPerSample == 16;
    bool stereo = format.nChannels == 2;
    if (wide && stereo)
        MixRun<16, 2>(voice, step, count, out);
    else if (wide)
        MixRun<16, 1>(voice, step, count, out);
    else if (stereo)
        MixRun<8, 2>(voice, step, count, out);
    else
        MixRun<8, 1>(voice, step, count, out);
}

} // namespace

float GainOfHundredths(LONG hundredths) {
    if (hundredths <= DSBVOLUME_MIN)
        return 0.0f;
    if (hundredths >= 0)
        return 1.0f;
    // 2000 hundredths are a factor of ten in amplitude, so -600 gives about 0.501.
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

void SoundVoice::UpdateGains() {
    float gain = GainOfHundredths(volume);
    // Pan only attenuates the far side, on top of the volume: volume -600 with pan 600 gives about
    // 0.251 left and 0.501 right.
    gainLeft = gain * (pan > 0 ? GainOfHundredths(-pan) : 1.0f);
    gainRight = gain * (pan < 0 ? GainOfHundredths(pan) : 1.0f);
}

SoundMixer::SoundMixer(DWORD outputRate)
    : outputRate_(outputRate), limiter_(outputRate) {}

// Voices are held as raw pointers, so each must be removed before it is destroyed.
void SoundMixer::AddVoice(SoundVoice* voice) { voices_.push_back(voice); }

void SoundMixer::RemoveVoice(SoundVoice* voice) { std::erase(voices_, voice); }

void SoundMixer::Mix(DWORD frames, std::int16_t* out) {
    std::lock_guard lock(mutex_);
    float* accumulator = nullptr;
    if (out) {
        accumulator_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
        accumulator = accumulator_.data();
    }
    for (SoundVoice* voice : voices_) {
        if (voice->playing)
            MixVoice(*voice, frames, accumulator);
    }
    if (!out) {
        // Drops samples still waiting in the limiter, which would otherwise surface in the next
        // audible mix.
        limiter_.Reset();
        return;
    }
    limiter_.Process(accumulator_.data(), frames, out);
}

void SoundMixer::MixVoice(SoundVoice& voice, DWORD frames, float* accumulator) {
    const std::uint64_t total = static_cast<std::uint64_t>(voice.memory->frames) << 32;
    if (total == 0) {
        voice.playing = false;
        return;
    }
    // Source frames per output frame: 24000 into 48000 gives 0.5. A zero step leaves the voice
    // where it is and must not reach the division below.
    const std::uint64_t step = (static_cast<std::uint64_t>(voice.frequency) << 32) / outputRate_;
    if (step == 0)
        return;
    DWORD done = 0;
    while (done < frames) {
        if (voice.position >= total)
            voice.position %= total;
        // Output frames until the cursor reaches the end of the memory.
        std::uint64_t untilEnd = (total - voice.position + step - 1) / step;
        // The division above rounds up: with 1.5 frames left and a step of 1, two output frames
        // are read, at 8.5 and 9.5 of 10, and the position ends at 10.5.
        DWORD count = static_cast<DWORD>(std::min<std::uint64_t>(untilEnd, frames - done));
        if (accumulator)
            MixRunOf(voice, step, count, accumulator + 2 * static_cast<std::size_t>(done));
        else
            voice.position += step * count;
        done += count;
        if (voice.position < total)
            continue;
        if (voice.looping) {
            // Keeps the overshoot, so 10.5 of 10 resumes at 0.5 and the loop stays in time; the
            // remainder also copes with a step longer than the whole memory.
            voice.position %= total;
        } else {
            // Like the hardware: a buffer that plays out stops with its cursor back at 0.
            voice.playing = false;
            voice.position = 0;
            return;
        }
    }
}

} // namespace Velto
