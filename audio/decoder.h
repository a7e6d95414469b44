#pragma once
// Decoders turn an audio file into PCM that the sound device plays directly.
#include <cstdint>
#include <memory>

namespace Velto {

class IAudioFile;

// Laid out like the device's wave format record: 18 bytes, little-endian.
#pragma pack(push, 1)
struct SWaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(SWaveFormat) == 18);

constexpr std::uint16_t kWaveFormatPcm = 1;

class IDecoder {
public:
    virtual ~IDecoder() = default;
    // A new, unopened decoder of the same class.
    virtual std::shared_ptr<IDecoder> CreateInstance() = 0;
    // Leaves the file position where it was.
    virtual bool CanDecode(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual bool Open(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual void Close() = 0;
    // Callers Seek (or have just opened) before every Read; outDelivered gets
    // the PCM bytes written to destination.
    virtual bool Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) = 0;
    virtual bool Seek(std::uint32_t position) = 0;
    virtual std::uint32_t GetSize() = 0;
    virtual const SWaveFormat* GetFormat() = 0;
    virtual const char* GetName() = 0;
};

} // namespace Velto
