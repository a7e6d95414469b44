#pragma once
// Core Audio Format files: IMA4 ADPCM decoded here, AAC through the AAC
// library, Apple Lossless through the ALAC kit. Working buffers come from
// the decode-block pool.
#include "audio/decoder.h"

#include <vector>

namespace Velto {

class AlacDecoder;

class cCaffDecoder : public cDecoderBase {
public:
    cCaffDecoder();
    ~cCaffDecoder() override;

    std::shared_ptr<IDecoder> CreateInstance() override;
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override;
    bool Open(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) override;
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetSize() override;
    const SWaveFormat* GetFormat() override;
    const char* GetName() override;

    // The "desc" chunk body.
    struct AudioDescription {
        double sampleRate = 0;
        std::uint32_t formatId = 0;
        std::uint32_t formatFlags = 0;
        std::uint32_t bytesPerPacket = 0;
        std::uint32_t framesPerPacket = 0;
        std::uint32_t channelsPerFrame = 0;
        std::uint32_t bitsPerChannel = 0;
    };
    struct PacketTableHeader {
        std::int64_t numberPackets = 0;
        std::int64_t validFrames = 0;
        std::int32_t primingFrames = 0;
        std::int32_t remainderFrames = 0;
    };
    struct ParseRecord {
        bool hasDescription = false;
        bool hasCookie = false;
        bool hasPacketTable = false;
        bool hasData = false;
        AudioDescription description;
        PacketTableHeader packetTable;
        std::uint32_t tablePosition = 0;
        std::uint32_t tableBytes = 0;
        std::vector<std::uint32_t> packetSizes;
        std::vector<std::uint64_t> packetOffsets;
        std::uint32_t cookiePosition = 0;
        std::uint32_t cookieSize = 0;
        std::vector<std::uint8_t> cookie;
        std::uint32_t dataStart = 0;
        std::uint32_t dataSize = 0;
    };

private:
    bool OpenAac();
    bool ReadIma4(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered);
    bool ReadAlac(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered);
    bool ReadAac(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered);

    std::shared_ptr<IAudioFile> file_;
    SWaveFormat format_;
    ParseRecord parse_;
    std::shared_ptr<AlacDecoder> alac_;
    void* aac_ = nullptr;
    bool aacKeepsMono_ = false;
    std::uint32_t framesPerPacket_ = 0;
    std::uint32_t totalSize_ = 0;
    std::uint32_t frameOffset_ = 0;
    std::uint32_t packetIndex_ = 0;
    std::uint32_t packetCount_ = 0;
    bool opened_ = false;
};

} // namespace Velto
