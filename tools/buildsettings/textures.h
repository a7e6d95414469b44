#pragma once
// The texture layer of a resources set: the default DPI, the format of the atlas textures of
// each of the four atlas categories, and per kind of scene a DPI factor and a zoom limit.
#include <array>
#include <cstdint>

#include "core/resource_names.h"
#include "tools/buildsettings/resources_set_base.h"

namespace Velto {

class IDeviceTypeInfo;

// Categories: 0 "Compressed", 1 "Optimize For Size", 2 "Optimize For Size (gradients)",
// 3 "Best Quality". Container and format are the texture container and format indices
// (GetTextureContainerByName, GetTextureFormatByName).
struct SAtlasFormat {
    std::int32_t container = 0;
    std::int32_t format = 0;
    std::int32_t maxSize = 1024;
    std::int32_t frameSize = 1;
    bool dithering = false;
    bool squareOnly = false;

    bool operator==(const SAtlasFormat&) const = default;
};

inline constexpr int kAtlasCategoryCount = 4;

class CBuildSettings_Textures : public CBuildSettings_ResourcesSetBase {
public:
    CBuildSettings_Textures();
    ~CBuildSettings_Textures() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Atlas formats of the platform (fixed on Android, else from the first device's profile),
    // an HO zoom of 2 on iOS, then every field of the set notified.
    void ApplyPlatformDefaults() override;

    // 1.0 for a kind outside 0..9.
    float GetMaxZoomFactor(int sceneKind) const;
    float GetTexturesDpiFactor(int sceneKind) const;
    const SAtlasFormat& GetAtlasFormat(int category) const { return atlas_.at(category); }
    float GetDefaultDpi() const { return defaultDpi_; }

private:
    struct SSceneZoom {
        float dpiFactor = 1.0f;
        float maxZoom = 1.0f;
    };
    static SAtlasFormat AtlasFormatFromProfile(const IDeviceTypeInfo* profile, int category);

    float defaultDpi_ = 100.0f;
    std::array<SAtlasFormat, kAtlasCategoryCount> atlas_{};
    [[maybe_unused]] bool useVeltoTextureFormat_ = false;
    std::array<SSceneZoom, kResourceGroupKindCount> zoom_{};
};

} // namespace Velto
