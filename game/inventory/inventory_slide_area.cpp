/*
 * Turns hover, taps and flicks over a strip of the screen into event actions and calls on the
 * inventory bar. Hover passes through IsPointerOver to MouseEnter and MouseLeave, which run action
 * groups and do not touch the bar themselves. Taps and flicks come from the widgets input manager,
 * where OnEnter registers the strip and OnLeave and Destroy remove it. The gesture handlers test
 * the position themselves and fetch the bar anew for each event, so no pointer to it is stored.
 */
#include "game/inventory/inventory_slide_area.h"

#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CInventorySlideArea, CNoInputButton, "CInventorySlideArea", 0);

namespace {

std::shared_ptr<IInput> InputService() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> InputManager() {
    const std::shared_ptr<IInput> input = InputService();
    return input ? input->GetWidgetsInputManager() : nullptr;
}

} // namespace

bool CInventorySlideArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddActionGroupField(classInfo, "Events", "OnMouseEnter") != nullptr;
    // The call stands before "&& ok", so this field is registered even when the one before it
    // failed; the result still reports the failure.
    ok = AddActionGroupField(classInfo, "Events", "OnMouseLeave") != nullptr && ok;
    return classInfo->AddField(
               CreateBoolField("", "UseDirtyHack", VELTO_FIELD_OFFSET(CInventorySlideArea, useDirtyHack))) != nullptr &&
           ok;
}

CInventorySlideArea::CInventorySlideArea() = default;

CInventorySlideArea::~CInventorySlideArea() = default;

bool CInventorySlideArea::IsPointerOver(const vec2& position, bool insideScreen) {
    if (useDirtyHack) {
        // The test has no lower bound. On a strip 200 wide and 40 high the local point (50, 900)
        // counts as over it, while (250, 10) is left to the base test. insideScreen plays no part
        // in this branch.
        const vec2 local = WorldToLocal(position, true);
        if (local.x >= 0.0f && local.x <= GetWidth() && local.y >= 0.0f)
            return true;
    }
    return CNoInputButton::IsPointerOver(position, insideScreen);
}

void CInventorySlideArea::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CNoInputButton::MouseEnter(previous, position);
    RunEventActions("OnMouseEnter");
}

void CInventorySlideArea::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CNoInputButton::MouseLeave(next);
    RunEventActions("OnMouseLeave");
}

void CInventorySlideArea::OnEnter() {
    CNoInputButton::OnEnter();
    const std::shared_ptr<IInput> input = InputService();
    if (!input || !input->HasTouch())
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
        manager->AddInputListener(GetSelf(), {kGestureTap, kGestureFlick});
}

void CInventorySlideArea::OnLeave() {
    CNoInputButton::OnLeave();
    if (const std::shared_ptr<IWidgetsInputManager> manager = InputManager())
        manager->RemoveInputListener(this);
}

void CInventorySlideArea::Destroy() {
    // Removed before the base class tears the object down, which also covers a strip destroyed
    // without a preceding OnLeave.
    if (const std::shared_ptr<IWidgetsInputManager> manager = InputManager())
        manager->RemoveInputListener(this);
    CNoInputButton::Destroy();
}

void CInventorySlideArea::OnPointerTap(const std::shared_ptr<CHierarchyObject>&, const vec2& position) {
    if (!HitTest(position.x, position.y))
        return;
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->TimedOpen();
}

void CInventorySlideArea::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>&,
                                              const SGestureEventInfo& event) {
    // The kind must be checked before the cast below, since only a flick event may be read as
    // SFlickGestureEventInfo.
    if (event.kind != kGestureFlick || !HitTest(event.position.x, event.position.y))
        return;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return;
    const vec2& velocity = static_cast<const SFlickGestureEventInfo&>(event).velocity;
    // Negative y is upward, and the vertical part must outweigh the horizontal one. A velocity of
    // (100, -300) opens the bar, (300, -100) does nothing, and an exact diagonal does nothing
    // either.
    if (velocity.y < 0.0f && std::fabs(velocity.x) < -velocity.y)
        inventory->TimedOpen();
    else if (velocity.y > 0.0f && std::fabs(velocity.x) < velocity.y)
        inventory->Close();
}

} // namespace Velto
