#pragma once
// CItemV2InvSlot: an item owner that belongs to an item inventory. It passes every owner
// notification on to its inventory, plays the inventory's sounds as an item leaves or lands,
// takes items dropped on it from any other owner, and lets the items it holds be dragged.
#include "game/items2/item_v2_owner.h"

namespace Velto {

class CItemV2Inventory;

class CItemV2InvSlot : public CItemV2Owner {
public:
    static constexpr const char* kPickSound = "Item_Pick_from_Inventory";
    static constexpr const char* kPutSound = "Item_Putting_in_Inventory";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The owner's work, then the inventory's operation of the same kind.
    void NotifyItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemUsed(const std::shared_ptr<CItemV2Widget>& widget) override;
    // With a widget: the inventory's OnItemArrived, and the landing sound even without one.
    void NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget) override;
    void NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    void NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) override;
    void NotifyItemInserted(const std::shared_ptr<CItemV2Instance>& instance) override;
    void ReleaseInstance(const std::shared_ptr<CItemV2Instance>& instance) override;

    // Empty or already holding this instance, wherever the instance is now.
    bool HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const override;
    using CItemV2Owner::HoldsItem;
    // The owner's insert; the widget then drags and grabs and takes no clicks.
    bool InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    std::int32_t GetAppearanceState() const override { return 2; }
    // An item dropped on the slot: its own is marked new, another owner's is transferred
    // with a flight, an ownerless one inserted with a flight.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;

    virtual void SetInventory(const std::shared_ptr<CItemV2Inventory>& owner);
    std::shared_ptr<CItemV2Inventory> GetInventory() const;

    reference_ptr<CItemV2Inventory> inventory;

private:
    std::shared_ptr<CItemV2InvSlot> SelfSlot();
};

} // namespace Velto
