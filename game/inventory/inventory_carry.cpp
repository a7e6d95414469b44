// CInventory: carrying an item out of the bar or the scene, showing it while it is carried,
// and using it on scene objects.
#include "game/inventory/inventory.h"

#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/inventory/grabbed_item_icon.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/inventory/item_logic_settings.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_settings.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_probe.h"

#include <cmath>

namespace Velto {

namespace {

// The classes a carried item may not reach, in the order they are entered, and the ones
// let through. Plain widgets are refused; the item targets answer for themselves.
constexpr const char* kCarryRefusedClasses[] = {"CWidget"};
// These names share one filter level with the refused ones and are entered after them, so a class
// listed here stays reachable during a carry even where the widget entry would refuse it. A new
// kind of item target has to be added here to receive a carried item.
constexpr const char* kCarryAdmittedClasses[] = {
    "CItem",      "CActiveElement",   "CInventorySlot",  "CInventory",      "CPassiveElement", "CItemBox",
    "CMinigameObject", "CZoomSwitcher", "CFullscreenZoomSwitcher", "CHighLight", "CHighLightEx", "CEvidence",
    "CZoomContent", "CZoomBackground", "CZoomCloseButton", "CZoomScene"};

// The stand-by position when a pause or panel start reference is unset or its object is gone.
constexpr vec2 kDefaultPosition{512.0f, 384.0f};
// The gesture source of the mouse; touches are another.
constexpr std::int32_t kCarryMouseSource = 1;

// Null when there is no engine core. The helpers below test for that, so the carry code can run
// without an input service.
std::shared_ptr<IInput> InputService() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// The filter is borrowed from the input manager, not owned: fetch it again for each use and do not
// store the pointer. Null when either the input service or its manager is absent.
IActiveWidgetsFilter* WidgetFilter() {
    const std::shared_ptr<IInput> input = InputService();
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

vec2 PointerPosition() {
    const std::shared_ptr<IInput> input = InputService();
    return input ? input->GetPointerPosition() : vec2{};
}

// The class is looked up by name at run time, so a name that is not registered simply answers
// false.
bool IsOfClass(const CHierarchyObject& object, const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

// "UseObject" takes the unused object in some classes and nothing in others.
void CallUseObject(const std::shared_ptr<CWidget>& widget) {
    // The form with an argument is tried first. When the widget has no function of that signature,
    // BindFunction answers false and the plain form is tried; a widget with neither is left alone.
    Function<void(std::shared_ptr<CHierarchyObject>)> withObject;
    if (widget->BindFunction("UseObject", withObject)) {
        withObject(widget, nullptr);
        return;
    }
    Function<void()> plain;
    if (widget->BindFunction("UseObject", plain))
        plain(widget);
}

// The "OnClick" actions run for any object, but the trigger with the position goes to widgets
// only. The actions come first, so a script bound to the trigger sees what they changed.
void RunClick(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    object->RunEventActions("OnClick");
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        widget->FireTriggerWithArg("OnClick", widget->GetPositionAbsolute());
}

// The item an item condition or a use action names through its "Item" property; a use
// action stores its item as "Target".
std::shared_ptr<CItem> ReferencedItem(const CHierarchyObject& object) {
    // "Target" is read only when there is no "Item" property at all. An "Item" that exists but
    // holds a null id gives null and does not fall back.
    std::shared_ptr<IProperty> property = object.FindProperty("Item", "");
    if (!property)
        property = object.FindProperty("Target", "");
    KYVE_GUID guid{};
    if (!property || !property->GetGuid(guid) || IsNullGuid(guid))
        return nullptr;
    // The id may name an object that is not there or is not an item; both come back as null, so
    // callers must test the result.
    return DynamicCast<CItem>(reference_ptr<CRttiClass>(guid).Lock());
}

// A missing property, or one that cannot be read as a bool, counts as false.
bool ReadBool(const CHierarchyObject& object, const std::string& name) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    bool value = false;
    return property && property->GetBool(value) && value;
}

} // namespace

// Turns a vector in absolute units into the object's own units by dividing it by the product of
// its scale and those of its 2D ancestors. With a scale of 0.5 under a parent of 0.5 the product
// is 0.25, so a length of 10 becomes 40. Ancestors without a 2D placement are passed over.
vec2 ScaleToLocal(const CHierarchyObject2D& object, const vec2& vector) {
    vec2 product = object.GetScale();
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent; parent = parent->GetParent()) {
        if (const CHierarchyObject2D* placed = parent->AsObject2D()) {
            product.x *= placed->GetScale().x;
            product.y *= placed->GetScale().y;
        }
    }
    // A zero on either axis rules out the division, so both axes are multiplied instead: a product
    // of (0, 2) turns (10, 10) into (0, 20).
    if (product.x == 0.0f || product.y == 0.0f)
        return {product.x * vector.x, product.y * vector.y};
    return {vector.x / product.x, vector.y / product.y};
}

// The walk stops before the scene, so the scene's own scale is left out of the product. Without a
// scene it runs up to the root. The result can be negative for a mirrored object, which is why a
// caller that wants a size takes the absolute value.
vec2 ScaleInScene(const CHierarchyObject2D& object) {
    vec2 product = object.GetScale();
    const std::shared_ptr<CHierarchyObject> scene = object.GetScene();
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent && parent != scene;
         parent = parent->GetParent()) {
        if (const CHierarchyObject2D* placed = parent->AsObject2D()) {
            product.x *= placed->GetScale().x;
            product.y *= placed->GetScale().y;
        }
    }
    return product;
}

vec2 CInventory::GetPausePosition() const {
    const std::shared_ptr<CHierarchyObject2D> position = pausePosition_.Lock();
    return position ? position->GetPositionAbsolute() : kDefaultPosition;
}

vec2 CInventory::GetPanelStartPosition() const {
    const std::shared_ptr<CHierarchyObject2D> position = panelStartPosition_.Lock();
    return position ? position->GetPositionAbsolute() : kDefaultPosition;
}

// The level is cleared before it is filled, so calling this again while a carry is under way, as
// an exchange of items does, does not pile up entries. Each path that ends a carry has to call
// ClearDragInputFilter, or plain widgets stay refused.
void CInventory::SetDragInputFilter() {
    IActiveWidgetsFilter* filter = WidgetFilter();
    if (filter == nullptr)
        return;
    filter->ClearEntry(kCarryFilterLevel);
    for (const char* name : kCarryRefusedClasses)
        filter->AddDeniedClass(name, kCarryFilterLevel);
    for (const char* name : kCarryAdmittedClasses)
        filter->AddAllowedClass(name, kCarryFilterLevel);
}

void CInventory::ClearDragInputFilter() {
    if (IActiveWidgetsFilter* filter = WidgetFilter())
        filter->ClearEntry(kCarryFilterLevel);
}

vec2 CInventory::GetDragPosition() const {
    const std::shared_ptr<CItem> item = GetSelectedItem();
    // The mode is set where the gesture starts: 0 is a mouse drag, 1 a mouse grab, 2 a touch drag
    // and 3 a touch grab. A grab that is handed over to the icon changes to 2.
    switch (selectionMode_) {
    case 0:
    case 1: {
        const vec2 pointer = PointerPosition();
        if (!item)
            return pointer;
        // The result is where the picture's origin lies, not the pointer itself: a pointer at
        // (300, 200) with a hotspot of (12, 8) gives (288, 192). This needs the selected item, so
        // it must be asked before the selection is cleared.
        const vec2 hotspot = item->GetHotspotOffset();
        return {pointer.x - hotspot.x, pointer.y - hotspot.y};
    }
    case 2: return dragPanel_ ? dragPanel_->GetPositionAbsolute() : vec2{};
    case 3: {
        const std::shared_ptr<CWidget> widget = highlightedDragWidget_.lock();
        return widget ? widget->GetPositionAbsolute() : vec2{};
    }
    default: return {};
    }
}

// The panel is made once and reused by later carries. Callers must still test dragPanel_
// afterwards, because creation is given up without a hierarchy or when the new object is not a
// panel.
void CInventory::EnsureDragPanel() {
    if (dragPanel_)
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    // The panel becomes a sibling of the grabbed item icon where there is one, otherwise a child
    // of the inventory.
    std::shared_ptr<CHierarchyObject> parent = GetSelf();
    if (const std::shared_ptr<CGrabbedItemIcon> icon = GetGrabbedItemIcon())
        if (std::shared_ptr<CHierarchyObject> iconParent = icon->GetParent())
            parent = std::move(iconParent);
    // The parent may live in another hierarchy than the inventory, and the new object has to be
    // created in the one its parent belongs to.
    CHierarchy* into = parent->GetOwningHierarchy() != nullptr ? parent->GetOwningHierarchy() : hierarchy;
    dragPanel_ = DynamicCast<CPanel>(into->NewObject(kDragPanelName, "CPanel", parent));
    if (!dragPanel_)
        return;
    // The panel follows the pointer, so it must take no input; otherwise it could be hit in place
    // of the object below it.
    dragPanel_->SetNoInput(true);
    dragPanel_->SetVisible(false);
    dragPanel_->SetAlphaBlendMode(1);
}

// Showing works on the selected item, so selectedItem_ and selectionMode_ must be set before the
// call. Asking to show with nothing selected falls through to the hiding part at the end.
void CInventory::SetDraggedItemVisible(bool visible) {
    const std::shared_ptr<CItem> item = GetSelectedItem();
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    if (visible && item) {
        // A mouse grab carries the item as the cursor picture alone; this branch returns before
        // the drag panel is created or touched.
        if (selectionMode_ == 1) {
            if (cursor) {
                SCursorDesc description;
                description.layer = kCarriedCursorLayer;
                description.name = item->GetIcon();
                description.hotSpot = item->GetHotspotOffset();
                description.scale = {1.0f, 1.0f};
                description.colour = item->GetColor();
                cursor->SetCursor(description);
            }
            return;
        }
        if (selectionMode_ != 0 && selectionMode_ != 2 && selectionMode_ != 3)
            return;
        // highlightedDragWidget_ is filled at the end of the touch grab branch below, so the bar
        // opens when the item is first shown and not again on a repeated call.
        if (selectionMode_ == 3 && highlightedDragWidget_.expired() && item->IsCollectable())
            Open();
        if (selectionMode_ != 2 && cursor)
            cursor->SetCursor(kCarriedCursorLayer, std::string(), vec2{1.0f, 1.0f});
        EnsureDragPanel();
        if (!dragPanel_)
            return;
        // A picture that cannot be read leaves the panel's size as it was; starting from the
        // unscaled size keeps the scale below from building up carry after carry.
        if (hasDragPanelBaseSize_) {
            dragPanel_->SetWidth(dragPanelBaseSize_.x);
            dragPanel_->SetHeight(dragPanelBaseSize_.y);
        }
        dragPanel_->SetTexture(item->GetIcon());
        dragPanel_->FitSizeToTexture();
        // The size is kept after the fit and before the scaling. With a base width of 100 and a
        // scale of 0.5 the panel becomes 50; should the next picture fail to load, it starts from
        // 100 again and ends at 50 rather than 25.
        dragPanelBaseSize_ = {dragPanel_->GetWidth(), dragPanel_->GetHeight()};
        hasDragPanelBaseSize_ = true;
        // The icon is as large as the item looks where it lies in its scene.
        if (const std::shared_ptr<CItemObject> place = item->GetItemObject()) {
            const vec2 scale = ScaleInScene(*place);
            dragPanel_->SetWidth(dragPanel_->GetWidth() * std::fabs(scale.x));
            dragPanel_->SetHeight(dragPanel_->GetHeight() * std::fabs(scale.y));
        }
        const vec2 offset = selectionMode_ == 3 ? item->GetDropAndSelectOffset() : item->GetHotspotOffset();
        // The pivot depends on the final size, so it is set after the scaling. A width of 60 with
        // an offset of 5 puts it at 35, half the width plus the offset.
        dragPanel_->SetPivot({offset.x + dragPanel_->GetWidth() / 2.0f, offset.y + dragPanel_->GetHeight() / 2.0f});
        dragPanel_->SetVisible(true);
        // In a touch grab the panel doubles as the highlighted widget, which Update keeps on the
        // item's slot.
        if (selectionMode_ == 3) {
            dragPanel_->SetHighlight(false);
            highlightedDragWidget_ = dragPanel_;
        }
        return;
    }
    // The highlighter is stopped before the reference is dropped, since the widget cannot be
    // reached through it afterwards.
    if (const std::shared_ptr<CWidget> highlighted = highlightedDragWidget_.lock())
        highlighted->StopHighlighter(false);
    highlightedDragWidget_.reset();
    if (cursor)
        cursor->SetCursor(kCarriedCursorLayer, std::string(), vec2{1.0f, 1.0f});
    if (dragPanel_)
        dragPanel_->SetVisible(false);
}

// Serves the drag updates and also a grab in mode 2. Without a carried item or a panel it does
// nothing, so it may be called for any gesture.
void CInventory::UpdateDragPanel(SGestureEventInfo& gesture) {
    if (!HasSelectedItem() || !dragPanel_)
        return;
    if (CoreInputHasTouch())
        if (IGameHud* hud = GetGameHud())
            hud->SetContextObject(dragPanel_);
    vec2 offset{};
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            offset = porting->GetDragOffset();
    // The platform's drag offset moves the picture away from the contact point: a finger at (400,
    // 300) with an offset of (0, -60) puts the panel at (400, 240).
    dragPanel_->SetPositionAbsolute({gesture.position.x + offset.x, gesture.position.y + offset.y});
    if (!highlightOverActiveElement_)
        return;
    std::shared_ptr<CHierarchyObject> under;
    // The cast is valid only for the gesture type that the kind announces, so the kind is tested
    // first. Other kinds leave the target null and the highlighter is stopped.
    if (gesture.kind == kGestureDrag)
        under = static_cast<SDragGestureEventInfo&>(gesture).dropTarget;
    else if (gesture.kind == kGestureGrab)
        under = static_cast<SGrabGestureEventInfo&>(gesture).dropTarget;
    // The panel glows only while it is over an active element. The test for a running highlighter
    // keeps each further update over the same element from starting it again.
    if (!under || !IsOfClass(*under, "CActiveElement"))
        dragPanel_->StopHighlighter(true);
    else if (!dragPanel_->HasHighlighter())
        dragPanel_->SetHighlight(false);
}

// Brings an item from its slot onto the pointer, or exchanges it for the one already carried. The
// same item again, or a hidden or blocked bar, is ignored, so a caller that needs the item carried
// must check its state afterwards.
void CInventory::SelectItem(const std::shared_ptr<CItem>& item) {
    const std::shared_ptr<CItem> carried = GetSelectedItem();
    if (!item || item == carried || IsHiddenOrBlocked())
        return;
    // A carried item that cannot be in the bar has nowhere to go in an exchange.
    if (carried && !carried->IsCollectable())
        return;
    // Event actions and triggers run below and could release the inventory; this reference keeps
    // it until the method returns. Other methods here hold one for the same reason.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    SetDragInputFilter();
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot());
    std::shared_ptr<CSlotBase> shownSlot;
    if (slot) {
        slot->RunEventActions("OnSelectItem");
        const std::shared_ptr<CInventorySlot> selectedSlot = DynamicCast<CInventorySlot>(sourceSlot_.lock());
        if (carried && selectedSlot && selectedSlot != slot) {
            // The carried item takes the new item's place; the new one comes onto the pointer
            // from the slot the carry began at.
            slot->SwapWith(selectedSlot);
            carried->SetObjectState(CItem::kInBar);
            // The new item is read back from the slot after the swap. sourceSlot_ is not changed
            // in this branch, so it goes on naming the slot where the carry began, which now holds
            // the new item.
            selectedItem_ = selectedSlot->GetItem();
            if (const std::shared_ptr<CItem> now = GetSelectedItem())
                now->SetObjectState(CItem::kCarried);
        } else {
            selectedItem_ = item;
            sourceSlot_ = slot;
            item->SetObjectState(CItem::kCarried);
        }
        shownSlot = sourceSlot_.lock();
    }
    // MoveForward is repeated until it answers false, which takes the slot the carry began at as
    // far forward as it will go.
    if (shownSlot)
        while (shownSlot->MoveForward()) {
        }
    SetDraggedItemVisible(true);
    RunEventActions("OnItemPickFromInv");
    FireTrigger("OnItemPickFromInv");
    if (IHintService* hints = GetHintService())
        hints->CancelHint();
    // ItemGrabStart sets silentPick_ for a fast gesture, whose pick has already been heard.
    if (!silentPick_)
        PlayNamedSound("Item_Pick_from_Inventory");
}

// Ends the carry whichever way the item has to go: a collectable one into its slot, any other back
// to its owner. atOnce skips the flight, and keepCapture leaves the input manager's current
// gesture alone.
void CInventory::DropItem(bool atOnce, bool keepCapture) {
    const std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (CoreInputHasTouch())
        if (IGameHud* hud = GetGameHud()) {
            hud->HideCursorText();
            hud->SetContextObject(nullptr);
        }
    ClearDragInputFilter();
    // The start of the flight has to be taken while the item is still selected, because its
    // hotspot is part of the position. hasCarryStart_ marks the value as usable until the end of
    // this method.
    carryStart_ = GetDragPosition();
    hasCarryStart_ = true;
    // Cleared before any event actions run, so they find nothing carried, and a DropItem called
    // from one of them returns at once.
    selectedItem_.reset();
    // Only the grab modes ask the input manager for a reset; for drags in modes 0 and 2 it is left
    // out.
    if (!keepCapture && (selectionMode_ == 1 || selectionMode_ == 3))
        if (const std::shared_ptr<IInput> input = InputService())
            if (const std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
                manager->RequestReset();
    RunEventActions("OnItemDrop");
    item->RunEventActions("OnItemDrop");
    if (item->IsCollectable()) {
        RunEventActions("OnItemDropToInv");
        SortSlots();
        if (const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot())) {
            // The item is put into the slot and its state changed before the animation below
            // starts.
            slot->PutItem(item);
            item->SetObjectState(CItem::kInBar);
            slot->RefreshItem();
        }
        sourceSlot_.reset();
        if (showOnCollect_)
            Open();
        else
            Close();
        if (!atOnce)
            StartDropAnimation(item);
    } else {
        const std::shared_ptr<CHierarchyObject2D> owner = item->GetOwner();
        if (owner) {
            // The owner takes the item back through a function bound by name. An owner without a
            // matching InsertItem is passed over, and the item still returns to the world state.
            Function<bool(std::shared_ptr<CItem>)> insert;
            if (owner->BindFunction("InsertItem", insert))
                insert(keepAlive, item);
        }
        if (atOnce || item->SkipsFlyAnimation()) {
            // With no flight to show, its start and end are still reported, in order and around
            // the change of state, so what depends on them also runs for an immediate return.
            item->OnFlightStart();
            item->SetObjectState(CItem::kInWorld);
            item->Hide();
            item->OnFlightEnd();
            item->OnReturnedToMap();
        } else {
            item->Hide();
            StartReturnToMapFlight(item);
            item->SetObjectState(CItem::kInWorld);
        }
        sourceSlot_.reset();
    }
    // From here on the saved start position no longer counts. The selection is already empty, so
    // the next call takes down the cursor picture, highlighter and panel.
    hasCarryStart_ = false;
    SetDraggedItemVisible(false);
    RelayoutSlots();
}

// True twice means no flight back and no reset of the input manager.
void CInventory::DropSelectedItemNow() {
    if (HasSelectedItem())
        DropItem(true, true);
}

// Exchanges the carried item for another when neither can be in the bar: the carried one goes to
// its owner and the new one takes its place on the pointer. Giving the carried item itself changes
// nothing and answers true.
bool CInventory::InsertItem(const std::shared_ptr<CItem>& item) {
    const std::shared_ptr<CItem> carried = GetSelectedItem();
    // With nothing carried, an item a box holds goes back into the bar (a puzzle's script
    // handing letters back); there is no swap to make.
    if (item && !carried && IsHeldByABox(item))
        return PutBoxedItemIntoBar(item);
    if (!item || !carried || item->IsCollectable() || carried->IsCollectable())
        return false;
    if (item == carried)
        return true;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CHierarchyObject2D> owner = carried->GetOwner()) {
        Function<bool(std::shared_ptr<CItem>)> insert;
        if (owner->BindFunction("InsertItem", insert))
            insert(keepAlive, carried);
    }
    // The old item does not really fly, but it gets the same notices in the same order as in an
    // immediate drop.
    carried->OnFlightStart();
    carried->SetObjectState(CItem::kInWorld);
    carried->OnFlightEnd();
    carried->OnReturnedToMap();
    // Carried, like every item on the pointer.
    selectedItem_ = item;
    // selectionMode_ is not changed, so the new item is shown in the same manner as the one it
    // replaces.
    item->SetObjectState(CItem::kCarried);
    SetDragInputFilter();
    SetDraggedItemVisible(true);
    return true;
}

// Puts an item that has no place in the bar straight onto the pointer. An item in flight is
// refused, and so is a second one while something is carried. No slot is involved, so sourceSlot_
// is left alone.
bool CInventory::CarryNonCollectable(const std::shared_ptr<CItem>& item) {
    if (!item || HasSelectedItem() || item->IsCollectable() || item->IsFlying())
        return false;
    selectedItem_ = item;
    item->SetObjectState(CItem::kCarried);
    SetDragInputFilter();
    SetDraggedItemVisible(true);
    return true;
}

// The item is handed to the caller without going back to its owner and without drop actions, so
// the caller decides where it goes next. Null when nothing is carried or the carried item is
// collectable.
std::shared_ptr<CItem> CInventory::TakeNonCollectable() {
    const std::shared_ptr<CItem> item = GetSelectedItem();
    if (!item || item->IsCollectable())
        return nullptr;
    ReleaseNonCollectable(item);
    return item;
}

// Only the item now on the pointer can be released. Unlike DropItem this runs no event actions,
// starts no flight and does not call the owner's InsertItem.
bool CInventory::ReleaseNonCollectable(const std::shared_ptr<CItem>& item) {
    if (!item || item != GetSelectedItem() || item->IsCollectable())
        return false;
    ClearDragInputFilter();
    item->SetObjectState(CItem::kInWorld);
    selectedItem_.reset();
    sourceSlot_.reset();
    SetDraggedItemVisible(false);
    return true;
}

void CInventory::MakeNonCollectable(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    if (const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot())) {
        // The slot is emptied only if it really holds this item, so another item that sits there
        // is not taken out by mistake.
        if (slot->GetItem() == item)
            slot->TakeItem();
        if (sourceSlot_.lock() == slot)
            sourceSlot_.reset();
        RelayoutSlots();
    }
    item->SetCollectable(false);
}

// Judges whether the item fits the target, queues a notice of the verdict and reports a good use.
// It does not carry out the use; callers run UseOnObject afterwards. A target that is not a game
// object counts as refused.
bool CInventory::FinishUse(const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CItem>& item) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    std::int32_t code = SUseNotice::kRefusedUse;
    if (const std::shared_ptr<CGameObject> object = DynamicCast<CGameObject>(target)) {
        // An outer probe (the hint search) keeps running after this judgement.
        const bool outerProbe = IsActionProbeMode();
        // Read before the judgement, because ResetActionProbe below wipes the mark.
        const bool outerProgress = outerProbe && WasProgressFoundInProbe();
        // In probe mode the target can be asked without the use being carried out. If it does not
        // accept the item directly, the hint is tried, and progress found by it also makes the use
        // good.
        SetActionProbeMode(true);
        if (object->AcceptsSelectedItem()) {
            code = SUseNotice::kGoodUse;
        } else {
            ResetActionProbe();
            object->TryItemHint();
            if (WasProgressFoundInProbe())
                code = SUseNotice::kGoodUse;
        }
        SetActionProbeMode(outerProbe);
        // The outer probe gets its own result back. If it had found progress, the mark is wiped
        // and set again; if it had not, progress found only by this judgement is wiped and does
        // not leak into it.
        if (outerProbe) {
            ResetActionProbe();
            if (outerProgress)
                MarkProgressFoundInProbe();
        }
    }
    SUseNotice notice;
    notice.code = code;
    InvokeDelayed2(std::static_pointer_cast<CInventory>(GetSelf()), &CInventory::OnUseNotice, notice, item, -1.0f);
    if (code == SUseNotice::kGoodUse) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IEventReporter> reporter = core != nullptr ? core->GetEventReporter() : nullptr;
        if (reporter) {
            CHierarchy* hierarchy = GetOwningHierarchy();
            const std::string name = hierarchy != nullptr ? hierarchy->GetName() : std::string();
            // The report takes whole milliseconds, so 12.5 seconds are sent as 12500. Without a
            // hierarchy the time is 0 and the name is blank.
            const float seconds = hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
            const std::string path = item ? item->GetFullPath() : std::string();
            reporter->ReportItemGoodUse(path.c_str(), name.c_str(),
                                        static_cast<std::int32_t>(seconds * 1000.0f));
        }
    }
    return code == SUseNotice::kGoodUse;
}

// Each notice replaces the one before, so only the latest use can be read.
void CInventory::OnUseNotice(SUseNotice notice, std::shared_ptr<CItem> item) {
    lastUseNotice_ = notice;
    lastUseNoticeItem_ = item;
}

// Plays a complete use from code: the item is first brought onto the pointer, then judged and used
// on the target.
void CInventory::UseItemOnObject(const std::shared_ptr<CHierarchyObject>& object,
                                 const std::shared_ptr<CHierarchyObject>& target) {
    const std::shared_ptr<CItem> item = DynamicCast<CItem>(object);
    if (!item || !target)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (item->IsCollectable()) {
        if (item->GetObjectState() != CItem::kCarried)
            SelectItem(item);
    } else if (item->GetObjectState() != CItem::kCarried) {
        // The owner's own click decides whether the item comes onto the pointer.
        if (const std::shared_ptr<CGameObject> owner = DynamicCast<CGameObject>(item->GetOwner()))
            owner->MouseClick(0, vec2{0.0f, 0.0f});
    }
    // Both ways of picking the item up can be refused, for instance by a hidden bar, so its state
    // decides whether to go on.
    if (item->GetObjectState() != CItem::kCarried)
        return;
    Function<void(std::shared_ptr<CHierarchyObject>)> useOnObject;
    if (!target->BindFunction("UseOnObject", useOnObject))
        return;
    // The verdict is taken before the use, since the use itself may change the target or consume
    // the item.
    const bool good = FinishUse(target, item);
    useOnObject(keepAlive, GetSelectedItem());
    if (!good && CItemLogicSettings::IsDropItemOnWrongMove())
        DropItem(false, false);
}

// The target receives its click even when nothing is carried or it takes no items. The answer is
// the verdict on the item alone, so a plain click answers false.
bool CInventory::HandOverTo(const std::shared_ptr<CHierarchyObject>& target) {
    if (!target)
        return false;
    bool good = false;
    Function<void(std::shared_ptr<CHierarchyObject>)> useOnObject;
    if (HasSelectedItem() && target->BindFunction("UseOnObject", useOnObject)) {
        good = FinishUse(target, GetSelectedItem());
        useOnObject(GetSelf(), GetSelectedItem());
    }
    RunClick(target);
    return good;
}

// An item that is in no slot is ignored. Otherwise the bar shows its slot with the hint's opening
// time.
void CInventory::ShowItem(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    if (const std::shared_ptr<CSlotBase> slot = DynamicCast<CSlotBase>(item->GetInventorySlot()))
        ShowSlot(slot, hintOpenTime_);
}

// Works only with the cheat flag set. Conditions are searched first and use actions second, over a
// list taken before anything is collected. An item named by several objects gets the call once for
// each.
void CInventory::CollectAllReferencedItems() {
    if (!IsCheatFlagSet())
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy->CollectAllObjects(objects);
    for (const auto& object : objects) {
        // The class name is compared exactly, so classes derived from this one are not picked up.
        if (!object || object->GetClassTypeInfo()->GetName() != "CItemPickedCondition")
            continue;
        if (ReadBool(*object, "Is bad Item condition"))
            continue;
        if (const std::shared_ptr<CItem> item = ReferencedItem(*object))
            item->CheatCollect();
    }
    for (const auto& object : objects) {
        if (!object || object->GetClassTypeInfo()->GetName() != "CUseItemAction")
            continue;
        if (const std::shared_ptr<CItem> item = ReferencedItem(*object))
            item->CheatCollect();
    }
}

void CInventory::Update(float seconds) {
    CInventoryBase::Update(seconds);
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    const std::shared_ptr<CWidget> highlighted = highlightedDragWidget_.lock();
    const std::shared_ptr<CItem> item = GetSelectedItem();
    if (!highlighted || !item)
        return;
    // The slot can move while the item is carried, so the highlighted widget is put back on it at
    // each update. An item without a slot leaves the widget where it is.
    if (const std::shared_ptr<CHierarchyObject2D> slot = item->GetInventorySlot())
        highlighted->SetPositionAbsolute(slot->GetPositionAbsolute());
}

// The pointer paths.

void CInventory::ItemDragStart(SDragGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget,
                               const std::shared_ptr<CItem>& item) {
    // One item is carried at a time; a drag that starts during a carry is ignored.
    if (HasSelectedItem() || !widget || !item)
        return;
    if (OverrideDragSelect(widget, gesture))
        return;
    vec2 offset{};
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            offset = porting->GetDragOffset();
    gesture.offset = offset;
    // The mode and the sound switch must be set before UseObject is called, because picking the
    // item up from there reads both.
    selectionMode_ = gesture.source == kCarryMouseSource ? 0 : 2;
    silentPick_ = false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CallUseObject(widget);
    RunClick(widget);
    // Places the picture now, so it does not wait for the first drag update to reach the pointer.
    UpdateDragPanel(gesture);
    if (HasSelectedItem() && CoreInputHasTouch())
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(GetSelectedItem()->GetDisplayName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
}

void CInventory::ItemDragUpdate(SDragGestureEventInfo& gesture) { UpdateDragPanel(gesture); }

void CInventory::UseSelectedItemAtPoint(SDragGestureEventInfo& gesture) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (IGameHud* hud = GetGameHud()) {
        hud->SetContextObject(nullptr);
        hud->HideCursorText();
    }
    if (highlightOverActiveElement_ && dragPanel_)
        dragPanel_->StopHighlighter(true);
    if (OverrideDragUse(gesture.dropTarget, gesture))
        return;
    // Remembered up front, because the hand-over may use the item up and the test for a missed tap
    // still has to know that there was one.
    const bool carried = HasSelectedItem();
    bool good = false;
    if (carried)
        good = HandOverTo(gesture.dropTarget);
    if (HasSelectedItem() && !good && playerCanDrop_ && CItemLogicSettings::IsDropItemOnWrongMove())
        DropItem(false, false);
    if (carried && !gesture.dropTarget)
        ShowMissTap(gesture.position);
    // Unless an override took the gesture, a drag ends with nothing on the pointer: an item that
    // was not used goes back here. If it is gone already, DropItem returns at once.
    DropItem(false, false);
}

void CInventory::ItemDragEnd(SDragGestureEventInfo& gesture) { UseSelectedItemAtPoint(gesture); }

// A cancelled drag puts the item back without a flight and without asking the input manager for a
// reset.
void CInventory::ItemDragCancel(SDragGestureEventInfo&) {
    DropItem(true, true);
    if (IGameHud* hud = GetGameHud()) {
        hud->SetContextObject(nullptr);
        hud->HideCursorText();
    }
}

void CInventory::ItemGrabStart(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget,
                               const std::shared_ptr<CItem>& item) {
    if (HasSelectedItem() || !widget || !item)
        return;
    if (gesture.source == kCarryMouseSource && gesture.endMarker != 0)
        return;
    if (OverrideTapSelect(widget, gesture))
        return;
    // Worked out before the gesture's offset is cleared on the next line: a position of (200, 100)
    // with an offset of (10, -5) gives (210, 95).
    const vec2 start{gesture.position.x + gesture.offset.x, gesture.position.y + gesture.offset.y};
    gesture.offset = vec2{};
    // The grabbed widget keeps its own render group: the carried item is drawn apart from it.
    gesture.renderGroup = -1;
    // A quick short drag that turned into a grab was picked up once already.
    silentPick_ = gesture.fast;
    // Set before UseObject is called, for the pick-up reads the mode to choose between the cursor
    // picture and the panel on the slot.
    selectionMode_ = gesture.source == kCarryMouseSource ? 1 : 3;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CallUseObject(widget);
    RunClick(widget);
    // The widget exists only if the pick-up above has just created it, so its position is set
    // after the click and not before.
    if (const std::shared_ptr<CWidget> target = highlightedDragWidget_.lock())
        target->SetPositionAbsolute(start);
    if (HasSelectedItem() && gesture.kind == kGesturePress)
        if (IGameHud* hud = GetGameHud()) {
            hud->SetContextObject(highlightedDragWidget_.lock());
            hud->ShowCursorText(GetSelectedItem()->GetDisplayName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
        }
}

void CInventory::ItemGrabUpdate(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget) {
    if (!HasSelectedItem())
        return;
    // The item is shown in the old mode, changed over to the icon and shown again, so that the
    // panel is built for mode 2. The test below then already places it under the pointer in this
    // same update.
    if (gesture.state == kGestureEnded && widget && widget->HitTest(gesture.position.x, gesture.position.y)) {
        // Let go over the widget it came from: the item goes on as an icon under the pointer.
        SetDraggedItemVisible(true);
        HandOverToIcon();
        SetDraggedItemVisible(true);
    }
    if (selectionMode_ == 2) {
        UpdateDragPanel(gesture);
    } else if (selectionMode_ == 1) {
        // In mode 3 nothing is moved here, because Update keeps that widget on the item's slot.
        if (const std::shared_ptr<CWidget> target = highlightedDragWidget_.lock())
            target->SetPositionAbsolute({gesture.position.x + gesture.offset.x, gesture.position.y + gesture.offset.y});
    }
}

void CInventory::HandOverToIcon() {
    // The icon takes over from the cursor picture and from the grab target on the slot.
    if (selectionMode_ == 1)
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetCursor(kCarriedCursorLayer, std::string(), vec2{1.0f, 1.0f});
    if (const std::shared_ptr<CWidget> target = highlightedDragWidget_.lock())
        target->StopHighlighter(false);
    highlightedDragWidget_.reset();
    // Only the mode is switched here. The caller has to show the item again to bring up the panel.
    selectionMode_ = 2;
    silentPick_ = false;
}

void CInventory::ItemGrabEnd(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // EndGrab may set keepGrabbing, so the flag is tested only after it returns.
    EndGrab(gesture, widget);
    // The input manager leaves a grabbed object of the tree out of the hit test when its grab
    // ends; the slot or box the item came from takes input again.
    if (!gesture.keepGrabbing && widget)
        if (IActiveWidgetsFilter* filter = WidgetFilter())
            filter->IncludeWidget(widget.get());
}

void CInventory::EndGrab(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget) {
    if (IGameHud* hud = GetGameHud()) {
        hud->SetContextObject(nullptr);
        hud->HideCursorText();
    }
    if (highlightOverActiveElement_ && dragPanel_)
        dragPanel_->StopHighlighter(true);
    std::shared_ptr<CHierarchyObject> target = gesture.dropTarget;
    // A release over the widget the grab came from counts as a release on it, even when the
    // gesture names no target.
    if (!target && widget && widget->HitTest(gesture.position.x, gesture.position.y))
        target = widget;
    if (OverrideTapUse(target, gesture))
        return;
    if (!HasSelectedItem())
        return;
    // A release over nothing counts as a release off every object.
    const std::int32_t release = gesture.endMarker != 0 ? gesture.endMarker : (target ? 0 : 1);
    bool good = false;
    bool zoomTarget = false;
    // Only releases 0 and 3 hand the item over. With 3 on one of the zoom classes, the flag keeps
    // the press below from dropping the item, so it can be carried through a zoom.
    if (release == 0 || release == 3) {
        if (target && release == 3)
            zoomTarget = IsOfClass(*target, "CZoomSwitcher") || IsOfClass(*target, "CZoomCloseButton") ||
                         IsOfClass(*target, "CZoomBackground");
        good = HandOverTo(target);
    }
    if (!HasSelectedItem())
        return;
    const bool press = gesture.kind == kGesturePress;
    // A press drops the item unless it hit a zoom target, even if the player may not drop. Any
    // other grab needs playerCanDrop_: with it, release 1 drops, while release 0 drops only after
    // a wrong use and if the settings ask for it.
    if ((press && !zoomTarget) || (release == 1 && playerCanDrop_) ||
        (release == 0 && playerCanDrop_ && !good && CItemLogicSettings::IsDropItemOnWrongMove())) {
        // Only a press in the touch grab mode goes back without a flight.
        DropItem(press && selectionMode_ == 3, false);
    } else {
        // Still carried: the grab goes on until the item is used or let go.
        gesture.keepGrabbing = true;
    }
    if (!target)
        ShowMissTap(gesture.position);
}

void CInventory::ShowMissTap(const vec2& position) {
    // A tap on nothing answers only a finger.
    if (!CoreInputHasTouch())
        return;
    // The indicator needs a project as owner whose tap settings switch it on for the game;
    // otherwise the missed tap goes unanswered.
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    const std::shared_ptr<CProject_TapSettings> taps = project ? project->GetTapSettings() : nullptr;
    if (!taps || !taps->missTapInGame)
        return;
    project->RunEventActions("OnMissTap");
    project->ShowTapIndicator("OnMissTap", position);
}

void CInventory::ItemGrabCancel(SGrabGestureEventInfo&) {
    if (HasSelectedItem())
        DropItem(true, true);
}

} // namespace Velto
