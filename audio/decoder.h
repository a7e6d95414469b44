#pragma once
// Decoders turn an audio file into PCM that the sound device plays directly.
// Every decoder shares a process-wide pool of decode blocks, kept while any
// decoder object exists.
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

class cDecoderBase : public IDecoder {
public:
    cDecoderBase();
    ~cDecoderBase() override;
    cDecoderBase(const cDecoderBase&) = delete;
    cDecoderBase& operator=(const cDecoderBase&) = delete;
};

// Freed blocks are cached up to this many payload bytes.
constexpr std::uint32_t kDecodeBlockCacheLimit = 0x80000;

void* AllocDecodeBlock(std::uint32_t payloadBytes);
void FreeDecodeBlock(void* payload);
void FreeDecodeBlocks();
// Payload bytes on the free list.
std::uint32_t CachedDecodeBlockBytes();

// Returns a pool block when it goes out of scope.
class ScopedDecodeBlock {
public:
    explicit ScopedDecodeBlock(std::uint32_t payloadBytes) : payload_(AllocDecodeBlock(payloadBytes)) {}
    ~ScopedDecodeBlock() { FreeDecodeBlock(payload_); }
    ScopedDecodeBlock(const ScopedDecodeBlock&) = delete;
    ScopedDecodeBlock& operator=(const ScopedDecodeBlock&) = delete;

    std::uint8_t* Bytes() const { return static_cast<std::uint8_t*>(payload_); }

private:
    void* payload_;
};

} // namespace Velto
