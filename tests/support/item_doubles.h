#pragma once
// Doubles for the item suites: an inventory that records what items and item objects ask of
// it and accepts or refuses collections as told, an inventory slot that records its refreshes
// and docking effects, and an owner with the two functions items call on their owners. Each
// writes into the game kit's log.
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/game_kit.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Velto::Test {

inline void ItemLog(const std::string& line) {
    if (GameKitLog* log = ActiveGameKitLog())
        log->push_back(line);
}

// "CTestRecordingInventory". An accepted collection counts one more piece on its way, as the
// inventory does; "takeIntoSlot" also puts the item into that slot in state 1.
class CRecordingInventory : public CInventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool OnCollected(const std::shared_ptr<CItem>& item) override {
        ItemLog("collected " + NameOf(item) + " at " + item->GetCounterText() + (accepts ? "" : " (refused)"));
        if (!accepts)
            return false;
        item->AddPendingPiece();
        if (const std::shared_ptr<CHierarchyObject2D> slot = takeIntoSlot.lock()) {
            item->SetOwnerSlot(slot);
            item->SetObjectState(CItem::kInBar);
        }
        return true;
    }
    void StartCollectFlight(const std::shared_ptr<CItem>& item, const std::shared_ptr<CHierarchyObject>& source,
                            const std::string& textureName) override {
        ItemLog("flight " + NameOf(item) + " from " + NameOf(source) + " texture '" + textureName + "'");
    }
    void StartDropAnimation(const std::shared_ptr<CItem>& item) override { ItemLog("drop animation " + NameOf(item)); }
    void PresentInItemPanel(const std::shared_ptr<CItem>& item, const ItemEventRecord& request) override {
        ItemLog("present " + NameOf(item) + " flags " + std::to_string(request.flags));
        CInventory::PresentInItemPanel(item, request);
    }
    void DropItem(bool atOnce, bool keepCapture) override {
        ItemLog(std::string("drop") + (atOnce ? " at once" : "") + (keepCapture ? " keep capture" : ""));
        selectedItem_.reset();
    }
    void SetDraggedItemVisible(bool visible) override { ItemLog(visible ? "show dragged" : "hide dragged"); }
    void ItemDragStart(SDragGestureEventInfo&, const std::shared_ptr<CWidget>& widget,
                       const std::shared_ptr<CItem>& item) override {
        ItemLog("drag start " + NameOf(widget) + " " + NameOf(item));
    }
    void ItemGrabStart(SGrabGestureEventInfo&, const std::shared_ptr<CWidget>& widget,
                       const std::shared_ptr<CItem>& item) override {
        ItemLog("grab start " + NameOf(widget) + " " + NameOf(item));
    }
    void ItemDragUpdate(SDragGestureEventInfo&) override { ItemLog("drag update"); }

    void Carry(const std::shared_ptr<CItem>& item) { selectedItem_ = item; }
    void SetItemPanel(const std::shared_ptr<CHierarchyObject>& panel) { itemPanel_ = panel; }

    bool accepts = true;
    std::weak_ptr<CHierarchyObject2D> takeIntoSlot;
};

// "CTestItemSlot": an inventory slot as far as items see one.
class CTestItemSlot : public CWidget, public IItemSlot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("ItemFlightEnd", &CTestItemSlot::ItemFlightEnd)) != nullptr;
    }

    void RefreshItem() override { ItemLog("refresh " + GetName()); }
    void StartDockEffect() override { ItemLog("dock effect " + GetName()); }

private:
    void ItemFlightEnd(std::shared_ptr<CItem> item) { ItemLog(GetName() + " ItemFlightEnd " + NameOf(item)); }
};

// "CTestItemHolder": an owner with both owner functions, as an item box has.
class CTestItemHolder : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CTestItemHolder;
        return classInfo->AddFunction(MakeFunctionDef("ItemFlightEnd", &C::ItemFlightEnd)) != nullptr &&
               classInfo->AddFunction(MakeFunctionDef("ItemReturnedToMap", &C::ItemReturnedToMap)) != nullptr;
    }

private:
    void ItemFlightEnd(std::shared_ptr<CItem> item) { ItemLog(GetName() + " ItemFlightEnd " + NameOf(item)); }
    void ItemReturnedToMap(std::shared_ptr<CItem> item) {
        ItemLog(GetName() + " ItemReturnedToMap " + NameOf(item));
    }
};

// Registers the doubles; call after the kit's set-up, before InitAllTypes.
void RegisterItemDoubles();

} // namespace Velto::Test
