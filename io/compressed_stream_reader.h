#pragma once
// CCompressedStreamReader: decodes the compressed stream block by block from
// another reader, with seeking. Damaged or truncated input ends the data early
// and sets HasError; no byte is ever delivered that was not decoded.
#include <cstdint>
#include <memory>
#include <string>

#include "io/stream_reader.h"

namespace Velto {

class IDynamicBuffer;

class CCompressedStreamReader final : public IStreamReader {
public:
    // Reads the header at once. Without a work buffer the reader makes its own;
    // a buffer handed in is grown to the stream's needs and may be shared across streams.
    explicit CCompressedStreamReader(std::shared_ptr<IStreamReader> source,
                                     std::shared_ptr<IDynamicBuffer> workBuffer = nullptr);

    // True once the header or a block was refused, or the blocks ended before the total size.
    bool HasError() const { return error_; }

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    // The string is filled only when its whole length lies within the stream;
    // otherwise it is emptied and the result counts only the length bytes read.
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override;
    std::uint32_t Read32(std::int32_t& out) override;
    std::uint32_t Read32(float& out) override;
    std::uint32_t ReadBool(bool& out) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    // Limited to 0..total size.
    void SeekRelative(std::int32_t delta) override;
    // Limited to the total size. Backwards past the current block it re-reads
    // from the first block; forwards it skips whole blocks without decoding.
    void Seek(std::uint32_t position) override;
    std::uint32_t Tell() override { return position_; }
    bool IsEof() override { return position_ == totalSize_; }
    std::uint32_t GetSize() override { return totalSize_; }
    const char* GetName() override;

private:
    bool ReadBlockHeader(std::uint32_t& compressedSize, std::uint32_t& rawSize);
    // Decodes into `destination` when given (the block is then not kept), else into the work buffer.
    bool LoadBlock(std::uint32_t compressedSize, std::uint32_t rawSize, std::uint8_t* destination);
    bool Decode(std::uint32_t compressedSize, std::uint32_t rawSize, std::uint8_t* destination);
    bool RedecodeIntoBuffer();
    void Fail(const char* what);

    std::shared_ptr<IStreamReader> source_;
    std::shared_ptr<IDynamicBuffer> buffer_;
    std::uint32_t blockSize_ = 0;
    std::uint32_t totalSize_ = 0;
    std::uint32_t maxCompressedSize_ = 0;
    std::uint32_t currentLength_ = 0;
    std::uint32_t offset_ = 0;
    std::uint32_t position_ = 0;
    std::uint32_t blockStart_ = 0;
    // Where the current block's stored bytes lie in the source, to decode it again.
    std::uint32_t blockSourcePosition_ = 0;
    std::uint32_t blockCompressedSize_ = 0;
    bool blockInBuffer_ = true;
    bool error_ = false;
};

} // namespace Velto
