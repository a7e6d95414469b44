/*
 * Passes clicks and drags on the handle to another object through functions that OnLoaded binds by
 * name. Each function is tested before it is called, so a missing target or an unregistered name
 * makes that input do nothing.
 */
#include "game/inventory/inventory_grab_widget.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInventoryGrabWidget, CWidget, "CInventoryGrabWidget", 0);

bool CInventoryGrabWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Inventory", VELTO_FIELD_OFFSET(CInventoryGrabWidget, target))) != nullptr;
}

CInventoryGrabWidget::CInventoryGrabWidget() = default;

CInventoryGrabWidget::~CInventoryGrabWidget() = default;

void CInventoryGrabWidget::OnLoaded() {
    CWidget::OnLoaded();
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return;
    object->BindFunction("TimedOpen", timedOpen_);
    object->BindFunction("Close", close_);
    object->BindFunction("RemoteDragStart", dragStart_);
    object->BindFunction("RemoteDragUpdate", dragUpdate_);
    object->BindFunction("RemoteDragEnd", dragEnd_);
    object->BindFunction("GetOpenProgress", openProgress_);
}

// The target gets the address of the caller's own event record, not a copy, so whatever it writes
// there is seen by the caller.
void CInventoryGrabWidget::CallDrag(const DragFunction& function, SDragGestureEventInfo& info) {
    if (!function.IsValid())
        return;
    function(GetSelf(), &info, DynamicCast<CWidget>(GetSelf()));
}

void CInventoryGrabWidget::DragStart(SDragGestureEventInfo& info) { CallDrag(dragStart_, info); }

void CInventoryGrabWidget::DragUpdate(SDragGestureEventInfo& info) { CallDrag(dragUpdate_, info); }

void CInventoryGrabWidget::DragEnd(SDragGestureEventInfo& info) { CallDrag(dragEnd_, info); }

void CInventoryGrabWidget::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CInventoryGrabWidget::MouseClick(std::int32_t, const vec2&) {
    // Without a GetOpenProgress function the bar counts as closed and a click tries to open it. A
    // progress of 0.5 closes and 0.49 opens. From half open on the click ends here even if Close
    // is not bound, so it never falls through to opening.
    if (openProgress_.IsValid() && openProgress_(GetSelf()) >= 0.5f) {
        if (close_.IsValid())
            close_(GetSelf());
        return;
    }
    if (timedOpen_.IsValid())
        timedOpen_(GetSelf());
}

void CInventoryGrabWidget::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

} // namespace Velto
