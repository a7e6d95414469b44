/*
 * Registers the build parameters as reflection fields in one group, "Parameters". Each field pairs
 * a display name with the offset of a member, and its value is a plain bool or string. None
 * carries the listed flag, so no known list is announced for languages, publisher or path. The
 * command-line switches appear only as text in the descriptions and are not parsed here.
 */
#include "tools/buildsettings/parameters.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {

// The base class is named again here, so a change of base in the header has to be repeated in this
// line.
VELTO_RTTI_CLASS(CBuildSettings_Parameters, CBuildSettings, "CBuildSettings_Parameters", 0);

bool CBuildSettings_Parameters::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Parameters;
    // Stays true only if every field below is added; a failure does not stop the rest.
    bool ok = true;
    CClassTypeInfo::BeginGroup("Parameters");
    AddBuildSettingsField(classInfo, CreateBoolField("", "CE", VELTO_FIELD_OFFSET(C, ce_)), kBuildSettingsField,
                          "Include CE maps and resources. Command line param: -CE 1", ok);
    AddBuildSettingsField(classInfo, CreateBoolField("", "Final quality", VELTO_FIELD_OFFSET(C, finalQuality_)),
                          kBuildSettingsField,
                          "Use best quality for compressed resources. If disabled preparing packages will be faster. "
                          "Command line param: -FINAL_QUALITY 1 (-FINAL_PACKAGE 1)",
                          ok);
    // A single string, not a list field: 'all' is an ordinary value here, and whoever reads
    // GetLanguages has to interpret it.
    AddBuildSettingsField(classInfo, CreateStringField("", "Languages", VELTO_FIELD_OFFSET(C, languages_)),
                          kBuildSettingsField,
                          "Languages prepared in this build. Set 'all' to prepare all avaliable languages", ok);
    AddBuildSettingsField(classInfo, CreateStringField("", "Publisher", VELTO_FIELD_OFFSET(C, publisher_)),
                          kBuildSettingsField, "", ok);
    AddBuildSettingsField(classInfo,
                          CreateStringField("", "Packages save path", VELTO_FIELD_OFFSET(C, packagesSavePath_)),
                          kBuildSettingsField, "Location where prapared packages should be stored", ok);
    AddBuildSettingsField(classInfo, CreateBoolField("", "Enable build cache", VELTO_FIELD_OFFSET(C, buildCache_)),
                          kBuildSettingsField, "", ok);
    AddBuildSettingsField(classInfo,
                          CreateBoolField("", "Resources unpacked", VELTO_FIELD_OFFSET(C, resourcesUnpacked_)),
                          kBuildSettingsField, "", ok);
    AddBuildSettingsField(classInfo, CreateBoolField("", "Strategy guide", VELTO_FIELD_OFFSET(C, strategyGuide_)),
                          kBuildSettingsField, "Include strategy guide in CE build. Command line param: -STRATEGY_GUIDE 1",
                          ok);
    // Ends the "Parameters" group, so that fields added afterwards, perhaps those of another
    // class, do not fall into it.
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_Parameters::CBuildSettings_Parameters() = default;
CBuildSettings_Parameters::~CBuildSettings_Parameters() = default;

} // namespace Velto
