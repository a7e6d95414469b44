#pragma once
// CBuildSettings_ResourcesSet: the resources set a group holds, every layer's fields in one
// object. It is also what the load description reads of one set.
#include <string>
#include <vector>

#include "io/build_settings_source.h"
#include "tools/buildsettings/videos.h"

namespace Velto {

class CBuildSettings_ResourcesSet : public CBuildSettings_Videos, public IBuildDeviceEntry {
public:
    CBuildSettings_ResourcesSet();
    ~CBuildSettings_ResourcesSet() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    bool EditorOptionA() const override { return true; }
    bool EditorOptionB() const override { return true; }

    // What the load description reads.
    const std::vector<std::string>& GetPlatformNames() const override { return GetSupportedDevices(); }
    const std::vector<std::string>& GetTextFiles() const override { return CBuildSettings_Texts::GetTextFiles(); }
    bool UsesCustomMultivalueGroups() const override { return UsesCustomGroups(); }
    const std::vector<std::string>& GetMultivalueGroups() const override { return GetMultivalueGroupList(); }
    const std::string& GetFontsDefinitionsFile() const override {
        return CBuildSettings_Fonts::GetFontsDefinitionsFile();
    }
    float GetZoomFactor(int sceneType) const override { return GetMaxZoomFactor(sceneType); }
    int GetMovieFormat() const override { return GetTargetFormat().container; }
    float GetDefaultGenSizeFactor() const override { return CBuildSettings_Fonts::GetDefaultGenSizeFactor(); }
    bool IsHighDefinition() const override { return IsHdSet(); }
};

} // namespace Velto
