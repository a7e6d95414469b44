// The HUD's modes and the minigame controls: the switch and what each mode's enter and leave
// do to the inventory bar and the item list, the skip button's waiting time (restored,
// completed, its end making the button usable), the buttons' leave with and without the
// show-skip scenario, the hint button going the other way, the help text, and the two clicks
// with and without a skip question and a minigame.
#include "game/hidden_objects/ihos_list.h"
#include "game/hud/hud.h"

#include "game/hud/hud_modes.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project_peers.h"
#include "game/zoom/popup_switcher.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "scene/typed_keys.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/targets/project_targets.h"
#include "support/game_kit.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// A minigame as the HUD reaches it: its skip requests and guidelines toggles, logged.
class CModesMinigame : public CHierarchyObject, public IMinigamePeer {
public:
    // The type info accessors are declared here and not defined in the class body; the
    // VELTO_RTTI_CLASS line after the class ties them to the registered name.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Nothing is registered, so scripts and properties see no members of this class; the tests set
    // the guidelines flag directly from C++.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void RequestSkip() override { Line("skip requested"); }
    // The opener's name goes into the log, so a test can tell whether the HUD handed over the
    // button that was clicked or another object.
    void ToggleGuidelines(const std::shared_ptr<CHierarchyObject>& opener) override {
        Line("guidelines toggled by " + NameOf(opener));
    }
    bool HasGuidelines() const override { return guidelines; }
    // Whether its data names a guidelines popup.
    bool guidelines = true;

private:
    // Does nothing when no kit log is active, so the minigame may also be used outside a running
    // test body.
    static void Line(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};
VELTO_RTTI_CLASS(CModesMinigame, CHierarchyObject, "CTestModesMinigame", 0);

// The skip question as the HUD hands it the minigame and shows it.
class CModesSkipQuestion : public CHierarchyObject, public ISkipMinigameDialogPeer, public IProjectDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Comes before Show in the HUD's skip click: Show writes the name of whatever is held at that
    // moment, so the log line also proves the order of the two calls.
    void SetMinigame(const std::shared_ptr<CHierarchyObject>& minigame) override { held = minigame; }
    // The fade time is cut to five characters to keep the log line stable: 0.125 becomes
    // "0.125000" and is logged as "0.125".
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("question shown over " + std::string(over ? "the scene" : "nothing") + " after " +
                           std::to_string(fadeSeconds).substr(0, 5) + " holding " + NameOf(held.lock()));
    }
    void Hide(bool, float) override {}
    bool ClosesOnBackKey() const override { return true; }
    bool ClosesOnEnterKey() const override { return true; }
    bool PausesGame() const override { return true; }

    // Weak, so a question that stays around does not keep the minigame alive; once the minigame is
    // gone, lock() gives null.
    std::weak_ptr<CHierarchyObject> held;
};
VELTO_RTTI_CLASS(CModesSkipQuestion, CHierarchyObject, "CTestModesSkipQuestion", 0);

namespace {

// The project as the skip click asks it: its dialog for the current content and its scene.
class ModesProjectOwner : public FakeHierarchyOwner, public IProjectTarget, public IMinigameHost {
public:
    // The answers from here on are the plainest ones the interfaces accept. The two that matter to
    // the skip click are FindDialogForContent and GetCurrentScene.
    bool IsCE() override { return false; }
    int GetCurrentNodeKind() const override { return 0; }
    bool IsInMainMenu() const override { return false; }
    std::shared_ptr<CHierarchy> GetHierarchyOfNode(const std::shared_ptr<CHierarchyObject>&) const override {
        return nullptr;
    }
    void RequestPlay(const std::shared_ptr<CHierarchyObject>&) override {}
    // Answers for the HUD's own skip question class name and gives null for other names. While the
    // question field is unset or its object is gone the answer is null as well, which is how a
    // test chooses between asking the player and asking the minigame directly.
    std::shared_ptr<CHierarchyObject> FindDialogForContent(const std::string& className) const override {
        return className == CHUD::kSkipQuestionClass ? question.lock() : nullptr;
    }
    int GetGameContentType() const override { return 0; }
    bool StartFastForward(const std::shared_ptr<CHierarchyObject>&, bool) override { return false; }
    std::uint32_t GetGameContentValue() const override { return 0; }
    std::shared_ptr<CHierarchy> GetCurrentScene() const override { return scene.lock(); }
    void RequestSave() override {}

    // Both are weak, so the project answers with objects that the test and its fixture own and
    // does not prolong their lives.
    std::weak_ptr<CHierarchyObject> question;
    std::weak_ptr<CHierarchy> scene;
};

// Logs the showing and hiding of the hint button and ignores the rest. The tests create it as a
// local after MakeControls, so the log starts with what the test itself does and the object is
// gone before TearDown.
class ModesHints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    void SetHintButtonShown(bool shown) override { log.push_back(shown ? "hint button in" : "hint button out"); }
};

// Sets an object reference the way stored data does, by GUID; a null target writes the empty GUID.
// The assertions leave this helper only, so after a failure the calling test runs on.
void SetReference(CHierarchyObject& object, const char* name, const CHierarchyObject* target) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
}

class HudModesTest : public GameKit {
protected:
    // The project has to be the hierarchy's owner and know its scene before a HUD exists. The HUD
    // is made but not loaded here, because each test first sets its references and then calls
    // OnLoaded.
    void SetUp() override {
        CIHOSInventory::StaticClassInfo();
        CModesMinigame::StaticClassInfo();
        CModesSkipQuestion::StaticClassInfo();
        GameKit::SetUp();
        project = std::make_shared<ModesProjectOwner>();
        project->AttachSelf(project, KYVE_GUID{{0x0D0D0D0Du, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
        owner = project;
        hierarchy->SetOwner(project);
        project->scene = hierarchy;
        hud = Make<CHUD>("HUD");
    }
    // The hierarchy is emptied while the kit is still up, so the objects go before the things the
    // kit takes down.
    void TearDown() override {
        hierarchy->Clear();
        GameKit::TearDown();
    }
    // A scenario of one second over a track with two keys.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name) {
        // The scenario hangs under the HUD and is tied to a role only by the reference the caller
        // sets afterwards.
        auto scenario = Make<CScenario>(name, hud);
        auto track = Make<CTrack>("Track", scenario);
        for (const float time : {0.0f, 1.0f})
            Make<CKeyFloat>("Key", track)->SetTimeOffset(time);
        // Must follow the keys: the duration is worked out from those already on the track, here 0
        // and 1, which gives one second. The progress scenario is later stretched from that second
        // to the skip time.
        scenario->ComputeDuration();
        return scenario;
    }
    // The skip parent with its button, the progress scenario and, when asked, the show-skip
    // scenario, the guidelines button, the help scenario and its label.
    void MakeControls(bool showSkip, bool guidelinesButton, bool help) {
        // Parent and guidelines button begin hidden, so that a test seeing them visible knows the
        // HUD showed them. What is not asked for stays null in the fixture and unset in the HUD,
        // which sends the HUD down its other path.
        skipParent = Make<CHierarchyObject2D>("Skip parent", hud);
        skipParent->Hide();
        skipButton = Make<CWidget>("Skip", skipParent);
        progress = MakeScenario("Progress");
        SetReference(*hud, "MG Skip parent", skipParent.get());
        SetReference(*hud, "MG Skip button", skipButton.get());
        SetReference(*hud, "MG Progress Bar Scenario", progress.get());
        // With this scenario a leave has something to play backward before the parent is hidden;
        // without it the parent is hidden within the call.
        if (showSkip) {
            showSkipScenario = MakeScenario("Show skip");
            SetReference(*hud, "Show Skip Scenario", showSkipScenario.get());
        }
        if (guidelinesButton) {
            guidelines = Make<CWidget>("Guidelines", hud);
            guidelines->Hide();
            SetReference(*hud, "MG guidelines button", guidelines.get());
            switcher = Make<CPopupSwitcher>("Guidelines switcher", hud);
            SetReference(*hud, "MG guidelines popup switcher", switcher.get());
        }
        if (help) {
            helpScenario = MakeScenario("Show help");
            helpLabel = Make<CLabel>("Help", hud);
            SetReference(*hud, "Show Help Scenario", helpScenario.get());
            SetReference(*hud, "Help Label", helpLabel.get());
        }
        // Last on purpose: the load connects the clicks of the buttons it finds through the
        // references set above.
        hud->OnLoaded();
    }
    // Goes through the registered property, so it also checks that data can reach the setting
    // under this name.
    void SetRestoreSkipTime(bool on) {
        const std::shared_ptr<IProperty> property = hud->FindProperty("Restore Skip Time", "");
        ASSERT_TRUE(property);
        ASSERT_TRUE(property->SetBool(on));
    }
    // Rounds down to whole frames and adds one, so at least the asked time passes. With a frame of
    // 1/64 second, for instance, 0.6 seconds is 38.4 frames and 39 are run.
    void Seconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrameTime) + 1); }

    std::shared_ptr<ModesProjectOwner> project;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CHierarchyObject2D> skipParent;
    std::shared_ptr<CWidget> skipButton;
    std::shared_ptr<CScenario> progress;
    std::shared_ptr<CScenario> showSkipScenario;
    std::shared_ptr<CWidget> guidelines;
    std::shared_ptr<CPopupSwitcher> switcher;
    std::shared_ptr<CScenario> helpScenario;
    std::shared_ptr<CLabel> helpLabel;
};

// The types are 0 for the inventory, 1 for the minigame, 2 for the hidden-object mode and 3 for
// the interactive one. The bar is expected to be out of the way in every mode but 0.
TEST_F(HudModesTest, TheSwitchAnswersForTheFourTypesAndTheInventoryModeHidesAndRevealsTheBar) {
    const auto bar = Make<CInventory>("Inventory");
    ASSERT_EQ(CInventory::GetInstance(), bar);
    // The bar gets a full-hide scenario of its own, though the rows read the bar's hidden state
    // right after the switch and run no frames in between.
    const auto hideEffect = Make<CScenario>("Full hide", bar);
    SetReference(*bar, "Full Hide effect scenario", hideEffect.get());
    hud->OnLoaded();
    ASSERT_EQ(hud->GetHudModeType(), 0) << "the inventory mode from the start";
    ASSERT_FALSE(bar->IsInventoryHidden());

    struct Row {
        const char* name;
        int type;
        bool answer;
        int currentAfter;
        bool barHiddenAfter;
    };
    // The rows build on each other, since each starts in the mode the previous one left. After the
    // fourth row the current type is 2, so the fifth tests a repeated request: it answers true and
    // changes nothing. Reordering them changes what they test.
    const Row rows[] = {
        {"the current type again: neither leave nor enter", 0, true, 0, false},
        {"a type above the four", 4, false, 0, false},
        {"a negative type", -1, false, 0, false},
        {"the hidden-object mode: the inventory mode leaves", 2, true, 2, true},
        {"the hidden-object mode again", 2, true, 2, true},
        {"the interactive hidden-object mode", 3, true, 3, true},
        {"back to the inventory: it enters", 0, true, 0, false},
        {"the minigame mode", 1, true, 1, true},
        {"an unknown type changes nothing in the minigame mode either", 7, false, 1, true},
        {"the inventory once more", 0, true, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The answer tells whether the type is known, not whether anything changed: 0 while in 0
        // is true, 7 while in 1 is false and leaves type 1 in place.
        EXPECT_EQ(hud->SetHudMode(row.type, 0), row.answer);
        EXPECT_EQ(hud->GetHudModeType(), row.currentAfter);
        EXPECT_EQ(bar->IsInventoryHidden(), row.barHiddenAfter);
    }
}

// Two lists are made so that the test can tell "the first one found" from "all of them"; the order
// in which they are made decides which is first.
TEST_F(HudModesTest, LeavingTheInteractiveHiddenObjectModeHidesOnlyTheFirstItemList) {
    const auto first = Make<CIHOSInventory>("First list");
    const auto second = Make<CIHOSInventory>("Second list");
    hud->OnLoaded();
    ASSERT_TRUE(hud->SetHudMode(3, 0));
    EXPECT_TRUE(first->IsVisible()) << "entering does nothing";
    // The list is hidden by the leave of mode 3 and not by the enter of mode 0, whose own work
    // concerns the inventory bar.
    ASSERT_TRUE(hud->SetHudMode(0, 0));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
}

// The start is the smaller of the saved time and the skip time less 0.5: with a skip time of 10, a
// saved 12 starts at 9.5 and a saved 4 at 4. The half second leaves the progress an end to reach,
// and that end is what makes the button usable.
TEST_F(HudModesTest, ARestoredSkipProgressStaysHalfASecondBelowTheSkipTime) {
    MakeControls(false, false, false);
    struct Row {
        const char* name;
        bool restore;
        float saved;
        float start;
    };
    const Row rows[] = {
        {"saved beyond the skip time", true, 12.0f, 9.5f},
        {"saved within it", true, 4.0f, 4.0f},
        {"nothing saved", true, 0.0f, 0.0f},
        {"without the restore", false, 12.0f, 0.0f},
    };
    const auto minigame = Make<CModesMinigame>("Game");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetRestoreSkipTime(row.restore);
        // The skip time comes first, the saved progress last. The restore setting is read on this
        // call, so it has to be set before it.
        hud->EnterMinigameMode(10.0f, minigame, row.saved);
        EXPECT_FLOAT_EQ(progress->GetDuration(), 10.0f) << "the keys rescaled to the skip time";
        EXPECT_TRUE(progress->IsPlaying());
        EXPECT_FLOAT_EQ(hud->GetSkipProgressTime(), row.start);
        // Going back to the inventory mode is the leave under test and also clears the way for the
        // next row, which needs a fresh enter.
        hud->SetInventoryMode(0);
        EXPECT_FALSE(progress->IsPlaying()) << "the leave stops it";
        EXPECT_EQ(hud->GetCurrentMinigame(), nullptr) << "and forgets the minigame";
    }
}

// The wait is two seconds. The parent shows from the start, while its button refuses input until
// the progress scenario has run out.
TEST_F(HudModesTest, TheSkipButtonTakesInputOnlyOnceTheWaitingTimeIsOver) {
    MakeControls(true, false, false);
    const auto minigame = Make<CModesMinigame>("Game");
    hud->EnterMinigameMode(2.0f, minigame, 0.0f);
    EXPECT_EQ(hud->GetCurrentMinigame(), minigame);
    EXPECT_EQ(hud->GetMinigame(), minigame) << "the minigame base's name for it";
    EXPECT_TRUE(skipParent->IsVisible());
    EXPECT_TRUE(skipButton->IsNoInput());
    Seconds(1.0f);
    EXPECT_TRUE(skipButton->IsNoInput()) << "half way";
    // Seconds may run up to a frame more than asked, hence the tolerance of two frames around one
    // second.
    EXPECT_NEAR(hud->GetSkipProgressTime(), 1.0f, 2 * kFrameTime);
    Seconds(1.1f);
    // About 2.1 seconds have now passed, beyond the two of the skip time, so the scenario's end
    // has fired and its connection has lifted the input block.
    EXPECT_FALSE(skipButton->IsNoInput()) << "the progress scenario's end";

    // The developer keys' completion does the same at once; a skip disables it again.
    hud->DisableSkipMinigameButton();
    // The mode has to be left before the same minigame can be entered afresh; the new enter blocks
    // the button again, whatever the first round did to it.
    hud->SetInventoryMode(0);
    hud->EnterMinigameMode(2.0f, minigame, 0.0f);
    EXPECT_TRUE(skipButton->IsNoInput());
    hud->CompleteSkipProgress();
    EXPECT_FALSE(skipButton->IsNoInput());
    EXPECT_FLOAT_EQ(hud->GetSkipProgressTime(), 2.0f);
    // Both getters answer in seconds, so a finished wait of two seconds reads 2.0 and not a share
    // of 1.
    EXPECT_FLOAT_EQ(hud->GetSkipProgress(), 2.0f);
}

// An instant leave does in the call itself what an ordinary one does at the end of the backward
// scenario: hide the parent and start fading the guidelines button.
TEST_F(HudModesTest, AnInstantLeaveHidesTheButtonsWithinTheCallAndAnOrdinaryOneWhenTheScenarioEnds) {
    MakeControls(true, true, false);
    const auto minigame = Make<CModesMinigame>("Game");
    for (const bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant" : "ordinary");
        // Five seconds of skip time are far more than the 0.6 that follow, so the end of the
        // progress does not mix into the test.
        hud->EnterMinigameMode(5.0f, minigame, 0.0f);
        // This moment lies between two ends: the show-skip scenario lasts one second and is still
        // running, while the button's half-second fade is over. The leave thus interrupts the one
        // and finds the other at rest.
        Seconds(0.6f);
        ASSERT_TRUE(showSkipScenario->IsPlaying()) << "still coming in";
        ASSERT_FALSE(guidelines->IsFading()) << "faded in";
        hud->SetNormalMode(instant);
        EXPECT_EQ(hud->GetHudModeType(), 0);
        // After an ordinary leave the mode is already 0, yet the parent is still on screen until
        // the backward scenario ends.
        EXPECT_EQ(skipParent->IsVisible(), !instant);
        EXPECT_EQ(guidelines->IsFading(), instant) << "the guidelines button fades as the parent goes";
        // The backward scenario takes a second, the fade half a second more.
        Seconds(1.6f);
        // Both ways arrive at the same state, which also gives the second round a clean start.
        EXPECT_FALSE(skipParent->IsVisible());
        EXPECT_FALSE(guidelines->IsVisible());
    }
}

TEST_F(HudModesTest, WithoutTheShowSkipScenarioALeaveHidesTheParentAndFadesTheGuidelinesButtonAtOnce) {
    MakeControls(false, true, false);
    ModesHints hints(log);
    const auto minigame = Make<CModesMinigame>("Game");
    hud->EnterMinigameMode(5.0f, minigame, 0.0f);
    EXPECT_TRUE(skipParent->IsVisible());
    // The parent appears at once, but the guidelines button fades in, so it is checked again after
    // 0.6 seconds, when the fade is over.
    EXPECT_TRUE(guidelines->IsFading());
    Seconds(0.6f);
    EXPECT_TRUE(guidelines->IsVisible());
    EXPECT_FALSE(guidelines->IsFading());
    hud->SetInventoryMode(0);
    // The parent goes without any frame being run; the guidelines button stays visible until its
    // fade out has finished.
    EXPECT_FALSE(skipParent->IsVisible());
    EXPECT_TRUE(guidelines->IsFading());
    Seconds(0.6f);
    EXPECT_FALSE(guidelines->IsVisible());
    // One line for the enter and one for the leave: the hint button goes out when the minigame
    // buttons come and returns when they go.
    EXPECT_EQ(TakeLog(), (GameKitLog{"hint button out", "hint button in"})) << "the opposite of the buttons";
}

// The plain minigame comes a second time after the guided one, to show that a button brought in
// earlier does not reappear for a minigame without guidelines.
TEST_F(HudModesTest, OnlyAMinigameWithGuidelinesBringsTheGuidelinesButton) {
    MakeControls(false, true, false);
    ModesHints hints(log);
    const auto plain = Make<CModesMinigame>("Plain");
    // Has to be changed before the enter, where the HUD decides whether to bring the button in.
    plain->guidelines = false;
    const auto guided = Make<CModesMinigame>("Guided");
    for (const auto& minigame : {plain, guided, plain}) {
        SCOPED_TRACE(minigame->GetName());
        hud->EnterMinigameMode(5.0f, minigame, 0.0f);
        Seconds(0.6f);
        EXPECT_TRUE(skipParent->IsVisible());
        EXPECT_EQ(guidelines->IsVisible(), minigame->guidelines);
        hud->SetInventoryMode(0);
        Seconds(0.6f);
        EXPECT_FALSE(guidelines->IsVisible());
        // Taking the log empties it, so each round sees its own two lines. The hint button follows
        // the minigame controls even for the plain minigame, whose guidelines button stays hidden.
        EXPECT_EQ(TakeLog(), (GameKitLog{"hint button out", "hint button in"})) << "the hint button goes either way";
    }
}

TEST_F(HudModesTest, WithoutAGuidelinesButtonTheHintButtonIsLeftAlone) {
    MakeControls(false, false, false);
    ModesHints hints(log);
    // Called directly, without a minigame or a mode switch. What decides about the hint button is
    // whether the HUD refers to a guidelines button, not whether that button is shown.
    hud->SetMgButtonsVisible(true);
    EXPECT_TRUE(skipParent->IsVisible());
    hud->HideMgButtons();
    EXPECT_FALSE(skipParent->IsVisible());
    EXPECT_TRUE(TakeLog().empty());
}

// Connections add up if they are made again without a check, and two on one click would request
// the skip twice. The counts therefore have to stay at one over repeated loads and entries.
TEST_F(HudModesTest, LoadsAndEntriesConnectTheButtonsAndTheProgressOnce) {
    MakeControls(true, true, false);
    const auto connections = [](const std::shared_ptr<CHierarchyObject>& object, const char* trigger) {
        const std::shared_ptr<CTrigger> found = object->FindTrigger(trigger);
        // A trigger that cannot be found counts as no connection, so a missing trigger fails the
        // comparison with 1 and does not crash the test.
        return found ? found->GetConnectionCount() : 0;
    };
    // A saved game keeps the load's connections; the next load finds them there.
    hud->OnLoaded();
    // With the load at the end of MakeControls this is the third one.
    hud->OnLoaded();
    EXPECT_EQ(connections(skipButton, "OnClick"), 1);
    EXPECT_EQ(connections(guidelines, "OnClick"), 1);
    const auto minigame = Make<CModesMinigame>("Game");
    // Each round connects the progress's end on the enter and the show-skip scenario's end on the
    // leave. No frames run in between, so neither end fires and nothing is removed by firing.
    for (int entry = 0; entry < 3; ++entry) {
        hud->EnterMinigameMode(1.0f, minigame, 0.0f);
        hud->SetInventoryMode(0);
    }
    EXPECT_EQ(connections(progress, "OnEnd"), 1);
    EXPECT_EQ(connections(showSkipScenario, "OnEnd"), 1) << "the last leave's";
    // The click is still connected after the leave, but no minigame is current, so the handler has
    // nobody to ask.
    skipButton->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_TRUE(TakeLog().empty());
    hud->EnterMinigameMode(1.0f, minigame, 0.0f);
    skipButton->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_EQ(TakeLog(), (GameKitLog{"skip requested"})) << "one click, one request";
}

TEST_F(HudModesTest, TheHelpTextNeedsItsScenarioAndForAShowItsLabel) {
    MakeControls(false, false, false);
    EXPECT_FALSE(hud->SetMgHelp(true, "HELP_KEY")) << "no scenario";
    std::string text;
    // A missing label answers false and is not an error.
    EXPECT_FALSE(hud->GetHelpLabelText(text));

    helpScenario = MakeScenario("Show help");
    // Set after the load and still found by the next call, so the help scenario and label can be
    // exchanged at run time without loading the HUD again.
    SetReference(*hud, "Show Help Scenario", helpScenario.get());
    // False here means that no text was set; it does not mean that nothing happened, as the next
    // check shows.
    EXPECT_FALSE(hud->SetMgHelp(true, "HELP_KEY")) << "no label";
    EXPECT_TRUE(helpScenario->IsPlaying()) << "the scenario plays all the same";
    EXPECT_TRUE(hud->SetMgHelp(false, "")) << "a hide needs no label";
    // One scenario serves both directions, and its forward bit tells a show from a hide.
    EXPECT_FALSE(helpScenario->HasBit(CScenario::kForward)) << "a hide plays backward";

    helpLabel = Make<CLabel>("Help", hud);
    SetReference(*hud, "Help Label", helpLabel.get());
    // Stands for a show with this key: the scenario turns forward again, and the label gives back
    // the key itself, not a translation.
    hud->SetHelpText("HELP_KEY");
    EXPECT_TRUE(helpScenario->HasBit(CScenario::kForward));
    ASSERT_TRUE(hud->GetHelpLabelText(text));
    EXPECT_EQ(text, "HELP_KEY");
}

// Three states of the same click are walked through in order: no minigame, a minigame without a
// question, and a minigame with one.
TEST_F(HudModesTest, TheSkipClickAsksTheQuestionWhenThereIsOneElseTheMinigame) {
    MakeControls(false, true, false);
    const auto minigame = Make<CModesMinigame>("Game");

    skipButton->FireTriggerWithArg("OnClick", vec2{});
    guidelines->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_TRUE(TakeLog().empty()) << "without a current minigame both clicks do nothing";

    hud->EnterMinigameMode(1.0f, minigame, 0.0f);
    skipButton->FireTriggerWithArg("OnClick", vec2{});
    guidelines->FireTriggerWithArg("OnClick", vec2{});
    // The opener handed to the minigame is the popup switcher the HUD refers to, not the button
    // that was clicked.
    EXPECT_EQ(TakeLog(), (GameKitLog{"skip requested", "guidelines toggled by Guidelines switcher"}));

    const auto question = Make<CModesSkipQuestion>("Skip question");
    // From here the project has a dialog to offer. The skip click then shows it holding the
    // minigame, and no "skip requested" line appears, since the decision is left to the question.
    project->question = question;
    skipButton->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_EQ(TakeLog(), (GameKitLog{"question shown over the scene after 0.125 holding Game"}));

    hud->SetInventoryMode(0);
    skipButton->FireTriggerWithArg("OnClick", vec2{});
    EXPECT_TRUE(TakeLog().empty()) << "the leave forgot the minigame";
}

} // namespace
} // namespace Velto::Test
