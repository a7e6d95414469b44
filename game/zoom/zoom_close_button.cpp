/*
 * Closes the zoom scene above the button on a click, on an item used on it, or after a dragged
 * item has rested on it long enough. For a drag, ObjectDragEnter filters the object and arms the
 * timer, ObjectDragMove restarts it on larger movement, and DraggedOverEvent closes the scene when
 * it runs out. Leaving or dropping goes through DisarmDrag. dragOverActive_ tells these steps
 * whether a qualifying drag is under way; grabs use a similar filter but leave the timer alone.
 */
#include "game/zoom/zoom_close_button.h"

#include "config/porting_manager.h"
#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/zoom/zoom_background.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"

#include <cmath>

namespace Velto {
namespace {

// Start and stop must name the same timer, so both use this constant.
constexpr const char* kItemDragTimer = "ItemDrag";

// A class name that is not registered counts as no match.
bool IsOfClass(const CHierarchyObject& object, const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

// The item of the inventory's drag: the selected one.
bool SelectedItemBelongsTo(const CZoomScene& scene) {
    // Without an inventory or a selected item the answer is false, so the drag is treated as
    // foreign to the close-up.
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory && ItemBelongsToOpenZoom(scene, inventory->GetSelectedItem());
}

// The inventory's "Item drag time over ZS to open"; 1 s without an inventory.
float ItemDragCloseDelay() {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory ? inventory->GetItemDragTimeOverZoomSwitcher() : 1.0f;
}

// 0.4 cm in screen pixels.
float DragRestartDistance() {
    IKyve* core = GetEngineCore();
    const float dpi = core != nullptr ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation())
                                      : GetDeviceDpi(nullptr, false);
    // Dots per inch over 2.54 gives dots per centimetre: at 254 dpi that is 100, and the distance
    // is 40 pixels.
    return dpi / 2.54f * 0.4f;
}

} // namespace

VELTO_RTTI_CLASS(CZoomCloseButton, CImageButton, "CZoomCloseButton", 0);

bool CZoomCloseButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The first result is stored so that the second function is registered even if the first
    // fails. RestartDragTimer refers to "DraggedOverEvent" by this name.
    const bool used = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &CZoomCloseButton::UseOnObject)) != nullptr;
    return classInfo->AddFunction(MakeFunctionDef("DraggedOverEvent", &CZoomCloseButton::DraggedOverEvent)) &&
           used;
}

CZoomCloseButton::CZoomCloseButton() = default;

CZoomCloseButton::~CZoomCloseButton() = default;

void CZoomCloseButton::OnLoaded() {
    CImageButton::OnLoaded();
    BindClicksToZoomScene(*this);
}

// Looks at no inventory state, unlike the background's method of the same name.
void CZoomCloseButton::UseOnObject(std::shared_ptr<CHierarchyObject> item) { CloseZoomSceneForItem(*this, item); }

bool CZoomCloseButton::TryUseItem(const std::shared_ptr<CHierarchyObject>&) {
    HideZoomSceneOf(*this);
    return false;
}

void CZoomCloseButton::ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) {
    const std::shared_ptr<CZoomScene> scene = FindZoomSceneAncestor(*this);
    if (!scene || !object)
        return;
    const bool inventoryDrag = (CInventory::GetInstance() && IsOfClass(*object, "CInventorySlot")) ||
                               IsOfClass(*object, "CItemBox") || IsOfClass(*object, "CItemObject");
    // An inventory item of the open close-up neither lights the button nor arms the timer. A
    // "CItemV2Widget" is accepted without that check, and other classes are ignored.
    if (inventoryDrag) {
        if (SelectedItemBelongsTo(*scene))
            return;
    } else if (!IsOfClass(*object, "CItemV2Widget")) {
        return;
    }
    RestartDragTimer(info.position);
    TouchEnter();
}

void CZoomCloseButton::ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo& info) {
    if (!dragOverActive_)
        return;
    // Measured from the point of the last restart, not from the previous move, so slow drift adds
    // up. With a 40 pixel limit, three moves of 15 pixels in one direction give 15, 30 and 45; the
    // third restarts the timer and becomes the new centre.
    const float dx = info.position.x - lastDragPoint_.x;
    const float dy = info.position.y - lastDragPoint_.y;
    // The item must rest within the circle for the whole delay.
    if (std::sqrt(dx * dx + dy * dy) > DragRestartDistance())
        RestartDragTimer(info.position);
}

bool CZoomCloseButton::ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDrag();
    return false;
}

bool CZoomCloseButton::ObjectDragDrop(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDrag();
    return false;
}

void CZoomCloseButton::DraggedOverEvent() {
    // Stays armed until the drag leaves the button.
    if (!dragOverActive_)
        return;
    TouchLeave();
    HideZoomSceneOf(*this);
}

void CZoomCloseButton::ObjectGrabEnter(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo&) {
    const std::shared_ptr<CZoomScene> scene = FindZoomSceneAncestor(*this);
    if (!scene || !object)
        return;
    // Here all three inventory classes need an existing inventory.
    const bool inventoryGrab = CInventory::GetInstance() && (IsOfClass(*object, "CInventorySlot") ||
                                                             IsOfClass(*object, "CItemBox") ||
                                                             IsOfClass(*object, "CItemObject"));
    if (inventoryGrab ? !SelectedItemBelongsTo(*scene) : IsOfClass(*object, "CItemV2Widget"))
        TouchEnter();
}

bool CZoomCloseButton::ObjectGrabLeave(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {
    TouchLeave();
    return false;
}

bool CZoomCloseButton::ObjectGrabDrop(const std::shared_ptr<CHierarchyObject>&, SGrabGestureEventInfo&) {
    TouchLeave();
    return false;
}

// Sets the flag and the centre together, so ObjectDragMove has a valid point whenever it measures.
// The delay is read again at each restart.
void CZoomCloseButton::RestartDragTimer(const vec2& point) {
    dragOverActive_ = true;
    lastDragPoint_ = point;
    StartTimer(kItemDragTimer, "DraggedOverEvent", ItemDragCloseDelay(), false);
}

// A drag that never qualified lit nothing, so the flag check keeps its leave or drop from calling
// TouchLeave.
void CZoomCloseButton::DisarmDrag() {
    if (!dragOverActive_)
        return;
    StopTimer(kItemDragTimer);
    dragOverActive_ = false;
    TouchLeave();
}

} // namespace Velto
