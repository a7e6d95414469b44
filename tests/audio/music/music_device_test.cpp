// End to end: an oggenc-made song played by the music manager through the engine's
// audio device, its audio system on the null output with the real update thread.
#include "audio/audio2_device.h"
#include "audio/audio_device.h"
#include "audio/music/music_classes.h"
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"
#include "audio/sound_low.h"
#include "core/host.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include "io/file_system_fixture.h"
#include "support/audio_doubles.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace Velto {
namespace {

// A fixed 800 by 600 client area over the shared test window, which is host enough for the audio
// device to be created.
class WindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return Velto::Test::TestWindow(); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

TEST(MusicDeviceTest, AVorbisSongsRemainingTimeCountsDownWithTheStream) {
    Velto::Test::GameFolder folder;
    // sox doesn't create directories, so Game has to exist before the tone is written into it.
    folder.Put("Game/placeholder.txt");
    const std::string wav = folder.Program() + "Game/theme.wav";
    const std::string ogg = folder.Program() + "Game/theme.ogg";
    ASSERT_EQ(Velto::Test::RunTool("sox -n -r 22050 -c 2 -b 16 '" + wav + "' synth 3 sine 330 && oggenc -Q -q 2 -o '" +
                                   ogg + "' '" + wav + "'"),
              0);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));

    // The maker is process-wide state: the previous one is kept and put back at the end, or later
    // tests would get the clocked system too.
    AudioSystemMaker previous = SetAudioSystemMaker([](int) -> std::shared_ptr<IAudioSystem> {
        return Velto::Test::ClockedAudioSystem::Create();
    });
    WindowHost host;
    Velto::Test::NullEngineCore core;
    // The core is filled in before it is made current and handed to the device; only its audio
    // pointer has to wait until the device exists.
    core.host = &host;
    core.fileSystem = files;
    core.platformIndex = 0;
    Velto::Test::ScopedEngineCore scope(&core);
    ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
    core.audio = GetAudioDevice();
    // Both sets of classes are registered before InitAllTypes, and all of that before the
    // hierarchy makes objects by class name.
    RegisterHierarchyClasses();
    RegisterMusicClasses();
    ASSERT_TRUE(InitAllTypes());
    CMusicManager::CreateInstance();
    {
        // The inner scope lets the tree, the song, the playlist and the manager pointer go before
        // the device is destroyed below.
        std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        auto song = DynamicCast<CProject_Song>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Theme", "CProject_Song", nullptr)));
        ASSERT_TRUE(song);
        // The file name goes in as text through the reflected field, and before OnLoaded, so the
        // song is loaded with its file already named.
        ASSERT_TRUE(song->GetClassTypeInfo()->FindField("Filename")->SetFromString(song.get(), "theme.ogg", 0));
        song->OnLoaded();
        auto playlist = DynamicCast<CProject_MusicPlaylist>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Music", "CProject_MusicPlaylist", nullptr)));
        // The link is made as a child of the playlist and given its song before the playlist's
        // OnLoaded runs.
        auto link = DynamicCast<CProject_SongLink>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject("Link", "CProject_SongLink", playlist)));
        link->SetSong(song);
        // Zero fades and delay make the song start at PlayNext, so its stream can be checked
        // straight away.
        for (const char* name : {"Fade In Time", "Fade Out Time", "Delay Time"})
            ASSERT_TRUE(playlist->GetClassTypeInfo()->FindField(name)->SetFromString(playlist.get(), "0", 0));
        playlist->OnLoaded();

        std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        music->PlayPlaylist(playlist, false, false);
        music->PlayNext();
        ASSERT_TRUE(music->IsPlaying());
        ASSERT_TRUE(song->GetStream());
        // 3 s at 22050 Hz is 66150 frames; the tolerance allows about 220 of them.
        EXPECT_NEAR(song->GetStream()->GetDuration(), 3.0f, 0.01f);
        // Taken just after the start as the base for the countdown; the half second of room covers
        // what has already played.
        const float first = song->GetRemainingTime();
        EXPECT_GT(first, 2.5f);

        // The null output counts frames by the wall clock.
        const auto started = std::chrono::steady_clock::now();
        // The ten-second limit turns a stalled stream into a failed check on the position below
        // instead of a test that hangs.
        while (song->GetStream()->GetPosition() < 0.5f &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            hierarchy->Update(0.01f);
        }
        const float position = song->GetStream()->GetPosition();
        const float remaining = song->GetRemainingTime();
        EXPECT_GE(position, 0.5f);
        // The 0.1 s of slack is for what had played before the first reading. If that was 2.95,
        // the bound is 2.55, and at position 0.5 about 2.5 remains.
        EXPECT_LT(remaining, first - 0.4f);
        // The position is read afresh here because the stream plays on between the calls; the
        // tolerance covers that gap.
        EXPECT_NEAR(remaining + song->GetStream()->GetPosition(), 3.0f, 0.1f);
        EXPECT_NEAR(music->GetSongPosition(), song->GetStream()->GetPosition(), 0.1f);
        // Destroying the manager still acts on the current song, so it comes before the tree is
        // cleared.
        CMusicManager::DestroyInstance();
        hierarchy->Clear();
    }
    // The core gives up its reference first, so it doesn't hold on to a device that is being
    // destroyed.
    core.audio = nullptr;
    DestroyAudioDevice();
    SetAudioSystemMaker(previous);
}

} // namespace
} // namespace Velto
