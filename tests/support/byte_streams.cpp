/*
 * Implements a reader and a writer over a std::string, plus helpers that build expected bytes. The
 * typed reads go through Read, and the typed writes through Write, so bounds, growth and position
 * are handled there. Both report the number of bytes moved, and a count below the value's width is
 * how a caller notices the end of the data. The reader keeps its position between 0 and the size,
 * which its length arithmetic relies on.
 */
#include "support/byte_streams.h"

#include <algorithm>
#include <cstring>

namespace Velto::Test {

namespace {

// Sets out only when the whole value was there, but a short read still uses up what was left: with
// 2 bytes remaining, ReadU32 returns 2, leaves out alone and stands at the end. The bytes are
// taken in the host's order.
template <typename T>
std::uint32_t ReadValue(ByteStringReader& reader, T& out) {
    unsigned char bytes[sizeof(T)] = {};
    const std::uint32_t got = reader.Read(bytes, sizeof(T));
    if (got == sizeof(T)) std::memcpy(&out, bytes, sizeof(T));
    return got;
}

} // namespace

ByteStringReader::ByteStringReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

std::uint32_t ByteStringReader::ReadU32(std::uint32_t& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::ReadU16(std::uint16_t& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::ReadU8(std::uint8_t& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::ReadU8(std::int8_t& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::Read64(double& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::Read32(std::int32_t& out) { return ReadValue(*this, out); }
std::uint32_t ByteStringReader::Read32(float& out) { return ReadValue(*this, out); }

std::uint32_t ByteStringReader::ReadBool(bool& out) {
    std::uint8_t byte = 0;
    const std::uint32_t got = ReadU8(byte);
    // Any non-zero byte is true; at the end of the data out keeps its value.
    if (got == 1) out = byte != 0;
    return got;
}

std::uint32_t ByteStringReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t got = ReadU32(length);
    if (got != 4) return got;
    // Checked first because assign would quietly shorten the text while position_ ran past the
    // end. A length that is too large gives an empty string and returns 4, as a real empty string
    // does, with the position just after the length.
    if (length > GetSize() - position_) {
        out.clear();
        return got;
    }
    out.assign(bytes_, position_, length);
    position_ += length;
    return got + length;
}

std::uint32_t ByteStringReader::Read(void* buffer, std::uint32_t count) {
    const std::uint32_t available = position_ < bytes_.size() ? static_cast<std::uint32_t>(bytes_.size()) - position_ : 0;
    const std::uint32_t taken = std::min(count, available);
    // Nothing is copied at the end or for a count of 0, so the buffer is not touched then.
    if (taken) std::memcpy(buffer, bytes_.data() + position_, taken);
    position_ += taken;
    return taken;
}

void ByteStringReader::SeekRelative(std::int32_t delta) {
    // Computed in 64 bits so that moving back past the start goes negative and is clamped, not
    // wrapped: position 2 with delta -5 gives 0.
    const std::int64_t target = static_cast<std::int64_t>(position_) + delta;
    position_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(bytes_.size())));
}

void ByteStringReader::Seek(std::uint32_t position) {
    position_ = std::min(position, static_cast<std::uint32_t>(bytes_.size()));
}

std::uint32_t ByteStringReader::Tell() { return position_; }
bool ByteStringReader::IsEof() { return position_ >= bytes_.size(); }
std::uint32_t ByteStringReader::GetSize() { return static_cast<std::uint32_t>(bytes_.size()); }
const char* ByteStringReader::GetName() { return name_.c_str(); }

// The layout ReadString expects: "abc" takes 7 bytes, and an empty text just the 4 of its length.
std::uint32_t ByteStringWriter::WriteString(const std::string& text) {
    std::uint32_t written = Write32(static_cast<std::uint32_t>(text.size()));
    if (written == 4 && !text.empty()) written += WriteRaw(text);
    return written;
}
std::uint32_t ByteStringWriter::Write64(double value) { return Write(&value, sizeof value); }
std::uint32_t ByteStringWriter::Write32(float value) { return Write(&value, sizeof value); }
std::uint32_t ByteStringWriter::Write8(std::uint8_t value) { return Write(&value, sizeof value); }
std::uint32_t ByteStringWriter::Write16(std::uint16_t value) { return Write(&value, sizeof value); }
std::uint32_t ByteStringWriter::Write32(std::int32_t value) { return Write(&value, sizeof value); }
std::uint32_t ByteStringWriter::Write32(std::uint32_t value) { return Write(&value, sizeof value); }
// The cast picks the std::uint8_t overload; a bool argument would call this function again without
// end.
std::uint32_t ByteStringWriter::Write8(bool value) { return Write8(static_cast<std::uint8_t>(value ? 1 : 0)); }

std::uint32_t ByteStringWriter::Write(const void* buffer, std::uint32_t count) {
    // Grows only when needed, since WriteAt may already have put bytes beyond position_; those are
    // overwritten in place and the rest stays.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

// Writes neither a length nor the terminating zero. Null writes nothing.
std::uint32_t ByteStringWriter::WriteCString(const char* text) {
    return text ? Write(text, static_cast<std::uint32_t>(std::strlen(text))) : 0;
}
std::uint32_t ByteStringWriter::WriteRaw(const std::string& bytes) {
    return Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
std::uint32_t ByteStringWriter::Tell() { return position_; }

// Leaves position_ alone, so a value written earlier can be patched while appending goes on. Past
// the end the gap is filled with zeros: 4 bytes at position 8 of an empty writer make 12.
std::uint32_t ByteStringWriter::WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) {
    if (position + count > bytes_.size()) bytes_.resize(position + count);
    std::memcpy(bytes_.data() + position, buffer, count);
    return count;
}

std::string LeU32(std::uint32_t value) {
    std::string bytes(4, '\0');
    // Shifting makes the result independent of the host's byte order: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string LeF32(float value) {
    std::uint32_t bits;
    // Copies the bit pattern without converting the number: 1.0f is 0x3F800000, so the bytes are
    // 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    return LeU32(bits);
}

std::string LeText(const std::string& text) { return LeU32(static_cast<std::uint32_t>(text.size())) + text; }

} // namespace Velto::Test
