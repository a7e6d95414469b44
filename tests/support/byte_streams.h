#pragma once
// In-memory stand-ins for the engine's byte streams: a reader over a byte
// string and a writer into one. Reads past the end deliver nothing.
#include <string>

#include "io/stream_reader.h"
#include "io/stream_writer.h"

namespace Velto::Test {

class ByteStringReader final : public IStreamReader {
public:
    explicit ByteStringReader(std::string bytes, std::string name = "memory");

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override;
    std::uint32_t Read32(std::int32_t& out) override;
    std::uint32_t Read32(float& out) override;
    std::uint32_t ReadBool(bool& out) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    void SeekRelative(std::int32_t delta) override;
    void Seek(std::uint32_t position) override;
    std::uint32_t Tell() override;
    bool IsEof() override;
    std::uint32_t GetSize() override;
    const char* GetName() override;

private:
    std::string bytes_;
    std::string name_;
    std::uint32_t position_ = 0;
};

class ByteStringWriter final : public IStreamWriter {
public:
    const std::string& Bytes() const { return bytes_; }

    std::uint32_t WriteString(const std::string& text) override;
    std::uint32_t Write64(double value) override;
    std::uint32_t Write32(float value) override;
    std::uint32_t Write8(std::uint8_t value) override;
    std::uint32_t Write16(std::uint16_t value) override;
    std::uint32_t Write32(std::int32_t value) override;
    std::uint32_t Write32(std::uint32_t value) override;
    std::uint32_t Write8(bool value) override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    std::uint32_t WriteCString(const char* text) override;
    std::uint32_t WriteRaw(const std::string& bytes) override;
    std::uint32_t Tell() override;
    std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) override;

private:
    std::string bytes_;
    std::uint32_t position_ = 0;
};

// Passes every call to another reader but hides its type and its in-place
// views, so a reader layered over it takes its general path: the same bytes
// read both ways must give the same results.
class ForwardingReader final : public IStreamReader {
public:
    explicit ForwardingReader(IStreamReader& inner) : inner_(inner) {}

    std::uint32_t ReadU32(std::uint32_t& out) override { return inner_.ReadU32(out); }
    std::uint32_t ReadU16(std::uint16_t& out) override { return inner_.ReadU16(out); }
    std::uint32_t ReadU8(std::uint8_t& out) override { return inner_.ReadU8(out); }
    std::uint32_t ReadU8(std::int8_t& out) override { return inner_.ReadU8(out); }
    std::uint32_t ReadString(std::string& out) override { return inner_.ReadString(out); }
    std::uint32_t Read64(double& out) override { return inner_.Read64(out); }
    std::uint32_t Read32(std::int32_t& out) override { return inner_.Read32(out); }
    std::uint32_t Read32(float& out) override { return inner_.Read32(out); }
    std::uint32_t ReadBool(bool& out) override { return inner_.ReadBool(out); }
    std::uint32_t Read(void* buffer, std::uint32_t count) override { return inner_.Read(buffer, count); }
    void SeekRelative(std::int32_t delta) override { inner_.SeekRelative(delta); }
    void Seek(std::uint32_t position) override { inner_.Seek(position); }
    std::uint32_t Tell() override {
        ++tells;
        return inner_.Tell();
    }
    bool IsEof() override { return inner_.IsEof(); }
    std::uint32_t GetSize() override { return inner_.GetSize(); }
    const char* GetName() override { return inner_.GetName(); }

    // How often the position was asked.
    std::size_t tells = 0;

private:
    IStreamReader& inner_;
};

// Little-endian building blocks for binary fixtures.
std::string LeU32(std::uint32_t value);
std::string LeF32(float value);
// A 32-bit length followed by the bytes.
std::string LeText(const std::string& text);

} // namespace Velto::Test
