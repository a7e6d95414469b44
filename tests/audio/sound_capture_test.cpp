// End to end: a sox-made WAV through the plain file system and WAV decoder the
// system installs, the audio thread, our mixer and SDL's
// "disk" driver, which writes the device's stream to a file at real-time pace.
// The output runs at the file's own rate, so at full gain the capture is the
// source itself.
#include "audio/ds_audio_system.h"
#include "audio/sound_controler.h"

#include "support/audio_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Velto {
namespace {

constexpr DWORD kRate = 48000;
constexpr std::size_t kFrame = 4;

// The source's PCM: the "data" chunk of the canonical WAV sox writes.
std::string PcmOf(const std::string& wav) {
    std::size_t data = wav.find("data");
    return data == std::string::npos ? std::string() : wav.substr(data + 8);
}

// The capture from the first frame that is not silence.
std::string FromFirstSound(const std::string& capture) {
    for (std::size_t at = 0; at + kFrame <= capture.size(); at += kFrame) {
        if (capture.compare(at, kFrame, std::string(kFrame, '\0')) != 0)
            return capture.substr(at);
    }
    return {};
}

class SoundCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        captureFile_ = dir_.File("capture.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", captureFile_.c_str(), 1);
        SetSoundOutputRate(kRate);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // White noise: no silent first frame to mistake for the start.
    std::string MakeWav(const char* name, double seconds) {
        std::string path = dir_.File(name);
        std::string command = "sox -n -r 48000 -c 2 -b 16 -e signed-integer " + path + " synth " +
                              std::to_string(seconds) + " whitenoise vol 0.5";
        EXPECT_EQ(Velto::Test::RunTool(command), 0);
        return path;
    }

    // Plays the file through a fresh system; returns the capture once the device is closed.
    std::string Capture(const std::string& path, bool stream, bool loop, std::chrono::milliseconds loopFor) {
        auto system = CreateAudioSystem(0);
        auto* ds = static_cast<cDSAudioSystem*>(system.get());
        if (!system->Initialize(Velto::Test::TestWindow()))
            return {};
        EXPECT_EQ(ds->GetDirectSound()->GetOutputKind(), SoundOutputKind::Device);
        auto sound = system->LoadSound(path.c_str(), stream);
        EXPECT_TRUE(sound);
        if (!sound)
            return {};
        sound->SetLoop(loop);
        EXPECT_TRUE(sound->Play());
        auto started = std::chrono::steady_clock::now();
        while (sound->IsPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
            if (loop && std::chrono::steady_clock::now() - started >= loopFor)
                sound->Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sound.reset();
        system.reset();
        return Velto::Test::ReadFileBytes(captureFile_);
    }

    Velto::Test::TempDir dir_;
    std::string captureFile_;
};

TEST_F(SoundCaptureTest, CapturedPcmEqualsTheSource) {
    struct Case {
        const char* name;
        double seconds;
        bool stream;
    };
    // 1.5 s streamed is 288,000 bytes: the first refill holds the end while
    // the cursor is in the second half.
    const Case cases[] = {
        {"decoded whole", 1.0, false},
        {"streamed", 1.5, true},
    };
    for (const Case& c : cases) {
        std::string source = PcmOf(Velto::Test::ReadFileBytes(MakeWav("source.wav", c.seconds)));
        ASSERT_EQ(source.size(), static_cast<std::size_t>(c.seconds * kRate) * kFrame) << c.name;
        std::string heard = FromFirstSound(Capture(dir_.File("source.wav"), c.stream, false, {}));
        ASSERT_GE(heard.size(), source.size()) << c.name;
        EXPECT_TRUE(heard.compare(0, source.size(), source) == 0) << c.name;
        EXPECT_EQ(heard.find_first_not_of('\0', source.size()), std::string::npos) << c.name;
    }
}

TEST_F(SoundCaptureTest, LoopedStreamRepeatsSeamlessly) {
    std::string source = PcmOf(Velto::Test::ReadFileBytes(MakeWav("loop.wav", 1.5)));
    std::string heard =
        FromFirstSound(Capture(dir_.File("loop.wav"), true, true, std::chrono::milliseconds(3200)));
    // The seam at 288,000 bytes falls inside the refill of 262,144..393,216. The sound
    // loops a second longer than the bytes checked, so a busy machine still captures them.
    std::size_t checked = source.size() + 0x20000;
    ASSERT_GE(heard.size(), checked);
    std::string twice = source + source;
    EXPECT_TRUE(heard.compare(0, checked, twice, 0, checked) == 0);
}

} // namespace
} // namespace Velto
