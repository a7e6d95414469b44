// End to end: a sox-made WAV played as a sample file through the engine's audio
// device, its audio system on the null output with the real update thread.
#include "audio/audio2_device.h"
#include "audio/audio_device.h"
#include "audio/sound/sample_file.h"
#include "audio/sound_low.h"
#include "core/host.h"

#include "io/file_system_fixture.h"
#include "support/audio_doubles.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace Velto {
namespace sample_playback {
namespace {

class WindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return Velto::Test::TestWindow(); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

TEST(SamplePlaybackTest, ATwoSecondSampleStopsAfterTwoSecondsOfOutput) {
    Velto::Test::GameFolder folder;
    folder.Put("Game/placeholder.txt");
    const std::string wav = folder.Program() + "Game/tone.wav";
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 22050 -c 1 -b 16 -e signed-integer '" + wav + "' synth 2 sine 440"), 0);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));

    AudioSystemMaker previous = SetAudioSystemMaker([](int) -> std::shared_ptr<IAudioSystem> {
        return Velto::Test::ClockedAudioSystem::Create();
    });
    WindowHost host;
    Velto::Test::NullEngineCore core;
    core.host = &host;
    core.fileSystem = files;
    Velto::Test::ScopedEngineCore scope(&core);
    ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
    core.audio = GetAudioDevice();
    {
        CSampleFile sample;
        sample.SetFileName("tone.wav");
        sample.Load();
        EXPECT_NEAR(sample.GetDuration(), 2.0f, 1e-3f);
        const auto started = std::chrono::steady_clock::now();
        sample.Play();
        EXPECT_TRUE(sample.GetLowSound()->IsPlaying());
        // The null output counts frames by the wall clock, so the end cannot come early.
        while (sample.IsPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(15)) {
            sample.Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::chrono::duration<double> played = std::chrono::steady_clock::now() - started;
        EXPECT_FALSE(sample.IsPlaying());
        EXPECT_GE(played.count(), 1.95);
    }
    core.audio = nullptr;
    DestroyAudioDevice();
    SetAudioSystemMaker(previous);
}

} // namespace
} // namespace sample_playback
} // namespace Velto
