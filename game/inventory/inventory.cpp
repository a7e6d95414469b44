/*
 * Keeps track of which item sits in which slot and which one the pointer carries, and publishes
 * the bar as the game's inventory. A collected item goes through OnCollected to a free slot, with
 * the strip scrolled if that slot is out of view. On the way out, PutDownItem and RemoveItem first
 * detach the item from the pointer, then empty its slot, then close the gaps. The carried item and
 * its source slot are weak references, so neither is kept alive by being carried.
 */
#include "game/inventory/inventory.h"

#include "game/hud/new_object_panel.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CInventory, CInventoryBase, "CInventory", 0);

namespace {

// Main thread only.
std::weak_ptr<CInventory>& InventorySlot() {
    // Weak, so the global access does not prolong the inventory's life and the place frees itself
    // when the inventory is destroyed.
    static std::weak_ptr<CInventory> instance;
    return instance;
}

} // namespace

bool CInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInventory;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // AddField is evaluated before ok, so one failed field does not keep the later ones from
        // being registered.
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    add(CreateReferenceField<CHierarchyObject>("", "Item panel", VELTO_FIELD_OFFSET(C, itemPanel_)));
    add(CreateBoolField("", "Show on object collect", VELTO_FIELD_OFFSET(C, showOnCollect_)));
    add(CreateBoolField("", "Property Player Can Drop Item", VELTO_FIELD_OFFSET(C, playerCanDrop_)));
    add(CreateFloatField("Item Flight", "Averange Speed", VELTO_FIELD_OFFSET(C, averageSpeed_)));
    add(CreateFloatField("Item Flight", "Speed sin multipler", VELTO_FIELD_OFFSET(C, speedMultiplier_)));
    add(CreateFloatField("Item Flight", "Min flight time", VELTO_FIELD_OFFSET(C, minFlightTime_)));
    add(CreateFloatField("Item Flight", "Start Scale", VELTO_FIELD_OFFSET(C, startScale_)));
    add(CreateFloatField("", "Pause time", VELTO_FIELD_OFFSET(C, pauseTime_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Pause position", VELTO_FIELD_OFFSET(C, pausePosition_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Panel start position",
                                                 VELTO_FIELD_OFFSET(C, panelStartPosition_)));
    add(CreateReferenceField<CHierarchyObject>("", "Particle", VELTO_FIELD_OFFSET(C, particle_)));
    add(CreateReferenceField<CHierarchyObject>("", "Flight end Particle", VELTO_FIELD_OFFSET(C, flightEndParticle_)));
    add(CreateStringField("Item Label", "Font", VELTO_FIELD_OFFSET(C, font_)));
    add(CreateColorField("Item Label", "Color", VELTO_FIELD_OFFSET(C, counterColor_)));
    add(CreateColorField("Item Label", "Completed Color", VELTO_FIELD_OFFSET(C, completedCounterColor_)));
    add(CreateStringField("Item Label", "Item Count Charset", VELTO_FIELD_OFFSET(C, counterCharset_)));
    add(CreateFloatField("", "Inv Up Time After Hint", VELTO_FIELD_OFFSET(C, hintOpenTime_)));
    add(CreateFloatField("", "Item drag time over ZS to open", VELTO_FIELD_OFFSET(C, dragTimeOverZoomSwitcher_)));
    add(CreateFloatField("", "Bad item drag time over ZS to open",
                         VELTO_FIELD_OFFSET(C, badDragTimeOverZoomSwitcher_)));
    add(CreateBoolField("", "Dragged item highlight over AE", VELTO_FIELD_OFFSET(C, highlightOverActiveElement_)));
    for (const char* event : {"OnItemPickFromInv", "OnItemDropToInv", "OnHint"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    // Objects that must hear of a pick-up (a running flashlight) connect to it.
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnItemPickFromInv")) != nullptr && ok;
    // Scripts use the quoted names, which differ from the method name here; renaming the method is
    // harmless to them, changing the string is not.
    ok = classInfo->AddFunction(MakeFunctionDef("DropSelected", &C::DropSelectedItem)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDropAnimEnded", &C::OnDropAnimEnded)) && ok;
    return ok;
}

CInventory::CInventory() = default;

CInventory::~CInventory() = default;

std::shared_ptr<CInventory> CInventory::GetInstance() { return InventorySlot().lock(); }

void CInventory::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    // Detaching with an empty hierarchy does not clear the current instance: GetInstance keeps
    // answering with this object until it is destroyed.
    CInventoryBase::SetHierarchy(hierarchy);
    // A second inventory never replaces a live first one.
    if (hierarchy && InventorySlot().expired())
        InventorySlot() = std::static_pointer_cast<CInventory>(GetSelf());
}

void CInventory::OnCreated(bool createdWhileLoading) {
    // The editor's declaration of the item sounds joins with the mechanics-sound table.
    CInventoryBase::OnCreated(createdWhileLoading);
}

namespace {

std::shared_ptr<CInventorySlot> AsInventorySlot(const std::shared_ptr<CSlotBase>& slot) {
    return DynamicCast<CInventorySlot>(slot);
}

} // namespace

std::shared_ptr<CInventorySlot> CInventory::FindFreeSlot() {
    // Sorting comes first so that the first empty slot found is also the first in strip order.
    SortSlots();
    for (const auto& slot : slots_) {
        const std::shared_ptr<CInventorySlot> candidate = AsInventorySlot(slot);
        if (candidate && !candidate->HasItem())
            return candidate;
    }
    // Reached when no slot is free. The cast gives empty if the new slot is missing or is not a
    // CInventorySlot, and callers must check for that.
    return AsInventorySlot(CreateSlot());
}

bool CInventory::OnCollected(const std::shared_ptr<CItem>& item) {
    if (!item)
        return false;
    // Event actions can run arbitrary script work; this reference keeps the inventory alive until
    // the method has finished with its members.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnCollected");
    if (item->GetObjectState() > CItem::kInWorld) {
        // One more piece or copy of an item the bar holds already.
        item->AddPendingPiece();
        if (const auto slot = DynamicCast<CSlotBase>(item->GetInventorySlot()))
            ShowSlot(slot, 0.0f);
        return true;
    }
    if (!item->IsCollectable())
        return CarryNonCollectable(item);
    TimedOpen();
    const std::shared_ptr<CInventorySlot> slot = FindFreeSlot();
    if (!slot)
        return false;
    // FindFreeSlot may have just added a slot after its own sort. The index below has to be the
    // slot's place in the strip, so the order is restored before the search.
    SortSlots();
    const auto found = std::find(slots_.begin(), slots_.end(), slot);
    const std::int32_t index = static_cast<std::int32_t>(found - slots_.begin());
    std::int32_t scroll = 0;
    const bool inView = IsSlotInView(slot, true);
    if (!inView && found != slots_.end()) {
        // Looks for the nearest visible slot to the left. If slot 6 is the target and slot 4 is
        // the last one in view, scroll becomes 2, which brings slot 6 to where slot 4 was. If
        // nothing to the left is in view, scroll stays 0 and the strip does not move.
        for (std::int32_t left = index - 1; left >= 0; --left) {
            if (IsSlotInView(slots_[static_cast<std::size_t>(left)], true)) {
                scroll = index - left;
                break;
            }
        }
    }
    // A refusal returns before a piece is counted or the strip is moved.
    if (!slot->PutItem(item))
        return false;
    if (showOnCollect_)
        TimedOpen();
    item->AddPendingPiece();
    // Uses the visibility measured before the item was put in. The whole range of slots moves
    // together, so their spacing is unchanged.
    if (!inView && scroll != 0)
        MoveSlotsLeft(0, static_cast<std::int32_t>(slots_.size()) - 1, scroll);
    return true;
}

bool CInventory::IsHeldByABox(const std::shared_ptr<CItem>& item) const {
    // Without this check an empty item would compare equal to the content of an empty box.
    if (!item)
        return false;
    for (const std::shared_ptr<CItemBox>& box : GetLoadedItemBoxes())
        if (box->GetInsertedItem() == item)
            return true;
    return false;
}

bool CInventory::PutBoxedItemIntoBar(const std::shared_ptr<CItem>& item) {
    if (!item)
        return false;
    // An item already in a slot counts as success, so a repeated call does not place it twice.
    if (item->GetInventorySlot())
        return true;
    // The slot is secured before any box is opened: when the bar is full, the item stays in its
    // box.
    const std::shared_ptr<CInventorySlot> slot = FindFreeSlot();
    if (!slot)
        return false;
    // An item a box holds leaves the box, or it would be in two places and no box would take it.
    for (const std::shared_ptr<CItemBox>& box : GetLoadedItemBoxes())
        if (box->GetInsertedItem() == item)
            box->ReleaseItem();
    return slot->PutItem(item);
}

std::vector<std::shared_ptr<CItem>> CInventory::GetItems() const {
    std::vector<std::shared_ptr<CItem>> items;
    AppendItems(items);
    return items;
}

// Adds to whatever the list already holds, so a caller that reuses one must clear it first. Items
// come in the current order of the slots, without a sort; empty slots and slots of another kind
// are skipped.
void CInventory::AppendItems(std::vector<std::shared_ptr<CItem>>& out) const {
    for (const auto& slot : slots_) {
        if (const std::shared_ptr<CInventorySlot> held = AsInventorySlot(slot)) {
            if (std::shared_ptr<CItem> item = held->GetItem())
                out.push_back(std::move(item));
        }
    }
}

bool CInventory::OverrideDragUse(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideTapUse(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideTapSelect(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideDragSelect(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
std::shared_ptr<CHierarchyObject> CInventory::GetItemPanel() const { return itemPanel_.Lock(); }
void CInventory::PresentInItemPanel(const std::shared_ptr<CItem>& item, const ItemEventRecord& request) {
    // With the panel unset, gone or of another class, the request is dropped and nothing is shown.
    if (const auto panel = DynamicCast<CNewObjectPanel>(itemPanel_.Lock()))
        panel->ShowNewObject(item, request);
}
bool CInventory::HasFlyingSlotItem() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) {
        const std::shared_ptr<CInventorySlot> held = AsInventorySlot(slot);
        return held && held->IsItemFlying();
    });
}

void CInventory::ShowItemHint(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The strip is moved to the item before the bar opens, and the actions run last, when both
    // have been asked for.
    ShowItem(item);
    TimedOpen();
    RunEventActions("OnHint");
}

void CInventory::DropSelectedItem() { DropItem(false, false); }

void CInventory::LetGoIfCarried(const std::shared_ptr<CItem>& item) {
    // An empty item would match an empty pointer and clear the HUD for nothing; PutDownItem and
    // RemoveItem rule that out before they call.
    if (item != GetSelectedItem())
        return;
    ClearDragInputFilter();
    selectedItem_.reset();
    // CanCloseNow tests this reference, so one left behind would keep the bar from closing while
    // that slot exists.
    sourceSlot_.reset();
    // The cursor and the drag panel let the item go; not through the override, which
    // stands for the whole display of the carried item.
    CInventory::SetDraggedItemVisible(false);
    if (IGameHud* hud = GetGameHud()) {
        hud->HideCursorText();
        hud->SetContextObject(nullptr);
    }
}

void CInventory::PutDownItem(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    LetGoIfCarried(item);
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetOwnerSlot());
    // The link must hold from both sides. A slot that now holds another item is left untouched,
    // though the pointer has let this item go by then.
    if (!slot || slot->GetItem() != item)
        return;
    slot->TakeItem();
    item->SetOwnerSlot(nullptr);
    item->SetObjectState(CItem::kInWorld);
    // Runs after the slot is emptied, so the relayout sees the gap it has to close.
    RelayoutSlots();
}

void CInventory::RemoveItem(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    LetGoIfCarried(item);
    // Read before UseUp, so the slot is still at hand below even if using the item up changes its
    // owner.
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetOwnerSlot());
    item->UseUp();
    // The last copy used up leaves its slot.
    const std::int32_t state = item->GetObjectState();
    if (slot && slot->GetItem() == item && (state == CItem::kGone || state == CItem::kInWorld))
        slot->TakeItem();
    RelayoutSlots();
}

std::shared_ptr<CHierarchyObject> CInventory::GetCarriedItem() const { return GetSelectedItem(); }

bool CInventory::InsertItem(const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CItem> inserted = DynamicCast<CItem>(item);
    // The argument is now a CItem pointer, which selects the other overload; this one does not
    // call itself.
    return inserted && InsertItem(inserted);
}

void CInventory::RemoveItemFromInventory(const std::shared_ptr<CHierarchyObject>& item) {
    // An object that is not an item casts to empty, which RemoveItem ignores.
    RemoveItem(DynamicCast<CItem>(item));
}

void CInventory::OnDropAnimEnded() { PlayNamedSound("Item_Putting_in_Inventory"); }

bool CInventory::CanCloseNow() const {
    // Besides the base's consent, nothing may be out of its slot, no item may be flying in, and
    // the hold-open time must have run out. A source slot that was destroyed no longer counts.
    return CInventoryBase::CanCloseNow() && sourceSlot_.expired() && !HasFlyingSlotItem() && keepOpenTime_ <= 0.0f;
}

bool CInventory::IsAnimating() const { return HasSelectedItem() || CInventoryBase::IsAnimating(); }

void CInventory::StopAnimations() {
    // The base stops its animations first, so this call cannot cut short a motion that the drop
    // below starts.
    CInventoryBase::StopAnimations();
    if (HasSelectedItem())
        DropItem(false, false);
}

} // namespace Velto
