#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Source/LowLevel/renderer.h"
#include "core/config_interface.h"
#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "game/profiles/profile_manager.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/file_system.h"
#include "io/xml_node.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class EngineCoreCyclesTest : public Velto::Test::EngineCoreFixture {};

class CountedLibrary final : public IObjectLibrary {
public:
    const char* GetLibraryName() override { return "Counted"; }
};

// Every service the program builds so far is the real one here (configuration file, load
// description, game settings, file system, null renderer). ASan's leak check at exit sees
// whatever a cycle failed to release.
TEST_F(EngineCoreCyclesTest, HundredCreationsReleaseEverything) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    std::filesystem::create_directories(dir_.Path() / "Game");
    Velto::Test::WriteFileBytes(dir_.File("Game/loose.txt"), "loose");
    Velto::Test::WriteFileBytes(dir_.File("game.json"), "{\"languages\": [{\"name\": \"en\"}]}");
    static int callbackRuns = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr) << cycle;
        ASSERT_TRUE(core->GetConfig() && core->GetLoadInfo() && core->GetJSONManager() && core->GetFileSystem() &&
                    core->GetRenderer());
        EXPECT_TRUE(core->GetFileSystem()->Exists("loose.txt"));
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
}

// A back end that cannot start (here: no window for the device) leaves the null renderer.
TEST_F(EngineCoreCyclesTest, RendererThatCannotStartFallsBackToNull) {
    WriteConfig("<OPTION NAME=\"RendererType\">direct3d9</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    std::filesystem::create_directories(dir_.Path() / "Game");
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->GetRenderer());
    // The type asked for stays the renderer's; the back end under it is the null one.
    EXPECT_EQ(core->GetRenderer()->GetRendererType(), 0);
    EXPECT_EQ(CGfxRenderer::GetLowLevelRenderer()->GetRendererType(), -1);
    DestroyEngineCore();
}

// "disable_profile_backups" of game.json, written by an independent JSON writer, is read
// once when the profile manager is made.
TEST_F(EngineCoreCyclesTest, GameSettingsCanTurnProfileBackupsOff) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    std::filesystem::create_directories(dir_.Path() / "Game");
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{"None", true}, {"True", false}, {"'1'", false}, {"'true'", false}, {"False", true}, {"'0'", true}};
    for (const auto& c : cases) {
        const std::string settings = std::string(c.value) == "None" ? "{}" : std::string("{'disable_profile_backups': ") + c.value + "}";
        ASSERT_EQ(Velto::Test::RunTool("/usr/bin/python3 -c \"import json; open('" + dir_.File("game.json") +
                                       "', 'w').write(json.dumps(" + settings + "))\""),
                  0)
            << c.value;
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr);
        ASSERT_TRUE(core->GetProfileManager());
        EXPECT_EQ(core->GetProfileManager()->AreBackupsEnabled(), c.enabled) << c.value;
        DestroyEngineCore();
    }
}

} // namespace
} // namespace Velto
