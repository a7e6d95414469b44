#pragma once
// CInventorySlot: one place of the inventory strip holding one item. It shows the item's
// slot icon through its display panel and, for items of several pieces or copies, a counter
// in its bottom-right corner; it is the widget the player takes the item out of.
#include "core/math_types.h"
#include "game/inventory/item.h"
#include "game/inventory/slot_base.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <set>
#include <string>

namespace Velto {

class CInventory;
class IGfxText2D;

class CInventorySlot : public CSlotBase, public IItemSlot {
public:
    static constexpr const char* kDockParticlePrefix = "____ITEM__DOCK__PARTCLE_";
    static constexpr std::int32_t kCursorLayer = 11;

    CInventorySlot();
    ~CInventorySlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Script "UseObject" and "UseOnObject"; the carried-item paths answer them.
    virtual void UseObject(std::shared_ptr<CHierarchyObject> unused);
    virtual void UseOnObject(std::shared_ptr<CHierarchyObject> item);
    // The counter's bottom-right corner on the slot's, inset by "Counter Offset".
    virtual void PositionCounter();

    bool HasItem() const override { return PeekItem() != nullptr; }
    std::shared_ptr<CItem> GetItem() const { return item_.Lock(); }
    // The owner bar as an inventory, or empty.
    std::shared_ptr<CInventory> GetInventory() const;
    // What GetItem and GetInventory answer, for callers that only read them in a frame's pass:
    // no hold is taken.
    CItem* PeekItem() const { return itemLive_.Get(item_); }
    CInventory* PeekInventory() const;
    bool IsItemFlying() const;
    // Font, text and colour of the counter.
    void UpdateCounter();
    // The scale at which the item's flight shows its slot icon at the texture's own size;
    // (1, 1) without an item or for an item without a size.
    vec2 GetItemFitScale(const std::shared_ptr<CItem>& item) const;
    // Takes the item: the slot becomes its owner and its state 1. False while the slot holds
    // another item.
    bool PutItem(const std::shared_ptr<CItem>& item);
    // Gives the item up; empty when the slot is empty.
    // With notify the bar closes the gap the item leaves.
    std::shared_ptr<CItem> TakeItem(bool notify = false);
    // The two slots exchange their items (either may be empty); false only without another
    // slot. A slot swapped with itself keeps its item.
    bool SwapWith(const std::shared_ptr<CInventorySlot>& other);
    const std::shared_ptr<IGfxText2D>& GetCounterText() const { return counterText_; }
    const vec2& GetCounterOffset() const { return counterOffset_; }
    void SetCounterOffset(const vec2& offset) { counterOffset_ = offset; }

    // IItemSlot.
    void RefreshItem() override;
    void StartDockEffect() override;

    // A slot at rest is passed by until something gives it work: a move, an item put in or
    // taken out, a change of its item (which wakes its owner slot), of its visibility, or a
    // notification (its enabled flag among them).
    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnEnter() override;
    void Render() override;
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    // While nothing is carried, the pointer over a usable item shows the hand and the item's
    // name in the HUD's cursor text.
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // The gestures go to the inventory, which carries the slot's item out of the bar. A
    // cancelled grab puts it back at once.
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    // Older files store "Counter margin", the horizontal inset alone.
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;

protected:
    // PositionCounter once the counter and the bar are known to be there.
    void PlaceCounter();

    reference_ptr<CItem> item_;
    mutable CLiveReference<CItem> itemLive_;
    // The owner bar PeekInventory cast last, and what the cast answered.
    mutable std::weak_ptr<CInventoryBase> inventoryOf_;
    mutable CInventory* inventoryRaw_ = nullptr;
    bool contentFlight_ = false;
    bool counterRefreshPending_ = true;
    std::shared_ptr<IGfxText2D> counterText_;
    vec2 counterOffset_{};
};

} // namespace Velto
