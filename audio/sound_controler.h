#pragma once
// The handle the engine holds for a loaded sound. Every call takes the lock of
// the current audio system; with no audio system current, calls do nothing.
#include <cstdint>
#include <memory>

namespace Velto {

class cSoundBuffer;

class ISoundControler {
public:
    virtual ~ISoundControler() = default;
    // start in seconds of the sound.
    virtual bool PlayFrom(float start) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsLooping() = 0;
    // Seconds.
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual std::uint32_t GetPositionBytes() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
};

class cSoundControler : public ISoundControler {
public:
    explicit cSoundControler(std::shared_ptr<cSoundBuffer> buffer);
    // A looping sound stops with its last handle; a one-shot plays out.
    ~cSoundControler() override;

    bool PlayFrom(float start) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLoop(bool loop) override;
    bool IsPlaying() override;
    bool IsLooping() override;
    float GetDuration() override;
    float GetPosition() override;
    std::uint32_t GetPositionBytes() override;
    float GetPitch() override;
    float GetPan() override;
    float GetVolume() override;

    const std::shared_ptr<cSoundBuffer>& GetBuffer() const { return buffer_; }

private:
    std::shared_ptr<cSoundBuffer> buffer_;
};

} // namespace Velto
