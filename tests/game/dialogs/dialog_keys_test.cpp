// Enter and Escape on the top dialog as the player presses them: SDL key events on the
// offscreen driver go through the window procedure to the input source, the input service
// and the project's key handling. The information and question dialogs accept on Enter,
// every dialog cancels on Escape unless it says otherwise, and then the key is swallowed.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/info_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/source_first_window.h"

#include <cstdlib>
#include <functional>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

class DialogKeysTest : public DialogFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window_.Open(u"dialog keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 800, 600));
        source_ = Win32LowLevelInputSource::Create(window_.window());
        input_ = mini.Core().GetInput();
        ASSERT_TRUE(source_ && input_);
        input_->SetSource(source_);
        SourceFirstWindow::SetSource(source_.get());
        project->ListenToInput();
        Pump();
        input_->ProcessInput(scene);
    }
    void TearDown() override {
        SourceFirstWindow::SetSource(nullptr);
        if (input_)
            input_->SetSource(nullptr);
        source_.reset();
        window_.Close();
        DialogFixture::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A press and release, then one frame of the input service.
    void Press(int virtualKey) {
        ASSERT_TRUE(PushKeyEvent(window_.window(), virtualKey, true));
        ASSERT_TRUE(PushKeyEvent(window_.window(), virtualKey, false));
        Pump();
        input_->ProcessInput(scene);
    }

    SourceFirstWindow window_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::shared_ptr<IInput> input_;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dialog->Show(scene, 0.125f);
        Step(scene, 0.2f);
        TakeLog();
        Press(c.key);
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
