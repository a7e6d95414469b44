// Top scenes: a content's HUD built from its file and parts, attached to the scene the
// player is in, prepared for a switch, and given a tracking session.
#include "game/project/project.h"

#include "engine/kyve.h"
#include "game/project/project_game_content.h"
#include "game/project/project_zoom_fixture.h"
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

using Names = std::vector<std::string>;

Names ChildNames(const CHierarchyObject& object) {
    Names names;
    for (const CHierarchyObject* child : object.GetChildren())
        names.push_back(child->GetName());
    return names;
}

class ProjectTopScenesTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        ProjectZoomFixture::SetUp();
        hud = mini.Node("Main game.HUD");
        ASSERT_TRUE(hud);
        // "TopScene2D" first of three; the HUD has a panel that a part targets.
        const int space = PutFile("hud.kyvemap", {"TopScene2D", "HUDScene", ">Panel", ">HUD:CHUD", "Frame"});
        panelGuid = HierarchyGuidText(space, 3);
        PutFile("part_target.kyvemap", {"Target part"});
        PutFile("part_plain.kyvemap", {"Plain part"});
        PutFile("part_lost.kyvemap", {"Lost part"});
        AddPart("Targeted", "part_target.kyvemap", panelGuid);
        AddPart("Plain", "part_plain.kyvemap", "");
        AddPart("Empty", "", "");
        AddPart("Missing", "missing.kyvemap", "");
        // A target that is nowhere falls back to the HUD scene.
        AddPart("Lost target", "part_lost.kyvemap", "7:9:99:0:0:0:0:0:0:0:1");
        // A part whose file exists only in the binary form, written by a hierarchy.
        const auto source = Make();
        source->NewObject("Binary part", "CHierarchyObject", source->GetRoot());
        auto writer = std::make_shared<CMemoryStreamWriter>();
        ASSERT_TRUE(source->SaveCompressed(writer));
        const auto& bytes = writer->GetBytes();
        PutBytes("part_binary.kyvebin", std::string(bytes.begin(), bytes.end()));
        AddPart("Binary", "part_binary.kyvemap", "");

        lb = mini.Node("Main game.B");
        ASSERT_TRUE(lb);
        mainGame->PrepareContentRegistry();
        project->SetGameContentOfKind(0, mainGame);
        ASSERT_EQ(mainGame->GetHUDFile(), "hud.kyvemap");
        mainGame->SetTopFile(mainGame->GetHUDFile());
    }
    void TearDown() override {
        mini.Core().SetFeaturePack(nullptr);
        if (const auto top = mainGame ? mainGame->GetTopHierarchy() : nullptr)
            top->Clear();
        ProjectZoomFixture::TearDown();
    }

    void AddPart(const std::string& name, const std::string& fileName, const std::string& target) {
        auto node = mini.GetHierarchy()->NewObject(name, "CProject_Hierarchy", hud);
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->FindProperty("Filename", "")->SetString(fileName));
        if (!target.empty()) {
            ASSERT_TRUE(node->FindProperty("Target", "")->SetText(target));
        }
    }
    // The scene of node B, current, with its own "TopScene2D" first.
    std::shared_ptr<CHierarchy> EnterSceneB() {
        const auto scene = LoadFile("b_scene.kyvemap", {"TopScene2D", "Background"});
        EXPECT_TRUE(mainGame->SetEntryHierarchy(*lb, scene));
        project->SetSceneHierarchy(scene);
        project->SetCurrentNode(lb);
        project->SetCurrentGameContent(mainGame);
        return scene;
    }
    std::shared_ptr<CZoomSceneStandIn> CommonZoomScene() {
        const auto zooms = Make();
        auto scene = DynamicCast<CZoomSceneStandIn>(zooms->NewObject("Zoom scene", "CTestRecordingZoomScene", zooms->GetRoot()));
        EXPECT_TRUE(scene);
        SetReference(*project, "Common ZoomScene", scene.get());
        return scene;
    }
    static std::size_t Count(CHierarchy& hierarchy, const char* className) {
        const auto collection = hierarchy.CollectObjectsOfClass(FindClass(className));
        return collection ? collection->GetCount() : 0;
    }

    std::shared_ptr<CHierarchyObject> hud, lb;
    std::string panelGuid;
};

TEST_F(ProjectTopScenesTest, TheTopSceneIsBuiltFromTheHUDFileAndItsParts) {
    mainGame->LoadTopScene();
    const auto top = mainGame->GetTopHierarchy();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetOwner(), project);
    EXPECT_EQ(ChildNames(*top->GetRoot()), (Names{"HUDScene", "Frame", "TopScene2D"}));
    const auto hudScene = mainGame->GetHUDScene();
    ASSERT_TRUE(hudScene);
    EXPECT_EQ(hudScene, top->FindObjectByPath("HUDScene"));
    EXPECT_EQ(ChildNames(*top->FindObjectByPath("HUDScene.Panel")), (Names{"Target part"}));
    // Parts without a resolved target go under the HUD scene, in part order; the missing
    // and the empty part are skipped.
    EXPECT_EQ(ChildNames(*hudScene), (Names{"Panel", "HUD", "Plain part", "Lost part", "Binary part"}));
}

TEST_F(ProjectTopScenesTest, ASavedTopSceneCopyLoadsNoHUDPartAgain) {
    PutFile("hud_saved.kyvemap", {"TopScene2D", "HUDScene", ">Plain part", "Frame"});
    mainGame->SetTopFile("hud_saved.kyvemap");
    mainGame->LoadTopScene();
    const auto top = mainGame->GetTopHierarchy();
    ASSERT_TRUE(top);
    EXPECT_EQ(ChildNames(*top->GetRoot()), (Names{"HUDScene", "Frame", "TopScene2D"}));
    EXPECT_EQ(ChildNames(*top->FindObjectByPath("HUDScene")), (Names{"Plain part"}));
    // The HUD scene comes from the restored scenes instead.
    EXPECT_FALSE(mainGame->GetHUDScene());

    // Building again replaces the top scene, clearing the one before.
    const std::weak_ptr<CHierarchyObject> firstRoot = top->GetRoot();
    mainGame->LoadTopScene();
    EXPECT_NE(mainGame->GetTopHierarchy(), top);
    EXPECT_TRUE(firstRoot.expired());
    EXPECT_FALSE(top->IsAlive());

    // Without a top file nothing is built.
    mainGame->DropTopHierarchy();
    mainGame->SetTopFile("");
    mainGame->LoadTopScene();
    EXPECT_FALSE(mainGame->GetTopHierarchy());
}

TEST_F(ProjectTopScenesTest, AttachingMovesTheHUDIntoTheSceneAndDropsTheTopHierarchy) {
    const auto zoomScene = CommonZoomScene();
    const auto scene = EnterSceneB();
    // Without a HUD scene and without loading, nothing happens, not even the zoom step.
    project->AttachTopScenes(false, true);
    EXPECT_FALSE(mainGame->GetTopHierarchy());
    EXPECT_TRUE(zoomScene->calls.empty());

    project->AttachTopScenes(true, true);
    EXPECT_FALSE(mainGame->GetTopHierarchy()) << "dropped once emptied";
    const auto hudScene = mainGame->GetHUDScene();
    ASSERT_TRUE(hudScene);
    EXPECT_EQ(hudScene->GetOwningHierarchy(), scene.get());
    EXPECT_EQ(ChildNames(*scene->GetRoot()), (Names{"Background", "HUDScene", "TopScene2D"}));
    EXPECT_EQ(ChildNames(*hudScene), (Names{"Panel", "HUD", "Plain part", "Lost part", "Binary part"}));
    EXPECT_EQ(zoomScene->calls, (Names{"release", "bind (visible)"}));

    // With the HUD in the scene only the zoom step runs.
    zoomScene->calls.clear();
    project->AttachTopScenes(true, true);
    EXPECT_FALSE(mainGame->GetTopHierarchy());
    EXPECT_EQ(ChildNames(*scene->GetRoot()), (Names{"Background", "HUDScene", "TopScene2D"}));
    EXPECT_EQ(zoomScene->calls, (Names{"release", "bind (visible)"}));
    zoomScene->calls.clear();
    project->AttachTopScenes(true, false);
    EXPECT_TRUE(zoomScene->calls.empty());

    // A node of another content runs no zoom step.
    const auto outside = mini.Node("Main menu");
    project->SetCurrentNode(outside);
    project->AttachTopScenes(true, true);
    EXPECT_TRUE(zoomScene->calls.empty());
}

TEST_F(ProjectTopScenesTest, AHUDThatCannotMoveStaysInTheTopHierarchy) {
    // The scene already has an object of that name, so the HUD cannot join it.
    const auto scene = LoadFile("b_scene.kyvemap", {"HUDScene", "Background"});
    ASSERT_TRUE(mainGame->SetEntryHierarchy(*lb, scene));
    project->SetSceneHierarchy(scene);
    project->SetCurrentNode(lb);
    project->SetCurrentGameContent(mainGame);
    project->AttachTopScenes(true, false);
    const auto hudScene = mainGame->GetHUDScene();
    ASSERT_TRUE(hudScene);
    ASSERT_TRUE(mainGame->GetTopHierarchy());
    EXPECT_EQ(hudScene->GetOwningHierarchy(), mainGame->GetTopHierarchy().get());
    EXPECT_EQ(ChildNames(*hudScene), (Names{"Panel", "HUD", "Plain part", "Lost part", "Binary part"}));
}

TEST_F(ProjectTopScenesTest, PreparingASwitchHidesTheZoomSceneAndReleasesOnlyWhenAsked) {
    const auto zoomScene = CommonZoomScene();
    const auto scene = EnterSceneB();
    // No HUD in the scene yet: the zoom scene is hidden, nothing is released.
    EXPECT_FALSE(project->PrepareTopScenesForSwitch(true));
    EXPECT_FALSE(zoomScene->IsVisibleLocal());
    EXPECT_TRUE(zoomScene->calls.empty());

    project->AttachTopScenes(true, false);
    const auto hudScene = scene->FindObjectByPath("HUDScene");
    ASSERT_TRUE(hudScene);
    struct Case {
        bool release;
        Names calls;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {"release"}}}) {
        zoomScene->SetVisible(true);
        zoomScene->calls.clear();
        EXPECT_EQ(project->PrepareTopScenesForSwitch(c.release), hudScene) << c.release;
        EXPECT_FALSE(zoomScene->IsVisibleLocal()) << c.release;
        EXPECT_EQ(zoomScene->calls, c.calls) << c.release;
    }
}

TEST_F(ProjectTopScenesTest, TheOneHUDOfATopSceneGetsATrackingSession) {
    const auto pack = std::make_shared<FakeFeaturePack>();
    mini.Core().SetFeaturePack(pack);
    // A feature pack without tracking: no session.
    mainGame->LoadTopScene();
    EXPECT_EQ(Count(*mainGame->GetTopHierarchy(), "CEventTrackingSession"), 0u);
    mainGame->DropTopHierarchy();

    pack->tracking = std::make_shared<FakeEventTrackingService>();
    mainGame->LoadTopScene();
    const auto top = mainGame->GetTopHierarchy();
    ASSERT_TRUE(top);
    EXPECT_EQ(Count(*top, "CEventTrackingSession"), 1u) << "one, however many parts load";
    const auto session = top->FindObjectByPath("HUDScene.HUD.EventTrackingSession");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetClassName(), "CEventTrackingSession");

    // Two HUDs: none is the top scene's.
    const auto twoHuds = Make();
    twoHuds->NewObject("HUD 1", "CHUD", twoHuds->GetRoot());
    twoHuds->NewObject("HUD 2", "CHUD", twoHuds->GetRoot());
    project->EnsureEventTrackingSession(twoHuds);
    EXPECT_EQ(Count(*twoHuds, "CEventTrackingSession"), 0u);
    project->EnsureEventTrackingSession(nullptr);
    // Without a feature pack nothing is made.
    const auto oneHud = Make();
    oneHud->NewObject("HUD", "CHUD", oneHud->GetRoot());
    mini.Core().SetFeaturePack(nullptr);
    project->EnsureEventTrackingSession(oneHud);
    EXPECT_EQ(Count(*oneHud, "CEventTrackingSession"), 0u);
}

} // namespace
} // namespace Velto::Test
