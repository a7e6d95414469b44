#include "io/memory_stream_writer.h"

namespace Velto {
namespace {
constexpr std::size_t kInitialReserve = 4096;
}

CMemoryStreamWriter::CMemoryStreamWriter() : target_(&ownBytes_) {
    ownBytes_.reserve(kInitialReserve);
}

CMemoryStreamWriter::CMemoryStreamWriter(std::vector<std::uint8_t>& target) : target_(&target) {
    if (target.empty())
        target.reserve(kInitialReserve);
}

std::uint32_t CMemoryStreamWriter::Write(const void* buffer, std::uint32_t count) {
    AppendInline(buffer, count);
    return count;
}

std::uint32_t CMemoryStreamWriter::Append(const void* buffer, std::uint32_t count) {
    return Write(buffer, count);
}

std::uint32_t CMemoryStreamWriter::WriteString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    Write(&length, sizeof(length));
    return 4 + Write(text.data(), length);
}

std::uint32_t CMemoryStreamWriter::Write64(double value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write32(float value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write8(std::uint8_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write16(std::uint16_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write32(std::int32_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write32(std::uint32_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CMemoryStreamWriter::Write8(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    return Write(&byte, 1);
}

std::uint32_t CMemoryStreamWriter::WriteCString(const char* text) {
    return text ? Write(text, static_cast<std::uint32_t>(std::strlen(text))) : 0;
}

std::uint32_t CMemoryStreamWriter::WriteRaw(const std::string& bytes) {
    return Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint32_t CMemoryStreamWriter::Tell() {
    return static_cast<std::uint32_t>(target_->size());
}

std::uint32_t CMemoryStreamWriter::WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) {
    return PatchInline(buffer, count, position);
}

} // namespace Velto
