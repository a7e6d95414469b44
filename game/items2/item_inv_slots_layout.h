#pragma once
// CItemInvSlotsLayout: the ordered list of an item inventory's slots; the inventory tries its
// slots in this order. The base builds and places nothing (the tool and interactive list
// layouts do): it attaches itself to an inventory, clears its slots and lists their items.
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace Velto {

class CItemV2Instance;
class CItemV2Inventory;
class CItemV2InvSlot;

class CItemInvSlotsLayout : public CWidget {
public:
    using SlotList = std::vector<reference_ptr<CItemV2InvSlot>>;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Takes the inventory's size and pivot and never takes input; an empty inventory only
    // clears the reference and answers false.
    virtual bool AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory);
    // Detaches, destroys the instances its slots still hold (so none stays registered and
    // alive until the deletion runs), deletes the slots and empties the list.
    virtual void ClearSlots();
    virtual bool BuildSlots() { return false; }
    virtual void OnSlotsChanged() {}
    virtual SlotList& GetSlots() { return slots; }
    // Appends the instance of each occupied slot in order; whether any was.
    virtual bool CollectItems(std::vector<std::shared_ptr<CItemV2Instance>>& list);

    std::shared_ptr<CItemV2Inventory> GetInventory() const;

    reference_ptr<CItemV2Inventory> inventory;
    SlotList slots;
};

} // namespace Velto
