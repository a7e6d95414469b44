#pragma once
// SRopeParticle: one point mass of a rope, with the two strip edges drawn beside it. The
// hose and the cable minigame step it the same way: damped Verlet, acceleration times dt.
#include "core/math_types.h"

#include <vector>

namespace Velto {

struct SRopeParticle {
    // What is left of the velocity each step, applied in double precision.
    static constexpr double kDamping = double(0.8f);

    vec2 position;
    vec2 previous;
    vec2 edgeB;
    vec2 edgeA;
    vec2 acceleration;
    float mass = 0.0f;
    bool pinned = false;

    void Step(float dt) {
        if (pinned)
            return;
        const auto vx = static_cast<float>((position.x - previous.x) * kDamping);
        const auto vy = static_cast<float>((position.y - previous.y) * kDamping);
        previous = position;
        position.x += vx + acceleration.x * dt;
        position.y += vy + acceleration.y * dt;
    }
};

// Lays each particle's two strip edges half the signed width to either side of the chain:
// edge A along the left normal of the way to the next particle (the normals of a particle's
// two segments averaged), edge B opposite. A negative width swaps the sides. Edge A holds the
// normals while they are worked out, so the layout needs no buffer of its own.
void LayRopeEdges(std::vector<SRopeParticle>& particles, float width);

} // namespace Velto
