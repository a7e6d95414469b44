// End to end: a sox-made click played by the sound manager from its sound script through
// the engine's audio device, the audio thread, our mixer and SDL's "disk" driver, which
// writes the device's stream to a file at real-time pace (48 kHz, as the source).
#include "audio/audio_device.h"
#include "audio/sound_low.h"
#include "audio/music/music_classes.h"
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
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
#include <algorithm>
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

// Sound volume 0.7 in hundredths of a dB, as the device takes it, and back to a gain.
double GainOf(float volume) {
    const double hundredths = std::trunc(-1000.0 * std::log(1.0 / volume));
    return std::pow(10.0, hundredths / 2000.0);
}

std::vector<std::int16_t> PcmSamples(const std::string& wav) {
    const std::string bytes = Velto::Test::ReadFileBytes(wav);
    return Samples(bytes.substr(bytes.find("data") + 8));
}

// The largest difference between the capture from the given sample on and the source at the gain.
int WorstDifference(const std::vector<std::int16_t>& heard, std::size_t first, const std::vector<std::int16_t>& source,
                    double gain) {
    if (heard.size() < first + source.size())
        return 1 << 20;
    int worst = 0;
    for (std::size_t i = 0; i < source.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(std::lround(source[i] * gain)) - heard[first + i]));
    return worst;
}

std::size_t FirstSound(const std::vector<std::int16_t>& heard, std::size_t from) {
    while (from + 1 < heard.size() && heard[from] == 0 && heard[from + 1] == 0)
        from += 2;
    return from;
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

    const std::vector<std::int16_t> heard = Samples(Velto::Test::ReadFileBytes(captureFile));
    EXPECT_LE(WorstDifference(heard, FirstSound(heard, 0), PcmSamples(wav), GainOf(0.7f)), 1);
}

} // namespace
} // namespace Velto

namespace Velto {
namespace {

// A song of the music manager with a click script of the sound manager over it, each at
// volume 0.7. The click starts once the song's own stream has played half a second, and
// the test waits for both to end by their state, so nothing depends on wall-clock pace;
// the disk device runs four times slower than real time, which leaves the streaming
// thread room to keep the song's buffer ahead of the play cursor on a loaded machine.
TEST(SoundCaptureTest, MusicAndSoundMixAtTheirVolumes) {
    Velto::Test::GameFolder folder;
    folder.Put("Game/Click.snd", R"(<CSoundInstance><CSample><F FileName="click.wav"/></CSample></CSoundInstance>)");
    const std::string click = folder.Program() + "Game/click.wav";
    const std::string song = folder.Program() + "Game/song.wav";
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 48000 -c 2 -b 16 -e signed-integer '" + click +
                                   "' synth 0.2 whitenoise vol 0.5 && sox -n -r 48000 -c 2 -b 16 -e signed-integer '" +
                                   song + "' synth 1.5 pinknoise vol 0.5"),
              0);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
    Velto::Test::TempDir dir;
    const std::string captureFile = dir.File("capture.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", captureFile.c_str(), 1);
    // 512 frames at 48 kHz are 10.7 ms of sound: one write every 43 ms.
    setenv("SDL_DISKAUDIODELAY", "43", 1);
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
    RegisterHierarchyClasses();
    RegisterMusicClasses();
    ASSERT_TRUE(InitAllTypes());
    CMusicManager::CreateInstance();
    bool bothEnded = false;
    {
        std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        auto theme = DynamicCast<CProject_Song>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Theme", "CProject_Song", nullptr)));
        ASSERT_TRUE(theme);
        ASSERT_TRUE(theme->GetClassTypeInfo()->FindField("Filename")->SetFromString(theme.get(), "song.wav", 0));
        theme->OnLoaded();
        auto playlist = DynamicCast<CProject_MusicPlaylist>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Music", "CProject_MusicPlaylist", nullptr)));
        auto link = DynamicCast<CProject_SongLink>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Link", "CProject_SongLink", playlist)));
        link->SetSong(theme);
        for (const char* name : {"Fade In Time", "Fade Out Time", "Delay Time", "Looped"})
            ASSERT_TRUE(playlist->GetClassTypeInfo()->FindField(name)->SetFromString(playlist.get(), "0", 0));
        playlist->OnLoaded();
        std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        music->SetMusicVolume(0.7f);
        music->PlayPlaylist(playlist, false, false);
        music->PlayNext();
        ASSERT_TRUE(music->IsPlaying());
        CSoundManager sounds;
        bool clicked = false;
        // Only a guard against a hang: the loop ends when both sounds have ended.
        const auto started = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - started < std::chrono::seconds(120)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            hierarchy->Update(0.005f);
            music->Update(0.005f);
            sounds.Update(0.005f);
            if (!clicked && theme->GetRemainingTime() < 1.0f) {
                ASSERT_TRUE(sounds.PlaySound("Click.snd"));
                clicked = true;
            }
            if (clicked && !theme->IsPlaying() && sounds.GetPlayingCount() == 0) {
                bothEnded = true;
                break;
            }
        }
        // A few more device writes, so the end of the mix reaches the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CMusicManager::DestroyInstance();
        hierarchy->Clear();
    }
    core.audio = nullptr;
    DestroyAudioDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_TRUE(bothEnded);

    const std::vector<std::int16_t> heard = Samples(Velto::Test::ReadFileBytes(captureFile));
    const std::vector<std::int16_t> songSource = PcmSamples(song);
    const std::vector<std::int16_t> clickSource = PcmSamples(click);
    const double gain = GainOf(0.7f);
    const std::size_t firstHeard = FirstSound(heard, 0);
    ASSERT_LT(firstHeard + songSource.size(), heard.size());
    // The song's first frames may round to silence: align on the frame that fits best.
    std::size_t songStart = firstHeard;
    int best = 1 << 20;
    for (std::size_t candidate = firstHeard >= 16 ? firstHeard - 16 : 0; candidate <= firstHeard; candidate += 2) {
        const std::vector<std::int16_t> opening(songSource.begin(), songSource.begin() + 4800);
        const int worst = WorstDifference(heard, candidate, opening, gain);
        if (worst < best) {
            best = worst;
            songStart = candidate;
        }
    }
    // The click starts where the capture first leaves the song by more than the rounding.
    std::size_t firstClick = songStart;
    while (firstClick < songStart + songSource.size() &&
           std::abs(heard[firstClick] - songSource[firstClick - songStart] * gain) <= 1.5)
        ++firstClick;
    ASSERT_LT(firstClick + clickSource.size(), songStart + songSource.size()) << "the click lies inside the song";
    firstClick -= (firstClick - songStart) % 2;
    double worstMix = 1e9;
    std::size_t clickStart = firstClick;
    for (std::size_t candidate = firstClick >= songStart + 64 ? firstClick - 64 : songStart; candidate <= firstClick;
         candidate += 2) {
        double worst = 0;
        for (std::size_t i = 0; i < clickSource.size(); ++i) {
            const double expected = songSource[candidate - songStart + i] * gain + clickSource[i] * gain;
            worst = std::max(worst, std::abs(heard[candidate + i] - expected));
        }
        if (worst < worstMix) {
            worstMix = worst;
            clickStart = candidate;
        }
    }
    // The whole capture of the song, with the click mixed in, within one unit of the volume law.
    double worst = 0;
    for (std::size_t i = 0; i < songSource.size(); ++i) {
        double expected = songSource[i] * gain;
        const std::size_t at = songStart + i;
        if (at >= clickStart && at < clickStart + clickSource.size())
            expected += clickSource[at - clickStart] * gain;
        worst = std::max(worst, std::abs(heard[at] - expected));
    }
    EXPECT_LE(worst, 1.0);
}

} // namespace
} // namespace Velto
