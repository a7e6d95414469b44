/*
 * Drives the music manager through whole playlists and checks which song is current, what its
 * stream does and at what second. Tests start a playlist, run frames of a fixed length and compare
 * the time counted in clock_ with sums of the delays, fades and song lengths from the specs. With
 * the default spec the first song is heard after 4 s, which is why many tests run 6 s before they
 * act. The state carries on from one step of a test to the next, so the order of the calls
 * matters.
 */
#include "music_fixture.h"

#include "reflection/class_field.h"

#include <functional>

namespace Velto::Test {
namespace {

// An eighth of a second is exact in binary, so added frames carry no rounding error and start
// times can be compared directly.
constexpr float kFrame = 0.125f;

class MusicManagerTest : public MusicFixture {
protected:
    // Runs frames until the condition holds or the time is up; answers the time it held.
    float RunUntil(const std::function<bool()>& condition, float limit = 60.0f) {
        // The limit is a reading of clock_, not a time from this call on.
        while (clock_ < limit) {
            // Steps before it asks, so a condition that already holds is reported one frame later.
            // On timeout the answer is -1, which no expected time matches.
            Step(kFrame);
            clock_ += kFrame;
            if (condition())
                return clock_;
        }
        return -1.0f;
    }
    void Run(float seconds) {
        // Rounds up to whole frames: 1 s is 8 frames, and 0.1 s would still run one.
        for (float done = 0.0f; done < seconds; done += kFrame) {
            Step(kFrame);
            clock_ += kFrame;
        }
    }
    static bool Plays(const std::shared_ptr<CProject_Song>& song) {
        // A song without a stream simply isn't playing.
        auto stream = StreamOf(song);
        return stream && stream->IsPlaying();
    }
    void Start(const std::shared_ptr<CProject_MusicPlaylist>& playlist) {
        // The second argument asks to switch at once, the third to restart; neither is wanted
        // here.
        music->PlayPlaylist(playlist, false, false);
        music->PlayNext();
    }

    // Counts only the frames that went through Run and RunUntil, not direct calls of Step.
    float clock_ = 0.0f;
};

// With delay 4, A starts at 4, would end at 24 and starts its 4 s fade at 20; B follows at 20 + 4
// = 24, or 25 with its own delay of 1. With delay 1 the fade starts at 17: on desktop B enters at
// 18 while A still fades, on mobile it waits until 21 and starts 3 s in, the difference between
// fade and delay.
TEST_F(MusicManagerTest, SongsFollowEachOtherWithFadesAndDelays) {
    struct Case {
        const char* label;
        int platform;
        float delayTime;
        float ownDelayOfB;
        // Times on clock_, except the last, which is a position inside B's stream.
        float aStarts, aFadesOut, bStarts, bStartPosition;
    };
    const Case cases[] = {
        {"desktop: B starts a delay after A's fade-out begins", 0, 4.0f, 0.0f, 4, 20, 24, 0},
        {"desktop: B's own delay adds to the playlist's", 0, 4.0f, 1.0f, 4, 20, 25, 0},
        {"desktop, delay 1: the fades overlap", 0, 1.0f, 0.0f, 1, 17, 18, 0},
        {"mobile: B waits for the fade-out", 3, 4.0f, 0.0f, 4, 20, 24, 0},
        {"mobile, delay 1: B waits 4 s and starts at 3", 3, 1.0f, 0.0f, 1, 17, 21, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new manager and tree. SetUp puts the platform back to 0, so the case's
        // own value has to be set after it.
        TearDown();
        SetUp();
        clock_ = 0.0f;
        core.platformIndex = c.platform;
        auto a = Song({"A", "a.ogg", 20});
        auto b = Song({"B", "b.ogg", 20, c.ownDelayOfB, c.ownDelayOfB});
        PlaylistSpec spec;
        spec.delay = c.delayTime;
        auto playlist = Playlist("P", {{a, 1}, {b, 1}}, spec);
        Start(playlist);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_EQ(music->GetCurrentSong(), a);
        EXPECT_EQ(music->GetNextSong(), b);

        EXPECT_FLOAT_EQ(RunUntil([&] { return Plays(a); }), c.aStarts);
        EXPECT_TRUE(StreamOf(a)->IsLooping()) << "the first song loops on its stream";
        EXPECT_FLOAT_EQ(RunUntil([&] { return a->IsFadingOut(); }), c.aFadesOut);
        // The manager moves on to B when A's fade begins, well before B is heard.
        EXPECT_EQ(music->GetCurrentSong(), b);
        EXPECT_FLOAT_EQ(RunUntil([&] { return Plays(b); }), c.bStarts);
        // Exactly one start; the assert also guards the index below.
        ASSERT_EQ(StreamOf(b)->starts.size(), 1u);
        EXPECT_FLOAT_EQ(StreamOf(b)->starts[0], c.bStartPosition);
        EXPECT_FALSE(StreamOf(b)->IsLooping());
        // The end of the fade may be noticed one frame late, and the small extra covers rounding
        // in the sum.
        EXPECT_NEAR(RunUntil([&] { return !b->IsFading(); }), c.bStarts + 4.0f, kFrame + 1e-4f)
            << "a 4-second fade-in";
        EXPECT_FALSE(Plays(a));
    }
}

TEST_F(MusicManagerTest, PlayPlaylistKeepsOrSwitchesTheCurrentSong) {
    auto a = Song({"A", "a.ogg", 30});
    auto b = Song({"B", "b.ogg", 30});
    auto c = Song({"C", "c.ogg", 30});
    auto d = Song({"D", "d.ogg", 30});
    auto first = Playlist("First", {{a, 1}, {b, 1}});
    auto holdsA = Playlist("HoldsA", {{c, 1}, {a, 1}});
    auto without = Playlist("Without", {{c, 1}, {d, 1}});
    Start(first);
    // Six seconds take A past its 4 s delay and into its fade-in.
    Run(6.0f);
    ASSERT_TRUE(Plays(a));

    music->PlayPlaylist(first, true, false);
    EXPECT_EQ(music->GetCurrentSong(), a);
    EXPECT_EQ(music->GetNextSong(), b);
    EXPECT_FALSE(a->IsFadingOut()) << "the current playlist without restart changes nothing";
    EXPECT_EQ(StreamOf(a)->starts.size(), 1u);

    music->PlayPlaylist(holdsA, true, false);
    EXPECT_EQ(music->GetCurrentPlaylist(), holdsA);
    EXPECT_EQ(music->GetCurrentSong(), a) << "a song the new playlist holds plays on";
    // A is the last entry of HoldsA, so the next song wraps around to its first.
    EXPECT_EQ(music->GetNextSong(), c);
    EXPECT_FALSE(a->IsFadingOut());

    music->PlayPlaylist(without, true, false);
    EXPECT_TRUE(a->IsFadingOut()) << "switch-now for a playlist without the song switches at once";
    EXPECT_EQ(music->GetCurrentSong(), c);
    EXPECT_TRUE(music->IsPlaying());

    music->PlayPlaylist(without, false, true);
    // Either state will do, since C may or may not have been heard before the restart.
    EXPECT_TRUE(c->IsWaiting() || c->IsFadingOut()) << "restart starts over";
}

TEST_F(MusicManagerTest, AForcedPlaylistReturnsToTheSavedOne) {
    auto a = Song({"A", "a.ogg", 30});
    auto x = Song({"X", "x.ogg", 30});
    auto y = Song({"Y", "y.ogg", 12});
    auto normal = Playlist("Normal", {{a, 1}});
    auto forcedOne = Playlist("ForcedOne", {{x, 1}});
    PlaylistSpec once;
    // Without looping the playlist ends once Y has played its 12 s, and that end brings the saved
    // one back.
    once.looped = false;
    auto forcedTwo = Playlist("ForcedTwo", {{y, 1}}, once);
    Start(normal);
    Run(6.0f);

    music->ForcePlaylist(forcedOne, false);
    EXPECT_TRUE(music->IsForced());
    EXPECT_EQ(music->GetSavedPlaylist(), normal);
    EXPECT_EQ(music->GetCurrentSong(), x);
    music->ForcePlaylist(forcedTwo, false);
    EXPECT_EQ(music->GetSavedPlaylist(), normal) << "a second forced playlist keeps the saved one";
    EXPECT_EQ(music->GetCurrentPlaylist(), forcedTwo);
    music->EndForcedPlaylist();
    EXPECT_TRUE(music->IsForced()) << "only a playlist that ends with its location ends with it";

    // Y plays once, then the saved playlist takes over.
    EXPECT_GT(RunUntil([&] { return music->GetCurrentSong() == a && Plays(a); }), 0.0f);
    // Reaching the end of the forced playlist clears the forced state without a call to
    // EndForcedPlaylist.
    EXPECT_FALSE(music->IsForced());
    EXPECT_EQ(music->GetCurrentPlaylist(), normal);
    EXPECT_EQ(music->GetCurrentSong(), a);

    // With true the playlist is tied to its location, so this time EndForcedPlaylist ends it at
    // once and empties the saved slot.
    music->ForcePlaylist(forcedOne, true);
    EXPECT_EQ(music->GetCurrentSong(), x);
    music->EndForcedPlaylist();
    EXPECT_FALSE(music->IsForced());
    EXPECT_EQ(music->GetCurrentPlaylist(), normal);
    EXPECT_FALSE(music->GetSavedPlaylist());
    EXPECT_EQ(music->GetCurrentSong(), a);
}

TEST_F(MusicManagerTest, ASequentialPlaylistThatDoesNotLoopEndsTheMusic) {
    auto a = Song({"A", "a.ogg", 6});
    auto b = Song({"B", "b.ogg", 6});
    auto c = Song({"C", "c.ogg", 6});
    PlaylistSpec spec;
    spec.looped = false;
    spec.fadeIn = 1.0f;
    spec.fadeOut = 1.0f;
    spec.delay = 0.0f;
    auto playlist = Playlist("P", {{a, 1}, {b, 1}, {c, 1}}, spec);
    Start(playlist);
    std::vector<std::string> started;
    std::shared_ptr<CProject_Song> last;
    // The condition doubles as a probe that runs after each frame: it notes a song when it is
    // first heard, with last keeping it from being noted again, and stops when the music does.
    RunUntil([&] {
        auto current = music->GetCurrentSong();
        if (current && current != last && Plays(current))
            started.push_back((last = current)->GetName());
        return !music->IsPlaying();
    });
    EXPECT_EQ(started, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->GetCurrentSong());
    // Asking for the next song after the end must not wrap around to A.
    music->PlayNext();
    EXPECT_FALSE(music->IsPlaying()) << "the playlist has nothing left";
}

TEST_F(MusicManagerTest, LoudnessIsVolumeTimesFadeTimesTheManagersFactors) {
    auto a = Song({"A", "a.ogg", 60});
    SetField(*a, "Volume", "0.5");
    PlaylistSpec spec;
    spec.fadeIn = 0.0f;
    spec.delay = 0.0f;
    Start(Playlist("P", {{a, 1}}, spec));
    // Both factors are held between 0 and 1: 2.0 becomes 1.0 and -1.0 becomes 0.
    music->SetMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 1.0f);
    music->SetVolumeMultiplier(-1.0f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetVolume(), 0.0f);
    music->SetMusicVolume(0.8f);
    music->SetVolumeMultiplier(0.5f);
    // 0.8 * 0.5 = 0.4, and with the song's own volume of 0.5 and no fade the stream gets 0.2. No
    // frame is stepped in between, so the setters themselves must reach the stream.
    EXPECT_FLOAT_EQ(a->GetMultiplier(), 0.4f);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetVolume(), 0.5f * 1.0f * 0.4f);
}

TEST_F(MusicManagerTest, TheMusicVolumeReachesASongStillFadingOutAfterTheSwitch) {
    auto a = Song({"A", "a.ogg", 10});
    auto b = Song({"B", "b.ogg", 30});
    PlaylistSpec spec;
    spec.fadeIn = 0.0f;
    spec.delay = 0.0f;
    Start(Playlist("P", {{a, 1}, {b, 1}}, spec));
    // A is 10 s long and fades for 4 s, so B is current from about 6 s while A can still be heard.
    // Setting the volume on the current song alone would miss A.
    ASSERT_GT(RunUntil([&] { return a->IsFadingOut() && Plays(a); }), 0.0f);
    ASSERT_EQ(music->GetCurrentSong(), b);
    // Without some loudness here, the check for silence below would prove nothing.
    ASSERT_GT(StreamOf(a)->GetVolume(), 0.0f);
    music->SetMusicVolume(0.0f);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetVolume(), 0.0f) << "silent at once, not at the fade's end";
    // A fade step works the loudness out again and must use the new volume, not bring back the old
    // one.
    Step(kFrame);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetVolume(), 0.0f) << "and through the fade's next step";
    music->SetMusicVolume(1.0f);
    EXPECT_GT(StreamOf(a)->GetVolume(), 0.0f);
}

TEST_F(MusicManagerTest, ASongWithoutAStreamIsSkippedOrLeavesTheManagerIdle) {
    auto missing = Song({"Missing", "missing.ogg", 10});
    // Song() has entered the file, so erasing it now makes the stream's Load fail.
    device->durations.erase("missing.ogg");
    PlaylistSpec spec;
    spec.fadeOut = 0.0f;
    spec.fadeIn = 0.0f;
    spec.delay = 0.0f;
    // The playlist loops and its only song can't play; PlayNext has to give up rather than go
    // round forever.
    Start(Playlist("Alone", {{missing, 1}}, spec));
    EXPECT_FALSE(music->IsPlaying());

    auto delayed = Song({"Delayed", "delayed.ogg", 10, 2.0f, 2.0f});
    device->durations.erase("delayed.ogg");
    auto b = Song({"B", "b.ogg", 10});
    music->PlayPlaylist(Playlist("WithDelay", {{delayed, 1}, {b, 1}}, spec), false, false);
    music->PlayNext();
    // Waiting for a song's delay already counts as playing.
    EXPECT_TRUE(music->IsPlaying());
    Run(1.5f);
    EXPECT_EQ(music->GetCurrentSong(), delayed);
    // Starting steps no frame, so clock_ began at 0: 1.5 s have run, and the missing stream is
    // found only when the 2 s delay is over. Then B takes its place.
    EXPECT_NEAR(RunUntil([&] { return music->GetCurrentSong() == b; }), 2.0f, kFrame + 1e-4f);
    EXPECT_TRUE(Plays(b));
}

TEST_F(MusicManagerTest, FocusPausesTheStreamWhileUpdatesGoOn) {
    auto a = Song({"A", "a.ogg", 60});
    Start(Playlist("P", {{a, 1}}));
    Run(6.0f);
    const float position = StreamOf(a)->GetPosition();
    music->SetActive(false);
    EXPECT_TRUE(StreamOf(a)->IsPaused());
    EXPECT_TRUE(music->IsPaused());
    // The wait goes from 3 to 2 in one second although the music is inactive, while the stream's
    // position stands still.
    music->ExtendPendingWait(3.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(music->GetPendingWait(), 2.0f);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetPosition(), position);
    music->SetActive(true);
    EXPECT_TRUE(Plays(a));
    Run(1.0f);
    EXPECT_FLOAT_EQ(StreamOf(a)->GetPosition(), position + 1.0f);
}

TEST_F(MusicManagerTest, UnloadAndLoadRestartTheCurrentSongOnce) {
    auto a = Song({"A", "a.ogg", 40});
    Start(Playlist("P", {{a, 1}}));
    // 14 s less the 4 s delay puts A at 10 s, a quarter of its 40 s.
    Run(14.0f);
    ASSERT_TRUE(Plays(a));
    music->UnloadData();
    EXPECT_FALSE(a->GetStream());
    EXPECT_FALSE(music->IsPlaying());
    music->LoadData();
    ASSERT_TRUE(a->GetStream());
    // Back at the same fraction, then started again from the start, not looped.
    EXPECT_EQ(StreamOf(a)->starts, (std::vector<float>{10.0f, 0.0f}));
    EXPECT_FALSE(StreamOf(a)->IsLooping());
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MusicManagerTest, ASyncedPlaylistPausesWhileADialogIsShown) {
    bool dialog = false;
    SetMusicDialogQuery([&dialog] { return dialog; });
    auto a = Song({"A", "a.ogg", 60});
    PlaylistSpec spec;
    spec.syncWithCutscene = true;
    Start(Playlist("P", {{a, 1}}, spec));
    Run(6.0f);
    ASSERT_TRUE(Plays(a));
    dialog = true;
    // The query is polled during updates, so a frame has to run before the pause shows.
    Run(1.0f);
    EXPECT_TRUE(StreamOf(a)->IsPaused());
    dialog = false;
    Run(kFrame);
    EXPECT_TRUE(Plays(a));

    // Without the flag a dialog changes nothing.
    auto b = Song({"B", "b.ogg", 60});
    music->PlayPlaylist(Playlist("Plain", {{b, 1}}), true, false);
    // Ten seconds leave room for A's fade-out and the 4 s delay before B is heard.
    Run(10.0f);
    ASSERT_TRUE(Plays(b));
    dialog = true;
    Run(1.0f);
    EXPECT_TRUE(Plays(b));
}

TEST_F(MusicManagerTest, OnMobileASyncedPlaylistCutsTheOtherSongsAtOnce) {
    // Index 3 is the value the mobile cases above use.
    core.platformIndex = 3;
    auto a = Song({"A", "a.ogg", 60});
    auto c = Song({"C", "c.ogg", 60});
    Start(Playlist("P", {{a, 1}}));
    Run(6.0f);
    ASSERT_TRUE(Plays(a));
    PlaylistSpec spec;
    spec.syncWithCutscene = true;
    // No immediate switch is asked for, yet A is cut without a fade because the new playlist is
    // synced. No song is current and no wait is pending until the next updates bring in C.
    music->PlayPlaylist(Playlist("Cutscene", {{c, 1}}, spec), false, false);
    EXPECT_FALSE(Plays(a));
    EXPECT_FALSE(a->IsFading());
    EXPECT_FALSE(music->GetCurrentSong());
    EXPECT_FLOAT_EQ(music->GetPendingWait(), 0.0f);
    EXPECT_GT(RunUntil([&] { return Plays(c); }), 0.0f);
}

TEST_F(MusicManagerTest, StopSongForTimeRestartsAfterTheFadeAndTheDelay) {
    auto a = Song({"A", "a.ogg", 60});
    Start(Playlist("P", {{a, 1}}));
    Run(6.0f);
    const float stopped = clock_;
    music->StopSongForTime(3.0f);
    EXPECT_TRUE(a->IsFadingOut());
    // 4 s of fade plus the 3 s asked for make 7. A still plays during its fade, so the condition
    // also has to rule that out or it would hold after one frame.
    EXPECT_NEAR(RunUntil([&] { return Plays(a) && !a->IsFadingOut(); }) - stopped, 7.0f, kFrame + 1e-4f);
    EXPECT_FALSE(StreamOf(a)->IsLooping());
}

TEST_F(MusicManagerTest, ConsoleCommandsReachTheirOperations) {
    auto a = Song({"A", "a.ogg", 60});
    auto b = Song({"B", "b.ogg", 60});
    Start(Playlist("P", {{a, 1}, {b, 1}}));
    Run(6.0f);
    music->ExecuteCommand("bogus next");
    EXPECT_EQ(music->GetCurrentSong(), a) << "only the first word counts";
    music->ExecuteCommand("next");
    EXPECT_EQ(music->GetCurrentSong(), b);
    music->ExecuteCommand("unloaddata");
    EXPECT_FALSE(a->GetStream());
    EXPECT_FALSE(b->GetStream());
    // Leading spaces are skipped before the command word is read.
    music->ExecuteCommand("  loaddata");
    EXPECT_TRUE(a->GetStream());
    EXPECT_TRUE(b->GetStream());
    music->ExecuteCommand("");
    EXPECT_FALSE(music->IsDisabled());
    music->ExecuteCommand("disable");
    EXPECT_TRUE(music->IsDisabled());
    // Stops the song that is already playing, so the check below sees only what PlayNext does.
    music->StopSongNow();
    music->PlayNext();
    EXPECT_FALSE(music->IsPlaying()) << "a disabled manager starts nothing";
}

TEST_F(MusicManagerTest, OneManagerPerProcessAndShutDownStopsTheSong) {
    auto a = Song({"A", "a.ogg", 60});
    Start(Playlist("P", {{a, 1}}));
    Run(6.0f);
    // A second CreateInstance keeps the existing manager instead of replacing it.
    CMusicManager::CreateInstance();
    EXPECT_EQ(CMusicManager::GetInstance(), music);
    // The fixture still holds a reference, so the object lives on; what ends is its place as the
    // process's instance, and its song starts to fade out.
    CMusicManager::DestroyInstance();
    EXPECT_FALSE(CMusicManager::GetInstance());
    EXPECT_TRUE(a->IsFadingOut());
}

} // namespace
} // namespace Velto::Test
