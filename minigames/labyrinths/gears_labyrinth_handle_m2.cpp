/*
 * Moves the handle of a path-point graph a little each frame while it is dragged, and passes its
 * progress on a segment to the gear that segment drives. Drag events only set the drag flag and
 * clear the minigame's search; the movement itself happens in Update, which asks the minigame for
 * a next point or a target segment. Reaching a point goes through SetCurrentPathpoint, which may
 * ask for the win, and changing segment goes through SetCurrentSegment, which ends one gear turn
 * and begins another. Distances and steps are measured in screen space, while positions are stored
 * in local space, so Update converts both ways.
 */
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/segment_m2.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CGearsLabyrinthHandleM2, CMinigameObject, "CGearsLabyrinthHandleM2", 0);

namespace {

float HandleDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Needs a length above zero, the distance between the two points; a step no longer than it stays
// between them. From (0,0) to (10,0) with step 4 and length 10 gives (4,0).
vec2 HandleStepTowards(const vec2& from, const vec2& to, float step, float length) {
    return {from.x + (to.x - from.x) * step / length, from.y + (to.y - from.y) * step / length};
}

} // namespace

bool CGearsLabyrinthHandleM2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthHandleM2;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The field is added before ok is read, so one failure doesn't keep the later fields from
        // being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CGLPathpointM2>("", "Start pathpoint", VELTO_FIELD_OFFSET(C, start_)), 0);
    add(CreateReferenceField<CGLPathpointM2>("", "Skip pathpoint", VELTO_FIELD_OFFSET(C, skip_)), 0);
    add(CreateReferenceField<CGLPathpointM2>("", "Current pathpoint", VELTO_FIELD_OFFSET(C, current_)), kFieldFlagReported);
    add(CreateReferenceField<CGLPathpointM2>("", "Prev pathpoint", VELTO_FIELD_OFFSET(C, prev_)), kFieldFlagReported);
    return ok;
}

CGearsLabyrinthHandleM2::CGearsLabyrinthHandleM2() { SetMoveWithDrag(false); }
CGearsLabyrinthHandleM2::~CGearsLabyrinthHandleM2() = default;

// A handle outside any hierarchy counts as not finishing.
bool CGearsLabyrinthHandleM2::FinishingAll() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsFinishingAnimations();
}

vec2 CGearsLabyrinthHandleM2::GetEffectivePosition() const { return dragging_ ? GetDragPosition() : GetPositionAbsolute(); }

// Moves the handle only: the current point and segment stay as they were, and no win check runs.
// An unresolved skip point leaves the handle in place.
void CGearsLabyrinthHandleM2::SnapToSkipPathpoint() {
    if (const std::shared_ptr<CGLPathpointM2> skip = skip_.Lock())
        SetPositionAbsolute(skip->GetPositionAbsolute());
}

void CGearsLabyrinthHandleM2::SetCurrentPathpoint(const std::shared_ptr<CGLPathpointM2>& point) {
    current_ = point;
    // The new point is already stored here, so CheckWin sees it. The null test comes first so that
    // an empty current point can't match an empty skip point.
    if (current_.IsNull() || current_.GetGuid() != skip_.GetGuid())
        return;
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->CheckWin();
}

float CGearsLabyrinthHandleM2::GearProgress(const SSegmentM2& segment) {
    const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock();
    if (!minigame)
        return 0.0f;
    const float t = minigame->ProjectOnSegment(minigame->LocalToScreen(GetPositionAbsolute()), segment);
    // Flips the progress when the gear counts from the segment's second end: 0.25 along a reversed
    // segment is 0.75 for the gear.
    return segment.reversed ? 1.0f - t : t;
}

void CGearsLabyrinthHandleM2::SetCurrentSegment(const std::shared_ptr<SSegmentM2>& segment) {
    // The event actions and gear calls below can run other code; this reference keeps the handle
    // alive until segment_ is written at the end.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<SSegmentM2> old = segment_.lock();
    // Taking the segment it is on again passes no point and leaves the gear's turn running.
    if (segment == old)
        return;
    // The point passed is the end that both segments share: going from A-B to B-C fires the event
    // on B. At most one point fires, with the first end tried before the second.
    if (segment && old) {
        const std::shared_ptr<CGLPathpointM2> first = segment->first.lock();
        const std::shared_ptr<CGLPathpointM2> second = segment->second.lock();
        if (first && old->HasEnd(first.get()))
            first->RunEventActions(CGLPathpointM2::kPassedEvent);
        else if (second && old->HasEnd(second.get()))
            second->RunEventActions(CGLPathpointM2::kPassedEvent);
    }
    const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock();
    // While animations are being finished no gear turn is ended or begun, but the segment still
    // changes.
    if (!FinishingAll() && minigame) {
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = old ? old->gear.lock() : nullptr) {
            minigame->ClearVisited();
            gear->EndRotation();
        }
        if (const std::shared_ptr<CGearsLabyrinthGearM2> gear = segment ? segment->gear.lock() : nullptr) {
            // Rounds to the nearer end, so the turn begins from 0 or 1: progress 0.3 gives 0 and
            // 0.5 gives 1.
            const float t = std::floor(GearProgress(*segment) + 0.5f);
            // Ending the old turn was a walk of its own over connected gears, so the marks are
            // cleared again before this one.
            minigame->ClearVisited();
            gear->BeginRotation(t);
        }
    }
    segment_ = segment;
}

void CGearsLabyrinthHandleM2::Update(float seconds) {
    CMinigameObject::Update(seconds);
    const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock();
    if (!minigame || !minigame->IsActive() || minigame->IsFinished())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A snapshot for this frame; SetCurrentPathpoint below changes current_ but not this copy.
    const std::shared_ptr<CGLPathpointM2> current = current_.Lock();
    const float move = seconds * minigame->GetVelocity();
    if (dragging_) {
        std::shared_ptr<CGLPathpointM2> next = minigame->GetNextPathpoint(*this);
        if (next && next != current) {
            if (current) {
                // The segment can change only while the handle stands on its current point, so a
                // turn isn't switched part way along.
                if (HandleDistance(GetPositionAbsolute(), current->GetPositionAbsolute()) < kAtPointDistance)
                    SetCurrentSegment(minigame->FindLinkByEnds(current.get(), next.get()));
                // Part way along another segment, the handle first goes back to its point.
                if (minigame->FindLinkByEnds(current.get(), next.get()) != segment_.lock())
                    next = current;
            }
        } else if (!next) {
            // Without a next point the pointer's target segment decides. It is searched for only
            // when none is held, since drag events clear the search.
            std::shared_ptr<SSegmentM2> target = minigame->GetTargetSegment();
            if (!target) {
                minigame->UpdateTarget(*this);
                target = minigame->GetTargetSegment();
            }
            if (target != segment_.lock()) {
                // Away from its point and on a different segment, the handle first glides back;
                // once there, it takes the target if that segment touches the point.
                if (current && HandleDistance(GetPositionAbsolute(), current->GetPositionAbsolute()) > kAtPointDistance)
                    next = current;
                else if (target && target->HasEnd(current.get()))
                    SetCurrentSegment(target);
            }
        }
        if (next) {
            const vec2 a = minigame->LocalToScreen(next->GetPositionAbsolute());
            const vec2 b = minigame->LocalToScreen(GetPositionAbsolute());
            const float way = HandleDistance(a, b);
            // Lands exactly on the point when it is within reach: with 3 left and a move of 5 it
            // stops there, and the other 2 are not spent. This also keeps a zero distance out of
            // the division in HandleStepTowards.
            if (way <= move) {
                SetPositionAbsolute(next->GetPositionAbsolute());
                if (next != current)
                    SetCurrentPathpoint(next);
            } else {
                SetPositionAbsolute(minigame->ScreenToLocal(HandleStepTowards(b, a, move, way)));
            }
        } else {
            std::shared_ptr<SSegmentM2> segment = segment_.lock();
            if (!segment) {
                // With no segment yet, a link touching the current point is taken so that there is
                // something to glide along.
                SetCurrentSegment(minigame->FindLinkWithEnd(current.get()));
                segment = segment_.lock();
            }
            if (!segment)
                return;
            const std::shared_ptr<CGLPathpointM2> first = segment->first.lock();
            const std::shared_ptr<CGLPathpointM2> second = segment->second.lock();
            if (first && second) {
                // The pointer may be far off the path; its nearest point on the segment is the
                // goal, which keeps the handle on the graph.
                const vec2 nearest =
                    ClosestPointOnSegment(GetEffectivePosition(), first->GetPositionAbsolute(), second->GetPositionAbsolute());
                const vec2 a = minigame->LocalToScreen(nearest);
                const vec2 b = minigame->LocalToScreen(GetPositionAbsolute());
                const float way = HandleDistance(a, b);
                // Already at the goal there is nothing to move, and the step would divide by zero.
                if (way > 0.0f) {
                    const vec2 q = HandleStepTowards(b, a, std::min(way, move), way);
                    const float t = minigame->ProjectOnSegment(q, *segment);
                    vec2 position = minigame->ScreenToLocal(q);
                    // At either end the point's own position replaces the converted one, so no
                    // rounding error remains. The point becomes current, and a win may be checked,
                    // before the handle's position is written below.
                    if (t >= 1.0f) {
                        position = second->GetPositionAbsolute();
                        if (current_.Lock() != second)
                            SetCurrentPathpoint(second);
                    } else if (t <= 0.0f) {
                        position = first->GetPositionAbsolute();
                        if (current_.Lock() != first)
                            SetCurrentPathpoint(first);
                    }
                    SetPositionAbsolute(position);
                }
            }
        }
    }
    // Also while the handle rests: a gear keeps the part of its turn the handle left it at.
    const std::shared_ptr<SSegmentM2> segment = segment_.lock();
    // Read again because the segment may have changed during the movement above.
    const std::shared_ptr<CGearsLabyrinthGearM2> gear = segment ? segment->gear.lock() : nullptr;
    if (gear && !FinishingAll())
        gear->ApplySegmentProgress(GearProgress(*segment), segment);
}

void CGearsLabyrinthHandleM2::DragStart(SDragGestureEventInfo& info) {
    CMinigameObject::DragStart(info);
    dragging_ = true;
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->ClearSearch();
}

void CGearsLabyrinthHandleM2::DragUpdate(SDragGestureEventInfo& info) {
    CMinigameObject::DragUpdate(info);
    // The target is chosen afresh for the new pointer position.
    if (const std::shared_ptr<CGearsLabyrinthMinigameM2> minigame = minigame_.lock())
        minigame->ClearSearch();
}

void CGearsLabyrinthHandleM2::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    // The segment is kept, so Update goes on giving its gear the progress where the handle was
    // released.
    dragging_ = false;
}

void CGearsLabyrinthHandleM2::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    dragging_ = false;
}

void CGearsLabyrinthHandleM2::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
    // Asked before every drag, so that a saved switch never lets the framework move the
    // handle: its Update does.
    const_cast<CGearsLabyrinthHandleM2*>(this)->SetMoveWithDrag(false);
}

} // namespace Velto
