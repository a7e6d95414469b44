// The mini project through the real hierarchy save and load: written as text, loaded,
// saved in the binary form and loaded from that; every node keeps its class, identifier,
// hidden flag and properties.
#include "game/project/project.h"

#include "core/value_text.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "support/mini_project.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// One line per object and per field, in tree order.
void Describe(const CHierarchyObject& object, const std::string& path, std::vector<std::string>& out) {
    out.push_back(path + " " + object.GetClassName() + " " + FormatGuid(object.GetGuid()) +
                  (object.IsHidden() ? " hidden" : ""));
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    for (std::size_t i = 0; i < info->GetFieldCount(); ++i) {
        const std::shared_ptr<CClassField> field = info->GetField(i);
        // Bits of the flags word are not fields of the binary object stream.
        if (!field || (field->GetFlags() & kFieldFlagBitField) != 0)
            continue;
        std::string text;
        if (field->ToString(&object, text))
            out.push_back(path + " | " + field->GetQualifiedName() + " = " + text);
    }
    for (const CHierarchyObject* child : object.GetChildren())
        Describe(*child, path + "." + child->GetName(), out);
}

std::vector<std::string> Describe(const CProject& project) {
    std::vector<std::string> lines;
    Describe(project, "project", lines);
    return lines;
}

TEST(ProjectRoundTripTest, TheMiniProjectKeepsEveryNodeThroughTheBinaryForm) {
    MiniProject mini;
    std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    const std::vector<std::string> fromText = Describe(*project);
    // The values the file set are among them.
    for (const char* line : {"project.Main menu | Hardware Buttons.Back: Exit Game = 1",
                             "project.Templates | Editor Only.CE_Only = 1",
                             "project.Main game.Zoom | Use Own Res Group = 1",
                             "project.Settings.Tap settings | Miss Tap Count In Game = 5",
                             "project.Main game.A | Zoom Root = 7:1:0:0:0:0:0:0:0:0:6"}) {
        EXPECT_NE(std::find(fromText.begin(), fromText.end(), line), fromText.end()) << line;
    }

    // The text form keeps the bits of the flags word too.
    const auto b = DynamicCast<CProject_Location>(mini.Node("Main game.B"));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->AllowsInGameMenu());

    std::shared_ptr<IStreamWriter> writer =
        mini.Core().GetFileSystem()->OpenForWrite("mini.kyvebinproj", "Game/", 0);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(mini.GetHierarchy()->SaveCompressed(writer));
    // Closed before the load reads it.
    writer.reset();
    mini.Unload();
    project.reset();
    // Only the binary project is left to load.
    std::filesystem::remove(mini.Folder().Program() + "Game/" + MiniProject::kProjectFile);
    ASSERT_TRUE(mini.Folder().Has("Game/mini.kyvebinproj"));
    mini.RefreshFiles();

    project = mini.Load();
    ASSERT_TRUE(project);
    EXPECT_EQ(Describe(*project), fromText);
    // The load completion ran again on the binary form.
    EXPECT_EQ(project->GetTapSettings(), mini.Node("Settings.Tap settings"));
    EXPECT_TRUE(mini.Node("Settings")->IsHidden());
}

// The fixture's own files: a well-formed project and a scene file that loads for every
// node that names one.
TEST(ProjectRoundTripTest, TheMiniProjectsFilesAreValid) {
    MiniProject mini;
    const std::string program = mini.Folder().Program() + MiniProject::kRoot + "/";
    ASSERT_EQ(RunTool("xmllint --noout '" + program + MiniProject::kProjectFile + "'"), 0);
    ASSERT_TRUE(mini.Load());
    std::vector<std::string> loaded;
    const auto nodes = mini.GetHierarchy()->CollectObjectsOfClass(CProject_Hierarchy::StaticClassInfo());
    ASSERT_TRUE(nodes);
    for (const auto& object : nodes->GetObjects()) {
        const auto node = DynamicCast<CProject_Hierarchy>(object);
        SCOPED_TRACE(node->GetName());
        auto scene = std::static_pointer_cast<CHierarchy>(mini.Core().CreateHierarchy(false, false));
        EXPECT_TRUE(scene->LoadHierarchyFile(node->GetHierarchyFileName(), true));
        EXPECT_TRUE(scene->FindObjectByPath("content"));
        if (DynamicCast<CProject_Templates>(node)) {
            EXPECT_TRUE(scene->FindObjectByPath("OnTap"));
            EXPECT_TRUE(scene->FindObjectByPath("OnTap_CE"));
        }
        scene->Clear();
        loaded.push_back(node->GetName());
    }
    EXPECT_EQ(loaded.size(), 9u);
}

} // namespace
} // namespace Velto::Test
