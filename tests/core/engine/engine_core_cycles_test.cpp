#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/LowLevel/renderer.h"
#include "core/config.h"
#include "core/engine/engine_core.h"
#include "core/kyve.h"
#include "engine_fixture.h"
#include "io/xml_node.h"

namespace Velto {
namespace {

class EngineCoreCyclesTest : public Velto::Test::EngineCoreFixture {};

class CountedLibrary final : public IObjectLibrary {
public:
    const char* GetLibraryName() override { return "Counted"; }
};

// The engine's own services (configuration file, load description, game settings, null
// renderer) are real here; the file system is a token until there is one to make. ASan's leak
// check at exit sees whatever a cycle failed to release.
TEST_F(EngineCoreCyclesTest, HundredCreationsReleaseEverything) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION>");
    Velto::Test::WriteFileBytes(dir_.File("game.json"), "{\"languages\": [{\"name\": \"en\"}]}");
    static int callbackRuns = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        GetServiceCreators().fileSystem.create = [this](const SServiceContext&) {
            return Velto::Test::MakeLoggedToken<IFileSystem>(log_, "fileSystem");
        };
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr) << cycle;
        ASSERT_TRUE(core->GetConfig() && core->GetLoadInfo() && core->GetJSONManager() && core->GetRenderer());
        EXPECT_EQ(core->GetRenderer()->GetRendererType(), -1);
        // Headless: the audio device has no window to start on.
        EXPECT_FALSE(core->GetAudioDevice());
        auto node = core->CreateXMLNode();
        node->SetName("node");
        core->RegisterObjectLibrary(std::make_shared<CountedLibrary>());
        RegisterShutdownCallback([] { ++callbackRuns; });
        DestroyEngineCore();
        EXPECT_EQ(GetEngineCore(), nullptr);
    }
    EXPECT_EQ(callbackRuns, 100);
    EXPECT_EQ(log_.Entries().size(), 100u);
}

} // namespace
} // namespace Velto
