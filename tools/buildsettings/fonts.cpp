/*
 * Adds the font settings to the texture layer of a resources set: it registers three fields and
 * extends the platform defaults. The class derives from CBuildSettings_Textures, and its defaults
 * call that layer first before writing their own value. Of the font fields only the definitions
 * file is set there; the gensize factor and the atlas format keep what they hold.
 */
#include "tools/buildsettings/fonts.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {

const char* const kFontsDefinitionsFileFilter = "Fonts definitions file (*.kyvefont)";

VELTO_RTTI_CLASS(CBuildSettings_Fonts, CBuildSettings_Textures, "CBuildSettings_Fonts", 0);

bool CBuildSettings_Fonts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Fonts;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Fonts");
    // The file-name flag marks the string as a file, and the dialog filter goes in as the second
    // text, the argument after ok.
    AddBuildSettingsField(
        classInfo, CreateStringField("", "Fonts Definitions File", VELTO_FIELD_OFFSET(C, fontsDefinitionsFile_)),
        kFieldFlagFileName | kBuildSettingsField,
        "Font definitions filename (*.kyvefont). File should contain font definition for all languages", ok,
        kFontsDefinitionsFileFilter);
    SetFieldPrecision(AddBuildSettingsField(classInfo,
                                            CreateFloatField("", "Dafault GenSize Factor",
                                                             VELTO_FIELD_OFFSET(C, defaultGenSizeFactor_)),
                                            kBuildSettingsField,
                                            "Default scale of fonts for this resources set. This can be overwritten "
                                            "by gensize setting for specific font",
                                            ok),
                      5);
    AddBuildSettingsField(classInfo,
                          CreateBoolField("Font Atlas Format", "Use Velto Texture Format",
                                          VELTO_FIELD_OFFSET(C, useVeltoFontFormat_)),
                          kBuildSettingsField, "Use Velto Texture Format instead of pvr or dds", ok);
    // BeginGroup takes no class, so the group is closed here lest fields registered next land
    // under "Fonts".
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Fonts::CBuildSettings_Fonts() = default;
CBuildSettings_Fonts::~CBuildSettings_Fonts() = default;

void CBuildSettings_Fonts::ApplyPlatformDefaults() {
    // Without this call the set would get the font file name but none of the defaults of the
    // layers below.
    CBuildSettings_Textures::ApplyPlatformDefaults();
    // Replaces whatever name was set before, unlike the device list, which is appended to.
    fontsDefinitionsFile_ = "fonts.kyvefont";
}

} // namespace Velto
