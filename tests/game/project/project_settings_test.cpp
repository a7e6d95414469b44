// The settings nodes as a real project load meets them: the hidden container, the
// porting data dropped on load, and the registration of the tap settings.
#include "game/project/project_settings.h"

#include "core/value_text.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "support/mini_project.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto::Test {
namespace {

// A project root holding the given objects.
std::string ProjectWith(const std::string& objects) {
    // The objects go in verbatim between the root's tags, so callers pass complete OBJECT
    // elements. The root takes the identifier ending in 1, which is why children written in the
    // same 7:3:0 group are numbered from 2.
    return "<HIERARCHY>\n"
           "\t<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"7:3:0:0:0:0:0:0:0:0:1\">\n" +
           objects +
           "\t</OBJECT>\n"
           "</HIERARCHY>\n";
}

// The identifier lies in the 7:3:1 group, apart from the project root's 7:3:0. Tap("First", 1, 1)
// gets 7:3:1 with a last part of 1 and does not collide with the root, whose last part is also 1.
std::string Tap(const std::string& name, int guid, int missCount) {
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CProject_TapSettings\" GUID=\"7:3:1:0:0:0:0:0:0:0:" +
           std::to_string(guid) + "\"><SCHEMA><PROPERTY NAME=\"Miss Tap Count In Game\">" +
           std::to_string(missCount) + "</PROPERTY></SCHEMA></OBJECT>\n";
}

// A file to load under the project: a saved root gives only its children.
std::string TapFile(const std::string& name, int guid, int missCount) {
    // The wrapper root has a third group, 7:3:2, so it can share its number with the tap settings
    // inside it: for 3, the two identifiers still differ in their third part.
    return "<HIERARCHY><OBJECT NAME=\"extra\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:3:2:0:0:0:0:0:0:0:" +
           std::to_string(guid) + "\">" + Tap(name, guid, missCount) + "</OBJECT></HIERARCHY>\n";
}

// Googletest builds a new fixture object for each test, so each one begins with its own unloaded
// MiniProject and puts its files before loading.
class ProjectSettingsTest : public ::testing::Test {
protected:
    // Names are relative to the project's root folder, the same form that Load() and LoadFile()
    // are given below.
    void Put(const std::string& name, const std::string& text) {
        mini.Folder().Put(std::string(MiniProject::kRoot) + "/" + name, text);
    }

    MiniProject mini;
};

TEST_F(ProjectSettingsTest, ASettingsContainerIsHiddenAndSavedAsHidden) {
    // A precondition on the data: if the text set the flag itself, the check after the load would
    // pass without the class doing anything.
    const std::string project = MiniProject::ProjectText();
    // The mini project's container carries no "HIDDEN".
    ASSERT_EQ(project.find("HIDDEN"), std::string::npos);
    ASSERT_TRUE(mini.Load());
    const auto settings = mini.Node("Settings");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->IsHidden());
    EXPECT_FALSE(mini.Node("Settings.Tap settings")->IsHidden());

    ASSERT_TRUE(mini.GetHierarchy()->SaveToXmlFile("saved.kyveproject", "Game/"));
    const std::string saved = mini.Folder().Program() + "Game/saved.kyveproject";
    ASSERT_TRUE(mini.Folder().Has("Game/saved.kyveproject"));
    // The XPath string() call yields empty text when the attribute or the object is missing, so an
    // unsaved flag fails the comparison with "1" instead of stopping the tool.
    const std::string query = "xmllint --xpath 'string(//OBJECT[@NAME=\"Settings\"]/@HIDDEN)' '" + saved + "'";
    const std::string out = mini.Folder().Program() + "hidden.txt";
    ASSERT_EQ(RunTool(query + " > '" + out + "'"), 0);
    std::string hidden = ReadFileBytes(out);
    // The tool's output ends in a newline, which would break the exact comparison. The emptiness
    // test comes first because back() needs at least one character.
    while (!hidden.empty() && (hidden.back() == '\n' || hidden.back() == ' '))
        hidden.pop_back();
    EXPECT_EQ(hidden, "1");

    // A container made outside a file is hidden from its creation.
    const auto made = mini.GetHierarchy()->NewObject("More settings", "CProject_Settings", mini.GetProject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsHidden());
}

TEST_F(ProjectSettingsTest, PortingSettingsDropTheirChildrenOnLoad) {
    // Three direct children of two classes and one grandchild: the drop has to cover any class and
    // a whole subtree. Their identifiers, 3 to 6, are the ones looked up after the load.
    Put("porting.kyveproject",
        ProjectWith("<OBJECT NAME=\"Porting\" CLASSNAME=\"CProject_PortingSettings\" GUID=\"7:3:0:0:0:0:0:0:0:0:2\">\n"
                    "<OBJECT NAME=\"one\" CLASSNAME=\"CPlatformGroupBinding\" GUID=\"7:3:0:0:0:0:0:0:0:0:3\"/>\n"
                    "<OBJECT NAME=\"two\" CLASSNAME=\"CPlatformGroupBinding\" GUID=\"7:3:0:0:0:0:0:0:0:0:4\">\n"
                    "<OBJECT NAME=\"deep\" CLASSNAME=\"CHierarchyObject\" GUID=\"7:3:0:0:0:0:0:0:0:0:6\"/>\n"
                    "</OBJECT>\n"
                    "<OBJECT NAME=\"three\" CLASSNAME=\"CHierarchyObject\" GUID=\"7:3:0:0:0:0:0:0:0:0:5\"/>\n"
                    "</OBJECT>\n"));
    ASSERT_TRUE(mini.Load("porting.kyveproject"));
    const auto porting = mini.Node("Porting");
    ASSERT_TRUE(porting);
    EXPECT_EQ(porting->GetChildCount(), 0u);
    // The dropped objects are gone, not only unlinked.
    for (const char* guid : {"7:3:0:0:0:0:0:0:0:0:3", "7:3:0:0:0:0:0:0:0:0:4", "7:3:0:0:0:0:0:0:0:0:5",
                             "7:3:0:0:0:0:0:0:0:0:6"}) {
        SCOPED_TRACE(guid);
        EXPECT_FALSE(mini.GetHierarchy()->FindObjectByGuid(ParseGuid(guid)));
    }
}

TEST_F(ProjectSettingsTest, TheMiniProjectsTapSettingsRegister) {
    const std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    const auto tap = project->GetTapSettings();
    ASSERT_TRUE(tap);
    // Pointers are compared, so the registered settings must be the very object in the tree and
    // not an equal copy.
    EXPECT_EQ(tap, mini.Node("Settings.Tap settings"));
    EXPECT_EQ(tap->missTapCountInGame, 5);
    EXPECT_TRUE(tap->tapInMenu);
    EXPECT_TRUE(tap->enableTouchEffectsOnSwitchers);
}

TEST_F(ProjectSettingsTest, TheFirstLoadedTapSettingsWinUntilDestroyed) {
    // First and Second stand in this order in one file, and each object's count equals its number,
    // which tells them apart.
    Put("two_taps.kyveproject", ProjectWith(Tap("First", 1, 1) + Tap("Second", 2, 2)));
    Put("third.kyvemap", TapFile("Third", 3, 3));
    Put("fourth.kyvemap", TapFile("Fourth", 4, 4));
    const std::shared_ptr<CProject> project = mini.Load("two_taps.kyveproject");
    ASSERT_TRUE(project);
    const auto hierarchy = mini.GetHierarchy();
    ASSERT_TRUE(project->GetTapSettings());
    EXPECT_EQ(project->GetTapSettings()->GetName(), "First");

    // A later load does not take over while the first one lives.
    ASSERT_TRUE(hierarchy->LoadFile("third.kyvemap", project));
    // Found directly under the project and not as "extra.Third": the file's root was left out and
    // only its child was attached.
    ASSERT_TRUE(mini.Node("Third"));
    EXPECT_EQ(project->GetTapSettings()->GetName(), "First");

    // Destroyed: nothing is registered, not even the loaded ones that waited.
    hierarchy->DeleteObject(mini.Node("First"));
    // Second and Third are still in the tree at this point, so an empty result shows that deletion
    // does not search for a successor.
    EXPECT_FALSE(project->GetTapSettings());

    ASSERT_TRUE(hierarchy->LoadFile("fourth.kyvemap", project));
    ASSERT_TRUE(project->GetTapSettings());
    EXPECT_EQ(project->GetTapSettings()->GetName(), "Fourth");
    // The count of 4 comes from the fourth file's text, so the place vacated by First is filled by
    // the object just loaded.
    EXPECT_EQ(project->GetTapSettings()->missTapCountInGame, 4);
}

TEST_F(ProjectSettingsTest, WithoutTapSettingsNoneIsRegistered) {
    Put("no_taps.kyveproject",
        ProjectWith("<OBJECT NAME=\"Settings\" CLASSNAME=\"CProject_Settings\" GUID=\"7:3:0:0:0:0:0:0:0:0:2\"/>\n"));
    const std::shared_ptr<CProject> project = mini.Load("no_taps.kyveproject");
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->GetTapSettings());

    // Tap settings in a tree of their own register nowhere.
    Put("loose.kyvemap", TapFile("Loose", 9, 9));
    // This file was added after the project had loaded, so the file list is refreshed before the
    // second hierarchy asks for it.
    mini.RefreshFiles();
    // A separate hierarchy from the same core, with no project above the loaded object.
    auto other = std::static_pointer_cast<CHierarchy>(mini.Core().CreateHierarchy(false, false));
    ASSERT_TRUE(other->LoadHierarchyFile("loose.kyvemap", true));
    other->Clear();
    EXPECT_FALSE(project->GetTapSettings());
}

} // namespace
} // namespace Velto::Test
