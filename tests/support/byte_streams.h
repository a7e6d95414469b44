#pragma once
// A read-only stream over bytes held in memory, for tests that feed decoders
// and parsers without touching the disk.
#include "io/stream_reader.h"

#include <memory>
#include <string>

namespace Velto::Test {

class StringStreamReader : public IStreamReader {
public:
    explicit StringStreamReader(std::string bytes, std::string name = "memory");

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
    bool eof_ = false;
};

std::shared_ptr<IStreamReader> MakeStringStream(std::string bytes, std::string name = "memory");

} // namespace Velto::Test
