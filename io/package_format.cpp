/*
 * Converts package headers and entry records between structs and their fixed byte layouts. Numbers
 * are stored low byte first and texts in zero-padded fields, whatever the machine's own byte
 * order. The functions neither scramble nor validate: callers unscramble before decoding, scramble
 * after encoding and judge the decoded values themselves.
 */
#include "io/package_format.h"

#include <algorithm>
#include <cstring>

namespace Velto {
namespace {

constexpr std::uint32_t kExtensionOffset = 0;
constexpr std::uint32_t kVersionOffset = 4;
constexpr std::uint32_t kCountOffset = 8;
constexpr std::uint32_t kDescriptionOffset = 12;
// The description takes bytes 12 to 30, including its terminator.
constexpr std::uint32_t kDescriptionSize = 19;
constexpr std::uint32_t kEntryOffsetField = 256;
constexpr std::uint32_t kEntrySizeField = 260;

std::uint32_t LoadU32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed
    // int. The bytes 02 01 00 00 give 258.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreU32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Stops at the first zero byte, or takes the whole field when there is none, so it never reads
// past the field.
std::string LoadText(const std::uint8_t* field, std::size_t fieldSize) {
    const auto* begin = reinterpret_cast<const char*>(field);
    return std::string(begin, std::find(begin, begin + fieldSize, '\0'));
}

// Leaves the last byte of the field zero.
void StoreText(std::uint8_t* field, std::size_t fieldSize, const std::string& text) {
    // Copies no terminator and no padding; it relies on the caller having zeroed the field. A
    // 4-byte field holds three characters, just enough for "kyv".
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

} // namespace

void DecodePackageHeader(const std::uint8_t (&bytes)[kPackageHeaderSize], SPackageHeader& outHeader) {
    outHeader.extension = LoadText(bytes + kExtensionOffset, 4);
    outHeader.version = LoadText(bytes + kVersionOffset, 4);
    outHeader.entryCount = LoadU32(bytes + kCountOffset);
    outHeader.description = LoadText(bytes + kDescriptionOffset, kDescriptionSize);
}

void EncodePackageHeader(const SPackageHeader& header, std::uint8_t (&outBytes)[kPackageHeaderSize]) {
    // Because the parameter is a reference to an array, sizeof is the full record and not a
    // pointer's size. Clearing it also gives unused bytes a fixed value.
    std::memset(outBytes, 0, sizeof(outBytes));
    StoreText(outBytes + kExtensionOffset, 4, header.extension);
    StoreText(outBytes + kVersionOffset, 4, header.version);
    StoreU32(outBytes + kCountOffset, header.entryCount);
    StoreText(outBytes + kDescriptionOffset, kDescriptionSize, header.description);
}

void DecodePackageEntry(const std::uint8_t (&bytes)[kPackageEntrySize], SPackageEntry& outEntry) {
    outEntry.name = LoadText(bytes, kPackageNameFieldSize);
    // A name that fills its field without a terminator loses its last character, giving the
    // longest name the encoder can write.
    if (outEntry.name.size() == kPackageNameFieldSize)
        outEntry.name.resize(kPackageNameFieldSize - 1);
    outEntry.offset = LoadU32(bytes + kEntryOffsetField);
    outEntry.size = LoadU32(bytes + kEntrySizeField);
}

void EncodePackageEntry(const SPackageEntry& entry, std::uint8_t (&outBytes)[kPackageEntrySize]) {
    std::memset(outBytes, 0, sizeof(outBytes));
    StoreText(outBytes, kPackageNameFieldSize, entry.name);
    StoreU32(outBytes + kEntryOffsetField, entry.offset);
    StoreU32(outBytes + kEntrySizeField, entry.size);
}

} // namespace Velto
