/*
 * Declares a decoder that keeps a shared file open and tracks a window of sample bytes within it.
 */
#pragma once
// RIFF WAVE files holding integer PCM, played in the file's own sample format.
#include "audio/decoder.h"

namespace Velto {

class cWaveDecoder : public cDecoderBase {
public:
    std::shared_ptr<IDecoder> CreateInstance() override;
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override;
    bool Open(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) override;
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetSize() override;
    const SWaveFormat* GetFormat() override;
    const char* GetName() override;

private:
    std::shared_ptr<IAudioFile> file_;
    // GetFormat returns the address of this member, so that pointer lasts only as long as the
    // decoder, and Close resets what it shows.
    SWaveFormat format_;
    std::uint32_t dataSize_ = 0;
    std::uint32_t dataStart_ = 0;
    std::uint32_t position_ = 0;
};

} // namespace Velto
