#pragma once
// SEmitterData: one emitter of a particle effect as the simulation reads it, its emitter values
// and its particle parameters together, with the draws at a particle's birth and the curve
// factors over its life; and the two forms in which compiled effect streams carry it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/math_types.h"

namespace Velto {

class CEffectInstance2D;
class ICurve;
class IStreamReader;

// Emission shapes.
inline constexpr std::uint32_t kEmitterShapePoint = 0;
inline constexpr std::uint32_t kEmitterShapeLine = 1;
inline constexpr std::uint32_t kEmitterShapeCircle = 2;
inline constexpr std::uint32_t kEmitterShapeEllipse = 3;
inline constexpr std::uint32_t kEmitterShapeRectangle = 4;
inline constexpr std::uint32_t kEmitterShapeHitMap = 5;

// How a birth velocity is directed.
inline constexpr std::uint32_t kDirectionOutward = 0;
inline constexpr std::uint32_t kDirectionInward = 1;
inline constexpr std::uint32_t kDirectionAngle = 2;

struct SRandomFloatParam {
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    bool useRandom = false;
    bool proportionalRandom = false;
};

struct SFloatCurveParam {
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    bool useCurve = false;
    bool useRandom = false;
    bool proportionalRandom = false;
    std::shared_ptr<ICurve> curve;
};

struct SVec2CurveParam {
    vec2 value;
    vec2 min;
    vec2 max;
    bool useCurve = false;
    bool useRandom = false;
    bool proportionalRandom = false;
    // x, y.
    std::shared_ptr<ICurve> curves[2] = {};
};

struct SColorCurveParam {
    color value;
    color min;
    color max;
    bool useCurve = false;
    bool useRandom = false;
    bool proportionalRandom = false;
    // Red, green, blue, alpha.
    std::shared_ptr<ICurve> curves[4] = {};
};

// Copies share the curves.
struct SEmitterData {
    bool worldSpace = false;
    bool emitOnEdge = true;
    bool perAxis = true;
    bool explodeOnStart = false;
    std::int32_t maxParticles = 100;
    std::uint32_t alphaBlendMode = 1;
    std::uint32_t initialDirectionType = kDirectionOutward;
    std::uint32_t shape = kEmitterShapePoint;
    // Radians.
    float rotation = 0.0f;
    // Particles per second.
    float particleFrequency = 10.0f;
    // Seconds of effect time.
    float startOffset = 0.0f;
    float duration = 1.0f;
    vec2 position;
    vec2 fieldSize{20.0f, 20.0f};
    std::string texture;
    SRandomFloatParam initialSpeed{1.0f, 1.0f, 1.0f};
    // Radians.
    SRandomFloatParam initialDirection;
    SRandomFloatParam lifeTime{1.0f, 1.0f, 1.0f};
    SVec2CurveParam size{{10.0f, 10.0f}, {10.0f, 10.0f}, {10.0f, 10.0f}};
    SVec2CurveParam gravity;
    SVec2CurveParam dumpForce;
    SFloatCurveParam rotationSpeed;
    SColorCurveParam color{{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
};

// The value at a particle's birth: the group's value, or with Use Random min + (max - min) * u
// for u from RandomUnitFloat, one u for all components with Proportional Random, else one per
// component in order.
float DrawParam(const SRandomFloatParam& param);
float DrawParam(const SFloatCurveParam& param);
vec2 DrawParam(const SVec2CurveParam& param);
color DrawParam(const SColorCurveParam& param);

// What a curve multiplies its birth value by at t = age / life time; a group that uses curves
// but has none in this slot keeps its birth value.
float CurveFactor(const std::shared_ptr<ICurve>& curve, float t);

// Compiled streams hold at most this many emitters.
inline constexpr std::uint32_t kMaxEffectEmitters = 4096;
// The most particles one emitter keeps alive, whatever its Max Particles asks: an explosion
// spawns its whole maximum in one step, and a stored maximum is four bytes of any value.
inline constexpr std::int32_t kMaxEmitterParticles = 16384;
// The fewest bytes one record of a stream of this format version takes (no texture, no curves).
std::uint32_t MinEmitterRecordSize(std::uint32_t version);

// The header that opens a compiled effect: its format version, with the start offset and the
// generation map stored into the instance; -1, with the instance unchanged, when the stream
// ends inside the header or a length in it runs past the end.
std::int32_t ReadEffectHeader(IStreamReader& reader, CEffectInstance2D& instance);
// One record, in the current form from version 2 on, else in the older form (which carries no
// Explode On Start: the record keeps its own). False when the stream ends early or a length
// or curve in it cannot be what it claims; the record is then partly filled.
bool ReadEmitterData(IStreamReader& reader, std::uint32_t version, SEmitterData& record);

} // namespace Velto
