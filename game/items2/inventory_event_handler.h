#pragma once
// CInventoryEventHandler: what an item inventory tells the objects in its "Event Handlers
// List" about its slots' items. Every operation does nothing here; a handler overrides the
// ones it reacts to (the open logic opens and closes the bar).
#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Velto {

class CItemV2Instance;
class CItemV2Inventory;
class CItemV2InvSlot;
class CItemV2Widget;

class CInventoryEventHandler : public CHierarchyObject {
public:
    using Inventory = std::shared_ptr<CItemV2Inventory>;
    using Slot = std::shared_ptr<CItemV2InvSlot>;
    using Widget = std::shared_ptr<CItemV2Widget>;
    using Instance = std::shared_ptr<CItemV2Instance>;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    virtual void HandleItemWidgetPicked(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemWidgetAnimationEnd(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemWidgetAnimationStart(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemWidgetDropped(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemWidgetClicked(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemUsed(const Inventory&, const Slot&, const Widget&) {}
    virtual void HandleItemDestroyed(const Inventory&, const Slot&, const Instance&) {}
    virtual void HandleItemTransfered(const Inventory&, const Slot&, const Instance&) {}
    virtual void HandleItemInserted(const Inventory&, const Slot&, const Instance&) {}
    virtual void HandleItemReleased(const Inventory&, const Slot&, const Instance&) {}
};

} // namespace Velto
