// The scene switchers: their answers to the base switcher's, the project's and the hint
// search's questions, the back target rule, clicks under conditions and a held item, the
// full-screen zoom switcher's item use, the "Close Up" cursor and its upgrade, and the
// hidden-object switcher following its instances with its input and particle.
#include "game/zoom/scene_switchers.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/profiles/profile.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/ho_instance_peers.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/zoom_content.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/condition.h"
#include "support/game_kit.h"
#include "support/profile_doubles.h"
#include "support/zoom_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A condition whose answer is fixed at false, so a switcher that asks its conditions is refused
// and one that ignores them shows it. It has no state or reflected members of its own.
class CNeverCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return false; }
};
// The quoted name is what AddNeverCondition passes to NewObject, so the two strings must stay the
// same.
VELTO_RTTI_CLASS(CNeverCondition, CCondition, "CTestSwitcherNeverCondition", 0);

// The real instance as the switcher sees it: waiting to launch on enter, or not.
void SetLaunchOnEnter(const std::shared_ptr<CHOInstance>& instance, bool waiting) {
    // Goes through the reflected property, so the test needs no access to the instance's fields.
    // This flag is how the tests below make a CHOInstance available or unavailable to the
    // hidden-object switcher.
    instance->FindProperty("LaunchOnEnter", "Launch on enter location")->SetBool(waiting);
}

// Both a hierarchy object and an instance peer, so it can lie in a scene tree and still answer the
// switcher's questions. Running, finished and start are fixed at false, which leaves canStart as
// the one answer a test can change.
class CIHOSInstanceStandIn : public CHierarchyObject, public IIHOSInstancePeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool CanStart() const override { return canStart; }
    bool IsRunning() const override { return false; }
    bool IsFinished() const override { return false; }
    bool Start() override { return false; }

    bool canStart = false;
};
VELTO_RTTI_CLASS(CIHOSInstanceStandIn, CHierarchyObject, "CTestIHOSInstance", 0);

// Puts itself in as the hidden-object service for its lifetime and lists the interactive instances
// a test hands it. Construct it before the switcher is asked anything that reads the service.
class RegisteredIHOSInstances final : public IHiddenObjectService {
public:
    // The service found at construction is remembered and put back by the destructor, so these
    // objects must end in the reverse order of their creation. Copying is deleted because a copy's
    // destructor would put the old service back as well.
    RegisteredIHOSInstances() : previous_(GetHiddenObjectService()) { SetHiddenObjectService(this); }
    ~RegisteredIHOSInstances() override { SetHiddenObjectService(previous_); }
    RegisteredIHOSInstances(const RegisteredIHOSInstances&) = delete;
    RegisteredIHOSInstances& operator=(const RegisteredIHOSInstances&) = delete;
    IHOInventory* GetActiveHOInventory() override { return nullptr; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    std::size_t GetRegisteredIHOSInstanceCount() override { return instances.size(); }
    // An index past the end gives null instead of reading outside the vector.
    std::shared_ptr<CHierarchyObject> GetRegisteredIHOSInstance(std::size_t index) override {
        return index < instances.size() ? instances[index] : nullptr;
    }
    // Filled directly by the test. It holds strong references, so listed objects live at least as
    // long as this service unless the test empties it.
    std::vector<std::shared_ptr<CHierarchyObject>> instances;

private:
    IHiddenObjectService* previous_;
};

// Logs "start <name>" and "stop <name>" and keeps the playing state.
class PlayingParticles final
    : public InstalledService<IParticleEffectService, &GetParticleEffectService, &SetParticleEffectService> {
public:
    using InstalledService::InstalledService;
    std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>&,
                                                  const std::shared_ptr<CHierarchyObject>&) override {
        return nullptr;
    }
    // Play and StopEmitters leave no log entry, so the expected logs hold nothing but StartEffect
    // and StopEffect calls.
    void Play(const std::shared_ptr<CHierarchyObject>&) override {}
    void StopEmitters(const std::shared_ptr<CHierarchyObject>&) override {}
    // Logs each call, even when the effect is already playing, so a needless second start would
    // show up as an extra entry.
    void StartEffect(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("start " + effect->GetName());
        playing = true;
    }
    void StopEffect(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("stop " + effect->GetName());
        playing = false;
    }
    // One flag answers for whichever effect is passed, which is enough while a test uses a single
    // particle.
    bool IsEffectPlaying(const std::shared_ptr<CHierarchyObject>&) override { return playing; }
    bool playing = false;
};

// An inventory that reports a selected item at all times. Tests choose when an item is held by
// choosing the scope this object lives in.
class HeldItem final : public InstalledService<IInventoryService, &GetInventoryService, &SetInventoryService> {
public:
    using InstalledService::InstalledService;
    void UseItemOnObject(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) override {}
    bool HasSelectedItem() override { return true; }
};

// Scene A of a project of its own: project > content > locations A and B and the
// hidden-object scene H; B's and H's entries hold hierarchies of their own.
class SceneSwitchersTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Both test classes create their type information before InitAllTypes runs, so that they
        // are among the types it initialises and NewObject can later build them by name.
        CNeverCondition::StaticClassInfo();
        CIHOSInstanceStandIn::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        // The project nodes live in a tree of their own, apart from the two scene trees, so
        // clearing a scene does not remove the nodes that switchers target.
        projectHierarchy = CreateHierarchy(false, false);
        project = DynamicCast<CProject>(
            projectHierarchy->NewObjectOfClass("project", CProject::StaticClassInfo(), nullptr));
        ASSERT_TRUE(project);
        content = DynamicCast<CProject_GameContent>(
            projectHierarchy->NewObjectOfClass("Main game", CProject_GameContent::StaticClassInfo(), project));
        ASSERT_TRUE(content);
        nodeA = MakeNode("A", "a.scene", CProject_Location::StaticClassInfo());
        nodeB = MakeNode("B", "b.scene", CProject_Location::StaticClassInfo());
        nodeH = MakeNode("H", "h.scene", CProject_HOGame::StaticClassInfo());
        // The order matters here: the nodes get their file names in MakeNode, then the registry is
        // prepared from the content, and after that hierarchies are attached to the entries.
        content->PrepareContentRegistry();
        sceneB = CreateHierarchy(false, false);
        // Scene A is the base fixture's hierarchy, where MakeSwitcher creates its switchers;
        // sceneB is the scene behind their usual target, nodeB.
        ASSERT_TRUE(content->SetEntryHierarchy(*nodeA, hierarchy));
        ASSERT_TRUE(content->SetEntryHierarchy(*nodeB, sceneB));
        hierarchy->SetOwner(project);
    }
    void TearDown() override {
        // The trees are emptied while the project, content and nodes are still referenced, and the
        // references are dropped afterwards. The null check covers a SetUp that stopped early at a
        // failed assertion, before all the trees existed.
        for (const auto& tree : {hierarchy, sceneB, projectHierarchy})
            if (tree)
                tree->Clear();
        project.reset();
        content.reset();
        nodeA.reset();
        nodeB.reset();
        nodeH.reset();
        sceneB.reset();
        projectHierarchy.reset();
        // The hidden-object test installs a profile manager of its own; dropping it here keeps it
        // out of the base teardown.
        core.profiles.reset();
        GameKit::TearDown();
    }

    // The content must exist first, as it becomes the node's parent. The file name is set through
    // the property, as loaded project data would carry it.
    std::shared_ptr<CProject_Hierarchy> MakeNode(const std::string& name, const std::string& file,
                                                 const std::shared_ptr<CClassTypeInfo>& classInfo) {
        auto node = DynamicCast<CProject_Hierarchy>(projectHierarchy->NewObjectOfClass(name, classInfo, content));
        node->FindProperty("Filename", "")->SetString(file);
        return node;
    }

    // Creates the switcher in scene A by its registered class name and aims it at nodeB. Tests
    // that expect nodeB after a refused change of target rely on this starting value.
    std::shared_ptr<CHierarchySwitcher> MakeSwitcher(const std::string& name, const std::string& className,
                                                     const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto switcher = DynamicCast<CHierarchySwitcher>(hierarchy->NewObject(name, className, parent));
        // A fatal assertion needs a void function, so this one records the failure and the helper
        // returns null. Callers that go on to use the result check it themselves where it matters.
        EXPECT_TRUE(switcher) << className;
        if (switcher)
            switcher->SetTarget(nodeB);
        return switcher;
    }

    // The condition goes under a child named "Conditions", not directly under the switcher. A
    // failed assertion here leaves this helper alone; the calling test carries on.
    void AddNeverCondition(const std::shared_ptr<CHierarchyObject>& object) {
        auto conditions = hierarchy->NewObject("Conditions", "CHierarchyObject", object);
        ASSERT_TRUE(hierarchy->NewObject("Never", "CTestSwitcherNeverCondition", conditions));
    }

    static std::string Cursor(const std::shared_ptr<CHierarchyObject>& object) {
        std::string text;
        object->FindProperty("Cursor", "")->GetString(text);
        return text;
    }

    // Instances go into sceneB, the scene behind nodeB, because the hidden-object switcher looks
    // for them in its target's content.
    std::shared_ptr<CHOInstance> AddInstance(const std::string& name, std::int32_t order) {
        auto instance = DynamicCast<CHOInstance>(sceneB->NewObject(name, "CHOInstance", nullptr));
        if (instance)
            instance->FindProperty("Order Number", "")->SetInt(order);
        return instance;
    }

    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
    std::shared_ptr<CProject_Hierarchy> nodeA;
    std::shared_ptr<CProject_Hierarchy> nodeB;
    std::shared_ptr<CProject_Hierarchy> nodeH;
    std::shared_ptr<CHierarchy> sceneB;
};

// One setup is shared by all rows, so each difference in the answers comes from the class. For
// example, the location switcher reports its false condition while the minigame switcher still
// answers true, and the exit switcher denies being in the open zoom although it lies in it.
TEST_F(SceneSwitchersTest, EachClassAnswersTheQuestionsOfItsKind) {
    // Every switcher lies in the open close-up, holds a false condition and meets a held item.
    FakeZoomSceneList zoomScenes;
    auto close = Make<CZoomContent>("Close");
    ASSERT_TRUE(close);
    close->SetVisible(true);
    zoomScenes.openContent = close;
    // Lives until the end of the test, so every row is asked with an item held. In the clickNow
    // column this gives true for the full-screen zoom and minigame switchers and false for the
    // rest.
    HeldItem item(log);
    struct Row {
        const char* className;
        // The initialisers below are positional, so a new column must be put in the same place in
        // each row.
        bool forceNewGame, exitGame, back, onDiaryMap, conditions, clickNow, tooltip, glimmer, inOpenZoom;
    };
    const Row rows[] = {
        {"CHierarchySwitcher", false, false, false, true, false, false, false, false, true},
        {"CLocationSwitcher", false, false, false, true, false, false, true, false, true},
        {"CBackSwitcher", false, false, true, true, false, false, true, false, true},
        {"CFullscreenZoomSwitcher", false, false, false, false, false, true, false, true, true},
        {"CMinigameSwitcher", false, false, false, false, true, true, false, true, true},
        {"CHOSwitcher", false, false, false, false, true, false, false, false, true},
        {"CExitGameSwitcher", false, true, false, true, false, false, false, false, false},
        {"CForceNewGameSwitcher", true, false, false, true, false, false, false, false, true},
    };
    // Checked before the loop, because the inOpenZoom column would mean little if the close-up
    // were not active.
    ASSERT_TRUE(close->IsActive());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        auto switcher = MakeSwitcher(std::string("S") + row.className, row.className, close);
        ASSERT_TRUE(switcher);
        AddNeverCondition(switcher);
        EXPECT_EQ(switcher->IsForceNewGameSwitcher(), row.forceNewGame);
        EXPECT_EQ(switcher->IsExitGameSwitcher(), row.exitGame);
        EXPECT_EQ(switcher->IsBackSwitcher(), row.back);
        EXPECT_EQ(switcher->IsOnDiaryMap(), row.onDiaryMap);
        EXPECT_EQ(switcher->CheckConditions(), row.conditions);
        EXPECT_EQ(switcher->IsCursorFree(), row.clickNow);
        EXPECT_EQ(switcher->ShowsContextText(), row.tooltip);
        EXPECT_EQ(switcher->CanGlimmer(), row.glimmer);
        EXPECT_EQ(switcher->IsInOpenZoom(), row.inOpenZoom);
    }
    // The diary-map flag and the tooltip flag are the designer's.
    auto location = MakeSwitcher("Off map", "CLocationSwitcher");
    // The table shows true for this class by default, so false here proves that the property
    // decides. The tooltip check below does the reverse, from a default of false to true.
    ASSERT_TRUE(location->FindProperty("Is On Diary Map", "")->SetBool(false));
    EXPECT_FALSE(location->IsOnDiaryMap());
    auto ho = DynamicCast<CHOSwitcher>(MakeSwitcher("Told", "CHOSwitcher"));
    ASSERT_TRUE(ho->FindProperty("Show tooltip", "")->SetBool(true));
    EXPECT_TRUE(ho->ShowsContextText());
}

// MakeSwitcher has already aimed each switcher at nodeB, so an expected nodeB means the offer was
// ignored. With nodeH offered and the flag off the target stays nodeB; with the flag on it becomes
// nodeH. A null offer leaves the target alone even when the flag is on.
TEST_F(SceneSwitchersTest, ABackSwitcherTakesTheOfferedNodeUnlessItIsARefusedHiddenObjectScene) {
    const struct {
        const char* what;
        bool canBackToHO;
        std::shared_ptr<CProject_Hierarchy> offered;
        std::shared_ptr<CProject_Hierarchy> expected;
    } cases[] = {
        {"a location", false, nodeA, nodeA},
        {"a hidden-object scene refused", false, nodeH, nodeB},
        {"a hidden-object scene allowed", true, nodeH, nodeH},
        {"nothing", true, nullptr, nodeB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto back = DynamicCast<CBackSwitcher>(MakeSwitcher(std::string("Back ") + c.what, "CBackSwitcher"));
        ASSERT_TRUE(back);
        // Must be read before the property is set on the next line, or the default would no longer
        // be visible.
        EXPECT_TRUE(back->CanBackToHO()) << "allowed by default";
        ASSERT_TRUE(back->FindProperty("Can back to HO", "")->SetBool(c.canBackToHO));
        // The offer is made through the peer interface, while the result is read from the switcher
        // itself.
        ISwitcherPeer& peer = *back;
        peer.SetTarget(c.offered);
        EXPECT_EQ(back->GetTargetHierarchy(), c.expected);
    }
}

// The condition and the held item are tried separately, so each refusal has one possible cause.
// The minigame switcher passes both; the location switcher is stopped by either.
TEST_F(SceneSwitchersTest, ConditionsAndAHeldItemStopOnlyTheSwitchersThatAskThem) {
    const struct {
        const char* className;
        bool itemHeld;
        bool switches;
    } cases[] = {
        {"CLocationSwitcher", false, false},       {"CMinigameSwitcher", false, true},
        {"CExitGameSwitcher", false, false},       {"CLocationSwitcher", true, false},
        {"CMinigameSwitcher", true, true},         {"CFullscreenZoomSwitcher", true, true},
    };
    for (const auto& c : cases) {
        // Location and minigame appear twice in the table, so the suffix keeps object names and
        // trace texts distinct.
        const std::string name = std::string(c.className) + (c.itemHeld ? " held" : " condition");
        SCOPED_TRACE(name);
        auto switcher = MakeSwitcher(name, c.className);
        if (c.itemHeld) {
            // The block limits the held item to this one click, so the next case starts with an
            // empty hand.
            HeldItem item(log);
            switcher->MouseClick(0, vec2{});
        } else {
            AddNeverCondition(switcher);
            switcher->MouseClick(0, vec2{});
        }
        // A successful click leaves the switcher marked active, and that mark is what the tests
        // read; no scene change has to run.
        EXPECT_EQ(switcher->IsActiveSwitcher(), c.switches);
    }
    // Without a condition the exit switcher marks itself for the project like any other.
    auto exit = MakeSwitcher("Quit", "CExitGameSwitcher");
    exit->MouseClick(0, vec2{});
    EXPECT_TRUE(exit->IsActiveSwitcher());
}

TEST_F(SceneSwitchersTest, AnItemUsedOnAFullScreenZoomSwitcherSwitchesAndStaysWithThePlayer) {
    auto item = Make<CHierarchyObject>("Key");
    auto used = DynamicCast<CFullscreenZoomSwitcher>(MakeSwitcher("Used", "CFullscreenZoomSwitcher"));
    ASSERT_TRUE(used);
    used->UseOnObject(item);
    EXPECT_TRUE(used->IsActiveSwitcher());
    // The item was created in this hierarchy, so finding it under the root after use shows that it
    // was neither deleted nor moved out.
    EXPECT_TRUE(hierarchy->GetRoot()->FindChild("Key")) << "the item is not consumed";

    // A fresh switcher is needed, as the first one is already marked and could not show that a
    // probe leaves the mark alone.
    auto probed = DynamicCast<CFullscreenZoomSwitcher>(MakeSwitcher("Probed", "CFullscreenZoomSwitcher"));
    {
        // Inside the probe scope the attempt reports false and must not mark the switcher. The
        // same call with the same item succeeds once the scope has ended, so the scope alone made
        // the difference.
        ActionProbeScope probe;
        EXPECT_FALSE(probed->TryUseItem(item));
    }
    EXPECT_FALSE(probed->IsActiveSwitcher());
    // Without an item there is nothing to use, and the call must refuse before it switches; the
    // next line starts from an unmarked switcher.
    EXPECT_FALSE(probed->TryUseItem(nullptr));
    EXPECT_TRUE(probed->TryUseItem(item));
    EXPECT_TRUE(probed->IsActiveSwitcher());

    auto refused = DynamicCast<CFullscreenZoomSwitcher>(MakeSwitcher("Refused", "CFullscreenZoomSwitcher"));
    AddNeverCondition(refused);
    // Both entry points are tried, because a condition checked in one of them alone would let the
    // other through.
    EXPECT_FALSE(refused->TryUseItem(item));
    refused->UseOnObject(item);
    EXPECT_FALSE(refused->IsActiveSwitcher());
}

TEST_F(SceneSwitchersTest, TheGlimmerStopsAfterAVisitOnlyWhenAsked) {
    for (const char* className : {"CFullscreenZoomSwitcher", "CMinigameSwitcher"}) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(std::string(className) + (stop ? " stops" : " keeps"));
            auto switcher = MakeSwitcher(std::string(className) + (stop ? "1" : "0"), className);
            ASSERT_TRUE(switcher->FindProperty("Turn off glimmering after visit", "")->SetBool(stop));
            // Glimmering must be on before the click in both variants; otherwise the stopping
            // variant would pass without the visit having changed anything.
            ASSERT_TRUE(switcher->CanGlimmer());
            switcher->MouseClick(0, vec2{});
            ASSERT_TRUE(switcher->IsActiveSwitcher());
            // The click is what counts as the visit: with stop set, CanGlimmer turns from true to
            // false, and without it stays true.
            EXPECT_EQ(switcher->CanGlimmer(), !stop);
        }
    }
}

TEST_F(SceneSwitchersTest, CloseUpSwitchersTakeTheCloseUpCursorNewAndOnceWhenLoadedOld) {
    for (const char* className : {"CMinigameSwitcher", "CHOSwitcher", "CFullscreenZoomSwitcher"}) {
        SCOPED_TRACE(className);
        EXPECT_EQ(Cursor(MakeSwitcher(std::string("New ") + className, className)), "Close Up");
    }
    // The counterexample: a location switcher keeps the plain cursor, so "Close Up" is not a
    // default shared by all switchers.
    EXPECT_EQ(Cursor(MakeSwitcher("New location", "CLocationSwitcher")), "Default");
    for (const char* className : {"CMinigameSwitcher", "CHOSwitcher"}) {
        SCOPED_TRACE(className);
        auto old = MakeSwitcher(std::string("Old ") + className, className);
        // As saved before the flag existed.
        ASSERT_TRUE(old->FindProperty("FixedSwitcher", "")->SetBool(false));
        ASSERT_TRUE(old->FindProperty("Cursor", "")->SetString("Default"));
        // The first load replaces the cursor and sets the flag. The flag is what makes the second
        // load below leave "Hand" alone, so the upgrade happens once per object.
        old->OnLoaded();
        EXPECT_EQ(Cursor(old), "Close Up");
        bool fixed = false;
        ASSERT_TRUE(old->FindProperty("FixedSwitcher", "")->GetBool(fixed));
        EXPECT_TRUE(fixed);
        ASSERT_TRUE(old->FindProperty("Cursor", "")->SetString("Hand"));
        old->OnLoaded();
        EXPECT_EQ(Cursor(old), "Hand") << "a cursor set after the upgrade stays";
    }
}

// Entering puts the name on cursor layer 3 and leaving must empty that layer again, or the arrow
// would outlast the hover.
TEST_F(SceneSwitchersTest, ABackSwitcherShowsTheNavBackCursorWhileHovered) {
    auto back = MakeSwitcher("Back", "CBackSwitcher");
    back->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(3), "Nav Back");
    back->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(3), "");
}

TEST_F(SceneSwitchersTest, AHiddenObjectSwitcherFollowsItsInstancesInOrder) {
    PlayingParticles particles(log);
    RegisteredIHOSInstances interactive;
    // Created in the order 3, 1, 2, so the sorted list checked below cannot come from creation
    // order.
    auto third = AddInstance("Third", 3);
    auto first = AddInstance("First", 1);
    auto second = AddInstance("Second", 2);
    // Order 0 would put this one at the front, but an extras instance does not belong to the main
    // content and must be left out.
    auto foreign = AddInstance("Extras only", 0);
    foreign->FindProperty("Extras Instance", "")->SetBool(true);
    auto puzzle = DynamicCast<CIHOSInstanceStandIn>(sceneB->NewObject("Puzzle", "CTestIHOSInstance", nullptr));
    auto elsewhere = DynamicCast<CIHOSInstanceStandIn>(hierarchy->NewObject("Elsewhere", "CTestIHOSInstance", nullptr));
    // Both are registered with the service, but "Elsewhere" lies in scene A. Being registered is
    // therefore not enough; the instance must be in the target scene.
    interactive.instances = {puzzle, elsewhere};
    auto sparkle = Make<CHierarchyObject>("Sparkle");
    auto ho = DynamicCast<CHOSwitcher>(MakeSwitcher("HO", "CHOSwitcher"));
    ASSERT_TRUE(ho);
    ho->SetParticle(sparkle);

    // Nothing available: input goes off and the particle stops.
    EXPECT_FALSE(ho->IsActive());
    EXPECT_FALSE(ho->IsInputEnabled());
    // First, Second and Third plus the puzzle make four. The extras instance and the one in scene
    // A are filtered out.
    ASSERT_EQ(ho->GetInstances().size(), 4u) << "three of this content and the interactive one of the scene";
    std::vector<std::int32_t> orders;
    for (const auto& wrapper : ho->GetInstances())
        orders.push_back(wrapper->GetOrderNumber());
    // The leading 0 is the puzzle, an interactive instance that has no order property here; the
    // other three follow by their numbers. That is why index 1 below is First.
    EXPECT_EQ(orders, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(ho->GetInstances()[1]->GetInstance(), first);
    // The stop is sent although the effect was never started: the first answer brings the particle
    // into line. Later questions with the same answer must send nothing.
    EXPECT_EQ(TakeLog(), GameKitLog{"stop Sparkle"});
    EXPECT_FALSE(ho->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "stopped once";

    SetLaunchOnEnter(second, true);
    RunFrames(1);
    EXPECT_TRUE(ho->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"start Sparkle"});
    RunFrames(2);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "started once";
    SetLaunchOnEnter(second, false);
    // No frame runs between the change and the question, so asking IsActive is itself enough to
    // update the particle and the input.
    EXPECT_FALSE(ho->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"stop Sparkle"});
    puzzle->canStart = true;
    EXPECT_TRUE(ho->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"start Sparkle"});
    // An instance that goes stops counting.
    puzzle->canStart = false;
    SetLaunchOnEnter(third, true);
    sceneB->DeleteObject(third);
    // The test's own reference goes too, so it cannot keep the deleted instance alive.
    third.reset();
    EXPECT_FALSE(ho->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"stop Sparkle"});

    // On the hardest difficulty the particle never plays; input still follows.
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    // Set after the earlier starts, so the same switcher is seen to start its particle before the
    // difficulty changes and to withhold it afterwards.
    profiles->Activate("Ann")->SetDifficulty(3);
    SetLaunchOnEnter(first, true);
    EXPECT_TRUE(ho->IsActive());
    // The switcher becomes available, yet the change is answered with a stop where an easier game
    // would log a start.
    EXPECT_EQ(TakeLog(), GameKitLog{"stop Sparkle"});
    ho->MouseClick(0, vec2{});
    EXPECT_TRUE(ho->IsActiveSwitcher());
    EXPECT_FALSE(particles.playing);
}

TEST_F(SceneSwitchersTest, AHiddenObjectSwitcherOpensItsMiniZoomOnAnyClick) {
    FakeZoomSceneList zoomScenes;
    auto mini = Make<CZoomContent>("Mini");
    ASSERT_TRUE(mini);
    // The instance lies inside the mini zoom in scene A, not in a target scene, so it can be found
    // only through the zoom given to the switcher.
    auto instance = DynamicCast<CHOInstance>(hierarchy->NewObject("Inside", "CHOInstance", mini));
    ASSERT_TRUE(instance);
    SetLaunchOnEnter(instance, true);
    // Created directly instead of through MakeSwitcher, which would aim it at nodeB; this switcher
    // must have no target.
    auto ho = DynamicCast<CHOSwitcher>(hierarchy->NewObject("Mini HO", "CHOSwitcher", nullptr));
    ho->SetMiniHoZoom(mini);
    EXPECT_TRUE(ho->IsActive()) << "the mini zoom's instance counts";
    ASSERT_EQ(ho->GetInstances().size(), 1u);
    LogEvent(mini, "OnShow");
    // Button 1, where the other tests click with 0, shows that the opening does not depend on the
    // button. The click shows the mini zoom and leaves the switcher unmarked, so no scene change
    // is requested.
    ho->MouseClick(1, vec2{});
    EXPECT_FALSE(ho->IsActiveSwitcher()) << "no target";
    EXPECT_TRUE(mini->IsVisible());
}

} // namespace
} // namespace Velto::Test
