/*
 * Translates the gestures on one number piece into calls on the board that is its parent. A
 * gesture start cancels any flight, raises the piece and lifts it with RemoveElement; its end goes
 * to DropElement and its cancel to ReturnElement. The inherited handler still runs when there is
 * no owner, but the board steps are skipped. The piece holds only its value, while its cell is
 * known to the board alone.
 */
#include "minigames/magic_square/magic_square_element.h"

#include "input/gesture_event_info.h"
#include "minigames/magic_square/magic_square_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMagicSquareMGElement, CMinigameObject, "CMagicSquareMGElement", 0);

namespace {

constexpr std::int32_t kRightButton = 1;
constexpr std::int32_t kTouchButton = 3;
constexpr std::int32_t kMouseSource = 1;

} // namespace

bool CMagicSquareMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMagicSquareMGElement;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateIntField("", "Element Value", VELTO_FIELD_OFFSET(C, value_))) != nullptr;
}

CMagicSquareMGElement::CMagicSquareMGElement() = default;
CMagicSquareMGElement::~CMagicSquareMGElement() = default;

std::shared_ptr<CMagicSquareMinigame> CMagicSquareMGElement::GetOwner() const {
    return DynamicCast<CMagicSquareMinigame>(GetParent());
}

void CMagicSquareMGElement::OnFlightFinishedHook() {
    CMinigameObject::OnFlightFinishedHook();
    // The board raises a piece to the flying group at take-off, and this brings it back down on
    // landing.
    SetGfxParamInSubtree(kRestGroup);
}

void CMagicSquareMGElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    // Pieces can be picked up only while the board is active and unfinished.
    if (!owner || !owner->IsActive() || owner->IsFinished())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureGrab);
}

bool CMagicSquareMGElement::RefusesFastGrab() const {
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    return owner && !owner->GetAllowFastGrab();
}

void CMagicSquareMGElement::DragStart(SDragGestureEventInfo& info) {
    CMinigameObject::DragStart(info);
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    if (!owner)
        return;
    info.renderGroup = -1;
    // Stopped before the lift, so an unfinished flight does not compete with the pointer for the
    // position. The board recorded the piece's cell and value at take-off, so nothing is lost.
    CancelFlight();
    SetGfxParamInSubtree(kHeldGroup);
    owner->RemoveElement(DynamicCast<CMagicSquareMGElement>(GetSelf()), true);
}

void CMagicSquareMGElement::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    if (!owner)
        return;
    SetGfxParamInSubtree(kRestGroup);
    // A drag ends the move at once: with false, a piece it lands on flies to the cell this one
    // came from.
    owner->DropElement(DynamicCast<CMagicSquareMGElement>(GetSelf()), false);
}

void CMagicSquareMGElement::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    if (!owner)
        return;
    SetGfxParamInSubtree(kRestGroup);
    owner->ReturnElement(DynamicCast<CMagicSquareMGElement>(GetSelf()), true);
}

void CMagicSquareMGElement::GrabStart(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabStart(info);
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    if (!owner)
        return;
    CancelFlight();
    info.renderGroup = -1;
    info.offset = vec2{0.0f, 0.0f};
    SetGfxParamInSubtree(kHeldGroup);
    if (info.button == kTouchButton)
        CWidget::SetHighlight(true);
    // A fast grab lifts the piece without the remove sound; the board still empties the cell and
    // runs its event.
    owner->RemoveElement(DynamicCast<CMagicSquareMGElement>(GetSelf()), !info.fast);
}

void CMagicSquareMGElement::GrabCancel(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabCancel(info);
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    if (!owner)
        return;
    SetGfxParamInSubtree(kRestGroup);
    StopHighlighter(false);
    owner->ReturnElement(DynamicCast<CMagicSquareMGElement>(GetSelf()), true);
}

void CMagicSquareMGElement::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CMagicSquareMinigame> owner = GetOwner();
    const std::shared_ptr<CMagicSquareMGElement> self = DynamicCast<CMagicSquareMGElement>(GetSelf());
    if (!owner) {
        CMinigameObject::GrabEnd(info);
        return;
    }
    // This button gives the move up: the piece goes straight back to its cell instead of being
    // dropped.
    if (info.button == kRightButton) {
        CMinigameObject::GrabEnd(info);
        SetGfxParamInSubtree(kRestGroup);
        GrabCancel(info);
        return;
    }
    // A mouse release over a fixed number, an empty cell or outside the board keeps the piece in
    // hand. Its own cell still counts as occupied, so it can be put back there.
    if (info.source == kMouseSource && !owner->IsOverElementCell(self)) {
        info.keepGrabbing = true;
        return;
    }
    CMinigameObject::GrabEnd(info);
    SetGfxParamInSubtree(kRestGroup);
    StopHighlighter(false);
    // IsOverElementCell reads the piece's own position, so the piece moves to the release point
    // before the test and goes back if no piece's cell is there.
    const vec2 remembered = GetPositionAbsolute();
    SetPositionAbsolute(info.position);
    if (info.button == kTouchButton && !owner->IsOverElementCell(self))
        SetPositionAbsolute(remembered);
    // With any button but touch, the piece that was displaced is taken in hand next.
    owner->DropElement(self, info.button != kTouchButton);
}

} // namespace Velto
