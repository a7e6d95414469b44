#pragma once
// The particles of one playing effect: one emitter step decides how many particles each
// emitter emits, gives each its birth offset, velocity and parameter values, and advances
// every live particle (age, curves, gravity, damping, rotation, movement, removal at the end
// of its life, in birth order). Draws come from the engine's seeded generator.
#include <cstdint>

#include "core/math_types.h"

namespace Velto {

class CEffectInstance2D;
class CHitMap;
struct Matrix4;
struct SEmitterData;
struct SEmitterParticles;
struct SParticleEffectState;

// Where the hit-map shape emits from in one step.
struct SGenMapSource {
    // The size the map is scaled to.
    vec2 size;
    // Null without a map image: the shape then emits from the rectangle of the size.
    const CHitMap* map = nullptr;
};

// One step of every emitter of the instance by dt seconds. Motion is how far the object's
// origin moved since the previous advance, in its own frame; world is its world matrix (row
// vectors). Nothing while the state is not alive.
void EmitterStep(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& motion,
                 const Matrix4& world, float dt);
// Appends count particles, strung along the motion.
void SpawnParticles(const SEmitterData& record, SEmitterParticles& container, std::int32_t count, const vec2& motion,
                    const Matrix4& world, const SGenMapSource& source);
// Ages and moves every particle by dt and removes those whose life is over, keeping the order
// of the others.
void UpdateParticles(const SEmitterData& record, SEmitterParticles& container, float dt);
// Stops the emitters and steers every live particle to the target, so that one at rest gets
// there after time seconds; each takes the age. World Space emitters aim at the world point,
// the others at the local one. A time of 0 or less puts the particles at the target at once.
void AttractParticles(const CEffectInstance2D& instance, SParticleEffectState& state, const vec2& worldTarget,
                      const vec2& localTarget, float time, float age);

} // namespace Velto
