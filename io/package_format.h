#pragma once
// The byte layout of a data package (".kyv"): a 268-byte header, 264-byte
// directory entries and an 8-byte trailer, every number a little-endian 32-bit
// word. Indexed packages hold the directory after the header and then the data
// back to back; streamed packages (entry count 0) hold each entry right before
// its data.
#include <cstdint>
#include <string>

namespace Velto {

inline constexpr std::uint32_t kPackageHeaderSize = 268;
inline constexpr std::uint32_t kPackageEntrySize = 264;
inline constexpr std::uint32_t kPackageTrailerSize = 8;
inline constexpr std::uint32_t kPackageNameFieldSize = 256;
// Trailer of the plain form.
inline constexpr std::uint32_t kPackagePlainMarker1 = 0xFACEFEEDu;
inline constexpr std::uint32_t kPackagePlainMarker2 = 0xDEADBEEFu;
inline constexpr char kPackageExtension[] = ".kyv";

struct SPackageHeader {
    std::string extension = "kyv";
    std::string version = "1.0";
    std::uint32_t entryCount = 0;
    std::string description = "Paczka danych KYVE";
};

struct SPackageEntry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// From and to unscrambled bytes. Text fields are read up to their first zero byte and
// never past the field, so a name field without a terminator ends at its 256th byte.
void DecodePackageHeader(const std::uint8_t (&bytes)[kPackageHeaderSize], SPackageHeader& outHeader);
void EncodePackageHeader(const SPackageHeader& header, std::uint8_t (&outBytes)[kPackageHeaderSize]);
void DecodePackageEntry(const std::uint8_t (&bytes)[kPackageEntrySize], SPackageEntry& outEntry);
// Names longer than 255 bytes are cut so the field keeps its terminator.
void EncodePackageEntry(const SPackageEntry& entry, std::uint8_t (&outBytes)[kPackageEntrySize]);

} // namespace Velto
