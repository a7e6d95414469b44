#pragma once
// CBoundedStreamReader: a view of another input stream that ends at a limit,
// so a reader of one part of a stream (a chunk of a binary object stream) can
// never read past that part's end. Positions are the underlying stream's.
#include <algorithm>
#include <cstdint>
#include <string>

#include "io/memory_stream_reader.h"
#include "io/stream_reader.h"

namespace Velto {

class CBoundedStreamReader final : public IStreamReader {
public:
    // The limit is cut to the underlying stream's size.
    CBoundedStreamReader(IStreamReader& stream, std::uint32_t limit);

    void SetLimit(std::uint32_t limit) {
        limit_ = std::min(limit, memory_ != nullptr ? memory_->GetSize() : stream_.GetSize());
    }
    std::uint32_t GetLimit() const { return limit_; }
    std::uint32_t BytesLeft() {
        const std::uint32_t position = Tell();
        return position < limit_ ? limit_ - position : 0;
    }

    // The small reads are inline: over a memory stream they are a bounds check and a copy.
    std::uint32_t ReadU32(std::uint32_t& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t ReadU16(std::uint16_t& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t ReadU8(std::uint8_t& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t ReadU8(std::int8_t& out) override { return Read(&out, sizeof(out)); }
    // A count beyond the limit is cut to the bytes left.
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t Read32(std::int32_t& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t Read32(float& out) override { return Read(&out, sizeof(out)); }
    std::uint32_t ReadBool(bool& out) override {
        std::uint8_t byte = out ? 1 : 0;
        const std::uint32_t count = Read(&byte, 1);
        out = byte != 0;
        return count;
    }
    std::uint32_t Read(void* buffer, std::uint32_t count) override {
        if (memory_ != nullptr)
            return memory_->ReadBefore(limit_, buffer, count);
        return ReadThrough(buffer, count);
    }
    // Seeks stay at or before the limit.
    void SeekRelative(std::int32_t delta) override;
    void Seek(std::uint32_t position) override {
        if (memory_ != nullptr)
            memory_->Seek(std::min(position, limit_));
        else
            stream_.Seek(std::min(position, limit_));
    }
    // Every view's position is the innermost stream's: asked there at once, not level by level.
    std::uint32_t Tell() override { return memory_ != nullptr ? memory_->Tell() : base_.Tell(); }
    bool IsEof() override { return BytesLeft() == 0; }
    // The limit: what value readers take as the stream's end.
    std::uint32_t GetSize() override { return limit_; }
    const char* GetName() override;
    // Over a memory stream holding every byte up to the limit: those from the position.
    const std::uint8_t* PeekInPlace(std::uint32_t& outCount) override {
        if (memory_ != nullptr)
            return memory_->PeekBefore(limit_, outCount);
        outCount = 0;
        return nullptr;
    }
    // Seeks the underlying stream, to either side of the limit.
    void SeekStream(std::uint32_t position) {
        if (memory_ != nullptr)
            memory_->Seek(position);
        else
            stream_.Seek(position);
    }

private:
    std::uint32_t ReadThrough(void* buffer, std::uint32_t count);

    IStreamReader& stream_;
    // The stream under every view of views.
    IStreamReader& base_;
    // The same stream when it is a memory stream, whose reads are inline.
    CMemoryStreamReader* memory_;
    std::uint32_t limit_;
};

} // namespace Velto
