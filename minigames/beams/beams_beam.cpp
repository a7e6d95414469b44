/*
 * Keeps a beam segment's panel in step with its two end points. The points are held in world
 * coordinates and converted to the parent's frame when the panel is placed. SetStart only stores
 * its point, so it must come before SetEnd, which rebuilds position, width and particle effects.
 */
#include "minigames/beams/beams_beam.h"

#include "game/effects/particle_effect_2d.h"
#include "minigames/beams/beam_geometry.h"
#include "minigames/beams/beams_element.h"
#include "reflection/class_registration.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBeamsMGBeam, CPanel, "CBeamsMGBeam", 0);

namespace {

float Distance(const vec2& a, const vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

CBeamsMGBeam::CBeamsMGBeam() = default;
CBeamsMGBeam::~CBeamsMGBeam() = default;

bool CBeamsMGBeam::IsEmitter(const CBeamsMGElement* piece) const {
    // An expired emitter matches no piece, and neither does null.
    const std::shared_ptr<CBeamsMGElement> emitter = emitter_.lock();
    return emitter && emitter.get() == piece;
}

void CBeamsMGBeam::SetColorComponents(bool red, bool green, bool blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    SetColor(color{red ? 1.0f : 0.0f, green ? 1.0f : 0.0f, blue ? 1.0f : 0.0f, 1.0f});
}

void CBeamsMGBeam::UpdateGeometry() {
    const float h = GetHeight();
    SetPivot({h / 2.0f, h / 2.0f});
    // The "Beam Root" group is no 2D object: the parent frame is the puzzle's frame.
    const vec2 start = WorldToParent(start_, false);
    SetPosition(start);
    const vec2 end = WorldToParent(end_, false);
    // The extra half height makes up for the pivot's inset, so the far edge still falls on the
    // end. From (0,0) to (30,40) with height 10 the width is 50 + 5 = 55.
    SetWidth(Distance(start, end) + h / 2.0f);
    effects_.clear();
    CollectParticleEffects(GetSelf(), effects_);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects_) {
        effect->StopEmitters();
        effect->SetShapeSize({GetWidth(), GetHeight()});
        effect->SetPosition({GetWidth() / 2.0f, 0.0f});
        // Must follow the new size and position, or the effects would be run ahead on the old
        // length.
        effect->Update(kParticlePreRun);
        effect->ResumeAndPlay();
    }
    // Drops the counted pointers but keeps the vector's capacity for the next call.
    effects_.clear();
}

void CBeamsMGBeam::SetEnd(const vec2& point) {
    end_ = point;
    UpdateGeometry();
}

void CBeamsMGBeam::ResetBeam() {
    start_ = {0.0f, 0.0f};
    end_ = {0.0f, 10.0f};
    const vec2 start = WorldToParent(start_, false);
    // Bypasses UpdateGeometry, so parking a segment does not run its particle effects.
    SetPosition(start);
    SetWidth(Distance(start, WorldToParent(end_, false)) + GetHeight() / 2.0f);
    SetVisible(false);
}

std::optional<vec2> CBeamsMGBeam::IntersectElement(const CBeamsMGElement& piece) const {
    // The corners must come as top left, top right, bottom left, bottom right, the order the quad
    // test pairs into sides.
    const std::array<vec2, 4> q = piece.GetWorldCorners();
    return IntersectSegmentWithQuad(start_, end_, q[0], q[1], q[2], q[3]);
}

} // namespace Velto
