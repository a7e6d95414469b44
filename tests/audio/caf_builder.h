/*
 * Every helper returns a plain byte string, and CafFile joins finished chunks in the order given
 * without checking that they fit together. A test can therefore leave out, reorder or falsify a
 * chunk. For AAC, SplitAdts cuts an ADTS stream into raw packets and a two-byte decoder config,
 * and AacCaf wraps them again with a packet table whose sizes must follow the order of the packets
 * in the data chunk.
 */
#pragma once
// Builds Core Audio Format files chunk by chunk (big-endian), for refusal
// cases and to wrap AAC packets that ffmpeg cannot put in this container.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {

// Filled from the last byte backwards, keeping only the low bytes that fit: 5000 in 8 bytes is six
// zeros, then 0x13 0x88.
inline std::string BigEndianBytes(std::uint64_t value, int bytes) {
    std::string out(std::size_t(bytes), '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[std::size_t(i)] = char(value & 0xFF);
    return out;
}

// The size field counts the body alone, not the 12 bytes of type and size before it.
inline std::string CafChunk(const char* type, const std::string& body) {
    return std::string(type, 4) + BigEndianBytes(body.size(), 8) + body;
}

inline std::string CafDescription(double rate, const char* formatId, std::uint32_t flags,
                                  std::uint32_t bytesPerPacket, std::uint32_t framesPerPacket,
                                  std::uint32_t channels, std::uint32_t bits) {
    std::uint64_t rateBits;
    // Copies the bit pattern, so a NaN rate reaches the file as it is.
    std::memcpy(&rateBits, &rate, 8);
    return CafChunk("desc", BigEndianBytes(rateBits, 8) + std::string(formatId, 4) + BigEndianBytes(flags, 4) +
                                BigEndianBytes(bytesPerPacket, 4) + BigEndianBytes(framesPerPacket, 4) +
                                BigEndianBytes(channels, 4) + BigEndianBytes(bits, 4));
}

inline std::string CafPacketTable(const std::vector<std::uint32_t>& sizes, std::int64_t validFrames,
                                  std::int32_t priming, std::int32_t remainder) {
    std::string body = BigEndianBytes(sizes.size(), 8) + BigEndianBytes(std::uint64_t(validFrames), 8) +
                       BigEndianBytes(std::uint32_t(priming), 4) + BigEndianBytes(std::uint32_t(remainder), 4);
    // Sizes are written in base 128, top group first, with 0x80 on each byte but the last. 300
    // yields 0x2C, then 0x82 goes in front of it. The do-while still writes one byte for size 0.
    for (std::uint32_t size : sizes) {
        std::string groups;
        do {
            groups.insert(groups.begin(), char((size & 0x7F) | (groups.empty() ? 0 : 0x80)));
            size >>= 7;
        } while (size);
        body += groups;
    }
    return CafChunk("pakt", body);
}

// The four bytes before the packets are the chunk's edit count and are included in its size.
inline std::string CafData(const std::string& packets) {
    return CafChunk("data", std::string(4, '\0') + packets);
}

inline std::string CafFile(const std::vector<std::string>& chunks, std::uint16_t version = 1,
                           std::uint16_t flags = 0) {
    std::string file = "caff" + BigEndianBytes(version, 2) + BigEndianBytes(flags, 2);
    for (const std::string& chunk : chunks)
        file += chunk;
    return file;
}

// AAC in CAF: ffmpeg encodes ADTS, the test moves the raw packets into a CAF
// with an elementary-stream descriptor as its cookie, as other writers do.
struct AdtsStream {
    std::vector<std::string> packets;
    std::string audioSpecificConfig;
};

inline AdtsStream SplitAdts(const std::string& adts) {
    AdtsStream out;
    std::size_t at = 0;
    while (at + 7 <= adts.size()) {
        const auto* h = reinterpret_cast<const std::uint8_t*>(adts.data() + at);
        if (h[0] != 0xFF || (h[1] & 0xF0) != 0xF0)
            break;
        const bool crc = !(h[1] & 1);
        const std::size_t length = (std::size_t(h[3] & 3) << 11) | (std::size_t(h[4]) << 3) | (h[5] >> 5);
        const std::size_t header = crc ? 9 : 7;
        // A length below the header size would underflow the substr count below, and a zero would
        // never advance. A frame cut off at the end is dropped.
        if (length < header || at + length > adts.size())
            break;
        if (out.audioSpecificConfig.empty()) {
            // For AAC-LC, 44100 Hz, stereo the fields are 2, 4 and 2, which pack into 0x12 0x10.
            // The first frame speaks for the whole stream.
            const unsigned objectType = ((h[2] >> 6) & 3) + 1;
            const unsigned rateIndex = (h[2] >> 2) & 15;
            const unsigned channels = ((h[2] & 1) << 2) | (h[3] >> 6);
            out.audioSpecificConfig = {char((objectType << 3) | (rateIndex >> 1)),
                                       char(((rateIndex & 1) << 7) | (channels << 3))};
        }
        out.packets.push_back(adts.substr(at + header, length - header));
        at += length;
    }
    return out;
}

// The length takes four bytes, but only the last one carries a value, so the body must stay under
// 128 bytes.
inline std::string Descriptor(std::uint8_t tag, const std::string& body) {
    return std::string(1, char(tag)) + char(0x80) + char(0x80) + char(0x80) + char(body.size()) + body;
}

inline std::string EsdsCookie(const std::string& config) {
    const std::string decoderConfig =
        Descriptor(0x04, std::string("\x40\x15", 2) + std::string(11, '\0') + Descriptor(0x05, config));
    return Descriptor(0x03, std::string(3, '\0') + decoderConfig + Descriptor(0x06, "\x02"));
}

inline std::string AacCaf(const AdtsStream& stream, double rate, std::uint32_t channels, std::int64_t sourceFrames,
                   bool withCookie = true) {
    std::vector<std::uint32_t> sizes;
    std::string data;
    for (const std::string& p : stream.packets) {
        sizes.push_back(std::uint32_t(p.size()));
        data += p;
    }
    const std::int64_t frames = std::int64_t(stream.packets.size()) * 1024;
    std::vector<std::string> chunks = {CafDescription(rate, "aac ", 2, 0, 1024, channels, 0)};
    if (withCookie)
        chunks.push_back(CafChunk("kuki", EsdsCookie(stream.audioSpecificConfig)));
    // Priming, valid frames and remainder add up to all coded frames: 27 packets hold 27648, so
    // 26460 source frames leave 27648 - 1024 - 26460 = 164.
    chunks.push_back(CafPacketTable(sizes, sourceFrames, 1024, std::int32_t(frames - 1024 - sourceFrames)));
    chunks.push_back(CafData(data));
    return CafFile(chunks);
}

} // namespace Velto::Test
