#pragma once
// CHOInventory: the item list of a hidden-object scene, which serves the instances whose
// mini and frog flags match its own. Here in its least form: its record with "Mini
// Inventory" and "Frog Inventory", the list of loaded inventories, a take-over that makes an
// instance current and readies its items, and a found-item step that refuses, so an item
// stays findable until the list's mechanics exist.
#include "game/objects/logic_object.h"
#include "game/zoom/hidden_object_service.h"

#include <memory>
#include <vector>

namespace Velto {

class CHOInstance;
class CHOItemBase;

class CHOInventory : public CLogicObject, public IHOInventory {
public:
    CHOInventory();
    ~CHOInventory() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The loaded inventories, in load order.
    static const std::vector<CHOInventory*>& GetLoadedInventories();
    // The first loaded inventory with those flags; empty when none.
    static std::shared_ptr<CHOInventory> FindHOInventory(bool mini, bool frog);
    // The first loaded inventory that is active; empty when none.
    static std::shared_ptr<CHOInventory> GetActiveHOInventory();

    void OnLoaded() override;
    void Destroy() override;
    // Decided by the list's size mechanics, which this form has not: never active.
    bool IsActive() const override { return false; }

    // Pauses the instance it played, makes this one current and readies its items.
    bool BeginInstance(const std::shared_ptr<CHOInstance>& instance);
    // Stops the current instance's play time and forgets it.
    void LeaveInstance();
    // Whether the inventory takes the found item; this form takes none.
    virtual bool OnItemFound(const std::shared_ptr<CHOItemBase>& item);
    void OnItemArrived(const std::shared_ptr<CHOItemBase>& item);
    void OnItemActivationChanged(const std::shared_ptr<CHOItemBase>& item);

    bool IsMiniInventory() const { return miniInventory_; }
    bool IsFrogInventory() const { return frogInventory_; }
    void SetFlags(bool mini, bool frog) {
        miniInventory_ = mini;
        frogInventory_ = frog;
    }

    // IHOInventory.
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override;
    std::shared_ptr<CHOInstance> GetCurrentHOInstance() const { return current_.lock(); }

private:
    void Unlist();

    bool miniInventory_ = false;
    bool frogInventory_ = false;
    std::weak_ptr<CHOInstance> current_;
    bool listed_ = false;
};

} // namespace Velto
