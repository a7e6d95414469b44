/*
 * Advances the particles of an effect by one time step. EmitterStep works out how many particles
 * each emitter owes, SpawnParticles appends them, and UpdateParticles ages, removes, moves and
 * recolours them; AttractParticles redirects the living ones to a point. Each container holds
 * simulation states and drawn records as two parallel arrays, so whatever adds or removes a
 * particle does it in both. Curves are resolved once per step and read for runs of particles at a
 * time. The vector code and the scalar code beside it are meant to give the same values, so a
 * change to one belongs in the other.
 */
#include "game/effects/particle_simulation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "hierarchy/matrix4.h"
#include "scene/curve.h"
#include "scene/hitmap_image.h"
#include "scene/scene_math.h"

namespace Velto {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Turns in the same sense as the emitter matrix of the drawing side: cosine 0 and sine 1 take (1,
// 0) to (0, 1).
vec2 Turn(const vec2& v, float cosine, float sine) { return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine}; }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// The offset is relative to the emitter's centre, before its rotation and position are applied.
vec2 BirthOffset(const SEmitterData& record, const SGenMapSource& source) {
    const float w = record.fieldSize.x;
    const float h = record.fieldSize.y;
    switch (record.shape) {
    case kEmitterShapeLine: {
        const float t = static_cast<float>(EngineRand() % 10000) / 5000.0f - 1.0f;
        // One number drives both axes, so births lie on the diagonal of the field. A draw of 7500
        // gives t = 0.5, which in a field of 100 by 40 is (25, 10).
        return {t * w / 2.0f, t * h / 2.0f};
    }
    case kEmitterShapeCircle: {
        const float angle = kTwoPi * RandomUnitFloat();
        // Half the diagonal, so the circle passes through the field's corners: 30 by 40 gives a
        // radius of 25.
        const float radius = std::sqrt(w * w + h * h) / 2.0f;
        // The square root spreads births evenly over the area. A quarter of the draws fall below
        // 0.25 and so within half the radius, which is a quarter of the disc; without it they
        // would crowd at the centre.
        const float reach = record.emitOnEdge ? 1.0f : std::sqrt(RandomUnitFloat());
        return {std::cos(angle) * reach * radius, std::sin(angle) * reach * radius};
    }
    case kEmitterShapeEllipse: {
        const float angle = RandomFloat(0.0f, kTwoPi);
        const float reach = record.emitOnEdge ? 1.0f : std::sqrt(RandomUnitFloat());
        return {std::cos(angle) * reach * w / 2.0f, std::sin(angle) * reach * h / 2.0f};
    }
    case kEmitterShapeRectangle: {
        const float u1 = RandomUnitFloat();
        const float u2 = RandomUnitFloat();
        if (!record.emitOnEdge)
            return {w * (u1 - 0.5f), h * (u2 - 0.5f)};
        // The outline unrolled: the top and bottom edges below 0, the sides from 0 on.
        const float along = -2.0f * w + u1 * (2.0f * w + 2.0f * h);
        const float side = SignOf(2.0f * u2 - 1.0f);
        // For a field of 100 by 40, along runs from -200 to 80, so each edge gets births in
        // proportion to its length. At -50 the point is at x = 25 on the top or bottom edge; at 60
        // it is at y = 10 on the left or right one.
        if (along >= 0.0f)
            return {w * side / 2.0f, (along - h) / 2.0f};
        return {(along + w) / 2.0f, h * side / 2.0f};
    }
    case kEmitterShapeHitMap: {
        const vec2& size = source.size;
        // Without a map, births are spread evenly over the rectangle.
        if (source.map == nullptr) {
            const float x = RandomFloat(-0.5f, 0.5f);
            const float y = RandomFloat(-0.5f, 0.5f);
            return {size.x * x, size.y * y};
        }
        const auto k = static_cast<std::int32_t>(RandomFloat(0.0f, static_cast<float>(source.map->GetSolidCount())));
        std::int32_t x = 0;
        std::int32_t y = 0;
        // When the map has no solid pixel for the number drawn, the particle is born at the
        // centre.
        if (!source.map->GetNthSolid(k, x, y))
            return {};
        const auto width = static_cast<float>(source.map->GetWidth());
        const auto height = static_cast<float>(source.map->GetHeight());
        // Pixel places become fractions of the map, are centred and then scaled: column 16 of 64
        // at a width of 200 gives (0.25 - 0.5) * 200 = -50.
        return {(static_cast<float>(x) / width - 0.5f) * size.x, (static_cast<float>(y) / height - 0.5f) * size.y};
    }
    default:
        return {};
    }
}

vec3 BirthVelocity(const SEmitterData& record, const vec2& offset) {
    const float speed = DrawParam(record.initialSpeed);
    // A point emitter has no offset to take a direction from, so it uses the angle whatever its
    // direction type is.
    if (record.initialDirectionType == kDirectionAngle || record.shape == kEmitterShapePoint) {
        // (0, speed) turned by the angle.
        const float angle = DrawParam(record.initialDirection);
        // An angle of 0 points along positive y, and a quarter turn points along negative x.
        return {-speed * std::sin(angle), speed * std::cos(angle), 0.0f};
    }
    if (record.initialDirectionType != kDirectionOutward && record.initialDirectionType != kDirectionInward)
        return {0.0f, speed, 0.0f};
    const float length = offset.Length();
    // A particle born exactly at the centre has no direction outward or inward; it starts at rest
    // instead of dividing by zero.
    if (!(length > 0.0f))
        return {};
    // An offset of (3, 4) and a speed of 10 give (6, 8) outward and (-6, -8) inward.
    const float along = record.initialDirectionType == kDirectionInward ? -speed : speed;
    return {along * offset.x / length, along * offset.y / length, 0.0f};
}

// The translation is left out on purpose: this is for directions such as gravity, which must not
// change with the place of the object.
vec2 TimesUpperLeft(const vec2& v, const float* m) { return {v.x * m[0] + v.y * m[4], v.x * m[1] + v.y * m[5]}; }

// SignOf, inline and without branches (twice per particle and step, on signs that vary): 1,
// -1, or 0 for 0 and NaN. Built from comparison masks: from the comparisons as floats the
// compiler makes a branch, which the varying signs mispredict.
float SignOfInline(float x) {
#if defined(__SSE2__)
    const __m128 value = _mm_set_ss(x);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set_ss(1.0f);
    // A comparison that holds gives a mask of all ones, which keeps the bits of 1. NaN fails both
    // comparisons, so the difference is 0.
    const __m128 up = _mm_and_ps(_mm_cmpgt_ss(value, zero), one);
    const __m128 down = _mm_and_ps(_mm_cmplt_ss(value, zero), one);
    return _mm_cvtss_f32(_mm_sub_ss(up, down));
#else
    constexpr std::uint32_t kOne = 0x3f800000u;
    // Zero minus one wraps to all ones and keeps the bits of 1.0f, zero minus zero keeps nothing.
    // For -3 this gives up = 0 and down = 1, and so -1.
    const std::uint32_t up = (0u - static_cast<std::uint32_t>(x > 0.0f)) & kOne;
    const std::uint32_t down = (0u - static_cast<std::uint32_t>(x < 0.0f)) & kOne;
    return std::bit_cast<float>(up) - std::bit_cast<float>(down);
#endif
}

// A baked table read as ReadBakedSamples reads it, with what depends only on the table worked
// out once for the step: the same operations on the same values, without the conversions of its
// length for every particle.
class CBakedReader {
public:
    // An empty reader must not be called, as it has no samples; CStepCurve guards this with its
    // fast_ flag.
    CBakedReader() = default;
    // Takes only tables that pass Fits, as a count below two would wrap in the subtraction. The
    // samples are pointed at, not copied, so the table has to stay unchanged for as long as the
    // reader is used.
    CBakedReader(const std::vector<float>& samples, float minX, float maxX)
        : samples_(samples.data()), count_(samples.size()), minX_(minX), low_(minX + 0.001f), high_(maxX - 0.001f),
          span_(maxX - minX), last_(static_cast<float>(count_ - 1)), beforeLast_(static_cast<float>(count_ - 2)),
          unit_(minX == 0.0f && span_ == 1.0f) {}
    // Tables short enough for every place in them to be a 32-bit index.
    static bool Fits(const std::vector<float>& samples) {
        // Interpolation needs a pair of samples, hence at least two. Below this upper limit each
        // count is also exact as a float.
        return samples.size() >= 2 && samples.size() < (std::size_t{1} << 24);
    }
    float operator()(float x) const {
        // Written as a negation so that NaN takes the first sample instead of going on to the
        // index.
        if (!(x > low_))
            return samples_[0];
        if (high_ <= x)
            return samples_[count_ - 1];
        // Past the test above x is above the table's start, so over [0, 1] both the offset and
        // the division by the span are exact and can be left out.
        const float pos = unit_ ? last_ * x : last_ * (x - minX_) / span_;
        if (!(pos >= 0.0f && pos <= last_))
            return pos > 0.0f ? samples_[count_ - 1] : samples_[0];
        // The last pair starts at count_ - 2, so k + 1 stays inside the table even at its very
        // end. With five samples over [0, 1], x = 0.6 gives pos = 2.4, k = 2 and f = 0.4: six
        // tenths of sample 2 and four tenths of sample 3.
        const std::int32_t k =
            pos < beforeLast_ ? static_cast<std::int32_t>(pos) : static_cast<std::int32_t>(count_ - 2);
        const float f = pos - static_cast<float>(k);
        return (1.0f - f) * samples_[k] + f * samples_[k + 1];
    }
    // out[k] = (*this)(x[k]) for k below n.
    void Fill(const float* x, std::size_t n, float* out) const {
        std::size_t k = 0;
#if defined(__SSE2__)
        // Four at a time: each lane takes the same operations on the same values as the call
        // above, its early answers chosen by masks in the reverse order of its tests.
        const __m128 low = _mm_set1_ps(low_);
        const __m128 high = _mm_set1_ps(high_);
        const __m128 minX = _mm_set1_ps(minX_);
        const __m128 span = _mm_set1_ps(span_);
        const __m128 last = _mm_set1_ps(last_);
        const __m128 beforeLast = _mm_set1_ps(beforeLast_);
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 first = _mm_set1_ps(samples_[0]);
        const __m128 final = _mm_set1_ps(samples_[count_ - 1]);
        const __m128i lastStart = _mm_set1_epi32(static_cast<std::int32_t>(count_ - 2));
        const auto select = [](__m128 mask, __m128 yes, __m128 no) {
            return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
        };
        for (; k + 4 <= n; k += 4) {
            const __m128 value = _mm_loadu_ps(x + k);
            const __m128 pos = unit_ ? _mm_mul_ps(last, value)
                                     : _mm_div_ps(_mm_mul_ps(last, _mm_sub_ps(value, minX)), span);
            // Both comparisons fail for NaN, so such a lane counts as off the table.
            const __m128 inside = _mm_and_ps(_mm_cmpge_ps(pos, zero), _mm_cmple_ps(pos, last));
            const __m128i early = _mm_castps_si128(_mm_cmplt_ps(pos, beforeLast));
            __m128i index = _mm_or_si128(_mm_and_si128(early, _mm_cvttps_epi32(pos)), _mm_andnot_si128(early, lastStart));
            // Lanes off the table read its start, whatever their position truncates to.
            index = _mm_and_si128(index, _mm_castps_si128(inside));
            alignas(16) std::int32_t at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
            // In lanes off the table this fraction is meaningless, but the selects below replace
            // their result.
            const __m128 f = _mm_sub_ps(pos, _mm_cvtepi32_ps(index));
            const __m128 here = _mm_setr_ps(samples_[at[0]], samples_[at[1]], samples_[at[2]], samples_[at[3]]);
            const __m128 next =
                _mm_setr_ps(samples_[at[0] + 1], samples_[at[1] + 1], samples_[at[2] + 1], samples_[at[3] + 1]);
            __m128 result = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, f), here), _mm_mul_ps(f, next));
            result = select(inside, result, select(_mm_cmpgt_ps(pos, zero), final, first));
            result = select(_mm_cmple_ps(high, value), final, result);
            // This select comes last and so wins, as the matching test comes first in the scalar
            // call. Its comparison also holds for NaN, which therefore ends as the first sample
            // here too.
            result = select(_mm_cmpngt_ps(value, low), first, result);
            _mm_storeu_ps(out + k, result);
        }
#endif
        // Handles what is left after the groups of four, or everything where the vector code is
        // not built.
        for (; k < n; ++k)
            out[k] = (*this)(x[k]);
    }

private:
    // Members are initialised in this order, not in that of the constructor's list: last_,
    // beforeLast_ and unit_ are worked out from count_ and span_, which have to stay above them.
    const float* samples_ = nullptr;
    std::size_t count_ = 0;
    float minX_ = 0.0f;
    float low_ = 0.0f;
    float high_ = 0.0f;
    float span_ = 0.0f;
    float last_ = 0.0f;
    float beforeLast_ = 0.0f;
    bool unit_ = false;
};

// Compares bits, not values: 0 and -0 differ, and a NaN equals its own copy. A needless difference
// costs only one more evaluation, while a false match would change results.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A curve of the step resolved once: a baked table read in place, another curve through its
// interface, or none (factor 1), as CurveFactor answers.
class CStepCurve {
public:
    CStepCurve() = default;
    // A curve that is switched off or absent leaves the object empty, which stands for the factor
    // 1. Otherwise only plain pointers are kept, so the record that owns the curve must outlive
    // this object.
    CStepCurve(bool used, const std::shared_ptr<ICurve>& curve) {
        if (!used || !curve)
            return;
        if (CCurve* baked = dynamic_cast<CCurve*>(curve.get())) {
            samples_ = &baked->GetSamples();
            minX_ = baked->GetMinX();
            maxX_ = baked->GetMaxX();
            // A table too short or too long for the reader is still kept and goes through
            // ReadBakedSamples.
            if (CBakedReader::Fits(*samples_)) {
                reader_ = CBakedReader(*samples_, minX_, maxX_);
                fast_ = true;
            }
        } else {
            other_ = curve.get();
        }
    }
    bool IsNone() const { return samples_ == nullptr && other_ == nullptr; }
    float operator()(float t) const {
        if (fast_)
            return reader_(t);
        if (samples_ != nullptr)
            return ReadBakedSamples(*samples_, minX_, maxX_, t);
        return other_ != nullptr ? other_->EvaluateFast(t) : 1.0f;
    }
    // factors[k] = the factor at t[k] for k below n, with the kind of curve settled once.
    void Fill(const float* t, std::size_t n, float* factors) const {
        if (fast_) {
            reader_.Fill(t, n, factors);
        } else {
            for (std::size_t k = 0; k < n; ++k)
                factors[k] = (*this)(t[k]);
        }
    }
    // Answers as the other does at every t: the same curve, or tables of the same bits over the
    // same range.
    bool SameAs(const CStepCurve& other) const {
        // Curves that are not baked offer no table to compare, so only the very same object counts
        // as equal.
        if (other_ != nullptr || other.other_ != nullptr)
            return other_ == other.other_;
        if (samples_ == nullptr || other.samples_ == nullptr)
            return samples_ == other.samples_;
        if (!SameBits(minX_, other.minX_) || !SameBits(maxX_, other.maxX_))
            return false;
        const std::vector<float>& a = *samples_;
        const std::vector<float>& b = *other.samples_;
        return &a == &b || (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    }

private:
    CBakedReader reader_;
    bool fast_ = false;
    const std::vector<float>* samples_ = nullptr;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
    ICurve* other_ = nullptr;
};

// The curves one step reads, each told apart once: a particle's factors come from one
// evaluation of each distinct curve, with slot 0 the factor 1 of every missing one.
class CStepCurves {
public:
    // The four colours have to stay consecutive and in this order, because the constructor reaches
    // them as kRed + k. kUseCount has to stay last, as it sizes the arrays.
    enum Use : std::uint8_t {
        kRed,
        kGreen,
        kBlue,
        kAlpha,
        kWidth,
        kHeight,
        kSpin,
        kGravityX,
        kGravityY,
        kDampingX,
        kDampingY,
        kUseCount
    };

    explicit CStepCurves(const SEmitterData& record) {
        for (std::size_t k = 0; k < 4; ++k)
            Add(static_cast<Use>(kRed + k), CStepCurve(record.color.useCurve, record.color.curves[k]));
        Add(kWidth, CStepCurve(record.size.useCurve, record.size.curves[0]));
        Add(kHeight, CStepCurve(record.size.useCurve, record.size.curves[1]));
        Add(kSpin, CStepCurve(record.rotationSpeed.useCurve, record.rotationSpeed.curve));
        Add(kGravityX, CStepCurve(record.gravity.useCurve, record.gravity.curves[0]));
        Add(kGravityY, CStepCurve(record.gravity.useCurve, record.gravity.curves[1]));
        Add(kDampingX, CStepCurve(record.dumpForce.useCurve, record.dumpForce.curves[0]));
        Add(kDampingY, CStepCurve(record.dumpForce.useCurve, record.dumpForce.curves[1]));
    }
    // A slot other than 0 means that a real curve is in use.
    bool HasDamping() const { return slot_[kDampingX] != 0 || slot_[kDampingY] != 0; }
    // factors[slot][k] for every slot but 0 and k below n, at t[k].
    template <std::size_t kRun>
    void Fill(const float* t, std::size_t n, float (*factors)[kRun]) const {
        // Slot 0 is left alone; the caller fills that row with ones beforehand.
        for (std::size_t slot = 1; slot < count_; ++slot)
            distinct_[slot].Fill(t, n, factors[slot]);
    }
    std::uint8_t Slot(Use use) const { return slot_[use]; }

    // The worst case is a different curve for each of the eleven uses, plus slot 0.
    static constexpr std::size_t kSlots = kUseCount + 1;

private:
    // Looks for an equal curve before adding one. If red and green share a curve and blue has its
    // own, they get slots 1, 1 and 2, and each particle costs two evaluations instead of three.
    void Add(Use use, const CStepCurve& curve) {
        std::size_t k = 0;
        if (!curve.IsNone()) {
            k = 1;
            while (k < count_ && !distinct_[k].SameAs(curve))
                ++k;
            if (k == count_)
                distinct_[count_++] = curve;
        }
        slot_[use] = static_cast<std::uint8_t>(k);
    }

    CStepCurve distinct_[kSlots];
    // Starts at 1 because slot 0 is reserved for missing curves.
    std::size_t count_ = 1;
    std::uint8_t slot_[kUseCount] = {};
};

// Slows a velocity towards rest without ever turning it.
void Damp(float& vx, float& vy, float dampingX, float dampingY, float dt, bool perAxis) {
    // A negative damping counts as none, so it cannot speed a particle up.
    const float dx = std::max(dampingX * dt, 0.0f);
    const float dy = std::max(dampingY * dt, 0.0f);
    const float ax = std::fabs(vx);
    const float ay = std::fabs(vy);
    float ex = 0.0f;
    float ey = 0.0f;
    if (perAxis) {
        // Capped at the speed itself, so strong damping stops an axis at zero. With a loss of 1
        // per axis, (3, -0.5) becomes (2, 0).
        ex = std::min(dx, ax);
        ey = std::min(dy, ay);
    } else {
        vec2 direction;
        // Here the loss is shared out along the direction of travel. For a velocity of (3, 4) and
        // losses of (0.6, 0.8) the amount is 1, and the result is (2.4, 3.2): the length falls
        // from 5 to 4 and the direction stays.
        direction.SetNormalized({ax, ay});
        const float amount = std::sqrt(dx * dx + dy * dy);
        ex = std::min(amount * direction.x, ax);
        ey = std::min(amount * direction.y, ay);
    }
    vx -= SignOfInline(vx) * ex;
    vy -= SignOfInline(vy) * ey;
}

#if defined(__SSE2__)
// What a run's step reads of the survivors' states, at their new places, and of the factors.
struct SRunStates {
    const float *birthRed, *birthGreen, *birthBlue, *birthAlpha, *birthWidth, *birthHeight, *spinSpeed;
    // The two velocity arrays are written back as well as read.
    float *vx, *vy;
    const float *vz, *gravityX, *gravityY, *dampingX, *dampingY;
};
// These are indexed from 0 within the run, while the states are indexed from the run's first place
// in the container.
struct SRunFactors {
    const float *tintRed, *tintGreen, *tintBlue, *tintAlpha, *growX, *growY, *spinBy, *pullByX, *pullByY;
};

// The step of a run with plain damping four survivors at a time, each lane taking the scalar
// step's operations on the same values (the clamps and the minimum and maximum as masks that
// answer as std::clamp, std::min and std::max do, NaNs and signed zeros included); the drawn
// records are turned into columns and back. Answers how many it stepped.
std::size_t StepFour(std::size_t n, std::size_t first, const std::uint32_t* from, SParticleRenderData* drawn,
                     const SRunStates& in, const SRunFactors& by, bool tinted, bool sized, float dt) {
    // The rows below take twelve floats and the tail the last two, so a record of another size
    // would be torn.
    static_assert(sizeof(SParticleRenderData) == 14 * sizeof(float), "a record is 14 floats");
    const __m128 step = _mm_set1_ps(dt);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    // This mask clears the sign bit, which gives the absolute value.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // std::clamp(v, 0, 1): v < 0 ? 0 : (1 < v ? 1 : v).
    const auto clamp01 = [&](__m128 v) { return _mm_max_ps(zero, _mm_min_ps(one, v)); };
    const auto signOf = [&](__m128 v) {
        return _mm_sub_ps(_mm_and_ps(_mm_cmpgt_ps(v, zero), one), _mm_and_ps(_mm_cmplt_ps(v, zero), one));
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::size_t j = first + i;
        // Every record of the four is read before any is written: a destination may be a
        // later source of the same four, never one of a later four.
        __m128 row[3][4];
        // The last two floats of a record do not change in the step; they are carried along as raw
        // bits.
        std::uint64_t tail[4];
        // The records four steps ahead, which the hardware's streams do not keep up with; an
        // address past the records is only a hint, never read.
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(drawn + from[i]) + 16 * sizeof *drawn;
        // Four records of 56 bytes take 224 bytes, which four strides of 64 walk through. The
        // address is summed as an integer because a pointer past the array would be undefined.
        for (std::uintptr_t line = 0; line < 4; ++line)
            _mm_prefetch(reinterpret_cast<const char*>(ahead + 64 * line), _MM_HINT_T0);
        for (std::size_t q = 0; q < 4; ++q) {
            const auto* record = reinterpret_cast<const float*>(drawn + from[i + q]);
            row[0][q] = _mm_loadu_ps(record);
            row[1][q] = _mm_loadu_ps(record + 4);
            row[2][q] = _mm_loadu_ps(record + 8);
            std::memcpy(&tail[q], record + 12, sizeof tail[q]);
        }
        // Turns four records into columns, so that one register holds the same field of four
        // particles.
        for (auto& rows : row)
            _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        // Columns: x, y, z, angle; width, height, red, green; blue, alpha, uMin, vMin.
        __m128& x = row[0][0];
        __m128& y = row[0][1];
        __m128& z = row[0][2];
        __m128& angle = row[0][3];
        // States are read from the survivors' new places and factors from their places in the run;
        // mixing the two up would pair a particle with another's curve values.
        const auto at = [j](const float* values) { return _mm_loadu_ps(values + j); };
        const auto factor = [i](const float* values) { return _mm_loadu_ps(values + i); };
        if (tinted) {
            row[1][2] = clamp01(_mm_mul_ps(at(in.birthRed), factor(by.tintRed)));
            row[1][3] = clamp01(_mm_mul_ps(at(in.birthGreen), factor(by.tintGreen)));
            row[2][0] = clamp01(_mm_mul_ps(at(in.birthBlue), factor(by.tintBlue)));
            row[2][1] = clamp01(_mm_mul_ps(at(in.birthAlpha), factor(by.tintAlpha)));
        }
        if (sized) {
            row[1][0] = _mm_mul_ps(at(in.birthWidth), factor(by.growX));
            row[1][1] = _mm_mul_ps(at(in.birthHeight), factor(by.growY));
        }
        angle = _mm_add_ps(angle, _mm_mul_ps(_mm_mul_ps(at(in.spinSpeed), factor(by.spinBy)), step));
        // Gravity changes the velocity before the position is moved by it, as in the scalar step.
        // From rest, a gravity of -10 over 0.1 seconds gives a velocity of -1 and a move of -0.1
        // in this same step.
        __m128 velocityX =
            _mm_add_ps(at(in.vx), _mm_mul_ps(_mm_mul_ps(at(in.gravityX), factor(by.pullByX)), step));
        __m128 velocityY =
            _mm_add_ps(at(in.vy), _mm_mul_ps(_mm_mul_ps(at(in.gravityY), factor(by.pullByY)), step));
        // std::min(std::max(d * dt, 0), |v|): the maximum keeps d unless d < 0, the minimum
        // takes |v| only when |v| < it.
        const __m128 ex = _mm_min_ps(_mm_and_ps(velocityX, magnitude), _mm_max_ps(zero, _mm_mul_ps(at(in.dampingX), step)));
        const __m128 ey = _mm_min_ps(_mm_and_ps(velocityY, magnitude), _mm_max_ps(zero, _mm_mul_ps(at(in.dampingY), step)));
        // The loss is no larger than the speed, so the velocity can reach zero but not change its
        // sign.
        velocityX = _mm_sub_ps(velocityX, _mm_mul_ps(signOf(velocityX), ex));
        velocityY = _mm_sub_ps(velocityY, _mm_mul_ps(signOf(velocityY), ey));
        _mm_storeu_ps(in.vx + j, velocityX);
        _mm_storeu_ps(in.vy + j, velocityY);
        x = _mm_add_ps(x, _mm_mul_ps(velocityX, step));
        y = _mm_add_ps(y, _mm_mul_ps(velocityY, step));
        z = _mm_add_ps(z, _mm_mul_ps(at(in.vz), step));
        for (auto& rows : row)
            _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        for (std::size_t q = 0; q < 4; ++q) {
            // Survivors only move towards the front, so a destination is at or before its source
            // and no record of a later group is overwritten.
            auto* record = reinterpret_cast<float*>(drawn + j + q);
            _mm_storeu_ps(record, row[0][q]);
            _mm_storeu_ps(record + 4, row[1][q]);
            _mm_storeu_ps(record + 8, row[2][q]);
            std::memcpy(record + 12, &tail[q], sizeof tail[q]);
        }
    }
    // A multiple of four; the caller's scalar loop goes on from here.
    return i;
}
#endif

} // namespace

// A state that is not alive is left untouched, its time included; it has to be reset and marked
// alive to run again.
void EmitterStep(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& motion,
                 const Matrix4& world, float dt) {
    if (!state.alive)
        return;
    const float t0 = state.time;
    const float t1 = t0 + dt;

    // An image set on the object replaces both the map and the size of the effect's own.
    const bool ownShape = !state.shapeImage.empty();
    const std::string& mapName = ownShape ? state.shapeImage : instance.GetGenMapName();
    SGenMapSource source{ownShape ? state.shapeSize : instance.GetGenMapSize(), nullptr};
    std::shared_ptr<CHitMap> map;
    // The map is looked up once per step at most, and only when some emitter is shaped by it.
    bool mapLooked = false;

    const std::vector<SEmitterData>& records = instance.GetEmitters();
    const std::size_t count = std::min(records.size(), state.containers.size());
    bool anyAlive = false;
    for (std::size_t k = 0; k < count; ++k) {
        const SEmitterData& record = records[k];
        SEmitterParticles& container = state.containers[k];

        const float start = record.startOffset;
        // The largest float stands for no end. An explosion ends at the moment it starts.
        float end = std::numeric_limits<float>::max();
        if (record.explodeOnStart)
            end = start;
        else if (record.duration > 0.0f)
            end = start + record.duration;
        // The start is excluded here but included below, so a step that begins exactly at the
        // start still counts as the one in which the emitter becomes active.
        const bool wasActive = t0 > start && t0 <= end;
        bool active = t1 >= start && t1 <= end;
        // An emitter whose start is still ahead is open too, and this keeps the effect alive while
        // it waits without particles.
        const bool open = t1 < end;
        float amount = record.particleFrequency * dt;
        const std::int32_t maxParticles = std::min(record.maxParticles, kMaxEmitterParticles);
        if (record.explodeOnStart) {
            // The step that reaches the start moment.
            active = t1 >= start && t0 <= start;
            // An explosion asks for all its particles at once, whatever its frequency is.
            amount = static_cast<float>(maxParticles);
        }

        if (record.shape == kEmitterShapeHitMap) {
            if (!mapLooked) {
                mapLooked = true;
                // The cache answers empty for a missing file or one that is no hit map.
                if (!mapName.empty())
                    map = GetHitmapCache().Get(mapName);
                source.map = map.get();
            }
            if (map) {
                // Keeps the density of births over the solid part the same: a map of 64 by 64
                // pixels with 1024 solid ones emits a quarter of the amount.
                const float pixels = static_cast<float>(map->GetWidth()) * static_cast<float>(map->GetHeight());
                if (pixels != 0.0f)
                    amount *= static_cast<float>(map->GetSolidCount()) / pixels;
                const vec2& own = instance.GetGenMapSize();
                // A larger shape emits more in proportion to its area: 200 by 100 instead of the
                // effect's 100 by 100 doubles the amount. With the effect's own size the factor is
                // 1.
                const float ownArea = own.x * own.y;
                if (ownArea > 0.0f)
                    amount *= source.size.x * source.size.y / ownArea;
            }
        }

        if (active)
            container.accumulator += amount;
        // The fraction is carried to the next step: 30 per second over 0.05 seconds is 1.5, so one
        // is born and 0.5 stays. The whole part is spent even if the cap or stopped emitters
        // prevent the births, so no backlog bursts out later.
        const float whole = std::trunc(container.accumulator);
        container.accumulator -= whole;
        // Worked out in 64 bits and held at zero or above, as the container may already be at or
        // over its limit.
        const std::int64_t room =
            std::max<std::int64_t>(0, std::int64_t{maxParticles} - static_cast<std::int64_t>(container.states.size()));
        // Compared as floats first: a huge or endless accumulator is only ever the room.
        std::int32_t births = 0;
        if (whole >= static_cast<float>(room))
            births = static_cast<std::int32_t>(room);
        else if (whole > 0.0f)
            births = static_cast<std::int32_t>(whole);
        // The first active step yields at least one particle. At 2 per second and 0.016 seconds
        // only 0.032 has gathered, and a slow emitter would otherwise stay empty for a while.
        if (active && !wasActive)
            births = std::max(births, 1);

        if (!state.emittersStopped)
            SpawnParticles(record, container, births, motion, world, source);
        // Runs after the births and also with stopped emitters. Newborns are thus aged and moved
        // by the full step, and one whose lifetime is no longer than the step is gone before it is
        // drawn.
        UpdateParticles(record, container, dt);
        if (!container.states.empty() || (open && !state.emittersStopped))
            anyAlive = true;
    }
    state.time = t1;
    state.alive = anyAlive;
}

void SpawnParticles(const SEmitterData& record, SEmitterParticles& container, std::int32_t count, const vec2& motion,
                    const Matrix4& world, const SGenMapSource& source) {
    const float* m = world.m;
    const float turnCos = std::cos(record.rotation);
    const float turnSin = std::sin(record.rotation);
    for (std::int32_t i = 0; i < count; ++i) {
        vec2 offset = BirthOffset(record, source);
        vec3 velocity = BirthVelocity(record, offset);

        // Spreads the births of a step along the motion so that they do not clump: four births
        // over a motion of (8, 0) are shifted by 0, 2, 4 and 6.
        const float share = static_cast<float>(i) / static_cast<float>(count);
        offset.x += share * motion.x;
        offset.y += share * motion.y;
        // Emitters not in world space skip this, because their graphics emitter's matrix applies
        // the same rotation and position when drawing.
        if (record.worldSpace) {
            offset = Turn(offset, turnCos, turnSin);
            offset.x += record.position.x;
            offset.y += record.position.y;
            const vec2 turned = Turn({velocity.x, velocity.y}, turnCos, turnSin);
            velocity.x = turned.x;
            velocity.y = turned.y;
        }

        const color tint = DrawParam(record.color);
        vec2 size = DrawParam(record.size);
        const float rotationSpeed = DrawParam(record.rotationSpeed);
        vec2 gravity = DrawParam(record.gravity);
        vec2 damping = DrawParam(record.dumpForce);
        const float lifeTime = DrawParam(record.lifeTime);

        float rotation = 0.0f;
        if (record.worldSpace) {
            // The particle's own matrix (size, then offset) times the world's 2D part.
            const float rowX0 = size.x * m[0];
            const float rowX1 = size.x * m[1];
            const float rowY0 = size.y * m[4];
            const float rowY1 = size.y * m[5];
            // The lengths of the two transformed axes, so the world's scale ends up in the size:
            // (10, 20) at a uniform scale of 2 becomes (20, 40).
            size = {std::sqrt(rowX0 * rowX0 + rowX1 * rowX1), std::sqrt(rowY0 * rowY0 + rowY1 * rowY1)};
            // Recovers the world's angle from the transformed y axis. For a quarter turn the axis
            // is (-h, 0), its atan2 is minus a quarter turn, and the sign change makes it
            // positive.
            rotation = -std::atan2(rowY0, rowY1);
            // Both components are worked out from the old offset, since the new vector is built
            // whole before it is assigned. Only the position gets the translation; the velocity
            // below does not.
            offset = {offset.x * m[0] + offset.y * m[4] + m[12], offset.x * m[1] + offset.y * m[5] + m[13]};
            velocity = {velocity.x * m[0] + velocity.y * m[4] + velocity.z * m[8],
                        velocity.x * m[1] + velocity.y * m[5] + velocity.z * m[9],
                        velocity.x * m[2] + velocity.y * m[6] + velocity.z * m[10]};
            gravity = TimesUpperLeft(gravity, m);
            damping = TimesUpperLeft(damping, m);
        }

        // The birth values go straight into the record. Without a colour or size curve the later
        // steps leave them as they are.
        SParticleRenderData drawn;
        drawn.x = offset.x;
        drawn.y = offset.y;
        drawn.z = 0.0f;
        drawn.angle = rotation;
        drawn.width = size.x;
        drawn.height = size.y;
        drawn.red = tint.r;
        drawn.green = tint.g;
        drawn.blue = tint.b;
        drawn.alpha = tint.a;
        drawn.uMin = 0.0f;
        drawn.vMin = 0.0f;
        drawn.uMax = 1.0f;
        drawn.vMax = 1.0f;
        container.render.push_back(drawn);

        SParticleState particle;
        particle.lifeTime = lifeTime;
        // The size after the world's scale and the colour as drawn are kept for good, because
        // curve factors multiply the birth values and not the current ones; otherwise they would
        // build up from step to step.
        particle.birthWidth = size.x;
        particle.birthHeight = size.y;
        particle.birthColor = tint;
        particle.rotationSpeed = rotationSpeed;
        particle.gravity = gravity;
        particle.damping = damping;
        particle.age = 0.0f;
        particle.velocity = velocity;
        // Pushed together with the drawn record, so both arrays have the same particle at the same
        // index.
        container.states.push_back(particle);
    }
}

void UpdateParticles(const SEmitterData& record, SEmitterParticles& container, float dt) {
    using F = CParticleStates;
    using C = CStepCurves;
    CParticleStates& states = container.states;
    const std::size_t count = std::min(states.size(), container.render.size());

    // The oldest die first: the deaths at the front leave the window of states uncopied.
    std::size_t front = 0;
    {
        const float* age = states.Array(F::kAge);
        const float* life = states.Array(F::kLifeTime);
        // The same test as for the survivors further down; a particle reaching exactly its
        // lifetime is dead in both.
        while (front < count && age[front] + dt >= life[front])
            ++front;
    }
    // From here on state k belongs to drawn record front + k, as only the states were moved.
    states.DropFront(front);

    // Taken after DropFront, which shifts where the arrays begin.
    float* fields[F::kFieldCount];
    for (std::size_t field = 0; field < F::kFieldCount; ++field)
        fields[field] = states.Array(static_cast<F::Field>(field));
    float* age = fields[F::kAge];
    const float* life = fields[F::kLifeTime];
    const float* birthRed = fields[F::kBirthRed];
    const float* birthGreen = fields[F::kBirthGreen];
    const float* birthBlue = fields[F::kBirthBlue];
    const float* birthAlpha = fields[F::kBirthAlpha];
    const float* birthWidth = fields[F::kBirthWidth];
    const float* birthHeight = fields[F::kBirthHeight];
    const float* spinSpeed = fields[F::kRotationSpeed];
    float* vx = fields[F::kVelocityX];
    float* vy = fields[F::kVelocityY];
    const float* vz = fields[F::kVelocityZ];
    const float* gravityX = fields[F::kGravityX];
    const float* gravityY = fields[F::kGravityY];
    const float* dampingX = fields[F::kDampingX];
    const float* dampingY = fields[F::kDampingY];
    SParticleRenderData* drawn = container.render.data();

    const C curves(record);
    const std::uint8_t red = curves.Slot(C::kRed);
    const std::uint8_t green = curves.Slot(C::kGreen);
    const std::uint8_t blue = curves.Slot(C::kBlue);
    const std::uint8_t alpha = curves.Slot(C::kAlpha);
    const std::uint8_t width = curves.Slot(C::kWidth);
    const std::uint8_t height = curves.Slot(C::kHeight);
    const std::uint8_t spin = curves.Slot(C::kSpin);
    const std::uint8_t pullX = curves.Slot(C::kGravityX);
    const std::uint8_t pullY = curves.Slot(C::kGravityY);
    const std::uint8_t slowX = curves.Slot(C::kDampingX);
    const std::uint8_t slowY = curves.Slot(C::kDampingY);
    const bool tinted = record.color.useCurve;
    const bool sized = record.size.useCurve;
    // Without damping curves and with each axis damped on its own, the short form of the damping
    // is enough, and the step can be done four at a time.
    const bool plainDamping = !curves.HasDamping() && record.perAxis;

    // One pass over runs of survivors: each run is aged and moved down over the places of the
    // dead (its drawn records after the deaths at the front as well), its curves are read a
    // curve at a time, then it is stepped; each value is worked out as a pass of its own would.
    constexpr std::size_t kRun = 64;
    // For each survivor of the run, t is its age as a share of its lifetime and from is the index
    // of its drawn record before the move.
    float t[kRun];
    std::uint32_t from[kRun];
    float factor[C::kSlots][kRun];
    // The row of ones that uses without a curve read, so the step needs no test for them.
    std::fill(std::begin(factor[0]), std::end(factor[0]), 1.0f);
    const float* tintRed = factor[red];
    const float* tintGreen = factor[green];
    const float* tintBlue = factor[blue];
    const float* tintAlpha = factor[alpha];
    const float* growX = factor[width];
    const float* growY = factor[height];
    const float* spinBy = factor[spin];
    const float* pullByX = factor[pullX];
    const float* pullByY = factor[pullY];
    const float* slowByX = factor[slowX];
    const float* slowByY = factor[slowY];
    // Counts the particles behind the front, some of which may still prove dead below.
    const std::size_t live = count - front;
    std::size_t kept = 0;
    std::size_t k = 0;
    while (k < live) {
        const std::size_t first = kept;
        std::size_t n = 0;
        for (; k < live && n < kRun; ++k) {
#if defined(__SSE2__)
            // Four survivors in place at once, as the lines below would age them one by one.
            while (kept == k && k + 4 <= live && n + 4 <= kRun) {
                const __m128 a = _mm_add_ps(_mm_loadu_ps(age + k), _mm_set1_ps(dt));
                const __m128 l = _mm_loadu_ps(life + k);
                // If one of the four has died, the scalar lines take over. From then on kept lags
                // behind k, so this shortcut is not taken again in this call.
                if (_mm_movemask_ps(_mm_cmpge_ps(a, l)) != 0)
                    break;
                _mm_storeu_ps(age + k, a);
                _mm_storeu_ps(t + n, _mm_div_ps(a, l));
                for (std::size_t q = 0; q < 4; ++q)
                    from[n + q] = static_cast<std::uint32_t>(front + k + q);
                k += 4;
                kept += 4;
                n += 4;
            }
            // The loop above may have used up the particles or filled the run; without this test
            // the lines below would read or write past the end.
            if (k == live || n == kRun)
                break;
#endif
            const float a = age[k] + dt;
            if (a >= life[k])
                continue;
            // With five particles of which 0 and 2 die, front is 1, and records 1, 3 and 4 end up
            // at places 0, 1 and 2. Nothing needs copying until the first gap.
            if (kept != k) {
                for (float* values : fields)
                    values[kept] = values[k];
            }
            // Written after the copy, which would otherwise put the old age back.
            age[kept] = a;
            t[n] = a / life[kept];
            from[n] = static_cast<std::uint32_t>(front + k);
            ++kept;
            ++n;
        }
        // The run may be empty when all remaining particles were dead; then nothing is read or
        // stepped.
        curves.Fill(t, n, factor);
        std::size_t i = 0;
#if defined(__SSE2__)
        if (plainDamping) {
            i = StepFour(n, first, from, drawn,
                         {birthRed, birthGreen, birthBlue, birthAlpha, birthWidth, birthHeight, spinSpeed, vx, vy, vz,
                          gravityX, gravityY, dampingX, dampingY},
                         {tintRed, tintGreen, tintBlue, tintAlpha, growX, growY, spinBy, pullByX, pullByY}, tinted,
                         sized, dt);
        }
#endif
        // Takes the last few of a run, or all of it when the damping is not plain or the vector
        // code is not built.
        for (; i < n; ++i) {
            const std::size_t j = first + i;
            // A copy, because the destination can be the place of another record; it is written
            // back in one go at the end.
            SParticleRenderData out = drawn[from[i]];
            // Clamped because a curve may go above 1 or below 0. Sizes are not limited in this
            // way.
            if (tinted) {
                out.red = Clamp01(birthRed[j] * tintRed[i]);
                out.green = Clamp01(birthGreen[j] * tintGreen[i]);
                out.blue = Clamp01(birthBlue[j] * tintBlue[i]);
                out.alpha = Clamp01(birthAlpha[j] * tintAlpha[i]);
            }
            if (sized) {
                out.width = birthWidth[j] * growX[i];
                out.height = birthHeight[j] * growY[i];
            }
            out.angle += spinSpeed[j] * spinBy[i] * dt;
            float velocityX = vx[j] + gravityX[j] * pullByX[i] * dt;
            float velocityY = vy[j] + gravityY[j] * pullByY[i] * dt;
            if (plainDamping) {
                // The per-axis case of Damp written out, with the damping factors left out because
                // they are known to be 1.
                const float ex = std::min(std::max(dampingX[j] * dt, 0.0f), std::fabs(velocityX));
                const float ey = std::min(std::max(dampingY[j] * dt, 0.0f), std::fabs(velocityY));
                velocityX -= SignOfInline(velocityX) * ex;
                velocityY -= SignOfInline(velocityY) * ey;
            } else {
                Damp(velocityX, velocityY, dampingX[j] * slowByX[i], dampingY[j] * slowByY[i], dt, record.perAxis);
            }
            vx[j] = velocityX;
            vy[j] = velocityY;
            out.x += velocityX * dt;
            out.y += velocityY * dt;
            out.z += vz[j] * dt;
            drawn[j] = out;
        }
    }
    // Both arrays are cut to the survivors, which keeps their lengths equal for the next step.
    states.Truncate(kept);
    container.render.resize(kept);
}

void AttractParticles(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& worldTarget,
                      const vec2& localTarget, float time, float age) {
    // No more births, so the effect ends by itself once the steered particles have died.
    state.emittersStopped = true;
    // Too short a time to steer by: the particles are put there.
    const bool atOnce = !(time > 0.0f) || !(time * time > 0.0f);
    const std::vector<SEmitterData>& records = instance.GetEmitters();
    const std::size_t count = std::min(records.size(), state.containers.size());
    for (std::size_t k = 0; k < count; ++k) {
        const SEmitterData& record = records[k];
        SEmitterParticles& container = state.containers[k];
        // Chosen by the space in which the emitter's particles keep their positions.
        const vec2& target = record.worldSpace ? worldTarget : localTarget;
        const std::size_t particles = std::min(container.states.size(), container.render.size());
        for (std::size_t p = 0; p < particles; ++p) {
            // The states are read and written as whole values: this is a copy that Set puts back
            // below, whereas the drawn record is changed in place.
            SParticleState particle = container.states[p];
            SParticleRenderData& drawn = container.render[p];
            // Lifetimes stay as they are, so each particle has its lifetime minus this age left to
            // live.
            particle.age = age;
            // The square is tested as well as the time, because a tiny time such as 1e-30 squares
            // to zero as a float and would make the pull infinite.
            if (atOnce) {
                drawn.x = target.x;
                drawn.y = target.y;
                particle.gravity = {};
                particle.velocity = {};
            } else {
                // From rest, half of this acceleration times the time squared is the way there.
                const float pull = 2.0f / (time * time);
                // At a distance of 10 and a time of 2 the pull is 0.5 and the acceleration 5; half
                // of 5 times 4 is the distance again.
                particle.gravity = {(target.x - drawn.x) * pull, (target.y - drawn.y) * pull};
            }
            container.states.Set(p, particle);
        }
        // A step of zero length moves nothing but removes particles already past their lifetime at
        // the new age, and brings curve-driven colours and sizes up to date. At age 3, a lifetime
        // of 2 goes and one of 5 stays.
        UpdateParticles(record, container, 0.0f);
    }
}

} // namespace Velto
