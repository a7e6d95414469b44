// The information and question dialogs: their buttons wired once and never in an inspection
// hierarchy, the buttons' outcomes, the button swap that the desktop never does, the skip
// question's request to its minigame, and the bonus-chapter notice's fade, profile mark and
// loading screen.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/bonus_chapter_unlocked_dialog.h"
#include "game/dialogs/info_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/dialogs/question_skip_minigame_dialog.h"
#include "game/profiles/profile.h"
#include "game/project/project_nodes.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/trigger.h"

#include <functional>

namespace Velto::Test {

// A minigame as the skip question reaches it: logs "<name> skip requested".
class CSkippableMinigame : public CHierarchyObject, public IMinigamePeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The object's own name starts the line, so a minigame called "Puzzle" logs "Puzzle skip
    // requested", the exact text the skip test expects.
    void RequestSkip() override { StandInLog().push_back(GetName() + " skip requested"); }
};

// The third argument is the name the skip test passes to Add to create this class. It differs from
// the C++ class name, so the two must not be mixed up.
VELTO_RTTI_CLASS(CSkippableMinigame, CHierarchyObject, "CTestSkippableMinigame", 0);

namespace {

using Lines = std::vector<std::string>;
using QuestionDialogTest = DialogFixture;

// Sums the connections of both events into one number. A trigger the widget lacks adds nothing, so
// a widget that was never wired gives 0 instead of failing.
int Connections(const CHierarchyObject& widget) {
    int count = 0;
    for (const char* event : {"OnClick", "OnMouseEnter"})
        if (const std::shared_ptr<CTrigger> trigger = widget.FindTrigger(event))
            count += trigger->GetConnectionCount();
    return count;
}

TEST_F(QuestionDialogTest, TheButtonsAreWiredOnceAndNeverInAnInspectionHierarchy) {
    struct Case {
        const char* className;
        bool inspection;
        // Connections of the OK and the Cancel widget.
        int ok;
        // Zero for the information dialogs: they get a Cancel widget in the tree too, but no field
        // of theirs refers to it.
        int cancel;
    };
    const Case cases[] = {
        {"CInfoDialog", false, 2, 0},        {"CInfoDialog", true, 0, 0},
        {"CQuestionDialog", false, 2, 2},    {"CQuestionDialog", true, 0, 0},
        {"CQuestionQuitDialog", false, 2, 2}, {"CInfoBadScreenSizeDialog", false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + (c.inspection ? " for inspection" : ""));
        // The cases that aren't for inspection share one tree, while each inspection case gets a
        // new one, stored in made. The class name and the flag in the dialog's name, as in "D
        // CInfoDialog0", keep the dialogs apart.
        const auto tree = c.inspection ? made.emplace_back(CreateHierarchy(true, false)) : dialogs;
        const auto dialog = Add<CDialog>(tree, std::string("D ") + c.className + std::to_string(c.inspection),
                                         c.className);
        const auto ok = Add<CWidget>(tree, "OK", "CWidget", dialog);
        const auto cancel = Add<CWidget>(tree, "Cancel", "CWidget", dialog);
        if (auto* info = dynamic_cast<CInfoDialog*>(dialog.get()))
            info->okWidget = ok;
        // The casts go by type, not by the case's class name, so a dialog derived from either
        // class gets its widgets assigned as well. This must happen before OnLoaded, which does
        // the wiring.
        if (auto* question = dynamic_cast<CQuestionDialog*>(dialog.get())) {
            question->okWidget = ok;
            question->cancelWidget = cancel;
        }
        // Loaded twice: the wiring runs again and adds nothing.
        dialog->OnLoaded();
        dialog->OnLoaded();
        // A second load that wired again would raise the sum, for example from 2 to 4.
        EXPECT_EQ(Connections(*ok), c.ok);
        EXPECT_EQ(Connections(*cancel), c.cancel);
    }
}

TEST_F(QuestionDialogTest, TheOkAndCancelButtonsCloseWithTheirOutcome) {
    const auto question = MakeDialog<CQuestionDialog>(dialogs, "Q", "CQuestionDialog");
    const auto info = MakeDialog<CInfoDialog>(dialogs, "I", "CInfoDialog");
    const auto ok = Add<CWidget>(dialogs, "OK", "CWidget", question);
    const auto cancel = Add<CWidget>(dialogs, "Cancel", "CWidget", question);
    const auto infoOk = Add<CWidget>(dialogs, "OK", "CWidget", info);
    question->okWidget = ok;
    question->cancelWidget = cancel;
    info->okWidget = infoOk;
    // Loading comes after the widget fields are set, because the buttons are connected here from
    // those fields.
    question->OnLoaded();
    info->OnLoaded();
    EXPECT_TRUE(question->AcceptsOnEnter());
    EXPECT_TRUE(info->AcceptsOnEnter());
    EXPECT_TRUE(question->CancelsOnEscape());
    struct Case {
        const char* what;
        std::shared_ptr<CDialog> dialog;
        std::shared_ptr<CWidget> button;
        Lines closed;
    };
    const Case cases[] = {
        {"the question's OK", question, ok, {"Q OnAccept", "Q OnAccept actions", "Q OnDialogHide"}},
        {"the question's Cancel", question, cancel, {"Q OnCancel", "Q OnCancel actions", "Q OnDialogHide"}},
        {"the information's OK", info, infoOk, {"I OnAccept", "I OnAccept actions", "I OnDialogHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened without a fade, and the log is emptied afterwards, so the lines compared below
        // come from the click alone.
        c.dialog->Show(scene, 0.0f);
        TakeLog();
        c.button->MouseClick(0, {});
        EXPECT_EQ(TakeLog(), c.closed);
        // With the buttons' fade.
        EXPECT_TRUE(c.dialog->IsFading());
        // Steps past the closing fade. The first two cases use the same dialog, so it has to be
        // fully closed before the next Show.
        Step(scene, 0.2f);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
        TakeLog();
    }
    // The script functions do the same.
    question->Show(scene, 0.0f);
    TakeLog();
    Function<void()> cancelClick;
    // Bound by its script name. The assertion stops the test if the name isn't found, before the
    // call below could use an unbound function.
    ASSERT_TRUE(question->BindFunction("OnCancelClick", cancelClick));
    cancelClick(nullptr);
    EXPECT_EQ(TakeLog(), (Lines{"Q OnCancel", "Q OnCancel actions", "Q OnDialogHide"}));
}

TEST_F(QuestionDialogTest, WithoutOkAndCancelWidgetsTheExitWidgetStillCancels) {
    const auto question = MakeDialog<CQuestionDialog>(dialogs, "Q", "CQuestionDialog");
    const auto exit = Add<CWidget>(dialogs, "Exit", "CWidget", question);
    question->exitWidget = exit;
    // A dangling OK widget and no Cancel widget are passed over.
    const auto gone = Add<CWidget>(dialogs, "Gone", "CWidget");
    question->okWidget = gone;
    // Deleted before OnLoaded, so the wiring already meets a reference whose widget has left the
    // tree.
    dialogs->DeleteObjectByGuid(gone->GetGuid());
    question->OnLoaded();
    // The Exit widget gets the same two connections as an OK or Cancel button, and its click below
    // logs the same cancel sequence.
    EXPECT_EQ(Connections(*exit), 2);
    question->Show(scene, 0.0f);
    TakeLog();
    exit->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), (Lines{"Q OnCancel", "Q OnCancel actions", "Q OnDialogHide"}));
}

TEST_F(QuestionDialogTest, OnTheDesktopReversedButtonsStayWhereTheyAre) {
    const auto question = MakeDialog<CQuestionDialog>(dialogs, "Q", "CQuestionDialog");
    const auto ok = Add<CWidget>(dialogs, "OK", "CWidget", question);
    const auto cancel = Add<CWidget>(dialogs, "Cancel", "CWidget", question);
    ok->SetPosition({10.0f, 0.0f});
    cancel->SetPosition({90.0f, 0.0f});
    question->okWidget = ok;
    question->cancelWidget = cancel;
    ASSERT_TRUE(question->FindProperty("Allow Reversed Buttons", "")->SetBool(true));
    // The unchanged positions below hold where the platform index is neither 1 nor 2. With either
    // of those the test stops here.
    ASSERT_EQ(mini.Core().GetPlatformIndex() == 1 || mini.Core().GetPlatformIndex() == 2, false);
    question->Show(scene, 0.0f);
    EXPECT_EQ(ok->GetPosition().x, 10.0f);
    EXPECT_FALSE(question->buttonsAlreadyReversed);
    // The swap itself, as the reversing platforms ask for it.
    question->SwapButtons();
    // The two x positions trade places: OK goes from 10 to 90 and Cancel from 90 to 10.
    EXPECT_EQ(ok->GetPosition().x, 90.0f);
    EXPECT_EQ(cancel->GetPosition().x, 10.0f);
}

TEST_F(QuestionDialogTest, AnAcceptedSkipQuestionAsksALiveMinigameToSkip) {
    const auto skip = MakeDialog<CQuestionSkipMinigameDialog>(dialogs, "Skip", "CQuestionSkipMinigameDialog");
    EXPECT_TRUE(skip->CountsAsOpenDialog());
    const auto level = Make();
    struct Case {
        const char* what;
        bool cancel;
        bool destroyFirst;
        Lines requests;
    };
    const Case cases[] = {
        {"accepted", false, false, {"Puzzle skip requested"}},
        {"cancelled", true, false, {}},
        {"accepted after the minigame went", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto minigame = Add(level, "Puzzle", "CTestSkippableMinigame");
        // The HUD's skip button hands it over through the dialog's peer.
        static_cast<ISkipMinigameDialogPeer&>(*skip).SetMinigame(minigame);
        skip->Show(scene, 0.0f);
        if (c.destroyFirst) {
            // Both the tree's object and the local pointer are given up. While the local pointer
            // remained, the minigame would stay alive and the case would not show what happens
            // once it is gone.
            level->DeleteObjectByGuid(minigame->GetGuid());
            minigame.reset();
        }
        TakeLog();
        skip->Hide(c.cancel, 0.0f);
        // Hiding logs the dialog's own events too, so the skip requests are picked out before
        // comparing.
        Lines requests;
        for (const std::string& line : TakeLog())
            if (line.find("skip requested") != std::string::npos)
                requests.push_back(line);
        EXPECT_EQ(requests, c.requests);
        // Null in the case that destroyed its minigame early. Otherwise it is removed here, so the
        // next case's "Puzzle" is the one of that name in the level.
        if (minigame)
            level->DeleteObjectByGuid(minigame->GetGuid());
    }
}

TEST_F(QuestionDialogTest, TheBonusNoticeFadesMarksTheProfileAndStartsTheChapterAfterItsFadeOut) {
    const auto notice = MakeDialog<CBonusChapterUnlockedDialog>(dialogs, "Bonus", "CBonusChapterUnlockedDialog");
    const auto loading = mini.GetHierarchy()->NewObject("Bonus loading", "CProject_CutSceneWorkingThread",
                                                        mini.GetHierarchy()->GetRoot());
    ASSERT_TRUE(loading);
    notice->loadingScreen = loading;
    struct Case {
        const char* what;
        bool cancel;
        bool starts;
    };
    // The cancelled case has to run first: nothing in the loop clears a play request, so one left
    // by the accepted case would break its expectation of none.
    for (const Case& c : {Case{"cancelled", true, false}, Case{"accepted", false, true}}) {
        SCOPED_TRACE(c.what);
        // Each case activates a profile named after itself. The mark set by the first case would
        // otherwise fail the next assertion in the second.
        const auto profile = profiles->Activate(c.what);
        ASSERT_FALSE(profile->IsCEContentNotifyShown());
        // Asked for no fade, it fades all the same.
        notice->Show(scene, 0.0f);
        EXPECT_TRUE(profile->IsCEContentNotifyShown());
        EXPECT_TRUE(notice->IsFading());
        Step(scene, 0.1f);
        EXPECT_TRUE(notice->IsFading());
        // Together with the step before, 0.15 s have passed. The fade-in must therefore still run
        // at 0.1 s and be over by 0.15 s.
        Step(scene, 0.05f);
        EXPECT_FALSE(notice->IsFading());
        notice->Hide(c.cancel, 0.125f);
        // The outcome can be read as soon as Hide returns, while the fade-out is still running. It
        // is cleared again once the dialog has closed, as checked at the end of the loop.
        EXPECT_EQ(notice->WasAccepted(), !c.cancel);
        EXPECT_FALSE(project->IsPlayRequested()) << "not before the fade-out has ended";
        // Longer than the 0.125 s fade-out, so the dialog closes within this step and an accepted
        // notice makes its play request.
        Step(scene, 0.2f);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
        EXPECT_EQ(project->IsPlayRequested(), c.starts);
        EXPECT_FALSE(notice->WasAccepted());
    }
    // Without an active profile nothing is marked, and without a loading screen nothing starts.
    profiles->Activate("");
    notice->loadingScreen = reference_ptr<CProject_CutSceneWorkingThread>();
    notice->Show(scene, 0.0f);
    Step(scene, 0.2f);
    // With a zero fade the dialog is closed when Hide returns, so no step is needed before the
    // count is checked.
    notice->Hide(false, 0.0f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
}

} // namespace
} // namespace Velto::Test
