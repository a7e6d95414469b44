#pragma once
// The sounds the audio device hands out: effects (ISoundLow) and music streams
// (IMusicLow), both with the operations of ISfxBase.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class ISfxBase {
public:
    virtual ~ISfxBase() = default;
    virtual bool Load(const std::string& path) = 0;
    virtual void Unload() = 0;
    // Seconds from the start of the sound.
    virtual bool PlayFrom(float start) = 0;
    // Resumes after Pause, else plays from the start.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Reserved(std::int32_t value) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsLooping() = 0;
    // Seconds.
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    // 0..1.
    virtual void SetVolume(float volume) = 0;
    // Playback rate factor, 0.5..2.
    virtual void SetPitch(float pitch) = 0;
    // -1 left .. 1 right.
    virtual void SetPan(float pan) = 0;
    virtual void SetLoop(bool loop) = 0;
};

class ISoundLow : public ISfxBase {
public:
    // A copy sharing the audio data that plays on its own; empty when there is nothing to copy.
    virtual std::shared_ptr<ISoundLow> Duplicate() = 0;
};

class IMusicLow : public ISfxBase {};

} // namespace Velto
