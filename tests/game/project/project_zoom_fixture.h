#pragma once
// The fixture of the project's zoom, template and top-scene tests: the mini project
// loaded, with hierarchy files written under its root and hierarchies made for a test
// cleared when it ends.
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/mini_project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// A hierarchy file whose root "name" holds the objects given as "name:class" lines, each
// further ':' going one level deeper under the previous object of the level above.
// The identifier HierarchyText gives the object at the index (the root 0, then the
// objects in order).
inline std::string HierarchyGuidText(int guidSpace, int index) {
    return "7:9:" + std::to_string(guidSpace) + ":0:0:0:0:0:0:0:" + std::to_string(index + 1);
}

inline std::string HierarchyText(const std::string& rootName, const std::vector<std::string>& objects, int guidSpace) {
    const std::string guid = "7:9:" + std::to_string(guidSpace) + ":0:0:0:0:0:0:0:";
    std::string text = "<HIERARCHY>\n<OBJECT NAME=\"" + rootName + "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + guid +
                       "1\">\n";
    int next = 2;
    int depth = 0;
    for (const std::string& line : objects) {
        int level = 0;
        while (line[static_cast<std::size_t>(level)] == '>')
            ++level;
        for (; depth > level; --depth)
            text += "</OBJECT>\n";
        if (depth == level && next > 2)
            text += "</OBJECT>\n";
        const std::string body = line.substr(static_cast<std::size_t>(level));
        const std::size_t colon = body.find(':');
        text += "<OBJECT NAME=\"" + body.substr(0, colon) + "\" CLASSNAME=\"" +
                (colon == std::string::npos ? std::string("CHierarchyObject") : body.substr(colon + 1)) +
                "\" GUID=\"" + guid + std::to_string(next++) + "\">\n";
        depth = level;
    }
    if (next > 2)
        for (int i = 0; i <= depth; ++i)
            text += "</OBJECT>\n";
    return text + "</OBJECT>\n</HIERARCHY>\n";
}

class ProjectZoomFixture : public ::testing::Test {
protected:
    void SetUp() override {
        project = mini.Load();
        ASSERT_TRUE(project);
        mainGame = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
        ASSERT_TRUE(mainGame);
    }
    // Hierarchies hold themselves until cleared.
    void TearDown() override {
        for (const auto& hierarchy : made)
            hierarchy->Clear();
    }
    std::shared_ptr<CHierarchy> Make() {
        made.push_back(CreateHierarchy(false, false));
        return made.back();
    }

    // A hierarchy file under the root: its root named after the file, then the objects.
    // Answers the file's identifier space (HierarchyGuidText).
    int PutFile(const std::string& fileName, const std::vector<std::string>& objects) {
        PutBytes(fileName, HierarchyText(fileName.substr(0, fileName.find('.')), objects, ++guidSpace));
        return guidSpace;
    }
    void PutBytes(const std::string& fileName, const std::string& bytes) {
        mini.Folder().Put(std::string(MiniProject::kRoot) + "/" + fileName, bytes);
        mini.RefreshFiles();
    }
    // A hierarchy loaded from a file written under the root, owned by the project.
    std::shared_ptr<CHierarchy> LoadFile(const std::string& fileName, const std::vector<std::string>& objects) {
        PutFile(fileName, objects);
        auto hierarchy = Make();
        EXPECT_TRUE(hierarchy->LoadHierarchyFile(fileName, true)) << fileName;
        hierarchy->SetOwner(project);
        return hierarchy;
    }
    std::shared_ptr<CProject_GameContent> AddContent(const std::string& name, int kind) {
        auto content = DynamicCast<CProject_GameContent>(
            mini.GetHierarchy()->NewObject(name, "CProject_GameContent", mini.GetHierarchy()->GetRoot()));
        EXPECT_TRUE(content);
        if (content) {
            EXPECT_TRUE(content->FindProperty("Content Type", "")->SetInt(kind));
            project->SetGameContentOfKind(kind, content);
        }
        return content;
    }
    static void SetReference(CHierarchyObject& object, const char* name, const CHierarchyObject* target) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
    }

    MiniProject mini;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> mainGame;
    int guidSpace = 0;
    std::vector<std::shared_ptr<CHierarchy>> made;
};

} // namespace Velto::Test
