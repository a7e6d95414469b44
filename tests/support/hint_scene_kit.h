#pragma once
// The hint suites' kit: a project of location scenes built in code (each its own loaded
// hierarchy, joined by switchers of every kind), an inventory and its items in a hierarchy of
// their own, and doubles for what the hint search asks of classes built later: the
// hidden-object service (its instances, the interactive scenes and the second item
// system's inventories), hidden-object and interactive instances, item-system instances and
// pick-ups, minigames, hooks and the map look-up. An action that counts as progress counts
// its probes and runs, so a test sees which scenes were tried and that nothing ran.
#include "game/hud/hint_map_lookup.h"
#include "game/hud/pa_hint_logic.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/inventory/item_v2_peers.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_pickup.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/objects/logic_object.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/ho_instance_peers.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_switcher.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/action_logic.h"
#include "scripting/action_probe.h"
#include "scripting/item_actions.h"
#include "support/game_kit.h"
#include "minigames/framework/base_minigame.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// "CTestHintProgressAction": counts as progress unless told otherwise; a probe of a
// non-progress one is counted, and a run would be.
class CTestHintProgressAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsGameProgress() override { return progress; }
    bool ProbeProgress() override {
        ++probes;
        return true;
    }
    bool Execute() override {
        ++runs;
        return true;
    }
    bool progress = true;
    int probes = 0;
    int runs = 0;
};

// "CTestHintObject": a game object whose answers a test sets; its tries of an item or an
// instance run its progress action when they get the one it wants.
class CTestHintObject : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& instance) override {
        if (instance && instance == wantedInstance && progress)
            progress->Run();
        return false;
    }
    bool IsUseHintTarget() const override;
    bool HasActiveHint() const override { return activeHint; }
    std::shared_ptr<CHierarchyObject> wantedInstance;
    std::shared_ptr<CActionLogic> progress;
    // What IsUseHintTarget answers without a logic.
    bool needsHint = false;
    // What HasActiveHint answers.
    bool activeHint = false;
    // With a logic: IsUseHintTarget asks it HasDirectAction of this scene, as a book's page
    // switcher asks of its page.
    CPAHintLogic* askLogic = nullptr;
    std::shared_ptr<CHierarchyObject> askScene;
    // With an item: IsUseHintTarget asks the logic whether that item is of use here.
    std::shared_ptr<CItem> askItem;
    mutable int asked = 0;
    mutable bool nestedAnswer = false;
};

// "CTestHintHook": a hook whose tries run its progress action for the item or instance it
// wants, and which wants a hint with no item when told.
class CTestHintHook : public CHintLogicObjectHook {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool HasHint() override { return wantsHint; }
    bool TryItem(const std::shared_ptr<CHierarchyObject>& item) override {
        if (item && item == wantedItem && progress)
            progress->Run();
        return true;
    }
    bool TryItemV2(const std::shared_ptr<CHierarchyObject>& instance) override {
        if (instance && instance == wantedInstance && progress)
            progress->Run();
        return true;
    }
    bool wantsHint = false;
    std::shared_ptr<CHierarchyObject> wantedItem;
    std::shared_ptr<CHierarchyObject> wantedInstance;
    std::shared_ptr<CActionLogic> progress;
};

// "CTestHintHOInstance": running while active; it has an item to point at when told.
class CTestHOInstance : public CLogicObject, public IHOInstancePeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsActive() const override { return running; }
    bool IsRunningOrLaunchOnEnter() const override { return running || launchOnEnter; }
    std::int32_t GetOrderNumber() const override { return 0; }
    bool IsCompleted() const override { return false; }
    bool MatchesGameContent() const override { return true; }
    void StartHoGame() override {}
    bool UsesMinigameHint() const override { return goesToMinigame; }
    std::shared_ptr<CHierarchyObject> ChooseHintItem(bool, const std::shared_ptr<CHierarchyObject>&, bool) override {
        return hintItem;
    }
    bool running = false;
    bool launchOnEnter = true;
    bool goesToMinigame = false;
    std::shared_ptr<CHierarchyObject> hintItem;
};

// "CTestHintIHOSInstance": an interactive hidden-object scene holding instances for the player.
class CTestIHOSInstance : public CHierarchyObject, public IIHOSInstancePeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool CanStart() const override { return !finished; }
    bool IsRunning() const override { return false; }
    bool IsFinished() const override { return finished; }
    bool Start() override { return false; }
    void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) override {
        out.insert(out.end(), held.begin(), held.end());
    }
    bool finished = false;
    std::vector<std::shared_ptr<CHierarchyObject>> held;
};

// An item inventory whose slots hold what a test sets.
class CTestItemV2Inventory : public CItemV2Inventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) override {
        out.insert(out.end(), held.begin(), held.end());
    }
    std::vector<std::shared_ptr<CHierarchyObject>> held;
};

// A pick-up whose tests and instance a test sets.
class CTestItemV2Pickup : public CItemV2Pickup {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool FirstPickupTest() override { return takeable; }
    bool SecondPickupTest() override { return false; }
    std::shared_ptr<CHierarchyObject> GetHeldInstance() const override { return instance; }
    bool takeable = true;
    std::shared_ptr<CHierarchyObject> instance;
};

// "CTestHintMinigame": a minigame whose hint answers a test sets.
class CTestHintMinigame : public CBaseMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool CanInteract() const override { return canInteract; }
    bool GetStartOnEnter() const override { return startOnEnter; }
    bool canInteract = true;
    bool startOnEnter = false;
};

class FakeHiddenObjects final
    : public InstalledService<IHiddenObjectService, &GetHiddenObjectService, &SetHiddenObjectService> {
public:
    using InstalledService::InstalledService;
    IHOInventory* GetActiveHOInventory() override { return activeInventory; }
    bool IsHOInstance(const CHierarchyObject& object) override {
        return dynamic_cast<const CTestHOInstance*>(&object) != nullptr;
    }
    std::size_t GetRegisteredIHOSInstanceCount() override { return ihos.size(); }
    std::shared_ptr<CHierarchyObject> GetRegisteredIHOSInstance(std::size_t index) override {
        return index < ihos.size() ? ihos[index] : nullptr;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> GetRegisteredHOInstances() override { return hoInstances; }
    IHOInventory* activeInventory = nullptr;
    std::vector<std::shared_ptr<CHierarchyObject>> ihos;
    std::vector<std::shared_ptr<CHierarchyObject>> hoInstances;
};

class FakeHintMaps final : public IHintMapLookup {
public:
    FakeHintMaps() : previous_(GetHintMapLookup()) { SetHintMapLookup(this); }
    ~FakeHintMaps() override { SetHintMapLookup(previous_); }
    FakeHintMaps(const FakeHintMaps&) = delete;
    FakeHintMaps& operator=(const FakeHintMaps&) = delete;
    std::shared_ptr<CHierarchyObject> FindGameMap(const CHierarchy* hierarchy) override {
        asked = hierarchy;
        return map;
    }
    bool HasHintTarget(const std::shared_ptr<CHierarchyObject>&) override { return hasTarget; }
    std::shared_ptr<CHierarchyObject> map;
    bool hasTarget = false;
    const CHierarchy* asked = nullptr;

private:
    IHintMapLookup* previous_;
};

// One record as a test reads it: the kind and the names of what it is about.
std::string Describe(const SHintData& record);
std::vector<std::string> Describe(const HintPath& path);

class HintSceneKit : public GameKit {
protected:
    void SetUp() override;
    void TearDown() override;

    // A location of the project with its own loaded hierarchy; its root is the scene.
    std::shared_ptr<CHierarchyObject> Location(const std::string& name);
    // A node of the project whose content is not loaded.
    std::shared_ptr<CProject_Hierarchy> UnloadedLocation(const std::string& name);
    std::shared_ptr<CHierarchyObject> New(const std::string& className, const std::string& name,
                                          const std::shared_ptr<CHierarchyObject>& parent);
    template <class T>
    std::shared_ptr<T> Add(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        return DynamicCast<T>(New(ClassInfoOf<T>()->GetName(), name, parent));
    }
    // A switcher of the class in the scene to the location, made from its node.
    template <class T>
    std::shared_ptr<T> Switcher(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene,
                                const std::string& location) {
        const std::shared_ptr<T> switcher = Add<T>(name, scene);
        switcher->SetTarget(nodes.at(location));
        return switcher;
    }
    // A hidden-object switcher to the location, open while a scene there launches on enter.
    std::shared_ptr<CHOSwitcher> HOSwitcher(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene,
                                            const std::string& location);
    // A zoom content (closed) under the scene, and a zoom switcher there that opens it.
    std::shared_ptr<CZoomContent> Zoom(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene);
    std::shared_ptr<CZoomSwitcher> ZoomSwitcher(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene,
                                                const std::shared_ptr<CZoomContent>& target);
    // An active element whose "OnUse" gives the item "Prize" (a real add-item action).
    std::shared_ptr<CActiveElement> Useful(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene);
    // An active element whose "OnUse" only counts its probes.
    std::shared_ptr<CActiveElement> Counting(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene);
    std::shared_ptr<CTestHintProgressAction> ProgressAction(const std::string& name,
                                                            const std::shared_ptr<CHierarchyObject>& parent,
                                                            bool progress = true);
    // An item in a new slot of the bar (state 1), or lying in the items hierarchy.
    std::shared_ptr<CItem> InBar(const std::string& name);
    std::shared_ptr<CItem> Item(const std::string& name);
    // Every zoom content made by Zoom.
    std::vector<bool> ForcedShownFlags() const;
    // What every search must leave as it found: the selection, the zoom flags, the probe.
    void ExpectRestored(const std::shared_ptr<CItem>& selected) const;

    bool Search(const std::shared_ptr<CHierarchyObject>& start, bool followMap = true, bool shuffle = false);

    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
    std::map<std::string, std::shared_ptr<CProject_Hierarchy>> nodes;
    std::map<std::string, std::shared_ptr<CHierarchy>> scenes;
    std::shared_ptr<CHierarchy> items;
    std::shared_ptr<CInventory> inventory;
    std::shared_ptr<CItem> prize;
    std::vector<std::shared_ptr<CZoomContent>> zooms;
    std::vector<std::shared_ptr<CTestHintProgressAction>> counters;
    CPAHintLogic logic;
    HintPath path;
    FakeHiddenObjects hiddenObjects{log};
};

} // namespace Velto::Test
