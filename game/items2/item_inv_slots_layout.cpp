/*
 * Ties a list of slots to an inventory and empties it again. AttachToInventory records the
 * inventory and copies its size and pivot, ClearSlots undoes the tie and deletes the slots, and
 * CollectItems reads what they hold. The entries are references that must be locked before use,
 * since a slot can be gone while its entry stays.
 */
#include "game/items2/item_inv_slots_layout.h"

#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemInvSlotsLayout, CWidget, "CItemInvSlotsLayout", 0);

bool CItemInvSlotsLayout::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemInvSlotsLayout;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CItemV2Inventory>(
                                  "", "Inventory", VELTO_FIELD_OFFSET(C, inventory))),
                              kFieldFlagReported) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(
                             CreateReferenceVectorField<CItemV2InvSlot>("", "Slots", VELTO_FIELD_OFFSET(C, slots))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

std::shared_ptr<CItemV2Inventory> CItemInvSlotsLayout::GetInventory() const { return inventory.Lock(); }

bool CItemInvSlotsLayout::AttachToInventory(const std::shared_ptr<CItemV2Inventory>& target) {
    // Stored before the test, so a null target detaches and leaves size and pivot as they were.
    inventory = target;
    if (!target)
        return false;
    SetWidth(target->GetWidth());
    SetHeight(target->GetHeight());
    SetPivot(target->GetPivot());
    SetNoInput(true);
    return true;
}

void CItemInvSlotsLayout::ClearSlots() {
    inventory = std::shared_ptr<CItemV2Inventory>();
    // The list is moved out first, so anything that looks at slots while the deletions run finds
    // it empty; clear() makes that certain for a moved-from vector.
    const SlotList cleared = std::move(slots);
    slots.clear();
    for (const reference_ptr<CItemV2InvSlot>& reference : cleared) {
        const std::shared_ptr<CItemV2InvSlot> slot = reference.Lock();
        if (!slot)
            continue;
        DestroyItemInstance(slot->GetInstance());
        if (CHierarchy* hierarchy = slot->GetOwningHierarchy())
            hierarchy->DeleteObject(slot);
    }
}

bool CItemInvSlotsLayout::CollectItems(std::vector<std::shared_ptr<CItemV2Instance>>& list) {
    bool appended = false;
    // Earlier entries in the list are kept and the answer speaks only of this call: with three
    // slots and the middle one empty, two instances are appended.
    for (const reference_ptr<CItemV2InvSlot>& reference : GetSlots()) {
        const std::shared_ptr<CItemV2InvSlot> slot = reference.Lock();
        if (std::shared_ptr<CItemV2Instance> held = slot ? slot->GetInstance() : nullptr) {
            list.push_back(std::move(held));
            appended = true;
        }
    }
    return appended;
}

} // namespace Velto
