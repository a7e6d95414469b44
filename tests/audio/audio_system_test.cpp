/*
 * Drives a whole audio system by a manual clock: loading, playing, fading, shutting down and the
 * mixed bytes that come out. The fixture installs a log sink and one initialised system with a
 * file system in memory and the pattern decoder. Tests load sounds of a chosen size, advance by
 * frames and then compare counts, positions or samples. Since 16-bit stereo uses 4 bytes a frame,
 * the sizes given fix when each sound ends.
 */
#include "audio/audio_system.h"
#include "audio/ds_audio_system.h"
#include "audio/sound_buffer.h"
#include "audio/sound_controler.h"

#include "support/audio_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto {
namespace {

using Velto::Test::MakePatternFile;
using Velto::Test::ManualAudioSystem;
using Velto::Test::MemoryAudioFileSystem;
using Velto::Test::PatternDecoder;
using Velto::Test::TestWindow;

class AudioSystemTest : public ::testing::Test {
protected:
    // The sink is set first, so it also catches what Initialize logs. Each message is stored as
    // its level, a space and the text, the form the tests compare.
    void SetUp() override {
        previousSink_ = SetAudioLogSink([this](int level, const std::string& message) {
            messages_.push_back(std::to_string(level) + " " + message);
        });
        system_ = ManualAudioSystem::Create();
        ASSERT_TRUE(system_->Initialize(TestWindow()));
        files_ = std::make_shared<MemoryAudioFileSystem>();
        system_->SetFileSystem(files_);
        system_->AddDecoder(std::make_shared<PatternDecoder>());
    }
    // The system goes while the sink still works; the sink captures this fixture, so the previous
    // one must come back before the fixture ends.
    void TearDown() override {
        system_.reset();
        SetAudioLogSink(previousSink_);
    }

    // The name comes from the size alone, so two sounds in one test need different sizes to be
    // different files.
    std::shared_ptr<ISoundControler> Load(std::uint32_t size, bool stream = false, std::uint16_t channels = 2,
                                          std::uint16_t bits = 16) {
        std::string name = "sound" + std::to_string(size) + ".pcm";
        files_->Add(name, MakePatternFile(channels, bits, 48000, size));
        return system_->LoadSound(name.c_str(), stream);
    }
    // The cast is unchecked: it holds only for controlers that this audio system made, and the
    // reference lasts no longer than the buffer.
    static cSoundBuffer& BufferOf(const std::shared_ptr<ISoundControler>& controler) {
        return *static_cast<cSoundControler&>(*controler).GetBuffer();
    }

    std::shared_ptr<ManualAudioSystem> system_;
    std::shared_ptr<MemoryAudioFileSystem> files_;
    std::vector<std::string> messages_;
    AudioLogSink previousSink_;
};

TEST(AudioUnitsTest, VolumeAndPanConvertToHundredthsOfADecibel) {
    struct Case {
        const char* name;
        float value;
        std::int32_t volume;
        std::int32_t pan;
    };
    // Volume is 1000 times the natural logarithm, cut to a whole number: ln 0.5 is -0.693, giving
    // -693. Pan uses the part left over: for 0.1, ln 0.9 is -0.105, giving 105. Both stop at 10000
    // in size, so 1e-5, which would give about -11512, becomes -10000.
    const Case cases[] = {
        {"zero", 0.0f, -10000, 0},
        {"a tenth", 0.1f, -2302, 105},
        {"half", 0.5f, -693, 693},
        {"full", 1.0f, 0, 10000},
        {"below e^-10 is clamped", 1e-5f, -10000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeToHundredths(c.value), c.volume) << c.name;
        EXPECT_EQ(PanToHundredths(c.value), c.pan) << c.name;
        // Left mirrors right: a negative pan gives the same number with its sign turned.
        EXPECT_EQ(PanToHundredths(-c.value), -c.pan) << c.name;
    }
}

TEST_F(AudioSystemTest, MasterVolumeIsClampedAndFadesCountPasses) {
    system_->SetVolume(1.5f);
    EXPECT_EQ(system_->GetVolume(), 1.0f);
    system_->SetVolume(-1.0f);
    EXPECT_EQ(system_->GetVolume(), 0.0f);
    system_->SetVolume(1.0f);

    system_->FadeOut(2.0f);
    int passes = 0;
    // A fade advances by a fixed step per Update, not by the clock: 2 s take about 500 passes, 4
    // ms each. The bound of 1000 ends the loop if the fade never reaches 0.
    while (system_->GetFadeFactor() > 0.0f && passes < 1000) {
        system_->Update();
        ++passes;
    }
    EXPECT_NEAR(passes, 500, 1);
    EXPECT_EQ(GetMasterGain(), 0.0f);

    // A fade-in that starts during a fade-out turns around from the current factor.
    system_->FadeIn(1.0f);
    // 100 passes of a one-second fade-in raise the factor by 0.004 each, to 0.4. The fade-out must
    // go down from there; a restart from 1 would give 0.996.
    for (int i = 0; i < 100; ++i)
        system_->Update();
    system_->FadeOut(1.0f);
    system_->Update();
    EXPECT_NEAR(system_->GetFadeFactor(), 0.4f - 0.004f, 1e-4f);

    // A fade of zero length takes effect at once, with no Update between the call and the check.
    system_->FadeOut(0.0f);
    EXPECT_EQ(system_->GetFadeFactor(), 0.0f);
    EXPECT_EQ(GetMasterGain(), 0.0f);
    system_->FadeIn(0.0f);
    EXPECT_EQ(GetMasterGain(), 1.0f);
}

TEST_F(AudioSystemTest, SizeDecidesBetweenWholeAndStreamed) {
    struct Case {
        const char* name;
        std::uint32_t size;
        bool streamFlag;
        bool streamed;
        std::uint32_t bufferSize;
    };
    // Up to 0x40000 bytes a sound is held whole even when streaming is asked for. Above that the
    // flag decides, until a size such as 0x500004 streams without it. A streamed sound gets a
    // buffer of 0x40000 bytes whatever its length.
    const Case cases[] = {
        {"at the whole limit", 0x40000, true, false, 0x40000},
        {"above it, no flag", 0x40002, false, false, 0x40002},
        {"above it, flag", 0x40002, true, true, 0x40000},
        {"above the flag limit", 0x500004, false, true, 0x40000},
        {"odd size", 0x1001, false, false, 0x1002},
    };
    for (const Case& c : cases) {
        // Mono 8-bit makes a frame one byte, so odd sizes are whole frames too. The buffer is
        // rounded up to an even size, 0x1001 to 0x1002, while the total size keeps the file's own.
        auto controler = Load(c.size, c.streamFlag, 1, 8);
        ASSERT_TRUE(controler) << c.name;
        EXPECT_EQ(BufferOf(controler).IsStreaming(), c.streamed) << c.name;
        EXPECT_EQ(BufferOf(controler).GetBufferSize(), c.bufferSize) << c.name;
        EXPECT_EQ(BufferOf(controler).GetTotalSize(), c.size) << c.name;
    }
}

TEST_F(AudioSystemTest, LoadFailuresAreReported) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> messages;
    };
    // A file that no decoder accepts logs two messages, the cause and then the failure; one that
    // is decoded but cannot be played logs just the failure.
    const Case cases[] = {
        {"no decoder", "RIFF nonsense", {"1 Can't find decoder for file 'bad.pcm'", "1 Can't load audio file 'bad.pcm'"}},
        {"one byte", MakePatternFile(1, 8, 48000, 1), {"1 Can't load audio file 'bad.pcm'"}},
        // The device takes 8- and 16-bit PCM only; such a sound no longer loads silently.
        {"24-bit", MakePatternFile(2, 24, 48000, 6000), {"1 Can't load audio file 'bad.pcm'"}},
        {"no rate", MakePatternFile(2, 16, 0, 6000), {"1 Can't load audio file 'bad.pcm'"}},
    };
    for (const Case& c : cases) {
        files_->Add("bad.pcm", c.file);
        messages_.clear();
        EXPECT_FALSE(system_->LoadSound("bad.pcm", false)) << c.name;
        EXPECT_EQ(messages_, c.messages) << c.name;
    }
    messages_.clear();
    EXPECT_FALSE(system_->LoadSound("missing.pcm", false));
    EXPECT_FALSE(system_->LoadSound(nullptr, false));
    // None of the failed loads may leave a buffer in the system's list.
    EXPECT_EQ(system_->GetBufferCount(), 0u);
}

TEST_F(AudioSystemTest, OnlyOneSystemIsCurrent) {
    auto second = ManualAudioSystem::Create();
    EXPECT_FALSE(second->Initialize(TestWindow()));
    EXPECT_EQ(GetCurrentAudioSystem().get(), system_.get());
    // Destroying a system that failed to initialise must not clear the current one, which belongs
    // to another.
    second.reset();
    EXPECT_EQ(GetCurrentAudioSystem().get(), system_.get());

    auto idle = ManualAudioSystem::Create();
    idle->SetFileSystem(files_);
    files_->Add("a.pcm", MakePatternFile(1, 16, 48000, 100));
    messages_.clear();
    // A system that was not initialised refuses to load, and does so without a message, though the
    // file and its name are good.
    EXPECT_FALSE(idle->LoadSound("a.pcm", false));
    EXPECT_TRUE(messages_.empty());

    // Once the current system has shut down, the idle one gets past the check for a second system,
    // and its null window is what fails.
    system_->Deinitialize();
    EXPECT_FALSE(GetCurrentAudioSystem());
    EXPECT_FALSE(idle->Initialize(nullptr));
    EXPECT_EQ(messages_.back(), "2 Invalid handle passed to 'Initialize' function");
}

TEST_F(AudioSystemTest, StoppedSoundsLeaveTheListsInOnePass) {
    // 4800 bytes are 1200 frames and 19204 bytes are 4801, so the first sound ends well before the
    // second.
    auto kept = Load(4800);
    auto dropped = Load(4801 * 4);
    ASSERT_TRUE(kept && dropped);
    EXPECT_TRUE(kept->Play());
    EXPECT_TRUE(dropped->Play());
    // Playing a sound that already plays must not list it twice; the count stays 2.
    EXPECT_TRUE(kept->Play());
    EXPECT_EQ(system_->GetPlayingCount(), 2u);
    dropped.reset();
    // A one-shot whose handle is gone plays out.
    system_->AdvanceAndUpdate(100);
    EXPECT_EQ(system_->GetBufferCount(), 2u);
    // 1300 frames have now passed: the sound of 1200 is over, the one of 4801 is not.
    system_->AdvanceAndUpdate(1200);
    EXPECT_FALSE(kept->IsPlaying());
    EXPECT_EQ(system_->GetPlayingCount(), 1u);
    system_->AdvanceAndUpdate(3700);
    EXPECT_EQ(system_->GetPlayingCount(), 0u);
    // The dropped sound's buffer goes with its playback; the kept one stays because its handle is
    // still held.
    EXPECT_EQ(system_->GetBufferCount(), 1u);
}

TEST_F(AudioSystemTest, LoopingSoundStopsWithItsLastHandle) {
    auto loop = Load(4800);
    loop->SetLoop(true);
    ASSERT_TRUE(loop->Play());
    // 5000 frames are over four rounds of a 1200-frame sound, so only looping can keep it playing.
    system_->AdvanceAndUpdate(5000);
    EXPECT_TRUE(loop->IsPlaying());
    loop.reset();
    // On past the frames the mix's latency still holds.
    system_->AdvanceAndUpdate(10 + MixLatencyFrames(48000));
    EXPECT_EQ(system_->GetPlayingCount(), 0u);
    EXPECT_EQ(system_->GetBufferCount(), 0u);
    // 100 frames of 4 bytes must be pure silence, which shows that no tail of the loop is left in
    // the mix.
    std::string mix = system_->AdvanceAndUpdate(100);
    EXPECT_EQ(mix, std::string(400, '\0'));
}

TEST_F(AudioSystemTest, ControllerConvertsSecondsAndBytes) {
    files_->Add("cd.pcm", MakePatternFile(2, 16, 44100, 176400));
    auto sound = system_->LoadSound("cd.pcm", false);
    ASSERT_TRUE(sound);
    EXPECT_FLOAT_EQ(sound->GetDuration(), 1.0f);
    sound->SetPitch(2.0f);
    EXPECT_FLOAT_EQ(sound->GetDuration(), 0.5f);
    sound->SetPitch(9.0f);
    EXPECT_EQ(sound->GetPitch(), 2.0f);
    sound->SetPitch(1.0f);
    sound->SetPan(-3.0f);
    EXPECT_EQ(sound->GetPan(), -1.0f);
    sound->SetVolume(1.5f);
    EXPECT_EQ(sound->GetVolume(), 1.0f);

    // 0.5 s in is byte 88200; the cursor stands there.
    ASSERT_TRUE(sound->PlayFrom(0.5f));
    EXPECT_EQ(sound->GetPositionBytes(), 88200u);
    EXPECT_FLOAT_EQ(sound->GetPosition(), 0.5f);
    // One byte past the 176400 of data is refused, and the cursor stays where it was.
    EXPECT_FALSE(BufferOf(sound).SetPosition(176401));
    EXPECT_EQ(sound->GetPositionBytes(), 88200u);
    sound->Stop();
    EXPECT_EQ(sound->GetPositionBytes(), 0u);
}

// Handles may outlive the system's shutdown and even the system object. Their calls must then fail
// or answer 0, volume included, and the last releases come after the system is gone.
TEST_F(AudioSystemTest, ControllerCallsAfterShutDownDoNothing) {
    auto sound = Load(4800);
    ASSERT_TRUE(sound->Play());
    auto copy = system_->DuplicateSound(sound);
    ASSERT_TRUE(copy);
    system_->Deinitialize();
    EXPECT_FALSE(sound->Play());
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetVolume(0.5f);
    sound->SetLoop(true);
    EXPECT_FALSE(sound->IsLooping());
    EXPECT_EQ(sound->GetDuration(), 0.0f);
    EXPECT_EQ(sound->GetVolume(), 0.0f);
    EXPECT_FALSE(system_->DuplicateSound(sound));
    system_.reset();
    EXPECT_FALSE(copy->PlayFrom(0.0f));
    copy.reset();
    sound.reset();
}

TEST_F(AudioSystemTest, MasterGainReachesEveryBuffer) {
    auto sound = Load(4800);
    ASSERT_TRUE(sound->Play());
    // Each frame is heard the mix's latency after it is mixed.
    const DWORD latency = MixLatencyFrames(48000);
    // The latency comes out first as silence, so the one extra frame at the end is the sound's
    // frame 0.
    std::string full = system_->AdvanceAndUpdate(1 + latency);
    system_->SetVolume(0.5f);
    std::string half = system_->AdvanceAndUpdate(1 + latency);
    // Reads the left channel of the last frame in the mix, low byte first, as the 16-bit samples
    // are stored.
    auto sample = [latency](const std::string& mix) {
        const std::size_t at = latency * 4;
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(mix[at]) | static_cast<std::uint8_t>(mix[at + 1]) << 8);
    };
    // The first pass mixed frames 0 to latency at full gain, and the second starts by playing out
    // what was already mixed. Its last frame is the first one mixed at half volume, number latency
    // + 1, at 4 bytes a frame.
    const std::uint32_t next = (latency + 1) * 4;
    std::int16_t expected =
        static_cast<std::int16_t>(Velto::Test::PatternByte(next) | Velto::Test::PatternByte(next + 1) << 8);
    EXPECT_EQ(sample(full), static_cast<std::int16_t>(Velto::Test::PatternByte(0) | Velto::Test::PatternByte(1) << 8));
    // 0.5 is -693 hundredths of a decibel, a gain of 0.4502.
    EXPECT_NEAR(sample(half), expected * 0.4502, std::abs(expected) * 0.002 + 1);
}

} // namespace
} // namespace Velto
