#pragma once
// Data-package scrambling and its keyed running checksum. Both are obfuscation,
// nothing more: the constants ship inside the program, so anyone can recompute
// them. Never gate anything on them beyond "the file looks like one of ours",
// and never print them. The player-profile hash uses the same checksum.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Velto {

namespace PackageObfuscation {
inline constexpr std::uint8_t kScrambleKey = 0xA7;
inline constexpr std::uint8_t kChecksumKey[20] = {0x3B, 0x91, 0xE4, 0x07, 0x5C, 0xD8, 0x62, 0xAF, 0x14, 0x7E,
                                                  0xC3, 0x29, 0x86, 0xF0, 0x4D, 0xB5, 0x1A, 0x6F, 0x93, 0xE8};
inline constexpr std::uint32_t kChecksumInitial = 0x6D2B79F5u;
inline constexpr std::uint32_t kChecksumOffset = 0x9E3779B9u;
// Rotation of the keyed word at each key index.
constexpr unsigned KeyedRotation(unsigned keyIndex) { return (keyIndex * 5u + 3u) % 32u; }
} // namespace PackageObfuscation

inline constexpr unsigned kPackageChecksumKeyLength = 20;

struct SPackageChecksum {
    std::uint32_t startIndex = 0;
    std::uint32_t keyIndex = 0;
    std::uint32_t value = PackageObfuscation::kChecksumInitial;
};

void ResetPackageChecksum(SPackageChecksum& checksum);
// Start indexes above 19 count as 19.
void InitPackageChecksum(SPackageChecksum& checksum, std::uint32_t startIndex);
void UpdatePackageChecksum(SPackageChecksum& checksum, const void* bytes, std::size_t count);
// The four bytes, low byte first.
void UpdatePackageChecksumU32(SPackageChecksum& checksum, std::uint32_t value);
// The bytes of the text, without a length.
void UpdatePackageChecksumString(SPackageChecksum& checksum, const std::string& text);
std::uint32_t GetPackageChecksum(const SPackageChecksum& checksum);

// The package form of the platform the engine runs as: scrambled with the keyed
// checksum in the trailer (desktop, the default), or plain with marker words
// (mobile platforms). The engine core sets it from its platform index.
void SetPackagePlainForm(bool plain);
bool IsPackagePlainForm();

// XORs every byte with the scrambling key in the scrambled form; nothing in the plain
// form. The same call undoes it, and a byte's result does not depend on its position.
void ScramblePackageBytes(void* bytes, std::size_t count);

} // namespace Velto
