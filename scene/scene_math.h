#pragma once
// The numeric helpers the scene classes share with the rest of the engine:
// Catmull-Rom interpolation, a uniform random float, a clamp and a scale
// matrix. All arithmetic is single precision.
#include "core/math_types.h"

#include <cstddef>
#include <cstdint>

namespace Velto {

// The uniform Catmull-Rom weights (tension 0.5) at t; they add up to 1.
struct CatmullRomWeights {
    float w0;
    float w1;
    float w2;
    float w3;
};
CatmullRomWeights MakeCatmullRomWeights(float t);

// Through p1 at t = 0 and p2 at t = 1; t outside [0, 1] extrapolates.
float CatmullRom(const float& p0, const float& p1, const float& p2, const float& p3, float t);
vec2 CatmullRomVec2(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t);
// The segment from values[index] to values[index + 1]; the first segment
// repeats its start point, the last its end point. The caller keeps
// index + 1 < count. Always true.
bool CatmullRomSegment(const float* values, std::size_t count, std::uint32_t index, float t, float& out);
bool CatmullRomSegmentVec2(const vec2* values, std::size_t count, std::uint32_t index, float t, vec2& out);

// min + (EngineRand() % 10000 / 10000) * (max - min): 10,000 evenly spaced
// values from min, never max itself.
float RandomFloat(float min, float max);

// The upper bound first, so min wins when min > max; a NaN passes through.
float Clamp(float value, float min, float max);

// The next scratch matrix of the graphics layer set to the scale; use it at once.
float* MakeScaleMatrix(float sx, float sy, float sz);

} // namespace Velto
