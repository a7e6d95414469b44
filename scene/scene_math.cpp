/*
 * Evaluates Catmull-Rom curves and supplies a few independent numeric helpers. The weights depend
 * on t alone, so a vec2 computes them once for both axes. The segment functions first choose four
 * points from an array, then use the same evaluation.
 */
#include "scene/scene_math.h"

#include "core/random.h"
#include "gfx/gfx_resource.h"

namespace Velto {

CatmullRomWeights MakeCatmullRomWeights(float t) {
    // At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625. The outer ones are negative,
    // so the curve can overshoot its points.
    return {t * (t * (2.0f - t) - 1.0f) * 0.5f, (t * (t * (3.0f * t - 5.0f)) + 2.0f) * 0.5f,
            t * (t * (4.0f - 3.0f * t) + 1.0f) * 0.5f, t * (t * (t - 1.0f)) * 0.5f};
}

float CatmullRom(const float& p0, const float& p1, const float& p2, const float& p3, float t) {
    const CatmullRomWeights w = MakeCatmullRomWeights(t);
    return w.w0 * p0 + w.w1 * p1 + w.w2 * p2 + w.w3 * p3;
}

vec2 CatmullRomVec2(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t) {
    const CatmullRomWeights w = MakeCatmullRomWeights(t);
    return {w.w0 * p0.x + w.w1 * p1.x + w.w2 * p2.x + w.w3 * p3.x,
            w.w0 * p0.y + w.w1 * p1.y + w.w2 * p2.y + w.w3 * p3.y};
}

namespace {

template <class T>
void SegmentPoints(const T* values, std::size_t count, std::uint32_t index, const T*& p0, const T*& p3) {
    // With four values, index 0 uses points 0, 0, 1, 2; index 1 uses 0, 1, 2, 3; index 2 uses 1,
    // 2, 3, 3.
    p0 = index > 0 ? &values[index - 1] : &values[index];
    p3 = index + 2 < count ? &values[index + 2] : &values[index + 1];
}

} // namespace

bool CatmullRomSegment(const float* values, std::size_t count, std::uint32_t index, float t, float& out) {
    const float* p0 = nullptr;
    const float* p3 = nullptr;
    SegmentPoints(values, count, index, p0, p3);
    out = CatmullRom(*p0, values[index], values[index + 1], *p3, t);
    return true;
}

bool CatmullRomSegmentVec2(const vec2* values, std::size_t count, std::uint32_t index, float t, vec2& out) {
    const vec2* p0 = nullptr;
    const vec2* p3 = nullptr;
    SegmentPoints(values, count, index, p0, p3);
    out = CatmullRomVec2(*p0, values[index], values[index + 1], *p3, t);
    return true;
}

float RandomFloat(float min, float max) {
    const int draw = EngineRand() % 10000;
    const float range = max - min;
    // A draw of 2500 between 2 and 6 gives 3.
    return static_cast<float>(min + (draw / 10000.0) * range);
}

float Clamp(float value, float min, float max) {
    // Both comparisons are false for a NaN, which is how it survives; swapping operands would
    // change that.
    const float capped = max < value ? max : value;
    return min > capped ? min : capped;
}

float* MakeScaleMatrix(float sx, float sy, float sz) {
    float* matrix = GetTempMatrix()->m;
    // The scratch matrix may hold earlier contents, so everything off the diagonal must be
    // cleared.
    for (int element = 0; element < 16; ++element)
        matrix[element] = 0.0f;
    matrix[0] = sx;
    matrix[5] = sy;
    matrix[10] = sz;
    matrix[15] = 1.0f;
    return matrix;
}

} // namespace Velto
