#pragma once
// CMemoryStreamReader: an input stream over bytes in memory, its own or a caller's vector.
#include <algorithm>
#include <cstdint>
#include <cstring>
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
    void Seek(std::uint32_t position) override { position_ = std::min(position, GetSize()); }
    std::uint32_t Tell() override { return position_; }
    bool IsEof() override;
    // The source's size at the moment of the call.
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(source_->size()); }
    const char* GetName() override;
    const std::uint8_t* ReadInPlace(std::uint32_t count) override;
    const std::uint8_t* PeekInPlace(std::uint32_t& outCount) override { return PeekBefore(GetSize(), outCount); }

    // The bytes from the position to limit when the source holds them all.
    const std::uint8_t* PeekBefore(std::uint32_t limit, std::uint32_t& outCount) {
        if (position_ > limit || limit > GetSize()) {
            outCount = 0;
            return nullptr;
        }
        outCount = limit - position_;
        return source_->data() + position_;
    }

    // For a view that ends at limit (CBoundedStreamReader): Read of at most the
    // bytes before it. Inline so a small fixed-size read is a bounds check and a copy.
    std::uint32_t ReadBefore(std::uint32_t limit, void* buffer, std::uint32_t count) {
        const std::uint32_t size = static_cast<std::uint32_t>(source_->size());
        const std::uint32_t position = position_;
        if (count != 0 && position < limit && position <= size && count <= limit - position &&
            count <= size - position) {
            std::memcpy(buffer, source_->data() + position, count);
            position_ = position + count;
            return count;
        }
        return ReadBeforeSlow(limit, buffer, count);
    }
    // Replaces out with up to count bytes, as ReadUpTo does.
    std::uint32_t ReadUpTo(std::uint32_t count, std::string& out);

private:
    std::uint32_t Left();
    std::uint32_t ReadBeforeSlow(std::uint32_t limit, void* buffer, std::uint32_t count);

    std::vector<std::uint8_t> ownBytes_;
    const std::vector<std::uint8_t>* source_;
    std::uint32_t position_ = 0;
    std::string name_;
};

} // namespace Velto
