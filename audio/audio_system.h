#pragma once
// The lowest layer of sound output: the loaded sound buffers, the buffers that
// are playing, the decoders, the master volume with its fade, and the lock
// that the audio thread holds for every update pass.
#include "core/thread.h"
#include "platform/win32/win32.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IAudioFile;
class IAudioFileSystem;
class IDecoder;
class ISoundControler;
class cSoundBuffer;

class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;
    virtual bool Initialize(HWND window) = 0;
    virtual bool Deinitialize() = 0;
    // Empty on failure.
    virtual std::shared_ptr<ISoundControler> LoadSound(const char* path, bool stream) = 0;
    // A second playable copy of a loaded sound.
    virtual std::shared_ptr<ISoundControler> DuplicateSound(const std::shared_ptr<ISoundControler>& controler) = 0;
    virtual void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) = 0;
    virtual void AddDecoder(std::shared_ptr<IDecoder> decoder) = 0;
    // Master volume, 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
};

enum AudioLogLevel : int { AudioLogInfo = 0, AudioLogWarning = 1, AudioLogError = 2 };

// Seconds between two update passes; the fades count in passes of this length.
constexpr float kAudioPassSeconds = 0.004f;

class cAudioSystem : public IAudioSystem {
public:
    cAudioSystem();
    ~cAudioSystem() override;
    cAudioSystem(const cAudioSystem&) = delete;
    cAudioSystem& operator=(const cAudioSystem&) = delete;

    std::shared_ptr<ISoundControler> DuplicateSound(const std::shared_ptr<ISoundControler>& controler) override;
    void SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) override;
    void AddDecoder(std::shared_ptr<IDecoder> decoder) override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;

    // Kept only when it points at this object.
    void SetSelf(const std::shared_ptr<IAudioSystem>& self);
    void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // One pass of the audio thread; the caller holds the lock.
    virtual void Update();
    virtual bool IsInitialised() = 0;
    virtual void ApplyMasterGain(float gain) = 0;

    // For sound buffers and controllers.
    std::shared_ptr<IDecoder> FindDecoder(const std::shared_ptr<IAudioFile>& file);
    void AddToPlaying(const std::shared_ptr<cSoundBuffer>& buffer);
    std::shared_ptr<IAudioFileSystem> GetFileSystem();
    CriticalSection& GetLock() { return lock_; }

    // What a test observes.
    float GetFadeFactor();
    std::size_t GetPlayingCount();
    std::size_t GetBufferCount();

protected:
    // The next current audio system; empty for none.
    static void SetCurrent(const std::shared_ptr<cAudioSystem>& system);
    std::shared_ptr<cAudioSystem> LockSelf();
    void StepFade();

    std::shared_ptr<IAudioFileSystem> fileSystem_;
    std::weak_ptr<IAudioSystem> self_;
    std::vector<std::shared_ptr<cSoundBuffer>> playing_;
    std::vector<std::shared_ptr<cSoundBuffer>> buffers_;
    std::vector<std::shared_ptr<IDecoder>> decoders_;
    // The fade and volume fields are read and written under the lock only.
    float fadeFactor_ = 1.0f;
    float fadeTarget_ = 1.0f;
    float fadeSpeed_ = 1.0f;
    float masterVolume_ = 1.0f;
    Thread updateThread_;
    CriticalSection lock_;

private:
    void StartFade(float seconds, float target);
};

// Empty when no audio system is current.
std::shared_ptr<cAudioSystem> GetCurrentAudioSystem();

// Where Log sends its messages; the default sink discards them. Returns the previous sink.
using AudioLogSink = std::function<void(int level, const std::string& message)>;
AudioLogSink SetAudioLogSink(AudioLogSink sink);

// The gain every buffer multiplies into its own volume.
float GetMasterGain();
void SetMasterGain(float gain);

} // namespace Velto
