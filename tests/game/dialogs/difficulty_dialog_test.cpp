// The difficulty dialogs: the level dialog's selection from the profile, its boxes and
// custom widgets, the accept paths before and in a game and from the options, the cancel
// that writes nothing; the play-game difficulty dialog's start from the profile and its
// write after the "OnAccept" trigger; the content dialog's choice before its accept.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/difficulty_level_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/profiles/profile.h"
#include "game/project/project_constants.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "scene/base_scene_2d.h"
#include "support/hierarchy_doubles.h"
#include "widgets/checkbox.h"
#include "widgets/toggle_button.h"

namespace Velto::Test {

// Logs the active profile's level when it runs as an action or is called by a trigger.
class CProfileReadingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Makes Read reachable by name, which lets the tests connect it to a trigger with the string
    // "Read".
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("Read", &CProfileReadingAction::Read));
        return true;
    }
    // Read ignores its argument, so running from an action list and being called by a trigger log
    // the same kind of line.
    bool Execute() override {
        Read({});
        return true;
    }
    void Read(const SEventCallInfo&) {
        // The level is read at the moment of the call, so the logged number tells whether the
        // dialog had already written its choice by then. Without a manager or an active profile
        // the line ends in "none".
        const std::shared_ptr<CProfileManager> manager = GetProfileManager();
        const std::shared_ptr<CProfile> profile = manager ? manager->GetActiveProfile() : nullptr;
        StandInLog().push_back(GetName() + " reads " + (profile ? std::to_string(profile->GetDifficulty()) : "none"));
    }
};

VELTO_RTTI_CLASS(CProfileReadingAction, CActionLogic, "CTestProfileReadingAction", 0);

namespace {

using Lines = std::vector<std::string>;

// Each level's box checked and label visible, Casual first.
struct SLevelState {
    // The index is the position of the level's widgets and not the stored value: the third entry
    // belongs to the stored level 3, and the value 2 has no entry.
    std::array<bool, 3> checked;
    std::array<bool, 3> shown;
    bool operator==(const SLevelState&) const = default;
};

// Gives a failed comparison a readable form. The third level alone, checked and with its label
// visible, prints as "--x --v".
std::ostream& operator<<(std::ostream& out, const SLevelState& state) {
    for (bool on : state.checked)
        out << (on ? 'x' : '-');
    out << ' ';
    for (bool on : state.shown)
        out << (on ? 'v' : '-');
    return out;
}

// Covers both kinds of box the dialogs are built with. A null widget or one of another class
// counts as off, because the casts then give null.
bool IsOn(const std::shared_ptr<CWidget>& widget) {
    if (const auto* box = dynamic_cast<const CCheckbox*>(widget.get()))
        return box->IsChecked();
    if (const auto* toggle = dynamic_cast<const CToggleButton*>(widget.get()))
        return toggle->IsToggled();
    return false;
}

class DifficultyDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        profile = profiles->Activate("Player");
    }

    // The level's widgets under the dialog: boxes of the class, labels, custom widgets when asked.
    void Build(const std::shared_ptr<CHierarchy>& tree, const std::shared_ptr<CDialog>& dialog,
               SDifficultyWidgets& levels, const std::string& boxClass, bool custom) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string level = std::to_string(k);
            // The fixture's arrays are overwritten with each build, so State and the clicks
            // through boxes refer to the dialog built last.
            boxes[k] = Add<CWidget>(tree, "Box " + level, boxClass, dialog);
            labels[k] = Add<CWidget>(tree, "Label " + level, "CWidget", dialog);
            levels.boxes[k] = boxes[k];
            levels.labels[k] = labels[k];
            // Without custom widgets the dialog's customInputs stay as they are, and it is this
            // difference that decides whether the boxes themselves take the player's input.
            if (custom) {
                customs[k] = Add<CWidget>(tree, "Custom " + level, "CWidget", dialog);
                levels.customInputs[k] = customs[k];
            }
        }
    }
    SLevelState State() const {
        SLevelState state{};
        for (std::size_t k = 0; k < 3; ++k) {
            state.checked[k] = IsOn(boxes[k]);
            state.shown[k] = labels[k]->IsVisible();
        }
        return state;
    }
    // An action list of the dialog with one profile reader named "<group> reads".
    void Readers(const std::shared_ptr<CDialog>& dialog, std::initializer_list<const char*> groups) {
        CHierarchy* tree = dialog->GetOwningHierarchy();
        // The reader gets the name of its group and Read adds the rest, so an entry looks like
        // "OnAccept reads 3".
        for (const char* group : groups) {
            const auto holder = tree->NewObject(group, "CHierarchyObject", dialog);
            ASSERT_TRUE(holder);
            ASSERT_TRUE(tree->NewObject(std::string(group), "CTestProfileReadingAction", holder));
        }
    }
    // Builds the dialog and fills its slots but does not call OnLoaded. A test that wants its
    // clicks to work has to call that first, because the widgets are wired there.
    std::shared_ptr<CDifficultyLevelDialog> LevelDialog(const std::string& name, bool custom = false,
                                                        const std::shared_ptr<CHierarchy>& tree = nullptr) {
        const auto dialog = MakeDialog<CDifficultyLevelDialog>(tree ? tree : dialogs, name, "CDifficultyLevelDialog");
        Build(tree ? tree : dialogs, dialog, dialog->levels, "CCheckbox", custom);
        ok = Add<CWidget>(tree ? tree : dialogs, "OK", "CWidget", dialog);
        cancel = Add<CWidget>(tree ? tree : dialogs, "Cancel", "CWidget", dialog);
        dialog->okWidget = ok;
        dialog->cancelWidget = cancel;
        dialog->widgetClickSound = "click";
        return dialog;
    }

    std::shared_ptr<CProfile> profile;
    std::array<std::shared_ptr<CWidget>, 3> boxes;
    std::array<std::shared_ptr<CWidget>, 3> labels;
    std::array<std::shared_ptr<CWidget>, 3> customs;
    std::shared_ptr<CWidget> ok;
    std::shared_ptr<CWidget> cancel;
    RecordingSoundHook sounds;
};

TEST_F(DifficultyDialogTest, TheLevelDialogShowsTheProfilesLevelAndOnlyItsLabel) {
    struct Case {
        std::int32_t stored;
        SLevelState shown;
    };
    // 2 is no level: the widgets stay as they were built (nothing checked, every label shown).
    const Case cases[] = {
        {3, {{false, false, true}, {false, false, true}}},
        {1, {{false, true, false}, {false, true, false}}},
        {0, {{true, false, false}, {true, false, false}}},
        {2, {{false, false, false}, {true, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        profile->SetDifficulty(c.stored);
        // Each case gets a new dialog with boxes of its own, so the value 2 is tested on widgets
        // that no earlier level has changed.
        const auto dialog = LevelDialog("Level " + std::to_string(c.stored));
        dialog->OnLoaded();
        dialog->Show(scene, 0.0f);
        EXPECT_EQ(State(), c.shown);
        EXPECT_EQ(dialog->difficulty, c.stored);
        // Before any game, OK keeps the stored value, 2 included.
        ok->MouseClick(0, {});
        EXPECT_EQ(profile->GetDifficulty(), c.stored);
        // Lets the fade-out started by OK finish, so the next dialog opens on an empty stack.
        Step(scene, 0.2f);
    }
}

TEST_F(DifficultyDialogTest, TheLevelBoxesAndCustomWidgetsSelectOneLevel) {
    profile->SetDifficulty(0);
    const auto plain = LevelDialog("Plain");
    plain->OnLoaded();
    plain->Show(scene, 0.0f);
    // Drops the sounds of the opening, so that the list checked below holds those of the two
    // clicks.
    sounds.played.clear();
    // The player unchecks the selected box: it is checked again at once.
    boxes[0]->MouseClick(0, {});
    EXPECT_EQ(State(), (SLevelState{{true, false, false}, {true, false, false}}));
    boxes[2]->MouseClick(0, {});
    EXPECT_EQ(State(), (SLevelState{{false, false, true}, {false, false, true}}));
    EXPECT_EQ(plain->difficulty, 3);
    // One sound for each click: checking the first box again by code adds none.
    EXPECT_EQ(sounds.played, (Lines{"click", "click"}));
    // Closes the first dialog at once. The build that follows replaces the fixture's widgets,
    // after which this dialog's boxes can no longer be reached through them.
    plain->Hide(true, 0.0f);

    const auto custom = LevelDialog("Custom", true);
    custom->OnLoaded();
    custom->Show(scene, 0.0f);
    // With custom widgets present the boxes just display the choice, so they must take no input.
    for (const auto& box : boxes)
        EXPECT_TRUE(box->IsNoInput());
    customs[1]->MouseClick(0, {});
    EXPECT_EQ(State(), (SLevelState{{false, true, false}, {false, true, false}}));
    EXPECT_EQ(custom->difficulty, 1);
    // Nothing but the custom widgets select: a box's own trigger reaches no function.
    EXPECT_EQ(boxes[2]->FindTrigger("OnCheckboxToggled"), nullptr);
}

TEST_F(DifficultyDialogTest, TheLevelDialogsOkRunsItsEventAndWritesAsTheGameAndTheOpenerSay) {
    struct Case {
        const char* what;
        const char* node;
        bool fromOptions;
        Lines log;
        std::int32_t written;
    };
    // The profile holds 0, the dialog is set to Expert.
    const Case cases[] = {
        {"before a game", "Main menu", false,
         {"OnAcceptBeforeGameStart reads 0", "L OnAccept", "OnAccept reads 3", "L OnDialogHide"}, 3},
        {"in a game from the options", "Main game.A", true,
         {"OnAcceptInGame reads 0", "L OnAccept", "OnAccept reads 0", "L OnDialogHide"}, 0},
        {"in a game without the options", "Main game.A", false, {"L OnAccept", "OnAccept reads 0", "L OnDialogHide"}, 0},
        {"before a game from the options", "Main menu", true, {"L OnAccept", "OnAccept reads 0", "L OnDialogHide"}, 0},
    };
    // Watched without the fixture's action lists: the accept list here reads the profile.
    const auto dialog = Add<CDifficultyLevelDialog>(dialogs, "L", "CDifficultyLevelDialog");
    events->Watch(dialog);
    // All three lists are made for each case, so a list that is missing from an expected log was
    // there and was not run.
    Readers(dialog, {"OnAcceptBeforeGameStart", "OnAcceptInGame", "OnAccept"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->SetDifficulty(0);
        Enter(c.node);
        // The order differs on purpose of the check: from the options the level is set before
        // Show, whereas otherwise Show loads the profile's 0 and a level chosen earlier would be
        // lost, so SelectLevel comes after it.
        if (c.fromOptions) {
            dialog->SetOpenedFromOptions();
            dialog->SetDifficulty(3);
        }
        dialog->Show(scene, 0.0f);
        if (!c.fromOptions)
            dialog->SelectLevel(3);
        TakeLog();
        // This dialog has neither widgets nor a call to OnLoaded, so the handler is called
        // directly in place of a click.
        dialog->OnOKClick();
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(profile->GetDifficulty(), c.written);
        // Accepting clears the flag. The same dialog serves the next case, which sets the flag
        // only when it needs it and would otherwise inherit it from this one.
        EXPECT_FALSE(dialog->openedFromOptions);
        Step(scene, 0.2f);
    }
}

TEST_F(DifficultyDialogTest, CancelWritesNothingAndTheNextShowReadsTheProfileAgain) {
    profile->SetDifficulty(1);
    const auto dialog = LevelDialog("L");
    dialog->OnLoaded();
    dialog->Show(scene, 0.0f);
    boxes[2]->MouseClick(0, {});
    cancel->MouseClick(0, {});
    Step(scene, 0.2f);
    EXPECT_EQ(profile->GetDifficulty(), 1);
    // Cancelling leaves the player's 3 in the dialog's own field. It is the next Show that
    // replaces it with the profile's 1, along with the boxes and labels.
    EXPECT_EQ(dialog->difficulty, 3);
    dialog->Show(scene, 0.0f);
    EXPECT_EQ(dialog->difficulty, 1);
    EXPECT_EQ(State(), (SLevelState{{false, true, false}, {false, true, false}}));
}

TEST_F(DifficultyDialogTest, ALevelDialogOutsideAProjectCountsAsBeforeAnyGame) {
    // Its hierarchy has no owner, so no game content to ask for.
    const auto loose = Make();
    Add<CBaseScene2D>(loose, "Loose scene", "CBaseScene2D");
    const auto dialog = MakeDialog<CDifficultyLevelDialog>(loose, "Loose", "CDifficultyLevelDialog");
    Readers(dialog, {"OnAcceptBeforeGameStart"});
    // The project is in a game at this point, where a dialog of its own would skip the list for
    // before the start. This one still runs it and writes the level.
    Enter("Main game.A");
    dialog->Show(loose, 0.0f);
    dialog->SelectLevel(1);
    TakeLog();
    dialog->OnOKClick();
    EXPECT_EQ(TakeLog(), (Lines{"OnAcceptBeforeGameStart reads 0", "Loose OnAccept", "Loose OnAccept actions",
                                "Loose OnDialogHide"}));
    EXPECT_EQ(profile->GetDifficulty(), 1);
}

TEST_F(DifficultyDialogTest, InspectionHierarchiesGetNoConnections) {
    const auto tree = made.emplace_back(CreateHierarchy(true, false));
    for (const char* className : {"CDifficultyLevelDialog", "CPlayGameDifficultyDialog", "CPlayGameContentDialog"}) {
        SCOPED_TRACE(className);
        const auto dialog = Add<CDialog>(tree, std::string("D ") + className, className);
        // One checkbox fills every slot, so looking at a single widget is enough to find a
        // connection made for a click, for the mouse entering or for a toggle.
        const auto widget = Add<CWidget>(tree, "W", "CCheckbox", dialog);
        if (auto* level = dynamic_cast<CDifficultyLevelDialog*>(dialog.get())) {
            level->okWidget = widget;
            level->levels.boxes[0] = widget;
        } else if (auto* play = dynamic_cast<CPlayGameDifficultyDialog*>(dialog.get())) {
            play->okWidget = widget;
            play->levels.boxes[0] = widget;
        } else if (auto* content = dynamic_cast<CPlayGameContentDialog*>(dialog.get())) {
            content->seWidget = widget;
        }
        dialog->OnLoaded();
        // Expects that the trigger does not even exist, which is stricter than a trigger with no
        // connections.
        for (const char* trigger : {"OnClick", "OnMouseEnter", "OnCheckboxToggled"})
            EXPECT_EQ(widget->FindTrigger(trigger), nullptr) << trigger;
    }
}

class PlayGameDifficultyTest : public DifficultyDialogTest {
protected:
    void SetUp() override {
        DifficultyDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        dialog = MakeDialog<CPlayGameDifficultyDialog>(dialogs, "P", "CPlayGameDifficultyDialog");
        // Toggle buttons take the place of the checkboxes here, so State reads them through the
        // second branch of IsOn.
        Build(dialogs, dialog, dialog->levels, "CToggleButton", false);
        ok = Add<CWidget>(dialogs, "OK", "CWidget", dialog);
        cancel = Add<CWidget>(dialogs, "Cancel", "CWidget", dialog);
        dialog->okWidget = ok;
        dialog->cancelWidget = cancel;
        dialog->widgetClickSound = "click";
        // The wiring is done once in the set-up, after all slots are filled, and the tests of this
        // class then show the same dialog several times.
        dialog->OnLoaded();
    }
    std::shared_ptr<CPlayGameDifficultyDialog> dialog;
};

TEST_F(PlayGameDifficultyTest, ShowStartsFromTheProfilesLevel) {
    struct Case {
        std::int32_t stored;
        SLevelState shown;
    };
    // Unlike the level dialog, a value of no level unchecks and hides all.
    const Case cases[] = {
        {1, {{false, true, false}, {false, true, false}}},
        {3, {{false, false, true}, {false, false, true}}},
        {2, {{false, false, false}, {false, false, false}}},
        {0, {{true, false, false}, {true, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        profile->SetDifficulty(c.stored);
        dialog->Show(scene, 0.0f);
        EXPECT_EQ(State(), c.shown);
        dialog->Hide(true, 0.0f);
    }
    // Without a profile: Casual.
    profiles->Activate("");
    dialog->Show(scene, 0.0f);
    EXPECT_EQ(State(), (SLevelState{{true, false, false}, {true, false, false}}));
}

TEST_F(PlayGameDifficultyTest, AcceptWritesTheLevelAfterTheAcceptTriggerAndCancelNothing) {
    // The listener hangs on the trigger itself, not on an action list. It reads 1 while the
    // profile ends at 3, which puts the write after the trigger.
    const auto reader = Add<CProfileReadingAction>(Make(), "Listener", "CTestProfileReadingAction");
    ASSERT_TRUE(dialog->ConnectTrigger("OnAccept", reader, "Read", false));
    struct Case {
        const char* what;
        std::function<void()> close;
        bool fromOptions;
        Lines log;
        std::int32_t written;
    };
    // The Enter key takes the same accept path as OK but has no click sound, since no widget was
    // clicked. Opened from the options, the dialog still fires OnAccept and leaves the profile at
    // 1.
    const Case cases[] = {
        {"OK", [&] { ok->MouseClick(0, {}); }, false, {"click", "Listener reads 1", "profile 3"}, 3},
        {"Enter", [&] { project->OnNavigationKey(kKeyEnter, 0, false); }, false, {"Listener reads 1", "profile 3"}, 3},
        {"Cancel", [&] { cancel->MouseClick(0, {}); }, false, {"click", "profile 1"}, 1},
        {"OK from the options", [&] { ok->MouseClick(0, {}); }, true, {"click", "Listener reads 1", "profile 1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->SetDifficulty(1);
        dialog->Show(scene, 0.0f);
        // Set for every case, true or false, so nothing carries over from the case before.
        dialog->openedFromOptions = c.fromOptions;
        // Checks the third box with its notification, as a player's choice would, and the dialog
        // follows with level 3. Each case thus has an unsaved choice that differs from the
        // profile's 1.
        SetCheckWidgetNotifying(boxes[2], true);
        EXPECT_EQ(dialog->difficulty, 3);
        TakeLog();
        sounds.played.clear();
        c.close();
        // The list is put together by kind and not by time: sounds first, then the listener's
        // lines, then the final level. It therefore says nothing about whether the sound came
        // before the trigger.
        Lines log;
        for (const std::string& sound : sounds.played)
            log.push_back(sound);
        for (const std::string& line : TakeLog())
            if (line.rfind("Listener", 0) == 0)
                log.push_back(line);
        log.push_back("profile " + std::to_string(profile->GetDifficulty()));
        EXPECT_EQ(log, c.log);
        // The fade-out has to end before the next case, or Show would meet a dialog that is still
        // open.
        Step(scene, 0.2f);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    }
}

TEST_F(PlayGameDifficultyTest, TheContentDialogTellsTheChoiceBeforeItsAccept) {
    const auto content = MakeDialog<CPlayGameContentDialog>(dialogs, "C", "CPlayGameContentDialog");
    const auto se = Add<CWidget>(dialogs, "SE", "CWidget", content);
    const auto ce = Add<CWidget>(dialogs, "CE", "CWidget", content);
    const auto exit = Add<CWidget>(dialogs, "Exit", "CWidget", content);
    content->seWidget = se;
    content->ceWidget = ce;
    content->exitWidget = exit;
    content->OnLoaded();
    const auto listeners = Make();
    // The choice triggers belong to the content dialog itself, and each gets a listener with a
    // telling name, so the log shows which one fired.
    ASSERT_TRUE(content->ConnectTrigger("OnSEClick", Add<CProfileReadingAction>(listeners, "SE chosen", "CTestProfileReadingAction"), "Read", false));
    ASSERT_TRUE(content->ConnectTrigger("OnCEClick", Add<CProfileReadingAction>(listeners, "CE chosen", "CTestProfileReadingAction"), "Read", false));
    struct Case {
        std::shared_ptr<CWidget> widget;
        Lines log;
    };
    // For both choices the listener's line stands before "C OnAccept", so whoever handles the
    // acceptance can rely on the choice being known. The exit widget reports no choice and
    // cancels.
    const Case cases[] = {
        {ce, {"CE chosen reads 0", "C OnAccept", "C OnAccept actions", "C OnDialogHide"}},
        {se, {"SE chosen reads 0", "C OnAccept", "C OnAccept actions", "C OnDialogHide"}},
        {exit, {"C OnCancel", "C OnCancel actions", "C OnDialogHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget->GetName());
        content->Show(scene, 0.0f);
        TakeLog();
        c.widget->MouseClick(0, {});
        EXPECT_EQ(TakeLog(), c.log);
        Step(scene, 0.2f);
        // Drops the lines logged while the fade-out ended, so they do not run into the next case.
        TakeLog();
    }
}

} // namespace
} // namespace Velto::Test
