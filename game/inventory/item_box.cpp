/*
 * Moves items between the inventory and a box in the scene, and keeps the box's picture, cursor
 * and script events in step. Clicks and used items enter through UseObject and UseOnObject and end
 * in InsertItem or TakeItemBack, while drags and grabs are passed on to the inventory. The
 * reference insertedItem records what the box holds; the panel's visibility, the cursor's name and
 * the hint answers are worked out from it, so it has to change before they are refreshed. OnLoaded
 * enters each box in a shared list, through which one box learns that another already holds an
 * item.
 */
#include "game/inventory/item_box.h"

#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

#include <algorithm>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CItemBox, CGameObject, "CItemBox", 0);

namespace {

constexpr std::int32_t kClickLeft = 0;
constexpr std::int32_t kClickTap = 3;

// Main thread only; load order.
std::vector<std::weak_ptr<CItemBox>>& LoadedBoxes() {
    // The entries are weak, so the list keeps no box alive. A destroyed box leaves an expired
    // entry behind, and whoever walks the list has to lock and test each one.
    static std::vector<std::weak_ptr<CItemBox>> boxes;
    return boxes;
}

// Works channel by channel with alpha included: a box at alpha 0.5 shows an item of alpha 0.5 at
// 0.25.
color Multiply(const color& a, const color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The reference resolves to exactly this object.
bool Holds(const reference_ptr<CItem>& reference, const CItem& item) {
    // Compares addresses, so a different item with the same name does not count as held.
    return !reference.IsNull() && reference.Lock().get() == &item;
}

// Where a non-collectable item was taken from in the scene.
std::shared_ptr<CHierarchyObject2D> FindItemPlace(const std::shared_ptr<CItem>& item) {
    // The scene object the item itself records comes first; the search is the fallback when it
    // records none.
    if (std::shared_ptr<CItemObject> object = item->GetItemObject())
        return object;
    return FindItemObjectFor(item);
}

} // namespace

bool CItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemBox;
    bool ok = true;
    // A field that fails to register does not stop the rest: the failure stays in ok, and the
    // caller hears of it at the end.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateStringField("", "Item Pattern Name", VELTO_FIELD_OFFSET(C, itemPattern)));
    add(CreateStringField("", "Good Item Pattern Name", VELTO_FIELD_OFFSET(C, goodItemPattern)));
    ApplyFieldFlags(add(CreateStringField("", "Hint On Insert Item", VELTO_FIELD_OFFSET(C, insertHint_))),
                    kFieldFlagStringEditor14);
    ApplyFieldFlags(add(CreateStringField("", "Hint text on switcher", VELTO_FIELD_OFFSET(C, switcherHint_))),
                    kFieldFlagStringEditor14);
    add(CreateBoolField("", "Auto Move On Top", VELTO_FIELD_OFFSET(C, autoMoveOnTop)));
    // The call stands to the left of "&& ok" so that it still runs after an earlier failure; the
    // other way round, one failure would skip all later events.
    for (const char* event :
         {"Good Item Inserted", "Good Item Removed", "OnCloseUp", "Item Inserted", "Item Removed", "Unfit Item Clicked"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    // FindLegacyField looks this field up by the same text, so the two names have to change
    // together.
    add(CreateReferenceVectorField<CItem>("", "Insertable Items", VELTO_FIELD_OFFSET(C, insertableItems)));
    add(CreateReferenceField<CItem>("", "Inserted item", VELTO_FIELD_OFFSET(C, insertedItem)));
    add(CreateReferenceField<CPanel>("", "m_DisplayPanel", VELTO_FIELD_OFFSET(C, displayPanel)));
    ok = AddActionGroupField(classInfo, "Events", "Item Returned") != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("InsertItem", &C::InsertItemByScript)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseObject", &C::UseObjectByScript)) && ok;
    // Registration by name is what lets an item reach these two through CallOwnerFunction, which
    // skips an owner that lacks the function.
    ok = classInfo->AddFunction(MakeFunctionDef("ItemReturnedToMap", &C::ItemReturnedToMap)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ItemFlightEnd", &C::ItemFlightEnd)) && ok;
    RegisterShutdownCallback([] { LoadedBoxes().clear(); });
    return ok;
}

CItemBox::CItemBox() { objectFlags_ |= kFirstEnterLeave; }

CItemBox::~CItemBox() = default;

bool CItemBox::MatchesPattern(const std::string& pattern, const std::string& name) {
    // The arguments change places here: this method takes the pattern first, the shared function
    // takes the name first.
    return ItemNameFitsPattern(name, pattern);
}

std::shared_ptr<CItem> CItemBox::GetInsertedItem() const { return DynamicCast<CItem>(insertedItem.Lock()); }

std::shared_ptr<CPanel> CItemBox::GetDisplayPanel() const { return DynamicCast<CPanel>(displayPanel.Lock()); }

bool CItemBox::IsGoodItem(const std::shared_ptr<CItem>& item) const {
    // A null item is not good, so an empty box has no good item and an empty pointer does not fit
    // the box.
    return item && MatchesPattern(goodItemPattern, item->GetName());
}

bool CItemBox::AcceptsItem(const std::shared_ptr<CItem>& item) const {
    if (!item)
        return false;
    // The good item gets in even when the general pattern does not cover it. The list of
    // references is the last resort, for items that neither pattern names.
    if (IsGoodItem(item) || MatchesPattern(itemPattern, item->GetName()))
        return true;
    return std::any_of(insertableItems.begin(), insertableItems.end(),
                       [&item](const reference_ptr<CItem>& insertable) { return insertable.Lock() == item; });
}

std::shared_ptr<CItemBox> CItemBox::FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const {
    if (!item)
        return nullptr;
    for (const auto& weak : LoadedBoxes()) {
        const std::shared_ptr<CItemBox> box = weak.lock();
        // The box skips itself, so inserting an item it already holds is not refused as held
        // elsewhere.
        if (box && box.get() != this && Holds(box->insertedItem, *item))
            return box;
    }
    return nullptr;
}

void CItemBox::ItemReturnedToMap() {
    if (GetInsertedItem())
        RunEventActions("Item Returned");
}

void CItemBox::ItemFlightEnd() { RefreshDisplayPanel(); }

bool CItemBox::InsertItem(std::shared_ptr<CItem> item) {
    // This test has to come first. With no insertion under way insertingItem_ locks to null as
    // well, so a null item would equal it and be reported as inserted.
    if (!item)
        return false;
    // The carried item's drop below hands it back to its owner, this box, once more.
    if (item == insertingItem_.lock())
        return true;
    // The events run scripts that may remove this box; the local reference keeps it alive until
    // the method returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!AcceptsItem(item)) {
        RunEventActions("Unfit Item Clicked");
        return false;
    }
    // An item of several copies is refused even when its name fits, and unlike an unfit item it
    // fires no event.
    if (item->GetType() == CItem::kMultiInstance)
        return false;
    // Asked before the item changes hands: a refused item keeps its owner and its flag.
    if (FindOtherBoxHolding(item))
        return false;
    // Set before the item changes hands, so that a nested call for the same item returns at the
    // top as a success instead of running the whole insertion twice.
    insertingItem_ = item;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory)
        inventory->MakeNonCollectable(item);
    else
        item->SetCollectable(false);
    // The box has to be the owner before the carry ends below, because the drop hands the item to
    // whoever owns it then.
    item->SetOwnerSlot(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()));
    // The carry ends here: a drop would send the item back to where it was picked up.
    if (inventory && inventory->GetSelectedItem() == item)
        inventory->ReleaseNonCollectable(item);
    // Cleared before the events run, so a script that inserts the item again takes the full path
    // and not the shortcut for nested calls.
    insertingItem_.reset();
    if (const std::shared_ptr<CPanel> panel = GetDisplayPanel()) {
        panel->SetTexture(item->GetBoxIcon());
        panel->FitSizeToTexture();
        // Needs the size fitted just above: a texture of 80 by 60 puts the panel at (-40, -30),
        // half its size back from the box's origin.
        panel->SetPosition({-panel->GetWidth() / 2.0f, -panel->GetHeight() / 2.0f});
        panel->SetColor(Multiply(GetColor(), item->GetColor()));
    }
    insertedItem = item;
    // Has to follow the assignment, since the panel's visibility is read from insertedItem.
    RefreshDisplayPanel();
    // A good item fires both events, its own first.
    if (IsGoodItem(item))
        RunEventActions("Good Item Inserted");
    RunEventActions("Item Inserted");
    // MoveForward is repeated until it answers false, which brings the box to the front one step
    // at a time.
    if (autoMoveOnTop)
        while (MoveForward()) {
        }
    return true;
}

bool CItemBox::TakeItemBack() {
    const std::shared_ptr<CItem> item = GetInsertedItem();
    if (!item)
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (IsGoodItem(item))
        RunEventActions("Good Item Removed");
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || !inventory->CarryNonCollectable(item))
        return false;
    // Cleared only after the inventory has agreed to carry the item; on a refusal the box still
    // holds it.
    insertedItem = reference_ptr<CItem>();
    RefreshDisplayPanel();
    RunEventActions("Item Removed");
    return true;
}

bool CItemBox::ReleaseItem() {
    const std::shared_ptr<CItem> item = GetInsertedItem();
    if (!item)
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // This event still finds the item in the box, while "Item Removed" below finds the box empty.
    if (IsGoodItem(item))
        RunEventActions("Good Item Removed");
    insertedItem = reference_ptr<CItem>();
    // The event above may have given the item a new owner already; only an owner that is still
    // this box is cleared.
    if (item->GetOwnerSlot().get() == this)
        item->SetOwnerSlot(nullptr);
    RefreshDisplayPanel();
    RunEventActions("Item Removed");
    return true;
}

void CItemBox::RefreshDisplayPanel() {
    const std::shared_ptr<CPanel> panel = GetDisplayPanel();
    if (!panel)
        return;
    const std::shared_ptr<CItem> item = GetInsertedItem();
    const bool shown = item && item->IsShownInSlot();
    // Update comes here each frame, so the panel is told only when its state really changes.
    if (panel->IsVisibleLocal() != shown)
        panel->SetVisible(shown);
}

void CItemBox::UpdateCursor() {
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    if (!cursor)
        return;
    // The name depends on the content as well as on the pointer. Whatever fills or empties the box
    // under a resting pointer has to call this again, as UseObject and UseOnObject do at their
    // end.
    if (hovered_)
        cursor->SetCursor(kCursorLayer, GetInsertedItem() ? "Hand" : "Close Up");
    else
        cursor->SetCursor(kCursorLayer, std::string());
}

void CItemBox::UseObject(const std::shared_ptr<CHierarchyObject>&) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // One click has two meanings: a full box gives its item back, an empty one runs the close-up
    // event. The argument plays no part.
    if (GetInsertedItem())
        TakeItemBack();
    else
        RunEventActions("OnCloseUp");
    UpdateCursor();
}

void CItemBox::UseOnObject(std::shared_ptr<CHierarchyObject> used) {
    const std::shared_ptr<CItem> item = DynamicCast<CItem>(used);
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!AcceptsItem(item)) {
        RunEventActions("Unfit Item Clicked");
        return;
    }
    const std::shared_ptr<CItem> held = GetInsertedItem();
    // A collectable item goes into an empty box only; with something inside, nothing happens. A
    // non-collectable one is exchanged for a different item inside, and otherwise simply inserted.
    if (item->IsCollectable()) {
        if (held)
            return;
        InsertItem(item);
    } else if (held && held != item) {
        // Exchange: the used item goes in, the one inside onto the pointer.
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        // With a key inside and a coin on the pointer, the coin is released first to free the
        // pointer, then the key is carried, the coin's place becomes the key's owner, and the coin
        // goes in. The place is looked up before the coin gets its new owner.
        if (inventory && inventory->ReleaseNonCollectable(item)) {
            const std::shared_ptr<CHierarchyObject2D> place = FindItemPlace(item);
            if (TakeItemBack()) {
                held->SetOwnerSlot(place);
                InsertItem(item);
            } else {
                // The inventory would not carry the held item, which is still in insertedItem.
                // Inserting it again sets its owner, flag and picture anew and runs the inserted
                // events once more.
                InsertItem(held);
            }
        }
    } else {
        InsertItem(item);
    }
    UpdateCursor();
}

void CItemBox::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CGameObject::MouseClick(button, position);
    // A left click and a tap do the same; other buttons end with the base class.
    if (button == kClickLeft || button == kClickTap)
        UseObject(nullptr);
}

void CItemBox::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    hovered_ = true;
    UpdateCursor();
}

void CItemBox::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    hovered_ = false;
    UpdateCursor();
}

void CItemBox::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // A full box asks for a grab, and with touch also for a drag; an empty one asks for a tap,
    // which leads to its close-up.
    const bool holds = GetInsertedItem() != nullptr;
    if (CoreInputHasTouch() && holds)
        kinds.insert(kGestureDrag);
    kinds.insert(holds ? kGestureGrab : kGestureTap);
}

namespace {

std::shared_ptr<CInventory> Inventory() { return CInventory::GetInstance(); }

} // namespace

void CItemBox::DragStart(SDragGestureEventInfo& info) {
    // The box keeps no gesture state of its own. The inventory gets the source widget and the
    // inserted item at the start, and that item is null for an empty box.
    if (const auto inventory = Inventory())
        inventory->ItemDragStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetInsertedItem());
}

void CItemBox::DragUpdate(SDragGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemDragUpdate(info);
}

void CItemBox::DragEnd(SDragGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemDragEnd(info);
}

void CItemBox::DragCancel(SDragGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemDragCancel(info);
}

void CItemBox::GrabStart(SGrabGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemGrabStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetInsertedItem());
}

void CItemBox::GrabUpdate(SGrabGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemGrabUpdate(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

void CItemBox::GrabEnd(SGrabGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemGrabEnd(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

void CItemBox::GrabCancel(SGrabGestureEventInfo& info) {
    if (const auto inventory = Inventory())
        inventory->ItemGrabCancel(info);
}

void CItemBox::Update(float seconds) {
    CGameObject::Update(seconds);
    // Asked anew each frame, so the panel follows a change in the item's IsShownInSlot that nobody
    // reports to the box.
    RefreshDisplayPanel();
}

void CItemBox::UpdateGfxObjects() {
    CGameObject::UpdateGfxObjects();
    const std::shared_ptr<CPanel> panel = GetDisplayPanel();
    const std::shared_ptr<CItem> item = GetInsertedItem();
    // InsertItem sets this colour once; repeating it here lets a later fade or tint of the box or
    // the item reach the panel.
    if (panel && item)
        panel->SetColor(Multiply(GetColor(), item->GetColor()));
}

void CItemBox::OnLoaded() {
    CGameObject::OnLoaded();
    // Entered before the early returns, so boxes in the editor and boxes that already have a panel
    // are listed too.
    LoadedBoxes().push_back(std::static_pointer_cast<CItemBox>(GetSelf()));
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || GetDisplayPanel())
        return;
    const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(hierarchy->NewObject(kDisplayPanelName, "CPanel", GetSelf()));
    if (!panel)
        return;
    displayPanel = panel;
    panel->SetWidth(GetWidth());
    panel->SetHeight(GetHeight());
    // Without this the panel, which covers the box, could take the clicks meant for it.
    panel->SetNoInput(true);
    panel->SetPosition({-GetWidth() / 2.0f, -GetHeight() / 2.0f});
    panel->SetAlphaBlendMode(1);
    panel->SetVisible(false);
}

bool CItemBox::AcceptsSelectedItem() const {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Once the good item is inside, no selected item is wanted. Items that merely fit the general
    // pattern do not count here, although InsertItem would take them.
    if (!inventory || HasGoodItem())
        return false;
    return IsGoodItem(inventory->GetSelectedItem());
}

void CItemBox::CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>& items) {
    if (std::shared_ptr<CItem> item = GetInsertedItem())
        items.push_back(std::move(item));
}

std::shared_ptr<CHierarchyObject> CItemBox::GetBoxItem() const { return GetInsertedItem(); }

bool CItemBox::InsertItemIntoBox(const std::shared_ptr<CHierarchyObject>& item) {
    // An object that is no item casts to null, which InsertItem refuses.
    return InsertItem(DynamicCast<CItem>(item));
}

bool CItemBox::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                     std::vector<std::string>& list, const std::string& characters) {
    if (propertyName == "Hint On Insert Item" || propertyName == "Hint text on switcher") {
        list.push_back("BlackBar" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CItemBox::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font)) {
        list.emplace_back(font, "Hint On Insert Item");
        list.emplace_back(font, "Hint text on switcher");
    }
}

std::shared_ptr<CClassField> CItemBox::FindLegacyField(const std::string& name, const std::string& group,
                                                       bool& outWhole) const {
    constexpr std::string_view kLegacy = "Insertable Item ";
    // Takes exactly one digit from 1 to 8 after the 16 characters of the prefix: "Insertable Item
    // 3" leads to the list field, while "Insertable Item 10" goes to the base class. All eight old
    // names share that one list.
    if (group.empty() && name.size() == kLegacy.size() + 1 && name.compare(0, kLegacy.size(), kLegacy) == 0 &&
        name.back() >= '1' && name.back() <= '8') {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField("Insertable Items");
    }
    return CGameObject::FindLegacyField(name, group, outWhole);
}

bool IsItemInActiveBox(const CItem& item) {
    for (const auto& weak : LoadedBoxes()) {
        const std::shared_ptr<CItemBox> box = weak.lock();
        if (box && Holds(box->insertedItem, item) && box->IsActive())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<CItemBox>> GetLoadedItemBoxes() {
    // Hands out strong references in a list of its own, so a caller can load or remove boxes while
    // walking it; the shared list could reallocate under such a loop.
    std::vector<std::shared_ptr<CItemBox>> boxes;
    for (const auto& weak : LoadedBoxes())
        if (std::shared_ptr<CItemBox> box = weak.lock())
            boxes.push_back(std::move(box));
    return boxes;
}

} // namespace Velto
