// The dialog base: the stack of open dialogs closed from a dialog up with one outcome, the
// order of a closing's events, the fades, the move into the scene the player sees and back
// to exactly where the dialog stood (or no move into a scene holding a child of its name), a
// second Show of an open dialog, the screen background and the full-screen occluder as a
// recording renderer sees them, and the wiring of the exit widget. Also holds the dialog fixture's set-up.
#include "game/dialogs/dialog_fixture.h"

#include "game/profiles/profile_manager.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "scene/base_scene_2d.h"
#include "widgets/panel.h"

#include <cmath>
#include <functional>

namespace Velto::Test {

VELTO_RTTI_CLASS(CDialogEventLog, CHierarchyObject, "CTestDialogEventLog", 0);
// The string is the class's registered name. Tests build the object by that name and name the C++
// type beside it, as in MakeDialog<CHookLoggingDialog>(dialogs, "A", "CTestHookDialog"), so the
// two have to stay paired.
VELTO_RTTI_CLASS(CHookLoggingDialog, CDialog, "CTestHookDialog", 0);
VELTO_RTTI_CLASS(CNamedLogAction, CActionLogic, "CTestNamedLogAction", 0);

// Watch connects to these functions by their string names, so a name changed here has to change in
// its table too.
bool CDialogEventLog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDialogEventLog;
    classInfo->AddFunction(MakeFunctionDef("Accept", &C::Accept));
    classInfo->AddFunction(MakeFunctionDef("Cancel", &C::Cancel));
    classInfo->AddFunction(MakeFunctionDef("DialogHide", &C::DialogHide));
    classInfo->AddFunction(MakeFunctionDef("DialogHiden", &C::DialogHiden));
    classInfo->AddFunction(MakeFunctionDef("Hidden", &C::Hidden));
    return true;
}

// Pairs each trigger of the dialog with the function that logs it. The names differ in places:
// OnHide goes to Hidden, while OnDialogHide goes to DialogHide. A connection that fails is
// reported with its event name and the loop goes on to the next one.
void CDialogEventLog::Watch(const std::shared_ptr<CHierarchyObject>& dialog) {
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const auto& [event, function] :
         {std::pair{"OnAccept", "Accept"}, std::pair{"OnCancel", "Cancel"}, std::pair{"OnDialogHide", "DialogHide"},
          std::pair{"OnDialogHiden", "DialogHiden"}, std::pair{"OnHide", "Hidden"}})
        EXPECT_TRUE(dialog->ConnectTriggerOnce(event, self, function, false)) << event;
}

// Builds the lines the tests compare, such as "A OnHide": the sender's name, a space, the event. A
// call without a sender is logged under "?" so that it still shows up in the log.
void CDialogEventLog::Note(const SEventCallInfo& info, const char* event) {
    StandInLog().push_back((info.sender ? info.sender->GetName() : std::string("?")) + " " + event);
}

// The hooks write "accepted" and "cancelled" without the "On" of the triggers, so a log can tell
// "D OnAccept" (the trigger) from "D accepted" (the virtual call) and pin down their order.
void CHookLoggingDialog::OnAccepted() { StandInLog().push_back(GetName() + " accepted"); }
void CHookLoggingDialog::OnCancelled() { StandInLog().push_back(GetName() + " cancelled"); }

// Logs its bare object name. DialogFixture::Watch names each action after its dialog and group,
// which is how a line like "D OnOpen actions" comes about.
bool CNamedLogAction::Execute() {
    StandInLog().push_back(GetName());
    return true;
}

void DialogFixture::SetUp() {
    // The creator is replaced before the base set-up runs, so a profile manager made through it
    // during that set-up is already the fixture's own, the one whose profiles the tests change.
    mini.Creators().profileManager.create = [this](const SServiceContext&) -> std::shared_ptr<CProfileManager> {
        return profiles;
    };
    ProjectDialogsFixture::SetUp();
    // A fatal assertion in the base set-up returns from that function alone. Without this check
    // the code below would go on with members that may not have been made.
    if (HasFatalFailure())
        return;
    // As the project's own: the dialog hierarchy belongs to the project.
    dialogs->SetOwner(project);
    // The renderer hook is global state, so the one in place is kept here and TearDown puts it
    // back.
    previousRenderer_ = GetGfxRenderer();
    SetGfxRenderer(renderer);
    events = Add<CDialogEventLog>(Make(), "Events", "CTestDialogEventLog");
    Enter("Main menu");
    // Throws away what the set-up itself logged. TakeLog hands over the lines and empties the log,
    // so each test starts from nothing.
    TakeLog();
}

void DialogFixture::TearDown() {
    SetGfxRenderer(previousRenderer_);
    ProjectDialogsFixture::TearDown();
}

// Makes two kinds of log lines for one dialog: its triggers through the shared event log, and its
// action lists through a child object per group holding one logging action. The children are named
// after the groups, and a second holder of the same name under the dialog would clash with them.
void DialogFixture::Watch(const std::shared_ptr<CDialog>& dialog) {
    events->Watch(dialog);
    CHierarchy* hierarchy = dialog->GetOwningHierarchy();
    for (const char* group : {"OnAccept", "OnCancel", "OnOpen"}) {
        const auto holder = hierarchy->NewObject(group, "CHierarchyObject", dialog);
        ASSERT_TRUE(holder);
        ASSERT_TRUE(hierarchy->NewObject(dialog->GetName() + " " + group + " actions", "CTestNamedLogAction", holder));
    }
}

// Runs the time as frames of at most 0.05 seconds, the last one taking what is left: 0.125 becomes
// 0.05, 0.05 and about 0.025. With zero or less there is no update at all.
void DialogFixture::Step(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) {
    for (; seconds > 0.0f; seconds -= 0.05f)
        hierarchy->Update(std::min(seconds, 0.05f));
}

namespace {

using Lines = std::vector<std::string>;
using DialogTest = DialogFixture;

// A is shown before B, so B stands above it in the stack. The cases close from different places in
// that stack and compare the events, the count right after the call and the count once a fade
// would have ended.
TEST_F(DialogTest, ClosingADialogClosesTheDialogsAboveItWithTheSameOutcome) {
    const auto a = MakeDialog<CHookLoggingDialog>(dialogs, "A", "CTestHookDialog");
    const auto b = MakeDialog<CHookLoggingDialog>(dialogs, "B", "CTestHookDialog");
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
        Lines closed;
        std::size_t openAfter;
        // After the fade time.
        Lines faded;
        std::size_t openAtTheEnd;
    };
    // A dialog that is fading out still counts as open: cancelling B leaves 2 open at first and 1
    // after the fade. The line "event OnHideDialog" appears when A empties the stack, and is
    // absent when B goes while A is still open.
    const Case cases[] = {
        {"accepting the lower closes the upper at once, then the lower without fade",
         [&] {
             a->Show(scene, 0.0f);
             b->Show(scene, 0.0f);
         },
         [&] { a->Hide(false, 0.125f); },
         {"B OnHide", "B OnDialogHiden", "B OnAccept", "B accepted", "B OnAccept actions", "A OnHide",
          "A OnDialogHiden", "event OnHideDialog", "A OnAccept", "A accepted", "A OnAccept actions", "A OnDialogHide"},
         0, {}, 0},
        {"cancelling the upper fades it alone",
         [&] {
             a->Show(scene, 0.0f);
             b->Show(scene, 0.0f);
         },
         [&] { b->Hide(true, 0.125f); },
         {"B OnCancel", "B cancelled", "B OnCancel actions", "B OnDialogHide"}, 2, {"B OnHide", "B OnDialogHiden"}, 1},
        {"a dialog fading in is not closed", [&] { a->Show(scene, 0.125f); }, [&] { a->Hide(false, 0.125f); },
         {"A OnDialogHide"}, 1, {}, 1},
        {"a dialog that is not open fires only OnDialogHide", [] {}, [&] { a->Hide(true, 0.125f); },
         {"A OnDialogHide"}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        // Drops the lines of the opening, so that the next comparison holds those of the closing
        // alone.
        TakeLog();
        c.close();
        EXPECT_EQ(TakeLog(), c.closed);
        EXPECT_EQ(scene->GetOpenDialogCount(), c.openAfter);
        // 0.2 seconds is longer than the 0.125 of each fade used here, so a fade started by the
        // case has ended by the time the second log is read.
        Step(scene, 0.2f);
        EXPECT_EQ(TakeLog(), c.faded);
        EXPECT_EQ(scene->GetOpenDialogCount(), c.openAtTheEnd);
        // Both dialogs serve every case, and some cases end with A still open. Closing them here,
        // and checking that both are back in their own hierarchy, keeps one case from changing the
        // stack the next one starts with.
        project->CloseSceneDialogs();
        ASSERT_EQ(scene->GetOpenDialogCount(), 0u);
        EXPECT_EQ(a->GetOwningHierarchy(), dialogs.get());
        EXPECT_EQ(b->GetOwningHierarchy(), dialogs.get());
        TakeLog();
    }
}

TEST_F(DialogTest, AClosingFiresItsOutcomeThenEndsWithTheFadeOut) {
    const auto dialog = MakeDialog<CHookLoggingDialog>(dialogs, "D", "CTestHookDialog");
    struct Case {
        bool cancel;
        Lines closed;
    };
    // One dialog goes through both cases, so the second also shows that a dialog closed once can
    // open again with the same events and the same fade.
    const Case cases[] = {
        {false, {"D OnAccept", "D accepted", "D OnAccept actions", "D OnDialogHide"}},
        {true, {"D OnCancel", "D cancelled", "D OnCancel actions", "D OnDialogHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel ? "cancel" : "accept");
        dialog->Show(scene, 0.125f);
        EXPECT_EQ(TakeLog(), (Lines{"D OnOpen actions", "event OnShowDialog"}));
        EXPECT_TRUE(dialog->IsFading());
        // Show has been called but no frame has run yet, so the fade-in still stands at its start,
        // fully transparent.
        EXPECT_FLOAT_EQ(dialog->GetColor().a, 0.0f);
        Step(scene, 0.2f);
        EXPECT_FALSE(dialog->IsFading());
        EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);

        dialog->Hide(c.cancel, 0.125f);
        EXPECT_EQ(TakeLog(), c.closed);
        EXPECT_TRUE(dialog->IsFading());
        // The outcome has been reported already, yet the dialog keeps its place on top of the
        // stack until the fade-out is over.
        EXPECT_EQ(scene->GetTopDialog(), dialog);
        // After 0.1 of the 0.125 seconds nothing more may be logged. The next 0.1 passes the end,
        // and the closing events come in that step.
        Step(scene, 0.1f);
        EXPECT_EQ(TakeLog(), Lines{});
        Step(scene, 0.1f);
        EXPECT_EQ(TakeLog(), (Lines{"D OnHide", "D OnDialogHiden", "event OnHideDialog"}));
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
        EXPECT_FALSE(dialog->IsVisibleLocal());
    }
}

TEST_F(DialogTest, AFadeOutOfAtMostAMillisecondEndsWithinTheCall) {
    const auto dialog = MakeDialog(dialogs, "D", "CDialog");
    // The limit itself belongs to the immediate side: 0.001 ends within the call, while 0.0011
    // needs a frame.
    for (const auto& [seconds, atOnce] : {std::pair{0.0f, true}, std::pair{0.001f, true}, std::pair{0.0011f, false}}) {
        SCOPED_TRACE(seconds);
        dialog->Show(scene, 0.0f);
        TakeLog();
        // FadeOut is called directly, without Hide, so the log below has no accept, cancel or
        // OnDialogHide line, just the three that end a closing.
        dialog->FadeOut(seconds);
        EXPECT_EQ(dialog->IsFading(), !atOnce);
        EXPECT_EQ(scene->GetOpenDialogCount(), atOnce ? 0u : 1u);
        EXPECT_EQ(dialog->IsVisibleLocal(), !atOnce);
        // One frame of 0.05 is enough to end the 0.0011 fade. For the other two durations it must
        // add nothing, since all three are held to the same log.
        Step(scene, 0.05f);
        EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
        EXPECT_EQ(TakeLog(), (Lines{"D OnHide", "D OnDialogHiden", "event OnHideDialog"}));
    }
}

// The dialog hierarchy's scene looks at its units from (-100, -50) over twice the screen; the
// current scene over half of it. The dialog stands in a group of that scene, between two
// other children.
class DialogMoveTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        home = Add<CBaseScene2D>(dialogs, "Dialog scene", "CBaseScene2D");
        ASSERT_TRUE(home);
        reference = home->GetReferenceSize();
        // The camera sizes below are multiples of this size, so a zero width would leave the scale
        // between the two scenes undefined.
        ASSERT_GT(reference.x, 0.0f);
        home->MoveCameraTo({-100.0f, -50.0f}, {2.0f * reference.x, 2.0f * reference.y}, 0.0f);
        current = std::dynamic_pointer_cast<CBaseScene2D>(scene2D);
        ASSERT_TRUE(current);
        current->MoveCameraTo({0.0f, 0.0f}, {0.5f * reference.x, 0.5f * reference.y}, 0.0f);
        group = Add(dialogs, "Group", "CHierarchyObject", home);
        // First takes index 0, the dialog 1 and Last 2. A dialog that was merely appended on its
        // return would end up behind Last, and the index check in ExpectAtHome would catch it.
        Add(dialogs, "First", "CHierarchyObject", group);
        dialog = MakeDialog(dialogs, "D", "CDialog", group);
        Add(dialogs, "Last", "CHierarchyObject", group);
        dialog->SetPosition({300.0f, 200.0f});
        // The scale differs between x and y, as the position does, so a mix-up of the axes on the
        // way out or back shows in the checks.
        dialog->SetScale({1.0f, 1.5f});
        TakeLog();
    }
    // Shown over the current scene, then accepted and faded out.
    void ShowAndHide() {
        // This local hides the member of the same name. It is whatever hierarchy the project has
        // as its scene at the time, and that is the one whose updates drive the fade: sometimes
        // the dialogs' own, sometimes the other.
        const std::shared_ptr<CHierarchy> current = project->GetCurrentScene();
        dialog->Show(scene, 0.125f);
        Step(current, 0.2f);
        EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
        dialog->Hide(false, 0.125f);
        Step(current, 0.2f);
        EXPECT_EQ(current->GetOpenDialogCount(), 0u);
    }
    // The comparisons are exact, not approximate: the old place has to be restored as it was,
    // since converting it back through two cameras could leave a rounding error. An empty home
    // hierarchy means that the dialog has no return pending.
    void ExpectAtHome() {
        EXPECT_EQ(dialog->GetOwningHierarchy(), dialogs.get());
        EXPECT_EQ(dialog->GetParent(), group);
        EXPECT_EQ(group->GetChildIndex(dialog.get()), 1u);
        EXPECT_EQ(dialog->GetPosition().x, 300.0f);
        EXPECT_EQ(dialog->GetPosition().y, 200.0f);
        EXPECT_EQ(dialog->GetScale().x, 1.0f);
        EXPECT_EQ(dialog->GetScale().y, 1.5f);
        EXPECT_FALSE(dialog->GetHomeHierarchy());
    }

    vec2 reference;
    std::shared_ptr<CBaseScene2D> home;
    std::shared_ptr<CBaseScene2D> current;
    std::shared_ptr<CHierarchyObject> group;
    std::shared_ptr<CDialog> dialog;
};

TEST_F(DialogMoveTest, ADialogOfTheDialogHierarchyIsShownInTheCurrentSceneAtItsPlaceOnScreen) {
    // The action passes its own hierarchy: the dialog still goes to the current scene.
    dialog->Show(dialogs, 0.125f);
    // Two things change in the move: the owning hierarchy becomes that of the current scene, and
    // the parent becomes the scene object inside it. The stack of that hierarchy holds the dialog,
    // not the one passed to Show.
    EXPECT_EQ(dialog->GetOwningHierarchy(), scene.get());
    EXPECT_EQ(dialog->GetParent(), scene2D);
    EXPECT_EQ(dialog->GetHomeHierarchy(), dialogs);
    EXPECT_EQ(scene->GetTopDialog(), dialog);
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 0u);
    // On screen at ((300 + 100) / 2, (200 + 50) / 2), scaled by a half: a quarter of that in
    // units of the current scene, which shows half the screen's.
    EXPECT_FLOAT_EQ(dialog->GetPosition().x, 100.0f);
    // In numbers: x is (300 + 100) / 2 = 200 on screen and 200 * 0.5 = 100 in the current scene; y
    // is (200 + 50) / 2 = 125 and then 62.5.
    EXPECT_FLOAT_EQ(dialog->GetPosition().y, 62.5f);
    EXPECT_FLOAT_EQ(dialog->GetScale().x, 0.25f);
    // Both axes shrink by 0.5 * 0.5 = 0.25, so the scale of 1 by 1.5 becomes 0.25 by 0.375 and the
    // proportions are kept.
    EXPECT_FLOAT_EQ(dialog->GetScale().y, 0.375f);
    EXPECT_EQ(dialog->GetGfxParam(), CDialog::kDialogGfxParam);

    // Away from home a second Show changes nothing, even once the fade-in has ended.
    Step(scene, 0.2f);
    dialog->Show(scene, 0.125f);
    EXPECT_FALSE(dialog->IsFading());
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u);
    // The log has been left alone since the first Show, so a single pair of lines proves that the
    // second one opened nothing.
    EXPECT_EQ(TakeLog(), (Lines{"D OnOpen actions", "event OnShowDialog"}));

    dialog->Hide(false, 0.125f);
    // Until the fade-out has ended it stays where it is shown.
    EXPECT_EQ(dialog->GetParent(), scene2D);
    Step(scene, 0.2f);
    ExpectAtHome();
}

TEST_F(DialogMoveTest, ASceneWithAChildOfTheDialogsNameLeavesItAtHomeAndFreeToShowLater) {
    // The clash is a child of the very scene object that the dialog would get as its parent, and
    // bears the dialog's name.
    const auto clash = Add(scene, "D", "CHierarchyObject", scene2D);
    dialog->Show(dialogs, 0.125f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 0u);
    // A refused Show has to leave no trace: no fade, no stack entry in either hierarchy, no saved
    // home and no event. Anything left over could block the later Show.
    EXPECT_FALSE(dialog->IsFading());
    ExpectAtHome();
    EXPECT_EQ(TakeLog(), Lines{});
    // Once the scene has no such child, it shows as any other.
    scene->DeleteObject(clash);
    dialog->Show(dialogs, 0.125f);
    EXPECT_EQ(scene->GetTopDialog(), dialog);
    Step(scene, 0.2f);
    // With no fade time the closing, including the move back, is done when Hide returns, so the
    // place can be checked without a step.
    dialog->Hide(true, 0.0f);
    ExpectAtHome();
}

TEST_F(DialogMoveTest, ShownAndHiddenOverItsOwnSceneAndAnotherItEndsWhereItStood) {
    // Each round shows the dialog once where it lives, without a move, and once in the other
    // scene, with a move. Repeating it brings out an error that builds up, or a saved place from
    // one showing that is used in the next.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        project->SetSceneHierarchy(dialogs);
        ShowAndHide();
        ExpectAtHome();
        project->SetSceneHierarchy(scene);
        ShowAndHide();
        ExpectAtHome();
    }
    // A hide that no Show came before leaves the place alone.
    dialog->SetPosition({10.0f, 20.0f});
    dialog->Hide();
    // The dialog last came home to x = 300. If that place were still kept, this Hide would put it
    // back there instead of leaving it at 10.
    EXPECT_EQ(dialog->GetPosition().x, 10.0f);
    EXPECT_EQ(dialog->GetParent(), group);
}

TEST_F(DialogMoveTest, ASecondShowOfADialogOpenAtHomeLeavesItShown) {
    project->SetSceneHierarchy(dialogs);
    dialog->Show(dialogs, 0.125f);
    Step(dialogs, 0.2f);
    ASSERT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
    // The current scene is the dialog's own hierarchy here, so it opened without moving and has no
    // home to return to.
    EXPECT_FALSE(dialog->GetHomeHierarchy());
    TakeLog();
    dialog->Show(dialogs, 0.125f);
    // Restarting the fade-in would have set the alpha to 0 at once, as a first Show does, so a
    // value of 1 right after the call shows that no fade began.
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
    EXPECT_FALSE(dialog->IsFading());
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 1u);
    EXPECT_EQ(TakeLog(), Lines{}) << "no second opening";
    dialog->Hide(true, 0.0f);
    ExpectAtHome();
}

TEST_F(DialogTest, WithoutASceneToMoveIntoTheDialogOpensAtHome) {
    const auto dialog = MakeDialog(dialogs, "D", "CDialog");
    // The current scene's root holds no scene.
    const auto bare = Make();
    Add(bare, "Nothing", "CHierarchyObject");
    bare->SetOwner(project);
    project->SetSceneHierarchy(bare);
    dialog->Show(bare, 0.0f);
    EXPECT_EQ(dialog->GetOwningHierarchy(), dialogs.get());
    EXPECT_EQ(dialogs->GetTopDialog(), dialog);
    // Although the dialog did not move, its home is recorded, unlike when it opens with its own
    // hierarchy as the current scene. Hide clears it again.
    EXPECT_EQ(dialog->GetHomeHierarchy(), dialogs);
    dialog->Show(bare, 0.0f);
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 1u);
    dialog->Hide(false, 0.0f);
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 0u);
    EXPECT_FALSE(dialog->GetHomeHierarchy());
    // Nor does an empty hierarchy show anything.
    dialog->Show(nullptr, 0.0f);
    EXPECT_EQ(dialogs->GetOpenDialogCount(), 0u);
    project->SetSceneHierarchy(scene);
}

TEST_F(DialogTest, TheScreenBackgroundFollowsItsPropertyAndFadesWithTheDialog) {
    const auto dialog = MakeDialog(dialogs, "D", "CDialog");
    EXPECT_FALSE(dialog->GetScreenBackground());
    ASSERT_TRUE(dialog->FindProperty("Screen Background", "")->SetBool(true));
    RecordingGfxObject* background = Recorded(dialog->GetScreenBackground());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->imageName, "_whiteTex.png");
    EXPECT_TRUE(background->absolute);
    // These two matrix entries stand for no scaling and no shift along x: the image is placed on
    // the screen itself, at the screen's size, whatever the dialog's own position and scale.
    EXPECT_EQ(background->matrix(0, 0), 1.0f);
    EXPECT_EQ(background->matrix(3, 0), 0.0f);
    const SIntSize screen = CProject::GetScreenResolution();
    EXPECT_EQ(background->width, static_cast<float>(screen.width));
    EXPECT_EQ(background->height, static_cast<float>(screen.height));

    // Black at 200/255 times the dialog's alpha, as it fades.
    dialog->Show(scene, 0.125f);
    EXPECT_TRUE(background->visible);
    // Half of the 0.125 fade, run as frames of 0.05 and 0.0125. The dialog's alpha is then 0.5 and
    // the background's 200 / 255 * 0.5, about 0.392.
    Step(scene, 0.0625f);
    // As the render pass does before drawing.
    dialog->GetColorAbsolute();
    EXPECT_NEAR(background->tint.a, 200.0f / 255.0f * dialog->GetColor().a, 1e-5f);
    EXPECT_NEAR(dialog->GetColor().a, 0.5f, 1e-5f);
    EXPECT_EQ(background->tint.r, 0.0f);
    Step(scene, 0.1f);
    dialog->GetColorAbsolute();
    EXPECT_NEAR(background->tint.a, 200.0f / 255.0f, 1e-5f);
    // The text gives red, green, blue and alpha in that order. The dialog is fully shown by now,
    // so the background takes the new alpha of 0.5 undiminished, and does so without another
    // colour query.
    ASSERT_TRUE(dialog->FindProperty("Screen Background Color", "")->SetText("1:0.5:0:0.5"));
    EXPECT_NEAR(background->tint.g, 0.5f, 1e-5f);
    EXPECT_NEAR(background->tint.a, 0.5f, 1e-5f);
    dialog->Hide(false, 0.0f);
    EXPECT_FALSE(background->visible);

    // Switched off, the dialog lets go of it.
    const std::weak_ptr<IGfxImage2D> made = dialog->GetScreenBackground();
    ASSERT_TRUE(dialog->FindProperty("Screen Background", "")->SetBool(false));
    EXPECT_FALSE(dialog->GetScreenBackground());
    EXPECT_TRUE(made.expired());
    for (const auto& object : dialog->GetGfxObjects())
        EXPECT_NE(object.get(), static_cast<IGfxObject2D*>(background));
}

TEST_F(DialogTest, AFullScreenDialogLetsNothingBehindItDrawOnlyWhileFullyShown) {
    const auto behind = Add<CPanel>(scene, "Behind", "CPanel", scene2D);
    ASSERT_TRUE(behind->FindProperty("Texture Name", "")->SetString("background.png"));
    const auto dialog = MakeDialog(dialogs, "D", "CDialog");
    ASSERT_TRUE(dialog->FindProperty("Texture Name", "")->SetString("title_card.png"));
    ASSERT_TRUE(dialog->FindProperty("Treat as FullScreen Dialog", "")->SetBool(true));
    ASSERT_TRUE(dialog->FindProperty("Screen Background", "")->SetBool(true));
    RecordingGfxObject* image = Recorded(dialog->GetImage());
    RecordingGfxObject* background = Recorded(dialog->GetScreenBackground());
    RecordingGfxObject* scenery = Recorded(behind->GetImage());
    ASSERT_TRUE(image && background && scenery);

    struct Frame {
        const char* what;
        std::function<void()> before;
        bool occluded;
    };
    // The frames are one timeline, and each builds on the state the previous one left. The fade-in
    // lasts 0.125: after 0.1 it is still running, and after 0.05 more it is over and the occluder
    // appears.
    const Frame frames[] = {
        {"before the dialog", [] {}, false},
        {"fading in", [&] { dialog->Show(scene, 0.125f); }, false},
        {"still fading in", [&] { Step(scene, 0.1f); }, false},
        {"fully shown", [&] { Step(scene, 0.05f); }, true},
        {"shown", [] {}, true},
        {"the first frame of the fade-out", [&] { dialog->Hide(false, 0.125f); }, false},
        {"hidden", [&] { Step(scene, 0.2f); }, false},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.before();
        // Empties the recording before each render, so the count belongs to this frame alone.
        renderer->occluders.clear();
        scene->Render();
        if (!frame.occluded) {
            EXPECT_TRUE(renderer->occluders.empty());
            continue;
        }
        ASSERT_EQ(renderer->occluders.size(), 1u);
        const auto [gfxParam, order] = renderer->occluders.front();
        EXPECT_EQ(gfxParam, 13);
        // The background draws at the occluder's own number, the dialog after it, and what
        // was drawn before (in the lower group too) falls below the key.
        EXPECT_EQ(background->order, order);
        EXPECT_EQ(background->group, 13);
        EXPECT_GT(image->order, order);
        EXPECT_EQ(image->group, 13);
        EXPECT_LT(scenery->order, order);
        EXPECT_EQ(scenery->group, 7);
    }
}

TEST_F(DialogTest, TheExitWidgetIsWiredOnceAndCancels) {
    struct Case {
        const char* what;
        bool inspection;
        bool resourceScan;
        int connections;
    };
    for (const Case& c : {Case{"a game hierarchy", false, false, 2}, Case{"an inspection hierarchy", true, false, 0},
                          Case{"a resource scan", false, true, 0}}) {
        SCOPED_TRACE(c.what);
        // A hierarchy created for a case is also stored in the fixture's list, which keeps it
        // alive past the end of the iteration.
        const auto tree = c.inspection || c.resourceScan ? made.emplace_back(CreateHierarchy(c.inspection, false))
                                                         : dialogs;
        tree->SetResourceScan(c.resourceScan);
        const auto dialog = Add<CDialog>(tree, std::string("D ") + c.what, "CDialog");
        const auto exit = Add<CWidget>(tree, "Exit", "CWidget", dialog);
        dialog->exitWidget = exit;
        dialog->OnLoaded();
        // The second call must connect nothing new. A hierarchy in play expects one connection
        // each for OnClick and OnMouseEnter, 2 in all; wiring twice would give 4.
        dialog->OnLoaded();
        int count = 0;
        for (const char* event : {"OnClick", "OnMouseEnter"})
            if (const std::shared_ptr<CTrigger> trigger = exit->FindTrigger(event))
                count += trigger->GetConnectionCount();
        EXPECT_EQ(count, c.connections);
    }
    const auto dialog = MakeDialog<CHookLoggingDialog>(dialogs, "E", "CTestHookDialog");
    const auto exit = Add<CWidget>(dialogs, "Exit", "CWidget", dialog);
    dialog->exitWidget = exit;
    dialog->OnLoaded();
    dialog->Show(scene, 0.0f);
    TakeLog();
    // The click runs through the wired trigger into a cancelling Hide. The dialog was shown
    // without a fade, yet it closes with one, as the check after the log confirms.
    exit->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), (Lines{"E OnCancel", "E cancelled", "E OnCancel actions", "E OnDialogHide"}));
    EXPECT_TRUE(dialog->IsFading());
}

TEST_F(DialogTest, DialogsFindEachOtherThroughTheProjectAndSwapWidgetsOfOneParent) {
    const auto dialog = MakeDialog(dialogs, "D", "CDialog");
    // The same dialog is found under two class names, so the lookup takes more than one name for
    // an object. An unknown name finds nothing.
    EXPECT_EQ(dialog->FindDialogByClass("CTestQuestionQuitDialog"), quit);
    EXPECT_EQ(dialog->FindDialogByClass("CQuestionQuitDialog"), quit);
    EXPECT_FALSE(dialog->FindDialogByClass("CNoSuchDialog"));
    const auto loose = Make();
    const auto stray = Add<CDialog>(loose, "Stray", "CDialog");
    EXPECT_FALSE(stray->FindDialogByClass("CQuestionQuitDialog")) << "no project owns its hierarchy";

    const auto a = Add<CWidget>(dialogs, "A", "CWidget", dialog);
    const auto b = Add<CWidget>(dialogs, "B", "CWidget", dialog);
    const auto elsewhere = Add<CWidget>(dialogs, "Elsewhere", "CWidget");
    a->SetPosition({1.0f, 2.0f});
    b->SetPosition({3.0f, 4.0f});
    elsewhere->SetPosition({5.0f, 6.0f});
    // Before the swap A is at (1, 2) and B at (3, 4), so afterwards A has x = 3 and B has y = 2.
    CDialog::SwapWidgetPositions(a, b);
    EXPECT_EQ(a->GetPosition().x, 3.0f);
    EXPECT_EQ(b->GetPosition().y, 2.0f);
    // Widgets of different parents are left alone, because positions are relative to the parent,
    // and a missing widget makes the call do nothing. A keeps the 3 from the swap before.
    CDialog::SwapWidgetPositions(a, elsewhere);
    CDialog::SwapWidgetPositions(a, nullptr);
    EXPECT_EQ(a->GetPosition().x, 3.0f);
    EXPECT_EQ(elsewhere->GetPosition().x, 5.0f);
}

} // namespace
} // namespace Velto::Test
