/*
 * Describes how ordinary and fullscreen movies are converted, as two copies of one format
 * structure registered by the same helper. Platform defaults are set on the target format and then
 * copied whole into the fullscreen one. A property without a value acts as a command that repeats
 * this copy on request. Notifications arrive here first and then continue to the audio layer.
 */
#include "tools/buildsettings/videos.h"

#include <cstddef>
#include <string>

#include "core/device_type_info_interface.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {
namespace {

constexpr const char* kCopyTargetFormat = "Copy settings from Target format";
// Qualifies both the fullscreen fields and the copy command, which places the command under the
// same name as the fields it overwrites.
constexpr const char* kFullscreenQualifier = "Fullscreen Video Target format";

std::uint16_t VideoOffset(std::size_t offset) { return static_cast<std::uint16_t>(offset); }

// Gives the value stored as "Scale from original". Desktop platforms keep more of the original
// than the mobile ones and Metro; a platform without a case of its own gets 0.5.
float ScaleOfPlatform(int platform) {
    switch (platform) {
    case kPlatformWindows:
    case kPlatformMacOSX:
        return 0.67f;
    case kPlatformIOS:
    case kPlatformAndroid:
    case kPlatformMetro:
        return 0.375f;
    default:
        return 0.5f;
    }
}

} // namespace

VELTO_RTTI_CLASS(CBuildSettings_Videos, CBuildSettings_Sounds, "CBuildSettings_Videos", 0);

// Registers the twelve members of one SVideoFormat that starts at byte offset at within the
// settings object. Eleven of them are told apart by the qualifier; the source flag has none, so
// each call must pass a different sourceName. A member added to the struct needs a registration
// here to become editable.
bool CBuildSettings_Videos::RegisterFormat(const std::shared_ptr<CClassTypeInfo>& classInfo, std::size_t at,
                                           const std::string& sourceName, const std::string& qualifier) {
    bool ok = true;
    // Turns an offset inside SVideoFormat into one inside the whole object, which is what lets the
    // same code serve target_ and fullscreen_.
    const auto offset = [at](std::size_t member) { return VideoOffset(at + member); };
    const std::string& q = qualifier;
    AddBuildSettingsField(classInfo, CreateBoolField("", sourceName, offset(offsetof(SVideoFormat, sourceFormat))),
                          kBuildSettingsField,
                          "If checked no conversion is performed and repository files will be copied to package", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Container", offset(offsetof(SVideoFormat, container))),
                          kBuildSettingsListed, "Target video file format", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Codec", offset(offsetof(SVideoFormat, codec))),
                          kBuildSettingsListed, "Codec which will be used for encoding a movie", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Codec profile", offset(offsetof(SVideoFormat, profile))),
                          kBuildSettingsListed,
                          "Choose best profile your target devices support. Applies only to certain codecs", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Codec level", offset(offsetof(SVideoFormat, level))),
                          kBuildSettingsField,
                          "Set of constraints that indicate a degree of required decoder performance. Applies only "
                          "to certain codecs",
                          ok);
    AddBuildSettingsField(classInfo,
                          CreateIntField(q, "Reference frames", offset(offsetof(SVideoFormat, referenceFrames))),
                          kBuildSettingsField, "Applies only to certain codecs", ok);
    AddBuildSettingsField(classInfo,
                          CreateIntField(q, "Reference bitrate", offset(offsetof(SVideoFormat, referenceBitrate))),
                          kBuildSettingsField, "Bitrate which would be used for movie with 1 megapixel area", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Min bitrate", offset(offsetof(SVideoFormat, minBitrate))),
                          kBuildSettingsField, "Minimal bitrate for movie", ok);
    AddBuildSettingsField(classInfo, CreateIntField(q, "Max bitrate", offset(offsetof(SVideoFormat, maxBitrate))),
                          kBuildSettingsField, "Max bitrate tolerance", ok);
    AddBuildSettingsField(classInfo,
                          CreateIntField(q, "Max buffer size", offset(offsetof(SVideoFormat, maxBufferSize))),
                          kBuildSettingsField, "Ratecontrol buffer size", ok);
    SetFieldPrecision(AddBuildSettingsField(classInfo,
                                            CreateFloatField(q, "Scale from original", offset(offsetof(SVideoFormat, scale))),
                                            kBuildSettingsField,
                                            "Scale of a target movies in reference to its originals", ok),
                      4);
    AddBuildSettingsField(classInfo,
                          CreateBoolField(q, "Outside packages", offset(offsetof(SVideoFormat, outsidePackages))),
                          kBuildSettingsField, "Place files outside packages", ok);
    return ok;
}

bool CBuildSettings_Videos::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Videos;
    CClassTypeInfo::BeginGroup("Videos");
    bool ok = RegisterFormat(classInfo, VELTO_FIELD_OFFSET(C, target_), "Source fromat", "Target format");
    // The call stands to the left of && so that it runs even when the first registration failed.
    // With the operands swapped, a false ok would skip it and leave the fullscreen fields
    // unregistered.
    ok = RegisterFormat(classInfo, VELTO_FIELD_OFFSET(C, fullscreen_), "Fullscreen Video Source fromat",
                        kFullscreenQualifier) &&
         ok;
    // Carries no data of its own: OnNotification recognises it by name, and the shared constant
    // keeps the registered name and the compared one equal.
    AddBuildSettingsField(classInfo, CreateValuelessField(kFullscreenQualifier, kCopyTargetFormat),
                          kBuildSettingsCommand, "", ok);
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Videos::CBuildSettings_Videos() = default;
CBuildSettings_Videos::~CBuildSettings_Videos() = default;

void CBuildSettings_Videos::OnNotification(const std::shared_ptr<CClassField>& field) {
    // A null field is not compared, but it is still handed on to the base below.
    if (field && field->GetName() == kCopyTargetFormat) {
        // Copies the whole struct, including the source flag and "Outside packages", so earlier
        // edits to the fullscreen format are lost. The assignment bypasses the properties, hence
        // the notifications that follow it.
        fullscreen_ = target_;
        const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
        for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index)
            PostNotification(classInfo->GetField(index));
    }
    CBuildSettings_Sounds::OnNotification(field);
}

void CBuildSettings_Videos::ApplyPlatformDefaults() {
    CBuildSettings_Sounds::ApplyPlatformDefaults();
    // Only five members are set. The others, such as the codec level or maximum bitrate, keep
    // their current values, so on an edited object this is not a full reset.
    target_.container = 1;
    target_.codec = 1;
    target_.referenceBitrate = 4000;
    target_.minBitrate = 1000;
    target_.scale = ScaleOfPlatform(GetTargetPlatform());
    // Must come after the last change to target_. For iOS both formats end with container 1, codec
    // 1 and scale 0.375, and the members not set above are carried over as well.
    fullscreen_ = target_;
}

} // namespace Velto
