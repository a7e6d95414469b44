// Zoom groups of a game content over real hierarchy files: each zoom file loads once into
// a group, which moves into the hierarchy of each scene that lists it.
#include "game/project/project.h"

#include "game/project/project_game_content.h"
#include "game/project/project_zoom_fixture.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_writer.h"
#include "reflection/rtti_system.h"
#include "support/zoom_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Files = std::vector<std::string>;

// Each of the nodes la, lb and ho gets a scene hierarchy of its own (hA, hB, hHO), while the nodes
// themselves live in the mini project's hierarchy. A test can therefore tell from a group's owning
// hierarchy which scene it was put in or moved to.
class ProjectZoomGroupsTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        ProjectZoomFixture::SetUp();
        // "z_a" is listed by both locations.
        PutFile("z_a.kyvemap", {"A content:CZoomContent", ">Pop-up:CPopUpContent"});
        PutFile("z_b.kyvemap", {"B content:CZoomContent"});
        // Two nodes name this file: the zoom under HO and the plain CProject_Hierarchy child of
        // LB. If LB's list held it, children would be taken by file name and not by class.
        PutFile("z_ho.kyvemap", {"HO content:CZoomContent"});
        la = AddNode(mainGame, "LA", "CProject_Location", "la.kyvemap");
        AddNode(la, "Zoom A", "CProject_Zoom", "z_a.kyvemap");
        lb = AddNode(mainGame, "LB", "CProject_Location", "lb.kyvemap");
        AddNode(lb, "Zoom B", "CProject_Zoom", "z_b.kyvemap");
        AddNode(lb, "Empty zoom", "CProject_Zoom", "");
        AddNode(lb, "Not a zoom", "CProject_Hierarchy", "z_ho.kyvemap");
        // Placed last under LB, behind z_b, so the expected list z_b, z_a follows the order of the
        // child nodes.
        AddNode(lb, "Zoom A", "CProject_Zoom", "z_a.kyvemap");
        ho = AddNode(mainGame, "HO", "CProject_HOGame", "ho.kyvemap");
        AddNode(ho, "Zoom HO", "CProject_Zoom", "z_ho.kyvemap");
        // The order matters: the nodes are in the tree before the registry is prepared, and
        // SceneOf comes afterwards because it expects SetEntryHierarchy to find an entry for the
        // node.
        mainGame->PrepareContentRegistry();
        project->SetGameContentOfKind(0, mainGame);
        hA = SceneOf(la);
        hB = SceneOf(lb);
        hHO = SceneOf(ho);
        // The zoom root is an object of the scene, not of the project tree, so it is made in hA
        // and then referenced from the node.
        zoomsOfA = hA->NewObject("Zooms", "CHierarchyObject", hA->GetRoot());
        SetReference(*la, "Zoom Root", zoomsOfA.get());
        // LB's "Zoom Root" names an object that is nowhere.
        ASSERT_TRUE(lb->FindProperty("Zoom Root", "")->SetGuid(KYVE_GUID{{0x51u, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, 0}));
    }

    // Problems are reported with EXPECT, since a fatal ASSERT cannot be used in a function that
    // returns a value. A null node is passed on to the caller.
    std::shared_ptr<CHierarchyObject> AddNode(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name,
                                              const std::string& className, const std::string& fileName) {
        auto node = mini.GetHierarchy()->NewObject(name, className, parent);
        EXPECT_TRUE(node) << name;
        if (node) {
            EXPECT_TRUE(node->FindProperty("Filename", "")->SetString(fileName));
        }
        return node;
    }
    // Makes the scene of a node and stores it as that node's entry in mainGame. The owner is set
    // first, so the hierarchy already belongs to the project when the content receives it.
    std::shared_ptr<CHierarchy> SceneOf(const std::shared_ptr<CHierarchyObject>& node) {
        auto hierarchy = Make();
        hierarchy->SetOwner(project);
        hierarchy->GetRoot();
        EXPECT_TRUE(mainGame->SetEntryHierarchy(*node, hierarchy));
        return hierarchy;
    }
    // The list starts empty on each call, so what comes back is what CreateZoomGroups put there
    // for this node. Without a content the call goes to mainGame; the restored-game test passes
    // its own.
    Files Create(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<CHierarchyObject>& node,
                 const std::shared_ptr<CProject_GameContent>& content = nullptr) {
        Files files;
        SHierarchyLoadOptions options;
        (content ? content : mainGame)->CreateZoomGroups(hierarchy, node, files, options);
        return files;
    }
    // A missing collection becomes an empty vector, so callers can test the size without a null
    // check. Objects of derived classes count too: a CPopUpContent turns up in the list for
    // CZoomContent.
    static std::vector<std::shared_ptr<CHierarchyObject>> All(CHierarchy& hierarchy, const char* className) {
        const auto collection = hierarchy.CollectObjectsOfClass(FindClass(className));
        return collection ? collection->GetObjects() : std::vector<std::shared_ptr<CHierarchyObject>>{};
    }
    static std::string StoredFile(const CHierarchyObject& group) {
        return group.FindProperty("Filename", "")->GetText();
    }

    std::shared_ptr<CHierarchyObject> la, lb, ho, zoomsOfA;
    std::shared_ptr<CHierarchy> hA, hB, hHO;
};

// Location A comes first and loads z_a into hA. Location B names z_a as well, but mainGame already
// has its group, so B lists the file without loading it. The group changes scene when
// EnterZoomGroups runs for B.
TEST_F(ProjectZoomGroupsTest, AZoomFileListedTwiceLoadsOnceAndFollowsThePlayer) {
    EXPECT_EQ(Create(hA, la), (Files{"z_a.kyvemap"}));
    // Listed B then A, the empty "Filename" and the non-zoom child left out.
    const Files bFiles = Create(hB, lb);
    EXPECT_EQ(bFiles, (Files{"z_b.kyvemap", "z_a.kyvemap"}));
    // EnterZoomGroups takes just the node, so the files to move must be stored on the node's entry
    // beforehand.
    ASSERT_TRUE(mainGame->SetEntryZoomFiles(*lb, bFiles));

    const auto groupA = mainGame->GetZoomGroup("z_a.kyvemap");
    const auto groupB = mainGame->GetZoomGroup("z_b.kyvemap");
    ASSERT_TRUE(groupA && groupB);
    EXPECT_EQ(groupA->GetClassName(), "CZoomGroup");
    EXPECT_EQ(groupA->GetName(), "Zoom A");
    EXPECT_EQ(StoredFile(*groupA), "z_a.kyvemap");
    EXPECT_EQ(groupA->GetParent(), zoomsOfA) << "under the location's zoom root";
    // An unresolved zoom root gives the top level.
    EXPECT_EQ(groupB->GetParent(), hB->GetRoot());
    EXPECT_EQ(All(*hA, "CZoomGroup").size(), 1u);
    EXPECT_EQ(All(*hB, "CZoomGroup").size(), 1u) << "z_a is not loaded again";
    EXPECT_EQ(All(*hB, "CZoomContent").size(), 1u);

    // Every zoom content of a location's group starts hidden and outside an HO game.
    const auto contents = All(*hA, "CZoomContent");
    // "A content" and the "Pop-up" nested in it, so the flags are checked on a nested content as
    // well.
    ASSERT_EQ(contents.size(), 2u);
    for (const auto& object : contents) {
        const auto content = DynamicCast<CZoomContent>(object);
        ASSERT_TRUE(content);
        EXPECT_FALSE(content->IsVisibleLocal()) << content->GetName();
        EXPECT_FALSE(content->IsHOZoom()) << content->GetName();
    }

    // At this point group A is under zoomsOfA in hA and group B already in hB. Entering B brings A
    // over, and it lands on the root of hB because LB's zoom root cannot be resolved.
    mainGame->EnterZoomGroups(lb);
    EXPECT_EQ(groupA->GetOwningHierarchy(), hB.get());
    EXPECT_EQ(groupA->GetParent(), hB->GetRoot());
    EXPECT_EQ(groupA->GetChildCount(), 1u) << "with its subtree";
    EXPECT_EQ(groupB->GetOwningHierarchy(), hB.get());
    EXPECT_TRUE(All(*hA, "CZoomGroup").empty());
    // Two contents came over with z_a and one was there from z_b.
    EXPECT_EQ(All(*hB, "CZoomContent").size(), 3u);
    // Entering again moves nothing.
    mainGame->EnterZoomGroups(lb);
    EXPECT_EQ(groupA->GetOwningHierarchy(), hB.get());
}

TEST_F(ProjectZoomGroupsTest, HiddenObjectGamesMarkTheirContentsAndOtherNodesListNothing) {
    EXPECT_EQ(Create(hHO, ho), (Files{"z_ho.kyvemap"}));
    const auto group = mainGame->GetZoomGroup("z_ho.kyvemap");
    ASSERT_TRUE(group);
    // The fixture sets no "Zoom Root" on ho, which ends at the top level just like LB's unresolved
    // one.
    EXPECT_EQ(group->GetParent(), hHO->GetRoot());
    const auto contents = All(*hHO, "CZoomContent");
    ASSERT_EQ(contents.size(), 1u);
    const auto content = DynamicCast<CZoomContent>(contents[0]);
    EXPECT_FALSE(content->IsVisibleLocal());
    // This flag is what sets the contents of an HO game apart; being hidden at the start is common
    // to both kinds of node.
    EXPECT_TRUE(content->IsHOZoom());

    // A diary lists no zooms, even with zoom children.
    const auto diary = AddNode(mainGame, "Diary", "CProject_Diary", "diary.kyvemap");
    AddNode(diary, "Zoom", "CProject_Zoom", "z_b.kyvemap");
    EXPECT_TRUE(CProject_GameContent::CollectZoomNodes(*diary).empty());
    const auto scene = Make();
    EXPECT_TRUE(Create(scene, diary).empty());
    // No call in this test creates groups for LB, so a group for z_b could only have come from the
    // diary.
    EXPECT_FALSE(mainGame->GetZoomGroup("z_b.kyvemap"));
}

// The file list and the map of groups are separate results: a file is listed because the node
// names it, even when no group could be made for it.
TEST_F(ProjectZoomGroupsTest, AGroupThatCannotBeMadeLeavesTheFileListed) {
    // A cleared hierarchy makes no objects.
    const auto dead = Make();
    dead->Clear();
    const Files files = Create(dead, la);
    EXPECT_EQ(files, (Files{"z_a.kyvemap"}));
    EXPECT_FALSE(mainGame->GetZoomGroup("z_a.kyvemap"));
    // The stored list now names a file that has no group, and entering has to pass over it without
    // making one.
    ASSERT_TRUE(mainGame->SetEntryZoomFiles(*la, files));
    mainGame->EnterZoomGroups(la);
    EXPECT_TRUE(All(*hA, "CZoomGroup").empty());
    // The next scene listing the file still loads it.
    EXPECT_EQ(Create(hB, lb), (Files{"z_b.kyvemap", "z_a.kyvemap"}));
    EXPECT_TRUE(mainGame->GetZoomGroup("z_a.kyvemap"));
}

// The second content has loaded no zoom file itself. RegisterZoomGroups has to find the group
// inside the restored hierarchy and key it by its "Filename"; from then on CreateZoomGroups treats
// the file as loaded.
TEST_F(ProjectZoomGroupsTest, ARestoredHierarchysGroupsAreMappedByTheirStoredFile) {
    Create(hA, la);
    // B lists z_a too, but is not entered here, so the group is still in hA when hA is saved.
    Create(hB, lb);
    // The saved game: A's scene written by the hierarchy itself, read back from its file.
    auto writer = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(hA->SaveCompressed(writer));
    const auto bytes = writer->GetBytes();
    // The bytes are stored under the ".kyvebin" name while the load below asks for ".kyvemap", so
    // the load has to turn to the binary form.
    PutBytes("saved_a.kyvebin", std::string(bytes.begin(), bytes.end()));
    const auto restored = Make();
    restored->SetOwner(project);
    ASSERT_TRUE(restored->LoadHierarchyFile("saved_a.kyvemap", true));

    const auto other = AddContent("Restored", 1);
    const auto location = AddNode(other, "LA", "CProject_Location", "la.kyvemap");
    AddNode(location, "Zoom A", "CProject_Zoom", "z_a.kyvemap");
    const auto second = AddNode(other, "LB", "CProject_Location", "lb.kyvemap");
    AddNode(second, "Zoom A", "CProject_Zoom", "z_a.kyvemap");
    other->PrepareContentRegistry();

    Files files;
    other->RegisterZoomGroups(restored, location, files);
    EXPECT_EQ(files, (Files{"z_a.kyvemap"}));
    const auto group = other->GetZoomGroup("z_a.kyvemap");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetOwningHierarchy(), restored.get());
    EXPECT_EQ(group->GetName(), "Zoom A");
    // Still the two contents of the save: registering put nothing on top of them.
    EXPECT_EQ(All(*restored, "CZoomContent").size(), 2u);

    // A fresh scene of the restored content listing the same file loads it no more.
    const auto scene = Make();
    scene->SetOwner(project);
    EXPECT_EQ(Create(scene, second, other), (Files{"z_a.kyvemap"}));
    EXPECT_TRUE(All(*scene, "CZoomGroup").empty());
    EXPECT_TRUE(All(*scene, "CZoomContent").empty());
}

TEST_F(ProjectZoomGroupsTest, EnteringBindsTheZoomContentsAndRestoresTheZoomScenesVisibility) {
    const Files files = Create(hB, lb);
    ASSERT_TRUE(mainGame->SetEntryZoomFiles(*lb, files));
    const auto zooms = Make();
    // The zoom scene stands in a hierarchy of its own and is reached through the project's "Common
    // ZoomScene" reference, not through the scene being entered.
    const auto scene = DynamicCast<CZoomSceneStandIn>(zooms->NewObject("Zoom scene", "CTestRecordingZoomScene", zooms->GetRoot()));
    ASSERT_TRUE(scene);
    SetReference(*project, "Common ZoomScene", scene.get());

    struct Case {
        bool wasVisible;
        std::vector<std::string> calls;
        bool visibleAfter;
    };
    // With "Was Visible" false the scene is released, then bound, and stays hidden. With true it
    // is bound without a release, still hidden at that moment, and is visible once the call
    // returns.
    const Case cases[] = {
        {false, {"release", "bind (hidden)"}, false},
        {true, {"bind (hidden)"}, true},
    };
    for (const Case& c : cases) {
        scene->calls.clear();
        // Hidden before each row, so a visible scene afterwards must come from EnterZoomGroups
        // acting on "Was Visible".
        scene->SetVisible(false);
        ASSERT_TRUE(scene->FindProperty("Was Visible", ""));
        scene->FindProperty("Was Visible", "")->SetBool(c.wasVisible);
        mainGame->EnterZoomGroups(lb);
        EXPECT_EQ(scene->calls, c.calls) << c.wasVisible;
        EXPECT_EQ(scene->IsVisibleLocal(), c.visibleAfter) << c.wasVisible;
    }
}

} // namespace
} // namespace Velto::Test
