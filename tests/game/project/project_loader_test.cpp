/*
 * Checks which load LoadProject picks for a project file and which trees it accepts as a project.
 * TreeLoads takes the place of the real file reading: it notes the request, lets the test build a
 * tree in the hierarchy it is given and reports success. LoadProject then has to judge that tree
 * and either answer its root or let go of it. The first fixture works on a bare core, while the
 * second creates an engine core over a real folder, because there the files found decide between
 * the text and the binary form.
 */
#include "game/project/project_loader.h"

#include "engine/engine_fixture.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/dynamic_buffer.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Builds the tree a load would have read and records what was asked.
class TreeLoads final : public IProjectFileLoads {
public:
    bool LoadFile(CHierarchy& hierarchy, const std::string& fileName, bool replace) override {
        calls.push_back("text " + fileName + (replace ? " replace" : ""));
        return Build(hierarchy);
    }
    bool LoadBinaryFile(CHierarchy& hierarchy, const std::string& fileName, bool replace,
                        const std::shared_ptr<IDynamicBuffer>& buffer) override {
        // The size of the buffer goes into the text, with 0 for a null one, so a test can check
        // the buffer along with the name.
        calls.push_back("binary " + fileName + (replace ? " replace" : "") + " buffer " +
                        std::to_string(buffer ? buffer->GetSize() : 0));
        return Build(hierarchy);
    }

    std::function<void(CHierarchy&)> build;
    std::vector<std::string> calls;
    // Every hierarchy a load was asked to fill.
    std::vector<std::weak_ptr<CHierarchy>> hierarchies;

private:
    // Keeps a weak pointer, so that the record itself does not hold a refused tree alive. The
    // answer is true even when nothing was built, which leaves the shape of the tree as the one
    // reason for a refusal.
    bool Build(CHierarchy& hierarchy) {
        hierarchies.push_back(hierarchy.GetSelfPointer());
        if (build)
            build(hierarchy);
        return true;
    }
};

// The smallest tree that is accepted: a CProject as the root and an ordinary object below it.
void BuildProject(CHierarchy& hierarchy) {
    auto root = hierarchy.NewObject("project", "CProject", nullptr);
    hierarchy.NewObject("scene", "CHierarchyObject", root);
}

class ProjectLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        // Runs after both registrations, so that the types they add are included.
        ASSERT_TRUE(InitAllTypes());
    }
    void TearDown() override {
        // The core is a member and dies after this call, so the global pointer must not go on
        // pointing at it.
        SetEngineCore(nullptr);
    }

    CKyve core{nullptr, false};
    TreeLoads loads;
};

TEST_F(ProjectLoaderTest, TheOneProjectRootIsAnswered) {
    loads.build = BuildProject;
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
             // The root alone would be accepted; this second CProject below it is what makes the
             // tree invalid.
             h.NewObject("other", "CProject", root);
         }},
    };
    for (const auto& each : cases) {
        loads.build = each.build;
        loads.hierarchies.clear();
        EXPECT_FALSE(LoadProject(core, loads, "project_test.kyveproject", false, false)) << each.label;
        // Shows that the load did take place and the refusal came after it; it also guards the
        // access to element 0 below.
        ASSERT_EQ(loads.hierarchies.size(), 1u) << each.label;
        EXPECT_TRUE(loads.hierarchies[0].expired()) << each.label << ": the refused tree is let go";
    }
}

TEST_F(ProjectLoaderTest, AShortNameLoadsNothing) {
    // The name has five characters, fewer than the extension ".kyveproject" alone, and is turned
    // down before any load is asked for.
    EXPECT_FALSE(LoadProject(core, loads, "a.xml", false, false));
    EXPECT_TRUE(loads.calls.empty());
}

// A real engine core over a game folder: the files its file system finds choose the load.
class ProjectLoaderFilesTest : public EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        RegisterHierarchyClasses();
        RegisterGameClasses();
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    }
};

TEST_F(ProjectLoaderFilesTest, TheBinaryProjectIsPreferredWhenTheFolderHasOne) {
    // The name asked for is the text one in every row; the binary name in the expected call is the
    // loader's choice. The buffer of 524288 bytes (512 * 1024) does not depend on the file, which
    // holds a dozen characters here.
    const struct {
        const char* label;
        std::vector<std::string> files;
        std::string call;
    } cases[] = {
        {"both", {"project_test.kyveproject", "project_test.kyvebinproj"},
         "binary project_test.kyvebinproj replace buffer 524288"},
        {"binary only", {"project_test.kyvebinproj"}, "binary project_test.kyvebinproj replace buffer 524288"},
        {"text only", {"project_test.kyveproject"}, "text project_test.kyveproject replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without emptying the folder, the binary file of the earlier rows would still be there in
        // the "text only" row.
        std::filesystem::remove_all(dir_.File("Game"));
        std::filesystem::create_directories(dir_.File("Game"));
        for (const std::string& name : c.files)
            WriteFileBytes(dir_.File("Game/" + name), "<HIERARCHY/>");
        // Created after the files are written, so that its file system finds them.
        IKyve* engine = CreateEngineCore(startup_);
        ASSERT_NE(engine, nullptr);
        TreeLoads fileLoads;
        fileLoads.build = BuildProject;
        std::shared_ptr<CProject> project = LoadProject(*engine, fileLoads, "project_test.kyveproject", true, false);
        ASSERT_TRUE(project);
        EXPECT_EQ(fileLoads.calls, std::vector<std::string>{c.call});
        // The tree is emptied and the last reference dropped before the core goes, so no project
        // object outlives the engine it was loaded with.
        project->GetHierarchy()->Clear();
        project.reset();
        DestroyEngineCore();
    }
}

} // namespace
} // namespace Velto::Test
