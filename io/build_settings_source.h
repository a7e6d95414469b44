#pragma once
// What the load description reads of the editor's build settings. The build
// settings of the editor tools implement these; the game never does.
#include <string>
#include <vector>

namespace Velto {

class IBuildDeviceEntry {
public:
    virtual ~IBuildDeviceEntry() = default;

    virtual const std::vector<std::string>& GetPlatformNames() const = 0;
    virtual const std::vector<std::string>& GetTextFiles() const = 0;
    // "Use custom multivalue groups"
    virtual bool UsesCustomMultivalueGroups() const = 0;
    virtual const std::vector<std::string>& GetMultivalueGroups() const = 0;
    // "Fonts Definitions File"
    virtual const std::string& GetFontsDefinitionsFile() const = 0;
    // By scene type; 1.0 beyond index 9.
    virtual float GetZoomFactor(int sceneType) const = 0;
    // The movie format index of the device's linked resources set.
    virtual int GetMovieFormat() const = 0;
    // "Dafault GenSize Factor" of the device's linked resources set.
    virtual float GetDefaultGenSizeFactor() const = 0;
    virtual bool IsHighDefinition() const = 0;
};

class IBuildSettingsSource {
public:
    virtual ~IBuildSettingsSource() = default;

    virtual int GetDeviceCount() const = 0;
    virtual const IBuildDeviceEntry* GetDevice(int index) const = 0;
    virtual const std::vector<std::string>& GetDefaultMultivalueGroups() const = 0;
};

} // namespace Velto
