#pragma once
// One loaded sound: decoded whole into its device buffer, or streamed through
// a ring of two halves that the audio thread refills from the decoder. Every
// call is made with the audio system's lock held.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IDecoder;
class cAudioSystem;
struct SWaveFormat;

// At or below: always decoded whole.
constexpr std::uint32_t kWholeDecodeLimit = 0x40000;
// At or below: decoded whole unless streaming is asked for.
constexpr std::uint32_t kStreamFlagLimit = 0x500000;
constexpr std::uint32_t kStreamBufferSize = 0x40000;
constexpr std::uint32_t kStreamHalfSize = 0x20000;

// Device units: hundredths of a decibel, truncated toward zero.
std::int32_t VolumeToHundredths(float volume);
std::int32_t PanToHundredths(float pan);

class cSoundBuffer {
public:
    cSoundBuffer();
    virtual ~cSoundBuffer();
    cSoundBuffer(const cSoundBuffer&) = delete;
    cSoundBuffer& operator=(const cSoundBuffer&) = delete;

    virtual std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem* system) = 0;
    virtual void Unload();
    // Refill step of a streamed, playing buffer.
    virtual bool UpdateStreaming() = 0;
    virtual bool CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const SWaveFormat* format) = 0;
    // Fills the whole device buffer from the decoder, the stream at position first; returns the bytes filled.
    virtual std::uint32_t FillWhole(std::uint32_t position, const std::shared_ptr<IDecoder>& decoder) = 0;
    virtual std::uint32_t RefillAt(std::uint32_t position);
    virtual void SetHardwarePosition(std::uint32_t position) = 0;
    virtual void ApplyPan() = 0;
    virtual void ApplyVolume() = 0;
    virtual void ApplyPitch() = 0;
    virtual void HardwarePlay(bool loop) = 0;
    virtual void HardwareStopAndRewind() = 0;
    virtual bool IsCreated() = 0;
    virtual bool IsHardwarePlaying() = 0;
    virtual std::uint32_t GetHardwareCursor() = 0;
    // The stream byte at the play cursor.
    virtual std::uint32_t GetStreamPosition() = 0;

    bool Load(const char* path, bool stream);
    bool Play();
    void Stop();
    bool UpdatePlayingFlag();
    bool IsStreaming() const { return (flags_ & kStreamed) != 0; }
    bool IsLooping() const { return (flags_ & kLoopRequested) != 0; }
    bool IsInPlayingList() const { return (flags_ & kInPlayingList) != 0; }
    void SetInPlayingList(bool in);
    bool SetPosition(std::uint32_t position);
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPan(float pan);
    void SetLoop(bool loop);
    void SetStreamLoop(bool loop);
    std::uint32_t GetTotalSize() const { return totalSize_; }
    std::uint32_t GetBytesPerSecond() const { return bytesPerSecond_; }
    std::uint32_t GetDecodePosition() const { return decodePosition_; }
    std::uint32_t GetBufferSize() const { return bufferSize_; }
    float GetPitch() const { return pitch_; }
    float GetVolume() const { return volume_; }
    float GetPan() const { return pan_; }
    std::uint32_t GetPositionIfPlaying();
    std::shared_ptr<IDecoder> GetDecoderAt(std::uint32_t position);
    // Fills n bytes from the decode position; outEnded when the sound ends inside them.
    bool FillFromDecoder(std::uint8_t* destination, std::uint32_t n, bool* outEnded);
    std::uint32_t HalfOf(std::uint32_t cursor) const;

protected:
    static constexpr std::uint8_t kStreamed = 1 << 0;
    static constexpr std::uint8_t kStreamLooping = 1 << 1;
    static constexpr std::uint8_t kLoopRequested = 1 << 2;
    static constexpr std::uint8_t kPlaying = 1 << 3;
    static constexpr std::uint8_t kInPlayingList = 1 << 4;

    // Called whenever the ring starts over: a new fill, a stop.
    virtual void ResetStreamEnd() {}

    std::string name_;
    std::shared_ptr<IDecoder> decoder_;
    std::uint32_t totalSize_ = 0;
    std::uint32_t decodePosition_ = 0;
    std::uint32_t bufferSize_ = 0;
    std::uint32_t bytesPerSecond_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint16_t blockAlign_ = 0;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    std::uint8_t flags_ = 0;
    // Real bytes at the start of the last fill; zeros follow them.
    std::uint32_t filledBytes_ = 0;
    // Set when a decoder failed or fell short: the stream ends there, looping or not.
    bool streamFailed_ = false;
};

} // namespace Velto
