/*
 * Runs a puzzle whose elements are dragged along their own lists of slots until they stand on
 * their final slots. BuildBoard draws random slots where asked and connects the elements to the
 * board. Drag events project the pointer onto the paths to the two neighbouring slots, and Update
 * carries a released element the rest of the way. StartCheck and PerformCheck walk the elements
 * one by one, paced by the effect's OnStop trigger if there is an effect, and lead to Finish when
 * no element is misplaced. currentSlot_ links dragging, gliding and checking, while checking_
 * makes elements refuse drags during a check.
 */
#include "minigames/pack_b/positions_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/saturating_cast.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CPositionsMinigameElement, CPanel, "CPositionsMinigameElement", 0);
VELTO_RTTI_CLASS(CPositionsMinigame, CBaseMinigame, "CPositionsMinigame", 0);
VELTO_RTTI_CLASS(CPositionMGCheckStateAction, CActionLogic, "CPositionMGCheckStateAction", 0);

namespace {

constexpr const char* kPositionsSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kPositionsEffectFilter = "Effect (*.veltoeffect)";
// Below this lead of one candidate over the other the drag itself decides.
constexpr float kPositionsCloseCall = 5.0f;
// Half the width of a slot cross: its lines run from -5 to +5 around the slot, in world units.
constexpr float kPositionsCross = 5.0f;
constexpr float kPositionsPieceLength = 10.0f;
// With pieces of 10 units, chords up to 10000 units keep that piece length; a longer chord is cut
// into 1000 longer pieces.
constexpr int kPositionsMaxPieces = 1000;
const color kPositionsYellow{1.0f, 1.0f, 0.0f, 1.0f};
const color kPositionsGreen{0.0f, 1.0f, 0.0f, 1.0f};

vec2 PositionsAdd(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 PositionsSub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 PositionsScale(const vec2& a, float s) { return {a.x * s, a.y * s}; }
float PositionsDistance(const vec2& a, const vec2& b) { return PositionsSub(a, b).Length(); }
// Normalize works in place, so a copy is normalized and the caller's vector keeps its length.
vec2 PositionsUnit(const vec2& v) {
    vec2 unit = v;
    unit.Normalize();
    return unit;
}

// An object without a hierarchy counts as being outside the editor.
bool IsPositionsEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Gives null when there is no core, so callers test the result before drawing.
std::shared_ptr<IGfxRenderer> PositionsRenderer() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

// A field's name may carry its group in front, "group.name".
std::string_view PositionsFieldName(const std::shared_ptr<CClassField>& field) {
    // A null field gives an empty view, which matches none of the names the notification handlers
    // look for.
    if (!field)
        return {};
    const std::string& name = field->GetName();
    // The search runs from the end, so "a.b.Slots" gives "Slots". The result is a view and not a
    // copy: it must not outlive the string it points into.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Walks the tree depth first and lists a parent before its children. It also descends below an
// element it has just found, so nested elements are collected too.
void CollectPositionsElements(CHierarchyObject& object, std::vector<std::shared_ptr<CPositionsMinigameElement>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CPositionsMinigameElement> element = DynamicCast<CPositionsMinigameElement>(child->GetSelf()))
            out.push_back(std::move(element));
        CollectPositionsElements(*child, out);
    }
}

} // namespace

// CPositionsMinigameElement

bool CPositionsMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPositionsMinigameElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands to the left of "&& ok" so that it still runs after an earlier failure;
        // the other way round, one failed field would keep the later ones from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // OnNotification compares against the display names "Starting position" and "Slots", so
    // renaming either here means changing it there as well.
    add(SetFieldDescription(CreateIntField("", "Starting position", VELTO_FIELD_OFFSET(C, currentSlot_)),
                            "Only used if 'Randomize Starting Positions' is set to false"),
        0);
    add(SetFieldDescription(CreateIntField("", "Final position", VELTO_FIELD_OFFSET(C, finalSlot_)),
                            "Only used if 'Randomize Solution' is set to false"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Bezier path", VELTO_FIELD_OFFSET(C, bezierPath_)),
                            "If set to true element will move along Bezier curve. In other case straight lines will "
                            "be used"),
        0);
    add(SetFieldDescription(CreateBoolField("", "Animate move", VELTO_FIELD_OFFSET(C, animateMove_)),
                            "When set to false element will only jump from slot to slot rather than move along path"),
        0);
    add(SetFieldDescription(CreateVectorField<vec2>("", "Slots", VELTO_FIELD_OFFSET(C, slots_)),
                            "List of slots defining correct positons for this element"),
        0);
    add(CreateIntField("", "Current texture", VELTO_FIELD_OFFSET(C, currentTexture_)), kFieldFlagReported);
    add(CreateReferenceField<CPositionsMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported);
    // The group is tied to the event that CheckState fires through RunEventActions, so both sides
    // have to use the same constant.
    ok = AddActionGroupField(classInfo, "Events", kCheckStateEvent) != nullptr && ok;
    return ok;
}

CPositionsMinigameElement::CPositionsMinigameElement() = default;
CPositionsMinigameElement::~CPositionsMinigameElement() = default;

void CPositionsMinigameElement::SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame) {
    minigame_ = minigame;
}

// An index outside the list gives a default vec2 rather than an error; callers that must tell the
// difference test the index first.
vec2 CPositionsMinigameElement::GetSlot(std::int32_t index) const {
    if (index < 0 || index >= GetSlotCount())
        return {};
    return slots_[static_cast<std::size_t>(index)];
}

// Tells whether both indices name existing slots. Equal indices pass, so a path from a slot to
// itself is accepted.
bool CPositionsMinigameElement::IsWellFormed(std::int32_t from, std::int32_t to) const {
    const std::int32_t count = GetSlotCount();
    return from >= 0 && to >= 0 && from < count && to < count;
}

// Fills outPoints with two points for a straight path or four cubic Bezier control points for a
// curved one. An index out of range leaves it empty, and PointOnPath recognises that by the size.
void CPositionsMinigameElement::BuildMovePath(std::int32_t from, std::int32_t to, std::vector<vec2>& outPoints) const {
    outPoints.clear();
    if (!IsWellFormed(from, to))
        return;
    const vec2 start = GetSlot(from);
    const vec2 end = GetSlot(to);
    if (!bezierPath_) {
        outPoints.push_back(start);
        outPoints.push_back(end);
        return;
    }
    // The step also tells which slots lie beyond both ends. For 1 to 2 it is 1, so slots 0 and 3
    // shape the curve; for 0 to 1 slot -1 is missing and the start stands in for it. Swapping from
    // and to yields the same control points in reverse order, so a way back follows the same
    // curve, and neighbouring segments share the tangent direction at their common slot.
    const std::int32_t step = to - from;
    const vec2 before = IsWellFormed(from - step, from) ? GetSlot(from - step) : start;
    const vec2 after = IsWellFormed(to + step, to) ? GetSlot(to + step) : end;
    const float length = PositionsDistance(end, start);
    // The tangents run parallel to the chords of the neighbouring slots.
    const vec2 c1 = PositionsAdd(start, PositionsScale(PositionsUnit(PositionsSub(end, before)), length * kTangentFactor));
    const vec2 c2 = PositionsAdd(end, PositionsScale(PositionsUnit(PositionsSub(start, after)), length * kTangentFactor));
    outPoints.push_back(start);
    outPoints.push_back(c1);
    outPoints.push_back(c2);
    outPoints.push_back(end);
}

// The number of points has to fit the current bezierPath_ setting; an empty path or one built in
// the other mode gives a default vec2. t is not clamped: on a straight path from x = 0 to x = 100,
// t = -1 gives x = -100.
vec2 CPositionsMinigameElement::PointOnPath(const std::vector<vec2>& points, float t) const {
    if (!bezierPath_ && points.size() == 2)
        return PositionsAdd(points[0], PositionsScale(PositionsSub(points[1], points[0]), t));
    if (bezierPath_ && points.size() == 4) {
        // Bernstein weights of a cubic curve, which add up to 1. At t = 0.5 they are 0.125, 0.375,
        // 0.375 and 0.125.
        const float u = 1.0f - t;
        const float w0 = u * u * u;
        const float w1 = 3.0f * t * u * u;
        const float w2 = 3.0f * t * t * u;
        const float w3 = t * t * t;
        return {w0 * points[0].x + w1 * points[1].x + w2 * points[2].x + w3 * points[3].x,
                w0 * points[0].y + w1 * points[1].y + w2 * points[2].y + w3 * points[3].y};
    }
    return {};
}

// Overwrites nextPath_, which Update, the drag handlers and Render use as a scratch buffer as
// well. They rebuild it before reading it, so nothing may rely on its content between calls.
vec2 CPositionsMinigameElement::PointOnMovePath(std::int32_t from, std::int32_t to, float t) {
    BuildMovePath(from, to, nextPath_);
    return PointOnPath(nextPath_, t);
}

// Returns how far along the way from one slot to the other the point lies, from -1 to 1, where 0
// is the start and 1 the end. An invalid index gives -1. The measure is taken on the straight
// chord even for Bezier paths, and callers then use it as the curve parameter.
float CPositionsMinigameElement::ProjectOnPath(std::int32_t from, std::int32_t to, const vec2& point) const {
    if (!IsWellFormed(from, to))
        return -1.0f;
    const vec2 start = GetSlot(from);
    const vec2 end = GetSlot(to);
    const vec2 chord = PositionsSub(end, start);
    // One chord length behind the start, which gives the ratio -1. A candidate keeps this value
    // when the point is outside the chord's range on its axis or the chord has no extent there,
    // which also keeps the divisions below away from zero.
    const vec2 behind = PositionsSub(start, chord);
    vec2 byX = behind;
    vec2 byY = behind;
    const float minY = std::min(start.y, end.y);
    const float maxY = std::max(start.y, end.y);
    if (maxY > minY && point.y >= minY && point.y <= maxY)
        byY = PositionsAdd(start, PositionsScale(chord, (point.y - start.y) / chord.y));
    const float minX = std::min(start.x, end.x);
    const float maxX = std::max(start.x, end.x);
    if (maxX > minX && point.x >= minX && point.x <= maxX)
        byX = PositionsAdd(start, PositionsScale(chord, (point.x - start.x) / chord.x));
    const float length = chord.Length();
    const vec2 direction = PositionsUnit(chord);
    const auto ratio = [&](const vec2& candidate) {
        const vec2 offset = PositionsSub(candidate, start);
        float along = std::clamp(offset.x * direction.x + offset.y * direction.y, -length, length);
        if (length > 0.0f)
            along /= length;
        return along;
    };
    const float xRatio = ratio(byX);
    const float yRatio = ratio(byY);
    // With two usable candidates the axis on which the chord is longer wins, as the other one
    // magnifies small pointer movements. For a chord from (0,0) to (100,20) and the point (50,15),
    // x gives 0.5 and y gives 0.75; the result is 0.5.
    if (xRatio > 0.0f && yRatio > 0.0f)
        return std::fabs(chord.y) <= std::fabs(chord.x) ? xRatio : yRatio;
    // With at most one positive ratio the larger one is taken, so a horizontal chord, whose y
    // candidate stays at -1, is judged by x alone.
    return std::max(xRatio, yRatio);
}

// Either jumps to the slot at once or sets up a glide that Update carries out. An index out of
// range is ignored and leaves the element as it is.
void CPositionsMinigameElement::MoveToSlot(std::int32_t index, bool immediate) {
    if (index < 0 || index >= GetSlotCount())
        return;
    if (immediate || !animateMove_) {
        SetPosition(GetSlot(index));
        progress_ = 1.0f;
        currentSlot_ = targetSlot_ = index;
        moving_ = false;
        if (const std::shared_ptr<CPositionsMinigame> minigame = GetMinigame())
            minigame->PlayEndMoveSound();
        return;
    }
    // currentSlot_ stays at the old slot until Update has covered the way. The progress -1 tells
    // Update to work out the starting point from the element's present position, so a glide after
    // a drag begins where the drag left the element.
    targetSlot_ = index;
    progress_ = -1.0f;
    moving_ = true;
}

// Moves a gliding element along one segment per call at most. Progress is a fraction of the
// segment, so long and short segments take the same time.
void CPositionsMinigameElement::Update(float seconds) {
    CPanel::Update(seconds);
    if (!moving_)
        return;
    const float step = seconds * kMoveRate;
    // Longer moves go through the slots in between: from slot 1 to slot 4 the values are 2, 3 and
    // 4 in turn.
    const std::int32_t next = std::abs(targetSlot_ - currentSlot_) <= 1
                                  ? targetSlot_
                                  : currentSlot_ + (targetSlot_ > currentSlot_ ? 1 : -1);
    float done = progress_;
    if (done == -1.0f)
        done = std::max(ProjectOnPath(currentSlot_, next, GetPosition()), 0.0f);
    BuildMovePath(currentSlot_, next, nextPath_);
    // The last step lands exactly on the slot instead of overshooting it. Time left over is
    // dropped and not carried into the next segment.
    if (step > 1.0f - done) {
        SetPosition(PointOnPath(nextPath_, 1.0f));
        currentSlot_ = next;
        if (next == targetSlot_)
            moving_ = false;
        progress_ = 1.0f;
        // A later segment of a longer move starts from where this one ended.
        if (moving_)
            progress_ = 0.0f;
        return;
    }
    done += step;
    SetPosition(PointOnPath(nextPath_, done));
    progress_ = done;
}

// With no slots the current slot becomes -1, which MoveToSlot ignores; this also keeps the modulo
// away from zero.
void CPositionsMinigameElement::RandomizeStartingPosition() {
    const std::int32_t count = GetSlotCount();
    currentSlot_ = count == 0 ? -1 : EngineRand() % count;
    MoveToSlot(currentSlot_, true);
}

// Draws until the solution differs from the current slot, so the element doesn't start out solved.
// That needs at least two slots, or the loop would not end, and it needs the starting slot to be
// settled beforehand.
void CPositionsMinigameElement::RandomizeSolution() {
    const std::int32_t count = GetSlotCount();
    if (count == 0) {
        finalSlot_ = -1;
        return;
    }
    // One slot leaves no other choice: the solution is where the element stands.
    if (count < 2) {
        finalSlot_ = currentSlot_;
        return;
    }
    do
        finalSlot_ = EngineRand() % count;
    while (finalSlot_ == currentSlot_);
}

// Picks the texture from the number of slots between the current and the final one. With a near
// distance of 1, an element on slot 2 is correct for final slot 2, near for 3 and wrong for 4.
// currentTexture_ keeps the choice so that ConnectElements can show it again.
void CPositionsMinigameElement::UpdateStateTexture() {
    const std::shared_ptr<CPositionsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // Wide: saved slots may lie anywhere in the int range; a distance past it stays far.
    const std::uint32_t distance = static_cast<std::uint32_t>(std::min<std::int64_t>(
        std::abs(std::int64_t{currentSlot_} - finalSlot_), std::numeric_limits<std::uint32_t>::max()));
    // Unsigned on purpose: a negative distance makes every misplaced element near.
    const std::uint32_t near = static_cast<std::uint32_t>(minigame->GetNearDistance());
    std::int32_t state = CPositionsMinigame::kCorrectTexture;
    if (distance != 0)
        state = distance > near ? CPositionsMinigame::kWrongTexture : CPositionsMinigame::kNearTexture;
    SetTexture(minigame->GetElementTexture(state));
    currentTexture_ = state;
}

// With fire set, the texture and the event's actions come first and the slots are compared
// afterwards; without it the call has no side effects.
bool CPositionsMinigameElement::CheckState(bool fire) {
    if (fire) {
        UpdateStateTexture();
        RunEventActions(kCheckStateEvent);
    }
    return currentSlot_ == finalSlot_;
}

// The drag handlers ask this first. It also proves that the minigame exists, which DragStart
// relies on when it uses the pointer without a test of its own.
bool CPositionsMinigameElement::TakesDrag() const {
    const std::shared_ptr<CPositionsMinigame> minigame = GetMinigame();
    return minigame && minigame->IsInteractive() && !minigame->IsChecking();
}

void CPositionsMinigameElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

// Slots are stored in the parent's space, so the pointer has to be brought there before it is
// compared with them. The event's own position is overwritten: a second call for the same event
// would convert it twice.
vec2 CPositionsMinigameElement::DragPoint(SDragGestureEventInfo& info) const {
    info.position = WorldToParent(info.position, false);
    return info.position;
}

void CPositionsMinigameElement::DragStart(SDragGestureEventInfo&) {
    const std::shared_ptr<CPositionsMinigame> minigame = GetMinigame();
    if (!TakesDrag())
        return;
    // Takes away the result texture of an earlier check, since the element is about to leave the
    // place that result was for.
    SetTexture(minigame->GetElementTexture(CPositionsMinigame::kDefaultTexture));
    currentTexture_ = CPositionsMinigame::kDefaultTexture;
    minigame->PlayStartMoveSound();
}

// Works out a candidate position on the path to each neighbouring slot, picks one side and puts
// the element there. The element thus stays on its paths however far the pointer strays from them.
void CPositionsMinigameElement::DragUpdate(SDragGestureEventInfo& info) {
    if (!TakesDrag())
        return;
    const vec2 point = DragPoint(info);
    const std::int32_t current = currentSlot_;
    const std::int32_t previous = current - 1;
    const std::int32_t next = current + 1;
    // A neighbour that does not exist gives the ratio -1, so the sign tests further down also
    // serve as the bounds check for previous and next.
    float tp = ProjectOnPath(current, previous, point);
    float tn = ProjectOnPath(current, next, point);
    BuildMovePath(current, previous, previousPath_);
    BuildMovePath(current, next, nextPath_);
    vec2 qp = PointOnPath(previousPath_, tp);
    vec2 qn = PointOnPath(nextPath_, tn);
    const vec2 at = GetPosition();
    float dp = PositionsDistance(qp, at);
    float dn = PositionsDistance(qn, at);
    // Distances from the element keep it on the path it is already on. The difference is signed:
    // with dp = 12 and dn = 4 the lead is 8 and stands, with dp = 6 and dn = 4 both are measured
    // again from the pointer, and so they are whenever the previous side is nearer.
    if (dp - dn < kPositionsCloseCall) {
        dp = PositionsDistance(qp, point);
        dn = PositionsDistance(qn, point);
    }
    if (dn < dp && tn >= 0.0f) {
        if (!animateMove_) {
            // Without animation the element may stand on slots only, so the ratio is rounded: 0.4
            // stays on the current slot and 0.5 goes to the next.
            tn = std::floor(tn + 0.5f);
            qn = PointOnPath(nextPath_, tn);
        }
        SetPosition(qn);
        // The neighbour becomes the current slot while the drag is still going on, so the next
        // event measures from there and the drag can run on over several slots. The target follows
        // to keep the two in step.
        if (tn >= kSlotChange)
            currentSlot_ = targetSlot_ = next;
        return;
    }
    // Nowhere to go on this side: the element snaps back onto its slot.
    if (tp < 0.0f) {
        MoveToSlot(current, true);
        return;
    }
    if (!animateMove_) {
        tp = std::floor(tp + 0.5f);
        qp = PointOnPath(previousPath_, tp);
    }
    SetPosition(qp);
    // Same hand-over as on the other side, towards the lower index.
    if (tp >= kSlotChange)
        currentSlot_ = targetSlot_ = previous;
}

// Settles a released element on a slot: the neighbour if the pointer is past the middle of the
// way, otherwise the slot it came from. A cancelled drag ends in the same way as a finished one.
void CPositionsMinigameElement::FinishDrag(SDragGestureEventInfo& info) {
    if (!TakesDrag())
        return;
    const vec2 point = DragPoint(info);
    const std::int32_t current = currentSlot_;
    const std::int32_t previous = current - 1;
    const std::int32_t next = current + 1;
    // The ratios are taken in both directions. For slots at x = 0 and x = 100 and a pointer at 60,
    // the way out gives 0.6 and the way back 0.4, so comparing them finds the nearer end.
    const float tp = ProjectOnPath(current, previous, point);
    const float tpBack = ProjectOnPath(previous, current, point);
    const float tn = ProjectOnPath(current, next, point);
    const float tnBack = ProjectOnPath(next, current, point);
    // The pointer is not past the current slot on either side, so the element is left where the
    // last update put it.
    if (tn <= 0.0f && tp <= 0.0f)
        return;
    BuildMovePath(current, previous, previousPath_);
    BuildMovePath(current, next, nextPath_);
    const vec2 qp = PointOnPath(previousPath_, tp);
    const vec2 qn = PointOnPath(nextPath_, tn);
    const vec2 at = GetPosition();
    float dp = PositionsDistance(qp, at);
    float dn = PositionsDistance(qn, at);
    if (dp - dn < kPositionsCloseCall) {
        dp = PositionsDistance(qp, point);
        dn = PositionsDistance(qn, point);
    }
    if (dn < dp && tn >= 0.0f) {
        // A ratio of at least 0 has already shown that the next slot exists, so both branches may
        // use it as an index.
        if (tn > tnBack) {
            MoveToSlot(next, false);
        } else {
            // Glides back from where it stands to its slot.
            currentSlot_ = next;
            // Posing as standing on the neighbour makes Update glide along the segment back to the
            // slot. From x = 30 between slots at 0 and 100 it starts at 0.7 of that way. With
            // currentSlot_ unchanged, the path would lead from the slot to itself and the element
            // would jump.
            MoveToSlot(current, false);
        }
        return;
    }
    if (tp > tpBack) {
        MoveToSlot(previous, false);
    } else if (previous >= 0) {
        // The same exchange on the other side. It needs an existing previous slot; at slot 0 there
        // is none, and the last branch snaps the element into place instead.
        currentSlot_ = previous;
        MoveToSlot(current, false);
    } else {
        MoveToSlot(current, true);
    }
}

void CPositionsMinigameElement::DragEnd(SDragGestureEventInfo& info) { FinishDrag(info); }
void CPositionsMinigameElement::DragCancel(SDragGestureEventInfo& info) { FinishDrag(info); }

// Keeps position and slots consistent while they are edited. Outside the editor nothing is done
// here, so moving an element during play leaves its slots untouched.
void CPositionsMinigameElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!IsPositionsEditor(*this))
        return;
    const std::string_view name = PositionsFieldName(field);
    const bool onSlot = currentSlot_ >= 0 && currentSlot_ < GetSlotCount();
    if (name == "Position") {
        // Moving the element in the editor carries its slots along.
        if (!onSlot)
            return;
        // The shift is what separates the element from its current slot. If that slot is at
        // (10,10) and the element is now at (15,10), the whole list moves by (5,0) and keeps its
        // shape.
        const vec2 shift = PositionsSub(GetPosition(), GetSlot(currentSlot_));
        for (vec2& slot : slots_)
            slot = PositionsAdd(slot, shift);
    } else if (name == "Starting position" || name == "Slots") {
        if (!onSlot)
            return;
        // A current slot at exactly (0,0) does not move the element.
        const vec2 slot = GetSlot(currentSlot_);
        if (slot.x != 0.0f || slot.y != 0.0f)
            SetPosition(slot);
    }
}

// In the editor the paths between consecutive slots are drawn over the element, with a cross on
// both ends of a segment.
void CPositionsMinigameElement::Render() {
    CPanel::Render();
    if (!IsPositionsEditor(*this))
        return;
    const std::shared_ptr<IGfxRenderer> renderer = PositionsRenderer();
    if (!renderer)
        return;
    const auto cross = [&](const vec2& at) {
        renderer->AddDebugLine({at.x - kPositionsCross, at.y - kPositionsCross},
                               {at.x + kPositionsCross, at.y + kPositionsCross}, kPositionsYellow);
        renderer->AddDebugLine({at.x - kPositionsCross, at.y + kPositionsCross},
                               {at.x + kPositionsCross, at.y - kPositionsCross}, kPositionsYellow);
    };
    for (std::int32_t index = 0; index + 1 < GetSlotCount(); ++index) {
        BuildMovePath(index, index + 1, nextPath_);
        if (nextPath_.size() != (bezierPath_ ? 4u : 2u))
            break;
        // Slots are in the parent's space and debug lines in world space, so points are converted
        // just before drawing.
        const vec2 start = ParentToWorld(nextPath_.front(), false);
        const vec2 end = ParentToWorld(nextPath_.back(), false);
        cross(start);
        cross(end);
        if (!bezierPath_) {
            renderer->AddDebugLine(start, end, kPositionsGreen);
            continue;
        }
        // A slot stored far off would draw for ever: the pieces are bounded.
        const float chord = PositionsDistance(end, start);
        // A chord of 95 units gives 10 pieces. Saturating comes before clamping because converting
        // a float outside the int range is undefined. A chord of length 0 gives no pieces, so the
        // loop is skipped and its division by pieces is not reached.
        const int pieces =
            std::clamp(SaturatingFloatToInt(std::ceil(chord / kPositionsPieceLength)), 0, kPositionsMaxPieces);
        vec2 from = start;
        for (int piece = 1; piece <= pieces; ++piece) {
            const vec2 to =
                ParentToWorld(PointOnPath(nextPath_, static_cast<float>(piece) / static_cast<float>(pieces)), false);
            renderer->AddDebugLine(from, to, kPositionsGreen);
            from = to;
        }
    }
}

// CPositionsMinigame

bool CPositionsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPositionsMinigame;
    // Registered by name because the effect's OnStop trigger calls PerformCheck through this name;
    // ConnectElements uses the same constant.
    bool ok = classInfo->AddFunction(MakeFunctionDef(kPerformCheck, &C::PerformCheck)) != nullptr;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Randomize Starting Positions", VELTO_FIELD_OFFSET(C, randomizeStart_)), 0);
    add(CreateBoolField("", "Randomize Solution", VELTO_FIELD_OFFSET(C, randomizeSolution_)), 0);
    add(SetFieldDescription(CreateIntField("", "Near Distance", VELTO_FIELD_OFFSET(C, nearDistance_)),
                            "Number of slots where position is considered 'near correct slot'."),
        0);
    add(SetFieldDescription(CreateBoolField("", "Display Errors", VELTO_FIELD_OFFSET(C, displayErrors_)),
                            "Configuration errors will be shown in editor"),
        0);
    add(SetFieldSecondText(CreateStringField("", "Start Move Sound", VELTO_FIELD_OFFSET(C, startMoveSound_)),
                           kPositionsSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "End Move Sound", VELTO_FIELD_OFFSET(C, endMoveSound_)),
                           kPositionsSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", "OnCheck FX", VELTO_FIELD_OFFSET(C, checkEffect_)),
                           kPositionsEffectFilter),
        0);
    // Entries are picked by index through the texture constants, so their order in the list
    // carries the meaning.
    add(SetFieldDescription(CreateStringListField("", "Element textures", VELTO_FIELD_OFFSET(C, elementTextures_)),
                            "Textures used by element to display diffrent states. Default,Correct, Near, Wrong"),
        0);
    add(SetFieldDescription(
            CreateReferenceVectorField<CPositionsMinigameElement>("", "Elements", VELTO_FIELD_OFFSET(C, elements_)),
            "List of elements connected with this Minigame"),
        0);
    return ok;
}

CPositionsMinigame::CPositionsMinigame() = default;
CPositionsMinigame::~CPositionsMinigame() = default;

// A list that is too short gives an empty name instead of reading past its end.
std::string CPositionsMinigame::GetElementTexture(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= elementTextures_.size())
        return {};
    return elementTextures_[static_cast<std::size_t>(index)];
}

std::shared_ptr<CParticleEffect2D> CPositionsMinigame::GetCheckEffect() const { return checkEffect_.Lock(); }

void CPositionsMinigame::PlayStartMoveSound() {
    if (!startMoveSound_.empty())
        PlaySound(startMoveSound_);
}

void CPositionsMinigame::PlayEndMoveSound() {
    if (!endMoveSound_.empty())
        PlaySound(endMoveSound_);
}

// The effect is moved before it is started, so its emitters begin at the element just checked and
// not at the previous one.
void CPositionsMinigame::PlaceCheckEffect(const vec2& position) {
    const std::shared_ptr<CParticleEffect2D> effect = checkEffect_.Lock();
    if (!effect)
        return;
    effect->SetPosition(position);
    effect->StartEmitters();
    effect->Play();
}

void CPositionsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    for (const reference_ptr<CPositionsMinigameElement>& entry : elements_) {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock();
        if (!element)
            continue;
        // The start is drawn before the solution because RandomizeSolution avoids the current
        // slot. In the opposite order the start could land on the solution.
        if (randomizeStart_)
            element->RandomizeStartingPosition();
        if (randomizeSolution_)
            element->RandomizeSolution();
    }
    ConnectElements();
}

// Ties the elements and the effect to this board once; connected_ makes later calls return at
// once. Both BuildBoard and Render call it, whichever comes first.
void CPositionsMinigame::ConnectElements() {
    if (connected_)
        return;
    const std::shared_ptr<CPositionsMinigame> self = DynamicCast<CPositionsMinigame>(GetSelf());
    for (const reference_ptr<CPositionsMinigameElement>& entry : elements_) {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock();
        if (!element)
            continue;
        element->SetMinigame(self);
        // Puts the element on its current slot without a glide, so position and slot agree before
        // the first drag. A slot out of range leaves the position alone.
        element->MoveToSlot(element->GetCurrentSlot(), true);
        element->SetTexture(GetElementTexture(element->GetCurrentTexture()));
    }
    if (const std::shared_ptr<CParticleEffect2D> effect = checkEffect_.Lock()) {
        // Saved games bring the binding back: it must exist once.
        effect->DisconnectTrigger("OnStop", self, kPerformCheck);
        effect->ConnectTrigger("OnStop", self, kPerformCheck, false);
    }
    connected_ = true;
}

void CPositionsMinigame::StartCheck() {
    if (!IsInteractive())
        return;
    // These three values are the whole state of a check. They have to be set before PerformCheck,
    // which goes on from them each time it is called.
    allCorrect_ = true;
    checking_ = true;
    checkIndex_ = 0;
    PerformCheck();
}

void CPositionsMinigame::PerformCheck() {
    // Without an effect the whole check runs in this loop; with one each end of the effect
    // comes back for the next element.
    for (;;) {
        // An empty list gets here at once with allCorrect_ still true and so finishes the game.
        // checking_ is cleared after Finish, so drags stay blocked until the outcome has been
        // dealt with.
        if (checkIndex_ >= static_cast<std::int32_t>(elements_.size())) {
            if (allCorrect_)
                Finish();
            checking_ = false;
            return;
        }
        const std::shared_ptr<CPositionsMinigameElement> element =
            elements_[static_cast<std::size_t>(checkIndex_++)].Lock();
        // An entry that does not resolve is passed over, or the check would never end.
        if (!element)
            continue;
        if (!element->CheckState(true))
            allCorrect_ = false;
        // Returning here hands control to the effect, and checking_ stays true meanwhile. With
        // three elements, StartCheck handles the first, two OnStop calls handle the others, and a
        // third OnStop finds the index at 3 and ends the check.
        if (checkEffect_.Lock()) {
            PlaceCheckEffect(element->GetPosition());
            return;
        }
    }
}

void CPositionsMinigame::PlaceElementsAtSolution() {
    for (const reference_ptr<CPositionsMinigameElement>& entry : elements_) {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock();
        if (!element)
            return;
        // Elements already in place are not moved, which spares them the end sound. After a
        // successful check just the textures are refreshed; after Solve the others jump to their
        // solution.
        if (element->GetCurrentSlot() != element->GetFinalSlot())
            element->MoveToSlot(element->GetFinalSlot(), true);
        element->UpdateStateTexture();
    }
}

// Both a passed check and Solve end here. The elements are brought to the solution before the base
// class finishes the game.
void CPositionsMinigame::Finish() {
    if (!IsInteractive())
        return;
    PlaceElementsAtSolution();
    CBaseMinigame::Finish();
}

void CPositionsMinigame::Solve() {
    if (IsInteractive())
        Finish();
}

void CPositionsMinigame::Reset() {
    if (IsInteractive())
        CBaseMinigame::Reset();
}

// Shows the first texture of the list on the elements as soon as the list changes. currentTexture_
// is not touched, so the recorded state stays as it was.
void CPositionsMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (PositionsFieldName(field) != "Element textures" || elementTextures_.empty())
        return;
    for (const reference_ptr<CPositionsMinigameElement>& entry : elements_)
        if (const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock())
            element->SetTexture(elementTextures_.front());
}

void CPositionsMinigame::Render() {
    CBaseMinigame::Render();
    // Covers a board that is drawn before BuildBoard has connected it, so its elements have their
    // slots and textures before they are rendered.
    if (!connected_)
        ConnectElements();
    for (const reference_ptr<CPositionsMinigameElement>& entry : elements_)
        if (const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock())
            element->Render();
    if (IsPositionsEditor(*this))
        RunSetupCheck();
}

// Shows setup problems as debug text while the board is rendered in the editor. It compares the
// elements found in the hierarchy with those in the list and changes neither.
void CPositionsMinigame::RunSetupCheck() {
    const std::shared_ptr<IGfxRenderer> renderer = PositionsRenderer();
    if (!renderer)
        return;
    const auto show = [&](const std::string& text) { renderer->AddDebugText(text, kPositionsYellow); };
    std::vector<std::shared_ptr<CPositionsMinigameElement>> found;
    CollectPositionsElements(*this, found);
    if (found.empty())
        show("No elements have been found in minigame hierarchy");
    for (std::size_t k = 0; k < found.size(); ++k) {
        bool listed = false;
        for (const reference_ptr<CPositionsMinigameElement>& entry : elements_) {
            const std::shared_ptr<CPositionsMinigameElement> element = entry.Lock();
            // Empty places are reported during the first pass alone, or the message would be
            // repeated for each element found.
            if (!element && k == 0)
                show("Minigame contains empty place for elements");
            listed = listed || element == found[k];
        }
        if (!listed)
            show(found[k]->GetName() + " not connected to minigame");
    }
    for (const std::shared_ptr<CPositionsMinigameElement>& element : found) {
        // Compares a slot with the one before it, since two equal neighbours leave a path without
        // length. Equal slots further apart, as in A, B, A, are accepted.
        vec2 before{-100.0f, -100.0f};
        for (const vec2& slot : element->Slots()) {
            if (slot.x == before.x && slot.y == before.y) {
                show(element->GetName() + ": slots have identical position");
                break;
            }
            before = slot;
        }
    }
    if (!elementTextures_.empty() &&
        std::any_of(elementTextures_.begin(), elementTextures_.end(), [](const std::string& name) { return name.empty(); }))
        show("One of state textures has not been defined");
}

// CPositionMGCheckStateAction

bool CPositionMGCheckStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPositionMGCheckStateAction;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CPositionsMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))) !=
           nullptr;
}

CPositionMGCheckStateAction::CPositionMGCheckStateAction() = default;
CPositionMGCheckStateAction::~CPositionMGCheckStateAction() = default;

// Returns true with or without a minigame. It does not wait for the outcome: with an effect the
// check goes on after this call has returned.
bool CPositionMGCheckStateAction::Execute() {
    if (const std::shared_ptr<CPositionsMinigame> minigame = minigame_.Lock())
        minigame->StartCheck();
    return true;
}

} // namespace Velto
