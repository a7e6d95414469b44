#pragma once
// The audio device over the audio system: sounds read through the engine file
// system, output opened on the game window.
#include "audio/audio_device.h"

#include <functional>
#include <memory>

namespace Velto {

class IAudioSystem;

class CAudio2Device final : public IAudioDevice {
public:
    ~CAudio2Device() override;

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

    // Empty before Initialize and after Deinitialize.
    std::shared_ptr<IAudioSystem> GetAudioSystem() const { return audioSystem_; }

private:
    std::shared_ptr<IFileSystem> fileSystem_;
    std::shared_ptr<IAudioSystem> audioSystem_;
};

// What makes the device's audio system (by default CreateAudioSystem): a seam for tests.
// Returns the previous maker; an empty one restores the default.
using AudioSystemMaker = std::function<std::shared_ptr<IAudioSystem>(int kind)>;
AudioSystemMaker SetAudioSystemMaker(AudioSystemMaker maker);

} // namespace Velto
