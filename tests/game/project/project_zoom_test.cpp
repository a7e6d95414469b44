// The project's look-ups: templates by edition, hierarchy file names and their binary
// form, and the zoom scene that serves a node. Also registers the zoom stand-ins.
#include "game/project/project.h"

#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_zoom_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "support/mini_project.h"
#include "support/zoom_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CZoomSceneStandIn, CZoomScene, "CTestRecordingZoomScene", 0);

namespace {

using ProjectLookupTest = ProjectZoomFixture;

// Kind 2 tries "_Extras", "_CE", "_SE" and then the plain name; kind 1 starts at "_CE", kind 0 at
// "_SE". Other kinds try the plain name alone.
TEST_F(ProjectLookupTest, TemplatesFallBackFromTheKindsEditionToThePlainName) {
    struct Case {
        std::vector<std::string> variants;
        int kind;
        const char* expected;
    };
    const std::vector<std::string> all = {"T", "T_SE", "T_CE", "T_Extras"};
    // The search goes down the chain, not up: with T, T_SE and T_CE present, kind 2 misses
    // "_Extras" and takes T_CE, while kind 0 with T and T_CE skips the higher edition and takes T.
    // With nothing left to try, as for kind 1 and a lone T_Extras, the result is null, written
    // here as an empty name.
    const Case cases[] = {
        {all, 0, "T_SE"},          {all, 1, "T_CE"},          {all, 2, "T_Extras"},
        {all, 4, "T"},             {all, 7, "T"},             {{"T", "T_SE", "T_CE"}, 2, "T_CE"},
        {{"T", "T_SE"}, 2, "T_SE"}, {{"T", "T_SE"}, 1, "T_SE"}, {{"T", "T_CE"}, 0, "T"},
        {{"T"}, 2, "T"},           {{"T_SE"}, 4, ""},         {{"T_Extras"}, 1, ""},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        auto templates = Make();
        for (const std::string& variant : c.variants)
            templates->NewObject(variant, "CHierarchyObject", templates->GetRoot());
        // A fresh project each row: the templates hierarchy is set only once.
        auto own = std::make_shared<CProject>();
        own->SetTemplatesHierarchy(templates);
        const std::shared_ptr<CHierarchyObject> found = own->FindTemplate("T", c.kind);
        EXPECT_EQ(found ? found->GetName() : "", c.expected) << "kind " << c.kind << ", " << c.variants.size();
    }
    // A project without a templates hierarchy answers null as well.
    EXPECT_EQ(std::make_shared<CProject>()->FindTemplate("T", 0), nullptr);
}

TEST_F(ProjectLookupTest, TheCurrentContentPicksTheTemplateThatInstancesCopy) {
    const auto collectors = AddContent("Collector's part", 1);
    const auto extras = AddContent("Extras", 2);
    const auto scene = Make();
    // The templates are set on the project alone, so the owner link is how this scene gets at
    // them.
    scene->SetOwner(project);
    int copies = 0;
    // Makes one copy under the given content and names the template it came from by the copy's
    // single child. Each copy gets a new name (tap1, tap2 and so on), so copies do not clash under
    // the root. "none" means no template was found, "?" a copy without exactly one child.
    const auto copyIn = [&](const std::shared_ptr<CProject_GameContent>& content) -> std::string {
        project->SetCurrentGameContent(content);
        const std::string name = "tap" + std::to_string(++copies);
        const auto copy = scene->InstantiateTemplate(name, "OnTap", scene->GetRoot());
        if (!copy)
            return "none";
        EXPECT_EQ(copy->GetName(), name);
        return copy->GetChildCount() == 1 ? copy->GetChild(0)->GetName() : "?";
    };

    // The plain template and its collector's-edition variant, each marked by its child.
    const auto first = LoadFile("tap_templates.kyvemap", {"OnTap", ">plain", "OnTap_CE", ">ce"});
    project->SetTemplatesHierarchy(first);
    EXPECT_EQ(copyIn(collectors), "ce");
    // There is no "_Extras" variant here, so kind 2 falls back one step to the collector's one.
    EXPECT_EQ(copyIn(extras), "ce");
    EXPECT_EQ(copyIn(mainGame), "plain");
    // Without a current content the plain name is used, though a "_CE" variant exists.
    EXPECT_EQ(copyIn(nullptr), "plain");

    // A second templates hierarchy changes nothing.
    project->SetTemplatesHierarchy(LoadFile("other.kyvemap", {"OnTap_CE", ">other"}));
    EXPECT_EQ(project->GetTemplatesHierarchy(), first);
    // Had the second hierarchy been taken, the copy's child would be "other".
    EXPECT_EQ(copyIn(collectors), "ce");

    // Only the "_SE" variant: every content takes it, outside the contents there is none.
    const auto seOnly = std::make_shared<CProject>();
    const auto seTemplates = Make();
    const auto se = seTemplates->NewObject("OnTap_SE", "CHierarchyObject", seTemplates->GetRoot());
    seOnly->SetTemplatesHierarchy(seTemplates);
    // The three kinds enter the chain at different places and all meet at "_SE".
    for (int kind : {0, 1, 2})
        EXPECT_EQ(seOnly->FindTemplate("OnTap", kind), se) << kind;
    // This project has no current content, so the plain "OnTap" is looked for, and that one does
    // not exist.
    EXPECT_EQ(seOnly->FindTemplateForCurrentContent("OnTap"), nullptr);
}

// A hierarchy gets its file name from the node it was stored for. Menu scenes are stored with
// AddNodeEntry in the project's own registry, location scenes with SetEntryHierarchy in a content;
// the look-up goes through the registry first and then through the contents by kind.
TEST_F(ProjectLookupTest, HierarchyFileNamesComeFromTheRegistryThenTheContents) {
    const auto menu = DynamicCast<CProject_Hierarchy>(mini.Node("Main menu"));
    const auto a = mini.Node("Main game.A");
    const auto b = mini.Node("Main game.B");
    ASSERT_TRUE(menu && a && b);
    mainGame->PrepareContentRegistry();
    project->SetGameContentOfKind(0, mainGame);
    const auto menuScene = Make();
    const auto aScene = Make();
    const auto shared = Make();
    const auto nobodys = Make();
    project->AddNodeEntry(menu, menuScene);
    ASSERT_TRUE(mainGame->SetEntryHierarchy(*a, aScene));
    EXPECT_EQ(project->GetHierarchyFileNameOf(menuScene.get()), "main_menu.kyvemap");
    EXPECT_EQ(project->GetHierarchyFileNameOf(aScene.get()), "a.kyvemap");
    EXPECT_EQ(project->GetHierarchyOfNode(menu), menuScene);
    EXPECT_EQ(project->GetHierarchyOfNode(a), aScene);
    // B has an entry but no hierarchy yet, and that gives null.
    EXPECT_EQ(project->GetHierarchyOfNode(b), nullptr);

    // The registry answers before the contents; content 0 before content 1.
    const auto extraMenu = DynamicCast<CProject_Hierarchy>(
        mini.GetHierarchy()->NewObject("Second menu", "CProject_Hierarchy", mini.GetHierarchy()->GetRoot()));
    ASSERT_TRUE(extraMenu);
    ASSERT_TRUE(extraMenu->FindProperty("Filename", "")->SetString("second.kyvemap"));
    project->AddNodeEntry(extraMenu, shared);
    // The same hierarchy now stands in the registry as "second.kyvemap" and in the content under
    // B, so the answer shows which place is asked first.
    ASSERT_TRUE(mainGame->SetEntryHierarchy(*b, shared));
    EXPECT_EQ(project->GetHierarchyFileNameOf(shared.get()), "second.kyvemap");

    auto second = AddContent("Collector's part", 1);
    auto location = second->GetOwningHierarchy()->NewObject("C", "CProject_Location", second);
    ASSERT_TRUE(location->FindProperty("Filename", "")->SetString("c.kyvemap"));
    second->PrepareContentRegistry();
    // aScene is now stored for A in content 0 and for C in content 1; the name of A must win.
    ASSERT_TRUE(second->SetEntryHierarchy(*location, aScene));
    EXPECT_EQ(project->GetHierarchyFileNameOf(aScene.get()), "a.kyvemap");
    const auto cScene = Make();
    // Storing again replaces the location's scene, so from here cScene belongs to content 1 alone.
    ASSERT_TRUE(second->SetEntryHierarchy(*location, cScene));
    EXPECT_EQ(project->GetHierarchyFileNameOf(cScene.get()), "c.kyvemap");

    // A content that is gone is skipped.
    project->SetGameContentOfKind(2, std::make_shared<CProject_GameContent>());
    EXPECT_EQ(project->GetHierarchyFileNameOf(cScene.get()), "c.kyvemap");
    // A hierarchy stored nowhere and a null pointer give the same fixed text, so callers get a
    // printable name in either case.
    EXPECT_EQ(project->GetHierarchyFileNameOf(nobodys.get()), "Unknown HO");
    EXPECT_EQ(project->GetHierarchyFileNameOf(nullptr), "Unknown HO");
}

// The three functions differ when a name has no binary form: GetBinaryCompanionPath returns an
// empty string, the other two return the name unchanged.
TEST(HierarchyFileNameTest, OnlyATrailingMapEndingHasABinaryForm) {
    struct Case {
        const char* name;
        const char* binary;
    };
    // The ending has to be the last thing in the name, dot included: "a.kyvemap/b.xml" and
    // "kyvemap" have no binary form, while a bare ".kyvemap" does.
    const Case cases[] = {
        {"a.kyvemap", "a.kyvebin"},          {"maps/room.kyvemap", "maps/room.kyvebin"},
        {".kyvemap", ".kyvebin"},            {"a.kyvemap.xml", ""},
        {"a.kyvemap/b.xml", ""},             {"a.xml", ""},
        {"kyvemap", ""},                     {"a.kyvemapx", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string expected = *c.binary != '\0' ? c.binary : c.name;
        EXPECT_EQ(CHierarchy::GetBinaryCompanionPath(c.name), c.binary) << c.name;
        EXPECT_EQ(CProject::GetBinaryHierarchyFileName(c.name), expected) << c.name;
        // A new content with no registry is enough, as the result depends on the name alone.
        CProject_GameContent content;
        EXPECT_EQ(content.ResolveHierarchyFileName(c.name), expected) << c.name;
    }
}

// The rows of the table follow the search: a custom zoom scene on the node, the common one for
// nodes in a content, the HUD's, and for nodes outside a content a visible one of their own
// hierarchy. No node at all gives the common scene or nothing.
TEST_F(ProjectLookupTest, TheZoomSceneOfANodeFollowsItsSixSteps) {
    FakeZoomSceneList list;
    const auto zooms = Make();
    const auto makeScene = [&](const std::shared_ptr<CHierarchy>& hierarchy, const std::string& name,
                               const std::shared_ptr<CHierarchyObject>& parent) {
        auto scene = DynamicCast<CZoomSceneStandIn>(hierarchy->NewObject(name, "CTestRecordingZoomScene", parent));
        EXPECT_TRUE(scene) << name;
        return scene;
    };
    const auto common = makeScene(zooms, "Common", zooms->GetRoot());
    const auto custom = makeScene(zooms, "Custom", zooms->GetRoot());

    // The scene hierarchy holds a HUD with a zoom scene below it.
    const auto withHud = Make();
    const auto hudScene = withHud->NewObject("HUDScene", "CHierarchyObject", withHud->GetRoot());
    // The zoom scene is two levels below "HUDScene", so a look at the direct children would miss
    // it.
    const auto hudHolder = withHud->NewObject("Holder", "CHierarchyObject", hudScene);
    makeScene(withHud, "HUD zoom", hudHolder);

    // The main menu's own hierarchy, with a hidden and then a shown zoom scene.
    const auto menu = DynamicCast<CProject_Hierarchy>(mini.Node("Main menu"));
    const auto menuScene = Make();
    project->AddNodeEntry(menu, menuScene);
    const auto hidden = makeScene(menuScene, "Hidden", menuScene->GetRoot());
    // The hidden scene comes before the shown one in the list, so taking the first scene of the
    // right hierarchy would give the wrong answer.
    hidden->SetVisible(false);
    const auto shown = makeScene(menuScene, "Shown", menuScene->GetRoot());
    // Another hierarchy's visible scene comes first in the list.
    list.scenes = {common, hidden, shown};

    // Just node A has a scene of its own; B stands for a content node without one.
    SetReference(*mini.Node("Main game.A"), "Custom ZoomScene", custom.get());

    struct Case {
        const char* label;
        const char* node;
        bool commonSet;
        bool sceneWithHud;
        bool shownInList;
        const char* expected;
    };
    // For "Main menu" the common scene is set in each of its rows and yet not taken, because it
    // serves nodes of a content. In the row with the shown scene hidden, "Common" is still visible
    // and first in the list, but it belongs to another hierarchy, so nothing is found.
    const Case cases[] = {
        {"no node", "", true, true, true, "Common"},
        {"no node, no common zoom scene", "", false, true, true, ""},
        {"its own custom zoom scene", "Main game.A", true, true, true, "Custom"},
        {"in a content, the common zoom scene", "Main game.B", true, true, true, "Common"},
        {"the HUD scene's zoom scene", "Main game.B", false, true, true, "HUD zoom"},
        {"the HUD outside a content as well", "Main menu", true, true, true, "HUD zoom"},
        {"outside a content, its hierarchy's visible one", "Main menu", true, false, true, "Shown"},
        {"an invisible one is not taken", "Main menu", true, false, false, ""},
        {"in a content, nothing", "Main game.B", false, false, true, ""},
    };
    // Each row sets the common scene, the HUD and the visibility anew, so no row depends on the
    // one before it.
    for (const Case& c : cases) {
        SetReference(*project, "Common ZoomScene", c.commonSet ? common.get() : nullptr);
        project->SetSceneHierarchy(c.sceneWithHud ? withHud : nullptr);
        shown->SetVisible(c.shownInList);
        const std::shared_ptr<CHierarchyObject> node = *c.node != '\0' ? mini.Node(c.node) : nullptr;
        // A path that finds no node must stop the test, or the row would quietly run as a "no
        // node" case.
        ASSERT_TRUE(node || *c.node == '\0') << c.label;
        const std::shared_ptr<CHierarchyObject> found = project->GetZoomSceneFor(node);
        EXPECT_EQ(found ? found->GetName() : "", c.expected) << c.label;
    }
}

} // namespace
} // namespace Velto::Test
