#pragma once
// The second item system's suites: the game kit with definitions, slots and instances made in
// one call, owners whose event groups log "<owner> <event>", a typed slot that takes only one
// definition, a pick-up stand-in that has the "OnPick" group, and a recording item inventory
// registered under kind 0 that collects into a slot of its own.
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory_registry.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_widget.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "support/game_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Takes only instances of `only` (any instance while it is empty).
class CTestTypedItemV2Slot : public CItemV2Slot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                       bool ignoreCurrentOwner) const override {
        const std::shared_ptr<CItemV2Def> wanted = only.lock();
        if (instance && wanted && instance->GetItemDef() != wanted)
            return false;
        return CItemV2Slot::CanAcceptItem(instance, allowReplace, ignoreCurrentOwner);
    }

    std::weak_ptr<CItemV2Def> only;
};
VELTO_RTTI_CLASS_INLINE(CTestTypedItemV2Slot, CItemV2Slot, "CTestTypedItemV2Slot", 0);

// An owner with the pick-up's "OnPick" group.
class CTestPickingItemV2Slot : public CItemV2Slot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return AddActionGroupField(classInfo, "Events", "OnPick") != nullptr;
    }
};
VELTO_RTTI_CLASS_INLINE(CTestPickingItemV2Slot, CItemV2Slot, "CTestPickingItemV2Slot", 0);

// Logs "collect <item name>" and, while it accepts, moves the instance from its owner into
// its own slot, as an item inventory does.
class RecordingItemV2Inventory final : public CHierarchyObject, public IItemV2Collector {
public:
    bool CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool /*animate*/) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("collect " + (instance ? instance->GetItemName() : std::string("(none)")));
        const std::shared_ptr<CItemV2Owner> from = instance ? instance->GetItemOwner() : nullptr;
        const std::shared_ptr<CItemV2Owner> into = slot.lock();
        if (!accepts || !into)
            return false;
        return from ? from->TransferItem(instance, into, false, false) : into->InsertItem(instance, false);
    }

    bool accepts = true;
    std::weak_ptr<CItemV2Owner> slot;
};

class ItemV2Kit : public GameKit {
protected:
    using GameKit::GameKit;

    void SetUp() override {
        CTestTypedItemV2Slot::StaticClassInfo();
        CTestPickingItemV2Slot::StaticClassInfo();
        GameKit::SetUp();
        scene = Make<CWidget>("Scene");
    }
    void TearDown() override {
        for (int kind = 0; kind < kItemV2InventoryKinds; ++kind)
            SetRegisteredInventory(kind, nullptr);
        GameKit::TearDown();
    }

    std::shared_ptr<CItemV2Def> MakeDef(const std::string& name, std::int32_t maxInstances = 0) {
        auto definition = Make<CItemV2Def>(name, scene);
        definition->itemName = name;
        definition->maxInstances = maxInstances;
        return definition;
    }
    template <class Slot = CItemV2Slot>
    std::shared_ptr<Slot> MakeSlot(const std::string& name, const vec2& size = {80.0f, 60.0f}) {
        auto slot = Make<Slot>(name, scene);
        slot->SetWidth(size.x);
        slot->SetHeight(size.y);
        slot->SetPivot({size.x * 0.5f, size.y * 0.5f});
        return slot;
    }
    // The owner's event groups log "<owner> <event>".
    void LogOwnerEvents(const std::shared_ptr<CItemV2Owner>& owner) {
        for (const char* event : {"OnItemWidgetPicked", "OnItemWidgetDropped", "OnItemInserted", "OnItemUsed",
                                  "OnItemDestroyed", "OnItemRedefined", "OnItemTransfered",
                                  "OnItemTransferedToInventory", "OnItemWidgetAnimationEnd",
                                  "OnItemWidgetAnimationStart", "OnPick"})
            if (auto action = LogEvent(owner, event))
                action->label = owner->GetName() + " " + event;
    }
    // A new instance of the definition placed in the slot at once.
    std::shared_ptr<CItemV2Instance> Place(const std::shared_ptr<CItemV2Def>& definition,
                                           const std::shared_ptr<CItemV2Owner>& slot) {
        auto instance = definition->NewInstance();
        EXPECT_TRUE(instance && slot->InsertItem(instance, false));
        return instance;
    }

    std::shared_ptr<CWidget> scene;
};

} // namespace Velto::Test
