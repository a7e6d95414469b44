/*
 * Declares a decoder that turns a compressed Ogg stream into PCM behind the common decoder
 * interface, with its library data held behind a pointer.
 */
#pragma once
// Ogg Vorbis through the Vorbis file library, as 16-bit signed PCM.
#include "audio/decoder.h"

namespace Velto {

class cVorbisDecoder : public cDecoderBase {
public:
    cVorbisDecoder();
    ~cVorbisDecoder() override;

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
    // Only declared here, so the destructor must be defined where this type is complete:
    // unique_ptr cannot delete an incomplete type.
    struct LibraryState;

    std::shared_ptr<IAudioFile> file_;
    std::unique_ptr<LibraryState> state_;
    SWaveFormat format_;
    std::uint32_t totalSize_ = 0;
    bool opened_ = false;
};

} // namespace Velto
