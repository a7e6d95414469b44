/*
 * Turns a puzzle piece in quarter turns and carries along a block that stands on one of its
 * points. Clicks and drags do not rotate it themselves: they put a signed angle in radians into
 * angleToRotate_, which StepRotation, run from Update, then spends. Once that angle is used up and
 * no drag is on, the degrees in rotatorAngle_ are renewed, the facing point is opened for input
 * and the board drops its cached way. A click or drag is taken up only when a board is set and
 * idle.
 */
#include "minigames/block_rotation/blocks2_rotator.h"

#include "core/kyve_interface.h"
#include "core/saturating_cast.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CBlocks2Rotator, CPanel, "CBlocks2Rotator", 0);

namespace {

constexpr float kRotatorPi = 3.1415927f;
constexpr float kRotatorTwoPi = 6.2831855f;

std::shared_ptr<ICursor> RotatorCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

} // namespace

bool CBlocks2Rotator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlocks2Rotator;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        // The call stands before "&& ok", so a field is still added after an earlier one failed,
        // and one failure keeps the result false.
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    const auto stop = [&](const char* name, std::uint16_t offset, const char* where) {
        // The joined string is a temporary that lives until add returns, so its c_str() stays
        // valid for the whole call.
        add(CreateReferenceField<CPathpoint>("", name, offset),
            (std::string("Connected Pathpoint lying ") + where +
             " of the Rotator. Note: leave this field empty if you don't want the rotator to stop in this position.")
                .c_str(),
            0);
    };
    CClassTypeInfo::BeginGroup("");
    stop("Top Connected Pathpoint", VELTO_FIELD_OFFSET(C, top_), "in the upper part");
    stop("Bottom Connected Pathpoint", VELTO_FIELD_OFFSET(C, bottom_), "in the lower part");
    stop("Left Connected Pathpoint", VELTO_FIELD_OFFSET(C, left_), "on the left side");
    stop("Right Connected Pathpoint", VELTO_FIELD_OFFSET(C, right_), "on the right side");
    add(CreateIntField("", "Rotator Start Angle", VELTO_FIELD_OFFSET(C, startAngle_)),
        "Rotator start angle in degrees. Note: you should use one of these values: 0, 90, 180, 270", 0);
    add(CreateFloatField("", "Angle to rotate", VELTO_FIELD_OFFSET(C, angleToRotate_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Rotator Angle", VELTO_FIELD_OFFSET(C, rotatorAngle_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Over Cursor", VELTO_FIELD_OFFSET(C, cursor_)), nullptr, kFieldFlag40);
    return ok;
}

CBlocks2Rotator::CBlocks2Rotator() = default;
CBlocks2Rotator::~CBlocks2Rotator() = default;

// The order matters: an index times 90 is the rotator angle at which that point faces, so 0 is
// top, 90 right, 180 bottom and 270 left.
std::array<std::shared_ptr<CPathpoint>, 4> CBlocks2Rotator::ConnectedPathpoints() const {
    return {top_.Lock(), right_.Lock(), bottom_.Lock(), left_.Lock()};
}

// Tests the quarters after the angle, not the angle itself. From 0 with only the bottom point set,
// 90 fails and 180 matches, giving 180. With only the top point set, or with none, the result is a
// full 360.
std::int32_t CBlocks2Rotator::GetStepsToNextStop(std::int32_t angle) const {
    const std::array<std::shared_ptr<CPathpoint>, 4> stops = ConnectedPathpoints();
    // The sum is made in 64 bits, so an angle near the integer limit cannot overflow.
    std::int64_t walk = static_cast<std::int64_t>(angle) + 360;
    std::int32_t steps = 0;
    while (steps < 4) {
        walk += 90;
        ++steps;
        const std::int64_t reduced = ((walk % 360) + 360) % 360;
        if (reduced % 90 == 0 && stops[static_cast<std::size_t>(reduced / 90)])
            break;
    }
    return 90 * steps;
}

std::shared_ptr<CPathpoint> CBlocks2Rotator::ActivateFacingPathpoint() {
    const std::array<std::shared_ptr<CPathpoint>, 4> stops = ConnectedPathpoints();
    // All points are closed before one is opened, so an angle without a facing point leaves none
    // open.
    for (const std::shared_ptr<CPathpoint>& point : stops)
        if (point)
            point->SetNoInput(true);
    // Angles past a full turn are folded back, 450 to 90; the remainder of a negative angle stays
    // negative and is turned away below, before it could become an index.
    const std::int32_t reduced = rotatorAngle_ % 360;
    if (reduced < 0 || reduced % 90 != 0)
        return nullptr;
    const std::shared_ptr<CPathpoint>& facing = stops[static_cast<std::size_t>(reduced / 90)];
    if (facing)
        facing->SetNoInput(false);
    return facing;
}

void CBlocks2Rotator::StepRotation(float seconds, bool complete) {
    if (angleToRotate_ == 0.0f && !dragging_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const float left = angleToRotate_;
    float step = left;
    if (!dragging_ && !complete) {
        // The speed is half a turn a second, so a quarter turn takes half a second.
        step = kRotatorPi * seconds;
        if (left < 0.0f)
            step = -step;
        // The last step is cut to what is left. This prevents overshooting and makes the
        // subtraction below give exactly 0, which the settling test relies on.
        if ((left > 0.0f && left < step) || (left < 0.0f && left > step))
            step = left;
    }
    angleToRotate_ = left - step;
    Rotate(step);
    const std::shared_ptr<CBlocks2Minigame> board = board_.lock();
    if (board && step != 0.0f && board->GetSoundDuration() <= soundTimer_) {
        board->PlayRotationSound();
        soundTimer_ = 0.0f;
    }
    std::shared_ptr<CPathpoint> settled;
    if (angleToRotate_ == 0.0f && !dragging_) {
        // Rounding to the nearest degree removes float error: 89.9999 becomes 90, which still
        // passes the tests for whole quarters.
        rotatorAngle_ = SaturatingFloatToInt(std::floor(GetRotation() * 180.0f / kRotatorPi + 0.5f));
        while (rotatorAngle_ < 0)
            rotatorAngle_ += 360;
        settled = ActivateFacingPathpoint();
        // A way found before the turn may lead onto a point that takes no input now.
        if (board)
            board->ClearPathCache();
    }
    // Without a board there is no block list to find a block in.
    if (!board)
        return;
    for (const std::shared_ptr<CPathpoint>& point : {top_.Lock(), left_.Lock(), bottom_.Lock(), right_.Lock()}) {
        if (!point)
            continue;
        if (const std::shared_ptr<CBlock2> block = board->FindBlockOn(point)) {
            // The block gets the same step as the rotator, so the two turn together. The settled
            // point is empty until the turn has ended, and also when no point is set on the facing
            // side.
            block->TurnAround(step, GetPosition(), settled);
            break;
        }
    }
}

void CBlocks2Rotator::DragStart(SDragGestureEventInfo& info) {
    // This is set even when the drag is refused below.
    info.renderGroup = -1;
    const std::shared_ptr<CBlocks2Minigame> board = board_.lock();
    if (!board || !board->IsIdle())
        return;
    lastDragPoint_ = WorldToParent(info.position, false);
    // Only an accepted drag sets this flag, so the other drag handlers ignore the rest of a
    // refused one.
    dragging_ = true;
}

void CBlocks2Rotator::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const vec2 q = WorldToParent(info.position, false);
    const vec2 c = WorldToParent(GetPositionAbsolute(), false);
    const vec2 l = lastDragPoint_;
    // With x as the first argument the angle grows the opposite way from the usual atan2(y, x),
    // which is why the difference is subtracted below.
    const float before = std::atan2(l.x - c.x, l.y - c.y);
    const float after = std::atan2(q.x - c.x, q.y - c.y);
    const float difference = after - before;
    // Across the wrap-around of the angle the difference is a near full turn, not a move.
    if (std::fabs(difference) <= kRotatorPi)
        angleToRotate_ -= difference;
    lastDragPoint_ = q;
}

void CBlocks2Rotator::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    dragging_ = false;
    const float r = std::fmod(GetRotation(), kRotatorTwoPi);
    // Taking off 45 degrees before rounding down makes the search below begin with the quarter
    // nearest to the rotation. At 40 degrees this is about -5, which wraps to 355; s becomes 270
    // and the first quarter tried is 360, the top. At 60 degrees s is 0 and the first tried is 90.
    std::int32_t c = SaturatingFloatToInt(std::floor((r - kRotatorPi / 4.0f) * 180.0f / kRotatorPi));
    if (c < 0)
        c = c - 360 * (c / 360) + 360;
    else
        c %= 360;
    const std::int32_t s = (c / 90) * 90;
    const float target = static_cast<float>(s + GetStepsToNextStop(s)) * kRotatorTwoPi / 360.0f;
    // Half a turn is added here and taken off at the end, so that folding into one full turn
    // leaves the shorter way round. From 40 to 360 degrees, 320 + 180 = 500 folds to 140, and 140
    // - 180 gives -40.
    float turn = target - r + kRotatorPi;
    if (turn < 0.0f)
        turn += std::ceil(-turn / kRotatorTwoPi) * kRotatorTwoPi;
    else if (turn >= kRotatorTwoPi)
        turn -= std::floor(turn / kRotatorTwoPi) * kRotatorTwoPi;
    angleToRotate_ = turn - kRotatorPi;
}

void CBlocks2Rotator::DragCancel(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    // DragEnd comes first because it clears the drag flag and chooses the stop; the complete step
    // then goes there without animation.
    DragEnd(info);
    StepRotation(0.0f, true);
}

void CBlocks2Rotator::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    const std::shared_ptr<CBlocks2Minigame> board = board_.lock();
    if (!board || !board->IsIdle())
        return;
    // The turn is at least 90 degrees, so a click on a rotator whose only stop is the one it faces
    // sends it once all the way round.
    angleToRotate_ = static_cast<float>(GetStepsToNextStop(rotatorAngle_)) * kRotatorPi / 180.0f;
}

void CBlocks2Rotator::Update(float seconds) {
    CPanel::Update(seconds);
    // The time is added before the step, so this frame already counts towards the pause between
    // two sounds.
    soundTimer_ += seconds;
    StepRotation(seconds, false);
}

void CBlocks2Rotator::ResetToStart() {
    // An unfinished turn is used up first; otherwise the next Update would add its remaining angle
    // to the start rotation.
    if (IsBusy())
        StepRotation(0.0f, true);
    rotatorAngle_ = startAngle_;
    SetRotation(static_cast<float>(startAngle_) * kRotatorPi / 180.0f);
    ActivateFacingPathpoint();
}

// A held rotator counts as animating even while the pointer rests.
bool CBlocks2Rotator::IsAnimating() const { return IsBusy() || CPanel::IsAnimating(); }

void CBlocks2Rotator::StopAnimations() {
    CPanel::StopAnimations();
    StepRotation(0.0f, true);
}

void CBlocks2Rotator::OnLoaded() {
    CPanel::OnLoaded();
    // An angle such as 45 matches no stop in the quarter lookups, so the angle, the start angle
    // and the visible rotation go back to 0 together.
    if (rotatorAngle_ % 90 == 0)
        return;
    rotatorAngle_ = 0;
    startAngle_ = 0;
    SetRotation(0.0f);
}

void CBlocks2Rotator::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (const std::shared_ptr<ICursor> cursor = RotatorCursor())
        cursor->SetCursorType(8, cursor_);
}

void CBlocks2Rotator::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = RotatorCursor())
        cursor->SetCursor(8, "");
}

void CBlocks2Rotator::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CPanel::GetExpectedGestures(kinds);
    kinds.insert(kGestureDrag);
}

} // namespace Velto
