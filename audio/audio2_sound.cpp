/*
 * Keeps the volume, pan, pitch and loop settings of one sound and drives a controller that Load
 * obtains from the audio system. The setters store the value first, so it holds without a
 * controller and is sent on the next play. Pausing is built from a saved position and a stop, and
 * Play resumes from that position. The link to the audio system is weak, so a leftover sound
 * cannot keep it alive.
 */
#include "audio/audio2_sound.h"

#include "audio/audio_system.h"
#include "audio/sound_controler.h"

#include <algorithm>

namespace Velto {

namespace {

// NaN fails every comparison; it becomes the low end instead of reaching the buffers.
float ClampValue(float value, float low, float high) {
    if (!(value >= low))
        return low;
    return std::min(value, high);
}

} // namespace

CAudio2Sound::CAudio2Sound(std::weak_ptr<IAudioSystem> audioSystem) : audioSystem_(std::move(audioSystem)) {}

CAudio2Sound::~CAudio2Sound() { DropControler(); }

void CAudio2Sound::DropControler() {
    // The audio system's playing list holds the buffer too, so releasing the controller alone
    // would let it play on.
    if (controler_ && controler_->IsPlaying())
        controler_->Stop();
    controler_.reset();
}

bool CAudio2Sound::Load(const std::string& path) {
    std::shared_ptr<IAudioSystem> system = audioSystem_.lock();
    if (!system)
        return false;
    // A sound loaded again while it plays must not leave the old copy looping.
    DropControler();
    controler_ = system->LoadSound(path.c_str(), stream_);
    if (!controler_)
        return false;
    duration_ = controler_->GetDuration();
    return true;
}

void CAudio2Sound::Unload() { DropControler(); }

// Callers must have checked controler_, which is used here without a test.
void CAudio2Sound::SendPlayValues() {
    controler_->SetVolume(volume_);
    controler_->SetPitch(pitch_);
    // Read after the pitch is set, so that duration_ holds what the controller reports at the
    // current pitch.
    duration_ = controler_->GetDuration();
    controler_->SetPan(pan_);
}

bool CAudio2Sound::PlayFrom(float start) {
    if (!controler_)
        return false;
    // An explicit start replaces the saved position, so the pause ends here.
    paused_ = false;
    controler_->SetLoop(loop_);
    controler_->PlayFrom(start);
    SendPlayValues();
    return true;
}

bool CAudio2Sound::Play() {
    if (!controler_)
        return false;
    controler_->SetLoop(loop_);
    if (paused_)
        controler_->PlayFrom(pausedPosition_);
    else
        controler_->Play();
    SendPlayValues();
    // Cleared only after the branch above has used it to choose the starting point.
    paused_ = false;
    return true;
}

void CAudio2Sound::Stop() {
    if (!controler_)
        return;
    paused_ = false;
    controler_->Stop();
}

void CAudio2Sound::Pause() {
    // A second Pause does nothing; otherwise it would overwrite the saved position with that of a
    // stopped controller.
    if (!controler_ || paused_ || !controler_->IsPlaying())
        return;
    // The position must be read before Stop ends the playback it belongs to.
    pausedPosition_ = controler_->GetPosition();
    paused_ = true;
    controler_->Stop();
}

void CAudio2Sound::Reserved(std::int32_t) {}

bool CAudio2Sound::IsPlaying() { return controler_ && controler_->IsPlaying(); }

bool CAudio2Sound::IsPaused() { return paused_; }

bool CAudio2Sound::IsLoaded() { return controler_ != nullptr; }

bool CAudio2Sound::IsLooping() { return controler_ && controler_->IsLooping(); }

float CAudio2Sound::GetDuration() { return duration_; }

float CAudio2Sound::GetPosition() { return controler_ ? controler_->GetPosition() : 0.0f; }

float CAudio2Sound::GetPitch() { return pitch_; }

float CAudio2Sound::GetPan() { return pan_; }

float CAudio2Sound::GetVolume() { return volume_; }

void CAudio2Sound::SetVolume(float volume) {
    volume_ = ClampValue(volume, 0.0f, 1.0f);
    if (controler_)
        controler_->SetVolume(volume_);
}

void CAudio2Sound::SetPitch(float pitch) {
    // A pitch of 3 is kept as 2; 0.1 and NaN are kept as 0.5.
    pitch_ = ClampValue(pitch, 0.5f, 2.0f);
    if (controler_) {
        controler_->SetPitch(pitch_);
        duration_ = controler_->GetDuration();
    }
}

void CAudio2Sound::SetPan(float pan) {
    pan_ = ClampValue(pan, -1.0f, 1.0f);
    if (controler_)
        controler_->SetPan(pan_);
}

void CAudio2Sound::SetLoop(bool loop) {
    loop_ = loop;
    if (controler_)
        controler_->SetLoop(loop_);
}

std::shared_ptr<ISoundLow> CAudio2Sound::Duplicate() {
    std::shared_ptr<IAudioSystem> system = audioSystem_.lock();
    if (!system || !controler_)
        return nullptr;
    std::shared_ptr<ISoundControler> copy = system->DuplicateSound(controler_);
    if (!copy)
        return nullptr;
    auto duplicate = std::make_shared<CAudio2Sound>(audioSystem_);
    duplicate->controler_ = std::move(copy);
    // The copy takes over duration and streaming mode, while its volume, pan, pitch and loop start
    // at their defaults and it is not paused.
    duplicate->duration_ = duration_;
    duplicate->stream_ = stream_;
    return std::shared_ptr<ISoundLow>(duplicate, static_cast<ISoundLow*>(duplicate.get()));
}

void CAudio2Sound::SetStreaming(bool stream) { stream_ = stream; }

} // namespace Velto
