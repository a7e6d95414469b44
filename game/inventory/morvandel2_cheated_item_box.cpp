/*
 * Four gesture endings share two steps: a release point inside the box puts this box into the
 * event's drop target, then CItemBox's handler runs on that same event. The claim has to come
 * first, since the base handler would otherwise receive the target the input had chosen.
 */
#include "game/inventory/morvandel2_cheated_item_box.h"

#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMorvandel2CheatedItemBox, CItemBox, "CMorvandel2CheatedItemBox", 0);

CMorvandel2CheatedItemBox::~CMorvandel2CheatedItemBox() = default;

bool CMorvandel2CheatedItemBox::ClaimsPoint(const vec2& worldPoint) const {
    const vec2 local = WorldToLocal(worldPoint, false);
    const vec2& pivot = GetPivot();
    // The upper bounds are pivot plus size, not size minus pivot.
    return -pivot.x <= local.x && local.x <= pivot.x + GetWidth() && -pivot.y <= local.y &&
           local.y <= pivot.y + GetHeight();
}

// The target is passed by reference, so the assignment changes the event itself; a point outside
// leaves the input's choice in place.
void CMorvandel2CheatedItemBox::Claim(const vec2& worldPoint, std::shared_ptr<CHierarchyObject>& dropTarget) {
    if (ClaimsPoint(worldPoint))
        dropTarget = GetSelf();
}

void CMorvandel2CheatedItemBox::DragEnd(SDragGestureEventInfo& info) {
    Claim(info.position, info.dropTarget);
    CItemBox::DragEnd(info);
}

void CMorvandel2CheatedItemBox::DragCancel(SDragGestureEventInfo& info) {
    Claim(info.position, info.dropTarget);
    CItemBox::DragCancel(info);
}

void CMorvandel2CheatedItemBox::GrabEnd(SGrabGestureEventInfo& info) {
    Claim(info.position, info.dropTarget);
    CItemBox::GrabEnd(info);
}

void CMorvandel2CheatedItemBox::GrabCancel(SGrabGestureEventInfo& info) {
    Claim(info.position, info.dropTarget);
    CItemBox::GrabCancel(info);
}

} // namespace Velto
