/*
 * Runs the hidden object list through whole games, misses and punishments, sliding, cheat keys and
 * the extras' back switch, with a small set of helper classes that stand around it. The helpers
 * and the fixture write into one shared log, so the order of sounds, HUD switches, triggers and
 * events can be checked as a single sequence. A test reads and empties that log with TakeLog, and
 * does so just before the step it examines, to leave out the lines of the set-up. Time passes only
 * through the seconds handed to Update or UpdatePunishment, which makes the expected progress
 * plain arithmetic.
 */
#include "core/in_game_console.h"
#include "game/hidden_objects/ho_mechanics.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/zoom/scene_switchers.h"
#include "ho_fixture.h"
#include "reflection/class_field.h"
#include "scripting/targets/project_targets.h"
#include "support/fake_input.h"

#include <gtest/gtest.h>

namespace Velto::Test {

// Answers with fixed values apart from the difficulty, which can be changed while a test runs.
class HOInventoryProfile final : public IProfileTarget {
public:
    std::int32_t GetDifficulty() const override { return difficulty; }
    std::int32_t GetProgress(std::int32_t) const override { return 0; }
    bool IsCEContentEnabled() const override { return false; }
    bool IsExtrasEnabled() const override { return false; }
    std::string GetSaveName(std::int32_t) const override { return {}; }
    std::string GetSaveBackupName(std::int32_t) const override { return {}; }
    void SetDifficulty(std::int32_t value) override { difficulty = value; }
    std::int32_t IncrementProgress(std::int32_t) override { return 0; }
    bool IsCEContentNotifyShown() const override { return false; }
    // Tests that fill in just the "Advanced mode" punishment values rely on this start value of 1:
    // from difficulty 2 up, the values are taken from "Expert mode". Changing it would leave those
    // tests without a punishment.
    std::int32_t difficulty = 1;
};

// Hands out the same profile object at each request, so a difficulty written through `active` is
// what the next reader gets.
class HOInventoryProfiles final : public IProfileManagerTarget {
public:
    std::shared_ptr<IProfileTarget> GetActiveProfileTarget() override { return active; }
    bool IsFirstRun() const override { return false; }
    std::string GetProfileFolder() override { return {}; }
    std::shared_ptr<HOInventoryProfile> active = std::make_shared<HOInventoryProfile>();
};

// Holds the current test's manager where a lambda without captures can reach it. It is returned by
// reference because SetUp fills the slot and TearDown empties it; between tests it is null.
std::shared_ptr<HOInventoryProfiles>& InstalledHOProfiles() {
    static std::shared_ptr<HOInventoryProfiles> profiles;
    return profiles;
}

// The HUD as the list reaches it: writes its switches into the log.
class SwitchLoggingHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string&, const color&, const std::string&) override {}
    void HideCursorText() override {}
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    // These two switches are the HUD calls that leave a line. The cursor text calls above stay
    // silent, so they can't disturb the log positions a test compares.
    void Activate() override { log.push_back("hud on"); }
    void Deactivate() override { log.push_back("hud off"); }
};


// "CTestHOListTriggerLog": writes the list's and the game's triggers it hears into the log.
class CHOListTriggerLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Makes the private handlers reachable by name. The strings have to match the ones Watch
    // passes to ConnectTrigger, otherwise the connection finds no function to call.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CHOListTriggerLog;
        classInfo->AddFunction(MakeFunctionDef("Start", &C::Start));
        classInfo->AddFunction(MakeFunctionDef("Finish", &C::Finish));
        classInfo->AddFunction(MakeFunctionDef("Pause", &C::Pause));
        classInfo->AddFunction(MakeFunctionDef("Win", &C::Win));
        return true;
    }
    // Connects the list's three triggers and, with a game, its "OnWin".
    void Watch(const std::shared_ptr<CHierarchyObject>& list, const std::shared_ptr<CHierarchyObject>& game) {
        const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
        // Every connection is checked on the spot, so a renamed trigger fails here and not later
        // as a puzzling gap in a log.
        EXPECT_TRUE(list->ConnectTrigger("On HO Game Start", self, "Start", false));
        EXPECT_TRUE(list->ConnectTrigger("On HO Game Finished", self, "Finish", false));
        EXPECT_TRUE(list->ConnectTrigger("On HO Game Paused", self, "Pause", false));
        if (game)
            EXPECT_TRUE(game->ConnectTrigger("OnWin", self, "Win", false));
    }

private:
    // Looks the log up at the moment a trigger fires and keeps no pointer to it. With no log
    // active the line is dropped, so a late trigger does no harm.
    static void Write(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
    void Start() { Write("On HO Game Start"); }
    void Finish() { Write("On HO Game Finished"); }
    void Pause() { Write("On HO Game Paused"); }
    void Win() { Write("OnWin"); }
};
VELTO_RTTI_CLASS_INLINE(CHOListTriggerLog, CHierarchyObject, "CTestHOListTriggerLog", 0);

// "CTestLoggingBackSwitcher": writes its switch into the log instead of switching.
class CLoggingBackSwitcher : public CBackSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void SwitchToTarget() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("back switch");
    }
};
VELTO_RTTI_CLASS_INLINE(CLoggingBackSwitcher, CBackSwitcher, "CTestLoggingBackSwitcher", 0);

namespace {

class HOInventoryTest : public HOFixture {
protected:
    void SetUp() override {
        // Both test types are asked for their class info before the base set-up runs, and so
        // before a test makes objects of them.
        CHOListTriggerLog::StaticClassInfo();
        CLoggingBackSwitcher::StaticClassInfo();
        HOFixture::SetUp();
        soundOwner = std::make_shared<SoundLoggingOwner>();
        // The owner needs a shared pointer to itself, which exists only once make_shared has
        // returned; that is why this is a separate step after construction. The id is an arbitrary
        // fixed one.
        soundOwner->AttachSelf(soundOwner, KYVE_GUID{{0x0E0E0E0Fu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}}, 0});
        hierarchy->SetOwner(soundOwner);
        InstalledHOProfiles() = std::make_shared<HOInventoryProfiles>();
        // The lambda reads the slot at each call and does not capture the manager, so it follows
        // whatever SetUp installed last.
        ProfileManagerTargetSourceSlot() = [] {
            return std::static_pointer_cast<IProfileManagerTarget>(InstalledHOProfiles());
        };
        input = std::make_shared<FakeInput>();
        core.input = input;
    }
    void TearDown() override {
        // The source goes before the manager it hands out, so nobody can ask for a manager that is
        // already gone. The sound owner is released last, after the base tear-down, because the
        // hierarchy was given it and may still need it until then.
        ProfileManagerTargetSourceSlot() = nullptr;
        InstalledHOProfiles().reset();
        core.input.reset();
        HOFixture::TearDown();
        soundOwner.reset();
    }

    // A fullscreen list and a game of the named items, started.
    void StartGame(const std::vector<std::string>& names) {
        // The order matters: the items are made under the game before the game's OnLoaded, the
        // items load after their game, and the start comes when everything is loaded.
        // MakeInventory's default flags give the fullscreen list.
        list = MakeInventory("List");
        instance = MakeInstance("Game");
        for (const std::string& name : names)
            items.push_back(Make<CHOItem>(name, instance));
        instance->OnLoaded();
        for (const auto& item : items)
            item->OnLoaded();
        instance->StartHoGame();
        // A failed ASSERT leaves this helper only; the calling test still runs on, so its later
        // failures may just follow from this one.
        ASSERT_TRUE(list->IsActive());
    }
    // Belongs to the current FakeInput, which SetUp makes anew, so don't keep the reference across
    // a tear-down.
    IActiveWidgetsFilter& Filter() { return input->manager->GetFilter(); }

    std::shared_ptr<SoundLoggingOwner> soundOwner;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CHOInventory> list;
    std::shared_ptr<CHOInstance> instance;
    std::vector<std::shared_ptr<CHOItem>> items;
};

TEST_F(HOInventoryTest, TheActiveInventorySkipsInactiveAndExpiredEntriesAndTheFlagsChooseTheMechanics) {
    // Leaves two entries that must not count as active: one whose list is destroyed and released,
    // and one that is alive but has no running game. With only these two, the search has to return
    // null.
    auto gone = MakeInventory("Gone");
    gone->Destroy();
    gone.reset();
    auto idle = MakeInventory("Idle", true, false);
    EXPECT_FALSE(CHOInventory::GetActiveHOInventory());
    StartGame({"Cup"});
    EXPECT_EQ(CHOInventory::GetActiveHOInventory(), list) << "the first, inactive one is skipped";
    EXPECT_EQ(instance->GetHOInventoryFor(), list);
    // Searching by the flags is a different matter from searching for the active list: the mini
    // list is found although it never started a game.
    EXPECT_EQ(CHOInventory::FindHOInventory(true, false), idle);

    struct Case {
        bool mini;
        bool frog;
        bool miniMechanics;
        bool frogMechanics;
    };
    // The flags work independently: the first one alone decides the size mechanics, the second
    // alone the type mechanics. All four combinations are run to show that neither influences the
    // other; {true, false} for example gives the mini mechanics with the standard ones.
    for (const Case c : {Case{false, false, false, false}, Case{true, false, true, false},
                         Case{false, true, false, true}, Case{true, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.mini) + std::to_string(c.frog));
        auto made = MakeInventory("Made", c.mini, c.frog);
        // Each kind is checked in both directions, that the expected class is there and that its
        // counterpart is not, so a class derived from both would fail as well.
        EXPECT_EQ(dynamic_cast<CHOMiniMechanics*>(made->GetSizeMechanics().get()) != nullptr, c.miniMechanics);
        EXPECT_EQ(dynamic_cast<CHOFullscreenMechanics*>(made->GetSizeMechanics().get()) != nullptr, !c.miniMechanics);
        EXPECT_EQ(dynamic_cast<CHOFrogMechanics*>(made->GetTypeMechanics().get()) != nullptr, c.frogMechanics);
        EXPECT_EQ(dynamic_cast<CHOStandardMechanics*>(made->GetTypeMechanics().get()) != nullptr, !c.frogMechanics);
    }
}

TEST_F(HOInventoryTest, AThreeItemGameRunsThroughItsFindsToTheEnd) {
    SwitchLoggingHud hud(log);
    LogEvent(list = MakeInventory("List"), "OnHoItemFound");
    instance = MakeInstance("Game");
    for (const char* name : {"Cup", "Key", "Owl"})
        items.push_back(Make<CHOItem>(name, instance));
    instance->OnLoaded();
    for (const auto& item : items)
        item->OnLoaded();
    LogEvent(list, "OnHoFinished");
    Make<CHOListTriggerLog>("Triggers")->Watch(list, instance);
    instance->StartHoGame();
    // Nothing set this number by hand: the game arrived at it from the three items made under it.
    EXPECT_EQ(instance->GetRealItemsToFound(), 3);
    // Drops the lines of the start, so that position 0 in the loop below is the first line of a
    // find.
    TakeLog();

    for (std::size_t index = 0; index < items.size(); ++index) {
        SCOPED_TRACE(items[index]->GetName());
        items[index]->PickItem();
        EXPECT_TRUE(items[index]->IsItemFound());
        const GameKitLog log = TakeLog();
        EXPECT_EQ(log.at(0), "sound HO_Finding");
        EXPECT_EQ(log.at(1), "OnHoItemFound");
        // The first two finds post the event straight after "OnHoItemFound". On the third one the
        // HUD is switched off first, which moves the event from position 2 to position 3, where
        // the tail below begins.
        EXPECT_EQ(log.at(2), index == 2 ? "hud off" : "event 2/8/1024");
        if (index < 2) {
            // The game is still running after finds one and two, so the count goes up by one each
            // time and the found item disappears from the scene.
            EXPECT_EQ(instance->GetFoundItems(), static_cast<std::int32_t>(index + 1));
            EXPECT_FALSE(items[index]->IsVisible());
            continue;
        }
        // The last find completes the game: the end comes in its order.
        const GameKitLog tail(log.begin() + 3, log.end());
        EXPECT_EQ(tail, (GameKitLog{"event 2/8/1024", "sound HO_Erasing", "event 5/4", "event 5/2", "OnWin", "On HO Game Finished",
                                    "OnHoFinished", "sound HO_Finishing", "save request"}))
            << ::testing::PrintToString(log);
    }
    EXPECT_TRUE(instance->IsComplete(false));
    // The list must let go of a completed game, otherwise it would still count as busy with it.
    EXPECT_FALSE(list->GetCurrentHOInstance());
    EXPECT_EQ(instance->GetItemsInFlight(), 0);
}

// A minigame played inside the game finishes it through the list once its own win has played:
// the game ends as after its last find, and the list lets it go.
TEST_F(HOInventoryTest, AMinigamesFinishThroughTheListEndsTheGame) {
    list = MakeInventory("List");
    LogEvent(list, "OnHoFinished");
    instance = MakeInstance("Game");
    items.push_back(Make<CHOItem>("Cup", instance));
    instance->OnLoaded();
    items.front()->OnLoaded();
    instance->StartHoGame();
    ASSERT_EQ(list->GetCurrentHOInstance(), instance);
    TakeLog();
    // The call goes through the interface, the way a caller without knowledge of the concrete list
    // would make it.
    IHOInventory& asked = *list;
    asked.FinishInstanceAnimated();
    const GameKitLog log = TakeLog();
    // The cup is never picked, so no find lines appear. There are no HUD or trigger lines either,
    // as this test installs neither of those loggers. What remains is the ending itself: both
    // events, then the list's own event, the sound and the save request.
    EXPECT_EQ(log, (GameKitLog{"event 5/4", "event 5/2", "OnHoFinished", "sound HO_Finishing", "save request"}));
    EXPECT_FALSE(instance->IsActive());
    EXPECT_TRUE(instance->IsCallOnFinishedEventsPending()) << "the game is completed";
    EXPECT_FALSE(list->GetCurrentHOInstance());
    // Without a game it only ends the list's round.
    asked.FinishInstanceAnimated();
    EXPECT_FALSE(list->GetCurrentHOInstance());
}

TEST_F(HOInventoryTest, TheStartRunsInOrderBeginningAnotherPausesAndLeavingPostsAnInterruption) {
    list = MakeInventory("List");
    LogEvent(list, "OnHoEnter");
    LogEvent(list, "OnHoLeave");
    // No game is passed, as only the list's own triggers matter here and an "OnWin" can't occur:
    // nothing is found.
    Make<CHOListTriggerLog>("Triggers")->Watch(list, nullptr);
    instance = MakeInstance("A");
    auto cup = Make<CHOItem>("Cup", instance);
    LogEvent(instance, "OnHOStart");
    LogEvent(instance, "OnHOStop");
    WatchInstance(instance);
    instance->OnLoaded();
    cup->OnLoaded();
    instance->StartHoGame();
    const GameKitLog start = TakeLog();
    // The two posted events come first, then the list's trigger and event, then the sound, and the
    // game's own notices close the sequence. Code that reacts to "OnHOStart" can therefore count
    // on the list having entered already.
    const GameKitLog expected{"event 5/1",        "event 5/3", "On HO Game Start", "OnHoEnter",
                              "sound HO_Enter",   "trigger started", "OnHOStart"};
    EXPECT_EQ(start, expected) << ::testing::PrintToString(start);

    auto other = MakeInstance("B");
    other->OnLoaded();
    // This game has no items to count, so it gets a number to find by hand.
    other->SetRealItemsToFound(1);
    // The first game is still current at this point, so beginning the second has to pause the
    // first before it takes its place.
    list->BeginInstance(other);
    const GameKitLog paused = TakeLog();
    // The interrupted game's event carries a third part, while a finished game posts plain "event
    // 5/4". Only these first two lines are tied to a position; the checks below ask merely whether
    // a line is present, so their order may change without a failure.
    EXPECT_EQ(paused.at(0), "event 5/4/768");
    EXPECT_EQ(paused.at(1), "event 5/2");
    EXPECT_NE(std::find(paused.begin(), paused.end(), "On HO Game Paused"), paused.end());
    EXPECT_NE(std::find(paused.begin(), paused.end(), "OnHoLeave"), paused.end());
    EXPECT_NE(std::find(paused.begin(), paused.end(), "trigger paused"), paused.end());
    EXPECT_NE(std::find(paused.begin(), paused.end(), "OnHOStop"), paused.end());
    EXPECT_FALSE(instance->IsActive());
    EXPECT_EQ(list->GetCurrentHOInstance(), other);
}

TEST_F(HOInventoryTest, FindsAreRefusedForAnotherGameWhilePunishingAndWithoutAGame) {
    StartGame({"Cup"});
    auto other = MakeInstance("Other");
    auto stray = Make<CHOItem>("Stray", other);
    other->OnLoaded();
    stray->OnLoaded();
    // The item is loaded and findable, but its game is not the one the list is playing, so the
    // list answers false.
    EXPECT_FALSE(list->OnItemFound(stray)) << "another game's item";
    // With a count of 1 a single reported miss is enough to start the punishment, and 5 seconds
    // keep it running well past the pick below.
    list->FindProperty("Click count to punish", "Advanced mode")->SetInt(1);
    list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f);
    list->FindProperty("Punishment Time", "")->SetFloat(5.0f);
    list->UpdatePunishment(kFrameTime, true);
    ASSERT_TRUE(list->IsPunishing());
    items[0]->PickItem();
    EXPECT_FALSE(items[0]->IsItemFound()) << "refused while punishing, still findable";
    // Ends the punishment before its time. The same item is then picked again, which shows that
    // the refused attempt did not use it up.
    list->EndPunishment();
    items[0]->PickItem();
    EXPECT_TRUE(items[0]->IsItemFound());
}

TEST_F(HOInventoryTest, ClicksAreClassifiedByWhatTheyHit) {
    StartGame({"Cup"});
    auto wall = Make<CPanel>("Wall");
    auto door = Make<CActiveElement>("Door");
    auto elsewhere = MakeSecondHierarchy();
    // A panel of the same class as the wall, but in another hierarchy. It differs from the wall
    // only in where it lives, so this alone must keep it from being counted as a miss.
    auto outside = DynamicCast<CPanel>(elsewhere->NewObjectOfClass("Outside", ClassInfoOf<CPanel>(), nullptr));
    struct Case {
        const char* label;
        // The object under the pointer, followed by the exact log lines and the miss count
        // expected after one click and one update.
        std::shared_ptr<CHierarchyObject> target;
        GameKitLog posted;
        std::int32_t misses;
    };
    const Case cases[] = {
        {"an item", items[0], {}, 0},
        {"an active element", door, {"event 2/8"}, 0},
        {"bare scene", wall, {"event 2/8/1280"}, 1},
        {"outside the scene", outside, {}, 0},
    };
    // With a time window of one second, a miss is still counted after the single short frame that
    // follows the click.
    list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left behind: the bare scene leaves a count of 1, and the
        // case after it expects 0.
        list->EndPunishment();
        TakeLog();
        list->OnPointerClick(c.target, vec2{1.0f, 1.0f}, 0);
        list->Update(kFrameTime);
        EXPECT_EQ(TakeLog(), c.posted);
        EXPECT_EQ(list->GetMissCount(), c.misses);
    }
}

TEST_F(HOInventoryTest, RapidMissesPunishByDifficulty) {
    struct Case {
        std::int32_t difficulty;
        bool punishes;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        StartGame({"Cup"});
        auto wall = Make<CPanel>("Wall");
        LogEvent(list, "OnHoPunish");
        LogEvent(list, "OnHoPunishEnd");
        InstalledHOProfiles()->active->difficulty = c.difficulty;
        // Difficulties 0 and 1 write their limits to the advanced group, 2 and 3 to the expert
        // group. Difficulty 0 thus has working limits too and must still go unpunished, so it is
        // the difficulty that prevents it and not a missing value.
        const char* group = c.difficulty >= 2 ? "Expert mode" : "Advanced mode";
        list->FindProperty("Click count to punish", group)->SetInt(3);
        list->FindProperty("Click time to punish", group)->SetFloat(1.0f);
        list->FindProperty("Punishment Time", "")->SetFloat(2.0f);
        TakeLog();
        // Three misses within 0.9 s.
        for (int miss = 0; miss < 3; ++miss) {
            list->OnPointerClick(wall, vec2{10.0f, 10.0f}, 0);
            list->Update(0.3f);
        }
        EXPECT_EQ(list->IsPunishing(), c.punishes);
        // The punishment shows itself on cursor layer 2, and that layer has to be empty again when
        // there is none.
        EXPECT_EQ(cursor->NameOnLayer(2), c.punishes ? "type 22" : "");
        const GameKitLog after = TakeLog();
        // Counts the one line instead of comparing the whole log, because the misses post events
        // of their own in between.
        EXPECT_EQ(std::count(after.begin(), after.end(), "OnHoPunish"), c.punishes ? 1 : 0);
        if (!c.punishes)
            continue;
        EXPECT_FALSE(Filter().IsWidgetAllowed(items[0].get())) << "items take no input";
        items[0]->PickItem();
        EXPECT_FALSE(items[0]->IsItemFound());
        // Seven frames give 1.75 s, less than the 2 s set. The update that started the punishment
        // already took its 0.3 s off, so 1.7 s were left: six frames (1.5 s) would not be enough,
        // the seventh ends it.
        for (int frame = 0; frame < 7; ++frame)
            list->Update(0.25f);
        EXPECT_FALSE(list->IsPunishing()) << "over after the punishment time";
        EXPECT_EQ(cursor->NameOnLayer(2), "");
        EXPECT_EQ(TakeLog(), GameKitLog{"OnHoPunishEnd"});
        EXPECT_TRUE(Filter().IsWidgetAllowed(items[0].get()));
    }
}

TEST_F(HOInventoryTest, ThePunishmentEdges) {
    StartGame({"Cup"});
    auto wall = Make<CPanel>("Wall");
    LogEvent(list, "OnHoPunish");
    LogEvent(list, "OnHoPunishEnd");
    // The punishment time is not set in this test, so the 0 used below is the property's default.
    list->FindProperty("Click count to punish", "Advanced mode")->SetInt(2);
    list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f);
    TakeLog();
    // A punishment time of 0 starts and ends in one update.
    list->UpdatePunishment(0.1f, true);
    list->UpdatePunishment(0.1f, true);
    // The second miss reaches the count of 2. Both events come out of that one update, so a
    // listener gets a matching end even for a punishment without length.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHoPunish", "OnHoPunishEnd"}));
    EXPECT_FALSE(list->IsPunishing());
    // A hit resets the count of misses.
    list->UpdatePunishment(0.1f, true);
    EXPECT_EQ(list->GetMissCount(), 1);
    items[0]->PickItem();
    EXPECT_EQ(list->GetMissCount(), 0);
    // A count below 1 never punishes.
    list->FindProperty("Click count to punish", "Advanced mode")->SetInt(0);
    list->UpdatePunishment(0.1f, true);
    EXPECT_FALSE(list->IsPunishing());
}

TEST_F(HOInventoryTest, OldNamesLoadIntoTheirFieldsAndSpacingsClamp) {
    list = MakeInventory("List");
    bool whole = true;
    struct Case {
        const char* oldName;
        const char* group;
        const char* name;
    };
    for (const Case c : {Case{"Click count to punish", "Expert mode", "Click count to punish"},
                         Case{"Click time to punish", "Expert mode", "Click time to punish"},
                         Case{"Resize Hook A", "", "Snap To Object Left"},
                         Case{"Resize Hook B", "", "Snap To Object Right"}}) {
        SCOPED_TRACE(c.oldName);
        // The old name is looked up without a group, although the field may sit in one today.
        const std::shared_ptr<CClassField> field = list->FindLegacyField(c.oldName, "", whole);
        ASSERT_TRUE(field);
        // Fields in a group are found as "group.name", such as "Expert mode.Click count to
        // punish"; fields without a group go by their bare name, with no leading dot.
        const std::string qualified = *c.group != 0 ? std::string(c.group) + "." + c.name : std::string(c.name);
        EXPECT_EQ(field, list->GetClassTypeInfo()->FindField(qualified));
    }
    // The name together with a group is the present form, not an old one, so the legacy lookup
    // returns null for it.
    EXPECT_FALSE(list->FindLegacyField("Click count to punish", "Advanced mode", whole));

    // Writing a property and announcing the change are two steps; the list adjusts its spacings in
    // OnNotification, so the helper does both.
    auto set = [&](const char* name, float value) {
        list->FindProperty(name, "")->SetFloat(value);
        list->OnNotification(list->GetClassTypeInfo()->FindField(name));
    };
    auto get = [&](const char* name) {
        // Starts at a value no spacing here can have, so a read that writes nothing shows up as a
        // mismatch.
        float value = -1.0f;
        list->FindProperty(name, "")->GetFloat(value);
        return value;
    };
    set("Min line spacing", 0.5f);
    EXPECT_FLOAT_EQ(get("Max line spacing"), 0.5f) << "the maximum rises to the minimum";
    set("Max line spacing", 0.1f);
    // The minimum was 0.5 from the step before and drops to 0.1. Whichever of the two was set last
    // keeps its value and the other one gives way.
    EXPECT_FLOAT_EQ(get("Min line spacing"), 0.1f);
    set("Item name spacing", 3.0f);
    EXPECT_FLOAT_EQ(get("Item name spacing"), 1.0f);
    set("Min line spacing", -2.0f);
    EXPECT_FLOAT_EQ(get("Min line spacing"), 0.0f);
}

TEST_F(HOInventoryTest, TheListSlidesThroughEveryBehaviour) {
    // Made directly and not yet loaded: the behaviours have to be attached before OnLoaded for the
    // list to work with them.
    list = Make<CHOInventory>("List");
    // A fade of 0.5 s and a linear move of 2 s: the longer one sets the speed, 0.5 a second.
    auto fade = Make<CInvOpenBehaviorColor>("Fade", list);
    fade->time = 0.5f;
    fade->start = {1.0f, 1.0f, 1.0f, 0.0f};
    fade->end = {1.0f, 1.0f, 1.0f, 1.0f};
    auto move = Make<CInvOpenBehaviorMove>("Move", list);
    move->time = 2.0f;
    move->linear = true;
    move->start = {0.0f, 700.0f};
    move->end = {100.0f, 700.0f};
    list->OnLoaded();
    EXPECT_FLOAT_EQ(list->GetPosition().x, 100.0f) << "fully shown after load";
    list->HideList();
    // Half a second at a speed of 0.5 takes 0.25 off the progress in each step. Position and alpha
    // follow this one shared progress, so the fade takes 2 s as well, although its own time is 0.5
    // s: at 0.75 the list stands at x = 75 with an alpha of 0.75.
    for (const float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        list->Update(0.5f);
        SCOPED_TRACE(expected);
        EXPECT_FLOAT_EQ(list->GetOpenProgress(), expected);
        EXPECT_FLOAT_EQ(list->GetPosition().x, 100.0f * expected);
        EXPECT_FLOAT_EQ(list->GetColor().a, expected);
    }
    EXPECT_FALSE(list->IsListMoving());
    list->ShowList();
    // Ten seconds would carry the progress to 5, so this also shows that it stops at 1 and the
    // list does not shoot past its end position.
    list->Update(10.0f);
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(list->GetPosition().x, 100.0f);

    auto bare = Make<CHOInventory>("Bare");
    bare->OnLoaded();
    bare->HideList();
    // The hide request finds no behaviour to run, so the progress stays at 1 and a list of this
    // kind remains in view.
    bare->Update(0.5f);
    EXPECT_FLOAT_EQ(bare->GetOpenProgress(), 1.0f) << "without behaviours the list never slides";
}

TEST_F(HOInventoryTest, AFinishedGamesListSlidesOutAndTheNextGameSlidesItIn) {
    list = Make<CHOInventory>("List");
    auto move = Make<CInvOpenBehaviorMove>("Move", list);
    move->time = 0.5f;
    move->linear = true;
    move->start = {100.0f, 900.0f};
    move->end = {100.0f, 700.0f};
    list->OnLoaded();
    // Makes, loads and starts a game with a single item, so one pick is enough to complete it.
    // Both objects are returned, because the caller needs the game for its checks and the item for
    // the pick.
    const auto play = [&](const char* gameName, const char* itemName) {
        auto game = MakeInstance(gameName);
        auto item = Make<CHOItem>(itemName, game);
        game->OnLoaded();
        item->OnLoaded();
        game->StartHoGame();
        return std::make_pair(game, item);
    };
    auto [first, cup] = play("First", "Cup");
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f);
    EXPECT_FALSE(list->IsListMoving()) << "a shown list stays where it is at the start";
    cup->PickItem();
    ASSERT_TRUE(first->IsComplete(false));
    EXPECT_TRUE(list->IsListMoving()) << "the finish slides the list out";
    list->Update(0.25f);
    // A move of 0.5 s runs at a speed of 2 a second, so 0.25 s bring the progress from 1 to 0.5,
    // and the middle between 700 and 900 is 800.
    EXPECT_FLOAT_EQ(list->GetPosition().y, 800.0f) << "half way down";
    list->Update(0.25f);
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 0.0f);
    EXPECT_FALSE(list->IsListMoving());

    auto [second, key] = play("Second", "Key");
    ASSERT_EQ(list->GetCurrentHOInstance(), second);
    EXPECT_TRUE(list->IsListMoving()) << "the next game's start slides it in";
    list->Update(0.5f);
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f);
    EXPECT_FLOAT_EQ(list->GetPosition().y, 700.0f);
    // The second game's item is never found, so the game is still running; the list leaves it
    // before the tear-down.
    list->LeaveInstance();
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// A console that reports itself open: the cheat keys stay quiet.
class CheatOpenConsole final : public IInGameConsole {
public:
    bool IsAvailable() override { return true; }
    void Shutdown() override {}
    void Update(float) override {}
    void SetCurrentHierarchy(std::shared_ptr<IHierarchy>) override {}
    bool IsOpen() override { return true; }
    // Returns a reference, so the text has to be a member: a local string would be gone by the
    // time the caller reads it.
    const std::string& GetOutputText() override { return text_; }
    std::string GetCommandText(std::uint32_t) override { return {}; }
    bool HandleChar(std::int32_t) override { return false; }
    bool HandleKey(std::int32_t, std::int32_t) override { return false; }

private:
    std::string text_;
};

TEST_F(HOInventoryTest, CheatKeysFindItemsOnlyWithTheCheatFlag) {
    const auto manager = std::make_shared<CProfileManager>();
    core.profiles = manager;
    // Makes a fresh profile the active one. The two kinds differ in their name alone, so the name
    // decides whether the flag is on.
    const auto cheat = [&](bool on) {
        const auto profile = CreateProfileObject(manager);
        profile->SetName(on ? "r8vdnw" : "Ann");
        manager->SetActiveProfile(profile);
    };
    StartGame({"Cup", "Key", "Owl"});
    // Counts again at each call, so the same helper shows the state after every key.
    const auto found = [&] {
        return std::count_if(items.begin(), items.end(), [](const auto& item) { return item->IsItemFound(); });
    };
    cheat(false);
    input->released = {18};
    list->Update(kFrameTime);
    EXPECT_EQ(found(), 0) << "Space without the cheat flag";
    cheat(true);
    // The fake input goes on reporting a released key until the list is overwritten. That is why
    // the second update below sees the same key again without it being set anew, and the open
    // console is the only difference between the two.
    input->released = {19};
    // The previous console is kept and put back right after the update, since the replacement is
    // global and would otherwise keep the keys quiet from here on.
    const std::shared_ptr<IInGameConsole> previous = ReplaceInGameConsole(std::make_shared<CheatOpenConsole>());
    list->Update(kFrameTime);
    ReplaceInGameConsole(previous);
    EXPECT_EQ(found(), 0) << "the console is open";
    list->Update(kFrameTime);
    EXPECT_EQ(found(), 1) << "Enter finds one";
    input->released = {82};
    list->Update(kFrameTime);
    EXPECT_EQ(found(), 3) << "F1 finds the rest";
    EXPECT_TRUE(instance->IsComplete(false));
    input->released.clear();
    // Undoes what this test alone has set up: the key, the cheating profile and the manager in
    // `core`, which the fixture's own TearDown above does not reset.
    cheat(false);
    core.profiles.reset();
}

TEST_F(HOInventoryTest, TheExtrasBackSwitchRunsOnceWhenAnimationsAreFinished) {
    StartGame({"Cup"});
    // The switcher is made as a child of the list.
    Make<CLoggingBackSwitcher>("Back", list);
    struct Case {
        const char* name;
        int contentType;
        std::uint32_t reason;
        GameKitLog logged;
    };
    // The rows run in order on the same list and depend on each other: the first two lack one of
    // the two conditions and must not use up the switch, the third uses it, and the fourth repeats
    // the third with nothing left to happen.
    const Case cases[] = {
        {"not the extras", 0, 1, {}},
        {"not leaving", 2, 0, {}},
        {"the extras, leaving", 2, 1, {"back switch"}},
        {"only once", 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content type is asked of the hierarchy's owner, so it is set there and not on the
        // list.
        soundOwner->contentType = c.contentType;
        TakeLog();
        hierarchy->FinishAllAnimations(list, c.reason);
        EXPECT_EQ(TakeLog(), c.logged);
        EXPECT_FALSE(list->IsAnimating());
    }
    // The text pass learns the list's font with the counters' characters.
    std::vector<std::pair<std::string, std::string>> pairs;
    list->CollectPropertyPairs(pairs);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("Default"), std::string("0123456789/- "))),
              pairs.end());
}

TEST_F(HOInventoryTest, ThePunishmentEffectStandsAtTheClick) {
    RecordingParticleEffects particles(log);
    StartGame({"Cup"});
    auto wall = Make<CPanel>("Wall");
    auto fx = Make<CWidget>("Sparks");
    auto burst = Make<CWidget>("Burst");
    // The clone call returns this widget. It is a different object from the template, so the
    // checks can tell whether the list plays and places the copy or the original.
    particles.cloneResult = burst;
    // The property stores the widget's id, not a pointer, so the list has to look the effect up in
    // the hierarchy.
    list->FindProperty("Punishment FX", "")->SetGuid(fx->GetGuid());
    list->FindProperty("Click count to punish", "Advanced mode")->SetInt(2);
    list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f);
    list->FindProperty("Punishment Time", "")->SetFloat(1.0f);
    TakeLog();
    // With a count of 2 the second miss starts the punishment. The clicks lie at different points,
    // so a position of 40, 50 proves that the effect uses the click that triggered it and not the
    // first one.
    for (const vec2 at : {vec2{10.0f, 20.0f}, vec2{40.0f, 50.0f}}) {
        list->OnPointerClick(wall, at, 0);
        list->Update(kFrameTime);
    }
    ASSERT_TRUE(list->IsPunishing());
    const GameKitLog logged = TakeLog();
    for (const char* line : {"clone Sparks under List", "play Burst", "auto delete Burst on"})
        EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
    EXPECT_EQ(burst->GetPositionAbsolute().x, 40.0f);
    EXPECT_EQ(burst->GetPositionAbsolute().y, 50.0f);
}

} // namespace
} // namespace Velto::Test
