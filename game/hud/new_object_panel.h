#pragma once
// CNewObjectPanel: the window that presents an item the player has just obtained, with its
// picture and its name, before the item goes into the inventory. The inventory knows it as
// its "Item panel"; a dismissal ("DropToInventory", from the window's scripts) sends the
// items the inventory accepts into their slots. The items not yet collected outlive a reload
// of the scene and go into the inventory at the next entry.
#include "reflection/reference_ptr.h"
#include "scripting/targets/inventory_targets.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CItem;
class CLabel;
class CScenario;

class CNewObjectPanel : public CPanel {
public:
    // The active-widgets filter level that keeps the slots from input while an item shows,
    // and the cursor layer of the window's hand.
    static constexpr std::int32_t kFilterLevel = 4;
    static constexpr std::int32_t kCursorLayer = 15;
    static constexpr const char* kOpeningSound = "Item_Finding_Window_Opening";
    static constexpr const char* kClosingSound = "Item_Finding_Window_Closing";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False, changing nothing, without a slot, for an empty, a non-collectable or an already
    // pending item, and for a second item unless "Allow multiple objects" is set.
    virtual bool ShowNewObject(const std::shared_ptr<CItem>& item, const ItemEventRecord& record);
    // Items the inventory refuses stay pending for the next dismissal.
    virtual void DropToInventory();
    virtual void OnEnterItemArea();
    virtual void OnLeaveItemArea();

    // "Item slot" as a panel; empty when unset or no panel.
    std::shared_ptr<CPanel> GetItemSlot() const;
    bool GetItemNameLabelFont(std::string& outFontName) const;
    // False inside a finish pass that keeps the panel's items (reason bit 4 without bit 1).
    bool HasPendingItems() const;
    std::vector<std::shared_ptr<CItem>> GetPendingItems() const;
    const std::vector<reference_ptr<CItem>>& GetUncollected() const { return uncollected_; }
    bool IsShowingItem() const { return showing_; }

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    void StopAnimations() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

private:
    struct SNewObjectEntry {
        std::weak_ptr<CItem> item;
        ItemEventRecord record;
    };

    void RemoveFirstUncollected(const CItem& item);

    reference_ptr<CHierarchyObject2D> itemSlot_;
    bool allowMultiple_ = true;
    reference_ptr<CLabel> nameLabel_;
    reference_ptr<CScenario> fadeInScenario_;
    reference_ptr<CScenario> fadeOutScenario_;
    std::vector<reference_ptr<CItem>> uncollected_;
    std::shared_ptr<CClassField> uncollectedField_;

    std::vector<SNewObjectEntry> pending_;
    bool loaded_ = false;
    bool showing_ = false;
};

} // namespace Velto
