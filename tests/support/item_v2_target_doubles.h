#pragma once
// Recording stand-ins, registered under the real class names, for the classes of the second
// item system, the interactive hidden-object scenes, the classic hidden-object instances and
// the HUD's counter, as the scripts reach them through scripting/targets/. Registered by
// RegisterItemV2TargetDoubles before InitAllTypes, for the scripting suites, which are built
// below the game's classes; the game suites use the real classes where they exist. ItemV2Services installs the held-instance and loaded-instances sources.
#include "scripting/targets/hidden_object.h"
#include "scripting/targets/hud_targets.h"
#include "scripting/targets/item_v2.h"
#include "support/item_v2_owner_double.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

#define VELTO_ITEM_V2_DOUBLE_BODY                                                   \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;       \
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// Every Dispose of an instance stand-in, by name, in order.
std::vector<std::string>& DisposedItemV2Instances();

// "CItemV2Def": its instances are made at the root of its hierarchy and named
// "<definition>_<n>" from its count; a limit of -1 is none. With `instancesRefuse` the new
// instance refuses the definition and is deleted again.
class CItemV2DefDouble : public CHierarchyObject, public IItemV2DefTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    std::shared_ptr<CHierarchyObject> CreateInstance() override;
    // The inventory registered for `kind` (0 plain, 1 interactive scenes, 2 tools).
    std::shared_ptr<CHierarchyObject> GetDefaultInventory() const override;

    std::int32_t kind = 0;
    std::int32_t instanceLimit = -1;
    std::int32_t created = 0;
    bool instancesRefuse = false;
};

// The default inventories of the three kinds of definition.
std::weak_ptr<CHierarchyObject>& ItemV2DefaultInventory(std::int32_t kind);

// "CItemV2Widget": expects a drag and logs "drag start", "drag end" and "drag cancel".
class CItemV2WidgetDouble : public CWidget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;

    std::vector<std::string> calls;
};

// "CItemV2Instance": its widget is made as its child "__ItemV2Widget"; disposing of it
// drops it as the held instance, leaves its owner and deletes it and its widget.
class CItemV2InstanceDouble : public CHierarchyObject, public IItemV2InstanceTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    std::shared_ptr<CHierarchyObject> GetDefinition() const override { return definition.lock(); }
    std::shared_ptr<CHierarchyObject> GetWidget(bool create) override;
    std::shared_ptr<CHierarchyObject> GetOwner() const override { return owner.lock(); }
    void Dispose() override;

    std::weak_ptr<CHierarchyObject> definition;
    std::weak_ptr<CHierarchyObject> owner;
    std::weak_ptr<CHierarchyObject> widget;
};

// "CItemV2Inventory": places what it is offered while ready, with a slots layout, and
// `accepts`; logs "take <name>" (with " flying"). Its slots are owner stand-ins.
class CItemV2InventoryDouble : public CWidget, public IItemV2InventoryTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    bool TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) override;
    std::shared_ptr<CHierarchyObject> FindOwnerOfDefinition(const std::shared_ptr<CHierarchyObject>& definition) override;

    bool ready = true;
    bool hasSlots = true;
    bool accepts = true;
    std::vector<std::weak_ptr<CItemV2OwnerDouble>> slots;
    std::vector<std::string> calls;
};

// "CIHOSInstance": logs "try start", "start" and "finish".
class CIHOSInstanceDouble : public CHierarchyObject, public IIHOSInstanceTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    bool TryStart() override;
    void Finish() override;

    bool running = false;
    bool finished = false;
    // Its own "Conditions" group.
    bool conditionsHold = true;
    std::vector<std::string> calls;
};

// "CIHOSInventory": plays `scene` through a slots layout while `hasLayout`.
class CIHOSInventoryDouble : public CWidget, public IIHOSInventoryTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    void FinishCurrentInstance() override;

    std::weak_ptr<CIHOSInstanceDouble> scene;
    bool hasLayout = false;
};

// "CHOInstance": complete when found (with the extra count when asked) reaches required.
class CHOInstanceDouble : public CHierarchyObject, public IHOInstanceTarget {
public:
    VELTO_ITEM_V2_DOUBLE_BODY

    bool IsComplete(bool withExtra) const override { return found + (withExtra ? extra : 0) >= required; }
    void Reset() override;

    int found = 0;
    int extra = 0;
    int required = 3;
    // Being played.
    bool active = false;
    bool resetPending = false;
    int resets = 0;
};

#undef VELTO_ITEM_V2_DOUBLE_BODY

// Installs, for its lifetime, the held instance `held` and the loaded hidden-object
// instances `loaded` as the item system's and the hidden-object code's sources, and clears
// the default inventories and the dispose log.
class ItemV2Services {
public:
    ItemV2Services();
    ~ItemV2Services();
    ItemV2Services(const ItemV2Services&) = delete;
    ItemV2Services& operator=(const ItemV2Services&) = delete;

    static std::shared_ptr<CHierarchyObject>& Held();
    static std::vector<std::weak_ptr<CHierarchyObject>>& Loaded();
};

void RegisterItemV2TargetDoubles();

} // namespace Velto::Test
