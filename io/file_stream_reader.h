#pragma once
// CStreamReader: an input stream over a disk file, read through the buffered C stream.
#include <string>

#include "io/file_handle.h"
#include "io/stream_reader.h"

namespace Velto {

class CStreamReader final : public IStreamReader {
public:
    // Keeps the path with backslashes for slashes; opens nothing yet.
    explicit CStreamReader(const std::string& path);
    ~CStreamReader() override;

    // Opens the file for reading and records its size. The hint has no effect.
    bool Open(int hint = 0);

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    // A stored count of 0 empties the string. A longer count is cut to the bytes
    // left in the file, and the string holds exactly the bytes delivered.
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
    std::string name_;
    FileHandle file_;
    std::uint32_t size_ = 0;
};

} // namespace Velto
