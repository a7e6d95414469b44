/*
 * Tests fill the public fields and the getters hand them straight back. Lists and strings go out
 * by reference, so the settings must outlive whatever reads them.
 */
#pragma once
// Build settings made of plain fields, standing in for the editor's.
#include <string>
#include <vector>

#include "io/build_settings_source.h"

namespace Velto::Test {

struct FakeBuildDevice final : IBuildDeviceEntry {
    std::vector<std::string> platformNames;
    std::vector<std::string> textFiles;
    bool customGroups = false;
    std::vector<std::string> groups;
    std::string fontsFile;
    std::vector<float> zoomFactors;  // missing entries read as 1.0
    int movieFormat = 0;
    float genSizeFactor = 1.0f;
    bool highDefinition = false;

    const std::vector<std::string>& GetPlatformNames() const override { return platformNames; }
    const std::vector<std::string>& GetTextFiles() const override { return textFiles; }
    bool UsesCustomMultivalueGroups() const override { return customGroups; }
    const std::vector<std::string>& GetMultivalueGroups() const override { return groups; }
    const std::string& GetFontsDefinitionsFile() const override { return fontsFile; }
    // With factors {1.5, 2.0}, scene type 1 gives 2.0, while types 2 and -1 give 1.0. The sign is
    // tested first, so a negative type never indexes the vector.
    float GetZoomFactor(int sceneType) const override {
        return sceneType >= 0 && sceneType < static_cast<int>(zoomFactors.size()) ? zoomFactors[sceneType] : 1.0f;
    }
    int GetMovieFormat() const override { return movieFormat; }
    float GetDefaultGenSizeFactor() const override { return genSizeFactor; }
    bool IsHighDefinition() const override { return highDefinition; }
};

struct FakeBuildSettings final : IBuildSettingsSource {
    std::vector<FakeBuildDevice> devices;
    std::vector<std::string> defaultGroups;

    int GetDeviceCount() const override { return static_cast<int>(devices.size()); }
    // An index out of range gives null, as any index does with no devices. The pointer leads into
    // `devices`, so adding a device may move the storage and leave earlier pointers dangling.
    const IBuildDeviceEntry* GetDevice(int index) const override {
        return index >= 0 && index < GetDeviceCount() ? &devices[index] : nullptr;
    }
    const std::vector<std::string>& GetDefaultMultivalueGroups() const override { return defaultGroups; }
};

} // namespace Velto::Test
