/*
 * Supplies two helpers for movies with separate alpha: the companion's file name and a
 * compile-time table turning its luma into alpha.
 */
#include "video/movie_decoder.h"

#include <array>

namespace Velto {

std::string MakeAlphaCompanionName(const std::string& name) {
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + "_alpha";
    return name.substr(0, dot) + "_alpha" + name.substr(dot);
}

namespace {

constexpr std::array<std::uint8_t, 256> BuildAlphaTable() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // Stretches luma 16 to 233 over the alpha range: 125 gives 109 * 255 / 218, cut to 127.
        if (i < 16)
            table[i] = 0;
        else if (i < 234)
            table[i] = static_cast<std::uint8_t>((i - 16) * 255 / 218);
        else
            table[i] = 255;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kAlphaTable = BuildAlphaTable();

} // namespace

const std::uint8_t* AlphaFromLuma() {
    return kAlphaTable.data();
}

} // namespace Velto
