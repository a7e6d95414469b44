/*
 * Stands in for real audio output: loading and starting succeed, yet a sound never reports that it
 * plays and has no length. Callers therefore see playback that is over as soon as it began, rather
 * than an error.
 */
#pragma once
// A device and a sound that accept every call and play nothing.
#include "audio/audio_device.h"
#include "audio/sound_low.h"

namespace Velto {

class CNullDevice final : public IAudioDevice {
public:
    bool Initialize(std::shared_ptr<IFileSystem> fileSystem) override;
    bool Deinitialize() override;
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;
    bool IsPaused() override;
    void Reserved1() override;
    void Reserved2() override;

private:
    // GetVolume answers 0 until SetVolume is called.
    float volume_ = 0.0f;
};

// One class fills both interfaces, and an override whose signature occurs in both serves both.
class CNullSound final : public ISoundLow, public IMusicLow {
public:
    bool Load(const std::string&) override { return true; }
    void Unload() override {}
    bool PlayFrom(float) override { return true; }
    bool Play() override { return true; }
    void Stop() override {}
    void Pause() override {}
    void Reserved(std::int32_t) override {}
    // CSampleFile::Update takes this as the end of the sample, unless a fade is running.
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return true; }
    bool IsLooping() override { return false; }
    float GetDuration() override { return 0.0f; }
    float GetPosition() override { return 0.0f; }
    float GetPitch() override { return 0.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLoop(bool) override {}
    // Callers must cope with null: a CSampleFile cloned with shared sounds has no low sound
    // afterwards, until its Load makes one.
    std::shared_ptr<ISoundLow> Duplicate() override { return nullptr; }
};

} // namespace Velto
