#pragma once
// A sound or music stream over one sound controller of the audio system. The
// values set here are kept and sent to the controller whenever it plays.
#include "audio/sound_low.h"

#include <memory>

namespace Velto {

class IAudioSystem;
class ISoundControler;

class CAudio2Sound final : public ISoundLow, public IMusicLow {
public:
    explicit CAudio2Sound(std::weak_ptr<IAudioSystem> audioSystem);
    // A sound that plays on no longer goes on without an owner.
    ~CAudio2Sound() override;
    CAudio2Sound(const CAudio2Sound&) = delete;
    CAudio2Sound& operator=(const CAudio2Sound&) = delete;

    bool Load(const std::string& path) override;
    void Unload() override;
    bool PlayFrom(float start) override;
    bool Play() override;
    void Stop() override;
    void Pause() override;
    void Reserved(std::int32_t value) override;
    bool IsPlaying() override;
    bool IsPaused() override;
    bool IsLoaded() override;
    bool IsLooping() override;
    float GetDuration() override;
    float GetPosition() override;
    float GetPitch() override;
    float GetPan() override;
    float GetVolume() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLoop(bool loop) override;
    std::shared_ptr<ISoundLow> Duplicate() override;

    // Music streams from the file instead of decoding it whole.
    void SetStreaming(bool stream);

private:
    void SendPlayValues();
    // Stops the controller if it plays, then lets it go.
    void DropControler();

    std::shared_ptr<ISoundControler> controler_;
    std::weak_ptr<IAudioSystem> audioSystem_;
    float duration_ = 0.0f;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    float pitch_ = 1.0f;
    bool paused_ = false;
    bool stream_ = false;
    bool loop_ = false;
    float pausedPosition_ = 0.0f;
};

} // namespace Velto
