#include "io/bounded_stream_reader.h"

#include <algorithm>

namespace Velto {

CBoundedStreamReader::CBoundedStreamReader(IStreamReader& stream, std::uint32_t limit) : stream_(stream), limit_(0) {
    SetLimit(limit);
}

void CBoundedStreamReader::SetLimit(std::uint32_t limit) { limit_ = std::min(limit, stream_.GetSize()); }

std::uint32_t CBoundedStreamReader::BytesLeft() {
    const std::uint32_t position = stream_.Tell();
    return position < limit_ ? limit_ - position : 0;
}

std::uint32_t CBoundedStreamReader::Read(void* buffer, std::uint32_t count) {
    const std::uint32_t allowed = std::min(count, BytesLeft());
    return allowed > 0 ? stream_.Read(buffer, allowed) : 0;
}

std::uint32_t CBoundedStreamReader::ReadU32(std::uint32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::ReadU16(std::uint16_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::ReadU8(std::uint8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::ReadU8(std::int8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::Read64(double& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::Read32(std::int32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CBoundedStreamReader::Read32(float& out) { return Read(&out, sizeof(out)); }

std::uint32_t CBoundedStreamReader::ReadBool(bool& out) {
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t count = Read(&byte, 1);
    out = byte != 0;
    return count;
}

std::uint32_t CBoundedStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = ReadU32(length);
    if (lengthCount < 4 || length == 0) {
        out.clear();
        return lengthCount;
    }
    // The underlying size may be a claim (a compressed stream's header): grow as bytes arrive.
    return lengthCount + ReadUpTo(stream_, std::min(length, BytesLeft()), out);
}

void CBoundedStreamReader::SeekRelative(std::int32_t delta) {
    const std::int64_t target = static_cast<std::int64_t>(stream_.Tell()) + delta;
    Seek(static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, limit_)));
}

void CBoundedStreamReader::Seek(std::uint32_t position) { stream_.Seek(std::min(position, limit_)); }
std::uint32_t CBoundedStreamReader::Tell() { return stream_.Tell(); }
bool CBoundedStreamReader::IsEof() { return BytesLeft() == 0; }
std::uint32_t CBoundedStreamReader::GetSize() { return limit_; }
const char* CBoundedStreamReader::GetName() { return stream_.GetName(); }

} // namespace Velto
