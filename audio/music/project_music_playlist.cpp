/*
 * Keeps a playlist's table of songs and weights and the index of the current one. OnLoaded joins
 * the music manager and fills the table from the child links, so the other methods find nothing
 * before it has run. AdvanceSong moves the index, by weight or in order, and GetCurrentSong turns
 * the index into a song. The table holds weak references, so a playlist doesn't keep its songs
 * alive and a lookup can come back empty.
 */
#include "audio/music/project_music_playlist.h"

#include "audio/music/music_manager.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"
#include "core/random.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CProject_MusicPlaylist, CHierarchyObject, "CProject_MusicPlaylist", 0);

bool CProject_MusicPlaylist::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_MusicPlaylist;
    classInfo->AddField(SetFieldDescription(
        CreateStringField("", "Playlist Name", VELTO_FIELD_OFFSET(C, playlistName_)), "Name of the playlist."));
    // The editor lists the song links here; the links themselves are the children.
    ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "Songs")), kFieldFlagEditorKind1);
    classInfo->AddField(CreateFloatField("", "Fade In Time", VELTO_FIELD_OFFSET(C, fadeInTime_)));
    classInfo->AddField(CreateFloatField("", "Fade Out Time", VELTO_FIELD_OFFSET(C, fadeOutTime_)));
    classInfo->AddField(CreateFloatField("", "Delay Time", VELTO_FIELD_OFFSET(C, delayTime_)));
    classInfo->AddField(CreateBoolField("", "Random", VELTO_FIELD_OFFSET(C, random_)));
    classInfo->AddField(CreateBoolField("", "Looped", VELTO_FIELD_OFFSET(C, looped_)));
    classInfo->AddField(CreateBoolField("", "Sync with Cutscene", VELTO_FIELD_OFFSET(C, syncWithCutscene_)));
    return true;
}

void CProject_MusicPlaylist::OnLoaded() {
    CHierarchyObject::OnLoaded();
    if (const std::shared_ptr<CMusicManager> manager = CMusicManager::GetInstance())
        manager->RegisterPlaylist(std::static_pointer_cast<CProject_MusicPlaylist>(GetSelf()));
    // Loading again rebuilds the table instead of appending the same links twice. The weight is
    // copied into the entry, so a later SetWeight on a link has no effect on the draws until the
    // next load.
    songs_.clear();
    for (std::size_t index = 0; index < GetChildCount(); ++index) {
        const auto link = DynamicCast<CProject_SongLink>(std::shared_ptr<CRttiClass>(GetChild(index)));
        if (!link)
            continue;
        if (std::shared_ptr<CProject_Song> song = link->GetSong())
            songs_.push_back({song, link->GetWeight()});
    }
    if (random_)
        AdvanceSong();
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetCurrentSong() const {
    // SetCurrentIndex stores whatever it is given, and an unlooped playlist parks the index at the
    // table's size when it has run out, so both ends are tested before the table is read.
    if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= songs_.size())
        return nullptr;
    return songs_[static_cast<std::size_t>(currentIndex_)].song.lock();
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::AdvanceSong() {
    if (songs_.empty())
        return nullptr;
    const auto count = static_cast<std::int32_t>(songs_.size());
    if (random_) {
        // The weights act as stretches laid end to end, and the draw falls into one of them. With
        // weights 1 and 3 the total is 4: a draw of 0.25 gives pick 1 and takes index 0, a draw of
        // 0.5 gives pick 2 and takes index 1. Songs that are gone are left out of both sums, which
        // must agree for the odds to hold.
        float total = 0.0f;
        for (const SEntry& entry : songs_) {
            if (!entry.song.expired())
                total += entry.weight;
        }
        const float pick = SoundRandomUnitFloat() * total;
        // Without a match, and when the living weights sum to 0, the last entry is taken.
        currentIndex_ = count - 1;
        float sum = 0.0f;
        for (std::int32_t index = 0; total > 0.0f && index < count; ++index) {
            const SEntry& entry = songs_[static_cast<std::size_t>(index)];
            if (entry.song.expired())
                continue;
            sum += entry.weight;
            if (pick <= sum) {
                currentIndex_ = index;
                break;
            }
        }
    } else {
        // With three songs, index 2 steps to 3 and wraps to 0 when looped. Unlooped it stays at 3
        // however often this is called, and the empty answer marks the end of the playlist.
        ++currentIndex_;
        if (currentIndex_ >= count)
            currentIndex_ = looped_ ? 0 : count;
    }
    return GetCurrentSong();
}

std::int32_t CProject_MusicPlaylist::IndexOf(const std::shared_ptr<CProject_Song>& song) const {
    // A song that is gone would otherwise match every hole in the table.
    if (!song)
        return -1;
    for (std::size_t index = 0; index < songs_.size(); ++index) {
        if (songs_[index].song.lock() == song)
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

} // namespace Velto
