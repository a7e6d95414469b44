#pragma once
// CBoundedStreamReader: a view of another input stream that ends at a limit,
// so a reader of one part of a stream (a chunk of a binary object stream) can
// never read past that part's end. Positions are the underlying stream's.
#include <cstdint>
#include <string>

#include "io/stream_reader.h"

namespace Velto {

class CBoundedStreamReader final : public IStreamReader {
public:
    // The limit is cut to the underlying stream's size.
    CBoundedStreamReader(IStreamReader& stream, std::uint32_t limit);

    void SetLimit(std::uint32_t limit);
    std::uint32_t GetLimit() const { return limit_; }
    std::uint32_t BytesLeft();

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    // A count beyond the limit is cut to the bytes left.
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override;
    std::uint32_t Read32(std::int32_t& out) override;
    std::uint32_t Read32(float& out) override;
    std::uint32_t ReadBool(bool& out) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    // Seeks stay at or before the limit.
    void SeekRelative(std::int32_t delta) override;
    void Seek(std::uint32_t position) override;
    std::uint32_t Tell() override;
    bool IsEof() override;
    // The limit: what value readers take as the stream's end.
    std::uint32_t GetSize() override;
    const char* GetName() override;

private:
    IStreamReader& stream_;
    std::uint32_t limit_;
};

} // namespace Velto
