/*
 * Checks playlists and songs first as reflected classes and then as live objects built by the
 * fixture. Songs are made first and handed to a playlist as pairs of song and weight, from which
 * it builds its table; the tests then step through that table with AdvanceSong and compare the
 * song or the index. Random picks draw on the engine's seeded generator, so the number of draws
 * made before a check is part of its input. The last test goes through the manager, which resets
 * playlists and makes the streams of songs.
 */
#include "music_fixture.h"

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"

#include <cstdlib>

namespace Velto::Test {
namespace {

using PlaylistTest = MusicFixture;

TEST_F(PlaylistTest, ClassesRegisterTheirPropertiesInOrderWithDefaults) {
    // Null: a reference or an entry without a value.
    using Fields = std::vector<std::pair<std::string, const char*>>;
    struct Expected {
        const char* className;
        Fields fields;
    };
    const Expected cases[] = {
        {"CProject_MusicPlaylist",
         {{"Playlist Name", ""}, {"Songs", nullptr}, {"Fade In Time", "4"}, {"Fade Out Time", "4"},
          {"Delay Time", "4"}, {"Random", "0"}, {"Looped", "1"}, {"Sync with Cutscene", "0"}}},
        {"CProject_SongLink", {{"Song", nullptr}, {"Weight", "1"}}},
        {"CProject_Song",
         {{"Filename", ""}, {"Volume", "1"}, {"Min Delay", "0"}, {"Max Delay", "0"},
          {"Editor Only.Demo Only", "0"}, {"Editor Only.CE_Only", "0"}}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.className);
        const auto classInfo = FindClass(c.className);
        ASSERT_TRUE(classInfo);
        ASSERT_EQ(classInfo->GetOwnFieldCount(), c.fields.size());
        const auto object = classInfo->CreateInstance(KYVE_GUID{}, "probe");
        ASSERT_TRUE(object);
        // Own fields come after the inherited ones, so the last c.fields.size() indices are the
        // ones to compare. The count check above must hold first, or this offset would point at
        // the wrong fields.
        const std::size_t first = classInfo->GetFieldCount() - c.fields.size();
        for (std::size_t index = 0; index < c.fields.size(); ++index) {
            const auto field = classInfo->GetField(first + index);
            EXPECT_EQ(field->GetQualifiedName(), c.fields[index].first);
            // For these fields just the name and the position are checked.
            if (c.fields[index].second == nullptr)
                continue;
            std::string text;
            ASSERT_TRUE(field->ToString(object.get(), text)) << c.fields[index].first;
            // Comparing as numbers lets "1" match a longer spelling such as "1.000000". Empty text
            // also reads as 0, which is why an expected empty string needs the exact comparison
            // below.
            EXPECT_DOUBLE_EQ(std::atof(text.c_str()), std::atof(c.fields[index].second)) << c.fields[index].first;
            if (std::string(c.fields[index].second).empty()) {
                EXPECT_EQ(text, "");
            }
        }
    }
    EXPECT_EQ(FindClass("CProject_Song")->FindField("Filename")->GetDescription(), "Music file to play.");
    EXPECT_EQ(FindClass("CProject_MusicPlaylist")->FindField("Playlist Name")->GetDescription(),
              "Name of the playlist.");
}

TEST_F(PlaylistTest, TheTableHoldsTheLinksWhoseSongResolves) {
    auto a = Song({"A", "a.ogg", 10});
    auto b = Song({"B", "b.ogg", 10});
    // The link without a song is dropped and the table closes up, so b lands at index 1 although
    // it is the third link. Each weight has to move with its song.
    auto playlist = Playlist("P", {{a, 2.0f}, {nullptr, 1.0f}, {b, 0.5f}});
    const auto& table = playlist->GetSongTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].song.lock(), a);
    EXPECT_FLOAT_EQ(table[0].weight, 2.0f);
    EXPECT_EQ(table[1].song.lock(), b);
    EXPECT_FLOAT_EQ(table[1].weight, 0.5f);
    EXPECT_EQ(playlist->IndexOf(b), 1);
    EXPECT_EQ(playlist->IndexOf(nullptr), -1);
    EXPECT_EQ(playlist->GetCurrentSong(), a);
}

TEST_F(PlaylistTest, SequentialPlaylistsEndOrWrapAfterTheLastSong) {
    auto a = Song({"A", "a.ogg", 10});
    auto b = Song({"B", "b.ogg", 10});
    auto c = Song({"C", "c.ogg", 10});
    for (bool looped : {false, true}) {
        PlaylistSpec spec;
        spec.looped = looped;
        auto playlist = Playlist(looped ? "Looped" : "Once", {{a, 1}, {b, 1}, {c, 1}}, spec);
        EXPECT_EQ(playlist->AdvanceSong(), b) << looped;
        EXPECT_EQ(playlist->AdvanceSong(), c) << looped;
        EXPECT_EQ(playlist->AdvanceSong(), looped ? a : nullptr) << looped;
        // Without looping the index stops one past the last entry, here 3, and no song is current;
        // with looping the third advance wraps it to 0.
        EXPECT_EQ(playlist->GetCurrentIndex(), looped ? 0 : 3) << looped;
    }
}

TEST_F(PlaylistTest, RandomPicksFollowTheWeightsOfTheLivingSongs) {
    auto a = Song({"A", "a.ogg", 10});
    auto b = Song({"B", "b.ogg", 10});
    PlaylistSpec spec;
    spec.random = true;
    // A fixed seed makes the 10000 draws repeatable, so the tolerance below can't fail by chance.
    EngineSeedRand(7);
    auto playlist = Playlist("P", {{a, 1.0f}, {b, 3.0f}}, spec);
    int second = 0;
    constexpr int kDraws = 10000;
    for (int draw = 0; draw < kDraws; ++draw)
        second += playlist->AdvanceSong() == b ? 1 : 0;
    // About three in four: the draw is a 15-bit rand() modulo 10000, whose low values
    // come up a little more often, so the first song wins 30.5 % of the draws.
    EXPECT_NEAR(second / static_cast<double>(kDraws), 0.695, 0.015);

    auto c = Song({"C", "c.ogg", 10});
    // When the weights sum to zero no entry can win by weight, and the pick falls to the last song
    // instead of to none.
    auto zero = Playlist("Zero", {{a, 0.0f}, {c, 0.0f}}, spec);
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(zero->AdvanceSong(), c);

    // A destroyed song leaves a hole that never wins a draw.
    auto d = Song({"D", "d.ogg", 10});
    auto holes = Playlist("Holes", {{d, 5.0f}, {a, 1.0f}}, spec);
    hierarchy->DeleteObject(d);
    // The local pointer owns the song too; until it is reset, the table's weak reference would
    // still lock and the song could win with its weight of 5.
    d.reset();
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(holes->AdvanceSong(), a);
}

TEST_F(PlaylistTest, LoadedPlaylistsAndSongsJoinTheManagerAndReset) {
    auto a = Song({"A", "a.ogg", 10});
    auto b = Song({"B", "b.ogg", 10});
    auto playlist = Playlist("P", {{a, 1}, {b, 1}});
    playlist->AdvanceSong();
    EXPECT_EQ(playlist->GetCurrentIndex(), 1);
    // The test itself never hands the playlist to the manager, so the index going back to 0 shows
    // that the manager already knew it.
    music->ResetPlaylists();
    EXPECT_EQ(playlist->GetCurrentIndex(), 0);

    // A destroyed song leaves the manager's list: its streams are no longer made.
    hierarchy->DeleteObject(b);
    b.reset();
    music->LoadData();
    ASSERT_EQ(device->streams.size(), 1u);
    EXPECT_EQ(device->streams[0].lock()->Path(), "a.ogg");
}

} // namespace
} // namespace Velto::Test
