#pragma once
// CMemoryStreamReader: an input stream over bytes in memory, its own or a caller's vector.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/stream_reader.h"

namespace Velto {

class CMemoryStreamReader final : public IStreamReader {
public:
    // Takes up to `count` bytes of the stream into memory with one Read, then lets
    // the stream go. The count is cut to the bytes the stream has left.
    CMemoryStreamReader(std::shared_ptr<IStreamReader> stream, std::uint32_t count, const char* name = nullptr);
    // Reads the caller's vector in place; the vector must outlive the reader.
    explicit CMemoryStreamReader(const std::vector<std::uint8_t>& source, const char* name = nullptr);
    CMemoryStreamReader(const std::vector<std::uint8_t>&& source, const char* name = nullptr) = delete;
    // Reads a copy of the bytes.
    CMemoryStreamReader(const void* bytes, std::uint32_t length, const char* name = nullptr);

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    // A stored count of 0 empties the string; a longer count is cut to the bytes
    // left, and the string holds exactly the bytes delivered.
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override;
    std::uint32_t Read32(std::int32_t& out) override;
    std::uint32_t Read32(float& out) override;
    std::uint32_t ReadBool(bool& out) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    // The sum wraps modulo 2^32 and is then limited to the size, so a step back
    // past the start lands at the end.
    void SeekRelative(std::int32_t delta) override;
    void Seek(std::uint32_t position) override;
    std::uint32_t Tell() override;
    bool IsEof() override;
    // The source's size at the moment of the call.
    std::uint32_t GetSize() override;
    const char* GetName() override;
    const std::uint8_t* ReadInPlace(std::uint32_t count) override;

private:
    std::uint32_t Left();

    std::vector<std::uint8_t> ownBytes_;
    const std::vector<std::uint8_t>* source_;
    std::uint32_t position_ = 0;
    std::string name_;
};

} // namespace Velto
