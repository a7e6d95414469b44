/*
 * Puts the hidden-object types into the class registry and connects other game code to them
 * through three slots: the service, the source of the current instance and the source of the
 * loaded instances. Users of the slots work with interface and CHierarchyObject pointers, so they
 * need not know the concrete classes. The service keeps no state of its own and asks the classes'
 * static functions at each call.
 */
#include "game/hidden_objects/hidden_object_classes.h"

#include "game/hidden_objects/frog_element.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/hidden_objects/ho_survey.h"
#include "game/hidden_objects/ihos_instance.h"
#include "game/hidden_objects/ihos_list.h"
#include "game/zoom/hidden_object_service.h"
#include "scripting/targets/hidden_object.h"

namespace Velto {
namespace {

class CHiddenObjectService final : public IHiddenObjectService {
public:
    // The plain pointer does not keep the inventory alive, so it suits immediate use rather than
    // storing.
    IHOInventory* GetActiveHOInventory() override { return CHOInventory::GetActiveHOInventory().get(); }
    bool IsHOInstance(const CHierarchyObject& object) override { return dynamic_cast<const CHOInstance*>(&object) != nullptr; }
    std::vector<std::shared_ptr<CHierarchyObject>> GetRegisteredHOInstances() override { return LiveInstances(); }
    std::size_t GetRegisteredHOInstanceCount() override { return CHOInstance::GetAllInstances().size(); }
    // An index past the end gives null instead of reading outside the list.
    std::shared_ptr<CHierarchyObject> GetRegisteredHOInstance(std::size_t index) override {
        const std::vector<CHOInstance*>& all = CHOInstance::GetAllInstances();
        return index < all.size() && all[index] != nullptr ? all[index]->GetSelf() : nullptr;
    }
    std::size_t GetRegisteredIHOSInstanceCount() override { return CIHOSInstance::GetRegisteredCount(); }
    std::shared_ptr<CHierarchyObject> GetRegisteredIHOSInstance(std::size_t index) override {
        return CIHOSInstance::GetRegistered(index);
    }
    void RunFrameCheck() override { CHOInstance::UpdateHOInstanceSequences(); }

    // Instances without a self pointer are skipped, so this list can be shorter than
    // GetRegisteredHOInstanceCount, and its positions need not match the indices of
    // GetRegisteredHOInstance. It is static so that its address fits the plain function slot
    // filled below.
    static std::vector<std::shared_ptr<CHierarchyObject>> LiveInstances() {
        std::vector<std::shared_ptr<CHierarchyObject>> live;
        for (CHOInstance* instance : CHOInstance::GetAllInstances())
            if (std::shared_ptr<CHierarchyObject> self = instance->GetSelf())
                live.push_back(std::move(self));
        return live;
    }
};

std::shared_ptr<CHierarchyObject> CurrentInstanceOfActiveInventory() {
    const std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveHOInventory();
    return inventory ? inventory->GetCurrentInstance() : nullptr;
}

} // namespace

void RegisterHiddenObjectClasses() {
    CHOInstance::StaticClassInfo();
    CHOItemBase::StaticClassInfo();
    CHOItem::StaticClassInfo();
    CFrogItem::StaticClassInfo();
    CFrogElement::StaticClassInfo();
    CHOInventory::StaticClassInfo();
    CHoMinigameConfig::StaticClassInfo();
    CHoMinigameBase::StaticClassInfo();
    CHoMinigameBackground::StaticClassInfo();
    CHOSurvey::StaticClassInfo();
    CIHOSItemDef::StaticClassInfo();
    CIHOSItemInstance::StaticClassInfo();
    CIHOSItemSlot::StaticClassInfo();
    CIHOSSlotsLayout::StaticClassInfo();
    CIHOSInventory::StaticClassInfo();
    CIHOSInstance::StaticClassInfo();
    CAddToIHOSListAction::StaticClassInfo();
    CChangeIHOSListedStateAction::StaticClassInfo();
    // Registration runs again for every project; whatever holds a slot already keeps it.
    static CHiddenObjectService service;
    // The service is a function-local static, so the stored address stays valid when projects
    // change.
    if (GetHiddenObjectService() == nullptr)
        SetHiddenObjectService(&service);
    if (CurrentHOInstanceSourceSlot() == nullptr)
        CurrentHOInstanceSourceSlot() = &CurrentInstanceOfActiveInventory;
    if (LoadedHOInstancesSourceSlot() == nullptr)
        LoadedHOInstancesSourceSlot() = &CHiddenObjectService::LiveInstances;
}

} // namespace Velto
