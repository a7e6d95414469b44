// The HUD: the one published instance and when it goes, its set-up in a play and in an editor
// hierarchy, the parents and objects it hands out, and the black bars of cut scenes (their
// scenarios, the callbacks on their ends, the HUD's input while they show, the texts they
// wipe, the hide on the next enter and their state in the saved game).
#include "game/hud/hud.h"

#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "scene/scenario.h"
#include "scripting/custom_action.h"
#include "scripting/targets/hud_targets.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"
#include "widgets/cursor_text_hud.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace hud {

// "CTestBarsCallback": the caller of the bars, its registered "Called" logging each call.
class CBarsCallback : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Registers under the name that the tests pass to the bars as the function to call; the bars
    // reach it by that string. A failed registration gives null and is passed on as false.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Called", &CBarsCallback::Called)) != nullptr;
    }
    // Takes no arguments and leaves one line per call, so the log shows how often a callback came
    // as well as whether it did.
    void Called() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("called");
    }
};
VELTO_RTTI_CLASS(CBarsCallback, CHierarchyObject, "CTestBarsCallback", 0);

namespace {

// References are stored as GUIDs, so the target's class is not checked here; a wrong one is
// accepted and shows up when the HUD resolves it. A failed assertion ends this helper, not the
// test.
void SetReference(CHierarchyObject& object, const char* name, const CHierarchyObject* target) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
}

// Gives 0 for a null scenario as well as for one without the trigger, so a test can ask before
// anything has been connected.
int EndConnections(const std::shared_ptr<CScenario>& scenario) {
    const std::shared_ptr<CTrigger> end = scenario ? scenario->FindTrigger("OnEnd") : nullptr;
    return end ? end->GetConnectionCount() : 0;
}

// Runs by hierarchy kind, given as the test parameter. The bars and their parts are kept as fields
// because the tests check them from outside while driving the HUD.
class HudFixture : public GameKitByKind {
protected:
    void SetUp() override {
        GameKitByKind::SetUp();
        CBarsCallback::StaticClassInfo();
        // Comes after the callback class has been touched and before any object is made. If it
        // fails the set-up stops here, and TearDown still runs.
        ASSERT_TRUE(InitAllTypes());
        core.input = input;
    }
    void TearDown() override {
        // TearDown runs even when the set-up broke off, so the hierarchy may be missing. The
        // objects go first, while the input they may ask for is still in place.
        if (hierarchy)
            hierarchy->Clear();
        core.input.reset();
        GameKitByKind::TearDown();
    }
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto scenario = Make<CScenario>(name, parent);
        // These scenarios have no tracks, so their length is forced: 4/64 is 0.0625 seconds, short
        // enough to end within the six frames of LetTheBarsMove.
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(4.0f / 64.0f);
        return scenario;
    }
    // A HUD with bars; each of their scenarios only when asked for. The bars carry a subtitle.
    std::shared_ptr<CHUD> MakeHudWithBars(bool showScenario, bool hideScenario,
                                          const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        // The HUD is not loaded here, so the bar tests work on one that is not published. The
        // fields describe the HUD made last; a second call replaces them.
        auto hud = Make<CHUD>("HUD", parent);
        bars = Make<CLabel>("Bars", hud);
        // The bars widget is a label itself and carries plain text, while the subtitle below it
        // holds a text key. A hide has to wipe both kinds.
        bars->SetPlainText("bar caption");
        bars->Hide();
        subtitle = Make<CLabel>("Subtitle", bars);
        subtitle->SetText("SUBTITLE_KEY");
        // No reference is set for the two scenarios; their names and their place under the bars
        // are all that ties them to the HUD, so renaming them here would make it act as if it had
        // none.
        showBars = showScenario ? MakeScenario("ShowScenario", bars) : nullptr;
        hideBars = hideScenario ? MakeScenario("HideScenario", bars) : nullptr;
        SetReference(*hud, "Blackbars widget", bars.get());
        return hud;
    }
    // Long enough for the bars' scenarios to end.
    void LetTheBarsMove() { RunFrames(6); }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CLabel> bars;
    std::shared_ptr<CLabel> subtitle;
    std::shared_ptr<CScenario> showBars;
    std::shared_ptr<CScenario> hideBars;
};

using HudTest = HudFixture;

// Four getters lead to the same HUD and have to change together: the class's own instance, the
// game service, the scripting target and the cursor text. Loading publishes, not construction.
TEST_P(HudTest, TheLoadedHudIsPublishedUntilItOrTheEngineGoes) {
    EXPECT_EQ(CHUD::GetInstance(), nullptr) << "nothing before a load";
    EXPECT_EQ(GetGameHud(), nullptr);
    EXPECT_EQ(GetHudInstance(), nullptr);
    EXPECT_EQ(GetCursorTextHud(), nullptr);

    // Kept for the whole test, so it is still alive when the later HUD is destroyed.
    const auto first = Make<CHUD>("First");
    first->OnLoaded();
    EXPECT_EQ(CHUD::GetInstance(), first);
    // The cast matters: the service hands out an interface pointer, and with several bases that
    // address can differ from the object's own.
    EXPECT_EQ(GetGameHud(), static_cast<IGameHud*>(first.get()));
    EXPECT_EQ(GetHudInstance(), first);
    EXPECT_EQ(GetCursorTextHud(), static_cast<ICursorTextHud*>(first.get()));
    EXPECT_EQ(GetGameHud()->GetHudObject(), first);

    // A later load takes over; the earlier HUD going changes nothing.
    auto second = Make<CHUD>("Second");
    second->OnLoaded();
    EXPECT_EQ(CHUD::GetInstance(), second);
    EXPECT_EQ(GetGameHud(), static_cast<IGameHud*>(second.get()));
    EXPECT_EQ(GetHudInstance(), second);
    first->OnLoaded();
    second->OnLoaded();
    // Both were loaded again and the second came last, so the last load wins, however often each
    // has been loaded.
    EXPECT_EQ(CHUD::GetInstance(), second);

    // Destroyed, it is gone from every slot.
    hierarchy->DeleteObject(second);
    // Deleting it from the hierarchy is not enough while the test holds a pointer; this releases
    // the last one held here. The first HUD, though alive, does not move back into the slots: they
    // stay empty until another load.
    second.reset();
    EXPECT_EQ(CHUD::GetInstance(), nullptr);
    EXPECT_EQ(GetGameHud(), nullptr);
    EXPECT_EQ(GetHudInstance(), nullptr);
    EXPECT_EQ(GetCursorTextHud(), nullptr);

    // The engine's shutdown empties them, also for a HUD loaded again since.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Loaded twice in each round: a repeated load has to leave the shutdown able to empty the
        // slots. The second round shows that a load after a shutdown publishes again and is
        // cleared again.
        first->OnLoaded();
        first->OnLoaded();
        ASSERT_EQ(CHUD::GetInstance(), first);
        RunShutdownCallbacks();
        EXPECT_EQ(CHUD::GetInstance(), nullptr);
        EXPECT_EQ(GetGameHud(), nullptr);
        EXPECT_EQ(GetHudInstance(), nullptr);
        EXPECT_EQ(GetCursorTextHud(), nullptr);
    }
}

// In an editor the designer needs to see and place the label, so the load leaves it visible there
// and connects no clicks.
TEST_P(HudTest, OnlyAPlayHierarchyHidesTheLabelConnectsTheButtonsAndPlacesTheText) {
    const auto hud = Make<CHUD>("HUD");
    const auto label = Make<CLabel>("Cursor text", hud);
    const auto skip = Make<CWidget>("Skip", hud);
    const auto guidelines = Make<CWidget>("Guidelines", hud);
    SetReference(*hud, "Cursor context label", label.get());
    SetReference(*hud, "MG Skip button", skip.get());
    SetReference(*hud, "MG guidelines button", guidelines.get());
    hud->OnLoaded();
    const bool play = !IsEditor();
    EXPECT_EQ(label->IsVisible(), !play);
    for (const auto& button : {skip, guidelines}) {
        SCOPED_TRACE(button->GetName());
        const std::shared_ptr<CTrigger> click = button->FindTrigger("OnClick");
        // True just when the trigger exists and has exactly one connection, so in a play hierarchy
        // a doubled connection fails too, and in an editor a missing trigger is accepted.
        EXPECT_EQ(click != nullptr && click->GetConnectionCount() == 1, play);
    }

    input->pointer = {500.0f, 400.0f};
    hud->ShowCursorText("KEY", {1.0f, 1.0f, 1.0f, 1.0f}, std::string());
    // Taken after the text is shown, as the base for the comparison; the pointer then moves from
    // 500 to 700 across, and a single frame has to carry the label along in play.
    const vec2 shownAt = label->GetPositionAbsolute();
    input->pointer = {700.0f, 300.0f};
    RunFrames(1);
    EXPECT_EQ(label->GetPositionAbsolute().x != shownAt.x, play) << "the update places the text in play only";
}

// The HUD is not loaded in this test: the getters resolve their references when asked. All but the
// highlight parent answer empty when unset.
TEST_P(HudTest, TheParentsAndObjectsResolveOrAnswerEmpty) {
    const auto hud = Make<CHUD>("HUD");
    // The highlight parent is the one getter with a fallback, the HUD itself, so callers always
    // have something to attach to here.
    EXPECT_EQ(hud->GetHighlightParent(), hud) << "unset";
    auto gone = Make<CWidget>("Gone");
    SetReference(*hud, "Highlight parent", gone.get());
    EXPECT_EQ(hud->GetHighlightParent(), gone);
    hierarchy->DeleteObject(gone);
    gone.reset();
    // The GUID is still stored but no longer leads to an object. This ends in the same fallback as
    // an unset reference, not in null.
    EXPECT_EQ(hud->GetHighlightParent(), hud) << "dangling";

    EXPECT_EQ(hud->GetCutsceneParent(), nullptr);
    EXPECT_EQ(hud->GetCutsceneSkipButton(), nullptr);
    EXPECT_EQ(hud->GetCutsceneButton(), nullptr);
    EXPECT_EQ(hud->GetCutsceneButtonRef(), nullptr);
    EXPECT_EQ(hud->GetMenuButton(), nullptr);
    EXPECT_EQ(hud->GetNoteWriteScenario(), nullptr);
    EXPECT_EQ(hud->GetTouchDeviceSwitcherScenario(), nullptr);
    EXPECT_EQ(hud->GetTouchSwitcherScenario(), nullptr);
    EXPECT_EQ(hud->GetMgSkipButton(), nullptr);
    EXPECT_EQ(hud->GetMgProgressBarScenario(), nullptr);
    EXPECT_EQ(hud->GetBadUseItemAction(), nullptr);
    EXPECT_EQ(hud->GetCursorContextText(), "");
    // Filled beforehand to show that a false answer leaves the caller's string untouched.
    std::string font = "kept";
    EXPECT_FALSE(hud->GetHelpLabelFont(font));
    EXPECT_EQ(font, "kept");

    const auto parent = Make<CWidget>("Parent");
    const auto skip = Make<CWidget>("Skip");
    const auto button = Make<CWidget>("Button");
    const auto menu = Make<CWidget>("Menu");
    const auto note = Make<CScenario>("Note");
    const auto touch = Make<CScenario>("Touch");
    const auto progress = Make<CScenario>("Progress");
    const auto badUse = Make<CCustomAction>("Bad use");
    const auto help = Make<CLabel>("Help");
    help->SetFontName("Counter");
    SetReference(*hud, "Cutscene parent", parent.get());
    SetReference(*hud, "Cutscene Skip button", skip.get());
    SetReference(*hud, "Cutscene Button Ref", button.get());
    SetReference(*hud, "Menu button", menu.get());
    SetReference(*hud, "Note write scenario", note.get());
    SetReference(*hud, "Touch Device switcher scenario", touch.get());
    // The same widget serves two references at once; the HUD does not demand different objects.
    SetReference(*hud, "MG Skip button", skip.get());
    SetReference(*hud, "MG Progress Bar Scenario", progress.get());
    SetReference(*hud, "Bad Use Item Action", badUse.get());
    SetReference(*hud, "Help Label", help.get());
    EXPECT_EQ(hud->GetCutsceneParent(), parent);
    EXPECT_EQ(hud->GetCutsceneSkipButton(), skip);
    EXPECT_EQ(hud->GetCutsceneButton(), button);
    // Two names for one reference, as with the touch switcher scenario below; each pair has to
    // keep giving the same object.
    EXPECT_EQ(hud->GetCutsceneButtonRef(), button);
    EXPECT_EQ(hud->GetMenuButton(), menu);
    EXPECT_EQ(hud->GetNoteWriteScenario(), note);
    EXPECT_EQ(hud->GetTouchDeviceSwitcherScenario(), touch);
    EXPECT_EQ(hud->GetTouchSwitcherScenario(), touch);
    EXPECT_EQ(hud->GetMgSkipButton(), skip);
    EXPECT_EQ(hud->GetMgProgressBarScenario(), progress);
    EXPECT_EQ(hud->GetBadUseItemAction(), badUse);
    EXPECT_TRUE(hud->GetHelpLabelFont(font));
    EXPECT_EQ(font, "Counter");
    // A reference to an object of another class resolves to nothing.
    SetReference(*hud, "Cutscene Skip button", note.get());
    // The property accepted the scenario's GUID, since it does not look at the class. The check
    // happens on reading, where a scenario is no widget and null comes back.
    EXPECT_EQ(hud->GetCutsceneSkipButton(), nullptr);
}

// Each test above runs twice, once per kind, and asks IsEditor where the expected result differs.
INSTANTIATE_TEST_SUITE_P(Kinds, HudTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

// A class of its own, so that the bar tests can be run for the play kind alone while HudTest
// covers both.
class BarsTest : public HudFixture {};

// True means the caller's function was connected and a callback can be expected. A false answer
// covers a repeated call as well as a show that plays without a callback, so it does not say that
// the bars stayed as they were.
TEST_P(BarsTest, ASecondShowAnswersFalseAndChangesNothing) {
    const auto hud = MakeHudWithBars(true, true);
    const auto caller = Make<CBarsCallback>("Caller");
    EXPECT_TRUE(hud->AreBlackbarsHidden()) << "a new HUD's first show runs";
    EXPECT_TRUE(hud->ShowBlackbarsEx(caller, "Called"));
    EXPECT_FALSE(hud->AreBlackbarsHidden());
    EXPECT_TRUE(showBars->IsPlaying());
    EXPECT_EQ(EndConnections(showBars), 2) << "the caller and the HUD's own end";
    // Lets the scenario get under way, so that a restart would be visible as a jump in its time.
    RunFrames(2);
    const float time = showBars->GetTime();
    EXPECT_FALSE(hud->ShowBlackbarsEx(caller, "Called"));
    EXPECT_EQ(showBars->GetTime(), time) << "not started again";
    EXPECT_EQ(EndConnections(showBars), 2);
    // The form without a callback is held back by the same state and adds no connection either.
    hud->ShowBlackbars();
    EXPECT_EQ(EndConnections(showBars), 2);
    EXPECT_FALSE(hud->IsActive());

    // A hide while hidden likewise.
    EXPECT_TRUE(hud->HideBlackbarsEx(caller, "Called"));
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(EndConnections(hideBars), 2);
    EXPECT_FALSE(hud->HideBlackbarsEx(caller, "Called"));
    EXPECT_EQ(EndConnections(hideBars), 2);
    EXPECT_TRUE(hud->AreBlackbarsHidden());
}

// Target and function count as a pair: a caller with an empty name and a name without a caller are
// treated alike.
TEST_P(BarsTest, ATargetWithoutAFunctionPlaysTheScenarioAndConnectsNothing) {
    const auto hud = MakeHudWithBars(true, true);
    const auto caller = Make<CBarsCallback>("Caller");
    EXPECT_FALSE(hud->ShowBlackbarsEx(caller, std::string()));
    EXPECT_TRUE(showBars->IsPlaying());
    // Not even the HUD's own end handler is connected here; it comes along only when a caller is,
    // which makes 2 or 0.
    EXPECT_EQ(EndConnections(showBars), 0);
    EXPECT_FALSE(hud->HideBlackbarsEx(nullptr, "Called"));
    EXPECT_TRUE(hideBars->IsPlaying());
    EXPECT_EQ(EndConnections(hideBars), 0);
    LetTheBarsMove();
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_P(BarsTest, WithoutScenariosTheBarsComeAndGoAtOnceAndNeverCallBack) {
    const auto hud = MakeHudWithBars(false, false);
    const auto caller = Make<CBarsCallback>("Caller");
    EXPECT_FALSE(bars->IsVisible());
    // False, although the bars do appear: without a scenario there is no end on which the function
    // could be called. A caller that waits for its callback has to look at this answer.
    EXPECT_FALSE(hud->ShowBlackbarsEx(caller, "Called"));
    EXPECT_TRUE(bars->IsVisible());
    EXPECT_FALSE(hud->AreBlackbarsHidden());
    EXPECT_FALSE(hud->IsActive());
    LetTheBarsMove();
    EXPECT_FALSE(hud->HideBlackbarsEx(caller, "Called"));
    EXPECT_FALSE(bars->IsVisible());
    EXPECT_TRUE(hud->IsActive());
    LetTheBarsMove();
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "the caller's function is never called";

    // Without the widget nothing happens at all.
    const auto bare = Make<CHUD>("Bare");
    // Switched off by hand first, then on again below: in both cases the bars call has to leave
    // the HUD's input state as it finds it.
    bare->Deactivate();
    EXPECT_FALSE(bare->ShowBlackbarsEx(caller, "Called"));
    // The hidden state does not turn either, so a widget set later would still get its first show.
    EXPECT_TRUE(bare->AreBlackbarsHidden());
    EXPECT_FALSE(bare->IsActive());
    bare->Activate();
    EXPECT_FALSE(bare->HideBlackbarsEx(caller, "Called"));
    EXPECT_TRUE(bare->IsActive());
}

// The point (20, 20) lies on the menu of 100 by 50, so the search finds the menu whenever the HUD
// lets input through and nothing while it does not.
TEST_P(BarsTest, TheHudTakesNoInputWhileTheBarsShow) {
    const auto scene = Make<CHierarchyObject2D>("HUDScene");
    const auto hud = MakeHudWithBars(true, true, scene);
    const auto menu = Make<CWidget>("Menu", hud);
    menu->SetWidth(100.0f);
    menu->SetHeight(50.0f);
    const auto target = [&] {
        bool found = false;
        return scene->FindInputTarget({20.0f, 20.0f}, false, found);
    };
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(target(), menu);
    hud->ShowBlackbars();
    EXPECT_FALSE(hud->IsActive());
    // Being inactive shows in both flags: input refused and the object not enabled.
    EXPECT_TRUE(hud->IsNoInput());
    EXPECT_FALSE(hud->IsEnabled());
    EXPECT_EQ(target(), nullptr);
    LetTheBarsMove();
    EXPECT_FALSE(hud->IsActive()) << "still off once the bars are in";
    hud->HideBlackbars();
    // Input returns as the hide begins, without waiting for the bars to be gone.
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(target(), menu);

    // Scripts switch it through its registered functions.
    const auto button = Make<CWidget>("Button");
    ASSERT_TRUE(button->ConnectTrigger("OnClick", hud, "Deactivate", false));
    button->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_FALSE(hud->IsActive());
    // The first connection has to go before the second is made, or one click would run both
    // Deactivate and Activate.
    ASSERT_TRUE(button->DisconnectTrigger("OnClick", hud, "Deactivate"));
    ASSERT_TRUE(button->ConnectTrigger("OnClick", hud, "Activate", false));
    button->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_TRUE(hud->IsActive());
    // Triggers and scripts look these up by name, so renaming one breaks connections stored in
    // data without any compile error.
    for (const char* name : {"SetActive", "ShowBlackbars", "HideBlackbars", "HideMgButtons", "EnableSkipMinigameButton",
                             "OnBlackbarsShown", "OnBlackbarsHidden", "PlayerPushedSkipButton",
                             "PlayerPushedMgGuidelines"})
        EXPECT_TRUE(hud->FindFunction(name)) << name;
}

// The wiping belongs to the hide call itself and not to the scenario's end, so it is checked
// without running a frame.
TEST_P(BarsTest, AHideWipesEveryLabelOnTheBarsWithOrWithoutItsScenario) {
    for (const bool withScenario : {true, false}) {
        SCOPED_TRACE(withScenario ? "with a hide scenario" : "without one");
        const auto hud = MakeHudWithBars(true, withScenario);
        hud->ShowBlackbars();
        LetTheBarsMove();
        // The text has to survive the show and its end; otherwise the check after the hide would
        // prove nothing.
        EXPECT_EQ(subtitle->GetText(), "SUBTITLE_KEY");
        hud->HideBlackbars();
        for (const auto& label : {bars, subtitle}) {
            SCOPED_TRACE(label->GetName());
            EXPECT_EQ(label->GetText(), "");
            // Translation is switched off too, so the empty text is plain text and not a key to
            // look up; for the subtitle this undoes what setting a key switched on.
            EXPECT_FALSE(label->IsTranslateText());
        }
        // Takes the round's HUD and its bars out before the next round builds a new set under the
        // same names.
        hierarchy->DeleteObject(hud);
    }
}

// If the first round left its connections behind, the second would log "called" twice. The count
// goes from 2 to 0 at each end, so every round begins clean.
TEST_P(BarsTest, AfterTheShownCallbackASecondShowCallsBackOnceNotTwice) {
    const auto hud = MakeHudWithBars(true, true);
    const auto caller = Make<CBarsCallback>("Caller");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(hud->ShowBlackbarsEx(caller, "Called"));
        EXPECT_EQ(EndConnections(showBars), 2);
        LetTheBarsMove();
        EXPECT_EQ(TakeLog(), GameKitLog{"called"});
        EXPECT_EQ(EndConnections(showBars), 0) << "the HUD's own end took every connection";
        // The hide has its own scenario and its own two connections, which are cleared in the same
        // way at its end.
        EXPECT_TRUE(hud->HideBlackbarsEx(caller, "Called"));
        LetTheBarsMove();
        EXPECT_EQ(TakeLog(), GameKitLog{"called"});
        EXPECT_EQ(EndConnections(hideBars), 0);
    }
}

TEST_P(BarsTest, TheRequestedHideHappensAtTheNextEnterAndClearsItself) {
    const auto hud = MakeHudWithBars(true, true);
    // An enter without a request, on bars that are already hidden, changes nothing.
    hud->OnEnter();
    EXPECT_TRUE(hud->AreBlackbarsHidden());
    hud->ShowBlackbars();
    // Just sets a flag; the bars stay until the next OnEnter reads it.
    hud->RequestHideBlackbarsOnEnter();
    EXPECT_TRUE(hud->IsHideBlackbarsOnEnterRequested());
    EXPECT_FALSE(hud->AreBlackbarsHidden()) << "not before the enter";
    hud->OnEnter();
    EXPECT_TRUE(hud->AreBlackbarsHidden());
    EXPECT_TRUE(hideBars->IsPlaying());
    // Cleared by the enter that used it, so bars shown afterwards survive the following enter.
    EXPECT_FALSE(hud->IsHideBlackbarsOnEnterRequested());
    // Through the game services' name as well, and taken back.
    IGameHud& service = *hud;
    service.ShowBlackbars();
    service.SetHideBlackbarsOnEnterLocation(true);
    // Taking the request back before the enter leaves the bars showing, which the check after
    // OnEnter confirms; they then need an explicit hide.
    service.SetHideBlackbarsOnEnterLocation(false);
    hud->OnEnter();
    EXPECT_FALSE(hud->AreBlackbarsHidden());
    service.HideBlackbars();
    EXPECT_TRUE(hud->AreBlackbarsHidden());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarsTest, ::testing::Values(HierarchyKind::Play), HierarchyKindName);

class BarsSaveTest : public HudFixture {};

// Each field is moved away from its starting value before saving: tutorial skipped becomes true,
// bars hidden goes from true to false, and the request becomes true. A field lost on the way would
// come back with its default and be noticed.
TEST_P(BarsSaveTest, TheThreeRunTimeFieldsComeBackThroughTheSavedGame) {
    const auto hud = MakeHudWithBars(false, false);
    for (const char* name : {"Tutorial skipped", "Blackbars are hidden", "Hide Blackbars EnterLocation"}) {
        const std::shared_ptr<CClassField> field = hud->GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        // The fields must carry this flag as well as exist; the round trip below then checks their
        // values.
        EXPECT_NE(field->GetFlags() & kFieldFlagReported, 0u) << name;
    }
    EXPECT_TRUE(hud->FindProperty("Tutorial skipped", "")->SetBool(true));
    hud->ShowBlackbars();
    hud->RequestHideBlackbarsOnEnter();
    // The save needs a way to make XML nodes, which is lent to the core for this test and taken
    // back after the copies are cleared.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "HUD",
                               {"Tutorial skipped", "Blackbars are hidden", "Hide Blackbars EnterLocation",
                                "Blackbars widget"},
                               [&copies] {
                                   // The vector keeps each copy alive after this function has
                                   // returned, so the comparison can still read it. The copies are
                                   // cleared afterwards, while the core is still set up.
                                   copies.push_back(CreateHierarchy(false, false));
                                   return copies.back();
                               });
    for (const auto& copy : copies)
        copy->Clear();
    core.createXml = nullptr;
    const std::shared_ptr<IProperty> hidden = hud->FindProperty("Blackbars are hidden", "");
    // Read from the HUD that was saved: false is written as "0", and saving has not changed the
    // running state.
    EXPECT_EQ(hidden->GetText(), "0");
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarsSaveTest, ::testing::Values(HierarchyKind::Play), HierarchyKindName);

} // namespace
} // namespace hud
} // namespace Velto::Test
