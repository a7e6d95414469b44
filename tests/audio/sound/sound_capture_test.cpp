// End to end: a sox-made click played by the sound manager from its sound script through
// the engine's audio device, the audio thread, our mixer and SDL's "disk" driver, which
// writes the device's stream to a file at real-time pace (48 kHz, as the source).
#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "core/host.h"
#include "io/xml_node_ex.h"
#include "platform/dsound/dsound.h"

#include "io/file_system_fixture.h"
#include "support/audio_doubles.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace Velto {
namespace {

class WindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return Velto::Test::TestWindow(); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

std::vector<std::int16_t> Samples(const std::string& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(SoundCaptureTest, AClickScriptSoundsAtTheSoundVolume) {
    Velto::Test::GameFolder folder;
    folder.Put("Game/Click.snd", R"(<CSoundInstance><CSample><F FileName="click.wav"/></CSample></CSoundInstance>)");
    const std::string wav = folder.Program() + "Game/click.wav";
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 48000 -c 2 -b 16 -e signed-integer '" + wav +
                                   "' synth 0.3 whitenoise vol 0.5"),
              0);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
    Velto::Test::TempDir dir;
    const std::string captureFile = dir.File("capture.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", captureFile.c_str(), 1);
    SetSoundOutputRate(48000);

    WindowHost host;
    Velto::Test::NullEngineCore core;
    core.host = &host;
    core.fileSystem = files;
    core.platformIndex = 0;
    core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
    Velto::Test::ScopedEngineCore scope(&core);
    ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
    core.audio = GetAudioDevice();
    {
        CSoundManager manager;
        ASSERT_TRUE(manager.PlaySound("Click.snd"));
        const auto started = std::chrono::steady_clock::now();
        while (manager.GetPlayingCount() > 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            manager.Update(0.005f);
        }
        EXPECT_EQ(manager.GetPlayingCount(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    core.audio = nullptr;
    DestroyAudioDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::string source = Velto::Test::ReadFileBytes(wav);
    const std::vector<std::int16_t> expectedSource = Samples(source.substr(source.find("data") + 8));
    // Sound volume 0.7 in hundredths of a dB, as the device takes it, and back to a gain.
    const double hundredths = std::trunc(-1000.0 * std::log(1.0 / 0.7f));
    const double gain = std::pow(10.0, hundredths / 2000.0);
    const std::vector<std::int16_t> heard = Samples(Velto::Test::ReadFileBytes(captureFile));
    std::size_t first = 0;
    while (first + 1 < heard.size() && heard[first] == 0 && heard[first + 1] == 0)
        first += 2;
    ASSERT_GE(heard.size() - first, expectedSource.size());
    int worst = 0;
    for (std::size_t i = 0; i < expectedSource.size(); ++i) {
        const int expected = static_cast<int>(std::lround(expectedSource[i] * gain));
        worst = std::max(worst, std::abs(expected - heard[first + i]));
    }
    EXPECT_LE(worst, 1);
}

} // namespace
} // namespace Velto
