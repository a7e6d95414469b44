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

// A song of the music manager, then a click script of the sound manager, each at volume 0.7.
TEST(SoundCaptureTest, MusicAndSoundMixAtTheirVolumes) {
    // The song is stopped after half a second of wall time, so the capture depends on the
    // mixer keeping real-time pace; on a loaded machine (and always under the thread
    // sanitizer) it does not, and the song is cut where the checks do not expect it. Until the
    // test stops the song by the mixer's own position, it runs only when asked for.
    if (!std::getenv("VELTO_REALTIME_AUDIO_TESTS"))
        GTEST_SKIP() << "set VELTO_REALTIME_AUDIO_TESTS=1 to run the wall-clock mix";
    Velto::Test::GameFolder folder;
    folder.Put("Game/Click.snd", R"(<CSoundInstance><CSample><F FileName="click.wav"/></CSample></CSoundInstance>)");
    const std::string click = folder.Program() + "Game/click.wav";
    const std::string song = folder.Program() + "Game/song.wav";
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 48000 -c 2 -b 16 -e signed-integer '" + click +
                                   "' synth 0.2 whitenoise vol 0.5 && sox -n -r 48000 -c 2 -b 16 -e signed-integer '" +
                                   song + "' synth 3 pinknoise vol 0.5"),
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
    RegisterHierarchyClasses();
    RegisterMusicClasses();
    ASSERT_TRUE(InitAllTypes());
    CMusicManager::CreateInstance();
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
        const auto started = std::chrono::steady_clock::now();
        // The song is stopped half-way; the click follows.
        while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(500)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            hierarchy->Update(0.005f);
            music->Update(0.005f);
        }
        music->StopSongNow();
        CSoundManager sounds;
        ASSERT_TRUE(sounds.PlaySound("Click.snd"));
        while (sounds.GetPlayingCount() > 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sounds.Update(0.005f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        CMusicManager::DestroyInstance();
        hierarchy->Clear();
    }
    core.audio = nullptr;
    DestroyAudioDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<std::int16_t> heard = Samples(Velto::Test::ReadFileBytes(captureFile));
    const std::vector<std::int16_t> songSource = PcmSamples(song);
    const std::vector<std::int16_t> clickSource = PcmSamples(click);
    const std::size_t songStart = FirstSound(heard, 0);
    // The song was heard up to the first run of silence.
    std::size_t songEnd = songStart;
    while (songEnd < heard.size() &&
           !std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(songEnd),
                        heard.begin() + static_cast<std::ptrdiff_t>(std::min(heard.size(), songEnd + 64)),
                        [](std::int16_t sample) { return sample == 0; }))
        ++songEnd;
    ASSERT_GT(songEnd - songStart, 4800u) << "at least 50 ms of the song";
    ASSERT_LE(songEnd - songStart, songSource.size());
    const std::vector<std::int16_t> songHeard(songSource.begin(),
                                              songSource.begin() + static_cast<std::ptrdiff_t>(songEnd - songStart));
    EXPECT_LE(WorstDifference(heard, songStart, songHeard, GainOf(0.7f)), 1);
    const std::size_t clickStart = FirstSound(heard, songEnd);
    EXPECT_LE(WorstDifference(heard, clickStart, clickSource, GainOf(0.7f)), 1);
}

} // namespace
} // namespace Velto
