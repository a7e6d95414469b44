#pragma once
// Tools: items of the second item system kept in an inventory of their own (kind 2) with one
// designer-placed slot per tool. A tool slot takes only its own tool; once that tool is used up
// or taken away the slot is spent and takes none. The tool inventory makes its layout itself on
// its first load, listing the designer's "Tool Slots".
#include "game/items2/item_inv_slots_layout.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"

#include <memory>
#include <vector>

namespace Velto {

class CToolItemSlot;

// Its instances go to the tool inventory.
class CToolItemDef : public CItemV2Def {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The inventory of kind 2 when it is a tool inventory; empty otherwise.
    std::shared_ptr<CHierarchyObject> GetDefaultInventory() const override;
};

class CToolInventory : public CItemV2Inventory {
public:
    static constexpr int kKind = 2;
    static constexpr const char* kLayoutName = "__SlotLayout";
    using ToolSlotList = std::vector<reference_ptr<CToolItemSlot>>;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CToolInventory() : CItemV2Inventory(kKind) {}

    // Makes "__SlotLayout", attaches it, is initialized and binds the tool slots.
    void OnFirstLoad() override;
    bool AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    virtual ToolSlotList& GetToolSlots() { return toolSlots; }

    ToolSlotList toolSlots;
};

class CToolItemSlot : public CItemV2InvSlot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // An empty slot with a tool names it beside the pointer.
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // Its own tool is spent with it: the slot takes none afterwards.
    void NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    // Only instances of its tool.
    bool CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                       bool ignoreCurrentOwner) const override;
    // Only to another tool; the old tool comes back when the redefinition fails.
    bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition) override;
    bool InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    // A tool taken away leaves the slot spent.
    bool TransferItem(const std::shared_ptr<CItemV2Instance>& instance, const std::shared_ptr<CItemV2Owner>& target,
                      bool animate, bool allowSwap) override;

    std::shared_ptr<CToolItemDef> GetToolDefinition() const { return toolDefinition.Lock(); }

    reference_ptr<CToolItemDef> toolDefinition;
};

// Builds nothing: its slots are the tool inventory's "Tool Slots".
class CToolSlotsLayout : public CItemInvSlotsLayout {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Only a tool inventory; any other counts as none.
    bool AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory) override;
    void ClearSlots() override {}
    bool BuildSlots() override { return true; }
    // The attached tool inventory's slots, else its own list.
    SlotList& GetSlots() override;

private:
    SlotList toolSlots_;
};

} // namespace Velto
