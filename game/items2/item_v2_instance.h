#pragma once
// CItemV2Instance: one live copy of an item definition, a child of its definition until an
// owner takes it. It knows its definition, its owner and its widget, can trade definitions
// with another unowned instance, and is listed in the process-wide instance registry from
// its creation until it is destroyed. The held-item selection lives here too.
#include "game/inventory/item_v2_peers.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/item_v2.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CItemV2Def;
class CItemV2Owner;
class CItemV2Widget;

class CItemV2Instance : public CHierarchyObject, public IItemV2InstanceTarget, public IItemV2InstancePeer {
public:
    static constexpr const char* kBareName = "__ItemV2Instance";
    static constexpr const char* kWidgetName = "__ItemV2Widget";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False for an empty definition or while the bound one still resolves; otherwise binds
    // it and the instance is alive.
    virtual bool BindDefinition(const std::shared_ptr<CItemV2Def>& definition);
    virtual bool MatchesObject(const std::shared_ptr<CHierarchyObject>&) { return false; }
    virtual bool MatchesOtherObject(const std::shared_ptr<CHierarchyObject>&) { return false; }
    // The owner's ReleaseInstance with this instance.
    virtual void ReleaseFromOwner();
    virtual void EmptyHookA() {}
    virtual void EmptyHookB() {}
    virtual bool IsAlive() const { return alive; }
    virtual bool CanBeTaken() const { return IsAlive(); }
    virtual bool CanBeStored() const { return IsAlive(); }
    virtual bool IsNew() const { return isNew; }
    std::shared_ptr<CHierarchyObject> GetDefinition() const override;
    std::shared_ptr<CHierarchyObject> GetOwner() const override;
    // The definition's name; one shared empty name without a definition.
    virtual const std::string& GetItemName() const;
    virtual std::shared_ptr<CHierarchyObject> GetDefaultInventory() const;
    // The widget's hint target; empty without a widget (none is made).
    virtual std::shared_ptr<CHierarchyObject> GetHintTarget() const;
    virtual void SetOwner(const std::shared_ptr<CItemV2Owner>& owner);
    virtual void SelectAsHeld();
    // Clears the selection whichever instance it names.
    virtual void ClearHeld();
    virtual void MarkNew() { isNew = true; }
    void ClearNew() { isNew = false; }
    // False when either instance is owned or dead; otherwise the two exchange definitions
    // and their widgets show the new ones.
    virtual bool SwapDefinitionWith(const std::shared_ptr<CItemV2Instance>& other);

    // A hint points at this instance: its owner hears of it.
    void NotifyHint();

    // The widget; with create a missing one is made as the child "__ItemV2Widget".
    std::shared_ptr<CHierarchyObject> GetWidget(bool create) override;
    std::shared_ptr<CHierarchyObject> GetItemWidget(bool create) override { return GetWidget(create); }
    // Typed forms of the three look-ups.
    std::shared_ptr<CItemV2Def> GetItemDef() const;
    std::shared_ptr<CItemV2Owner> GetItemOwner() const;
    std::shared_ptr<CItemV2Widget> GetItemV2Widget(bool create);
    // DestroyItemInstance.
    void Dispose() override;

    // Out of the instance registry; the first entry of this instance goes.
    void LeaveRegistry();

    void OnCreated(bool createdWhileLoading) override;
    // Dead and out of the registry, then the base's release.
    void Destroy() override;

    reference_ptr<CItemV2Def> definition;
    reference_ptr<CItemV2Widget> widget;
    reference_ptr<CItemV2Owner> itemOwner;
    bool alive = false;
    bool isNew = false;
};

// The first instance of the registry, in creation order, that is alive, still in a
// hierarchy and of the definition; empty for an empty definition.
std::shared_ptr<CItemV2Instance> FindLiveInstance(const std::shared_ptr<CItemV2Def>& definition);
// How many instances the registry lists.
std::size_t GetItemV2InstanceCount();

// The selected instance when it resolves; empty otherwise.
std::shared_ptr<CItemV2Instance> GetSelectedItemV2();
// The instance whose widget is being dragged or grabbed, when it resolves.
std::shared_ptr<CItemV2Instance> GetDraggedItemV2();
// Empty clears.
void SetDraggedItemV2(const std::shared_ptr<CItemV2Instance>& instance);
// The instance the player holds: the dragged instance, else the selected one.
std::shared_ptr<CItemV2Instance> GetHeldItemV2Instance();

// The held-item source of the scripts and the used-item service of the game objects; the
// game's class list installs them.
void InstallItemV2Services();

} // namespace Velto
