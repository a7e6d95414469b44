#pragma once
// CCableCord: the rope of a cable, a chain of point masses (the hose's particle record) held by
// distance constraints under a constant downward force, both ends placed every step. A step
// also lays the two edges of a flat strip around the chain, which FillStrip writes into a
// custom drawable: built at the first fill, rewritten in place afterwards.
#include "core/math_types.h"
#include "game/rope/rope_particle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class IGfxCustom2D;

using SCordParticle = SRopeParticle;

// The share of its error a pass closes is the stiffness, half at each free end.
struct SCordConstraint {
    SCordParticle* first = nullptr;
    SCordParticle* second = nullptr;
    float restLength = 0.0f;
    float stiffness = 1.0f;

    void Satisfy() const;
};

class CCableCord {
public:
    static constexpr float kNewPhysicsStep = 0.02f;
    static constexpr float kMass = 3.0f;

    // Laid out straight and horizontal to the right of start; the arguments are clamped.
    CCableCord(const vec2& start, float length, float width, std::int32_t particleCount, std::int32_t iterations,
               std::int32_t levels, float force, bool newPhysics);
    // The constraints point into the particle array.
    CCableCord(const CCableCord&) = delete;
    CCableCord& operator=(const CCableCord&) = delete;

    // Nothing for dt <= 0; with new physics any positive dt is the fixed step.
    void Step(const vec2& start, float endX, float endY, float dt);
    void FillStrip(const std::shared_ptr<IGfxCustom2D>& strip);

    const std::vector<SCordParticle>& GetParticles() const { return particles_; }
    const std::vector<SCordConstraint>& GetConstraints() const { return constraints_; }
    std::int32_t GetParticleCount() const { return count_; }
    std::int32_t GetIterations() const { return iterations_; }
    std::int32_t GetLevels() const { return levels_; }
    float GetForce() const { return force_; }
    float GetWidth() const { return width_; }
    bool UsesNewPhysics() const { return newPhysics_; }

private:
    void AddConstraint(std::int32_t a, std::int32_t b, float stiffness);

    std::vector<SCordParticle> particles_;
    std::vector<SCordConstraint> constraints_;
    std::int32_t count_ = 0;
    std::int32_t iterations_ = 0;
    std::int32_t levels_ = 0;
    float force_ = 0.0f;
    float width_ = 0.0f;
    bool newPhysics_ = false;
    // The strips this cord has built, so later fills only rewrite their vertices.
    std::vector<std::weak_ptr<IGfxCustom2D>> built_;
};

} // namespace Velto
