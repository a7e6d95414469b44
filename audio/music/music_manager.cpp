/*
 * Decides which project song plays and moves between songs and playlists with fades and delays.
 * PlayPlaylist and ForcePlaylist choose the current and the next song, PlayNext starts playback,
 * and Update, called with the elapsed time, switches songs when the current one nears its end. A
 * forced playlist sets the ordinary one aside in savedPlaylist_ until it ends. Songs and playlists
 * are held weakly, so a lookup can come back empty. The playing_ flag guards most operations and
 * stays true across a song change.
 */
#include "audio/music/music_manager.h"

#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/sound_low.h"
#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"

#include <algorithm>

namespace Velto {

namespace {

std::shared_ptr<CMusicManager>& Instance() {
    static std::shared_ptr<CMusicManager> instance;
    return instance;
}

MusicDialogQuery& DialogQuery() {
    static MusicDialogQuery query;
    return query;
}

bool IsDialogShown() {
    const MusicDialogQuery& query = DialogQuery();
    // With no query installed, no dialog counts as shown.
    return query && query();
}

bool OnMobilePlatform() {
    IKyve* core = GetEngineCore();
    return core != nullptr && IsMobilePlatform(core->GetPlatformIndex());
}

} // namespace

void SetMusicDialogQuery(MusicDialogQuery query) { DialogQuery() = std::move(query); }

CMusicManager::CMusicManager() = default;
CMusicManager::~CMusicManager() = default;

void CMusicManager::CreateInstance() {
    if (!Instance())
        Instance() = std::make_shared<CMusicManager>();
}

std::shared_ptr<CMusicManager> CMusicManager::GetInstance() { return Instance(); }

void CMusicManager::DestroyInstance() {
    // The local reference keeps the manager alive while the song is told to fade out.
    if (const std::shared_ptr<CMusicManager> manager = Instance())
        manager->StopSong();
    Instance().reset();
}

void CMusicManager::StartTimes(float& outDelay, float& outStart) const {
    outDelay = delayTime_;
    outStart = 0.0f;
    if (OnMobilePlatform()) {
        // On mobile the new song waits for the old one's fade: a pending wait of 3 with a delay of
        // 1 gives delay 3 and start 2. A wait of 1 with a delay of 2 gives delay 2 and start 0.
        outDelay = std::max(delayTime_, pendingWait_);
        outStart = std::max(pendingWait_ - delayTime_, 0.0f);
    }
}

void CMusicManager::PlayNext() {
    if (disabled_ || playing_)
        return;
    const std::shared_ptr<CProject_MusicPlaylist> playlist = currentPlaylist_.Lock();
    if (!playlist)
        return;
    std::shared_ptr<CProject_Song> song = currentSong_.lock();
    // A song chosen earlier, or kept by Suspend, is used as it is; the playlist is asked only when
    // there is none. The current song must be read before AdvanceSong moves the playlist on.
    if (!song) {
        song = playlist->GetCurrentSong();
        currentSong_ = song;
        nextSong_ = playlist->AdvanceSong();
    }
    if (song) {
        // Set by Suspend: the song comes back without fade or delay, and the flag is used up by
        // this one start.
        if (immediate_) {
            playing_ = song->Play(false, 0.0f, 0.0f, 0.0f);
        } else {
            float delay = 0.0f;
            float start = 0.0f;
            StartTimes(delay, start);
            playing_ = song->Play(true, fadeInTime_, delay, start);
        }
        ApplySongLoudness(song);
    }
    immediate_ = false;
}

void CMusicManager::StopSong() { StopPlayback(true, fadeOutTime_); }

void CMusicManager::StopSongNow() { StopPlayback(true, 0.0f); }

// Callers stop the old song with the fade-out set here, and afterwards store the new playlist's
// own. If the old playlist fades for 4 seconds and the new one for 1, the stop uses 4.
void CMusicManager::TakeTimesFrom(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                                  const std::shared_ptr<CProject_MusicPlaylist>& previous) {
    fadeInTime_ = playlist->GetFadeInTime();
    // The song that goes fades out as its own playlist says.
    fadeOutTime_ = previous ? previous->GetFadeOutTime() : playlist->GetFadeOutTime();
    delayTime_ = playlist->GetDelayTime();
}

void CMusicManager::CutForSyncedPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist) {
    if (!OnMobilePlatform() || !playlist->IsSyncWithCutscene())
        return;
    // The caller's following StopPlayback uses this value, so no fade is added to the pending
    // wait.
    fadeOutTime_ = 0.0f;
    for (const auto& entry : songs_) {
        const std::shared_ptr<CProject_Song> song = entry.lock();
        if (!song)
            continue;
        const std::shared_ptr<IMusicLow> stream = song->GetStream();
        // Waiting songs are stopped as well, or one could start later over the cutscene.
        if (song->IsWaiting() || (stream && stream->IsPlaying()))
            song->Stop(0.0f);
    }
    // With the songs stopped already, StopPlayback must find none to stop again, and the new song
    // must not wait for a fade that no longer happens.
    currentSong_.reset();
    pendingWait_ = 0.0f;
}

// While music plays there are three outcomes: the same playlist carries on, a restart or forced
// switch changes song at once, or the new playlist is queued behind the current song. When nothing
// plays, the songs are only chosen, and PlayNext has to start them.
void CMusicManager::PlayPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool switchNow,
                                 bool restart) {
    if (!playlist)
        return;
    // It plays when the forced playlist ends.
    if (forced_) {
        savedPlaylist_ = playlist;
        return;
    }
    savedPlaylist_ = reference_ptr<CProject_MusicPlaylist>();
    endsWithLocation_ = false;
    const std::shared_ptr<CProject_MusicPlaylist> previous = currentPlaylist_.Lock();
    currentPlaylist_ = playlist;
    TakeTimesFrom(playlist, previous);
    if (playing_) {
        CutForSyncedPlaylist(playlist);
        const bool samePlaylist = playlist == previous;
        if (samePlaylist && !restart) {
            // The playlist already plays.
        } else if (restart || (switchNow && playlist->IndexOf(currentSong_.lock()) == -1)) {
            StopPlayback(false, fadeOutTime_);
            currentSong_ = playlist->GetCurrentSong();
            nextSong_ = playlist->AdvanceSong();
            PlayNext();
        } else {
            // The current song plays on; the new playlist takes over after it.
            nextSong_ = playlist->GetCurrentSong();
        }
    } else {
        currentSong_ = playlist->GetCurrentSong();
        nextSong_ = playlist->AdvanceSong();
    }
    // Stored last, because the stop above still needed the previous playlist's fade-out.
    fadeOutTime_ = playlist->GetFadeOutTime();
}

void CMusicManager::ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool endsWithLocation) {
    if (!playlist)
        return;
    const std::shared_ptr<CProject_MusicPlaylist> previous = currentPlaylist_.Lock();
    // A second forced playlist keeps the one to come back to.
    if (previous && !forced_)
        savedPlaylist_ = previous;
    forced_ = true;
    endsWithLocation_ = endsWithLocation;
    currentPlaylist_ = playlist;
    // A forced playlist starts from its first entry, wherever it was left before.
    playlist->SetCurrentIndex(0);
    TakeTimesFrom(playlist, previous);
    if (playing_) {
        CutForSyncedPlaylist(playlist);
        // Resuming is off here: it would clear savedPlaylist_, which is needed to return from the
        // forced playlist.
        StopPlayback(false, fadeOutTime_);
        currentSong_ = playlist->GetCurrentSong();
        nextSong_ = playlist->AdvanceSong();
        PlayNext();
        if (!playing_ && forced_) {
            if (const std::shared_ptr<CProject_MusicPlaylist> saved = savedPlaylist_.Lock()) {
                // Cleared first, or PlayPlaylist would just save the playlist again. It only
                // chooses songs here, as nothing plays; the PlayNext at the end starts them.
                forced_ = false;
                PlayPlaylist(saved, false, true);
            }
        }
    } else {
        currentSong_ = playlist->GetCurrentSong();
        nextSong_ = playlist->AdvanceSong();
    }
    fadeOutTime_ = playlist->GetFadeOutTime();
    if (!playing_)
        PlayNext();
}

// Fades out the current song and starts the next while playing_ stays true. When the playlist has
// no more songs, the saved playlist takes over, or playback ends.
void CMusicManager::NextSong() {
    if (!playing_)
        return;
    if (const std::shared_ptr<CProject_Song> old = currentSong_.lock()) {
        old->Stop(fadeOutTime_);
        ExtendPendingWait(fadeOutTime_);
    }
    currentSong_ = nextSong_;
    const std::shared_ptr<CProject_MusicPlaylist> playlist = currentPlaylist_.Lock();
    nextSong_ = playlist ? playlist->AdvanceSong() : nullptr;
    const std::shared_ptr<CProject_Song> song = currentSong_.lock();
    if (!song) {
        // A hole in the table is skipped.
        if (!nextSong_.expired()) {
            // The current song is already empty in this nested call, so nothing is stopped twice.
            NextSong();
            return;
        }
        // Since playing_ is still true, PlayPlaylist queues the saved playlist's song as the next
        // one. The following Update finds no current song and calls NextSong, which starts it.
        forced_ = false;
        if (const std::shared_ptr<CProject_MusicPlaylist> saved = savedPlaylist_.Lock())
            PlayPlaylist(saved, false, false);
        else
            playing_ = false;
        return;
    }
    ApplySongLoudness(song);
    float delay = 0.0f;
    float start = 0.0f;
    StartTimes(delay, start);
    song->Play(false, fadeInTime_, delay, start);
}

void CMusicManager::SetActive(bool active) {
    const std::shared_ptr<CProject_Song> song = currentSong_.lock();
    const std::shared_ptr<IMusicLow> stream = song ? song->GetStream() : nullptr;
    if (!playing_ || !stream)
        return;
    if (active)
        stream->Play();
    else
        stream->Pause();
    // Update reads this so that it does not restart a cutscene-synced stream paused here. Without
    // a playing song and stream it keeps its old value.
    notPaused_ = active;
}

// The longer wait wins: 2 extended by 5 becomes 5, and 2 extended by 1 stays 2.
void CMusicManager::ExtendPendingWait(float seconds) { pendingWait_ = std::max(pendingWait_, seconds); }

void CMusicManager::StopPlayback(bool resume, float seconds) {
    if (!playing_)
        return;
    if (const std::shared_ptr<CProject_Song> song = currentSong_.lock())
        song->Stop(seconds);
    ExtendPendingWait(seconds);
    // Must be false before PlayPlaylist runs below, so that the saved playlist's songs are chosen
    // but not started.
    playing_ = false;
    immediate_ = false;
    if (resume) {
        if (const std::shared_ptr<CProject_MusicPlaylist> saved = savedPlaylist_.Lock()) {
            PlayPlaylist(saved, false, false);
            savedPlaylist_ = reference_ptr<CProject_MusicPlaylist>();
        }
    }
}

// Pauses rather than stops, and keeps the current song, so that the next PlayNext picks the same
// one up at once.
void CMusicManager::Suspend() {
    if (!playing_)
        return;
    if (const std::shared_ptr<CProject_Song> song = currentSong_.lock()) {
        if (const std::shared_ptr<IMusicLow> stream = song->GetStream())
            stream->Pause();
    }
    playing_ = false;
    immediate_ = true;
}

void CMusicManager::StopSongForTime(float seconds) {
    const std::shared_ptr<CProject_Song> song = currentSong_.lock();
    if (!playing_ || !song)
        return;
    song->Stop(fadeOutTime_);
    ExtendPendingWait(fadeOutTime_);
    // The same song is started again with the given seconds as its delay; playing_ stays true
    // meanwhile.
    song->Play(false, fadeInTime_, seconds, 0.0f);
}

void CMusicManager::EndForcedPlaylist() {
    if (!playing_ || !forced_ || !endsWithLocation_)
        return;
    if (const std::shared_ptr<CProject_MusicPlaylist> saved = savedPlaylist_.Lock()) {
        // PlayPlaylist would only save the playlist if this were still set. The switch is
        // immediate unless the saved playlist also contains the current song.
        forced_ = false;
        PlayPlaylist(saved, true, false);
    } else {
        StopSong();
    }
}

void CMusicManager::Update(float seconds) {
    // Runs even when nothing plays, since an old song may still be fading. The value can end
    // slightly below zero, which the maximums in StartTimes absorb.
    if (pendingWait_ >= 0.0f)
        pendingWait_ -= seconds;
    if (!playing_)
        return;
    const std::shared_ptr<CProject_MusicPlaylist> playlist = currentPlaylist_.Lock();
    const std::shared_ptr<CProject_Song> song = currentSong_.lock();
    // Music tied to a cutscene pauses while a dialog is shown and resumes after it, unless
    // SetActive paused it.
    if (playlist && playlist->IsSyncWithCutscene() && song && notPaused_) {
        const std::shared_ptr<IMusicLow> stream = song->GetStream();
        if (IsDialogShown()) {
            if (stream && (song->IsWaiting() || stream->IsPlaying()))
                stream->Pause();
        } else if (stream && !song->IsPlaying()) {
            stream->Play();
        }
    }
    // Switching begins early enough for the fade to fit: with 2 seconds left and a fade-out of 3,
    // the next song starts now. A song already fading is not switched again, and a vanished one is
    // replaced at once.
    if (!song || (song->GetRemainingTime() <= fadeOutTime_ && !song->IsFadingOut()))
        NextSong();
}

void CMusicManager::RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist) {
    playlists_.push_back(playlist);
}

std::shared_ptr<CProject_MusicPlaylist> CMusicManager::GetCurrentPlaylist() const { return currentPlaylist_.Lock(); }

std::shared_ptr<CProject_MusicPlaylist> CMusicManager::GetSavedPlaylist() const { return savedPlaylist_.Lock(); }

void CMusicManager::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyCurrentLoudness();
}

void CMusicManager::SetVolumeMultiplier(float multiplier) {
    volumeMultiplier_ = std::clamp(multiplier, 0.0f, 1.0f);
    ApplyCurrentLoudness();
}

float CMusicManager::GetSongPosition() {
    const std::shared_ptr<CProject_Song> song = currentSong_.lock();
    const std::shared_ptr<IMusicLow> stream = song ? song->GetStream() : nullptr;
    // A paused or waiting stream reports 0, not the place where it stopped.
    return stream && stream->IsPlaying() ? stream->GetPosition() : 0.0f;
}

void CMusicManager::UnloadData() {
    for (const auto& entry : songs_) {
        if (const std::shared_ptr<CProject_Song> song = entry.lock())
            song->ReleaseStream();
    }
    if (playing_)
        Suspend();
}

void CMusicManager::LoadData() {
    for (const auto& entry : songs_) {
        if (const std::shared_ptr<CProject_Song> song = entry.lock())
            song->CreateStream();
    }
    if (immediate_)
        PlayNext();
}

void CMusicManager::ExecuteCommand(const std::string& command) {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    // Only the first word selects the action, and it must match exactly in lower case; later words
    // are ignored.
    const std::vector<std::string> tokens = core->RegexFindAll("[.A-Za-z0-9_-]+\\b", command);
    if (tokens.empty())
        return;
    const std::string& name = tokens.front();
    if (name == "unloaddata")
        UnloadData();
    else if (name == "loaddata")
        LoadData();
    else if (name == "next")
        NextSong();
    else if (name == "disable")
        Disable();
}

// Rewinds the playlists' indices only; the current and next songs already chosen stay as they are.
void CMusicManager::ResetPlaylists() {
    for (const auto& entry : playlists_) {
        if (const std::shared_ptr<CProject_MusicPlaylist> playlist = entry.lock())
            playlist->SetCurrentIndex(0);
    }
}

// Can only lengthen the fade: 2 stays 2 when 1 is asked for. The next playlist change overwrites
// it.
void CMusicManager::SetFadeInTime(float seconds) { fadeInTime_ = std::max(fadeInTime_, seconds); }

void CMusicManager::RegisterSong(const std::shared_ptr<CProject_Song>& song) { songs_.push_back(song); }

void CMusicManager::UnregisterSong(const CProject_Song* song) {
    for (auto entry = songs_.begin(); entry != songs_.end();) {
        const std::shared_ptr<CProject_Song> alive = entry->lock();
        // A song being destroyed can no longer be locked, so its entry is removed here as a dead
        // one, not by the pointer comparison below.
        if (!alive) {
            entry = songs_.erase(entry);
            continue;
        }
        if (alive.get() == song) {
            songs_.erase(entry);
            return;
        }
        ++entry;
    }
}

void CMusicManager::ApplySongLoudness(const std::shared_ptr<CProject_Song>& song) {
    // Both factors lie between 0 and 1, so 0.5 and 0.8 give 0.4.
    song->SetMultiplier(volumeMultiplier_ * musicVolume_);
    song->ApplyLoudness();
}

void CMusicManager::ApplyCurrentLoudness() {
    if (const std::shared_ptr<CProject_Song> song = currentSong_.lock())
        ApplySongLoudness(song);
    // A song still fading out after the switch plays on for its fade: it follows the volume
    // too, or a slider at 0 would leave it audible for seconds.
    for (const auto& entry : songs_) {
        const std::shared_ptr<CProject_Song> song = entry.lock();
        // The current song was handled above, so it is left out here.
        if (song && song != currentSong_.lock() && song->IsFadingOut())
            ApplySongLoudness(song);
    }
}

} // namespace Velto
