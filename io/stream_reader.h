#pragma once
// Input byte stream: every byte the engine loads passes through one of these.
// Values are little-endian, unaligned. Every read returns the bytes it
// delivered; a short fixed-size read copies only those and leaves the rest
// of the destination as it was.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class IStreamReader {
public:
    virtual ~IStreamReader() = default;

    virtual std::uint32_t ReadU32(std::uint32_t& out) = 0;
    virtual std::uint32_t ReadU16(std::uint16_t& out) = 0;
    virtual std::uint32_t ReadU8(std::uint8_t& out) = 0;
    virtual std::uint32_t ReadU8(std::int8_t& out) = 0;
    // Length-prefixed: a 32-bit byte count, then the bytes. Result is count bytes + string bytes.
    virtual std::uint32_t ReadString(std::string& out) = 0;
    virtual std::uint32_t Read64(double& out) = 0;
    virtual std::uint32_t Read32(std::int32_t& out) = 0;
    virtual std::uint32_t Read32(float& out) = 0;
    virtual std::uint32_t ReadBool(bool& out) = 0;
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual void SeekRelative(std::int32_t delta) = 0;
    virtual void Seek(std::uint32_t position) = 0;
    virtual std::uint32_t Tell() = 0;
    virtual bool IsEof() = 0;
    virtual std::uint32_t GetSize() = 0;
    // A file path, a package entry name, or empty.
    virtual const char* GetName() = 0;
    // For a reader whose bytes lie in memory: the next count bytes in place, read past,
    // valid until the stream changes. Null, and nothing read, when the reader has no such
    // view or fewer than count bytes are left.
    virtual const std::uint8_t* ReadInPlace(std::uint32_t) { return nullptr; }
    // For such a reader: the bytes from the position to GetSize() in place, not read
    // past, valid until the stream changes. Null when the reader has no such view or
    // its position or size is not one a Seek to Tell() would leave as it is.
    virtual const std::uint8_t* PeekInPlace(std::uint32_t& outCount) {
        outCount = 0;
        return nullptr;
    }
};

// Reads up to count bytes, growing the destination as bytes arrive, so a stored
// count that the stream cannot back never becomes an allocation of that size.
// Replaces the destination's contents; answers the bytes read.
std::uint32_t ReadUpTo(IStreamReader& reader, std::uint32_t count, std::string& out);
std::uint32_t ReadUpTo(IStreamReader& reader, std::uint32_t count, std::vector<std::uint8_t>& out);

} // namespace Velto
