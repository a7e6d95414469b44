#pragma once
// A sound buffer over a DirectSound secondary buffer.
#include "audio/sound_buffer.h"

namespace Velto {

class IDirectSoundBuffer;

class cDSSoundBuffer : public cSoundBuffer {
public:
    cDSSoundBuffer();
    ~cDSSoundBuffer() override;

    std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem* system) override;
    void Unload() override;
    bool UpdateStreaming() override;
    bool CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const SWaveFormat* format) override;
    std::uint32_t FillWhole(std::uint32_t position, const std::shared_ptr<IDecoder>& decoder) override;
    void SetHardwarePosition(std::uint32_t position) override;
    void ApplyPan() override;
    void ApplyVolume() override;
    void ApplyPitch() override;
    void HardwarePlay(bool loop) override;
    void HardwareStopAndRewind() override;
    bool IsCreated() override;
    bool IsHardwarePlaying() override;
    std::uint32_t GetHardwareCursor() override;
    std::uint32_t GetStreamPosition() override;

private:
    void ResetStreamEnd() override;
    void ReleaseBuffer();

    IDirectSoundBuffer* buffer_ = nullptr;
    std::uint8_t watchedHalf_ = 0;
    std::uint32_t firstHalfPosition_ = 0;
    std::uint32_t secondHalfPosition_ = 0;
    // Once a non-looping stream's last bytes are in the ring: the half holding
    // them, the ring offset just past them, and whether the cursor got there.
    bool ending_ = false;
    bool reachedEndHalf_ = false;
    std::uint32_t endHalf_ = 0;
    std::uint32_t endOffset_ = 0;
};

} // namespace Velto
