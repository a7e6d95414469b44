#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Source/LowLevel/gfx_file_system.h"
#include "core/config_interface.h"
#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/input_target_hook.h"
#include "game/profiles/profile_manager.h"
#include "input/cheat_mode_hook.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "io/file_system.h"
#include "io/kyve_atlas_manager.h"
#include "io/kyve_image_parser.h"
#include "io/locale_system.h"
#include "io/locale_test_helpers.h"
#include "io/stream_reader.h"
#include "reflection/io_manager.h"
#include "support/hierarchy_io_hook_double.h"

namespace Velto {
namespace {

using Strings = std::vector<std::string>;

// A core over a game folder of loose files with the real services: the device's dictionary
// ("text.xml" on "windows"), an atlas, the game's font script, an animated image and a
// movie description.
class EngineServicesTest : public Velto::Test::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
        Put("text.xml", LocaleTest::Dictionary({{"GAME_TITLE", "The Clock"}, {"MENU", "$(GAME_TITLE) menu"}}));
        Put("atlas.xml", "<AtlasData><AtlasPack><AtlasTexture filename=\"atlas/main.png\">"
                         "<Texture filename=\"images/door.png\" atlas_width=\"256\" atlas_height=\"128\" left=\"0\""
                         " right=\"128\" top=\"0\" bottom=\"64\"/>"
                         "</AtlasTexture></AtlasPack></AtlasData>");
        Put("fonts.kyvefont", "<fontscript><font name=\"Title\" source=\"fonts/a.ttf\" size=\"20\"/>"
                              "<font name=\"Small\" source=\"fonts/b.ttf\" size=\"10\" gensize=\"14\"/></fontscript>");
        Put("door.kyveimage", "<animatedimage fps=\"5\" width=\"10\"><f source=\"door_a.png\"/>"
                              "<f source=\"door_b.png\"/></animatedimage>");
        Put("intro.veltomovie", "<movie source=\"intro_hd.webm\"/>");
        Put("sound.wav", "RIFF");
    }

    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir_.Path() / "Game");
        Velto::Test::WriteFileBytes(dir_.File("Game/" + name), bytes);
    }
};

TEST_F(EngineServicesTest, LandedServicesReadTheGameFolder) {
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);

    std::shared_ptr<ILocaleSystem> locale = core->GetLocaleSystem();
    ASSERT_TRUE(locale);
    EXPECT_EQ(locale->GetText("GAME_TITLE"), "The Clock");
    EXPECT_EQ(locale->GetText("MENU"), "The Clock menu");

    std::shared_ptr<IKyveAtlasManager> atlases = core->GetAtlasManager();
    ASSERT_TRUE(atlases);
    EXPECT_TRUE(atlases->IsInAtlas("images/door.png"));
    EXPECT_EQ(atlases->GetAtlasName("images/door.png"), "atlas/main.png");
    EXPECT_FALSE(atlases->IsInAtlas("images/window.png"));

    Strings names;
    core->GetFontNames(names);
    EXPECT_EQ(names, (Strings{"small", "title"}));
    SFontDefinition title;
    ASSERT_TRUE(core->GetFontDefinition("TITLE", title));
    EXPECT_EQ(title.source, "fonts/a.ttf");
    EXPECT_EQ(title.gensize, 20);
    FontCharacterSet characters = MakeFontCharacterSet();
    EXPECT_TRUE(core->GetFontCharacterSet("fonts/b.ttf", 14, characters));
    // The texts' characters are in every font's set.
    EXPECT_EQ(characters.count(static_cast<std::uint32_t>('k')), 1u);
    EXPECT_EQ(core->GetFontKey(title), "FONTS/A_TTF_20");

    // Text keys and resource files through the core.
    std::string text;
    EXPECT_TRUE(core->ResolveText("GAME_TITLE", text));
    EXPECT_EQ(text, "The Clock");
    EXPECT_FALSE(core->ResolveText("NO_SUCH_KEY", text));
    EXPECT_EQ(text, "NO_SUCH_KEY");
    Strings files;
    EXPECT_TRUE(core->GetReferencedFiles("Door.KyveImage", files));
    EXPECT_TRUE(core->GetReferencedFiles("intro.veltomovie", files));
    EXPECT_FALSE(core->GetReferencedFiles("images/door.png", files));
    EXPECT_EQ(files, (Strings{"door_a.png", "door_b.png", "intro_hd.webm"}));
    std::shared_ptr<CKyveImageParser> parser = core->CreateImageParser();
    ASSERT_TRUE(parser);
    EXPECT_TRUE(parser->ParseAnimatedImage("door.kyveimage"));
    EXPECT_EQ(parser->GetFrames().size(), 2u);

    // The graphics layer opens through the file system while the core lives.
    std::shared_ptr<IGfxFileAccess> gfx = GetGfxFileAccess();
    ASSERT_TRUE(gfx);
    EXPECT_TRUE(gfx->FileExists("sound.wav"));
    std::shared_ptr<IStreamReader> stream = gfx->OpenRead("sound.wav", 0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSize(), 4u);
    stream.reset();

    DestroyEngineCore();
    EXPECT_FALSE(GetGfxFileAccess());
    // What was handed out keeps what it reads: the configuration went with the core, the
    // atlas manager still reads its copy and the parser its file system.
    atlases->InitAtlases();
    EXPECT_TRUE(atlases->IsInAtlas("images/door.png"));
    EXPECT_TRUE(parser->ParseAnimatedImage("door.kyveimage"));
    EXPECT_EQ(locale->GetText("GAME_TITLE"), "The Clock");
}

TEST_F(EngineServicesTest, ConfiguredFontFileAndMissingFiles) {
    // "FONT_FILE" is written over the file at creation; a device-prefixed script wins over it.
    Put("windows_fonts.kyvefont", "<fontscript><font name=\"Device\" source=\"fonts/d.ttf\"/></fontscript>");
    std::filesystem::remove(dir_.File("Game/text.xml"));
    std::filesystem::remove(dir_.File("Game/atlas.xml"));
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    Strings names;
    core->GetFontNames(names);
    EXPECT_EQ(names, Strings{"device"});

    // No dictionary and no atlas: both services exist and know nothing.
    ASSERT_TRUE(core->GetLocaleSystem() && core->GetAtlasManager());
    EXPECT_EQ(core->GetLocaleSystem()->GetText("GAME_TITLE"), "GAME_TITLE");
    EXPECT_FALSE(core->GetAtlasManager()->IsInAtlas("images/door.png"));

    // Reloading reads the script named.
    EXPECT_TRUE(core->LoadFontFile("fonts.kyvefont", "en", 1.0f));
    core->GetFontNames(names);
    EXPECT_EQ(names, (Strings{"small", "title"}));
    EXPECT_FALSE(core->LoadFontFile("missing.kyvefont", "en", 1.0f));
}

TEST_F(EngineServicesTest, ALoadedDescriptionNamesTheTextsAndTheFontScript) {
    Put("loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"main.kyv\"/></languages>"
                        "<device name=\"windows\" packages=\"main\" texts=\"story.xml\" fontdesc=\"story.kyvefont\"/>"
                        "</loadinfo>");
    // The package folder unpacked stands for the package.
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"main/packageInfo.bin", "x"},
          {"main/story.xml", LocaleTest::Dictionary({{"CHAPTER", "One"}})},
          {"main/story.kyvefont", "<fontscript><font name=\"Story\" source=\"fonts/s.ttf\"/></fontscript>"}}) {
        std::filesystem::create_directories((dir_.Path() / name).parent_path());
        Velto::Test::WriteFileBytes(dir_.File(name), bytes);
    }
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->GetLoadInfo()->IsLoaded());
    EXPECT_EQ(core->GetLocaleSystem()->GetText("CHAPTER"), "One");
    Strings names;
    core->GetFontNames(names);
    EXPECT_EQ(names, Strings{"story"});
}

// The core hands out the process-wide background manager, and its tear-down waits for a load
// still running: the load is held open until the main thread has come back from the
// tear-down (a core that does not wait) or a bounded wait has passed (one that does).
TEST_F(EngineServicesTest, TheBackgroundManagerIsTheProcessWideOneAndTheTearDownWaitsForIt) {
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    std::shared_ptr<IIOManager> manager = core->GetIOManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager, GetIOManagerInstance());

    Velto::Test::ThreadLog log;
    Velto::Test::RecordingHierarchyIOHook hook(log);
    hook.Hold();
    ASSERT_TRUE(manager->LoadFile(Velto::Test::OpaqueHandle<IHierarchy>(), "level.kyve", true));
    manager.reset();
    log.WaitFor("LoadFile level.kyve");
    std::thread releaser([&] {
        log.WaitFor("core destroyed", std::chrono::milliseconds(100));
        hook.Release();
    });
    DestroyEngineCore();
    log.Add("core destroyed");
    releaser.join();
    EXPECT_LT(log.IndexOf("LoadFile level.kyve done"), log.IndexOf("core destroyed"));
}

// The input service is made with the core, answers the hierarchy's questions while the core
// lives and leaves the hierarchy when the core goes.
TEST_F(EngineServicesTest, TheInputServiceAnswersTheHierarchyWhileTheCoreLives) {
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    auto* input = dynamic_cast<CNewInput*>(core->GetInput().get());
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetWidgetsInputManager(), nullptr);
    IInputServiceHook* hook = GetInputServiceHook();
    ASSERT_EQ(hook, &input->GetHierarchyHook());
    input->GetLowLevelInput()->OnKeyDown(52, 2);
    input->ProcessInput(nullptr);
    ASSERT_TRUE(input->IsKeyDown(52) && input->IsShiftDown());
    hook->ClearKeyStates(true);
    EXPECT_FALSE(input->IsKeyDown(52));
    EXPECT_TRUE(input->IsShiftDown());
    input->GetPositionsTransformer()->SetActiveRect({10.0f, 10.0f}, {20.0f, 20.0f});
    input->GetPositionsTransformer()->Transform({15.0f, 15.0f});
    EXPECT_TRUE(hook->WasLastPointerInside());
    // The hit test asks the manager's active-widgets filter through the service.
    ASSERT_EQ(GetInputTargetHook(), &input->GetTargetHook());
    auto manager = std::dynamic_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    ASSERT_NE(manager, nullptr);
    const auto widget = std::make_shared<CHierarchyObject>();
    manager->GetFilter().ExcludeWidget(widget);
    EXPECT_FALSE(GetInputTargetHook()->IsWidgetAllowed(*widget));
    manager->GetFilter().IncludeWidget(widget.get());
    EXPECT_TRUE(GetInputTargetHook()->IsWidgetAllowed(*widget));
    DestroyEngineCore();
    EXPECT_EQ(GetInputServiceHook(), nullptr);
    EXPECT_EQ(GetInputTargetHook(), nullptr);
}

// The input layer reads the profile manager's cheat flag through the hook the manager
// installs while the core lives: a cheat name selected turns it on, another name off.
TEST_F(EngineServicesTest, TheLowLevelInputAnswersTheProfileManagersCheatFlag) {
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    auto* input = dynamic_cast<CNewInput*>(core->GetInput().get());
    const std::shared_ptr<CProfileManager> profiles = core->GetProfileManager();
    ASSERT_TRUE(input && profiles);
    EXPECT_EQ(GetCheatModeHook(), profiles.get());
    const struct {
        const char* name;
        bool cheat;
    } cases[] = {{"Ann", false}, {"R8vdnw", true}, {"Bob", false}, {"tomlyxe", true}, {"Cid", false}};
    for (const auto& c : cases) {
        const std::shared_ptr<CProfile> profile = CreateProfileObject(profiles);
        profile->SetName(c.name);
        profiles->SetActiveProfile(profile);
        EXPECT_EQ(input->GetLowLevelInput()->IsCheatMode(), c.cheat) << c.name;
    }
    DestroyEngineCore();
    EXPECT_EQ(GetCheatModeHook(), nullptr);
}

} // namespace
} // namespace Velto
