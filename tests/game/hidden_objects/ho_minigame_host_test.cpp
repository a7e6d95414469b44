/*
 * Drives a minigame host, the background that frames it and the hidden-object game it belongs to
 * through activation, pause, resume, win and cancel, and checks both their state and the lines
 * they log. Small test types plug into the hooks, triggers, item picks and config references and
 * report what reached them. The fixture starts a game and drains the log before the test body
 * runs. TakeLog hands over the lines so far and empties the log, so a check sees what happened
 * since the previous call. Time moves when a test sets the clock, and scenarios move on through
 * RunFrames.
 */
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/achievements/basic_achievement.h"
#include "hierarchy/achievement_codes.h"
#include "game/project/project_nodes.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "ho_fixture.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"

#include <gtest/gtest.h>

namespace Velto::Test {
namespace {

// A minigame that may start and whose condition holds; its cancel hook is logged.
class CTestPairsMinigame : public CHoMinigameBase {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool CanActivate() override { return true; }
    bool CheckCompletion() override { return true; }
    // Returning true lets the cancel go on. The logged line is how the cancel test knows that this
    // hook ran.
    bool BeforeCancel() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("before cancel");
        return true;
    }
};
VELTO_RTTI_CLASS_INLINE(CTestPairsMinigame, CHoMinigameBase, "CTestPairsMinigame", 0);

// A configuration with a reference into the background, to see it follow the clone.
class CTestPairsConfig : public CHoMinigameConfig {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Registers the reference by its offset in the object, which makes it reachable by name as
    // "Board" and lets a copy's reference be redirected. A null result from AddField is passed on
    // as a failed registration.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                   "", "Board", VELTO_FIELD_OFFSET(CTestPairsConfig, board))) != nullptr;
    }
    reference_ptr<CHierarchyObject> board;
};
VELTO_RTTI_CLASS_INLINE(CTestPairsConfig, CHoMinigameConfig, "CTestPairsConfig", 0);

// Writes the host's "OnWin" and "OnCancel" into the kit's log.
class CTestHostTriggerLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // These names are the ones ConnectTrigger is given in the cancel test, so renaming one
        // here means renaming it there.
        classInfo->AddFunction(MakeFunctionDef("Won", &CTestHostTriggerLog::Won));
        classInfo->AddFunction(MakeFunctionDef("Cancelled", &CTestHostTriggerLog::Cancelled));
        return true;
    }
    void Won() { Write("OnWin"); }
    void Cancelled() { Write("OnCancel"); }

private:
    static void Write(const char* line) {
        // The log is looked up at each call and may be null, in which case the line is dropped.
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};
VELTO_RTTI_CLASS_INLINE(CTestHostTriggerLog, CHierarchyObject, "CTestHostTriggerLog", 0);

// An item whose pick cancels the host that asked for it.
class CTestCancellingItem : public CHOItem {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Calls back into the host from inside its own request for an item. The flag is read before
    // OnCancel, so it shows the state in which the cancel arrived.
    void OnPicked() override {
        if (const std::shared_ptr<CHoMinigameBase> minigame = host.lock()) {
            sawGuard = minigame->IsQueryingGame();
            minigame->OnCancel();
        }
    }
    // Weak, so the item does not keep the minigame alive. An expired or unset host makes OnPicked
    // do nothing.
    std::weak_ptr<CHoMinigameBase> host;
    bool sawGuard = false;
};
VELTO_RTTI_CLASS_INLINE(CTestCancellingItem, CHOItem, "CTestCancellingItem", 0);

// Records of category 9 only, as "kind" or "kind/attribute".
GameKitLog MinigameRecords(const GameKitLog& log) {
    GameKitLog records;
    // The prefix "event 9/" is 8 characters long, so "event 9/4/768" becomes "4/768". Other lines
    // are skipped, and the order of the rest is kept.
    for (const std::string& line : log)
        if (line.rfind("event 9/", 0) == 0)
            records.push_back(line.substr(8));
    return records;
}

// Posted on activation and again on resume.
const GameKitLog kOpening{"1", "3"};
// Posted on pause and on cancel. Its first record carries an attribute, which is what tells it
// from a win.
const GameKitLog kClosing{"4/768", "2"};
// Same kinds as a closing, but the first has no attribute.
const GameKitLog kWin{"4", "2"};

// Keeps the order of the parts. The result is compared as a whole, so one record too many, too few
// or out of place fails the check.
GameKitLog Join(std::initializer_list<GameKitLog> parts) {
    GameKitLog all;
    for (const GameKitLog& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Gives each test an active game in a scene with an inventory. Background and scenarios stay empty
// until a test or MakeHosted creates them.
class HoMinigameTest : public HOFixture {
protected:
    void SetUp() override {
        // The class info of the four test types is requested before the base set-up and before an
        // object of these types is made.
        CTestPairsMinigame::StaticClassInfo();
        CTestPairsConfig::StaticClassInfo();
        CTestHostTriggerLog::StaticClassInfo();
        CTestCancellingItem::StaticClassInfo();
        HOFixture::SetUp();
        inventory = MakeInventory<CTestActiveHOInventory>("List");
        scene = Make<CBaseScene2D>("Scene");
        game = MakeInstance("Game", 1, scene);
        game->StartHoGame();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against a game that did not start.
        ASSERT_TRUE(game->IsActive());
        TakeLog();
    }
    void TearDown() override {
        // Empties the hierarchy while the base fixture is still set up. The shared pointers below
        // are released later, with the fixture itself.
        hierarchy->Clear();
        HOFixture::TearDown();
    }
    // Sets a reference property by GUID, and a null target writes a value-initialised GUID. The
    // assertion stops a misspelt field name from being dereferenced, but it leaves this helper
    // alone, not the calling test.
    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const std::string& field,
                      const std::shared_ptr<CHierarchyObject>& target) {
        ASSERT_TRUE(object->FindProperty(field, "")) << field;
        object->FindProperty(field, "")->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // A minigame framed by a background (with the scenarios asked for) and set to the game.
    std::shared_ptr<CTestPairsMinigame> MakeHosted(bool scenarios = false) {
        background = Make<CHoMinigameBackground>("Cupboard", scene);
        // The scenarios must be linked before AttachMinigame, because attaching hides the
        // background at once and puts a hide scenario at its end.
        if (scenarios) {
            showScenario = MakeScenario("Doors open", background);
            hideScenario = MakeScenario("Doors close", background);
            Refer(background, "Show Scenario", showScenario);
            Refer(background, "Hide Scenario", hideScenario);
        }
        auto minigame = Make<CTestPairsMinigame>("Pairs", scene);
        Refer(minigame, "Background Object", background);
        Refer(minigame, "HO Instance", game);
        // The link is made both ways: the host knows its game and the game knows its host.
        Refer(game, "Ho Minigame", minigame);
        // ASSERT_TRUE would not compile here, since it returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(background->AttachMinigame(minigame));
        return minigame;
    }
    // One second over a track with two keys.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto scenario = Make<CScenario>(name, parent);
        auto track = Make<CTrack>("Track", scenario);
        for (const float time : {0.0f, 1.0f})
            Make<CKeyFloat>("Key", track)->SetTimeOffset(time);
        // Computed once both keys are in place, because they are what gives the scenario its
        // length.
        scenario->ComputeDuration();
        return scenario;
    }

    std::shared_ptr<CTestActiveHOInventory> inventory;
    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CHOInstance> game;
    // A strong reference: while it is set, the background outlives its removal from the hierarchy.
    std::shared_ptr<CHoMinigameBackground> background;
    // Both scenarios are filled by MakeHosted(true).
    std::shared_ptr<CScenario> showScenario;
    std::shared_ptr<CScenario> hideScenario;
};

TEST_F(HoMinigameTest, TheHostMovesThroughItsStatesAndPostsEachPeriodOnce) {
    auto plain = Make<CHoMinigameBase>("Base");
    plain->Activate();
    EXPECT_FALSE(plain->IsMinigameActive()) << "the base class never activates";
    EXPECT_TRUE(MinigameRecords(TakeLog()).empty());

    auto minigame = Make<CTestPairsMinigame>("Pairs");
    minigame->OnCancel();
    minigame->OnWin();
    minigame->Pause();
    EXPECT_TRUE(MinigameRecords(TakeLog()).empty()) << "an inactive host does nothing";

    minigame->Activate();
    EXPECT_TRUE(minigame->IsMinigameActive());
    // The repeated calls come before a single look at the log, so one comparison covers the first
    // activation and the three calls that must add nothing.
    minigame->Activate();
    minigame->OnEnter();
    minigame->OnEnter();
    EXPECT_EQ(MinigameRecords(TakeLog()), kOpening) << "a second activation and entries open nothing more";

    minigame->Pause();
    EXPECT_TRUE(minigame->IsPaused());
    // The second pause must stay silent: pause, pause, resume is expected to give "4/768", "2",
    // "1", "3", with one closing and not two.
    minigame->Pause();
    minigame->Resume();
    EXPECT_FALSE(minigame->IsPaused());
    EXPECT_EQ(MinigameRecords(TakeLog()), Join({kClosing, kOpening}));

    minigame->Pause();
    // Drops the records of the pause, so that what follows belongs to the win alone: "1", "3" from
    // the resume, then "4", "2".
    TakeLog();
    minigame->OnWin();
    EXPECT_EQ(MinigameRecords(TakeLog()), Join({kOpening, kWin})) << "a paused host resumes before it is won";
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_FALSE(minigame->IsMinigameActive());
    EXPECT_FALSE(minigame->IsPaused());
    minigame->OnWin();
    minigame->OnCancel();
    minigame->Activate();
    EXPECT_TRUE(MinigameRecords(TakeLog()).empty()) << "a finished host stays finished";
}

TEST_F(HoMinigameTest, CancelEndsAnActiveHostOnceAndIsRefusedWhileItAsksTheGame) {
    auto minigame = Make<CTestPairsMinigame>("Pairs");
    const auto recorder = std::static_pointer_cast<CRttiClass>(Make<CTestHostTriggerLog>("Recorder"));
    // The recorder turns the trigger into a log line, which shows that the host fired it and not
    // merely that its state changed.
    EXPECT_TRUE(minigame->ConnectTrigger("OnCancel", recorder, "Cancelled", false));
    EXPECT_TRUE(minigame->ConnectTrigger("OnWin", recorder, "Won", false));
    Refer(minigame, "HO Instance", game);
    minigame->Activate();
    minigame->Pause();
    TakeLog();
    minigame->OnCancel();
    // Kept in a variable because taking the log empties it and three checks need the same lines.
    // The two searches prove that a line is present, not where it stands.
    GameKitLog seen = TakeLog();
    EXPECT_EQ(MinigameRecords(seen), Join({kOpening, kClosing})) << "a paused host resumes before it is cancelled";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "before cancel"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "OnCancel"), seen.end());
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_FALSE(minigame->IsMinigameActive());
    minigame->OnCancel();
    // Looks at the whole log rather than the category 9 records, so a repeated hook or trigger
    // would fail it too.
    EXPECT_TRUE(TakeLog().empty()) << "a finished host fires nothing";
    EXPECT_FALSE(minigame->IsQueryingGame());
    EXPECT_EQ(Make<CTestPairsMinigame>("Loose")->GetRandomRemainingItem(), nullptr) << "no game, no item";
}

TEST_F(HoMinigameTest, ACancelWhileTheHostAsksItsGameForAnItemIsIgnored) {
    inventory->accepts = true;
    auto minigame = Make<CTestPairsMinigame>("Pairs");
    Refer(minigame, "HO Instance", game);
    auto item = Make<CTestCancellingItem>("Bell", game);
    // The item needs its owner and its activation before the host asks, so that the game can offer
    // it.
    item->SetInstanceOwner(game);
    item->Activate();
    item->host = minigame;
    minigame->Activate();
    TakeLog();
    // One call runs the whole loop: the host asks the game, the game picks the item, and OnPicked
    // calls OnCancel on the host still asking. Bell is the one item this test makes, so the random
    // choice can be compared with it.
    EXPECT_EQ(minigame->GetRandomRemainingItem(), item);
    EXPECT_TRUE(item->sawGuard);
    EXPECT_TRUE(item->IsItemFound());
    // The guard covers the request alone; left set, it would make the host ignore later cancels as
    // well.
    EXPECT_FALSE(minigame->IsQueryingGame());
    EXPECT_TRUE(minigame->IsMinigameActive()) << "the cancel came while the host asked";
    EXPECT_TRUE(MinigameRecords(TakeLog()).empty());
}

TEST_F(HoMinigameTest, TheActiveTimeGrowsOnlyWhileRunningAndThePlayTimerBanksARunningInterval) {
    auto minigame = Make<CTestPairsMinigame>("Pairs");
    // Set before the activation so that the first interval has a known start: 1400 - 1000 = 400.
    clockOwner->clock = 1000;
    minigame->Activate();
    clockOwner->clock = 1400;
    EXPECT_EQ(minigame->UpdateActiveTime(), 400);
    EXPECT_EQ(minigame->GetPlayTime(), 400) << "the running interval counts";
    minigame->Pause();
    clockOwner->clock = 5000;
    EXPECT_EQ(minigame->UpdateActiveTime(), 400) << "paused time is not active";
    EXPECT_EQ(minigame->GetPlayTime(), 400);
    minigame->Resume();
    clockOwner->clock = 5100;
    // The host resumed at 5000, so 5100 adds 100 to the 400 from before the pause. The property
    // holds the banked 500, and GetPlayTime adds the interval since then: 500 + (5300 - 5100) =
    // 700.
    minigame->StartPlayTimer();
    EXPECT_EQ(minigame->FindProperty("PlayTime", "")->GetIntValue(), 500) << "a restart banks the running interval";
    clockOwner->clock = 5300;
    EXPECT_EQ(minigame->GetPlayTime(), 700);
    minigame->OnWin();
    // The active time reaches the same 700 by its own sum, 400 + (5300 - 5000), so restarting the
    // play timer did not disturb it.
    EXPECT_EQ(minigame->GetActiveTime(), 700);
    clockOwner->clock = 9000;
    EXPECT_EQ(minigame->UpdateActiveTime(), 700) << "a finished host's time stands";
    EXPECT_EQ(minigame->GetPlayTime(), 700);
    // The achievements' time limits read the same play time from a minigame event it sent.
    AchievementEvent event;
    event.sender = minigame;
    event.eventId = AchievementCodes::kMinigame;
    // The using-declaration in a local subclass makes the inherited function callable from the
    // test.
    struct TimeReader : CBasicAchievement {
        using CBasicAchievement::GetInstancePlayTime;
    };
    // The play time counts in milliseconds and the achievements read seconds: 700 becomes 0.7.
    EXPECT_FLOAT_EQ(TimeReader::GetInstancePlayTime(event), 0.7f);
}

TEST_F(HoMinigameTest, WinningFinishesTheGameAsPlayedAndReportsTheActiveTime) {
    RecordingHOReporter reporter(core, log);
    auto target = Make<CWidget>("Target", scene);
    auto projectNode = Make<CProject_CustomMap>("Minigame scene");
    Refer(game, "Minigame hierarchy", projectNode);
    Refer(game, "Minigame target node", target);
    background = Make<CHoMinigameBackground>("Cupboard", target);
    auto minigame = Make<CTestPairsMinigame>("Pairs", target);
    Refer(minigame, "Background Object", background);
    // The test finds none of the five items, so the end of the game below comes from the win and
    // not from the item count.
    game->SetRealItemsToFound(5);
    // No "HO Instance" or "Ho Minigame" reference was set by hand. This call has to find the host
    // below the target node and link the two.
    game->OnMinigameLoaded();
    ASSERT_EQ(game->GetHoMinigame(), minigame) << "the loaded host is attached to the game";
    EXPECT_EQ(minigame->GetHOInstance(), game);
    clockOwner->clock = 100;
    EXPECT_TRUE(game->StartHoMinigame());
    EXPECT_TRUE(game->IsHoMinigameShown());
    EXPECT_TRUE(game->IsHoMinigameRunning());
    // The host started at 100, so the reported active time is 350 - 100 = 250.
    clockOwner->clock = 350;
    TakeLog();
    minigame->OnWin();
    const GameKitLog seen = TakeLog();
    const std::string path = game->GetFullPath();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "hominigameused " + path + " 250"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "event 5/4"), seen.end()) << "finished, not skipped";
    // The search compares whole lines, so finding "event 5/4" says nothing about "event 5/4/512";
    // the skipped form needs its own check.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "event 5/4/512"), seen.end());
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(inventory->GetCurrentHOInstance(), nullptr);
}

TEST_F(HoMinigameTest, ABackgroundWithoutScenariosShowsAndHidesInTheCall) {
    auto minigame = MakeHosted();
    EXPECT_EQ(minigame->GetParent(), background) << "placed under the background without an attach node";
    EXPECT_TRUE(background->IsHidden()) << "hidden at once on attach";
    EXPECT_FALSE(background->AttachMinigame(Make<CTestPairsMinigame>("Other", scene)));
    // Called on the host directly and without running frames, so the changes below must have
    // happened inside the call.
    minigame->ShowMinigame();
    EXPECT_FALSE(background->IsHidden());
    EXPECT_TRUE(background->IsEnabled());
    EXPECT_FALSE(game->IsMinigameInProgress());
    minigame->HideMinigame();
    EXPECT_TRUE(background->IsHidden());
    EXPECT_TRUE(background->IsEnabled());
    EXPECT_FALSE(game->IsMinigameInProgress());
}

TEST_F(HoMinigameTest, ScenariosHoldInputUntilTheirEnd) {
    auto minigame = MakeHosted(true);
    EXPECT_FALSE(hideScenario->IsPlaying()) << "the hide on attach does not play";
    EXPECT_FLOAT_EQ(hideScenario->GetTime(), hideScenario->GetDuration()) << "it stands at its end";
    EXPECT_TRUE(background->IsEnabled());

    // From here until the scenario ends the background is disabled and the game reports the
    // minigame as in progress, while the host itself is already active.
    game->StartHoMinigame();
    EXPECT_TRUE(showScenario->IsPlaying());
    EXPECT_FALSE(background->IsEnabled());
    EXPECT_TRUE(game->IsMinigameInProgress()) << "the game's items wait for the doors";
    EXPECT_TRUE(minigame->IsMinigameActive());
    // Enough frames to carry a one-second scenario past its end, which is when input returns.
    RunFrames(70);
    EXPECT_TRUE(background->IsEnabled());
    EXPECT_FALSE(game->IsMinigameInProgress());
    EXPECT_FALSE(minigame->IsPaused());

    // The host is paused at once, but the game stays in progress until the hide scenario has
    // finished.
    game->PauseHoMinigame();
    EXPECT_TRUE(hideScenario->IsPlaying());
    EXPECT_TRUE(minigame->IsPaused());
    EXPECT_TRUE(game->IsMinigameInProgress());
    RunFrames(70);
    EXPECT_FALSE(game->IsMinigameInProgress());

    game->ResumeHoMinigame();
    RunFrames(70);
    minigame->OnWin();
    EXPECT_TRUE(hideScenario->IsPlaying());
    // Read while the pointer is still set, because the lookup below needs the GUID after the
    // pointer is gone.
    const KYVE_GUID backgroundGuid = background->GetGuid();
    // Releases the fixture's own references, so that they cannot keep the background and its
    // scenarios alive past the end of the hide.
    background.reset();
    showScenario.reset();
    hideScenario.reset();
    RunFrames(70);
    EXPECT_EQ(hierarchy->FindObjectByGuid(backgroundGuid), nullptr) << "a finished host's frame goes at its hide's end";
    EXPECT_FALSE(game->IsMinigameInProgress());
}

TEST_F(HoMinigameTest, TheGameIsHiddenOnlyWhileTheMinigameRunsWhenTheBackgroundAsks) {
    auto root = Make<CWidget>("HO root", scene);
    Refer(game, "HO Scene Root", root);
    // The game and the root serve both passes, but each pass frames a new host because the cancel
    // at its end finishes the old one.
    for (const bool hides : {false, true}) {
        SCOPED_TRACE(hides ? "hides" : "keeps");
        auto minigame = MakeHosted();
        // The trailing space is part of the property name and has to match.
        SetBoolField(background, "Hide HO When Game Shown ", hides);
        game->FindProperty("Ho Minigame", "")->SetGuid(minigame->GetGuid());
        game->StartHoMinigame();
        EXPECT_EQ(game->IsVisible(), !hides);
        EXPECT_EQ(root->IsVisible(), !hides);
        // With hiding on, the pause must bring the game and its root back and the resume hide them
        // again; with it off, both stay visible throughout.
        game->PauseHoMinigame();
        EXPECT_TRUE(game->IsVisible());
        EXPECT_TRUE(root->IsVisible());
        game->ResumeHoMinigame();
        EXPECT_EQ(root->IsVisible(), !hides);
        minigame->OnCancel();
        EXPECT_TRUE(game->IsVisible());
        EXPECT_TRUE(root->IsVisible());
    }
}

TEST_F(HoMinigameTest, AttachingToARoundFramesTheMinigameInACopyOfItsBackground) {
    auto target = Make<CWidget>("Target", scene);
    background = Make<CHoMinigameBackground>("Cupboard", target);
    auto attach = Make<CWidget>("Shelf", background);
    auto board = Make<CWidget>("Board", background);
    // The attach node lies inside the background, so its reference has to lead to the copied shelf
    // once the background is cloned.
    Refer(background, "Minigame Attach Node", attach);
    SetBoolField(background, "Block HO Zooming", true);
    // Placed under the scene, outside the background, while its board lies inside. Cloning the
    // background alone would leave the config pointing at the original board.
    auto config = Make<CTestPairsConfig>("Settings", scene);
    Refer(config, "Board", board);
    auto minigame = Make<CTestPairsMinigame>("Pairs", target);
    Refer(minigame, "Background Object", background);
    Refer(minigame, "Config Object", config);

    EXPECT_FALSE(Make<CTestPairsMinigame>("Loose")->AttachToRound(game)) << "no parent, no background";
    ASSERT_TRUE(minigame->AttachToRound(game));
    const std::shared_ptr<CHoMinigameBackground> copy = minigame->GetBackground();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, background);
    // The copy takes its place beside the original, which stays visible and without this minigame.
    EXPECT_EQ(copy->GetParent(), target);
    EXPECT_EQ(copy->GetMinigame(), minigame);
    const std::shared_ptr<CHierarchyObject> copiedShelf = copy->FindChild("Shelf");
    ASSERT_TRUE(copiedShelf);
    EXPECT_EQ(minigame->GetParent(), copiedShelf) << "the attach node follows the copy";
    EXPECT_TRUE(background->IsHidden() == false && copy->IsHidden());

    const std::shared_ptr<CHoMinigameConfig> copiedConfig = minigame->GetConfig();
    ASSERT_TRUE(copiedConfig);
    EXPECT_NE(copiedConfig, config);
    EXPECT_EQ(copiedConfig->GetParent(), copy) << "a config outside the background is copied under it";
    // The cast gives access to the board field, which the base config type does not declare.
    const auto typedConfig = DynamicCast<CTestPairsConfig>(copiedConfig);
    ASSERT_TRUE(typedConfig);
    EXPECT_EQ(typedConfig->board.Lock(), copy->FindChild("Board")) << "its references follow the copy";
    EXPECT_EQ(minigame->GetHOInstance(), game);
    EXPECT_TRUE(scene->IsZoomBlocked());
}

TEST_F(HoMinigameTest, TheGameCancelsAPausedHostAtItsLastItemAndWaitsForARunningOne) {
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        // Each pass needs its own game because the pass ends by finishing it. It replaces the
        // fixture's game, so MakeHosted links the new host to the right one.
        game = MakeInstance(paused ? "Paused game" : "Running game", 1, scene);
        game->StartHoGame();
        ASSERT_TRUE(game->IsActive());
        auto minigame = MakeHosted();
        game->FindProperty("Ho Minigame", "")->SetGuid(minigame->GetGuid());
        // One item to find, none found and one in flight: when its effects finish, it is the last
        // item.
        game->SetRealItemsToFound(1);
        game->FindProperty("FoundItems", "")->SetInt(0);
        game->AddItemInFlight();
        game->StartHoMinigame();
        if (paused)
            game->PauseHoMinigame();
        TakeLog();
        // With a paused host this one call both cancels the host and finishes the game. With a
        // running host the game stays active until OnWin.
        inventory->InventoryEffectsOnItemFoundFinished();
        if (paused) {
            EXPECT_TRUE(minigame->IsFinished()) << "cancelled";
            EXPECT_FALSE(game->IsActive()) << "and the game finished";
        } else {
            EXPECT_TRUE(game->IsActive()) << "the game waits for the win";
            minigame->OnWin();
            EXPECT_FALSE(game->IsActive());
        }
    }
}

} // namespace
} // namespace Velto::Test
