// Project file names: the binary name rule and the binary project preferred.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/project_file_names.h"

namespace Velto {
namespace {

// The rule counts characters and ignores the dot: "project_test.kyveproject" loses "project" and
// gains "binproj", and "levels.xml1234" loses "xml1234". A name of exactly seven characters is
// replaced whole, while a shorter one, such as the five of "a.xml", gives an empty result.
TEST(ProjectFileNamesTest, BinaryNameReplacesTheLastSevenCharacters) {
    struct Case {
        const char* name;
        const char* binary;
    };
    const Case cases[] = {
        {"project_test.kyveproject", "project_test.kyvebinproj"},
        {"levels.xml1234", "levels.binproj"},
        {"1234567", "binproj"},
        {"a.xml", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBinaryProjectName(c.name), c.binary) << c.name;
}

TEST(ProjectFileNamesTest, BinaryProjectIsPreferredWhenKnown) {
    struct Case {
        const char* label;
        std::set<std::string> files;
        const char* chosen;
        bool binary;
    };
    const Case cases[] = {
        {"both", {"project_test.kyveproject", "project_test.kyvebinproj"}, "project_test.kyvebinproj", true},
        {"text only", {"project_test.kyveproject"}, "project_test.kyveproject", false},
        {"binary only", {"project_test.kyvebinproj"}, "project_test.kyvebinproj", true},
        {"neither", {}, "project_test.kyveproject", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // The callback stands in for the file lookup and records each name it is asked about, so
        // the test can check the questions as well as the answer. When the binary name is unknown
        // the text name is returned unchecked, even if no file is known at all.
        SProjectFileChoice choice = ChooseProjectFile("project_test.kyveproject", [&](const std::string& name) {
            asked.push_back(name);
            return c.files.count(name) != 0;
        });
        EXPECT_EQ(choice.fileName, c.chosen) << c.label;
        EXPECT_EQ(choice.binary, c.binary) << c.label;
        // The text project is never looked at by this choice.
        EXPECT_EQ(asked, std::vector<std::string>{"project_test.kyvebinproj"}) << c.label;
    }
}

TEST(ProjectFileNamesTest, ShortNameAsksNothing) {
    bool asked = false;
    // The callback would say yes to anything, so an empty choice can only come from the name being
    // too short to have a binary name.
    SProjectFileChoice choice = ChooseProjectFile("a.xml", [&](const std::string&) {
        asked = true;
        return true;
    });
    EXPECT_TRUE(choice.fileName.empty());
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace Velto
