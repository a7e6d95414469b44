// The dialog actions run from a location's script: the show action puts a dialog of the
// dialog hierarchy into the location's scene, the hide action closes with the outcome its
// "Is Cancel" picks, the in-game menu action shows the dialog the project names, and an
// empty or dangling reference makes each answer false.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/dialog_actions.h"
#include "reflection/field_property.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;
using DialogActionsTest = DialogFixture;

TEST_F(DialogActionsTest, TheShowActionPutsADialogOfTheDialogHierarchyIntoTheCurrentScene) {
    Enter("Main game.A");
    const auto dialog = MakeDialog<CHookLoggingDialog>(dialogs, "D", "CTestHookDialog");
    // The location's script: an action of an object of the scene.
    const auto door = Add(scene, "Door", "CHierarchyObject", scene2D);
    const auto show = Add<CShowDialogAction>(scene, "Show", "CShowDialogAction", door);
    show->dialog = dialog;
    TakeLog();
    EXPECT_TRUE(show->Run());
    EXPECT_EQ(dialog->GetParent(), scene2D);
    EXPECT_EQ(scene->GetTopDialog(), dialog);
    EXPECT_TRUE(dialog->IsFading()) << "over 0.125 seconds";
    EXPECT_EQ(TakeLog(), (Lines{"D OnOpen actions", "event OnOpenDialog", "sounds held"}));
    // Shown already: nothing more to see, and still true.
    Step(scene, 0.2f);
    EXPECT_TRUE(show->Run());
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u);
    project->CloseSceneDialogs();
}

TEST_F(DialogActionsTest, TheHideActionPicksTheOutcomeByIsCancel) {
    const auto dialog = MakeDialog<CHookLoggingDialog>(dialogs, "D", "CTestHookDialog");
    const auto script = Add(scene, "Script", "CHierarchyObject", scene2D);
    const auto hide = Add<CHideDialogAction>(scene, "Hide", "CHideDialogAction", script);
    hide->dialog = dialog;
    struct Case {
        const char* what;
        bool open;
        bool isCancel;
        Lines closed;
    };
    const Case cases[] = {
        {"accepted", true, false, {"D OnAccept", "D accepted", "D OnAccept actions", "D OnDialogHide"}},
        {"cancelled", true, true, {"D OnCancel", "D cancelled", "D OnCancel actions", "D OnDialogHide"}},
        {"not open", false, true, {"D OnDialogHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.open)
            dialog->Show(scene, 0.0f);
        ASSERT_TRUE(hide->FindProperty("Is Cancel", "")->SetBool(c.isCancel));
        TakeLog();
        EXPECT_TRUE(hide->Run());
        EXPECT_EQ(TakeLog(), c.closed);
        EXPECT_EQ(dialog->IsFading(), c.open) << "over 0.125 seconds";
        Step(scene, 0.2f);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    }
}

TEST_F(DialogActionsTest, AnEmptyOrDanglingDialogOrNoMenuAnswersFalse) {
    Enter("Main game.A");
    const auto script = Add(scene, "Script", "CHierarchyObject", scene2D);
    const auto show = Add<CShowDialogAction>(scene, "Show", "CShowDialogAction", script);
    const auto hide = Add<CHideDialogAction>(scene, "Hide", "CHideDialogAction", script);
    const auto menuAction = Add<CShowInGameMenuAction>(scene, "Menu", "CShowInGameMenuAction", script);
    EXPECT_FALSE(show->Run());
    EXPECT_FALSE(hide->Run());
    const auto gone = MakeDialog(dialogs, "Gone", "CDialog");
    show->dialog = gone;
    hide->dialog = gone;
    dialogs->DeleteObjectByGuid(gone->GetGuid());
    EXPECT_FALSE(show->Run());
    EXPECT_FALSE(hide->Run());

    // The menu the project names.
    TakeLog();
    EXPECT_TRUE(menuAction->Run());
    EXPECT_EQ(scene->GetTopDialog(), menu);
    EXPECT_EQ(TakeLog(), (Lines{"Menu show 0.125", "event OnOpenDialog", "sounds held"}));
    project->CloseSceneDialogs();
    ASSERT_TRUE(project->FindProperty("In Game Menu Class Name", "")->SetString("CNoSuchMenu"));
    EXPECT_FALSE(menuAction->Run());
    ASSERT_TRUE(project->FindProperty("In Game Menu Class Name", "")->SetString("CQuestionSkipMinigameDialog"));
    EXPECT_FALSE(menuAction->Run()) << "a class the project has no dialog of";
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
}

} // namespace
} // namespace Velto::Test
