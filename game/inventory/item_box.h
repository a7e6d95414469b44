#pragma once
// CItemBox: a place in a scene that takes an item from the player and shows it there (a
// keyhole that takes a key, a pedestal that takes a statuette). It accepts items by name
// pattern or by reference, keeps the inserted item, shows it in its display panel, gives it
// back onto the pointer when clicked, and fires events that scripts bind to. One pattern
// names the good item, the one that solves the box. Every loaded box is in one list, in
// load order.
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

class CItemBox : public CGameObject, public IItemBoxTarget {
public:
    static constexpr std::int32_t kCursorLayer = 7;
    static constexpr const char* kDisplayPanelName = "__Box_Display_Panel";

    CItemBox();
    ~CItemBox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Both non-empty and equal over the length of the shorter one.
    static bool MatchesPattern(const std::string& pattern, const std::string& name);

    // The box's patterns that name items, by the name of the field that holds each.
    std::vector<std::pair<std::string, std::string>> GetItemPatterns() const {
        return {{"Item Pattern Name", itemPattern}, {"Good Item Pattern Name", goodItemPattern}};
    }
    // Runs "Item Returned" while the box holds an item.
    virtual void ItemReturnedToMap();
    // Puts the item into the box; false when refused.
    virtual bool InsertItem(std::shared_ptr<CItem> item);
    virtual bool AcceptsItem(const std::shared_ptr<CItem>& item) const;
    virtual void ItemFlightEnd();

    std::shared_ptr<CItem> GetInsertedItem() const;
    bool IsGoodItem(const std::shared_ptr<CItem>& item) const;
    bool HasGoodItem() const { return IsGoodItem(GetInsertedItem()); }
    // The inserted item back onto the pointer; false without one or when the inventory refuses.
    bool TakeItemBack();
    // Lets the inserted item go without carrying it, for the bar to take; false without one.
    bool ReleaseItem();
    // Shown exactly while the box holds an item that shows in its place.
    void RefreshDisplayPanel();
    void UpdateCursor();
    // The first other loaded box that holds the item.
    std::shared_ptr<CItemBox> FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const;
    std::shared_ptr<CPanel> GetDisplayPanel() const;

    void UseObject(const std::shared_ptr<CHierarchyObject>& unused) override;
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void Update(float seconds) override;
    void UpdateGfxObjects() override;
    void OnLoaded() override;

    bool AcceptsSelectedItem() const override;
    const std::string& GetHintText() const override { return insertHint_; }
    const std::string& GetSwitcherHintText() const override { return switcherHint_; }
    void CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>& items) override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // Older files kept up to eight references as "Insertable Item 1" to "Insertable Item 8".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    // What the scripts call (scripting/targets/inventory_targets.h).
    bool InsertItemIntoBox(const std::shared_ptr<CHierarchyObject>& item) override;
    std::shared_ptr<CHierarchyObject> GetBoxItem() const override;
    bool HoldsFittingItem() const override { return HasGoodItem(); }

    bool IsHovered() const { return hovered_; }

    reference_ptr<CPanel> displayPanel;
    reference_ptr<CItem> insertedItem;
    std::string itemPattern;
    std::string goodItemPattern;
    bool autoMoveOnTop = false;
    std::vector<reference_ptr<CItem>> insertableItems;

protected:
    // Script "UseObject": script arguments travel by value.
    void UseObjectByScript() { UseObject(nullptr); }
    // Script "InsertItem".
    bool InsertItemByScript(std::shared_ptr<CItem> item) { return InsertItem(std::move(item)); }

    std::string insertHint_;
    std::string switcherHint_;
    bool hovered_ = false;
    std::weak_ptr<CItem> insertingItem_;
};

// An active loaded box holds the item: the first box in load order that still exists,
// answers IsActive and holds it.
bool IsItemInActiveBox(const CItem& item);
// The live boxes in load order.
std::vector<std::shared_ptr<CItemBox>> GetLoadedItemBoxes();

} // namespace Velto
