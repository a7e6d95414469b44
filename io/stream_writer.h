#pragma once
// Output byte stream: every byte the engine saves passes through one of these.
// Values are written little-endian, unaligned; results are byte counts.
#include <cstdint>
#include <string>

namespace Velto {

class IStreamWriter {
public:
    // Finishes and releases the target.
    virtual ~IStreamWriter() = default;

    // The 32-bit length, then the bytes when the length went out and is above 0.
    virtual std::uint32_t WriteString(const std::string& text) = 0;
    virtual std::uint32_t Write64(double value) = 0;
    virtual std::uint32_t Write32(float value) = 0;
    virtual std::uint32_t Write8(std::uint8_t value) = 0;
    virtual std::uint32_t Write16(std::uint16_t value) = 0;
    virtual std::uint32_t Write32(std::int32_t value) = 0;
    virtual std::uint32_t Write32(std::uint32_t value) = 0;
    virtual std::uint32_t Write8(bool value) = 0;
    virtual std::uint32_t Write(const void* buffer, std::uint32_t count) = 0;
    // The characters without terminator; nothing for a null pointer.
    virtual std::uint32_t WriteCString(const char* text) = 0;
    // The bytes without a length.
    virtual std::uint32_t WriteRaw(const std::string& bytes) = 0;
    virtual std::uint32_t Tell() = 0;
    // Overwrites bytes at an absolute position.
    virtual std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) = 0;
};

} // namespace Velto
