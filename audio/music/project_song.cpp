/*
 * Plays one music file through a stream from the engine's audio device, with a start delay and
 * fades in front of it. Play creates the stream when needed and sets up the delay and fade; Update
 * counts the delay down, starts the stream and then steps the fade. A fade-out ends in Stop, which
 * may be followed by a Play request that was held meanwhile. Volume, fade level and multiplier
 * meet in GetLoudness, and ApplyLoudness must run after a change to one of them for the stream to
 * hear it.
 */
#include "audio/music/project_song.h"

#include "audio/audio_device.h"
#include "audio/music/music_manager.h"
#include "audio/sound_low.h"
#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/random.h"
#include "core/string_utils.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CProject_Song, CHierarchyObject, "CProject_Song", 0);

CProject_Song::CProject_Song() = default;
CProject_Song::~CProject_Song() = default;

bool CProject_Song::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_Song;
    classInfo->AddField(SetFieldDescription(CreateStringField("", "Filename", VELTO_FIELD_OFFSET(C, fileName_)),
                                            "Music file to play."));
    classInfo->AddField(CreateFloatField("", "Volume", VELTO_FIELD_OFFSET(C, volume_)));
    classInfo->AddField(CreateFloatField("", "Min Delay", VELTO_FIELD_OFFSET(C, minDelay_)));
    classInfo->AddField(CreateFloatField("", "Max Delay", VELTO_FIELD_OFFSET(C, maxDelay_)));
    classInfo->AddField(CreateBoolField("Editor Only", "Demo Only", VELTO_FIELD_OFFSET(C, demoOnly_)));
    classInfo->AddField(CreateBoolField("Editor Only", "CE_Only", VELTO_FIELD_OFFSET(C, collectorsEditionOnly_)));
    return true;
}

void CProject_Song::WarnOfDataMistakes() const {
    // The ending is compared on a lowered copy, so ".SND" is caught too while the message quotes
    // the name as written. A name gets one warning at most, and an empty one gets none.
    std::string lowered = fileName_;
    ToLowerAscii(lowered);
    if (std::string_view(lowered).ends_with(".snd"))
        VELTO_LOG(LogWarning,
                  "%s: \"Filename\" plays audio files only, and %s is a sound script: nothing is heard; name the "
                  "audio file (\".ogg\", \".wav\") it plays",
                  DataPlaceOf(*this).c_str(), Quoted(fileName_).c_str());
    else if (!fileName_.empty() && !SongFileExists())
        VELTO_LOG(LogWarning, "%s: \"Filename\" names the song %s, which is no file of the game's: the music is silent",
                  DataPlaceOf(*this).c_str(), Quoted(fileName_).c_str());
}

bool CProject_Song::SongFileExists() const {
    IKyve* core = GetEngineCore();
    // Without an engine core or a file system there is nothing to look the file up in, so the
    // answer is true and no warning is given.
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    // The stream opens the name the platform plays (a ".caf" in place of an ".ogg" on some devices).
    return !files || files->Exists(GetFileName());
}

void CProject_Song::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    // While the delay runs the fade is held, so a fade-in begins with the stream and isn't used up
    // in silence. On the frame the delay ends, both the start and the first fade step happen.
    if (waiting_) {
        delayRemaining_ -= seconds;
        if (delayRemaining_ > 0.0f)
            return;
        delayRemaining_ = 0.0f;
        waiting_ = false;
        if (stream_)
            stream_->PlayFrom(startPosition_);
    }
    UpdateFade(seconds);
}

void CProject_Song::Destroy() {
    if (const std::shared_ptr<CMusicManager> manager = CMusicManager::GetInstance())
        manager->UnregisterSong(this);
    CHierarchyObject::Destroy();
}

void CProject_Song::OnLoaded() {
    CHierarchyObject::OnLoaded();
    if (const std::shared_ptr<CMusicManager> manager = CMusicManager::GetInstance())
        manager->RegisterSong(std::static_pointer_cast<CProject_Song>(GetSelf()));
}

void CProject_Song::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    // The name must match the one given to the field in RegisterMembers, or the clamp is skipped.
    if (field && field->GetName() == "Volume")
        volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void CProject_Song::UpdateFade(float seconds) {
    if (!fading_ || !stream_)
        return;
    // The rate is a signed level change per second: a fade-in of 4 seconds gives 0.25, a fade-out
    // of 4 seconds gives -0.25 and stands at 0.5 after 2 seconds. The level is pinned at the end
    // it reaches, since a frame seldom lands on it exactly.
    fadeLevel_ += seconds * fadeRate_;
    if (fadeRate_ >= 0.0f) {
        if (fadeLevel_ >= 1.0f) {
            fadeLevel_ = 1.0f;
            fading_ = false;
        }
    } else if (fadeLevel_ <= 0.0f) {
        fadeLevel_ = 0.0f;
        fading_ = false;
        // Stop forgets the request made during the fade-out, so it is taken first; it
        // starts now, never looped.
        const bool restart = pendingRestart_;
        // Stop must come before Play: it clears the fade-out state, and with that state still set
        // Play would only store the request again.
        Stop(0.0f);
        if (restart)
            Play(false, pendingFadeIn_, pendingDelay_, startPosition_);
    }
    ApplyLoudness();
}

bool CProject_Song::Play(bool looped, float fadeIn, float extraDelay, float start) {
    // During a fade-out the stream is still in use, so the request is written down for UpdateFade
    // to carry out. A second request replaces the first, and a Stop drops it.
    if (fading_ && fadeRate_ < 0.0f) {
        pendingRestart_ = true;
        pendingFadeIn_ = fadeIn;
        pendingDelay_ = extraDelay;
        startPosition_ = start;
        return true;
    }
    if (!fileName_.empty() && !stream_)
        CreateStream();
    if (stream_)
        stream_->SetLoop(looped);
    // The draw is spread over the song's delay range and the caller's delay is added. With a range
    // of 2 to 5 seconds, a draw of 0.5 and an extra delay of 1, the song waits 4.5 seconds.
    const float delay = SoundRandomUnitFloat() * (maxDelay_ - minDelay_) + minDelay_ + extraDelay;
    // A song without a stream still counts as started while it has a delay to wait for; with no
    // delay left the caller learns that nothing will play.
    if (!stream_ && delay <= 0.0f)
        return false;
    if (delay > 0.0f) {
        waiting_ = true;
        delayRemaining_ = delay;
        startPosition_ = start;
    } else {
        waiting_ = false;
        if (stream_)
            stream_->PlayFrom(start);
    }
    if (fadeIn > 0.0f) {
        fading_ = true;
        fadeRate_ = 1.0f / fadeIn;
        fadeLevel_ = 0.0f;
    } else {
        fading_ = false;
        fadeRate_ = 1.0f;
        fadeLevel_ = 1.0f;
    }
    // Sent even when the start is delayed, so the stream already has the fade's opening level when
    // Update starts it.
    ApplyLoudness();
    return true;
}

bool CProject_Song::Stop(float fadeOut) {
    // Cleared ahead of the stream test, so a song that has no stream also gives up its pending
    // start, although the answer is then false.
    waiting_ = false;
    if (!stream_)
        return false;
    if (fadeOut > 0.0f) {
        // A fade-in in progress jumps to full level and fades out from there.
        fading_ = true;
        fadeRate_ = -1.0f / fadeOut;
        fadeLevel_ = 1.0f;
    } else {
        fading_ = false;
        fadeRate_ = 1.0f;
        fadeLevel_ = 0.0f;
        stream_->Stop();
    }
    pendingRestart_ = false;
    ApplyLoudness();
    return true;
}

bool CProject_Song::IsPlaying() {
    if (waiting_)
        return true;
    return stream_ && stream_->IsPlaying();
}

float CProject_Song::GetRemainingTime() {
    if (!stream_)
        return waiting_ ? delayRemaining_ : 0.0f;
    // The part before the start position won't be heard and is taken off: a song of 180 seconds
    // that starts at 10 after a 3 second delay has 173 left.
    if (waiting_)
        return stream_->GetDuration() + delayRemaining_ - startPosition_;
    if (!fading_ && !stream_->IsPlaying() && !stream_->IsPaused())
        return 0.0f;
    return stream_->GetDuration() - stream_->GetPosition();
}

void CProject_Song::CreateStream() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IAudioDevice> device = core ? core->GetAudioDevice() : nullptr;
    if (!fileName_.empty() && device) {
        stream_ = device->CreateMusic();
        // A stream that couldn't load is dropped, so the stream tests elsewhere treat the song as
        // having none.
        if (stream_ && !stream_->Load(fileName_))
            stream_.reset();
    }
    // ReleaseStream left the fraction behind: a song of 180 seconds released at 45 has 0.25 and
    // goes on at 45. The fraction is cleared afterwards, so it serves for one attempt, even if
    // that attempt made no stream.
    if (stream_ && resumeFraction_ != 0.0f)
        stream_->PlayFrom(stream_->GetDuration() * resumeFraction_);
    resumeFraction_ = 0.0f;
}

void CProject_Song::ReleaseStream() {
    resumeFraction_ = 0.0f;
    if (!stream_)
        return;
    if (stream_->IsPlaying()) {
        const float duration = stream_->GetDuration();
        // A stream of no length has no fraction to come back to.
        resumeFraction_ = duration > 0.0f ? stream_->GetPosition() / duration : 0.0f;
    }
    // GetStream hands out shared ownership, so dropping the pointer alone might leave the stream
    // playing for another holder.
    stream_->Stop();
    stream_.reset();
}

std::string CProject_Song::GetFileName() const {
    IKyve* core = GetEngineCore();
    // The last three characters are exchanged and the dot stays: "theme.ogg" becomes "theme.caf".
    if (core && core->GetPlatformIndex() == kPlatformIOS && fileName_.find(".ogg") != std::string::npos)
        return fileName_.substr(0, fileName_.size() - 3) + "caf";
    return fileName_;
}

void CProject_Song::ApplyLoudness() {
    if (stream_)
        stream_->SetVolume(GetLoudness());
}

} // namespace Velto
