/*
 * Keeps a running checksum over package bytes and XOR-scrambles such bytes, with one process-wide
 * flag that switches the scrambling off. A run starts with Init or Reset, takes Update calls and
 * is read with Get; its whole state sits in the caller's struct. The number and string forms feed
 * the same byte loop, so the sum depends on the byte sequence and not on how calls split it.
 */
#include "io/package_checksum.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace Velto {
namespace {

// Relaxed access is enough because the flag publishes no other data.
std::atomic<bool> g_plainForm{false};

} // namespace

void ResetPackageChecksum(SPackageChecksum& checksum) {
    checksum = SPackageChecksum{};
}

void InitPackageChecksum(SPackageChecksum& checksum, std::uint32_t startIndex) {
    const std::uint32_t start = startIndex < kPackageChecksumKeyLength ? startIndex : kPackageChecksumKeyLength - 1;
    // This copy stays fixed while keyIndex moves, so a trailer can record where the run began.
    checksum.startIndex = start;
    checksum.keyIndex = start;
    checksum.value = PackageObfuscation::kChecksumInitial;
}

void UpdatePackageChecksum(SPackageChecksum& checksum, const void* bytes, std::size_t count) {
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t value = checksum.value;
    std::uint32_t keyIndex = checksum.keyIndex;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = cursor[i];
        value = std::rotl(value, byte % 32);
        const std::uint8_t keyed = byte ^ PackageObfuscation::kChecksumKey[keyIndex];
        // The keyed byte is sign-extended: 0x80 widens to 0xFFFFFF80, but 0x7F to 0x0000007F.
        // Widening it unsigned would give other sums.
        const std::uint32_t widened =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(keyed)));
        value ^= std::rotl(widened + PackageObfuscation::kChecksumOffset,
                           static_cast<int>(PackageObfuscation::KeyedRotation(keyIndex)));
        value = std::rotl(value, keyed % 32);
        keyIndex = keyIndex + 1 < kPackageChecksumKeyLength ? keyIndex + 1 : 0;
    }
    checksum.value = value;
    checksum.keyIndex = keyIndex;
}

void UpdatePackageChecksumU32(SPackageChecksum& checksum, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    UpdatePackageChecksum(checksum, bytes, sizeof(bytes));
}

void UpdatePackageChecksumString(SPackageChecksum& checksum, const std::string& text) {
    UpdatePackageChecksum(checksum, text.data(), text.size());
}

std::uint32_t GetPackageChecksum(const SPackageChecksum& checksum) {
    return checksum.value;
}

void SetPackagePlainForm(bool plain) {
    g_plainForm.store(plain, std::memory_order_relaxed);
}

bool IsPackagePlainForm() {
    return g_plainForm.load(std::memory_order_relaxed);
}

void ScramblePackageBytes(void* bytes, std::size_t count) {
    if (IsPackagePlainForm())
        return;
    auto* cursor = static_cast<std::uint8_t*>(bytes);
    // Eight bytes at a time: entry reads unscramble everything they deliver.
    constexpr std::uint64_t wideKey = 0x0101010101010101ull * PackageObfuscation::kScrambleKey;
    std::size_t i = 0;
    // Copying through memcpy allows any alignment, and a word of equal key bytes gives the same
    // result in either byte order. Of 13 bytes, eight are handled here and five in the loop below.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cursor + i, 8);
        word ^= wideKey;
        std::memcpy(cursor + i, &word, 8);
    }
    for (; i < count; ++i)
        cursor[i] ^= PackageObfuscation::kScrambleKey;
}

} // namespace Velto
