#pragma once
// The item list of an interactive hidden-object game: an item inventory whose slots stand for
// the objects to find. Each slot shows its object's help picture until the object, collected
// from the scene, flies in. The list shows one game at a time, builds that game's row of slots
// once and hands it back to the game while the game's scene is away.
#include "game/items2/item_inv_slots_layout.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"
#include "scripting/action_logic.h"

#include <memory>

namespace Velto {

class CIHOSInstance;

// A findable object; "Listed" objects enter the list by themselves.
class CIHOSItemDef : public CItemV2Def {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The fly effect of the registered list, whatever its class.
    std::shared_ptr<CHierarchyObject> GetFlyFxTemplate() const override;
    // The registered list when it is an interactive one.
    std::shared_ptr<CHierarchyObject> GetDefaultInventory() const override;
    std::shared_ptr<CItemV2Instance> CreateInstanceObject() override;
    virtual void SetListed(bool on) { listed = on; }
    virtual bool IsListed() const { return listed; }

    bool listed = true;
};

class CIHOSItemInstance : public CItemV2Instance {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Only out of a list slot.
    bool CanBeTaken() const override;
    // When the list would take it now.
    bool CanBeStored() const override;

    bool assignedToSlot = false;
};

class CIHOSItemSlot : public CItemV2InvSlot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ClearHelpAppearance();
    // Stores the definition and shows its help picture (state 3) scaled to the slot.
    void SetSlotDefinition(const std::shared_ptr<CIHOSItemDef>& definition);
    std::shared_ptr<CIHOSItemDef> GetSlotDefinition() const { return slotDefinition.Lock(); }
    std::shared_ptr<CItemV2Appearance> GetHelpAppearance() const { return helpAppearance.Lock(); }

    // A waiting slot names its object beside the pointer.
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // Any object of the list dropped here only counts as handled.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) override;
    // The slot is free again and the list refills.
    void NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    // Only an object of its own definition.
    bool CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                       bool ignoreCurrentOwner) const override;
    bool CanInsertItem(const std::shared_ptr<CItemV2Instance>& instance) const override;
    bool HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const override;
    using CItemV2InvSlot::HoldsItem;
    // Only to another findable object; the old definition comes back on failure.
    bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition) override;
    bool InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    // A transfer away frees the slot.
    bool TransferItem(const std::shared_ptr<CItemV2Instance>& instance, const std::shared_ptr<CItemV2Owner>& target,
                      bool animate, bool allowSwap) override;

    reference_ptr<CIHOSItemDef> slotDefinition;
    reference_ptr<CItemV2Appearance> helpAppearance;
};

// "Items Count" cells in one row across the list.
class CIHOSSlotsLayout : public CItemInvSlotsLayout {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool BuildSlots() override;
};

class CIHOSInventory : public CItemV2Inventory, public IIHOSInventoryTarget {
public:
    static constexpr int kKind = 1;
    static constexpr const char* kLayoutName = "__Layout";
    static constexpr const char* kSlotName = "InvItemSlot";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The registered list when it is an interactive one.
    static std::shared_ptr<CIHOSInventory> GetRegistered();

    CIHOSInventory() : CItemV2Inventory(kKind) {}

    // False for another game while one is shown; true and nothing changes for the same game.
    virtual bool BeginRound(const std::shared_ptr<CIHOSInstance>& game);
    // Free slots take the game's unassigned listed objects in pickup order.
    virtual void RefreshList();
    virtual int GetItemsCount() const;
    // The game ends, its layout goes and the list hides.
    virtual void EndRound();
    // The first free slot takes the definition, listed or not.
    virtual bool AddToList(const std::shared_ptr<CIHOSItemDef>& definition);

    std::shared_ptr<CIHOSInstance> GetGame() const { return game_.lock(); }

    void OnEnter() override;
    void OnLeave() override;
    void OnItemArrived(const std::shared_ptr<CItemV2Instance>& instance) override;
    void OnFirstLoad() override;
    bool AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    bool IsInitialized() const override { return !game_.expired(); }
    void FinishCurrentInstance() override { EndRound(); }

private:
    std::weak_ptr<CIHOSInstance> game_;
};

// Puts one definition into the running list at once.
class CAddToIHOSListAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CIHOSItemDef> definition;
};

// Switches a definition's "Listed" and refreshes the list of the action's own hierarchy.
class CChangeIHOSListedStateAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CIHOSItemDef> definition;
    bool listed = true;
};

} // namespace Velto
