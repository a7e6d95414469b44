// The in-game menu as the player uses it: Escape in a game opens it through the project, its
// buttons continue, open the options or the help over it, or ask the back-to-menu question
// (asked and cancelled again and again, one accept hides the menu once), Enter leaves it
// open and Escape cancels; a child connected by data shows it again. Also the collectible
// dialog that pauses only when asked and the playing-mode dialog that Enter does not close.
// Keys are SDL events through the window procedure, the input service and the project.
#include "game/dialogs/dialog_key_fixture.h"

#include "game/dialogs/in_game_menu_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/playing_mode_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "reflection/field_property.h"
#include "reflection/trigger.h"

#include <algorithm>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

class InGameMenuTest : public DialogKeyFixture {
protected:
    InGameMenuTest() : DialogKeyFixture(u"in-game menu") {}
    void SetUp() override {
        DialogKeyFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(project->FindProperty("In Game Menu Class Name", "")->SetString("CInGameMenuDialog"));
        gameMenu = MakeDialog<CInGameMenuDialog>(dialogs, "M", "CInGameMenuDialog");
        for (auto [name, reference] : {std::pair{"Continue", &gameMenu->continueWidget},
                                       std::pair{"OptionsButton", &gameMenu->optionsWidget},
                                       std::pair{"HelpButton", &gameMenu->helpWidget},
                                       std::pair{"Back", &gameMenu->backToMenuWidget}})
            *reference = buttons.emplace_back(Add<CWidget>(dialogs, name, "CWidget", gameMenu));
        realOptions = MakeDialog<COptionsDialog>(dialogs, "O", "COptionsDialog");
        help = MakeDialog<CHelpDialog>(dialogs, "H", "CHelpDialog");
        back = MakeDialog<CQuestionBackToMenuDialog>(dialogs, "Q", "CQuestionBackToMenuDialog");
        yes = Add<CWidget>(dialogs, "Yes", "CWidget", back);
        no = Add<CWidget>(dialogs, "No", "CWidget", back);
        back->okWidget = yes;
        back->cancelWidget = no;
        for (const auto& dialog : {std::static_pointer_cast<CDialog>(gameMenu), std::static_pointer_cast<CDialog>(back)})
            dialog->OnLoaded();
        Enter("Main game.A");
        TakeLog();
    }
    // A press and release, then one frame of the input service and the fades.
    void Press(int virtualKey) {
        PressKey(virtualKey);
        Step(scene, 0.2f);
    }
    void Click(const std::shared_ptr<CWidget>& widget) {
        widget->MouseClick(0, {});
        Step(scene, 0.2f);
    }
    // Escape in the game: the menu, fully shown.
    void OpenMenu() {
        Press(VK_ESCAPE);
        ASSERT_EQ(scene->GetTopDialog(), gameMenu);
        TakeLog();
    }
    std::vector<std::shared_ptr<CHierarchyObject>> Open() const {
        std::vector<std::shared_ptr<CHierarchyObject>> open;
        scene->CollectDialogsFromClass("CDialog", false, open);
        return open;
    }
    static int Count(const Lines& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<CInGameMenuDialog> gameMenu;
    std::vector<std::shared_ptr<CWidget>> buttons;
    std::shared_ptr<COptionsDialog> realOptions;
    std::shared_ptr<CHelpDialog> help;
    std::shared_ptr<CQuestionBackToMenuDialog> back;
    std::shared_ptr<CWidget> yes;
    std::shared_ptr<CWidget> no;
};

TEST_F(InGameMenuTest, EnterLeavesTheMenuOpenEscapeCancelsItAndContinueAcceptsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_TRUE(project->UpdateDialogs(0.05f)) << "the game stands still under the menu";
    Press(VK_RETURN);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(scene->GetTopDialog(), gameMenu);
    Press(VK_ESCAPE);
    EXPECT_EQ(TakeLog(), (Lines{"M OnCancel", "M OnCancel actions", "M OnDialogHide", "M OnHide", "M OnDialogHiden",
                                "sounds released", "event OnHideDialog"}));
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    // The project's own connection to the menu went with the closing; the log's is left.
    const std::shared_ptr<CTrigger> onHide = gameMenu->FindTrigger("OnHide");
    EXPECT_EQ(onHide ? onHide->GetConnectionCount() : 0, 1);

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Click(buttons[0]);
    const Lines accepted = TakeLog();
    ASSERT_GE(accepted.size(), 3u);
    EXPECT_EQ(Lines(accepted.begin(), accepted.begin() + 3), (Lines{"M OnAccept", "M OnAccept actions", "M OnDialogHide"}));
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
}

TEST_F(InGameMenuTest, OptionsAndHelpOpenOverTheMenuAndClosingThemReturnsToIt) {
    struct Case {
        const char* what;
        std::shared_ptr<CWidget> button;
        std::shared_ptr<CDialog> child;
    };
    for (const Case& c : {Case{"options", buttons[1], realOptions}, Case{"help", buttons[2], help}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        Click(c.button);
        EXPECT_EQ(scene->GetTopDialog(), c.child);
        EXPECT_EQ(Open().size(), 2u) << "the menu stays open beneath";
        TakeLog();
        Press(VK_ESCAPE);
        const Lines closed = TakeLog();
        EXPECT_EQ(Count(closed, c.child->GetName() + " OnCancel"), 1);
        // Back at the menu, which was not shown again.
        EXPECT_EQ(scene->GetTopDialog(), gameMenu);
        EXPECT_EQ(Count(closed, "M OnOpen actions"), 0);
        EXPECT_EQ(Count(closed, "M OnHide"), 0);
        Press(VK_ESCAPE);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
        TakeLog();
    }
}

TEST_F(InGameMenuTest, TheBackToMenuQuestionCancelledKeepsTheMenuAndOneAcceptClosesItOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // Asked and cancelled three times, by its No and by Escape.
    for (int asked = 0; asked < 3; ++asked) {
        SCOPED_TRACE(asked);
        Click(buttons[3]);
        ASSERT_EQ(scene->GetTopDialog(), back);
        if (asked == 1)
            Press(VK_ESCAPE);
        else
            Click(no);
        EXPECT_EQ(scene->GetTopDialog(), gameMenu);
        const Lines cancelled = TakeLog();
        EXPECT_EQ(Count(cancelled, "Q OnCancel"), 1);
        EXPECT_EQ(Count(cancelled, "M OnCancel"), 0);
        EXPECT_EQ(Count(cancelled, "M OnAccept"), 0);
        EXPECT_EQ(back->FindTrigger("OnAccept")->GetConnectionCount(), 2) << "the log's and the menu's, once";
    }
    Click(buttons[3]);
    Click(yes);
    const Lines accepted = TakeLog();
    EXPECT_EQ(Count(accepted, "M OnAccept"), 1);
    EXPECT_EQ(Count(accepted, "M OnAccept actions"), 1);
    EXPECT_EQ(Count(accepted, "M OnCancel"), 0);
    // The menu closes from within the question's accept, after the question's own trigger.
    const auto question = std::find(accepted.begin(), accepted.end(), "Q OnAccept");
    const auto closing = std::find(accepted.begin(), accepted.end(), "M OnAccept");
    EXPECT_LT(question, closing);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    EXPECT_EQ(back->FindTrigger("OnAccept")->GetConnectionCount(), 1) << "only the log's is left";
}

TEST_F(InGameMenuTest, AChildConnectedByDataShowsTheMenuAgainAfterItHid) {
    ASSERT_TRUE(help->ConnectTrigger("OnDialogHide", gameMenu, "OnChildHide", false));
    help->Show(scene, 0.0f);
    Step(scene, 0.2f);
    TakeLog();
    Press(VK_ESCAPE);
    EXPECT_EQ(scene->GetTopDialog(), gameMenu);
    EXPECT_TRUE(gameMenu->IsVisible());
    // The connection served once.
    const std::shared_ptr<CTrigger> trigger = help->FindTrigger("OnDialogHide");
    EXPECT_EQ(trigger ? trigger->GetConnectionCount() : 0, 1) << "only the log's is left";
}

TEST_F(InGameMenuTest, ACollectibleDialogPausesTheGameOnlyWhenAsked) {
    const auto collectible = MakeDialog<CCollectibleDialog>(dialogs, "C", "CCollectibleDialog");
    for (const bool pausing : {false, true}) {
        SCOPED_TRACE(pausing);
        ASSERT_TRUE(collectible->FindProperty("Pausing game", "")->SetBool(pausing));
        collectible->Show(scene, 0.0f);
        Step(scene, 0.2f);
        EXPECT_EQ(collectible->CountsAsOpenDialog(), pausing);
        EXPECT_EQ(project->UpdateDialogs(0.05f), pausing);
        project->CloseSceneDialogs();
        Step(scene, 0.2f);
    }
}

TEST_F(InGameMenuTest, EnterClosesAQuestionButNotAPlayingModeDialogOfTheSameContent) {
    const auto mode = MakeDialog<CPlayingModeDialog>(dialogs, "P", "CPlayingModeDialog");
    const auto question = MakeDialog<CQuestionDialog>(dialogs, "S", "CQuestionDialog");
    mode->okWidget = Add<CWidget>(dialogs, "OK", "CWidget", mode);
    mode->cancelWidget = Add<CWidget>(dialogs, "Cancel", "CWidget", mode);
    question->okWidget = Add<CWidget>(dialogs, "OK", "CWidget", question);
    question->cancelWidget = Add<CWidget>(dialogs, "Cancel", "CWidget", question);
    mode->OnLoaded();
    question->OnLoaded();
    struct Case {
        std::shared_ptr<CDialog> dialog;
        bool closedByEnter;
    };
    for (const Case& c : {Case{mode, false}, Case{question, true}}) {
        SCOPED_TRACE(c.dialog->GetName());
        c.dialog->Show(scene, 0.0f);
        Step(scene, 0.2f);
        TakeLog();
        Press(VK_RETURN);
        EXPECT_EQ(scene->GetOpenDialogCount(), c.closedByEnter ? 0u : 1u);
        EXPECT_EQ(Count(TakeLog(), c.dialog->GetName() + " OnAccept"), c.closedByEnter ? 1 : 0);
        project->CloseSceneDialogs();
        Step(scene, 0.2f);
        // Its OK button accepts it still.
        if (!c.closedByEnter) {
            c.dialog->Show(scene, 0.0f);
            Step(scene, 0.2f);
            TakeLog();
            Click(mode->okWidget.Lock());
            EXPECT_EQ(Count(TakeLog(), "P OnAccept"), 1);
        }
    }
}

} // namespace
} // namespace Velto::Test
