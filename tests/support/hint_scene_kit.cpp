/*
 * Builds a small game project for tests of the hint search and checks that a search leaves the
 * game as it was. SetUp makes the project with its location nodes, a separate hierarchy for items,
 * and the inventory. A test then loads locations with Location, fills them through the builder
 * methods and calls Search, which leaves its result in path. Zooms and counting actions made by
 * the builders are remembered in lists, and ExpectRestored goes through these after each Search.
 */
#include "support/hint_scene_kit.h"

#include "game/hud/hint_random.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_system.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestHintProgressAction, CActionLogic, "CTestHintProgressAction", 0);
VELTO_RTTI_CLASS(CTestHintObject, CGameObject, "CTestHintObject", 0);
VELTO_RTTI_CLASS(CTestHintHook, CHintLogicObjectHook, "CTestHintHook", 0);
// The name string here and in the next registration differs from the C++ class name:
// CTestHOInstance is registered with "CTestHintHOInstance".
VELTO_RTTI_CLASS(CTestHOInstance, CLogicObject, "CTestHintHOInstance", 0);
VELTO_RTTI_CLASS(CTestIHOSInstance, CHierarchyObject, "CTestHintIHOSInstance", 0);
VELTO_RTTI_CLASS(CTestItemV2Inventory, CItemV2Inventory, "CTestItemV2Inventory", 0);
VELTO_RTTI_CLASS(CTestItemV2Pickup, CItemV2Pickup, "CTestItemV2Pickup", 0);
VELTO_RTTI_CLASS(CTestHintMinigame, CBaseMinigame, "CTestHintMinigame", 0);

namespace {

// The locations every kit's project has; a test loads the ones it uses.
const char* const kLocationNames[] = {"Hall", "Garden", "Shed", "Cellar", "Attic", "Vault", "Puzzle", "Dig", "Unloaded"};

const char* KindName(int kind) {
    static const char* const names[] = {"PickUp",          "Activate",     "ItemOnObject", "Minigame",
                                        "HiddenObjects",   "HierarchySwitcher", "ZoomSwitcher", "MinigameSwitcher",
                                        "CloseZoom",       "Map",          "ItemV2OnObject", "ItemOnHook",
                                        "ItemV2OnHook",    "Hook",         "PickUpItemV2"};
    // The bound must grow with the table: kind 14 gives "PickUpItemV2", while 15 or a negative
    // kind gives "?".
    return kind >= 0 && kind < 15 ? names[kind] : "?";
}

} // namespace

// Answers needsHint unless the test has set askLogic. With it set, the object asks the hint logic
// a question of its own while being asked, which lets a test check nested queries; the question
// concerns an item if askItem is set and direct actions otherwise.
bool CTestHintObject::IsUseHintTarget() const {
    if (askLogic == nullptr)
        return needsHint;
    // The count and the last answer are kept for the test to read, even though the method is
    // const.
    ++asked;
    nestedAnswer = askItem ? askLogic->IsItemUsefulIn(askScene, askItem) : askLogic->HasDirectAction(askScene);
    return nestedAnswer;
}

// Turns a record into one line: the kind, then the names of the fields that are set, in the order
// of the list below and not by their role. Kind 2 with the item "Key" and the object "Door" gives
// "ItemOnObject Key Door".
std::string Describe(const SHintData& record) {
    std::string text = KindName(record.kind);
    // A braced list in a loop needs elements of one type, so a field with another pointer type
    // cannot simply be added here.
    for (const auto* object : {&record.item, &record.itemV2, &record.pickupObject, &record.object, &record.minigame,
                               &record.hoInstance, &record.hoItem, &record.mapLocation, &record.hook,
                               &record.zoomSwitcher, &record.hierarchySwitcher})
        if (*object)
            text += " " + (*object)->GetName();
    return text;
}

std::vector<std::string> Describe(const HintPath& path) {
    std::vector<std::string> lines;
    // A null record still gets a line, so the positions in the text match those in the path.
    for (const std::shared_ptr<SHintData>& record : path)
        lines.push_back(record ? Describe(*record) : "(null)");
    return lines;
}

void HintSceneKit::SetUp() {
    GameKit::SetUp();
    // These calls come before InitAllTypes; a new test class needs its own call here, above it.
    CBaseMinigame::StaticClassInfo();
    CTestHintProgressAction::StaticClassInfo();
    CTestHintObject::StaticClassInfo();
    CTestHintHook::StaticClassInfo();
    CTestHOInstance::StaticClassInfo();
    CTestIHOSInstance::StaticClassInfo();
    CTestItemV2Inventory::StaticClassInfo();
    CTestItemV2Pickup::StaticClassInfo();
    CTestHintMinigame::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    // This setting lives outside the kit, so it is reset both here and in TearDown, and a test
    // that turns it on does not affect the next.
    SetHintRandomDeterministic(false);
    projectHierarchy = CreateHierarchy(false, false);
    project = DynamicCast<CProject>(projectHierarchy->NewObjectOfClass("project", CProject::StaticClassInfo(), nullptr));
    ASSERT_TRUE(project);
    content = DynamicCast<CProject_GameContent>(
        projectHierarchy->NewObjectOfClass("Main game", CProject_GameContent::StaticClassInfo(), project));
    ASSERT_TRUE(content);
    for (const char* name : kLocationNames) {
        auto node = DynamicCast<CProject_Hierarchy>(
            projectHierarchy->NewObjectOfClass(name, CProject_Location::StaticClassInfo(), content));
        ASSERT_TRUE(node);
        // The file name is made from the node's name, so "Hall" gets "Hall.scene".
        node->FindProperty("Filename", "")->SetString(std::string(name) + ".scene");
        nodes[name] = node;
    }
    // Comes after the loop so that all the nodes exist, with their file names, when the registry
    // is prepared.
    content->PrepareContentRegistry();
    items = MakeSecondHierarchy();
    inventory = DynamicCast<CInventory>(items->NewObjectOfClass("Inventory", CInventory::StaticClassInfo(), nullptr));
    // Makes sure that code asking for the global inventory gets this one; otherwise the checks on
    // the selected item would look at another object.
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    prize = Item("Prize");
}

// Undoes the kit from the outside in: first the test's handles, then the scenes, then the project
// that owns them, and the base kit last.
void HintSceneKit::TearDown() {
    SetHintRandomDeterministic(false);
    path.clear();
    zooms.clear();
    counters.clear();
    prize.reset();
    inventory.reset();
    // The kit's own hierarchy is among the scenes when a location was loaded, but it belongs to
    // the base kit and is left for it to take down.
    for (auto& [name, scene] : scenes)
        if (scene != hierarchy)
            scene->Clear();
    scenes.clear();
    // SetUp can stop at a failed ASSERT before the project hierarchy is made, so it may be null
    // here.
    if (projectHierarchy)
        projectHierarchy->Clear();
    nodes.clear();
    content.reset();
    project.reset();
    projectHierarchy.reset();
    GameKit::TearDown();
}

// Puts a hierarchy into the project's node of that name and returns its root. The name must be one
// of kLocationNames, since nodes.at throws on others.
std::shared_ptr<CHierarchyObject> HintSceneKit::Location(const std::string& name) {
    // The first location is the kit's own hierarchy.
    std::shared_ptr<CHierarchy> scene = scenes.empty() ? hierarchy : CreateHierarchy(false, false);
    scene->SetOwner(project);
    EXPECT_TRUE(content->SetEntryHierarchy(*nodes.at(name), scene)) << name;
    scenes[name] = scene;
    return scene->GetRoot();
}

std::shared_ptr<CProject_Hierarchy> HintSceneKit::UnloadedLocation(const std::string& name) { return nodes.at(name); }

// Makes an object in the hierarchy its parent belongs to, or in the kit's own when the parent is
// null. An unknown class name fails the test and returns null.
std::shared_ptr<CHierarchyObject> HintSceneKit::New(const std::string& className, const std::string& name,
                                                    const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchy* owning = parent ? parent->GetOwningHierarchy() : hierarchy.get();
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    EXPECT_TRUE(owning && classInfo) << className;
    if (owning == nullptr || !classInfo)
        return nullptr;
    return owning->NewObjectOfClass(name, classInfo, parent);
}

std::shared_ptr<CHOSwitcher> HintSceneKit::HOSwitcher(const std::string& name,
                                                      const std::shared_ptr<CHierarchyObject>& scene,
                                                      const std::string& location) {
    const std::shared_ptr<CHOSwitcher> switcher = Switcher<CHOSwitcher>(name, scene, location);
    // The instance is made only if the location is already loaded, so Location has to be called
    // first; otherwise the switcher comes back without one. A switcher "Pile" gets "PileInstance"
    // under the target's root.
    const auto target = scenes.find(location);
    if (target != scenes.end())
        switcher->AddInstance(Add<CTestHOInstance>(name + "Instance", target->second->GetRoot()));
    return switcher;
}

std::shared_ptr<CZoomContent> HintSceneKit::Zoom(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene) {
    const std::shared_ptr<CZoomContent> zoom = Add<CZoomContent>(name, scene);
    zoom->SetVisible(false);
    // Listing the zoom here is what brings it under the check in ExpectRestored; a zoom added by
    // other means is not covered.
    zooms.push_back(zoom);
    return zoom;
}

std::shared_ptr<CZoomSwitcher> HintSceneKit::ZoomSwitcher(const std::string& name,
                                                          const std::shared_ptr<CHierarchyObject>& scene,
                                                          const std::shared_ptr<CZoomContent>& target) {
    const std::shared_ptr<CZoomSwitcher> switcher = Add<CZoomSwitcher>(name, scene);
    switcher->SetTarget(target);
    return switcher;
}

std::shared_ptr<CTestHintProgressAction> HintSceneKit::ProgressAction(const std::string& name,
                                                                      const std::shared_ptr<CHierarchyObject>& parent,
                                                                      bool progress) {
    const std::shared_ptr<CTestHintProgressAction> action = Add<CTestHintProgressAction>(name, parent);
    action->progress = progress;
    // A listed action must still have zero runs after each Search, so a test that runs one on
    // purpose should do so after its last Search.
    counters.push_back(action);
    return action;
}

// Makes an element whose action would give the prize. ExpectRestored relies on this: if a search
// really ran the action, the prize would no longer be in the world.
std::shared_ptr<CActiveElement> HintSceneKit::Useful(const std::string& name,
                                                     const std::shared_ptr<CHierarchyObject>& scene) {
    const std::shared_ptr<CActiveElement> element = Add<CActiveElement>(name, scene);
    const std::shared_ptr<CAddItemAction> give = Add<CAddItemAction>("OnUse_Give", element);
    give->target = std::static_pointer_cast<CRttiClass>(prize);
    return element;
}

// The counterpart of Useful: its action reports no progress, and its counter shows whether a
// search ran it.
std::shared_ptr<CActiveElement> HintSceneKit::Counting(const std::string& name,
                                                       const std::shared_ptr<CHierarchyObject>& scene) {
    const std::shared_ptr<CActiveElement> element = Add<CActiveElement>(name, scene);
    ProgressAction("OnUse_Count", element, false);
    return element;
}

std::shared_ptr<CItem> HintSceneKit::Item(const std::string& name) {
    return DynamicCast<CItem>(items->NewObjectOfClass(name, CItem::StaticClassInfo(), nullptr));
}

std::shared_ptr<CItem> HintSceneKit::InBar(const std::string& name) {
    const std::shared_ptr<CItem> item = Item(name);
    // Each item gets a slot of its own under the inventory, so "Key" goes into "Key slot" and
    // items do not compete for room.
    const auto slot = DynamicCast<CInventorySlot>(
        items->NewObjectOfClass(name + " slot", CInventorySlot::StaticClassInfo(), inventory));
    EXPECT_TRUE(slot && slot->PutItem(item)) << name;
    return item;
}

std::vector<bool> HintSceneKit::ForcedShownFlags() const {
    std::vector<bool> flags;
    for (const std::shared_ptr<CZoomContent>& zoom : zooms)
        flags.push_back(zoom->IsForcedShown());
    return flags;
}

// The checks do not stop at the first failure, so one run shows everything a search left behind.
void HintSceneKit::ExpectRestored(const std::shared_ptr<CItem>& selected) const {
    EXPECT_EQ(inventory->GetSelectedItem(), selected);
    // One false is expected for each zoom made; with no zooms both lists are empty and the check
    // passes.
    EXPECT_EQ(ForcedShownFlags(), std::vector<bool>(zooms.size(), false));
    EXPECT_FALSE(IsActionProbeMode());
    EXPECT_FALSE(logic.IsSearching());
    EXPECT_TRUE(logic.ListsAreEmpty());
    EXPECT_EQ(prize->GetObjectState(), CItem::kInWorld) << "a probe gives nothing";
    for (const auto& counter : counters)
        EXPECT_EQ(counter->runs, 0) << counter->GetName() << " ran";
}

bool HintSceneKit::Search(const std::shared_ptr<CHierarchyObject>& start, bool followMap, bool shuffle) {
    path.clear();
    // The selection is noted before the search, since the check afterwards compares against it,
    // whether or not a hint was found.
    const std::shared_ptr<CItem> selected = inventory->GetSelectedItem();
    const bool found = logic.FindHint(start, followMap, path, shuffle);
    ExpectRestored(selected);
    return found;
}

} // namespace Velto::Test
