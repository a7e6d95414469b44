#pragma once
// Numbers read from data files and saves become cell indexes, pixels and positions on a
// wheel: a float past the int range, or not a number, must not reach a plain conversion, and
// a stored int must not overflow the arithmetic that brings it onto its board.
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

// The stored position brought into [0, count) as a wheel or strip counts round, whatever int
// it was; count must be above 0.
inline std::int32_t WrapIntoRange(std::int64_t value, std::int32_t count) {
    const std::int64_t wrapped = value % count;
    return static_cast<std::int32_t>(wrapped < 0 ? wrapped + count : wrapped);
}

} // namespace Velto
