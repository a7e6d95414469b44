/*
 * Checks that the timer reads the current song's position plus a fixed offset, never below zero,
 * and that its running state follows the audio device. The fixture's streams move only by Step, so
 * the expected times are exact.
 */
#include "audio/music/av_sync_timer.h"

#include "music_fixture.h"

namespace Velto::Test {
namespace {

using AVSyncTimerTest = MusicFixture;

TEST_F(AVSyncTimerTest, FollowsTheCurrentSongShiftedByTheOffset) {
    CAVSyncTimer late(-1.5f);
    CAVSyncTimer early(2.0f);
    EXPECT_FLOAT_EQ(late.GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(early.GetTime(), 2.0f) << "no song: max(offset, 0)";

    auto a = Song({"A", "a.ogg", 60});
    PlaylistSpec spec;
    // With no delay and no fade-in the song starts at PlayNext, so the time stepped equals the
    // song's position.
    spec.delay = 0.0f;
    spec.fadeIn = 0.0f;
    music->PlayPlaylist(Playlist("P", {{a, 1}}, spec), false, false);
    music->PlayNext();
    struct Reading {
        float songTime, late, early;
    };
    // At 2.0 s the timers read 2.0 - 1.5 = 0.5 and 2.0 + 2.0 = 4.0; at 0.5 s the late one would be
    // -1.0 and is held at 0.
    const Reading readings[] = {{0.5f, 0.0f, 2.5f}, {1.5f, 0.0f, 3.5f}, {2.0f, 0.5f, 4.0f}, {4.0f, 2.5f, 6.0f}};
    float played = 0.0f;
    for (const Reading& reading : readings) {
        // Steps of 0.125 add up without rounding in binary, so each reading is taken exactly at
        // its song time.
        while (played < reading.songTime) {
            Step(0.125f);
            played += 0.125f;
        }
        EXPECT_FLOAT_EQ(late.GetTime(), reading.late) << reading.songTime;
        EXPECT_FLOAT_EQ(early.GetTime(), reading.early) << reading.songTime;
    }
    music->SetActive(false);
    EXPECT_FLOAT_EQ(late.GetTime(), 0.0f) << "a paused song stands at max(offset, 0)";
    EXPECT_FLOAT_EQ(early.GetTime(), 2.0f);

    // The fixture's own reference goes first, so that the manager itself ends here. TearDown
    // repeats both calls harmlessly.
    music.reset();
    CMusicManager::DestroyInstance();
    EXPECT_FLOAT_EQ(early.GetTime(), 0.0f) << "no music manager";
}

TEST_F(AVSyncTimerTest, RunsWhileTheAudioDeviceIsNotPaused) {
    CAVSyncTimer timer(0.0f);
    EXPECT_TRUE(timer.IsRunning());
    device->paused = true;
    EXPECT_FALSE(timer.IsRunning());
    device->paused = false;
    core.audio = nullptr;
    EXPECT_FALSE(timer.IsRunning()) << "no device";
}

} // namespace
} // namespace Velto::Test
