#include "game/effects/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "hierarchy/matrix4.h"
#include "scene/curve.h"
#include "scene/hitmap_image.h"
#include "scene/scene_math.h"

namespace Velto {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

vec2 Turn(const vec2& v, float cosine, float sine) { return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine}; }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

vec2 BirthOffset(const SEmitterData& record, const SGenMapSource& source) {
    const float w = record.fieldSize.x;
    const float h = record.fieldSize.y;
    switch (record.shape) {
    case kEmitterShapeLine: {
        const float t = static_cast<float>(EngineRand() % 10000) / 5000.0f - 1.0f;
        return {t * w / 2.0f, t * h / 2.0f};
    }
    case kEmitterShapeCircle: {
        const float angle = kTwoPi * RandomUnitFloat();
        const float radius = std::sqrt(w * w + h * h) / 2.0f;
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
        if (along >= 0.0f)
            return {w * side / 2.0f, (along - h) / 2.0f};
        return {(along + w) / 2.0f, h * side / 2.0f};
    }
    case kEmitterShapeHitMap: {
        const vec2& size = source.size;
        if (source.map == nullptr) {
            const float x = RandomFloat(-0.5f, 0.5f);
            const float y = RandomFloat(-0.5f, 0.5f);
            return {size.x * x, size.y * y};
        }
        const auto k = static_cast<std::int32_t>(RandomFloat(0.0f, static_cast<float>(source.map->GetSolidCount())));
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!source.map->GetNthSolid(k, x, y))
            return {};
        const auto width = static_cast<float>(source.map->GetWidth());
        const auto height = static_cast<float>(source.map->GetHeight());
        return {(static_cast<float>(x) / width - 0.5f) * size.x, (static_cast<float>(y) / height - 0.5f) * size.y};
    }
    default:
        return {};
    }
}

vec3 BirthVelocity(const SEmitterData& record, const vec2& offset) {
    const float speed = DrawParam(record.initialSpeed);
    if (record.initialDirectionType == kDirectionAngle || record.shape == kEmitterShapePoint) {
        // (0, speed) turned by the angle.
        const float angle = DrawParam(record.initialDirection);
        return {-speed * std::sin(angle), speed * std::cos(angle), 0.0f};
    }
    if (record.initialDirectionType != kDirectionOutward && record.initialDirectionType != kDirectionInward)
        return {0.0f, speed, 0.0f};
    const float length = offset.Length();
    if (!(length > 0.0f))
        return {};
    const float along = record.initialDirectionType == kDirectionInward ? -speed : speed;
    return {along * offset.x / length, along * offset.y / length, 0.0f};
}

vec2 TimesUpperLeft(const vec2& v, const float* m) { return {v.x * m[0] + v.y * m[4], v.x * m[1] + v.y * m[5]}; }

// SignOf, inline and without branches (twice per particle and step, on signs that vary): 1,
// -1, or 0 for 0 and NaN.
float SignOfInline(float x) { return static_cast<float>(x > 0.0f) - static_cast<float>(x < 0.0f); }

// A baked table read as ReadBakedSamples reads it, with what depends only on the table worked
// out once for the step: the same operations on the same values, without the conversions of its
// length for every particle.
class CBakedReader {
public:
    CBakedReader(const std::vector<float>& samples, float minX, float maxX)
        : samples_(samples.data()), count_(samples.size()), minX_(minX), low_(minX + 0.001f), high_(maxX - 0.001f),
          span_(maxX - minX), last_(static_cast<float>(count_ - 1)), beforeLast_(static_cast<float>(count_ - 2)) {}
    // Tables short enough for every place in them to be a 32-bit index.
    static bool Fits(const std::vector<float>& samples) {
        return samples.size() >= 2 && samples.size() < (std::size_t{1} << 24);
    }
    float operator()(float x) const {
        if (!(x > low_))
            return samples_[0];
        if (high_ <= x)
            return samples_[count_ - 1];
        const float offset = x - minX_;
        const float pos = last_ * offset / span_;
        if (!(pos >= 0.0f && pos <= last_))
            return pos > 0.0f ? samples_[count_ - 1] : samples_[0];
        const std::int32_t k =
            pos < beforeLast_ ? static_cast<std::int32_t>(pos) : static_cast<std::int32_t>(count_ - 2);
        const float f = pos - static_cast<float>(k);
        return (1.0f - f) * samples_[k] + f * samples_[k + 1];
    }

private:
    const float* samples_;
    std::size_t count_;
    float minX_;
    float low_;
    float high_;
    float span_;
    float last_;
    float beforeLast_;
};

// A curve of the step resolved once: a baked table read in place, another curve through its
// interface, or none (factor 1), as CurveFactor answers.
class CStepCurve {
public:
    CStepCurve(bool used, const std::shared_ptr<ICurve>& curve) {
        if (!used || !curve)
            return;
        if (CCurve* baked = dynamic_cast<CCurve*>(curve.get())) {
            samples_ = &baked->GetSamples();
            minX_ = baked->GetMinX();
            maxX_ = baked->GetMaxX();
        } else {
            other_ = curve.get();
        }
    }
    bool IsNone() const { return samples_ == nullptr && other_ == nullptr; }
    float operator()(float t) const {
        if (samples_ != nullptr)
            return ReadBakedSamples(*samples_, minX_, maxX_, t);
        return other_ != nullptr ? other_->EvaluateFast(t) : 1.0f;
    }
    // each(k, factor at t[k]) for k below n, with the kind of curve settled once.
    template <class Each>
    void ForEach(const float* t, std::size_t n, Each each) const {
        if (samples_ != nullptr && CBakedReader::Fits(*samples_)) {
            const CBakedReader read(*samples_, minX_, maxX_);
            for (std::size_t k = 0; k < n; ++k)
                each(k, read(t[k]));
        } else if (samples_ != nullptr || other_ != nullptr) {
            for (std::size_t k = 0; k < n; ++k)
                each(k, (*this)(t[k]));
        } else {
            for (std::size_t k = 0; k < n; ++k)
                each(k, 1.0f);
        }
    }

private:
    const std::vector<float>* samples_ = nullptr;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
    ICurve* other_ = nullptr;
};

// Slows a velocity towards rest without ever turning it.
void Damp(float& vx, float& vy, float dampingX, float dampingY, float dt, bool perAxis) {
    const float dx = std::max(dampingX * dt, 0.0f);
    const float dy = std::max(dampingY * dt, 0.0f);
    const float ax = std::fabs(vx);
    const float ay = std::fabs(vy);
    float ex = 0.0f;
    float ey = 0.0f;
    if (perAxis) {
        ex = std::min(dx, ax);
        ey = std::min(dy, ay);
    } else {
        vec2 direction;
        direction.SetNormalized({ax, ay});
        const float amount = std::sqrt(dx * dx + dy * dy);
        ex = std::min(amount * direction.x, ax);
        ey = std::min(amount * direction.y, ay);
    }
    vx -= SignOfInline(vx) * ex;
    vy -= SignOfInline(vy) * ey;
}

// Runs of survivors shorter than this are moved a particle at a time.
constexpr std::size_t kShortRun = 16;

// Moves the survivors of a step down over the places of the dead, every field and the drawn
// record alike, a run of survivors at a time; answers how many are left.
std::size_t CloseGaps(SEmitterParticles& container, std::size_t count) {
    CParticleStates& states = container.states;
    const float* age = states.Array(CParticleStates::kAge);
    const float* life = states.Array(CParticleStates::kLifeTime);
    std::size_t kept = 0;
    std::size_t k = 0;
    while (k < count) {
        if (age[k] >= life[k]) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < count && !(age[end] >= life[end]))
            ++end;
        if (kept != k) {
            SParticleRenderData* drawn = container.render.data();
            if (end - k < kShortRun) {
                // A few between deaths: copied one by one, not a call for each field.
                for (std::size_t from = k, to = kept; from < end; ++from, ++to) {
                    for (std::size_t field = 0; field < CParticleStates::kFieldCount; ++field) {
                        float* values = states.Array(static_cast<CParticleStates::Field>(field));
                        values[to] = values[from];
                    }
                    drawn[to] = drawn[from];
                }
            } else {
                for (std::size_t field = 0; field < CParticleStates::kFieldCount; ++field) {
                    float* values = states.Array(static_cast<CParticleStates::Field>(field));
                    std::copy(values + k, values + end, values + kept);
                }
                std::copy(drawn + k, drawn + end, drawn + kept);
            }
        }
        kept += end - k;
        k = end;
    }
    return kept;
}

} // namespace

void EmitterStep(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& motion,
                 const Matrix4& world, float dt) {
    if (!state.alive)
        return;
    const float t0 = state.time;
    const float t1 = t0 + dt;

    const bool ownShape = !state.shapeImage.empty();
    const std::string& mapName = ownShape ? state.shapeImage : instance.GetGenMapName();
    SGenMapSource source{ownShape ? state.shapeSize : instance.GetGenMapSize(), nullptr};
    std::shared_ptr<CHitMap> map;
    bool mapLooked = false;

    const std::vector<SEmitterData>& records = instance.GetEmitters();
    const std::size_t count = std::min(records.size(), state.containers.size());
    bool anyAlive = false;
    for (std::size_t k = 0; k < count; ++k) {
        const SEmitterData& record = records[k];
        SEmitterParticles& container = state.containers[k];

        const float start = record.startOffset;
        float end = std::numeric_limits<float>::max();
        if (record.explodeOnStart)
            end = start;
        else if (record.duration > 0.0f)
            end = start + record.duration;
        const bool wasActive = t0 > start && t0 <= end;
        bool active = t1 >= start && t1 <= end;
        const bool open = t1 < end;
        float amount = record.particleFrequency * dt;
        const std::int32_t maxParticles = std::min(record.maxParticles, kMaxEmitterParticles);
        if (record.explodeOnStart) {
            // The step that reaches the start moment.
            active = t1 >= start && t0 <= start;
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
                const float pixels = static_cast<float>(map->GetWidth()) * static_cast<float>(map->GetHeight());
                if (pixels != 0.0f)
                    amount *= static_cast<float>(map->GetSolidCount()) / pixels;
                const vec2& own = instance.GetGenMapSize();
                const float ownArea = own.x * own.y;
                if (ownArea > 0.0f)
                    amount *= source.size.x * source.size.y / ownArea;
            }
        }

        if (active)
            container.accumulator += amount;
        const float whole = std::trunc(container.accumulator);
        container.accumulator -= whole;
        const std::int64_t room =
            std::max<std::int64_t>(0, std::int64_t{maxParticles} - static_cast<std::int64_t>(container.states.size()));
        // Compared as floats first: a huge or endless accumulator is only ever the room.
        std::int32_t births = 0;
        if (whole >= static_cast<float>(room))
            births = static_cast<std::int32_t>(room);
        else if (whole > 0.0f)
            births = static_cast<std::int32_t>(whole);
        if (active && !wasActive)
            births = std::max(births, 1);

        if (!state.emittersStopped)
            SpawnParticles(record, container, births, motion, world, source);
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

        const float share = static_cast<float>(i) / static_cast<float>(count);
        offset.x += share * motion.x;
        offset.y += share * motion.y;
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
            size = {std::sqrt(rowX0 * rowX0 + rowX1 * rowX1), std::sqrt(rowY0 * rowY0 + rowY1 * rowY1)};
            rotation = -std::atan2(rowY0, rowY1);
            offset = {offset.x * m[0] + offset.y * m[4] + m[12], offset.x * m[1] + offset.y * m[5] + m[13]};
            velocity = {velocity.x * m[0] + velocity.y * m[4] + velocity.z * m[8],
                        velocity.x * m[1] + velocity.y * m[5] + velocity.z * m[9],
                        velocity.x * m[2] + velocity.y * m[6] + velocity.z * m[10]};
            gravity = TimesUpperLeft(gravity, m);
            damping = TimesUpperLeft(damping, m);
        }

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
        particle.birthWidth = size.x;
        particle.birthHeight = size.y;
        particle.birthColor = tint;
        particle.rotationSpeed = rotationSpeed;
        particle.gravity = gravity;
        particle.damping = damping;
        particle.age = 0.0f;
        particle.velocity = velocity;
        container.states.push_back(particle);
    }
}

void UpdateParticles(const SEmitterData& record, SEmitterParticles& container, float dt) {
    using F = CParticleStates;
    CParticleStates& states = container.states;
    const std::size_t count = std::min(states.size(), container.render.size());
    float* age = states.Array(F::kAge);
    for (std::size_t k = 0; k < count; ++k)
        age[k] += dt;
    const std::size_t n = CloseGaps(container, count);
    states.Truncate(n);
    container.render.resize(n);

    const float* life = states.Array(F::kLifeTime);
    float* t = states.Array(F::kWork);
    for (std::size_t k = 0; k < n; ++k)
        t[k] = age[k] / life[k];
    SParticleRenderData* drawn = container.render.data();

    if (record.color.useCurve) {
        const auto tint = [&](std::size_t curve, F::Field birth, auto put) {
            const float* from = states.Array(birth);
            CStepCurve(true, record.color.curves[curve]).ForEach(t, n, [&](std::size_t k, float factor) {
                put(drawn[k], Clamp01(from[k] * factor));
            });
        };
        tint(0, F::kBirthRed, [](SParticleRenderData& to, float value) { to.red = value; });
        tint(1, F::kBirthGreen, [](SParticleRenderData& to, float value) { to.green = value; });
        tint(2, F::kBirthBlue, [](SParticleRenderData& to, float value) { to.blue = value; });
        tint(3, F::kBirthAlpha, [](SParticleRenderData& to, float value) { to.alpha = value; });
    }
    if (record.size.useCurve) {
        const float* birthWidth = states.Array(F::kBirthWidth);
        const float* birthHeight = states.Array(F::kBirthHeight);
        CStepCurve(true, record.size.curves[0]).ForEach(t, n, [&](std::size_t k, float factor) {
            drawn[k].width = birthWidth[k] * factor;
        });
        CStepCurve(true, record.size.curves[1]).ForEach(t, n, [&](std::size_t k, float factor) {
            drawn[k].height = birthHeight[k] * factor;
        });
    }
    const float* spinSpeed = states.Array(F::kRotationSpeed);
    CStepCurve(record.rotationSpeed.useCurve, record.rotationSpeed.curve)
        .ForEach(t, n, [&](std::size_t k, float factor) { drawn[k].angle += spinSpeed[k] * factor * dt; });

    float* vx = states.Array(F::kVelocityX);
    float* vy = states.Array(F::kVelocityY);
    float* vz = states.Array(F::kVelocityZ);
    const float* gravityX = states.Array(F::kGravityX);
    const float* gravityY = states.Array(F::kGravityY);
    CStepCurve(record.gravity.useCurve, record.gravity.curves[0])
        .ForEach(t, n, [&](std::size_t k, float factor) { vx[k] += gravityX[k] * factor * dt; });
    CStepCurve(record.gravity.useCurve, record.gravity.curves[1])
        .ForEach(t, n, [&](std::size_t k, float factor) { vy[k] += gravityY[k] * factor * dt; });

    const float* dampingX = states.Array(F::kDampingX);
    const float* dampingY = states.Array(F::kDampingY);
    const CStepCurve slowX(record.dumpForce.useCurve, record.dumpForce.curves[0]);
    const CStepCurve slowY(record.dumpForce.useCurve, record.dumpForce.curves[1]);
    if (slowX.IsNone() && slowY.IsNone() && record.perAxis) {
        // Damp per axis, written out for the loop.
        for (std::size_t k = 0; k < n; ++k) {
            const float ex = std::min(std::max(dampingX[k] * dt, 0.0f), std::fabs(vx[k]));
            const float ey = std::min(std::max(dampingY[k] * dt, 0.0f), std::fabs(vy[k]));
            vx[k] -= SignOfInline(vx[k]) * ex;
            vy[k] -= SignOfInline(vy[k]) * ey;
        }
    } else if (slowX.IsNone() && slowY.IsNone()) {
        for (std::size_t k = 0; k < n; ++k)
            Damp(vx[k], vy[k], dampingX[k], dampingY[k], dt, record.perAxis);
    } else {
        for (std::size_t k = 0; k < n; ++k)
            Damp(vx[k], vy[k], dampingX[k] * slowX(t[k]), dampingY[k] * slowY(t[k]), dt, record.perAxis);
    }

    for (std::size_t k = 0; k < n; ++k) {
        drawn[k].x += vx[k] * dt;
        drawn[k].y += vy[k] * dt;
        drawn[k].z += vz[k] * dt;
    }
}

void AttractParticles(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& worldTarget,
                      const vec2& localTarget, float time, float age) {
    state.emittersStopped = true;
    // Too short a time to steer by: the particles are put there.
    const bool atOnce = !(time > 0.0f) || !(time * time > 0.0f);
    const std::vector<SEmitterData>& records = instance.GetEmitters();
    const std::size_t count = std::min(records.size(), state.containers.size());
    for (std::size_t k = 0; k < count; ++k) {
        const SEmitterData& record = records[k];
        SEmitterParticles& container = state.containers[k];
        const vec2& target = record.worldSpace ? worldTarget : localTarget;
        const std::size_t particles = std::min(container.states.size(), container.render.size());
        for (std::size_t p = 0; p < particles; ++p) {
            SParticleState particle = container.states[p];
            SParticleRenderData& drawn = container.render[p];
            particle.age = age;
            if (atOnce) {
                drawn.x = target.x;
                drawn.y = target.y;
                particle.gravity = {};
                particle.velocity = {};
            } else {
                // From rest, half of this acceleration times the time squared is the way there.
                const float pull = 2.0f / (time * time);
                particle.gravity = {(target.x - drawn.x) * pull, (target.y - drawn.y) * pull};
            }
            container.states.Set(p, particle);
        }
        UpdateParticles(record, container, 0.0f);
    }
}

} // namespace Velto
