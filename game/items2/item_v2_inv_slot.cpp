/*
 * Relays what happens to one slot's item to the inventory the slot belongs to. Each notification
 * override runs the CItemV2Owner step first and then, if the inventory reference resolves, calls
 * the inventory's matching operation with this slot as the first argument. A slot without an
 * inventory still does the owner's work and plays its sounds. TryUseItem sorts a dropped item into
 * marking, transfer or insertion, and InsertItem sets the widget's input flags once the owner has
 * taken the item.
 */
#include "game/items2/item_v2_inv_slot.h"

#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_widget.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemV2InvSlot, CItemV2Owner, "CItemV2InvSlot", 0);

bool CItemV2InvSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CItemV2Inventory>(
                               "", "Inventory", VELTO_FIELD_OFFSET(CItemV2InvSlot, inventory))),
                           kFieldFlagReported) != nullptr;
}

// The inventory's calls take a shared pointer, so a raw this would not do. The unchecked cast
// holds because GetSelf is this very object.
std::shared_ptr<CItemV2InvSlot> CItemV2InvSlot::SelfSlot() {
    return std::static_pointer_cast<CItemV2InvSlot>(GetSelf());
}

std::shared_ptr<CItemV2Inventory> CItemV2InvSlot::GetInventory() const { return inventory.Lock(); }

void CItemV2InvSlot::SetInventory(const std::shared_ptr<CItemV2Inventory>& owner) { inventory = owner; }

void CItemV2InvSlot::NotifyItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemWidgetPicked(widget);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemWidgetPicked(SelfSlot(), widget);
    // The sound depends on the widget alone, so a slot without an inventory plays it too.
    if (widget)
        PlayNamedSound(kPickSound);
}

void CItemV2InvSlot::NotifyItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemWidgetDropped(widget);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemWidgetDropped(SelfSlot(), widget);
}

void CItemV2InvSlot::NotifyItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemWidgetClicked(widget);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemWidgetClicked(SelfSlot(), widget);
}

void CItemV2InvSlot::NotifyItemUsed(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemUsed(widget);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemUsed(SelfSlot(), widget);
}

void CItemV2InvSlot::NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemWidgetAnimationEnd(widget);
    // Locked once for both calls below: the shared pointer keeps the inventory alive for
    // OnItemArrived even if a handler lets go of it during the first call.
    const std::shared_ptr<CItemV2Inventory> owner = GetInventory();
    if (owner)
        owner->NotifyItemWidgetAnimationEnd(SelfSlot(), widget);
    // The handlers have already been told by now; only the arrival and the sound need a widget,
    // since the instance is read from it.
    if (!widget)
        return;
    if (owner)
        owner->OnItemArrived(widget->GetInstance());
    PlayNamedSound(kPutSound);
}

void CItemV2InvSlot::NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget) {
    CItemV2Owner::NotifyItemWidgetAnimationStart(widget);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemWidgetAnimationStart(SelfSlot(), widget);
}

void CItemV2InvSlot::NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) {
    CItemV2Owner::NotifyItemDestroyed(instance);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemDestroyed(SelfSlot(), instance);
}

void CItemV2InvSlot::NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) {
    CItemV2Owner::NotifyItemTransfered(instance);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemTransfered(SelfSlot(), instance);
}

void CItemV2InvSlot::NotifyItemInserted(const std::shared_ptr<CItemV2Instance>& instance) {
    CItemV2Owner::NotifyItemInserted(instance);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemInserted(SelfSlot(), instance);
}

// The inventory hears of the release after the owner's own release has returned, so a handler that
// asks the slot sees the state that release left.
void CItemV2InvSlot::ReleaseInstance(const std::shared_ptr<CItemV2Instance>& instance) {
    CItemV2Owner::ReleaseInstance(instance);
    if (const std::shared_ptr<CItemV2Inventory> owner = GetInventory())
        owner->NotifyItemReleased(SelfSlot(), instance);
}

// The same test, with the same two flags, that CItemV2Inventory::AcceptsItem puts to each slot.
// Change both together, or slot and inventory will disagree on what fits.
bool CItemV2InvSlot::HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const {
    return CanAcceptItem(instance, false, true);
}

bool CItemV2InvSlot::InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    if (!CItemV2Owner::InsertItem(instance, animate))
        return false;
    // Reached only after a successful insert, so a refused item keeps its widget's flags. Without
    // a widget the insert still counts as done.
    if (const std::shared_ptr<CItemV2Widget> widget = GetWidget()) {
        widget->SetAllowClick(false);
        widget->SetAllowDrag(true);
        widget->SetAllowGrab(true);
    }
    return true;
}

bool CItemV2InvSlot::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(item);
    // An empty pointer or an object of another class casts to empty and is refused here.
    if (!instance || !HoldsItem(instance))
        return false;
    // Must come before the owner branch: the slot's own instance has this slot as owner and would
    // otherwise be transferred from the slot to itself.
    if (instance == GetInstance()) {
        instance->MarkNew();
        return true;
    }
    // An owned item goes through its present owner's TransferItem, so that owner takes part in the
    // move; a direct InsertItem is left for items without one.
    if (const std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner())
        return owner->TransferItem(instance, std::static_pointer_cast<CItemV2Owner>(GetSelf()), true, false);
    return InsertItem(instance, true);
}

} // namespace Velto
