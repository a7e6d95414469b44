/*
 * Registers the list of localized text files as an editable property and fills it with platform
 * defaults. It sits on top of the font layer, whose own defaults are applied before this one's.
 */
#include "tools/buildsettings/texts.h"

#include "core/device_type_info_interface.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {

const char* const kTextFilesFilter = "Localization texts file (*.xml)";

VELTO_RTTI_CLASS(CBuildSettings_Texts, CBuildSettings_Fonts, "CBuildSettings_Texts", 0);

bool CBuildSettings_Texts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Texts;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Texts");
    AddBuildSettingsField(classInfo, CreateStringListField("", "Text Files", VELTO_FIELD_OFFSET(C, textFiles_)),
                          kFieldFlagFileName | kBuildSettingsField,
                          "List of localized texts dictionaries used in this resources set", ok, kTextFilesFilter);
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Texts::CBuildSettings_Texts() = default;
CBuildSettings_Texts::~CBuildSettings_Texts() = default;

void CBuildSettings_Texts::ApplyPlatformDefaults() {
    CBuildSettings_Fonts::ApplyPlatformDefaults();
    // Clearing first makes repeated calls give the same list instead of a growing one: two calls
    // in a row for iOS still leave two entries, and any other platform one.
    textFiles_.clear();
    textFiles_.emplace_back("text.xml");
    if (GetTargetPlatform() == kPlatformIOS)
        textFiles_.emplace_back("text_ios.xml");
}

} // namespace Velto
