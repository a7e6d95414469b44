// The project's dialog management: what the first dialog's opening and the last one's
// closing change (and undo, whatever node is current by then), the per-frame dialog
// update and its flag, the dialog map by content type and the dialogs closed or shown
// by the project. Also registers the dialog stand-ins and holds the fixture's set-up.
#include "game/project/project_dialogs_fixture.h"

#include "game/project/project_nodes.h"
#include "input/new_input.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"

#include <utility>

namespace Velto::Test {

VELTO_RTTI_CLASS(CLoggingDialog, CDialog, "CTestDialog", 0);
VELTO_RTTI_CLASS(CLoggingInGameMenu, CDialog, "CTestInGameMenuDialog", 0);
VELTO_RTTI_CLASS(CLoggingQuitQuestion, CQuestionQuitDialog, "CTestQuestionQuitDialog", 0);
VELTO_RTTI_CLASS(CLoggingBadScreenSizeInfo, CInfoBadScreenSizeDialog, "CTestInfoBadScreenSizeDialog", 0);
VELTO_RTTI_CLASS(CCutsceneInvokerStandIn, CCutsceneInvoker, "CTestCutsceneInvoker", 0);
VELTO_RTTI_CLASS(CTestExtrasPage, CExtrasPage, "CTestExtrasPage", 0);
VELTO_RTTI_CLASS(CTestTouchSwitcher, CHierarchySwitcher, "CTestTouchSwitcher", 0);
VELTO_RTTI_CLASS(CTestDerivedLocationSwitcher, CLocationSwitcher, "CTestDerivedLocationSwitcher", 0);
VELTO_RTTI_CLASS(CTestInventory, CInventory, "CTestInventory", 0);
// The class name must equal the one SetUp writes into the project text, or the loaded project is
// not of the type the tests cast to.
VELTO_RTTI_CLASS(CTestDialogProject, CProject, "CTestDialogProject", 0);
VELTO_RTTI_CLASS(CDialogEventRecorder, CHierarchyObject, "CTestDialogEventRecorder", 0);

// The three names are those SetUp passes to ConnectTrigger, one for each dialog event of the
// project.
bool CDialogEventRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDialogEventRecorder;
    classInfo->AddFunction(MakeFunctionDef("Opened", &C::Opened));
    classInfo->AddFunction(MakeFunctionDef("Shown", &C::Shown));
    classInfo->AddFunction(MakeFunctionDef("Hidden", &C::Hidden));
    return true;
}

void ProjectDialogsFixture::SetUp() {
    StandInLog().clear();
    // The replaced creators have to be in place before StartServices below. This one and the sound
    // manager's hand out the fixture's own objects, so the tests can read what the project asked
    // of them.
    mini.Creators().cursor.create = [this](const SServiceContext&) -> std::shared_ptr<ICursor> { return cursor; };
    mini.Creators().input.create = [](const SServiceContext&) -> std::shared_ptr<IInput> {
        auto input = std::make_shared<CNewInput>();
        // Init receives the input's own shared pointer. A failed Init yields no input at all,
        // which then shows up as a null Manager() below.
        return input->Init(input) ? input : nullptr;
    };
    mini.Creators().soundManager.create = [this](const SServiceContext&) -> std::shared_ptr<CSoundManager> {
        return sound;
    };
    std::string text = MiniProject::ProjectText();
    const std::string plain = "CLASSNAME=\"CProject\"";
    // Only the first occurrence is replaced. The text must contain it: otherwise find returns npos
    // and replace throws.
    text.replace(text.find(plain), plain.size(), "CLASSNAME=\"CTestDialogProject\"");
    mini.Folder().Put(std::string(MiniProject::kRoot) + "/dialogs.kyveproject", text);
    mini.StartServices();
    mini.RefreshFiles();
    project = DynamicCast<CTestDialogProject>(mini.Load("dialogs.kyveproject"));
    ASSERT_TRUE(project);
    mainGame = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
    ASSERT_TRUE(mainGame);
    ASSERT_TRUE(Manager());

    NewScene();
    // The recorder gets a hierarchy of its own, so clearing the scene in NewScene does not remove
    // it and the connections to it.
    const auto recorder = Add(Make(), "Recorder", "CTestDialogEventRecorder");
    for (const auto& [event, function] : {std::pair{"OnOpenDialog", "Opened"}, std::pair{"OnShowDialog", "Shown"},
                                          std::pair{"OnHideDialog", "Hidden"}})
        ASSERT_TRUE(project->ConnectTrigger(event, recorder, function, false)) << event;

    dialogs = Make();
    // The project's in-game menu is the logging one.
    ASSERT_TRUE(project->FindProperty("In Game Menu Class Name", "")->SetString("CTestInGameMenuDialog"));
    // Added before the other dialogs on purpose: a look-up by the common base "CDialog" is
    // expected to return the first one, this menu.
    menu = Add<CLoggingInGameMenu>(dialogs, "Menu", "CTestInGameMenuDialog");
    options = Add<CLoggingDialog>(dialogs, "Options", "CTestDialog");
    quit = Add<CLoggingQuitQuestion>(dialogs, "Quit", "CTestQuestionQuitDialog");
    badSize = Add<CLoggingBadScreenSizeInfo>(dialogs, "BadSize", "CTestInfoBadScreenSizeDialog");
    project->RegisterDialogHierarchy(0, dialogs);
    Enter("Main game.A");
    // Drops whatever the set-up itself logged, so each test starts from an empty log.
    TakeLog();
}

// Manager() may be null when SetUp failed early. The log is emptied last, so that lines written
// while the hierarchies are cleared do not remain in it.
void ProjectDialogsFixture::TearDown() {
    if (const std::shared_ptr<CWidgetsInputManager> manager = Manager())
        manager->GetActiveFilter().RemoveAllEntries();
    for (const auto& hierarchy : made)
        hierarchy->Clear();
    StandInLog().clear();
}

// The old scene is emptied but stays in `made`, so TearDown clears it once more. Owner and scene
// are set again because both belong to the new hierarchy object.
void ProjectDialogsFixture::NewScene() {
    if (scene)
        scene->Clear();
    scene = Make();
    scene2D = Add(scene, "Scene", "CBaseScene2D");
    scene->SetOwner(project);
    project->SetSceneHierarchy(scene);
}

// Sets node and content together, the content being derived from the node, so the two cannot
// disagree. An unknown path fails the test but carries on with a null node.
void ProjectDialogsFixture::Enter(const std::string& nodePath) {
    const std::shared_ptr<CHierarchyObject> node = nodePath.empty() ? nullptr : mini.Node(nodePath);
    EXPECT_TRUE(nodePath.empty() || node) << nodePath;
    project->SetCurrentNode(node);
    project->SetCurrentGameContent(CProject::FindGameContentOf(node.get()));
}

// Yields null when no project is loaded, when there is no input, or when its manager is of another
// type. The const_cast is needed because Core() is called here from a const method.
std::shared_ptr<CWidgetsInputManager> ProjectDialogsFixture::Manager() const {
    const std::shared_ptr<IInput> input = mini.GetProject() ? const_cast<MiniProject&>(mini).Core().GetInput() : nullptr;
    return input ? std::dynamic_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager()) : nullptr;
}

namespace {

using Lines = std::vector<std::string>;
using ProjectDialogsTest = ProjectDialogsFixture;

TEST_F(ProjectDialogsTest, TheFirstDialogAndTheLastOneChangeWhatTheNodeAsks) {
    struct Case {
        const char* what;
        const char* node;
        Lines opened;
        const char* openedCursor;
        Lines closed;
    };
    // In game the opening fires OnOpenDialog, releases the inventory, holds the sounds and sets a
    // cursor. In the main menu it only fires OnShowDialog, so the closing has no sounds to
    // release. Both closings fire OnHideDialog.
    const Case cases[] = {
        {"in game", "Main game.A", {"event OnOpenDialog", "inventory release", "sounds held"}, "Default",
         {"sounds released", "event OnHideDialog"}},
        {"in the main menu", "Main menu", {"event OnShowDialog"}, "none", {"event OnHideDialog"}},
    };
    const auto inventory = Add<CTestInventory>(scene, "Inventory", "CTestInventory", scene2D);
    // The project reaches the inventory through this slot; the "inventory release" line expected
    // in game depends on it.
    ASSERT_EQ(SelectedItemPeerSlot(), inventory.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.node);
        // A running touch sequence and a filter entry of a lower priority.
        Manager()->TrackSequence(CWidgetsInputManager::kTouchSequence, scene2D);
        // The entry of priority 3 denies the class of `scene2D`. The dialog's own entry "11"
        // outranks it while the dialog is open, and "3" has to show again after the closing.
        Filter().AddDeniedClass("CBaseScene2D", 3);
        scene->OpenDialog(options, 0.0f);
        EXPECT_EQ(TakeLog(), c.opened);
        EXPECT_EQ(CursorLayer(17), c.openedCursor);
        EXPECT_EQ(Filter().GetActiveFilterName(), "11");
        const bool inGame = std::string(c.what) == "in game";
        // In game the gestures are cancelled.
        EXPECT_EQ(Manager()->IsSequenceTracked(CWidgetsInputManager::kTouchSequence), !inGame);

        // The bypass is on while the dialog closes: in game the closing switches it off.
        Filter().SetForceNoFilter(true);
        scene->RemoveOpenDialog(options);
        EXPECT_EQ(TakeLog(), c.closed);
        EXPECT_EQ(CursorLayer(17), "none");
        EXPECT_EQ(Filter().GetActiveFilterName(), "3");
        // With "3" active the scene object is denied, so it is allowed only while the bypass is
        // still on. That is the case in the main menu, where the closing leaves the bypass alone.
        EXPECT_EQ(Filter().IsWidgetAllowed(scene2D.get()), !inGame);
        Filter().SetForceNoFilter(false);
        // Both cases use the same input manager, so the filter entry and a sequence still tracked
        // must not reach the next one.
        Filter().RemoveAllEntries();
        Manager()->Reset();
    }
}

TEST_F(ProjectDialogsTest, ASecondDialogOnlyCollectsTheSwitchersAgain) {
    const auto switcher = Add<CTestTouchSwitcher>(scene, "Door", "CTestTouchSwitcher", scene2D);
    const auto active = switcher->FindProperty("Active", "");
    ASSERT_TRUE(active);
    scene->OpenDialog(menu, 0.0f);
    ASSERT_EQ(project->GetHierarchySwitchers().size(), 1u);
    TakeLog();

    // Used as a marker: collecting the switchers sets the property back to false, so a value still
    // true afterwards means that no collection took place.
    ASSERT_TRUE(active->SetBool(true));
    scene->OpenDialog(options, 0.0f);
    bool stillActive = true;
    ASSERT_TRUE(active->GetBool(stillActive));
    EXPECT_FALSE(stillActive);
    // Emptied before it was collected again.
    EXPECT_EQ(project->GetHierarchySwitchers().size(), 1u);
    // The same dialog again is not pushed and causes no call.
    ASSERT_TRUE(active->SetBool(true));
    scene->OpenDialog(options, 0.0f);
    ASSERT_TRUE(active->GetBool(stillActive));
    EXPECT_TRUE(stillActive);
    scene->RemoveOpenDialog(options);
    // The menu is still open below, so this closing releases nothing and fires no event; cursor
    // and filter stay as the first opening set them.
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(CursorLayer(17), "Default");
    EXPECT_EQ(Filter().GetActiveFilterName(), "11");
    scene->RemoveOpenDialog(menu);
    EXPECT_EQ(TakeLog(), (Lines{"sounds released", "event OnHideDialog"}));
}

TEST_F(ProjectDialogsTest, WhatTheOpeningDidIsUndoneWhateverNodeIsCurrentAtTheEnd) {
    // Opened in game, closed after a switch to the main menu.
    scene->OpenDialog(options, 0.0f);
    TakeLog();
    ASSERT_EQ(CursorLayer(17), "Default");
    // Only the node changes here; the open dialog and what its opening did are left as they are.
    Enter("Main menu");
    scene->RemoveOpenDialog(options);
    EXPECT_EQ(TakeLog(), (Lines{"sounds released", "event OnHideDialog"}));
    EXPECT_EQ(CursorLayer(17), "none");
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");

    // Opened in the main menu, closed in game: nothing to give back (another owner's request
    // on the layer stays).
    scene->OpenDialog(options, 0.0f);
    TakeLog();
    // The opening in the main menu made no request on layer 17. This foreign one would vanish if
    // the closing went by the node that is current at the end.
    cursor->SetCursor(17, "Other");
    Enter("Main game.A");
    scene->RemoveOpenDialog(options);
    EXPECT_EQ(TakeLog(), Lines{"event OnHideDialog"});
    EXPECT_EQ(CursorLayer(17), "Other");
    cursor->SetCursor(17, "");

    // The scene is left with the dialog still fading out: the switch releases, once.
    scene->OpenDialog(options, 0.0f);
    TakeLog();
    project->ReleaseDialogEffects();
    // The second call must add nothing: the log below holds a single "sounds released" for both.
    project->ReleaseDialogEffects();
    EXPECT_EQ(TakeLog(), Lines{"sounds released"});
    EXPECT_EQ(CursorLayer(17), "none");
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    // Set after the release, so the late closing is seen to leave the layer alone. It still fires
    // its event, because the dialog itself closes only now.
    cursor->SetCursor(17, "Other");
    scene->RemoveOpenDialog(options);
    EXPECT_EQ(TakeLog(), Lines{"event OnHideDialog"});
    EXPECT_EQ(CursorLayer(17), "Other");
    // With nothing open there is nothing to undo.
    project->ReleaseDialogEffects();
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(ProjectDialogsTest, TheDialogUpdateAdvancesTheDialogsTheProjectIsResponsibleFor) {
    struct Case {
        const char* what;
        const char* node;
        // In the order of opening, so the last entry ends on top.
        std::vector<std::shared_ptr<CDialog>> open;
        bool pausing;
        float seconds;
        Lines updated;
        // What UpdateDialogs is expected to return; it is independent of whether a dialog was
        // advanced.
        bool flag;
    };
    const std::shared_ptr<CLoggingDialog> question = Add<CLoggingDialog>(dialogs, "Question", "CTestDialog");
    // With Options, Menu and Quit opened in this order, the menu and what lies above it advance,
    // but not Options below. With dt 0 nothing advances, yet the flag is true. A question that
    // does not pause advances with the flag false. With a pausing Options below a Question only
    // the Question advances, and the flag is true. Outside the contents nothing happens.
    const Case cases[] = {
        {"the menu stack in game", "Main game.A", {options, menu, quit}, false, 0.5f,
         {"Menu update 0.5", "Quit update 0.5"}, true},
        {"the menu stack with dt 0", "Main game.A", {menu, options}, false, 0.0f, {}, true},
        {"a question that does not pause", "Main game.A", {question}, false, 0.5f, {"Question update 0.5"}, false},
        {"a pausing dialog", "Main game.A", {options, question}, true, 0.5f, {"Question update 0.5"}, true},
        {"a pausing dialog with dt 0", "Main game.A", {question}, true, 0.0f, {}, true},
        {"a pausing dialog outside the contents", "Main menu", {question}, true, 0.5f, {}, false},
        {"the menu outside the contents", "Main menu", {menu}, false, 0.5f, {}, false},
        {"no dialog", "Main game.A", {}, false, 0.5f, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.node);
        for (const auto& dialog : c.open) {
            // Only the dialog opened first pauses. In the case with two dialogs it lies below the
            // top one, which shows that a covered dialog still counts.
            AnswersOf(*dialog).pausesGame = c.pausing && dialog == c.open.front();
            scene->OpenDialog(dialog, 0.0f);
        }
        TakeLog();
        EXPECT_EQ(project->UpdateDialogs(c.seconds), c.flag);
        EXPECT_EQ(TakeLog(), c.updated);
        for (const auto& dialog : c.open)
            scene->RemoveOpenDialog(dialog);
        // These two are the only dialogs that stand first in a pausing case, so resetting them is
        // enough for the next one.
        options->pausesGame = question->pausesGame = false;
        TakeLog();
    }
    // Without a scene there is nothing to update.
    scene->OpenDialog(menu, 0.0f);
    project->SetSceneHierarchy(nullptr);
    EXPECT_FALSE(project->UpdateDialogs(0.5f));
    // Both lines come from the opening above. No "Menu update" follows, because the update ended
    // without a scene.
    EXPECT_EQ(TakeLog(), (Lines{"event OnOpenDialog", "sounds held"}));
    project->SetSceneHierarchy(scene);
}

TEST_F(ProjectDialogsTest, DialogsAreFoundFromTheContentsTypeDownToTheMainGames) {
    const auto collectors = DynamicCast<CProject_GameContent>(
        mini.GetHierarchy()->NewObject("Collector's part", "CProject_GameContent", mini.GetHierarchy()->GetRoot()));
    ASSERT_TRUE(collectors);
    ASSERT_TRUE(collectors->FindProperty("Content Type", "")->SetInt(1));
    // The first registration of a type wins; an empty one is ignored.
    const auto second = Make();
    Add(second, "Other menu", "CTestInGameMenuDialog");
    project->RegisterDialogHierarchy(0, second);
    // Being ignored, the null registration leaves type 1 free, so the later registration of `own`
    // still takes effect.
    project->RegisterDialogHierarchy(1, nullptr);
    EXPECT_EQ(project->GetDialogHierarchy(0), dialogs);
    EXPECT_FALSE(project->GetDialogHierarchy(1));

    const auto own = Make();
    const auto ownMenu = Add(own, "CE menu", "CTestInGameMenuDialog");
    // Its class is asked for by the "no dialog" case: the object exists under that class name, but
    // since it is not a dialog the result must be null.
    Add(own, "Not a dialog", "CTestDialogEventRecorder");
    project->RegisterDialogHierarchy(1, own);
    struct Case {
        const char* what;
        std::shared_ptr<CHierarchyObject> content;
        const char* className;
        std::shared_ptr<CHierarchyObject> expected;
    };
    // For the type 1 content, `own` is searched first and supplies "CE menu". It holds no quit
    // question, so that look-up goes on to type 0 and finds "Quit". Without a content the search
    // covers type 0 only.
    const Case cases[] = {
        {"main game menu", mainGame, "CTestInGameMenuDialog", menu},
        {"outside the contents", nullptr, "CTestInGameMenuDialog", menu},
        {"the content's own", collectors, "CTestInGameMenuDialog", ownMenu},
        {"the quit question of type 0", collectors, "CQuestionQuitDialog", quit},
        {"a derived class counts", mainGame, "CDialog", menu},
        {"no dialog", collectors, "CTestDialogEventRecorder", nullptr},
        {"no such class", mainGame, "CNoSuchDialog", nullptr},
    };
    for (const Case& c : cases) {
        project->SetCurrentGameContent(c.content);
        EXPECT_EQ(project->FindDialogForContent(c.className), c.expected) << c.what;
    }
    project->SetCurrentGameContent(collectors);
    EXPECT_EQ(project->FindInGameMenuDialog(), ownMenu);
    project->SetCurrentGameContent(mainGame);
    EXPECT_EQ(project->FindInGameMenuDialog(), menu);
}

TEST_F(ProjectDialogsTest, TheProjectClosesTheSceneDialogsAndShowsTheBadScreenSizeNotice) {
    // With no dialog open the call must leave no trace in the log.
    project->CloseSceneDialogs();
    EXPECT_EQ(TakeLog(), Lines{});
    menu->Show(scene, 0.0f);
    options->Show(scene, 0.0f);
    TakeLog();
    project->CloseSceneDialogs();
    // The dialogs close from the top down. Options goes without further effect because Menu is
    // still open; the sounds are released and the event fires with Menu, the last one, whose own
    // line comes after them.
    EXPECT_EQ(TakeLog(), (Lines{"Options OnCancel", "sounds released", "event OnHideDialog", "Menu OnCancel"}));
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);

    // The host's notice goes through the same look-up.
    project->ShowBadScreenSizeDialog();
    // The notice logs its showing before the project reacts to the first open dialog. The effects
    // are the same as for other dialogs opened in game.
    EXPECT_EQ(TakeLog(), (Lines{"BadSize show 0.125", "event OnOpenDialog", "sounds held"}));
    EXPECT_EQ(scene->GetTopDialog(), badSize);
    scene->RemoveOpenDialog(badSize);
    TakeLog();
    // Without a scene nothing is shown or closed.
    project->SetSceneHierarchy(nullptr);
    project->ShowBadScreenSizeInfo();
    project->CloseSceneDialogs();
    EXPECT_EQ(TakeLog(), Lines{});
    // Gives the scene back to the project, so that TearDown finds the arrangement SetUp made.
    project->SetSceneHierarchy(scene);
}

} // namespace
} // namespace Velto::Test
