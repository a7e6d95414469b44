#pragma once
// Apple Lossless decoding, one packet at a time, from the codec's 24-byte
// configuration (the "magic cookie"). Output is interleaved little-endian PCM:
// 2 bytes per sample for 16-bit streams, 3 for 20- and 24-bit (20-bit samples
// left-justified), 4 for 32-bit.
#include <cstdint>

namespace Velto {

class AlacBitReader;

struct ALACSpecificConfig {
    std::uint32_t frameLength = 0;
    std::uint8_t compatibleVersion = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t pb = 0;
    std::uint8_t mb = 0;
    std::uint8_t kb = 0;
    std::uint8_t numChannels = 0;
    std::uint16_t maxRun = 0;
    std::uint32_t maxFrameBytes = 0;
    std::uint32_t avgBitRate = 0;
    std::uint32_t sampleRate = 0;
};

enum : std::int32_t { kAlacNoError = 0, kAlacParamError = -50 };

// Longest frame accepted, so that buffers sized from the cookie stay sane.
constexpr std::uint32_t kAlacMaxFrameLength = 1u << 16;
constexpr std::uint32_t kAlacMaxChannels = 8;

// Skips optional leading "frma" and "alac" atoms (12 bytes each); needs 24
// bytes after them and compatible version 0. 0 when accepted.
std::int32_t AlacCheckCookie(const void* cookie, std::uint32_t size, ALACSpecificConfig& outConfig);

// Bytes of scratch memory Decode needs for this configuration.
std::uint32_t AlacScratchBytes(const ALACSpecificConfig& config);

class AlacDecoder {
public:
    // 0 when the cookie is accepted and its values are usable.
    std::int32_t Init(const void* cookie, std::uint32_t size);
    const ALACSpecificConfig& Config() const { return config_; }

    // Decodes one packet into out (room for framesRequested x channels samples),
    // with at least AlacScratchBytes() of 4-byte aligned scratch. 0 on success.
    std::int32_t Decode(AlacBitReader& bits, std::uint8_t* out, std::uint32_t framesRequested,
                        std::uint32_t channels, void* scratch, std::uint32_t scratchBytes,
                        std::uint32_t* outFramesDecoded);

private:
    ALACSpecificConfig config_;
    bool initialised_ = false;
};

} // namespace Velto
