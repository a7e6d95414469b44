// The project tree's node classes: their registration, their properties and the answers
// of the node queries and of the project's node kind.
#include "game/project/project_nodes.h"

#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_settings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_root.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "support/mini_project.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The two flag sets of the class table. kPorting adds the bit 0x08, which there belongs to
// CPlatformGroupBinding and CProject_PortingSettings alone.
constexpr std::uint32_t kNode = kClassProjectNode;
constexpr std::uint32_t kPorting = kClassProjectNode | 0x08;

// The project tree is not loaded by the fixture. Tests on single nodes make them alone, and those
// that need a tree call mini.Load() first.
class ProjectNodesTest : public ::testing::Test {
protected:
    // Creates the object through its class information, as a loader working from names would, and
    // not through a constructor. The result stands in no tree, so questions about its owner or
    // ancestors get empty answers.
    template <class T>
    std::shared_ptr<T> Make(const std::string& name = "node") {
        return DynamicCast<T>(T::StaticClassInfo()->CreateInstance(KYVE_GUID{}, name));
    }
    // Writes a property through its text form, "1" or "0" for a bool. The name includes the group,
    // as in "Customize.Disable InGameMenu", and inherited fields are found too: "Is Main Menu"
    // comes from CProject_Hierarchy but is set on extras. A failed assertion leaves this helper,
    // not the test that called it.
    static void Set(CRttiClass& object, const std::string& field, const std::string& text) {
        const std::shared_ptr<CClassField> found = object.GetClassTypeInfo()->FindField(field);
        ASSERT_TRUE(found) << field;
        ASSERT_TRUE(found->SetFromString(&object, text, 0)) << field;
    }

    MiniProject mini;
};

// Fixes what name-based creation depends on: the registered name, the direct base and the class
// flags. A class renamed or given another base has to be changed in this table as well.
TEST_F(ProjectNodesTest, EveryClassIsCreatableByNameWithItsBaseAndFlags) {
    struct Case {
        const char* name;
        const char* base;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"CProject_Dashboard", "CProject_Hierarchy", kNode},
        {"CProject_Achievements", "CProject_Hierarchy", kNode},
        {"CProject_CutScene", "CProject_Hierarchy", kNode},
        {"CProject_CutSceneWorkingThread", "CProject_CutScene", kNode},
        {"CProject_CustomMap", "CProject_Hierarchy", kNode},
        {"CProject_GameContent", "CProject_Group", kNode},
        {"CProject_Group", "CHierarchyObject", kNode},
        {"CProject_Hierarchy", "CHierarchyObject", kNode},
        {"CProject_HOGame", "CProject_Hierarchy", kNode},
        {"CProject_Location", "CProject_Hierarchy", kNode},
        {"CProject_Items", "CProject_Hierarchy", kNode},
        {"CProject_MiniGame", "CProject_Hierarchy", kNode},
        {"CProject_Diary", "CProject_Hierarchy", kNode},
        {"CProject_Zoom", "CProject_Hierarchy", kNode},
        {"CProject_InGameMenu", "CProject_Hierarchy", kNode},
        {"CProject_HUD", "CProject_Hierarchy", kNode},
        {"CPlatformGroupBinding", "CHierarchyObject", kPorting},
        {"CProject_PortingSettings", "CHierarchyObject", kPorting},
        {"CProject_StrategyGuide", "CProject_CutScene", kNode},
        {"CProject_Extras", "CProject_Hierarchy", kNode},
        {"CProject_Dialogs", "CProject_Hierarchy", kNode},
        {"CProject_Templates", "CProject_Hierarchy", kNode},
        {"CProject_TapSettings", "CHierarchyObject", kNode},
        {"CProject_Settings", "CHierarchyObject", kNode},
        {"CProject_StartupMap", "CProject_Hierarchy", kNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.name);
        ASSERT_TRUE(info);
        // Asserted, not just expected, because the next check reads the base type's name through
        // the pointer.
        ASSERT_TRUE(info->GetBaseType());
        EXPECT_EQ(info->GetBaseType()->GetName(), c.base);
        // Project classes mark their fields on top of the registered flags.
        EXPECT_EQ(info->GetClassFlags() & ~std::uint32_t{kClassFieldsMarked}, c.flags);
        // Finding the class is not enough: an instance is made as well, which shows that the class
        // can be created and that the object reports the name and base it was registered with.
        const std::shared_ptr<CRttiClass> object = info->CreateInstance(KYVE_GUID{}, "made");
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetClassName(), c.name);
        EXPECT_TRUE(object->IsKindOf(FindClass(c.base).get()));
    }
}

// Every own property of each class in registration order, with its type, default, group,
// editor description, the flags that matter and the file filter.
TEST_F(ProjectNodesTest, PropertiesAreRegisteredInOrderWithTypesDefaultsGroupsAndTexts) {
    // One expected field. The name is the qualified one, so it repeats the group before the dot:
    // group "Customize" gives "Customize.Disable InGameMenu".
    struct Property {
        const char* name;
        const char* type;
        const char* value;  // nullptr: not compared (references)
        const char* group;
        const char* description;
        std::uint32_t flags;
        const char* filter;
    };
    struct Case {
        const char* className;
        std::vector<Property> properties;
    };
    // Only these four bits are compared, so a field may carry other flags without failing the
    // test. An expected 0 means that none of the four is set, not that the field has no flags at
    // all.
    constexpr std::uint32_t kFlagsChecked = kFieldFlagReported | kFieldFlagFileName | kFieldFlag40 | kFieldFlagBitField;
    // Each list names the fields that the class registers itself. CProject_HUD is empty here
    // although it inherits the ten of CProject_Hierarchy. The order within a list matters, because
    // fields are compared by index.
    const Case cases[] = {
        {"CProject_Group", {{"Editor Only.CE_Only", "bool", "0", "Editor Only", "", 0, ""}}},
        {"CProject_Hierarchy",
         {
             {"Filename", "string", "", "", "Hierarchy filename.", kFieldFlagFileName, "KYVE map (*.kyvemap)"},
             {"Target", "CHierarchyObject", nullptr, "", "Unused.", 0, ""},
             {"Custom ZoomScene", "CHierarchyObject", nullptr, "",
              "Select a ZoomScene object to use as a custom Zoom template.", 0, ""},
             {"Cheat", "string", "", "",
              "Provide an optional Cheat to forcefully switch to this location during the game.", 0, ""},
             {"Force No Back", "bool", "0", "",
              "Select this flag if the player can switch back to this location using the BackSwitcher.", 0, ""},
             {"Is Main Menu", "bool", "0", "",
              "Select this flag if this location should be identified as the Main Menu. Only one Main Menu "
              "location in the project is currently supported.",
              0, ""},
             {"No Res Group", "bool", "0", "",
              "Select this flag to skip resurce generation for this location. This is recommended for copies of "
              "locations, e.g. HO Scenes or Minigames in Extras.",
              0, ""},
             {"Hardware Buttons.Back: Switch To Main Menu", "bool", "0", "Hardware Buttons",
              "Select this flag if the player can switch to main menu by pressing device back button", 0, ""},
             {"Hardware Buttons.Back: Exit Game", "bool", "0", "Hardware Buttons",
              "Select this flag if the player can exit game by pressing device back button", 0, ""},
             {"Editor Only.CE_Only", "bool", "0", "Editor Only", "", kFieldFlagReported, ""},
         }},
        {"CProject_Location",
         {
             {"Zoom Root", "CHierarchyObject", nullptr, "", "Select a node to attach zooms to.", 0, ""},
             {"Customize.Disable InGameMenu", "bool", "0", "Customize",
              "Select this flag to disable opening In Game Menu in this location.", kFieldFlagBitField, ""},
         }},
        {"CProject_Zoom", {{"Use Own Res Group", "bool", "0", "", "", 0, ""}}},
        {"CProject_Extras", {{"Can enter from game", "bool", "0", "", "", 0, ""}}},
        {"CProject_Dialogs", {{"Content Type", "int32", "0", "", "", kFieldFlag40, ""}}},
        {"CProject_GameContent",
         {
             {"Content Type", "int32", "0", "", "", kFieldFlag40, ""},
             {"Save Disabled", "bool", "0", "", "", 0, ""},
         }},
        // Registration order, not declaration order.
        {"CProject_TapSettings",
         {
             {"Tap In Menu", "bool", "0", "", "", 0, ""},
             {"Tap In Game", "bool", "1", "", "", 0, ""},
             {"Miss Tap In Menu", "bool", "0", "", "", 0, ""},
             {"Miss Tap In Game", "bool", "1", "", "", 0, ""},
             {"Miss Tap In HO", "bool", "1", "", "", 0, ""},
             {"Miss Tap Count In Game", "int32", "10", "", "", 0, ""},
             {"Enable Touch Effects On Switchers", "bool", "1", "", "", 0, ""},
             {"Minimal HOItem size in cm", "float", nullptr, "", "", 0, ""},
         }},
        {"CProject_HUD", {}},
        {"CProject_CutScene", {}},
        {"CProject_StrategyGuide", {}},
        {"CProject_Settings", {}},
        {"CProject_PortingSettings", {}},
        {"CPlatformGroupBinding", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.className);
        ASSERT_TRUE(info);
        // Asserted before the loop because the count is used to compute the indices below; with a
        // wrong count they would point at the fields of another class.
        ASSERT_EQ(info->GetOwnFieldCount(), c.properties.size());
        // Inherited fields come first and own fields last, so the first own index is the total
        // less the own count. For CProject_Location, with two own fields, that is total - 2: "Zoom
        // Root" sits there and "Customize.Disable InGameMenu" right after it.
        const std::size_t first = info->GetFieldCount() - c.properties.size();
        // Defaults are read from a freshly made object, so what is compared is what a node holds
        // before a file or an editor sets anything.
        const std::shared_ptr<CRttiClass> object = info->CreateInstance(KYVE_GUID{}, "made");
        for (std::size_t i = 0; i < c.properties.size(); ++i) {
            const Property& p = c.properties[i];
            SCOPED_TRACE(p.name);
            const std::shared_ptr<CClassField> field = info->GetField(first + i);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->GetQualifiedName(), p.name);
            ASSERT_TRUE(field->GetValueType());
            EXPECT_EQ(field->GetValueType()->GetName(), p.type);
            EXPECT_EQ(field->GetGroupPrefix(), p.group);
            EXPECT_EQ(field->GetDescription(), p.description);
            EXPECT_EQ(field->GetFlags() & kFlagsChecked, p.flags);
            EXPECT_EQ(field->GetSecondText(), p.filter);
            // The null entries are the object references and the one float. The float's default is
            // checked as a number after the loop, which avoids depending on how it is written as
            // text.
            if (p.value != nullptr) {
                std::string text;
                ASSERT_TRUE(field->ToString(object.get(), text));
                EXPECT_EQ(text, p.value);
            }
        }
    }
    const auto tap = Make<CProject_TapSettings>();
    EXPECT_FLOAT_EQ(tap->minimalHOItemSize, 1.0f);
    // The property lives in one bit of the object's flag word and not in a bool of its own. The
    // test of the node queries reads the same bit, 0x10000, back through GetObjectFlags.
    EXPECT_EQ(FindClass("CProject_Location")->FindField("Customize.Disable InGameMenu")->GetBitMask(), 0x10000u);
}

// Looks the functions and events up by name without calling or firing them. The lookup goes
// through strings, so a renamed entry would show up here and not when compiling.
TEST_F(ProjectNodesTest, GameContentAndCustomMapRegisterTheirFunctionsAndEvents) {
    const auto content = FindClass("CProject_GameContent");
    EXPECT_TRUE(content->FindFunction("PollAsyncLoading", nullptr));
    EXPECT_TRUE(content->FindFunction("PollAsyncSaving", nullptr));
    EXPECT_TRUE(content->FindTrigger("JobCompleted"));
    EXPECT_TRUE(FindClass("CProject_CustomMap")->FindTrigger("OnLoad"));
}

// The kind is the first test that matches, so the interesting rows are nodes that match two. A
// location marked as main menu is 0, since locations are tested before the mark. Dialogs with the
// mark are 6 and without it 7, so the mark is tested before dialogs.
TEST_F(ProjectNodesTest, CurrentNodeKindTestsTheClassesInOrder) {
    struct Case {
        const char* name;
        const char* className;  // nullptr: no current node
        bool mainMenu;
        int kind;
    };
    // Kind 8 is the answer for whatever no test matches: no node at all, but also extras,
    // templates, a plain scene and a group. A strategy guide gets 2 because it derives from the
    // cut scene class.
    const Case cases[] = {
        {"no node", nullptr, false, 8},
        {"location", "CProject_Location", false, 0},
        {"main-menu location is a location", "CProject_Location", true, 0},
        {"hidden-object game", "CProject_HOGame", false, 1},
        {"loading cut scene", "CProject_CutSceneWorkingThread", false, 2},
        {"cut scene", "CProject_CutScene", false, 2},
        {"strategy guide is a cut scene", "CProject_StrategyGuide", false, 2},
        {"minigame", "CProject_MiniGame", false, 3},
        {"diary", "CProject_Diary", false, 4},
        {"zoom", "CProject_Zoom", false, 5},
        {"plain main menu", "CProject_Hierarchy", true, 6},
        {"HUD as main menu", "CProject_HUD", true, 6},
        {"dialogs", "CProject_Dialogs", false, 7},
        {"main-menu dialogs", "CProject_Dialogs", true, 6},
        {"extras", "CProject_Extras", false, 8},
        {"plain scene", "CProject_Hierarchy", false, 8},
        {"templates", "CProject_Templates", false, 8},
        {"group", "CProject_Group", false, 8},
    };
    // Made alone and without a tree: the answer depends on the current node, which the loop hands
    // over directly. For the first row that node is empty.
    const auto project = Make<CProject>("project");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CHierarchyObject> node;
        if (c.className != nullptr) {
            node = DynamicCast<CHierarchyObject>(FindClass(c.className)->CreateInstance(KYVE_GUID{}, "node"));
            ASSERT_TRUE(node);
            if (c.mainMenu)
                Set(*node, "Is Main Menu", "1");
        }
        project->SetCurrentNode(node);
        EXPECT_EQ(project->GetCurrentNodeKind(), c.kind);
    }
}

// The answers come partly from properties and partly from the class itself. Where a property
// decides, the test reads the default, sets the field by name and asks again.
TEST_F(ProjectNodesTest, NodeQueriesAnswerTheirFlagsAndClassRules) {
    // No property is set here: a strategy guide may be entered from the game and allows the menu
    // by its class.
    const auto guide = Make<CProject_StrategyGuide>();
    EXPECT_TRUE(guide->CanEnterFromGame());
    EXPECT_TRUE(guide->AllowsInGameMenu());

    // Extras never allow the in-game menu, whatever their properties say.
    const auto extras = Make<CProject_Extras>();
    EXPECT_FALSE(extras->CanEnterFromGame());
    EXPECT_FALSE(extras->AllowsInGameMenu());
    Set(*extras, "Can enter from game", "1");
    // The main-menu mark is set as well, to show that neither property changes the refusal of the
    // menu, while the entry from the game does follow its own flag.
    Set(*extras, "Is Main Menu", "1");
    EXPECT_TRUE(extras->CanEnterFromGame());
    EXPECT_FALSE(extras->AllowsInGameMenu());
    EXPECT_FALSE(extras->IsPrepared());

    const auto location = Make<CProject_Location>();
    EXPECT_TRUE(location->AllowsInGameMenu());
    // The property is worded as a prohibition and the query as a permission, so 1 turns the answer
    // to false. Setting it back to 0 has to clear the bit again, not merely leave it alone.
    Set(*location, "Customize.Disable InGameMenu", "1");
    EXPECT_FALSE(location->AllowsInGameMenu());
    EXPECT_EQ(location->GetObjectFlags() & 0x10000u, 0x10000u);
    Set(*location, "Customize.Disable InGameMenu", "0");
    EXPECT_TRUE(location->AllowsInGameMenu());

    // The three false answers before any Set are needed: without them a query that always said
    // true would pass the checks that follow.
    const auto plain = Make<CProject_Hierarchy>();
    EXPECT_FALSE(plain->CanEnterFromGame());
    EXPECT_FALSE(plain->UsesOwnResGroup());
    EXPECT_FALSE(plain->IsCollectorsEditionOnly());
    Set(*plain, "Filename", "x.kyvemap");
    Set(*plain, "No Res Group", "1");
    Set(*plain, "Hardware Buttons.Back: Switch To Main Menu", "1");
    Set(*plain, "Editor Only.CE_Only", "1");
    EXPECT_EQ(plain->GetHierarchyFileName(), "x.kyvemap");
    EXPECT_TRUE(plain->IsNoResGroup());
    EXPECT_TRUE(plain->BackSwitchesToMainMenu());
    // Left unset while its neighbour is set, so two Back properties that shared storage or had
    // been swapped would fail here.
    EXPECT_FALSE(plain->BackExitsGame());
    EXPECT_TRUE(plain->IsCollectorsEditionOnly());

    const auto zoom = Make<CProject_Zoom>();
    Set(*zoom, "Use Own Res Group", "1");
    EXPECT_TRUE(zoom->UsesOwnResGroup());

    // CProject_Group does not derive from CProject_Hierarchy and registers its own "Editor
    // Only.CE_Only", so the same question is asked of a second, separate field.
    const auto group = Make<CProject_Group>();
    EXPECT_FALSE(group->IsCollectorsEditionOnly());
    Set(*group, "Editor Only.CE_Only", "1");
    EXPECT_TRUE(group->IsCollectorsEditionOnly());
}

// The owner is found through the root of the tree a node stands in, and it counts only if that
// root is a project. The paths cover nodes directly under the root and nodes one level deeper.
TEST_F(ProjectNodesTest, NodesOfALoadedProjectReportTheProjectAsTheirOwner) {
    const std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    for (const char* path : {"Main menu", "Main game.A", "Main game.Loading", "Dialogs", "Settings.Tap settings",
                             "Main game"}) {
        SCOPED_TRACE(path);
        const std::shared_ptr<CHierarchyObject> node = mini.Node(path);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetHierarchyOwner(), project);
    }

    // A node whose tree has a root of another class has no owner, nor has a lone node.
    auto other = std::static_pointer_cast<CHierarchy>(mini.Core().CreateHierarchy(false, false));
    // A plain CHierarchyRoot takes the place of the project. The location below it is in a proper
    // tree, and still the answer is empty.
    const auto root = other->NewObject("root", "CHierarchyRoot", nullptr);
    ASSERT_TRUE(root);
    const auto location = other->NewObject("room", "CProject_Location", root);
    ASSERT_TRUE(location);
    EXPECT_FALSE(location->GetHierarchyOwner());
    EXPECT_FALSE(Make<CProject_Location>()->GetHierarchyOwner());
    other->Clear();
}

// A reference is stored as text and resolved when asked. It answers empty in four situations:
// never set, naming no object, naming an object of the wrong class, and naming an object that has
// since been deleted.
TEST_F(ProjectNodesTest, ZoomReferencesResolveOnlyToLiveObjectsOfTheirKind) {
    ASSERT_TRUE(mini.Load());
    const auto a = DynamicCast<CProject_Location>(mini.Node("Main game.A"));
    const auto b = DynamicCast<CProject_Location>(mini.Node("Main game.B"));
    ASSERT_TRUE(a && b);
    // This reference came with the loaded project, which shows the working case before the failing
    // ones are tried on the other location.
    EXPECT_EQ(a->GetZoomRoot(), mini.Node("Main game.Zoom"));
    // Empty.
    EXPECT_FALSE(b->GetZoomRoot());
    EXPECT_FALSE(b->GetCustomZoomScene());
    // Dangling.
    Set(*b, "Zoom Root", "7:9:9:9:9:9:9:9:9:9:9");
    // The same dangling text goes into both references, since each has its own getter and either
    // could mishandle it.
    Set(*b, "Custom ZoomScene", "7:9:9:9:9:9:9:9:9:9:9");
    EXPECT_FALSE(b->GetZoomRoot());
    EXPECT_FALSE(b->GetCustomZoomScene());
    // A live object that is no zoom scene.
    Set(*b, "Custom ZoomScene", "7:1:0:0:0:0:0:0:0:0:6");
    EXPECT_FALSE(b->GetCustomZoomScene());
    // The target of a node that was destroyed.
    Set(*b, "Zoom Root", "7:1:0:0:0:0:0:0:0:0:6");
    // The text set here names the node "Main game.Zoom". As a zoom root it is accepted, although
    // the custom zoom scene refused the very same object: a root may be an ordinary node, a zoom
    // scene has to be of its class.
    EXPECT_TRUE(b->GetZoomRoot());
    // The reference must not keep its target alive or hand out a stale pointer. Location B still
    // holds the text, but after the deletion it resolves to nothing.
    mini.GetHierarchy()->DeleteObject(mini.Node("Main game.Zoom"));
    EXPECT_FALSE(b->GetZoomRoot());
}

template <class T>
bool CastsTo(const std::shared_ptr<CHierarchyObject>& object) {
    return DynamicCast<T>(object) == object;
}

TEST_F(ProjectNodesTest, CheckedCastsAnswerEmptyForOtherClasses) {
    // The casts have different result types, so each one is wrapped in a function returning the
    // common base pointer and the table can hold them side by side.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CHierarchyObject>(const std::shared_ptr<CHierarchyObject>&)> cast;
    };
    const Case cases[] = {
        {"CProject_HUD", [](const auto& o) { return DynamicCast<CProject_HUD>(o); }},
        {"CProject_MiniGame", [](const auto& o) { return DynamicCast<CProject_MiniGame>(o); }},
        {"CProject_HOGame", [](const auto& o) { return DynamicCast<CProject_HOGame>(o); }},
        {"CProject_Templates", [](const auto& o) { return DynamicCast<CProject_Templates>(o); }},
        {"CProject_Dialogs", [](const auto& o) { return DynamicCast<CProject_Dialogs>(o); }},
        {"CProject_CutScene", [](const auto& o) { return DynamicCast<CProject_CutScene>(o); }},
        {"CProject_Zoom", [](const auto& o) { return DynamicCast<CProject_Zoom>(o); }},
    };
    // A location shares the base CProject_Hierarchy with the classes in the table but is neither a
    // parent nor a child of them, so every cast has to refuse it.
    const auto other = Make<CProject_Location>();
    const auto guide = Make<CProject_StrategyGuide>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = DynamicCast<CHierarchyObject>(FindClass(c.name)->CreateInstance(KYVE_GUID{}, "node"));
        // The pointer must be the same object and not merely non-empty. Below, a foreign object
        // and a null pointer both give an empty result.
        EXPECT_EQ(c.cast(object), object);
        EXPECT_FALSE(c.cast(other));
        EXPECT_FALSE(c.cast(nullptr));
    }
    // Derived classes cast to their base.
    EXPECT_EQ(DynamicCast<CProject_CutScene>(guide), guide);
}

// The search climbs from a node through its parents and stops at the first one that is a game
// content. The starting node itself does not count.
TEST_F(ProjectNodesTest, FindGameContentOfAnswersTheNearestExactContentAncestor) {
    const std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    const auto content = mini.Node("Main game");
    const auto hierarchy = mini.GetHierarchy();
    // A group inside the content, and a group above an inner node.
    const auto group = hierarchy->NewObject("Group", "CProject_Group", content);
    ASSERT_TRUE(group);
    // The parent of this node is a plain group. CProject_GameContent derives from CProject_Group,
    // so a search that took any group would stop one level too early; it has to go on up to the
    // content.
    const auto inner = hierarchy->NewObject("Inner", "CProject_Location", group);
    ASSERT_TRUE(inner);
    EXPECT_EQ(CProject::FindGameContentOf(mini.Node("Main game.A").get()), content);
    EXPECT_EQ(CProject::FindGameContentOf(inner.get()), content);
    EXPECT_TRUE(CProject::IsInGameContent(inner.get()));
    // Ancestors only; nodes outside every content.
    EXPECT_FALSE(CProject::FindGameContentOf(content.get()));
    EXPECT_FALSE(CProject::IsInGameContent(mini.Node("Main menu").get()));
    // The project is the root and has no ancestors, so the climb ends at once. The null pointer
    // below is accepted input as well and answers empty.
    EXPECT_FALSE(CProject::FindGameContentOf(project.get()));
    EXPECT_FALSE(CProject::FindGameContentOf(nullptr));
}

// A position is the path of child indices from the root down, counted from 0. The first child of
// the root is {0}; "Main game.B" is the second child of the second child, {1, 1}. The project
// itself has an empty path.
TEST_F(ProjectNodesTest, NodePositionsFollowTheTreeOrder) {
    ASSERT_TRUE(mini.Load());
    EXPECT_EQ(GetNodePosition(*mini.Node("Main menu")), (NodePosition{0}));
    EXPECT_EQ(GetNodePosition(*mini.Node("Main game.B")), (NodePosition{1, 1}));
    EXPECT_EQ(GetNodePosition(*mini.Node("Settings.Tap settings")), (NodePosition{5, 0}));
    EXPECT_TRUE(GetNodePosition(*mini.GetProject()).empty());
    // The comparison is decided by the first index that differs. Loading starts with 1, the index
    // of "Main game", and Dialogs stands later under the root, so the deeper node still comes
    // first.
    EXPECT_LT(GetNodePosition(*mini.Node("Main game.Loading")), GetNodePosition(*mini.Node("Dialogs")));
}

} // namespace
} // namespace Velto::Test
