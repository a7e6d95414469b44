// The cut-scene action on each kind of target (a scenario with and without the HUD's black
// bars, a hierarchy switcher, a cut-scene invoker, a movie panel) and the cursor-animation
// cycle: cursor request 13, filter entry 7, the affected objects' gfx parameters, the
// follower, the item drop, the reverse play, the probe and the mended ends; and the saved
// form of both classes.
#include "scripting/cutscene_actions.h"

#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/hierarchy_switcher.h"
#include "input/shared_input_constants.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scripting/targets/hud_targets.h"
#include "scripting/targets/item_v2.h"
#include "support/action_surface.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/zoom_doubles.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace cutscene_actions {
namespace {

// A panel whose animation plays until the test ends it, then fires "OnEnd".
class CPlayablePanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // A start while the panel already plays is swallowed, so plays counts started animations and
    // not calls, and a test can compare it with an exact number.
    void Play() override {
        if (playing)
            return;
        playing = true;
        ++plays;
    }
    bool IsPlaying() const override { return playing; }
    // Nothing ends the panel by itself, so a test picks the moment. The flag is cleared before the
    // trigger fires, so whatever is connected to "OnEnd" already sees a stopped panel.
    void EndAnimation() {
        playing = false;
        FireTrigger("OnEnd");
    }
    bool playing = false;
    int plays = 0;
};
VELTO_RTTI_CLASS(CPlayablePanel, CPanel, "CPlayablePanel", 0);

// Counts the switch requests instead of carrying them out, so a test sees that the action reached
// the switcher without needing anything to switch to.
class CCountingSwitcher : public CHierarchySwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void SwitchToTarget() override { ++switches; }
    int switches = 0;
};
VELTO_RTTI_CLASS(CCountingSwitcher, CHierarchySwitcher, "CCountingSwitcher", 0);

// Holds the HUD that the lookup set in SetUp answers with. The reference is weak, so it keeps no
// HUD alive, and one that is gone or was not installed comes out as null. It sits in a function
// because that lookup captures nothing and cannot reach the fixture's members.
std::weak_ptr<CHierarchyObject>& InstalledHud() {
    static std::weak_ptr<CHierarchyObject> hud;
    return hud;
}

// Base of both groups of tests. The HUD lookup and the item cursor flag it sets live outside the
// fixture object, so whatever SetUp changes there TearDown has to put back, or the next test
// starts from it.
class CutsceneActionsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The type info of both test classes is requested before InitAllTypes, so it exists by the
        // time the types are initialised.
        CPlayablePanel::StaticClassInfo();
        CCountingSwitcher::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        core.input = input;
        // Kept so that TearDown can put back whatever lookup was installed before.
        previousHudLookup = HudInstanceLookupSlot();
        HudInstanceLookupSlot() = [] { return InstalledHud().lock(); };
        // An animation switches this flag off while it plays. It is set here and again in
        // TearDown, so a test that stops halfway does not hand a hidden state to the next one.
        SetItemV2CursorFlag(true);
    }
    void TearDown() override {
        HudInstanceLookupSlot() = previousHudLookup;
        InstalledHud().reset();
        SetItemV2CursorFlag(true);
        // The hierarchy goes before the input is taken from core, because an action destroyed
        // while playing still has its filter entry to give back. The check covers a SetUp that
        // failed early, since TearDown runs then too.
        if (hierarchy)
            hierarchy->Clear();
        core.input.reset();
        GameKit::TearDown();
    }
    // The game's HUD with bars that come and go at once (no scenarios of their own).
    std::shared_ptr<CHUD> InstallHud() {
        // The bars start hidden, so a test that finds them visible knows that the action brought
        // them in. The HUD learns of them by GUID through its reflected property, and the
        // expectation fails if that property is missing or refuses the value.
        auto hud = Make<CHUD>("HUD");
        bars = Make<CWidget>("Bars", hud);
        bars->Hide();
        const std::shared_ptr<IProperty> property = hud->FindProperty("Blackbars widget", "");
        EXPECT_TRUE(property && property->SetGuid(bars->GetGuid()));
        InstalledHud() = hud;
        return hud;
    }
    // The connections of the scenario's "OnEnd".
    static int EndConnections(const std::shared_ptr<CScenario>& scenario) {
        // A scenario without the trigger counts as zero connections, so the caller's comparison
        // fails with a number instead of a null access.
        const std::shared_ptr<CTrigger> end = scenario->FindTrigger("OnEnd");
        return end ? end->GetConnectionCount() : 0;
    }
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds) {
        auto scenario = Make<CScenario>(name);
        // The forced time gives a scenario without any content a length. The tests write short
        // lengths as n/64 of a second and then run a few frames more than n, for example 4/64 and
        // six frames.
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(seconds);
        return scenario;
    }
    std::shared_ptr<CInvokeCutsceneAction> Cutscene(const std::shared_ptr<CHierarchyObject>& target) {
        // A null target is allowed and gives the action with nothing to play.
        auto action = Make<CInvokeCutsceneAction>("Cutscene");
        action->target = target;
        return action;
    }
    IActiveWidgetsFilter& Filter() { return input->GetWidgetsInputManager()->GetFilter(); }
    // Tells whether the animation's cursor request is present at all, not what it asks for. All
    // animation actions share this one key, which is why an action may withdraw it only for a run
    // of its own.
    bool CursorHidden() const { return cursor->layers.count(kCursorRequestAnimation) != 0; }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    HudInstanceLookup previousHudLookup = nullptr;
    std::shared_ptr<CWidget> bars;
};

TEST_F(CutsceneActionsTest, ScenarioPlaysBetweenTheBlackBarsConnectedOnce) {
    const auto hud = InstallHud();
    const auto scenario = MakeScenario("Intro", 4.0f / 64.0f);
    const auto action = Cutscene(scenario);
    EXPECT_TRUE(action->IsGameProgress());
    // The action is run three times on the same scenario. If each run added a connection to
    // "OnEnd", the count would read 2 in the second pass and the bars would be hidden twice at its
    // end.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(action->Run());
        EXPECT_TRUE(scenario->IsPlaying());
        EXPECT_FALSE(hud->AreBlackbarsHidden());
        EXPECT_TRUE(bars->IsVisible());
        EXPECT_EQ(EndConnections(scenario), 1) << "one connection, one hide";
        // Six frames outlast the 4/64 of a second the scenario was given, so its "OnEnd" has fired
        // and taken the bars out before the checks.
        RunFrames(6);
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_TRUE(hud->AreBlackbarsHidden());
        EXPECT_FALSE(bars->IsVisible());
    }

    // Without a HUD the scenario plays all the same.
    InstalledHud().reset();
    const auto alone = MakeScenario("Alone", 1.0f);
    EXPECT_TRUE(Cutscene(alone)->Run());
    EXPECT_TRUE(alone->IsPlaying());
}

TEST_F(CutsceneActionsTest, EachKindOfTargetStartsAndAnswers) {
    InstallHud();
    const auto switcher = Make<CCountingSwitcher>("Switcher");
    EXPECT_TRUE(Cutscene(switcher)->Run());
    EXPECT_EQ(switcher->switches, 1);

    // An invoker with an empty "Movie" starts only the invoker; one with a movie plays it too.
    const auto scene = Make<CBaseScene2D>("Scene");
    // Both passes build a fresh invoker under the same name. The movie panel exists in both but is
    // handed to the action in the second one only, so its count of 0 or 1 shows whether the field
    // was used.
    for (const bool withMovie : {false, true}) {
        SCOPED_TRACE(withMovie ? "with a movie" : "without a movie");
        const auto invoker = DynamicCast<CCutsceneInvoker>(hierarchy->NewObject("Intro", "CCutsceneInvoker", scene));
        const auto steps = Make<CHierarchyObject>("Scenarios", invoker);
        // The invoker takes its steps from the actions under its child "Scenarios", so the tree is
        // complete before OnLoaded is called by hand.
        const auto step = Make<CInvokeCutsceneAction>("Step", steps);
        step->target = MakeScenario("Part", 1.0f);
        invoker->OnLoaded();
        const auto movie = Make<CPlayablePanel>("Movie");
        const auto action = Cutscene(invoker);
        if (withMovie)
            action->movie = movie;
        // False does not mean failure here: the next line finds the invoker playing. A scenario or
        // a switcher answers true, an invoker or a movie panel false.
        EXPECT_FALSE(action->Run());
        EXPECT_TRUE(invoker->IsPlaying());
        EXPECT_EQ(movie->plays, withMovie ? 1 : 0);
        // Stops the cut-scene before the invoker is deleted, so the second pass begins with none
        // playing.
        invoker->SkipCutscene();
        hierarchy->DeleteObject(invoker);
    }

    // A movie panel plays itself, and answers false.
    const auto panel = Make<CPlayablePanel>("Panel");
    EXPECT_FALSE(Cutscene(panel)->Run());
    EXPECT_EQ(panel->plays, 1);

    // No target: false and no progress.
    const auto empty = Cutscene(nullptr);
    EXPECT_FALSE(empty->IsGameProgress());
    EXPECT_FALSE(empty->Run());
}

// Adds a snapshot of the animation's side effects, so that a test compares the whole state at the
// start and at the end in one expectation.
class CursorAnimationTest : public CutsceneActionsTest {
protected:
    std::shared_ptr<CPlayCursorAnimationAction> Animation(const std::shared_ptr<CHierarchyObject>& target) {
        auto action = Make<CPlayCursorAnimationAction>("Cursor animation");
        action->target = target;
        return action;
    }
    // Everything the animation changes, as one line per thing.
    std::vector<std::string> State(const std::shared_ptr<CPlayCursorAnimationAction>& action) {
        // The filter's name is the entry's number as text, "7" while the screen is blocked, or "NO
        // FILTER" when no entry is active. Comparing lines rather than flags makes a mismatch
        // readable.
        return {std::string("playing ") + (action->playing ? "yes" : "no"),
                std::string("cursor ") + (CursorHidden() ? "hidden" : "shown"),
                std::string("item widgets ") + (GetItemV2CursorFlag() ? "shown" : "hidden"),
                "filter " + Filter().GetActiveFilterName()};
    }
};

TEST_F(CursorAnimationTest, WhilePlayingTheCursorIsReplacedAndAtOnEndEverythingComesBack) {
    const auto scenario = MakeScenario("Sparkle", 4.0f / 64.0f);
    const auto follower = Make<CWidget>("Follower");
    follower->Hide();
    const auto gone = Make<CPanel>("Gone");
    const auto second = Make<CPanel>("Second");
    // A value other than the default, so the check at the end can tell "restored to what it was"
    // from "reset to the default".
    second->SetGfxParam(3);
    const auto button = Make<CWidget>("Button");
    const auto action = Animation(scenario);
    action->follower = follower;
    action->followCursor = true;
    action->affectedObjects = {gone, second};
    // Deleted after it was put in the list and before the run, so the list holds an entry whose
    // object has left the hierarchy. The run has to get past it and still reach the second panel.
    hierarchy->DeleteObject(gone);
    input->pointer = {100.0f, 50.0f};

    EXPECT_TRUE(action->Run());
    EXPECT_EQ(State(action), (std::vector<std::string>{"playing yes", "cursor hidden", "item widgets hidden", "filter 7"}));
    // The request has to be present and to say "invisible"; CursorHidden alone proves the first
    // half.
    EXPECT_FALSE(cursor->IsLayerVisible(kCursorRequestAnimation));
    EXPECT_FALSE(Filter().IsWidgetAllowed(button.get())) << "the screen is blocked";
    EXPECT_EQ(second->GetGfxParam(), CHierarchyObject2D::kCursorAnimationGfxParam);
    EXPECT_TRUE(follower->IsVisible());
    EXPECT_EQ(follower->GetPositionAbsolute().x, 100.0f);
    // The run itself placed the follower at 100. Moving the pointer and running one frame shows
    // that the position is refreshed while the animation lasts and not just set once.
    input->pointer = {300.0f, 200.0f};
    RunFrames(1);
    EXPECT_EQ(follower->GetPositionAbsolute().x, 300.0f) << "the follower follows every frame";
    EXPECT_FALSE(action->Run()) << "a second run while playing";

    // With the frame above this makes seven, more than the 4/64 of a second of the scenario, so
    // its end has restored everything.
    RunFrames(6);
    EXPECT_EQ(State(action), (std::vector<std::string>{"playing no", "cursor shown", "item widgets shown", "filter NO FILTER"}));
    EXPECT_TRUE(Filter().IsWidgetAllowed(button.get()));
    EXPECT_EQ(second->GetGfxParam(), 3) << "its own value back";
    EXPECT_FALSE(follower->IsVisible());
    // The pointer goes to 10, yet the follower has to stay at 300, the last place it was taken to
    // while the animation played.
    input->pointer = {10.0f, 10.0f};
    RunFrames(1);
    EXPECT_EQ(follower->GetPositionAbsolute().x, 300.0f) << "no following after the end";
}

TEST_F(CursorAnimationTest, ACarriedItemKeepsTheFollowerUnlessTheBarIsInStateOne) {
    const auto bar = Make<CInventory>("Inventory");
    const auto coin = Make<CItem>("Coin");
    // The action is given no inventory, so the bar made here has to be the current instance for
    // the carried item and the drop block to be seen on it.
    ASSERT_EQ(CInventory::GetInstance(), bar);
    // The follower is held back only when both conditions meet: an item is carried and the state
    // is not 1. With nothing carried, state 4 does not matter; with an item, state 1 still lets it
    // follow.
    struct Case {
        const char* label;
        bool carried;
        std::int32_t state;
        bool follows;
    };
    const Case cases[] = {
        {"nothing carried", false, 4, true},
        {"carried, state 1", true, 1, true},
        {"carried, another state", true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both the selection and the state are set in each pass, as the bar is shared and would
        // otherwise keep the values of the case before.
        bar->SetSelectedItem(c.carried ? coin : nullptr);
        bar->SetSelectionMode(c.state);
        const auto scenario = MakeScenario("Sparkle", 1.0f);
        const auto follower = Make<CWidget>("Follower");
        const auto action = Animation(scenario);
        action->follower = follower;
        action->followCursor = true;
        action->blockItemDrop = true;
        input->pointer = {40.0f, 30.0f};
        EXPECT_TRUE(action->Run());
        EXPECT_FALSE(bar->CanPlayerDropItem());
        input->pointer = {80.0f, 60.0f};
        RunFrames(1);
        // In the last case the follower is still at 0, so neither the run, with the pointer at 40,
        // nor the frame after it, with the pointer at 80, has moved it.
        EXPECT_EQ(follower->GetPositionAbsolute().x, c.follows ? 80.0f : 0.0f);
        // Ends the animation by hand long before the scenario's full second is over. The drop
        // block has to be lifted by this path as well.
        action->ShowCursor();
        EXPECT_TRUE(bar->CanPlayerDropItem());
        // The scenario may still be running, so the action is removed before the next case sets up
        // its own.
        hierarchy->DeleteObject(action);
    }
    bar->SetSelectedItem(nullptr);
}

TEST_F(CursorAnimationTest, PanelsAndOtherTargets) {
    // A panel already playing: false, nothing changes.
    const auto busy = Make<CPlayablePanel>("Busy");
    // Started by the test itself; this is the one play counted below.
    busy->Play();
    const auto onBusy = Animation(busy);
    EXPECT_FALSE(onBusy->Run());
    EXPECT_FALSE(CursorHidden());
    EXPECT_EQ(busy->plays, 1);

    // A panel that plays: its "OnEnd" ends the animation.
    const auto panel = Make<CPlayablePanel>("Panel");
    const auto action = Animation(panel);
    // The screen is blocked unless this is switched off, so the filter has to stay inactive while
    // the cursor and the item widgets are replaced as usual.
    action->blockScreen = false;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(State(action), (std::vector<std::string>{"playing yes", "cursor hidden", "item widgets hidden",
                                                       "filter NO FILTER"}));
    panel->EndAnimation();
    EXPECT_FALSE(action->playing);
    EXPECT_FALSE(CursorHidden());

    // Something that is neither a scenario nor a panel, or nothing: false and no change.
    for (const std::shared_ptr<CHierarchyObject>& other :
         std::vector<std::shared_ptr<CHierarchyObject>>{Make<CWidget>("Widget"), nullptr}) {
        const auto none = Animation(other);
        EXPECT_FALSE(none->Run());
        EXPECT_FALSE(none->playing);
        EXPECT_FALSE(CursorHidden());
    }
}

TEST_F(CursorAnimationTest, ReverseAnimationPlaysTheScenarioBackward) {
    const auto scenario = MakeScenario("Sparkle", 1.0f);
    // Both play events are logged, so the exact comparison at the end also proves that the forward
    // one did not fire.
    LogEvent(scenario, "OnPlay");
    LogEvent(scenario, "OnPlayBackward");
    const auto action = Animation(scenario);
    ASSERT_TRUE(action->FindProperty("Reverse Animation", "")->SetBool(true));
    EXPECT_TRUE(action->IsReversed());
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnPlayBackward"}));
}

TEST_F(CursorAnimationTest, ShowCursorIsConnectedOnceAndOnlyRestoresWhatItsOwnRunChanged) {
    const auto panel = Make<CPlayablePanel>("Panel");
    const auto affected = Make<CPanel>("Affected");
    const auto action = Animation(panel);
    action->affectedObjects = {affected};
    EXPECT_TRUE(action->Run());
    panel->EndAnimation();
    EXPECT_EQ(affected->GetGfxParam(), CHierarchyObject2D::kDefaultGfxParam);

    // Another action now holds the cursor and the screen; a later end of the same panel,
    // played by something else, touches none of it.
    const auto other = Make<CPlayablePanel>("Other");
    // Both actions use the same cursor request and the same filter entry. If the first action
    // cleaned up without checking that it is playing, it would uncover the cursor in the middle of
    // the second one's animation.
    const auto otherAction = Animation(other);
    EXPECT_TRUE(otherAction->Run());
    affected->SetGfxParam(5);
    // The first action's connection to this panel's "OnEnd" is still there from its run, so this
    // end calls its ShowCursor with playing already false. The value 5 set above would be lost if
    // the saved one were written back again.
    panel->Play();
    panel->EndAnimation();
    EXPECT_TRUE(CursorHidden());
    EXPECT_EQ(Filter().GetActiveFilterName(), "7");
    EXPECT_EQ(affected->GetGfxParam(), 5);
    action->ShowCursor();
    EXPECT_TRUE(CursorHidden()) << "ShowCursor without playing does nothing";
    other->EndAnimation();
    EXPECT_FALSE(CursorHidden());
}

TEST_F(CursorAnimationTest, LeavingOrDestroyingWhilePlayingPutsTheCursorBack) {
    // Both ways out are taken with the panel still playing, so no "OnEnd" comes to clean up and
    // the action has to do it itself.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "left");
        const auto panel = Make<CPlayablePanel>("Panel");
        const auto action = Animation(panel);
        EXPECT_TRUE(action->Run());
        EXPECT_TRUE(CursorHidden());
        if (destroy)
            hierarchy->DeleteObject(action);
        else
            action->OnLeave();
        EXPECT_FALSE(CursorHidden());
        EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
        EXPECT_TRUE(GetItemV2CursorFlag());
    }
}

TEST_F(CursorAnimationTest, TheProbePlaysNothing) {
    const auto panel = Make<CPlayablePanel>("Panel");
    const auto scenario = MakeScenario("Sparkle", 1.0f);
    // Named after the backward event and placed under the scenario, so it is found only if the
    // probe looks at OnPlayBackward. That is how the table tells which of the two events was
    // asked. It has a target because an action without one does not count as progress.
    const auto progress = Make<CInvokeCutsceneAction>("OnPlayBackward_progress", scenario);
    progress->target = scenario;
    struct Case {
        const char* label;
        std::shared_ptr<CHierarchyObject> target;
        bool reverse;
        bool answer;
        bool progressFound;
    };
    const Case cases[] = {
        {"a panel is not started", panel, false, true, false},
        {"a scenario played forward probes OnPlay", scenario, false, true, false},
        {"a reversed scenario probes OnPlayBackward", scenario, true, true, true},
        {"no target", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto action = Animation(c.target);
        ASSERT_TRUE(action->FindProperty("Reverse Animation", "")->SetBool(c.reverse));
        bool answer = false;
        bool found = false;
        {
            // While this scope is alive, Run only answers whether there is something to play. The
            // answers are copied out and the scope closed before the checks, so those look at the
            // state after probing.
            ActionProbeScope probe;
            answer = action->Run();
            found = probe.ProgressFound();
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(found, c.progressFound);
        // The panel and the scenario are shared by all cases, so a start in any of them would show
        // up here.
        EXPECT_EQ(panel->plays, 0);
        EXPECT_FALSE(scenario->IsPlaying());
        EXPECT_FALSE(action->playing);
        EXPECT_FALSE(CursorHidden());
    }
}

// The names are the ones the rest of the code looks properties up by, such as "Reverse Animation".
// That row alone names a bit, as its value is one flag of a shared field. "Block screen" is the
// row with its last two values the other way round, in line with the tests above, where the screen
// is blocked without being asked for.
const ActionSurface kSurfaces[] = {
    {"CInvokeCutsceneAction", "CActionLogic",
     {{"Target", "", 0, 0, "", ""},
      {"Movie", "", 0, 0, "", ""},
      {"Treat as full screen element", "When selected, no objects behind object will render.", 0, 0, "0", "1"}}},
    {"CPlayCursorAnimationAction", "CActionLogic",
     {{"Target", "", 0, 0, "", ""},
      {"Cursor Following widget", "", 0, 0, "", ""},
      {"Follow the cursor", "", 0, 0, "0", "1"},
      {"Block Item Drop", "", 0, 0, "0", "1"},
      {"Block screen", "", 0, 0, "1", "0"},
      {"Reverse Animation", "", kFieldFlagBitField, CPlayCursorAnimationAction::kReverseAnimation, "0", "1"},
      {"Affected Objects", "", 0, 0, "", ""},
      {"Playing", "", kFieldFlagReported, 0, "0", "1"}}},
};

TEST_F(CutsceneActionsTest, BothClassesRoundTripThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface);
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass("CPlayCursorAnimationAction");
    ASSERT_TRUE(classInfo);
    // ShowCursor has to be found by name in the class info as well, not just be callable from C++.
    EXPECT_TRUE(classInfo->FindFunction("ShowCursor", nullptr));
}

} // namespace
} // namespace cutscene_actions
} // namespace Velto::Test
