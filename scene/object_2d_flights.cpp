/*
 * Maps a share t of the flight, 0 at the start and 1 at the end, to a point on a sine wave or a
 * half circle, and works out how long the flight takes. Both classes read the line and the speed
 * or time setting through the base's getters and offset along the same unit normal.
 */
#include "scene/object_2d_flights.h"

#include <cmath>

namespace Velto {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// The speed case of a path of the given length; the time case as the base.
bool DurationOfLength(std::int32_t type, float value, float length, float& out) {
    if (type == CObject2DFlight::kFixedTime) {
        out = value;
        return true;
    }
    if (type == CObject2DFlight::kFixedSpeed && value > 0.0f) {
        out = length / value;
        return true;
    }
    // Any other type, or a speed that is not above 0, leaves out untouched.
    return false;
}

// The unit normal (d.y, -d.x); zero when start and end meet.
vec2 UnitNormal(const vec2& d) {
    vec2 n{d.y, -d.x};
    n.Normalize();
    return n;
}

} // namespace

bool CObject2DSinFlight::ComputeDuration(float& out) const {
    // An estimate, not the exact arc: distance 100, amplitude 10 and 2 repetitions give about
    // 128.3. A mirrored wave is as long.
    const double wave = std::sqrt(2.0) * std::fabs(static_cast<double>(amplitude_)) * repetitions_;
    const float length = static_cast<float>(GetDistance() + wave);
    return DurationOfLength(GetType(), GetValue(), length, out);
}

bool CObject2DSinFlight::GetPointAt(float t, vec2& out) const {
    const vec2& start = GetStart();
    const vec2 d{GetEnd().x - start.x, GetEnd().y - start.y};
    const float s = amplitude_ * std::sin(static_cast<float>(repetitions_) * kPi * t);
    const vec2 n = UnitNormal(d);
    out = {start.x + t * d.x + s * n.x, start.y + t * d.y + s * n.y};
    return true;
}

bool CObject2DCurveFlight::ComputeDuration(float& out) const {
    return DurationOfLength(GetType(), GetValue(), GetDistance() * 0.5f * kPi, out);
}

bool CObject2DCurveFlight::GetPointAt(float t, vec2& out) const {
    const vec2& start = GetStart();
    const vec2 d{GetEnd().x - start.x, GetEnd().y - start.y};
    const vec2 h{d.x * 0.5f, d.y * 0.5f};
    const float r = h.Length();
    const vec2 c{start.x + h.x, start.y + h.y};
    vec2 n = UnitNormal(d);
    n = {n.x * r, n.y * r};
    // The angle runs from -pi/2 to pi/2. From (0, 0) to (10, 0), t = 0.5 gives (5, -5).
    const float a = t * kPi - kHalfPi;
    out = {c.x + h.x * std::sin(a) + n.x * std::cos(a), c.y + h.y * std::sin(a) + n.y * std::cos(a)};
    return true;
}

} // namespace Velto
