#pragma once
// The second item system's suites: the game kit with definitions, slots and instances made in
// one call, owners whose event groups log "<owner> <event>", a typed slot that takes only one
// definition, an owner that has the pick-up's "OnPick" group, and item inventories made
// with their layout and slots in one call.
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_inv_slots_layout.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"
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

class ItemV2Kit : public GameKit {
protected:
    using GameKit::GameKit;

    void SetUp() override {
        CTestTypedItemV2Slot::StaticClassInfo();
        CTestPickingItemV2Slot::StaticClassInfo();
        GameKit::SetUp();
        scene = Make<CWidget>("Scene");
    }
    // An inventory (registered when its kind is free), its layout and its slots of 80 x 60 in
    // a row, bound both ways; "Initialized" as asked.
    struct Bag {
        std::shared_ptr<CItemV2Inventory> inventory;
        std::shared_ptr<CItemInvSlotsLayout> layout;
        std::vector<std::shared_ptr<CItemV2InvSlot>> slots;
    };
    template <class Inventory = CItemV2Inventory>
    Bag MakeBag(const std::string& name, int slotCount, bool initialized = true) {
        Bag bag;
        bag.inventory = Make<Inventory>(name, scene);
        bag.inventory->SetWidth(100.0f * static_cast<float>(slotCount));
        bag.inventory->SetHeight(80.0f);
        bag.inventory->initialized = initialized;
        bag.layout = Make<CItemInvSlotsLayout>(name + " layout", bag.inventory);
        bag.layout->AttachToInventory(bag.inventory);
        bag.inventory->slotLayout = bag.layout;
        for (int index = 0; index < slotCount; ++index) {
            auto slot = Make<CItemV2InvSlot>(name + " slot " + std::to_string(index + 1), bag.layout);
            slot->SetWidth(80.0f);
            slot->SetHeight(60.0f);
            slot->SetPivot({40.0f, 30.0f});
            slot->SetPosition({100.0f * static_cast<float>(index) + 50.0f, 40.0f});
            slot->SetInventory(bag.inventory);
            bag.layout->slots.emplace_back(slot);
            bag.slots.push_back(slot);
        }
        return bag;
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
