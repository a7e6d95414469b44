/*
 * Lets the music suites play minutes of music without waiting for them or reading an audio file.
 * Song() enters a file name and its length in the device's table; each stream looks its path up
 * there on Load and then moves only when the device is advanced. The device watches its streams
 * through weak pointers and the streams refer back to its table, so the device has to outlive
 * them. Tests build songs first, then playlists that link them, then start the manager and step
 * frames.
 */
#pragma once
// The music suites' world: an engine core double whose audio device hands out music
// streams that follow a test clock, a hierarchy the songs and playlists live in, and
// the process-wide music manager. Step() runs one frame as the project does: the
// streams' clock, the tree's update, then the manager's.
#include "audio/audio_device.h"
#include "audio/music/music_classes.h"
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"
#include "audio/sound_low.h"
#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "platform/kits/regex/regex_pattern.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A music stream of a known duration whose position moves only when the test clock does.
class ClockedMusic final : public IMusicLow {
public:
    // Keeps a reference to the device's table, not a copy, so a file added or erased after the
    // stream was made counts at its next Load.
    explicit ClockedMusic(const std::map<std::string, float>& durations) : durations_(durations) {}

    // A stopped or paused stream ignores the clock.
    void Advance(float seconds) {
        if (!playing_)
            return;
        position_ += seconds;
        if (position_ < duration_)
            return;
        // Looping carries the overshoot on: a 10 s song at 9.9 advanced by 0.5 lands at 0.4, and
        // the while loop also handles steps longer than the song. Without the duration check a
        // zero length would never leave it.
        if (looping_ && duration_ > 0.0f) {
            while (position_ >= duration_)
                position_ -= duration_;
        } else {
            // A stream that doesn't loop ends as if stopped: the overshoot is dropped and the
            // position returns to 0.
            playing_ = false;
            position_ = 0.0f;
        }
    }

    bool Load(const std::string& path) override {
        // A path missing from the table is a failed load, which is how tests get a song without a
        // stream. The stream's earlier path and duration stay as they were.
        auto found = durations_.find(path);
        if (found == durations_.end())
            return false;
        path_ = path;
        duration_ = found->second;
        return true;
    }
    void Unload() override {}
    // Takes the start as given, with no check against the duration, and logs it so that tests can
    // tell where and how often a song was started.
    bool PlayFrom(float start) override {
        starts.push_back(start);
        position_ = start;
        playing_ = true;
        paused_ = false;
        return true;
    }
    // Resumes at the held position after a pause, otherwise starts from 0, even when already
    // playing. Unlike PlayFrom it leaves no entry in starts.
    bool Play() override {
        if (!paused_)
            position_ = 0.0f;
        playing_ = true;
        paused_ = false;
        return true;
    }
    void Stop() override {
        playing_ = false;
        paused_ = false;
        position_ = 0.0f;
    }
    void Pause() override {
        // Only a playing stream can be paused, so playing_ and paused_ are never both true.
        if (!playing_)
            return;
        playing_ = false;
        paused_ = true;
    }
    void Reserved(std::int32_t) override {}
    bool IsPlaying() override { return playing_; }
    bool IsPaused() override { return paused_; }
    bool IsLoaded() override { return !path_.empty(); }
    bool IsLooping() override { return looping_; }
    float GetDuration() override { return duration_; }
    float GetPosition() override { return position_; }
    float GetPitch() override { return 1.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return volume_; }
    void SetVolume(float volume) override { volume_ = volume; }
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLoop(bool loop) override { looping_ = loop; }

    const std::string& Path() const { return path_; }
    // Every PlayFrom start, in order.
    std::vector<float> starts;

private:
    const std::map<std::string, float>& durations_;
    std::string path_;
    float duration_ = 0.0f;
    float position_ = 0.0f;
    float volume_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
};

class ClockedMusicDevice final : public IAudioDevice {
public:
    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Deinitialize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return nullptr; }
    std::shared_ptr<IMusicLow> CreateMusic() override {
        // Every call makes a new stream, so a song that is unloaded and loaded again begins with
        // an empty starts list.
        auto music = std::make_shared<ClockedMusic>(durations);
        streams.push_back(music);
        return music;
    }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.0f; }
    void FadeOut(float) override {}
    void FadeIn(float) override {}
    bool IsPaused() override { return paused; }
    void Reserved1() override {}
    void Reserved2() override {}

    void Advance(float seconds) {
        // Streams that have been dropped stay in the list as expired entries and are skipped.
        for (const auto& entry : streams) {
            if (auto music = entry.lock())
                music->Advance(seconds);
        }
    }

    // The files the device can read, with their durations in seconds.
    std::map<std::string, float> durations;
    // Weak, so the device doesn't keep alive a stream its song has let go; tests can then see it
    // disappear.
    std::vector<std::weak_ptr<ClockedMusic>> streams;
    // Only what IsPaused answers; it doesn't hold the streams.
    bool paused = false;
};

// A test that needs an exact start time passes the same value as both delays.
struct SongSpec {
    const char* name;
    const char* file;
    float duration;
    float minDelay = 0.0f;
    float maxDelay = 0.0f;
};

// The defaults give a sequential, looping playlist with 4 s for each fade and for the delay; the
// expected times in the suites build on these numbers.
struct PlaylistSpec {
    float fadeIn = 4.0f;
    float fadeOut = 4.0f;
    float delay = 4.0f;
    bool random = false;
    bool looped = true;
    bool syncWithCutscene = false;
};

class MusicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_shared<ClockedMusicDevice>();
        // The core is filled in before it becomes the current one, and the types are registered
        // before InitAllTypes and the first object.
        core.audio = device;
        core.platformIndex = 0;
        core.regexFindAll = [](const std::string& pattern, const std::string& text) {
            return RegexPattern(pattern).FindAll(text);
        };
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterMusicClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy = CreateHierarchy(false, false);
        ASSERT_TRUE(hierarchy);
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        // A fixed seed makes random picks repeat from run to run.
        EngineSeedRand(1);
    }
    // Takes the world down from the top: the manager, then the tree its songs live in, then the
    // core. A test may already have destroyed the manager, and may call this and SetUp again
    // itself to start afresh.
    void TearDown() override {
        music.reset();
        CMusicManager::DestroyInstance();
        // A query may capture locals of a test body, so it must not stay installed for the next
        // test.
        SetMusicDialogQuery(nullptr);
        hierarchy->Clear();
        hierarchy.reset();
        SetEngineCore(nullptr);
    }

    std::shared_ptr<CProject_Song> Song(const SongSpec& spec) {
        // The duration is entered before OnLoaded, so the file is already known when the song
        // loads. A test that wants a missing file erases the entry afterwards.
        device->durations[spec.file] = spec.duration;
        auto song = DynamicCast<CProject_Song>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject(spec.name, "CProject_Song", nullptr)));
        // EXPECT, because the ASSERT macros can't be used in a function that returns a value.
        EXPECT_TRUE(song);
        SetField(*song, "Filename", spec.file);
        SetField(*song, "Min Delay", std::to_string(spec.minDelay));
        SetField(*song, "Max Delay", std::to_string(spec.maxDelay));
        song->OnLoaded();
        return song;
    }

    // Sets the fields and builds the links first and calls OnLoaded last, so the playlist is
    // loaded complete.
    std::shared_ptr<CProject_MusicPlaylist> Playlist(const std::string& name,
                                                     const std::vector<std::pair<std::shared_ptr<CProject_Song>, float>>& songs,
                                                     const PlaylistSpec& spec = {}) {
        auto playlist = DynamicCast<CProject_MusicPlaylist>(
            std::shared_ptr<CRttiClass>(hierarchy->NewObject(name, "CProject_MusicPlaylist", nullptr)));
        EXPECT_TRUE(playlist);
        SetField(*playlist, "Fade In Time", std::to_string(spec.fadeIn));
        SetField(*playlist, "Fade Out Time", std::to_string(spec.fadeOut));
        SetField(*playlist, "Delay Time", std::to_string(spec.delay));
        SetField(*playlist, "Random", spec.random ? "1" : "0");
        SetField(*playlist, "Looped", spec.looped ? "1" : "0");
        SetField(*playlist, "Sync with Cutscene", spec.syncWithCutscene ? "1" : "0");
        int index = 0;
        // The links become children of the playlist in list order, named P_link0, P_link1 and so
        // on for a playlist P; sequential play follows this order.
        for (const auto& [song, weight] : songs) {
            auto link = DynamicCast<CProject_SongLink>(std::shared_ptr<CRttiClass>(hierarchy->NewObject(
                name + "_link" + std::to_string(index++), "CProject_SongLink", playlist)));
            EXPECT_TRUE(link);
            link->SetSong(song);
            link->SetWeight(weight);
        }
        playlist->OnLoaded();
        return playlist;
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed but its caller runs
    // on.
    static void SetField(CRttiClass& object, const std::string& name, const std::string& text) {
        const auto field = object.GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(field->SetFromString(&object, text, 0)) << name;
    }

    // One frame: the streams' clock, the tree, then the manager.
    void Step(float seconds) {
        // The clock goes first, so the songs and the manager see this frame's stream positions
        // when they decide on fades and switches.
        device->Advance(seconds);
        hierarchy->Update(seconds);
        music->Update(seconds);
    }

    static std::shared_ptr<ClockedMusic> StreamOf(const std::shared_ptr<CProject_Song>& song) {
        // The cast holds because the device hands out nothing but ClockedMusic. A song without a
        // stream gives null, which callers have to check.
        return std::static_pointer_cast<ClockedMusic>(song->GetStream());
    }

    // Members are destroyed in reverse order, so the device and its table outlast the tree and the
    // manager, and the core outlasts them all.
    NullEngineCore core;
    std::shared_ptr<ClockedMusicDevice> device;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CMusicManager> music;
};

} // namespace Velto::Test

namespace Velto {
// Failures name the song, not its bytes.
inline void PrintTo(const std::shared_ptr<CProject_Song>& song, std::ostream* out) {
    *out << (song ? "song '" + song->GetName() + "'" : std::string("no song"));
}
// In Velto, not Velto::Test, because GoogleTest finds PrintTo through the namespace of the
// pointed-to class.
inline void PrintTo(const std::shared_ptr<CProject_MusicPlaylist>& playlist, std::ostream* out) {
    *out << (playlist ? "playlist '" + playlist->GetName() + "'" : std::string("no playlist"));
}
} // namespace Velto
