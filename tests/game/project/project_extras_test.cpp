// The extras and strategy-guide nodes prepare their scene on the first entry: a zoom group
// for each zoom node below them, loaded from the zoom's file with its first pop-up hidden,
// and the first zoom scene of the scene takes the zoom contents. Over real hierarchy files.
#include "game/project/project.h"

#include "game/project/project_nodes.h"
#include "game/project/project_zoom_fixture.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_system.h"
#include "support/zoom_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class ProjectExtrasTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        ProjectZoomFixture::SetUp();
        // The first pop-up down the first-child chain of "z_one" is "Pop-up"; the one below it
        // and its sibling are not on that chain's end.
        PutFile("z_one.kyvemap", {"Frame", ">Pop-up:CPopUpContent", ">>Inner pop-up:CPopUpContent",
                                  ">Second pop-up:CPopUpContent", "Close-up:CZoomContent"});
        // The chain of "z_two" ends at an object without children: its pop-up stays shown.
        PutFile("z_two.kyvemap", {"Plain", "Later pop-up:CPopUpContent"});
    }

    std::shared_ptr<CHierarchyObject> AddNode(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name,
                                              const std::string& className, const std::string& fileName) {
        auto node = mini.GetHierarchy()->NewObject(name, className, parent);
        EXPECT_TRUE(node) << name;
        if (node) {
            EXPECT_TRUE(node->FindProperty("Filename", "")->SetString(fileName));
        }
        return node;
    }
    // A node below the project with the zoom children every case gets, and its scene with
    // two recording zoom scenes registered for it.
    std::shared_ptr<CProject_Hierarchy> AddPreparedNode(const std::string& className, bool withZooms = true) {
        auto node = DynamicCast<CProject_Hierarchy>(AddNode(project, "Bonus", className, "bonus.kyvemap"));
        if (!node)
            return nullptr;
        if (withZooms) {
            AddNode(node, "Zoom one", "CProject_Zoom", "z_one.kyvemap");
            AddNode(node, "No file", "CProject_Zoom", "");
            AddNode(node, "Not a zoom", "CProject_Hierarchy", "z_two.kyvemap");
            AddNode(node, "Zoom two", "CProject_Zoom", "z_two.kyvemap");
        }
        scene = LoadFile("bonus.kyvemap",
                         withZooms ? std::vector<std::string>{"First scene:CTestRecordingZoomScene",
                                                              "Second scene:CTestRecordingZoomScene"}
                                   : std::vector<std::string>{"Title"});
        project->AddNodeEntry(node, scene);
        return node;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> All(const char* className) const {
        const auto collection = scene->CollectObjectsOfClass(FindClass(className));
        return collection ? collection->GetObjects() : std::vector<std::shared_ptr<CHierarchyObject>>{};
    }
    // By names from the scene's root down: the groups are named after files, dots and all.
    std::shared_ptr<CHierarchyObject> At(const std::vector<std::string>& names) const {
        std::shared_ptr<CHierarchyObject> object = scene->GetRoot();
        for (const std::string& name : names)
            object = object ? object->FindChild(name) : nullptr;
        return object;
    }
    std::vector<std::string> Calls(const char* name) const {
        const auto zoomScene = DynamicCast<CZoomSceneStandIn>(At({name}));
        return zoomScene ? zoomScene->calls : std::vector<std::string>{"no zoom scene"};
    }
    bool IsShown(const std::vector<std::string>& names) const {
        const auto content = DynamicCast<CZoomContent>(At(names));
        EXPECT_TRUE(content) << names.back();
        return content && content->IsVisibleLocal();
    }

    FakeZoomSceneList zoomScenes;
    std::shared_ptr<CHierarchy> scene;
};

TEST_F(ProjectExtrasTest, TheFirstEntryBuildsAGroupPerZoomFileAndBindsTheFirstZoomScene) {
    for (const char* className : {"CProject_Extras", "CProject_StrategyGuide"}) {
        SCOPED_TRACE(className);
        const auto node = AddPreparedNode(className);
        ASSERT_TRUE(node);
        node->OnEntered(nullptr);

        // One group per zoom node with a file, in child order, at the scene's top level.
        const auto groups = All("CZoomGroup");
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0]->GetName(), "z_one.kyvemap");
        EXPECT_EQ(groups[1]->GetName(), "z_two.kyvemap");
        for (const auto& group : groups) {
            EXPECT_EQ(group->GetParent(), scene->GetRoot());
            EXPECT_EQ(group->FindProperty("Filename", "")->GetText(), group->GetName());
        }
        // Each group holds its file's objects.
        EXPECT_EQ(groups[0]->GetChildCount(), 2u);
        EXPECT_TRUE(At({"z_one.kyvemap", "Frame", "Pop-up", "Inner pop-up"}));
        EXPECT_EQ(groups[1]->GetChildCount(), 2u);

        // Only the first pop-up down the first children is hidden.
        EXPECT_FALSE(IsShown({"z_one.kyvemap", "Frame", "Pop-up"}));
        EXPECT_TRUE(IsShown({"z_one.kyvemap", "Frame", "Pop-up", "Inner pop-up"}));
        EXPECT_TRUE(IsShown({"z_one.kyvemap", "Frame", "Second pop-up"}));
        EXPECT_TRUE(IsShown({"z_one.kyvemap", "Close-up"}));
        EXPECT_TRUE(IsShown({"z_two.kyvemap", "Later pop-up"}));

        EXPECT_EQ(Calls("First scene").size(), 1u);
        EXPECT_EQ(Calls("First scene").front().rfind("bind", 0), 0u);
        EXPECT_TRUE(Calls("Second scene").empty());

        // The second entry makes nothing again and binds nothing again.
        node->OnEntered(nullptr);
        EXPECT_EQ(All("CZoomGroup").size(), 2u);
        EXPECT_EQ(Calls("First scene").size(), 1u);
    }
}

TEST_F(ProjectExtrasTest, ANodeWithoutZoomsOrZoomSceneIsPreparedAllTheSame) {
    const auto extras = DynamicCast<CProject_Extras>(AddPreparedNode("CProject_Extras", false));
    ASSERT_TRUE(extras);
    EXPECT_FALSE(extras->IsPrepared());
    extras->OnEntered(nullptr);
    EXPECT_TRUE(extras->IsPrepared());
    EXPECT_TRUE(All("CZoomGroup").empty());
    EXPECT_TRUE(scene->FindObjectByPath("Title"));
}

TEST_F(ProjectExtrasTest, ExtrasAndGuideAnswerWhetherTheGameMayEnterThem) {
    const auto extras = DynamicCast<CProject_Extras>(AddNode(project, "Extras", "CProject_Extras", "e.kyvemap"));
    const auto guide =
        DynamicCast<CProject_StrategyGuide>(AddNode(project, "Guide", "CProject_StrategyGuide", "g.kyvemap"));
    ASSERT_TRUE(extras && guide);
    EXPECT_FALSE(extras->CanEnterFromGame());
    EXPECT_FALSE(extras->AllowsInGameMenu());
    ASSERT_TRUE(extras->FindProperty("Can enter from game", "")->SetBool(true));
    EXPECT_TRUE(extras->CanEnterFromGame());
    EXPECT_TRUE(guide->CanEnterFromGame());
    EXPECT_FALSE(guide->IsPrepared());
}

} // namespace
} // namespace Velto::Test
