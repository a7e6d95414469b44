/*
 * Keeps an audio format for each kind of sound in a resources set and ties it to a table of named
 * presets. A chosen preset is copied value by value into its kind through reflection properties,
 * while an edit of a single format field moves that kind's preset to custom. OnNotification tells
 * the two cases apart, with a file-wide flag raised while it writes a preset itself. Properties
 * are found by name and sound kind, so the names in RegisterMembers, ApplyAudioPreset and
 * OnNotification must agree.
 */
#include "tools/buildsettings/sounds.h"

#include <cstddef>
#include <type_traits>

#include "core/device_type_info_interface.h"
#include "core/resource_names.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {
namespace {

// Set while a preset chosen in the editor is written, so that its own writes do not turn the
// preset to custom.
bool g_applyingPreset = false;

// Scope guard: the destructor lowers the flag on every way out, an exception included. It sets
// false rather than the earlier value, so guards must not be nested; OnNotification keeps to this
// by returning while the flag is up.
class ApplyingPreset {
public:
    ApplyingPreset() { g_applyingPreset = true; }
    ~ApplyingPreset() { g_applyingPreset = false; }
    ApplyingPreset(const ApplyingPreset&) = delete;
    ApplyingPreset& operator=(const ApplyingPreset&) = delete;
};

// Narrows an offset to 16 bits, so the place of a member within the whole object must stay below
// 65536; higher bits would be dropped without notice.
std::uint16_t KindOffset(std::size_t offset) { return static_cast<std::uint16_t>(offset); }

struct SPlatformPresets {
    const char* sound;
    const char* music;
};

// Each name must match an entry of EnsureAudioPresets letter for letter, or the search yields
// custom. Windows and the other platforms without a case of their own take the PC pair.
SPlatformPresets PresetsOfPlatform(int platform) {
    switch (platform) {
    case kPlatformIOS:
        return {"iOS Sound - High Quality", "iOS Music - High Quality"};
    case kPlatformAndroid:
        return {"Android Sound - Medium Quality", "Android Music - Medium Quality"};
    case kPlatformMetro:
        return {"Metro Sound - wav", "Metro Music - High Quality"};
    default:
        return {"PC Sound - High Quality", "PC Music - High Quality"};
    }
}

} // namespace

// A sound kind stores the index of its preset, so the order of the table matters: an entry
// inserted ahead of others would make stored indices mean different presets. As an example, {1, 1,
// 5, false, 5} reads as OGG, Vorbis, 44100, not mono, 160k.
const std::vector<SAudioPreset>& EnsureAudioPresets() {
    // WAV 0, OGG 1, CAF 2; PCM 0, Vorbis 1, AAC 2, IMA4 3; 44100 is 5; Irrelevant 0, 96k 3, 160k 5.
    static const std::vector<SAudioPreset> presets{
        {"PC Sound - High Quality", {0, 0, 5, false, 0}},
        {"PC Music - High Quality", {1, 1, 5, false, 5}},
        {"iOS Sound - High Quality", {2, 3, 5, false, 0}},
        {"iOS Music - High Quality", {2, 2, 5, false, 5}},
        {"Metro Sound - wav", {0, 0, 5, false, 0}},
        {"Metro Sound - ima", {2, 3, 5, false, 0}},
        {"Metro Music - High Quality", {1, 1, 5, false, 5}},
        {"Android Sound - Medium Quality", {2, 3, 5, true, 0}},
        {"Android Music - Medium Quality", {1, 1, 5, true, 3}},
    };
    return presets;
}

// Searches by exact name and gives a zero-based index: "iOS Music - High Quality" is 3.
int FindAudioPreset(const std::string& name) {
    const std::vector<SAudioPreset>& presets = EnsureAudioPresets();
    for (std::size_t index = 0; index < presets.size(); ++index)
        if (presets[index].name == name)
            return static_cast<int>(index);
    return kCustomAudioPreset;
}

SAudioFormat GetAudioPreset(int index) {
    const std::vector<SAudioPreset>& presets = EnsureAudioPresets();
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
    // index outside the table gives a default format instead of failing.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size())
        return SAudioFormat{};
    return presets[static_cast<std::size_t>(index)].format;
}

VELTO_RTTI_CLASS(CBuildSettings_Sounds, CBuildSettings_Texts, "CBuildSettings_Sounds", 0);

bool CBuildSettings_Sounds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Sounds;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Audio");
    const std::size_t kinds = VELTO_FIELD_OFFSET(C, kinds_);
    // Each kind gets the same six fields, told apart by its name as qualifier. An offset is that
    // of kinds_, plus the kind times the struct size, plus the member's place: for kind 2, two
    // whole structs are skipped.
    for (int kind = 0; kind < kSoundKindCount; ++kind) {
        const std::string qualifier = GetSoundKindName(kind);
        const std::size_t at = kinds + static_cast<std::size_t>(kind) * sizeof(SSoundKindSettings);
        const std::size_t format = at + offsetof(SSoundKindSettings, format);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Preset", KindOffset(at + offsetof(SSoundKindSettings, preset))),
                              kBuildSettingsListed, "Predefined audio settings", ok);
        AddBuildSettingsField(
            classInfo, CreateIntField(qualifier, "Container Type", KindOffset(format + offsetof(SAudioFormat, container))),
            kBuildSettingsListed, "Target audio file container format", ok);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Codec", KindOffset(format + offsetof(SAudioFormat, codec))),
                              kBuildSettingsListed, "Audio codec which will be used for encoding a sound", ok);
        AddBuildSettingsField(
            classInfo, CreateIntField(qualifier, "Sample rate", KindOffset(format + offsetof(SAudioFormat, sampleRate))),
            kBuildSettingsListed, "Sample rate of target audio file in Hz", ok);
        AddBuildSettingsField(classInfo,
                              CreateBoolField(qualifier, "Mono", KindOffset(format + offsetof(SAudioFormat, mono))),
                              kBuildSettingsField, "If checked multichannel sound will be converted to mono", ok);
        AddBuildSettingsField(classInfo,
                              CreateIntField(qualifier, "Bit rate", KindOffset(format + offsetof(SAudioFormat, bitRate))),
                              kBuildSettingsListed, "Bitrate of audio file in formats which support bitrate", ok);
    }
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Sounds::CBuildSettings_Sounds() { EnsureAudioPresets(); }
CBuildSettings_Sounds::~CBuildSettings_Sounds() = default;

std::int32_t CBuildSettings_Sounds::GetPresetIndex(int kind) const {
    // The range test comes first because kinds_ is indexed without one; a kind outside it is
    // reported as having no preset.
    if (kind < 0 || kind >= kSoundKindCount)
        return kCustomAudioPreset;
    return kinds_[static_cast<std::size_t>(kind)].preset;
}

SAudioFormat CBuildSettings_Sounds::GetAudioFormat(int kind) const {
    if (kind < 0 || kind >= kSoundKindCount)
        return SAudioFormat{};
    return kinds_[static_cast<std::size_t>(kind)].format;
}

void CBuildSettings_Sounds::ApplyAudioPreset(int kind, int preset) {
    const std::string qualifier = GetSoundKindName(kind);
    // A property that is not found is skipped in silence. The value's type picks the setter: a
    // bool goes to SetBool, any other type to SetInt.
    const auto write = [&](const char* name, auto value) {
        if (const std::shared_ptr<IProperty> property = FindProperty(name, qualifier)) {
            if constexpr (std::is_same_v<decltype(value), bool>)
                property->SetBool(value);
            else
                property->SetInt(value);
        }
    };
    // The index is written even if it is custom or outside the table; GetAudioPreset then supplies
    // a default format, so the format fields are overwritten all the same.
    write("Preset", static_cast<std::int32_t>(preset));
    const SAudioFormat format = GetAudioPreset(preset);
    write("Container Type", format.container);
    write("Codec", format.codec);
    write("Sample rate", format.sampleRate);
    write("Mono", format.mono);
    write("Bit rate", format.bitRate);
}

void CBuildSettings_Sounds::ApplyAudioPresetByName(int kind, const std::string& name) {
    ApplyAudioPreset(kind, FindAudioPreset(name));
}

void CBuildSettings_Sounds::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (g_applyingPreset || !field)
        return;
    const int kind = GetSoundKindByName(field->GetGroupPrefix());
    if (field->GetName() == "Preset") {
        if (kind < 0 || kind >= kSoundKindCount)
            return;
        // The new index is read from the member, not from the field, so the change must be stored
        // before the notification comes.
        const std::int32_t preset = kinds_[static_cast<std::size_t>(kind)].preset;
        // Choosing custom leaves the format values as they are. This also stops the round if
        // writing custom at the end of this method notifies again.
        if (preset == kCustomAudioPreset)
            return;
        ApplyingPreset applying;
        ApplyAudioPreset(kind, preset);
        return;
    }
    // The layers of a set share one object, so fields of other classes can arrive here too; the
    // owner test keeps them from touching an audio preset.
    if (field->GetOwnerClass() != StaticClassInfo() || kind < 0 || kind >= kSoundKindCount)
        return;
    if (const std::shared_ptr<IProperty> preset = FindProperty("Preset", field->GetGroupPrefix()))
        preset->SetInt(kCustomAudioPreset);
}

void CBuildSettings_Sounds::ApplyPlatformDefaults() {
    CBuildSettings_Texts::ApplyPlatformDefaults();
    EnsureAudioPresets();
    const SPlatformPresets presets = PresetsOfPlatform(GetTargetPlatform());
    // Kinds 0 and 1 share the sound preset and kind 2 takes the music one. For Android the names
    // are looked up as index 7 twice, then 8.
    ApplyAudioPresetByName(0, presets.sound);
    ApplyAudioPresetByName(1, presets.sound);
    ApplyAudioPresetByName(2, presets.music);
}

} // namespace Velto
