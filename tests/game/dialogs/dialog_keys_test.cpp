// Enter and Escape on the top dialog as the player presses them: SDL key events on the
// offscreen driver go through the window procedure to the input source, the input service
// and the project's key handling. The information and question dialogs accept on Enter,
// every dialog cancels on Escape unless it says otherwise, and then the key is swallowed.
#include "game/dialogs/dialog_key_fixture.h"

#include "game/dialogs/info_dialog.h"
#include "game/dialogs/question_dialog.h"

#include <functional>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

class DialogKeysTest : public DialogKeyFixture {
protected:
    DialogKeysTest() : DialogKeyFixture(u"dialog keys") {}
    void Press(int virtualKey) { PressKey(virtualKey); }
};

TEST_F(DialogKeysTest, EnterAcceptsInformationAndQuestionsAndEscapeCancelsTheTopDialog) {
    const auto info = MakeDialog<CInfoDialog>(dialogs, "Info", "CInfoDialog");
    const auto question = MakeDialog<CQuestionDialog>(dialogs, "Question", "CQuestionDialog");
    const auto plain = MakeDialog(dialogs, "Plain", "CDialog");
    struct Case {
        const char* what;
        std::shared_ptr<CDialog> dialog;
        int key;
        Lines closed;
        bool alt = false;
    };
    const Case cases[] = {
        {"Enter on an information", info, VK_RETURN, {"Info OnAccept", "Info OnAccept actions", "Info OnDialogHide"}},
        {"Escape on an information", info, VK_ESCAPE, {"Info OnCancel", "Info OnCancel actions", "Info OnDialogHide"}},
        {"Enter on a question", question, VK_RETURN,
         {"Question OnAccept", "Question OnAccept actions", "Question OnDialogHide"}},
        {"Escape on a question", question, VK_ESCAPE,
         {"Question OnCancel", "Question OnCancel actions", "Question OnDialogHide"}},
        {"Escape on the base class", plain, VK_ESCAPE,
         {"Plain OnCancel", "Plain OnCancel actions", "Plain OnDialogHide"}},
        {"Enter does nothing for the base class", plain, VK_RETURN, {}},
        // The program's full-screen switch, not the dialog's.
        {"Alt+Enter leaves an information open", info, VK_RETURN, {}, true},
        {"Alt+Enter leaves a question open", question, VK_RETURN, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dialog->Show(scene, 0.125f);
        Step(scene, 0.2f);
        TakeLog();
        if (c.alt)
            ASSERT_TRUE(PushKeyEvent(window_.window(), VK_LMENU, true));
        Press(c.key);
        if (c.alt) {
            ASSERT_TRUE(PushKeyEvent(window_.window(), VK_LMENU, false));
            Pump();
            input_->ProcessInput(scene);
        }
        EXPECT_EQ(TakeLog(), c.closed);
        // The keys close with the buttons' fade.
        EXPECT_EQ(c.dialog->IsFading(), !c.closed.empty());
        Step(scene, 0.2f);
        EXPECT_EQ(scene->GetOpenDialogCount(), c.closed.empty() ? 1u : 0u);
        project->CloseSceneDialogs();
        TakeLog();
    }
}

TEST_F(DialogKeysTest, EscapeOnADialogThatKeepsItIsSwallowed) {
    // The dialog answers that Escape does not close it; below it lies the main menu, where
    // Escape asks the quit question.
    options->closesOnBack = false;
    options->Show(scene, 0.0f);
    TakeLog();
    Press(VK_ESCAPE);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(scene->GetTopDialog(), options);
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u);
    // Without it the key asks the question.
    project->CloseSceneDialogs();
    TakeLog();
    Press(VK_ESCAPE);
    EXPECT_EQ(scene->GetTopDialog(), quit);
    EXPECT_EQ(TakeLog(), (Lines{"Quit show 0.125", "event OnShowDialog"}));
}

} // namespace
} // namespace Velto::Test
