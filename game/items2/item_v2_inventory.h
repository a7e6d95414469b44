#pragma once
// CItemV2Inventory: the widget that holds items of the second item system in the slots of its
// slot layout, tried in the layout's order. Each inventory registers itself under its kind
// (0 the item inventory, 1 the interactive hidden-object list, 2 the tools); the first live
// one of a kind keeps the entry. It passes its slots' item notifications on to its event
// handlers, reports each collected item, and fits itself between two objects on first load.
#include "game/inventory/item_v2_peers.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/item_v2.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CInventoryEventHandler;
class CItemInvSlotsLayout;
class CItemV2Def;
class CItemV2Instance;
class CItemV2InvSlot;
class CItemV2Widget;
class CParticleEffect2D;

class CItemV2Inventory : public CWidget, public IItemV2InventoryTarget, public IItemV2InventoryPeer {
public:
    static constexpr int kKinds = 3;
    static constexpr const char* kSlotTemplateName = "_Slot_Template";
    static constexpr const char* kSlotTemplateTexture = "_whiteTex.png";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty above 2 and while no inventory of the kind lives.
    static std::shared_ptr<CItemV2Inventory> GetRegisteredInventory(int kind);

    CItemV2Inventory() = default;

    // A slot's item widget finished its flight into the slot.
    virtual void OnItemArrived(const std::shared_ptr<CItemV2Instance>&) {}
    // Once, on the first load in a playing hierarchy: the width between the snap objects.
    virtual void OnFirstLoad();
    virtual void OnFirstEnter() {}

    // Passed on to every handler in order; destroyed, transferred and inserted also tell the
    // layout that its slots changed.
    virtual void NotifyItemWidgetPicked(const std::shared_ptr<CItemV2InvSlot>& slot,
                                        const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2InvSlot>& slot,
                                              const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2InvSlot>& slot,
                                                const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetDropped(const std::shared_ptr<CItemV2InvSlot>& slot,
                                         const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetClicked(const std::shared_ptr<CItemV2InvSlot>& slot,
                                         const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemUsed(const std::shared_ptr<CItemV2InvSlot>& slot, const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemDestroyed(const std::shared_ptr<CItemV2InvSlot>& slot,
                                     const std::shared_ptr<CItemV2Instance>& instance);
    virtual void NotifyItemTransfered(const std::shared_ptr<CItemV2InvSlot>& slot,
                                      const std::shared_ptr<CItemV2Instance>& instance);
    virtual void NotifyItemInserted(const std::shared_ptr<CItemV2InvSlot>& slot,
                                    const std::shared_ptr<CItemV2Instance>& instance);
    virtual void NotifyItemReleased(const std::shared_ptr<CItemV2InvSlot>& slot,
                                    const std::shared_ptr<CItemV2Instance>& instance);

    // The first slot whose held instance has the definition (an empty definition finds the
    // first empty slot); empty before "Initialized" or without a layout.
    virtual std::shared_ptr<CItemV2InvSlot> FindSlotWithDefinition(const std::shared_ptr<CItemV2Def>& definition);
    // Whether a slot would take it now, "Initialized" or not; nothing moves.
    virtual bool AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance);
    // Into the first slot of the layout that takes it, reported as "itemcollect"; an instance
    // already in the first such slot is only marked new.
    virtual bool CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    virtual void SetBlocked(bool on) { blocked_ = on; }
    virtual void SetNotFullyOpen(bool on) { notFullyOpen_ = on; }
    // Appends the instances of the occupied slots in order; whether any was.
    virtual bool CollectItems(std::vector<std::shared_ptr<CItemV2Instance>>& list);
    virtual std::shared_ptr<CParticleEffect2D> GetItemFlyFX() const;
    virtual bool IsInitialized() const { return initialized; }
    virtual bool IsBlocked() const { return blocked_; }
    virtual bool IsNotFullyOpen() const { return notFullyOpen_; }

    // "Slot Template", or a new green "_Slot_Template" panel made for it.
    std::shared_ptr<CWidget> GetSlotTemplate();
    std::shared_ptr<CItemInvSlotsLayout> GetSlotLayout() const;
    int GetRegistryIndex() const { return registryIndex_; }
    const std::vector<std::shared_ptr<CInventoryEventHandler>>& GetEventHandlers() const { return eventHandlers_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // The slot template's picture, where the data gives no template.
    void CollectCodePictureNames(std::vector<std::string>& pictures) const override {
        if (slotTemplate.IsNull())
            pictures.emplace_back(kSlotTemplateTexture);
    }
    void OnEnter() override;
    void Destroy() override;

    // The script targets: CollectItem and FindSlotWithDefinition.
    bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) override;
    std::shared_ptr<CHierarchyObject> FindOwnerOfDefinition(const std::shared_ptr<CHierarchyObject>& definition) override;
    // The hint search's view: CollectItems.
    void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) override;

    reference_ptr<CWidget> slotTemplate;
    reference_ptr<CItemInvSlotsLayout> slotLayout;
    reference_ptr<CParticleEffect2D> itemFlyFxTemplate;
    std::vector<reference_ptr<CInventoryEventHandler>> eventHandlerList;
    reference_ptr<CHierarchyObject2D> snapLeft;
    reference_ptr<CHierarchyObject2D> snapRight;
    bool firstEnter = true;
    bool firstLoad = true;
    bool initialized = false;

protected:
    // The tool inventory and the interactive list take their own kinds.
    explicit CItemV2Inventory(int registryIndex) : registryIndex_(registryIndex) {}

private:
    // The registry's entry of the kind; null outside 0 .. 2. Kept apart from the class's
    // registration, so the hint search that reads the registry pulls in no item classes.
    static std::weak_ptr<CItemV2Inventory>* RegistryEntry(int kind);
    template <class Call>
    void ForEachHandler(const Call& call);
    void ReportCollected(const std::shared_ptr<CItemV2Instance>& instance) const;

    int registryIndex_ = 0;
    std::vector<std::shared_ptr<CInventoryEventHandler>> eventHandlers_;
    bool blocked_ = false;
    bool notFullyOpen_ = false;
};

} // namespace Velto
