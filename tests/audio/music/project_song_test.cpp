/*
 * Drives single songs through delay, fade, stop and stream release, with time moved by hand. Play
 * takes the loop flag, the fade-in time, an extra delay and the start position; it either starts
 * the stream, begins a wait or holds the request until a running fade-out ends. Step then advances
 * the song, and the fake stream records the position of each start, which is what the tests read
 * back. Steps are 0.125 s, which binary floats hold exactly, so eight of them make one second
 * without rounding drift.
 */
#include "music_fixture.h"

#include "reflection/class_field.h"

namespace Velto::Test {
namespace {

using SongTest = MusicFixture;

TEST_F(SongTest, TheStartDelayLiesBetweenTheSongsDelaysPlusTheExtraDelay) {
    auto song = Song({"S", "s.ogg", 30, 2.0f, 5.0f});
    for (unsigned seed : {1u, 2u, 3u, 17u, 99u, 12345u}) {
        EngineSeedRand(seed);
        ASSERT_TRUE(song->Play(false, 0.0f, 1.0f, 0.0f)) << seed;
        EXPECT_TRUE(song->IsWaiting()) << seed;
        // The song's own delay lies between 2 and 5 and the extra delay adds 1, which gives 3 up
        // to 6.
        EXPECT_GE(song->GetDelayRemaining(), 3.0f) << seed;
        EXPECT_LT(song->GetDelayRemaining(), 6.0f) << seed;
        song->Stop(0.0f);
    }
    // The stream starts once the delay has run out, not before.
    EngineSeedRand(5);
    ASSERT_TRUE(song->Play(false, 0.0f, 1.0f, 2.5f));
    const float delay = song->GetDelayRemaining();
    auto stream = StreamOf(song);
    float waited = 0.0f;
    // The 10 s bound ends the loop if the stream never starts; the longest possible delay is below
    // 6 s.
    while (stream->starts.empty() && waited < 10.0f) {
        Step(0.125f);
        waited += 0.125f;
    }
    // The start is noticed at the end of a step, so the wait may differ from the delay by up to
    // one step.
    EXPECT_NEAR(waited, delay, 0.125f);
    EXPECT_EQ(stream->starts, std::vector<float>{2.5f});
    EXPECT_FALSE(stream->IsLooping());
}

TEST_F(SongTest, StopDuringAFadeInJumpsToFullLevelAndFadesOut) {
    auto song = Song({"S", "s.ogg", 30});
    ASSERT_TRUE(song->Play(true, 10.0f, 0.0f, 0.0f));
    for (int frame = 0; frame < 24; ++frame)
        Step(0.125f);
    // 24 steps are 3 s of a 10 s fade, hence 0.3.
    EXPECT_NEAR(song->GetFadeLevel(), 0.3f, 1e-4f);
    ASSERT_TRUE(song->Stop(4.0f));
    // The fade-out doesn't continue from 0.3: it begins at full level and takes the whole 4 s, so
    // 16 steps (2 s) leave 0.5 and 16 more reach silence and stop the stream.
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 1.0f);
    EXPECT_TRUE(song->IsFadingOut());
    for (int frame = 0; frame < 16; ++frame)
        Step(0.125f);
    EXPECT_NEAR(song->GetFadeLevel(), 0.5f, 1e-4f);
    EXPECT_TRUE(StreamOf(song)->IsPlaying());
    for (int frame = 0; frame < 16; ++frame)
        Step(0.125f);
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 0.0f);
    EXPECT_FALSE(song->IsFading());
    EXPECT_FALSE(StreamOf(song)->IsPlaying());
}

TEST_F(SongTest, PlayDuringAFadeOutStartsTheSongAfterItNotLooped) {
    auto song = Song({"S", "s.ogg", 30});
    ASSERT_TRUE(song->Play(true, 0.0f, 0.0f, 0.0f));
    auto stream = StreamOf(song);
    EXPECT_TRUE(stream->IsLooping());
    ASSERT_TRUE(song->Stop(2.0f));
    // Play reports success although the request is just held until the 2 s fade-out is over.
    EXPECT_TRUE(song->Play(true, 1.0f, 0.0f, 7.0f));
    EXPECT_EQ(stream->starts.size(), 1u) << "nothing starts during the fade-out";
    EXPECT_TRUE(song->IsFadingOut());
    for (int frame = 0; frame < 16; ++frame)
        Step(0.125f);
    ASSERT_EQ(stream->starts.size(), 2u);
    EXPECT_FLOAT_EQ(stream->starts.back(), 7.0f);
    // The held request keeps its start position and its fade-in but not its loop flag, although
    // looping was asked for.
    EXPECT_FALSE(stream->IsLooping());
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_FALSE(song->IsFadingOut());
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 0.0f) << "the held request fades in";
}

TEST_F(SongTest, RemainingTimeCountsTheDelayAndTheStream) {
    auto song = Song({"S", "s.ogg", 20, 3.0f, 3.0f});
    EXPECT_FLOAT_EQ(song->GetRemainingTime(), 0.0f);
    ASSERT_TRUE(song->Play(false, 0.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(song->GetRemainingTime(), 20.0f + 3.0f - 5.0f);
    for (int frame = 0; frame < 32; ++frame)
        Step(0.125f);
    // Started at 5 after 3 s of delay; one second has played since.
    EXPECT_NEAR(song->GetRemainingTime(), 14.0f, 0.2f);
    song->Stop(0.0f);
    EXPECT_FLOAT_EQ(song->GetRemainingTime(), 0.0f);
}

TEST_F(SongTest, WithoutAReadableFileThereIsNoStream) {
    auto plain = Song({"Plain", "plain.ogg", 20});
    // Without a length in the fake device the file counts as unreadable when the song asks for its
    // stream.
    device->durations.erase("plain.ogg");
    EXPECT_FALSE(plain->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(plain->GetStream());
    EXPECT_FALSE(plain->Stop(1.0f));

    auto delayed = Song({"Delayed", "delayed.ogg", 20, 2.0f, 2.0f});
    device->durations.erase("delayed.ogg");
    // With a delay, Play succeeds because it begins the wait; the failed stream shows up when the
    // wait is over. Until then the remaining time is the delay alone.
    EXPECT_TRUE(delayed->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(delayed->IsPlaying());
    EXPECT_FLOAT_EQ(delayed->GetRemainingTime(), 2.0f);
    // 17 steps are 2.125 s, one step beyond the 2 s delay.
    for (int frame = 0; frame < 17; ++frame)
        Step(0.125f);
    EXPECT_FALSE(delayed->IsPlaying());
    EXPECT_FLOAT_EQ(delayed->GetRemainingTime(), 0.0f);

    core.audio = nullptr;
    auto deviceless = Song({"Deviceless", "deviceless.ogg", 20});
    EXPECT_FALSE(deviceless->Play(false, 0.0f, 0.0f, 0.0f));
}

TEST_F(SongTest, AReleasedStreamComesBackAtTheSameFraction) {
    auto song = Song({"S", "s.ogg", 20});
    ASSERT_TRUE(song->Play(false, 0.0f, 0.0f, 0.0f));
    // 40 steps play 5 s of 20, a fraction of 0.25, so the new stream has to start at 0.25 * 20 =
    // 5.
    for (int frame = 0; frame < 40; ++frame)
        Step(0.125f);
    song->ReleaseStream();
    EXPECT_FALSE(song->GetStream());
    song->CreateStream();
    ASSERT_TRUE(song->GetStream());
    EXPECT_EQ(StreamOf(song)->starts, std::vector<float>{5.0f});

    // A stopped stream comes back stopped.
    song->Stop(0.0f);
    song->ReleaseStream();
    song->CreateStream();
    EXPECT_TRUE(StreamOf(song)->starts.empty());
}

TEST_F(SongTest, EditorVolumeIsClampedAndTheIOSListingNamesCafFiles) {
    auto song = Song({"S", "music/theme.ogg", 20});
    const auto volume = song->GetClassTypeInfo()->FindField("Volume");
    for (const auto& [typed, stored] : std::vector<std::pair<const char*, float>>{{"1.5", 1.0f}, {"-2", 0.0f}, {"0.25", 0.25f}}) {
        ASSERT_TRUE(volume->SetFromString(song.get(), typed, 0));
        // The stored volume is read after both the write and this notification, so the clamp to
        // 0..1 is checked for the pair, as an edit would run them.
        song->OnNotification(volume);
        EXPECT_FLOAT_EQ(song->GetVolume(), stored) << typed;
    }
    EXPECT_EQ(song->GetFileName(), "music/theme.ogg");
    // The name is worked out on each call from the current platform index, so one song can give
    // both endings; index 2 swaps the extension and index 3 leaves it alone.
    core.platformIndex = 2;
    EXPECT_EQ(song->GetFileName(), "music/theme.caf");
    core.platformIndex = 3;
    EXPECT_EQ(song->GetFileName(), "music/theme.ogg");

    const auto collectors = song->GetClassTypeInfo()->FindField("Editor Only.CE_Only");
    EXPECT_FALSE(song->IsCollectorsEditionOnly());
    // No notification follows here: the flag counts as soon as the field is written.
    ASSERT_TRUE(collectors->SetFromString(song.get(), "1", 0));
    EXPECT_TRUE(song->IsCollectorsEditionOnly());
}

} // namespace
} // namespace Velto::Test
