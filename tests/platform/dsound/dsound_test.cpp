/*
 * Runs the sound device on a clock that moves only when a test advances it, so cursors and samples
 * can be compared exactly and without waiting. A test makes buffers through the fixture, fills
 * their memory, plays them and then pulls a chosen number of frames. Cursors move with the frames
 * pulled, while the sound itself comes out kLatency frames later, so tests of cursors use Advance
 * and tests of samples mostly use Heard. Buffers are held by BufferPtr locals, which are released
 * at the end of the test body, before TearDown releases the device.
 */
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Velto {
namespace {

constexpr DWORD kRate = 48000;
// Holds only while the output runs at kRate, which SetUp sets before each test.
const DWORD kLatency = MixLatencyFrames(kRate);
constexpr DWORD kCaps = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;

// Derives the block align and byte rate from the other values: stereo 16-bit gives 4 bytes a
// frame, stereo 24-bit gives 6. It checks nothing, so the refusal test can build formats the
// device turns down.
WAVEFORMATEX Format(WORD channels, WORD bits, DWORD rate = kRate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.wBitsPerSample = bits;
    return format;
}

// The interface is reference counted, so a buffer is given back with Release and never deleted.
struct BufferRelease {
    void operator()(IDirectSoundBuffer* buffer) const {
        if (buffer)
            buffer->Release();
    }
};
using BufferPtr = std::unique_ptr<IDirectSoundBuffer, BufferRelease>;

class ManualClockTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which is why
    // that one checks for null.
    void SetUp() override {
        SetSoundOutputRate(kRate);
        ASSERT_EQ(CreateDirectSoundOn(SoundOutputKind::ManualClock, &device_), DS_OK);
        ASSERT_EQ(device_->GetOutputKind(), SoundOutputKind::ManualClock);
    }
    void TearDown() override {
        if (device_)
            device_->Release();
    }

    // The size is in bytes, not frames. The returned pointer owns the one reference that creation
    // handed out.
    BufferPtr Make(WAVEFORMATEX format, DWORD bytes, DWORD caps = kCaps) {
        DSBUFFERDESC description{};
        description.dwSize = sizeof(description);
        description.dwFlags = caps;
        description.dwBufferBytes = bytes;
        description.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        return BufferPtr(buffer);
    }

    // Fills the whole buffer with 16-bit samples from a function of the sample index.
    template <typename Function>
    void Fill16(IDirectSoundBuffer* buffer, DWORD bytes, Function sampleAt) {
        // A lock from offset 0 cannot run past the end, so one region is enough and the second is
        // passed as null. The index handed to sampleAt counts samples, not frames: in a stereo
        // buffer, indexes 6 and 7 are the left and right of frame 3.
        void* pointer = nullptr;
        DWORD length = 0;
        ASSERT_EQ(buffer->Lock(0, bytes, &pointer, &length, nullptr, nullptr, 0), DS_OK);
        auto* samples = static_cast<std::int16_t*>(pointer);
        for (DWORD i = 0; i < length / 2; ++i)
            samples[i] = sampleAt(i);
        ASSERT_EQ(buffer->Unlock(pointer, length, nullptr, 0), DS_OK);
    }

    // The only place where time passes in these tests. The result is interleaved stereo, so frame
    // n is at 2 * n and 2 * n + 1, whatever the format of the buffers.
    std::vector<std::int16_t> Advance(DWORD frames) {
        std::vector<std::int16_t> mix(frames * 2);
        EXPECT_TRUE(device_->AdvanceClock(frames, mix.data()));
        return mix;
    }
    // The mix of the next frames as heard: advanced by the mix's latency more, its first
    // latency frames (what was due before) dropped.
    std::vector<std::int16_t> Heard(DWORD frames) {
        // The extra frames move the cursors too: after Heard(10) a playing mono 16-bit buffer that
        // has not ended stands at (10 + kLatency) * 2 bytes, not at 20. Calling this twice in a
        // row therefore skips kLatency frames of a sound that plays on.
        std::vector<std::int16_t> mix = Advance(frames + kLatency);
        mix.erase(mix.begin(), mix.begin() + kLatency * 2);
        return mix;
    }

    static bool Playing(IDirectSoundBuffer* buffer) {
        DWORD status = 0;
        buffer->GetStatus(&status);
        return (status & DSBSTATUS_PLAYING) != 0;
    }
    // The cursor is in bytes, so tests multiply frames by the block align.
    static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
        DWORD play = 0;
        DWORD write = 0;
        buffer->GetCurrentPosition(&play, &write);
        return play;
    }

    IDirectSound* device_ = nullptr;
};

TEST_F(ManualClockTest, NonLoopingBufferPlaysOneSecondOfFramesThenStops) {
    BufferPtr buffer = Make(Format(2, 16), kRate * 4);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // One frame short of the end: the cursor is at 47999 * 4 bytes and the buffer still plays. The
    // single frame after it ends the sound, and the cursor goes back to 0 instead of staying at
    // the end.
    Advance(kRate - 1);
    EXPECT_TRUE(Playing(buffer.get()));
    EXPECT_EQ(PlayCursor(buffer.get()), (kRate - 1) * 4);
    Advance(1);
    EXPECT_FALSE(Playing(buffer.get()));
    EXPECT_EQ(PlayCursor(buffer.get()), 0u);
}

TEST_F(ManualClockTest, LoopingBufferWrapsAndKeepsPlaying) {
    BufferPtr buffer = Make(Format(1, 16), 1000 * 2);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // 2500 frames are two full rounds of the 1000-frame buffer and 500 frames of a third, so the
    // cursor is at byte 1000.
    Advance(2500);
    EXPECT_TRUE(Playing(buffer.get()));
    EXPECT_EQ(PlayCursor(buffer.get()), 500u * 2);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(ManualClockTest, PlayOnPlayingBufferOnlyChangesLooping) {
    BufferPtr buffer = Make(Format(1, 16), 1000 * 2);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Advance(1300);
    // Play on a buffer that already plays does not restart it: the cursor stays at frame 300, and
    // only the looping flag goes. That leaves 700 frames to the end, taken below as 699 and 1.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(PlayCursor(buffer.get()), 300u * 2);
    Advance(699);
    EXPECT_TRUE(Playing(buffer.get()));
    Advance(1);
    EXPECT_FALSE(Playing(buffer.get()));
}

TEST_F(ManualClockTest, StopKeepsCursorAndPlayResumesThere) {
    BufferPtr buffer = Make(Format(1, 16), 1000 * 2);
    // Each sample holds its own frame index, so a value heard in the mix names the frame it came
    // from.
    Fill16(buffer.get(), 2000, [](DWORD i) { return static_cast<std::int16_t>(i); });
    buffer->Play(0, 0, 0);
    Advance(400);
    buffer->Stop();
    EXPECT_EQ(PlayCursor(buffer.get()), 800u);
    // This also pulls out what was mixed before the stop, so the next call hears only the resumed
    // sound. That one starts at 400, the frame at byte 800 where the buffer stopped.
    EXPECT_EQ(Heard(10)[0], 0);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Heard(1)[0], 400);
}

TEST_F(ManualClockTest, DuplicateSharesMemoryButNotState) {
    BufferPtr original = Make(Format(1, 16), 400 * 2);
    // Set before duplicating, to show that the duplicate starts with the volume the original had
    // at that moment.
    ASSERT_EQ(original->SetVolume(-693), DS_OK);
    IDirectSoundBuffer* raw = nullptr;
    ASSERT_EQ(device_->DuplicateSoundBuffer(original.get(), &raw), DS_OK);
    BufferPtr duplicate(raw);
    LONG volume = 0;
    duplicate->GetVolume(&volume);
    EXPECT_EQ(volume, -693);
    // Back to full gain, so that the 1000 written below comes through the mix unchanged.
    duplicate->SetVolume(0);
    // Written through the original after the duplicate was made.
    Fill16(original.get(), 800, [](DWORD) { return std::int16_t{1000}; });
    duplicate->Play(0, 0, 0);
    std::vector<std::int16_t> mix = Heard(10);
    EXPECT_EQ(mix[0], 1000);
    EXPECT_EQ(mix[1], 1000);
    EXPECT_FALSE(Playing(original.get()));
    EXPECT_EQ(PlayCursor(original.get()), 0u);
    // The cursor counts every frame advanced, including the latency frames that Heard dropped.
    EXPECT_EQ(PlayCursor(duplicate.get()), (10 + kLatency) * 2);
}

TEST_F(ManualClockTest, SetCurrentPositionRoundsDownToBlockAlign) {
    // The reported position is the requested one less its remainder by the block align: 7 in
    // 4-byte frames becomes 4, while 401 in 1-byte frames stays 401.
    struct Case {
        const char* name;
        WORD channels;
        WORD bits;
        DWORD requested;
        DWORD reported;
    };
    const Case cases[] = {
        {"stereo 16-bit, odd", 2, 16, 7, 4},
        {"stereo 16-bit, aligned", 2, 16, 400, 400},
        {"mono 16-bit, odd", 1, 16, 401, 400},
        {"mono 8-bit, any", 1, 8, 401, 401},
        {"stereo 8-bit, odd", 2, 8, 3, 2},
    };
    for (const Case& c : cases) {
        BufferPtr buffer = Make(Format(c.channels, c.bits), 4000);
        ASSERT_EQ(buffer->SetCurrentPosition(c.requested), DS_OK) << c.name;
        EXPECT_EQ(PlayCursor(buffer.get()), c.reported) << c.name;
    }
    BufferPtr buffer = Make(Format(2, 16), 4000);
    // One byte past the size is refused, not wrapped or cut down to the end.
    EXPECT_EQ(buffer->SetCurrentPosition(4001), DSERR_INVALIDPARAM);
}

TEST_F(ManualClockTest, FullGainMixIsBitExact) {
    constexpr DWORD kFrames = 3000;
    BufferPtr buffer = Make(Format(2, 16), kFrames * 4);
    // 7919 is odd, so it shares no factor with 65536 and no value repeats within the 6000 samples.
    // The values spread over the whole 16-bit range, starting at -32768 and -24849, so a frame
    // lost, repeated or shifted shows as a mismatch.
    auto sampleAt = [](DWORD i) { return static_cast<std::int16_t>((i * 7919u) % 65536u - 32768); };
    Fill16(buffer.get(), kFrames * 4, sampleAt);
    buffer->Play(0, 0, 0);
    std::vector<std::int16_t> mix = Heard(kFrames + 10);
    for (DWORD i = 0; i < kFrames * 2; ++i)
        ASSERT_EQ(mix[i], sampleAt(i)) << i;
    // The ten frames after the end must be silent, with no last sample held on.
    for (DWORD i = kFrames * 2; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0) << i;
}

// A 440 Hz tone of the amplitude (of full scale) on both sides, as 16-bit samples by index.
auto ToneAt(double amplitude) {
    return [amplitude](DWORD i) {
        // The integer i / 2 gives both samples of a frame the same phase, so left and right are
        // equal. One cycle takes about 109 frames.
        const double phase = 2 * 3.14159265358979 * 440.0 * static_cast<double>(i / 2) / kRate;
        return static_cast<std::int16_t>(std::lrint(amplitude * 32767.0 * std::sin(phase)));
    };
}

// Counts where the mix, read as the exact sum under a gain, has that gain step: more than a
// ramp of a few milliseconds allows from one frame to the next it is read at.
int GainSteps(const std::vector<std::int16_t>& mix, const std::vector<int>& sums) {
    // Only left samples are read, as the tones here are the same on both sides.
    int steps = 0;
    // A negative value means no gain has been read yet, so the first reading cannot count as a
    // step.
    double lastGain = -1.0;
    std::size_t lastFrame = 0;
    for (std::size_t i = 0; i < sums.size(); i += 2) {
        // Where the sum is large enough for rounding not to hide the gain.
        if (std::abs(sums[i]) < 2000)
            continue;
        const double gain = static_cast<double>(mix[i]) / sums[i];
        // The allowance grows with the distance from the last frame read, because frames near a
        // zero crossing are skipped. Neighbouring frames may differ by 0.017 in gain, frames ten
        // apart by 0.152.
        steps += lastGain >= 0 && std::fabs(gain - lastGain) > 0.015 * static_cast<double>(i / 2 - lastFrame) + 0.002;
        lastGain = gain;
        lastFrame = i / 2;
    }
    return steps;
}

// One sound started several times at once: a sum that fits is the exact sum; a sum past full
// scale is that sum under one gain, which falls in a ramp of a few milliseconds (no step at the
// onset) and then holds still (a clipper, or a gain that follows each peak, bends the tone
// within each cycle), 1 dB under full scale; once the sounds end a voice at full gain mixes
// bit-exact again.
TEST_F(ManualClockTest, VoicesAddingPastFullScaleAreLimitedByOneSmoothGain) {
    constexpr DWORD kFrames = kRate / 4;
    struct Case {
        const char* label;
        int voices;
        double amplitude;  // of each voice, over full scale
        bool limited;
    } cases[] = {
        {"two voices within full scale", 2, 0.4, false},
        {"six copies of one loud sound", 6, 0.6, true},
        {"nine copies at full scale", 9, 1.0, true},
    };
    for (const Case& c : cases) {
        std::vector<BufferPtr> buffers;
        for (int v = 0; v < c.voices; ++v) {
            buffers.push_back(Make(Format(2, 16), kFrames * 4));
            Fill16(buffers.back().get(), kFrames * 4, ToneAt(c.amplitude));
        }
        // No frame is pulled between these calls, so all voices start on the same frame and add in
        // phase. The sum is then one voice's sample times the number of voices.
        for (const BufferPtr& buffer : buffers)
            buffer->Play(0, 0, 0);
        const std::vector<std::int16_t> mix = Heard(kFrames);
        // The sums are kept as int because they pass the 16-bit range: nine voices at full scale
        // peak near 295000.
        std::vector<int> sums(kFrames * 2);
        int overCeiling = 0, inexact = 0, peak = 0;
        // Both start outside the range of gains expected, so the first reading replaces them.
        double heldLeast = 2.0, heldMost = 0.0;
        for (DWORD i = 0; i < kFrames * 2; ++i) {
            sums[i] = ToneAt(c.amplitude)(i) * c.voices;
            // 29196 is about 0.891 of 32767, which is the 1 dB under full scale.
            overCeiling += std::abs(int{mix[i]}) > 29196;
            inexact += mix[i] != sums[i];
            peak = std::max(peak, std::abs(int{mix[i]}));
            // Past its first 20 ms the held gain, where rounding does not hide it.
            if (i >= kRate / 50 * 2 && std::abs(sums[i]) >= 2000) {
                heldLeast = std::min(heldLeast, static_cast<double>(mix[i]) / sums[i]);
                heldMost = std::max(heldMost, static_cast<double>(mix[i]) / sums[i]);
            }
        }
        // A limited mix is judged by its gain, since rounding rules out equal samples. A mix that
        // fits has to match sample for sample, so a limiter that acts on a sum within full scale
        // fails here.
        if (c.limited) {
            EXPECT_EQ(overCeiling, 0) << c.label;
            EXPECT_EQ(GainSteps(mix, sums), 0) << c.label << ": the gain steps";
            EXPECT_LT(heldMost - heldLeast, 0.005) << c.label << ": the held gain moves within the tone";
            EXPECT_GT(peak, 28000) << c.label << ": limited, not silenced";
        } else {
            EXPECT_EQ(inexact, 0) << c.label;
        }
        // The voices have ended; a second later one voice at full scale is itself again.
        Advance(kRate);
        BufferPtr alone = Make(Format(2, 16), 400 * 4);
        // Its peak is 32767, above the 29196 allowed under limiting, so this also shows that the
        // ceiling does not apply to a sum that fits. 400 frames cover more than three cycles of
        // the tone.
        Fill16(alone.get(), 400 * 4, ToneAt(1.0));
        alone->Play(0, 0, 0);
        const std::vector<std::int16_t> after = Heard(400);
        for (DWORD i = 0; i < 800; ++i)
            ASSERT_EQ(after[i], ToneAt(1.0)(i)) << c.label << " " << i;
    }
}

// A voice at 0.9 (within full scale, above the level a held sum is kept at) plays; a burst
// starts over it and ends: the voice is turned down without a step at the burst's onset, and
// soon after the burst it is its own level again, bit-exact.
TEST_F(ManualClockTest, VoiceUnderABurstIsRampedDownAndSoonBackAtItsOwnLevel) {
    constexpr DWORD kBefore = kRate / 10;
    constexpr DWORD kBurst = kRate / 4;
    // At 48000 Hz the voice lasts 72000 frames, and the burst covers frames 4800 to 16799 of it.
    constexpr DWORD kVoice = kRate * 3 / 2;
    BufferPtr voice = Make(Format(2, 16), kVoice * 4);
    Fill16(voice.get(), kVoice * 4, ToneAt(0.9));
    std::vector<BufferPtr> burst;
    for (int v = 0; v < 6; ++v) {
        burst.push_back(Make(Format(2, 16), kBurst * 4));
        Fill16(burst.back().get(), kBurst * 4, ToneAt(0.6));
    }
    voice->Play(0, 0, 0);
    // Taken with Advance and not Heard, as Heard would cut kLatency frames out of the middle of
    // the voice when the rest is pulled. The two parts are joined first and the latency is dropped
    // once, from the front, which leaves exactly kVoice frames.
    std::vector<std::int16_t> mix = Advance(kBefore);
    for (const BufferPtr& buffer : burst)
        buffer->Play(0, 0, 0);
    const std::vector<std::int16_t> rest = Advance(kVoice - kBefore + kLatency);
    mix.insert(mix.end(), rest.begin(), rest.end());
    mix.erase(mix.begin(), mix.begin() + kLatency * 2);

    // The sum without any gain: the voice throughout, plus six times the burst's tone while it
    // lasts. The burst's index is counted from its own start, since its buffers begin at phase 0
    // whatever the voice is at.
    std::vector<int> sums(kVoice * 2);
    for (DWORD i = 0; i < kVoice * 2; ++i)
        sums[i] = ToneAt(0.9)(i) + (i >= kBefore * 2 && i < (kBefore + kBurst) * 2 ? 6 * ToneAt(0.6)(i - kBefore * 2) : 0);
    EXPECT_EQ(GainSteps(mix, sums), 0) << "the gain steps";
    int before = 0, attenuated = 0;
    // Frame 36000: 4800 before the burst, 12000 of burst and 19200 for the 0.4 s of recovery. From
    // there to the end each sample has to be exact.
    const DWORD own = kBefore + kBurst + kRate * 2 / 5;
    for (DWORD i = 0; i < kVoice * 2; ++i) {
        // The last kLatency frames before the burst are left out, which allows the gain to start
        // falling ahead of the onset.
        before += i < kBefore * 2 - kLatency * 2 && mix[i] != sums[i];
        attenuated += i >= own * 2 && mix[i] != sums[i];
    }
    EXPECT_EQ(before, 0) << "the voice alone before the burst is exact";
    EXPECT_EQ(attenuated, 0) << "0.4 s after the burst the voice is still held down";
}

TEST_F(ManualClockTest, EightBitSamplesAreUnsignedAndMonoFeedsBothSides) {
    BufferPtr buffer = Make(Format(1, 8), 4);
    void* pointer = nullptr;
    DWORD length = 0;
    ASSERT_EQ(buffer->Lock(0, 4, &pointer, &length, nullptr, nullptr, 0), DS_OK);
    const std::uint8_t bytes[4] = {128, 255, 0, 129};
    std::memcpy(pointer, bytes, 4);
    buffer->Unlock(pointer, length, nullptr, 0);
    buffer->Play(0, 0, 0);
    std::vector<std::int16_t> mix = Heard(4);
    // Each byte less 128, times 256: 128 is silence, 255 gives 32512, 0 gives -32768 and 129 gives
    // 256. Every value stands twice, for left and right.
    const std::int16_t expected[8] = {0, 0, 127 * 256, 127 * 256, -32768, -32768, 256, 256};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mix[i], expected[i]) << i;
}

TEST_F(ManualClockTest, VolumePanAndFrequencyFollowTheirLaws) {
    constexpr std::int16_t kLevel = 10000;
    struct Case {
        const char* name;
        LONG volume;
        LONG pan;
        double left;
        double right;
    };
    // Volume and pan are in hundredths of a decibel, so -693 is 10^(-693 / 2000), about 0.4503.
    // Pan turns down only the side it moves away from, and its gain multiplies with the volume's:
    // both at -693 leave the right side at about 0.2028. The two ends of the range are full
    // silence, not merely a very small gain.
    const Case cases[] = {
        {"-693 is 0.45", -693, 0, 0.45, 0.45},
        {"minimum is silence", DSBVOLUME_MIN, 0, 0.0, 0.0},
        {"pan right silences the left", 0, DSBPAN_RIGHT, 0.0, 1.0},
        {"pan left silences the right", 0, DSBPAN_LEFT, 1.0, 0.0},
        {"pan 693 halves the left", 0, 693, 0.45, 1.0},
        {"pan -693 with volume -693", -693, -693, 0.45, 0.45 * 0.45},
    };
    for (const Case& c : cases) {
        BufferPtr buffer = Make(Format(1, 16), 200);
        Fill16(buffer.get(), 200, [](DWORD) { return kLevel; });
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK) << c.name;
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK) << c.name;
        buffer->Play(0, 0, 0);
        std::vector<std::int16_t> mix = Heard(1);
        // The tolerance is 15 in 10000, enough for the table's 0.45 standing for 0.4503.
        EXPECT_NEAR(mix[0], kLevel * c.left, kLevel * 0.0015) << c.name;
        EXPECT_NEAR(mix[1], kLevel * c.right, kLevel * 0.0015) << c.name;
        // What is still due from this buffer falls in the latency frames that the next case's
        // Heard drops, so the cases do not mix.
        buffer->Stop();
    }

    // Twice the frequency plays the same buffer in half the time.
    BufferPtr buffer = Make(Format(1, 16), kRate * 2);
    // Two source frames are used up per output frame, so the 48000 frames end after 24000.
    ASSERT_EQ(buffer->SetFrequency(kRate * 2), DS_OK);
    DWORD frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, kRate * 2);
    buffer->Play(0, 0, 0);
    Advance(kRate / 2 - 1);
    EXPECT_TRUE(Playing(buffer.get()));
    Advance(1);
    EXPECT_FALSE(Playing(buffer.get()));
    // This value stands for the rate the buffer was created with, so the frequency read back is
    // kRate and not the constant.
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, kRate);
}

TEST_F(ManualClockTest, HalfFrequencyInterpolatesBetweenFrames) {
    BufferPtr buffer = Make(Format(1, 16), 3 * 2);
    Fill16(buffer.get(), 6, [](DWORD i) { return static_cast<std::int16_t>(i * 1000); });
    buffer->SetFrequency(kRate / 2);
    buffer->Play(0, 0, 0);
    std::vector<std::int16_t> mix = Heard(6);
    // Each output frame moves half a source frame on, so the odd ones fall midway: between 0 and
    // 1000 lies 500. The sixth is at 2.5, past the last frame, where there is no next one to blend
    // with. It repeats 2000 and does not blend towards silence or the first frame.
    const std::int16_t expected[6] = {0, 500, 1000, 1500, 2000, 2000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mix[2 * i], expected[i]) << i;
    EXPECT_FALSE(Playing(buffer.get()));
}

TEST_F(ManualClockTest, LockAcrossTheEndGivesTwoRegions) {
    BufferPtr buffer = Make(Format(1, 16), 100);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // The buffer is 100 bytes, so 40 bytes from 80 split into 20 up to the end and 20 from the
    // start.
    ASSERT_EQ(buffer->Lock(80, 40, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 20u);
    EXPECT_EQ(secondBytes, 20u);
    std::memset(first, 0x11, firstBytes);
    std::memset(second, 0x22, secondBytes);
    // A second lock while one is held is refused.
    void* other = nullptr;
    DWORD otherBytes = 0;
    EXPECT_EQ(buffer->Lock(0, 4, &other, &otherBytes, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
    // With this flag the offset and size of 0 do not count, and the whole buffer comes back as one
    // region.
    ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    auto* bytes = static_cast<std::uint8_t*>(first);
    // The second region, filled with 0x22, landed at the start of the buffer, and the first at
    // byte 80. Byte 20 was never written and shows that a new buffer begins zeroed.
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[19], 0x22);
    EXPECT_EQ(bytes[20], 0x00);
    EXPECT_EQ(bytes[80], 0x11);
    EXPECT_EQ(bytes[99], 0x11);
    buffer->Unlock(first, firstBytes, nullptr, 0);
}

TEST_F(ManualClockTest, RefusesWhatTheDeviceCannotPlay) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    WAVEFORMATEX badAlign = Format(2, 16);
    badAlign.nBlockAlign = 0;
    WAVEFORMATEX notPcm = Format(2, 16);
    notPcm.wFormatTag = 3;
    // 600 bytes is a whole number of frames at both 4 and 6 bytes a frame, so the size is no
    // reason to refuse the format rows. The last row has a good format, and 3 bytes are whole
    // 1-byte frames, so only its size is wrong.
    const Case cases[] = {
        {"24-bit", Format(2, 24), 600, DSERR_BADFORMAT},
        {"three channels", Format(3, 16), 600, DSERR_BADFORMAT},
        {"block align 0", badAlign, 600, DSERR_BADFORMAT},
        {"float samples", notPcm, 600, DSERR_BADFORMAT},
        {"rate 0", Format(2, 16, 0), 600, DSERR_BADFORMAT},
        {"rate above the maximum", Format(2, 16, DSBFREQUENCY_MAX + 1), 600, DSERR_BADFORMAT},
        {"smaller than the minimum", Format(1, 8), 3, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC description{};
        description.dwSize = sizeof(description);
        description.dwFlags = kCaps;
        description.dwBufferBytes = c.bytes;
        description.lpwfxFormat = &format;
        // Starts as a non-null dummy, so the check for null proves that a refused creation clears
        // the pointer.
        IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), c.expected) << c.name;
        EXPECT_EQ(buffer, nullptr) << c.name;
    }

    BufferPtr buffer = Make(Format(2, 16), 400);
    // Each value is one step outside its range. The volume's upper end is 0, so a buffer can be
    // turned down but not amplified.
    EXPECT_EQ(buffer->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    void* pointer = nullptr;
    DWORD length = 0;
    // An offset equal to the size is already outside. The second call asks for more than the
    // buffer holds. The third fits in size but passes the end by 100 bytes, and there are no
    // pointers to return a second region through.
    EXPECT_EQ(buffer->Lock(400, 4, &pointer, &length, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 401, &pointer, &length, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(300, 200, &pointer, &length, nullptr, nullptr, 0), DSERR_INVALIDPARAM);

    BufferPtr plain = Make(Format(2, 16), 400, DSBCAPS_GETCURRENTPOSITION2);
    // The values are all valid, so the refusals come from the control flags that this buffer was
    // created without.
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(kRate), DSERR_CONTROLUNAVAIL);

    EXPECT_EQ(device_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    EXPECT_EQ(device_->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
}

} // namespace
} // namespace Velto
