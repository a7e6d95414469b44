/*
 * Moves a block along linked path points, by dragging and by sliding after release. The gesture
 * handlers only record the pointer and switch between dragging_ and moving_; Update then calls
 * StepMovement, which asks the board for the next point and a waypoint, moves the block and undoes
 * the move on an overlap. The current point changes on arrival, and a block coming to rest makes
 * the board check for a solution. TurnAround and PlaceOn change position, rotation and point
 * directly, without such a slide.
 */
#include "minigames/block_rotation/block2.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/path_points/block_routines.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBlock2, CPanel, "CBlock2", 0);

namespace {

constexpr float kBlock2Pi = 3.1415927f;

// The core can be absent, so callers must test the result before using the cursor.
std::shared_ptr<ICursor> Block2Cursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// Gives (0.6, 0.8) for (3, 4). A zero vector stays zero instead of being divided by its length;
// StepMovement reads that as standing exactly on the point.
vec2 NormalizedOrZero(const vec2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}

bool SamePoint(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

} // namespace

bool CBlock2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlock2;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        // A null description leaves the field as it is; the fields that only report state are
        // added this way.
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CPathpoint>("", "Start pathpoint", VELTO_FIELD_OFFSET(C, startPathpoint_)),
        "Connected Pathpoint that should be used as a start point for this Block.", 0);
    add(CreateReferenceField<CPathpoint>("", "Correct pathpoint", VELTO_FIELD_OFFSET(C, correctPathpoint_)),
        "Pathpoint to which player must move the block to finish the game.", 0);
    add(CreateIntField("", "Correct rotation", VELTO_FIELD_OFFSET(C, correctRotation_)),
        "Rotation angle in degrees that must be set for this block to finish the game. Note: you should use one of "
        "these values: 0, 90, 180, 270",
        0);
    add(CreateReferenceField<CPathpoint>("", "Next pathpoint", VELTO_FIELD_OFFSET(C, nextPathpoint_)), nullptr,
        kFieldFlagReported);
    add(CreateFloatField("", "Angle to rotate", VELTO_FIELD_OFFSET(C, angleToRotate_)), nullptr, kFieldFlagReported);
    add(CreateReferenceField<CPathpoint>("", "Current pathpoint", VELTO_FIELD_OFFSET(C, currentPathpoint_)), nullptr,
        kFieldFlagReported);
    add(CreateIntField("", "Start rotation", VELTO_FIELD_OFFSET(C, startRotation_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Over Cursor", VELTO_FIELD_OFFSET(C, cursor_)), nullptr, kFieldFlag40);
    for (const char* event : {kCorrectPathpointSet, kCorrectPathpointLeft})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CBlock2::CBlock2() = default;
CBlock2::~CBlock2() = default;

std::int32_t CBlock2::GetRotationDegrees() const { return Velto::GetRotationDegrees(GetRotation()); }

bool CBlock2::IsInPlace() const {
    if (!Velto::IsInPlace(*this))
        return false;
    const std::shared_ptr<CPathpoint> current = GetPathpoint();
    // The right point is not enough: a block still sliding or held away from its point is not in
    // place. Exact comparison works because placing and stopping copy the point's own coordinates.
    return SamePoint(GetPosition(), current->GetPosition());
}

void CBlock2::SetCurrent(const std::shared_ptr<CPathpoint>& point) {
    if (point)
        currentPathpoint_ = point;
    else
        currentPathpoint_ = reference_ptr<CPathpoint>();
}

void CBlock2::TakeStart() {
    // Without a start point the current one is kept, but the rotation is recorded either way, as
    // PlaceAtStart needs both.
    if (const std::shared_ptr<CPathpoint> start = startPathpoint_.Lock())
        currentPathpoint_ = startPathpoint_;
    startRotation_ = GetRotationDegrees();
}

// Only the slide after release counts here; a block being dragged does not.
bool CBlock2::IsAnimating() const { return moving_ || CPanel::IsAnimating(); }

void CBlock2::StopAnimations() {
    CPanel::StopAnimations();
    dragging_ = false;
    moving_ = false;
    // A slide cut short puts the block back on the last point it reached, without asking the board
    // for a solution check.
    if (const std::shared_ptr<CPathpoint> current = GetPathpoint())
        SetPosition(current->GetPosition());
}

void CBlock2::OnLoaded() {
    CPanel::OnLoaded();
    // With an angle still to turn, the loaded position is kept. Otherwise the block snaps to its
    // current point, which drops any offset from an unfinished slide.
    if (angleToRotate_ > 0.0f)
        return;
    if (const std::shared_ptr<CPathpoint> current = GetPathpoint())
        SetPosition(current->GetPosition());
}

void CBlock2::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = -1;
    const std::shared_ptr<CBlocks2Minigame> board = board_.lock();
    if (!board || !board->IsIdle() || board->IsAnyRotatorBusy())
        return;
    // Without a point to stand on the block has no links to follow, and its drag would never end.
    if (!GetPathpoint())
        return;
    // Paths found for an earlier drag are dropped before this one begins.
    board->ClearPathCache();
    dragging_ = true;
    dragPoint_ = info.position;
}

void CBlock2::DragUpdate(SDragGestureEventInfo& info) {
    // Only the pointer is stored, in world coordinates; the block itself moves in Update, so
    // several drag events in one frame cost one step.
    if (dragging_ && GetPathpoint() && board_.lock())
        dragPoint_ = info.position;
}

void CBlock2::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Always cleared, so the board cannot stay busy with a block that lost its point.
    dragging_ = false;
    if (!GetPathpoint())
        return;
    // The release turns the drag into a slide, set before the check so that the board sees the
    // block as still animating.
    moving_ = true;
    if (const std::shared_ptr<CBlocks2Minigame> board = board_.lock())
        board->CheckSolved();
}

void CBlock2::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CBlock2::Update(float seconds) {
    CPanel::Update(seconds);
    // Runs on while the block rests, so the first move after a long enough pause sounds at once.
    soundTimer_ += seconds;
    if (dragging_ || moving_)
        StepMovement(seconds);
}

void CBlock2::StepMovement(float seconds) {
    const std::shared_ptr<CBlocks2Minigame> board = board_.lock();
    if (!board)
        return;
    const std::shared_ptr<CBlock2> self = DynamicCast<CBlock2>(GetSelf());
    const std::shared_ptr<CPathpoint> current = GetPathpoint();
    vec2 target;
    if (dragging_) {
        target = WorldToParent(dragPoint_, false);
    } else {
        // A released block heads for the nearest point it can reach, or back to its own if that
        // one is occupied. With neither it stops where it is.
        std::shared_ptr<CPathpoint> node = FindNearestReachablePathpoint<SAuthoredNeighbours>(*this, GetPosition());
        if (!node || board->FindBlockOn(node))
            node = current;
        if (!node) {
            moving_ = false;
            return;
        }
        target = WorldToParent(node->GetPositionAbsolute(), false);
    }
    const std::shared_ptr<CPathpoint> next = board->GetNextPathpoint(target, self);
    const vec2 waypoint = board->GetWaypoint(target, self);
    const vec2 position = GetPosition();
    // Nowhere to go on to: a block already at its waypoint is finished, while one short of it
    // still covers the remaining distance below.
    if (!next || next->IsNoInput()) {
        if (SamePoint(position, waypoint)) {
            // At rest where it was headed: a released block that slid back onto its point
            // finishes the board here, as one arriving on another point does.
            if (moving_ && !dragging_) {
                moving_ = false;
                board->CheckSolved();
            }
            return;
        }
    }
    // Away from its point along one link and headed off that link: back to the point first.
    vec2 aim = waypoint;
    if (current) {
        const vec2 from = current->GetPosition();
        const vec2 u = NormalizedOrZero({position.x - from.x, position.y - from.y});
        const vec2 v = NormalizedOrZero({waypoint.x - from.x, waypoint.y - from.y});
        const float dx = u.x - v.x;
        const float dy = u.y - v.y;
        // Compares the directions from the point to the block and to the waypoint. With the point
        // at (0, 0), the block at (10, 0) and the waypoint at (0, 50), the unit vectors are (1, 0)
        // and (0, 1), the squared difference is 2, and the block returns to (0, 0) first. A
        // waypoint at (80, 0) gives 0 and the block goes straight on. The limit of 0.1 is an angle
        // of about 18 degrees; a block on its point is exempt.
        if (dx * dx + dy * dy > 0.1f && (u.x != 0.0f || u.y != 0.0f))
            aim = from;
    }
    const vec2 delta{aim.x - position.x, aim.y - position.y};
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    vec2 moved = aim;
    // A drag without the speed option jumps to the aim in one frame. Otherwise the step is speed
    // times time: 200 for 0.016 s gives 3.2, so with a delta of (6, 8) the block moves by (1.92,
    // 2.56). A step that would reach or pass the aim lands exactly on it, which the comparison
    // below relies on.
    if (!dragging_ || board->GetUseBlockSpeedDuringDrag()) {
        const float step = board->GetBlockSpeed() * seconds;
        if (step < distance)
            moved = {position.x + delta.x / distance * step, position.y + delta.y / distance * step};
    }
    SetPosition(moved);
    // The overlap test needs the block in its new place, so the move is made first and taken back
    // if it collides. A blocked step makes no sound.
    if (board->BlockOverlapsAnother(*this)) {
        SetPosition(position);
    } else if (distance > 0.0f && board->GetSoundDuration() <= soundTimer_) {
        board->PlayMoveSound();
        soundTimer_ = 0.0f;
    }
    if (!SamePoint(GetPosition(), aim) || !next)
        return;
    const std::shared_ptr<CPathpoint> previous = current;
    // The order matters: the step is consumed and the old point kept before the current one
    // changes, so the last call can compare the point left with the one reached.
    board->ConsumePathStep(previous, self);
    SetCurrent(next);
    CheckCorrectPathpoint(*this, previous, GetRotationDegrees());
    if (!dragging_ && moving_) {
        // Cleared before the check, so the board no longer counts this block as animating.
        moving_ = false;
        board->CheckSolved();
    }
}

void CBlock2::TurnAround(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& point) {
    SetPivotInCenter(false);
    const vec2 position = GetPosition();
    // The offset to the centre is turned by minus the block's rotation into its own axes before it
    // is added to the pivot. At a quarter turn, an offset of (10, 0) moves the pivot by (0, -10).
    const vec2 q{centre.x - position.x, centre.y - position.y};
    const float r = -GetRotation();
    const vec2 pivot = GetPivot();
    SetPivot({pivot.x + std::cos(r) * q.x - std::sin(r) * q.y, pivot.y + std::sin(r) * q.x + std::cos(r) * q.y});
    Rotate(angle);
    // Without a point the turn is still under way and the pivot stays displaced. A given point
    // ends it: the block gets its central pivot back and stands exactly there.
    if (!point)
        return;
    SetCurrent(point);
    SetPivotInCenter(true);
    SetPosition(point->GetPosition());
}

void CBlock2::PlaceOn(const std::shared_ptr<CPathpoint>& point, std::int32_t rotationDegrees) {
    dragging_ = false;
    moving_ = false;
    // Rotation and point are read before anything changes, since the check at the end needs the
    // state being left.
    const std::int32_t before = GetRotationDegrees();
    const std::shared_ptr<CPathpoint> previous = GetPathpoint();
    SetCurrent(point);
    // A block left half way round a rotator's centre stands on its own centre again.
    SetPivotInCenter(true);
    SetPosition(point->GetPosition());
    // Degrees to radians: 90 becomes 1.5708 and 270 becomes 4.7124.
    SetRotation(static_cast<float>(rotationDegrees) * kBlock2Pi / 180.0f);
    CheckCorrectPathpoint(*this, previous, before);
}

void CBlock2::PlaceCorrectly() {
    // A block without a correct point stays as it is, rotation included.
    if (const std::shared_ptr<CPathpoint> correct = correctPathpoint_.Lock())
        PlaceOn(correct, correctRotation_);
}

void CBlock2::PlaceAtStart() {
    if (const std::shared_ptr<CPathpoint> start = startPathpoint_.Lock())
        PlaceOn(start, startRotation_);
}

void CBlock2::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (const std::shared_ptr<ICursor> cursor = Block2Cursor())
        cursor->SetCursorType(kCursorLayer, cursor_);
}

void CBlock2::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = Block2Cursor())
        cursor->SetCursor(kCursorLayer, "");
}

void CBlock2::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

} // namespace Velto
