/*
 * Runs a puzzle in which balls roll along the concentric rings of a board that the player turns by
 * dragging. Update cuts frame time into fixed steps; in a step the board first turns toward its
 * drag target, then StepBalls reads the blockades, links and end points into angle-sorted tables
 * and moves the balls one by one against them. A ball's state is a ring or radius plus an angle
 * relative to the board, from which its position is derived. OnLoaded collects the balls and links
 * the board to the minigame, so it has to run before Update.
 */
#include "minigames/pack_a/circular_labyrinth_minigame.h"

#include "audio/sound/sound_tree.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/sound_hook.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Velto {

VELTO_RTTI_CLASS(CCircularLabyrinthObject, CHierarchyObject, "CCircularLabyrinthObject", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthBlockade, CCircularLabyrinthObject, "CCircularLabyrinthBlockade", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthLink, CCircularLabyrinthObject, "CCircularLabyrinthLink", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthEndPoint, CCircularLabyrinthObject, "CCircularLabyrinthEndPoint", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthBall, CPanel, "CCircularLabyrinthBall", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthBoard, CPanel, "CCircularLabyrinthBoard", 0);
VELTO_RTTI_CLASS(CCircularLabyrinthMG, CBaseMinigame, "CCircularLabyrinthMG", 0);

namespace {

constexpr float kLabyrinthTwoPi = 6.2831855f;
constexpr float kLabyrinthPi = 3.1415927f;
constexpr const char* kBlockadesGroup = "Blockades";
constexpr const char* kSoundSecondText = "Minigame";
// The hover cursor's layer.
constexpr std::int32_t kBoardCursorLayer = 6;

// Assigned while the minigame class registers its fields and read on each ball step; while it
// yields no field, the minigame works with an empty set of ring objects.
CFieldHandle blockadesField;
// The indices are shared by RegisterMembers and OnNotification: 0 first ring distance, 1 rings
// count, 2 ring width, 3 hit damping, 4 threshold speed. Changing the order in one place means
// changing it in the other.
CFieldHandle clampedFields[5];

// A negative reach becomes 0, so the object is met only where its exact angle is swept. A NaN
// passes through std::clamp unchanged, and the range tests made with it are then false.
float ClampReach(float reach) { return std::clamp(reach, 0.0f, 1000.0f); }

float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }

// Toward the other ring of a link entry at the given board angle.
vec2 TowardOtherRing(const SCircularLabyrinthEntry& entry, float boardAngle, std::int32_t currentRing) {
    // Angle 0 points to negative y and the angle grows toward positive x, the same convention as
    // Place. The vector starts as the outward one and is flipped when the other ring has a lower
    // number, which takes a lower number to mean a smaller radius.
    const float l = boardAngle + entry.angle;
    vec2 u{std::sin(l), -std::cos(l)};
    if (entry.otherRing < currentRing)
        u = {-u.x, -u.y};
    return u;
}

// The names have to match the ones the three classes are registered under above. This function is
// attached to the group field in CCircularLabyrinthMG::RegisterMembers.
std::shared_ptr<CDropDownList> RingObjectClassList() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    for (const char* name : {"CCircularLabyrinthBlockade", "CCircularLabyrinthLink", "CCircularLabyrinthEndPoint"})
        list->AddTextEntry(name, name);
    return list;
}

std::shared_ptr<ICursor> BoardCursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

bool IsSoundPlaying(const std::shared_ptr<ISoundInstance>& sound) {
    // A null sound gives a null cast, so it counts as not playing.
    auto* content = dynamic_cast<CContainerContent*>(sound.get());
    return content != nullptr && content->IsPlaying();
}

void StopSound(const std::shared_ptr<ISoundInstance>& sound) {
    if (auto* content = dynamic_cast<CContainerContent*>(sound.get()))
        content->Stop();
}

// A stable ascending merge sort through the second buffer: std::stable_sort would allocate.
// The entries come in runs of `run` already ascending, which the merges start from.
void SortEntries(std::vector<SCircularLabyrinthEntry>& entries, std::vector<SCircularLabyrinthEntry>& buffer,
                 std::size_t run) {
    const std::size_t n = entries.size();
    buffer.resize(n);
    std::vector<SCircularLabyrinthEntry>* from = &entries;
    std::vector<SCircularLabyrinthEntry>* to = &buffer;
    // Each pass merges neighbouring runs into the other buffer and doubles the run length, so run
    // must be at least 1. With 15 entries in runs of 5 the widths are 5 and 10: two passes, and
    // the result is back in entries.
    for (std::size_t width = run; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            // The right run wins only when strictly smaller, so entries with equal angles keep
            // their order.
            while (i < mid && j < hi)
                (*to)[k++] = (*from)[j].angle < (*from)[i].angle ? (*from)[j++] : (*from)[i++];
            while (i < mid)
                (*to)[k++] = (*from)[i++];
            while (j < hi)
                (*to)[k++] = (*from)[j++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted data lies in the buffer. Ten entries in runs of 5
    // take one pass and are copied back here.
    if (from != &entries)
        std::copy(from->begin(), from->end(), entries.begin());
}

} // namespace

// Ring objects.

bool CCircularLabyrinthObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthObject;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(SetFieldStep(
                  SetFieldPrecision(ApplyFieldFlags(CreateFloatField("", "Angle", VELTO_FIELD_OFFSET(C, angle)),
                                                    kFieldFlagAngle),
                                    1),
                  1.0f)) != nullptr;
    // The call stands before "&& ok" so that this field is added even when the previous one
    // failed; the result still reports the failure.
    ok = classInfo->AddField(SetFieldStep(
             SetFieldPrecision(ApplyFieldFlags(CreateFloatField("", "Width", VELTO_FIELD_OFFSET(C, width)),
                                               kFieldFlagAngle),
                               2),
             0.5f)) != nullptr &&
         ok;
    return ok;
}

CCircularLabyrinthObject::CCircularLabyrinthObject() = default;
CCircularLabyrinthObject::~CCircularLabyrinthObject() = default;

bool CCircularLabyrinthBlockade::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateIntField("", "Ring Number", VELTO_FIELD_OFFSET(CCircularLabyrinthBlockade, ringNumber))) !=
           nullptr;
}

// ReadRingObjects downcasts by this value without a check, so it must stay in step with the class,
// as in the two constructors below.
CCircularLabyrinthBlockade::CCircularLabyrinthBlockade() { kind_ = kKindBlockade; }

bool CCircularLabyrinthLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthLink;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateIntField("", "Ring Number A", VELTO_FIELD_OFFSET(C, ringA))) != nullptr;
    ok = classInfo->AddField(CreateIntField("", "Ring Number B", VELTO_FIELD_OFFSET(C, ringB))) != nullptr && ok;
    return ok;
}

CCircularLabyrinthLink::CCircularLabyrinthLink() { kind_ = kKindLink; }

bool CCircularLabyrinthEndPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthEndPoint;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateIntField("", "Ring Number", VELTO_FIELD_OFFSET(C, ringNumber))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CCircularLabyrinthBall>("", "Ball", VELTO_FIELD_OFFSET(C, ball))) !=
             nullptr &&
         ok;
    return ok;
}

CCircularLabyrinthEndPoint::CCircularLabyrinthEndPoint() { kind_ = kKindEndPoint; }

// The ball.

bool CCircularLabyrinthBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthBall;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        if (flags != 0)
            field = ApplyFieldFlags(field, flags);
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Current Ring Number", VELTO_FIELD_OFFSET(C, currentRing)), 0);
    add(CreateIntField("", "Target Ring Number", VELTO_FIELD_OFFSET(C, targetRing)), kFieldFlagReported);
    add(SetFieldStep(SetFieldPrecision(CreateFloatField("", "Ball Angle", VELTO_FIELD_OFFSET(C, ballAngle)), 1), 1.0f),
        kFieldFlagReported | kFieldFlagAngle);
    add(CreateFloatField("", "Saved Radius", VELTO_FIELD_OFFSET(C, savedRadius)), kFieldFlagReported);
    add(CreateFloatField("", "Cur Radius", VELTO_FIELD_OFFSET(C, curRadius)), kFieldFlagReported);
    add(CreateFloatField("", "Cur Speed", VELTO_FIELD_OFFSET(C, curSpeed)), kFieldFlagReported);
    add(CreateFloatField("", "Target Radius", VELTO_FIELD_OFFSET(C, targetRadius)), kFieldFlagReported);
    add(CreateBoolField("", "In Transition", VELTO_FIELD_OFFSET(C, inTransition)), kFieldFlagReported);
    add(CreateIntField("", "Saved Ring", VELTO_FIELD_OFFSET(C, savedRing)), kFieldFlagReported);
    add(CreateFloatField("", "Saved Angle", VELTO_FIELD_OFFSET(C, savedAngle)), kFieldFlagReported);
    add(CreateBoolField("", "Final Pos", VELTO_FIELD_OFFSET(C, finalPos)), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", "OnEndReached") != nullptr && ok;
    return ok;
}

CCircularLabyrinthBall::CCircularLabyrinthBall() = default;
CCircularLabyrinthBall::~CCircularLabyrinthBall() = default;

// The same rule by which EntriesFor picks a ball's entries: on a ring, whatever lies on that ring;
// between two rings, just the blockades of both.
bool CCircularLabyrinthBall::IsAffectedBy(const std::shared_ptr<CCircularLabyrinthObject>& object) const {
    if (!object)
        return false;
    if (!inTransition)
        return object->IsOnRing(currentRing);
    return object->GetKind() == CCircularLabyrinthObject::kKindBlockade &&
           (object->IsOnRing(currentRing) || object->IsOnRing(targetRing));
}

// Projects gravity on the direction the ball can move in: the outward radius while in a link,
// otherwise the tangent toward growing angles. With gravity (0, 10) and a total angle of 0, a ball
// on a ring feels 0 and a ball in a link feels -10, a pull inward.
float CCircularLabyrinthBall::GetGravityAlongPath(const SCircularLabyrinthStep& step) const {
    const float a = ballAngle + step.boardAngle;
    if (inTransition)
        return Dot(step.gravity, {std::sin(a), -std::cos(a)});
    return Dot(step.gravity, {std::cos(a), std::sin(a)});
}

// Turns the polar state into a position. The absolute rotation is set to 0, so the ball's picture
// stays upright while the board turns beneath it.
void CCircularLabyrinthBall::Place(const SCircularLabyrinthStep& step) {
    const float a = ballAngle + step.boardAngle;
    SetRotationAbsolute(0.0f);
    SetPositionAbsolute({step.centre.x + curRadius * std::sin(a), step.centre.y - curRadius * std::cos(a)});
}

// Goes back to the start that OnLoaded stored. The radius is recomputed from the ring, and the
// panel itself moves when the next step calls Place.
void CCircularLabyrinthBall::ResetToSaved(const CCircularLabyrinthMG& minigame) {
    currentRing = targetRing = savedRing;
    ballAngle = savedAngle;
    inTransition = finalPos = false;
    curRadius = targetRadius = minigame.RingRadius(savedRing);
    curSpeed = 0.0f;
}

void CCircularLabyrinthBall::Step(const SCircularLabyrinthStep& step) {
    CCircularLabyrinthMG& minigame = *step.minigame;
    const std::span<const SCircularLabyrinthEntry> entries = step.entries;
    const float dt = step.dt;
    const float k = minigame.hitDampingFactor;
    // A locked ball keeps its angle on the board and is merely placed again, so it rides along as
    // the board turns. Returning here also keeps OnEndReached from running on every later step.
    if (finalPos && minigame.lockBallOnFinalPos) {
        Place(step);
        return;
    }
    finalPos = false;
    if (inTransition) {
        StepTransition(step);
        return;
    }
    // Speed is distance per second along the path. The 0.98 drag applies once per step, not per
    // second, so the feel depends on the fixed step length. Under a constant pull the speed tends
    // to 49 times the gain of one step, since v = 0.98 * (v + g) gives v = 49g.
    curSpeed = (curSpeed + 100.0f * dt * GetGravityAlongPath(step)) * 0.98f;
    const float circumference = kLabyrinthTwoPi * curRadius;
    // Half the ball's width as an angle on this ring: a ball 20 wide at radius 100 gives about 0.1
    // radians. The same ball covers a larger angle on an inner ring.
    const float h = GetWidth() * 0.5f / circumference * kLabyrinthTwoPi;
    // No entry reaches further than this from its angle; past it, in the ascending list,
    // none can be met.
    const float reachMax =
        std::max(ClampReach(step.halfWidthMax + std::fabs(h)), std::max(step.endHalfWidthMax, 0.0f));
    // A NaN reach survives the std::max above, because the comparison with it is false and the
    // first argument is returned. It is caught here and turns the narrowing off.
    const bool bounded = step.bounded && !std::isnan(reachMax);
    // Cuts the list down to the entries a sweep from lo to hi could touch, by two binary searches
    // that rely on ascending angles. For a sweep of 1.0 to 1.1 and a largest reach of 0.3, the
    // entries from 0.7 to 1.4 remain. Without a bound the whole list is returned, and the exact
    // tests in the loops still decide.
    const auto reachable = [&](float lo, float hi) {
        if (!bounded)
            return entries;
        const float from = lo - reachMax;
        const float to = hi + reachMax;
        const auto first = std::partition_point(entries.begin(), entries.end(),
                                                [&](const SCircularLabyrinthEntry& e) { return e.angle < from; });
        const auto last =
            std::partition_point(first, entries.end(), [&](const SCircularLabyrinthEntry& e) { return e.angle <= to; });
        return entries.subspan(static_cast<std::size_t>(first - entries.begin()),
                               static_cast<std::size_t>(last - first));
    };

    // currentRing keeps the ring being left until StepTransition reaches one end. savedRadius and
    // targetRadius are the two ends of the ball's way through the link.
    const auto enterLink = [&](const SCircularLabyrinthEntry& entry) {
        inTransition = true;
        targetRing = entry.otherRing;
        savedRadius = curRadius;
        targetRadius = minigame.RingRadius(entry.otherRing);
    };

    const float d = step.boardTurn;
    if (d != 0.0f) {
        const float oldAngle = ballAngle;
        // The ball's angle is relative to the board, so a turn of the board is subtracted to leave
        // the ball where it was in the world. A ball at 1.00 moves to 0.98 when the board turns by
        // 0.02, and the range between them is what passed beneath it.
        const float newAngle = oldAngle - d;
        ballAngle = newAngle;
        const float lo = std::min(oldAngle, newAngle);
        const float hi = std::max(oldAngle, newAngle);
        const bool down = newAngle <= oldAngle;
        const std::span<const SCircularLabyrinthEntry> near = reachable(lo, hi);
        const std::size_t n = near.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Walks from the old angle toward the new one, so the obstacle nearest to the start of
            // the sweep is met first.
            const SCircularLabyrinthEntry& entry = near[down ? n - 1 - i : i];
            if (entry.kind == CCircularLabyrinthObject::kKindBlockade) {
                const float r = ClampReach(entry.width * 0.5f + h);
                if (lo - r <= entry.angle && entry.angle <= hi + r) {
                    // The ball is set down on the side it came from, just clear of the contact
                    // point, so a turning blockade pushes it along. With a blockade at 1.0, r =
                    // 0.1 and a sweep from 1.12 down to 1.08, the ball ends at 1.105.
                    ballAngle = down ? entry.angle + 0.005f + r : entry.angle - 0.005f - r;
                    break;
                }
            } else if (entry.kind == CCircularLabyrinthObject::kKindLink) {
                // While the board turns, the ball's centre must pass the link's exact angle, and
                // gravity must not pull away from the other ring. The link's width plays no part
                // here, unlike in the roll below.
                if (lo <= entry.angle && entry.angle <= hi &&
                    Dot(step.gravity, TowardOtherRing(entry, step.boardAngle, currentRing)) >= 0.0f) {
                    enterLink(entry);
                    ballAngle = entry.angle;
                    curSpeed = 0.0f;
                    break;
                }
            } else if (entry.kind != CCircularLabyrinthObject::kKindEndPoint) {
                break;
            }
        }
        // A step of zero length would divide by zero; the surface speed then counts as 0.
        const float inverseDt = dt == 0.0f ? 0.0f : 1.0f / dt;
        // The distance the board's surface covers per second at this radius. A turn of 0.01 in a
        // step of 0.01 at radius 100 gives 100. The next line moves the ball's speed toward it by
        // the fraction dt of the difference, so the board drags the ball along only weakly.
        const float surface = (d / kLabyrinthTwoPi) * inverseDt * circumference;
        curSpeed = curSpeed + dt * (surface - curSpeed);
    }
    // The ball has just entered a link during the turn. It neither rolls nor gets placed in this
    // step; StepTransition takes over at the next one.
    if (inTransition)
        return;

    float start = ballAngle;
    // Turns distance into an angle: speed 50 over a step of 0.01 at radius 100 is 0.5 units, or
    // 0.005 radians.
    ballAngle = ballAngle + curSpeed * dt * kLabyrinthTwoPi / circumference;
    // Read from the settings again on every rolling step, so a changed ring distance or width
    // moves the ball. The angle above was still computed with the previous radius.
    curRadius = minigame.RingRadius(currentRing);
    float endAngle = 0.0f;
    // A bounce can throw the ball into another blockade within the same step, so the sweep is
    // repeated. Between two close blockades this could go on without end; the count stops it after
    // 100 passes.
    int passesLeft = 100;
    bool again = true;
    while (again) {
        again = false;
        --passesLeft;
        // Decided anew in each pass, since a bounce may carry the ball off an end point or onto
        // one.
        finalPos = false;
        const float cur = ballAngle;
        const float lo = std::min(start, cur);
        const float hi = std::max(start, cur);
        const bool down = cur <= start;
        const std::span<const SCircularLabyrinthEntry> near = reachable(lo, hi);
        const std::size_t n = near.size();
        for (std::size_t i = 0; i < n; ++i) {
            const SCircularLabyrinthEntry& entry = near[down ? n - 1 - i : i];
            if (entry.kind == CCircularLabyrinthObject::kKindLink) {
                // The reach is the link's half width less the ball's, so the ball has to fit
                // inside the opening: width 0.3 and h = 0.1 leave 0.05. For a link narrower than
                // the ball it clamps to 0, and the sweep must then cross the link's exact angle.
                const float r = ClampReach((entry.width - 2.0f * h) * 0.5f);
                // A ball at thresholdSpeed or faster rolls past the opening, as does one that
                // gravity pulls away from the other ring.
                if (lo - r <= entry.angle && entry.angle <= hi + r && std::fabs(curSpeed) < minigame.thresholdSpeed &&
                    Dot(step.gravity, TowardOtherRing(entry, step.boardAngle, currentRing)) >= 0.0f) {
                    // The sweep may have carried the ball past the opening; it is then put back on
                    // the link's angle. Inside the opening it keeps its own angle.
                    if (ballAngle < entry.angle - entry.width / 2.0f || ballAngle > entry.angle + entry.width / 2.0f)
                        ballAngle = entry.angle;
                    enterLink(entry);
                    finalPos = false;
                    // From here on speed is measured along the radius, positive outward, so the
                    // old sign along the ring is dropped. A quarter of the speed carries over and
                    // takes its sign from the direction of the link.
                    curSpeed = 0.25f * std::fabs(curSpeed);
                    if (entry.otherRing < currentRing)
                        curSpeed = -curSpeed;
                    break;
                }
            } else if (entry.kind == CCircularLabyrinthObject::kKindBlockade) {
                const float r = ClampReach(entry.width * 0.5f + h);
                if (lo - r <= entry.angle && entry.angle <= hi + r) {
                    if (curSpeed <= 0.0f) {
                        // The part of the move that went past the contact point is reflected,
                        // scaled by k. With the blockade at 1.0, r = 0.1, the ball at 1.06 and k =
                        // 0.5, the overshoot is 0.04 and the ball lands at 1.105 + 0.02 = 1.125.
                        ballAngle = entry.angle + 0.005f + r + k * ((entry.angle - ballAngle) + r);
                        // The next sweep starts a little clear of the blockade, here at 1.12, so
                        // that it does not hit the same one again. The 0.005 in the ball's own
                        // angle serves the same end when the overshoot is close to 0.
                        start = entry.angle + 0.02f + r;
                    } else {
                        // The mirror case for a ball moving toward larger angles.
                        ballAngle = entry.angle - 0.005f - r - k * ((ballAngle - entry.angle) + r);
                        start = entry.angle - 0.02f - r;
                    }
                    // An end point met earlier in this walk no longer counts once the ball is
                    // thrown back.
                    finalPos = false;
                    curSpeed = -0.8f * curSpeed;
                    // Tested after the loss of a fifth of the speed, so the ball must have arrived
                    // at more than 87.5 to be heard.
                    if (std::fabs(curSpeed) > 70.0f)
                        minigame.PlayHitSound();
                    again = passesLeft > 0;
                    break;
                }
            } else if (entry.kind == CCircularLabyrinthObject::kKindEndPoint) {
                // Neither the ball's size nor the clamp enters here: the sweep of the ball's
                // centre has to come within the end point's own half width. That is why end points
                // have a separate maximum in the reach above.
                const float r = entry.width * 0.5f;
                if (lo - r <= entry.angle && entry.angle <= hi + r) {
                    endAngle = entry.angle;
                    // The walk goes on, as a blockade or link further along the sweep can still
                    // cancel the stop. If several end points are met, the last one gives the
                    // angle.
                    finalPos = true;
                }
            }
        }
        if (inTransition)
            break;
    }
    // With the lock off, or while the minigame is not interactive, finalPos stays set but the ball
    // is not moved to the end point and no event runs.
    if (finalPos && minigame.lockBallOnFinalPos && minigame.IsInteractive()) {
        ballAngle = endAngle;
        // Event actions may change the ring objects, so StepBalls reads their values again before
        // it moves the next ball.
        minigame.NoteBallEvent();
        RunEventActions("OnEndReached");
    }
    // Brings the angle into one turn from 0: -0.5 becomes about 5.78 and 6.5 about 0.22. The
    // shifted copies made by AppendEntries cover a sweep across the seam only while the ball's
    // angle stays near this range.
    ballAngle = std::fmod(std::fmod(ballAngle, kLabyrinthTwoPi) + kLabyrinthTwoPi, kLabyrinthTwoPi);
    Place(step);
}

// Moves the ball along the radius between the two rings. It may arrive at either end, so a ball
// that gravity pulls back returns to the ring it left.
void CCircularLabyrinthBall::StepTransition(const SCircularLabyrinthStep& step) {
    curSpeed = (curSpeed + 100.0f * step.dt * GetGravityAlongPath(step)) * 0.98f;
    float rLo = savedRadius, rHi = targetRadius;
    std::int32_t ringLo = currentRing, ringHi = targetRing;
    // Orders the ends by radius and swaps the ring numbers along with them, so that arrival at the
    // low or high end names the right ring.
    if (rHi < rLo) {
        std::swap(rLo, rHi);
        std::swap(ringLo, ringHi);
    }
    const float next = curRadius + step.dt * curSpeed;
    if (rLo <= next && next <= rHi) {
        curRadius = next;
    } else {
        // For ring 1 at radius 70 and ring 2 at 90, a next radius of 91 stops at 90 on ring 2, and
        // 69 stops at 70 on ring 1.
        const bool outward = next > rHi;
        curRadius = outward ? rHi : rLo;
        currentRing = targetRing = outward ? ringHi : ringLo;
        inTransition = false;
        curSpeed = 0.0f;
        const float h = GetWidth() / (2.0f * curRadius);
        for (const SCircularLabyrinthEntry& entry : step.entries) {
            // The entries hold the blockades of both rings; just those on the ring arrived at can
            // be in the way.
            if (entry.ownRing != currentRing || entry.kind != CCircularLabyrinthObject::kKindBlockade)
                continue;
            const float r = ClampReach(entry.width * 0.5f + h);
            if (ballAngle < entry.angle - r || ballAngle > entry.angle + r)
                continue;
            // A ball that arrives inside a blockade is moved out on the nearer side, with a gap of
            // a tenth of its half size. With the blockade at 2.0, r = 0.15 and h = 0.1, a ball at
            // 1.95 goes to 1.84. The first overlapping blockade ends the search.
            ballAngle = ballAngle - entry.angle <= 0.0f ? entry.angle - r - 0.1f * h : entry.angle + r + 0.1f * h;
            break;
        }
    }
    Place(step);
}

// The board.

bool CCircularLabyrinthBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthBoard;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(ApplyFieldFlags(CreateBoolField("", "Allow Drag", VELTO_FIELD_OFFSET(C, allowDrag_)),
                                                  kFieldFlagReported)) != nullptr;
    ok = classInfo->AddField(ApplyFieldFlags(CreateIntField("", "Over Cursor", VELTO_FIELD_OFFSET(C, overCursor_)),
                                             kFieldFlag40)) != nullptr &&
         ok;
    return ok;
}

CCircularLabyrinthBoard::CCircularLabyrinthBoard() = default;
CCircularLabyrinthBoard::~CCircularLabyrinthBoard() = default;

void CCircularLabyrinthBoard::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // A board created during loading is left as it is, so its loaded pivot is not overwritten.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CCircularLabyrinthBoard::OnLoaded() {
    CPanel::OnLoaded();
    // Both start from the loaded rotation; otherwise the first step would turn the board toward a
    // stale target.
    currentAngle_ = targetAngle_ = GetRotationAbsolute();
}

float CCircularLabyrinthBoard::PointerAngle(const vec2& position) const {
    const vec2 c = LocalToWorld({0.0f, 0.0f}, false);
    // Measured from the positive x axis, unlike the ball angles. That does no harm, as the drag
    // code uses just the difference between two of these values.
    return std::atan2(position.y - c.y, position.x - c.x);
}

void CCircularLabyrinthBoard::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = -1;
    if (!allowDrag_)
        return;
    dragStartPointer_ = PointerAngle(info.position);
    dragStartRotation_ = GetRotationAbsolute();
}

void CCircularLabyrinthBoard::DragUpdate(SDragGestureEventInfo& info) {
    if (!allowDrag_)
        return;
    // Keeps the offset between pointer and board from the start of the drag, so the board does not
    // jump when grabbed. Grabbed at 0.5 with the board at 1.0, a pointer at 0.8 asks for 1.3. The
    // board itself turns in Step.
    targetAngle_ = PointerAngle(info.position) + dragStartRotation_ - dragStartPointer_;
    // Counts as turning even if the target did not change, which keeps the rotate sound alive
    // until the next Step clears the flag.
    turning_ = true;
}

void CCircularLabyrinthBoard::DragEnd(SDragGestureEventInfo& info) {
    if (allowDrag_)
        targetAngle_ = PointerAngle(info.position) + dragStartRotation_ - dragStartPointer_;
}

void CCircularLabyrinthBoard::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CCircularLabyrinthBoard::MouseEnter(const std::shared_ptr<CHierarchyObject>&, const vec2&) {
    if (overCursor_ != 0)
        if (const std::shared_ptr<ICursor> cursor = BoardCursor())
            cursor->SetCursorType(kBoardCursorLayer, overCursor_);
}

void CCircularLabyrinthBoard::MouseLeave(const std::shared_ptr<CHierarchyObject>&) {
    if (overCursor_ != 0)
        if (const std::shared_ptr<ICursor> cursor = BoardCursor())
            cursor->SetCursor(kBoardCursorLayer, "");
}

void CCircularLabyrinthBoard::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (allowDrag_)
        kinds.insert(kGestureDrag);
}

void CCircularLabyrinthBoard::Step(float dt) {
    if (GetOwningHierarchy() == nullptr)
        return;
    if (soundCountdown_ >= 0.0f)
        soundCountdown_ -= dt;
    if (currentAngle_ != targetAngle_) {
        turning_ = true;
        // The sign of the difference chooses the direction and its size decides whether this step
        // can reach the target.
        const float e = GetSignedAngleDifference(currentAngle_, targetAngle_);
        // At most one full turn per second; a faster drag leaves the board trailing behind the
        // pointer. This also keeps the turn seen by StepBalls small.
        const float s = kLabyrinthTwoPi * dt;
        if (s >= std::fabs(e)) {
            SetRotationAbsolute(targetAngle_);
            // The exact target is stored, so the inequality test above ends the motion; adding
            // steps alone might never hit the same float.
            currentAngle_ = targetAngle_;
        } else {
            currentAngle_ = e >= 0.0f ? currentAngle_ + s : currentAngle_ - s;
            SetRotationAbsolute(currentAngle_);
        }
    }
    std::shared_ptr<ISoundInstance> sound = rotateSound_.lock();
    if (turning_) {
        if (const std::shared_ptr<CCircularLabyrinthMG> minigame = minigame_.lock()) {
            // Wound up again on each turning step, so the sound stops only after the board has
            // rested for longer than the delay. Short pauses in a drag do not cut it off.
            soundCountdown_ = minigame->soundOnRotateDelay;
            // A sound that has run out is started again while the board keeps turning.
            if (!IsSoundPlaying(sound) && !minigame->soundOnRotate.empty())
                if (ISoundHook* hook = GetSoundHook())
                    rotateSound_ = hook->PlaySound(minigame->soundOnRotate);
        }
    } else if (sound && soundCountdown_ < 0.0f) {
        StopSound(sound);
        rotateSound_.reset();
    }
    turning_ = false;
}

void CCircularLabyrinthBoard::SetAllowDrag(bool allow) {
    allowDrag_ = allow;
    SetNoInput(!allow);
    // The rotate sound ends at once here, without waiting for the delay that Step observes.
    if (!allow)
        if (const std::shared_ptr<ISoundInstance> sound = rotateSound_.lock()) {
            StopSound(sound);
            rotateSound_.reset();
        }
}

// The minigame.

bool CCircularLabyrinthMG::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircularLabyrinthMG;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        // After the add: only then does a text field's editor flag choose its editor.
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
        return added;
    };
    const auto sound = [&](std::shared_ptr<CClassField> field) {
        return add(SetFieldSecondText(std::move(field), kSoundSecondText), kFieldFlagFileName);
    };
    CClassTypeInfo::BeginGroup("");
    // The handles let OnNotification recognise which field changed.
    clampedFields[0].Assign(add(CreateIntField("", "First Ring Distandce", VELTO_FIELD_OFFSET(C, firstRingDistance)), 0));
    clampedFields[1].Assign(add(CreateIntField("", "Rings Count", VELTO_FIELD_OFFSET(C, ringsCount)), 0));
    clampedFields[2].Assign(add(CreateIntField("", "Ring Width", VELTO_FIELD_OFFSET(C, ringWidth)), 0));
    add(CreateBoolField("", "Lock Ball On Final Pos", VELTO_FIELD_OFFSET(C, lockBallOnFinalPos)), 0);
    add(CreateReferenceField<CWidget>("", "Gravity Direction Widget", VELTO_FIELD_OFFSET(C, gravityWidget_)), 0);
    clampedFields[3].Assign(add(CreateFloatField("", "Hit Damping Factor", VELTO_FIELD_OFFSET(C, hitDampingFactor)), 0));
    clampedFields[4].Assign(add(CreateFloatField("", "Threshold Speed", VELTO_FIELD_OFFSET(C, thresholdSpeed)), 0));
    add(CreateReferenceField<CCircularLabyrinthBoard>("", "Board", VELTO_FIELD_OFFSET(C, board_)), 0);
    sound(MarkSoundNameField(CreateStringField("", "Sound on rotate", VELTO_FIELD_OFFSET(C, soundOnRotate))));
    sound(SetFieldDescription(CreateFloatField("", "Sound on rotate delay", VELTO_FIELD_OFFSET(C, soundOnRotateDelay)),
                              "Delay of rotate sound"));
    sound(MarkSoundNameField(CreateStringField("", "Hit Sound", VELTO_FIELD_OFFSET(C, hitSound))));
    // The group has no value of its own. Its name is what the snapshots use to find the ring
    // objects.
    blockadesField.Assign(SetFieldExtra(add(CreateValuelessField("", kBlockadesGroup), kFieldFlagEditorKind1),
                                        &RingObjectClassList));
    add(CreateBoolField("", "Initialized2", VELTO_FIELD_OFFSET(C, initialized)), kFieldFlagReported);
    add(CreateFloatField("", "Last Board Angle", VELTO_FIELD_OFFSET(C, lastBoardAngle)), kFieldFlagReported);
    add(CreateFloatField("", "Cumulative DT", VELTO_FIELD_OFFSET(C, cumulativeDt)), kFieldFlagReported);
    return ok;
}

CCircularLabyrinthMG::CCircularLabyrinthMG() = default;
CCircularLabyrinthMG::~CCircularLabyrinthMG() = default;

// Ring 0 lies at firstRingDistance and each further one ringWidth outside it: with 50 and 20, ring
// 3 has radius 110. The number is not checked against ringsCount.
float CCircularLabyrinthMG::RingRadius(std::int32_t ring) const {
    // Wide: a stored ring number may lie anywhere in the int range.
    return static_cast<float>(std::int64_t{ring} * ringWidth + firstRingDistance);
}

// Relative to the minigame's own rotation. Without a board it is 0, and the rings stand still.
float CCircularLabyrinthMG::GetBoardAngle() const {
    const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock();
    return board ? board->GetRotationAbsolute() - GetRotationAbsolute() : 0.0f;
}

vec2 CCircularLabyrinthMG::GetGravity() const {
    const std::shared_ptr<CWidget> widget = gravityWidget_.Lock();
    if (!widget)
        return {0.0f, 10.0f};
    // Two points along the widget's y axis are brought into the minigame's space and subtracted.
    // The widget's position cancels out, while its rotation and scale set the direction and
    // strength of the pull.
    const vec2 a = WorldToLocal(widget->LocalToWorld({0.0f, 0.0f}, false), false);
    const vec2 b = WorldToLocal(widget->LocalToWorld({0.0f, 10.0f}, false), false);
    return {b.x - a.x, b.y - a.y};
}

void CCircularLabyrinthMG::PlayHitSound() {
    if (hitSound.empty())
        return;
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    const float t = hierarchy ? hierarchy->GetTotalTime() : 0.0f;
    // The time of the last hit belongs to the minigame, so several balls, or one rattling between
    // blockades, share the limit of one sound per quarter second.
    if (t - lastHitTime_ > 0.25f) {
        PlaySound(hitSound);
        lastHitTime_ = t;
    }
}

// The list holds weak references, so a ball deleted later is skipped by the loops that lock them.
// The order found here is also the order in which StepBalls moves the balls.
void CCircularLabyrinthMG::CollectBalls() {
    balls_.clear();
    // Depth first, an object before its children, in child order.
    const auto walk = [&](const auto& self, CHierarchyObject& root) -> void {
        for (CHierarchyObject* child : root.GetChildren()) {
            if (child == nullptr)
                continue;
            if (std::shared_ptr<CCircularLabyrinthBall> ball = DynamicCast<CCircularLabyrinthBall>(child->GetSelf()))
                balls_.push_back(ball);
            self(self, *child);
        }
    };
    walk(walk, *this);
}

void CCircularLabyrinthMG::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CCircularLabyrinthMG::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // A save keeps what was left of a step; anything else (not a number, or hours of steps that
    // the next update would run at once) is damaged and starts again from nothing.
    if (!(cumulativeDt >= 0.0f && cumulativeDt < kStepTime))
        cumulativeDt = 0.0f;
    const std::shared_ptr<CCircularLabyrinthMG> self = DynamicCast<CCircularLabyrinthMG>(GetSelf());
    if (const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock())
        board->SetMinigame(self);
    CollectBalls();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The start positions are stored once. The flag is a registered field, so a game loaded midway
    // keeps the first start for Reset and does not take the balls' current places as a new one.
    if (hierarchy == nullptr || initialized)
        return;
    for (const std::weak_ptr<CCircularLabyrinthBall>& weak : balls_)
        if (const std::shared_ptr<CCircularLabyrinthBall> ball = weak.lock()) {
            ball->savedRing = ball->currentRing;
            ball->savedAngle = ball->ballAngle;
        }
    initialized = true;
}

// Brings an edited setting back into range: a ring width of 300 becomes 200. The ball code relies
// on these ranges, for instance on a positive ring width that makes radii grow with the ring
// number.
void CCircularLabyrinthMG::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (clampedFields[0].Matches(field))
        firstRingDistance = std::clamp(firstRingDistance, 10, 500);
    else if (clampedFields[1].Matches(field))
        ringsCount = std::clamp(ringsCount, 1, 10);
    else if (clampedFields[2].Matches(field))
        ringWidth = std::clamp(ringWidth, 5, 200);
    else if (clampedFields[3].Matches(field))
        hitDampingFactor = std::clamp(hitDampingFactor, 0.05f, 0.95f);
    else if (clampedFields[4].Matches(field))
        thresholdSpeed = std::clamp(thresholdSpeed, 20.0f, 10000.0f);
}

void CCircularLabyrinthMG::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Returns before the time is added, so hidden time is not made up in one burst later.
    if (!IsVisible() || IsFinished())
        return;
    // A frame time of 0 is a paused project (a dialog is open): the balls wait.
    cumulativeDt += seconds;
    // Fixed steps make the motion independent of the frame rate. If a step were 0.01, then 0.025
    // collected would run two steps and leave 0.005 for the next frame.
    while (cumulativeDt >= kStepTime) {
        // The board goes first, so the balls react to its new angle within the same step.
        if (const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock())
            board->Step(kStepTime);
        StepBalls(kStepTime);
        cumulativeDt -= kStepTime;
        // A ball that no longer exists does not hold up the finish, and an empty list counts as
        // done.
        bool allFinal = true;
        for (const std::weak_ptr<CCircularLabyrinthBall>& weak : balls_) {
            const std::shared_ptr<CCircularLabyrinthBall> ball = weak.lock();
            if (ball && !ball->finalPos)
                allFinal = false;
        }
        // Asked again after every step: before activation the base refuses it.
        if (allFinal)
            Finish();
    }
}

void CCircularLabyrinthMG::AppendEntries(const SRingObject& object, std::int32_t ring,
                                         std::vector<SCircularLabyrinthEntry>& out) const {
    SCircularLabyrinthEntry entry;
    entry.width = object.width;
    entry.kind = object.kind;
    // The ring must be one of the object's two. A link is seen from the ring asked for, so the
    // same link leads from A to B in one table and from B to A in the other.
    const bool fromA = object.ringA == ring;
    entry.ownRing = fromA ? object.ringA : object.ringB;
    entry.otherRing = fromA ? object.ringB : object.ringA;
    // Five copies, one turn apart, let a sweep across 0 or a full turn meet its neighbours by
    // plain comparison. An angle of 6.2 also appears at about -0.08, where a ball near 0 can hit
    // it.
    const float base = std::fmod(object.angle, kLabyrinthTwoPi);
    // Ascending with the shift: each object's copies are one sorted run.
    for (int shift = -2; shift <= 2; ++shift) {
        entry.angle = base + static_cast<float>(shift) * kLabyrinthTwoPi;
        out.push_back(entry);
    }
}

// Gives each ring in use a table with two slices of the shared ringEntries_: all its entries, then
// its blockades alone. It runs only when the ring objects changed, which spares the steps the
// sorting.
void CCircularLabyrinthMG::BuildRingTables() {
    ringTables_.clear();
    ringEntries_.clear();
    for (const SRingObject& object : ringObjects_)
        for (const std::int32_t ring : {object.ringA, object.ringB}) {
            const auto at = std::lower_bound(ringTables_.begin(), ringTables_.end(), ring,
                                             [](const SRingTable& table, std::int32_t r) { return table.ring < r; });
            // Blockades and end points name the same ring twice, and many objects share a ring.
            // Inserting at the lower bound keeps the tables unique and ascending, as FindRingTable
            // needs.
            if (at == ringTables_.end() || at->ring != ring)
                ringTables_.insert(at, SRingTable{ring});
        }
    // A ball on a ring meets every object on it; one between two rings only their blockades.
    // Both lists keep the group's order among equal angles.
    for (SRingTable& table : ringTables_) {
        for (const bool blockadesOnly : {false, true}) {
            transitionEntries_.clear();
            for (const SRingObject& object : ringObjects_) {
                const bool blockade = object.kind == CCircularLabyrinthObject::kKindBlockade;
                if ((blockadesOnly && !blockade) || (object.ringA != table.ring && object.ringB != table.ring))
                    continue;
                AppendEntries(object, table.ring, transitionEntries_);
            }
            // Each object adds five ascending copies, hence runs of 5.
            SortEntries(transitionEntries_, mergeBuffer_, 5);
            for (const SCircularLabyrinthEntry& entry : transitionEntries_) {
                // A NaN angle breaks the ordering that the binary searches in the ball's step
                // depend on, so the whole list is walked for this ring.
                if (std::isnan(entry.angle))
                    table.bounded = false;
                // A NaN width reaches nothing, so it bounds nothing.
                float& most = entry.kind == CCircularLabyrinthObject::kKindEndPoint ? table.endHalfWidthMax
                                                                                    : table.halfWidthMax;
                if (entry.width * 0.5f > most)
                    most = entry.width * 0.5f;
            }
            (blockadesOnly ? table.blockadesBegin : table.begin) = ringEntries_.size();
            (blockadesOnly ? table.blockades : table.count) = transitionEntries_.size();
            // The tables store offsets and counts, not pointers, because growing this vector may
            // move its contents.
            ringEntries_.insert(ringEntries_.end(), transitionEntries_.begin(), transitionEntries_.end());
        }
    }
    transitionEntries_.clear();
}

// The pointer goes into ringTables_ and is good until the tables are built again.
const CCircularLabyrinthMG::SRingTable* CCircularLabyrinthMG::FindRingTable(std::int32_t ring) const {
    const auto at = std::lower_bound(ringTables_.begin(), ringTables_.end(), ring,
                                     [](const SRingTable& table, std::int32_t r) { return table.ring < r; });
    return at != ringTables_.end() && at->ring == ring ? &*at : nullptr;
}

// The result is a view into ringEntries_ or transitionEntries_. It lasts until the next table
// build or, for a ball between two rings, until the next such ball is asked for, so it has to be
// used before moving on.
std::span<const SCircularLabyrinthEntry> CCircularLabyrinthMG::EntriesFor(const CCircularLabyrinthBall& ball) {
    const SRingTable* own = FindRingTable(ball.currentRing);
    if (!ball.inTransition)
        return own != nullptr ? std::span(ringEntries_).subspan(own->begin, own->count)
                              : std::span<const SCircularLabyrinthEntry>();
    // With equal rings one table suffices; merging would otherwise be pointless work on the same
    // blockades.
    const SRingTable* target = ball.targetRing == ball.currentRing ? nullptr : FindRingTable(ball.targetRing);
    if (own == nullptr || target == nullptr) {
        const SRingTable* one = own != nullptr ? own : target;
        return one != nullptr ? std::span(ringEntries_).subspan(one->blockadesBegin, one->blockades)
                              : std::span<const SCircularLabyrinthEntry>();
    }
    // The blockades of both rings, merged in the group's order as one sorted list.
    transitionEntries_.clear();
    // Testing ringA is enough, since ReadRingObjects gives a blockade the same number in both.
    for (const SRingObject& object : ringObjects_)
        if (object.kind == CCircularLabyrinthObject::kKindBlockade &&
            (object.ringA == ball.currentRing || object.ringA == ball.targetRing))
            AppendEntries(object, object.ringA, transitionEntries_);
    SortEntries(transitionEntries_, mergeBuffer_, 5);
    return transitionEntries_;
}

void CCircularLabyrinthMG::FillEntries(const CCircularLabyrinthBall& ball, SCircularLabyrinthStep& step) {
    step.entries = EntriesFor(ball);
    // StepTransition looks through its whole list, so a ball between rings needs no bound. The two
    // maxima may then be left from the previous ball; they matter only while bounded is true.
    step.bounded = false;
    if (ball.inTransition)
        return;
    if (const SRingTable* table = FindRingTable(ball.currentRing)) {
        step.bounded = table->bounded;
        step.halfWidthMax = table->halfWidthMax;
        step.endHalfWidthMax = table->endHalfWidthMax;
    }
}

void CCircularLabyrinthMG::ReadRingObjects(const CGroupSnapshot& group) {
    collected_.clear();
    // The kind is set by the constructor of each of the three classes alone, so it names the
    // object's class without a cast that searches; the snapshot holds members of that class alone.
    for (CHierarchyObject* member : group.GetMembers()) {
        if (member == nullptr)
            continue;
        const auto& object = static_cast<const CCircularLabyrinthObject&>(*member);
        SRingObject read;
        read.kind = object.GetKind();
        read.angle = object.angle;
        read.width = object.width;
        if (read.kind == CCircularLabyrinthObject::kKindLink) {
            const auto& link = static_cast<const CCircularLabyrinthLink&>(object);
            read.ringA = link.ringA;
            read.ringB = link.ringB;
        } else if (read.kind == CCircularLabyrinthObject::kKindBlockade) {
            read.ringA = read.ringB = static_cast<const CCircularLabyrinthBlockade&>(object).ringNumber;
        } else if (read.kind == CCircularLabyrinthObject::kKindEndPoint) {
            read.ringA = read.ringB = static_cast<const CCircularLabyrinthEndPoint&>(object).ringNumber;
        } else {
            // On no ring.
            continue;
        }
        collected_.push_back(read);
    }
    // Compares values and order with the last read. In a quiet scene this is the usual outcome,
    // and the tables stand.
    if (collected_ == ringObjects_)
        return;
    // Swapping keeps the memory of both vectors for reuse; the old values left in collected_ are
    // cleared by the next read.
    ringObjects_.swap(collected_);
    BuildRingTables();
}

void CCircularLabyrinthMG::CollectRingObjects() {
    const std::shared_ptr<CClassField> field = blockadesField.Get();
    if (!field) {
        ringObjects_.clear();
        BuildRingTables();
        return;
    }
    // Every step asks: the group's walk is kept while the tree below stays as it was.
    const CGroupSnapshot group(*this, field->GetName(), CCircularLabyrinthObject::StaticClassInfo().get(),
                               &ringObjectsCache_);
    ReadRingObjects(group);
}

void CCircularLabyrinthMG::StepBalls(float dt) {
    const std::shared_ptr<CClassField> field = blockadesField.Get();
    // One snapshot serves the whole step, so a reread after an event sees new values without
    // walking the tree again.
    std::optional<CGroupSnapshot> group;
    if (field)
        group.emplace(*this, field->GetName(), CCircularLabyrinthObject::StaticClassInfo().get(), &ringObjectsCache_);
    const auto read = [&] {
        if (group) {
            ReadRingObjects(*group);
        } else {
            ringObjects_.clear();
            BuildRingTables();
        }
    };
    read();
    SCircularLabyrinthStep step;
    step.dt = dt;
    step.minigame = this;
    // Gravity, centre and board angle are sampled once, so all balls in a step move under the same
    // conditions.
    step.gravity = GetGravity();
    const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock();
    step.centre = board ? board->GetPositionAbsolute() : GetPositionAbsolute();
    step.boardAngle = GetBoardAngle();
    float turn = step.boardAngle - lastBoardAngle;
    // Wraps the turn into half a turn either way, so crossing the seam is not taken for a near
    // full turn back. From 3.1 to -3.1 the raw difference is -6.2 and the result about 0.083.
    turn = std::fmod(turn + kLabyrinthPi, kLabyrinthTwoPi);
    if (turn < 0.0f)
        turn += kLabyrinthTwoPi;
    step.boardTurn = turn - kLabyrinthPi;
    ballEventRun_ = false;
    // The group's members are the ones of the step's start; their values are read again after
    // a ball's event actions ran.
    for (const std::weak_ptr<CCircularLabyrinthBall>& weak : balls_)
        if (const std::shared_ptr<CCircularLabyrinthBall> ball = weak.lock()) {
            if (ballEventRun_) {
                ballEventRun_ = false;
                read();
            }
            // Done per ball, right before its step, as the entries depend on its ring and on
            // whether it is in a link.
            FillEntries(*ball, step);
            ball->Step(step);
        }
    // Kept for the next step's turn. Updating it before the turn is computed would make the board
    // seem still.
    lastBoardAngle = step.boardAngle;
}

void CCircularLabyrinthMG::BuildBoard() {
    CBaseMinigame::BuildBoard();
    if (!IsFinished())
        if (const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock())
            board->SetAllowDrag(true);
}

void CCircularLabyrinthMG::Finish() {
    // Dragging is switched off first, which also silences the rotate sound.
    if (const std::shared_ptr<CCircularLabyrinthBoard> board = board_.Lock())
        board->SetAllowDrag(false);
    CBaseMinigame::Finish();
}

// Ends the game without moving the balls to their end points.
void CCircularLabyrinthMG::Solve() {
    if (!IsFinished() && IsInteractive())
        Finish();
}

// Puts back the balls alone; the board keeps the angle it was turned to.
void CCircularLabyrinthMG::Reset() {
    if (IsFinished() || !IsInteractive())
        return;
    for (const std::weak_ptr<CCircularLabyrinthBall>& weak : balls_)
        if (const std::shared_ptr<CCircularLabyrinthBall> ball = weak.lock())
            ball->ResetToSaved(*this);
}

} // namespace Velto
