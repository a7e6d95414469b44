#pragma once
// CCompressedStreamWriter: collects everything written to it, then emits the
// compressed form into the target writer.
#include <cstdint>
#include <memory>
#include <string>

#include "io/stream_writer.h"

namespace Velto {

class IDynamicBuffer;

class CCompressedStreamWriter final : public IStreamWriter {
public:
    // Without a work buffer the writer makes one of 128 bytes. A buffer handed
    // in keeps the collected bytes and the compressed scratch afterwards.
    explicit CCompressedStreamWriter(std::shared_ptr<IStreamWriter> target,
                                     std::shared_ptr<IDynamicBuffer> workBuffer = nullptr);
    // Finishes when Finish has not run yet.
    ~CCompressedStreamWriter() override;

    // Emits the compressed form once and releases the target and the buffer.
    // False when a block could not be compressed or the target took fewer bytes
    // than given: the output is then short. Later calls answer the first result.
    bool Finish();

    std::uint32_t WriteString(const std::string& text) override;
    std::uint32_t Write64(double value) override;
    std::uint32_t Write32(float value) override;
    std::uint32_t Write8(std::uint8_t value) override;
    std::uint32_t Write16(std::uint16_t value) override;
    std::uint32_t Write32(std::int32_t value) override;
    std::uint32_t Write32(std::uint32_t value) override;
    std::uint32_t Write8(bool value) override;
    // Returns the count; 0 when the collected bytes would no longer fit the format's 32-bit total.
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    std::uint32_t WriteCString(const char* text) override;
    std::uint32_t WriteRaw(const std::string& bytes) override;
    std::uint32_t Tell() override;
    // Overwrites collected bytes, extending the collection (zero-filling a gap)
    // when the range ends beyond it. Returns the collected length afterwards.
    std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) override;

private:
    bool Reserve(std::uint64_t needed, bool exact);

    std::shared_ptr<IStreamWriter> target_;
    std::shared_ptr<IDynamicBuffer> buffer_;
    std::uint32_t length_ = 0;
    bool finished_ = false;
    bool result_ = true;
};

} // namespace Velto
