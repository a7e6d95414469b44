#include "game/project_loader.h"

#include "core/engine/kyve.h"
#include "game/game_classes.h"
#include "game/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Builds the tree a load would have read and records what was asked.
class TreeLoads final : public IProjectFileLoads {
public:
    bool LoadFile(CHierarchy& hierarchy, const std::string& fileName, bool replace) override {
        calls.push_back("text " + fileName + (replace ? " replace" : ""));
        // Without a build function the load still reports success but leaves the hierarchy empty,
        // which is the "nothing loaded" case.
        if (build)
            build(hierarchy);
        return true;
    }
    bool LoadBinaryFile(CHierarchy&, const std::string& fileName, bool, const std::shared_ptr<IDynamicBuffer>&) override {
        calls.push_back("binary " + fileName);
        return true;
    }

    std::function<void(CHierarchy&)> build;
    std::vector<std::string> calls;
};

class ProjectLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
    }
    // The core is a member of the fixture, so the global pointer is cleared before the core is
    // destroyed.
    void TearDown() override {
        SetEngineCore(nullptr);
    }

    CKyve core{nullptr, false};
    TreeLoads loads;
};

TEST_F(ProjectLoaderTest, TheOneProjectRootIsAnswered) {
    loads.build = [](CHierarchy& hierarchy) {
        auto root = hierarchy.NewObject("project", "CProject", nullptr);
        hierarchy.NewObject("scene", "CHierarchyObject", root);
    };
    auto project = LoadProject(core, loads, "project_test.kyveproject", true, false);
    ASSERT_TRUE(project);
    EXPECT_EQ(loads.calls, std::vector<std::string>{"text project_test.kyveproject replace"});
    std::shared_ptr<IHierarchy> hierarchy = project->GetHierarchy();
    ASSERT_TRUE(hierarchy);
    hierarchy->Clear();
}

TEST_F(ProjectLoaderTest, TreesThatAreNoProjectAreRefused) {
    const struct {
        const char* label;
        std::function<void(CHierarchy&)> build;
    } cases[] = {
        {"nothing loaded", nullptr},
        {"plain root", [](CHierarchy& h) { h.NewObject("root", "CHierarchyRoot", nullptr); }},
        {"second project below the root",
         [](CHierarchy& h) {
             auto root = h.NewObject("project", "CProject", nullptr);
             // A CProject root alone would be accepted; this second one below it gets the tree
             // refused.
             h.NewObject("other", "CProject", root);
         }},
    };
    for (const auto& each : cases) {
        loads.build = each.build;
        EXPECT_FALSE(LoadProject(core, loads, "project_test.kyveproject", false, false)) << each.label;
    }
}

TEST_F(ProjectLoaderTest, AShortNameLoadsNothing) {
    // The name is turned down before the loader is asked, so the list of requests stays empty.
    EXPECT_FALSE(LoadProject(core, loads, "a.xml", false, false));
    EXPECT_TRUE(loads.calls.empty());
}

} // namespace
} // namespace Velto::Test
