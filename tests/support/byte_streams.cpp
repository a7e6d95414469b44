#include "support/byte_streams.h"

#include <algorithm>
#include <cstring>

namespace Velto::Test {

StringStreamReader::StringStreamReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

std::uint32_t StringStreamReader::Read(void* buffer, std::uint32_t count) {
    std::size_t available = std::min<std::size_t>(count, bytes_.size() - position_);
    if (available) std::memcpy(buffer, bytes_.data() + position_, available);
    position_ += available;
    return static_cast<std::uint32_t>(available);
}

std::uint32_t StringStreamReader::ReadU32(std::uint32_t& out) { return Read(&out, 4); }
std::uint32_t StringStreamReader::ReadU16(std::uint16_t& out) { return Read(&out, 2); }
std::uint32_t StringStreamReader::ReadU8(std::uint8_t& out) { return Read(&out, 1); }
std::uint32_t StringStreamReader::ReadU8(std::int8_t& out) { return Read(&out, 1); }
std::uint32_t StringStreamReader::Read64(double& out) { return Read(&out, 8); }
std::uint32_t StringStreamReader::Read32(std::int32_t& out) { return Read(&out, 4); }
std::uint32_t StringStreamReader::Read32(float& out) { return Read(&out, 4); }

std::uint32_t StringStreamReader::ReadBool(bool& out) {
    std::uint8_t value = 0;
    std::uint32_t count = Read(&value, 1);
    if (count) out = value != 0;
    return count;
}

std::uint32_t StringStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    std::uint32_t count = ReadU32(length);
    if (count != 4) return count;
    length = static_cast<std::uint32_t>(std::min<std::size_t>(length, bytes_.size() - position_));
    out.assign(bytes_, position_, length);
    position_ += length;
    return count + length;
}

void StringStreamReader::SeekRelative(std::int32_t delta) {
    auto target = static_cast<std::int64_t>(position_) + delta;
    position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(bytes_.size())));
}
void StringStreamReader::Seek(std::uint32_t position) { position_ = std::min<std::size_t>(position, bytes_.size()); }
std::uint32_t StringStreamReader::Tell() { return static_cast<std::uint32_t>(position_); }
bool StringStreamReader::IsEof() { return position_ >= bytes_.size(); }
std::uint32_t StringStreamReader::GetSize() { return static_cast<std::uint32_t>(bytes_.size()); }
const char* StringStreamReader::GetName() { return name_.c_str(); }

} // namespace Velto::Test
