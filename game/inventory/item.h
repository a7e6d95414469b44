#pragma once
// CItem: one thing the player can own, as the game's item hierarchy describes it: its names,
// its four icons, its kind (plain, made of parts, or several copies), its counts, where it is
// ("Object state") and who holds it. The inventory drives it: it collects the item, flies it,
// selects, drops and uses it up; the item keeps its counts in step and fires the events that
// scripts bind to. Scenes show it through item objects (CItemObject).
#include "core/math_types.h"
#include "game/objects/game_object.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/inventory_targets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CItemObject;

// What an item asks of the inventory slot it sits in. The slot class implements it; an owner
// that does not is no slot.
class IItemSlot {
public:
    virtual ~IItemSlot() = default;
    // Shows the item's icon and counter anew.
    virtual void RefreshItem() = 0;
    virtual void StartDockEffect() = 0;
};

class CItem : public CGameObject, public IItemTarget {
public:
    enum Kind : std::int32_t { kPlain = 0, kMultiPart = 1, kMultiInstance = 2 };
    enum State : std::int32_t { kGone = -1, kInWorld = 0, kInBar = 1, kCarried = 2 };
    static constexpr const char* kNoTexture = "__NO_TEX__";

    CItem();
    ~CItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The names an item box's pattern may find the item by: its own, and what a kind of item
    // adds for its boxes.
    virtual void CollectPatternNames(std::vector<std::string>& outNames) const { outNames.push_back(GetName()); }
    // Into the inventory at once while the cheat flag is set.
    virtual void CheatCollect();
    virtual void DecrementCounter();
    // One more piece or copy on its way to the bar.
    virtual void AddPendingPiece();
    // True when the item went somewhere: into the bar, into a flight, onto the pointer or
    // into the item panel. False without an inventory, for a gone item, or when the
    // inventory refused it.
    bool Collect(const ItemEventRecord& request) override;
    virtual void OnReturnedToMap();
    virtual void OnFlightStart();
    virtual void OnFlightEnd();
    // Empty clears the owner.
    virtual void SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& owner);
    virtual void SetItemObject(const std::shared_ptr<CItemObject>& object);
    virtual void SetObjectState(std::int32_t state);
    virtual void SetItemCounter(std::int32_t counter);
    virtual bool IsFlying() const { return flightsRunning_ > 0; }
    bool IsCollectable() const override { return collectable_; }
    // "Collectable" without a notification.
    void SetCollectable(bool collectable) { collectable_ = collectable; }
    bool IsComplete() const override;
    // The owner when it is an inventory slot.
    virtual std::shared_ptr<CHierarchyObject2D> GetInventorySlot() const;
    virtual std::shared_ptr<CHierarchyObject2D> GetOwnerSlot() const;
    // Whether GetOwnerSlot answers this slot; asked by the slot each frame, so no hold is taken.
    bool IsOwnerSlot(const CHierarchyObject2D* slot) const { return ownerSlotLive_.Get(ownerSlot_) == slot; }
    // The owner, else the item object.
    virtual std::shared_ptr<CHierarchyObject2D> GetOwner() const;
    virtual bool IsInInventorySlot() const { return GetInventorySlot() != nullptr; }
    virtual vec2& GetHotspotOffset() { return hotspotOffset_; }
    virtual vec2& GetDropAndSelectOffset() { return dropAndSelectOffset_; }
    virtual std::string GetSlotIcon() const;
    // For an item box or a scene item object.
    virtual std::string GetBoxIcon() const;
    // For the flying and the carried item.
    virtual std::string GetIcon() const;
    virtual std::string GetDisplayName() const;
    std::string GetItemName() const override { return itemName_; }
    virtual std::string GetCounterText() const;
    virtual std::int32_t GetType() const { return kind_; }
    std::int32_t GetObjectState() const override { return objectState_; }
    virtual std::int32_t GetPartsNeeded() const { return partsNeeded_; }
    virtual std::int32_t GetInstancesCollected() const { return instancesCollected_; }
    virtual bool IsShownInSlot() const;
    virtual bool IsCounterShown() const;
    virtual bool SkipsFlyAnimation() const { return skipFlyAnimation_; }
    // Once per item.
    virtual void SpawnDockParticle();
    virtual void FirePickedFromLocation(bool withSound);
    // After a successful use; answers the copies still held.
    virtual std::int32_t UseUp();

    // State 1 or 2: active; -1: not; otherwise the game object's answer.
    bool IsActive() const override;
    // An item never glimmers for the hint system.
    bool CanGlimmer() const override { return false; }
    void OnLoaded() override;
    // An item has no frame work of its own: at rest it is passed by as a still panel is.
    void Update(float seconds) override;
    // Pieces still on their way are written as landed: their flights are not saved.
    void PoseForSave(bool atMoveEnd) override;
    bool Validate(IValidationReport& report) override;
    // For a new object whose class is exactly "CItem": "No Input" and "Pivot In Center" on.
    void ApplyDefaultProperties() override;
    // Both names are cursor-label texts.
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    std::int32_t GetInstancesLeft() const { return instancesLeft_; }
    std::int32_t GetPiecesInFlight() const { return piecesInFlight_; }
    std::int32_t GetFlightsRunning() const { return flightsRunning_; }
    std::int32_t GetItemCounter() const { return itemCounter_; }
    std::int32_t GetGroupIconCount() const { return groupIconCount_; }
    bool IsDockParticleSpawned() const { return dockParticleSpawned_; }
    std::shared_ptr<CItemObject> GetItemObject() const;

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

protected:
    // The owner slot, which passes its update by at rest, looks at the item again.
    void WakeOwnerSlot() const;
    // Calls the owner's registered function of that name with this item; an owner without
    // it is skipped.
    void CallOwnerFunction(const std::shared_ptr<CHierarchyObject2D>& owner, const std::string& name);
    // The slot's side of the owner, or null.
    IItemSlot* SlotOf(const std::shared_ptr<CHierarchyObject2D>& owner) const;
    // Rules (1) to (3) of the slot icon; rule (3) for kind 2 only when asked. Empty when none.
    std::string PartOrGroupIcon(bool groupRuleForInstances) const;
    // "itemcollect" with the item's path and its location's name.
    void ReportCollected() const;

    std::string boxIcon_;
    std::string icon_;
    std::string groupIcon_;
    std::string completedIcon_;
    std::string itemName_ = "NO NAME";
    std::string pluralName_;
    std::int32_t kind_ = kPlain;
    std::int32_t objectState_ = kInWorld;
    bool collectable_ = true;
    bool dockParticleSpawned_ = false;
    vec2 hotspotOffset_{};
    vec2 dropAndSelectOffset_{};
    std::int32_t flightsRunning_ = 0;
    std::int32_t instancesCollected_ = 0;
    std::int32_t partsNeeded_ = 0;
    std::int32_t groupIconCount_ = 1;
    std::int32_t instancesLeft_ = 1;
    std::int32_t piecesInFlight_ = 0;
    // The pieces the save pose counted as landed, taken off again after the save.
    std::int32_t posedPieces_ = 0;
    std::int32_t itemCounter_ = 0;
    reference_ptr<CHierarchyObject2D> ownerSlot_;
    mutable CLiveReference<CHierarchyObject2D> ownerSlotLive_;
    reference_ptr<CItemObject> itemObject_;
    bool skipFlyAnimation_ = false;
};

} // namespace Velto
