// Pair matching in play without the demo: cards turned and turned back, pairs compared,
// matched cards leaving the board and collecting the scene's items with a flying star, the
// win, the suspension and resumption by the hidden-object game, the hint, the cheat labels,
// the solve and a saved game in play loaded again.
#include "game/hidden_objects/ho_fixture.h"

#include "core/log.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "minigames/pairmatching/pair_matching_mg_config.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/function.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "scripting/targets/project_targets.h"
#include "support/fake_input.h"
#include "support/input_road.h"
#include "support/profile_doubles.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Card = std::shared_ptr<CPairMatchingMGElement>;

// "CPairsItemList": an active item list that takes finds as the game's list does, unless told
// to refuse; the found item's effects are only written into the log.
class CPairsItemList : public CHOInventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsActive() const override { return true; }
    // With refuses set, the short circuit skips the base call entirely, so the list neither takes
    // the item nor changes its own state. Otherwise the base's answer is passed on unchanged.
    bool OnItemFound(const std::shared_ptr<CHOItemBase>& item) override {
        return !refuses && CHOInventory::OnItemFound(item);
    }
    // Each line begins with "collected ", and both Collected() and the solve test count by that
    // prefix. With no active log the find goes unrecorded.
    void PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>& item) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("collected " + item->GetName());
    }
    // Set per test after Start or between Starts. The list is made once in SetUp, so the value
    // outlives a second Start within the same test.
    bool refuses = false;
};
VELTO_RTTI_CLASS_INLINE(CPairsItemList, CHOInventory, "CTestPairsItemList", 0);

// "CTestPairsTriggerLog": the minigame's triggers as "trigger <name>" in the kit's log.
class CPairsTriggerLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The names given here are what Start passes to ConnectTrigger, so a renamed function has to
    // be changed in both places.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("PairCollected", &CPairsTriggerLog::PairCollected));
        classInfo->AddFunction(MakeFunctionDef("Won", &CPairsTriggerLog::Won));
        return true;
    }

private:
    // Static, because the lines go to whichever log is active and the recorder keeps no state. The
    // "trigger " prefix tells these lines apart from those of LogEvent, which carry the bare event
    // name.
    static void Write(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
    void PairCollected() { Write("trigger OnPairCollected"); }
    void Won() { Write("trigger OnWin"); }
};
VELTO_RTTI_CLASS_INLINE(CPairsTriggerLog, CHierarchyObject, "CTestPairsTriggerLog", 0);

// Writes the objects of each hint into the kit's log.
class HintOnObjectsLog final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    // Cancelling and hinting at points leave no line, so a hint that took either road would show
    // up in the test as an empty log.
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    // The names keep the order in which the objects were passed, so the line also proves which
    // card of the pair comes first, as in "hint on Tile_1 Tile_0".
    void ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects) override {
        std::string line = "hint on";
        for (const std::shared_ptr<CHierarchyObject>& object : objects)
            line += " " + NameOf(object);
        log.push_back(line);
    }
};

// A function-local static, because the lambda put into the profile manager slot captures nothing
// and has to find the manager without the fixture. It stays null until a test fills it, and
// TearDown empties it again.
std::shared_ptr<RecordingProfileManager>& PairsProfiles() {
    static std::shared_ptr<RecordingProfileManager> profiles;
    return profiles;
}

class PairMatchingTurnsTest : public HOFixture {
protected:
    // Lengths of the "Select" and "End" scenarios that MakeTemplate builds. The waits in the tests
    // are sums of these and a few spare frames, so a change here moves them along.
    static constexpr float kTurnSeconds = 0.25f;
    static constexpr float kEndSeconds = 0.5f;

    // The type infos of both test classes are asked for before the base set-up, so they exist
    // before an object of either class is made. The config is filled here but read only when Start
    // applies it, which lets a test change it first.
    void SetUp() override {
        CPairsItemList::StaticClassInfo();
        CPairsTriggerLog::StaticClassInfo();
        HOFixture::SetUp();
        list = MakeInventory<CPairsItemList>("List");
        config = Make<CPairMatchingMGConfig>("Settings");
        // The original star hangs under "Effects", outside the minigame, so a child of the
        // minigame named "Star" can only be a copy in flight.
        effect = Make<CPanel>("Star", Make<CWidget>("Effects"));
        label = Make<CLabel>("Free pairs");
        // Four different names, so the recorded sequence tells which action happened and in what
        // order.
        config->selectSound = "turn";
        config->deselectSound = "back";
        config->properSelectSound = "match";
        config->wrongSelectSound = "wrong";
        // The mismatch test counts its frames around this half second, and the star test around
        // the one second of flight below plus half a second more. Changing either value breaks
        // those waits.
        config->delayBeforeHide = 0.5f;
        config->flightTime = 1.0f;
        config->collectEffect = effect;
        config->availablePairsLabel = label;
        for (std::size_t index = 0; index < 10; ++index)
            config->pieceTextures.push_back("symbol_" + std::to_string(index) + ".png");
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, 1024, 768));
    }
    // The road closes while the hierarchy it was opened on still has its objects. The slot is
    // cleared before the manager behind it is released, and the base tear-down comes last.
    void TearDown() override {
        road.Close(hierarchy.get());
        ProfileManagerTargetSourceSlot() = nullptr;
        PairsProfiles().reset();
        core.input.reset();
        core.profiles.reset();
        hierarchy->Clear();
        HOFixture::TearDown();
    }

    // References between objects are set by GUID through their properties. A failed ASSERT leaves
    // only this helper, not its caller; the test is marked failed but Start goes on.
    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                      const std::shared_ptr<CHierarchyObject>& to) {
        ASSERT_TRUE(object->FindProperty(field, "")) << field;
        ASSERT_TRUE(object->FindProperty(field, "")->SetGuid(to->GetGuid())) << field;
    }
    // A scenario over one track of two keys, lasting that long.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                            float seconds) {
        // The duration is worked out from the keys, so ComputeDuration has to follow them. For
        // "Select" the keys lie at 0 and 0.25 seconds.
        auto scenario = Make<CScenario>(name, parent);
        auto track = Make<CTrack>("Track", scenario);
        for (const float time : {0.0f, seconds})
            Make<CKeyFloat>("Key", track)->SetTimeOffset(time);
        scenario->ComputeDuration();
        return scenario;
    }
    // A 100 x 100 card template with its backs, symbol panel and mark, and the scenarios asked
    // for. Its panels take no input, as the game's cards have them: a click is the card's.
    std::shared_ptr<CWidget> MakeTemplate(bool select, bool end) {
        // The widget is made in the current scene, so Start must have created the scene first.
        // Leaving out "Select" or "End" is how tests reach the paths where a card has no turn or
        // no end to play.
        auto widget = Make<CWidget>("Card template", scene);
        widget->SetWidth(100.0f);
        widget->SetHeight(100.0f);
        for (const char* child : {"IBG", "ABG", "GFX", "HO"}) {
            const auto panel = Make<CPanel>(child, widget);
            panel->SetTexture(std::string(child) + ".png");
            panel->SetNoInput(true);
        }
        if (select)
            MakeScenario("Select", widget, kTurnSeconds);
        if (end)
            MakeScenario("End", widget, kEndSeconds);
        return widget;
    }
    // The host starts the game on a board of that many pairs for that many items, the cards in
    // a row far apart, then the blocking pass runs. Symbols run 0, 1, 2, ...
    bool Start(std::int32_t pairs, std::int32_t items, bool select = true, bool end = true) {
        // A scene of its own each time, the last one gone.
        if (scene)
            hierarchy->DeleteObject(scene);
        // Start can be called repeatedly in one test: scene, table, game and minigame are all new,
        // while the list, the config, the log and the recorded sounds carry over from the last
        // round.
        scene = Make<CBaseScene2D>("Scene");
        table = Make<CWidget>("Table", scene);
        table->SetWidth(1024.0f);
        table->SetHeight(768.0f);
        game = MakeInstance("Game", 1, scene);
        minigame = Make<CPairMatchingMinigame>("Pairs", table);
        // The link is needed both ways: the minigame gives its finds to the game, and the game
        // pauses, resumes and solves the minigame.
        Refer(minigame, "HO Instance", game);
        Refer(minigame, "Config Object", config);
        Refer(game, "Ho Minigame", minigame);
        // These events are recorded twice over, once as a group by LogEvent and once as a trigger
        // by the recorder below, so a test can check which of the two runs first.
        LogEvent(minigame, "OnPairCollected");
        LogEvent(minigame, "OnNoAvailablePairs");
        const auto recorder = std::static_pointer_cast<CRttiClass>(Make<CPairsTriggerLog>("Triggers", scene));
        EXPECT_TRUE(minigame->ConnectTrigger("OnPairCollected", recorder, "PairCollected", false));
        EXPECT_TRUE(minigame->ConnectTrigger("OnWin", recorder, "Won", false));
        reference_ptr<CWidget> entry;
        entry = MakeTemplate(select, end);
        // The template must be in the config before ApplyConfig, since the minigame goes on with
        // what it took over there.
        config->pieceTemplates = {entry};
        minigame->ApplyConfig();
        // Without its configuration the minigame keeps the copy and its own number of pairs.
        Refer(minigame, "Config Object", game);
        // Set only after ApplyConfig and after the config reference is gone, so that this number
        // and not the config's decides the size of the board.
        EXPECT_TRUE(minigame->FindProperty("Number of pairs", "")->SetInt(pairs));
        for (std::int32_t index = 0; index < items; ++index)
            Make<CHOItem>("Item " + std::to_string(index), game);
        // The items already exist when the game loads and starts. The number to find is set before
        // Activate, because the board is built there and its starred cards depend on it.
        game->OnLoaded();
        game->StartHoGame();
        EXPECT_TRUE(game->IsActive());
        game->SetRealItemsToFound(items);
        minigame->Activate();
        if (!minigame->IsMinigameActive())
            return false;
        // Cards 100 wide at steps of 150 leave a gap of 50, so none covers another and all start
        // free. With 30 cards the row runs to x = 4450, far past the table; the tests with 15
        // pairs therefore never click a card.
        float x = 100.0f;
        for (const Card& card : minigame->GetBoard()) {
            card->MoveTo(x, 200.0f, 0.0f, true);
            x += 150.0f;
        }
        // One frame for the blocking pass, then the lines written during the set-up are thrown
        // away so a test sees only its own. The result is false if the deal is still open.
        RunFrames(1);
        TakeLog();
        return !minigame->IsDealing();
    }
    Card CardAt(std::size_t index) const { return minigame->GetBoard().at(index); }
    // A card clicked as the player does: SDL's press and release at its middle, through the
    // input source and the widgets input manager.
    void Click(const std::shared_ptr<CRttiClass>& sender) {
        // Takes the common base class so that a card and its clone can both be passed. Anything
        // that is not a widget, null included, fails here.
        const auto card = std::dynamic_pointer_cast<CWidget>(sender);
        ASSERT_TRUE(card);
        // The absolute position is taken at the time of the click, so the card is hit where it
        // lies now. Half the size is added to reach its middle, and the result is rounded to whole
        // pixels.
        const vec2 at = card->GetPositionAbsolute();
        const int x = static_cast<int>(std::lround(at.x + card->GetWidth() / 2.0f));
        const int y = static_cast<int>(std::lround(at.y + card->GetHeight() / 2.0f));
        // The pointer comes from beside, so the widget under it now is the one it finds.
        ASSERT_TRUE(road.Move(x - 1, y - 1));
        road.Process(hierarchy);
        ASSERT_TRUE(road.Move(x, y));
        road.Process(hierarchy);
        ASSERT_TRUE(road.Press(x, y));
        road.Process(hierarchy);
        ASSERT_TRUE(road.Release(x, y));
        road.Process(hierarchy);
    }
    InputRoad road;
    // Rounds to the nearest whole frame. Without the added half, a quotient such as 1.9999 would
    // be cut to one frame instead of two.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrameTime + 0.5f)); }
    // Names stay with their cards, so after the first pair has left the list starts with "Tile_2"
    // even though that card now has index 0.
    std::vector<std::string> BoardNames() const {
        std::vector<std::string> names;
        for (const Card& card : minigame->GetBoard())
            names.push_back(card->GetName());
        return names;
    }
    // Every sound since the test began. TakeLog does not empty this list and neither does another
    // Start.
    std::vector<std::string> Sounds() const { return soundHook.played; }
    // rfind with position 0 only matches at the start of the line, so it works as a "begins with"
    // check.
    static std::ptrdiff_t Collected(const GameKitLog& seen) {
        return std::count_if(seen.begin(), seen.end(),
                             [](const std::string& line) { return line.rfind("collected ", 0) == 0; });
    }
    // The "End" scenario of a turned card's clone.
    static std::shared_ptr<CScenario> EndOf(const Card& card) {
        // The clone is what plays the turn and the end, so its own copy of the scenario is looked
        // up, not the card's. Null when the card is not turned or the template has no "End".
        return card->GetClone() ? DynamicCast<CScenario>(card->GetClone()->FindChild("End")) : nullptr;
    }

    // Member of the fixture, so it records from before SetUp until the test object is gone.
    RecordingSoundHook soundHook;
    std::shared_ptr<CPairsItemList> list;
    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CWidget> table;
    std::shared_ptr<CHOInstance> game;
    std::shared_ptr<CPairMatchingMinigame> minigame;
    std::shared_ptr<CPairMatchingMGConfig> config;
    std::shared_ptr<CPanel> effect;
    std::shared_ptr<CLabel> label;
};

TEST_F(PairMatchingTurnsTest, AMismatchTurnsBothCardsBackAfterTheDelay) {
    ASSERT_TRUE(Start(2, 1));
    const Card first = CardAt(0), third = CardAt(2);
    Click(first);
    EXPECT_EQ(minigame->GetFirstSelection(), first);
    ASSERT_TRUE(first->GetClone());
    EXPECT_FALSE(first->IsVisibleLocal()) << "its clone lies in its place";
    EXPECT_TRUE(first->GetClone()->IsVisibleLocal());
    Click(third);
    EXPECT_EQ(minigame->GetSecondSelection(), third);
    // The cards are compared only once the second one has finished turning; the two extra frames
    // absorb rounding and the update that notices it.
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"turn", "turn", "wrong"})) << "symbols 0 and 2 are no pair";
    Click(CardAt(1));
    EXPECT_FALSE(CardAt(1)->GetClone()) << "no third card while two are turned";

    // Two frames have already passed since the turn ended, so this stops at 0.5 seconds less 2
    // frames, just inside the delay. The 6 frames that follow reach 0.5 seconds plus 4 frames,
    // just beyond it.
    RunSeconds(0.5f - 4 * kFrameTime);
    EXPECT_EQ(minigame->GetFirstSelection(), first) << "still turned within the delay";
    RunSeconds(6 * kFrameTime);
    EXPECT_FALSE(minigame->GetFirstSelection());
    EXPECT_FALSE(minigame->GetSecondSelection());
    // The selections are cleared as soon as the cards begin to turn back, but the clones stay
    // until that turn has played, so another turn's length has to pass.
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    for (const Card& card : {first, third}) {
        EXPECT_FALSE(card->GetClone()) << card->GetName() << ": the clone is back in the pool";
        EXPECT_TRUE(card->IsVisibleLocal());
    }
    // "turn", "turn" and "wrong" from before, and two more for the cards turning back.
    EXPECT_EQ(Sounds().size(), 5u);
    EXPECT_EQ(Sounds().back(), "back");
    EXPECT_EQ(minigame->GetBoard().size(), 4u);
}

TEST_F(PairMatchingTurnsTest, ATurnedCardTurnsBackByItsCloneOrByAClickBesideButNotWhileTurningBack) {
    ASSERT_TRUE(Start(2, 1));
    const Card card = CardAt(0);
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "a click beside" : "its clone clicked");
        Click(card);
        ASSERT_EQ(minigame->GetFirstSelection(), card);
        // The point is handed straight to the minigame. The cards lie in a row near y = 200, so
        // (900, 700) is clear of all of them.
        if (beside)
            minigame->MouseClick(0, vec2{900.0f, 700.0f});
        else
            Click(card->GetClone());
        EXPECT_FALSE(minigame->GetFirstSelection());
        // Clicked again while the backward turn plays: nothing.
        Click(card);
        EXPECT_FALSE(minigame->GetFirstSelection());
        // Once the backward turn has finished, the card can be turned again, which the second
        // round of the loop relies on.
        RunSeconds(kTurnSeconds + 2 * kFrameTime);
        EXPECT_FALSE(card->GetClone());
        EXPECT_TRUE(card->IsVisibleLocal());
    }
    // Two sounds for each round: the ignored click during the backward turn adds none.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"turn", "back", "turn", "back"}));

    // With two cards turned a click beside does nothing.
    Click(CardAt(0));
    Click(CardAt(2));
    minigame->MouseClick(0, vec2{900.0f, 700.0f});
    EXPECT_TRUE(minigame->GetFirstSelection() && minigame->GetSecondSelection());
}

TEST_F(PairMatchingTurnsTest, AMatchFiresItsEventThenTheEndsCollectTheItemAndTheStarIsDeletedAfterItsFlight) {
    // Two items on four cards star only one card of the first pair, so this match yields one item
    // and leaves one to find.
    ASSERT_TRUE(Start(2, 2));
    const Card zero = CardAt(0), one = CardAt(1);
    ASSERT_FALSE(zero->IsHO());
    ASSERT_TRUE(one->IsHO());
    Click(zero);
    Click(one);
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnPairCollected", "OnPairCollected"})) << "the trigger, then the group";
    EXPECT_EQ(Sounds().back(), "match");
    // A matched card stops taking input and leaves the free list at once, though it stays on the
    // board until its end has played.
    EXPECT_TRUE(zero->IsNoInput());
    EXPECT_EQ(std::count(minigame->GetFreeCards().begin(), minigame->GetFreeCards().end(), zero), 0);
    EXPECT_EQ(minigame->GetBoard().size(), 4u) << "both stay until their ends";
    EXPECT_EQ(game->GetItemsInFlight(), 0);

    // Up to the frame the starred card's end finishes on, then the other's.
    for (int frame = 0; frame < 64 && minigame->GetEffectsInFlight() == 0; ++frame)
        RunFrames(1);
    // The loop gives up after 64 frames, so a star that never appears fails here instead of
    // hanging the test.
    ASSERT_EQ(minigame->GetEffectsInFlight(), 1u);
    // The frame that made the star counts as the first of its 1.5 seconds. After the 2 frames
    // below and the later wait of 1.5 seconds less 4 frames, 2 frames are still missing and the
    // star is there; the next 2 frames use them up.
    const float before = 1.5f - kFrameTime;
    // Time for the other card's end to finish and for the pair to be taken off the board.
    RunFrames(2);
    EXPECT_EQ(Collected(TakeLog()), 1) << "one item for the one starred card";
    EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Tile_2", "Tile_3"}));
    EXPECT_FALSE(hierarchy->FindObjectByGuid(zero->GetGuid())) << "deleted";
    EXPECT_FALSE(minigame->GetFirstSelection());
    EXPECT_FALSE(minigame->GetSecondSelection());
    // Two items to find, one of them collected.
    EXPECT_EQ(minigame->GetItemsLeftToFind(), 1);

    // The star lives for the flight and half a second more, counted from the frame it was made.
    RunSeconds(before - 3 * kFrameTime);
    EXPECT_EQ(minigame->GetEffectsInFlight(), 1u);
    RunSeconds(2 * kFrameTime);
    EXPECT_EQ(minigame->GetEffectsInFlight(), 0u);
    std::size_t stars = 0;
    // Counts by name among the minigame's own children; the original under "Effects" is not one of
    // them.
    for (CHierarchyObject* child : minigame->GetChildren())
        stars += child->GetName() == "Star" ? 1 : 0;
    EXPECT_EQ(stars, 0u) << "the copy is deleted";
    // One pair is left of two, and the label follows that number.
    EXPECT_EQ(label->GetText(), "1");
}

TEST_F(PairMatchingTurnsTest, TheLastItemWinsOnTheNextUpdateAndItsCardStaysOnTheBoard) {
    ASSERT_TRUE(Start(2, 1));
    const Card zero = CardAt(0), one = CardAt(1);
    ASSERT_TRUE(one->IsHO());
    // The starred card is turned first here, so the item does not depend on which card of the pair
    // was clicked second.
    Click(one);
    Click(zero);
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    const std::shared_ptr<CScenario> end = EndOf(one);
    ASSERT_TRUE(end && end->IsPlaying());
    // Drops the lines of the match, so what follows can only come from the end of the scenario and
    // from the win.
    TakeLog();
    // The starred card's end first, between two updates.
    end->StopAnimations();
    // No frame has run since the scenario was stopped: the item is collected and the win marked
    // within that very call. Only the closing of the minigame waits for the next update.
    EXPECT_TRUE(minigame->IsWinPending());
    EXPECT_TRUE(minigame->IsMinigameActive()) << "won on the next update";
    EXPECT_EQ(minigame->GetItemsLeftToFind(), 0);
    EXPECT_EQ(minigame->GetEffectsInFlight(), 0u) << "no star for the last item";
    EXPECT_EQ(Collected(TakeLog()), 1);
    RunFrames(1);
    EXPECT_FALSE(minigame->IsMinigameActive());
    EXPECT_TRUE(minigame->IsFinished());
    const GameKitLog after = TakeLog();
    EXPECT_EQ(std::count(after.begin(), after.end(), "trigger OnWin"), 1);
    // With the win the game stops working on the board, so the card is not deleted: it remains in
    // the list, hidden, with its clone still in its place.
    EXPECT_NE(std::find(minigame->GetBoard().begin(), minigame->GetBoard().end(), one), minigame->GetBoard().end())
        << "the card of the last item stays";
    EXPECT_FALSE(one->IsVisibleLocal());
    EXPECT_TRUE(one->GetClone());
}

TEST_F(PairMatchingTurnsTest, ClicksDuringADealOrWhilePickingIsBlockedAreIgnored) {
    ASSERT_TRUE(Start(2, 1));
    // Puts the board into a new deal, during which neither a card nor a click beside may be taken.
    minigame->Reshuffle(false);
    ASSERT_TRUE(minigame->IsDealing());
    Click(CardAt(0));
    minigame->MouseClick(0, vec2{900.0f, 700.0f});
    EXPECT_FALSE(minigame->GetFirstSelection()) << "while dealing";
    EXPECT_FALSE(CardAt(0)->GetClone());
    // Long enough for the deal to end, so the second half of the test is not held up by it as
    // well.
    RunSeconds(2.0f);
    ASSERT_FALSE(minigame->IsDealing());

    // The item list punishes rapid missed clicks.
    PairsProfiles() = std::make_shared<RecordingProfileManager>();
    ProfileManagerTargetSourceSlot() = [] { return std::static_pointer_cast<IProfileManagerTarget>(PairsProfiles()); };
    // The punishment settings below are those of "Advanced mode", so the active profile needs the
    // matching difficulty.
    PairsProfiles()->Activate("Player")->SetDifficulty(1);
    ASSERT_TRUE(list->FindProperty("Click count to punish", "Advanced mode")->SetInt(1));
    ASSERT_TRUE(list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f));
    ASSERT_TRUE(list->FindProperty("Punishment Time", "")->SetFloat(5.0f));
    // With the count at 1, this single call is enough to start the 5 seconds of punishment, and
    // the check on the next line confirms that the minigame sees it.
    list->UpdatePunishment(kFrameTime, true);
    ASSERT_TRUE(minigame->IsPickingBlocked());
    Click(CardAt(0));
    EXPECT_FALSE(minigame->GetFirstSelection()) << "while picking is blocked";
    // Covers both halves of the test, since the recorded sounds are never cleared in between: not
    // one card was turned.
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(PairMatchingTurnsTest, WithoutEndScenariosTheSecondCardCollectsBothItemsAndWithoutAnItemNoStarFlies) {
    // Every card starred, the "End" missing: both items at the match, the pair stays turned.
    // Cards 1 to 3 starred; "End" missing: both items of the pair 2, 3 at the match.
    ASSERT_TRUE(Start(2, 4, true, false));
    // The test needs a pair with both cards starred; with four items the first pair has only one,
    // because card 0 is not starred.
    ASSERT_TRUE(CardAt(2)->IsHO() && CardAt(3)->IsHO());
    Click(CardAt(2));
    Click(CardAt(3));
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    // Nothing has to finish playing without "End", so both items come as soon as the turn is done
    // and the pair matches.
    EXPECT_EQ(Collected(TakeLog()), 2);
    EXPECT_EQ(minigame->GetFirstSelection(), CardAt(2)) << "a matched card without its end stays turned";
    EXPECT_EQ(minigame->GetEffectsInFlight(), 0u);
}

TEST_F(PairMatchingTurnsTest, AMatchedStarredCardWhoseGameRefusesTheItemFliesNoStar) {
    ASSERT_TRUE(Start(2, 2));
    // The refusal alone stops the list; marking the items below also leaves the game with no item
    // to offer.
    list->refuses = true;
    // Every item already taken: the game has nothing to give.
    for (const std::shared_ptr<CHOItemBase>& item : game->GetOwnedItems())
        item->MarkCollected();
    Click(CardAt(0));
    Click(CardAt(1));
    // Turn and end one after the other, with four frames to spare for the comparison and for
    // taking the cards off the board.
    RunSeconds(kTurnSeconds + kEndSeconds + 4 * kFrameTime);
    EXPECT_EQ(minigame->GetEffectsInFlight(), 0u) << "no item, no star";
    EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Tile_2", "Tile_3"})) << "the pair leaves all the same";
    EXPECT_TRUE(minigame->IsMinigameActive());
}

TEST_F(PairMatchingTurnsTest, TheLastPairTakenLeavesNoFreePairAndRunsItsEvent) {
    // Three starred cards for four items: the board empties before the game is won.
    ASSERT_TRUE(Start(2, 4));
    // The same indices are clicked in both rounds: once the first pair has left the board, cards 2
    // and 3 have moved up to 0 and 1.
    for (const std::size_t pair : {0u, 1u}) {
        Click(CardAt(0));
        Click(CardAt(1));
        RunSeconds(kTurnSeconds + kEndSeconds + 4 * kFrameTime);
        const GameKitLog seen = TakeLog();
        // The event must come exactly once, when the second pair goes, and not while a pair can
        // still be taken.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnNoAvailablePairs"), pair == 1 ? 1 : 0)
            << ::testing::PrintToString(seen);
    }
    EXPECT_TRUE(minigame->GetBoard().empty());
    EXPECT_TRUE(minigame->IsMinigameActive()) << "an item is left";
    // Three starred cards gave three of the four items.
    EXPECT_EQ(minigame->GetItemsLeftToFind(), 1);
}

// The host's operations.

TEST_F(PairMatchingTurnsTest, AResumeAfterItemsFoundOutsideHidesSurplusPairsAndClearsSurplusMarks) {
    struct Case {
        const char* label;
        bool marksOnTheLast;
        std::vector<std::string> starred;
    };
    // As built, the stars lie on every third card from Tile_1 on. Hiding Tile_0 to Tile_7 takes
    // three of them away, and seven remain for seven items. With the stars on Tile_20 to Tile_29
    // none is hidden, so the first three are cleared and Tile_23 to Tile_29 remain.
    const Case cases[] = {
        {"the marks as built", false,
         {"Tile_10", "Tile_13", "Tile_16", "Tile_19", "Tile_22", "Tile_25", "Tile_28"}},
        {"the marks on the last ten", true,
         {"Tile_23", "Tile_24", "Tile_25", "Tile_26", "Tile_27", "Tile_28", "Tile_29"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Start(15, 10));
        ASSERT_EQ(minigame->GetBoard().size(), 30u);
        if (c.marksOnTheLast)
            for (std::size_t index = 0; index < 30; ++index)
                CardAt(index)->SetHO(index >= 20);
        EXPECT_FALSE(game->GetShowItemEffects());
        game->PauseHoMinigame();
        EXPECT_TRUE(minigame->IsPaused());
        // The number of items left is noted at the pause; the resume compares it with the number
        // left then to see whether anything was found outside.
        EXPECT_EQ(minigame->GetItemsLeftMark(), 10);
        EXPECT_TRUE(game->GetShowItemEffects()) << "the game's own effects while the cards wait";
        // Three items found in the scene meanwhile.
        game->FindProperty("FoundItems", "")->SetInt(3);
        game->ResumeHoMinigame();
        EXPECT_FALSE(minigame->IsPaused());
        EXPECT_FALSE(game->GetShowItemEffects());

        // ceil(7 x 15 / 10) = 11 pairs stay: the first four pairs in board order are hidden.
        std::vector<std::string> hidden, starred;
        // Hidden cards stay on the board and keep their place in it, so they are told apart by
        // visibility, not by their absence.
        for (const Card& card : minigame->GetBoard()) {
            if (!card->IsVisibleLocal()) {
                hidden.push_back(card->GetName());
                EXPECT_TRUE(card->IsNoInput());
            } else if (card->IsHO()) {
                starred.push_back(card->GetName());
            }
            // Checked in both directions: a hidden or covered card must not be listed, and a
            // visible free one must be listed exactly once.
            EXPECT_EQ(card->IsVisibleLocal() && card->IsFree(),
                      std::count(minigame->GetFreeCards().begin(), minigame->GetFreeCards().end(), card) == 1)
                << card->GetName() << ": the free list is the visible free cards";
        }
        EXPECT_EQ(hidden, (std::vector<std::string>{"Tile_0", "Tile_1", "Tile_2", "Tile_3", "Tile_4", "Tile_5",
                                                    "Tile_6", "Tile_7"}));
        EXPECT_EQ(starred, c.starred) << "as many starred cards as items are left";
    }
}

TEST_F(PairMatchingTurnsTest, AResumeWithTheSameOrNoItemsLeftChangesNothing) {
    // With 0 found the number left is still the noted 10; with 10 found nothing is left. Either
    // way the resume must leave the cards alone.
    for (const std::int32_t found : {0, 10}) {
        SCOPED_TRACE(std::to_string(found) + " found meanwhile");
        ASSERT_TRUE(Start(15, 10));
        game->PauseHoMinigame();
        // A card put aside by hand: a fresh free list would leave it out.
        CardAt(29)->SetVisible(false);
        // Still holds card 29, because hiding a card directly does not touch the list. If the
        // resume rebuilt the list, the card would be missing and the comparison below would fail.
        const std::vector<Card> freeBefore = minigame->GetFreeCards();
        ASSERT_EQ(std::count(freeBefore.begin(), freeBefore.end(), CardAt(29)), 1);
        game->FindProperty("FoundItems", "")->SetInt(found);
        game->ResumeHoMinigame();
        EXPECT_EQ(minigame->GetFreeCards(), freeBefore);
        std::size_t visible = 0, starred = 0;
        for (const Card& card : minigame->GetBoard()) {
            visible += card->IsVisibleLocal() ? 1 : 0;
            starred += card->IsHO() ? 1 : 0;
        }
        // 30 cards less the one hidden by hand, so the resume has hidden none itself and shown
        // none again.
        EXPECT_EQ(visible, 29u);
        EXPECT_EQ(starred, 10u);
    }
}

TEST_F(PairMatchingTurnsTest, ASuspensionSettlesTurnedCardsAndEndsEvenWithoutSelectScenarios) {
    for (const bool select : {true, false}) {
        SCOPED_TRACE(select ? "with \"Select\"" : "without \"Select\"");
        ASSERT_TRUE(Start(2, 2, select, true));
        Click(CardAt(0));
        // Without "Select" a second card is needed to reach the state in question: a mismatch that
        // has no scenario to turn it back and stays turned when the delay is over.
        if (!select) {
            Click(CardAt(2));
            RunSeconds(0.5f + 2 * kFrameTime);
            ASSERT_TRUE(minigame->GetFirstSelection()) << "without its scenario a mismatch stays turned";
        }
        // CanPause does more than answer: it clears the selections and sends the turned cards back
        // before it agrees.
        EXPECT_TRUE(minigame->CanPause());
        EXPECT_FALSE(minigame->GetFirstSelection());
        EXPECT_FALSE(minigame->GetSecondSelection());
        // With "Select" the cards still play their backward turn after the pause was granted, so
        // the clones go only when it is over.
        RunSeconds(kTurnSeconds + 2 * kFrameTime);
        for (const Card& card : minigame->GetBoard())
            EXPECT_FALSE(card->GetClone()) << card->GetName() << " lies again";
    }
}

TEST_F(PairMatchingTurnsTest, ASuspensionDuringAMatchFinishesTheMatchAtOnce) {
    ASSERT_TRUE(Start(2, 2));
    Click(CardAt(0));
    Click(CardAt(1));
    // Called right after the second click, with the turn still playing. The comparison, the ends
    // and the removal all happen inside this call, as no frame runs before the checks.
    EXPECT_TRUE(minigame->CanPause());
    EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Tile_2", "Tile_3"})) << "turned, matched and taken";
    // Two items less the one of the pair finished here.
    EXPECT_EQ(minigame->GetItemsLeftMark(), 1);
}

TEST_F(PairMatchingTurnsTest, TheHintShowsTheEvenHalfFirst) {
    struct Case {
        std::vector<std::int32_t> symbols;
        int draw;
        const char* expected;
    };
    // Symbols 2n and 2n + 1 make a pair, and the even one is named first wherever it lies, as the
    // first case shows. A second 0 in the second case finds no partner of its own. In the third
    // the draw of 1 picks the second of two pairs. 0 and 2 belong to different pairs, so the last
    // case hints at nothing.
    const Case cases[] = {
        {{1, 0, -1, -1}, 0, "hint on Tile_1 Tile_0"},
        {{0, 1, 0, -1}, 0, "hint on Tile_0 Tile_1"},
        {{0, 1, 2, 3}, 1, "hint on Tile_2 Tile_3"},
        {{0, 2, -1, -1}, 0, nullptr},
    };
    ASSERT_TRUE(Start(2, 1));
    // Installed for the length of this test and writing into the fixture's log, where TakeLog
    // finds its lines.
    HintOnObjectsLog hints(log);
    EXPECT_TRUE(minigame->HasOwnHint());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected != nullptr ? c.expected : "no free pair");
        for (std::size_t index = 0; index < 4; ++index)
            CardAt(index)->SetSymbol(c.symbols[index]);
        minigame->SetRandomSource([&c] { return c.draw; });
        TakeLog();
        minigame->ShowOwnHint();
        // Without a free pair the hint service must not be called at all, so the log stays empty.
        EXPECT_EQ(TakeLog(), c.expected != nullptr ? GameKitLog{c.expected} : GameKitLog{});
    }
}

TEST_F(PairMatchingTurnsTest, F5TogglesTheLabelsOnlyWithTheCheatFlag) {
    ASSERT_TRUE(Start(2, 1));
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    auto input = std::make_shared<FakeInput>();
    core.input = input;
    // The key stays in the list across frames, so every frame counts as a new press until it is
    // cleared.
    input->pressed = {CPairMatchingMinigame::kDebugLabelsKey};
    profiles->Activate("Player");
    RunFrames(1);
    EXPECT_FALSE(minigame->AreDebugLabelsOn());
    // Input and minigame are as in the frame before; only the active profile has changed, so the
    // toggle must come from it.
    profiles->Activate("r8vdnw");
    RunFrames(1);
    EXPECT_TRUE(minigame->AreDebugLabelsOn());
    RunFrames(1);
    EXPECT_FALSE(minigame->AreDebugLabelsOn()) << "each press toggles";
    // With no key pressed a frame leaves the labels as they are.
    input->pressed.clear();
    RunFrames(1);
    EXPECT_FALSE(minigame->AreDebugLabelsOn());
    profiles->Activate("Player");
}

TEST_F(PairMatchingTurnsTest, SolvingCollectsEveryItemAndWinsAndARefusingGameCannotHoldIt) {
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "the list refuses" : "the list takes");
        ASSERT_TRUE(Start(15, 3));
        // Set after Start, and set in both rounds, because the same list serves the whole loop.
        list->refuses = refuses;
        TakeLog();
        // No frame is run after this: the collecting and the win both have to happen within the
        // call.
        game->FindAll();
        const GameKitLog seen = TakeLog();
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [](const std::string& line) { return line.rfind("collected ", 0) == 0; }),
                  refuses ? 0 : 3);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "trigger OnWin"), 1);
        EXPECT_TRUE(minigame->IsFinished());
        // When the list refuses, all three items still count as left and yet the minigame is
        // finished, so the win does not depend on the count reaching zero.
        EXPECT_EQ(minigame->GetItemsLeftToFind(), refuses ? 3 : 0);
    }
}

TEST_F(PairMatchingTurnsTest, ALoadedGameInPlayBindsItsCardsAgainWhereTheyLayAndWorksOutTheirBlocking) {
    ASSERT_TRUE(Start(2, 1));
    // Leaves a card turned with its clone in place, a state the loading has to undo.
    Click(CardAt(0));
    // Takes away the connections made when the board was built, so the click at the end only works
    // if OnLoaded connects the cards anew.
    for (const Card& card : minigame->GetBoard())
        card->RemoveTrigger("OnClick");
    // The second card laid on the first, the other two apart: only their pair is free.
    CardAt(1)->SetPosition(CardAt(0)->GetPosition());
    CardAt(1)->SetRotation(CardAt(0)->GetRotation());
    std::vector<vec2> lying;
    for (const Card& card : minigame->GetBoard())
        lying.push_back(card->GetPosition());
    // Counts every number drawn. A deal would draw some, so zero shows that the cards were left
    // where they lay.
    int draws = 0;
    minigame->SetRandomSource([&draws] { return ++draws; });
    minigame->OnLoaded();
    EXPECT_EQ(draws, 0) << "nothing is dealt";
    EXPECT_TRUE(minigame->IsDealing()) << "until the blocking pass";
    EXPECT_FALSE(minigame->GetFirstSelection());
    for (std::size_t index = 0; index < minigame->GetBoard().size(); ++index) {
        const Card& card = minigame->GetBoard()[index];
        EXPECT_FALSE(card->GetClone()) << card->GetName();
        EXPECT_TRUE(card->IsVisibleLocal());
        EXPECT_FLOAT_EQ(card->GetPosition().x, lying[index].x) << card->GetName() << " where it lay";
        EXPECT_FLOAT_EQ(card->GetPosition().y, lying[index].y) << card->GetName();
    }
    RunSeconds(kTurnSeconds + 2 * kFrameTime);
    ASSERT_FALSE(minigame->IsDealing());
    EXPECT_EQ(draws, 0) << "a free pair is left: no deal";
    // Card 0 lies under card 1 and cannot be turned, so the pair 0, 1 is out and only 2, 3 counts:
    // one pair rather than two.
    EXPECT_FALSE(CardAt(0)->IsFree()) << "covered by the second";
    EXPECT_FALSE(CardAt(0)->IsEnabled());
    EXPECT_TRUE(CardAt(1)->IsFree());
    EXPECT_EQ(minigame->CountAvailablePairs(), 1);
    // The click reaches the minigame again.
    CardAt(1)->MouseClick(0, CardAt(1)->GetPosition());
    // A free card may be turned even though its partner is covered.
    EXPECT_EQ(minigame->GetFirstSelection(), CardAt(1));

    // Not in play: nothing.
    auto idle = Make<CPairMatchingMinigame>("Idle", table);
    // This minigame was never activated, so loading must neither build a board nor open a deal.
    idle->OnLoaded();
    EXPECT_TRUE(idle->GetBoard().empty());
    EXPECT_FALSE(idle->IsDealing());
}

TEST_F(PairMatchingTurnsTest, TemplatesThatWouldLeaveCardsTurnedAreLoggedAtTheStart) {
    std::vector<std::string> warnings;
    // The sink refers to the local list of warnings, so it must not stay installed once this test
    // has returned.
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    // Emptied before Start, since ApplyConfig takes over the effect there.
    config->collectEffect = reference_ptr<CHierarchyObject2D>();
    const bool started = Start(2, 1, false, false);
    // Restored before the ASSERT, which would leave the function on failure with the sink still in
    // place.
    SetLogSink(previous);
    ASSERT_TRUE(started);
    // Looks for a part of the message in any warning, so neither their order nor the rest of their
    // text matters.
    const auto has = [&](const std::string& part) {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("Card template has no \"Select\"")) << ::testing::PrintToString(warnings);
    EXPECT_TRUE(has("Card template has no \"End\""));
    EXPECT_TRUE(has("Scene.Table.Pairs: no collect effect")) << ::testing::PrintToString(warnings);
}

} // namespace
} // namespace Velto::Test
