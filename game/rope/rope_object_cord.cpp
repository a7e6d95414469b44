/*
 * Simulates the rope and turns it into drawable geometry. Construction lays the particles out in a
 * straight line and takes the rest length of each link from that layout. Each step places the two
 * ends, pulls the links towards their rest lengths, moves the free particles and then lays the
 * strip's edges. Building the strip reads those edges, so a step has to come before it.
 */
#include "game/rope/rope_object_cord.h"

#include "hierarchy/gfx_interfaces.h"

#include <algorithm>
#include <cmath>

namespace Velto {

void SRopeLink::Relax() const {
    const float dx = b->position.x - a->position.x;
    const float dy = b->position.y - a->position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Coincident particles would divide by 0 and leave NaN in the Verlet state for good.
    if (!(distance >= kMinDistance))
        return;
    // Each particle takes half of the error. With a rest length of 10 and a distance of 14, k is
    // about 0.286 and each moves 2 towards the other. If one is pinned the other still moves only
    // 2, leaving 12 for later passes to shorten. Links that are too short give a negative k and
    // push apart.
    const float k = 1.0f - rest / distance;
    const float cx = dx * k * 0.5f;
    const float cy = dy * k * 0.5f;
    if (!a->pinned) {
        a->position.x += cx;
        a->position.y += cy;
    }
    if (!b->pinned) {
        b->position.x -= cx;
        b->position.y -= cy;
    }
}

CRopeObjectCord::CRopeObjectCord(const vec2& start, float length, float width, std::int32_t count,
                                 std::int32_t passes, std::int32_t reach, float gravityX, float gravityY)
    : count_(std::clamp(count, kMinCount, kMaxCount)),
      passes_(std::clamp(passes, kMinPasses, kMaxPasses)),
      reach_(std::clamp(reach, 1, kMaxReach)),
      width_(width > 0.0f ? std::min(width, 10000.0f) : 0.0f),
      gravityX_(gravityX),
      gravityY_(gravityY) {
    // A NaN length takes the shortest rope, as a NaN width takes none.
    length = length >= 0.01f ? std::min(length, 10000.0f) : 0.01f;
    particles_.resize(static_cast<std::size_t>(count_));
    // The minimum of 4 particles keeps the divisor above 0. A length of 500 with 15 particles
    // gives 14 gaps of about 35.7.
    const float spacing = length / static_cast<float>(count_ - 1);
    for (std::int32_t j = 0; j < count_; ++j) {
        SRopeParticle& p = particles_[static_cast<std::size_t>(j)];
        p.position = {start.x + static_cast<float>(j) * spacing, start.y};
        p.previous = p.position;
        p.mass = 3.0f;
        p.acceleration = {gravityX / p.mass, gravityY / p.mass};
    }
    const auto link = [this](std::int32_t a, std::int32_t b) {
        SRopeParticle& pa = particles_[static_cast<std::size_t>(a)];
        SRopeParticle& pb = particles_[static_cast<std::size_t>(b)];
        const float dx = pb.position.x - pa.position.x;
        const float dy = pb.position.y - pa.position.y;
        links_.push_back({&pa, &pb, std::sqrt(dx * dx + dy * dy)});
    };
    // Longer links first: each reach adds its own, then those of the reaches below it.
    for (std::int32_t span = reach_; span >= 2; --span) {
        // Span 2 joins j - 1 with j + 1, span 3 joins j - 2 with j + 2, and so on. If the rope is
        // too short for a span, the inner loop does not run.
        const std::int32_t half = span - 1;
        for (std::int32_t j = half; j <= count_ - 1 - half; ++j)
            link(j - half, j + half);
    }
    for (std::int32_t j = 1; j <= count_ - 1; ++j)
        link(j - 1, j);
    // Pinned particles ignore both link corrections and integration, so the ends move only when
    // Step places them.
    particles_.front().pinned = true;
    particles_.back().pinned = true;
}

void CRopeObjectCord::Step(const vec2& start, float endX, float endY, float dt) {
    // Written as a negated comparison so that a NaN dt is refused too.
    if (count_ < 1 || static_cast<std::size_t>(count_) != particles_.size() || !(dt > 0.0f))
        return;
    particles_.front().position = start;
    particles_.back().position = {endX, endY};
    for (std::int32_t pass = 0; pass < passes_; ++pass) {
        // The direction alternates so that corrections spread from both ends instead of favouring
        // one.
        if (pass % 2 == 0) {
            for (const SRopeLink& l : links_)
                l.Relax();
        } else {
            for (auto l = links_.rbegin(); l != links_.rend(); ++l)
                l->Relax();
        }
    }
    // Relaxation changed position but not previous, so its corrections enter the velocity here.
    for (SRopeParticle& p : particles_)
        p.Step(dt);
    if (count_ > 1)
        LayRopeEdges(particles_, width_);
}

void LayRopeEdges(std::vector<SRopeParticle>& particles, float width) {
    const std::size_t n = particles.size();
    if (n < 2)
        return;
    const float half = width * 0.5f;
    const auto normalOf = [half](const vec2& from, const vec2& to) {
        float dx = to.x - from.x;
        float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Coincident neighbours have no direction; their normal stays zero and adds no width.
        if (length != 0.0f) {
            dx /= length;
            dy /= length;
        }
        return vec2{-dy * half, dx * half};
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        particles[i].edgeA = normalOf(particles[i].position, particles[i + 1].position);
    particles[n - 1].edgeA = particles[n - 2].edgeA;
    // The loop overwrites edgeA with final points, so the previous normal is carried in this
    // variable. The first particle is averaged with itself.
    vec2 before = particles[0].edgeA;
    for (SRopeParticle& p : particles) {
        const vec2 own = p.edgeA;
        const vec2 offset{0.5f * (before.x + own.x), 0.5f * (before.y + own.y)};
        before = own;
        p.edgeA = {p.position.x + offset.x, p.position.y + offset.y};
        p.edgeB = {p.position.x - offset.x, p.position.y - offset.y};
    }
}

// An update writes the same vertices in the same order as the last rebuild and keeps its
// triangles, so the particle count must not have changed in between.
void CRopeObjectCord::BuildStrip(IGfxCustom2D& strip, bool rebuild) const {
    if (rebuild)
        strip.BeginBuild(kGfxShapeTriangles);
    else
        strip.BeginUpdate();
    const float last = static_cast<float>(count_ - 1);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const float u = static_cast<float>(i) / last;
        strip.AddVertex(particles_[i].edgeB);
        strip.AddTexCoord(u, 0.0f);
        strip.AddVertex(particles_[i].edgeA);
        strip.AddTexCoord(u, 1.0f);
    }
    if (rebuild) {
        // At most 1000 vertices: 16-bit indices hold them.
        for (std::uint16_t i = 0; i + 1 < static_cast<std::uint16_t>(particles_.size()); ++i) {
            // Particle i owns vertices 2i (edge B) and 2i + 1 (edge A). For i = 0 the triangles
            // are 1, 0, 2 and 1, 2, 3.
            const auto v = static_cast<std::uint16_t>(2 * i);
            strip.AddTriangle(static_cast<std::uint16_t>(v + 1), v, static_cast<std::uint16_t>(v + 2));
            strip.AddTriangle(static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                              static_cast<std::uint16_t>(v + 3));
        }
        strip.EndBuild();
    } else {
        strip.EndUpdate();
    }
}

} // namespace Velto
