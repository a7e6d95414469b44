// The music and location-ambience actions: the process's music manager over music streams
// that follow the test's clock, real locations with their playlists and ambient sounds, and
// a recording sound manager: each action without its manager or target, forcing a playlist
// and starting it, a silence after which the same song returns, the volume multiplier, the
// playlist swap and refresh, and a location's ambient sounds started, stopped and deleted.
#include "audio/music/music_fixture.h"
#include "game/objects/ambient_sound.h"
#include "game/objects/location.h"
#include "reflection/field_property.h"
#include "scripting/sound_actions.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace music_actions {
namespace {

// The step of RunUntil, and so also the precision with which a test can measure a time.
constexpr float kFrame = 0.1f;

class MusicActionsTest : public GameKit {
protected:
    // The device is in place before the kit's set-up. The music manager is created after it, and
    // is then held both by the fixture and by the core.
    void SetUp() override {
        RegisterMusicClasses();
        core.audio = device;
        GameKit::SetUp();
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        core.musicManager = music;
        core.soundManager = sounds;
    }
    // The kit is torn down while the managers are still in the core. The fixture's and the core's
    // references to the music manager are dropped before its instance is destroyed, and the audio
    // device goes last.
    void TearDown() override {
        GameKit::TearDown();
        core.musicManager.reset();
        core.soundManager.reset();
        music.reset();
        CMusicManager::DestroyInstance();
        core.audio = nullptr;
    }

    std::shared_ptr<CProject_Song> Song(const std::string& name, float seconds) {
        const std::string file = name + ".ogg";
        // The length is entered under the file name before OnLoaded, so the device already knows
        // it when the song loads.
        device->durations[file] = seconds;
        auto song = Make<CProject_Song>(name);
        SetField(*song, "Filename", file);
        song->OnLoaded();
        return song;
    }
    // Looped, with fades and a delay of one second each.
    std::shared_ptr<CProject_MusicPlaylist> Playlist(const std::string& name,
                                                     const std::vector<std::shared_ptr<CProject_Song>>& songs) {
        auto playlist = Make<CProject_MusicPlaylist>(name);
        for (const char* field : {"Fade In Time", "Fade Out Time", "Delay Time"})
            SetField(*playlist, field, "1");
        SetField(*playlist, "Looped", "1");
        int index = 0;
        for (const auto& song : songs) {
            // The links are children of the playlist, numbered from zero: playlist "P" with two
            // songs gets "P_link0" and "P_link1". They are complete before the playlist's OnLoaded
            // is called.
            auto link = Make<CProject_SongLink>(name + "_link" + std::to_string(index++), playlist);
            link->SetSong(song);
            link->SetWeight(1.0f);
        }
        playlist->OnLoaded();
        return playlist;
    }
    // Sets a field from text through its type information. A failed ASSERT leaves only this
    // helper; the calling test is marked failed but runs on.
    static void SetField(CRttiClass& object, const std::string& name, const std::string& text) {
        const auto field = object.GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(field->SetFromString(&object, text, 0)) << name;
    }
    // The device moves first, so the streams are already at the new time when the music manager
    // updates.
    void Step(float seconds) {
        device->Advance(seconds);
        hierarchy->Update(seconds);
        music->Update(seconds);
    }
    // Seconds until the condition holds; -1 after a minute.
    float RunUntil(const std::function<bool()>& condition) {
        // The condition is tested after each step, so one that already holds returns 0.1 and not
        // 0. Callers can therefore take a result above zero as success.
        for (float clock = kFrame; clock < 60.0f; clock += kFrame) {
            Step(kFrame);
            if (condition())
                return clock;
        }
        return -1.0f;
    }
    // A song without a stream counts as not playing, so this can be asked before the song has
    // started.
    static bool Plays(const std::shared_ptr<CProject_Song>& song) {
        const std::shared_ptr<IMusicLow> stream = song->GetStream();
        return stream && stream->IsPlaying();
    }
    std::shared_ptr<CLocation> MakeLocation(const std::string& name) {
        auto location = Make<CLocation>(name);
        // One sound of each kind: the log later shows the ".snd" name played as a script and the
        // ".wav" name as a file. The child names are what FindChild looks for.
        for (const char* sound : {"Birds.snd", "wind.wav"}) {
            auto ambient = Make<CAmbientSound>(std::string("Ambient Sounds_") + sound, location);
            ambient->sound = sound;
        }
        return location;
    }

    std::shared_ptr<ClockedMusicDevice> device = std::make_shared<ClockedMusicDevice>();
    std::shared_ptr<CMusicManager> music;
    // The recorder writes to the kit's log, which exists by now because a base class is
    // constructed before the members of the derived one.
    std::shared_ptr<RecordingSoundManager> sounds = std::make_shared<RecordingSoundManager>(log);
};

// Each action class is made twice: one object keeps its reference empty and runs with the managers
// present, the other is pointed at a proper target and runs without them.
TEST_F(MusicActionsTest, EachActionFailsWithoutItsManagerOrItsTarget) {
    const auto location = MakeLocation("Garden");
    const auto playlist = Playlist("P", {Song("A", 60.0f)});
    struct Case {
        const char* className;
        // Gives the second action its target; the classes that need none use a function that does
        // nothing.
        std::function<void(CHierarchyObject&)> point;
        bool withoutManagers;
        bool withoutTarget;
    };
    const auto pointLocation = [&](const char* property) {
        // The property name is captured by value because the outer parameter is gone when this
        // function runs; location outlives the whole table.
        return [&location, property](CHierarchyObject& action) {
            ASSERT_TRUE(action.FindProperty(property, "")->SetGuid(location->GetGuid()));
        };
    };
    const auto none = [](CHierarchyObject&) {};
    // The first flag is the answer without managers, the second without a target. Refresh and the
    // two ambient actions succeed without managers but need a location; the swap is the opposite,
    // and forcing a playlist needs both.
    const Case cases[] = {
        {"CStopSongAction", none, false, true},
        {"CStopSongForTimeAction", none, false, true},
        {"CSetMusicVolumeMultiplerAction", none, false, true},
        {"CSetAmbientVolumeAction", none, false, true},
        {"CForcePlaylistAction",
         [&](CHierarchyObject& action) {
             ASSERT_TRUE(action.FindProperty("Playlist", "")->SetGuid(playlist->GetGuid()));
         },
         false, false},
        {"CSwapLocationPlaylistAction", pointLocation("Location"), false, true},
        {"CRefreshLocationPlaylistAction", pointLocation("Location"), true, false},
        {"CStartLocationAmbientsAction", pointLocation("Target"), true, false},
        {"CStopLocationAmbientsAction", pointLocation("Target"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto unpointed = DynamicCast<CActionLogic>(hierarchy->NewObject("Unpointed", c.className, nullptr));
        const auto pointed = DynamicCast<CActionLogic>(hierarchy->NewObject("Pointed", c.className, nullptr));
        ASSERT_TRUE(unpointed && pointed);
        c.point(*pointed);
        EXPECT_EQ(unpointed->Run(), c.withoutTarget) << "no target";
        // A reference to an object of another class is as good as none.
        for (const char* property : {"Target", "Location"}) {
            // The playlist is no location, so it serves as the wrong class. Actions with neither
            // property simply run a second time with nothing set.
            if (const auto reference = unpointed->FindProperty(property, "")) {
                ASSERT_TRUE(reference->SetGuid(playlist->GetGuid()));
            }
        }
        EXPECT_EQ(unpointed->Run(), c.withoutTarget) << "a target of another class";

        core.musicManager.reset();
        core.soundManager.reset();
        // The core's pointers are cleared and the instance destroyed, so an action finds no
        // manager by either way.
        CMusicManager::DestroyInstance();
        EXPECT_EQ(pointed->Run(), c.withoutManagers) << "no managers";
        // Fresh managers for the next case, and the fixture's pointer must follow, since it still
        // holds the old one until here.
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        core.musicManager = music;
        core.soundManager = sounds;
        hierarchy->DeleteObjectByGuid(unpointed->GetGuid());
        hierarchy->DeleteObjectByGuid(pointed->GetGuid());
    }
}

TEST_F(MusicActionsTest, AForcedPlaylistStartsAndASilenceLetsTheSameSongReturn) {
    // Sixty seconds is far longer than the fades and the silence below together, so no song ends
    // by itself during the test.
    const auto a = Song("A", 60.0f);
    const auto b = Song("B", 60.0f);
    const auto force = Make<CForcePlaylistAction>("Force");
    force->playlist = Playlist("P", {a, b});
    force->stopOnLocationLeave = true;
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(force->Run());
    EXPECT_TRUE(music->IsForced());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetCurrentPlaylist(), force->playlist.Lock());
    EXPECT_EQ(music->GetCurrentSong(), a);
    // Waits out the fade-in, so that the silence starts from a settled song.
    ASSERT_GT(RunUntil([&] { return Plays(a) && !a->IsFading(); }), 0.0f);

    const auto silence = Make<CStopSongForTimeAction>("Silence");
    EXPECT_EQ(silence->silenceTime, 1.0f);
    // Two seconds differs from both the default and the playlist's own one-second delay, so the
    // measured time shows that this value was used.
    silence->silenceTime = 2.0f;
    EXPECT_TRUE(silence->Run());
    EXPECT_TRUE(a->IsFadingOut());
    // Ends when the fade-out is over. The next RunUntil counts from zero again, so it measures the
    // silence alone.
    ASSERT_GT(RunUntil([&] { return !Plays(a); }), 0.0f);
    // The one-second fade-out, then the two seconds of silence.
    const float back = RunUntil([&] { return Plays(a); });
    // One frame of tolerance plus rounding: a return between about 1.9 and 2.1 seconds passes.
    EXPECT_NEAR(back, 2.0f, kFrame + 1e-4f);
    EXPECT_EQ(music->GetCurrentSong(), a) << "the same song comes back";

    const auto volume = Make<CSetMusicVolumeMultiplerAction>("Volume");
    EXPECT_EQ(volume->volume, 1.0f);
    volume->volume = 0.25f;
    EXPECT_TRUE(volume->Run());
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.25f);

    // The returned song fades in again; this must be over before the stop, so that the fade
    // checked below is the one the stop caused.
    ASSERT_GT(RunUntil([&] { return !a->IsFading(); }), 0.0f);
    EXPECT_TRUE(Make<CStopSongAction>("Stop")->Run());
    EXPECT_TRUE(a->IsFadingOut());
}

// The swap only changes what the location holds, while the refresh makes the music manager take it
// up.
TEST_F(MusicActionsTest, TheSwapGivesTheLocationItsPlaylistAndTheRefreshChoosesAgain) {
    const auto a = Song("A", 60.0f);
    const auto own = Playlist("Own", {a});
    const auto other = Playlist("Other", {Song("B", 60.0f)});
    const auto location = MakeLocation("Garden");
    location->locationPlaylist = own;

    const auto swap = Make<CSwapLocationPlaylistAction>("Swap");
    swap->playlist = other;
    EXPECT_TRUE(swap->Run()) << "no location is no failure";
    EXPECT_FALSE(music->IsPlaying()) << "and plays nothing";
    EXPECT_EQ(location->locationPlaylist.Lock(), own);

    swap->location = location;
    EXPECT_TRUE(swap->Run());
    EXPECT_EQ(location->locationPlaylist.Lock(), other);
    EXPECT_FALSE(music->IsPlaying()) << "a location not being played takes it at its next enter";
    swap->playlist = reference_ptr<CProject_MusicPlaylist>();
    EXPECT_TRUE(swap->Run());
    EXPECT_FALSE(location->locationPlaylist.Lock()) << "an empty playlist is given as such";

    location->locationPlaylist = own;
    const auto refresh = Make<CRefreshLocationPlaylistAction>("Refresh");
    refresh->location = location;
    // Nothing was playing before, so the playlist found below was started by the refresh. It has a
    // single song, which leaves no doubt about the choice.
    EXPECT_TRUE(refresh->Run());
    EXPECT_EQ(music->GetCurrentPlaylist(), own);
    EXPECT_EQ(music->GetCurrentSong(), a);
}

TEST_F(MusicActionsTest, ALocationsAmbientSoundsStartStopAndAreDeleted) {
    const auto location = MakeLocation("Garden");
    const auto start = Make<CStartLocationAmbientsAction>("Start");
    start->target = location;
    EXPECT_TRUE(start->Run());
    // Each sound logs its start, volume, pitch and pan, in the order in which the sounds were
    // added to the location. Taking the log also empties it.
    EXPECT_EQ(TakeLog(), (GameKitLog{"play script Birds.snd", "Birds.snd volume 1", "Birds.snd pitch 1", "Birds.snd pan 0",
                                     "play file wind.wav", "wind.wav volume 1", "wind.wav pitch 1", "wind.wav pan 0"}));
    std::vector<std::shared_ptr<CAmbientSound>> ambients;
    location->GetAmbientSounds(ambients);
    ASSERT_EQ(ambients.size(), 2u);
    for (const auto& ambient : ambients)
        EXPECT_TRUE(ambient->GetPlayingSound());

    const auto stop = Make<CStopLocationAmbientsAction>("Stop");
    stop->target = location;
    EXPECT_FALSE(stop->destroySounds);
    EXPECT_TRUE(stop->Run());
    for (const auto& ambient : ambients)
        EXPECT_FALSE(ambient->GetPlayingSound());
    EXPECT_TRUE(location->FindChild("Ambient Sounds_Birds.snd")) << "stopped, not removed";

    // Started again, so that the sounds are playing when the stop that also deletes them runs.
    EXPECT_TRUE(start->Run());
    stop->destroySounds = true;
    EXPECT_TRUE(stop->Run());
    EXPECT_FALSE(location->FindChild("Ambient Sounds_Birds.snd"));
    EXPECT_FALSE(location->FindChild("Ambient Sounds_wind.wav"));
    // The vector still holds the two deleted sounds; it is cleared so that only what the location
    // now reports is counted.
    ambients.clear();
    location->GetAmbientSounds(ambients);
    EXPECT_TRUE(ambients.empty());
    // Drops the entries of the second start and the stops, so the last comparison sees only the
    // start on an empty location.
    TakeLog();
    EXPECT_TRUE(start->Run()) << "a location without ambient sounds";
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

} // namespace
} // namespace music_actions
} // namespace Velto::Test
