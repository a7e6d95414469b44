#pragma once
// The game's background music: one playlist at a time, song after song, with a
// fade-out of the old song, a delay and a fade-in of the new one, the music volume
// of the options and a volume multiplier that locations and scripts set. One
// manager exists per process; the project calls Update every frame.
#include "reflection/reference_ptr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CProject_MusicPlaylist;
class CProject_Song;

class IMusicManager {
public:
    virtual ~IMusicManager() = default;
    // Starts the current song when nothing plays.
    virtual void PlayNext() = 0;
    // Fades the current song out (over the playlist's fade-out time) and goes back to
    // the playlist a forced one replaced.
    virtual void StopSong() = 0;
    virtual void StopSongNow() = 0;
    virtual void PlayPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool switchNow,
                              bool restart) = 0;
    // Plays the playlist in place of the current one until it runs out or, with
    // endsWithLocation, until the location is left.
    virtual void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool endsWithLocation) = 0;
    virtual void NextSong() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsDisabled() = 0;
    virtual void ExtendPendingWait(float seconds) = 0;
};

// Whether the project shows a dialog; installed by the game layer.
using MusicDialogQuery = std::function<bool()>;
void SetMusicDialogQuery(MusicDialogQuery query);

class CMusicManager : public IMusicManager {
public:
    CMusicManager();
    ~CMusicManager() override;
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    // Once per process; a second call keeps the first manager.
    static void CreateInstance();
    // Empty before creation and after DestroyInstance.
    static std::shared_ptr<CMusicManager> GetInstance();
    // Stops the song and lets go of the manager.
    static void DestroyInstance();

    void PlayNext() override;
    void StopSong() override;
    void StopSongNow() override;
    void PlayPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool switchNow, bool restart) override;
    void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool endsWithLocation) override;
    void NextSong() override;
    void SetActive(bool active) override;
    bool IsDisabled() override { return disabled_; }
    void ExtendPendingWait(float seconds) override;

    virtual void StopPlayback(bool resume, float seconds);
    virtual void Suspend();
    // The song fades out and starts again after the delay.
    virtual void StopSongForTime(float seconds);
    virtual void EndForcedPlaylist();
    virtual void Update(float seconds);
    virtual void RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist);
    virtual void Disable() { disabled_ = true; }
    virtual std::shared_ptr<CProject_MusicPlaylist> GetCurrentPlaylist() const;
    // Both clamp to 0..1.
    virtual void SetMusicVolume(float volume);
    virtual void SetVolumeMultiplier(float multiplier);
    virtual float GetVolumeMultiplier() const { return volumeMultiplier_; }
    virtual float GetMusicVolume() const { return musicVolume_; }
    // Seconds into the current song's stream while it plays, else 0.
    virtual float GetSongPosition();
    // Every song lets go of its stream (device loss, backgrounding) and LoadData
    // makes them again.
    virtual void UnloadData();
    virtual void LoadData();
    // A console line after "music ": "next", "disable", "unloaddata" or "loaddata".
    virtual void ExecuteCommand(const std::string& command);
    // Every playlist goes back to its first song.
    virtual void ResetPlaylists();

    // Movie soundtracks hand the music back: the fade-in of the next start is raised to
    // at least the seconds (a playlist switch sets it anew).
    virtual void SetFadeInTime(float seconds);

    // The song list the songs keep themselves in.
    void RegisterSong(const std::shared_ptr<CProject_Song>& song);
    // Forgets the song, and the songs that are gone on the way.
    void UnregisterSong(const CProject_Song* song);

    std::shared_ptr<CProject_Song> GetCurrentSong() const { return currentSong_.lock(); }
    std::shared_ptr<CProject_Song> GetNextSong() const { return nextSong_.lock(); }
    std::shared_ptr<CProject_MusicPlaylist> GetSavedPlaylist() const;
    bool IsPlaying() const { return playing_; }
    bool IsForced() const { return forced_; }
    bool IsPaused() const { return !notPaused_; }
    float GetPendingWait() const { return pendingWait_; }
    float GetFadeInTime() const { return fadeInTime_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetDelayTime() const { return delayTime_; }

private:
    // The song's multiplier and the loudness its stream plays at.
    void ApplySongLoudness(const std::shared_ptr<CProject_Song>& song);
    void ApplyCurrentLoudness();
    // The delay and start of a new song: on mobile platforms it waits for the old one.
    void StartTimes(float& outDelay, float& outStart) const;
    void TakeTimesFrom(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                       const std::shared_ptr<CProject_MusicPlaylist>& previous);
    // The mobile cut of "Sync with Cutscene": every other song stops at once.
    void CutForSyncedPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist);

    std::vector<std::weak_ptr<CProject_MusicPlaylist>> playlists_;
    reference_ptr<CProject_MusicPlaylist> currentPlaylist_;
    reference_ptr<CProject_MusicPlaylist> savedPlaylist_;
    std::weak_ptr<CProject_Song> currentSong_;
    std::weak_ptr<CProject_Song> nextSong_;
    bool playing_ = false;
    bool immediate_ = false;
    bool endsWithLocation_ = false;
    bool disabled_ = false;
    bool forced_ = false;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    float delayTime_ = 0.0f;
    float musicVolume_ = 0.7f;
    float volumeMultiplier_ = 1.0f;
    float pendingWait_ = 0.0f;
    std::vector<std::weak_ptr<CProject_Song>> songs_;
    bool notPaused_ = true;
};

} // namespace Velto
