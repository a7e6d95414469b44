/*
 * Writes binary values to a disk file, with the numeric, string and raw calls all passing through
 * Write. Numbers go out as their bytes in memory, so the file has the byte order of the machine.
 * Open must succeed first; until then Write reports 0xFFFFFFFF.
 */
#include "io/file_stream_writer.h"

#include <algorithm>
#include <cstring>

namespace Velto {

CStreamWriter::CStreamWriter(const std::string& path) : name_(path) {
    std::replace(name_.begin(), name_.end(), '/', '\\');
}

CStreamWriter::~CStreamWriter() {
    file_.Close();
}

// Stores a 32-bit length and then the bytes without a terminator, the layout
// CStreamReader::ReadString expects: "abc" takes 7 bytes, an empty string 4.
std::uint32_t CStreamWriter::WriteString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t lengthCount = Write32(length);
    if (lengthCount != 4 || length == 0)
        return lengthCount;
    return 4 + Write(text.data(), length);
}

std::uint32_t CStreamWriter::Write64(double value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write32(float value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write8(std::uint8_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write16(std::uint16_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write32(std::int32_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write32(std::uint32_t value) { return Write(&value, sizeof(value)); }
std::uint32_t CStreamWriter::Write8(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    return Write(&byte, 1);
}

std::uint32_t CStreamWriter::Write(const void* buffer, std::uint32_t count) {
    return static_cast<std::uint32_t>(file_.Write(buffer, count));
}

// Writes neither a length nor the terminating zero, so the text cannot be read back with
// ReadString.
std::uint32_t CStreamWriter::WriteCString(const char* text) {
    if (!text)
        return 0;
    return Write(text, static_cast<std::uint32_t>(std::strlen(text)));
}

std::uint32_t CStreamWriter::WriteRaw(const std::string& bytes) {
    return Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint32_t CStreamWriter::Tell() {
    return static_cast<std::uint32_t>(file_.Tell());
}

// Suits a field whose value is known only later, such as a size in a header. The file must be open
// for kWrite, since a buffered append stream writes at the end whatever the seek.
std::uint32_t CStreamWriter::WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) {
    const std::int64_t back = file_.Tell();
    file_.Seek(position, 0);
    const std::uint32_t written = Write(buffer, count);
    file_.Seek(back, 0);
    return written;
}

} // namespace Velto
