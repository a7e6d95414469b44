#pragma once
// CItemV2Owner: a widget that holds at most one item instance of the second item system with
// its widget (a slot in a scene, a pick-up, an inventory slot). It decides what it accepts,
// settles the widget in itself, hands the item on (swapping when allowed), to an inventory or
// to another definition, and announces each step through an event group. CItemV2Slot is the
// plain owner designers place in scenes. DestroyItemInstance is the one way an instance ends.
#include "reflection/reference_ptr.h"
#include "scripting/targets/item_v2.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CItemV2Def;
class CItemV2Instance;
class CItemV2Widget;

class CItemV2Owner : public CWidget, public IItemV2OwnerTarget {
public:
    static constexpr const char* kFindingSound = "Item_Finding";
    static constexpr const char* kStaticFindingSound = "Item_Static_Finding";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Notifications from the widget and the instance.
    virtual void NotifyItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetClicked(const std::shared_ptr<CItemV2Widget>&) {}
    virtual void NotifyItemUsed(const std::shared_ptr<CItemV2Widget>& widget);
    // Settles the widget centred in the owner at the owner's size and appearance state.
    virtual void NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void NotifyItemInserted(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void ReleaseInstance(const std::shared_ptr<CItemV2Instance>&) {}

    // In order: an instance; unless allowReplace, none held or this one; unless
    // ignoreCurrentOwner, no owner or this one.
    virtual bool CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                               bool ignoreCurrentOwner) const;
    virtual bool CanInsertItem(const std::shared_ptr<CItemV2Instance>& instance) const;
    virtual bool CanTakeItem() const { return IsActiveAndVisible(); }
    virtual bool CanCollectItem() const { return false; }
    virtual bool HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const;
    virtual bool IsCollectTarget() const { return false; }
    // The held instance keeps its identity and takes the definition.
    virtual bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition);
    virtual bool InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    // The held instance to the target; with allowSwap an occupied target's instance comes
    // here. Both directions are checked first; a failed step puts both back and answers false.
    virtual bool TransferItem(const std::shared_ptr<CItemV2Instance>& instance,
                              const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap);
    virtual bool Collect(bool /*animate*/) { return false; }
    virtual bool TransferToInventory(bool animate);
    virtual bool IsActiveAndVisible() const { return IsActive() && IsVisible(); }
    virtual bool IsActive() const { return active; }
    virtual bool IsInShownZoom() const;
    void SetActive(bool active) override;
    virtual void Refill() {}
    virtual std::shared_ptr<CItemV2Instance> GetInstance() const;
    virtual std::shared_ptr<CItemV2Widget> GetWidget() const;
    virtual std::shared_ptr<CItemV2Def> GetDefinition() const;
    virtual std::int32_t GetOverCursor() const { return overCursorName; }
    virtual bool IsShowCursorContext() const { return showCursorContext; }
    virtual bool HasItem() const;
    virtual std::int32_t GetAppearanceState() const { return 1; }
    // Owners, slots and the tool box do not glimmer; a pick-up does while it can be collected.
    virtual bool CanGlimmer() const { return false; }
    // A hint pointed at the held instance. The owners of the system leave the showing to the
    // hint presenter; an owner that reacts to its hints answers here.
    virtual void NotifyHint(const std::shared_ptr<CItemV2Instance>& /*instance*/) {}

    // The item widget stands in for the owner where a widget's content is asked for.
    bool HoldsItem() const override;
    std::shared_ptr<CHierarchyObject> GetHeldItem() const override;
    bool HasDelegateWidget() const override { return HoldsItem(); }
    std::shared_ptr<CWidget> GetDelegateWidget() const override;
    // Only the owner's own item is taken back (and marked new).
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void OnCreated(bool createdWhileLoading) override;

    // The script targets.
    bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) override;
    bool Redefine(const std::shared_ptr<CHierarchyObject>& definition) override;

    bool active = true;
    std::int32_t overCursorName = 2;
    bool showCursorContext = true;
    reference_ptr<CItemV2Instance> itemInstance;
    reference_ptr<CItemV2Widget> itemWidget;

private:
    // Forgets the held instance and its widget; the instance keeps no owner.
    void LetGo();
};

class CItemV2Slot : public CItemV2Owner {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

// Dead, unselected, its owner told, its widget and itself deleted and out of the registry;
// nothing for an empty instance.
void DestroyItemInstance(const std::shared_ptr<CItemV2Instance>& instance);

} // namespace Velto
