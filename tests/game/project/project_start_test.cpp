// The project's start on the grown mini project: which scene nodes get a hierarchy, which
// load at once and which on the preload, what the preload hands over once the main thread
// takes it, the save folder the profile manager is given, and the first scene entered for
// each kind of start-up node.
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "support/project_start_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Velto::Test {
namespace {

// The nodes of the registry by name, in its (tree) order.
std::vector<std::string> RegistryNames(const CProject& project) {
    std::vector<std::string> names;
    for (const auto& [position, entry] : project.GetNodeRegistry())
        names.push_back(entry.node->GetName());
    return names;
}

std::set<std::string> LoadedAtOnce(const CProject& project) {
    std::set<std::string> names;
    for (const auto& [position, entry] : project.GetNodeRegistry())
        if (!entry.loadPending && entry.hierarchy)
            names.insert(entry.node->GetName());
    return names;
}

TEST(ProjectStartTest, TheRegistryHoldsTheSceneNodesOutsideContentsAndLoadsTheMenusAtOnce) {
    StartProject start(EPreloadTask::Held);
    const std::shared_ptr<CProject> project = start.Load("Plain");
    ASSERT_TRUE(project);
    project->Start();
    ASSERT_TRUE(start.Held());
    EXPECT_FALSE(start.Held()->HasRun());
    // No zoom, nothing inside a content, nothing without a file.
    EXPECT_EQ(RegistryNames(*project),
              (std::vector<std::string>{"Main menu", "Dialogs", "Templates", "Achievements", "OldMainMenuScreen",
                                        "Second menu", "DMainMenu", "Startup map", "Intro", "Plain"}));
    // The start node, the main menus by flag or by name, and the templates.
    EXPECT_EQ(LoadedAtOnce(*project), (std::set<std::string>{"Main menu", "Templates", "OldMainMenuScreen",
                                                             "Second menu", "DMainMenu", "Plain"}));
    ASSERT_TRUE(project->GetMainMenuNode());
    EXPECT_EQ(project->GetMainMenuNode()->GetName(), "Second menu");
    ASSERT_TRUE(project->GetTemplatesHierarchy());
    EXPECT_TRUE(project->FindTemplate("OnTap", 0));

    // Until the main thread takes the preload over, nothing it loads is seen.
    EXPECT_TRUE(project->IsPreloading());
    EXPECT_FALSE(project->GetHierarchyOfNode(start.Node("Dialogs")));
    EXPECT_FALSE(project->GetHierarchyOfNode(start.Node("Intro")));
    EXPECT_FALSE(project->GetDialogHierarchy(0));
    EXPECT_FALSE(project->GetGameContentOfKind(0));
    const auto achievements = std::dynamic_pointer_cast<CProject_Achievements>(start.Node("Achievements"));
    ASSERT_TRUE(achievements);
    EXPECT_FALSE(achievements->GetAchievementsHierarchy());
    // The job alone does not hand anything over: the frame's check does.
    start.Held()->RunJob();
    EXPECT_FALSE(project->GetDialogHierarchy(0));
    project->PollPreload();

    EXPECT_FALSE(project->IsPreloading());
    EXPECT_EQ(LoadedAtOnce(*project).size(), RegistryNames(*project).size());
    EXPECT_EQ(project->GetDialogHierarchy(0), project->GetHierarchyOfNode(start.Node("Dialogs")));
    EXPECT_TRUE(project->GetDialogHierarchy(0));
    EXPECT_EQ(achievements->GetAchievementsHierarchy(), project->GetHierarchyOfNode(start.Node("Achievements")));
    // Of two contents of type 0 the later takes the slot; type 5 has none.
    ASSERT_TRUE(project->GetGameContentOfKind(0));
    EXPECT_EQ(project->GetGameContentOfKind(0)->GetName(), "Second game");
    const auto odd = std::dynamic_pointer_cast<CProject_GameContent>(start.Node("Odd content"));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->GetRegistry().empty()) << "every content prepares its registry";
    for (int kind = 1; kind < CProject::kGameContentSlots; ++kind)
        EXPECT_FALSE(project->GetGameContentOfKind(kind)) << kind;
}

TEST(ProjectStartTest, APreloadThatCannotRunOnATaskRunsInlineWithTheSameOutcome) {
    for (const EPreloadTask task : {EPreloadTask::Refused, EPreloadTask::None, EPreloadTask::Thread}) {
        SCOPED_TRACE(static_cast<int>(task));
        StartProject start(task);
        const std::shared_ptr<CProject> project = start.Load("Main menu");
        ASSERT_TRUE(project);
        project->Start();
        if (task == EPreloadTask::Thread)
            project->WaitForPreload();
        else
            EXPECT_FALSE(project->IsPreloading());
        EXPECT_FALSE(project->IsPreloading());
        EXPECT_EQ(LoadedAtOnce(*project).size(), RegistryNames(*project).size());
        EXPECT_TRUE(project->GetDialogHierarchy(0));
        ASSERT_TRUE(project->GetGameContentOfKind(0));
        EXPECT_EQ(project->GetGameContentOfKind(0)->GetName(), "Second game");
    }
}

TEST(ProjectStartTest, TheSaveAndVendorFoldersReachTheProfileManager) {
    const struct {
        const char* survey;
        const char* ce;
        const char* folder;
    } cases[] = {{"1", "1", "Mini/Survey"}, {"1", "0", "Mini/Survey"}, {"0", "1", "Mini/CE"}, {"0", "0", "Mini/SE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        StartProject start(EPreloadTask::Held);
        const std::shared_ptr<CProject> project =
            start.Load("Main menu", {{"Survey", c.survey}, {"is_ce", c.ce}, {"Company name", "Velto"}});
        ASSERT_TRUE(project);
        project->Start();
        const std::shared_ptr<CProfileManager> profiles = start.Mini().Core().GetProfileManager();
        ASSERT_TRUE(profiles);
        EXPECT_EQ(profiles->GetGameFolderName(), c.folder);
        EXPECT_EQ(profiles->GetCompanyName(), "Velto");
        EXPECT_EQ(profiles->GetProfileFolder(), "program_data:Velto/" + std::string(c.folder) + "/profile/");
        // No global profile file yet: windowed, without aspect correction, and nothing written.
        EXPECT_FALSE(project->IsAspectCorrection());
        EXPECT_EQ(profiles->GetProfileCount(), 0);
        project->WaitForPreload();
    }
}

std::size_t EnteredEvents(const CProject& project) {
    const std::shared_ptr<CProject_Achievements> achievements = project.GetAchievements();
    std::size_t count = 0;
    if (achievements)
        for (const AchievementEvent& event : achievements->GetQueue())
            if (event.eventId == 8 && event.eventKind == 1)
                ++count;
    return count;
}

TEST(ProjectStartTest, TheFirstSceneIsTheStartUpNodesHierarchyEnteredOnce) {
    const struct {
        const char* startup;
        bool inContent;
        bool topScenes;
    } cases[] = {
        {"DMainMenu", false, false}, {"Startup map", false, false}, {"Intro", false, false},
        {"Plain", false, false},     {"Main game.A", true, true},   {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startup);
        StartProject start(EPreloadTask::Held);
        const std::shared_ptr<CProject> project = start.Load(c.startup);
        ASSERT_TRUE(project);
        project->Start();
        const std::shared_ptr<CHierarchy> entered = project->EnterFirstScene();
        EXPECT_FLOAT_EQ(project->GetRenderToBitmapCountdown(), 2.0f);
        // Only a start in a content waits for the whole preload.
        EXPECT_EQ(project->IsPreloading(), !c.inContent);
        if (!*c.startup) {
            EXPECT_FALSE(entered);
            EXPECT_FALSE(project->GetCurrentScene());
            EXPECT_FALSE(project->GetCurrentNode());
            continue;
        }
        const std::shared_ptr<CHierarchyObject> node = start.Node(c.startup);
        ASSERT_TRUE(entered);
        EXPECT_EQ(project->GetCurrentNode(), node);
        EXPECT_EQ(project->GetCurrentScene(), entered);
        EXPECT_EQ(project->GetHierarchyOfNode(node), entered);
        EXPECT_TRUE(entered->IsActive());
        EXPECT_TRUE(entered->IsEntered());
        EXPECT_EQ(StartProject::EnteredCount(entered), 1);
        // No other scene node's hierarchy was entered.
        for (const auto& [position, entry] : project->GetNodeRegistry()) {
            if (entry.hierarchy && entry.hierarchy != entered) {
                EXPECT_EQ(StartProject::EnteredCount(entry.hierarchy), 0) << entry.node->GetName();
            }
        }
        // The cursor object sits in the topmost 2D scene.
        ASSERT_TRUE(project->GetCursorObject());
        EXPECT_EQ(project->GetCursorObject()->GetParentObject(), entered->FindObjectByPath("Scene").get());
        EXPECT_EQ(entered->FindObjectByPath("HUDScene") != nullptr, c.topScenes);
        EXPECT_EQ(EnteredEvents(*project), c.inContent ? 1u : 0u);
        // The console's side: the scene's root and a hit test where no object is.
        EXPECT_EQ(project->GetSceneRoot(), std::static_pointer_cast<CRttiClass>(entered->GetRoot()));
        EXPECT_FALSE(project->HitTestAtPointer());
        if (c.inContent) {
            EXPECT_EQ(project->GetGameContent(), start.Node("Main game"));
            EXPECT_TRUE(project->GetDialogHierarchy(0));
        }
        project->WaitForPreload();
    }
}

} // namespace
} // namespace Velto::Test
