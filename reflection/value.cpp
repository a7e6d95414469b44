/*
 * Gives each value type its own overloads for comparing, converting to and from text and variants,
 * and writing and reading in binary, so that templates can call one name and let the type choose.
 * A type that lacks a form answers false or 0 and leaves its output alone. Plain values are stored
 * as their bytes in memory, strings and references through their own stream calls. The measuring
 * functions at the end follow the same layout without building a value, so a caller can refuse a
 * cut value before it reads it. A measure leaves the reader where it found it.
 */
#include "reflection/value.h"

#include <algorithm>
#include <cstring>

#include "core/value_text.h"
#include "io/guid_stream.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/variant.h"

#include <bit>

namespace Velto {
namespace {

// The int32 value 1 is stored as 01 00 00 00. A big-endian machine would write and expect the
// reverse, so the build stops there instead.
static_assert(std::endian::native == std::endian::little, "binary values are the machine's bytes");

// Raw bytes of a plain value, written and read in one call each.
template <class T>
std::uint32_t WriteRaw(IStreamWriter& writer, const T& value) {
    // Padding and pointers would be stored as they are, so T has to be a plain type without
    // either.
    return writer.Write(&value, sizeof(T));
}

template <class T>
std::uint32_t ReadRaw(IStreamReader& reader, T& value) {
    // The count is passed on without being compared with sizeof(T); the typed fields measure
    // first, so that a whole value is there.
    return reader.Read(&value, sizeof(T));
}

} // namespace

bool ValuesEqual(bool a, bool b) { return a == b; }
bool ValuesEqual(char a, char b) { return a == b; }
bool ValuesEqual(unsigned char a, unsigned char b) { return a == b; }
bool ValuesEqual(std::int32_t a, std::int32_t b) { return a == b; }
bool ValuesEqual(std::uint32_t a, std::uint32_t b) { return a == b; }
// Exact, with no tolerance: 0 and -0 are equal, and NaN differs from everything, itself included.
// A NaN field is therefore never at its default. The vector, color and quaternion overloads
// compare their parts the same way.
bool ValuesEqual(float a, float b) { return a == b; }
bool ValuesEqual(const std::string& a, const std::string& b) { return a == b; }
bool ValuesEqual(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }
bool ValuesEqual(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool ValuesEqual(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Compares the parts and not the rotation: q and -q turn alike but are unequal here.
bool ValuesEqual(const quaternion& a, const quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool ValuesEqual(const reference_ptr<CRttiClass>& a, const reference_ptr<CRttiClass>& b) { return a == b; }

// As in the overloads below that return true, the text replaces what out held and is not appended.
bool ValueToText(bool value, std::string& out) {
    out = BoolToString(value);
    return true;
}
// The character types have no text form; out keeps its old content, so callers must look at the
// result.
bool ValueToText(char, std::string&) { return false; }
bool ValueToText(unsigned char, std::string&) { return false; }
bool ValueToText(std::int32_t value, std::string& out) {
    out = IntToString(value);
    return true;
}
bool ValueToText(std::uint32_t value, std::string& out) {
    out = IntToString(static_cast<std::int32_t>(value));
    return true;
}
bool ValueToText(float value, std::string& out) {
    out = FloatToString(value);
    return true;
}
bool ValueToText(const std::string& value, std::string& out) {
    out = value;
    return true;
}
bool ValueToText(const vec2& value, std::string& out) {
    out = Vec2ToString(value);
    return true;
}
bool ValueToText(const vec3& value, std::string& out) {
    out = Vec3ToString(value);
    return true;
}
bool ValueToText(const color& value, std::string& out) {
    out = ColorToString(value);
    return true;
}
bool ValueToText(const quaternion&, std::string&) { return false; }
bool ValueToText(const reference_ptr<CRttiClass>& value, std::string& out) {
    // Only the guid goes into the text, not the guid word, which has to be supplied again when the
    // text is read back.
    out = FormatGuid(value.GetGuid());
    return true;
}

// True says that the type has a text form, not that the text was well formed; callers cannot
// detect bad text by it. The unnamed last parameter is the guid word, which only references use.
bool ValueFromText(const std::string& text, bool& out, std::uint32_t) {
    out = StringToBool(text);
    return true;
}
bool ValueFromText(const std::string&, char&, std::uint32_t) { return false; }
bool ValueFromText(const std::string&, unsigned char&, std::uint32_t) { return false; }
bool ValueFromText(const std::string& text, std::int32_t& out, std::uint32_t) {
    out = StringToInt(text);
    return true;
}
bool ValueFromText(const std::string& text, std::uint32_t& out, std::uint32_t) {
    out = StringToUInt(text);
    return true;
}
bool ValueFromText(const std::string& text, float& out, std::uint32_t) {
    out = StringToFloat(text);
    return true;
}
bool ValueFromText(const std::string& text, std::string& out, std::uint32_t) {
    out = text;
    return true;
}
bool ValueFromText(const std::string& text, vec2& out, std::uint32_t) {
    out = ParseVec2(text);
    return true;
}
bool ValueFromText(const std::string& text, vec3& out, std::uint32_t) {
    out = ParseVec3(text);
    return true;
}
bool ValueFromText(const std::string& text, color& out, std::uint32_t) {
    out = ParseColor(text);
    return true;
}
bool ValueFromText(const std::string&, quaternion&, std::uint32_t) { return false; }
bool ValueFromText(const std::string& text, reference_ptr<CRttiClass>& out, std::uint32_t guidWord) {
    // Guid and word are set in one call, so the reference never holds the new guid with the old
    // word.
    out.SetGuid(ParseGuid(text), guidWord);
    return true;
}

// The variant decides whether it can convert, and its verdict is returned unchanged, here and in
// the overloads below.
bool ValueFromVariant(const ICastInterface& variant, bool& out) { return variant.GetAsBool(out); }
bool ValueFromVariant(const ICastInterface& variant, std::int32_t& out) { return variant.GetAsInt(out); }
bool ValueFromVariant(const ICastInterface& variant, std::uint32_t& out) { return variant.GetAsUInt(out); }
bool ValueFromVariant(const ICastInterface& variant, float& out) { return variant.GetAsFloat(out); }
bool ValueFromVariant(const ICastInterface& variant, std::string& out) { return variant.GetAsString(out); }
bool ValueFromVariant(const ICastInterface& variant, vec2& out) { return variant.GetAsVec2(out); }
bool ValueFromVariant(const ICastInterface& variant, vec3& out) { return variant.GetAsVec3(out); }
bool ValueFromVariant(const ICastInterface& variant, color& out) { return variant.GetAsColor(out); }
bool ValueFromVariant(const ICastInterface& variant, quaternion& out) { return variant.GetAsQuaternion(out); }
bool ValueFromVariant(const ICastInterface& variant, reference_ptr<CRttiClass>& out) {
    return variant.GetAsReference(out);
}

std::uint32_t WriteValue(IStreamWriter& writer, bool value) {
    // Stores exactly 0 or 1 in one byte, whatever size the machine gives a bool.
    const std::uint8_t byte = value ? 1 : 0;
    return WriteRaw(writer, byte);
}
std::uint32_t WriteValue(IStreamWriter& writer, char value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, unsigned char value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, std::int32_t value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, std::uint32_t value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, float value) { return WriteRaw(writer, value); }
// The measure below expects a 4-byte length and then that many bytes, so it depends on the form
// that the stream gives a string.
std::uint32_t WriteValue(IStreamWriter& writer, const std::string& value) { return writer.WriteString(value); }
std::uint32_t WriteValue(IStreamWriter& writer, const vec2& value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, const vec3& value) { return WriteRaw(writer, value); }
std::uint32_t WriteValue(IStreamWriter& writer, const color& value) { return WriteRaw(writer, value); }
// Stores nothing, and the matching read takes nothing, so the two stay in step.
std::uint32_t WriteValue(IStreamWriter&, const quaternion&) { return 0; }
std::uint32_t WriteValue(IStreamWriter& writer, const reference_ptr<CRttiClass>& value) {
    // The object that the reference leads to is not stored, only its guid.
    return WriteGuid(writer, value.GetGuid());
}

// The byte starts from the current value, so a read that delivers nothing leaves the bool as it
// was.
std::uint32_t ReadValue(IStreamReader& reader, bool& out) {
    // Any byte but 0 reads as true; a bool never holds another bit pattern.
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t bytes = ReadRaw(reader, byte);
    out = byte != 0;
    return bytes;
}
std::uint32_t ReadValue(IStreamReader& reader, char& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, unsigned char& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, std::int32_t& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, std::uint32_t& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, float& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, std::string& out) { return reader.ReadString(out); }
std::uint32_t ReadValue(IStreamReader& reader, vec2& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, vec3& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader& reader, color& out) { return ReadRaw(reader, out); }
std::uint32_t ReadValue(IStreamReader&, quaternion&) { return 0; }
std::uint32_t ReadValue(IStreamReader& reader, reference_ptr<CRttiClass>& out) { return ReadGuid(reader, out); }

std::uint32_t BytesLeft(IStreamReader& reader) {
    const std::uint32_t size = reader.GetSize();
    const std::uint32_t position = reader.Tell();
    // The sizes are unsigned: position 12 in a stream of 10 would otherwise give 4294967294 bytes
    // left.
    return position < size ? size - position : 0;
}

// Afterwards BytesLeft gives 0, so later measures of anything that takes bytes fail.
void SkipToEnd(IStreamReader& reader) { reader.Seek(reader.GetSize()); }

namespace {

// The measure over left bytes whose 32-bit words u32At(offset, out) takes.
template <class U32At>
bool MeasureWith(U32At&& u32At, std::uint64_t left, bool asVector, std::int32_t elementSize, std::uint32_t& outBytes) {
    // Both the running total and the offset of the next length word. It has 64 bits so that adding
    // a 32-bit length cannot wrap round and pass the test against left.
    std::uint64_t bytes = 0;
    // Steps over one element and tells whether the total still fits. A negative elementSize means
    // a 4-byte length and then that many bytes, so a string of 3 characters takes 7.
    auto element = [&]() {
        if (elementSize < 0) {
            std::uint32_t length = 0;
            if (!u32At(bytes, length))
                return false;
            bytes += 4 + static_cast<std::uint64_t>(length);
        } else {
            bytes += static_cast<std::uint64_t>(elementSize);
        }
        return bytes <= left;
    };
    bool whole = true;
    if (asVector) {
        std::uint32_t count = 0;
        whole = u32At(0, count);
        // The elements begin after the count word.
        bytes = 4;
        // A count is bounded by the bytes after it even for elements that take none (the
        // vector's read refuses more than that), and fixed-size elements are measured by
        // arithmetic: a walk would take a step per claimed element, bytes or not.
        const std::uint64_t fewest = elementSize < 0 ? 4 : std::max<std::uint64_t>(elementSize, 1);
        // whole is tested first because left - bytes would wrap if fewer than 4 bytes were there.
        // With 20 bytes left and 4-byte elements, a count of 4 needs 16 of the remaining 16 and
        // passes; a count of 5 needs 20 and is refused.
        if (whole && count * fewest > left - bytes)
            whole = false;
        if (whole && elementSize >= 0)
            bytes += static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(elementSize);
        // Only elements with a length need the walk. Two strings of 2 and 0 characters measure 4 +
        // 6 + 4 = 14 bytes. The bound above keeps the steps to a quarter of the bytes at most.
        for (std::uint32_t i = 0; whole && elementSize < 0 && i < count; ++i)
            whole = element();
    } else {
        whole = element();
    }
    // Meaningful only when the result is true: the total is then at most left, which comes from a
    // 32-bit size, so the cast loses nothing. On false it can be a partial or shortened number.
    outBytes = static_cast<std::uint32_t>(bytes);
    return whole;
}

} // namespace

bool MeasureStoredBytes(const std::uint8_t* view, std::uint32_t count, bool asVector, std::int32_t elementSize,
                        std::uint32_t& outBytes) {
    const auto u32At = [&](std::uint64_t offset, std::uint32_t& out) {
        // The offset has 64 bits, so adding 4 cannot wrap.
        if (offset + 4 > count)
            return false;
        // The word can lie at any address, so it is copied out and not read through a uint32
        // pointer.
        std::memcpy(&out, view + offset, 4);
        return true;
    };
    return MeasureWith(u32At, count, asVector, elementSize, outBytes);
}

bool MeasureStoredValue(IStreamReader& reader, bool asVector, std::int32_t elementSize, std::uint32_t& outBytes) {
    // Bytes in place are measured without moving the reader.
    std::uint32_t viewCount = 0;
    // A null view leads to the path below, which seeks in the stream instead.
    if (const std::uint8_t* view = reader.PeekInPlace(viewCount))
        return MeasureStoredBytes(view, viewCount, asVector, elementSize, outBytes);
    // Kept because u32At moves the reader, and because offsets in the measure count from the
    // value's start while Seek takes a stream position.
    const std::uint32_t start = reader.Tell();
    const std::uint64_t left = BytesLeft(reader);
    const auto u32At = [&](std::uint64_t offset, std::uint32_t& out) {
        // Also keeps the cast below exact, since an offset that passes lies within a 32-bit size.
        if (offset + 4 > left)
            return false;
        reader.Seek(start + static_cast<std::uint32_t>(offset));
        // A short read counts as a cut value.
        return reader.ReadU32(out) == 4;
    };
    const bool whole = MeasureWith(u32At, left, asVector, elementSize, outBytes);
    // Done for both outcomes: on true the caller reads the value from here, and on false it
    // decides itself where to go.
    reader.Seek(start);
    return whole;
}

// The measure steps over this word as 4 bytes, so its width cannot change here alone.
std::uint32_t WriteCount(IStreamWriter& writer, std::uint32_t count) { return writer.Write32(count); }

std::uint32_t ReadCount(IStreamReader& reader, std::uint32_t& count) { return reader.ReadU32(count); }

} // namespace Velto
