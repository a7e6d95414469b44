#pragma once
// Creation and destruction of the engine core, under one process-wide lock.
#include <cstdint>

namespace Velto {

class IConfig;
class IDeviceTypeInfo;
class IHost;
class IKyve;

// What the host hands to CreateEngineCore; read only while the core is made. The marked
// "unset" values leave the configuration as the file and the defaults made it.
struct SEngineStartupInfo {
    IHost* host = nullptr;
    // Base name of the ".kyve" file; null for the program's own name.
    const char* configurationName = nullptr;
    // The device description to run as; null for "windows".
    const char* platformName = nullptr;
    // 0 decides from the device and the screen, 1 low resources, anything else normal.
    std::int32_t lowResourcesMode = 0;
    // "CURRENT_LANGUAGE" when set.
    const char* language = nullptr;
    // Used for the low-resources decision when both are above 0.
    float screenWidth = -1.0f;
    float screenHeight = -1.0f;
    // Each written to its key when not negative: "USE_SAVE", "NO_MUSIC", "NO_SOUND",
    // "FAKE_DE", "UseAtlas".
    std::int32_t useSaves = -1;
    std::int32_t noMusic = -1;
    std::int32_t noSound = -1;
    std::int32_t fakeDE = -1;
    std::int32_t useAtlas = -1;
    // The platform was chosen by hand.
    bool deviceSimulation = false;
    // "RendererType" and "FileSystem.RootPaths" when set.
    const char* rendererType = nullptr;
    const char* rootPaths = nullptr;
    // "LONG_DICT" when not negative.
    std::int32_t longDictionary = -1;
};

// The core, made once; the existing core when there is one. Null when the file system cannot
// start: everything made on the way is released again, so GetEngineCore stays null and a
// later call starts afresh.
IKyve* CreateEngineCore(const SEngineStartupInfo& startup);
// Runs the shutdown callbacks, releases every service and the object libraries and deletes
// the core; nothing when there is none.
void DestroyEngineCore();

// Mode 1 is low; mode 0 compares the screen with the device's "LowResourcesResolution"
// (x:y, inclusive); every other mode is normal. The screen is the given size when both
// sides are above 0, else the device's first resolution, else 9999 x 9999.
bool DecideLowResources(std::int32_t mode, const IDeviceTypeInfo* device, float screenWidth, float screenHeight);
// "RendererType" as a renderer type number: 3 when absent or unknown.
int GetConfiguredRendererType(IConfig* config);

} // namespace Velto
