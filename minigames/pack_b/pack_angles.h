#pragma once
// The pack's angle arithmetic, in single precision as the boards store their rotations.
#include <cmath>

namespace Velto {

inline constexpr float kPackPi = 3.1415927f;
inline constexpr float kPackTwoPi = 6.2831855f;

// Into [0, 2π).
inline float NormalizePackAngle(float radians) {
    return std::fmod(std::fmod(radians, kPackTwoPi) + kPackTwoPi, kPackTwoPi);
}

// Into (−π, π]; a value that is not finite stays as it is.
inline float WrapPackAngle(float radians) {
    if (!std::isfinite(radians) || (radians > -kPackPi && radians <= kPackPi))
        return radians;
    return radians - std::ceil((radians - kPackPi) / kPackTwoPi) * kPackTwoPi;
}

inline float PackDegreesToRadians(float degrees) { return degrees * kPackPi / 180.0f; }

} // namespace Velto
