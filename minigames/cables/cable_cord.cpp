/*
 * Simulates a hanging cable as a chain of particles and turns it into a textured strip. The
 * constructor lays the chain out straight and ties it with constraints that point into the
 * particle array, so that array must not be resized afterwards. Step moves the particles, places
 * both ends, relaxes the constraints and lays the strip's edges. FillStrip copies those edges into
 * a drawable, so it belongs after Step.
 */
#include "minigames/cables/cable_cord.h"

#include "hierarchy/gfx_interfaces.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

// The hose's threshold: closer particles have no direction to correct along.
constexpr float kCoincident = 1e-6f;

} // namespace

// Each end takes half the error: at length 10, rest length 8 and stiffness 1, k is 0.1 and both
// ends move by 1, which leaves 8. A pinned end stays put and the other still moves just its half,
// so later passes close the rest.
void SCordConstraint::Satisfy() const {
    const vec2 delta{second->position.x - first->position.x, second->position.y - first->position.y};
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Negated so that a NaN length returns here too.
    if (!(length > kCoincident))
        return;
    const float k = (1.0f - restLength / length) * 0.5f * stiffness;
    const vec2 c{delta.x * k, delta.y * k};
    if (!first->pinned) {
        first->position.x += c.x;
        first->position.y += c.y;
    }
    if (!second->pinned) {
        second->position.x -= c.x;
        second->position.y -= c.y;
    }
}

CCableCord::CCableCord(const vec2& start, float length, float width, std::int32_t particleCount,
                       std::int32_t iterations, std::int32_t levels, float force, bool newPhysics)
    : count_(std::clamp(particleCount, 4, 500)), iterations_(std::clamp(iterations, 3, 50)),
      levels_(std::clamp(levels, 1, 4)), force_(std::clamp(force, 2.0f, 2500.0f)),
      width_(std::clamp(width, 0.0f, 10000.0f)), newPhysics_(newPhysics) {
    // NaN settings take the lower bounds.
    if (!(force_ >= 2.0f))
        force_ = 2.0f;
    if (!(width_ >= 0.0f))
        width_ = 0.0f;
    float clampedLength = std::clamp(length, 0.01f, 10000.0f);
    if (!(clampedLength >= 0.01f))
        clampedLength = 0.01f;
    // count_ is at least 4, so the divisor can't be 0; length 300 with 4 particles gives a spacing
    // of 100.
    const float spacing = clampedLength / static_cast<float>(count_ - 1);
    particles_.resize(static_cast<std::size_t>(count_));
    for (std::int32_t j = 0; j < count_; ++j) {
        SCordParticle& particle = particles_[static_cast<std::size_t>(j)];
        particle.position = {start.x + spacing * static_cast<float>(j), start.y};
        particle.previous = particle.position;
        particle.edgeA = {};
        particle.edgeB = {};
        particle.mass = kMass;
        particle.pinned = false;
        particle.acceleration = {0.0f * (1.0f / kMass), force_ * (1.0f / kMass)};
    }
    if (!newPhysics_) {
        // Reaches 6, 4, 2 and 1, the longest first.
        static constexpr std::int32_t kReach[] = {1, 2, 4, 6};
        // A reach as long as the chain or longer adds nothing: 4 particles get no constraint of
        // reach 4 or 6.
        for (std::int32_t level = levels_; level >= 1; --level) {
            const std::int32_t reach = kReach[level - 1];
            for (std::int32_t i = 0; i + reach < count_; ++i)
                AddConstraint(i, i + reach, 1.0f);
        }
    } else {
        float stiffness = 1.0f;
        for (std::int32_t j = 1; j <= levels_; ++j) {
            // At level 2 particle 5 ties 3-7, 3-5 and 5-7. Near the ends the clamp shortens the
            // spans, so particle 1 ties 0-3, 0-1 and 1-3. A level pulls with a third of the
            // stiffness of the one before.
            for (std::int32_t k = 0; k < count_; ++k) {
                const std::int32_t a = std::max(0, k - j);
                const std::int32_t m = std::min(count_ - 1, k + j);
                if (a != k) {
                    if (m != k && j > 1)
                        AddConstraint(a, m, stiffness);
                    AddConstraint(a, k, stiffness);
                }
                if (m != k)
                    AddConstraint(k, m, stiffness);
            }
            stiffness /= 3.0f;
        }
    }
    particles_.front().pinned = true;
    particles_.back().pinned = true;
}

// The rest length is the distance at the time of the call, so this must run while the chain still
// has its straight layout.
void CCableCord::AddConstraint(std::int32_t a, std::int32_t b, float stiffness) {
    SCordParticle* first = &particles_[static_cast<std::size_t>(a)];
    SCordParticle* second = &particles_[static_cast<std::size_t>(b)];
    const float dx = second->position.x - first->position.x;
    const float dy = second->position.y - first->position.y;
    constraints_.push_back({first, second, std::sqrt(dx * dx + dy * dy), stiffness});
}

void CCableCord::Step(const vec2& start, float endX, float endY, float dt) {
    if (count_ < 1 || static_cast<std::size_t>(count_) != particles_.size())
        return;
    if (!(dt > 0.0f))
        return;
    // The old layout multiplies by the given dt: frame-rate dependent, kept so shapes stay as authored.
    if (newPhysics_)
        dt = kNewPhysicsStep;
    for (SCordParticle& particle : particles_)
        particle.Step(dt);
    // Placed after the integration, which may have moved the ends, and before the passes, so that
    // the constraints pull the chain towards the new end positions.
    particles_.front().position = start;
    particles_.back().position = {endX, endY};
    for (std::int32_t pass = 0; pass < iterations_; ++pass) {
        // A correction works on positions already changed by those before it, so one fixed order
        // would favour one end of the chain; running every other pass backwards evens that out.
        if (pass % 2 == 0)
            for (const SCordConstraint& constraint : constraints_)
                constraint.Satisfy();
        else
            for (auto it = constraints_.rbegin(); it != constraints_.rend(); ++it)
                it->Satisfy();
    }
    // The cable draws edge A above a chain that runs to the right: the hose's sides swapped.
    LayRopeEdges(particles_, -width_);
}

void CCableCord::FillStrip(const std::shared_ptr<IGfxCustom2D>& strip) {
    if (!strip)
        return;
    const bool built = std::any_of(built_.begin(), built_.end(),
                                   [&](const std::weak_ptr<IGfxCustom2D>& entry) { return entry.lock() == strip; });
    if (built)
        strip->BeginUpdate();
    else
        strip->BeginBuild(kGfxShapeTriangles);
    const float step = 1.0f / static_cast<float>(count_ - 1);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const float u = step * static_cast<float>(i);
        // Edge A takes the even vertex and edge B the odd one after it. An update must keep this
        // order and count, because it leaves the triangles as they were built.
        strip->AddVertex(particles_[i].edgeA);
        strip->AddTexCoord(u, 0.0f);
        strip->AddVertex(particles_[i].edgeB);
        strip->AddTexCoord(u, 1.0f);
    }
    if (built) {
        strip->EndUpdate();
        return;
    }
    // At most 1000 vertices: 16-bit indices hold them.
    for (std::uint16_t i = 0; i + 1 < static_cast<std::uint16_t>(particles_.size()); ++i) {
        const auto v = static_cast<std::uint16_t>(2 * i);
        // Segment 0 gives triangles 1-0-2 and 1-2-3; with 500 particles the last segment ends at
        // vertex 999.
        strip->AddTriangle(static_cast<std::uint16_t>(v + 1), v, static_cast<std::uint16_t>(v + 2));
        strip->AddTriangle(static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                           static_cast<std::uint16_t>(v + 3));
    }
    strip->EndBuild();
    built_.erase(std::remove_if(built_.begin(), built_.end(),
                                [](const std::weak_ptr<IGfxCustom2D>& entry) { return entry.expired(); }),
                 built_.end());
    built_.push_back(strip);
}

} // namespace Velto
