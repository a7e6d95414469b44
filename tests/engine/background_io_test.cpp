// The hierarchy's answers to the background manager, as the engine core installs them: real
// files loaded into and saved from real hierarchies on the manager's worker threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/file_system.h"
#include "io/stream_writer.h"
#include "reflection/hierarchy_io_hook.h"
#include "reflection/io_manager.h"

namespace Velto {
namespace {

class BackgroundIOTest : public Velto::Test::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    }

    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir_.Path() / "Game");
        Velto::Test::WriteFileBytes(dir_.File("Game/" + name), bytes);
    }
};

// The core's background manager carries out its requests on real hierarchies: a map file
// loads on the loader thread, the tree saves compressed on the saver thread into the map's
// binary companion, which the next load of the map prefers. The tear-down takes the hook away.
TEST_F(BackgroundIOTest, BackgroundRequestsLoadAndSaveRealHierarchies) {
    Put("level.kyvemap", "<HIERARCHY><OBJECT NAME=\"level\" CLASSNAME=\"CHierarchyRoot\" "
                         "GUID=\"7:1:1:1:1:1:1:1:1:1:1\"><OBJECT NAME=\"door\" CLASSNAME=\"CHierarchyObject\" "
                         "GUID=\"7:1:1:1:1:1:1:1:1:1:2\"/></OBJECT></HIERARCHY>");
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    EXPECT_NE(GetHierarchyIOHook(), nullptr);
    std::shared_ptr<IIOManager> manager = core->GetIOManager();
    ASSERT_TRUE(manager);

    std::shared_ptr<IHierarchy> text = core->CreateHierarchy(false, false);
    ASSERT_TRUE(manager->LoadFile(text, "level.kyvemap", true));
    manager->WaitUntilIdle();
    ASSERT_TRUE(text->GetRoot()->FindChild("door"));
    text->GetRoot()->FindChild("door")->Rename("saved door");

    std::shared_ptr<IStreamWriter> writer = core->GetFileSystem()->OpenForWrite("level.kyvebin", "Game/", 0);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(manager->SaveHierarchy(text, writer));
    manager->WaitUntilIdle();
    writer.reset();
    text->Clear();
    core->GetFileSystem()->Refresh(nullptr);

    std::shared_ptr<IHierarchy> binary = core->CreateHierarchy(false, false);
    ASSERT_TRUE(manager->LoadFile(binary, "level.kyvemap", true));
    manager->WaitUntilIdle();
    EXPECT_TRUE(binary->GetRoot()->FindChild("saved door"));
    EXPECT_FALSE(binary->GetRoot()->FindChild("door"));
    binary->Clear();

    manager.reset();
    DestroyEngineCore();
    EXPECT_EQ(GetHierarchyIOHook(), nullptr);
}

} // namespace
} // namespace Velto
