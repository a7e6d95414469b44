/*
 * Makes and destroys the single engine core under one lock and holds the start-up decisions about
 * low resources and the renderer type. CreateEngineCore sets the host, file roots and random seed
 * first, publishes the core, fills the table of service creators and then lets the core build its
 * services from it. A failed start and a normal shut-down both go through TearDown, which needs a
 * core to exist and its caller to hold the lock.
 */
#include "engine/engine_core.h"

#include <ctime>

#include "core/config_interface.h"
#include "core/device_type_info_interface.h"
#include "core/in_game_console.h"
#include "core/platform_helpers.h"
#include "core/profiler.h"
#include "core/random.h"
#include "core/service_creators.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "engine/default_services.h"
#include "engine/kyve.h"
#include "io/file_path.h"
#include "reflection/rtti_system.h"

namespace Velto {

namespace {

// Made before main runs and kept to the end of the process.
CriticalSection& CreationLock() {
    static CriticalSection* lock = new CriticalSection();
    return *lock;
}
[[maybe_unused]] CriticalSection& creationLockAtStart = CreationLock();

CKyve* core = nullptr;

// Every path into and out of a core ends here: a finished core at shut-down and a half-made
// one after a failed creation alike.
void TearDown(bool reportProfile) {
    SServiceCreators& creators = GetServiceCreators();
    RunShutdownCallbacks();
    // The core stays published until the services and object libraries are gone, so code that runs
    // on the way can still reach it.
    core->ReleaseServices(creators);
    if (creators.releaseHitMaps)
        creators.releaseHitMaps();
    if (reportProfile)
        ReportProfile();
    core->UnloadObjectLibraries();
    delete core;
    core = nullptr;
    SetEngineCore(nullptr);
}

} // namespace

IKyve* CreateEngineCore(const SEngineStartupInfo& startup) {
    SetPlatformHost(startup.host);
    InitAllTypes();

    ScopedLock lock(CreationLock());
    // A second call gets the existing core: nothing is seeded or built again.
    if (core)
        return core;

    SetStartupError("");
    SetFileRoots({WideToUtf8(GetProgramDirectory()), WideToUtf8(GetAppDataFolder())});
    unsigned int seed = 0;
    // A fixed seed makes the random sequence repeatable; without one the clock supplies it.
    if (!GetFixedEngineRandSeed(seed))
        seed = static_cast<unsigned int>(std::time(nullptr));
    EngineSeedRand(seed);

    core = new CKyve(startup.host, startup.deviceSimulation);
    SetEngineCore(core);
    SServiceCreators& creators = GetServiceCreators();
    // Must come before CreateServices, which builds from this table.
    InstallDefaultServiceCreators(creators);
    if (!core->CreateServices(startup, creators)) {
        TearDown(false);
        SetPlatformHost(nullptr);
        return nullptr;
    }
    return core;
}

void DestroyEngineCore() {
    ScopedLock lock(CreationLock());
    if (auto console = GetInGameConsole())
        console->Shutdown();
    if (core)
        TearDown(true);
    SetPlatformHost(nullptr);
}

bool DecideLowResources(std::int32_t mode, const IDeviceTypeInfo* device, float screenWidth, float screenHeight) {
    if (mode == 1)
        return true;
    if (mode != 0)
        return false;
    const char* limitText = device ? device->GetValue("LowResourcesResolution") : nullptr;
    if (!limitText || !*limitText)
        return false;
    const vec2 limit = ParseVec2(limitText);
    float width = 9999.0f;
    float height = 9999.0f;
    if (screenWidth > 0.0f && screenHeight > 0.0f) {
        width = screenWidth;
        height = screenHeight;
    } else if (device && !device->GetResolutions().empty()) {
        width = static_cast<float>(device->GetResolutions().front().width);
        height = static_cast<float>(device->GetResolutions().front().height);
    }
    // The half unit absorbs rounding: with a limit of 480:320 a 480 x 320 screen is low (480 <=
    // 480.5) and a 481 x 320 one is not. Both sides must fit.
    return width <= limit.x + 0.5f && height <= limit.y + 0.5f;
}

int GetConfiguredRendererType(IConfig* config) {
    std::string name;
    if (!config || !config->GetString("RendererType", name))
        return 3;
    const std::pair<const char*, int> types[] = {{"Direct3D11", 7}, {"Direct3D10", 6}, {"Direct3D9", 0},
                                                 {"Direct3D8", 2},  {"OpenGL", 1},     {"OpenGLSL", 5},
                                                 {"Null", -1}};
    for (const auto& [typeName, type] : types)
        if (EqualsNoCase(name, typeName))
            return type;
    // No name in the table gives 3, so this value marks a missing or unknown name. Case does not
    // matter: "direct3d9" gives 0.
    return 3;
}

} // namespace Velto
