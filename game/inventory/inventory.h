#pragma once
// CInventory: the player's inventory, the one bar through which the game inserts, selects,
// carries, drops and uses items. The first CInventory attached to a hierarchy is the game's
// inventory (GetInstance) for as long as it lives. Collected items go into the first empty
// slot and fly there from the scene; a dropped item flies back into its slot or to its owner
// in the scene, and the slots close up behind an item that leaves the bar.
#include "game/inventory/inventory_base.h"
#include "scripting/targets/inventory_targets.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CInventorySlot;
class CItem;
class CItemFlight;
struct ItemEventRecord;
struct SGestureEventInfo;
struct SGrabGestureEventInfo;

// The notice a judged use posts to the call queue: kind 6, the code (1024 a good use, 1280 a
// refused one) and 7, with the item.
struct SUseNotice {
    static constexpr std::int32_t kGoodUse = 1024;
    static constexpr std::int32_t kRefusedUse = 1280;

    std::int32_t kind = 6;
    std::int32_t code = kRefusedUse;
    std::int32_t flags = 7;
};

// The vector divided by the product of the scales of the object and all its 2D ancestors;
// with a zero in that product, the product times the vector.
vec2 ScaleToLocal(const CHierarchyObject2D& object, const vec2& vector);
// The object's scale within its scene: its own times that of every 2D ancestor below the
// scene object.
vec2 ScaleInScene(const CHierarchyObject2D& object);

class CInventory : public CInventoryBase, public IInventoryTarget {
public:
    CInventory();
    ~CInventory() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The game's inventory; empty when none is loaded or it has gone.
    static std::shared_ptr<CInventory> GetInstance();

    // Asked to take a collected item; true when it accepts (and then fires "OnCollected").
    virtual bool OnCollected(const std::shared_ptr<CItem>& item);
    // A non-collectable item takes the place of the carried non-collectable one, which goes
    // back to its place in the scene; false when either is collectable or nothing is carried.
    // With nothing carried, an item a box holds leaves the box for a free slot of the bar.
    virtual bool InsertItem(const std::shared_ptr<CItem>& item);
    // Puts the item into a free slot, out of any box that holds it (or it would be in two
    // places and no box would take it); false when the bar is full.
    bool PutBoxedItemIntoBar(const std::shared_ptr<CItem>& item);
    // True when one of the loaded item boxes holds the item.
    bool IsHeldByABox(const std::shared_ptr<CItem>& item) const;
    // Lets the carried item go: back into the bar or to its owner in the scene.
    virtual void DropItem(bool atOnce, bool keepCapture);
    // Takes the item out of its slot to carry it.
    virtual void SelectItem(const std::shared_ptr<CItem>& item);
    // Shows the item's slot, opens the bar for the auto-hide delay and runs "OnHint".
    virtual void ShowItemHint(const std::shared_ptr<CItem>& item);
    virtual std::vector<std::shared_ptr<CItem>> GetItems() const;
    // The same items appended to the list, which keeps its storage between calls.
    void AppendItems(std::vector<std::shared_ptr<CItem>>& out) const;
    // From the source object (else from (0, 768)) by way of the pause position into the slot.
    virtual void StartCollectFlight(const std::shared_ptr<CItem>& item, const std::shared_ptr<CHierarchyObject>& source,
                                    const std::string& textureName);
    // From the panel start position straight into the item's slot.
    // From the new-object panel into the item's slot; a non-empty texture name is the custom
    // flight image of the item's pick-up.
    virtual void StartPanelFlight(const std::shared_ptr<CItem>& item, const std::string& textureName);
    // From where the item was let go (the carry position, else the pointer) into its slot;
    // ends by calling "OnDropAnimEnded". Without a slot or a flight the item lands at once.
    virtual void StartDropAnimation(const std::shared_ptr<CItem>& item);
    // From the carry position to the item's owner in the scene; ends with the item's
    // "OnReturnedToMap", at once when nothing can fly.
    virtual void StartReturnToMapFlight(const std::shared_ptr<CItem>& item);
    virtual void UseItemOnObject(const std::shared_ptr<CHierarchyObject>& item,
                                 const std::shared_ptr<CHierarchyObject>& target);
    // The carried non-collectable item leaves the pointer without going anywhere (state 0);
    // empty when none is carried.
    virtual std::shared_ptr<CItem> TakeNonCollectable();
    // A non-collectable item that is in no slot comes onto the pointer.
    virtual bool CarryNonCollectable(const std::shared_ptr<CItem>& item);
    // TakeNonCollectable for the given item only; false when it is not the one carried.
    virtual bool ReleaseNonCollectable(const std::shared_ptr<CItem>& item);
    // Closes the gaps of the slot strip: the slots holding items glide, in order, to the
    // first places, and the empty ones line up behind them.
    virtual void RelayoutSlots();
    // Slides the strip so that the item's slot is in view.
    virtual void ShowItem(const std::shared_ptr<CItem>& item);
    // Hooks of the four pointer paths: true stops the path. The inventory answers false.
    virtual bool OverrideDragUse(const std::shared_ptr<CHierarchyObject>& widget, SGestureEventInfo& gesture);
    virtual bool OverrideTapUse(const std::shared_ptr<CHierarchyObject>& widget, SGestureEventInfo& gesture);
    virtual bool OverrideTapSelect(const std::shared_ptr<CHierarchyObject>& widget, SGestureEventInfo& gesture);
    virtual bool OverrideDragSelect(const std::shared_ptr<CHierarchyObject>& widget, SGestureEventInfo& gesture);
    // Judges and reports a use; true for a good use.
    virtual bool FinishUse(const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CItem>& item);

    // The level of the widget input filter that carrying an item sets.
    static constexpr std::int32_t kCarryFilterLevel = 3;
    // The cursor layer that shows a carried item as the cursor image.
    static constexpr std::int32_t kCarriedCursorLayer = 12;
    static constexpr const char* kDragPanelName = "drag_item_panel";

    // Script "DropSelected".
    void DropSelectedItem();
    // Back into the bar or to its owner without the drop animation.
    void ReleaseSelectedItem() { DropItem(true, false); }
    // At once, keeping the pointer capture; nothing while nothing is carried.
    void DropSelectedItemNow();
    void SetSelectedItem(const std::shared_ptr<CItem>& item) { selectedItem_ = item; }
    // Where the carried item is drawn, by selection mode.
    vec2 GetDragPosition() const;
    void EnsureDragPanel();
    const std::shared_ptr<CPanel>& GetDragPanel() const { return dragPanel_; }
    std::shared_ptr<CWidget> GetHighlightedDragWidget() const { return highlightedDragWidget_.lock(); }
    // The carried item follows a drag.
    void UpdateDragPanel(SGestureEventInfo& gesture);
    // Carrying mode of the widget input filter on and off.
    void SetDragInputFilter();
    void ClearDragInputFilter();
    // A drag ended: the carried item is used on the drop target.
    void UseSelectedItemAtPoint(SDragGestureEventInfo& gesture);
    // Cheat: every item the scene's item conditions and use actions name, into the bar.
    void CollectAllReferencedItems();
    // The item can no longer be in the bar: it leaves its slot (a carried one stays carried).
    void MakeNonCollectable(const std::shared_ptr<CItem>& item);
    std::shared_ptr<CHierarchyObject> GetParticle() const { return particle_.Lock(); }
    // The absolute positions; (512, 384) when unset or gone.
    vec2 GetPausePosition() const;
    vec2 GetPanelStartPosition() const;
    void SetSelectionMode(std::int32_t mode) { selectionMode_ = mode; }
    // The last use notice that ran from the call queue.
    const SUseNotice& GetLastUseNotice() const { return lastUseNotice_; }
    std::shared_ptr<CItem> GetLastUseNoticeItem() const { return lastUseNoticeItem_.lock(); }
    // Script "OnDropAnimEnded": a drop animation ended.
    void OnDropAnimEnded();
    float GetItemDragTimeOverZoomSwitcher() const { return dragTimeOverZoomSwitcher_; }
    float GetBadItemDragTimeOverZoomSwitcher() const { return badDragTimeOverZoomSwitcher_; }
    void SetPlayerCanDropItem(bool canDrop) { playerCanDrop_ = canDrop; }
    void SetItemDropAllowed(bool allowed) override { SetPlayerCanDropItem(allowed); }
    bool CanPlayerDropItem() const { return playerCanDrop_; }
    bool HasSelectedItem() const { return !selectedItem_.expired(); }
    // Some slot's item is still flying in.
    bool HasFlyingSlotItem() const;
    // What the slots read: their counter's font and colours, and the docking effect.
    const std::string& GetCounterFont() const { return font_; }
    const color& GetCounterColor() const { return counterColor_; }
    const color& GetCompletedCounterColor() const { return completedCounterColor_; }
    std::shared_ptr<CHierarchyObject> GetFlightEndParticle() const { return flightEndParticle_.Lock(); }

    // What items and item objects ask of the inventory.
    std::shared_ptr<CItem> GetSelectedItem() const { return selectedItem_.lock(); }
    // The "Item panel"; empty when unset or gone.
    std::shared_ptr<CHierarchyObject> GetItemPanel() const override;
    // The item panel (a "CNewObjectPanel") presents the item and later drops it into the bar.
    virtual void PresentInItemPanel(const std::shared_ptr<CItem>& item, const ItemEventRecord& request);
    virtual void SetDraggedItemVisible(bool visible);
    // Gestures on an item in the scene: the starts begin carrying the item.
    virtual void ItemDragStart(SDragGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget,
                               const std::shared_ptr<CItem>& item);
    virtual void ItemDragUpdate(SDragGestureEventInfo& gesture);
    virtual void ItemDragEnd(SDragGestureEventInfo& gesture);
    virtual void ItemDragCancel(SDragGestureEventInfo& gesture);
    virtual void ItemGrabStart(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget,
                               const std::shared_ptr<CItem>& item);
    virtual void ItemGrabUpdate(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget);
    virtual void ItemGrabEnd(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget);
    virtual void ItemGrabCancel(SGrabGestureEventInfo& gesture);

    bool CanCloseNow() const override;
    // While an item is carried the inventory counts as animating.
    bool IsAnimating() const override;
    using CInventoryBase::IsAnimating;
    // Finishing the animations drops a carried item back into the bar.
    void StopAnimations() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void Update(float seconds) override;

    // The item leaves the inventory: a carried item leaves the cursor, one copy is used up
    // and the slots close up. Nothing for an empty pointer.
    virtual void RemoveItem(const std::shared_ptr<CItem>& item);
    // The item leaves the pointer and the bar without being used up, for a puzzle to move it
    // elsewhere. Nothing for an empty pointer or an item the inventory does not hold.
    void PutDownItem(const std::shared_ptr<CItem>& item);

    // What the scripts call (scripting/targets/inventory_targets.h).
    std::shared_ptr<CHierarchyObject> GetCarriedItem() const override;
    bool InsertItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void RemoveItemFromInventory(const std::shared_ptr<CHierarchyObject>& item) override;
    void DropCarriedItem() override { DropSelectedItem(); }
    void AddBlocker(const std::shared_ptr<CHierarchyObject>& object) override { CInventoryBase::AddBlocker(object); }
    void RemoveBlocker(const std::shared_ptr<CHierarchyObject>& object) override {
        CInventoryBase::RemoveBlocker(object);
    }
    void Close() override { CInventoryBase::Close(); }
    void Freeze(bool freeze, bool asSlidedIn) override { CInventoryBase::Freeze(freeze, asSlidedIn); }
    void SetCanBeClosed(bool canBeClosed) override { CInventoryBase::SetCanBeClosed(canBeClosed); }
    std::int32_t GetState() const override { return selectionMode_; }

protected:
    // A new flight under the flight root for the item; empty outside a hierarchy.
    std::shared_ptr<CItemFlight> CreateItemFlight(const std::shared_ptr<CItem>& item);
    void SetUpFlight(CItemFlight& flight, const std::shared_ptr<CItem>& item, const vec2& start, float startScale);
    // Where a flight out of the carry starts: the carry position a drop left, else the pointer.
    vec2 TakeFlightStart();
    // The first empty slot in strip order, else a new one; empty when none can be made.
    std::shared_ptr<CInventorySlot> FindFreeSlot();
    // Queued by FinishUse.
    void OnUseNotice(SUseNotice notice, std::shared_ptr<CItem> item);
    // The common end of a carry over the scene: the carried item used on the target, then
    // the target's "OnClick". Answers whether the use was judged good.
    bool HandOverTo(const std::shared_ptr<CHierarchyObject>& target);
    // The end of a tap-carry: the carried item used on the object under the release point.
    void EndGrab(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& widget);
    // A release over nothing: the project's miss-tap events and indicator, when it shows them.
    void ShowMissTap(const vec2& position);
    // Carry mode 2 from here on: the carried item is shown by the icon alone.
    void HandOverToIcon();
    // A carried item leaves the cursor, its drag filter and the HUD's cursor text.
    void LetGoIfCarried(const std::shared_ptr<CItem>& item);

    reference_ptr<CHierarchyObject> itemPanel_;
    bool showOnCollect_ = true;
    bool playerCanDrop_ = true;
    std::weak_ptr<CItem> selectedItem_;
    std::weak_ptr<CSlotBase> sourceSlot_;
    std::int32_t selectionMode_ = 4;
    bool silentPick_ = false;
    float pauseTime_ = 0.25f;
    reference_ptr<CHierarchyObject2D> pausePosition_;
    reference_ptr<CHierarchyObject2D> panelStartPosition_;
    reference_ptr<CHierarchyObject> particle_;
    reference_ptr<CHierarchyObject> flightEndParticle_;
    std::string font_ = "Default";
    color counterColor_{1.0f, 1.0f, 1.0f, 1.0f};
    color completedCounterColor_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<CPanel> dragPanel_;
    float hintOpenTime_ = 3.0f;
    std::string counterCharset_;
    float dragTimeOverZoomSwitcher_ = 0.66f;
    float badDragTimeOverZoomSwitcher_ = 1.33f;
    bool highlightOverActiveElement_ = true;
    std::weak_ptr<CWidget> highlightedDragWidget_;
    SUseNotice lastUseNotice_;
    std::weak_ptr<CItem> lastUseNoticeItem_;
    // Set by a drop for the flight it starts.
    vec2 carryStart_{};
    bool hasCarryStart_ = false;
    // The icon's size before the scene scale was applied.
    vec2 dragPanelBaseSize_{};
    bool hasDragPanelBaseSize_ = false;
};

} // namespace Velto
