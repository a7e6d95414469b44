#pragma once
// CProject_MusicPlaylist: songs that follow each other in order or at random by
// weight, looped or not, with the fade and delay times of the music manager.
// Its song links are its children; the song table is built when it is loaded.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CProject_Song;

class CProject_MusicPlaylist : public CHierarchyObject {
public:
    struct SEntry {
        std::weak_ptr<CProject_Song> song;
        float weight = 1.0f;
    };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Joins the music manager and builds the song table from the links that resolve; a
    // random playlist then starts at a random song.
    void OnLoaded() override;

    // Empty past the end of the table or for a song that is gone.
    std::shared_ptr<CProject_Song> GetCurrentSong() const;
    // Moves to the next song (by weight when random) and answers it.
    std::shared_ptr<CProject_Song> AdvanceSong();
    // The first index of the song in the table, -1 when it is not there.
    virtual std::int32_t IndexOf(const std::shared_ptr<CProject_Song>& song) const;
    virtual void Reserved() {}

    float GetFadeInTime() const { return fadeInTime_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetDelayTime() const { return delayTime_; }
    bool IsLooped() const { return looped_; }
    bool IsRandom() const { return random_; }
    bool IsSyncWithCutscene() const { return syncWithCutscene_; }
    const std::string& GetPlaylistName() const { return playlistName_; }
    const std::vector<SEntry>& GetSongTable() const { return songs_; }
    std::int32_t GetCurrentIndex() const { return currentIndex_; }
    void SetCurrentIndex(std::int32_t index) { currentIndex_ = index; }

private:
    float fadeInTime_ = 4.0f;
    float fadeOutTime_ = 4.0f;
    float delayTime_ = 4.0f;
    std::string playlistName_;
    std::vector<SEntry> songs_;
    std::int32_t currentIndex_ = 0;
    bool looped_ = true;
    bool random_ = false;
    bool syncWithCutscene_ = false;
};

} // namespace Velto
