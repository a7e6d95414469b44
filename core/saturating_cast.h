#pragma once
// Floats read from data files and saves (positions, sizes, offsets) become cell indexes and
// pixels: a value past the int range, or not a number, must not reach a plain conversion.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Velto {

// Truncates toward zero as a cast does, saturating at the int range; not a number gives 0.
inline std::int32_t SaturatingFloatToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (value <= kLowest)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= kHighest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace Velto
