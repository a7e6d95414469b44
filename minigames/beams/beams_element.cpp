/*
 * Traces light beams through a board of sources, mirrors and targets, and takes them away again.
 * EmitBeam gets a segment from the owner box, and TraceBeam clips it and hands it to the piece it
 * meets; a mirror answers by tracing a reflection inside that call, so one emission runs a whole
 * chain recursively. RetractBeam follows the same chain and gives its segments back to the box. A
 * segment carries its origin source and its depth, by which a mirror pairs a reflection with its
 * cause. Emitting does not remove older segments, so a rebuild has to retract first.
 */
#include "minigames/beams/beams_element.h"

#include "minigames/beams/beam_geometry.h"
#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/beams/beams_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <array>

namespace Velto {

VELTO_RTTI_CLASS(CBeamsMGElement, CPanel, "CBeamsMGElement", 0);
VELTO_RTTI_CLASS(CBeamsMGSource, CBeamsMGElement, "CBeamsMGSource", 0);
VELTO_RTTI_CLASS(CBeamsMGMirror, CBeamsMGElement, "CBeamsMGMirror", 0);
VELTO_RTTI_CLASS(CBeamsMGTarget, CBeamsMGElement, "CBeamsMGTarget", 0);

namespace {

// Each name is both a trigger and an event group, at registration and when fired, so the two uses
// must keep the same text.
constexpr const char* kStartHit = "OnStartHit";
constexpr const char* kEndHit = "OnEndHit";

// Exact comparison, alpha included: a colour that is only close does not count for a target.
bool SameColor(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SamePoint(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

// The entry holding that very beam, or end.
std::vector<std::shared_ptr<CBeamsMGBeam>>::iterator Find(std::vector<std::shared_ptr<CBeamsMGBeam>>& list,
                                                          const CBeamsMGBeam* beam) {
    return std::find_if(list.begin(), list.end(),
                        [beam](const std::shared_ptr<CBeamsMGBeam>& entry) { return entry.get() == beam; });
}

} // namespace

// The element.

bool CBeamsMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBeamsMGElement;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        // The call comes before "&& ok", so a failed field does not stop the following ones from
        // being registered; the result only remembers the failure.
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Can be rotated", VELTO_FIELD_OFFSET(C, canBeRotated_)));
    // Radians, like the 2D rotation it is added to; the editor shows whole numbers.
    ApplyFieldFlags(SetFieldStep(SetFieldPrecision(add(CreateFloatField("", "Rotation angle",
                                                                        VELTO_FIELD_OFFSET(C, rotationAngle_))),
                                                   0),
                                 1.0f),
                    kFieldFlagAngle);
    CClassTypeInfo::BeginGroup("Active walls");
    add(CreateBoolField("", "Left", VELTO_FIELD_OFFSET(C, left_)));
    add(CreateBoolField("", "Top", VELTO_FIELD_OFFSET(C, top_)));
    add(CreateBoolField("", "Right", VELTO_FIELD_OFFSET(C, right_)));
    add(CreateBoolField("", "Bottom", VELTO_FIELD_OFFSET(C, bottom_)));
    CClassTypeInfo::BeginGroup("");
    for (const char* event : {kStartHit, kEndHit})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    for (const char* event : {kStartHit, kEndHit})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(event)) != nullptr && ok;
    return ok;
}

CBeamsMGElement::CBeamsMGElement() = default;
CBeamsMGElement::~CBeamsMGElement() = default;

void CBeamsMGElement::OnStartHit(const std::shared_ptr<CBeamsMGBeam>&) {
    // The trigger or the actions may drop the last outside reference to this piece, and the second
    // call still needs it alive.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(kStartHit);
    RunEventActions(kStartHit);
}

void CBeamsMGElement::OnEndHit(const std::shared_ptr<CBeamsMGBeam>&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(kEndHit);
    RunEventActions(kEndHit);
}

void CBeamsMGElement::AddIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam) {
    if (!beam)
        return;
    // The beam is listed before the handler runs, so whatever reacts to the hit already finds it
    // among the incoming ones.
    incoming_.push_back(beam);
    OnStartHit(beam);
}

void CBeamsMGElement::RemoveIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam) {
    if (!beam || Find(incoming_, beam.get()) == incoming_.end())
        return;
    // The argument may refer to an entry of a list that the handler changes; the copy keeps the
    // segment alive until its own entry is erased.
    const std::shared_ptr<CBeamsMGBeam> keep = beam;
    OnEndHit(keep);
    // The chain taken away may have ended on this piece too and changed the list.
    const auto entry = Find(incoming_, keep.get());
    if (entry != incoming_.end())
        incoming_.erase(entry);
}

void CBeamsMGElement::EraseOutgoing(const CBeamsMGBeam* beam) {
    const auto entry = Find(outgoing_, beam);
    if (entry != outgoing_.end())
        outgoing_.erase(entry);
}

void CBeamsMGElement::TraceBeam(CBeamsMGBoundingBox& box, const std::shared_ptr<CBeamsMGBeam>& beam) {
    // The border point gives the segment its full length first, since the search for a hit works
    // on the segment as it stands. With no piece in the way this end remains.
    beam->SetEnd(box.FindBorderPoint(*beam));
    const SBeamHit hit = box.FindHitElement(*beam);
    if (!hit.piece)
        return;
    beam->SetEnd(hit.point);
    // The link must be set before the piece is told: retracting finds the piece to notify only
    // through the segment's hit element.
    beam->SetHitElement(hit.piece);
    // A mirror traces its reflection from here: a chain is traced depth first.
    hit.piece->AddIncomingBeam(beam);
}

void CBeamsMGElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CBeamsMGBoundingBox> box = ownerBox_.lock();
    if (!box)
        return;
    if (const std::shared_ptr<CBeamsMinigame> minigame = box->GetMinigame(); minigame && !minigame->IsInteractive())
        return;
    // Click handling in the base and the events fired by the rebuild can release this piece while
    // the method is still running.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    // The base has handled the click by now, so a fixed piece still reacts as a panel; it just
    // neither turns nor rebuilds the beams.
    if (!canBeRotated_ || rotationAngle_ == 0.0f)
        return;
    // Button 0 adds the angle and button 1 subtracts it: with 1.5708 stored, a click of button 0
    // is a quarter turn and one of button 1 takes it back. Another button turns nothing but still
    // rebuilds the beams.
    if (button == 0)
        SetRotation(GetRotation() + rotationAngle_);
    else if (button == 1)
        SetRotation(GetRotation() - rotationAngle_);
    // Sources add a new segment without removing the old one, so the beams go first; otherwise the
    // old path would keep counting at the targets.
    box->ClearBeams();
    box->UpdateAndCheck();
}

void CBeamsMGElement::Destroy() {
    // Only the references are dropped: no end events fire and nothing goes back to the pool.
    incoming_.clear();
    outgoing_.clear();
    CPanel::Destroy();
}

// The source.

bool CBeamsMGSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBeamsMGSource;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Beam Color Components");
    ok = classInfo->AddField(CreateBoolField("", "Red", VELTO_FIELD_OFFSET(C, red_))) != nullptr && ok;
    ok = classInfo->AddField(CreateBoolField("", "Green", VELTO_FIELD_OFFSET(C, green_))) != nullptr && ok;
    ok = classInfo->AddField(CreateBoolField("", "Blue", VELTO_FIELD_OFFSET(C, blue_))) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBeamsMGSource::CBeamsMGSource() = default;
CBeamsMGSource::~CBeamsMGSource() = default;

void CBeamsMGSource::EmitBeam() {
    const std::shared_ptr<CBeamsMGBoundingBox> box = ownerBox_.lock();
    if (!box)
        return;
    const std::shared_ptr<CBeamsMGBeam> beam = box->CreateBeam();
    if (!beam)
        return;
    outgoing_.push_back(beam);
    beam->SetOrigin(std::static_pointer_cast<CBeamsMGSource>(GetSelf()));
    // The emitter is the piece the hit search skips, so a beam starting inside its source does not
    // end there at once. The origin names the same piece here, but reflections keep the origin and
    // change the emitter.
    beam->SetEmitter(std::static_pointer_cast<CBeamsMGElement>(GetSelf()));
    // Depth counts the reflections so far: 0 leaves the source, 1 leaves the first mirror, and so
    // on.
    beam->SetDepth(0);
    beam->SetColorComponents(red_, green_, blue_);
    beam->SetStart(GetPositionAbsolute());
    beam->UpdateGeometry();
    // The "Beam Root" between the frame and the segment is no 2D object: the segment's own
    // rotation is its direction in the frame.
    beam->SetRotation(GetRotation());
    TraceBeam(*box, beam);
}

void CBeamsMGSource::RetractBeam() {
    const std::shared_ptr<CBeamsMGBoundingBox> box = ownerBox_.lock();
    if (!box || outgoing_.empty())
        return;
    // Every emitted segment goes back, not only the first: a segment left out would stay
    // shown and keep counting at the piece it ends on.
    retracting_.clear();
    // Swapping empties the list before any piece is notified, so changes to it during the loop
    // cannot disturb the iteration.
    retracting_.swap(outgoing_);
    for (const std::shared_ptr<CBeamsMGBeam>& beam : retracting_) {
        // The piece is told before the segment is parked, because a mirror looks up its reflection
        // by this segment's origin and depth.
        if (const std::shared_ptr<CBeamsMGElement> hit = beam->GetHitElement())
            hit->RemoveIncomingBeam(beam);
        box->ReleaseBeam(beam);
    }
    retracting_.clear();
}

// The mirror.

CBeamsMGMirror::CBeamsMGMirror() = default;
CBeamsMGMirror::~CBeamsMGMirror() = default;

void CBeamsMGMirror::OnStartHit(const std::shared_ptr<CBeamsMGBeam>& in) {
    const std::shared_ptr<CBeamsMGBoundingBox> box = ownerBox_.lock();
    // The depth limit ends the recursion between facing mirrors. A segment of depth 10 still
    // yields one of depth 11, which is not reflected, so a chain has at most 12 segments, depths 0
    // to 11. An early return here also leaves the mirror's own events unfired.
    if (!box || !in || in->GetDepth() >= kDeepestReflected)
        return;
    const vec2 hit = in->GetEnd();
    const std::array<vec2, 4> q = GetWorldCorners();
    // A mirror without width or height has no side to reflect from.
    if (SamePoint(q[0], q[1]) || SamePoint(q[1], q[3]))
        return;
    // "Left" governs the edge at local x = width and "Right" the one at x = 0, as stored
    // projects expect.
    const struct {
        const vec2& from;
        const vec2& to;
        bool active;
    } sides[] = {{q[0], q[1], top_}, {q[1], q[3], left_}, {q[3], q[2], bottom_}, {q[2], q[0], right_}};
    // The first side containing the point decides alone. A hit exactly on corner q[1] lies on two
    // sides and is taken as the q[0]-q[1] one, so with "Top" off it is not reflected even if
    // "Left" is on.
    const auto side = std::find_if(std::begin(sides), std::end(sides),
                                   [&hit](const auto& s) { return IsPointOnSegment(s.from, s.to, hit); });
    if (side == std::end(sides) || !side->active)
        return;
    const float alpha = LineAngle(side->from, side->to);
    // Mirroring a direction at a line doubles the line's angle and subtracts the direction. On an
    // edge at angle 0, a beam at 0.785 gives -0.785, which the wrap below turns into 5.498; on an
    // edge at 1.571, a beam at 0 comes straight back at 3.142.
    float psi = 2.0f * alpha - in->GetRotationAbsolute();
    if (psi > kFullTurn)
        psi -= kFullTurn;
    if (psi < 0.0f)
        psi += kFullTurn;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CBeamsMGBeam> out = box->CreateBeam();
    if (!out)
        return;
    outgoing_.push_back(out);
    // The reflection inherits origin and colour, so a target sees it as light of the first source
    // however many mirrors lie between.
    out->SetOrigin(in->GetOriginLink().lock());
    out->SetEmitter(std::static_pointer_cast<CBeamsMGElement>(GetSelf()));
    out->SetColorComponents(in->GetRed(), in->GetGreen(), in->GetBlue());
    out->SetDepth(in->GetDepth() + 1);
    out->SetStart(hit);
    out->UpdateGeometry();
    out->SetRotation(psi);
    // The rest of the chain is traced before this mirror's events fire, so they run from the far
    // end back: for source, mirror A, mirror B, target, first the target's, then B's, then A's.
    TraceBeam(*box, out);
    CBeamsMGElement::OnStartHit(in);
}

void CBeamsMGMirror::OnEndHit(const std::shared_ptr<CBeamsMGBeam>& in) {
    if (!in)
        return;
    // A segment does not name the one that caused it. Origin plus depth is enough, since a
    // source's single chain has one segment per depth: for an incoming depth 2 the reflection has
    // depth 3.
    const auto reflectionOf = [&in](const std::shared_ptr<CBeamsMGBeam>& out) {
        return out->IsOrigin(in->GetOriginLink()) && out->GetDepth() == in->GetDepth() + 1;
    };
    const auto found = std::find_if(outgoing_.begin(), outgoing_.end(), reflectionOf);
    // A segment that was not reflected has nothing to take away and fires no end event, matching
    // the start event it never fired.
    if (found == outgoing_.end())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A copy, not a reference into the list: the calls below can reach this mirror again and erase
    // entries.
    const std::shared_ptr<CBeamsMGBeam> out = *found;
    if (const std::shared_ptr<CBeamsMGElement> hit = out->GetHitElement())
        hit->RemoveIncomingBeam(out);
    if (const std::shared_ptr<CBeamsMGBoundingBox> box = ownerBox_.lock())
        box->ReleaseBeam(out);
    // The chain may have come back here and changed the list: found by identity again.
    EraseOutgoing(out.get());
    CBeamsMGElement::OnEndHit(in);
}

// The target.

bool CBeamsMGTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBeamsMGTarget;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceVectorField<CBeamsMGElement>("", "Required beam sources",
                                                                         VELTO_FIELD_OFFSET(C, requiredSources_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateVectorField<color>("", "Required beam colors",
                                                      VELTO_FIELD_OFFSET(C, requiredColors_))) != nullptr &&
         ok;
    return ok;
}

CBeamsMGTarget::CBeamsMGTarget() = default;
CBeamsMGTarget::~CBeamsMGTarget() = default;

bool CBeamsMGTarget::IsSatisfied() const {
    // Requirements are checked independently and one beam may meet several. Source A plus colour
    // red is met by a red beam from A, but also by a blue one from A and a red one from B. A
    // colour listed twice needs just one beam, and extra beams do no harm.
    for (const reference_ptr<CBeamsMGElement>& required : requiredSources_) {
        if (incoming_.empty())
            return false;
        const std::shared_ptr<CBeamsMGElement> source = required.Lock();
        const bool met = std::any_of(incoming_.begin(), incoming_.end(), [&source](const auto& beam) {
            // The origin is compared, not the emitter, so light arriving by way of mirrors counts
            // for its source.
            return beam->GetOriginLink().lock() == source;
        });
        if (!met)
            return false;
    }
    for (const color& required : requiredColors_) {
        if (incoming_.empty())
            return false;
        const bool met = std::any_of(incoming_.begin(), incoming_.end(),
                                     [&required](const auto& beam) { return SameColor(beam->GetColor(), required); });
        if (!met)
            return false;
    }
    return true;
}

} // namespace Velto
