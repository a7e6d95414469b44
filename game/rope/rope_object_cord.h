#pragma once
// CRopeObjectCord: the rope of a rope object as a chain of point masses joined by distance
// links, both ends pinned, relaxed by repeated link corrections and stepped by damped Verlet;
// it writes itself as a textured strip of triangles.
#include "core/math_types.h"
#include "game/rope/rope_particle.h"

#include <cstdint>
#include <vector>

namespace Velto {

class IGfxCustom2D;

struct SRopeLink {
    // Below this distance the direction is undefined and the correction is skipped.
    static constexpr float kMinDistance = 1e-6f;

    SRopeParticle* a = nullptr;
    SRopeParticle* b = nullptr;
    float rest = 0.0f;

    void Relax() const;
};

class CRopeObjectCord {
public:
    static constexpr std::int32_t kMinCount = 4;
    static constexpr std::int32_t kMaxCount = 500;
    static constexpr std::int32_t kMinPasses = 3;
    static constexpr std::int32_t kMaxPasses = 50;
    static constexpr std::int32_t kMaxReach = 4;

    // Out-of-range values are clamped; the particles start on a line to the right of start.
    CRopeObjectCord(const vec2& start, float length, float width, std::int32_t count, std::int32_t passes,
                    std::int32_t reach, float gravityX, float gravityY);
    CRopeObjectCord(const CRopeObjectCord&) = delete;
    CRopeObjectCord& operator=(const CRopeObjectCord&) = delete;

    // Nothing for a dt that is not above 0.
    void Step(const vec2& start, float endX, float endY, float dt);
    // Rebuild: the whole shape anew; otherwise the vertices are overwritten in place.
    void BuildStrip(IGfxCustom2D& strip, bool rebuild) const;

    const std::vector<SRopeParticle>& GetParticles() const { return particles_; }
    const std::vector<SRopeLink>& GetLinks() const { return links_; }
    std::int32_t GetCount() const { return count_; }
    std::int32_t GetPasses() const { return passes_; }
    std::int32_t GetReach() const { return reach_; }
    float GetWidth() const { return width_; }
    vec2 GetGravity() const { return {gravityX_, gravityY_}; }

private:
    std::vector<SRopeParticle> particles_;
    // Point into particles_, which is never resized after they are made.
    std::vector<SRopeLink> links_;
    std::int32_t count_ = 0;
    std::int32_t passes_ = 0;
    std::int32_t reach_ = 0;
    float width_ = 0.0f;
    float gravityX_ = 0.0f;
    float gravityY_ = 0.0f;
};

} // namespace Velto
