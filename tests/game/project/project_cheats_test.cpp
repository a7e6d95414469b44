// Cheat jumps: a text names a scene node by its "Cheat", the registry before the contents,
// the current content only while the player is in one, and the next update switches there.
// A text that no node carries reaches the objects of the searched contents' scenes.
#include "game/project/project.h"

#include "engine/console_hooks.h"
#include "engine/exec.h"
#include "game/objects/cheat_listener.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_zoom_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// Notes every cheat text it hears. "CTestCheatListener".
class CTestCheatListener : public CHierarchyObject, public ICheatListener {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    void OnCheat(const std::string& text) override { heard.push_back(text); }
    std::vector<std::string> heard;
};

VELTO_RTTI_CLASS(CTestCheatListener, CHierarchyObject, "CTestCheatListener", 0);

namespace {

using Texts = std::vector<std::string>;

class ProjectCheatsTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        ProjectZoomFixture::SetUp();
        // Outside the contents: R carries "both", which B of the main game carries too.
        registered = Node(project, "R", "CProject_Hierarchy", "both");
        registeredScene = LoadFile("r.kyvemap", {"Scene:CBaseScene2D"});
        project->AddNodeEntry(DynamicCast<CProject_Hierarchy>(registered), registeredScene);
        SetCheat(*mini.Node("Main game.B"), "both");
        mainGame->PrepareContentRegistry();
        project->SetGameContentOfKind(0, mainGame);
        ce = AddContent("CE", 1);
        ceNode = Node(ce, "C", "CProject_Location", "shared");
        Node(ce, "C only", "CProject_Location", "ce only");
        ce->PrepareContentRegistry();
        extras = AddContent("Extras", 2);
        extrasNode = Node(extras, "X", "CProject_Location", "shared");
        extras->PrepareContentRegistry();
        // Created scenes: A's and C's, each with a listener and a plain object.
        listenerA = SceneWithListener(*mainGame, "Main game.A", "a_scene.kyvemap");
        listenerC = SceneWithListener(*ce, "CE.C", "c_scene.kyvemap");
    }

    static void SetCheat(CHierarchyObject& node, const std::string& cheat) {
        ASSERT_TRUE(node.FindProperty("Cheat", "")->SetString(cheat));
    }
    std::shared_ptr<CHierarchyObject> Node(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name,
                                           const std::string& className, const std::string& cheat) {
        auto node = mini.GetHierarchy()->NewObject(name, className, parent);
        EXPECT_TRUE(node) << name;
        if (node) {
            EXPECT_TRUE(node->FindProperty("Filename", "")->SetString(name + ".kyvemap"));
            SetCheat(*node, cheat);
        }
        return node;
    }
    std::shared_ptr<CTestCheatListener> SceneWithListener(CProject_GameContent& content, const std::string& path,
                                                          const std::string& fileName) {
        auto scene = LoadFile(fileName, {"Plain", "Listener:CTestCheatListener"});
        EXPECT_TRUE(content.SetEntryHierarchy(*mini.Node(path), scene)) << path;
        return DynamicCast<CTestCheatListener>(scene->FindObjectByPath("Listener"));
    }
    // The player at the node (empty: outside every content).
    void At(const std::string& path) {
        const auto node = path.empty() ? registered : mini.Node(path);
        project->SetCurrentNode(node);
        project->SetCurrentGameContent(CProject::FindGameContentOf(node.get()));
    }
    std::string Requested() const {
        const auto node = project->GetRequestedStartNode();
        return node ? node->GetName() : "-";
    }

    std::shared_ptr<CHierarchyObject> registered;
    std::shared_ptr<CHierarchy> registeredScene;
    std::shared_ptr<CProject_GameContent> ce;
    std::shared_ptr<CProject_GameContent> extras;
    std::shared_ptr<CHierarchyObject> ceNode;
    std::shared_ptr<CHierarchyObject> extrasNode;
    std::shared_ptr<CTestCheatListener> listenerA;
    std::shared_ptr<CTestCheatListener> listenerC;
};

TEST_F(ProjectCheatsTest, ATextFindsTheRegistryFirstThenTheContentsTheRulesAllow) {
    ASSERT_TRUE(listenerA && listenerC);
    struct Case {
        const char* where;  // "" outside every content
        const char* text;
        bool found;
        const char* requested;
    };
    const Case cases[] = {
        {"", "both", true, "R"},
        {"Main game.A", "both", true, "R"},
        {"Main game.A", "go a", true, "A"},
        // Inside the main game, a text only the collector's content carries finds nothing.
        {"Main game.A", "ce only", false, "-"},
        // Outside, kind 1 wins over kind 2.
        {"", "shared", true, "C"},
        {"", "go a", true, "A"},
        {"", "ce only", true, "C only"},
        {"CE.C", "shared", true, "C"},
        // Case matters.
        {"", "GO A", false, "-"},
        {"", "nothing", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " / " + c.text);
        project->RequestStartNode(nullptr);
        At(c.where);
        EXPECT_EQ(project->SwitchToCheatTarget(c.text), c.found);
        EXPECT_EQ(Requested(), c.requested);
    }
}

TEST_F(ProjectCheatsTest, ATextNoNodeCarriesReachesTheObjectsOfTheSearchedContents) {
    ASSERT_TRUE(listenerA && listenerC);
    // Inside the main game: only its created scenes hear it.
    At("Main game.A");
    project->RequestStartNode(registered);
    EXPECT_FALSE(project->SwitchToCheatTarget("ce only"));
    EXPECT_EQ(Requested(), "R") << "the earlier request stays";
    EXPECT_EQ(listenerA->heard, (Texts{"ce only"}));
    EXPECT_TRUE(listenerC->heard.empty());

    // Outside every content: each content in kind order, until one answers.
    At("");
    EXPECT_FALSE(project->SwitchToCheatTarget("nothing"));
    EXPECT_EQ(listenerA->heard, (Texts{"ce only", "nothing"}));
    EXPECT_EQ(listenerC->heard, (Texts{"nothing"}));
    EXPECT_TRUE(project->SwitchToCheatTarget("shared"));
    EXPECT_EQ(listenerA->heard, (Texts{"ce only", "nothing", "shared"})) << "the main game did not answer";
    EXPECT_EQ(listenerC->heard, (Texts{"nothing"})) << "the collector's content answered";

    // A content that went is passed over.
    extras.reset();
    mini.GetHierarchy()->DeleteObject(mini.Node("Extras"));
    EXPECT_FALSE(project->SwitchToCheatTarget("still nothing"));
}

TEST_F(ProjectCheatsTest, TheConsolesMapRequestsTheNodeAndTheNextUpdateSwitchesThere) {
    SetConsoleProject(project.get());
    exec::Map("");
    EXPECT_EQ(Requested(), "-");
    exec::Map("both");
    SetConsoleProject(nullptr);
    EXPECT_EQ(Requested(), "R");
    project->SetSceneHierarchy(nullptr);
    project->Update(0.05);
    EXPECT_EQ(Requested(), "-");
    for (int frame = 0; frame < 10 && project->GetCurrentNode() != registered; ++frame)
        project->Update(0.05);
    EXPECT_EQ(project->GetCurrentNode(), registered);
    EXPECT_EQ(project->GetCurrentScene(), registeredScene);
}

} // namespace
} // namespace Velto::Test
