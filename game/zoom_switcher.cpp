/*
 * Turns clicks, used items and items held over the switcher into the opening of its target. Clicks
 * and items pass MayOpenFromHere on the way to OpenZoom; a drag arms a named timer whose callback,
 * DraggedOverEvent, reaches OpenZoom with the armed flag and IsActive as its gate. IsActive locks
 * the target at each call, so a target that goes missing or expires makes the switcher inert
 * without any notification. Names given in RegisterMembers are used again as text by SetTarget,
 * OpenZoom and ArmDwell, so they have to change together.
 */
#include "game/zoom_switcher.h"

#include "core/config/porting_manager.h"
#include "core/kyve.h"
#include "game/game_services.h"
#include "game/inventory.h"
#include "game/zoom_content.h"
#include "game/zoom_scene.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CZoomSwitcher, CGameObject, "CZoomSwitcher", 0);

namespace {

// ArmDwell and DisarmDwell share this name, since StopTimer must get the one StartTimer was given.
constexpr const char* kItemDragTimer = "ItemDrag";

// The class is found by name at run time, so its header is not needed here; a failed lookup counts
// as no match.
bool IsOfClass(const CHierarchyObject& object, const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

// Null while there is no engine core, so callers test the result.
std::shared_ptr<ICursor> CursorService() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

float DwellRestartDistance() {
    IKyve* core = GetEngineCore();
    const float dpi = core != nullptr ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation())
                                      : GetDeviceDpi(nullptr, false);
    // Dots per inch over 2.54 gives dots per centimetre, and 0.4 of that is 4 mm: at 160 dpi about
    // 25 dots. The limit is thus the same physical length on coarse and dense screens.
    return dpi / 2.54f * 0.4f;
}

// Without an inventory or a hint system 1 s; otherwise the inventory's drag time. The hint
// system does not answer yet whether a selected item has a use in the target, so a selected
// item waits as long as no item does.
float DwellSeconds() {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || GetHintService() == nullptr)
        return 1.0f;
    return inventory->GetItemDragTimeOverZoomSwitcher();
}

} // namespace

bool CZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomSwitcher;
    bool ok = AddConditionGroupField(classInfo) != nullptr;
    // From here on the call stands left of && and ok right of it, so one failed registration does
    // not keep the rest from running, yet the result still ends up false.
    ok = AddActionGroupField(classInfo, "Events", "OnCloseUp") != nullptr && ok;
    ok = classInfo->AddField(CreateIntField("", "Cursor Type", VELTO_FIELD_OFFSET(C, cursorType_))) != nullptr && ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateReferenceField<CZoomContent>("", "Target", VELTO_FIELD_OFFSET(C, target_))),
             "Select the ZoomContent object which this switcher should open.") != nullptr &&
         ok;
    // The flag is a single bit of the inherited objectFlags_, hence the mask beside the offset.
    ok = classInfo->AddField(CreateFlagField("", "Turn off glimmering after visit", VELTO_FIELD_OFFSET(C, objectFlags_),
                                             kNoGlimmerAfterVisit)) != nullptr &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DraggedOverEvent", &C::DraggedOverEvent)) && ok;
    return ok;
}

CZoomSwitcher::CZoomSwitcher() { objectFlags_ &= ~kNoGlimmerAfterVisit; }

CZoomSwitcher::~CZoomSwitcher() = default;

std::shared_ptr<CZoomContent> CZoomSwitcher::GetTarget() const { return target_.Lock(); }

// Goes through the registered "Target" property with the content's GUID and does not write target_
// itself. An object of another class leaves the old target in place.
void CZoomSwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& object) {
    if (const std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(object))
        if (const std::shared_ptr<IProperty> property = FindProperty("Target", ""))
            property->SetGuid(content->GetGuid());
}

bool CZoomSwitcher::CheckConditions() { return CheckConditionGroup("Conditions", 1); }

bool CZoomSwitcher::IsActive() const {
    if (!CGameObject::IsActive())
        return false;
    // The condition group is evaluated through the widget's non-const walk.
    if (!const_cast<CZoomSwitcher*>(this)->CheckConditions())
        return false;
    const std::shared_ptr<CZoomContent> target = target_.Lock();
    return target && !target->IsExpired();
}

bool CZoomSwitcher::MayOpenFromHere() {
    if (!CheckConditions() || !IsActive())
        return false;
    // A switcher behind an open close-up does not react.
    return !IsZoomOpen() || IsInOpenZoom();
}

void CZoomSwitcher::OpenZoom() {
    const std::shared_ptr<CZoomContent> target = target_.Lock();
    // A visible target ends the call before the glimmer flag and the actions, so clicking again
    // while the close-up shows does not run "OnCloseUp" a second time.
    if (!target || target->IsVisible())
        return;
    // The visit counts from the opening: glimmering stops here, not when the close-up is left.
    if ((objectFlags_ & kNoGlimmerAfterVisit) != 0)
        SetGlimmerEnabled(false);
    target->ShowFrom(LockSelf());
    RunEventActions("OnCloseUp");
}

void CZoomSwitcher::MouseClick(std::int32_t button, const vec2& position) {
    // The base handler or the opening may drop the last outside reference to this switcher; this
    // one keeps it alive until the function returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::MouseClick(button, position);
    if ((button == 0 || button == 3) && MayOpenFromHere())
        OpenZoom();
}

void CZoomSwitcher::UseOnObject(std::shared_ptr<CHierarchyObject> item) { TryUseItem(item); }

bool CZoomSwitcher::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    if (!item || !AcceptsItems() || !MayOpenFromHere())
        return false;
    OpenZoom();
    return true;
}

void CZoomSwitcher::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    if (IsActive())
        if (const std::shared_ptr<ICursor> cursor = CursorService())
            cursor->SetCursorType(kCursorLayer, GetCursorType());
}

void CZoomSwitcher::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    // Unlike MouseEnter this does not ask IsActive: the switcher may have turned inactive under
    // the pointer, and its cursor must still be taken off the layer.
    if (const std::shared_ptr<ICursor> cursor = CursorService())
        cursor->SetCursor(kCursorLayer, std::string());
}

void CZoomSwitcher::Update(float seconds) {
    CGameObject::Update(seconds);
    // The base version is named on purpose. The override is already false for an expired target,
    // so asking it here would return before DisableInput could be reached.
    if (!CGameObject::IsActive() || !CheckConditions())
        return;
    if (const std::shared_ptr<CZoomContent> target = target_.Lock(); target && target->IsExpired())
        DisableInput();
}

void CZoomSwitcher::Destroy() {
    CGameObject::Destroy();
    target_.SetGuid(KYVE_GUID{});
}

void CZoomSwitcher::ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) {
    if (!object)
        return;
    // Other kinds of dragged object never arm the dwell, so resting them here opens nothing.
    const bool item = IsOfClass(*object, "CInventorySlot") || IsOfClass(*object, "CItemBox") ||
                      IsOfClass(*object, "CItemObject") || IsOfClass(*object, "CItemV2Widget");
    if (item)
        ArmDwell(info.position);
}

void CZoomSwitcher::ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo& info) {
    if (!dragArmed_)
        return;
    // Measured from the point of the last arming, not from the previous event, so small moves add
    // up: with a limit of 25, positions 10, 20 and 30 along a line restart the wait at 30.
    const float dx = info.position.x - dragAnchor_.x;
    const float dy = info.position.y - dragAnchor_.y;
    if (std::sqrt(dx * dx + dy * dy) > DwellRestartDistance())
        ArmDwell(info.position);
}

bool CZoomSwitcher::ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDwell();
    return false;
}

// Ends the wait, so the timer does not open the target once the item has been let go.
bool CZoomSwitcher::ObjectDragDrop(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDwell();
    return false;
}

void CZoomSwitcher::DraggedOverEvent() {
    // Opens without the open-zoom rule of the click, and stays armed.
    if (dragArmed_ && IsActive())
        OpenZoom();
}

// Called again while armed, it moves the anchor and starts a full wait anew. Flag and anchor are
// set before the timer, so its callback finds them ready.
void CZoomSwitcher::ArmDwell(const vec2& point) {
    dragArmed_ = true;
    dragAnchor_ = point;
    StartTimer(kItemDragTimer, "DraggedOverEvent", DwellSeconds(), false);
}

// Does nothing unless armed, so a leave and a drop may both call it for one drag.
void CZoomSwitcher::DisarmDwell() {
    if (!dragArmed_)
        return;
    StopTimer(kItemDragTimer);
    dragArmed_ = false;
}

} // namespace Velto
