/*
 * Assembles a complete BMP in a byte string, headers and two-colour palette first and pixel rows
 * last, with the sizes computed from one side constant.
 */
#pragma once
// The hit map the pointer benchmarks share.
#include <cstdint>
#include <string>

namespace Velto {

// A 32 x 32 one-bit BMP: a solid disc on clear ground.
inline std::string DiscBitmap() {
    constexpr int kMaskSize = 32;
    const auto u32 = [](std::string& out, std::uint32_t value) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    };
    // 32 one-bit pixels fill exactly four bytes, the multiple BMP rows need, so no padding is
    // written.
    const std::uint32_t rowBytes = 4;
    std::string bytes = "BM";
    u32(bytes, 62 + rowBytes * kMaskSize);
    u32(bytes, 0);
    u32(bytes, 62);
    u32(bytes, 40);
    u32(bytes, kMaskSize);
    u32(bytes, kMaskSize);
    // The explicit length keeps the embedded zero bytes, at which a plain literal would end.
    bytes += std::string("\x01\x00\x01\x00", 4);
    u32(bytes, 0);
    u32(bytes, rowBytes * kMaskSize);
    u32(bytes, 2835);
    u32(bytes, 2835);
    u32(bytes, 0);
    u32(bytes, 0);
    bytes += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    // Bottom-up rows.
    for (int y = kMaskSize - 1; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < kMaskSize; ++x) {
            // Measured from pixel centres: in row 0, dy is -15.5, so only x 12 to 19 fall inside.
            const float dx = x + 0.5f - kMaskSize / 2.0f;
            const float dy = y + 0.5f - kMaskSize / 2.0f;
            if (dx * dx + dy * dy < (kMaskSize / 2.0f) * (kMaskSize / 2.0f))
                bits |= 1u << (31 - x);
        }
        // High byte first, so x = 0 lands in the first byte's top bit.
        for (int k = 3; k >= 0; --k)
            bytes.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
    }
    return bytes;
}

} // namespace Velto
