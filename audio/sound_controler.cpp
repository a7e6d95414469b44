/*
 * Turns calls in seconds and plain values into operations on one shared sound buffer. Each
 * operation holds the current audio system and its lock while it touches the buffer. Without a
 * system or a buffer, actions are skipped and queries answer false or 0.
 */
#include "audio/sound_controler.h"

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"

namespace Velto {

namespace {

// Holds the current audio system and its lock for one controller call.
class CurrentSystemLock {
public:
    // The shared pointer keeps the system alive until its lock has been left, even if another one
    // becomes current in between.
    CurrentSystemLock() : system_(GetCurrentAudioSystem()) {
        if (system_)
            system_->GetLock().Enter();
    }
    ~CurrentSystemLock() {
        if (system_)
            system_->GetLock().Leave();
    }
    CurrentSystemLock(const CurrentSystemLock&) = delete;
    CurrentSystemLock& operator=(const CurrentSystemLock&) = delete;

    explicit operator bool() const { return system_ != nullptr; }
    cAudioSystem* operator->() const { return system_.get(); }

private:
    std::shared_ptr<cAudioSystem> system_;
};

// Time as heard at the current pitch: 529200 bytes at 176400 bytes per second and pitch 1.5 last 2
// seconds. A rate of 0, as before loading, gives 0 instead of a division by zero.
float Seconds(const cSoundBuffer& buffer, std::uint32_t bytes) {
    float rate = buffer.GetPitch() * static_cast<float>(buffer.GetBytesPerSecond());
    return rate > 0.0f ? static_cast<float>(bytes) / rate : 0.0f;
}

} // namespace

cSoundControler::cSoundControler(std::shared_ptr<cSoundBuffer> buffer) : buffer_(std::move(buffer)) {}

cSoundControler::~cSoundControler() {
    CurrentSystemLock lock;
    // Asks for the requested loop, not the stream loop, which is also set for a streamed one-shot.
    if (lock && buffer_ && buffer_->IsLooping())
        buffer_->Stop();
}

bool cSoundControler::PlayFrom(float start) {
    CurrentSystemLock lock;
    if (!lock || !buffer_)
        return false;
    // The inverse of Seconds: 2 seconds at pitch 1.5 and 176400 bytes per second is byte 529200. A
    // later pitch change therefore alters the second that belongs to a byte.
    auto position = static_cast<std::int64_t>(start * buffer_->GetPitch() *
                                              static_cast<float>(buffer_->GetBytesPerSecond()));
    buffer_->SetPosition(static_cast<std::uint32_t>(position));
    bool played = buffer_->Play();
    if (played)
        lock->AddToPlaying(buffer_);
    return played;
}

// Takes no lock itself, as PlayFrom does so.
bool cSoundControler::Play() { return PlayFrom(0.0f); }

void cSoundControler::Stop() {
    CurrentSystemLock lock;
    if (lock && buffer_)
        buffer_->Stop();
}

void cSoundControler::SetVolume(float volume) {
    CurrentSystemLock lock;
    if (lock && buffer_)
        buffer_->SetVolume(volume);
}

void cSoundControler::SetPitch(float pitch) {
    CurrentSystemLock lock;
    if (lock && buffer_)
        buffer_->SetPitch(pitch);
}

void cSoundControler::SetPan(float pan) {
    CurrentSystemLock lock;
    if (lock && buffer_)
        buffer_->SetPan(pan);
}

void cSoundControler::SetLoop(bool loop) {
    CurrentSystemLock lock;
    if (lock && buffer_)
        buffer_->SetLoop(loop);
}

bool cSoundControler::IsPlaying() {
    CurrentSystemLock lock;
    // Asks the device and refreshes the flag on the way, which GetPosition and GetPositionBytes
    // then go by.
    return lock && buffer_ && buffer_->UpdatePlayingFlag();
}

bool cSoundControler::IsLooping() {
    CurrentSystemLock lock;
    return lock && buffer_ && buffer_->IsLooping();
}

float cSoundControler::GetDuration() {
    CurrentSystemLock lock;
    if (!lock || !buffer_)
        return 0.0f;
    return Seconds(*buffer_, buffer_->GetTotalSize());
}

float cSoundControler::GetPosition() {
    CurrentSystemLock lock;
    if (!lock || !buffer_)
        return 0.0f;
    // 0 also stands for a sound that is not playing, so it does not prove that the sound is at its
    // start.
    return Seconds(*buffer_, buffer_->GetPositionIfPlaying());
}

std::uint32_t cSoundControler::GetPositionBytes() {
    CurrentSystemLock lock;
    return lock && buffer_ ? buffer_->GetPositionIfPlaying() : 0;
}

float cSoundControler::GetPitch() {
    CurrentSystemLock lock;
    return lock && buffer_ ? buffer_->GetPitch() : 0.0f;
}

float cSoundControler::GetPan() {
    CurrentSystemLock lock;
    return lock && buffer_ ? buffer_->GetPan() : 0.0f;
}

float cSoundControler::GetVolume() {
    CurrentSystemLock lock;
    return lock && buffer_ ? buffer_->GetVolume() : 0.0f;
}

} // namespace Velto
