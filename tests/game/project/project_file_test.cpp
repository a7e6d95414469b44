// The project loaded from real files through the file system with the
// hierarchy's own file loads: the hand-written text project and the binary
// project saved from it.
#include "core/service_creators.h"
#include "core/value_text.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_loader.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/file_system_fixture.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "widgets/widgets_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {
namespace {

// The smallest text project: one CProject root with one child and one field.
constexpr char kTextProject[] =
    "<HIERARCHY>\n"
    "\t<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"1:2:3:4:5:6:7:8:9:10:11\">\n"
    "\t\t<SCHEMA>\n"
    "\t\t\t<PROPERTY NAME=\"Game name\">Demo</PROPERTY>\n"
    "\t\t</SCHEMA>\n"
    "\t\t<OBJECT NAME=\"scenes\" CLASSNAME=\"CHierarchyObject\" GUID=\"1:2:3:4:5:6:7:8:9:10:12\"/>\n"
    "\t</OBJECT>\n"
    "</HIERARCHY>\n";

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        RegisterWidgetsClasses();
        ASSERT_TRUE(InitAllTypes());
    }
    void TearDown() override {
        if (project) {
            if (const std::shared_ptr<IHierarchy> hierarchy = project->GetHierarchy())
                hierarchy->Clear();
        }
        project.reset();
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
    }
    void StartFiles() {
        std::shared_ptr<IFileSystem> files = MakeFileSystem(Roots("Game"));
        creators.fileSystem.create = [files](const SServiceContext&) { return files; };
        SEngineStartupInfo startup;
        ASSERT_TRUE(core.CreateServices(startup, creators));
    }

    GameFolder folder;
    CKyve core{nullptr, false};
    SServiceCreators creators;
    CHierarchyFileLoads loads;
    std::shared_ptr<CProject> project;
};

TEST_F(ProjectFileTest, TheTextProjectLoadsFromItsFile) {
    folder.Put("Game/project_test.kyveproject", kTextProject);
    StartFiles();
    project = LoadProject(core, loads, "project_test.kyveproject", false, false);
    ASSERT_TRUE(project);
    // A loaded root is named after its hierarchy, which the text load names after the file.
    EXPECT_EQ(static_cast<IHostProject&>(*project).GetName(), "project_test");
    EXPECT_EQ(project->GetGameName(), "Demo");
    EXPECT_TRUE(project->FindChild("scenes"));
    EXPECT_EQ(FormatGuid(project->GetGuid()), "1:2:3:4:5:6:7:8:9:10:11");
    const auto hierarchy = std::static_pointer_cast<CHierarchy>(project->GetHierarchy());
    EXPECT_EQ(hierarchy->GetName(), "project_test");
}

TEST_F(ProjectFileTest, TheBinaryProjectIsPreferredAndLoadsFromItsFile) {
    folder.Put("Game/project_test.kyveproject", kTextProject);
    folder.Put("Game/saved.kyveproject", kTextProject);
    StartFiles();
    // The binary project: the text one, loaded and saved compressed.
    {
        auto source = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
        ASSERT_TRUE(source->LoadHierarchyFile("saved.kyveproject", true));
        source->GetRoot()->FindChild("scenes")->Rename("binary scenes");
        auto writer = core.GetFileSystem()->OpenForWrite("project_test.kyvebinproj", "Game/", 0);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(source->SaveCompressed(writer));
        writer.reset();
        source->Clear();
    }
    core.GetFileSystem()->Refresh(nullptr);
    ASSERT_TRUE(core.GetFileSystem()->Exists("project_test.kyvebinproj"));
    project = LoadProject(core, loads, "project_test.kyveproject", false, false);
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->FindChild("binary scenes"));
    EXPECT_EQ(project->GetGameName(), "Demo");
    // The binary load leaves the hierarchy unnamed: the root keeps the name it was saved
    // under, its source hierarchy's.
    EXPECT_EQ(static_cast<IHostProject&>(*project).GetName(), "saved");
}

// The demo's project, as the program starts on it: a valid XML document, one CProject root
// with the demo's values (not the defaults) and a small tree of existing classes.
TEST_F(ProjectFileTest, TheDemoProjectLoads) {
    const std::string demo = VELTO_DEMO_DIR "/Game/project_test.kyveproject";
    ASSERT_EQ(RunTool("xmllint --noout '" + demo + "'"), 0);
    folder.Put("Game/project_test.kyveproject", ReadFileBytes(demo));
    StartFiles();
    project = LoadProject(core, loads, "project_test.kyveproject", false, false);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetGameName(), "Velto Demo");
    EXPECT_EQ(project->GetWindowSize().width, 1024);
    EXPECT_EQ(project->GetWindowSize().height, 768);
    EXPECT_EQ(static_cast<IHostProject&>(*project).GetName(), "project_test");
    const std::shared_ptr<CHierarchyObject> scenes = project->FindChild("Scenes");
    ASSERT_TRUE(scenes);
    const std::shared_ptr<CHierarchyObject> scene = scenes->FindChild("Start scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetClassTypeInfo()->GetName(), "CWideScene2D");
    const auto card = DynamicCast<CHierarchyObject2D>(scene->FindChild("Title card"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetClassTypeInfo()->GetName(), "CTextOverlay");
    EXPECT_EQ(card->FindProperty("Caption", "")->GetText(), "GAME_TITLE");
    EXPECT_FLOAT_EQ(card->GetPosition().x, 512.0f);

    // The game's tree: the main menu after the splash; one content of kind 0.
    const auto menu = DynamicCast<CProject_Hierarchy>(project->FindChild("DMainMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsMainMenu());
    EXPECT_TRUE(menu->BackExitsGame());
    EXPECT_EQ(menu->GetHierarchyFileName(), "main_menu.kyvemap");
    EXPECT_EQ(project->GetSaveFolderName(), "Velto Demo/SE");
    EXPECT_EQ(project->GetCompanyName(), "Velto");
    const auto content = DynamicCast<CProject_GameContent>(project->FindChild("Chapter1"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->GetContentType(), 0);
    for (const char* node : {"Garden", "Hall", "HUD"})
        EXPECT_TRUE(DynamicCast<CProject_Hierarchy>(content->FindChild(node))) << node;
    for (const char* node : {"Templates", "Dialogs", "Settings"})
        EXPECT_TRUE(project->FindChild(node)) << node;
}

} // namespace
} // namespace Velto::Test
