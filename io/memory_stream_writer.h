#pragma once
// CMemoryStreamWriter: an output stream appending to a byte vector, its own or a caller's.
#include <cstdint>
#include <string>
#include <vector>

#include "io/stream_writer.h"

namespace Velto {

class CMemoryStreamWriter : public IStreamWriter {
public:
    // Writes to its own bytes, 4096 reserved.
    CMemoryStreamWriter();
    // Appends to the caller's vector, which must outlive the writer; an empty one gets 4096 reserved.
    explicit CMemoryStreamWriter(std::vector<std::uint8_t>& target);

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
    // The target's size, bytes it held before the writer included.
    std::uint32_t Tell() override;
    // Patches bytes written earlier and never grows the target: a range that
    // does not lie inside it writes nothing and returns 0.
    std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) override;
    // Appends exactly like Write.
    virtual std::uint32_t Append(const void* buffer, std::uint32_t count);

    const std::vector<std::uint8_t>& GetBytes() const { return *target_; }

private:
    std::vector<std::uint8_t> ownBytes_;
    std::vector<std::uint8_t>* target_;
};

} // namespace Velto
