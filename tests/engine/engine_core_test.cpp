/*
 * Tests how the engine core starts, forwards calls and is torn down. Most tests fill the fixture's
 * start-up record, install recording services that write each creation, release and forwarded call
 * to one log, create the core and compare the log. Creators and record have to be set before
 * CreateEngineCore, because a later call returns the core that already exists. Some tests put the
 * real configuration store or file system back to check values or files. The last ones build a
 * core object directly, without services, to see that its operations cope with empty slots.
 */
#include "engine/engine_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/device_type_info.h"
#include "core/config_interface.h"
#include "core/device_type_info_interface.h"
#include "core/feature_pack.h"
#include "core/platform_helpers.h"
#include "engine/kyve.h"
#include "engine_fixture.h"
#include "io/file_system.h"
#include "reflection/drop_down_list.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "scripting/schema_selection.h"

namespace Velto {
namespace {

using Strings = std::vector<std::string>;

// The log of a start with noSound and noMusic set; without them the two mute lines are missing.
// The order is part of the contract, and LowResourcesReachTheFileSystem reads the file system's
// line by its index, 4, so a service added before it shifts that test too.
const Strings kCreationOrder = {
    "create config",
    "create ioManager",
    "create loadInfo",
    "create json",
    "create fileSystem low 0",
    "create input",
    "create cursor",
    "create curves",
    "create textureInformation",
    "create resourceInformation",
    "create locale",
    "create particles",
    "create atlases",
    "create eventReporter",
    "fonts '' '' 1.000000",
    "create renderer type 3 desktop 1",
    "create audioDevice",
    "create soundManager",
    "mute soundManager",
    "create musicManager",
    "create profileManager",
    "mute musicManager",
};

// Not the creation order reversed: the configuration goes early, right after the audio services.
// The audio device is shut down there as well but released much later, while the other services
// with a shutdown line are released straight after it. Configuration, hit maps and the core's own
// members have a release line and no shutdown line.
const Strings kReleaseOrder = {
    "shutdown soundManager",
    "release soundManager",
    "shutdown musicManager",
    "release musicManager",
    "shutdown profileManager",
    "release profileManager",
    "shutdown audioDevice",
    "release config",
    "shutdown fileSystem",
    "release fileSystem",
    "shutdown locale",
    "release locale",
    "shutdown input",
    "release input",
    "shutdown curves",
    "release curves",
    "shutdown textureInformation",
    "release textureInformation",
    "shutdown resourceInformation",
    "release resourceInformation",
    "shutdown cursor",
    "release cursor",
    "shutdown particles",
    "release particles",
    "release audioDevice",
    "shutdown renderer",
    "release renderer",
    "shutdown ioManager",
    "release ioManager",
    "shutdown atlases",
    "release atlases",
    "release hitMaps",
    // The core's own members go with it.
    "release eventReporter",
    "release json",
    "release loadInfo",
};

// Writes to the log from its destructor, so the entry marks the moment when the last reference is
// dropped. The log is held by reference and has to outlive the library.
class LoggedLibrary final : public IObjectLibrary {
public:
    LoggedLibrary(Velto::Test::ServiceLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~LoggedLibrary() override { log_.Add("release library " + name_); }
    // The pointer stays valid as long as the library does, since the name is not changed after
    // construction.
    const char* GetLibraryName() override { return name_.c_str(); }

private:
    Velto::Test::ServiceLog& log_;
    std::string name_;
};

class EngineCoreTest : public Velto::Test::EngineCoreFixture {};

TEST_F(EngineCoreTest, CreatesAndReleasesInFixedOrder) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    // Both switches are on so that the mute lines appear in the log and their places are checked.
    startup_.noSound = 1;
    startup_.noMusic = 1;
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(GetEngineCore(), core);
    EXPECT_EQ(log_.Entries(), kCreationOrder);
    EXPECT_EQ(GetPlatformHost(), &host_);
    EXPECT_EQ(core->GetHost(), &host_);

    // Every slot hands out what its creator made.
    EXPECT_TRUE(core->GetConfig() && core->GetIOManager() && core->GetLoadInfo() && core->GetJSONManager() &&
                core->GetFileSystem() && core->GetInput() && core->GetCursor() && core->GetCurveManager() &&
                core->GetTextureInformationManager() && core->GetResourceInformationManager() &&
                core->GetLocaleSystem() && core->GetAtlasManager() && core->GetEventReporter() &&
                core->GetRenderer() && core->GetAudioDevice() && core->GetSoundManager() &&
                core->GetMusicManager() && core->GetProfileManager());
    // The reserved slots have no creator and stay empty even in a fully started core.
    EXPECT_FALSE(core->GetReservedServiceA());
    EXPECT_FALSE(core->GetReservedServiceB());

    // Leaves just the tear-down for the next comparison.
    log_.Clear();
    DestroyEngineCore();
    EXPECT_EQ(log_.Entries(), kReleaseOrder);
    EXPECT_EQ(GetEngineCore(), nullptr);
    // The global host pointer is reset with the core, so nothing can reach the caller's host
    // through it afterwards.
    EXPECT_EQ(GetPlatformHost(), nullptr);

    // A second destruction has nothing left to do.
    log_.Clear();
    DestroyEngineCore();
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(EngineCoreTest, FailedFileSystemLeavesNothingBehind) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    // Has to follow the general installation, which would otherwise put the working file system
    // back over the failing one.
    Velto::Test::InstallFailingFileSystem(Creators(), log_);
    int callbackRuns = 0;
    // Capturing a local by reference is fine here because the failed creation below runs the
    // callback before this test ends.
    RegisterShutdownCallback([&callbackRuns] { ++callbackRuns; });

    EXPECT_EQ(CreateEngineCore(startup_), nullptr);
    EXPECT_EQ(GetStartupError(), "no_packs");
    EXPECT_EQ(GetEngineCore(), nullptr);
    EXPECT_EQ(GetPlatformHost(), nullptr);
    // A start that fails runs the shutdown callbacks too, and just once.
    EXPECT_EQ(callbackRuns, 1);
    // The file system is the fifth service, so four were made before it. They go in the relative
    // order of kReleaseOrder, and services that were not reached leave no lines.
    const Strings expected = {"create config", "create ioManager", "create loadInfo", "create json",
                              "create fileSystem failed",
                              // Torn down in the release order.
                              "release config", "shutdown ioManager", "release ioManager", "release hitMaps", "release json",
                              "release loadInfo"};
    EXPECT_EQ(log_.Entries(), expected);

    // The next attempt starts from nothing and succeeds with a file system that starts.
    log_.Clear();
    Velto::Test::InstallRecordingServices(Creators(), log_);
    startup_.noSound = 1;
    startup_.noMusic = 1;
    ASSERT_NE(CreateEngineCore(startup_), nullptr);
    EXPECT_EQ(log_.Entries(), kCreationOrder);
    // A successful start clears the error text of the attempt before it.
    EXPECT_EQ(GetStartupError(), "");
}

TEST_F(EngineCoreTest, RealFileSystemWithoutItsPackagesGivesNoCore) {
    // The game folder is there, its data packages are not.
    std::filesystem::create_directories(dir_.Path() / "Game");
    Velto::Test::WriteFileBytes(dir_.File("Game/loose.txt"), "loose");
    // No recording services are installed in this test, so the real file system decides.
    EXPECT_EQ(CreateEngineCore(startup_), nullptr);
    EXPECT_EQ(GetStartupError(), "no_packs");
    EXPECT_EQ(GetEngineCore(), nullptr);

    // Packages switched off in the configuration: the same folder starts.
    WriteConfig("<OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(GetStartupError(), "");
    ASSERT_TRUE(core->GetFileSystem());
    EXPECT_TRUE(core->GetFileSystem()->Exists("loose.txt"));
}

// Three layers are written in turn: the file, the engine's defaults over it, and the start-up
// record over those. FULLSCREEN is 0 in the file and ends as 1. CustomKey has no default and keeps
// its value from the file.
TEST_F(EngineCoreTest, DefaultsAreWrittenOverTheFileAndTheRecordOverThem) {
    WriteConfig("<OPTION NAME=\"FULLSCREEN\">0</OPTION><OPTION NAME=\"Helpers.Enabled\">1</OPTION>"
                "<OPTION NAME=\"FONT_FILE\">mine.kyvefont</OPTION><OPTION NAME=\"CustomKey\">kept</OPTION>"
                "<OPTION NAME=\"NO_SOUND\">1</OPTION>");
    Velto::Test::InstallRecordingServices(Creators(), log_);
    Creators().config = {};  // the real store read from Game.kyve
    startup_.language = "de";
    startup_.rendererType = "OPENGL";
    startup_.rootPaths = "Data;Game";
    startup_.useSaves = 0;
    startup_.fakeDE = 1;
    startup_.longDictionary = 2;
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    std::shared_ptr<IConfig> config = core->GetConfig();
    ASSERT_TRUE(config);

    // Rows up to PROFILES_IN_GAME_DIR expect default values, CustomKey is the file's own, and the
    // rows after it come from the record. STARTUP_PROJECT is set in neither file nor record and is
    // filled in during the start.
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"FULLSCREEN", "1"},
        {"Helpers.Enabled", "0"},
        {"FONT_FILE", "fonts.kyvefont"},
        {"NO_SOUND", "0"},
        {"NO_MUSIC", "0"},
        {"UseAtlas", "1"},
        {"PROFILES_IN_GAME_DIR", "0"},
        {"CustomKey", "kept"},
        {"CURRENT_LANGUAGE", "de"},
        {"RendererType", "OPENGL"},
        {"FileSystem.RootPaths", "Data;Game"},
        {"USE_SAVE", "0"},
        {"FAKE_DE", "1"},
        {"LONG_DICT", "2"},
        {"STARTUP_PROJECT", "found.kyveproject"},
    };
    for (const auto& c : cases) {
        std::string value;
        // GetString reports whether the key exists, so a missing key is told apart from an empty
        // value.
        EXPECT_TRUE(config->GetString(c.key, value)) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    EXPECT_TRUE(static_cast<CKyve*>(core)->IsAtlasEnabled());
    // NO_SOUND from the file was overwritten with 0: no mute.
    for (const auto& entry : log_.Entries())
        EXPECT_NE(entry, "mute soundManager");
    // The renderer is chosen after all three layers are in place: the record's "OPENGL" arrives as
    // type 1.
    EXPECT_NE(std::find(log_.Entries().begin(), log_.Entries().end(), "create renderer type 1 desktop 1"),
              log_.Entries().end());
}

// The counterpart of the defaults test: a startup project in the file is not replaced, whereas the
// other keys with a default are overwritten.
TEST_F(EngineCoreTest, StartupProjectFromTheFileIsKept) {
    WriteConfig("<OPTION NAME=\"STARTUP_PROJECT\">mine.kyveproject</OPTION>");
    Velto::Test::InstallRecordingServices(Creators(), log_);
    Creators().config = {};
    startup_.useAtlas = 0;
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    std::string project;
    EXPECT_TRUE(core->GetConfig()->GetString("STARTUP_PROJECT", project));
    EXPECT_EQ(project, "mine.kyveproject");
    // The record's useAtlas of 0 wins over the default of 1 that the test before this one sees.
    EXPECT_FALSE(static_cast<CKyve*>(core)->IsAtlasEnabled());
}

// Letter case does not matter, but the name has to match as a whole: "OpenGL" gives 1, while
// "OpenGL " with a trailing blank and the shorter "Direct3D" give 3, the same as an absent key or
// no configuration at all.
TEST_F(EngineCoreTest, RendererTypeByName) {
    struct Case {
        const char* name; // null: the key is absent
        int type;
    } cases[] = {
        {"direct3d9", 0}, {"Direct3D9", 0},  {"OPENGL", 1},     {"OpenGL", 1}, {"Null", -1},
        {"NULL", -1},     {"Direct3D11", 7}, {"direct3d10", 6}, {"Direct3D8", 2}, {"openglsl", 5},
        {"Vulkan", 3},    {"Direct3D", 3},   {"OpenGL ", 3},    {nullptr, 3},
    };
    for (const auto& c : cases) {
        // A new store on a file that does not exist, so no key from an earlier case or from disk
        // can leak in.
        CConfig config(dir_.File("absent").c_str());
        if (c.name)
            config.SetString("RendererType", c.name);
        EXPECT_EQ(GetConfiguredRendererType(&config), c.type) << (c.name ? c.name : "(absent)");
    }
    EXPECT_EQ(GetConfiguredRendererType(nullptr), 3);
}

TEST_F(EngineCoreTest, RendererAskedForTheConfiguredTypeAndDesktop) {
    // The desktop flag is 0 for a mobile or unknown device, unless device simulation is on, in
    // which case it is 1 again. Where the renderer type is null the key is not set, which gives
    // type 3.
    struct Case {
        const char* what;
        const char* rendererType;
        const char* platform;
        bool simulation;
        const char* expected;
    } cases[] = {
        {"desktop null", "Null", nullptr, false, "create renderer type -1 desktop 1"},
        {"mobile device", "direct3d9", "ipad", false, "create renderer type 0 desktop 0"},
        {"simulated mobile", nullptr, "ipad", true, "create renderer type 3 desktop 1"},
        {"unknown device", nullptr, "no such device", false, "create renderer type 3 desktop 0"},
    };
    for (const auto& c : cases) {
        log_.Clear();
        // Each round sets up the creators and all three fields again, because the fixture's record
        // is shared between the cases.
        Velto::Test::InstallRecordingServices(Creators(), log_);
        startup_.rendererType = c.rendererType;
        startup_.platformName = c.platform;
        startup_.deviceSimulation = c.simulation;
        IKyve* core = CreateEngineCore(startup_);
        ASSERT_NE(core, nullptr) << c.what;
        EXPECT_NE(std::find(log_.Entries().begin(), log_.Entries().end(), c.expected), log_.Entries().end())
            << c.what;
        EXPECT_EQ(core->IsDeviceSimulation(), c.simulation) << c.what;
        // Without this the next CreateEngineCore would return the same core and ignore the changed
        // record.
        DestroyEngineCore();
    }
}

TEST_F(EngineCoreTest, NullPlatformNameSelectsWindows) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->GetDeviceTypeInfo());
    EXPECT_STREQ(core->GetDeviceTypeInfo()->GetName(), "windows");
    EXPECT_EQ(core->GetPlatformIndex(), kPlatformWindows);
    // The device may be taken away while the core runs; the platform index then reads -1 instead
    // of following a null pointer.
    core->SetDeviceTypeInfo(nullptr);
    EXPECT_EQ(core->GetPlatformIndex(), -1);
}

TEST(LowResourcesTest, DecisionTable) {
    // The first resolution equals the limit exactly, while the next device is one pixel wider.
    // Together they show that the limit itself still counts as low.
    CDeviceTypeInfo device(100, "test", "Test", kPlatformIOS, {{1024, 768, 1.0f}});
    device.SetValue("LowResourcesResolution", "1024:768");
    CDeviceTypeInfo wider(101, "wider", "Wider", kPlatformIOS, {{1025, 768, 1.0f}});
    wider.SetValue("LowResourcesResolution", "1024:768");
    // Small enough for a usual limit but without a limit value, so a false result comes from the
    // missing value and not from the size.
    CDeviceTypeInfo noLimit(102, "nolimit", "NoLimit", kPlatformIOS, {{320, 240, 1.0f}});
    CDeviceTypeInfo noResolutions(103, "none", "None", kPlatformIOS, {});
    noResolutions.SetValue("LowResourcesResolution", "1024:768");

    // Mode 0 compares a size with the device's limit: the given screen if both sides are set, with
    // half a pixel of tolerance, otherwise the first resolution. With a limit of 1024 a screen of
    // 1024.5 is low and 1024.6 is not. A width of 640 without a height falls back to the 1025 of
    // the device and is not low. Mode 1 forces low and other non-zero modes force normal, whatever
    // the device.
    struct Case {
        const char* what;
        int mode;
        const IDeviceTypeInfo* device;
        float width;
        float height;
        bool low;
    } cases[] = {
        {"first resolution at the limit", 0, &device, -1, -1, true},
        {"first resolution one wider", 0, &wider, -1, -1, false},
        {"screen within half a pixel", 0, &device, 1024.5f, 768.5f, true},
        {"screen past half a pixel", 0, &device, 1024.6f, 768.0f, false},
        {"screen taller", 0, &device, 800.0f, 769.0f, false},
        {"screen smaller", 0, &wider, 640.0f, 480.0f, true},
        {"one side unset uses the device", 0, &wider, 640.0f, -1, false},
        {"no limit value", 0, &noLimit, 100, 100, false},
        {"no resolutions: 9999 square", 0, &noResolutions, -1, -1, false},
        {"no device", 0, nullptr, 100, 100, false},
        {"forced low", 1, nullptr, -1, -1, true},
        {"forced normal", 2, &device, -1, -1, false},
        {"other modes normal", 7, &device, -1, -1, false},
        {"negative mode normal", -1, &device, -1, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideLowResources(c.mode, c.device, c.width, c.height), c.low) << c.what;
}

TEST_F(EngineCoreTest, LowResourcesReachTheFileSystem) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    startup_.lowResourcesMode = 1;
    ASSERT_NE(CreateEngineCore(startup_), nullptr);
    // The fifth entry of the log. at() throws if the log is shorter, instead of reading past its
    // end.
    EXPECT_EQ(log_.Entries().at(4), "create fileSystem low 1");
}

TEST_F(EngineCoreTest, SecondCreateReturnsTheSameCore) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* first = CreateEngineCore(startup_);
    ASSERT_NE(first, nullptr);
    // The number of entries after the first start; an unchanged count later shows that the second
    // call made no service.
    const std::size_t made = log_.Entries().size();
    Velto::Test::HeadlessHost otherHost;
    SEngineStartupInfo again;
    again.host = &otherHost;
    again.language = "fr";
    EXPECT_EQ(CreateEngineCore(again), first);
    EXPECT_EQ(log_.Entries().size(), made);
    // Only the platform host follows the second record.
    EXPECT_EQ(GetPlatformHost(), &otherHost);
    // The core keeps the host it was created with, so the global pointer and the core's own can
    // differ after a second call.
    EXPECT_EQ(first->GetHost(), &host_);
    std::string language;
    // The second record's language was not written: the key is still absent, since the first
    // record set none.
    EXPECT_FALSE(first->GetConfig()->GetString("CURRENT_LANGUAGE", language));
}

TEST_F(EngineCoreTest, ObjectsAreFoundByGuidThroughTheCore) {
    KYVE_GUID guid{};
    guid.guid.Data1 = 77;
    // Reserved before the core exists, so the check after creation can show that starting a core
    // empties the registry.
    ReserveGuid(guid);
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(IsGuidRegistered(guid)) << "a new core starts with an empty registry";
    const std::shared_ptr<CRttiClass> object = ClassInfoOf<CRttiClass>()->CreateInstance(guid, "");
    ASSERT_TRUE(RegisterObjectGuid(object));
    EXPECT_EQ(core->FindObjectByGuid(guid), object);
    // The test still holds the object here, so the null result below comes from the removal of the
    // identifier and not from the object's end.
    UnregisterObjectGuid(guid);
    EXPECT_EQ(core->FindObjectByGuid(guid), nullptr);
}

// The editor's build-settings tree loads by class name in any program the core starts.
TEST_F(EngineCoreTest, StartUpRegistersTheBuildSettingsClasses) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    for (const char* name : {"CBuildSettings_Root", "CBuildSettings_ResSetGroup", "CBuildSettings_ResourcesSet",
                             "CBuildSettings_Build", "CBuildSettings_Deployment", "CBuildSettings_ResourcesLocation"}) {
        const std::shared_ptr<CClassTypeInfo> classInfo = core->FindClass(name);
        ASSERT_TRUE(classInfo) << name;
        EXPECT_TRUE(classInfo->IsCreatable()) << name;
    }
    // The direct base is a class that is not in the list above, so the registered hierarchy has a
    // level between.
    EXPECT_EQ(core->FindClass("CBuildSettings_ResourcesSet")->GetBaseClass()->GetName(), "CBuildSettings_Videos");
}

TEST_F(EngineCoreTest, ShutdownCallbacksRunOnceInOrderBeforeTheServicesGo) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    ASSERT_NE(CreateEngineCore(startup_), nullptr);
    // A static pointer lets callbacks without captures reach the fixture's log.
    static Velto::Test::ServiceLog* shared = nullptr;
    shared = &log_;
    RegisterShutdownCallback([] { shared->Add("callback A"); });
    // B registers C while the callbacks are being run, so the list grows during the walk. C must
    // still run in this shutdown, before the first service goes.
    RegisterShutdownCallback([] {
        shared->Add("callback B");
        RegisterShutdownCallback([] { shared->Add("callback C, registered by B"); });
    });
    // Drops the creation entries, so that the first four entries below belong to the tear-down.
    log_.Clear();
    DestroyEngineCore();
    ASSERT_GE(log_.Entries().size(), 4u);
    EXPECT_EQ(Strings(log_.Entries().begin(), log_.Entries().begin() + 4),
              (Strings{"callback A", "callback B", "callback C, registered by B", "shutdown soundManager"}));

    // Each ran once: the list is empty for the next core.
    log_.Clear();
    // A second full cycle without new registrations: a callback left in the list would show up in
    // the log again.
    ASSERT_NE(CreateEngineCore(startup_), nullptr);
    DestroyEngineCore();
    for (const auto& entry : log_.Entries())
        EXPECT_EQ(entry.rfind("callback", 0), std::string::npos) << entry;
    // The log ends with the fixture, so the static pointer must not keep its address.
    shared = nullptr;
}

TEST_F(EngineCoreTest, ObjectLibrariesReleasedInReverse) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    // The core is given the sole reference to each library, so the log line appears when the core
    // lets go of it.
    for (const char* name : {"A", "B", "C"})
        core->RegisterObjectLibrary(std::make_shared<LoggedLibrary>(log_, name));
    // A null library is accepted and ignored; it must not upset the reverse walk at shutdown.
    core->RegisterObjectLibrary(nullptr);
    core->RequestObjectLibrary("Game");
    log_.Clear();
    DestroyEngineCore();
    Strings libraries;
    for (const auto& entry : log_.Entries())
        if (entry.rfind("release library", 0) == 0)
            libraries.push_back(entry);
    EXPECT_EQ(libraries, (Strings{"release library C", "release library B", "release library A"}));
    // After every service and before the core's own members.
    const auto first = std::find(log_.Entries().begin(), log_.Entries().end(), "release library C");
    // The entry just before the first library has to be the last service released. The comparison
    // above has shown that the library is in the log.
    EXPECT_EQ(*(first - 1), "release hitMaps");
}

// Push tags, as the hub's push-tag service is told them.
class LoggedTags final : public IPushwooshService {
public:
    // Records string tags alone. The integer setters are empty, so a value reported through them
    // would leave no line and fail the comparison.
    explicit LoggedTags(Velto::Test::ServiceLog& log) : log_(log) {}
    void SetIntTag(const std::string&, std::int32_t, bool) override {}
    void SetStringTag(const std::string& name, const std::string& value, bool once) override {
        log_.Add("tag " + name + "=" + value + (once ? " once" : ""));
    }
    void SetOtherIntTag(const std::string&, std::int32_t, bool) override {}

private:
    Velto::Test::ServiceLog& log_;
};

// The service is a public member that starts null, so one pack can stand for both a pack without
// push tags and one with them.
class TagPack final : public IFeaturePack {
public:
    std::shared_ptr<IPushwooshService> GetPushwooshService() override { return tags; }
    std::shared_ptr<IPushwooshService> tags;
};

// Walks through the states in turn: no core, no pack, a pack without a service, a working service,
// and the pack removed. Just the reports made in the fourth state may reach the log; the others
// have to be dropped without harm.
TEST_F(EngineCoreTest, EventValuesReachOnlyAPushTagService) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    ReportEventValue("before", "core", 0);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    // "Stage" = "Launched" found no feature pack at creation.
    ReportEventValue("no", "pack", 0);
    const auto pack = std::make_shared<TagPack>();
    core->SetFeaturePack(pack);
    log_.Clear();
    ReportEventValue("no", "tags", 0);
    // Filled in after the pack was handed over, so the service must be asked for at each report
    // and not remembered from SetFeaturePack.
    pack->tags = std::make_shared<LoggedTags>(log_);
    // The third argument decides about the once flag: 3 sets it here, and the 0 in the next call
    // does not.
    ReportEventValue("Level", "1", 3);
    ReportEventValue("Device Type", "PC", 0);
    EXPECT_EQ(log_.Entries(), (Strings{"tag Level=1 once", "tag Device Type=PC"}));
    core->SetFeaturePack(nullptr);
    ReportEventValue("gone", "pack", 0);
    EXPECT_EQ(log_.Entries().size(), 2u);
}

// Going inactive and coming back each reach music, sound and cursor in that order, with the
// 'system' cursor requested while inactive and an empty name on return. The last three calls leave
// two lines, both for the renderer.
TEST_F(EngineCoreTest, ActivityReachesMusicSoundAndCursor) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    log_.Clear();
    core->SetActive(false);
    core->SetActive(true);
    core->OnPowerEvent(0);
    core->OnPowerEvent(1);
    core->ResetRendererState();
    const Strings expected = {"musicManager active 0",        "soundManager active 0", "cursor request 650000 'system'",
                              "musicManager active 1",        "soundManager active 1", "cursor request 650000 ''",
                              "renderer reset request", "renderer state reset"};
    EXPECT_EQ(log_.Entries(), expected);
    EXPECT_EQ(core->GetCurrentLanguage(), "en");
}

TEST_F(EngineCoreTest, MissingServicesAreEmptySlots) {
    Velto::Test::InstallRecordingServices(Creators(), log_);
    // Replaces a single member, while sound and cursor below are emptied first so that nothing
    // else of the recording setup stays with them.
    Creators().input.create = [](const SServiceContext&) { return std::shared_ptr<IInput>(); };
    // A creator that makes nothing: an unset one would get the default manager.
    Creators().soundManager = {};
    Creators().soundManager.create = [](const SServiceContext&) { return std::shared_ptr<CSoundManager>(); };
    Creators().cursor = {};
    Creators().cursor.create = [](const SServiceContext&) { return std::shared_ptr<ICursor>(); };
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->GetInput());
    EXPECT_FALSE(core->GetSoundManager());
    EXPECT_FALSE(core->GetCursor());
    log_.Clear();
    core->SetActive(false);
    // Sound and cursor are passed over because their slots are empty, and the music manager still
    // gets its call.
    EXPECT_EQ(log_.Entries(), (Strings{"musicManager active 0"}));
}

// Writes both phases of an event to a shared list. Its answer in the second phase is fixed at
// construction, which lets a test choose where the search for a handler stops.
class LoggedListener final : public ICoreListener {
public:
    LoggedListener(Strings& log, std::string name, bool handles) : log_(log), name_(std::move(name)), handles_(handles) {}
    void OnCoreEvent(std::int32_t code) override { log_.push_back("on " + name_ + " " + std::to_string(code)); }
    bool HandleCoreEvent(std::int32_t code) override {
        log_.push_back("handle " + name_ + " " + std::to_string(code));
        return handles_;
    }

private:
    Strings& log_;
    std::string name_;
    bool handles_;
};

TEST(CoreListenersTest, EveryoneHearsThenTheFirstHandlerWins) {
    CKyve core(nullptr, false);
    Strings log;
    auto a = std::make_shared<LoggedListener>(log, "a", false);
    auto b = std::make_shared<LoggedListener>(log, "b", true);
    auto c = std::make_shared<LoggedListener>(log, "c", true);
    core.AddCoreListener(a);
    core.AddCoreListener(b);
    core.AddCoreListener(c);
    // The same listener a second time: the core does not filter duplicates.
    core.AddCoreListener(a);
    EXPECT_TRUE(core.DispatchToCoreListeners(5));
    // All four entries hear the event first. Then they are asked in order until one returns true:
    // a declines, b accepts, so c and the second a are not asked.
    EXPECT_EQ(log, (Strings{"on a 5", "on b 5", "on c 5", "on a 5", "handle a 5", "handle b 5"}));

    log.clear();
    core.RemoveCoreListener(b);
    core.RemoveCoreListener(c);
    EXPECT_FALSE(core.DispatchToCoreListeners(7));
    // Both entries of a stayed; removing a removes both.
    EXPECT_EQ(log, (Strings{"on a 7", "on a 7", "handle a 7", "handle a 7"}));
    core.RemoveCoreListener(a);
    log.clear();
    EXPECT_FALSE(core.DispatchToCoreListeners(1));
    EXPECT_TRUE(log.empty());
}

TEST(DebugFlagsTest, SetClearAndTest) {
    // The flags are global to the program, so the test starts from none and clears them again at
    // the end.
    ClearDebugFlags(0xFFFFFFFFu);
    SetDebugFlags(1);
    // A mask passes when all its bits are set. With flag 1 alone, 5 fails because bit 4 is
    // missing, and 0 passes because it asks for nothing.
    struct Case {
        std::uint32_t mask;
        bool set;
    } cases[] = {{1, true}, {5, false}, {4, false}, {0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(HasDebugFlags(c.mask), c.set) << c.mask;
    SetDebugFlags(4);
    // Setting adds to the flags already there: 1 and 4 together satisfy 5. Clearing 1 below leaves
    // 4 in place.
    EXPECT_TRUE(HasDebugFlags(5));
    ClearDebugFlags(1);
    EXPECT_FALSE(HasDebugFlags(5));
    EXPECT_TRUE(HasDebugFlags(4));
    ClearDebugFlags(0xFFFFFFFFu);
}

TEST(CoreWithoutServicesTest, ForwardingOperationsDoNothing) {
    // Built directly and without services. The calls that follow have no check of their own; they
    // pass by returning although the slots are empty.
    CKyve core(nullptr, false);
    core.SetActive(true);
    core.FadeOutAudio(1.0f);
    core.FadeInAudio(1.0f);
    core.OnPowerEvent(1);
    core.ResetRendererState();
    EXPECT_EQ(core.GetCurrentLanguage(), "");
    EXPECT_FALSE(core.IsAtlasEnabled());
    EXPECT_EQ(core.GetPlatformIndex(), -1);
    // The value answered when there is no service to ask.
    EXPECT_FLOAT_EQ(core.GetDpi(), 96.0f);
    core.RegisterNamedObject("", &core);
    core.RegisterNamedObject("name", nullptr);
    // The porting manager is made once and answers about the core's device.
    EXPECT_EQ(core.GetPortingManager(), core.GetPortingManager());
    // Without a core, the defaults have nowhere to go.
    CKyve::ApplyConfigDefaults();
}

TEST(CoreWithoutServicesTest, DropDownFactoryMakesTheValueKindsOnly) {
    CKyve core(nullptr, false);
    // A kind the factory does not make gives null rather than an empty list, so callers have to
    // check the result.
    EXPECT_FALSE(core.CreateDropDownList(4));
    EXPECT_FALSE(core.CreateDropDownList(12));
    const std::shared_ptr<CDropDownList> list = core.CreateDropDownList(11);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetKind(), 11);
    EXPECT_EQ(list->GetEntryCount(), 0);
}

TEST(CoreWithoutServicesTest, SchemaSelectionFactoryMakesNewEmptySelections) {
    CKyve core(nullptr, false);
    const std::shared_ptr<CSchemaSelection> first = core.CreateSchemaSelection();
    const std::shared_ptr<CSchemaSelection> second = core.CreateSchemaSelection();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Each call makes a separate object, so two users cannot disturb each other's selection.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetObjectCount(), 0u);
    EXPECT_EQ(first->GetPropertyCount(), 0u);
    EXPECT_FALSE(first->GetClassTypeInfo());
}

} // namespace
} // namespace Velto
