// What a sound sounds like, byte for byte, on the manual clock: the output runs
// at the sounds' own rate, so at full gain the mix is the decoded PCM itself.
#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "audio/sound_controler.h"

#include "support/audio_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Velto {
namespace {

using Velto::Test::MakePatternFile;
using Velto::Test::ManualAudioSystem;
using Velto::Test::MemoryAudioFileSystem;
using Velto::Test::PatternByte;
using Velto::Test::PatternDecoder;
using Velto::Test::TestWindow;

// 10 ms of 48 kHz stereo 16-bit per pass.
constexpr DWORD kPassFrames = 480;

std::string Pattern(std::uint32_t from, std::uint32_t count) {
    std::string bytes(count, '\0');
    for (std::uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(PatternByte(from + i));
    return bytes;
}

// Index of the first byte where a and b differ, or npos.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (left == a.end() && right == b.end())
        return std::string::npos;
    return static_cast<std::size_t>(left - a.begin());
}

class SoundStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSoundOutputRate(48000);
        system_ = ManualAudioSystem::Create();
        ASSERT_TRUE(system_->Initialize(TestWindow()));
        files_ = std::make_shared<MemoryAudioFileSystem>();
        system_->SetFileSystem(files_);
        system_->AddDecoder(std::make_shared<PatternDecoder>());
    }

    std::shared_ptr<ISoundControler> Load(std::uint32_t size, bool stream, std::uint32_t failAt = 0xFFFFFFFFu,
                                          const char* name = "s.pcm") {
        files_->Add(name, MakePatternFile(2, 16, 48000, size, failAt));
        return system_->LoadSound(name, stream);
    }

    // Runs passes until the sound stops (or limit bytes of output), returning the mix; once it
    // stops, on by the mix's latency, which still holds its last frames.
    std::string PlayOut(ISoundControler& sound, std::size_t limit) {
        std::string mix;
        while (mix.size() < limit) {
            mix += system_->AdvanceAndUpdate(kPassFrames);
            if (!sound.IsPlaying()) {
                mix += system_->AdvanceAndUpdate(MixLatencyFrames(48000));
                break;
            }
        }
        return mix;
    }
    // A mix from the first pass after a sound started, as heard from that start: without the
    // frames the mix's latency puts before it.
    static std::string Heard(const std::string& mix) { return mix.substr(std::min<std::size_t>(mix.size(), MixLatencyFrames(48000) * 4)); }

    std::shared_ptr<ManualAudioSystem> system_;
    std::shared_ptr<MemoryAudioFileSystem> files_;
};

TEST_F(SoundStreamingTest, EverySoundPlaysToItsLastByteThenStops) {
    struct Case {
        const char* name;
        std::uint32_t size;
        bool stream;
    };
    const Case cases[] = {
        {"decoded whole", 0x30000, false},
        {"streamed, ends in the first half while the cursor is in the second", 0x50000, true},
        {"streamed, ends in the second half", 0x70000, true},
        {"streamed, ends exactly at a refill", 0x60000, true},
        {"streamed, ends one frame into a refill", 0x60004, true},
    };
    for (const Case& c : cases) {
        auto sound = Load(c.size, c.stream);
        ASSERT_TRUE(sound) << c.name;
        ASSERT_TRUE(sound->Play()) << c.name;
        std::string mix = Heard(PlayOut(*sound, c.size * 2));
        EXPECT_FALSE(sound->IsPlaying()) << c.name;
        ASSERT_GE(mix.size(), c.size) << c.name;
        EXPECT_EQ(FirstDifference(mix.substr(0, c.size), Pattern(0, c.size)), std::string::npos) << c.name;
        EXPECT_EQ(mix.find_first_not_of('\0', c.size), std::string::npos) << c.name;
        // Stops within two passes of the end.
        EXPECT_LE(mix.size(), c.size + 3 * kPassFrames * 4) << c.name;
        system_->Update();
        EXPECT_EQ(system_->GetPlayingCount(), 0u) << c.name;
    }
}

TEST_F(SoundStreamingTest, LoopedStreamContinuesFromTheStartInsideARefill) {
    constexpr std::uint32_t kSize = 0x50000;
    auto sound = Load(kSize, true);
    sound->SetLoop(true);
    ASSERT_TRUE(sound->Play());
    std::string mix = Heard(PlayOut(*sound, kSize * 5 / 2));
    EXPECT_TRUE(sound->IsPlaying());
    std::string expected = Pattern(0, kSize) + Pattern(0, kSize) + Pattern(0, kSize);
    EXPECT_EQ(FirstDifference(mix, expected.substr(0, mix.size())), std::string::npos);
    // Bytes taken from the start in the refill that held the seam, then one more refill.
    auto& buffer = *static_cast<cSoundControler&>(*sound).GetBuffer();
    EXPECT_LT(buffer.GetDecodePosition(), kSize);

    sound->SetLoop(false);
    std::string tail = PlayOut(*sound, kSize * 2);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundStreamingTest, FailedReadEndsTheStreamInsteadOfRepeatingAChunk) {
    constexpr std::uint32_t kSize = 0x80000;
    constexpr std::uint32_t kFailAt = 0x48000;
    auto sound = Load(kSize, true, kFailAt);
    sound->SetLoop(true);
    ASSERT_TRUE(sound->Play());
    std::string mix = Heard(PlayOut(*sound, kSize * 2));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(FirstDifference(mix.substr(0, kFailAt), Pattern(0, kFailAt)), std::string::npos);
    EXPECT_EQ(mix.find_first_not_of('\0', kFailAt), std::string::npos);
}

TEST_F(SoundStreamingTest, VanishedFileEndsTheStream) {
    auto sound = Load(0x80000, true);
    ASSERT_TRUE(sound->Play());
    files_->Remove("s.pcm");
    std::string mix = Heard(PlayOut(*sound, 0x100000));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(FirstDifference(mix.substr(0, 0x40000), Pattern(0, 0x40000)), std::string::npos);
    EXPECT_EQ(mix.find_first_not_of('\0', 0x40000), std::string::npos);
}

TEST_F(SoundStreamingTest, StreamedCopyGetsARingOfItsOwn) {
    constexpr std::uint32_t kSize = 0x60000;
    constexpr std::uint32_t kLagFrames = 40 * kPassFrames;
    constexpr std::size_t kCompared = kSize + kLagFrames * 4;
    // The copy started later must sound exactly as a second, independent load of the same
    // bytes started then: the two sum past full scale, so both mixes pass the same limiter.
    auto playLagged = [&](ISoundControler& first, const std::function<std::shared_ptr<ISoundControler>()>& second) {
        EXPECT_TRUE(first.Play());
        std::string mix = PlayOut(first, kLagFrames * 4);
        std::shared_ptr<ISoundControler> later = second();
        EXPECT_TRUE(later && later->Play());
        mix += PlayOut(first, kSize * 2);
        if (later)
            mix += PlayOut(*later, kSize * 2);
        return Heard(mix);
    };
    auto original = Load(kSize, true);
    std::shared_ptr<ISoundControler> copy;
    std::string mix = playLagged(*original, [&] {
        copy = system_->DuplicateSound(original);
        EXPECT_TRUE(copy && static_cast<cSoundControler&>(*copy).GetBuffer()->GetBufferSize() != 0u);
        return copy;
    });
    // Silence long enough for the limiter to let go before the reference plays.
    for (int pass = 0; pass < 100; ++pass)
        system_->AdvanceAndUpdate(kPassFrames);
    auto first = Load(kSize, true, 0xFFFFFFFFu, "a.pcm");
    std::string reference = playLagged(*first, [&] { return Load(kSize, true, 0xFFFFFFFFu, "b.pcm"); });
    ASSERT_GE(mix.size(), kCompared);
    ASSERT_GE(reference.size(), kCompared);
    EXPECT_EQ(FirstDifference(mix.substr(0, kLagFrames * 4), Pattern(0, kLagFrames * 4)), std::string::npos);
    EXPECT_EQ(FirstDifference(mix.substr(0, kCompared), reference.substr(0, kCompared)), std::string::npos);
    // The copy is heard: past the lag the mix is not the original alone.
    EXPECT_NE(FirstDifference(mix.substr(kLagFrames * 4, kSize), Pattern(kLagFrames * 4, kSize)), std::string::npos);
}

TEST_F(SoundStreamingTest, WholeCopySharesTheDecodedData) {
    auto original = Load(0x8000, false);
    int reads = PatternDecoder::reads;
    auto copy = system_->DuplicateSound(original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(PatternDecoder::reads, reads);
    EXPECT_EQ(system_->GetBufferCount(), 2u);
    copy->SetVolume(1.0f);
    ASSERT_TRUE(copy->Play());
    std::string mix = Heard(PlayOut(*copy, 0x10000));
    EXPECT_EQ(FirstDifference(mix.substr(0, 0x8000), Pattern(0, 0x8000)), std::string::npos);
    EXPECT_TRUE(original->GetPositionBytes() == 0);
}

TEST_F(SoundStreamingTest, PlayFromInsideAStreamStartsAtThatFrame) {
    constexpr std::uint32_t kSize = 0x80000;
    auto sound = Load(kSize, true);
    // 2 s in is byte 384000, a frame boundary.
    ASSERT_TRUE(sound->PlayFrom(2.0f));
    EXPECT_EQ(sound->GetPositionBytes(), 384000u);
    std::string mix = Heard(PlayOut(*sound, kSize));
    EXPECT_EQ(FirstDifference(mix.substr(0, kSize - 384000), Pattern(384000, kSize - 384000)), std::string::npos);
    EXPECT_FALSE(sound->IsPlaying());
}

} // namespace
} // namespace Velto
