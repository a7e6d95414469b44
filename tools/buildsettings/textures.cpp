/*
 * Exposes the atlas formats, default DPI and scene zooms of a resources set as editable properties
 * and fills them for the target platform. Registration describes the nested array elements by byte
 * offset, so the property layer reads and writes the same storage that the getters return. The
 * defaults come from fixed values on Android and from keys of a device profile elsewhere, with
 * missing keys falling back one by one. Once the values are in place, the fields are announced
 * through notifications.
 */
#include "tools/buildsettings/textures.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "core/device_type_info_interface.h"
#include "core/porting_manager_interface.h"
#include "core/value_text.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {
namespace {

constexpr int kHoSceneKind = 1;
constexpr float kIosHoZoom = 2.0f;

// Android's formats do not depend on the device profiles.
constexpr SAtlasFormat kAndroidPacked{2, 5, 1024, 4, false, false};
// The values follow the member order of SAtlasFormat: container 1, format 4, at most 1024 in size,
// frame 1, then dithering and square only off. Reordering that struct would silently change the
// meaning of both constants.
constexpr SAtlasFormat kAndroidBestQuality{1, 4, 1024, 1, false, false};

// Narrows to 16 bits, so an offset must stay below 65536; the cast would wrap a larger one without
// any error.
std::uint16_t Offset(std::size_t offset) { return static_cast<std::uint16_t>(offset); }

// A key that is absent and a value that does not parse are treated alike. The fallback is returned
// explicitly on failure, so the result does not depend on what a failed parse leaves in value.
int ProfileInt(const IDeviceTypeInfo& profile, const std::string& key, int fallback) {
    const char* text = profile.GetValue(key.c_str());
    std::int32_t value = fallback;
    if (text == nullptr || !TryParseInt(text, std::strlen(text), value))
        return fallback;
    return value;
}

bool ProfileBool(const IDeviceTypeInfo& profile, const std::string& key) {
    const char* text = profile.GetValue(key.c_str());
    bool value = false;
    if (text == nullptr || !TryParseBool(text, std::strlen(text), value))
        return false;
    return value;
}

} // namespace

VELTO_RTTI_CLASS(CBuildSettings_Textures, CBuildSettings_ResourcesSetBase, "CBuildSettings_Textures", 0);

bool CBuildSettings_Textures::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Textures;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Textures");
    AddBuildSettingsField(classInfo, CreateFloatField("", "Default DPI", VELTO_FIELD_OFFSET(C, defaultDpi_)),
                          kBuildSettingsField, "", ok);
    CClassTypeInfo::BeginGroup("Atlas Format");
    // The fields of an array element have no member name to take an offset from, so each is
    // computed from the start of atlas_. With the usual 20-byte SAtlasFormat, the "Max Size" of
    // category 2 lies at atlas + 2 * 20 + 8. The four categories reuse the same field names, and
    // the qualifier tells them apart.
    const std::size_t atlas = VELTO_FIELD_OFFSET(C, atlas_);
    for (int category = 0; category < kAtlasCategoryCount; ++category) {
        const std::string qualifier = GetCompressionQualityName(category);
        const std::size_t at = atlas + static_cast<std::size_t>(category) * sizeof(SAtlasFormat);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Container Format", Offset(at + offsetof(SAtlasFormat, container))),
                              kBuildSettingsListed, "Atlas texture container", ok);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Texture Format", Offset(at + offsetof(SAtlasFormat, format))),
                              kBuildSettingsListed, "Atlas texture format", ok);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Max Size", Offset(at + offsetof(SAtlasFormat, maxSize))),
                              kBuildSettingsField, "Maximum size of altas texture", ok);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Frame Size", Offset(at + offsetof(SAtlasFormat, frameSize))),
                              kBuildSettingsField, "Determines the spacing between textures in the atlas texture", ok);
        AddBuildSettingsField(classInfo,
                              CreateBoolField(qualifier, "Dithering", Offset(at + offsetof(SAtlasFormat, dithering))),
                              kBuildSettingsField, "Add dithering to atlas texture", ok);
        AddBuildSettingsField(classInfo,
                              CreateBoolField(qualifier, "Square Only", Offset(at + offsetof(SAtlasFormat, squareOnly))),
                              kBuildSettingsField, "Allow only square size of atlas texture", ok);
    }
    AddBuildSettingsField(classInfo,
                          CreateBoolField("", "Use Velto Texture Format", VELTO_FIELD_OFFSET(C, useVeltoTextureFormat_)),
                          kBuildSettingsField, "Use Velto Texture Format for atlas textures", ok);
    CClassTypeInfo::BeginGroup("Scene Zooming");
    // Same scheme as for the atlases: with two 4-byte floats per kind, the zoom limit of kind 3
    // lies at zoom + 3 * 8 + 4.
    const std::size_t zoom = VELTO_FIELD_OFFSET(C, zoom_);
    for (int kind = 0; kind < kResourceGroupKindCount; ++kind) {
        const std::string qualifier = GetResourceGroupKindName(kind);
        const std::size_t at = zoom + static_cast<std::size_t>(kind) * sizeof(SSceneZoom);
        const auto dpi = AddBuildSettingsField(
            classInfo, CreateFloatField(qualifier, "Textures DPI factor", Offset(at + offsetof(SSceneZoom, dpiFactor))),
            kBuildSettingsField, "Factor used to determine target DPI of textures used on scene of type " + qualifier,
            ok);
        SetFieldStep(SetFieldPrecision(dpi, 5), 0.1f);
        const auto maxZoom = AddBuildSettingsField(
            classInfo, CreateFloatField(qualifier, "Max Zoom Factor", Offset(at + offsetof(SSceneZoom, maxZoom))),
            kBuildSettingsField, "Specifies how much the scene can be zoomed by the user", ok);
        SetFieldStep(SetFieldPrecision(maxZoom, 5), 0.1f);
    }
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Textures::CBuildSettings_Textures() = default;
CBuildSettings_Textures::~CBuildSettings_Textures() = default;

SAtlasFormat CBuildSettings_Textures::AtlasFormatFromProfile(const IDeviceTypeInfo* profile, int category) {
    SAtlasFormat format;
    if (profile == nullptr)
        return format;
    // Profile keys count categories from 1 while the array counts from 0: category 0 reads
    // "Atlas.Category.1.Configuration.Type" and category 3 reads
    // "Atlas.Category.4.Configuration.Type".
    const std::string prefix = "Atlas.Category." + std::to_string(category + 1) + ".Configuration.";
    // A profile without a type or format for the category gives the first of each list, as
    // a missing profile does.
    if (const char* type = profile->GetValue((prefix + "Type").c_str()))
        format.container = GetTextureContainerByName(type);
    if (const char* name = profile->GetValue((prefix + "Format").c_str()))
        format.format = GetTextureFormatByName(name);
    // These fallbacks repeat the member defaults of SAtlasFormat, so a profile lacking the keys
    // gives the same result as no profile. Change them together.
    format.maxSize = ProfileInt(*profile, prefix + "MaxSize", 1024);
    format.frameSize = ProfileInt(*profile, prefix + "FrameSize", 1);
    format.dithering = ProfileBool(*profile, prefix + "Dithering");
    format.squareOnly = ProfileBool(*profile, prefix + "SquareOnly");
    return format;
}

void CBuildSettings_Textures::ApplyPlatformDefaults() {
    CBuildSettings_ResourcesSetBase::ApplyPlatformDefaults();
    const int platform = GetTargetPlatform();
    if (platform == kPlatformAndroid) {
        // Categories 0 to 2 share the packed format; only category 3, "Best Quality", differs.
        atlas_ = {kAndroidPacked, kAndroidPacked, kAndroidPacked, kAndroidBestQuality};
    } else {
        // Only the first supported device decides the formats, however many are listed; an empty
        // list uses the "windows" profile.
        const std::string device = GetSupportedDevices().empty() ? "windows" : GetSupportedDevices().front();
        const std::shared_ptr<IPortingManager> porting = PortingManager();
        // Without a porting manager the profile stays null, and AtlasFormatFromProfile then gives
        // each category the default format. The shared pointer keeps the profile alive while the
        // loop passes it on as a raw pointer.
        const std::shared_ptr<IDeviceTypeInfo> profile =
            porting ? porting->FindDeviceTypeByName(device.c_str()) : nullptr;
        for (int category = 0; category < kAtlasCategoryCount; ++category)
            atlas_[static_cast<std::size_t>(category)] = AtlasFormatFromProfile(profile.get(), category);
    }
    if (platform == kPlatformIOS)
        zoom_[kHoSceneKind].maxZoom = kIosHoZoom;
    // Notifying comes after the assignments, so a handler that reads the atlas or zoom values
    // finds the new ones. GetClassTypeInfo is virtual, so for a derived settings object the walk
    // uses that object's own class description rather than this layer's.
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index)
        PostNotification(classInfo->GetField(index));
}

float CBuildSettings_Textures::GetMaxZoomFactor(int sceneKind) const {
    // The check must precede the cast to size_t, which would turn a negative kind into a huge
    // index. The 1.0 returned equals the member default.
    if (sceneKind < 0 || sceneKind >= kResourceGroupKindCount)
        return 1.0f;
    return zoom_[static_cast<std::size_t>(sceneKind)].maxZoom;
}

float CBuildSettings_Textures::GetTexturesDpiFactor(int sceneKind) const {
    if (sceneKind < 0 || sceneKind >= kResourceGroupKindCount)
        return 1.0f;
    return zoom_[static_cast<std::size_t>(sceneKind)].dpiFactor;
}

} // namespace Velto
