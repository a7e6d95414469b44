/*
 * Reads binary values from a disk file, with the numeric, string and raw calls all passing through
 * Read. The constructor only stores the name, so Open must succeed before data can be read.
 * Results are byte counts, and a count below the size asked for is how a caller notices the end or
 * an error.
 */
#include "io/file_stream_reader.h"

#include <algorithm>

namespace Velto {

CStreamReader::CStreamReader(const std::string& path) : name_(path) {
    std::replace(name_.begin(), name_.end(), '/', '\\');
}

CStreamReader::~CStreamReader() {
    file_.Close();
}

bool CStreamReader::Open(int /*hint*/) {
    if (!file_.Open(name_, FileHandle::kRead, FileHandle::kBuffered))
        return false;
    // Taken once at opening; GetSize and the limit in ReadString rely on this value.
    size_ = static_cast<std::uint32_t>(file_.GetSize());
    return true;
}

std::uint32_t CStreamReader::ReadU32(std::uint32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::ReadU16(std::uint16_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::ReadU8(std::uint8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::ReadU8(std::int8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::Read64(double& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::Read32(std::int32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::Read32(float& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReader::ReadBool(bool& out) {
    // Starts from the current value, so a failed read leaves it unchanged; any non-zero byte
    // becomes true.
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t count = Read(&byte, 1);
    out = byte != 0;
    return count;
}

std::uint32_t CStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = ReadU32(length);
    if (length == 0) {
        out.clear();
        return lengthCount;
    }
    // A damaged count must not allocate far beyond the file.
    const std::uint32_t position = Tell();
    const std::uint32_t left = size_ > position ? size_ - position : 0;
    out.resize(std::min(length, left));
    // With a stored count of 1000 and 10 bytes left, the string gets 10 bytes and the result is
    // 14.
    const std::uint32_t got = out.empty() ? 0 : Read(out.data(), static_cast<std::uint32_t>(out.size()));
    out.resize(got);
    return lengthCount + got;
}

std::uint32_t CStreamReader::Read(void* buffer, std::uint32_t count) {
    const std::int32_t got = file_.Read(buffer, count);
    // A negative error result becomes 0, so callers can add counts without wrapping.
    return got > 0 ? static_cast<std::uint32_t>(got) : 0;
}

void CStreamReader::SeekRelative(std::int32_t delta) { file_.Seek(delta, 1); }
void CStreamReader::Seek(std::uint32_t position) { file_.Seek(position, 0); }
std::uint32_t CStreamReader::Tell() { return static_cast<std::uint32_t>(file_.Tell()); }
bool CStreamReader::IsEof() { return file_.Eof(); }
std::uint32_t CStreamReader::GetSize() { return size_; }
const char* CStreamReader::GetName() { return name_.c_str(); }

} // namespace Velto
