#pragma once
// Builds Core Audio Format files chunk by chunk (big-endian), for refusal
// cases and to wrap AAC packets that ffmpeg cannot put in this container.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {

inline std::string BigEndianBytes(std::uint64_t value, int bytes) {
    std::string out(std::size_t(bytes), '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[std::size_t(i)] = char(value & 0xFF);
    return out;
}

inline std::string CafChunk(const char* type, const std::string& body) {
    return std::string(type, 4) + BigEndianBytes(body.size(), 8) + body;
}

inline std::string CafDescription(double rate, const char* formatId, std::uint32_t flags,
                                  std::uint32_t bytesPerPacket, std::uint32_t framesPerPacket,
                                  std::uint32_t channels, std::uint32_t bits) {
    std::uint64_t rateBits;
    std::memcpy(&rateBits, &rate, 8);
    return CafChunk("desc", BigEndianBytes(rateBits, 8) + std::string(formatId, 4) + BigEndianBytes(flags, 4) +
                                BigEndianBytes(bytesPerPacket, 4) + BigEndianBytes(framesPerPacket, 4) +
                                BigEndianBytes(channels, 4) + BigEndianBytes(bits, 4));
}

inline std::string CafPacketTable(const std::vector<std::uint32_t>& sizes, std::int64_t validFrames,
                                  std::int32_t priming, std::int32_t remainder) {
    std::string body = BigEndianBytes(sizes.size(), 8) + BigEndianBytes(std::uint64_t(validFrames), 8) +
                       BigEndianBytes(std::uint32_t(priming), 4) + BigEndianBytes(std::uint32_t(remainder), 4);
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

} // namespace Velto::Test
