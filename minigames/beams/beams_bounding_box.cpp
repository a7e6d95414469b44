/*
 * Runs the beam puzzle's frame: it gathers the pieces, lends out beam segments and decides when
 * the puzzle is solved. Prepare must come first, since emitting, hit tests and the final check all
 * walk the list of pieces it fills. A segment is held in the active list while lent and in the
 * free list while parked, and moves between them through CreateBeam and ReleaseBeam.
 * UpdateAndCheck lets the sources emit, then reads the targets and finishes the minigame when none
 * is left unsatisfied.
 */
#include "minigames/beams/beams_bounding_box.h"

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_element.h"
#include "minigames/beams/beams_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/group.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBeamsMGBoundingBox, CPanel, "CBeamsMGBoundingBox", 0);

namespace {

constexpr const char* kSourceClass = "CBeamsMGSource";
constexpr const char* kTargetClass = "CBeamsMGTarget";

float SquaredDistance(const vec2& a, const vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

} // namespace

bool CBeamsMGBoundingBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBeamsMGBoundingBox;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    const auto templateField =
        CreateReferenceField<CBeamsMGBeam>("", "Beam Template", VELTO_FIELD_OFFSET(C, beamTemplate_));
    // The call stands left of the && here and below, so a field is still registered after an
    // earlier one failed.
    ok = classInfo->AddField(templateField) != nullptr && ok;
    // Only handed on to the segments' particle effects; the frame never opens it.
    ok = SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Beam Generation Hitmap",
                                                                                  VELTO_FIELD_OFFSET(C, hitmap_))),
                                            kFieldFlagFileName),
                            "Hitmap BMP (*.bmp)") != nullptr &&
         ok;
    return ok;
}

CBeamsMGBoundingBox::CBeamsMGBoundingBox() = default;
CBeamsMGBoundingBox::~CBeamsMGBoundingBox() = default;

void CBeamsMGBoundingBox::Destroy() {
    // These members hold counted pointers, so they are let go before the base class is destroyed;
    // otherwise the frame would keep segments and pieces alive.
    active_.clear();
    free_.clear();
    beamRoot_.reset();
    elements_.clear();
    CPanel::Destroy();
}

void CBeamsMGBoundingBox::CollectElements(CHierarchyObject& node, std::vector<std::shared_ptr<CBeamsMGElement>>& list) {
    // Parents are listed before their children. This order decides which source emits first and
    // which piece wins when two are hit at the same distance.
    if (std::shared_ptr<CBeamsMGElement> piece = DynamicCast<CBeamsMGElement>(node.GetSelf()))
        list.push_back(std::move(piece));
    for (CHierarchyObject* child : node.GetChildren())
        if (child != nullptr)
            CollectElements(*child, list);
}

void CBeamsMGBoundingBox::Prepare() {
    // CollectElements only appends, so a second call would list the pieces twice.
    CollectElements(*this, elements_);
    const std::shared_ptr<CBeamsMGBoundingBox> self = std::static_pointer_cast<CBeamsMGBoundingBox>(GetSelf());
    for (const std::shared_ptr<CBeamsMGElement>& piece : elements_)
        piece->SetOwnerBox(self);
    // The template serves only as a model to clone; CreateBeam shows each clone itself.
    if (const std::shared_ptr<CBeamsMGBeam> beamTemplate = beamTemplate_.Lock())
        beamTemplate->SetVisible(false);
    AdoptSavedBeams();
}

void CBeamsMGBoundingBox::AdoptSavedBeams() {
    // A saved game keeps the segments that were out; without this a rebuild would make a
    // second root beside them and leave them shown for good.
    if (beamRoot_)
        return;
    const std::shared_ptr<CHierarchyObject> saved = DynamicCast<CGroup>(FindChild(kBeamRootName));
    if (!saved)
        return;
    beamRoot_ = saved;
    for (CHierarchyObject* child : saved->GetChildren())
        if (child != nullptr)
            if (std::shared_ptr<CBeamsMGBeam> beam = DynamicCast<CBeamsMGBeam>(child->GetSelf())) {
                // Adopted segments start out parked, so CreateBeam hands them out before it makes
                // new ones. Other children of the group are left as they are.
                beam->ResetBeam();
                free_.push_back(std::move(beam));
            }
}

std::shared_ptr<CBeamsMGBeam> CBeamsMGBoundingBox::CreateBeam() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!beamRoot_) {
        // The hierarchy is needed only to make objects: once the root exists, a parked segment can
        // be lent without one.
        if (hierarchy == nullptr)
            return nullptr;
        beamRoot_ = hierarchy->NewObject(kBeamRootName, "CGroup", GetSelf());
        if (!beamRoot_)
            return nullptr;
        // First child: the segments are drawn under the pieces.
        while (beamRoot_->MoveBackward()) {
        }
    }
    if (!free_.empty()) {
        // The segment parked longest goes out first. It still has the colour, rotation and links
        // of its last use, so the caller must set them again along with start and end.
        std::shared_ptr<CBeamsMGBeam> beam = std::move(free_.front());
        free_.erase(free_.begin());
        active_.push_back(beam);
        beam->SetVisible(true);
        return beam;
    }
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CBeamsMGBeam> beam;
    if (const std::shared_ptr<CBeamsMGBeam> beamTemplate = beamTemplate_.Lock()) {
        beam = DynamicCast<CBeamsMGBeam>(hierarchy->CloneObject(beamTemplate, beamRoot_));
        if (beam) {
            std::vector<std::shared_ptr<CParticleEffect2D>> effects;
            CollectParticleEffects(beam, effects);
            // Needed only for a new clone; a reused segment got its image when it was first made.
            for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
                effect->SetShapeImage(hitmap_);
            beam->SetVisible(true);
        }
    } else {
        beam = DynamicCast<CBeamsMGBeam>(hierarchy->NewObject("Beam", "CBeamsMGBeam", beamRoot_));
        if (beam) {
            beam->SetTexture(kDefaultBeamTexture);
            beam->SetColor(color{0.0f, 1.0f, 0.0f, 1.0f});
            beam->SetHeight(kDefaultBeamHeight);
        }
    }
    // On failure neither list has changed, though a newly made root stays for the next call.
    if (!beam)
        return nullptr;
    active_.push_back(beam);
    return beam;
}

void CBeamsMGBoundingBox::ReleaseBeam(const std::shared_ptr<CBeamsMGBeam>& beam) {
    // A segment that is not lent out is ignored, so releasing one twice cannot park it twice.
    const auto entry = std::find(active_.begin(), active_.end(), beam);
    if (entry == active_.end())
        return;
    // The caller's reference may be the very list entry emptied here, so only the moved pointer is
    // used from now on.
    std::shared_ptr<CBeamsMGBeam> parked = std::move(*entry);
    active_.erase(entry);
    parked->ResetBeam();
    free_.push_back(std::move(parked));
}

vec2 CBeamsMGBoundingBox::FindBorderPoint(const CBeamsMGBeam& beam) const {
    const vec2 s = WorldToLocal(beam.GetStart(), false);
    const float w = GetWidth();
    const float h = GetHeight();
    // The angle is taken relative to the frame, so the edges lie along the axes even when the
    // frame itself is turned.
    const float theta = beam.GetRotationAbsolute() - GetRotationAbsolute();
    const float c = std::cos(theta);
    const float sn = std::sin(theta);
    vec2 point;
    // Exact zeros are handled apart because the general case divides by both values. A nearly zero
    // one is no problem there: it gives a huge distance, which loses to a nearer edge.
    if (sn == 0.0f) {
        point = {c > 0.0f ? w : 0.0f, s.y};
    } else if (c == 0.0f) {
        point = {s.x, sn > 0.0f ? h : 0.0f};
    } else {
        // Each t is the distance along the ray to one edge's line, negative when the edge lies
        // behind. The start must be inside the frame; the smallest positive t is then the way out.
        // In a 200 by 100 frame, from (50,40) at 45 degrees, tL and tT are negative, tR is about
        // 212 and tB about 85, so the ray leaves at (110,100).
        const float tL = -s.x / c;
        const float tT = -s.y / sn;
        const float tR = (w - s.x) / c;
        const float tB = (h - s.y) / sn;
        float t;
        if (tL > 0.0f && (tT > tL || tT < 0.0f) && (tB > tL || tB < 0.0f))
            t = tL;
        else if (tT > 0.0f && (tT < tR || tR < 0.0f))
            t = tT;
        else if (tR > 0.0f && (tR < tB || tB < 0.0f))
            t = tR;
        else
            t = tB;
        point = {s.x + t * c, s.y + t * sn};
    }
    return LocalToWorld(point, false);
}

SBeamHit CBeamsMGBoundingBox::FindHitElement(const CBeamsMGBeam& beam) const {
    // The beam's own end is the first candidate, so the end must already reach as far as the beam
    // may go. With no hit the result is that end and a null piece.
    SBeamHit best{nullptr, beam.GetEnd()};
    const vec2& start = beam.GetStart();
    float bestDistance = SquaredDistance(start, best.point);
    // Every side of every piece blocks, hidden pieces too; only the emitter is passed.
    for (const std::shared_ptr<CBeamsMGElement>& piece : elements_) {
        if (beam.IsEmitter(piece.get()))
            continue;
        const std::optional<vec2> crossing = beam.IntersectElement(*piece);
        if (!crossing)
            continue;
        const float distance = SquaredDistance(start, *crossing);
        // Squared distances order the same as real ones. With the end 100 away and crossings at 60
        // and 30, the best goes from 10000 to 3600 to 900. Of equal distances the earlier piece
        // stays.
        if (distance < bestDistance) {
            best = {piece, *crossing};
            bestDistance = distance;
        }
    }
    return best;
}

bool CBeamsMGBoundingBox::TakesNoInput() const {
    const std::shared_ptr<CBeamsMinigame> minigame = minigame_.lock();
    // Without a minigame the frame still takes input, so beams can be emitted though nothing can
    // be finished.
    return minigame && !minigame->IsInteractive();
}

void CBeamsMGBoundingBox::UpdateAndCheck() {
    if (TakesNoInput())
        return;
    // Holds the frame until the function returns, even if a call below drops the last other
    // reference to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // By index and exact class name: a class derived from the source blocks but never emits.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]->GetClassName() == kSourceClass)
            static_cast<CBeamsMGSource&>(*elements_[i]).EmitBeam();
    const std::shared_ptr<CBeamsMinigame> minigame = minigame_.lock();
    if (!minigame)
        return;
    // Read only after all sources have emitted, so the check sees the final beams. One unsatisfied
    // target ends it; a frame with no targets finishes at once.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]->GetClassName() == kTargetClass &&
            !static_cast<const CBeamsMGTarget&>(*elements_[i]).IsSatisfied())
            return;
    minigame->Finish();
}

void CBeamsMGBoundingBox::ClearBeams() {
    // The same gate as for emitting: while the minigame is not interactive, the beams stay as they
    // are.
    if (TakesNoInput())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]->GetClassName() == kSourceClass)
            static_cast<CBeamsMGSource&>(*elements_[i]).RetractBeam();
}

} // namespace Velto
