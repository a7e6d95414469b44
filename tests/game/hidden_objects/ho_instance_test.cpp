/*
 * Takes hidden-object instances through claiming items, starting, pausing, completing and being
 * reset, together with the list, zoom, minigame, switcher and sequence they depend on. Most tests
 * follow one path: set fields by their reflected names, load the objects, move the clock, call one
 * step and compare the state and the log. TakeLog also empties the log, so it is called before a
 * step to drop earlier lines and after it to see that step alone. Random draws are made repeatable
 * by seeding the engine's generator, and persistence is checked by loading a saved hierarchy into
 * a second one.
 */
#include "game/hidden_objects/frog_element.h"
#include "game/zoom/zoom_content.h"
#include "ho_fixture.h"
#include "core/random.h"
#include "game/project/project_nodes.h"
#include "game/zoom/ho_switcher.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/pack_a/ho_minigame.h"
#include "game/inventory/inv_open_behavior.h"
#include "reflection/function.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "scene/base_scene_2d.h"
#include "scripting/condition.h"
#include "support/object_round_trip.h"
#include "support/zoom_doubles.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace Velto::Test {
namespace {

// A condition a test switches.
class CHOSwitchedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    // Starts out not holding, so whatever depends on it is blocked until a test opens it.
    bool holds = false;
};
VELTO_RTTI_CLASS(CHOSwitchedCondition, CCondition, "CTestHOSwitchedCondition", 0);

// Adds nothing to its base except a class info of its own, so a test can tell a rule for the exact
// class from one that subclasses inherit.
class CDerivedHOInstance : public CHOInstance {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_RTTI_CLASS(CDerivedHOInstance, CHOInstance, "CTestDerivedHOInstance", 0);

// A minigame loaded into the scene that has been played for a known time.
class CPlayedHOMinigame : public CBaseMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // A fixed time unlike the clock values used in the tests, so a 4200 in a report can only have
    // come from the minigame.
    std::int32_t GetElapsedTime() override { return 4200; }
    bool IsHOMinigame() const override { return true; }
    bool IsTimeFrozen() const override { return frozen; }
    // Shared by all objects of the class and not reset by the fixture, so a test that sets it has
    // to put it back to false.
    static inline bool frozen = false;
    // The argument says hidden, not shown: false is logged as "visuals shown".
    void SetHOVisuals(bool hidden) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(hidden ? "visuals hidden" : "visuals shown");
    }
};
VELTO_RTTI_CLASS(CPlayedHOMinigame, CBaseMinigame, "CTestPlayedHOMinigame", 0);

class HOInstanceTest : public HOFixture {
protected:
    // The classes are registered before the base setup, in the same order of work as the fixture's
    // own SetUp.
    void SetUp() override {
        CHOSwitchedCondition::StaticClassInfo();
        CDerivedHOInstance::StaticClassInfo();
        CPlayedHOMinigame::StaticClassInfo();
        CHOMinigame::StaticClassInfo();
        HOFixture::SetUp();
    }
    // Keeps the order of the items, so comparing the names checks the order too. The entries must
    // not be null.
    std::vector<std::string> Names(const std::vector<std::shared_ptr<CHOItemBase>>& items) {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item->GetName());
        return names;
    }
};

// Runs every item past each combination of flags. An ordinary item is judged by where it lies, a
// frog item by the element behind it, and the super frog flag overrules the other two flags.
TEST_F(HOInstanceTest, AcceptsItemOverInstanceFlagsAndItemKinds) {
    auto plain = Make<CHOItem>("Plain");
    auto miniZoom = Make<CZoomContent>("Mini zoom");
    auto inMini = Make<CHOItem>("In mini", miniZoom);
    auto hoZoom = Make<CZoomContent>("HO zoom");
    // Only this flag sets the two zooms apart: items in a flagged zoom go to the plain instance,
    // items in the other one to the mini instance.
    hoZoom->FindProperty("HO zoom", "")->SetBool(true);
    auto inHOZoom = Make<CHOItem>("In HO zoom", hoZoom);
    auto element = Make<CFrogElement>("Element");
    // Equals the order number 2 given to the instances below; the other element keeps its default
    // number, so a super frog instance takes the first frog and refuses the second.
    element->SetInstanceNumber(2);
    auto image = Make<CPanel>("Image", element);
    auto frog = Make<CFrogItem>("Frog");
    // A frog item names only an image; the element is found as that image's parent, which is why
    // the panel is made under the element.
    frog->FindProperty("Frog element image", "")->SetGuid(image->GetGuid());
    auto otherElement = Make<CFrogElement>("Other element");
    auto otherImage = Make<CPanel>("Other image", otherElement);
    auto otherFrog = Make<CFrogItem>("Other frog");
    otherFrog->FindProperty("Frog element image", "")->SetGuid(otherImage->GetGuid());
    ASSERT_TRUE(hoZoom->IsHOZoom());

    struct Case {
        const char* label;
        bool superFrog, mini, frogInstance;
        // plain, in mini zoom, in HO zoom, frog of element 2, frog of element 1
        std::vector<bool> accepted;
    };
    const Case cases[] = {
        {"plain instance", false, false, false, {true, false, true, false, false}},
        {"mini instance", false, true, false, {false, true, false, false, false}},
        {"frog instance", false, false, true, {false, false, false, true, true}},
        {"mini frog instance", false, true, true, {false, false, false, false, false}},
        {"super frog number 2", true, false, false, {false, false, false, true, false}},
        {"super frog number 2, mini and frog flags ignored", true, true, true, {false, false, false, true, false}},
    };
    const std::shared_ptr<CHOItemBase> items[] = {plain, inMini, inHOZoom, frog, otherFrog};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto instance = MakeInstance(std::string("Game ") + c.label, 2);
        SetBoolField(instance, "Super Frog", c.superFrog);
        SetBoolField(instance, "Mini HO Instance", c.mini);
        SetBoolField(instance, "FROG Instance", c.frogInstance);
        // The columns of a case follow the order of the items array, so a new item needs a new
        // column in each case.
        for (std::size_t index = 0; index < std::size(items); ++index)
            EXPECT_EQ(instance->AcceptsItem(items[index]), c.accepted[index]) << items[index]->GetName();
        EXPECT_FALSE(instance->AcceptsItem(nullptr));
    }
}

// An instance claims its own children and the items named in its required slots, wherever those
// lie. Being owned is not enough to be listed: GetOwnedItems also leaves out what the instance
// does not accept.
TEST_F(HOInstanceTest, OwnedItemsAreAcceptedItemsOfTheInstanceInTreeOrder) {
    auto instance = MakeInstance("Game");
    auto other = MakeInstance("Other");
    auto shelf = Make<CPanel>("Shelf");
    auto cup = Make<CHOItem>("Cup", instance);
    auto key = Make<CHOItem>("Key", instance);
    auto book = Make<CHOItem>("Book", shelf);
    auto bell = Make<CHOItem>("Bell", shelf);
    auto foreign = Make<CHOItem>("Foreign", other);
    auto frog = Make<CFrogItem>("Frog", instance);
    // Slot 1 names Bell and slot 3 names Book, yet Book is expected first, since it comes first on
    // the shelf. The empty slot 2 between them does no harm.
    instance->FindProperty("Required item 1", "")->SetGuid(bell->GetGuid());
    instance->FindProperty("Required item 3", "")->SetGuid(book->GetGuid());

    instance->OnLoaded();
    other->OnLoaded();
    EXPECT_EQ(Names(instance->GetOwnedItems()), (std::vector<std::string>{"Cup", "Key", "Book", "Bell"}))
        << "the frog item is owned but not accepted";
    EXPECT_EQ(frog->GetInstanceOwner(), instance);
    EXPECT_EQ(foreign->GetInstanceOwner(), other);
    EXPECT_EQ(Names(other->GetOwnedItems()), (std::vector<std::string>{"Foreign"}));

    // An instance of the other content claims nothing.
    auto extras = MakeInstance("Extras");
    SetBoolField(extras, "Extras Instance", true);
    auto spare = Make<CHOItem>("Spare", extras);
    extras->OnLoaded();
    EXPECT_FALSE(spare->GetInstanceOwner());
    // The same instance claims once the content fits, but it has to be asked again: the claim at
    // load time ran under content 0 and was skipped.
    clockOwner->contentType = 2;
    extras->ClaimOwnItems();
    EXPECT_EQ(spare->GetInstanceOwner(), extras);
}

// Builds on the bare kit with an editor hierarchy, so there is no clock owner here and no list.
class HOInstanceEditorTest : public GameKit {
protected:
    HOInstanceEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(HOInstanceEditorTest, AnInstanceLoadedInAnEditorClaimsNothing) {
    auto instance = Make<CHOInstance>("Game");
    auto cup = Make<CHOItem>("Cup", instance);
    instance->OnLoaded();
    EXPECT_FALSE(cup->GetInstanceOwner());
}

// Play time is the banked sum plus, while timing, the distance from the start mark to the clock.
// The steps below check that each interval is counted once and that neither the sum nor the mark
// overflows.
TEST_F(HOInstanceTest, PlayTimeSumsRunsCountsTheRunningOneAndSaturates) {
    auto instance = MakeInstance("Game");
    clockOwner->clock = 1000;
    instance->StartPlayTime();
    clockOwner->clock = 1250;
    EXPECT_EQ(instance->GetPlayTime(), 250) << "the running interval counts";
    instance->StopPlayTime();
    // The clock moves on while nothing is being timed, so a stop that still used the old mark
    // would add 4000 to the sum.
    clockOwner->clock = 5000;
    instance->StopPlayTime();
    EXPECT_EQ(instance->GetPlayTime(), 250) << "a second stop adds nothing";
    instance->StartPlayTime();
    clockOwner->clock = 5100;
    // Started at 5000 and again at 5100, the first run banks 100; the stop at 5400 adds 300, and
    // with the earlier 250 that makes 650. Without the banking the 100 would be lost.
    instance->StartPlayTime();
    clockOwner->clock = 5400;
    instance->StopPlayTime();
    EXPECT_EQ(instance->GetPlayTime(), 650) << "a start while timing banks the run first";

    // Near the 32-bit limit the sum stops at the largest value.
    instance->FindProperty("PlayTime", "")->SetInt(std::numeric_limits<std::int32_t>::max() - 10);
    clockOwner->clock = 0;
    instance->StartPlayTime();
    clockOwner->clock = 1000;
    EXPECT_EQ(instance->GetPlayTime(), std::numeric_limits<std::int32_t>::max());
    instance->StopPlayTime();
    EXPECT_EQ(instance->GetPlayTime(), std::numeric_limits<std::int32_t>::max());
    // A counter past the field's range neither wraps the mark nor goes back.
    instance->FindProperty("PlayTime", "")->SetInt(0);
    // The mark is 15 below the largest signed value and the clock then passes that value. The true
    // distance is 272, but the clock is held at the limit, which gives 15 and not a negative time.
    clockOwner->clock = 0x7FFFFFF0u;
    instance->StartPlayTime();
    clockOwner->clock = 0x80000100u;
    EXPECT_GE(instance->GetPlayTime(), 0);
    EXPECT_EQ(instance->GetPlayTime(), 15);
}

// Follows one instance through a start without a list, a start by entering, a repeated start, a
// leave and a return, checking the launch flag and the log at each stage.
TEST_F(HOInstanceTest, StartingWaitsForItsInventoryAndReportsTheFirstStartOnce) {
    RecordingHOReporter reporter(core, log);
    auto instance = MakeInstance("Game");
    instance->FindProperty("Ho game cursor", "")->SetString("Magnifier");
    for (const char* event : {"OnStarted", "OnHOStart", "OnHOResume", "OnHOStop"})
        LogEvent(instance, event);
    WatchInstance(instance);
    auto cup = Make<CHOItem>("Cup", instance);
    instance->OnLoaded();
    cup->OnLoaded();

    // No inventory: the start waits for the enter.
    instance->StartHoGame();
    EXPECT_FALSE(instance->IsActive());
    EXPECT_TRUE(instance->IsLaunchOnEnter());
    EXPECT_EQ(TakeLog(), GameKitLog{});

    // With its inventory the enter starts it and clears the flag.
    auto inventory = MakeInventory("List");
    instance->OnEnter();
    EXPECT_TRUE(instance->IsActive());
    EXPECT_FALSE(instance->IsLaunchOnEnter());
    EXPECT_EQ(inventory->GetCurrentInstance(), instance);
    EXPECT_FALSE(cup->IsNoInput()) << "its items take clicks";
    // The order matters here: the achievement events come first, then the report, then the trigger
    // and the script event. The report belongs to the first start only and is missing from the
    // resume further down.
    EXPECT_EQ(TakeLog(), (GameKitLog{"event 5/1", "event 5/3", "startho " + instance->GetFullPath(),
                                "trigger started", "OnHOStart"}));
    EXPECT_EQ(cursor->NameOnLayer(1), "Magnifier");
    EXPECT_FALSE(instance->IsFirstTimeStarted());

    // A second start does nothing.
    instance->StartHoGame();
    EXPECT_EQ(TakeLog(), GameKitLog{});

    // Left, it pauses and waits for the next enter; entering resumes without a report.
    clockOwner->clock = 2000;
    instance->OnLeave();
    EXPECT_FALSE(instance->IsActive());
    EXPECT_TRUE(instance->IsLaunchOnEnter());
    EXPECT_EQ(cursor->NameOnLayer(1), "") << "the game cursor goes";
    EXPECT_EQ(TakeLog(), (GameKitLog{"event 5/4/768", "event 5/2", "trigger paused", "OnHOStop"}));
    EXPECT_EQ(instance->GetReportedPlayTime(), 2000);
    instance->OnEnter();
    // A resume fires OnHOResume followed by OnStarted, where the first start fired OnHOStart; no
    // trigger is written and no start is reported.
    EXPECT_EQ(TakeLog(), (GameKitLog{"event 5/1", "event 5/3", "OnHOResume", "OnStarted"}));
    EXPECT_FALSE(instance->IsLaunchOnEnter());
}

// A content loads all its scenes at once, and another hidden-object scene's list may have loaded
// first: a game takes its own scene's list of its kind and starts with it; only without one does
// the first loaded list of the kind answer, and then the game cannot start.
TEST_F(HOInstanceTest, AGameTakesItsOwnScenesListWhenAnotherScenesListLoadedFirst) {
    const std::shared_ptr<CHierarchy> other = MakeSecondHierarchy();
    // Made by class name through the second hierarchy, since the fixture's own helper puts objects
    // into the first one.
    const auto foreign = DynamicCast<CHOInventory>(other->NewObject("Other list", "CHOInventory", nullptr));
    ASSERT_TRUE(foreign);
    // Loaded ahead of the game's own list, so a lookup that took the first list it met would pick
    // this one.
    foreign->OnLoaded();
    auto own = MakeInventory("List");
    auto instance = MakeInstance("Game");
    EXPECT_EQ(instance->GetHOInventoryFor(), own);
    EXPECT_TRUE(instance->CanStartNow());
    instance->StartHoGame();
    EXPECT_TRUE(instance->IsActive());
    EXPECT_EQ(own->GetCurrentInstance(), instance);
    EXPECT_FALSE(foreign->GetCurrentInstance());
    // The game is paused first, so its list is not deleted while the game runs on it.
    instance->Pause();

    hierarchy->DeleteObject(own);
    // The test's own pointer would keep the deleted list alive, so it is dropped before the lookup
    // is tried again.
    own.reset();
    EXPECT_EQ(instance->GetHOInventoryFor(), foreign);
    EXPECT_FALSE(instance->CanStartNow());
    other->Clear();
}

// Entering uses up the launch flag whether or not a start follows, unlike a direct StartHoGame
// without a list, which sets it. A mini instance takes its cue from Resume and Suspend of its zoom
// in place of the enter.
TEST_F(HOInstanceTest, AnEnterClearsTheLaunchFlagEvenWhenTheStartHadToWaitAndAMiniStartsOnResume) {
    auto instance = MakeInstance("Game");
    SetBoolField(instance, "LaunchOnEnter", true, "Launch on enter location");
    instance->OnEnter();
    EXPECT_FALSE(instance->IsActive());
    EXPECT_FALSE(instance->IsLaunchOnEnter()) << "left to its sequence or a script";

    // A mini instance ignores the enter and starts on its zoom's resume.
    auto zoom = Make<CZoomContent>("Zoom");
    auto mini = MakeInstance("Mini", 1, zoom);
    SetBoolField(mini, "Mini HO Instance", true);
    // The list has to be of the mini kind, as a game looks only for lists of its own kind.
    MakeInventory("Mini list", true, false);
    SetBoolField(mini, "LaunchOnEnter", true, "Launch on enter location");
    mini->OnEnter();
    EXPECT_TRUE(mini->IsLaunchOnEnter());
    mini->Resume();
    EXPECT_FALSE(mini->IsLaunchOnEnter());
    EXPECT_FALSE(mini->IsActive()) << "its zoom is not the open one";
    // Its zoom open and shown, the resume starts it.
    FakeZoomSceneList zoomScenes;
    // The zoom has to be the open content and also visible before the mini instance may start.
    zoomScenes.openContent = zoom;
    zoom->SetVisible(true);
    // The flag has to be set again because the failed resume above has already used it up.
    SetBoolField(mini, "LaunchOnEnter", true, "Launch on enter location");
    mini->Resume();
    EXPECT_TRUE(mini->IsActive());
    EXPECT_FALSE(mini->IsLaunchOnEnter());
    mini->Suspend();
    EXPECT_FALSE(mini->IsActive());
    EXPECT_TRUE(mini->IsLaunchOnEnter()) << "left running, it waits for the next showing";
}

// A list serves one instance at a time, so starting the second takes the list away from the first.
TEST_F(HOInstanceTest, BeginningAnotherInstancePausesTheOneRunning) {
    auto inventory = MakeInventory("List");
    auto first = MakeInstance("First");
    auto second = MakeInstance("Second");
    LogEvent(first, "OnHOStop");
    first->StartHoGame();
    ASSERT_TRUE(first->IsActive());
    TakeLog();
    second->StartHoGame();
    EXPECT_FALSE(first->IsActive());
    // An instance pushed out by another does not wait for the next enter, unlike one that was left
    // while running; otherwise both would want the list on returning.
    EXPECT_FALSE(first->IsLaunchOnEnter());
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(inventory->GetCurrentInstance(), second);
    // The first instance's stop lines come in full before the second one's start lines, so the two
    // never overlap in the log.
    const GameKitLog expected{"event 5/4/768", "event 5/2", "OnHOStop", "event 5/1", "event 5/3"};
    EXPECT_EQ(TakeLog(), expected);
}

// The finish is reported and the win trigger fired at once in both rounds. What differs is when
// the finished trigger and event come: at completion for a built in location, otherwise held back
// until the suspend.
TEST_F(HOInstanceTest, CompletionReportsThenWinsAndOwesItsFinishedEventsUnlessBuiltInLocation) {
    RecordingHOReporter reporter(core, log);
    for (const bool builtIn : {false, true}) {
        SCOPED_TRACE(builtIn ? "built in location" : "own scene");
        auto inventory = MakeInventory(builtIn ? "List B" : "List A");
        auto instance = MakeInstance(builtIn ? "Built in" : "Own");
        SetBoolField(instance, "Built in location", builtIn);
        instance->FindProperty("Ho game cursor", "")->SetString("Magnifier");
        LogEvent(instance, "OnFinished");
        WatchInstance(instance);
        clockOwner->clock = 100;
        instance->StartHoGame();
        ASSERT_TRUE(instance->IsActive());
        TakeLog();
        // Started at 100 and completed at 1600, so the report carries 1500.
        clockOwner->clock = 1600;
        instance->CompleteInstance();
        GameKitLog expected{"finishho " + instance->GetFullPath() + " 1500", "trigger won"};
        if (builtIn)
            expected.insert(expected.end(), {"trigger finished", "OnFinished"});
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_FALSE(instance->IsActive());
        EXPECT_EQ(instance->IsCallOnFinishedEventsPending(), !builtIn);
        EXPECT_EQ(cursor->NameOnLayer(1), "");
        // The suspend pays out the owed events exactly once and clears the pending mark; a built
        // in location has nothing left to pay.
        instance->Suspend();
        const GameKitLog owed = builtIn ? GameKitLog{} : GameKitLog{"trigger finished", "OnFinished"};
        EXPECT_EQ(TakeLog(), owed) << "owed events come at the suspend";
        EXPECT_FALSE(instance->IsCallOnFinishedEventsPending());
        inventory->LeaveInstance();
        TakeLog();
        // The list of this round must go, or it would be the first loaded one when the next
        // round's game looks for its list.
        hierarchy->DeleteObject(inventory);
    }
}

// Completion first reports the minigame's own time, then the game's play time, and deletes what
// was loaded under the target node.
TEST_F(HOInstanceTest, AShownMinigameIsReportedBeforeTheFinishAndItsNodesGo) {
    RecordingHOReporter reporter(core, log);
    MakeInventory("List");
    auto projectNode = Make<CProject_CustomMap>("Minigame scene");
    auto target = Make<CWidget>("Target");
    auto instance = MakeInstance("Game");
    instance->FindProperty("Minigame hierarchy", "")->SetGuid(projectNode->GetGuid());
    instance->FindProperty("Minigame target node", "")->SetGuid(target->GetGuid());
    auto minigame = Make<CPlayedHOMinigame>("Puzzle", target);
    // A second node beside the minigame shows that the clearing takes everything under the target,
    // not the minigame alone.
    Make<CPanel>("Board", target);
    ASSERT_TRUE(instance->HasLoadedMinigame());
    EXPECT_EQ(instance->FindTargetMinigame(), minigame);
    clockOwner->clock = 10;
    instance->StartHoGame();
    ASSERT_TRUE(instance->IsActive());
    instance->SetMinigameRunning(false);
    clockOwner->clock = 510;
    // Drops the lines from the start and from the hiding of the minigame, leaving those of the
    // completion.
    TakeLog();
    instance->CompleteInstance();
    const std::string path = instance->GetFullPath();
    // The 4200 is the minigame's own elapsed time; the 500 is the game's, from clock 10 to 510.
    EXPECT_EQ(TakeLog(), (GameKitLog{"hominigameused " + path + " 4200", "finishho " + path + " 500"}));
    EXPECT_EQ(target->GetChildCount(), 0u) << "the loaded nodes are deleted";

    // Without a shown minigame only the finish is reported.
    auto plain = MakeInstance("Plain");
    plain->StartHoGame();
    TakeLog();
    plain->CompleteInstance();
    // The clock has not moved since this start, so the time is 0, and the finish is reported all
    // the same.
    EXPECT_EQ(TakeLog(), (GameKitLog{"finishho " + plain->GetFullPath() + " 0"}));
}

// Separates three states that look alike: a minigame that is merely loaded, one that is running
// and one that is active but frozen. Only the running one takes the hints from the items.
TEST_F(HOInstanceTest, TheLoadedMinigameRunsOverTheSceneAndTakesTheHints) {
    MakeInventory("List");
    auto projectNode = Make<CProject_CustomMap>("Minigame scene");
    auto target = Make<CWidget>("Target");
    auto instance = MakeInstance("Game");
    instance->FindProperty("Minigame hierarchy", "")->SetGuid(projectNode->GetGuid());
    instance->FindProperty("Minigame target node", "")->SetGuid(target->GetGuid());
    auto minigame = Make<CPlayedHOMinigame>("Puzzle", target);
    auto cup = Make<CHOItem>("Cup", instance);
    cup->FindProperty("HO Item name", "")->SetString("CUP");
    cup->OnLoaded();
    instance->OnLoaded();
    // The flag is static, so it is set here and not left to what an earlier test did with it.
    CPlayedHOMinigame::frozen = false;
    instance->StartHoGame();
    const auto label = DynamicCast<CLabel>(cup->GetListLabel());
    ASSERT_TRUE(label) << "the game's start lists the cup";
    EXPECT_FALSE(instance->IsMinigameRunning()) << "not started yet";
    EXPECT_FALSE(instance->UsesMinigameHint());

    // The scene's scripts show it through the game's "ShowMinigame".
    TakeLog();
    // A false text is planted on the label; finding "CUP" there afterwards proves that the list
    // was really redrawn.
    label->SetText("stale");
    Function<void()> show;
    ASSERT_TRUE(instance->BindFunction("ShowMinigame", show));
    show(nullptr);
    // Only the last line is compared, so other lines logged by the show would not matter.
    EXPECT_EQ(TakeLog().back(), "visuals shown");
    EXPECT_EQ(label->GetText(), "CUP") << "the list is drawn again over the minigame";
    // The fixture's host shows no scene of its own, so the start waits for an entry.
    EXPECT_TRUE(minigame->IsActive() || minigame->GetStartOnEnter());
    // Activated by hand, because without a current scene the show may only have marked it to start
    // on enter.
    minigame->Activate();
    TakeLog();
    EXPECT_TRUE(instance->IsMinigameRunning());
    EXPECT_TRUE(instance->UsesMinigameHint()) << "a running HO-style minigame takes the hints";
    instance->SetMinigameRunning(true);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "a running one is left alone";

    // Frozen time: not running, the hints go back to the items; running again shows it.
    CPlayedHOMinigame::frozen = true;
    EXPECT_FALSE(instance->IsMinigameRunning());
    EXPECT_FALSE(instance->UsesMinigameHint());
    instance->SetMinigameRunning(true);
    EXPECT_EQ(TakeLog(), GameKitLog{"visuals shown"});
    label->SetText("stale");
    instance->SetMinigameRunning(false);
    EXPECT_EQ(TakeLog(), GameKitLog{"visuals hidden"});
    EXPECT_EQ(label->GetText(), "CUP") << "and again when the scene is handed back";
    CPlayedHOMinigame::frozen = false;

    // The minigame-in-progress flag alone keeps the items from being picked.
    EXPECT_FALSE(instance->IsMinigameInProgress());
    // This mark is separate from the running state: it can be set and cleared while the minigame
    // is frozen or idle.
    instance->MarkMinigameInProgress();
    EXPECT_TRUE(instance->IsMinigameInProgress());
    instance->ClearMinigameInProgress();
    EXPECT_FALSE(instance->IsMinigameInProgress());

    // Without a loaded minigame nothing runs and nothing happens.
    auto plain = MakeInstance("Plain");
    plain->StartHoGame();
    TakeLog();
    // Asking an instance with no minigame to run one is allowed and has no effect.
    plain->SetMinigameRunning(true);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    EXPECT_FALSE(plain->IsMinigameRunning());
    EXPECT_FALSE(plain->UsesMinigameHint());
}

// A hidden-object minigame shown over the scene slides the game's list out while it plays and
// in again when it hands the scene back, through the list's own slide.
TEST_F(HOInstanceTest, TheListSlidesOutWhileAMinigameOverTheScenePlaysAndBackAfter) {
    auto list = Make<CHOInventory>("List");
    auto move = Make<CInvOpenBehaviorMove>("Move", list);
    // The slide covers 200 units in half a second at an even pace, from 868 when closed to 668
    // when open, so a quarter of a second ends at 768 in either direction.
    move->time = 0.5f;
    move->linear = true;
    move->start = {0.0f, 868.0f};
    move->end = {0.0f, 668.0f};
    list->OnLoaded();
    auto projectNode = Make<CProject_CustomMap>("Minigame scene");
    auto target = Make<CWidget>("Target");
    auto instance = MakeInstance("Game");
    instance->FindProperty("Minigame hierarchy", "")->SetGuid(projectNode->GetGuid());
    instance->FindProperty("Minigame target node", "")->SetGuid(target->GetGuid());
    auto minigame = Make<CHOMinigame>("Board", target);
    auto cup = Make<CHOItem>("Cup", instance);
    cup->OnLoaded();
    instance->OnLoaded();
    instance->StartHoGame();
    ASSERT_EQ(list->GetCurrentHOInstance(), instance);
    ASSERT_EQ(GetHiddenObjectService()->GetActiveHOInventory(), list.get());
    // The start of the game leaves the list fully open without any update, so the first step below
    // begins from a settled state.
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f);
    // Four frames of 0.125 make 0.5 seconds, more than the 0.25 left after the half-way check, so
    // the progress also has to stop at its end value.
    const auto settle = [&] {
        for (int frame = 0; frame < 4; ++frame)
            list->Update(0.125f);
    };

    struct Step {
        const char* what;
        bool run;
        float progress;
        float y;
    };
    const Step steps[] = {
        {"the minigame starts over the scene", true, 0.0f, 868.0f},
        {"the scene is handed back", false, 1.0f, 668.0f},
        {"the minigame plays on", true, 0.0f, 868.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        instance->SetMinigameRunning(step.run);
        // Activated only when it is not yet active, so a minigame that is already playing is not
        // started a second time.
        if (step.run && !minigame->IsActive())
            minigame->Activate();
        EXPECT_TRUE(list->IsListMoving());
        list->Update(0.25f);
        EXPECT_FLOAT_EQ(list->GetPosition().y, 768.0f) << "half way";
        settle();
        EXPECT_FLOAT_EQ(list->GetOpenProgress(), step.progress);
        EXPECT_FLOAT_EQ(list->GetPosition().y, step.y);
        EXPECT_FALSE(list->IsListMoving());
    }
    // The minigame's finish gives the list back.
    minigame->Finish();
    settle();
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f);
    list->LeaveInstance();
}

// A reset must not pull the state from under a running game. It is only noted at first and carried
// out once the suspend has stopped the game.
TEST_F(HOInstanceTest, AResetOfARunningInstanceWaitsForTheSuspendAndKeepsItsItems) {
    MakeInventory("List");
    auto instance = MakeInstance("Game");
    auto cup = Make<CHOItem>("Cup", instance);
    auto key = Make<CHOItem>("Key", instance);
    instance->OnLoaded();
    instance->SetItemsToCollect({cup, key});
    instance->FindProperty("ItemsAssigned", "")->SetBool(true);
    instance->StartHoGame();
    cup->FindProperty("Item found", "")->SetBool(true);
    instance->FindProperty("FoundItems", "")->SetInt(1);

    // The answer tells whether the hierarchy holds an instance at all, not whether the reset is
    // done: here it is true although the reset is still pending.
    EXPECT_TRUE(ResetHOInstancesOfHierarchy(hierarchy.get()));
    EXPECT_TRUE(instance->IsResetPending());
    EXPECT_EQ(instance->GetFoundItems(), 1) << "nothing else changes while it runs";
    EXPECT_TRUE(cup->IsItemFound());

    // The order inside the suspend shows in the launch flag: leaving a running game sets it and
    // the reset then clears it, so the game does not start by itself on the next enter.
    instance->Suspend();
    EXPECT_FALSE(instance->IsResetPending());
    EXPECT_TRUE(instance->IsFirstTimeStarted());
    EXPECT_EQ(instance->GetFoundItems(), 0);
    EXPECT_FALSE(instance->IsLaunchOnEnter()) << "the reset clears the leave's launch flag";
    EXPECT_FALSE(cup->IsItemFound());
    EXPECT_EQ(cup->GetInstanceOwner(), instance) << "claimed again";
    std::vector<std::weak_ptr<CHOItemBase>> kept;
    // The progress is wiped but the chosen items and their assigned mark stay, so the next play
    // asks for the same items.
    EXPECT_EQ(instance->GetItemsToCollect(kept), 2);
    EXPECT_EQ(kept[0].lock(), cup);
    EXPECT_TRUE(instance->IsItemsAssigned());
    EXPECT_FALSE(ResetHOInstancesOfHierarchy(MakeSecondHierarchy().get())) << "no instance there";
}

// Instances of the same content form a chain by order number. The update starts the first one not
// yet completed, unless its conditions fail or it is waiting for its enter.
TEST_F(HOInstanceTest, SequencesStartEachInstanceInTheFrameAfterTheOneBeforeCompletes) {
    MakeInventory("List");
    // The instances are made out of order on purpose, so the chain must follow the order numbers
    // and not the tree.
    auto third = MakeInstance("Third", 3);
    auto first = MakeInstance("First", 1);
    auto extras = MakeInstance("Extras", 2);
    // Shares number 2 with Second but belongs to other content, so it must be passed over and must
    // not hold up the chain.
    SetBoolField(extras, "Extras Instance", true);
    auto second = MakeInstance("Second", 2);
    auto gate = Make<CHOSwitchedCondition>("Conditions_Gate", third);
    ASSERT_TRUE(gate);
    gate->holds = false;
    for (const auto& instance : {first, second, third})
        instance->SetRealItemsToFound(1);
    // Gives one letter for each running instance and a dash for an idle one, in the order First,
    // Second, Extras, Third; "-S--" means that only Second runs.
    const auto running = [&] {
        std::string names;
        for (const auto& instance : {first, second, extras, third})
            names += instance->IsActive() ? instance->GetName()[0] : '-';
        return names;
    };

    CHOInstance::UpdateHOInstanceSequences();
    EXPECT_EQ(running(), "F---");
    EXPECT_EQ(first->GetSequenceHead(), first.get());
    EXPECT_EQ(first->GetNextInSequence(), second.get());
    EXPECT_EQ(second->GetNextInSequence(), third.get()) << "the extras instance is of another content";
    first->FindProperty("FoundItems", "")->SetInt(1);
    first->CompleteInstance();
    // Completion does not start the next instance itself; nothing runs until the following update.
    EXPECT_EQ(running(), "----");
    CHOInstance::UpdateHOInstanceSequences();
    EXPECT_EQ(running(), "-S--");
    second->FindProperty("FoundItems", "")->SetInt(1);
    second->CompleteInstance();
    CHOInstance::UpdateHOInstanceSequences();
    EXPECT_EQ(running(), "----") << "its conditions do not hold";
    // The conditions are looked at again on the next update, so an instance held back once is not
    // lost to the chain.
    gate->holds = true;
    CHOInstance::UpdateHOInstanceSequences();
    EXPECT_EQ(running(), "---T");

    // One that waits for its enter is left to it.
    auto later = MakeInstance("Later", 4);
    third->FindProperty("FoundItems", "")->SetInt(1);
    third->CompleteInstance();
    SetBoolField(later, "LaunchOnEnter", true, "Launch on enter location");
    // Checked first, so that Later staying idle cannot be put down to an update that had no work
    // to do.
    EXPECT_TRUE(CHOInstance::AreSequencesDirty());
    CHOInstance::UpdateHOInstanceSequences();
    EXPECT_FALSE(later->IsActive());
}

// The candidates are owned, unfound items under the filter object, in tree order. One random
// number picks among them, unless items in view are preferred and one of them is visible.
TEST_F(HOInstanceTest, HintItemsAreDrawnByTheIndexFormulaWithinTheFilter) {
    auto instance = MakeInstance("Game");
    auto zoom = Make<CZoomContent>("Zoom");
    SetBoolField(zoom, "HO zoom", true);
    std::vector<std::shared_ptr<CHOItem>> items;
    for (const char* name : {"A", "B", "C", "D"})
        items.push_back(Make<CHOItem>(name, instance));
    auto zoomed = Make<CHOItem>("Zoomed", zoom);
    // Owned by the instance but lying in the zoom, so it is no candidate while the root is the
    // filter and the only one when the zoom is.
    zoomed->SetInstanceOwner(instance);
    instance->OnLoaded();
    items[1]->FindProperty("Item found", "")->SetBool(true);
    items[2]->Deactivate();

    // The same seed gives the same draw: candidates A and D (C is inactive, B found).
    for (const bool activeOnly : {true, false}) {
        SCOPED_TRACE(activeOnly ? "active only" : "inactive too");
        const std::vector<std::string> candidates =
            activeOnly ? std::vector<std::string>{"A", "D"} : std::vector<std::string>{"A", "C", "D"};
        std::set<std::string> drawn;
        for (unsigned seed : {1u, 5000u, 12345u, 99999u, 424242u, 7777777u}) {
            // The generator is seeded twice with the same number: once to work out the expected
            // index and again so that the instance draws the same value.
            EngineSeedRand(seed);
            const int r = EngineRand() % 10000;
            const float f = static_cast<float>(r) / 10000.0f;
            // A draw of 7500 gives 0.75; with two candidates that is 1.5, cut to index 1, which is
            // D. The largest draw, 9999, gives 1.9998 and so stays inside the list.
            const auto index = static_cast<std::size_t>(static_cast<float>(candidates.size()) * f);
            EngineSeedRand(seed);
            const auto chosen = instance->ChooseHintItem(activeOnly, hierarchy->GetRoot(), false);
            ASSERT_TRUE(chosen);
            EXPECT_EQ(chosen->GetName(), candidates[index]) << "seed " << seed;
            drawn.insert(chosen->GetName());
        }
        // Without this a method that returned the first candidate each time could pass if the
        // seeds all happened to land there.
        EXPECT_GT(drawn.size(), 1u) << "the seeds reach more than the first candidate";
    }
    // Preferring what is in view, the visible candidate wins whatever the draw.
    auto scene = Make<CBaseScene2D>("Scene");
    auto viewed = MakeInstance("Viewed", 1, scene);
    auto outOfView = Make<CHOItem>("Out of view", viewed);
    auto inView = Make<CHOItem>("In view", viewed);
    // The two items differ only in position, one near the scene's origin and one far to the right,
    // so being in view is what decides.
    inView->SetPosition(vec2{100.0f, 100.0f});
    outOfView->SetPosition(vec2{5000.0f, 100.0f});
    viewed->OnLoaded();
    bool drawnOutOfView = false;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EngineSeedRand(seed);
        EXPECT_EQ(NameOf(viewed->ChooseHintItem(true, nullptr, true)), "In view") << "seed " << seed;
        EngineSeedRand(seed);
        // Remembers whether any of the twelve seeds drew the far item; one such draw proves that
        // the preference, and not luck, chose the near item above.
        drawnOutOfView = drawnOutOfView || NameOf(viewed->ChooseHintItem(true, nullptr, false)) == "Out of view";
    }
    EXPECT_TRUE(drawnOutOfView) << "without the preference the draw alone decides";
    // The zoom content as filter leaves only its own item; another object leaves none.
    EXPECT_EQ(NameOf(instance->ChooseHintItem(true, zoom, false)), "Zoomed");
    // An item is not a place that holds candidates, so it leaves none, even though it is itself
    // unfound. A null filter sets no limit.
    EXPECT_FALSE(instance->ChooseHintItem(true, items[0], false));
    EXPECT_TRUE(instance->ChooseHintItem(true, nullptr, false));
}

TEST_F(HOInstanceTest, HintTextsOnTheSwitcherAreBlackBarKeysOfTheEdition) {
    auto instance = MakeInstance("Game");
    // Editions 0 to 2 each have their own ending; an edition without one, here 5, falls back to
    // the bare key. Exactly one value is collected each time.
    const std::pair<int, std::string> cases[] = {{0, "BlackBar_SE"}, {1, "BlackBar_CE"}, {2, "BlackBar_Extras"}, {5, "BlackBar"}};
    for (const auto& [edition, expected] : cases) {
        std::vector<std::string> values;
        EXPECT_TRUE(instance->CollectPropertyValues("Hint text on switcher", edition, values, ""));
        EXPECT_EQ(values, std::vector<std::string>{expected}) << edition;
    }
}

// Plain panels are enough for HasLoadedMinigame to answer true: it goes by the target having
// children, not by finding a minigame among them.
TEST_F(HOInstanceTest, TheTargetNodeLosesEveryChildWhenTheMinigameReloadsOutsideTheUpdate) {
    auto projectNode = Make<CProject_CustomMap>("Minigame scene");
    auto target = Make<CWidget>("Target");
    auto instance = MakeInstance("Game");
    instance->FindProperty("Minigame hierarchy", "")->SetGuid(projectNode->GetGuid());
    instance->FindProperty("Minigame target node", "")->SetGuid(target->GetGuid());
    // Four children expose a loop that moves its index on while the list shrinks: it would delete
    // One and Three and leave Two and Four.
    for (const char* name : {"One", "Two", "Three", "Four"})
        Make<CPanel>(name, target);
    ASSERT_TRUE(instance->HasLoadedMinigame());
    // Confirms that the call runs outside the hierarchy's update, the case in which the children
    // have to be gone as soon as it returns.
    ASSERT_FALSE(hierarchy->IsUpdating());
    instance->OnMinigameLoaded();
    EXPECT_EQ(target->GetChildCount(), 0u) << "none is skipped";
    EXPECT_FALSE(instance->HasLoadedMinigame());
}

// Fields that hold progress must survive saving. They are moved away from their starting values
// where possible, since a lost field would otherwise come back as its default and go unnoticed.
TEST_F(HOInstanceTest, StateFieldsComeBackThroughBothObjectForms) {
    auto instance = MakeInstance("Game", 3);
    auto cup = Make<CHOItem>("Cup", instance);
    auto key = Make<CHOItem>("Key", instance);
    instance->OnLoaded();
    instance->SetItemsToCollect({key, cup});
    instance->FindProperty("FoundItems", "")->SetInt(1);
    instance->FindProperty("RealHoItemsToFound", "")->SetInt(2);
    instance->FindProperty("PlayTime", "")->SetInt(4321);
    for (const char* name : {"CallOnFinishedEvents", "ItemsAssigned"})
        SetBoolField(instance, name, true);
    // An instance counts as not yet started by default, so false is the value that shows whether
    // the field was saved.
    SetBoolField(instance, "First Time Started", false);
    cup->FindProperty("Item found", "")->SetBool(true);
    key->FindProperty("Item in inventory", "")->SetBool(true);
    ExpectObjectFormsRoundTrip(*hierarchy, "Game",
                               {"FoundItems", "RealHoItemsToFound", "CallOnFinishedEvents", "First Time Started",
                                "ItemsAssigned", "PlayTime", "Order Number"},
                               [this] { return MakeSecondHierarchy(); });
    // The owner is a link to another object, set by the claim in OnLoaded, so it is checked along
    // with the plain flags.
    ExpectObjectFormsRoundTrip(*hierarchy, "Game.Cup", {"Item found", "Item in inventory", "InstanceOwner"},
                               [this] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Game.Key", {"Item found", "Item in inventory", "Item active"},
                               [this] { return MakeSecondHierarchy(); });
}

TEST_F(HOInstanceTest, TheLaunchFlagAndTheItemsToCollectComeBackThroughBothObjectForms) {
    auto instance = MakeInstance("Game");
    auto cup = Make<CHOItem>("Cup", instance);
    auto key = Make<CHOItem>("Key", instance);
    // Key goes before Cup, the reverse of the tree, so the check below can tell a saved order from
    // one rebuilt out of the tree.
    instance->SetItemsToCollect({key, cup});
    SetBoolField(instance, "LaunchOnEnter", true, "Launch on enter location");
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    // Both forms were written before either is read, and each is loaded into a fresh hierarchy, so
    // one load cannot help the other.
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node && target->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CHOInstance>(target->FindObjectByPath("Game"));
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->IsLaunchOnEnter());
        std::vector<std::weak_ptr<CHOItemBase>> items;
        // The count is asserted, not just expected, because the lines after it index into the
        // vector.
        ASSERT_EQ(copy->GetItemsToCollect(items), 2);
        EXPECT_EQ(NameOf(items[0].lock()), "Key");
        EXPECT_EQ(NameOf(items[1].lock()), "Cup");
        // The links must lead to items in the loaded hierarchy; one that still pointed to the
        // original would have the right name and pass the checks above.
        EXPECT_NE(items[0].lock(), key) << "the copy's own item";
    }
}

// The switcher reaches an instance through a wrapper, which is available while the instance runs
// or waits for its enter, and completed once enough items are found.
TEST_F(HOInstanceTest, TheSwitcherSeesTheRealInstance) {
    auto inventory = MakeInventory("List");
    auto instance = MakeInstance("Game", 4);
    // One item of its own: its start lists it, so one find completes the game.
    Make<CHOItem>("Cup", instance);
    // Claimed by hand because OnLoaded is not called here; without it the start would have no item
    // to list.
    instance->ClaimOwnItems();
    auto switcher = Make<CHOSwitcher>("Hatch");
    switcher->AddInstance(instance);
    ASSERT_EQ(switcher->GetInstances().size(), 1u);
    const auto& wrapper = switcher->GetInstances()[0];
    EXPECT_EQ(wrapper->GetOrderNumber(), 4);
    EXPECT_FALSE(wrapper->IsAvailable());
    wrapper->Start();
    EXPECT_TRUE(instance->IsActive());
    EXPECT_TRUE(wrapper->IsAvailable()) << "running";
    // A pause called directly does not set the launch flag, so the instance is neither running nor
    // waiting and the wrapper becomes unavailable.
    instance->Pause();
    EXPECT_FALSE(wrapper->IsAvailable());
    SetBoolField(instance, "LaunchOnEnter", true, "Launch on enter location");
    EXPECT_TRUE(wrapper->IsAvailable()) << "waiting";
    EXPECT_FALSE(wrapper->IsCompleted());
    // The start listed one item, so a count of 1 completes the game; CompleteInstance is not
    // needed for the wrapper to see it.
    instance->FindProperty("FoundItems", "")->SetInt(1);
    EXPECT_TRUE(wrapper->IsCompleted());
    EXPECT_TRUE(instance->MatchesGameContent());
    clockOwner->contentType = 2;
    EXPECT_FALSE(instance->MatchesGameContent());
}

TEST_F(HOInstanceTest, OnlyThePlainClassTakesTheNoInputDefault) {
    auto plain = MakeInstance("Game");
    auto derived = Make<CDerivedHOInstance>("Derived");
    // Both start from false, so a true afterwards can only come from ApplyDefaultProperties. The
    // subclass staying false shows that the default goes by the exact class.
    plain->SetNoInput(false);
    derived->SetNoInput(false);
    plain->ApplyDefaultProperties();
    derived->ApplyDefaultProperties();
    EXPECT_TRUE(plain->IsNoInput());
    EXPECT_FALSE(derived->IsNoInput());
}

} // namespace
} // namespace Velto::Test
