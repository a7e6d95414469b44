#include "support/byte_streams.h"

#include <algorithm>
#include <cstring>

namespace Velto::Test {

StringStreamReader::StringStreamReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

std::uint32_t StringStreamReader::Read(void* buffer, std::uint32_t count) {
    const std::uint32_t size = GetSize();
    const std::uint32_t available = position_ < size ? size - position_ : 0;
    const std::uint32_t n = std::min(count, available);
    if (n)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (n < count)
        eof_ = true;
    return n;
}

template <typename T>
static std::uint32_t ReadValue(StringStreamReader& s, T& out) {
    unsigned char raw[sizeof(T)];
    const std::uint32_t n = s.Read(raw, sizeof(T));
    if (n == sizeof(T))
        std::memcpy(&out, raw, sizeof(T));
    return n;
}

std::uint32_t StringStreamReader::ReadU32(std::uint32_t& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::ReadU16(std::uint16_t& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::ReadU8(std::uint8_t& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::ReadU8(std::int8_t& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::Read64(double& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::Read32(std::int32_t& out) { return ReadValue(*this, out); }
std::uint32_t StringStreamReader::Read32(float& out) { return ReadValue(*this, out); }

std::uint32_t StringStreamReader::ReadBool(bool& out) {
    std::uint8_t v = 0;
    const std::uint32_t n = ReadU8(v);
    if (n == 1)
        out = v != 0;
    return n;
}

std::uint32_t StringStreamReader::ReadString(std::string& out) {
    std::int32_t count = 0;
    std::uint32_t n = Read32(count);
    if (n != 4)
        return n;
    if (count <= 0) {
        out.clear();
        return n;
    }
    std::string text(std::size_t(count), '\0');
    const std::uint32_t got = Read(text.data(), std::uint32_t(count));
    text.resize(got);
    out = text;
    return n + got;
}

void StringStreamReader::SeekRelative(std::int32_t delta) {
    Seek(std::uint32_t(std::int64_t(position_) + delta));
}

void StringStreamReader::Seek(std::uint32_t position) {
    position_ = std::min(position, GetSize());
    eof_ = false;
}

std::uint32_t StringStreamReader::Tell() { return position_; }
bool StringStreamReader::IsEof() { return eof_; }
std::uint32_t StringStreamReader::GetSize() { return std::uint32_t(bytes_.size()); }
const char* StringStreamReader::GetName() { return name_.c_str(); }

std::shared_ptr<IStreamReader> MakeStringStream(std::string bytes, std::string name) {
    return std::make_shared<StringStreamReader>(std::move(bytes), std::move(name));
}

} // namespace Velto::Test
