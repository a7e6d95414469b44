#pragma once
// CItemObject: an item as the player finds it lying in a scene, a picture that refers to one
// CItem. Clicking or tapping it, or using its own item on it, collects the item: the object
// sends a collect request, fires "OnPickup", stops taking input and fades out while the item
// flies into the bar. When the item is given back to its place the object shows itself
// again. It shows the "Pick Up" cursor while active and hands drags of itself to the
// inventory. Every loaded item object is in one list, in load order.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/inventory_targets.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CItem;

class CItemObject : public CGameObject, public IItemObjectTarget {
public:
    static constexpr std::int32_t kCursorLayer = 9;
    static constexpr const char* kPickUpCursor = "Pick Up";

    CItemObject();
    ~CItemObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::string GetFlightTexture() const { return flightTexture_; }
    // Empty when the reference does not resolve.
    virtual std::shared_ptr<CItem> GetItem() const;
    std::shared_ptr<CHierarchyObject> GetObjectItem() const override;
    virtual std::string GetItemDisplayName() const;
    // At once: without a flight.
    void Pickup(bool atOnce) override;
    // The item is back in place: input, visibility and full alpha return.
    virtual void ItemFlightEnd();
    // While its item flies back to it, written as the landing leaves it: shown, enabled, taking
    // input and opaque (the flight itself is not saved).
    void PoseForSave(bool atMoveEnd) override;
    // Always true.
    virtual bool InsertItem(std::shared_ptr<CItem> item);

    void UseObject(const std::shared_ptr<CHierarchyObject>& unused) override;
    // Only this object's own item picks it up.
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    // The gestures go to the inventory, which carries the item out of the scene.
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;

    bool IsCollectHintTarget() const override;
    const std::string& GetPickUpHintText() const override { return pickUpHint_; }
    const std::string& GetSwitcherHintText() const override { return switcherHint_; }
    void CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>& items) override;
    // For a new object whose class is exactly "CItemObject": "Pivot In Center" on.
    void ApplyDefaultProperties() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    void OnActivatedLate() override;
    void Destroy() override;
    // An item wholly off the screen cannot be taken.
    void WarnOfDataMistakes() const override;

    // Script "ShowDraggedItem" and "HideDraggedItem": the inventory's dragged-item panel.
    void ShowDraggedItem();
    void HideDraggedItem();
    float GetStartRotation() const { return startRotation_; }

protected:
    // Script "UseObject": script arguments travel by value.
    void UseObjectByScript(std::shared_ptr<CHierarchyObject> unused) { UseObject(unused); }

    reference_ptr<CItem> item_;
    // Radians, as every rotation.
    float startRotation_ = 0.0f;
    std::string pickUpHint_;
    std::string flightTexture_;
    std::string switcherHint_;
    bool resizeOnFlightEnd_ = false;
    // What the save pose replaced, put back after the save.
    struct SReturnPose {
        bool posed = false;
        float alpha = 1.0f;
        std::uint32_t flags = 0;
    };
    SReturnPose returnPose_;
};

// The first loaded item object whose item is this item, in load order; empty when none.
std::shared_ptr<CItemObject> FindItemObjectFor(const std::shared_ptr<CItem>& item);
// The live item objects in load order.
std::vector<std::shared_ptr<CItemObject>> GetLoadedItemObjects();

} // namespace Velto
