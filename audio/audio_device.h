#pragma once
// The audio service of the engine: it owns the audio system, hands out sounds
// and music streams, and carries the master volume and the global fade.
#include <memory>

namespace Velto {

class IFileSystem;
class IKyve;
class IMusicLow;
class ISoundLow;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool Initialize(std::shared_ptr<IFileSystem> fileSystem) = 0;
    virtual bool Deinitialize() = 0;
    // Unloaded; empty when the device cannot make sounds.
    virtual std::shared_ptr<ISoundLow> CreateSound() = 0;
    virtual std::shared_ptr<IMusicLow> CreateMusic() = 0;
    // Master volume, 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
    virtual bool IsPaused() = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
};

// Kind 2 makes the null device, any other the device over the audio system. False, with
// nothing changed, when the file system is empty, the core is null or a device exists;
// false too when the new device does not initialise (no other device is tried).
bool CreateAudioDevice(std::shared_ptr<IFileSystem> fileSystem, IKyve* core, int kind);
// The process-wide device; empty when there is none.
std::shared_ptr<IAudioDevice> GetAudioDevice();
// Deinitialises and lets go of the device.
void DestroyAudioDevice();

// The core CreateAudioDevice was given; null while no device exists.
IKyve* GetAudioDeviceCore();

} // namespace Velto
